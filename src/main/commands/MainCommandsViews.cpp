// The main window's commands that change how a panel shows its source (brief, columns and thumbnails
// views, the separate tree, the flat views) and in what order (sorting).
#include "filesources/FileProperty.h"
#include "filesources/MultiListFileSource.h"
#include "filesources/filesystem/FileSystemEntries.h"
#include "foundation/PathUtils.h"
#include "main/commands/MainCommands.h"
#include "platform/rtl/StringList.h"

namespace commands
{
namespace
{

std::string WithDelimiter(std::string path)
{
    if (!path.empty() && !path.ends_with('\\'))
        path += '\\';
    return path;
}

// The folder a directory link leads to as a full path; a relative target counts from the link's folder.
std::string LinkTargetFolder(const filesources::TFile& link)
{
    const filesources::TFileLinkProperty* property = link.GetLinkProperty();
    if (property == nullptr || property->GetLinkTo().empty())
        return {};
    const std::string& target = property->GetLinkTo();
    if (foundation::ClassifyPath(target) != foundation::PathKind::Absolute)
        return WithDelimiter(foundation::ResolveDotSegments(link.GetPath() + target));
    return WithDelimiter(foundation::ResolveDotSegments(target));
}

// The flat list of the files below a folder of `source`, listed level by level. A directory link
// that leads back into the folders being listed would recurse without end: it is listed as an entry
// of its own instead of being entered.
class TSelectionFlattener
{
public:
    TSelectionFlattener(filesources::IFileSource& source, filesources::TFileTreeNode& tree)
        : m_source(source)
        , m_tree(tree)
    {
    }

    // A selected file, also a link of any kind, stands for itself; a selected directory for the files below it.
    void AddFile(const filesources::TFile& file)
    {
        if (!file.IsNameValid())
            return;
        if (!file.IsDirectory() || file.IsLink())
        {
            m_tree.AddSubNode(file.Clone());
            return;
        }
        const std::string folder = WithDelimiter(file.GetFullPath());
        ListFolder(folder, folder);
    }

private:
    void ListFolder(const std::string& folder, const std::string& realFolder)
    {
        const std::unique_ptr<filesources::TFiles> files = m_source.GetFiles(folder);
        if (!files)
            return;
        m_guard.Enter(realFolder);
        for (int i = 0; i < files->GetCount(); ++i)
        {
            const filesources::TFile& file = *(*files)[i];
            if (file.GetName() == "." || !file.IsNameValid())
                continue;
            if (!file.IsDirectory() && !file.IsLinkToDirectory())
            {
                m_tree.AddSubNode(file.Clone());
                continue;
            }
            const std::string subFolder = WithDelimiter(file.GetFullPath());
            if (!file.IsLink())
            {
                ListFolder(subFolder, realFolder + file.GetName() + "\\");
                continue;
            }
            const std::string target = LinkTargetFolder(file);
            if (m_guard.LeadsBack(target))
                m_tree.AddSubNode(file.Clone());
            else
                ListFolder(subFolder, target.empty() ? realFolder + file.GetName() + "\\" : target);
        }
        m_guard.Leave();
    }

