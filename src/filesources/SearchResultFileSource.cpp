/*
 * Lists a stored file tree flat at one root and passes questions about the files to the source
 * underneath. The list operation clones the tree's files under the list lock and fills its result
 * after releasing it. The processor puts the underlying source in place of the search result
 * before a move is decided. The flat view reuses all this and changes only how paths and the root
 * are treated.
 */
#include "filesources/SearchResultFileSource.h"

#include "filesources/FileProperty.h"
#include "filesources/Services.h"

#include <vector>

namespace filesources
{

namespace
{

const TResourceString rssearchresult{"ulng.rssearchresult", "Search result"};

TSearchResultFileSourceProcessor& SearchResultProcessor()
{
    // Built on the first call and shared by every search result and flat view, so it must keep no
    // state of a single source. Callers of GetProcessor do not own it.
    static TSearchResultFileSourceProcessor s_processor;
    return s_processor;
}

// Appends a clone of each file below the node, a parent before its children: a root holding A
// (with A1 and A2) and B gives A, A1, A2, B. The file of the starting node itself is not copied. A
// subnode without a file adds nothing, but its children are still visited.
void CopyTree(const TFileTreeNode& node, std::vector<std::unique_ptr<TFile>>& copies)
{
    for (int i = 0; i < node.GetSubNodesCount(); ++i)
    {
        const TFileTreeNode* subNode = node.GetSubNode(i);
        if (const TFile* file = subNode->GetFile())
            copies.push_back(file->Clone());
        CopyTree(*subNode, copies);
    }
}

} // namespace

TSearchResultFileSource::TSearchResultFileSource()
    : TSearchResultFileSource("TSearchResultFileSource")
{
}

TSearchResultFileSource::TSearchResultFileSource(std::string className)
    : TMultiListFileSource(std::move(className))
{
}

bool TSearchResultFileSource::SetCurrentWorkingDirectory(std::string_view path)
{
    return IsPathAtRoot(path);
}

TFileSourceProcessor* TSearchResultFileSource::GetProcessor() const
{
    return &SearchResultProcessor();
}

TFileSourceProperties TSearchResultFileSource::GetProperties() const
{
    TFileSourceProperties properties = TMultiListFileSource::GetProperties();
    properties.Exclude(fspListFlatView);
    properties.Exclude(fspTopLevel);
    // GetLocalName reads this flag when one search result lies over another, and then asks the
    // inner source instead of taking the file's full path.
    if (properties.Contains(fspDirectAccess))
        properties.Include(fspLinksToLocalFiles);
    return properties;
}

std::unique_ptr<TFile> TSearchResultFileSource::CreateFileObject(std::string_view path) const
{
    auto file = std::make_unique<TFile>(path);
    file->SetAttributesProperty(std::make_unique<TNtfsFileAttributesProperty>(0));
    file->SetSizeProperty(std::make_unique<TFileSizeProperty>(0));
    file->SetModificationTimeProperty(std::make_unique<TFileModificationDateTimeProperty>());
    file->SetCreationTimeProperty(std::make_unique<TFileCreationDateTimeProperty>());
    file->SetLastAccessTimeProperty(std::make_unique<TFileLastAccessDateTimeProperty>());
    file->SetLinkProperty(std::make_unique<TFileLinkProperty>());
    file->SetOwnerProperty(std::make_unique<TFileOwnerProperty>());
    file->SetTypeProperty(std::make_unique<TFileTypeProperty>());
    file->SetCommentProperty(std::make_unique<TFileCommentProperty>());
    return file;
}

std::unique_ptr<TFileSourceOperation> TSearchResultFileSource::CreateListOperation(std::string_view path)
{
    return std::make_unique<TSearchResultListOperation>(IFileSourceRef(this), path);
}

std::string TSearchResultFileSource::GetRootDir(std::string_view) const
{
    return "\\\\\\" + LoadResString(rssearchresult) + "\\";
}

bool TSearchResultFileSource::GetLocalName(const TFile& file, std::string& localPath) const
{
    const IFileSourceRef source = GetFileSource();
    if (!source)
        return false;
    const TFileSourceProperties properties = source->GetProperties();
    // Tested before direct access, because a search result over a direct-access source reports
    // both flags and must be asked itself.
    if (properties.Contains(fspLinksToLocalFiles))
        return source->GetLocalName(file, localPath);
    // A file of a source without direct access (an archive, a plug-in) has no local name.
    if (!properties.Contains(fspDirectAccess))
        return false;
    localPath = file.GetFullPath();
    return true;
}

TFlatViewFileSource::TFlatViewFileSource()
    : TSearchResultFileSource("TFlatViewFileSource")
{
}

std::string TFlatViewFileSource::GetRootDir(std::string_view path) const
{
    const IFileSourceRef source = GetFileSource();
    // Without an underlying source the call goes past the parent class to TFileSource, so a flat
    // view does not take the search result's root name.
    return source ? source->GetRootDir(path) : TFileSource::GetRootDir(path);
}

TSearchResultListOperation::TSearchResultListOperation(const IFileSourceRef& fileSource, std::string_view path)
    : TFileSourceListOperation(fileSource, path)
    , m_searchResultSource(dynamic_cast<ISearchResultFileSource*>(fileSource.Get()))
{
    // MainExecute clears this list without a null test, so it has to exist before the operation
    // runs.
    m_files = std::make_unique<TFiles>(path);
    // The files are in the tree already: listing never waits for the real source's connection.
    SetNeedsConnection(false);
}

void TSearchResultListOperation::MainExecute()
{
    // Cleared before the checks, so that a source of another kind or a path off the root ends with
    // an empty list, not an old one.
    m_files->Clear();
    if (m_searchResultSource == nullptr || !GetFileSource()->IsPathAtRoot(m_path))
        return;
    // Declared outside the locked block so that the clones outlive the lock; those not yet moved
    // into the list are freed with the vector if the loop is left early.
    std::vector<std::unique_ptr<TFile>> copies;
    {
        // The copies are taken under the lock; a paused listing must not hold up a reload.
        std::lock_guard lock(m_searchResultSource->GetFileListLock());
        if (const TFileTreeNode* root = m_searchResultSource->GetFileList())
            CopyTree(*root, copies);
    }
    for (auto& file : copies)
    {
        CheckOperationState();
        m_files->Add(std::move(file));
    }
}

void TSearchResultFileSourceProcessor::ConsultBeforeOperate(TFileSourceConsultParams& params)
{
    if (params.OperationType == fsoMove && params.Side == 0)
    {
        if (auto* searchResult = dynamic_cast<ISearchResultFileSource*>(params.SourceFileSource.Get()))
        {
            // The new reference is held before the old one is replaced. The assignment may release
            // the search result, so searchResult must not be used after it.
            if (IFileSourceRef underlying = searchResult->GetFileSource())
                params.SourceFileSource = std::move(underlying);
        }
    }
    // Runs for every operation, and after the replacement, so that the default decision sees the
    // underlying source.
    TDefaultFileSourceProcessor::ConsultBeforeOperate(params);
}

} // namespace filesources
