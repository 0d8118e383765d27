/*
 * Shows a tree of files as one virtual list and leaves the work on those files to the underlying
 * source that owns them. AddList installs the tree and the source together and moves the event
 * listener over to the new source. A change event from that source leads through Reload to
 * DoReload, which prunes vanished entries. A listing runs as TMultiListListOperation, which walks
 * the same tree and clones what it finds, so both sides take m_fileListLock. Until AddList has
 * supplied a source, queries give empty, false or base-class answers and the forwarding Create
 * methods return null.
 */
#include "filesources/MultiListFileSource.h"

#include "filesources/FileProperty.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace filesources
{

namespace
{

// An operation is offered only if it stands here and the underlying source supports it too; one
// left out of this table is not reported by GetOperationsTypes whatever that source can do.
constexpr TFileSourceOperationType kForwardedOperations[] = {
    fsoCopyOut, fsoDelete, fsoWipe, fsoCalcChecksum, fsoCalcStatistics, fsoSetFileProperty, fsoExecute, fsoTestArchive,
};

// Compares byte by byte under the current C locale, so "Docs" equals "DOCS". The sizes are
// compared first because std::equal reads as many bytes from b as a has.
bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  // std::tolower is undefined for negative values,
                                                  // which a plain char can hold for bytes above 127,
                                                  // hence the cast.
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

} // namespace

TMultiListFileSource::TMultiListFileSource()
    : TMultiListFileSource("TMultiListFileSource")
{
}

// Starting with an empty node, and replacing it only with another node in AddList, keeps
// m_fileList non-null, so DoReload can dereference it unchecked.
TMultiListFileSource::TMultiListFileSource(std::string className)
    : TFileSource(std::move(className))
    , m_fileList(std::make_unique<TFileTreeNode>())
{
}

// The listener holds a bare pointer to this object, so it has to be withdrawn before the object
// goes.
TMultiListFileSource::~TMultiListFileSource()
{
    if (m_fileSource)
        m_fileSource->RemoveEventListener(Listener());
}

// Builds a new value on each call. Removal still works, because TMethod compares the object and
// the thunk, and both are the same each time.
TFileSourceEventListener TMultiListFileSource::Listener() noexcept
{
    return TFileSourceEventListener::Bind<&TMultiListFileSource::SourceEventHandler>(this);
}

TFilePropertiesTypes TMultiListFileSource::GetSupportedFileProperties() const
{
    return m_fileSource ? m_fileSource->GetSupportedFileProperties() : TFileSource::GetSupportedFileProperties();
}

TFilePropertiesTypes TMultiListFileSource::GetRetrievableFileProperties() const
{
    return m_fileSource ? m_fileSource->GetRetrievableFileProperties() : TFilePropertiesTypes{};
}

// Listing needs only the tree, so it is offered even without an underlying source; the rest is the
// intersection of kForwardedOperations with what that source reports.
TFileSourceOperationTypes TMultiListFileSource::GetOperationsTypes() const
{
    TFileSourceOperationTypes result{fsoList};
    if (m_fileSource)
    {
        const TFileSourceOperationTypes underlying = m_fileSource->GetOperationsTypes();
        for (TFileSourceOperationType type : kForwardedOperations)
        {
            if (underlying.Contains(type))
                result.Include(type);
        }
    }
    return result;
}

TFileSourceProperties TMultiListFileSource::GetProperties() const
{
    return m_fileSource ? m_fileSource->GetProperties() : TFileSourceProperties{};
}

bool TMultiListFileSource::CanRetrieveProperties(const TFile& file, const TFilePropertiesTypes& types) const
{
    return m_fileSource && m_fileSource->CanRetrieveProperties(file, types);
}

void TMultiListFileSource::RetrieveProperties(TFile& file, const TFilePropertiesTypes& types,
                                              const std::vector<std::string>& variantNames)
{
    if (m_fileSource)
        m_fileSource->RetrieveProperties(file, types, variantNames);
}

// The operation gets this source and not the underlying one, since only this one holds the tree to
// be listed.
std::unique_ptr<TFileSourceOperation> TMultiListFileSource::CreateListOperation(std::string_view path)
{
    return std::make_unique<TMultiListListOperation>(IFileSourceRef(this), path);
}

// The files go on unchanged, so they must carry paths that the underlying source understands. Null
// means that there is no such source, or that it gave no operation itself.
std::unique_ptr<TFileSourceOperation> TMultiListFileSource::CreateCopyOutOperation(
    const IFileSourceRef& targetFileSource, const TFiles& sourceFiles, std::string_view targetPath)
{
    return m_fileSource ? m_fileSource->CreateCopyOutOperation(targetFileSource, sourceFiles, targetPath) : nullptr;
}

std::unique_ptr<TFileSourceOperation> TMultiListFileSource::CreateMoveOperation(const TFiles& sourceFiles,
                                                                                std::string_view targetPath)
{
    return m_fileSource ? m_fileSource->CreateMoveOperation(sourceFiles, targetPath) : nullptr;
}

std::unique_ptr<TFileSourceOperation> TMultiListFileSource::CreateDeleteOperation(const TFiles& files)
{
    return m_fileSource ? m_fileSource->CreateDeleteOperation(files) : nullptr;
}

std::unique_ptr<TFileSourceOperation> TMultiListFileSource::CreateWipeOperation(const TFiles& files)
{
    return m_fileSource ? m_fileSource->CreateWipeOperation(files) : nullptr;
}

std::unique_ptr<TFileSourceOperation> TMultiListFileSource::CreateExecuteOperation(const TFile& executableFile,
                                                                                   std::string_view,
                                                                                   std::string_view verb)
{
    return m_fileSource ? m_fileSource->CreateExecuteOperation(executableFile, executableFile.GetPath(), verb)
                        : nullptr;
}

std::unique_ptr<TFileSourceOperation> TMultiListFileSource::CreateTestArchiveOperation(const TFiles& sourceFiles)
{
    return m_fileSource ? m_fileSource->CreateTestArchiveOperation(sourceFiles) : nullptr;
}

std::unique_ptr<TFileSourceOperation> TMultiListFileSource::CreateCalcChecksumOperation(const TFiles& files,
                                                                                        std::string_view targetPath,
                                                                                        std::string_view targetMask)
{
    return m_fileSource ? m_fileSource->CreateCalcChecksumOperation(files, targetPath, targetMask) : nullptr;
}

std::unique_ptr<TFileSourceOperation> TMultiListFileSource::CreateCalcStatisticsOperation(const TFiles& files)
{
    return m_fileSource ? m_fileSource->CreateCalcStatisticsOperation(files) : nullptr;
}

std::unique_ptr<TFileSourceOperation> TMultiListFileSource::CreateSetFilePropertyOperation(
    const TFiles& targetFiles, const TFileProperties& newProperties)
{
    return m_fileSource ? m_fileSource->CreateSetFilePropertyOperation(targetFiles, newProperties) : nullptr;
}

bool TMultiListFileSource::CreateDirectory(std::string_view path)
{
    return m_fileSource && m_fileSource->CreateDirectory(path);
}

bool TMultiListFileSource::FileSystemEntryExists(std::string_view path)
{
    return m_fileSource && m_fileSource->FileSystemEntryExists(path);
}

// A null fileList installs an empty tree. Calling this again replaces the former tree and source;
// nothing is merged.
void TMultiListFileSource::AddList(std::unique_ptr<TFileTreeNode>& fileList, IFileSourceRef fileSource)
{
    // The listener must leave the old source while m_fileSource still points to it; after the
    // assignment below there would be no way to reach it.
    if (m_fileSource)
        m_fileSource->RemoveEventListener(Listener());
    {
        std::lock_guard lock(m_fileListLock);
        // The old tree is destroyed inside this assignment, thus under the lock, so a listing that
        // is walking it finishes first.
        m_fileList = fileList ? std::move(fileList) : std::make_unique<TFileTreeNode>();
    }
    fileList.reset();
    m_fileSource = std::move(fileSource);
    if (m_fileSource)
        m_fileSource->AddEventListener(Listener());
}

// Events of other types are ignored; the listener stays registered for them all the same.
void TMultiListFileSource::SourceEventHandler(const TFileSourceEventParams& params)
{
    if (params.EventType == 0)
        Reload(params.Paths);
}

// The paths are ignored and the whole tree is checked. The lock is taken here and not in Prune,
// which calls itself: std::mutex cannot be locked twice by one thread.
void TMultiListFileSource::DoReload(const TPathsArray&)
{
    if (!m_fileSource)
        return;
    std::lock_guard lock(m_fileListLock);
    Prune(*m_fileList);
}

// Needs a non-null m_fileSource and a held m_fileListLock. A node without a file is dropped like
// one whose file has vanished, and the children of a dropped node are not checked.
void TMultiListFileSource::Prune(TFileTreeNode& node)
{
    // Running backwards keeps the remaining indexes valid: if node 1 of 0 to 2 is removed, the
    // former node 2 moves to 1, but it has been visited already.
    for (int i = node.GetSubNodesCount() - 1; i >= 0; --i)
    {
        TFileTreeNode* subNode = node.GetSubNode(i);
        if (subNode->GetFile() == nullptr || !m_fileSource->FileSystemEntryExists(subNode->GetFile()->GetFullPath()))
            node.RemoveSubNode(i);
        else
            Prune(*subNode);
    }
}

// The cast gives null for a source that is no multi-list source, and MainExecute then stops after
// the ".." entry. It has to be dynamic because IFileSource is a virtual base.
TMultiListListOperation::TMultiListListOperation(const IFileSourceRef& fileSource, std::string_view path)
    : TFileSourceListOperation(fileSource, path)
    , m_multiListSource(dynamic_cast<IMultiListFileSource*>(fileSource.Get()))
{
    m_files = std::make_unique<TFiles>(path);
}

// Adds ".." below the root, follows the path down the tree and lists the children of the node it
// ends at. A path that leads nowhere is no error: the list just keeps what it has so far.
void TMultiListListOperation::MainExecute()
{
    m_files->Clear();
    const IFileSourceRef& source = GetFileSource();
    if (!source->IsPathAtRoot(m_path))
    {
        auto parent = source->CreateFileObject(m_path);
        parent->SetName("..");
        if (parent->GetAttributesProperty() != nullptr)
            parent->SetAttributes(16);
        m_files->Add(std::move(parent));
    }
    if (m_multiListSource == nullptr)
        return;

    // Below the root the path names a node by the file names on the way down.
    const std::string root = source->GetCurrentRootDir();
    std::string_view rest(m_path);
    if (rest.size() < root.size() || !SameTextIgnoringCase(rest.substr(0, root.size()), root))
        return;
    rest.remove_prefix(root.size());

    std::vector<std::unique_ptr<TFile>> copies;
    {
        // The copies are taken under the lock; a paused listing must not hold up a reload.
        std::lock_guard lock(m_multiListSource->GetFileListLock());
        const TFileTreeNode* node = m_multiListSource->GetFileList();
        while (node != nullptr && !rest.empty())
        {
            // With "Docs\Sub" left, the first round takes "Docs" and leaves "Sub"; the second
            // finds no separator, takes "Sub" and leaves nothing, which ends the loop. Doubled
            // separators yield an empty name and are skipped.
            const size_t separator = rest.find('\\');
            const std::string_view name = rest.substr(0, separator);
            rest = separator == std::string_view::npos ? std::string_view() : rest.substr(separator + 1);
            if (name.empty())
                continue;
            const TFileTreeNode* found = nullptr;
            // The search stops at the first child with a matching name, so of several children
            // with equal names the path leads to the first.
            for (int i = 0; i < node->GetSubNodesCount() && found == nullptr; ++i)
            {
                const TFileTreeNode* subNode = node->GetSubNode(i);
                if (subNode->GetFile() != nullptr && SameTextIgnoringCase(subNode->GetFile()->GetName(), name))
                    found = subNode;
            }
            node = found;
        }
        if (node == nullptr)
            return;
        for (int i = 0; i < node->GetSubNodesCount(); ++i)
        {
            // Clones are needed because a reload may delete the nodes and their files as soon as
            // the lock is released.
            if (const TFile* file = node->GetSubNode(i)->GetFile())
                copies.push_back(file->Clone());
        }
    }
    for (auto& file : copies)
    {
        CheckOperationState();
        m_files->Add(std::move(file));
    }
}

} // namespace filesources
