// The configuration's file operations on the real file system.
#include "config/ConfigFiles.h"
#include "foundation/DirectoryEnumeration.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/FileTypes.h"
#include "foundation/SafeSave.h"
#include "platform/rtl/HandleStream.h"
#include "platform/rtl/ThreadOwned.h"

namespace config
{
namespace
{

// Left incomplete on purpose of use: it is just a template argument that gives this string a
// ThreadOwned instantiation of its own.
struct TLastErrorTag;

// The text belongs to the calling thread. Success doesn't clear it, so it means something only
// right after a call that returned false.
std::string& LastError()
{
    return rtl::ThreadOwned<std::string, TLastErrorTag>();
}

// Its result is false in every case, so a method can record the reason and fail in one return
// statement.
bool Failed(std::string message)
{
    LastError() = std::move(message);
    return false;
}

// Has to run straight after the failing call, because a later system call may overwrite
// GetLastError. The methods below put it to the right of ||, where it runs on failure alone.
bool FailedWithSystemError()
{
    return Failed(rtl::SysErrorMessage(::GetLastError()));
}

// `relative` grows with the depth while `folder` stays fixed: an entry "sub" leads to a call with
// "sub\", which adds names such as "sub\a.txt". A folder that can't be searched adds nothing and
// raises no error.
void ListFilesBelow(const std::string& folder, const std::string& relative, std::vector<std::string>& names)
{
    foundation::TSearchRecEx entry;
    if (foundation::FindFirst(folder + relative + "*", 0, entry) == 0)
        do
        {
            // `continue` still evaluates the loop's FindNext, so the walk moves on. Without this
            // test "." would send the recursion into the same folder again.
            if (entry.Name == "." || entry.Name == "..")
                continue;
            // A linked folder is copied as the link's target would be: not at all, so a loop can't run.
            if ((entry.Attr & foundation::kAttrDirectory) != 0)
            {
                if ((entry.Attr & foundation::kAttrReparsePoint) == 0)
                    ListFilesBelow(folder, relative + entry.Name + "\\", names);
            }
            else
                names.push_back(relative + entry.Name);
        } while (foundation::FindNext(entry) == 0);
    foundation::FindClose(entry);
}

class TSystemConfigFiles final : public IConfigFiles
{
public:
    bool FileExists(const std::string& name) const override { return foundation::FileExists(name); }
    bool DirectoryExists(const std::string& name) const override { return foundation::DirectoryExists(name); }
    std::string ReadFile(const std::string& name) const override
    {
        return foundation::ReadWholeFile(name, foundation::FileSharing::DenyNone);
    }
    bool WriteFile(const std::string& name, std::string_view bytes) override
    {
        const foundation::SafeSaveResult result = foundation::SafeSaveFile(name, bytes);
        if (result.Succeeded())
            return true;
        // The saver's own message comes first, as it is the most specific reason available.
        if (!result.message.empty())
            return Failed(result.message);
        return result.status == foundation::SafeSaveStatus::NotWritable
                   ? Failed(rtl::SysErrorMessage(ERROR_ACCESS_DENIED))
                   : FailedWithSystemError();
    }
    bool RenameFile(const std::string& from, const std::string& to) override
    {
        return foundation::RenameFile(from, to) || FailedWithSystemError();
    }
    bool DeleteFile(const std::string& name) override
    {
        return foundation::DeleteFile(name) || FailedWithSystemError();
    }
    bool CanRead(const std::string& name) const override
    {
        // Shared as ReadFile shares: denying writers would call the file unreadable whenever another
        // instance is saving it, and the start-up would stop at the error box.
        return foundation::FileAccessible(name, foundation::kOpenRead | foundation::kShareAll);
    }
    bool CanWrite(const std::string& name) const override
    {
        return foundation::FileAccessible(name, foundation::kOpenWrite | foundation::kShareAll);
    }
    bool ForceDirectories(const std::string& name) override
    {
        return foundation::ForceDirectories(name) || FailedWithSystemError();
    }
    int64_t FileSize(const std::string& name) const override
    {
        return foundation::FileExists(name) ? foundation::GetFileSizeByName(name) : -1;
    }
    bool CopyFileReplacing(const std::string& from, const std::string& to) override
    {
        // FALSE lets the copy replace an existing target. The converted paths live until the whole
        // expression ends, so the error code is read before they are released.
        return ::CopyFileW(foundation::ToLongPathUtf16(from).c_str(), foundation::ToLongPathUtf16(to).c_str(), FALSE) ||
               FailedWithSystemError();
    }
    std::vector<std::string> ListFiles(const std::string& folder) const override
    {
        std::vector<std::string> names;
        ListFilesBelow(folder, "", names);
        return names;
    }
    std::string LastErrorMessage() const override { return LastError(); }
};

} // namespace

IConfigFiles& SystemConfigFiles()
{
    // Built on the first call, once even if threads race for it; it holds no data of its own.
    static TSystemConfigFiles s_files;
    return s_files;
}

} // namespace config
