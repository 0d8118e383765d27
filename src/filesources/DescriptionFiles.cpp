// The local file system behind TDescription.
#include "filesources/Description.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/SafeSave.h"

#include <windows.h>

namespace filesources
{

namespace
{

// Passes each file operation on to the foundation helpers and turns a failed save or delete into
// false plus a text that names the file. It keeps no state between calls, so one shared object can
// serve many descriptions.
class TSystemDescriptionFiles : public IDescriptionFiles
{
public:
    bool Exists(const std::string& fileName) override { return foundation::FileExists(fileName); }

    std::string Read(const std::string& fileName) override
    {
        return foundation::ReadWholeFile(fileName, foundation::FileSharing::DenyNone);
    }

    bool Save(const std::string& fileName, std::string_view bytes, std::string& error) override
    {
        const foundation::SafeSaveResult result = foundation::SafeSaveFile(fileName, bytes);
        // On success `error` keeps whatever the caller had in it, so only a false result makes it
        // meaningful.
        if (result.Succeeded())
            return true;
        // Without a message the colon is dropped too: "Cannot save D:\a\descript.ion".
        error = "Cannot save " + fileName + (result.message.empty() ? std::string() : ": " + result.message);
        return false;
    }

    bool Delete(const std::string& fileName, std::string& error) override
    {
        if (foundation::DeleteFile(fileName))
            return true;
        error = "Cannot delete " + fileName + ": " + foundation::GetSystemErrorText(::GetLastError());
        return false;
    }
};

} // namespace

IDescriptionFiles& SystemDescriptionFiles()
{
    // Built on the first call and kept until program end, so a TDescription may hold the reference
    // without owning it.
    static TSystemDescriptionFiles s_files;
    return s_files;
}

} // namespace filesources
