/*
 * Backs the password store with a real file: reads it whole, probes whether it can be opened for
 * writing, and saves it through SafeSaveFile, turning a failed save into a message for the caller.
 */
#include "digests/PasswordStoreFile.h"

#include "foundation/FilePrimitives.h"
#include "foundation/SafeSave.h"
#include "platform/rtl/Streams.h"

namespace digests
{

namespace
{

class SafeSaveStoreFile : public IPasswordStoreFile
{
public:
    bool Read(const std::string& fileName, std::string& bytes) override
    {
        // False here means the file is absent, and bytes is then left as it was.
        if (!foundation::FileExists(fileName))
            return false;
        bytes = foundation::ReadWholeFile(fileName, foundation::FileSharing::DenyNone);
        return true;
    }

    bool IsWritable(const std::string& fileName) noexcept override
    {
        try
        {
            return foundation::FileAccessible(fileName, rtl::fmOpenReadWrite | rtl::fmShareDenyNone);
        }
        catch (...)
        {
            return false;
        }
    }

    bool Write(const std::string& fileName, std::string_view bytes, std::string& error) noexcept override
    {
        const foundation::SafeSaveResult result = foundation::SafeSaveFile(fileName, bytes);
        if (result.Succeeded())
            return true;
        // Building the message allocates and can throw, which would end the program in a noexcept
        // function; the caller still gets false.
        try
        {
            error = "Cannot save \"" + fileName + "\": " + result.message;
        }
        catch (...)
        {
        }
        return false;
    }
};

} // namespace

std::unique_ptr<IPasswordStoreFile> CreatePasswordStoreFile()
{
    return std::make_unique<SafeSaveStoreFile>();
}

} // namespace digests
