/*
 * Shows an archive as a file source by running an external archiver's listing and keeping the
 * parsed entries in memory. The constructor connects the output parser to AddEntry and calls
 * ReadArchive, which gathers entries in m_reading and, once the listing is complete, puts them in
 * place together with their folder index under m_listLock. Listing, counting and selecting work on
 * those stored entries under the same lock and hand out copies or sums, so a reload cannot pull an
 * entry away from a caller. The password has a lock of its own. A read that raises leaves the
 * entries in use untouched.
 */
#include "filesources/archives/MultiArchiveFileSource.h"

#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/archives/ArchiveBackEnd.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveDeleteTestOperations.h"
#include "filesources/archives/OutputParser.h"
#include "filesources/archives/WcxArchiveFileSource.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/DebugLog.h"
#include "foundation/Masks.h"
#include "foundation/PathUtils.h"
#include "foundation/ResourceStrings.h"

#include <atomic>

#undef CreateFile

namespace filesources
{
namespace
{

const foundation::ResourceString rsMsgErrEOpen{"ulng.rsmsgerreopen", "Cannot open existing file"};

// The Windows directory attribute. It rejects a folder found at the archive's path and marks the
// ".." item of a listing.
constexpr uint32_t kSystemDirectoryAttribute = 0x10;
std::atomic<bool> s_registered{false};

// "\a\b\" → "a\b"; "\" → "".
std::string FolderKey(std::string_view path)
{
    // The result has the form of an entry's stored name and of the keys of m_byFolder, so it can
    // be compared with both directly.
    while (!path.empty() && path.front() == '\\')
        path.remove_prefix(1);
    while (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    return std::string(path);
}

// Whether "\" + `name` lies below the folder `key` ("" the root) at any depth.
bool LiesBelow(const std::string& key, const std::string& name)
{
    // The backslash after the key keeps siblings out: for "a\b", the name "a\b\c" lies below,
    // "a\bc" does not, and neither does "a\b" itself. The size is compared first, so the index
    // stays inside the name.
    return key.empty() ? !name.empty()
                       : name.size() > key.size() && name.compare(0, key.size(), key) == 0 && name[key.size()] == '\\';
}

// Gives false and leaves `time` alone when the item has no month or day, or when its date or clock
// is not valid.
bool ArchiveItemTime(const TArchiveItem& item, rtl::TDateTime& time)
{
    rtl::TDateTime date = 0, clock = 0;
    if (item.Month == 0 || item.Day == 0 || !rtl::TryEncodeDate(item.Year, item.Month, item.Day, date) ||
        !rtl::TryEncodeTime(item.Hour, item.Minute, item.Second, 0, clock))
        return false;
    // A date counts whole days and a clock is a fraction of one, so noon adds 0.5.
    time = date + clock;
    return true;
}

void Widen(TFileSourceCalcStatisticsOperationStatistics& statistics, rtl::TDateTime time)
{
    // 0 stands for "no time yet"; without that test no real date would ever be smaller than the
    // starting value.
    if (statistics.OldestFile == 0 || time < statistics.OldestFile)
        statistics.OldestFile = time;
    if (time > statistics.NewestFile)
        statistics.NewestFile = time;
}

void LogFound(const TMultiArcItem& item, std::string_view archiveName)
{
    foundation::LogDebug("Found registered addon \"" + item.Description + "\" for archive " + std::string(archiveName));
}

// Tries the archivers in configured order and takes the first enabled one that matches, so the
// order decides between two that both fit. Constructing the source reads the archive: if that
// raises, the exception leaves this function and later archivers are not tried. The result is an
// empty reference when none matches.
template <class Matches>
IArchiveFileSourceRef CreateByFirst(const IFileSourceRef& parent, std::string_view archiveName, Matches matches)
{
    for (int i = 0; i < ConfiguredArchivers.GetCount(); ++i)
    {
        const TMultiArcItem& item = *ConfiguredArchivers.GetItem(i);
        if (!item.Enabled || !matches(item))
            continue;
        IArchiveFileSourceRef source(new TMultiArchiveFileSource(parent, archiveName, item));
        LogFound(item, archiveName);
        return source;
    }
    return {};
}

// An archiver with this flag is passed over unless the caller asks for hidden ones too.
bool Hidden(const TMultiArcItem& item, bool includeHidden)
{
    return !includeHidden && (item.Flags & kArchiverFlagAsNormalFiles) != 0;
}

} // namespace

IArchiveFileSourceRef TMultiArchiveFileSource::CreateByArchiveContent(const IFileSourceRef& parent,
                                                                      std::string_view archiveName)
{
    const std::string name(archiveName);
    // An archiver without an ID cannot be recognised by signature and is matched by file name
    // alone; one with an ID gets the name as a second chance. The hidden flag plays no part here.
    return CreateByFirst(parent, archiveName,
                         [&](const TMultiArcItem& item)
                         { return (!item.ID().empty() && item.CheckSignature(name)) || item.MatchesFileName(name); });
}

IArchiveFileSourceRef TMultiArchiveFileSource::CreateByArchiveType(const IFileSourceRef& parent,
                                                                   std::string_view archiveName,
                                                                   std::string_view archiveType, bool includeHidden)
{
    return CreateByFirst(parent, archiveName,
                         [&](const TMultiArcItem& item) {
                             // The archiver's extensions are a list parted by commas: the type
                             // "zip" matches an archiver set up for "zip,jar".
                             return !Hidden(item, includeHidden) &&
                                    foundation::MaskListMatches(archiveType, item.Extension(), ",", 0);
                         });
}

IArchiveFileSourceRef TMultiArchiveFileSource::CreateByArchiveName(const IFileSourceRef& parent,
                                                                   std::string_view archiveName, bool includeHidden)
{
    return CreateByFirst(parent, archiveName,
                         [&](const TMultiArcItem& item)
                         { return !Hidden(item, includeHidden) && item.MatchesFileName(archiveName); });
}

// Answers from the configuration alone, without opening the archive. Archivers with the hidden
// flag count as well.
bool TMultiArchiveFileSource::CheckAddonByName(std::string_view archiveName)
{
    for (int i = 0; i < ConfiguredArchivers.GetCount(); ++i)
    {
        const TMultiArcItem& item = *ConfiguredArchivers.GetItem(i);
        if (item.Enabled && item.MatchesFileName(archiveName))
            return true;
    }
    return false;
}

std::unique_ptr<TFile> TMultiArchiveFileSource::CreateFileFromArchiveItem(std::string_view path,
                                                                          const TArchiveItem& item, uint32_t formMode)
{
    auto file = std::make_unique<TFile>(path);
    auto size = std::make_unique<TFileSizeProperty>(item.UnpSize);
    // A negative size means the listing gave none. The property is still set but marked invalid,
    // so that unknown can be told from 0.
    size->SetIsValid(item.UnpSize >= 0);
    auto packed = std::make_unique<TFileCompressedSizeProperty>(item.PackSize);
    packed->SetIsValid(item.PackSize >= 0);
    std::unique_ptr<TFileAttributesProperty> attributes;
    // The form mode decides how the number in Attributes is read. The Unix flag is tested first
    // and so wins if both are set.
    if (formMode & kFormModeUnixAttributes)
        attributes = TUnixFileAttributesProperty::CreateWithAttributes(item.Attributes);
    else if (formMode & kFormModeWindowsAttributes)
        attributes = TNtfsFileAttributesProperty::CreateWithAttributes(item.Attributes);
    else
        attributes = TFileAttributesProperty::CreateOSAttributes(item.Attributes);
    // A folder without a size is shown as 0 and not as unknown; a size the listing did give is
    // kept.
    if (attributes->IsDirectory())
    {
        if (!size->IsValid())
            size->SetValue(0), size->SetIsValid(true);
        if (!packed->IsValid())
            packed->SetValue(0), packed->SetIsValid(true);
    }
    // Read now, because `attributes` is moved into the file a few lines below and is null after
    // that.
    const bool link = attributes->IsLink();
    file->SetSizeProperty(std::move(size));
    file->SetCompressedSizeProperty(std::move(packed));
    file->SetAttributesProperty(std::move(attributes));
    auto modified = std::make_unique<TFileModificationDateTimeProperty>();
    rtl::TDateTime time = 0;
    if (ArchiveItemTime(item, time))
        modified->SetValue(time);
    else
        modified->SetIsValid(false);
    file->SetModificationTimeProperty(std::move(modified));
    // A link property is made only when the listing also named the target.
    if (link && !item.FileLink.empty())
    {
        auto target = std::make_unique<TFileLinkProperty>();
        target->SetLinkTo(item.FileLink);
        file->SetLinkProperty(std::move(target));
    }
    auto comment = std::make_unique<TFileCommentProperty>();
    comment->SetValue(item.Comment);
    file->SetCommentProperty(std::move(comment));
    // The name is the last part of the stored path, "c.txt" for "a\b\c.txt"; the folder comes from
    // `path` alone.
    const size_t slash = item.FileName.find_last_of('\\');
    file->SetName(slash == std::string::npos ? std::string_view(item.FileName)
                                             : std::string_view(item.FileName).substr(slash + 1));
    return file;
}

// The archiver settings are cloned, so the source does not depend on the item in
// ConfiguredArchivers afterwards. m_archiver refers to that clone, hence the clone must be
// declared, and so built, before it.
TMultiArchiveFileSource::TMultiArchiveFileSource(IFileSourceRef parent, std::string_view archiveName,
                                                 const TMultiArcItem& archiver)
    : TArchiveFileSource("TMultiArchiveFileSource", std::move(parent), archiveName)
    , m_archiverCopy(archiver.Clone())
    , m_archiver(*m_archiverCopy)
    , m_outputParser(std::make_unique<TOutputParser>(m_archiver, std::string(archiveName)))
{
    // Must be set before ReadArchive, as the parser delivers its entries through this handler.
    m_outputParser->SetOnGetArchiveItem([this](std::unique_ptr<TArchiveItem> item) { AddEntry(std::move(item)); });
    SetMultiArchiveOperationClasses();
    if (m_archiver.FormMode & kFormModeUnixAttributes)
    {
        // The Unix mode values for a link and a folder. They have to be in place before the read,
        // since AddEntry puts m_directoryAttribute on names that end in a delimiter.
        m_linkAttribute = 0xA000;
        m_directoryAttribute = 0x4000;
    }
    // Comes last because it uses everything set above. It may raise, and then no source is made.
    ReadArchive();
}

TMultiArchiveFileSource::~TMultiArchiveFileSource() = default;

std::string TMultiArchiveFileSource::GetArchiverName() const
{
    // The section of "multiarc.ini" the archiver was read from.
    return m_archiver.Packer;
}

TFileSourceOperationTypes TMultiArchiveFileSource::GetOperationsTypes() const
{
    TFileSourceOperationTypes types{fsoExecute};
    // A source with the hide flag can be listed without a "List" template, because ReadArchive
    // makes up its single entry. Each other operation below depends on its own template being
    // present.
    if (!m_archiver.List.empty() || (m_archiver.Flags & kArchiverFlagHideArchive))
    {
        types.Include(fsoList);
        types.Include(fsoCalcStatistics);
    }
    if (!m_archiver.Add.empty())
        types.Include(fsoCopyIn);
    if (!m_archiver.Extract.empty())
        types.Include(fsoCopyOut);
    if (!m_archiver.Delete.empty())
        types.Include(fsoDelete);
    if (!m_archiver.Test.empty())
        types.Include(fsoTestArchive);
    return types;
}

TFileSourceProperties TMultiArchiveFileSource::GetProperties() const
{
    return {};
}

TFilePropertiesTypes TMultiArchiveFileSource::GetSupportedFileProperties() const
{
    TFilePropertiesTypes types = TArchiveFileSource::GetSupportedFileProperties();
    types.Include(fpLink);
    types.Include(fpComment);
    return types;
}

bool TMultiArchiveFileSource::SetCurrentWorkingDirectory(std::string_view path)
{
    if (path.empty())
        return false;
    if (IsPathAtRoot(path))
        return true;
    // Both sides are brought to one form: "\a\b" becomes "\a\b\", and the entry "a\b" is compared
    // as "\a\b\". Folders that are only implied by their contents are found too, as ReadArchive
    // adds entries for them.
    const std::string wanted = WithTrailingBackslash(path);
    const std::lock_guard lock(m_listLock);
    for (const auto& entry : m_entries)
        if (FileIsDirectory(*entry) && "\\" + entry->FileName + "\\" == wanted)
            return true;
    return false;
}

// Reads into m_reading and its companions and replaces the stored list only at the end, so each
// early exit keeps the previous entries. The lock is not held while the archiver runs, and readers
// are not kept waiting for it.
void TMultiArchiveFileSource::ReadArchive()
{
    const std::string& archiveName = GetArchiveFileName();
    TArchiveFileRecord record;
    const bool exists =
        ReadArchiveFileRecord(archiveName, record) && (record.attributes & kSystemDirectoryAttribute) == 0;
    // No archive at that path, or a folder there, is no error: a new source simply starts out
    // empty.
    if (!exists)
        return;
    // An archive that is there but does not open is no new, empty archive.
    if (!OpenSignatureReader(archiveName))
        throw EFileSourceException(rsMsgErrEOpen.Str());

    // Entries made here, not by the archiver, have no time of their own and take the archive's
    // last write time.
    const foundation::DateTimeFields archiveTime =
        foundation::DecodeDateTime(foundation::FileTimeToDateTime(record.lastWriteTime));
    const auto stamped = [&archiveTime](TArchiveItem& item)
    {
        item.Year = static_cast<uint16_t>(archiveTime.year);
        item.Month = static_cast<uint16_t>(archiveTime.month);
        item.Day = static_cast<uint16_t>(archiveTime.day);
        item.Hour = static_cast<uint16_t>(archiveTime.hour);
        item.Minute = static_cast<uint16_t>(archiveTime.minute);
        item.Second = static_cast<uint16_t>(archiveTime.second);
    };

    // A read that raised may have left some of these filled, and its remains must not mix with the
    // new listing.
    m_reading.clear();
    m_existingFolders.clear();
    m_existingOrder.clear();
    m_listedFolders.clear();
    m_refusedReading.clear();
    bool failed = false;
    // The archive appears as one entry named after it, "backup" for "backup.gz". Its packed size
    // is the archive's own size, and the -1 marks the unpacked size as unknown.
    if (m_archiver.Flags & kArchiverFlagHideArchive)
    {
        auto item = std::make_unique<TArchiveItem>();
        item->FileName = foundation::ExtractNameWithoutExt(archiveName);
        stamped(*item);
        item->Attributes = record.attributes;
        item->UnpSize = -1;
        item->PackSize = record.size;
        m_reading.push_back(std::move(item));
    }
    else if (!m_archiver.List.empty())
    {
        foundation::LogDebug("Get File List");
        m_outputParser->SetPassword(GetPassword());
        m_outputParser->Prepare();
        try
        {
            m_outputParser->Execute();
        }
        catch (const rtl::Exception& error)
        {
            m_reading.clear();
            throw EFileSourceException(rsMsgErrEOpen.Str() + ": " + error.Message());
        }
        {
            // The parser's password is kept for the next read. The block ends this lock at once,
            // and it is not held together with m_listLock.
            const std::lock_guard lock(m_passwordLock);
            m_password = m_outputParser->Password();
        }
        failed = m_outputParser->Failed();
        if (!m_refusedReading.empty())
            foundation::LogDebug("Entries left out of ", archiveName,
                                 " for their names: ", std::to_string(m_refusedReading.size()));
        // A failed listing that still gave entries is kept as far as it got. An empty one without
        // failure is taken as an empty archive, so both conditions are needed.
        if (failed && m_reading.empty())
        {
            m_existingFolders.clear();
            m_listedFolders.clear();
            throw EFileSourceException(rsMsgErrEOpen.Str());
        }
        // Archivers may list "a\b\c.txt" without listing "a" or "a\b"; such folders get entries
        // here, or they could not be opened. This waits until all entries are in, because a
        // folder's own entry may come after its contents.
        for (const std::string& folder : m_existingOrder)
        {
            if (m_listedFolders.count(folder))
                continue;
            auto item = std::make_unique<TArchiveItem>();
            item->FileName = folder;
            stamped(*item);
            item->Attributes = m_directoryAttribute;
            item->UnpSize = 0;
            item->PackSize = 0;
            m_reading.push_back(std::move(item));
        }
    }
    // Maps a folder to the positions of its direct children, with "" for the root. The positions
    // hold for m_reading as it stands now, so nothing may be added or reordered after this.
    std::unordered_map<std::string, std::vector<size_t>> byFolder;
    for (size_t i = 0; i < m_reading.size(); ++i)
        byFolder[std::string(ArchiveEntryFolder(m_reading[i]->FileName))].push_back(i);
    m_existingFolders.clear();
    m_existingOrder.clear();
    m_listedFolders.clear();
    // The list and the index change under one lock; a reader that saw only one of them new would
    // use wrong positions.
    const std::lock_guard lock(m_listLock);
    m_entries = std::move(m_reading);
    m_byFolder = std::move(byFolder);
    m_refused = std::move(m_refusedReading);
    // A moved-from container is valid but of unspecified content, so it is emptied explicitly for
    // the next read.
    m_reading.clear();
    m_refusedReading.clear();
}

void TMultiArchiveFileSource::AddEntry(std::unique_ptr<TArchiveItem> item)
{
    // Looked at before cleaning, because FileName is replaced by the cleaned name below. Both
    // slash kinds count, since this is still the archiver's spelling.
    const bool endsWithDelimiter =
        !item->FileName.empty() && (item->FileName.back() == '\\' || item->FileName.back() == '/');
    std::string cleaned;
    if (!CleanArchiveEntryName(item->FileName, cleaned))
    {
        // A name that cannot be cleaned is remembered for RefusedNames and goes no further, so it
        // creates no folders either.
        m_refusedReading.push_back(item->FileName);
        return;
    }
    item->FileName = std::move(cleaned);
    // For some archivers the closing delimiter is the only sign of a folder, so it is turned into
    // the attribute that FileIsDirectory looks for.
    if (endsWithDelimiter)
        item->Attributes |= m_directoryAttribute;
    if (FileIsDirectory(*item))
        m_listedFolders.emplace(item->FileName, true);
    // Notes each folder above the entry, innermost first: "a\b\c.txt" adds "a\b" and then "a".
    for (std::string_view folder = ArchiveEntryFolder(item->FileName); !folder.empty();
         folder = ArchiveEntryFolder(folder))
    {
        // A folder already known had its own parents added along with it, so the walk can stop.
        // After "a\b\c.txt", the entry "a\b\d.txt" ends at the first step.
        if (!m_existingFolders.emplace(std::string(folder), true).second)
            break;
        m_existingOrder.emplace_back(folder);
    }
    m_reading.push_back(std::move(item));
}

void TMultiArchiveFileSource::DoReload(const TPathsArray& paths)
{
    // A reload after an operation: an archive that no longer lists keeps the entries last read.
    try
    {
        ReadArchive();
    }
    catch (const rtl::Exception& error)
    {
        foundation::LogDebug("Reload of ", GetArchiveFileName(), ": ", error.Message());
    }
    // Runs whether or not the read succeeded, so the base class's part of a reload is not lost to
    // a listing error.
    TArchiveFileSource::DoReload(paths);
}

std::string TMultiArchiveFileSource::GetPassword() const
{
    const std::lock_guard lock(m_passwordLock);
    return m_password;
}

// Gives clones that belong to the caller and stay valid when a reload replaces the stored entries.
TArchiveItems TMultiArchiveFileSource::CopyArchiveEntries() const
{
    TArchiveItems copies;
    const std::lock_guard lock(m_listLock);
    copies.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        copies.push_back(entry->Clone());
    return copies;
}

std::vector<std::string> TMultiArchiveFileSource::RefusedNames() const
{
    const std::lock_guard lock(m_listLock);
    return m_refused;
}

// Returns clones of the direct children only, found through the index without a pass over all
// entries. "\a\b\" and "a\b" ask for the same folder, and an unknown folder gives an empty list.
TArchiveItems TMultiArchiveFileSource::EntriesIn(std::string_view folder) const
{
    TArchiveItems copies;
    const std::lock_guard lock(m_listLock);
    const auto found = m_byFolder.find(FolderKey(folder));
    if (found != m_byFolder.end())
        for (const size_t index : found->second)
            copies.push_back(m_entries[index]->Clone());
    return copies;
}

void TMultiArchiveFileSource::FillAndCount(const std::string& fileMask, const TFiles& files, bool countDirectories,
                                           std::unique_ptr<TFiles>& newFiles, int64_t& filesCount,
                                           int64_t& filesSize) const
{
    filesCount = 0;
    filesSize = 0;
    newFiles = std::make_unique<TFiles>(files.GetPath());
    std::unique_ptr<foundation::TMaskList> masks;
    // An empty mask, "*" and "*.*" all mean everything, so no mask list is built and names without
    // a dot pass.
    if (!fileMask.empty() && fileMask != "*.*" && fileMask != "*")
        masks = std::make_unique<foundation::TMaskList>(fileMask, ";", 0);
    // The selection by name: an entry is taken once for each selected item of its own name and once
    // for each selected folder above it, so a large selection costs a look-up per folder level.
    std::unordered_map<std::string, int> sameName, folderAbove;
    for (const TFile* file : files)
    {
        const std::string key = FolderKey(file->GetFullPath());
        ++sameName[key];
        // A selected folder is entered in both maps: sameName takes its own entry, folderAbove
        // takes whatever lies below it.
        if (file->IsDirectory())
            ++folderAbove[key];
    }
    // The root has the key "", which the walk over an entry's parent folders never produces. Its
    // count is therefore the starting value for every entry.
    const auto rootFolders = folderAbove.find(std::string());
    const int belowRoot = rootFolders == folderAbove.end() ? 0 : rootFolders->second;
    const std::lock_guard lock(m_listLock);
    for (const auto& entry : m_entries)
    {
        const std::string& name = entry->FileName;
        if (masks)
        {
            const size_t slash = name.rfind('\\');
            // Only the last part of the name is matched. Folder entries are filtered in the same
            // way, while the contents of a folder that fails are still judged by their own names.
            if (!masks->Matches(slash == std::string::npos ? name : name.substr(slash + 1)))
                continue;
        }
        // With the folder "a" and the file "a\b.txt" both selected, the entry "a\b.txt" counts 1
        // for its name and 1 for the folder, and is added twice. An entry that nothing selects
        // stays at 0.
        int takes = belowRoot;
        if (const auto found = sameName.find(name); found != sameName.end())
            takes += found->second;
        // Looks up each parent folder of the name: "a" and then "a\b" for "a\b\c.txt". The walk is
        // skipped when no folder was selected.
        for (size_t slash = name.find('\\'); slash != std::string::npos && !folderAbove.empty();
             slash = name.find('\\', slash + 1))
            if (const auto found = folderAbove.find(name.substr(0, slash)); found != folderAbove.end())
                takes += found->second;
        const bool directory = FileIsDirectory(*entry);
        for (int take = 0; take < takes; ++take)
        {
            // countDirectories affects the count alone; a folder is added to newFiles in either
            // case.
            if (directory)
                filesCount += countDirectories ? 1 : 0;
            else
            {
                ++filesCount;
                // An unknown size of -1 must not lower the sum.
                if (entry->UnpSize >= 0)
                    filesSize += entry->UnpSize;
            }
            // The path is the entry's own folder as the archive names it, without a leading
            // backslash, and not the folder being viewed.
            newFiles->Add(
                CreateFileFromArchiveItem(std::string(ArchiveEntryFolder(name)), *entry, m_archiver.FormMode));
        }
    }
}

// Adds to `statistics` without resetting it, so several selected folders can be summed by repeated
// calls. The folder itself is not counted, only what lies below it at any depth.
void TMultiArchiveFileSource::CountBelow(std::string_view folder,
                                         TFileSourceCalcStatisticsOperationStatistics& statistics) const
{
    const std::string key = FolderKey(folder);
    const std::lock_guard lock(m_listLock);
    for (const auto& entry : m_entries)
    {
        if (!LiesBelow(key, entry->FileName))
            continue;
        if (FileIsDirectory(*entry))
            ++statistics.Directories;
        else if (FileIsLink(*entry))
            ++statistics.Links;
        else
        {
            ++statistics.Files;
            if (entry->UnpSize >= 0)
                statistics.Size += entry->UnpSize;
        }
        rtl::TDateTime time = 0;
        // An entry without a valid date leaves the oldest and newest times as they are.
        if (ArchiveItemTime(*entry, time))
            Widen(statistics, time);
    }
}

std::unique_ptr<TFileSourceOperation> TMultiArchiveFileSource::CreateListOperation(std::string_view path)
{
    return std::make_unique<TMultiArchiveListOperation>(IFileSourceRef(this), path);
}

std::unique_ptr<TFileSourceOperation> TMultiArchiveFileSource::CreateExecuteOperation(const TFile& file,
                                                                                      std::string_view currentPath,
                                                                                      std::string_view verb)
{
    return std::make_unique<TMultiArchiveExecuteOperation>(IFileSourceRef(this), file.Clone(), currentPath, verb);
}

std::unique_ptr<TFileSourceOperation> TMultiArchiveFileSource::CreateCalcStatisticsOperation(const TFiles& files)
{
    return std::make_unique<TMultiArchiveCalcStatisticsOperation>(IFileSourceRef(this), files.Clone());
}

TMultiArchiveListOperation::TMultiArchiveListOperation(const IFileSourceRef& source, std::string_view path)
    : TFileSourceListOperation(source, path)
{
}

void TMultiArchiveListOperation::MainExecute()
{
    auto& source = MultiArchiveSourceOf(GetFileSource());
    const std::string path = WithTrailingBackslash(m_path);
    m_files = std::make_unique<TFiles>(path);
    // Must come before EntriesIn, or an archive changed on disk would be shown with its old
    // entries. If the new read fails, DoReload logs that and the old entries are listed.
    if (source.ArchiveFileChanged())
        source.ReloadPath(path);
    // The root of the archive gets no ".." from here, as there is no folder above it inside the
    // archive.
    if (!source.IsPathAtRoot(path))
    {
        std::unique_ptr<TFile> up = TArchiveFileSource::CreateFile(path);
        up->SetName("..");
        up->SetAttributes(kSystemDirectoryAttribute);
        m_files->Add(std::move(up));
    }
    const uint32_t formMode = source.GetArchiverItem().FormMode;
    // EntriesIn returns copies, so m_listLock is not held while the loop runs and checks the
    // operation's state.
    for (const auto& entry : source.EntriesIn(path))
    {
        CheckOperationState();
        m_files->Add(TMultiArchiveFileSource::CreateFileFromArchiveItem(path, *entry, formMode));
    }
}

TMultiArchiveCalcStatisticsOperation::TMultiArchiveCalcStatisticsOperation(const IFileSourceRef& source,
                                                                           std::unique_ptr<TFiles> files)
    : TFileSourceCalcStatisticsOperation(source, std::move(files))
{
}

void TMultiArchiveCalcStatisticsOperation::MainExecute()
{
    const TMultiArchiveFileSource& source = MultiArchiveSourceOf(GetFileSource());
    // Folder contents are counted from the entries already in memory; the archiver is not started
    // for this.
    CountArchiveSelection(*this, [&source](std::string_view folder, TStatistics& statistics)
                          { source.CountBelow(folder, statistics); });
}

void TMultiArchiveExecuteOperation::MainExecute()
{
    ExecuteResult = ArchiveEntryExecuteResult(GetFileSource(), ExecutableFile(), Verb());
}

bool MultiArchiveBackEndRegistered() noexcept
{
    return s_registered;
}

void RegisterMultiArchiveBackEnd()
{
    // Nothing in this code sets the flag back, so once registered the back end is reported as such
    // from then on.
    s_registered = true;
    // CheckAddonByName is handed over as the test for archive names, so recognising one needs no
    // source to be created.
    RegisterArchiveBackEnd(ArchiveBackEndOf<TMultiArchiveFileSource, &TMultiArchiveFileSource::CheckAddonByName>());
}

} // namespace filesources
