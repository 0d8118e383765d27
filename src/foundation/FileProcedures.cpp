/*
 * Whole-file operations built on the file primitives: copying through streams, deleting trees,
 * creating folder chains, finding a free copy name, judging whether content is text, and reading
 * or writing text. Some steps can be taken over by callbacks that the rest of the program installs
 * as one shared set guarded by a mutex. Each user takes a snapshot of that set and falls back to a
 * local implementation when its callback is empty, so the code also works before anything is
 * installed. Failures come back as false or an empty string; only the streamed copy also shows a
 * message.
 */
#include "foundation/FileProcedures.h"

#include "foundation/DirectoryEnumeration.h"
#include "foundation/FileCopyAttr.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FoundationSettings.h"
#include "foundation/SystemText.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HandleStream.h"

#include <memory>
#include <mutex>
#include <vector>

namespace foundation
{

namespace
{

std::mutex s_servicesLock;
FileProcedureServices s_services;

// Returns a copy so that callbacks run after the lock is released. The mutex is not recursive, so
// a callback that got or set the services while it was held would deadlock.
FileProcedureServices Services()
{
    const std::lock_guard guard(s_servicesLock);
    return s_services;
}

// A stream over a handle from the file primitives (long paths), closed with the stream.
class OwnedHandleStream : public rtl::THandleStream
{
public:
    // From here the stream owns the handle; closing it elsewhere as well would close it twice.
    explicit OwnedHandleStream(HANDLE handle) noexcept
        : THandleStream(handle)
    {
    }
    ~OwnedHandleStream() override { ::CloseHandle(static_cast<HANDLE>(m_handle)); }
};

std::unique_ptr<OwnedHandleStream> OpenStream(const std::string& name, uint32_t mode)
{
    // Creation is chosen only when all bits of kOpenCreate are set, and those bits are stripped
    // because FileCreate expects just the remaining mode.
    const HANDLE handle =
        (mode & kOpenCreate) == kOpenCreate ? FileCreate(name, mode & ~kOpenCreate) : FileOpen(name, mode);
    if (handle == INVALID_HANDLE_VALUE)
        throw rtl::EFOpenError("Unable to open file \"" + name + "\"");
    return std::make_unique<OwnedHandleStream>(handle);
}

void ShowErrorBox(const std::string& text)
{
    const FileProcedureServices services = Services();
    if (services.showError)
    {
        services.showError(text);
        return;
    }
    ::MessageBoxW(nullptr, detail::WideFromUtf8(text).c_str(), L"Error", MB_OK | MB_ICONERROR);
}

// Links are removed themselves, never followed: a junction into another tree must not empty it.
void DeleteTreeStandIn(const std::string& path)
{
    const uint32_t attributes = FileGetAttr(path);
    if (attributes == kInvalidFileAttributes)
        return;
    // Cleared first because Windows refuses to delete a read-only file.
    if ((attributes & (kAttrReadOnly | kAttrHidden | kAttrSystem)) != 0)
        FileSetAttr(path, attributes & ~(kAttrReadOnly | kAttrHidden | kAttrSystem));
    if ((attributes & kAttrDirectory) == 0)
    {
        DeleteFile(path);
        return;
    }
    if ((attributes & kAttrReparsePoint) == 0)
    {
        // Names are collected and the search closed before anything is deleted: the listing is not
        // disturbed by the deletions, and no open search handle keeps the folder from being
        // removed.
        std::vector<std::string> names;
        TSearchRecEx rec;
        if (FindFirst(path + "\\*", 0, rec) == 0)
        {
            do
            {
                if (rec.Name != "." && rec.Name != "..")
                    names.push_back(rec.Name);
            } while (FindNext(rec) == 0);
        }
        FindClose(rec);
        for (const std::string& name : names)
            DeleteTreeStandIn(path + "\\" + name);
    }
    // Comes last, since only an empty folder can be removed. Results are ignored throughout, so a
    // child that could not be deleted leaves its parent folders in place without a report.
    RemoveDirectory(path);
}

} // namespace

// Replaces the whole set. To change one callback, get the current set, alter it and pass it back.
void SetFileProcedureServices(const FileProcedureServices& services)
{
    const std::lock_guard guard(s_servicesLock);
    s_services = services;
}

FileProcedureServices GetFileProcedureServices()
{
    const std::lock_guard guard(s_servicesLock);
    return s_services;
}

// A missing source gives false silently; a failure while opening or copying also shows the error
// box. Appending opens the target without creating it.
bool CopyFileStreamed(const std::string& source, const std::string& target, bool append)
{
    if (!FileExists(source))
        return false;
    try
    {
        const auto sourceStream = OpenStream(source, kOpenRead | kShareAll);
        const auto targetStream = append ? OpenStream(target, kOpenReadWrite) : OpenStream(target, kOpenCreate);
        if (append)
            targetStream->Seek(0, rtl::SeekOrigin::End);

        constexpr size_t kBlockSize = 16384;
        std::vector<unsigned char> buffer(kBlockSize + 1);
        // The length is fixed here, so data added to the source later is not copied. With 40000
        // bytes the loop moves two blocks of 16384 and the tail is 7232.
        int64_t remaining = sourceStream->GetSize() - sourceStream->GetPosition();
        while (remaining >= static_cast<int64_t>(kBlockSize))
        {
            sourceStream->ReadBuffer(buffer.data(), kBlockSize);
            targetStream->WriteBuffer(buffer.data(), kBlockSize);
            remaining -= static_cast<int64_t>(kBlockSize);
        }
        if (remaining > 0)
        {
            buffer.resize(static_cast<size_t>(remaining));
            sourceStream->ReadBuffer(buffer.data(), buffer.size());
            targetStream->WriteBuffer(buffer.data(), buffer.size());
        }
    }
    catch (const std::exception&)
    {
        ShowErrorBox(rtl::Format(rsMsgErrCannotCopyFile.Text(), {source, target}));
        return false;
    }
    // Both streams are closed by now, which matters because a later write would change the date
    // just set, and a read-only attribute belongs on the finished file. The result is false when
    // this step fails, even though the data was copied.
    TAttrCopyOptions options = acoAttributes | acoDateTime | acoOwnerGroup;
    if (g_fileOperationSettings.dropReadOnlyFlag)
        options |= acoClearReadOnly;
    return FileCopyAttr(source, target, options) == 0;
}

void DeleteFileOrFolderTree(const std::string& path)
{
    const FileProcedureServices services = Services();
    // The callback receives the path as given; the local version needs it without a trailing
    // delimiter because it appends its own.
    if (services.deleteTree)
        services.deleteTree(path);
    else
        DeleteTreeStandIn(StripTrailingDelimiter(path));
}

bool FileWriteLine(HANDLE handle, std::string_view text)
{
    // Text and line break go out in a single write, and a partial write counts as failure.
    std::string line(text);
    line += "\r\n";
    DWORD written = 0;
    return ::WriteFile(handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
           written == line.size();
}

// Creates each missing level from the top down: for "C:\a\b" it skips "C:", then handles "C:\a"
// and "C:\a\b". Levels made before a failure stay. An empty path is refused.
bool ForceDirectories(std::string_view path)
{
    if (path.empty())
        return false;
    std::string folder(path);
    // The closing delimiter makes the loop reach the last level too.
    if (folder.back() != '\\')
        folder += '\\';
    size_t start = 0;
    if (folder.compare(0, 2, "\\\\") == 0)
    {
        start = RootLengthOf(std::string_view(folder)); // server and share are never created
        if (start < folder.size() && folder[start] == '\\')
            ++start;
    }
    else if (folder[0] == '\\')
        start = 1;
    for (size_t i = folder.find('\\', start); i != std::string::npos; i = folder.find('\\', i + 1))
    {
        const std::string part = folder.substr(0, i);
        if (part.empty() || (part.size() == 2 && part[1] == ':'))
            continue;
        if (!DirectoryExists(part) && !CreateDirectory(part))
            return false;
    }
    return true;
}

std::string MakeCopyName(const std::string& name, bool isFolder)
{
    const int style = g_fileOperationSettings.typeOfDuplicatedRename;
    const std::string folder = ExtractDirPart(name);
    const std::string fileName = ExtractNamePart(name);
    std::string candidate;
    std::string suffix;
    // Style 0 numbers from the first try. Other styles try the plain name first, so the first
    // suffix is 2: with style 1, "a.txt" is followed by "a (2).txt".
    for (int n = 1;; ++n)
    {
        if (style == 0)
            candidate = folder + rtl::Format(rsCopyNameTemplate.Text(), {n, fileName});
        else if (isFolder)
            candidate = name + suffix;
        else
        {
            const std::string ext = ExtractExtWithoutDot(fileName);
            candidate = RemoveFileExt(name) + suffix + (ext.empty() ? std::string() : "." + ext);
        }
        if (!FileOrDirExists(candidate))
            return candidate;
        if (style != 0)
            suffix = rtl::Format(style == 1 ? " (%d)" : "(%d)", {n + 1});
    }
}

// Judges by the first 4096 bytes at most. An empty file counts as text; one that can't be opened
// or read does not.
bool LooksLikeTextFile(const std::string& name)
{
    const FileProcedureServices services = Services();
    const HANDLE handle = services.fileOpenUac ? services.fileOpenUac(name, kOpenRead | kShareAll)
                                               : FileOpen(name, kOpenRead | kShareAll);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    unsigned char buffer[4096];
    DWORD size = 0;
    const bool read = ::ReadFile(handle, buffer, sizeof buffer, &size, nullptr) != FALSE;
    ::CloseHandle(handle);
    if (!read)
        return false;

    size_t i = 0;
    size_t step = 1;
    int highByte = -1; // for 16-bit units: the index of the high byte within the unit
    if (size >= 3 && buffer[0] == 0xEF && buffer[1] == 0xBB && buffer[2] == 0xBF)
        i = 3;
    else if (size >= 2 && buffer[0] == 0xFF && buffer[1] == 0xFE)
    {
        i = 2;
        step = 2;
        highByte = 1;
    }
    else if (size >= 2 && buffer[0] == 0xFE && buffer[1] == 0xFF)
    {
        i = 2;
        step = 2;
        highByte = 0;
    }
    for (; i + step <= size; i += step)
    {
        unsigned char byte = buffer[i];
        if (highByte >= 0)
        {
            // A unit with a nonzero high byte can't be a control character. For FF FE 41 00 the
            // high byte is 00, so the low byte 41 is tested and passes.
            if (buffer[i + static_cast<size_t>(highByte)] != 0)
                continue;
            byte = buffer[i + static_cast<size_t>(1 - highByte)];
        }
        // Tab, line feed, form feed, carriage return and 0x1A are the control codes let through. A
        // zero byte rejects the file, including 16-bit text of plain Latin letters without a byte
        // order mark.
        if (byte <= 0x08 || byte == 0x0B || (byte >= 0x0E && byte <= 0x19) || (byte >= 0x1B && byte <= 0x1F))
            return false;
    }
    return true;
}

// An empty result means either an empty file or a failure; the caller can't tell them apart.
std::string ReadFileToString(const std::string& name)
{
    const HANDLE handle = FileOpen(name, kOpenRead | kShareAll);
    if (handle == INVALID_HANDLE_VALUE)
        return std::string();
    std::string content;
    const int64_t size = GetFileSizeByHandle(handle);
    bool complete = size >= 0;
    if (complete && size > 0)
    {
        content.resize(static_cast<size_t>(size));
        size_t done = 0;
        while (complete && done < content.size())
        {
            // ReadFile takes a 32-bit count, so large files are read in pieces of at most 1 GiB. A
            // short read, as when the file shrinks meanwhile, discards everything rather than
            // returning part of it.
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(content.size() - done, 1u << 30));
            DWORD read = 0;
            complete = ::ReadFile(handle, content.data() + done, chunk, &read, nullptr) && read == chunk;
            done += read;
        }
    }
    ::CloseHandle(handle);
    return complete ? content : std::string();
}

} // namespace foundation
