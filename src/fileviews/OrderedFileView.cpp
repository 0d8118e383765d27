#include "fileviews/OrderedFileView.h"

#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"

namespace fileviews
{

namespace
{

const commands::TCommandMethodEntry kOrderedCommands[] = {
    {"cm_GoToFirstEntry", commands::CommandMethod<&TOrderedFileView::cm_GoToFirstEntry>},
    {"cm_GoToLastEntry", commands::CommandMethod<&TOrderedFileView::cm_GoToLastEntry>},
    {"cm_GoToNextEntry", commands::CommandMethod<&TOrderedFileView::cm_GoToNextEntry>},
    {"cm_GoToPrevEntry", commands::CommandMethod<&TOrderedFileView::cm_GoToPrevEntry>},
    {"cm_GoToFirstFile", commands::CommandMethod<&TOrderedFileView::cm_GoToFirstFile>},
    {"cm_GoToLastFile", commands::CommandMethod<&TOrderedFileView::cm_GoToLastFile>},
};

bool IsDirectoryEntry(const TDisplayFile* file)
{
    const filesources::TFile* fsFile = file ? file->FSFile() : nullptr;
    return fsFile && (fsFile->IsDirectory() || fsFile->IsLinkToDirectory());
}

} // namespace

class TOrderedFileView::TListAdapter final : public IOrderedFileList
{
public:
    explicit TListAdapter(TOrderedFileView& view)
        : m_view(view)
    {
    }
    int Count() const override { return m_view.Files().Count(); }
    std::string FileName(int index) const override { return m_view.Files()[index]->FSFile()->GetName(); }
    bool IsDirectory(int index) const override { return IsDirectoryEntry(m_view.Files()[index]); }
    bool IsSelected(int index) const override { return m_view.Files()[index]->Selected; }
    void MarkFile(int index, bool select) override
    {
        m_view.TFileView::MarkFile(m_view.Files()[index], select);
        m_view.RedrawFileAt(index);
    }
    void MarkFiles(int fromIndex, int toIndex, bool select) override
    {
        m_view.TFileView::MarkFiles(fromIndex, toIndex, select);
    }
    int ActiveIndex() const override { return m_view.GetActiveFileIndex(); }
    void SetActiveIndex(int index) override { m_view.SetActiveFileIndex(index, true, -1); }

private:
    TOrderedFileView& m_view;
};

TOrderedFileView::TOrderedFileView(TFileViewFlags flags)
    : TFileViewWithPanels(flags)
{
}

const commands::TCommandClass& TOrderedFileView::CommandClass() const
{
    static const commands::TCommandClass commandClass{"TOrderedFileView", &TFileViewWithPanels::CommandClass(),
                                                      kOrderedCommands};
    return commandClass;
}

void TOrderedFileView::GoToEntry(int index, bool focus)
{
    if (!IsFileIndexInRange(index))
        return;
    if (focus && CanFocus())
        SetFocus();
    SetActiveFileIndex(index, true, -1);
}

void TOrderedFileView::cm_GoToFirstEntry(const TCommandParams&)
{
    if (!IsEmpty() && !IsLoadingFileList())
        GoToEntry(0, true);
}

void TOrderedFileView::cm_GoToLastEntry(const TCommandParams&)
{
    if (!IsEmpty() && !IsLoadingFileList())
        GoToEntry(Files().Count() - 1, true);
}

void TOrderedFileView::cm_GoToNextEntry(const TCommandParams&)
{
    GoToEntry(GetActiveFileIndex() + 1, false);
}

void TOrderedFileView::cm_GoToPrevEntry(const TCommandParams&)
{
    const int active = GetActiveFileIndex();
    if (active > 0)
        GoToEntry(active - 1, false);
}

void TOrderedFileView::cm_GoToFirstFile(const TCommandParams&)
{
    if (IsEmpty() || IsLoadingFileList())
        return;
    for (int i = 0; i < Files().Count(); ++i)
        if (!IsDirectoryEntry(Files()[i]))
            return GoToEntry(i, true);
}

void TOrderedFileView::cm_GoToLastFile(const TCommandParams&)
{
    if (IsEmpty() || IsLoadingFileList())
        return;
    for (int i = Files().Count() - 1; i >= 0; --i)
        if (!IsDirectoryEntry(Files()[i]))
            return GoToEntry(i, true);
}

void TOrderedFileView::DoActiveFileIndexChanged(int64_t index, int64_t topRowIndex)
{
    if (!IsFileIndexInRange(index) || (index == m_lastActiveFileIndex && topRowIndex == m_lastTopRowIndex))
        return;
    TListAdapter list(*this);
    m_range.CursorMoved(list, static_cast<int>(index));
    TDisplayFile* file = Files()[static_cast<int>(index)];
    if (!m_updatingActiveFile)
    {
        SetLastActiveFileName(file->FSFile()->GetFullPath());
        m_lastActiveFileIndex = index;
        m_lastTopRowIndex = topRowIndex;
    }
    if (OnChangeActiveFile)
        OnChangeActiveFile(*this, *file->FSFile());
    if (FlatView())
        ShowActiveFileInfo();
}

void TOrderedFileView::SelectRangeByKey(uint16_t key, int newIndex)
{
    if (!IsFileIndexInRange(newIndex) || !IsFileIndexInRange(m_range.start))
        return;
    TListAdapter list(*this);
    m_range.SelectRangeByKey(list, key, newIndex);
}

void TOrderedFileView::SelectRange(int newEnd)
{
    if (!IsFileIndexInRange(newEnd) || !IsFileIndexInRange(m_range.start))
        return;
    TListAdapter list(*this);
    m_range.SelectRange(list, newEnd);
}

void TOrderedFileView::InvertActiveFile()
{
    if (!IsActiveItemValid())
        return;
    InvertFileSelection(GetActiveDisplayFile());
    const int index = GetActiveFileIndex();
    if (IsFileIndexInRange(index))
        RedrawFileAt(index);
}

bool TOrderedFileView::QuickSearchChanged(const std::string& text, const TSearchFilterOptions& options, bool selectFile)
{
    const int before = GetActiveFileIndex();
    SetActive(true);
    TListAdapter list(*this);
    QuickSearchFiles(list, text, options, selectFile);
    if (GetActiveFileIndex() > before || options.CycleState != qscSearching)
        return false;
    if (before > 0)
        SetActiveFileIndex(before - 1, true, -1);
    return true;
}

void TOrderedFileView::QuickFilterChanged(const std::string& text, const TSearchFilterOptions& options)
{
    if (HasFileFilter() || !text.empty())
        SetActive(true);
    TListAdapter list(*this);
    QuickSearchFiles(list, text, options, false);
    SetFileFilter(text, options);
}

bool TOrderedFileView::IsFileIndexVisible(int64_t index) const
{
    if (!IsFileIndexInRange(index))
        return false;
    const auto [first, last] = GetVisibleFilesIndexes();
    return index >= first && index <= last;
}

TDisplayFile* TOrderedFileView::GetActiveDisplayFile() const
{
    const int index = GetActiveFileIndex();
    return IsFileIndexInRange(index) ? Files()[index] : nullptr;
}

void TOrderedFileView::MoveCursorGuarded(int index, bool scrollTo, int64_t topRow)
{
    m_updatingActiveFile = true;
    try
    {
        SetActiveFileIndex(index, scrollTo, topRow);
    }
    catch (...)
    {
        m_updatingActiveFile = false;
        throw;
    }
    m_updatingActiveFile = false;
}

bool TOrderedFileView::SetActiveFileByName(std::string_view name, bool scrollTo, int64_t topRow)
{
    if (name.empty())
        return false;
    const filesources::IFileSourceRef source = GetFileSource();
    const bool absolute = source && source->GetPathType(name) == filesources::ptAbsolute;
    for (int i = 0; i < Files().Count(); ++i)
    {
        const filesources::TFile& file = *Files()[i]->FSFile();
        const std::string candidate = absolute ? file.GetFullPath()
                                      : source ? source->GetFileName(file)
                                               : file.GetName();
        if (candidate != name)
            continue;
        MoveCursorGuarded(i, scrollTo, topRow);
        SetLastActiveFileName(file.GetFullPath());
        m_lastActiveFileIndex = i;
        if (OnChangeActiveFile)
            OnChangeActiveFile(*this, file);
        return true;
    }
    TMissingActiveFile missing;
    missing.name = std::string(name);
    missing.nameIsAbsolute = absolute;
    missing.lastActiveIndex = static_cast<int>(m_lastActiveFileIndex);
    missing.lastActiveFileName = LastActiveFileName();
    const std::string address = GetCurrentAddress();
    missing.location =
        !address.empty() && LastActiveFileName().starts_with(address) ? GetCurrentLocation() : GetCurrentPath();
    missing.currentPath = GetCurrentPath();
    missing.flatView = FlatView();
    const int fallback = FallbackActiveIndex(missing, Files().Count());
    if (fallback >= 0)
    {
        MoveCursorGuarded(fallback, scrollTo, topRow);
        if (OnChangeActiveFile)
            OnChangeActiveFile(*this, *Files()[fallback]->FSFile());
    }
    return false;
}

void TOrderedFileView::SetActiveFile(std::string_view name)
{
    if (IsLoadingFileList())
    {
        SetRequestedActiveFileName(std::string(name));
        return;
    }
    SetRequestedActiveFileName(SetActiveFileByName(name, true, -1) ? std::string() : std::string(name));
}

void TOrderedFileView::ChangePathAndSetActiveFile(std::string_view path)
{
    if (foundation::FileExists(path) && !foundation::DirectoryExists(path))
    {
        SetCurrentPath(foundation::ExtractDirPart(path));
        SetActiveFile(foundation::ExtractNamePart(path));
    }
    else
        SetCurrentPath(path);
}

void TOrderedFileView::AfterChangePath()
{
    m_lastActiveFileIndex = -1;
    TFileViewWithPanels::AfterChangePath();
}

void TOrderedFileView::DoSelectionChanged()
{
    TFileViewWithPanels::DoSelectionChanged();
    Redraw();
    TListAdapter list(*this);
    m_range.UpdateState(list);
}

void TOrderedFileView::CloneTo(TFileView* fileView) const
{
    TFileViewWithPanels::CloneTo(fileView);
    if (auto* ordered = dynamic_cast<TOrderedFileView*>(fileView))
    {
        ordered->m_lastActiveFileIndex = m_lastActiveFileIndex;
        ordered->m_range = m_range;
    }
}

} // namespace fileviews