    filesources::IFileSource& m_source;
    filesources::TFileTreeNode& m_tree;
    filesources::TFlatViewGuard m_guard;
};

} // namespace

IMainFileView* TMainCommands::FrameOfSide(TPanelSide side)
{
    switch (side)
    {
    case TPanelSide::Left:
        return m_mainWindow.FrameLeft();
    case TPanelSide::Right:
        return m_mainWindow.FrameRight();
    case TPanelSide::Inactive:
        return &m_mainWindow.NotActiveFrame();
    case TPanelSide::Active:
        break;
    }
    return &m_mainWindow.ActiveFrame();
}

IMainNotebook* TMainCommands::NotebookOfSide(TPanelSide side)
{
    switch (side)
    {
    case TPanelSide::Left:
        return m_mainWindow.LeftNotebook();
    case TPanelSide::Right:
        return m_mainWindow.RightNotebook();
    case TPanelSide::Inactive:
        return m_mainWindow.NotActiveNotebook();
    case TPanelSide::Active:
        break;
    }
    return m_mainWindow.ActiveNotebook();
}

void TMainCommands::FocusActiveFrame()
{
    IMainFileView& active = m_mainWindow.ActiveFrame();
    if (active.CanFocus())
        active.SetFocus();
}

void TMainCommands::SetViewKind(TPanelSide side, TFileViewKind kind, std::string_view columnSet, bool focus)
{
    IMainNotebook* notebook = NotebookOfSide(side);
    IMainFileViewPage* page = notebook != nullptr ? notebook->ActivePage() : nullptr;
    const IMainFileView* view = page != nullptr ? page->FileView() : nullptr;
    if (view == nullptr)
        return;
    // The page frees the view it held: nothing of it is used after this.
    page->SetFileViewCloneAs(*view, kind, columnSet);
    if (focus)
        FocusActiveFrame();
}

void TMainCommands::ShowColumnsView(TPanelSide side, const TCommandParams& params, bool focus)
{
    std::string columnSet;
    for (const std::string& param : params)
        GetParamValue(param, "columnset", columnSet);
    IMainFileView* view = FrameOfSide(side);
    if (view == nullptr)
        return;
    if (view->ViewKind() == TFileViewKind::Columns)
    {
        view->SetColumnSet(columnSet);
        return;
    }
    SetViewKind(side, TFileViewKind::Columns, columnSet, focus);
}

void TMainCommands::ToggleThumbnails(TPanelSide side)
{
    IMainNotebook* notebook = NotebookOfSide(side);
    IMainFileViewPage* page = notebook != nullptr ? notebook->ActivePage() : nullptr;
    const IMainFileView* view = page != nullptr ? page->FileView() : nullptr;
    if (view == nullptr)
        return;
    const TFileViewKind kind = view->ViewKind();
    if (kind != TFileViewKind::Thumbnails)
    {
        page->SetBackupViewKind(kind);
        if (kind == TFileViewKind::Columns)
            page->SetBackupColumnSet(view->ColumnSetName());
        page->SetFileViewCloneAs(*view, TFileViewKind::Thumbnails, {});
    }
    else
    {
        const TFileViewKind backup = page->BackupViewKind();
        // A page restored as thumbnails remembers nothing to go back to: the columns view with its
        // default set is the usual view.
        if (backup == TFileViewKind::Columns)
            page->SetFileViewCloneAs(*view, TFileViewKind::Columns, page->BackupColumnSet());
        else if (backup == TFileViewKind::None || backup == TFileViewKind::Thumbnails)
            page->SetFileViewCloneAs(*view, TFileViewKind::Columns, {});
        else
            page->SetFileViewCloneAs(*view, backup, {});
    }
    FocusActiveFrame();
}

void TMainCommands::cm_BriefView(const TCommandParams&)
{
    SetViewKind(TPanelSide::Active, TFileViewKind::Brief, {}, true);
}

void TMainCommands::cm_LeftBriefView(const TCommandParams&)
{
    SetViewKind(TPanelSide::Left, TFileViewKind::Brief, {}, false);
}

void TMainCommands::cm_RightBriefView(const TCommandParams&)
{
    SetViewKind(TPanelSide::Right, TFileViewKind::Brief, {}, false);
}

void TMainCommands::cm_ColumnsView(const TCommandParams& params)
{
    ShowColumnsView(TPanelSide::Active, params, true);
}

void TMainCommands::cm_LeftColumnsView(const TCommandParams& params)
{
    ShowColumnsView(TPanelSide::Left, params, false);
}

void TMainCommands::cm_RightColumnsView(const TCommandParams& params)
{
    ShowColumnsView(TPanelSide::Right, params, false);
}

void TMainCommands::cm_ThumbnailsView(const TCommandParams&)
{
    ToggleThumbnails(TPanelSide::Active);
}

void TMainCommands::cm_LeftThumbView(const TCommandParams&)
{
    ToggleThumbnails(TPanelSide::Left);
}

void TMainCommands::cm_RightThumbView(const TCommandParams&)
{
    ToggleThumbnails(TPanelSide::Right);
}

void TMainCommands::cm_TreeView(const TCommandParams&)
{
    const bool separateTree = !m_mainWindow.SeparateTreeSetting();
    m_mainWindow.StoreSeparateTreeSetting(separateTree);
    m_mainWindow.DisableAutoLayout();
    m_mainWindow.UpdateTreePanelVisibility();
    IMainFileView& active = m_mainWindow.ActiveFrame();
    if (active.GetFileSource()->GetProperties().Contains(filesources::fspDirectAccess))
        m_mainWindow.SyncTreeWithPath(active.GetCurrentPath());
    m_mainWindow.RelayoutPanels();
    m_mainWindow.EnableAutoLayout();
}

void TMainCommands::cm_FocusTreeView(const TCommandParams&)
{
    if (!m_mainWindow.IsTreePanelShown())
        return;
    IMainFileView& active = m_mainWindow.ActiveFrame();
    if (active.Focused())
        m_mainWindow.FocusTreeView();
    else if (active.CanFocus())
        active.SetFocus();
}

void TMainCommands::cm_FlatView(const TCommandParams& params)
{
    IMainFileView* view = FrameOfSide(ReadSideParam(params));
    if (view == nullptr)
        return;
    if (!view->GetFileSource()->GetProperties().Contains(filesources::fspListFlatView))
    {
        m_mainWindow.MsgWarning(rsMsgErrNotSupported.Text());
        return;
    }
    const bool flat = !view->FlatView();
    view->SetFlatView(flat);
    if (!flat)
    {
        const std::unique_ptr<filesources::TFile> file = view->CloneActiveFile();
        if (file && file->IsNameValid() && rtl::CompareText(file->GetPath(), view->GetCurrentPath()) != 0)
        {
            view->SetCurrentPath(file->GetPath());
            view->SetActiveFile(file->GetName());
        }
    }
    view->Reload();
}

void TMainCommands::cm_LeftFlatView(const TCommandParams&)
{
    cm_FlatView({"side=left"});
}

void TMainCommands::cm_RightFlatView(const TCommandParams&)
{
    cm_FlatView({"side=right"});
}

void TMainCommands::cm_FlatViewSel(const TCommandParams&)
{
    using namespace filesources;
    IMainFileView& view = m_mainWindow.ActiveFrame();
    const IFileSourceRef fileSource = view.GetFileSource();
    if (view.FlatView())
    {
        view.SetFlatView(false);
        if (IsMultiListFileSource(fileSource) || m_mainWindow.IsMultiList(fileSource))
            view.ChangePathToParent(true);
        else
            view.Reload();
        return;
    }
    auto tree = std::make_unique<TFileTreeNode>();
    if (const std::unique_ptr<TFiles> selected = view.CloneSelectedFiles())
    {
        TSelectionFlattener flattener(*fileSource, *tree);
        for (int i = 0; i < selected->GetCount(); ++i)
            flattener.AddFile(*(*selected)[i]);
    }
    rtl::RefPtr<TMultiListFileSource> multiList(new TMultiListFileSource());
    multiList->AddList(tree, fileSource);
    view.AddFileSource(IFileSourceRef(multiList), view.GetCurrentPath());
    view.SetFlatView(true);
}

void TMainCommands::SortSideBy(TPanelSide side, fileviews::TFileFunction function)
{
    if (IMainFileView* view = FrameOfSide(side))
        SortViewByFunctions(*view, {function});
}

void TMainCommands::ReverseSideOrder(TPanelSide side)
{
    IMainFileView* view = FrameOfSide(side);
    if (view == nullptr)
        return;
    fileviews::TFileSortings reversed;
    fileviews::ReverseSortings(reversed, view->GetSorting());
    view->SetSorting(reversed);
}

void TMainCommands::cm_SortByName(const TCommandParams&)
{
    SortSideBy(TPanelSide::Active, filesources::fsfNameNoExtension);
}

void TMainCommands::cm_SortByExt(const TCommandParams&)
{
    SortSideBy(TPanelSide::Active, filesources::fsfExtension);
}

void TMainCommands::cm_SortBySize(const TCommandParams&)
{
    SortSideBy(TPanelSide::Active, filesources::fsfSize);
}

void TMainCommands::cm_SortByDate(const TCommandParams&)
{
    SortSideBy(TPanelSide::Active, filesources::fsfModificationTime);
}

void TMainCommands::cm_SortByAttr(const TCommandParams&)
{
    SortSideBy(TPanelSide::Active, filesources::fsfAttr);
}

void TMainCommands::cm_LeftSortByName(const TCommandParams&)
{
    SortSideBy(TPanelSide::Left, filesources::fsfNameNoExtension);
}

void TMainCommands::cm_LeftSortByExt(const TCommandParams&)
{
    SortSideBy(TPanelSide::Left, filesources::fsfExtension);
}

void TMainCommands::cm_LeftSortBySize(const TCommandParams&)
{
    SortSideBy(TPanelSide::Left, filesources::fsfSize);
}

void TMainCommands::cm_LeftSortByDate(const TCommandParams&)
{
    SortSideBy(TPanelSide::Left, filesources::fsfModificationTime);
}

void TMainCommands::cm_LeftSortByAttr(const TCommandParams&)
{
    SortSideBy(TPanelSide::Left, filesources::fsfAttr);
}

void TMainCommands::cm_RightSortByName(const TCommandParams&)
{
    SortSideBy(TPanelSide::Right, filesources::fsfNameNoExtension);
}

void TMainCommands::cm_RightSortByExt(const TCommandParams&)
{
    SortSideBy(TPanelSide::Right, filesources::fsfExtension);
}

void TMainCommands::cm_RightSortBySize(const TCommandParams&)
{
    SortSideBy(TPanelSide::Right, filesources::fsfSize);
}

void TMainCommands::cm_RightSortByDate(const TCommandParams&)
{
    SortSideBy(TPanelSide::Right, filesources::fsfModificationTime);
}

void TMainCommands::cm_RightSortByAttr(const TCommandParams&)
{
    SortSideBy(TPanelSide::Right, filesources::fsfAttr);
}

void TMainCommands::cm_ReverseOrder(const TCommandParams&)
{
    ReverseSideOrder(TPanelSide::Active);
}

void TMainCommands::cm_LeftReverseOrder(const TCommandParams&)
{
    ReverseSideOrder(TPanelSide::Left);
}

void TMainCommands::cm_RightReverseOrder(const TCommandParams&)
{
    ReverseSideOrder(TPanelSide::Right);
}

void TMainCommands::cm_UniversalSingleDirectSort(const TCommandParams& params)
{
    TPanelSide side = TPanelSide::Active;
    filesources::TFileFunction function = filesources::fsfName;
    fileviews::TSortDirection direction = fileviews::sdAscending;
    for (const std::string& param : params)
    {
        std::string value;
        if (GetParamValue(param, "panel", value))
        {
            if (value == "inactive")
                side = TPanelSide::Inactive;
            else if (value == "left")
                side = TPanelSide::Left;
            else if (value == "right")
                side = TPanelSide::Right;
            else
                side = TPanelSide::Active;
        }
        else if (GetParamValue(param, "column", value))
        {
            if (value == "ext")
                function = filesources::fsfExtension;
            else if (value == "size")
                function = filesources::fsfSize;
            else if (value == "datetime")
                function = filesources::fsfModificationTime;
            else
                function = filesources::fsfName;
        }
        else if (GetParamValue(param, "order", value))
        {
            direction = value == "descending" ? fileviews::sdDescending : fileviews::sdAscending;
        }
    }
    IMainFileView* view = FrameOfSide(side);
    if (view == nullptr)
        return;
    fileviews::TFileSortings sortings;
    fileviews::AddSorting(sortings, function, direction);
    view->SetSorting(sortings);
}

// Quick view and font zoom.

void TMainCommands::cm_QuickView(const TCommandParams& params)
{
    if (m_mainWindow.IsQuickViewShown())
        m_mainWindow.QuickViewClose();
    else if (params.empty() || params.front() != "Close")
        m_mainWindow.QuickViewShow();
}

void TMainCommands::cm_MainFontZoomIn(const TCommandParams&)
{
    DoMainFontZoomIn();
}

void TMainCommands::cm_MainFontZoomOut(const TCommandParams&)
{
    DoMainFontZoomOut();
}

bool TMainCommands::DoMainFontZoomIn()
{
    return ZoomMainFont(1);
}

bool TMainCommands::DoMainFontZoomOut()
{
    return ZoomMainFont(-1);
}

bool TMainCommands::ZoomMainFont(int step)
{
    const TFontSizeRange font = m_mainWindow.MainFontSize();
    const int size = font.size + step;
    if (size < font.minimum || size > font.maximum)
        return false;
    m_mainWindow.StoreMainFontSize(size);
    // The views size their rows by the font when they are set up for a source.
    for (IMainFileView* view : {m_mainWindow.FrameLeft(), m_mainWindow.FrameRight()})
        if (view != nullptr)
            view->AfterChangeFileSource();
    return true;
}

} // namespace commands
