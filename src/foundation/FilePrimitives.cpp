/*
 * Wraps the system's file calls for UTF-8 names. Each name passes through ToLongPathUtf16 on its
 * way to the wide call, and failures come back as a result value, mostly with the system's last
 * error left for the caller. Questions about size and age read the directory entry without opening
 * the file; times and identity go through a handle opened for attributes only. The program's
 * current directory is a string of its own under a lock. File mappings are built in three stages,
 * and ReleaseFileMapping can undo them from any stage.
 */
#include "foundation/FilePrimitives.h"

#include "foundation/FileCopyEx.h"
#include "foundation/SystemHandles.h"
#include "foundation/SystemText.h"

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <random>

namespace foundation
{

// Set before any thread runs, so that no start-up order matters.
TFileCopyFunc SystemFileCopyHook = &FileCopyEx;
// Given to FileCopyAttr, these bits copy the modification time and the attributes, and set the
// archive bit on files.
TAttrCopyOptions SystemCopyAttrOptions = acoModTimeOnly | acoAttributesArchive;

namespace
{

// Lets an open succeed beside other programs that read, write or delete the file.
constexpr DWORD kShareAllFlags = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

uint64_t ToUint64(const FILETIME& time) noexcept
{
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The first cast keeps the low 32 bits: 4294967298 (2^32 + 2) becomes low 2, high 1.
FILETIME ToFileTime(uint64_t time) noexcept
{
    return {static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
}

// One-entry search, the cheapest way to the size and time of a name.
bool FindEntry(std::string_view name, WIN32_FIND_DATAW& data)
{
    // FindExInfoBasic leaves out the short name, which saves the system work. A drive's root has
    // no directory entry and is not found this way. `data` is meaningful only after true.
    const HANDLE handle =
        ::FindFirstFileExW(ToLongPathUtf16(name).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(handle);
    return true;
}

// The caller owns the handle and gets INVALID_HANDLE_VALUE on failure. The path is already
// converted, so FileOpen can try twice for one conversion.
HANDLE OpenLongPath(const std::wstring& path, const SystemOpenMode& mode, DWORD extraAccess, DWORD disposition,
                    DWORD flags)
{
    return ::CreateFileW(path.c_str(), mode.access | extraAccess, mode.share, nullptr, disposition, flags, nullptr);
}

// Asks for no access to the contents. The result is null, not INVALID_HANDLE_VALUE, on failure.
UniqueHandle OpenForAttributes(std::string_view name, DWORD access, DWORD flags)
{
    return AdoptFileHandle(
        ::CreateFileW(ToLongPathUtf16(name).c_str(), access, kShareAllFlags, nullptr, OPEN_EXISTING, flags, nullptr));
}

// Compares by the rules of the user's locale. A failed comparison returns 0, which is not
// CSTR_EQUAL, and so counts as different.
bool WideNamesEqual(std::wstring_view a, std::wstring_view b) noexcept
{
    return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                            static_cast<int>(b.size())) == CSTR_EQUAL;
}

// Makes an invalid mode look like a failed system call. It returns false so that boolean functions
// can return it directly.
bool RejectMode() noexcept
{
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

// The program's current directory: read from any thread, so it lives under a lock.
std::mutex s_currentDirectoryLock;
// Empty means that none was set, and GetCurrentDir then asks the system.
std::string s_currentDirectoryUtf8;

} // namespace

// The prefix is widened character by character, which holds for ASCII only; the rest is decoded as
// UTF-8. The reserved size suffices, as UTF-8 text never has fewer bytes than its UTF-16 form has
// units.
std::wstring ToLongPathUtf16(std::string_view path)
{
    const LongPathParts parts = SplitForLongPath(path);
    std::wstring result;
    result.reserve(parts.prefix.size() + parts.rest.size() + 1);
    result.assign(parts.prefix.begin(), parts.prefix.end());
    detail::AppendWideFromUtf8(result, parts.rest);
    FinishLongPath(result, parts.prefix.size());
    return result;
}

HANDLE FileOpen(std::string_view name, uint32_t mode)
{
    const std::optional<SystemOpenMode> decoded = DecodeOpenMode(mode);
    if (!decoded)
    {
        RejectMode();
        return INVALID_HANDLE_VALUE;
    }
    const std::wstring path = ToLongPathUtf16(name);
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | decoded->flags;
    if ((mode & kOpenKeepAccessTime) == 0)
        return OpenLongPath(path, *decoded, 0, OPEN_EXISTING, flags);

    // Setting the access time needs the right to write attributes, which the caller did not ask
    // for and may not have.
    HANDLE handle = OpenLongPath(path, *decoded, FILE_WRITE_ATTRIBUTES, OPEN_EXISTING, flags);
    if (handle != INVALID_HANDLE_VALUE)
    {
        // All bits set tells the system not to update the last-access time through this handle.
        const FILETIME keep{0xFFFFFFFF, 0xFFFFFFFF};
        ::SetFileTime(handle, nullptr, &keep, nullptr);
        return handle;
    }
    // Only a refusal is worth the second try without the extra right, and the file then opens with
    // its access time updated as usual. Other errors, such as a missing file, go back unchanged.
    if (::GetLastError() != ERROR_ACCESS_DENIED)
        return handle;
    return OpenLongPath(path, *decoded, 0, OPEN_EXISTING, flags);
}

HANDLE FileCreate(std::string_view name, uint32_t mode, uint32_t /*rights*/)
{
    std::optional<SystemOpenMode> decoded = DecodeOpenMode(mode);
    if (!decoded)
    {
        RejectMode();
        return INVALID_HANDLE_VALUE;
    }
    // The mode contributes only sharing and flags here; access is both read and write whatever it
    // says.
    decoded->access = GENERIC_READ | GENERIC_WRITE;
    // An existing file is emptied. One that is hidden or system is refused with access denied,
    // because the attributes passed do not include those bits.
    return OpenLongPath(ToLongPathUtf16(name), *decoded, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL | decoded->flags);
}

// Also lengthens a file that is shorter than `size`. The file pointer is left at the new end, so a
// caller that goes on reading or writing has to move it. A negative size fails before anything is
// cut.
bool FileTruncate(HANDLE handle, int64_t size)
{
    LARGE_INTEGER distance;
    distance.QuadPart = size;
    return ::SetFilePointerEx(handle, distance, nullptr, FILE_BEGIN) && ::SetEndOfFile(handle);
}

bool FileAccessible(std::string_view name, uint16_t mode)
{
    // Mode 0 is taken as sharing everything, so another program's open handle gets in the way as
    // little as possible.
    const std::optional<SystemOpenMode> decoded = DecodeOpenMode(mode == 0 ? kShareAll : mode);
    if (!decoded)
        return RejectMode();
    // Backup semantics let folders be tested too. The handle closes on return, so the answer holds
    // only for that moment.
    const UniqueHandle handle =
        AdoptFileHandle(OpenLongPath(ToLongPathUtf16(name), *decoded, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
    return handle != nullptr;
}

// Gives kInvalidFileAttributes on failure, with the reason in the last error. For a link these are
// the attributes of the link itself.
uint32_t FileGetAttr(std::string_view name)
{
    return ::GetFileAttributesW(ToLongPathUtf16(name).c_str());
}

bool FileExists(std::string_view name)
{
    const uint32_t attributes = FileGetAttr(name);
    return attributes != kInvalidFileAttributes && (attributes & kAttrDirectory) == 0;
}

bool DirectoryExists(std::string_view name)
{
    const uint32_t attributes = FileGetAttr(name);
    return attributes != kInvalidFileAttributes && (attributes & kAttrDirectory) != 0;
}

// Any failure reads as absent, so a name that may not be looked at is reported like one that does
// not exist.
bool FileOrDirExists(std::string_view name)
{
    return FileGetAttr(name) != kInvalidFileAttributes;
}

bool FileGetAttrEx(std::string_view name, TFileAttributeDataEx& data)
{
    WIN32_FIND_DATAW entry;
    if (!FindEntry(name, entry))
        return false;
    // For a reparse point the search puts its tag in dwReserved0, and the correction needs it
    // beside the attributes. `data` stays untouched when the entry is not found.
    data.attributes = CorrectReparseAttribute(entry.dwFileAttributes, entry.dwReserved0);
    data.creationTime = ToUint64(entry.ftCreationTime);
    data.lastAccessTime = ToUint64(entry.ftLastAccessTime);
    data.lastWriteTime = ToUint64(entry.ftLastWriteTime);
    data.sizeHigh = entry.nFileSizeHigh;
    data.sizeLow = entry.nFileSizeLow;
    data.size = (static_cast<uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    return true;
}

// Replaces the whole set, so callers that change one bit must read the others first. The system
// ignores the compressed bit here, which is why CopyCompressionState goes through a control code.
bool FileSetAttr(std::string_view name, uint32_t attributes)
{
    return ::SetFileAttributesW(ToLongPathUtf16(name).c_str(), attributes);
}

bool FileSetReadOnly(std::string_view name, bool readOnly)
{
    const std::wstring path = ToLongPathUtf16(name);
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    // The two directions are not symmetric: setting adds one bit, clearing drops hidden and system
    // as well. Attributes 0x27 (archive, system, hidden, read-only) become 0x20.
    if (readOnly)
        attributes |= FILE_ATTRIBUTE_READONLY;
    else
        attributes &= ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    return ::SetFileAttributesW(path.c_str(), attributes);
}

// Reads the last write time from the directory entry, and kNoFileAge stands for a name that was
// not found.
uint64_t FileAge(std::string_view name)
{
    WIN32_FIND_DATAW entry;
    return FindEntry(name, entry) ? ToUint64(entry.ftLastWriteTime) : kNoFileAge;
}

bool FileGetTimes(std::string_view name, uint64_t& modification, uint64_t& creation, uint64_t& lastAccess)
{
    const UniqueHandle handle = OpenForAttributes(name, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
    FILETIME created, accessed, written;
    if (handle == nullptr || !::GetFileTime(handle.get(), &created, &accessed, &written))
        return false;
    // GetFileTime delivers creation, access, write, while the parameters run modification,
    // creation, access. All have the same type, so the compiler would not notice a swap.
    modification = ToUint64(written);
    creation = ToUint64(created);
    lastAccess = ToUint64(accessed);
    return true;
}

// Failure gives 0 here, where FileAge gives kNoFileAge. Passed on to FileSetTime, that 0 changes
// nothing.
uint64_t FileGetModTime(std::string_view name)
{
    uint64_t modification = 0, creation = 0, lastAccess = 0;
    return FileGetTimes(name, modification, creation, lastAccess) ? modification : 0;
}

bool FileSetTime(std::string_view name, uint64_t modification, uint64_t creation, uint64_t lastAccess)
{
    const UniqueHandle handle = OpenForAttributes(name, FILE_WRITE_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
    if (handle == nullptr)
        return false;
    const FILETIME written = ToFileTime(modification), created = ToFileTime(creation),
                   accessed = ToFileTime(lastAccess);
    // A null pointer keeps the stored time, so zero stands for "leave alone" in each of the three
    // values.
    return ::SetFileTime(handle.get(), creation != 0 ? &created : nullptr, lastAccess != 0 ? &accessed : nullptr,
                         modification != 0 ? &written : nullptr);
}

// Missing names and folders give 0, the same as an empty file; callers who need the difference
// have to ask for existence.
int64_t GetFileSizeByName(std::string_view name)
{
    WIN32_FIND_DATAW entry;
    if (!FindEntry(name, entry) || (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return 0;
    return static_cast<int64_t>((static_cast<uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow);
}

// Failure is -1 here, unlike the 0 by name, so an empty file can be told from an error.
int64_t GetFileSizeByHandle(HANDLE handle)
{
    LARGE_INTEGER size;
    return ::GetFileSizeEx(handle, &size) ? size.QuadPart : -1;
}

// False also when the handle cannot be queried.
bool FileHandleHasRhsAttr(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info;
    return ::GetFileInformationByHandle(handle, &info) &&
           (info.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

// A file that is already gone counts as deleted. A missing folder on the way to it is a different
// error and still gives false.
bool DeleteFile(std::string_view name)
{
    return ::DeleteFileW(ToLongPathUtf16(name).c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool RenameFile(std::string_view oldName, std::string_view newName)
{
    const std::wstring oldPath = ToLongPathUtf16(oldName);
    const std::wstring newPath = ToLongPathUtf16(newName);
    // FAT32 and exFAT take a change of letter case only through another name in between.
    if (oldPath != newPath && WideNamesEqual(oldPath, newPath))
    {
        // Reached only when the two names differ in nothing but case, so both mean the same entry.
        // An unknown file system comes back empty, matches neither name and takes the plain move
        // below.
        const std::string fileSystem = GetVolumeFileSystemOfPath(oldName);
        if (FileNamesEqual(fileSystem, "FAT32") || FileNamesEqual(fileSystem, "exFAT"))
        {
            const std::string temp = MakeTempFileName(oldName, "tmp");
            if (temp.empty())
                return false;
            const std::wstring tempPath = ToLongPathUtf16(temp);
            // Without the replace flag, a file that took the temporary name in the meantime is not
            // overwritten; the move fails and the old name stays.
            if (!::MoveFileExW(oldPath.c_str(), tempPath.c_str(), 0))
                return false;
            if (::MoveFileExW(tempPath.c_str(), newPath.c_str(), 0))
                return true;
            // The file sits under the temporary name at this point. It is moved back, and the
            // caller is to see the error of the second move, not the outcome of this one.
            LastErrorKeeper keep;
            ::MoveFileExW(tempPath.c_str(), oldPath.c_str(), 0);
            return false;
        }
    }
    // An existing target file is replaced. Copying is not allowed, so a move to another volume
    // fails and is left to the caller.
    return ::MoveFileExW(oldPath.c_str(), newPath.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Creates the last level only. A folder that already exists gives false, with ERROR_ALREADY_EXISTS
// as the last error.
bool CreateDirectory(std::string_view name)
{
    return ::CreateDirectoryW(ToLongPathUtf16(name).c_str(), nullptr);
}

// Succeeds only for an empty folder, or one already gone.
bool RemoveDirectory(std::string_view name)
{
    return ::RemoveDirectoryW(ToLongPathUtf16(name).c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

std::string GetCurrentDir()
{
    {
        const std::lock_guard lock(s_currentDirectoryLock);
        if (!s_currentDirectoryUtf8.empty())
            return s_currentDirectoryUtf8;
    }
    // The first call counts the terminating zero, the second does not: "C:\Work" gives 8 and then
    // 7.
    const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
    if (length == 0)
        return {};
    std::wstring buffer(length, L'\0');
    const DWORD written = ::GetCurrentDirectoryW(length, buffer.data());
    // The process's directory may change between the calls; if the new one no longer fits, the
    // result is empty, not a cut-off path.
    if (written == 0 || written >= length)
        return {};
    buffer.resize(written);
    return detail::Utf8FromWide(buffer);
}

// Changes only the program's own string, not the process's directory, so relative names given to
// the system do not follow it. Paths starting with two backslashes are stored without a look at
// the disk. An empty path that passes the check brings GetCurrentDir back to the system's answer.
bool SetCurrentDir(std::string_view path)
{
    if (!path.starts_with("\\\\"))
    {
        // Searching "C:\Work\*" needs the right to list the folder, so this tests more than
        // existence.
        std::string pattern(path);
        if (pattern.empty() || (pattern.back() != '\\' && pattern.back() != '/'))
            pattern += '\\';
        pattern += '*';
        WIN32_FIND_DATAW entry;
        const UniqueFindHandle search = AdoptFindHandle(::FindFirstFileExW(
            ToLongPathUtf16(pattern).c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0));
        // An empty drive root has no entries at all and reports ERROR_FILE_NOT_FOUND although it
        // exists. A missing folder reports a different error.
        if (search == nullptr && ::GetLastError() != ERROR_FILE_NOT_FOUND)
            return false;
    }
    const std::lock_guard lock(s_currentDirectoryLock);
    s_currentDirectoryUtf8 = path;
    return true;
}

// Compares the text without case and does not look at the disk; two spellings of one file, such as
// a short and a long name, are different here. IsSameFile covers those.
bool FileNamesEqual(std::string_view a, std::string_view b)
{
    if (a == b)
        return true;
    // Names are short: convert on the stack when they fit.
    constexpr size_t kInline = 260;
    wchar_t inlineA[kInline], inlineB[kInline];
    // These own the converted text for long names, so they must outlive the views taken below.
    std::wstring heapA, heapB;
    const auto convert = [](std::string_view text, wchar_t* buffer, std::wstring& heap) -> std::wstring_view
    {
        // UTF-8 text of n bytes becomes at most n UTF-16 units, so 260 bytes or fewer fit the
        // buffer.
        if (text.size() <= kInline)
        {
            // MultiByteToWideChar treats a length of zero as an error, so empty text skips the
            // call.
            const int length = text.empty()
                                   ? 0
                                   : ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                           buffer, static_cast<int>(kInline));
            return {buffer, static_cast<size_t>(std::max(length, 0))};
        }
        heap = detail::WideFromUtf8(text);
        return heap;
    };
    const std::wstring_view wideA = convert(a, inlineA, heapA);
    const std::wstring_view wideB = convert(b, inlineB, heapB);
    return WideNamesEqual(wideA, wideB);
}

std::wstring GetFinalPathOfHandle(HANDLE handle)
{
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        // When the path fits, the length excludes the terminating zero; otherwise it is the size
        // needed with it. A path of 300 characters first gives 301, and the second pass gives 300
        // into a buffer of 301. A path that grew again in between ends in an empty result.
        const DWORD length =
            ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), VOLUME_NAME_NT);
        if (length == 0)
            return {};
        if (length < path.size())
        {
            path.resize(length);
            return path;
        }
        path.resize(length); // the length with the terminating zero
    }
    return {};
}

namespace
{

// The file's index on its volume. GetFileInformationByHandle reads the volume's serial number with it,
// which under Wine costs 0.3 ms a call against a few microseconds for the index alone.
std::optional<uint64_t> FileIndexOf(HANDLE handle)
{
    using TQueryInformationFile = LONG(WINAPI*)(HANDLE, void*, void*, ULONG, int);
    // Looked up once and kept. Without the function the result is nullopt, and IsSameFile goes on
    // to the full comparison.
    static const auto query = reinterpret_cast<TQueryInformationFile>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationFile")));
    constexpr int kFileInternalInformation = 6;
    struct
    {
        void* status; // the status, or a pointer, as the system fills it
        ULONG_PTR information;
    } ioStatus{};
    LARGE_INTEGER index{};
    // Negative status values are errors.
    if (query == nullptr || query(handle, &ioStatus, &index, sizeof index, kFileInternalInformation) < 0)
        return std::nullopt;
    return static_cast<uint64_t>(index.QuadPart);
}

} // namespace

// Goes from the cheapest test to the dearest: the text, the index, the volume's serial number with
// the index, and last the device. False also means that the identity could not be established, for
// instance when either name cannot be opened.
bool IsSameFile(std::string_view a, std::string_view b)
{
    if (FileNamesEqual(a, b))
        return true;
    // Folders open only with backup semantics; without it they would never match by identity.
    const UniqueHandle first = OpenForAttributes(a, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
    // Both handles stay open to the end, so neither index can be given to a new file between the
    // queries.
    const UniqueHandle second = OpenForAttributes(b, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
    if (first == nullptr || second == nullptr)
        return false;
    // Two indexes that differ are two files whatever their volumes; only equal ones need the volumes.
    if (const auto indexA = FileIndexOf(first.get()), indexB = FileIndexOf(second.get());
        indexA && indexB && *indexA != *indexB)
        return false;
    BY_HANDLE_FILE_INFORMATION infoA, infoB;
    if (!::GetFileInformationByHandle(first.get(), &infoA) || !::GetFileInformationByHandle(second.get(), &infoB))
        return false;
    if (infoA.dwVolumeSerialNumber != infoB.dwVolumeSerialNumber || infoA.nFileIndexHigh != infoB.nFileIndexHigh ||
        infoA.nFileIndexLow != infoB.nFileIndexLow)
        return false;
    // Serial numbers of two volumes may agree; the device names of the final paths tell them apart.
    const auto deviceOf = [](const std::wstring& path) -> std::optional<std::wstring_view>
    {
        // "\Device\HarddiskVolume3\...": the third part, after the second '\'.
        const size_t first = path.find(L'\\');
        const size_t second = first == std::wstring::npos ? first : path.find(L'\\', first + 1);
        if (second == std::wstring::npos)
            return std::nullopt;
        // For "\Device\HarddiskVolume3\a.txt" the separators are at 0, 7 and 23, so the part
        // starts at 8 and has 23 - 7 - 1 = 15 characters. Without a third separator it runs to the
        // end.
        const size_t third = path.find(L'\\', second + 1);
        return std::wstring_view(path).substr(second + 1, third == std::wstring::npos ? third : third - second - 1);
    };
    // Named variables, because the device names are views into these strings.
    const std::wstring pathA = GetFinalPathOfHandle(first.get());
    const std::wstring pathB = GetFinalPathOfHandle(second.get());
    const std::optional<std::wstring_view> deviceA = deviceOf(pathA);
    const std::optional<std::wstring_view> deviceB = deviceOf(pathB);
    return deviceA && deviceB && *deviceA == *deviceB;
}

namespace
{

// The mount path of the volume holding `path`, without the long-path prefix.
bool VolumeMountPath(std::string_view path, std::wstring& mount)
{
    mount.assign(32767, L'\0');
    if (!::GetVolumePathNameW(ToLongPathUtf16(path).c_str(), mount.data(), static_cast<DWORD>(mount.size())))
        return false;
    // The buffer is cut at the first zero; the text is used by its length from here on, and the
    // padding would end up in the comparison.
    mount.resize(wcslen(mount.c_str()));
    // The answer keeps the prefix of the question: without it, every network share would have the
    // root "\\?\UNC" and count as one volume.
    if (mount.starts_with(L"\\\\?\\UNC\\"))
        mount.replace(0, 8, L"\\\\");
    else if (mount.starts_with(L"\\\\?\\"))
        mount.erase(0, 4);
    return true;
}

} // namespace

// Compares the roots of the mount paths without regard to case. When either volume cannot be
// determined the answer is false, so callers treat the two as separate.
bool IsSameVolume(std::string_view a, std::string_view b)
{
    std::wstring mountA, mountB;
    if (!VolumeMountPath(a, mountA) || !VolumeMountPath(b, mountB))
        return false;
    const std::wstring_view rootA = std::wstring_view(mountA).substr(0, RootLengthOf(std::wstring_view(mountA)));
    const std::wstring_view rootB = std::wstring_view(mountB).substr(0, RootLengthOf(std::wstring_view(mountB)));
    return WideNamesEqual(rootA, rootB);
}

namespace
{

std::string TempFileNumber()
{
    // One generator for each thread, seeded on its first use, so no lock is needed and the threads
    // do not share a sequence.
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int32_t> number(0, 2147483646);
    return std::to_string(number(generator));
}

} // namespace

// Does not look at the disk: the name may be taken, and whoever creates the file has to cope with
// that.
std::string MakeUncheckedTempFileName(std::string_view pathOrName, std::string_view ext)
{
    return TempFileNamePrefix(pathOrName) + TempFileNumber() + TempFileNameExt(ext);
}

// Finds a free name but does not create or reserve it, so another program can still take it before
// the caller does. An empty result means that no name was found.
std::string MakeTempFileName(std::string_view pathOrName, std::string_view ext)
{
    std::string prefix;
    if (pathOrName.empty())
    {
        wchar_t buffer[MAX_PATH + 2];
        const DWORD length = ::GetTempPathW(MAX_PATH + 2, buffer);
        // A result above the buffer's size is the length that would be needed, and the buffer then
        // holds no path.
        if (length == 0 || length > MAX_PATH + 1)
            return {};
        prefix = detail::Utf8FromWide(std::wstring_view(buffer, length));
        if (prefix.back() != '\\')
            prefix += '\\';
    }
    else
    {
        prefix = TempFileNamePrefix(pathOrName);
    }
    const std::string extension = TempFileNameExt(ext);
    // At most 99 numbers are tried, so a folder where every candidate seems taken cannot hold the
    // caller forever.
    for (int attempt = 1; attempt < 100; ++attempt)
    {
        std::string candidate = prefix + TempFileNumber() + extension;
        if (!FileOrDirExists(candidate))
            return candidate;
    }
    return {};
}

std::string GetVolumeFileSystemOfPath(std::string_view path)
{
    const std::wstring root = detail::WideFromUtf8(DriveRootOf(path));
    wchar_t name[MAX_PATH + 1];
    // An empty root would make the system answer for the current drive, or fail on a null name; no
    // question is asked then.
    if (root.empty() ||
        !::GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, name, MAX_PATH + 1))
        return {};
    return detail::Utf8FromWide(name);
}

// Supplies the test on the real disk; the overload with the predicate does the walk.
std::string DeepestExistingDir(std::string_view path)
{
    return DeepestExistingDir(path, [](std::string_view folder) { return DirectoryExists(folder); });
}

bool MapFileReadOnly(std::string_view name, TFileMappingRec& mapping)
{
    // The fields are set before anything can fail, so ReleaseFileMapping may be called at every
    // stage. A record that still holds a mapping has to be released first, as its handles are
    // overwritten here.
    mapping.view = nullptr;
    mapping.mappingHandle = nullptr;
    mapping.fileHandle = FileOpen(name, kOpenRead);
    if (mapping.fileHandle == INVALID_HANDLE_VALUE)
        return false;
    mapping.fileSize = GetFileSizeByHandle(mapping.fileHandle);
    // Covers both an empty file (0) and a failed size query (-1); the latter keeps the system's
    // own error.
    if (mapping.fileSize <= 0)
    {
        // An empty file has nothing to map; say so as the system would.
        if (mapping.fileSize == 0)
            ::SetLastError(ERROR_FILE_INVALID);
        ReleaseFileMapping(mapping);
        return false;
    }
    // Sizes of zero mean the whole file at its present length.
    mapping.mappingHandle = ::CreateFileMappingW(mapping.fileHandle, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping.mappingHandle == nullptr)
    {
        ReleaseFileMapping(mapping);
        return false;
    }
    mapping.view = ::MapViewOfFile(mapping.mappingHandle, FILE_MAP_READ, 0, 0, 0);
    if (mapping.view == nullptr)
    {
        ReleaseFileMapping(mapping);
        return false;
    }
    return true;
}

// Undoes the stages in reverse order and resets each field, so a second call does nothing. The
// caller's last error is kept because MapFileReadOnly calls this on its failure paths.
void ReleaseFileMapping(TFileMappingRec& mapping)
{
    LastErrorKeeper keep;
    if (mapping.view != nullptr)
    {
        ::UnmapViewOfFile(mapping.view);
        mapping.view = nullptr;
    }
    if (mapping.mappingHandle != nullptr)
    {
        ::CloseHandle(mapping.mappingHandle);
        mapping.mappingHandle = nullptr;
    }
    if (mapping.fileHandle != INVALID_HANDLE_VALUE)
    {
        ::CloseHandle(mapping.fileHandle);
        mapping.fileHandle = INVALID_HANDLE_VALUE;
    }
}

} // namespace foundation
