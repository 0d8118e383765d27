/*
 * Copies or moves a tree of files, folders and links into a target folder, asking through
 * callbacks where a choice is needed. After Initialize has split the rename mask,
 * ProcessSourceTree walks the nodes; the handler for files, folders or links settles an existing
 * target with CheckTarget, then renames, has the system copy, or runs its own block loop. Answers
 * given for the rest of the run stay in member flags, and one statistics record is published along
 * the way. A false result travels up the tree and keeps a moved folder's source in place; an abort
 * travels as an exception.
 */
#include "filesources/filesystem/FileSystemOperationHelper.h"

#include "digests/Hash.h"
#include "filesources/OperationServices.h"
#include "filesources/Services.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/Environment.h"
#include "foundation/FileCopyEx.h"
#include "foundation/FileProcedures.h"
#include "foundation/Links.h"
#include "foundation/PathUtils.h"
#include "foundation/RunningPrograms.h"
#include "foundation/SizeFormat.h"
#include "foundation/StringUtils.h"
#include "platform/framework/Application.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace filesources
{

// The constructor reads BufferSize and ProcessComments once, so a change to them reaches helpers
// made later. LongNameAlert is read again for each item and takes effect in the middle of a run.
TCopyEngineSettings g_copyEngineSettings;

namespace
{

// Each text is an identifier with an English default, loaded through Text(). The number and order
// of its placeholders must match the arguments at its rtl::Format call.
const TResourceString rsmsgcannotcopymoveitself{"ulng.rsmsgcannotcopymoveitself",
                                                "You can not copy/move a file \"%s\" to itself!"};
// Takes three arguments in this order: the length, the limit and the name already broken into
// lines.
const TResourceString rsmsgfilepathovermaxpath{
    "ulng.rsmsgfilepathovermaxpath",
    "The target name length (%d) is more than %d characters!\r%s\rMost programs will not "
    "be able to access a file/directory with such a long name!"};
const TResourceString rsmtwarning{"ulng.rsmtwarning", "Warning"};
const TResourceString rsmsgfilesizetoobig{"ulng.rsmsgfilesizetoobig",
                                          "The file size of \"%s\" is too big for destination file system!"};
const TResourceString rsmsgerrforcedir{"ulng.rsmsgerrforcedir", "Can not create directory %s!"};
const TResourceString rsmsgerrcannotmovedirectory{"ulng.rsmsgerrcannotmovedirectory", "Cannot move directory %s"};
const TResourceString rsmsgerrcannotremovedirectory{"ulng.rsmsgerrcannotremovedirectory",
                                                    "Cannot remove the moved directory %s"};
const TResourceString rsmsglogcopy{"ulng.rsmsglogcopy", "Copy file %s"};
const TResourceString rsmsglogmove{"ulng.rsmsglogmove", "Move file %s"};
const TResourceString rsmsglogsuccess{"ulng.rsmsglogsuccess", "Done: "};
const TResourceString rsmsglogerror{"ulng.rsmsglogerror", "Error: "};
const TResourceString rsmsgfileexistsoverwrite{"ulng.rsmsgfileexistsoverwrite", "Overwrite:"};
const TResourceString rsmsgfileexistswithfile{"ulng.rsmsgfileexistswithfile", "With file:"};
const TResourceString rsmsgfileexistsfileinfo{"ulng.rsmsgfileexistsfileinfo", "%s bytes, %s"};
const TResourceString rsmsgfolderexistsrwrt{"ulng.rsmsgfolderexistsrwrt", "Folder %s exists, merge?"};
const TResourceString rsmsgcannotoverwritedirectory{"ulng.rsmsgcannotoverwritedirectory",
                                                    "Cannot overwrite directory \"%s\" with non-directory \"%s\""};
const TResourceString rsmsgerrrename{"ulng.rsmsgerrrename", "Cannot rename file %s to %s"};
const TResourceString rseditnewfilename{"ulng.rseditnewfilename", "Filename:"};
const TResourceString rsmsgnofreespacecont{"ulng.rsmsgnofreespacecont",
                                           "No enough free space on target drive, Continue?"};
const TResourceString rsmsgnofreespaceretry{"ulng.rsmsgnofreespaceretry",
                                            "No enough free space on target drive, Retry?"};
const TResourceString rsmsgerrcannotcopyfile{"ulng.rsmsgerrcannotcopyfile", "Cannot copy file %s to %s"};
const TResourceString rsmsgerreopen{"ulng.rsmsgerreopen", "Cannot open existing file"};
const TResourceString rsmsgerrecreate{"ulng.rsmsgerrecreate", "Cannot create file"};
const TResourceString rsmsgerreread{"ulng.rsmsgerreread", "Error reading from file"};
const TResourceString rsmsgerrewrite{"ulng.rsmsgerrewrite", "Error writing to file"};
const TResourceString rsmsgdeletepartiallycopied{"ulng.rsmsgdeletepartiallycopied",
                                                 "Delete the partially copied file ?"};
const TResourceString rsmsgresumelonger{"ulng.rsmsgresumelonger",
                                        "Cannot resume: the target %s is longer than the source %s"};
const TResourceString rsmsgverify{"ulng.rsmsgverify", "VERIFICATION:"};
const TResourceString rsmsgverifywrong{"ulng.rsmsgverifywrong", "The target file is corrupted, checksum mismatch!"};
const TResourceString rsmsgerrsetattribute{"ulng.rsmsgerrsetattribute", "Can not set attributes for \"%s\""};
const TResourceString rsmsgerrsetdatetime{"ulng.rsmsgerrsetdatetime", "Can not set date/time for \"%s\""};
const TResourceString rsmsgerrsetownership{"ulng.rsmsgerrsetownership", "Can not set owner/group for \"%s\""};
const TResourceString rsmsgerrsetpermissions{"ulng.rsmsgerrsetpermissions", "Can not set permissions for \"%s\""};
const TResourceString rsmsgerrsetxattribute{"ulng.rsmsgerrsetxattribute", "Can not set extended attributes for \"%s\""};
const TResourceString rsmsgerrcannotmovefile{"ulng.rsmsgerrcannotmovefile", "Cannot move file %s"};
const TResourceString rsmsgnotdelete{"ulng.rsmsgnotdelete", "Can not delete file %s"};
const TResourceString rssymerrcreate{"ulng.rssymerrcreate", "Error creating symlink."};
const TResourceString rsmsglogsymlink{"ulng.rsmsglogsymlink", "Create symlink %s"};

constexpr const char* kCrLf = "\r\n";
// Tested as a mask: any one of these bits on a file or folder is reason enough to call
// FileSetReadOnly(..., false) before deleting or overwriting it.
constexpr uint32_t kAttrRhs = 7;
// CopyProperties adds these for folders and links on top of the chosen options, so they can fail
// even when the user did not select them.
constexpr uint32_t kDirectoryPropertyFlags = cpfModificationTime | cpfAttributesWithArchive;
// Both the alignment and the read unit for verification: reads that bypass the cache need aligned
// buffers, offsets and sizes.
constexpr uint32_t kVerifyBlock = 131072;
// Equals 64 verification blocks (64 * 131072), so a request rounded up to whole blocks still fits
// a buffer of this size.
constexpr int64_t kCompareChunk = 8388608;
// The one rename failure that makes a move fall back to copying and deleting; other failures on a
// file are put to the user.
constexpr DWORD kErrorNotSameDevice = 17;
// A system copy that never calls its progress routine cannot be stopped inside a file: it copies only
// files shorter than this, which take well under a second on slow media too.
constexpr int64_t kLargeFile = 16 << 20;

// Guards s_inputQuery, which may be replaced while an operation thread is about to use it.
std::mutex s_inputQueryLock;
TInputQueryFunction s_inputQuery;

std::string Text(const TResourceString& text)
{
    return LoadResString(text);
}

// Reads the thread's last error, so it has to run before any other system call that could
// overwrite that value.
std::string LastErrorText()
{
    return foundation::GetSystemErrorText(::GetLastError());
}

std::string DateTimeText(rtl::TDateTime time)
{
    const rtl::TFormatSettings& settings = rtl::DefaultFormatSettings();
    return rtl::FormatDateTime(settings.shortDateFormat + " " + settings.longTimeFormat, time);
}

bool IsDirectoryOrLinkToDirectory(const TFile& file)
{
    return file.IsDirectory() || file.IsLinkToDirectory();
}

// A followed link: a link node with its target below it.
bool IsFollowedLink(const TFileTreeNode& node)
{
    return node.GetFile() && node.GetFile()->IsLink() && node.GetSubNodesCount() > 0;
}

// A file listed without a size counts as 0 bytes, in the totals as well as in the size
// comparisons.
int64_t SizeOf(const TFile& file)
{
    return file.GetSizeProperty() ? file.GetSize() : 0;
}

// Gives the largest file the volume can hold. The caller refuses sizes strictly above it: on FAT32
// a file of 4294967295 bytes passes and one of 4294967296 does not. A file system with any other
// name, or one that could not be determined, is taken to have no limit.
int64_t MaxFileSizeOf(const std::string& folder)
{
    const std::string fileSystem = FileSystemCalls().GetVolumeFileSystem(folder);
    if (fileSystem == "FAT")
        return 2147483648LL;
    if (fileSystem == "FAT32")
        return 4294967295LL;
    return INT64_MAX;
}

// A block aligned to `alignment` inside a vector that owns it.
uint8_t* AlignedBlock(std::vector<uint8_t>& storage, size_t size, size_t alignment)
{
    // The spare alignment - 1 bytes leave room to move the start forward to a boundary. Resizing
    // the vector later would invalidate the returned pointer, so the storage must stay untouched
    // and outlive its use.
    storage.resize(size + alignment - 1);
    const auto address = reinterpret_cast<uintptr_t>(storage.data());
    // With an alignment of 4096 and an address 16 bytes past a boundary the start moves by 4080.
    // The outer remainder turns a full step of 4096 into 0 when the address is aligned already.
    return storage.data() + ((alignment - address % alignment) % alignment);
}

// Owns one system handle and closes it on every way out of a scope, exceptions included. Copying
// is forbidden because two owners would close the same handle twice.
class THandleCloser
{
public:
    explicit THandleCloser(HANDLE handle = INVALID_HANDLE_VALUE) noexcept
        : m_handle(handle)
    {
    }
    ~THandleCloser() { Close(); }
    THandleCloser(const THandleCloser&) = delete;
    THandleCloser& operator=(const THandleCloser&) = delete;
    HANDLE Get() const noexcept { return m_handle; }
    // Both values count as no handle, since Windows functions report failure with one or the
    // other.
    bool Valid() const noexcept { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    void Reset(HANDLE handle) noexcept
    {
        // The old handle goes first, so the object can be reused in retry loops without leaking
        // the one before.
        Close();
        m_handle = handle;
    }
    void Close() noexcept
    {
        if (Valid())
        {
            // Closing may change the last error, while callers build their message after a handle
            // has been closed; the value is kept across the call.
            const DWORD error = ::GetLastError();
            ::CloseHandle(m_handle);
            ::SetLastError(error);
        }
        // Makes a second Close, such as the one from the destructor, do nothing.
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle;
};

// The end's offset, -1 on an error (with the last error).
int64_t SeekEnd(HANDLE handle)
{
    int64_t position = -1;
    // The seek also leaves the file pointer at the end. OwnCopy relies on this for append and
    // resume: its first write continues right there.
    return FileSystemCalls().FileSeek(handle, 0, FILE_END, position) ? position : -1;
}

bool SeekTo(HANDLE handle, int64_t offset)
{
    int64_t position = -1;
    return FileSystemCalls().FileSeek(handle, offset, FILE_BEGIN, position);
}

// The result tells whether the volume answered at all; freeBytes has a meaning only when it is
// true.
bool FreeSpaceOf(const std::string& targetName, int64_t& freeBytes)
{
    int64_t totalBytes = 0;
    return FileSystemCalls().QueryDiskSpace(foundation::ExtractDirPart(targetName), freeBytes, totalBytes);
}

// Reads until `size` bytes are in or the file ends; the count read, -1 on an error.
int64_t ReadFull(HANDLE handle, uint8_t* buffer, uint32_t size)
{
    // A disk file reads short only at its end; asking again there would, without the cache, be a
    // read of an unaligned size into an unaligned address, which the system refuses.
    uint32_t n = 0;
    if (!FileSystemCalls().FileRead(handle, buffer, size, n))
        return -1;
    return n;
}

// `target` relative to the folder `base` (which ends with a delimiter), with ".." steps; the absolute
// path itself when the two lie on different drives.
std::string RelativePathTo(const std::string& target, const std::string& base)
{
    // No chain of ".." steps leads from one drive to another.
    if (!foundation::FileNamesEqual(foundation::DriveRootOf(target), foundation::DriveRootOf(base)))
        return target;
    auto split = [](const std::string& path)
    {
        std::vector<std::string> parts;
        size_t start = 0;
        while (start <= path.size())
        {
            const size_t end = path.find('\\', start);
            const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // Empty parts are dropped, so the delimiter at the end of the base, or a doubled one,
            // does not count as a folder level.
            if (!part.empty())
                parts.push_back(part);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return parts;
    };
    const std::vector<std::string> to = split(target);
    const std::vector<std::string> from = split(base);
    size_t common = 0;
    while (common < to.size() && common < from.size() && foundation::FileNamesEqual(to[common], from[common]))
        ++common;
    std::string result;
    for (size_t i = common; i < from.size(); ++i)
        result += "..\\";
    for (size_t i = common; i < to.size(); ++i)
        result += to[i] + (i + 1 < to.size() ? "\\" : "");
    // Both paths name the same folder when nothing is left to write; an empty link target would be
    // of no use.
    return result.empty() ? std::string(".") : result;
}

// Plain function in the form the system copy expects. The data pointer is the helper that
// SystemCopy passed in, so it must stay alive until the copy returns.
bool SystemCopyProgress(int64_t totalBytes, int64_t doneBytes, void* data)
{
    return static_cast<TFileSystemOperationHelper*>(data)->CopyProgress(totalBytes, doneBytes);
}

// Whether a system copy function calls its progress routine, once learnt. Windows calls it at the
// start of every file; Wine never does, and ignores the cancel flag as well.
struct TProgressReporting
{
    foundation::TFileCopyFunc copy;
    bool reports;
};
// Held during the probe as well, so two threads that need the answer at the same moment do not
// both copy a probe file.
std::mutex s_progressReportingLock;
std::vector<TProgressReporting> s_progressReporting;

bool CountProgressCall(int64_t, int64_t, void* data)
{
    // Counts calls through the data pointer; returning true lets the probe copy go on to its end.
    ++*static_cast<int*>(data);
    return true;
}

// Learnt by copying a small file of our own in the system's temporary folder, the first time a
// large file is to be copied by `copy`.
bool SystemCopyReportsProgress(foundation::TFileCopyFunc copy)
{
    std::lock_guard lock(s_progressReportingLock);
    for (const TProgressReporting& known : s_progressReporting)
        if (known.copy == copy)
            return known.reports;
    // Stays false if the probe cannot be made or copied. Large files then go through the own loop,
    // which is slower at worst but can be stopped.
    bool reports = false;
    const std::string probe = foundation::MakeTempFileName("", "tmp");
    if (!probe.empty())
    {
        {
            // The inner scope closes the handle before the file is copied, so that the copy finds
            // a finished file.
            THandleCloser handle(foundation::FileCreate(probe, foundation::kOpenCreate));
            const std::string bytes(4096, 'p');
            DWORD written = 0;
            if (handle.Valid())
                ::WriteFile(handle.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        }
        const std::string copied = foundation::MakeTempFileName("", "tmp");
        int calls = 0;
        if (!copied.empty() && copy(probe, copied, 0, &CountProgressCall, &calls))
            reports = calls > 0;
        if (!copied.empty())
            foundation::DeleteFile(copied);
        foundation::DeleteFile(probe);
    }
    s_progressReporting.push_back({copy, reports});
    return reports;
}

// A large file that `copy` copied without a single call: it is not asked to copy large files again.
void NoteSilentSystemCopy(foundation::TFileCopyFunc copy)
{
    // Changes an answer already learnt and adds none: if this function was not probed before, the
    // list stays as it is.
    std::lock_guard lock(s_progressReportingLock);
    for (TProgressReporting& known : s_progressReporting)
        if (known.copy == copy)
            known.reports = false;
}

// What a system copy function gives a new file of the source's own by itself, once learnt: then the
// engine does not set it again.
struct TCarriedProperties
{
    foundation::TFileCopyFunc copy;
    bool attributes;
    bool times;
};
std::mutex s_carriedPropertiesLock;
std::vector<TCarriedProperties> s_carriedProperties;

// Learnt by copying a file of our own, read-only and hidden with three distinct old times, in the
// system's temporary folder.
TCarriedProperties CarriedProperties(foundation::TFileCopyFunc copy)
{
    // Covers the probe too, so each copy function is tried once per process and the answer reused
    // for later files.
    std::lock_guard lock(s_carriedPropertiesLock);
    for (const TCarriedProperties& known : s_carriedProperties)
        if (known.copy == copy)
            return known;
    // Both answers start as false, and a probe that fails at any step leaves them so. The engine
    // then sets the properties itself, which costs time but loses nothing.
    TCarriedProperties learnt{copy, false, false};
    constexpr uint32_t kProbeAttributes = foundation::kAttrReadOnly | foundation::kAttrHidden;
    // System and archive are compared although the probe does not set them, so a copy that adds or
    // drops either one is not taken as carrying the attributes.
    constexpr uint32_t kComparedAttributes = kProbeAttributes | foundation::kAttrSystem | foundation::kAttrArchive;
    // 2001, 2002 and 2003, in file-time units.
    constexpr uint64_t kCreation = 126227808000000000ULL, kAccess = 126543168000000000ULL,
                       kWrite = 126858528000000000ULL;
    const std::string probe = foundation::MakeTempFileName("", "tmp");
    if (!probe.empty())
    {
        {
            THandleCloser handle(foundation::FileCreate(probe, foundation::kOpenCreate));
            DWORD written = 0;
            if (handle.Valid())
                ::WriteFile(handle.Get(), "probe", 5, &written, nullptr);
        }
        const std::string copied = foundation::MakeTempFileName("", "tmp");
        // Compared with what the system says the source has (a file system may keep no creation
        // time, and add the archive flag), as read before the copy touches its access time.
        foundation::TFileAttributeDataEx before{}, data{};
        if (!copied.empty() && foundation::FileSetTime(probe, kWrite, kCreation, kAccess) &&
            foundation::FileSetAttr(probe, kProbeAttributes) && foundation::FileGetAttrEx(probe, before) &&
            (before.attributes & kProbeAttributes) == kProbeAttributes &&
            copy(probe, copied, foundation::kFileCopyFailIfExists, nullptr, nullptr) &&
            foundation::FileGetAttrEx(copied, data))
        {
            // Compares the listed flags alone; other bits a file system may report do not spoil
            // the answer.
            learnt.attributes = (data.attributes & kComparedAttributes) == (before.attributes & kComparedAttributes);
            // One time that differs is enough for none to count as carried, as the three are
            // skipped or set together later.
            learnt.times = data.creationTime == before.creationTime && data.lastAccessTime == before.lastAccessTime &&
                           data.lastWriteTime == before.lastWriteTime;
        }
        // The copy may have inherited the read-only flag, and Windows refuses to delete a
        // read-only file, so the attributes are cleared before each deletion.
        for (const std::string& name : {copied, probe})
            if (!name.empty())
            {
                foundation::FileSetAttr(name, 0);
                foundation::DeleteFile(name);
            }
    }
    s_carriedProperties.push_back(learnt);
    return learnt;
}

} // namespace

// Installs the function that asks for a new name. An empty function is allowed and makes every
// such question come back as cancelled.
void SetInputQueryFunction(TInputQueryFunction query)
{
    std::lock_guard lock(s_inputQueryLock);
    s_inputQuery = std::move(query);
}

static bool ShowInputQuery(rtl::TThread* thread, const std::string& caption, const std::string& prompt,
                           std::string& value)
{
    // Works on a copy taken under the lock. The query may stay open for as long as the user
    // thinks, and holding the lock through that would block SetInputQueryFunction.
    TInputQueryFunction query;
    {
        std::lock_guard lock(s_inputQueryLock);
        query = s_inputQuery;
    }
    // With no function installed the result is false, which the callers treat like a cancelled
    // dialog.
    return query && query(thread, caption, prompt, value);
}

bool AskInputQuery(rtl::TThread* thread, const std::string& caption, const std::string& prompt, std::string& name)
{
    return ShowInputQuery(thread, caption, prompt, name);
}

// Builds the overwrite question: the target with its size and time, an empty line, then the source
// with its own. The target is looked up here and now; if that fails its information line is left
// out and the question still appears.
std::string FormatFileExistsMessage(const std::string& targetName, const std::string& sourceName, int64_t sourceSize,
                                    rtl::TDateTime sourceTime)
{
    std::string text = Text(rsmsgfileexistsoverwrite) + kCrLf + foundation::BreakTextIntoLines(targetName, 100) + kCrLf;
    foundation::TFileAttributeDataEx data{};
    if (FileSystemCalls().FileGetAttrEx(targetName, data))
        text += rtl::Format(Text(rsmsgfileexistsfileinfo),
                            {foundation::IntToStrGrouped(static_cast<int64_t>(data.size)),
                             DateTimeText(foundation::FileTimeToLocalDateTime(data.lastWriteTime))}) +
                kCrLf;
    // A negative size stands for unknown and is shown as "?", while 0 is shown as a real size.
    const std::string sizeText = sourceSize < 0 ? std::string("?") : foundation::IntToStrGrouped(sourceSize);
    text += std::string(kCrLf) + Text(rsmsgfileexistswithfile) + kCrLf +
            foundation::BreakTextIntoLines(sourceName, 100) + kCrLf +
            rtl::Format(Text(rsmsgfileexistsfileinfo), {sizeText, DateTimeText(sourceTime)});
    return text;
}

// Takes over the target folder and the starting totals, and fixes the mode for the helper's whole
// life. The totals must already cover the listed tree, since the handlers add to and subtract from
// them.
TFileSystemOperationHelper::TFileSystemOperationHelper(TFileSystemOperationCallbacks callbacks,
                                                       rtl::TThread* operationThread,
                                                       TFileSystemOperationHelperMode mode,
                                                       IFileSourceRef sourceFileSource, std::string targetPath,
                                                       TFileSourceCopyOperationStatistics statistics)
    : m_callbacks(std::move(callbacks))
    , m_operationThread(operationThread)
    , m_mode(mode)
    , m_sourceFileSource(std::move(sourceFileSource))
    , m_targetPath(std::move(targetPath))
    , m_statistics(std::move(statistics))
    , m_processComments(g_copyEngineSettings.ProcessComments)
{
    // The rest of the class tells copy and move apart with a plain either-or test, so a third mode
    // would silently act as one of them.
    if (mode != fsohmCopy && mode != fsohmMove)
        throw rtl::Exception("Invalid operation mode");
    // Names are appended to this path without a separator, so it has to end with one. An empty
    // path is left empty.
    if (!m_targetPath.empty() && m_targetPath.back() != '\\')
        m_targetPath += '\\';
    // A whole number of verification blocks keeps unbuffered reads legal at every size.
    m_bufferSize = static_cast<uint32_t>(std::max<int32_t>(g_copyEngineSettings.BufferSize, 4096));
    // Points into m_bufferStorage, which must not be resized afterwards. The buffer serves one
    // file after another, so a helper cannot run two copies at a time.
    m_buffer = AlignedBlock(m_bufferStorage, m_bufferSize, 4096);
    m_logFormat = Text(mode == fsohmCopy ? rsmsglogcopy : rsmsglogmove);
}

TFileSystemOperationHelper::~TFileSystemOperationHelper() = default;

// Call it after RenameMask is set and before ProcessSourceTree: the split masks are what
// ApplyRenameMask works with. A later change to RenameMask would leave them out of date.
void TFileSystemOperationHelper::Initialize()
{
    const foundation::NameAndExt masks = foundation::SplitMaskNameExt(RenameMask);
    m_nameMask = masks.name;
    m_extMask = masks.ext;
    // The folders are created only when no folder stands at the path yet.
    const uint32_t attributes = FileSystemCalls().FileGetAttr(m_targetPath, false);
    if (attributes == foundation::kInvalidFileAttributes || !(attributes & foundation::kAttrDirectory))
        FileSystemCalls().ForceDirectories(m_targetPath);
}

// The way to the user for the whole class. A dialog may stay open for minutes while files come and
// go, so the remembered target attributes are dropped before it and read afresh afterwards.
TFileSourceOperationUIResponse TFileSystemOperationHelper::Ask(const std::string& message, const std::string& question,
                                                               const TFileSourceOperationUIResponses& responses,
                                                               TFileSourceOperationUIResponse defaultOK,
                                                               TFileSourceOperationUIResponse defaultCancel,
                                                               const TFileSourceOperationUIActionHandler& actionHandler)
{
    m_knownTargetName.clear();
    return m_callbacks.askQuestion(message, question, responses, defaultOK, defaultCancel, actionHandler);
}

// True means try again. The caller passes the flag that belongs to its kind of error; once set,
// later errors of that kind return false without a question, while other kinds still ask.
bool TFileSystemOperationHelper::AskRetry(const std::string& message, const std::string& question, bool& skipAll)
{
    if (skipAll)
        return false;
    switch (Ask(message, question, RetrySkipAbortResponses(), fsourRetry, fsourSkip))
    {
    case fsourRetry:
        return true;
    case fsourAbort:
        // Abort throws, so control does not run on into the next case. The other switches here
        // that put it before a case label rely on the same.
        Abort();
    case fsourSkipAll:
        skipAll = true;
        return false;
    default:
        return false;
    }
}

// Does not return: it gives the operation the chance to raise its own abort and throws one itself
// if that call is absent or comes back. The code after a call to it counts on this.
void TFileSystemOperationHelper::Abort()
{
    if (m_callbacks.raiseAbortOperation)
        m_callbacks.raiseAbortOperation();
    throw EFileSourceOperationAborting();
}

void TFileSystemOperationHelper::Publish()
{
    if (m_callbacks.updateStatistics)
        m_callbacks.updateStatistics(m_statistics);
}

// Decides whether a line would be written: all bits in logBits must be enabled, and so must the
// class of message, with kind 0 for information, 1 for success and 2 for errors. Callers use it to
// avoid building text in vain.
bool TFileSystemOperationHelper::Logged(uint32_t logBits, int kind)
{
    const uint32_t options = OperationSettings().LogOptions;
    if ((options & logBits) != logBits)
        return false;
    return !((kind == 0 && !(options & kLogInformation)) || (kind == 1 && !(options & kLogSuccess)) ||
             (kind == 2 && !(options & kLogErrors)));
}

void TFileSystemOperationHelper::LogResult(const std::string& text, uint32_t logBits, int kind)
{
    if (Logged(logBits, kind))
        LogWrite(m_operationThread, text, static_cast<TLogMessageType>(kind), false, true);
}

// Reports a failure that cannot be retried. Either the user is asked to skip or abort, or, with
// SkipFileOpError set, the text goes to the log. The caller must have put the system's error text
// into it already, as asking may change the last error.
void TFileSystemOperationHelper::ShowErrorOrLog(const std::string& text)
{
    if (!OperationSettings().SkipFileOpError)
    {
        if (Ask(text, {}, {fsourSkip, fsourAbort}, fsourSkip, fsourAbort) != fsourSkip)
            Abort();
        return;
    }
    if (OperationSettings().LogOptions & kLogErrors)
        LogWrite(m_operationThread, text, TLogMessageType::Error, true, true);
}

// Entry point once Initialize has run. An empty mask or "*.*" keeps the names; any other mask is
// applied to items at every depth. The result is true only if nothing in the tree was skipped or
// failed.
bool TFileSystemOperationHelper::ProcessSourceTree(TFileTreeNode& tree)
{
    m_renameMaskActive = !RenameMask.empty() && RenameMask != "*.*";
    if (tree.GetSubNodesCount() == 1 && m_renameMaskActive)
    {
        const TFile* file = tree.GetSubNode(0)->GetFile();
        // A mask without wildcards for one single folder is simply its new name. With "New" for
        // the folder Old the contents land in New under their own names; applied as a mask it
        // would rename every item inside as well.
        if (IsDirectoryOrLinkToDirectory(*file) && !foundation::ContainsWildcards(RenameMask))
        {
            m_renameMaskActive = false;
            m_singleRootRename = true;
            // Remembered by address, so a nested item with the same name is not mistaken for the
            // root. The tree must outlive the run.
            m_rootFile = file;
        }
    }
    return ProcessNodeList(tree, m_targetPath);
}

// True means leave this item out. With RenameWhenTargetIsSource a copy instead gets a new name in
// targetName and goes on, which is why the name is passed by reference and must be used as it
// comes back.
bool TFileSystemOperationHelper::IsCopyOntoItself(const TFile& source, std::string& targetName)
{
    const std::string sourcePath = source.GetFullPath();
    // A name that nothing has cannot be the source: the identity is asked only of one that exists.
    if (!foundation::FileNamesEqual(targetName, sourcePath) &&
        (TargetAttributes(targetName) == foundation::kInvalidFileAttributes ||
         !foundation::IsSameFile(targetName, sourcePath)))
        return false;
    if (m_mode == fsohmCopy && RenameWhenTargetIsSource)
    {
        targetName = foundation::MakeCopyName(targetName, IsDirectoryOrLinkToDirectory(source));
        return false;
    }
    // Starts as Skip, so after an earlier Skip All the item is left out without another question.
    TFileSourceOperationUIResponse answer = fsourSkip;
    if (!m_skipAllCopyOntoItself)
    {
        answer = Ask(rtl::Format(Text(rsmsgcannotcopymoveitself), {targetName}), {},
                     {fsourAbort, fsourSkip, fsourSkipAll}, fsourAbort, fsourSkip);
        m_skipAllCopyOntoItself = answer == fsourSkipAll;
    }
    if (answer == fsourAbort)
        Abort();
    return true;
}

// Handles the children of one node in order and goes on after a failure. A single skipped or
// failed child makes the result false, which tells HandleDirectory not to remove the source folder
// of a move. targetDirectory must end with a delimiter.
bool TFileSystemOperationHelper::ProcessNodeList(TFileTreeNode& node, const std::string& targetDirectory,
                                                 bool targetFolderIsNew)
{
    bool result = true;
    // One description object serves the whole folder, so its changes are gathered and saved once
    // instead of after each file.
    std::unique_ptr<TDescription> description;
    if (m_processComments)
        description = std::make_unique<TDescription>(true);
    struct SaveOnExit
    {
        // Refers to the pointer above and is declared after it, so it is destroyed first and still
        // finds the object. Saving in the destructor keeps the descriptions of finished files when
        // an abort is thrown half way through.
        std::unique_ptr<TDescription>& description;
        ~SaveOnExit()
        {
            if (description)
                description->SaveDescription();
        }
    } saveOnExit{description};

    for (int i = 0; i < node.GetSubNodesCount(); ++i)
    {
        TFileTreeNode& subNode = *node.GetSubNode(i);
        const TFile& source = *subNode.GetFile();
        std::string name;
        // Compares addresses, not names: just the single root takes the mask text as its literal
        // name.
        if (m_singleRootRename && &source == m_rootFile)
            name = RenameMask;
        else if (m_renameMaskActive)
            name = ApplyRenameMask(m_sourceFileSource.Get(), source, m_nameMask, m_extMask);
        else
            name = m_sourceFileSource ? m_sourceFileSource->GetFileName(source) : source.GetName();
        std::string targetName = targetDirectory + name;
        const std::string sourcePath = source.GetFullPath();

        m_statistics.CurrentFileFrom = sourcePath;
        m_statistics.CurrentFileTo = targetName;
        m_statistics.CurrentFileTotalBytes = SizeOf(source);
        // Must be 0 before the item starts, because CopyProgress adds the difference to this
        // value.
        m_statistics.CurrentFileDoneBytes = 0;
        Publish();

        // A folder this copy made holds only what it put there: a file's name in it is taken to be
        // free, and the fresh system copy, which never replaces, tells otherwise by failing. The own
        // loop would replace, so it is not given the assumption; nor a long name, whose warning comes
        // after the self-copy test.
        m_targetAssumedAbsent = targetFolderIsNew && m_mode == fsohmCopy && !source.IsLink() && !source.IsDirectory() &&
                                UseSystemCopy(cmNew, SizeOf(source)) &&
                                !(g_copyEngineSettings.LongNameAlert && rtl::Utf8Length(targetName) > 259);
        // Runs before the target is examined, since it may replace targetName. It also leaves the
        // target's attributes remembered, so CheckTarget need not ask the system again for an
        // unchanged name.
        bool skip = !m_targetAssumedAbsent && IsCopyOntoItself(source, targetName);
        if (!skip && g_copyEngineSettings.LongNameAlert)
        {
            // Counted in characters and not in bytes: a name of 200 two-byte letters has 400 bytes
            // and raises no warning.
            const size_t length = rtl::Utf8Length(targetName);
            if (length > 259)
            {
                TFileSourceOperationUIResponse answer = m_longNameAnswer;
                // fsourInvalid means no answer for all has been given yet. Later items take the
                // stored one without a dialog.
                if (answer == fsourInvalid)
                {
                    answer = Ask(
                        Text(rsmtwarning) + kCrLf + kCrLf +
                            rtl::Format(Text(rsmsgfilepathovermaxpath),
                                        {static_cast<int64_t>(length), 259,
                                         std::string(kCrLf) + foundation::BreakTextIntoLines(targetName, 100) + kCrLf}),
                        {}, {fsourIgnore, fsourSkip, fsourAbort, fsourIgnoreAll, fsourSkipAll}, fsourIgnore, fsourSkip);
                    // Stored as the plain answer, so the tests below treat a remembered Skip All
                    // and a single Skip alike.
                    if (answer == fsourSkipAll)
                        m_longNameAnswer = fsourSkip;
                    else if (answer == fsourIgnoreAll)
                        m_longNameAnswer = fsourIgnore;
                }
                if (answer == fsourAbort)
                    Abort();
                skip = answer == fsourSkip || answer == fsourSkipAll;
            }
        }
        if (skip)
        {
            // A skipped child still lies in the source folder, which therefore must not be removed
            // after a move.
            result = false;
            DiscountSkippedSubtree(subNode);
        }
        else
        {
            bool done;
            if (source.IsLink())
                done = HandleLink(subNode, targetName);
            else if (source.IsDirectory())
                done = HandleDirectory(subNode, targetName);
            else
                done = HandleFile(subNode, targetName);
            // Descriptions follow finished items only, so a failed file keeps its entry at the
            // source.
            if (!done)
                result = false;
            else if (description)
            {
                if (m_mode == fsohmCopy)
                    description->CopyDescription(sourcePath, targetName);
                else
                    description->MoveDescription(sourcePath, targetName);
            }
        }
        if (m_callbacks.processMessages)
            m_callbacks.processMessages(false);
        // A stop requested by the user surfaces here between two items as an exception; the saver
        // above still writes the descriptions.
        if (m_callbacks.checkOperationState)
            m_callbacks.checkOperationState();
    }
    return result;
}

// Takes one file from the existing-target question to its result and settles the statistics for
// each way out. targetName is a copy because CheckTarget may choose another name, which the log
// line then shows.
bool TFileSystemOperationHelper::HandleFile(TFileTreeNode& node, std::string targetName)
{
    const TFile& source = *node.GetFile();
    // The byte counts on entry are the base for every correction below: a failed attempt may have
    // counted part of the file, and a move may have enlarged the total.
    const int64_t doneBytesOnEntry = m_statistics.DoneBytes;
    // Cleared for each file; CheckTarget sets it when a move is allowed to replace an existing
    // file.
    m_replaceTarget = false;
    const int64_t totalBytesOnEntry = m_statistics.TotalBytes;
    const int64_t size = SizeOf(source);
    bool result;

    if (m_processComments && m_statistics.TotalFiles > 1 &&
        foundation::FileNamesEqual(source.GetName(), "descript.ion"))
    {
        // Its entries travel with the items; its bytes are in the totals all the same.
        m_statistics.DoneBytes += size * BytesFactor();
        result = true;
    }
    else if (MaxFileSizeFor(foundation::ExtractDirPart(targetName)) < size)
    {
        // The size is tested before the target question, so the user is not asked about
        // overwriting with a file the volume cannot hold.
        if (Ask({}, rtl::Format(Text(rsmsgfilesizetoobig), {source.GetName()}), {fsourSkip, fsourAbort}, fsourSkip,
                fsourAbort) != fsourSkip)
            Abort();
        result = false;
    }
    else
    {
        // Goes round again only when a target turned up between the decision and the copy. Any
        // other outcome, success or failure, leaves after one pass.
        for (;;)
        {
            TCopyMode mode = cmNew;
            switch (CheckTarget(node, targetName))
            {
            case tdNotExists:
            case tdDeleted:
                mode = cmNew;
                break;
            case tdAddToTarget:
                mode = cmAppend;
                break;
            case tdResume:
                mode = cmResume;
                break;
            case tdSkip:
                // A skipped file counts as handled while its bytes leave the total. For 100 bytes
                // TotalBytes drops by 100, or by 200 in a verifying copy, so the progress can
                // still reach its end.
                ++m_statistics.DoneFiles;
                m_statistics.TotalBytes -= size;
                if (Verify && m_mode == fsohmCopy)
                    m_statistics.TotalBytes -= size;
                Publish();
                return false;
            default:
                throw rtl::Exception("Invalid TargetExists result");
            }
            m_targetAppeared = false;
            try
            {
                result = PerFile(source, targetName, mode);
            }
            catch (...)
            {
                // A stop or an abort inside the file leaves it out like any failure: its line is logged,
                // and what was written of it, removed or cut back, is not done.
                m_statistics.DoneBytes = doneBytesOnEntry;
                Publish();
                LogFileResult(source, targetName, false);
                throw;
            }
            if (!m_targetAppeared)
                break;
            // Both counters go back to their values on entry; otherwise the second attempt would
            // count the same bytes again.
            m_statistics.DoneBytes = doneBytesOnEntry;
            m_statistics.TotalBytes = totalBytesOnEntry;
            if (m_targetAssumedAbsent)
            {
                // The name was taken after all: it is looked at as every other one is.
                m_targetAssumedAbsent = false;
                // This test was passed over on the strength of the assumption, so it is made up
                // for here before the target question.
                if (IsCopyOntoItself(source, targetName))
                {
                    DiscountSkippedSubtree(node);
                    return false;
                }
            }
        }
    }

    LogFileResult(source, targetName, result);
    ++m_statistics.DoneFiles;
    if (!result)
    {
        // A failed file counts as fully passed whatever part was copied. With 100 bytes stopped at
        // 40, DoneBytes ends 100 above its value on entry.
        m_statistics.DoneBytes = doneBytesOnEntry + size;
        // The second helping belongs to files whose bytes stand twice in the total: those of a
        // verifying copy, and those of a move that fell back to copying, which shows in the grown
        // TotalBytes.
        if (Verify && (m_mode == fsohmCopy || m_statistics.TotalBytes != totalBytesOnEntry))
            m_statistics.DoneBytes += size;
    }
    Publish();
    return result;
}

void TFileSystemOperationHelper::LogFileResult(const TFile& source, const std::string& targetName, bool result)
{
    // Once a file: the line is not even made when it goes nowhere.
    if (!Logged(kLogCopyMoveLink, result ? 1 : 2))
        return;
    LogResult(Text(result ? rsmsglogsuccess : rsmsglogerror) +
                  rtl::Format(m_logFormat, {source.GetFullPath() + " -> " + targetName}),
              kLogCopyMoveLink, result ? 1 : 2);
}

// Returns in freeBytes what was free before this file, then takes the file off the remembered
// amount. With 100 free, files of 60 and 50 go like this: the first sees 100 and leaves 40, and
// the second, larger than 40, makes the volume be asked again.
bool TFileSystemOperationHelper::FreeSpaceFor(const std::string& targetName, int64_t size, int64_t& freeBytes)
{
    // The volume is asked once a folder; the files copied since are taken off what it said. Only an
    // answer of its own says that a file does not fit.
    const std::string folder = foundation::ExtractDirPart(targetName);
    if (!m_freeSpaceKnown || folder != m_freeSpaceFolder || size > m_freeSpace)
    {
        m_freeSpaceFolder = folder;
        m_freeSpaceKnown = FreeSpaceOf(targetName, m_freeSpace);
    }
    freeBytes = m_freeSpace;
    // Takes off no more than there is, so the remembered amount stops at 0 and does not turn
    // negative.
    if (m_freeSpaceKnown)
        m_freeSpace -= std::min(size, m_freeSpace);
    return m_freeSpaceKnown;
}

int64_t TFileSystemOperationHelper::MaxFileSizeFor(const std::string& folder)
{
    // The volume is asked once a folder, not once a file; a folder this copy made lies on its
    // parent's volume and takes the parent's answer.
    const auto known = m_maxFileSizes.find(folder);
    if (known != m_maxFileSizes.end())
        return known->second;
    const int64_t size = m_newFolders.count(folder)
                             ? MaxFileSizeFor(foundation::ExtractDirPart(foundation::StripTrailingDelimiter(folder)))
                             : MaxFileSizeOf(folder);
    m_maxFileSizes[folder] = size;
    return size;
}

// A false result can also mean that a target appeared. HandleFile clears m_targetAppeared before
// the call and looks at it afterwards.
bool TFileSystemOperationHelper::PerFile(const TFile& source, const std::string& targetName, TCopyMode mode)
{
    return m_mode == fsohmCopy ? CopyOneFile(source, targetName, mode) : MoveOneFile(source, targetName, mode);
}

// Reads the contents of a folder that was left unlisted in the hope of moving it by one rename.
// What it finds is new to the totals, so the file and byte counts grow here, in the middle of the
// run.
void TFileSystemOperationHelper::ListDirectoryNow(TFileTreeNode& node)
{
    TFileSystemTreeBuilder builder([this](const std::string& message, const std::string& question,
                                          const TFileSourceOperationUIResponses& responses,
                                          TFileSourceOperationUIResponse ok, TFileSourceOperationUIResponse cancel)
                                   { return Ask(message, question, responses, ok, cancel); },
                                   m_callbacks.checkOperationState);
    // Links found now stay links, so each is handled as a link of its own and not as a copy of
    // what it points to.
    builder.SymLinkOption = sloDontFollow;
    builder.BuildFromNode(node);
    m_statistics.TotalFiles += builder.FilesCount;
    m_statistics.TotalBytes += builder.FilesSize;
    // From here on HandleDirectory may process the children; the mark also prevents a second
    // listing that would count them twice.
    NodeData(node).Recursive = true;
}

// Moves a whole folder by one rename where it can, and otherwise creates the target and handles
// the children one by one. For a move the source folder goes last, once everything in it has
// succeeded.
bool TFileSystemOperationHelper::HandleDirectory(TFileTreeNode& node, const std::string& targetName)
{
    const TFile& directory = *node.GetFile();
    TFileTreeNodeData& data = NodeData(node);
    // Excluded items remain in the source, so a folder that has some must survive the move.
    const bool removeSourceAfterwards = m_mode == fsohmMove && !data.SubnodesHaveExclusions;
    bool result = false;
    std::string target = targetName;

    switch (CheckTarget(node, target))
    {
    case tdNotExists:
    case tdDeleted:
    {
        // A rename takes the folder exactly as it is. It is ruled out when names inside must
        // change, when links inside need a new target, or when some items must stay behind.
        const bool tryRename = m_mode == fsohmMove && !m_renameMaskActive &&
                               !(CorrectSymLinks && data.SubnodesHaveLinks) && !data.SubnodesHaveExclusions;
        bool renamed = false;
        if (tryRename)
        {
            renamed = FileSystemCalls().RenameFile(directory.GetFullPath(), target);
            // The error code is read straight after the rename, before another call can replace
            // it. An unlisted folder on another volume gets its children now, so the branch below
            // can copy them.
            if (!renamed && ::GetLastError() == kErrorNotSameDevice && !data.Recursive)
                ListDirectoryNow(node);
        }
        if (renamed)
        {
            CountDoneSubtree(node);
            return true;
        }
        // A listed folder is worked through item by item after a failed rename, whatever the
        // reason for the failure was.
        if (data.Recursive)
        {
            if (FileSystemCalls().CreateDirectory(target))
            {
                // Lets MaxFileSizeFor take the parent's answer for this folder without asking the
                // volume.
                m_newFolders.insert(target + "\\");
                result = ProcessNodeList(node, target + "\\", true);
                // Set after the contents, because each file created inside changes the folder's
                // modification time.
                CopyProperties(directory, target);
            }
            else
            {
                ShowErrorOrLog(Text(rsmsglogerror) + rtl::Format(Text(rsmsgerrforcedir), {target}) + kCrLf + kCrLf +
                               LastErrorText());
                result = false;
                // Without the folder none of its contents can be copied; they count as passed so
                // that the progress still adds up.
                CountDoneSubtree(node);
            }
        }
        else
        {
            ShowErrorOrLog(Text(rsmsglogerror) +
                           rtl::Format(Text(rsmsgerrcannotmovedirectory), {directory.GetFullPath()}) + kCrLf + kCrLf +
                           LastErrorText());
            result = false;
            CountDoneSubtree(node);
        }
        break;
    }
    case tdAddToTarget:
        if (m_mode == fsohmMove && !data.Recursive)
            ListDirectoryNow(node);
        // A merge into an existing folder leaves that folder's own attributes and times as they
        // are: CopyProperties is not called for it.
        result = ProcessNodeList(node, target + "\\");
        break;
    case tdSkip:
        DiscountSkippedSubtree(node);
        return false;
    default:
        throw rtl::Exception("Invalid TargetExists result");
    }

    // With a single child skipped or failed, result is false and the source folder stays with
    // whatever is left in it.
    if (removeSourceAfterwards && result)
        result = RemoveSourceDirectory(directory);
    return result;
}

// Removes a folder that has been moved out, and reports a failure as false so that the parent
// folder is kept as well.
bool TFileSystemOperationHelper::RemoveSourceDirectory(const TFile& directory)
{
    const std::string path = directory.GetFullPath();
    // The folder's own descript.ion goes with it once every file it described has moved out; the
    // descriptions of the folder's neighbours stay where they are.
    const std::string descriptionFile = path + "\\descript.ion";
    if (m_processComments &&
        FileSystemCalls().FileGetAttr(descriptionFile, false) != foundation::kInvalidFileAttributes)
    {
        foundation::TSearchRecEx rec;
        // One other entry is enough to keep the description file, as it may still describe what
        // stayed behind. The search stops at the first such entry.
        bool onlyDescription = true;
        if (FileSystemCalls().FindFirst(path + "\\*", 0, rec) == 0)
            do
                if (rec.Name != "." && rec.Name != ".." && !foundation::FileNamesEqual(rec.Name, "descript.ion"))
                    onlyDescription = false;
            while (onlyDescription && FileSystemCalls().FindNext(rec) == 0);
        FileSystemCalls().FindClose(rec);
        if (onlyDescription)
            FileSystemCalls().DeleteFile(descriptionFile);
    }
    // Windows does not remove a folder marked read-only, so the flag goes first.
    if (directory.GetAttributesProperty() && (directory.GetAttributes() & kAttrRhs))
        FileSystemCalls().FileSetReadOnly(path, false);
    if (FileSystemCalls().RemoveDirectory(path))
        return true;
    ShowErrorOrLog(Text(rsmsglogerror) + rtl::Format(Text(rsmsgerrcannotremovedirectory), {path}) + kCrLf + kCrLf +
                   LastErrorText());
    return false;
}

// Adds to the counters it is given, so the caller must start them at 0. Folders themselves are not
// counted. A folder with files of 10 and 30 bytes and one unfollowed link gives 3 files and 40
// bytes; a followed link counts as what it leads to.
void TFileSystemOperationHelper::CountSubtree(const TFileTreeNode& node, int64_t& files, int64_t& bytes) const
{
    const TFile& file = *node.GetFile();
    if (file.IsDirectory())
    {
        for (int i = 0; i < node.GetSubNodesCount(); ++i)
            CountSubtree(*node.GetSubNode(i), files, bytes);
    }
    else if (!file.IsLink())
    {
        ++files;
        bytes += SizeOf(file);
    }
    else if (node.GetSubNodesCount() > 0)
        CountSubtree(*node.GetSubNode(0), files, bytes);
    else
        ++files;
}

// A verifying copy counts every byte twice in its totals (once copied, once read back); a move adds the
// second time only for a file that falls back to copying.
int64_t TFileSystemOperationHelper::BytesFactor() const noexcept
{
    return Verify && m_mode == fsohmCopy ? 2 : 1;
}

// For a subtree dealt with in one go, by a rename or by a failure of its folder: it is added to
// what is done and the totals stay.
void TFileSystemOperationHelper::CountDoneSubtree(const TFileTreeNode& node)
{
    int64_t files = 0, bytes = 0;
    CountSubtree(node, files, bytes);
    m_statistics.DoneFiles += files;
    m_statistics.DoneBytes += bytes * BytesFactor();
    Publish();
}

// For a subtree left out by choice: it is taken off the totals instead of being added to what is
// done, so the progress reflects the remaining work.
void TFileSystemOperationHelper::DiscountSkippedSubtree(const TFileTreeNode& node)
{
    int64_t files = 0, bytes = 0;
    CountSubtree(node, files, bytes);
    m_statistics.TotalFiles -= files;
    m_statistics.TotalBytes -= bytes * BytesFactor();
    Publish();
}

// Remembers the answer for one name, as the self-copy test and the target decision ask for the
// same one in a row. An empty remembered name means nothing is known; CheckTarget and Ask clear it
// so that an old answer is not reused.
uint32_t TFileSystemOperationHelper::TargetAttributes(const std::string& name)
{
    if (m_knownTargetName.empty() || m_knownTargetName != name)
    {
        m_knownTargetAttributes = FileSystemCalls().FileGetAttr(name, false);
        m_knownTargetName = name;
    }
    return m_knownTargetAttributes;
}

// Decides what to do about whatever stands at targetName and may change that name. After a rename
// of either side it starts over with the resulting name, which may be taken too, and it returns
// once a name is free or the user has decided.
TTargetDecision TFileSystemOperationHelper::CheckTarget(TFileTreeNode& node, std::string& targetName)
{
    const TFile& source = *node.GetFile();
    const TFileSystemCalls& calls = FileSystemCalls();
    // Stays invalid for every outcome but an allowed overwrite of a plain file. CopyOneFile reads
    // it to tell a new name from one that needs a temporary copy beside it.
    m_decidedTargetAttributes = foundation::kInvalidFileAttributes;
    if (m_targetAssumedAbsent)
        return tdNotExists;
    for (;;)
    {
        const uint32_t attributes = TargetAttributes(targetName);
        // Whatever the answer below does to the name, it is asked afresh next time.
        m_knownTargetName.clear();
        if (attributes == foundation::kInvalidFileAttributes)
            return tdNotExists;
        enum
        {
            Directory,
            Link,
            File
        } kind;
        if (attributes & foundation::kAttrReparsePoint)
        {
            // A link to an existing folder acts as that folder, so items are merged into it. It
            // counts as a link when its target is gone, when it leads to a file, or when the
            // source is itself an unfollowed link to a folder and would take its place.
            const uint32_t followed = calls.FileGetAttr(targetName, true);
            kind = followed != foundation::kInvalidFileAttributes && (followed & foundation::kAttrDirectory) &&
                           (!source.IsLinkToDirectory() || IsFollowedLink(node))
                       ? Directory
                       : Link;
        }
        else
            kind = (attributes & foundation::kAttrDirectory) ? Directory : File;

        if (kind == Directory)
        {
            // Merging needs a folder on both sides; a followed link qualifies through the folder
            // below it. Anything else gets the question without the merge answers.
            const bool sourceIsDirectory = (source.IsDirectory() && !source.IsLinkToDirectory()) ||
                                           (IsFollowedLink(node) && node.GetSubNode(0)->GetFile()->IsDirectory());
            switch (AskDirectoryExists(source, targetName, sourceIsDirectory))
            {
            case deoSkip:
                return tdSkip;
            case deoCopyInto:
                return tdAddToTarget;
            default:
                throw rtl::Exception("Invalid dir exists option");
            }
        }
        if (kind == Link)
        {
            switch (AskFileExists(source, targetName, false))
            {
            case feoSkip:
                return tdSkip;
            case feoOverwrite:
                if (attributes & kAttrRhs)
                    calls.FileSetReadOnly(targetName, false);
                // A link to a folder is removed as a folder and one to a file as a file. Either
                // way the link goes and what it points to stays.
                if (attributes & foundation::kAttrDirectory)
                    calls.RemoveDirectory(targetName);
                else
                    calls.DeleteFile(targetName);
                return tdDeleted;
            case feoAutoRenameSource:
            case feoAutoRenameTarget:
                // One of the two names has changed, so the loop looks at targetName again.
                continue;
            default:
                throw rtl::Exception("Invalid link exists option");
            }
        }
        bool allowAppendAndResume = false;
        // Appending needs file contents on the source side: a folder or an unfollowed link has
        // none to offer. The two answers are also withheld when space is to be reserved.
        if (!source.IsDirectory() && !ReserveSpace)
            allowAppendAndResume =
                !source.IsLink() || (IsFollowedLink(node) && !node.GetSubNode(0)->GetFile()->IsDirectory());
        switch (AskFileExists(source, targetName, allowAppendAndResume))
        {
        case feoSkip:
            return tdSkip;
        case feoOverwrite:
            if (attributes & kAttrRhs)
                calls.FileSetReadOnly(targetName, false);
            // A move too leaves the old file in place until the new one takes it (by a rename over it,
            // or by a complete copy): deleting it first would lose it to a move that then fails.
            m_replaceTarget = m_mode == fsohmMove;
            m_decidedTargetAttributes = attributes;
            // Reported as not existing although the old file is still there: the caller writes a
            // new file, and the members set above tell it that there is something to replace.
            return tdNotExists;
        case feoAutoRenameSource:
        case feoAutoRenameTarget:
            continue;
        case feoAppend:
            return tdAddToTarget;
        case feoResume:
            return tdResume;
        default:
            throw rtl::Exception("Invalid file exists option");
        }
    }
}

// Turns a standing policy into a decision for one file. It may change targetName, or rename the
// existing file on disk, before it returns.
TFileExistsOption TFileSystemOperationHelper::AskFileExistsOption(const TFile& source, std::string& targetName)
{
    switch (FileExistsOption)
    {
    case feoOverwriteOlder:
    {
        const rtl::TDateTime targetTime = foundation::FileTimeToDateTime(foundation::FileGetModTime(targetName));
        const rtl::TDateTime sourceTime =
            source.GetModificationTimeProperty() ? source.GetModificationTime() : rtl::TDateTime(0);
        return (sourceTime - targetTime) * 86400000.0 >= 1.0 ? feoOverwrite : feoSkip;
    }
    case feoOverwriteSmaller:
        // The comparison is strict, so files of equal size are skipped here and under the
        // larger-files policy as well.
        return foundation::GetFileSizeByName(targetName) < SizeOf(source) ? feoOverwrite : feoSkip;
    case feoOverwriteLarger:
        return SizeOf(source) < foundation::GetFileSizeByName(targetName) ? feoOverwrite : feoSkip;
    case feoAutoRenameSource:
        // MakeCopyName is told whether the item is a folder. The new name is checked by
        // CheckTarget on its next round.
        targetName = foundation::MakeCopyName(targetName, IsDirectoryOrLinkToDirectory(source));
        return feoAutoRenameSource;
    case feoAutoRenameTarget:
        return RenameExistingTarget(source, targetName);
    default:
        return FileExistsOption;
    }
}

// Uses the standing policy if there is one and asks otherwise. Answers meant for all later files
// are written to FileExistsOption, which switches the question off for the rest of the run.
TFileExistsOption TFileSystemOperationHelper::AskFileExists(const TFile& source, std::string& targetName,
                                                            bool allowAppendAndResume)
{
    if (FileExistsOption != feoAsk)
        return AskFileExistsOption(source, targetName);
    const TFileSourceOperationUIResponses withAppend{fsourOverwrite,        fsourSkip,
                                                     fsourRenameSource,     fsourOverwriteAll,
                                                     fsourSkipAll,          fsourResume,
                                                     fsourOverwriteOlder,   fsourCancel,
                                                     fsouaCompare,          fsourAppend,
                                                     fsourOverwriteSmaller, fsourOverwriteLarger,
                                                     fsourAutoRenameSource, fsourAutoRenameTarget};
    const TFileSourceOperationUIResponses withoutAppend{fsourOverwrite,        fsourSkip,
                                                        fsourRenameSource,     fsourOverwriteAll,
                                                        fsourSkipAll,          fsouaCompare,
                                                        fsourOverwriteOlder,   fsourCancel,
                                                        fsourOverwriteSmaller, fsourOverwriteLarger,
                                                        fsourAutoRenameSource, fsourAutoRenameTarget};
    for (;;)
    {
        const std::string message =
            FormatFileExistsMessage(targetName, source.GetFullPath(), SizeOf(source),
                                    source.GetModificationTimeProperty() ? source.GetModificationTime() : 0);
        // Set before each question because the compare action arrives while the dialog is open;
        // its handler has nothing but these two members to go by.
        m_compareSource = &source;
        m_compareTarget = targetName;
        const TFileSourceOperationUIResponse answer =
            Ask(message, {}, allowAppendAndResume ? withAppend : withoutAppend, fsourOverwrite, fsourSkip,
                [this](TFileSourceOperationUIAction action) { OnCompareAction(action); });
        switch (answer)
        {
        case fsourOverwrite:
            return feoOverwrite;
        case fsourOverwriteAll:
            FileExistsOption = feoOverwrite;
            return feoOverwrite;
        case fsourSkip:
            return feoSkip;
        case fsourSkipAll:
            FileExistsOption = feoSkip;
            return feoSkip;
        // Append and resume hold for this file alone: they are returned without being stored.
        case fsourAppend:
            return feoAppend;
        case fsourResume:
            return feoResume;
        case fsourOverwriteOlder:
            FileExistsOption = feoOverwriteOlder;
            // The policy just chosen is applied to the present file at once, so this answer can
            // well end in a skip.
            return AskFileExistsOption(source, targetName);
        case fsourOverwriteSmaller:
            FileExistsOption = feoOverwriteSmaller;
            return AskFileExistsOption(source, targetName);
        case fsourOverwriteLarger:
            FileExistsOption = feoOverwriteLarger;
            return AskFileExistsOption(source, targetName);
        case fsourAutoRenameSource:
            FileExistsOption = feoAutoRenameSource;
            return AskFileExistsOption(source, targetName);
        case fsourAutoRenameTarget:
            FileExistsOption = feoAutoRenameTarget;
            return AskFileExistsOption(source, targetName);
        case fsourRenameSource:
        {
            std::string name = foundation::ExtractNamePart(targetName);
            if (ShowInputQuery(m_operationThread, framework::Application::Instance().Title(), Text(rseditnewfilename),
                               name))
            {
                // Only the last part of the name was offered for editing; the folder is put back
                // in front of it.
                targetName = foundation::ExtractDirPart(targetName) + name;
                return feoAutoRenameSource;
            }
            // A cancelled name dialog decides nothing, so the question is asked once more.
            continue;
        }
        default:
            Abort();
        }
    }
}

// Runs while the question is still open and gives no answer to it: the user can compare the files
// and then choose.
void TFileSystemOperationHelper::OnCompareAction(TFileSourceOperationUIAction action)
{
    if (action == fsouaCompare && m_compareSource && m_callbacks.showCompareFiles)
        m_callbacks.showCompareFiles(*m_compareSource, m_compareTarget);
}

// Moves the existing file aside so that its name becomes free for the source. A copy name is
// sought again for each attempt, so a retry is not tied to a name that has been taken meanwhile.
TFileExistsOption TFileSystemOperationHelper::RenameExistingTarget(const TFile& source, const std::string& targetName)
{
    for (;;)
    {
        const std::string newName = foundation::MakeCopyName(targetName, IsDirectoryOrLinkToDirectory(source));
        if (FileSystemCalls().RenameFile(targetName, newName))
            return feoAutoRenameTarget;
        switch (Ask(rtl::Format(Text(rsmsgerrrename), {targetName, newName}), {},
                    {fsourRetry, fsourSkip, fsourSkipAll, fsourAbort}, fsourRetry, fsourSkip))
        {
        case fsourRetry:
            continue;
        case fsourSkip:
            return feoSkip;
        case fsourSkipAll:
            // Turns into the general policy for existing files: later ones are skipped without an
            // attempt to rename them.
            FileExistsOption = feoSkip;
            return feoSkip;
        default:
            Abort();
        }
    }
}

// Skip for all applies to any clash with a folder. Merge for all applies only where merging is
// possible, so a file that meets a folder of its name is still asked about.
TDirectoryExistsOption TFileSystemOperationHelper::AskDirectoryExists(const TFile& source,
                                                                      const std::string& targetName, bool allowCopyInto)
{
    if (DirExistsOption == deoSkip)
        return deoSkip;
    if (DirExistsOption == deoCopyInto && allowCopyInto)
        return deoCopyInto;
    TFileSourceOperationUIResponses responses;
    if (allowCopyInto)
        responses = {fsourCopyInto, fsourCopyIntoAll, fsourSkip, fsourSkipAll, fsourCancel};
    else
        responses = {fsourSkip, fsourCancel};
    const std::string message =
        allowCopyInto ? rtl::Format(Text(rsmsgfolderexistsrwrt), {targetName})
                      : rtl::Format(Text(rsmsgcannotoverwritedirectory), {targetName, source.GetFullPath()});
    switch (Ask(message, {}, responses, allowCopyInto ? fsourCopyInto : fsourSkip, fsourSkip))
    {
    case fsourCopyInto:
        return deoCopyInto;
    case fsourCopyIntoAll:
        DirExistsOption = deoCopyInto;
        return deoCopyInto;
    case fsourSkip:
        return deoSkip;
    case fsourSkipAll:
        DirExistsOption = deoSkip;
        return deoSkip;
    default:
        Abort();
    }
}

// Called from inside the system's copy function, through which no C++ exception may pass. The
// guard keeps a stop raised in here, and SystemCopy throws it again once the system has returned.
bool TFileSystemOperationHelper::CopyProgress(int64_t totalBytes, int64_t doneBytes) noexcept
{
    return m_copyBoundary.Guard(
        [&]
        {
            // Tells SystemCopy afterwards whether the system reported anything at all.
            ++m_progressCalls;
            // The system gives the amount copied so far in this file, so the difference is added:
            // reports of 100 and then 250 add 100 and 150.
            m_statistics.DoneBytes += doneBytes - m_statistics.CurrentFileDoneBytes;
            // A source that grew since it was listed enlarges the total by the difference: listed
            // at 100 and reported at 150, it adds 50. Without this the file would end beyond its
            // own total.
            if (m_statistics.CurrentFileTotalBytes < totalBytes)
            {
                m_statistics.TotalBytes += totalBytes - m_statistics.CurrentFileTotalBytes;
                m_statistics.CurrentFileTotalBytes = totalBytes;
            }
            m_statistics.CurrentFileDoneBytes = doneBytes;
            Publish();
            if (m_callbacks.checkOperationState)
                m_callbacks.checkOperationState();
        });
}

// Checks the space, picks the name to write to, lets the system or the own loop copy, puts a
// temporary copy in place of the old file and finally sets the properties. MoveOneFile deletes the
// source on the strength of a true result.
bool TFileSystemOperationHelper::CopyOneFile(const TFile& source, const std::string& targetName, TCopyMode mode)
{
    const int64_t size = SizeOf(source);
    if (CheckFreeSpace)
    {
        int64_t freeBytes = 0;
        // If the volume does not answer, the copy is simply tried, and a full disk shows up as a
        // write error.
        if (FreeSpaceFor(targetName, size, freeBytes) && size > freeBytes)
        {
            // What stands at the target is decided before the disk is: its question comes first.
            if (m_targetAssumedAbsent)
            {
                // HandleFile then drops the assumption, looks at the name and calls again; the
                // space question follows on that second pass if it is still needed.
                m_targetAppeared = true;
                return false;
            }
            if (SkipAllNoSpace)
                return false;
            // Yes lets this file be tried and All ends the check for the run. No aborts the whole
            // operation, while Skip leaves out just this file.
            switch (Ask({}, Text(rsmsgnofreespacecont), {fsourYes, fsourAll, fsourNo, fsourSkip, fsourSkipAll},
                        fsourYes, fsourNo))
            {
            case fsourNo:
                Abort();
            case fsourSkip:
                return false;
            case fsourSkipAll:
                SkipAllNoSpace = true;
                return false;
            case fsourAll:
                CheckFreeSpace = false;
                break;
            default:
                break;
            }
        }
    }
    // An existing target is overwritten only once its new copy is complete: until then the copy has a
    // temporary name beside it, so that a stop, a failure or a full disk leave the old file whole.
    const TFileSystemCalls& calls = FileSystemCalls();
    // Settled before the name, as the two ways of copying get their temporary names from different
    // functions.
    const bool systemCopy = UseSystemCopy(mode, size);
    std::string writeName = targetName;
    bool freshTarget = false;
    // The system's copy makes the temporary file only where its name is free, so the name is not
    // looked at first; the own copy's name is.
    bool uncheckedName = false;
    if (mode == cmNew)
    {
        // The decision has just looked at the name; a file that took it since fails the fresh copy.
        const uint32_t attributes = m_decidedTargetAttributes;
        // The name is free: the copy is written straight to it and has to fail if a file has
        // appeared there since.
        if (attributes == foundation::kInvalidFileAttributes)
            freshTarget = true;
        else if (!(attributes & foundation::kAttrDirectory))
        {
            uncheckedName = systemCopy;
            writeName = systemCopy ? foundation::MakeUncheckedTempFileName(targetName, "tmp")
                                   : foundation::MakeTempFileName(targetName, "tmp");
            // With no temporary name to be had, the target itself is written. The two names are
            // then equal and the replacing step further down does not take place.
            if (writeName.empty())
                writeName = targetName;
        }
    }
    // Append and resume keep the target's own name and so are never counted as replacing.
    const bool replacing = writeName != targetName;
    bool result = false;
    try
    {
        if (!systemCopy)
            result = OwnCopy(source, writeName, mode, replacing);
        else if (replacing && uncheckedName)
        {
            // The first flag allows a failed copy to be deleted, the second demands that the name
            // be free. The second attempt below drops the demand, since its name has been looked
            // at.
            result = SystemCopy(source, writeName, true, true);
            if (!result && m_targetAppeared)
            {
                // Another file has the temporary name: it is not ours to replace, and the target's
                // decision stands; a name looked at takes its place.
                m_targetAppeared = false;
                writeName = foundation::MakeTempFileName(targetName, "tmp");
                result = !writeName.empty() && SystemCopy(source, writeName, true, false);
            }
        }
        else
            result = SystemCopy(source, writeName, replacing || freshTarget, freshTarget);
    }
    catch (...)
    {
        // The system does not always remove what a cancelled copy wrote (Wine leaves it); the own loop
        // removes its own.
        if (replacing || (systemCopy && freshTarget))
            calls.DeleteFile(writeName);
        throw;
    }
    if (replacing)
    {
        // The old file is given up here, when its complete successor is ready beside it. If the
        // exchange fails the old file stays and the temporary one is deleted below.
        if (result && !calls.ReplaceOverwritten(targetName, writeName))
        {
            ShowErrorOrLog(Text(rsmsglogerror) +
                           rtl::Format(Text(rsmsgerrcannotcopyfile), {source.GetFullPath(), targetName}) + kCrLf +
                           kCrLf + LastErrorText());
            result = false;
        }
        // The name is empty when no second temporary name could be found; then there is nothing to
        // delete.
        if (!result && !writeName.empty())
            calls.DeleteFile(writeName);
    }
    // A temporary copy renamed over the old file is as fresh as a copy to a new name.
    if (result)
        CopyProperties(source, targetName, systemCopy && (freshTarget || replacing) ? CarriedBySystemCopy(source) : 0);
    return result;
}

// Tells which properties need no further work after a system copy. CopyProperties takes them off
// its list and, if nothing remains, does not touch the file again.
TCopyPropertyFlags TFileSystemOperationHelper::CarriedBySystemCopy(const TFile& source)
{
    // Without listed attributes neither compression nor the special flags can be judged, so
    // nothing counts as carried and everything chosen is set.
    if (!source.GetAttributesProperty())
        return 0;
    const uint32_t attributes = source.GetAttributes();
    // Owner and group have no effect here; a file that is not compressed has no compression to pass on.
    TCopyPropertyFlags carried = cpfOwnership;
    if (!(attributes & foundation::kAttrCompressed))
        carried |= cpfExtendedAttributes;
    // Only the system's own copy is asked: another in its place (a test's) is taken to carry nothing.
    const foundation::TFileCopyFunc copy = FileSystemCalls().FileCopy;
    const TCarriedProperties known =
        copy == DefaultFileSystemCalls().FileCopy ? CarriedProperties(copy) : TCarriedProperties{copy, false, false};
    // The two time flags go together, as all three times were compared in one probe.
    if (known.times)
        carried |= cpfAllTimes | cpfModificationTime;
    // Temporary, offline and not-indexed were not part of what was learnt; a read-only flag to drop
    // is not what the copy gives.
    constexpr uint32_t kUnlearntAttributes = 0x100 | 0x1000 | 0x2000;
    if (known.attributes && !(attributes & kUnlearntAttributes) &&
        !((CopyAttributesOptions & cpfDropReadOnly) && (attributes & foundation::kAttrReadOnly)))
        carried |= cpfAttributes | cpfDropReadOnly;
    return carried;
}

// The system copies whole new files; append, resume and a file system without a copy function go
// to OwnCopy. The size is tested first, so the probe is made only when the first large file comes
// up.
bool TFileSystemOperationHelper::UseSystemCopy(TCopyMode mode, int64_t size)
{
    const foundation::TFileCopyFunc copy = FileSystemCalls().FileCopy;
    if (!copy || mode != cmNew)
        return false;
    // A stop reaches a system copy only through its progress routine; a large file whose copy would
    // not call it goes through the own loop, which looks at the stop after every block.
    return size < kLargeFile || SystemCopyReportsProgress(copy);
}

// ownTarget says that what stands at the name after a failure may be deleted; freshTarget says
// that the name must be free and that finding it taken is no error to ask about. An existing file
// written in place has neither flag and survives a failure.
bool TFileSystemOperationHelper::SystemCopy(const TFile& source, const std::string& targetName, bool ownTarget,
                                            bool freshTarget)
{
    const std::string sourcePath = source.GetFullPath();
    bool result = false;
    int64_t copiedSize = SizeOf(source);
    for (;;)
    {
        // What the copy reads: a source changed since it was listed is no corrupted target. Only the
        // comparison needs the size beforehand; the totals follow the progress routine, and a copy
        // without one is counted done at its listed size.
        foundation::TFileAttributeDataEx data{};
        if (Verify && FileSystemCalls().FileGetAttrEx(sourcePath, data) &&
            static_cast<int64_t>(data.size) != copiedSize)
        {
            // The totals follow, twice when the copy is read back.
            const int64_t change = static_cast<int64_t>(data.size) - copiedSize;
            // For a file listed at 100 bytes and now at 160 the total grows by 120, as the file is
            // written and read back. CurrentFileTotalBytes follows, so CopyProgress does not find
            // the same growth and add it again.
            copiedSize = static_cast<int64_t>(data.size);
            m_statistics.TotalBytes += change * (Verify ? 2 : 1);
            m_statistics.CurrentFileTotalBytes = copiedSize;
        }
        const int64_t doneOnEntry = m_statistics.DoneBytes;
        // A retry starts the file from the beginning, and the progress differences have to start
        // from 0 with it.
        m_statistics.CurrentFileDoneBytes = 0;
        m_progressCalls = 0;
        const foundation::TFileCopyFunc copy = FileSystemCalls().FileCopy;
        const uint32_t options =
            (Verify ? foundation::kFileCopyNoBuffering : 0) | (freshTarget ? foundation::kFileCopyFailIfExists : 0);
        // Must be followed at once by the rethrow below: a stopped copy returns failure, and
        // without the rethrow the user would be asked about an error that was a stop.
        result = copy(sourcePath, targetName, options, &SystemCopyProgress, this);
        // A stop raised in the progress routine cancelled the copy; it travels on from here, on our side
        // of the system's frames.
        m_copyBoundary.Rethrow();
        if (result)
        {
            if (m_progressCalls == 0 && copiedSize >= kLargeFile)
                NoteSilentSystemCopy(copy);
            // The system may copy without reporting progress; the file is done all the same.
            if (m_statistics.CurrentFileDoneBytes < copiedSize)
            {
                // Adds what the progress calls left out. A file of 5000 bytes copied without a
                // single report is counted here in one step.
                m_statistics.DoneBytes += copiedSize - m_statistics.CurrentFileDoneBytes;
                m_statistics.CurrentFileDoneBytes = copiedSize;
                Publish();
            }
            break;
        }
        // Takes back the part reported before the failure, so a retry counts from the same
        // starting point.
        m_statistics.DoneBytes = doneOnEntry;
        // Read before the message is built, a file is deleted or a question is asked, as each of
        // these may change it.
        const DWORD errorCode = ::GetLastError();
        if (freshTarget && (errorCode == ERROR_FILE_EXISTS || errorCode == ERROR_ALREADY_EXISTS))
        {
            // Someone else's file: the existing-target decision is made again for it.
            m_targetAppeared = true;
            // No question and no deletion at this point: the file belongs to somebody else, and
            // the caller decides what follows.
            return false;
        }
        const std::string error = foundation::GetSystemErrorText(errorCode);
        // A failed copy may leave what it wrote (Wine does): an incomplete file under the name would
        // pass for a copy, newer than its source, in later runs.
        if (ownTarget)
            FileSystemCalls().DeleteFile(targetName);
        if (m_skipAllCopyErrors)
            return false;
        switch (Ask({},
                    rtl::Format(Text(rsmsgerrcannotcopyfile), {foundation::BreakTextIntoLines(sourcePath, 64),
                                                               foundation::BreakTextIntoLines(targetName, 64)}) +
                        kCrLf + kCrLf + error,
                    {fsourRetry, fsourSkip, fsourSkipAll, fsourAbort}, fsourRetry, fsourSkip))
        {
        case fsourRetry:
            continue;
        case fsourSkip:
            return false;
        case fsourSkipAll:
            m_skipAllCopyErrors = true;
            return false;
        default:
            Abort();
        }
    }
    // The comparison works with copiedSize, the size read just before the copy, and counts its own
    // bytes as the second half of the file's total.
    if (Verify)
    {
        result = CompareFileContents(sourcePath, targetName, copiedSize);
        if (!result)
            AnnounceMismatch(targetName);
    }
    return result;
}

// Copies block by block and can append to a target or resume it. bytesToRead is the measure of
// completeness: while it is above 0 the target is partial, and the clean-up cuts back an existing
// file or removes a new one. temporaryTarget marks a name that may be deleted without asking.
bool TFileSystemOperationHelper::OwnCopy(const TFile& source, const std::string& targetName, TCopyMode mode,
                                         bool temporaryTarget)
{
    const TFileSystemCalls& calls = FileSystemCalls();
    const std::string sourcePath = source.GetFullPath();
    uint32_t blockSize = m_bufferSize;
    bool result = false;
    // Set after a Skip All, so that an answer meant to silence errors does not bring up a delete
    // question for each file.
    bool deleteWithoutAsking = false;
    int64_t bytesToRead = 0;
    int64_t copiedBytes = 0;
    int64_t originalTargetSize = -1; // append and resume: what the target held before
    bool started = false;
    // Covers the bytes read in this run alone. After an append or a resume the check therefore
    // starts at the target's former end.
    digests::THashContext hash;
    std::string sourceDigest;
    THandleCloser sourceHandle;
    THandleCloser targetHandle;

    // Open the source.
    for (;;)
    {
        sourceHandle.Reset(calls.FileOpen(sourcePath, foundation::kShareAll));
        if (sourceHandle.Valid())
            break;
        if (AskRetry(Text(rsmsgerreopen) + ": " + sourcePath, {}, m_skipAllSourceOpenErrors))
            continue;
        if (OperationSettings().LogOptions & kLogErrors)
            LogWrite(m_operationThread, Text(rsmsglogerror) + Text(rsmsgerreopen) + ": " + sourcePath,
                     TLogMessageType::Error, true, true);
        return false;
    }
    // The size at opening is what gets copied, not the listed one, so a file that has changed
    // since it was listed is copied at its present length.
    const int64_t sourceSize = foundation::GetFileSizeByHandle(sourceHandle.Get());

    // Open the target.
    const uint32_t writeThrough = Verify ? foundation::kOpenWriteThrough : 0;
    // Loaded once before the loop, for the question and the log line alike: append and resume open
    // a file, the other mode creates one.
    const std::string openError = Text(mode == cmNew ? rsmsgerrecreate : rsmsgerreopen);
    for (;;)
    {
        if (mode == cmNew)
        {
            targetHandle.Reset(calls.FileCreate(targetName, foundation::kOpenCreate | writeThrough));
            if (targetHandle.Valid())
            {
                bytesToRead = sourceSize;
                // A file that cannot have its space set aside is written without.
                if (ReserveSpace && sourceSize > 0)
                    calls.FileReserve(targetHandle.Get(), sourceSize);
                break;
            }
        }
        else
        {
            targetHandle.Reset(calls.FileOpen(targetName, foundation::kOpenReadWrite | writeThrough));
            // Any value of 0 or more marks the target as an existing file, which the code below
            // shortens on failure but does not delete. An empty file gives 0 and is protected in
            // the same way.
            if (targetHandle.Valid())
                originalTargetSize = SeekEnd(targetHandle.Get());
            // A failed seek is no empty file of ours: the existing target is neither written from its
            // start nor deleted, the failure is asked like any other.
            if (targetHandle.Valid() &&
                (originalTargetSize < 0 || (mode == cmResume && originalTargetSize <= sourceSize &&
                                            !SeekTo(sourceHandle.Get(), originalTargetSize))))
            {
                const std::string error = LastErrorText();
                targetHandle.Close();
                originalTargetSize = -1;
                if (AskRetry(Text(rsmsgerrewrite) + " " + targetName + ":", error, m_skipAllWriteErrors))
                    continue;
                return false;
            }
            if (targetHandle.Valid())
            {
                // Append takes the whole source and leaves its pointer at the start; the target's
                // pointer already stands at the end.
                if (mode == cmAppend)
                    bytesToRead = sourceSize;
                else if (originalTargetSize > sourceSize)
                {
                    // Nothing of this source can continue a longer target.
                    targetHandle.Close();
                    ShowErrorOrLog(Text(rsmsglogerror) +
                                   rtl::Format(Text(rsmsgresumelonger), {targetName, sourcePath}));
                    return false;
                }
                else
                {
                    // With a source of 1000 bytes and a target of 400, 600 remain and 400 count as
                    // done, or 800 when verifying. Equal sizes leave 0: the loop below does not
                    // run and the file counts as complete.
                    bytesToRead = sourceSize - originalTargetSize;
                    // What the target holds already counts as done, as the totals hold the whole file.
                    const int64_t kept = originalTargetSize * (Verify ? 2 : 1);
                    m_statistics.CurrentFileDoneBytes += originalTargetSize;
                    m_statistics.DoneBytes += kept;
                    Publish();
                }
                break;
            }
        }
        if (AskRetry(openError + ": " + targetName, {}, m_skipAllTargetOpenErrors))
            continue;
        if (OperationSettings().LogOptions & kLogErrors)
            LogWrite(m_operationThread, Text(rsmsglogerror) + openError + ": " + targetName, TLogMessageType::Error,
                     true, true);
        return false;
    }
    started = true;

    // Must not throw, as it also runs inside the exception handler. A second call finds the
    // handles closed and does nothing.
    auto cleanUp = [&]() noexcept
    {
        sourceHandle.Close();
        if (!targetHandle.Valid())
            return;
        // An incomplete append or resume gives the target back its own length: it was not ours to
        // delete. A new file's length is what was written (its reserved space is no part of it).
        if (bytesToRead > 0 && originalTargetSize >= 0)
        {
            // SetEndOfFile cuts at the file pointer, so the seek has to come first.
            SeekTo(targetHandle.Get(), originalTargetSize);
            ::SetEndOfFile(targetHandle.Get());
        }
        targetHandle.Close();
    };
    // Runs after cleanUp, because the target has to be closed before it can be deleted. Complete
    // files and targets that existed before are left alone.
    auto askDeletePartial = [&]()
    {
        if (bytesToRead <= 0 || originalTargetSize >= 0)
            return;
        // A temporary copy beside a target being overwritten is ours alone.
        if (deleteWithoutAsking || temporaryTarget ||
            Ask({}, Text(rsmsgdeletepartiallycopied), {fsourYes, fsourNo}, fsourYes, fsourNo) == fsourYes)
            calls.DeleteFile(targetName);
    };

    try
    {
        if (Verify)
        {
            digests::CreateHashContext(hash, digests::THashAlgorithm::HASH_BEST);
        }
        bool leave = false;
        while (bytesToRead > 0 && !leave)
        {
            // Shortens the last block: with 5000 bytes and blocks of 4096 the second read asks for
            // 904.
            if (bytesToRead < blockSize)
                blockSize = static_cast<uint32_t>(bytesToRead);
            // Read one block.
            uint32_t n = 0;
            for (;;)
            {
                uint32_t got = 0;
                if (calls.FileRead(sourceHandle.Get(), m_buffer, blockSize, got) && got > 0)
                {
                    n = got;
                    break;
                }
                // Fewer bytes than expected means that the source shrank during the copy. The
                // system reports no error for that, so the message gets words of its own.
                const std::string error =
                    got == 0 && ::GetLastError() == 0 ? std::string("end of file") : LastErrorText();
                if (m_skipAllReadErrors)
                {
                    // Applies to new files; with append or resume the target is cut back to its
                    // old length and no delete question arises.
                    deleteWithoutAsking = mode == cmNew;
                    leave = true;
                    break;
                }
                const TFileSourceOperationUIResponse answer = Ask(Text(rsmsgerreread) + " " + sourcePath + ":", error,
                                                                  RetrySkipAbortResponses(), fsourRetry, fsourSkip);
                if (answer == fsourRetry)
                    continue;
                if (answer == fsourAbort)
                    Abort();
                if (answer == fsourSkipAll)
                {
                    deleteWithoutAsking = mode == cmNew;
                    m_skipAllReadErrors = true;
                }
                leave = true;
                break;
            }
            // The break above left just the inner loop; this one ends the copy with bytesToRead
            // still above 0.
            if (leave)
                break;
            if (hash)
                digests::UpdateHashContext(hash, m_buffer, n);
            // Counted off before the write. A write that gives up puts the value back to at least
            // 1, so 0 still means that every byte has reached the target.
            bytesToRead -= n;
            copiedBytes += n;

            // Write it, a short write going on from where it stopped.
            uint32_t written = 0;
            while (written < n)
            {
                uint32_t w = 0;
                if (calls.FileWrite(targetHandle.Get(), m_buffer + written, n - written, w) && w > 0)
                {
                    written += w;
                    continue;
                }
                // Taken before the free space is queried, since that call may change the last
                // error.
                const std::string error = LastErrorText();
                int64_t freeBytes = 0;
                // Compares the unwritten rest of this block with the free space, which tells a
                // full disk from other write errors. A full disk has its own question and its own
                // flag for all files.
                if (FreeSpaceOf(targetName, freeBytes) && static_cast<int64_t>(n - written) > freeBytes)
                {
                    // Skip All, as for other write errors, so that a full disk is one question and
                    // not two for every file left.
                    TFileSourceOperationUIResponse answer = fsourSkipAll;
                    if (!SkipAllNoSpace)
                        answer = Ask(Text(rsmsgnofreespaceretry), {}, {fsourYes, fsourNo, fsourSkip, fsourSkipAll},
                                     fsourYes, fsourNo);
                    // Yes repeats the write from the same place, so the user can free some space
                    // and carry on.
                    if (answer == fsourYes)
                        continue;
                    if (answer == fsourSkipAll)
                    {
                        deleteWithoutAsking = mode == cmNew;
                        SkipAllNoSpace = true;
                    }
                    else if (answer != fsourSkip)
                        Abort();
                    leave = true;
                    break;
                }
                if (m_skipAllWriteErrors)
                {
                    deleteWithoutAsking = mode == cmNew;
                    leave = true;
                    break;
                }
                const TFileSourceOperationUIResponse answer = Ask(Text(rsmsgerrewrite) + " " + targetName + ":", error,
                                                                  RetrySkipAbortResponses(), fsourRetry, fsourSkip);
                if (answer == fsourRetry)
                    continue;
                if (answer == fsourAbort)
                    Abort();
                if (answer == fsourSkipAll)
                {
                    deleteWithoutAsking = mode == cmNew;
                    m_skipAllWriteErrors = true;
                }
                leave = true;
                break;
            }
            if (leave)
            {
                // The block counts as still to do: the target is incomplete.
                bytesToRead = std::max<int64_t>(bytesToRead, 1);
                break;
            }
            // Counted once the block is written, so a failed block does not show as progress.
            m_statistics.CurrentFileDoneBytes += n;
            m_statistics.DoneBytes += n;
            Publish();
            if (m_callbacks.processMessages)
                m_callbacks.processMessages(false);
            // A stop is noticed after each block. The exception goes to the handler below, which
            // removes or shortens the target.
            if (m_callbacks.checkOperationState)
                m_callbacks.checkOperationState();
        }
        if (bytesToRead <= 0)
        {
            if (hash)
            {
                // The digest must be ready and the data flushed before the target is closed and
                // read back.
                digests::FinishHashContext(hash, sourceDigest);
                hash.reset();
                ::FlushFileBuffers(targetHandle.Get());
            }
            result = true;
        }
    }
    catch (...)
    {
        // A stop can arrive after the last block, when bytesToRead is already 0. Setting it to 1
        // marks the target as partial, so cleanUp restores the old length of an appended file.
        deleteWithoutAsking = true;
        if (bytesToRead <= 0)
            bytesToRead = 1;
        // Closes the handles first; the open target could not be deleted otherwise.
        cleanUp();
        if (originalTargetSize < 0)
            calls.DeleteFile(targetName);
        throw;
    }
    cleanUp();
    if (started)
        askDeletePartial();
    // Reads back just the part written now: it starts at the former length, or at 0 for a new
    // file, and covers copiedBytes bytes.
    if (result && Verify)
        result = VerifyTargetHash(targetName, sourceDigest, copiedBytes, std::max<int64_t>(originalTargetSize, 0));
    return result;
}

// Returns if the user skips; the caller then reports the file as failed. Abort does not return.
void TFileSystemOperationHelper::AnnounceMismatch(const std::string& targetName)
{
    if (m_skipAllVerifyErrors)
        return;
    if (Ask(Text(rsmsgverify), Text(rsmsgverifywrong) + kCrLf + targetName, {fsourSkip, fsourAbort}, fsourAbort,
            fsourSkip) == fsourAbort)
        Abort();
}

// Reads size bytes from offset back from the target and compares their digest with the one formed
// while copying. The bytes count as the second half of the file's total. A read error or a short
// target is thrown, a difference is reported as false.
bool TFileSystemOperationHelper::VerifyTargetHash(const std::string& targetName, const std::string& sourceDigest,
                                                  int64_t size, int64_t offset)
{
    m_statistics.CurrentFileDoneBytes = 0;
    std::vector<uint8_t> storage;
    uint8_t* buffer = AlignedBlock(storage, kVerifyBlock, kVerifyBlock);
    digests::THashContext hash;
    // Has to be the algorithm OwnCopy used for the source, or equal contents would give different
    // digests.
    digests::CreateHashContext(hash, digests::THashAlgorithm::HASH_BEST);
    THandleCloser handle(FileSystemCalls().FileOpen(targetName, foundation::kOpenRead | foundation::kShareRead |
                                                                    foundation::kOpenWriteThrough |
                                                                    foundation::kOpenNoBuffering));
    if (!handle.Valid())
    {
        if (Ask(Text(rsmsgverify), Text(rsmsgerreopen) + " " + targetName, {fsourSkip, fsourAbort}, fsourAbort,
                fsourSkip) != fsourSkip)
            Abort();
        return false;
    }
    // Reads without the cache start on a block boundary and ask for whole blocks; the file's end
    // shortens the last one.
    const int64_t start = offset - offset % kVerifyBlock;
    // With an offset of 200000 the reading starts at 131072 and the first 68928 bytes of the block
    // are passed over.
    if (!SeekTo(handle.Get(), start))
        throw rtl::EReadError(LastErrorText());
    int64_t skip = offset - start;
    int64_t remaining = size;
    while (remaining > 0)
    {
        const int64_t n = ReadFull(handle.Get(), buffer, kVerifyBlock);
        // A read that ends within the part to be passed over holds nothing to check: the target is
        // shorter than it should be.
        if (n < 1 || n <= skip)
            throw rtl::EReadError(n < 0 ? LastErrorText() : std::string("The target file is shorter than the source"));
        // Takes what is usable of the block, but no more than remains. In the example the first
        // block gives 62144 bytes and later ones start at their first byte.
        const int64_t use = std::min<int64_t>(n - skip, remaining);
        digests::UpdateHashContext(hash, buffer + skip, static_cast<uint32_t>(use));
        skip = 0;
        remaining -= use;
        m_statistics.CurrentFileDoneBytes += use;
        m_statistics.DoneBytes += use;
        Publish();
        if (m_callbacks.checkOperationState)
            m_callbacks.checkOperationState();
    }
    std::string targetDigest;
    digests::FinishHashContext(hash, targetDigest);
    handle.Close();
    if (targetDigest == sourceDigest)
        return true;
    AnnounceMismatch(targetName);
    return false;
}

// Compares source and target directly, as the system copy gives no chance to form a digest on the
// way. Differences, including a target that is too short or too long, give false; files that
// cannot be opened or read throw.
bool TFileSystemOperationHelper::CompareFileContents(const std::string& sourcePath, const std::string& targetPath,
                                                     int64_t size)
{
    std::vector<uint8_t> storage1, storage2;
    uint8_t* buffer1;
    uint8_t* buffer2;
    try
    {
        // Both buffers are aligned to the block size, as reads without the cache require; each
        // holds a whole chunk of 8 MB.
        buffer1 = AlignedBlock(storage1, kCompareChunk, kVerifyBlock);
        buffer2 = AlignedBlock(storage2, kCompareChunk, kVerifyBlock);
    }
    catch (const std::bad_alloc&)
    {
        throw rtl::EOutOfMemory("Out of memory");
    }
    const uint32_t mode =
        foundation::kOpenRead | foundation::kShareRead | foundation::kOpenWriteThrough | foundation::kOpenNoBuffering;
    THandleCloser source(FileSystemCalls().FileOpen(sourcePath, mode));
    if (!source.Valid())
        throw rtl::EFOpenError("Unable to open file \"" + sourcePath + "\"");
    THandleCloser target(FileSystemCalls().FileOpen(targetPath, mode));
    if (!target.Valid())
        throw rtl::EFOpenError("Unable to open file \"" + targetPath + "\"");
    m_statistics.CurrentFileDoneBytes = 0;
    bool equal = true;
    while (equal && m_statistics.CurrentFileDoneBytes < size)
    {
        const int64_t chunk = std::min<int64_t>(size - m_statistics.CurrentFileDoneBytes, kCompareChunk);
        // Whole blocks are asked for even for the last, shorter chunk; the file's end cuts them.
        const auto request = static_cast<uint32_t>((chunk + kVerifyBlock - 1) / kVerifyBlock * kVerifyBlock);
        // The request is rounded up to whole blocks: a rest of 200000 bytes asks for 262144. Bytes
        // beyond the chunk are read but not compared.
        const int64_t n1 = ReadFull(source.Get(), buffer1, request);
        const int64_t n2 = ReadFull(target.Get(), buffer2, request);
        if (n1 < 0 || n2 < 0)
            throw rtl::EReadError(LastErrorText());
        // A short read is a difference and not an error: one of the files ended before the
        // expected size.
        if (n1 < chunk || n2 < chunk)
            equal = false;
        else
            equal = std::memcmp(buffer1, buffer2, static_cast<size_t>(chunk)) == 0;
        // A difference ends the loop early and leaves the count short; HandleFile sets the final
        // value for a failed file.
        m_statistics.DoneBytes += chunk;
        m_statistics.CurrentFileDoneBytes += chunk;
        Publish();
        if (m_callbacks.checkOperationState)
            m_callbacks.checkOperationState();
    }
    // A target longer than the source is no copy of it either.
    if (equal && foundation::GetFileSizeByHandle(target.Get()) != size)
        equal = false;
    return equal;
}

// Sets the chosen properties on the target, less those the system copy has already given it. A
// failure is reported according to SetPropertyError but not returned, so it does not make the copy
// fail or keep a move from deleting its source.
void TFileSystemOperationHelper::CopyProperties(const TFile& source, const std::string& targetName,
                                                TCopyPropertyFlags carried)
{
    TCopyPropertyFlags flags = CopyAttributesOptions & ~carried;
    // Comes before the folder flags are added, so with nothing left to set folders and links are
    // not touched either.
    if (flags == 0)
        return;
    if (source.IsDirectory() || source.IsLink())
        flags |= kDirectoryPropertyFlags;
    // A moved folder's time on disk has changed as its items left it. For moves the times
    // therefore come from the listing, which still holds the earlier ones, and FileCopyAttr gets
    // the remaining flags.
    const bool separateTimes = m_mode == fsohmMove && (flags & (cpfAllTimes | cpfModificationTime));
    if (separateTimes)
        flags &= ~static_cast<TCopyPropertyFlags>(cpfAllTimes | cpfModificationTime);
    TCopyPropertyFlags failed = 0;
    if (flags != 0)
        failed = FileSystemCalls().FileCopyAttr(source.GetFullPath(), targetName, flags);
    if (separateTimes)
    {
        try
        {
            // A time that was not listed is passed on as 0.
            const uint64_t modification = source.GetModificationTimeProperty()
                                              ? foundation::LocalDateTimeToFileTime(source.GetModificationTime())
                                              : 0;
            const uint64_t creation =
                source.GetCreationTimeProperty() ? foundation::LocalDateTimeToFileTime(source.GetCreationTime()) : 0;
            const uint64_t lastAccess = source.GetLastAccessTimeProperty()
                                            ? foundation::LocalDateTimeToFileTime(source.GetLastAccessTime())
                                            : 0;
            if (!FileSystemCalls().FileSetTime(targetName, modification, creation, lastAccess))
                failed |= cpfAllTimes;
        }
        catch (const std::exception&)
        {
            // A listed time that cannot be converted counts as a failure to set the times and does
            // not end the operation.
            failed |= cpfAllTimes;
        }
    }
    if (failed == 0)
        return;
    switch (SetPropertyError)
    {
    case speAsk:
    {
        std::string text;
        auto add = [&](TCopyPropertyFlags bits, const TResourceString& message)
        {
            // One line is added for each group with a failed bit, so a single question covers
            // everything that went wrong with this item.
            if (!(failed & bits))
                return;
            if (!text.empty())
                text += kCrLf;
            text += rtl::Format(Text(message), {targetName});
        };
        // A source that vanished (a folder renamed or deleted while its contents were copied) has
        // nothing to give: that is what failed, not the target.
        const std::string sourcePath = source.GetFullPath();
        if (FileSystemCalls().FileGetAttr(sourcePath, false) == foundation::kInvalidFileAttributes)
            text = Text(rsmsgerreopen) + ": " + sourcePath + kCrLf + kCrLf + LastErrorText();
        else
        {
            // The folders' own flags have no lines of their own: a question without a text would
            // say nothing.
            add(cpfAttributes | cpfAttributesWithArchive, rsmsgerrsetattribute);
            add(cpfAllTimes | cpfModificationTime, rsmsgerrsetdatetime);
            add(cpfOwnership, rsmsgerrsetownership);
            add(cpfPermissions, rsmsgerrsetpermissions);
            add(cpfExtendedAttributes, rsmsgerrsetxattribute);
        }
        switch (Ask(text, {}, {fsourSkip, fsourSkipAll, fsourIgnoreAll, fsourAbort}, fsourSkip, fsourIgnoreAll))
        {
        case fsourSkipAll:
            // Drops the failed properties from the options for the whole run, so later files are
            // not tried with them. Skip, by contrast, concerns this item alone.
            CopyAttributesOptions &= ~failed;
            break;
        case fsourIgnoreAll:
            // Later items are still tried with the full set; it is the question that no longer
            // appears.
            SetPropertyError = speIgnore;
            break;
        case fsourAbort:
            Abort();
        default:
            break;
        }
        break;
    }
    case speDontSet:
        CopyAttributesOptions &= ~failed;
        break;
    case speIgnore:
        break;
    default:
        throw rtl::Exception("Invalid TFileSourceOperationOptionSetPropertyError value.");
    }
}

// Tries a rename, which moves no data, and copies then deletes if the target lies on another
// volume. Append and resume cannot be done by a rename and go straight to the copy.
bool TFileSystemOperationHelper::MoveOneFile(const TFile& source, const std::string& targetName, TCopyMode mode)
{
    if (mode == cmNew)
    {
        for (;;)
        {
            // The replacing rename is used when the user has agreed to an overwrite; the plain one
            // expects the name to be free.
            const bool renamed = m_replaceTarget
                                     ? FileSystemCalls().RenameFileReplacing(source.GetFullPath(), targetName)
                                     : FileSystemCalls().RenameFile(source.GetFullPath(), targetName);
            if (renamed)
            {
                m_statistics.CurrentFileDoneBytes = SizeOf(source);
                // A renamed file counts as done at its listed size, once, even with Verify:
                // nothing was copied and the total holds its bytes once.
                m_statistics.DoneBytes += SizeOf(source);
                return true;
            }
            const DWORD error = ::GetLastError();
            // Leaves the loop for the copy below. Other errors are asked about, as a copy would
            // not be the move that was asked for.
            if (error == kErrorNotSameDevice)
                break;
            if (m_skipAllMoveErrors)
                return false;
            switch (Ask(
                {},
                rtl::Format(Text(rsmsgerrcannotmovefile), {foundation::BreakTextIntoLines(source.GetFullPath(), 100)}) +
                    kCrLf + kCrLf + foundation::GetSystemErrorText(error),
                {fsourSkip, fsourRetry, fsourAbort, fsourSkipAll}, fsourSkip, fsourAbort))
            {
            case fsourRetry:
                continue;
            case fsourSkip:
                return false;
            case fsourSkipAll:
                m_skipAllMoveErrors = true;
                return false;
            default:
                Abort();
            }
        }
    }
    // The total of a move holds each file once. This one will be written and read back, so its
    // size is added a second time.
    if (Verify)
        m_statistics.TotalBytes += SizeOf(source);
    // The source goes only once its copy is complete (and verified when asked).
    return CopyOneFile(source, targetName, mode) && DeleteSourceFile(source);
}

// Last step of a move that had to copy. A false result tells the caller that the source still
// exists, although the target is complete, and keeps the source folder from being removed.
bool TFileSystemOperationHelper::DeleteSourceFile(const TFile& source)
{
    const std::string path = source.GetFullPath();
    for (;;)
    {
        if (source.GetAttributesProperty() && (source.GetAttributes() & kAttrRhs))
            FileSystemCalls().FileSetReadOnly(path, false);
        // A link to a folder is a folder to the system: only RemoveDirectory takes it away.
        const bool folderLink = source.IsLink() && (source.IsDirectory() || source.IsLinkToDirectory());
        const bool ok = folderLink ? FileSystemCalls().RemoveDirectory(path) : FileSystemCalls().DeleteFile(path);
        // After Skip All each file is still tried once; what is left out is the question.
        if (ok || m_skipAllDeleteErrors)
            return ok;
        switch (Ask({},
                    rtl::Format(Text(rsmsgnotdelete), {foundation::BreakTextIntoLines(path, 100)}) + kCrLf + kCrLf +
                        LastErrorText(),
                    {fsourSkip, fsourRetry, fsourAbort, fsourSkipAll}, fsourSkip, fsourAbort))
        {
        case fsourRetry:
            continue;
        case fsourSkipAll:
            m_skipAllDeleteErrors = true;
            return false;
        case fsourSkip:
            return false;
        default:
            Abort();
        }
    }
}

// A followed link hands its target node on together with the link's target name, so the copy of
// the contents carries the name of the link. An unfollowed link is renamed or made anew, and
// nothing it points to is touched.
bool TFileSystemOperationHelper::HandleLink(TFileTreeNode& node, std::string targetName)
{
    const TFile& source = *node.GetFile();
    if (node.GetSubNodesCount() > 0)
    {
        TFileTreeNode& target = *node.GetSubNode(0);
        if (target.GetFile()->IsDirectory())
            return HandleDirectory(target, targetName);
        return HandleFile(target, targetName);
    }
    bool result = false;
    const std::string sourcePath = source.GetFullPath();
    switch (CheckTarget(node, targetName))
    {
    case tdNotExists:
    case tdDeleted:
    {
        // If the rename fails for any reason, the link is created at the target and the original
        // deleted afterwards.
        if (m_mode == fsohmMove && FileSystemCalls().RenameFile(sourcePath, targetName))
        {
            result = true;
            break;
        }
        std::string linkTarget = FileSystemCalls().ReadLinkTarget(sourcePath);
        // Without the stored target no link can be made, so the item counts as failed and the
        // original stays.
        if (linkTarget.empty())
        {
            LogDebug("Error reading link");
            result = false;
            break;
        }
        if (CorrectSymLinks)
        {
            // The absolute form is worked out from the folder the link lies in, since that is what
            // a relative target refers to.
            const std::string absolute = foundation::ResolveDotSegments(
                foundation::ClassifyPath(linkTarget) == foundation::PathKind::Absolute
                    ? linkTarget
                    : foundation::MakeAbsolutePath(foundation::ExtractDirPart(sourcePath), linkTarget));
            // A relative link stays relative but is rewritten for its new place. C:\a\l with the
            // target ..\b\f.txt leads to C:\b\f.txt; copied to C:\x\y\l it gets ..\..\b\f.txt.
            if (foundation::ClassifyPath(linkTarget) == foundation::PathKind::Relative)
                linkTarget = RelativePathTo(absolute, foundation::ExtractDirPart(targetName));
            else
                linkTarget = absolute;
        }
        const uint32_t attributes = source.GetAttributesProperty() ? source.GetAttributes() : 0;
        // Windows distinguishes links to folders from links to files when they are created, so the
        // directory flag is passed for the first kind.
        if (!FileSystemCalls().CreateSymLink(linkTarget, targetName,
                                             source.IsLinkToDirectory() ? foundation::kAttrDirectory : attributes))
        {
            if (!m_skipAllLinkErrors)
            {
                std::string message = Text(rssymerrcreate);
                // Drops the full stop from the text because the name follows in the same sentence.
                while (!message.empty() && message.back() == '.')
                    message.pop_back();
                switch (Ask(message + " " + foundation::BreakTextIntoLines(targetName, 64) + kCrLf + kCrLf +
                                LastErrorText(),
                            {}, {fsourSkip, fsourSkipAll, fsourAbort}, fsourSkip, fsourAbort))
                {
                case fsourSkipAll:
                    m_skipAllLinkErrors = true;
                    break;
                case fsourAbort:
                    Abort();
                default:
                    break;
                }
            }
            result = false;
            break;
        }
        CopyProperties(source, targetName);
        // The original is deleted after the new link exists. If the deletion fails the result is
        // false, though the new link remains.
        result = m_mode == fsohmMove ? DeleteSourceFile(source) : true;
        break;
    }
    case tdAddToTarget:
        throw rtl::Exception("Cannot add to link");
    case tdSkip:
        result = false;
        break;
    default:
        throw rtl::Exception("Invalid TargetExists result");
    }
    LogResult(Text(result ? rsmsglogsuccess : rsmsglogerror) +
                  rtl::Format(Text(rsmsglogsymlink), {sourcePath + " -> " + targetName}),
              kLogCopyMoveLink, result ? 1 : 2);
    // A link counts as one file and no bytes, as CountSubtree counted it, whatever the outcome
    // was.
    ++m_statistics.DoneFiles;
    Publish();
    return result;
}

} // namespace filesources
