/*
 * Presents an archive read through a packer plug-in as a browsable file source. The factory
 * functions pick a plug-in by content, type or name, and the constructors pass through Construct,
 * which sets the callbacks and reads the whole entry list into memory. ReadArchive cleans the
 * names, adds folders the archive merely implies and builds an index by folder; listing,
 * statistics and folder checks then work from that list under m_listLock without calling the
 * plug-in. A list operation reads the archive again when its file has changed. Connections are
 * shared by all sources of this class, and a few process-wide settings sit behind their own lock
 * or in atomics.
 */
#include "filesources/archives/WcxArchiveFileSource.h"

#include "digests/PasswordStore.h"
#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/SharedConnections.h"
#include "filesources/archives/ArchiveBackEnd.h"
#include "filesources/archives/WcxModuleList.h"
#include "foundation/DebugLog.h"
#include "foundation/EncodingConversion.h"
#include "foundation/Masks.h"
#include "foundation/PathUtils.h"
#include "platform/rtl/AsciiCase.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#undef CreateFile

namespace filesources
{
namespace
{

constexpr uint32_t kDirectoryAttribute = 0x10;
// Given to folders known just from a trailing delimiter or from the paths of their contents: the
// directory bit 0x10 together with 0x20, the Windows archive bit.
constexpr uint32_t kFolderAttributes = 0x30;
constexpr uint32_t kReparsePointAttribute = 0x400;
// The latest time taken as usable. CreateFile marks a later one invalid, and CountBelow keeps it
// out of the oldest and newest times.
constexpr rtl::TDateTime kMaxDateTime = 2958465.99999999;

// Guards s_showPackInfo and s_autoExtractOpenMask; the two atomics beside them do without it.
std::mutex s_servicesLock;
TShowPackInfo s_showPackInfo;
std::atomic<size_t> s_maxEntries{kMaxWcxArchiveEntries};
// Borrowed, not owned: the string must live until another pointer or null is set. Null means no
// masks.
const std::string* s_autoExtractOpenMask = nullptr;
std::atomic<bool> s_registered{false};

// "\a\b\" → "a\b"; "\" → "".
std::string FolderKey(std::string_view path)
{
    while (!path.empty() && path.front() == '\\')
        path.remove_prefix(1);
    while (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    // Keys of m_byFolder are lowered the same way, so lookups ignore case for ASCII letters only.
    // Changing one side alone would make folders look empty.
    return rtl::AsciiLowerCase(path);
}

bool NameMatchesExtension(std::string_view archiveName, const std::string& extension)
{
    // Only the part after the last delimiter is matched: "C:\x\data.zip" is tested as "data.zip"
    // against "*.zip". Without a delimiter npos + 1 wraps to 0 and the whole name is used.
    return foundation::MaskMatches(archiveName.substr(archiveName.find_last_of("\\/") + 1), "*." + extension, 0);
}

bool ArchiveFileExists(std::string_view name)
{
    // A directory of that name does not count as an archive.
    TArchiveFileRecord record;
    return ReadArchiveFileRecord(name, record) && (record.attributes & kDirectoryAttribute) == 0;
}

// Reading the list has no operation to report to, so the plug-in's progress calls are answered
// with 1, which means go on.
int32_t AnswerContinue(char*, int32_t)
{
    return 1;
}

int32_t AnswerContinueW(char16_t*, int32_t)
{
    return 1;
}

// Maps an operation type to its slot among the shared connections; -1 says the type has none.
int SharedConnectionIndex(TFileSourceOperationType type) noexcept
{
    switch (type)
    {
    case fsoCopyIn:
        return 0;
    case fsoCopyOut:
        return 1;
    case fsoDelete:
        return 2;
    case fsoTestArchive:
        return 3;
    default:
        return -1;
    }
}

// Must stay one more than the highest index SharedConnectionIndex returns.
constexpr int kSharedConnections = 4;

// Made with the first source and kept to the end of the run: the four shared connections first.
TSharedConnections& Connections()
{
    // Allocated and not deleted, so no destructor runs at exit while something may still hold a
    // connection.
    static TSharedConnections* s_connections = new TSharedConnections(kSharedConnections, &SharedConnectionIndex);
    return *s_connections;
}

constexpr size_t kRefusedNamesShown = 10;

} // namespace

// True for names such as "." or "./", which mean the archive's root and lose nothing when left
// out. An empty name and anything containing ".." give false, so callers report those as refused.
bool IsArchiveOwnFolderName(std::string_view name)
{
    return !name.empty() && name.find_first_not_of("./\\") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

// Brings a name to the form the list uses: parts joined by '\', with no delimiter at either end.
// "./a//b/" becomes "a\b". A ".." part anywhere refuses the name, and so does a name with no part
// left; cleaned is empty in both cases.
bool CleanArchiveEntryName(std::string_view name, std::string& cleaned)
{
    cleaned.clear();
    size_t start = 0;
    // Running up to and including size() lets an empty name or a trailing delimiter yield one last
    // empty part, which is dropped; start then passes the end and the loop stops.
    while (start <= name.size())
    {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = name.size();
        const std::string_view part = name.substr(start, end - start);
        // The whole part is compared, so a name like "a..b" is kept.
        if (part == "..")
        {
            cleaned.clear();
            return false;
        }
        if (!part.empty() && part != ".")
        {
            if (!cleaned.empty())
                cleaned += '\\';
            cleaned += part;
        }
        start = end + 1;
    }
    return !cleaned.empty();
}

// "a\b\c" gives "a\b", and "a" gives an empty view, meaning the root. The result points into the
// argument and must not outlive it.
std::string_view ArchiveEntryFolder(std::string_view cleaned) noexcept
{
    const size_t slash = cleaned.rfind('\\');
    return slash == std::string_view::npos ? std::string_view() : cleaned.substr(0, slash);
}

namespace
{

// The store works in UTF-8 within a buffer of its own; the plug-in's buffer gets the answer back in
// its own form, cut to fit.
template <typename Char, typename ToUtf8, typename FromUtf8>
int32_t ServeCrypt(int32_t mode, const Char* archiveName, Char* password, int32_t maxLength, ToUtf8 toUtf8,
                   FromUtf8 fromUtf8)
{
    try
    {
        // Stops at the NUL or at the limit, so a plug-in buffer without a terminator is not read
        // past its stated length.
        const auto textOf = [](const Char* text, size_t limit)
        {
            size_t length = 0;
            while (length < limit && text[length] != Char{})
                ++length;
            return std::basic_string<Char>(text, length);
        };
        const std::string name = archiveName ? toUtf8(textOf(archiveName, 4096)) : std::string();
        std::string buffer(4096, '\0');
        if (password && maxLength > 0)
        {
            const std::string given = toUtf8(textOf(password, static_cast<size_t>(maxLength)));
            // Replaces as many characters as it inserts, at most 4095, so the buffer keeps its
            // 4096 bytes and its closing NUL.
            buffer.replace(0, std::min(given.size(), buffer.size() - 1), given, 0, buffer.size() - 1);
        }
        const int result = digests::CryptProc(digests::PasswordStore.get(), digests::CryptPluginKind::Packer, {}, mode,
                                              name, buffer.data(), buffer.size());
        // The plug-in's buffer is written only on success; after any other result it keeps what it
        // held.
        if (result == 0 && password && maxLength > 0)
        {
            const std::basic_string<Char> answer = fromUtf8(std::string_view(buffer.c_str()));
            // maxLength counts characters of the plug-in's own type and includes the terminator:
            // with 8, at most 7 are copied and the NUL follows.
            const size_t length = std::min(answer.size(), static_cast<size_t>(maxLength) - 1);
            std::copy_n(answer.begin(), length, password);
            password[length] = Char{};
        }
        return result;
    }
    catch (...)
    {
        // Nothing unwinds through the plug-in's C frames.
        return wcx::kECreate;
    }
}

} // namespace

// The callback for plug-ins that use the system code page. WcxCryptProcW below is its UTF-16
// counterpart; both leave the work to ServeCrypt and differ in the conversions alone.
int32_t WcxCryptProc(int32_t, int32_t mode, char* archiveName, char* password, int32_t maxLength)
{
    return ServeCrypt(
        mode, archiveName, password, maxLength, [](const std::string& text) { return foundation::SysToUtf8(text); },
        [](std::string_view text) { return foundation::Utf8ToSys(text); });
}

int32_t WcxCryptProcW(int32_t, int32_t mode, char16_t* archiveName, char16_t* password, int32_t maxLength)
{
    return ServeCrypt(
        mode, archiveName, password, maxLength,
        [](const std::u16string& text) { return foundation::Utf16ToUtf8(text); },
        [](std::string_view text) { return foundation::Utf8ToUtf16(text); });
}

// An empty function uninstalls the handler; ArchiveEntryExecuteResult then answers fseorNotRun for
// entries no mask claims.
void SetShowPackInfo(TShowPackInfo show)
{
    const std::lock_guard lock(s_servicesLock);
    s_showPackInfo = std::move(show);
}

// Returns the former cap so that the caller can put it back. ReadArchive loads the value for each
// header, so a change also reaches a list being read.
size_t SetMaxWcxArchiveEntries(size_t cap) noexcept
{
    return s_maxEntries.exchange(cap);
}

bool ShowPackInfoInstalled()
{
    const std::lock_guard lock(s_servicesLock);
    return static_cast<bool>(s_showPackInfo);
}

void SetAutoExtractOpenMask(const std::string* masks)
{
    const std::lock_guard lock(s_servicesLock);
    s_autoExtractOpenMask = masks;
}

// Walks the plug-ins in list order and takes the first that opens the archive without an error.
// The open handle goes to the new source, which reads its list from it and closes it, so the
// archive is not opened twice.
IArchiveFileSourceRef TWcxArchiveFileSource::CreateByArchiveContent(const IFileSourceRef& parent,
                                                                    std::string_view archiveName)
{
    TWCXModuleList& list = ConfiguredPackerPlugins();
    const std::string name(archiveName);
    TWcxModule* lastAsked = nullptr;
    int32_t firstFailure = 0;
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        if (!list.GetEnabled(i))
            continue;
        TWcxModule* module = list.LoadModule(list.GetFileName(i));
        if (!module)
            continue;
        const int32_t flags = list.GetFlags(i);
        bool tryOpen = NameMatchesExtension(name, list.GetExt(i));
        // A name that matched and failed to open is not asked again by content.
        if (!tryOpen && (flags & wcx::kCapsByContent) && module != lastAsked)
        {
            // A module may stand in several neighbouring rows, one per extension; remembering it
            // keeps the content question from being put to it again for each.
            lastAsked = module;
            tryOpen = module->CanYouHandleThisFile(name);
        }
        if (!tryOpen)
            continue;
        int32_t openResult = 0;
        const wcx::THandle handle = module->OpenArchive(name, wcx::kOpenList, openResult);
        // A handle that came with an error code is not used, but it still has to be closed.
        if (handle && openResult != 0)
            module->CloseArchive(handle);
        if (!handle || openResult != 0)
        {
            // Another packer may read it; if none does, the user hears why the first one could not.
            if (firstFailure == 0)
                firstFailure = openResult != 0 ? openResult : wcx::kUnknownFormat;
            continue;
        }
        foundation::LogDebug("Found registered plugin ", list.GetFileName(i), " for archive ", name);
        return IArchiveFileSourceRef(new TWcxArchiveFileSource(parent, name, module, flags, handle));
    }
    // With no archive file there is nothing to complain about, and the empty reference tells the
    // caller that no plug-in took it.
    if (firstFailure != 0 && ArchiveFileExists(name))
        throw EWcxModuleException(firstFailure, name);
    return {};
}

// Takes the first enabled entry that matches, without asking whether the plug-in can read the
// file. If its module does not load, the constructor throws and later entries are not tried.
IArchiveFileSourceRef TWcxArchiveFileSource::CreateByFirstEntry(
    const IFileSourceRef& parent, std::string_view archiveName, bool includeHidden,
    const std::function<bool(const std::string& extension)>& matches)
{
    TWCXModuleList& list = ConfiguredPackerPlugins();
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        if (!list.GetEnabled(i) || !matches(list.GetExt(i)))
            continue;
        const int32_t flags = list.GetFlags(i);
        // Plug-ins flagged to stay hidden are passed over unless the caller asked for them.
        if ((flags & wcx::kCapsHide) && !includeHidden)
            continue;
        foundation::LogDebug("Found registered plugin ", list.GetFileName(i), " for archive ", archiveName);
        return IArchiveFileSourceRef(new TWcxArchiveFileSource(parent, archiveName, list.GetFileName(i), flags));
    }
    return {};
}

// Compares the type with the plug-in's extension, ignoring ASCII case: "ZIP" finds an entry for
// "zip".
IArchiveFileSourceRef TWcxArchiveFileSource::CreateByArchiveType(const IFileSourceRef& parent,
                                                                 std::string_view archiveName,
                                                                 std::string_view archiveType, bool includeHidden)
{
    const std::string type = rtl::AsciiLowerCase(archiveType);
    return CreateByFirstEntry(parent, archiveName, includeHidden,
                              [&type](const std::string& extension) { return rtl::AsciiLowerCase(extension) == type; });
}

IArchiveFileSourceRef TWcxArchiveFileSource::CreateByArchiveName(const IFileSourceRef& parent,
                                                                 std::string_view archiveName, bool includeHidden)
{
    return CreateByFirstEntry(parent, archiveName, includeHidden,
                              [archiveName](const std::string& extension)
                              { return NameMatchesExtension(archiveName, extension); });
}

// Looks at the configured extensions alone and loads no module, so it is cheap enough to ask for
// many names. RegisterWcxArchiveBackEnd hands it over as the back end's name check.
bool TWcxArchiveFileSource::CheckPluginByName(std::string_view archiveName)
{
    TWCXModuleList& list = ConfiguredPackerPlugins();
    for (int32_t i = 0; i < list.Count(); ++i)
        if (list.GetEnabled(i) && NameMatchesExtension(archiveName, list.GetExt(i)))
            return true;
    return false;
}

// Turns a header into a file record for the given folder. The header's path is cut down to its
// last part, because the folder comes from path.
std::unique_ptr<TFile> TWcxArchiveFileSource::CreateFile(std::string_view path, const TWCXHeader& header)
{
    std::unique_ptr<TFile> file = TArchiveFileSource::CreateFile(path);
    file->SetAttributes(static_cast<uint32_t>(header.FileAttr));
    if (header.FileAttr & kDirectoryAttribute)
    {
        file->SetSize(0);
        file->GetCompressedSizeProperty()->SetValue(0);
    }
    else
    {
        file->SetSize(header.UnpSize);
        // A negative size means the plug-in does not know it; the property is marked invalid so
        // that nobody shows or adds up the number.
        file->GetSizeProperty()->SetIsValid(header.UnpSize >= 0);
        file->GetCompressedSizeProperty()->SetValue(header.PackSize);
        file->GetCompressedSizeProperty()->SetIsValid(header.PackSize >= 0);
    }
    const rtl::TDateTime time = header.DateTime();
    file->SetModificationTime(time);
    file->GetModificationTimeProperty()->SetIsValid(time <= kMaxDateTime);
    const size_t slash = header.FileName.find_last_of("\\/");
    file->SetName(slash == std::string::npos ? std::string_view(header.FileName)
                                             : std::string_view(header.FileName).substr(slash + 1));
    return file;
}

// Loads the module from its path, as CreateByFirstEntry needs. A module that does not load throws
// before Construct uses it.
TWcxArchiveFileSource::TWcxArchiveFileSource(IFileSourceRef parent, std::string_view archiveName,
                                             std::string pluginPath, int32_t capabilities)
    : TArchiveFileSource("TWcxArchiveFileSource", std::move(parent), archiveName)
    , m_pluginPath(std::move(pluginPath))
    , m_capabilities(capabilities)
{
    m_module = ConfiguredPackerPlugins().LoadModule(m_pluginPath);
    if (!m_module)
        throw EModuleNotLoadedException("Cannot load WCX module " + m_pluginPath);
    Construct(nullptr);
}

// Takes over a loaded module and an open listing handle. Construct closes the handle on each of
// its paths, so the caller must not.
TWcxArchiveFileSource::TWcxArchiveFileSource(IFileSourceRef parent, std::string_view archiveName, TWcxModule* module,
                                             int32_t capabilities, wcx::THandle openHandle)
    : TArchiveFileSource("TWcxArchiveFileSource", std::move(parent), archiveName)
    , m_capabilities(capabilities)
    , m_module(module)
{
    Construct(openHandle);
}

void TWcxArchiveFileSource::Construct(wcx::THandle openHandle)
{
    SetWcxOperationClasses();
    // Set before the list is read, since a plug-in may ask for a password as early as the headers.
    m_module->SetCryptCallback(0, digests::CryptFlags(digests::PasswordStore.get()), &WcxCryptProc, &WcxCryptProcW);
    Connections().MakeReserved([this] { return std::make_unique<TWcxArchiveFileSourceConnection>(m_module); });
    // A missing file is no error: the source stays empty, so that a new archive can be packed into
    // it.
    if (!ArchiveFileExists(GetArchiveFileName()))
    {
        if (openHandle)
            m_module->CloseArchive(openHandle);
        return;
    }
    // ReadArchive has closed the handle by now whether it succeeded or not, so throwing here
    // leaves nothing open.
    if (!ReadArchive(openHandle))
    {
        // A list that never ends is no damaged entry: say which archive it was.
        if (m_lastError == wcx::kTooManyFiles)
            throw EFileSourceException(GetArchiveFileName() + ": " + GetErrorMsg(m_lastError));
        throw EWcxModuleException(m_lastError, GetArchiveFileName());
    }
}

std::string TWcxArchiveFileSource::GetArchiverName() const
{
    return m_module ? m_module->ModuleName() : std::string();
}

TFileSourceOperationTypes TWcxArchiveFileSource::GetOperationsTypes() const
{
    TFileSourceOperationTypes types{fsoList, fsoCopyOut, fsoCalcStatistics, fsoExecute, fsoTestArchive};
    const bool packs = m_module && (m_module->PackFilesA || m_module->PackFilesW);
    // An existing archive takes new files only with kCapsModify. If the file does not exist yet,
    // kCapsNew is enough, as the next test shows.
    const bool mayWrite = (m_capabilities & wcx::kCapsModify) || !ArchiveFileExists(GetArchiveFileName());
    if (packs && mayWrite && (m_capabilities & (wcx::kCapsNew | wcx::kCapsModify)))
        types.Include(fsoCopyIn);
    if (m_module && (m_module->DeleteFilesA || m_module->DeleteFilesW) && (m_capabilities & wcx::kCapsDelete))
        types.Include(fsoDelete);
    return types;
}

TFileSourceProperties TWcxArchiveFileSource::GetProperties() const
{
    return {fspUsesConnections, fspListFlatView};
}

TFileSourceConnection* TWcxArchiveFileSource::GetConnection(TFileSourceOperation& operation)
{
    // The table is one for the whole process, not one per archive. The first callback makes a
    // connection for this module, the second tries to lend an existing one to the operation.
    return Connections().Get(
        operation, [this] { return std::make_unique<TWcxArchiveFileSourceConnection>(m_module); },
        [this](TFileSourceConnection& connection, TFileSourceOperation& lentTo)
        { return TryAcquireConnection(connection, lentTo); });
}

void TWcxArchiveFileSource::RemoveOperationFromQueue(TFileSourceOperation& operation)
{
    Connections().RemoveFromQueue(operation);
}

TFileSourceConnection* TWcxArchiveFileSource::FindConnectionByOperation(const TFileSourceOperation& operation) const
{
    return Connections().FindByOperation(operation);
}

void TWcxArchiveFileSource::OperationFinished(TFileSourceOperation& operation)
{
    Connections().OperationFinished(operation);
}

// Only answers whether the folder exists. The root is accepted without a look at the list; any
// other path needs a folder entry, which includes the folders ReadArchive added itself.
bool TWcxArchiveFileSource::SetCurrentWorkingDirectory(std::string_view path)
{
    if (path.empty())
        return false;
    const std::string key = FolderKey(path);
    if (key.empty())
        return true;
    const std::lock_guard lock(m_listLock);
    for (const auto& entry : m_entries)
        if ((entry->FileAttr & kDirectoryAttribute) && rtl::AsciiLowerCase(entry->FileName) == key)
            return true;
    return false;
}

// Reads the list from the given handle, or opens the archive if there is none, and closes the
// handle at the end. False leaves the reason in m_lastError, and the entries read up to then still
// replace the old list.
bool TWcxArchiveFileSource::ReadArchive(wcx::THandle openHandle)
{
    const std::string& archiveName = GetArchiveFileName();
    wcx::THandle handle = openHandle;
    if (!handle)
    {
        if (!ArchiveFileExists(archiveName))
        {
            m_lastError = wcx::kERead;
            return false;
        }
        foundation::LogDebug("Open Archive");
        int32_t openResult = 0;
        handle = m_module->OpenArchive(archiveName, wcx::kOpenList, openResult);
        if (!handle || openResult != 0)
        {
            if (handle)
                m_module->CloseArchive(handle);
            m_lastError = openResult != 0 ? openResult : wcx::kERead;
            return false;
        }
    }
    // Both callbacks must be set before the walk, as ProcessFile may call them even when it skips
    // an entry.
    m_module->SetChangeVolProc(handle);
    m_module->SetProcessDataProc(handle, &AnswerContinue, &AnswerContinueW);

    foundation::LogDebug("Get File List");
    // The new list is built in locals without the lock. Other threads go on seeing the old one
    // until both members are exchanged at the end.
    TWcxHeaders entries;
    std::unordered_set<std::string> explicitFolders;
    std::vector<std::string> impliedFolders;
    std::unordered_set<std::string> impliedSeen;
    size_t rejected = 0;
    std::vector<std::string> refused;
    bool read = true;
    std::unique_ptr<TWCXHeader> header;
    int32_t headerResult = 0;
    while ((headerResult = m_module->ReadHeader(handle, header)) == 0 && header)
    {
        // Refused entries count too, so a list that keeps giving bad names also ends. With a cap
        // of 3, the fourth header stops the walk.
        if (entries.size() + rejected >= s_maxEntries.load(std::memory_order_relaxed))
        {
            m_lastError = wcx::kTooManyFiles;
            read = false;
            break;
        }
        std::string name;
        // Looked at before cleaning, which removes the trailing delimiter that marks "docs/" as a
        // folder.
        const bool endsWithDelimiter =
            !header->FileName.empty() && (header->FileName.back() == '\\' || header->FileName.back() == '/');
        if (CleanArchiveEntryName(header->FileName, name))
        {
            header->FileName = std::move(name);
            if (endsWithDelimiter)
                header->FileAttr |= static_cast<int32_t>(kFolderAttributes);
            const std::string key = rtl::AsciiLowerCase(header->FileName);
            if (header->FileAttr & kDirectoryAttribute)
                explicitFolders.insert(key);
            // Climbs from the entry towards the root: "a\b\c.txt" records "a\b" and then "a".
            for (std::string_view folder = ArchiveEntryFolder(header->FileName); !folder.empty();
                 folder = ArchiveEntryFolder(folder))
            {
                // A folder seen before had its parents recorded in the same climb, so there is
                // nothing new above it. This keeps archives with many files per folder quick.
                if (!impliedSeen.insert(rtl::AsciiLowerCase(folder)).second)
                    break;
                impliedFolders.emplace_back(folder);
            }
            // The header is moved away and must not be used below; ReadHeader fills the pointer
            // again.
            entries.push_back(std::move(header));
        }
        else
        {
            ++rejected;
            // Keeps one name more than is shown: an eleventh tells the message below to end in ",
            // ...".
            if (!IsArchiveOwnFolderName(header->FileName) && refused.size() < kRefusedNamesShown + 1)
                refused.push_back(header->FileName);
        }
        // Skipping the data is what moves the plug-in to the next header. A failure here ends the
        // walk, as the position is then unknown.
        const int32_t result = m_module->ProcessFile(handle, wcx::kSkip, {}, {});
        if (result != 0)
        {
            m_lastError = result;
            read = false;
            break;
        }
    }
    if (rejected > 0)
        foundation::LogDebug("Entries left out of ", archiveName, " for their names: ", std::to_string(rejected));
    // The list is kept as far as it goes; what is missing from it is said, not hidden.
    std::string problems;
    if (!refused.empty())
    {
        problems = archiveName + ": entries left out for names that would leave the target folder: ";
        for (size_t i = 0; i < refused.size() && i < kRefusedNamesShown; ++i)
            problems += (i > 0 ? ", \"" : "\"") + refused[i] + "\"";
        if (refused.size() > kRefusedNamesShown)
            problems += ", ...";
    }
    // kEndArchive is the normal end. Any other code leaves a shortened list that still counts as
    // read, so the user is told.
    if (read && headerResult != 0 && headerResult != wcx::kEndArchive)
        problems += (problems.empty() ? "" : "\n") + archiveName +
                    ": the list of entries ends early with an error: " + GetErrorMsg(headerResult);
    ReportListingProblems(problems);
    if (read)
    {
        // Implied folders have no time of their own and get that of the archive file.
        const uint64_t archiveTime = GetArchiveFileRecord().lastWriteTime;
        for (const std::string& folder : impliedFolders)
        {
            // Decided after the walk, because an archive may name a folder after the files in it;
            // adding it earlier would list the folder twice.
            if (explicitFolders.count(rtl::AsciiLowerCase(folder)))
                continue;
            auto made = std::make_unique<TWCXHeader>();
            made->FileName = folder;
            made->ArcName = archiveName;
            made->FileAttr = static_cast<int32_t>(kFolderAttributes);
            made->MfileTime = archiveTime;
            made->UnpSize = 0;
            entries.push_back(std::move(made));
        }
    }
    m_module->CloseArchive(handle);

    // Maps a lowered folder name to positions in entries, with "" for the root. If "Docs\a.txt"
    // stands at position 5, "docs" holds 5. Entries must not be added or reordered after this.
    std::unordered_map<std::string, std::vector<size_t>> byFolder;
    for (size_t i = 0; i < entries.size(); ++i)
        byFolder[rtl::AsciiLowerCase(ArchiveEntryFolder(entries[i]->FileName))].push_back(i);
    const std::lock_guard lock(m_listLock);
    // List and index change under one lock, since the index is worthless with any other list.
    m_entries = std::move(entries);
    m_byFolder = std::move(byFolder);
    return read;
}

void TWcxArchiveFileSource::ReportListingProblems(const std::string& problems)
{
    // Told once: a reload that finds the same again stays quiet.
    {
        // The lock ends with this block, before the message is shown, so an open message box does
        // not block listing. An empty text is stored as well, so a problem that goes away and
        // returns is told again.
        const std::lock_guard lock(m_listLock);
        if (problems == m_reportedProblems)
            return;
        m_reportedProblems = problems;
    }
    if (!problems.empty() && FileSourceUtilServices().showError)
        FileSourceUtilServices().showError(problems);
}

void TWcxArchiveFileSource::DoReload(const TPathsArray& paths)
{
    // The new list has to be in place before the base class reloads the paths.
    ReadArchive();
    TArchiveFileSource::DoReload(paths);
}

// Hands out clones, so the caller can work through them without the lock while a reload replaces
// the list. Flat takes the whole subtree, otherwise just the direct children found through the
// index.
TWcxHeaders TWcxArchiveFileSource::EntriesIn(std::string_view folder, bool flat) const
{
    TWcxHeaders copies;
    const std::string key = FolderKey(folder);
    const std::lock_guard lock(m_listLock);
    if (!flat)
    {
        const auto found = m_byFolder.find(key);
        if (found != m_byFolder.end())
            for (const size_t index : found->second)
                copies.push_back(m_entries[index]->Clone());
        return copies;
    }
    for (const auto& entry : m_entries)
    {
        // The delimiter after the prefix is checked too: key "a" takes "a\c" but not "ab\c". An
        // empty key takes the whole list.
        const std::string lower = rtl::AsciiLowerCase(entry->FileName);
        if (key.empty() ||
            (lower.size() > key.size() && lower.compare(0, key.size(), key) == 0 && lower[key.size()] == '\\'))
            copies.push_back(entry->Clone());
    }
    return copies;
}

// Adds what lies below the folder at any depth. The folder itself is not counted here, because
// CountArchiveSelection has done so already.
void TWcxArchiveFileSource::CountBelow(std::string_view folder,
                                       TFileSourceCalcStatisticsOperationStatistics& statistics) const
{
    const std::string key = FolderKey(folder);
    const std::lock_guard lock(m_listLock);
    for (const auto& entry : m_entries)
    {
        const std::string lower = rtl::AsciiLowerCase(entry->FileName);
        if (!(lower.size() > key.size() && lower.compare(0, key.size(), key) == 0 && lower[key.size()] == '\\'))
            continue;
        // The directory bit is tested first, so a folder that is also a reparse point counts as a
        // directory and not as a link.
        if (entry->FileAttr & kDirectoryAttribute)
            ++statistics.Directories;
        else if (entry->FileAttr & kReparsePointAttribute)
            ++statistics.Links;
        else
        {
            ++statistics.Files;
            // Unknown, negative sizes are left out of the sum, though the file itself is counted.
            if (entry->UnpSize >= 0)
                statistics.Size += entry->UnpSize;
            const rtl::TDateTime time = entry->DateTime();
            if (time <= kMaxDateTime)
            {
                // Zero stands for no time recorded yet; without that test no real time would be
                // smaller and the field would stay 0.
                if (statistics.OldestFile == 0 || time < statistics.OldestFile)
                    statistics.OldestFile = time;
                if (time > statistics.NewestFile)
                    statistics.NewestFile = time;
            }
        }
    }
}

std::unique_ptr<TFileSourceOperation> TWcxArchiveFileSource::CreateListOperation(std::string_view path)
{
    return std::make_unique<TWcxArchiveListOperation>(IFileSourceRef(this), path);
}

std::unique_ptr<TFileSourceOperation> TWcxArchiveFileSource::CreateExecuteOperation(const TFile& file,
                                                                                    std::string_view currentPath,
                                                                                    std::string_view verb)
{
    return std::make_unique<TWcxArchiveExecuteOperation>(IFileSourceRef(this), file.Clone(), currentPath, verb);
}

std::unique_ptr<TFileSourceOperation> TWcxArchiveFileSource::CreateCalcStatisticsOperation(const TFiles& files)
{
    return std::make_unique<TWcxArchiveCalcStatisticsOperation>(IFileSourceRef(this), files.Clone());
}

TWcxArchiveListOperation::TWcxArchiveListOperation(const IFileSourceRef& source, std::string_view path)
    : TFileSourceListOperation(source, path)
{
}

// Fills m_files from the list in memory, after a reload if the archive file has changed since it
// was read. The cast to a reference throws if the source is of another class.
void TWcxArchiveListOperation::MainExecute()
{
    auto& source = dynamic_cast<TWcxArchiveFileSource&>(*GetFileSource()->GetObject());
    const std::string path = WithTrailingBackslash(m_path);
    m_files = std::make_unique<TFiles>(path);
    if (source.ArchiveFileChanged())
        source.ReloadPath(path);
    // The entry for going up is made here, as the archive's list holds none; the root has nowhere
    // to go up to.
    if (!source.IsPathAtRoot(path))
    {
        std::unique_ptr<TFile> up = TArchiveFileSource::CreateFile(path);
        up->SetName("..");
        up->SetAttributes(kDirectoryAttribute);
        m_files->Add(std::move(up));
    }
    for (const auto& header : source.EntriesIn(path, m_flatView))
    {
        CheckOperationState();
        // A flat view shows files alone, each with its own folder as path: "a\b.txt" is listed
        // under "\a\", and a file at the root under "\".
        if (!m_flatView)
            m_files->Add(TWcxArchiveFileSource::CreateFile(path, *header));
        else if (!(header->FileAttr & kDirectoryAttribute))
            m_files->Add(TWcxArchiveFileSource::CreateFile(
                WithTrailingBackslash("\\" + std::string(ArchiveEntryFolder(header->FileName))), *header));
    }
}

TWcxArchiveCalcStatisticsOperation::TWcxArchiveCalcStatisticsOperation(const IFileSourceRef& source,
                                                                       std::unique_ptr<TFiles> files)
    : TFileSourceCalcStatisticsOperation(source, std::move(files))
{
}

// Counts the selected items here and leaves what is inside a folder to countBelow, so it depends
// on no particular archive class.
void CountArchiveSelection(TFileSourceCalcStatisticsOperation& operation, const TCountBelow& countBelow)
{
    auto statistics = operation.RetrieveStatistics();
    for (int i = 0; i < operation.Files().GetCount(); ++i)
    {
        const TFile& file = *operation.Files()[i];
        statistics.CurrentFile = file.GetFullPath();
        // Sent once before the item, to show its name while a large folder is counted, and again
        // after it with the new totals. The local copy carries the sums from item to item.
        operation.UpdateStatistics(statistics);
        if (file.IsDirectory())
        {
            ++statistics.Directories;
            countBelow(WithTrailingBackslash(file.GetFullPath()), statistics);
        }
        else if (file.IsLink())
            ++statistics.Links;
        else
        {
            ++statistics.Files;
            const TFileSizeProperty* size = file.GetSizeProperty();
            if (size && size->IsValid() && size->GetValue() >= 0)
                statistics.Size += size->GetValue();
            const TFileModificationDateTimeProperty* time = file.GetModificationTimeProperty();
            if (time && time->IsValid())
            {
                if (statistics.OldestFile == 0 || time->GetValue() < statistics.OldestFile)
                    statistics.OldestFile = time->GetValue();
                if (time->GetValue() > statistics.NewestFile)
                    statistics.NewestFile = time->GetValue();
            }
        }
        operation.UpdateStatistics(statistics);
        operation.CheckOperationState();
    }
}

void TWcxArchiveCalcStatisticsOperation::MainExecute()
{
    auto& source = dynamic_cast<TWcxArchiveFileSource&>(*GetFileSource()->GetObject());
    CountArchiveSelection(*this, [&source](std::string_view folder, TStatistics& statistics)
                          { source.CountBelow(folder, statistics); });
}

// Decides what opening an entry leads to. A name on the mask list is copied out and run at once,
// unless its properties were asked for; otherwise the installed handler decides.
TFileSourceExecuteOperationResult ArchiveEntryExecuteResult(const IFileSourceRef& source, const TFile& file,
                                                            std::string_view verb)
{
    TShowPackInfo show;
    std::string masks;
    {
        // Handler and masks are copied under the lock and used after it is released, so a handler
        // that shows a dialog or changes these settings cannot deadlock.
        const std::lock_guard lock(s_servicesLock);
        show = s_showPackInfo;
        if (s_autoExtractOpenMask)
            masks = *s_autoExtractOpenMask;
    }
    if (verb != "properties" && !masks.empty() && foundation::MaskListMatches(file.GetName(), masks, ";", 0))
        return fseorCopyOutAndRun;
    const TFileSourceExecuteOperationResult result = show ? show(source, file) : fseorNotRun;
    // Three answers ask the caller to do something more and pass through unchanged; any other one
    // means the handler has dealt with the entry.
    if (result != fseorCopyOutAndRun && result != fseorCopyOutAllAndRun && result != fseorNotRun)
        return fseorDone;
    return result;
}

void TWcxArchiveExecuteOperation::MainExecute()
{
    ExecuteResult = ArchiveEntryExecuteResult(GetFileSource(), ExecutableFile(), Verb());
}

bool WcxArchiveBackEndRegistered() noexcept
{
    return s_registered;
}

// Makes this class known to the common archive code, with CheckPluginByName as its test of a name.
// The flag is for callers that need to know whether this has happened.
void RegisterWcxArchiveBackEnd()
{
    s_registered = true;
    RegisterArchiveBackEnd(ArchiveBackEndOf<TWcxArchiveFileSource, &TWcxArchiveFileSource::CheckPluginByName>());
}

} // namespace filesources
