/*
 * Runs a file view whose files stand in a fixed order with one active index: cursor commands,
 * range selection, quick search and filter, and the properties of the rows on screen. Cursor moves
 * go through SetActiveFileIndex, while DoActiveFileIndexChanged records the last active file, from
 * which SetActiveFileByName picks a substitute when the wanted name is absent. The quick-search
 * panel calls back into the view through handlers set in the constructor, and these may close the
 * panel again. EnsureDisplayProperties fills the visible files in place or gives clones of them to
 * a retriever on the workers thread.
 */
#include "fileviews/OrderedFileView.h"

#include "fileviews/FileViewSettings.h"
#include "fileviews/FileViewWorkers.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"

#include <windows.h>

#include <algorithm>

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
    {"cm_QuickSearch", commands::CommandMethod<&TOrderedFileView::cm_QuickSearch>},
    {"cm_QuickFilter", commands::CommandMethod<&TOrderedFileView::cm_QuickFilter>},
    {"cm_Open", commands::CommandMethod<&TOrderedFileView::cm_Open>},
};

constexpr uint16_t kKeyEscape = VK_ESCAPE;
// The tags tell the two entries of the Escape menu apart in their shared click handler.
constexpr intptr_t kTagCancelFilter = 0;
constexpr intptr_t kTagCancelOperation = 1;

bool IsDirectoryEntry(const TDisplayFile* file)
{
    // A missing display file, or one without its TFile, counts as no directory. Links to
    // directories do count, so the go-to-file commands pass over them too.
    const filesources::TFile* fsFile = file ? file->FSFile() : nullptr;
    return fsFile && (fsFile->IsDirectory() || fsFile->IsLinkToDirectory());
}

bool IsParent(const TDisplayFile& file)
{
    // The entry for the parent folder is known by its name not being valid, so callers need not
    // compare texts.
    return file.FSFile() && !file.FSFile()->IsNameValid();
}

// A key event's modifiers in the keyboard rules' terms (the Windows key has its own bit there).
foundation::TShiftState KeyShiftState(unsigned shift)
{
    // Shift, Alt and Ctrl are passed on with the bits they have; only Meta must be translated.
    foundation::TShiftState state = shift & (framework::ShiftShift | framework::ShiftAlt | framework::ShiftCtrl);
    if ((shift & framework::ShiftMeta) != 0)
        state |= foundation::ssMeta;
    return state;
}

} // namespace

// Shows the view's live list to the range and quick-search rules, which know only
// IOrderedFileList. It holds just a reference and is made on the stack for one call. Indexes are
// not checked here, so callers must pass valid ones, and the files must have their TFile.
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
        // The qualified name calls the base class's marking directly, without going through an
        // override; the changed row is then redrawn by itself.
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
    m_filterLabel = &FooterPanel().Add<framework::Label>();
    m_filterLabel->SetAlign(framework::Align::Right);
    m_filterLabel->SetShowAccelChar(false);
    m_filterLabel->SetVisible(false);
    // Clicking the label opens the panel in filter mode, so a filter can be edited again after the
    // panel was hidden.
    m_filterLabel->onClick = [this](framework::Control&) { m_quickSearch->Execute(qsFilter, {}); };

    m_quickSearch = &Add<TfrmQuickSearch>();
    m_quickSearch->SetAlign(framework::Align::Bottom);
    m_quickSearch->SetVisible(false);
    TQuickSearch& search = m_quickSearch->Search();
    search.OnChangeSearch = [this](const std::string& text, TSearchFilterOptions& options, bool selectFile)
    {
        // Closing empties the text, which searches once more: that round must not close again.
        if (QuickSearchChanged(text, options, selectFile) && !m_closingQuickSearch)
        {
            m_closingQuickSearch = true;
            m_quickSearch->CloseSearch();
            m_closingQuickSearch = false;
            return;
        }
        // The inner round that CloseSearch starts also gets here; its text is empty, so it hides
        // the label before the outer round returns.
        ShowFilterLabel("SEARCH", text, !text.empty());
    };
    search.OnChangeFilter = [this](const std::string& text, TSearchFilterOptions& options)
    {
        QuickFilterChanged(text, options);
        // HasFileFilter is asked only after QuickFilterChanged has set the new filter, so the
        // label follows the new state and not the old one.
        ShowFilterLabel("FILTER", text, HasFileFilter());
    };
    search.OnExecute = [this]
    {
        // The view is made active first, so that the file is chosen in the active panel.
        SetActive(true);
        ChooseFile(GetActiveDisplayFile(), false);
    };
    search.OnHide = [this]
    {
        // Hands the keyboard back to the file list once the panel is gone.
        if (CanFocus())
            SetFocus();
    };

    m_escapeMenu = &Make<framework::PopupMenu>();
}

const commands::TCommandClass& TOrderedFileView::CommandClass() const
{
    // Built once, on first use, and linked to the parent class's commands.
    static const commands::TCommandClass commandClass{"TOrderedFileView", &TFileViewWithPanels::CommandClass(),
                                                      kOrderedCommands};
    return commandClass;
}

void TOrderedFileView::GoToEntry(int index, bool focus)
{
    // An index outside the list is ignored here, which lets callers pass a neighbour's index
    // without checking it.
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
    // On the last file the index is one past the end, and GoToEntry ignores it.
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
    // When the list holds only directories, the loop runs out and the cursor stays where it is.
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

void TOrderedFileView::cm_QuickSearch(const TCommandParams& params)
{
    if (!IsLoadingFileList())
        m_quickSearch->Execute(qsSearch, params);
}

void TOrderedFileView::cm_Open(const TCommandParams&)
{
    OpenActiveFile();
}

void TOrderedFileView::cm_QuickFilter(const TCommandParams& params)
{
    if (!IsLoadingFileList())
        m_quickSearch->Execute(qsFilter, params);
}

void TOrderedFileView::DoActiveFileIndexChanged(int64_t index, int64_t topRowIndex)
{
    // The top row is compared as well, so the same file with another scroll position is still
    // recorded, while an exact repeat is dropped before it reaches OnChangeActiveFile.
    if (!IsFileIndexInRange(index) || (index == m_lastActiveFileIndex && topRowIndex == m_lastTopRowIndex))
        return;
    TListAdapter list(*this);
    m_range.CursorMoved(list, static_cast<int>(index));
    TDisplayFile* file = Files()[static_cast<int>(index)];
    // Moves made by MoveCursorGuarded are not recorded here. A substitute row therefore doesn't
    // replace the remembered name and index of the file that was really active;
    // SetActiveFileByName records a true match itself.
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
    // The start of the range is checked too, because it was stored earlier and the list may have
    // become shorter since.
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
    // Taken before the search, which may move the cursor; the result is judged against it.
    const int before = GetActiveFileIndex();
    SetActive(true);
    TListAdapter list(*this);
    QuickSearchFiles(list, text, options, selectFile);
    // True asks the caller to close the search: CycleState is qscSearching and the cursor has not
    // gone past its old place. With the cursor at 7, a search that ends at 9 returns false; one
    // that ends at 2 puts the cursor on 6 and returns true. From 0 there is no row above, so the
    // cursor is left alone.
    if (GetActiveFileIndex() > before || options.CycleState != qscSearching)
        return false;
    if (before > 0)
        SetActiveFileIndex(before - 1, true, -1);
    return true;
}

void TOrderedFileView::QuickFilterChanged(const std::string& text, const TSearchFilterOptions& options)
{
    // An empty text with no filter set, as when the panel just closes, must not make this view the
    // active one.
    if (HasFileFilter() || !text.empty())
        SetActive(true);
    TListAdapter list(*this);
    // The search runs on the list as it stands, before SetFileFilter is given the new text.
    QuickSearchFiles(list, text, options, false);
    SetFileFilter(text, options);
}

void TOrderedFileView::ShowFilterLabel(const char* kind, const std::string& text, bool visible)
{
    m_filterLabel->SetCaption(std::string("(") + kind + ": " + text + ")");
    m_filterLabel->SetVisible(visible);
}

void TOrderedFileView::HandleKeyDown(uint16_t& key, unsigned shift)
{
    // CheckSearchOrFilter takes a byte. Without the range test a key code such as 0x141 would be
    // cut to 0x41 and taken for another key.
    if (key <= 0xFF && m_quickSearch->CheckSearchOrFilter(static_cast<uint8_t>(key), KeyShiftState(shift)))
    {
        // Zero marks the key as used, for the caller too.
        key = 0;
        return;
    }
    if (key == kKeyEscape)
    {
        // This branch doesn't end the handling: with a worker running, the same key press also
        // reaches the StopWorkers branch below.
        if (m_quickSearch->Visible() && !HasFileFilter())
        {
            m_quickSearch->CloseSearch();
            key = 0;
        }
        const bool working = GetRunningWorkerKind() != fvwtNone;
        // With both a filter and a worker, Escape could mean either, so the user is asked.
        if (HasFileFilter() && working)
        {
            ShowEscapeMenu();
            key = 0;
        }
        else if (HasFileFilter())
        {
            m_quickSearch->CloseSearch();
            key = 0;
        }
        else if (working)
        {
            StopWorkers();
            key = 0;
        }
    }
    TFileViewWithPanels::HandleKeyDown(key, shift);
}

void TOrderedFileView::ShowEscapeMenu()
{
    const auto choose = [this](framework::MenuItem& item)
    {
        if (item.Tag() == kTagCancelFilter)
            m_quickSearch->CloseSearch();
        else
            StopWorkers();
    };
    // The menu object is reused; without clearing it, each Escape would add the two entries again.
    m_escapeMenu->Items().Clear();
    m_escapeMenu->Add("Cancel Quick Filter", choose).SetTag(kTagCancelFilter);
    m_escapeMenu->Add("Cancel Current Operation", choose).SetTag(kTagCancelOperation);
    // Zeroed first, so the menu opens at 0,0 if the cursor position can't be read.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    m_escapeMenu->Popup({cursor.x, cursor.y}, this);
}

void TOrderedFileView::HandleKeyDownWhenLoading(uint16_t& key, unsigned shift)
{
    if (key == kKeyEscape && GetRunningWorkerKind() != fvwtNone)
    {
        // Read before the workers are stopped, since stopping them may change the answer.
        const bool listing = IsLoadingFileList();
        StopWorkers();
        // Only a cancelled listing leaves the view without its files and calls for going back;
        // other workers are simply stopped.
        if (listing)
            GoBackAfterCancelledLoad();
        key = 0;
    }
    TFileViewWithPanels::HandleKeyDownWhenLoading(key, shift);
}

void TOrderedFileView::SetFocus()
{
    if (CanFocus())
        framework::Control::SetFocus();
    // CloneTo sets this flag when the source's search box had the focus. The exchange clears it,
    // so the focus passes on to the box once and later calls stay with the list.
    if (!std::exchange(m_focusQuickSearch, false))
        return;
    framework::Edit& edit = m_quickSearch->edtSearch();
    if (m_quickSearch->Visible() && edit.CanFocus())
        edit.SetFocus();
}

bool TOrderedFileView::IsFileIndexVisible(int64_t index) const
{
    if (!IsFileIndexInRange(index))
        return false;
    // Both ends of the visible range are included.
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
    // While this is set, DoActiveFileIndexChanged records no last active file. It must be cleared
    // on the error path as well, or later moves by the user would go unrecorded.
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
    // An absolute name is compared with full paths, any other name with what the source calls the
    // file, or with the file's own name when there is no source.
    const bool absolute = source && source->GetPathType(name) == filesources::ptAbsolute;
    for (int i = 0; i < Files().Count(); ++i)
    {
        const filesources::TFile& file = *Files()[i]->FSFile();
        const std::string candidate = absolute ? file.GetFullPath()
                                      : source ? source->GetFileName(file)
                                               : file.GetName();
        // The comparison is exact, including case, and the first match wins.
        if (candidate != name)
            continue;
        MoveCursorGuarded(i, scrollTo, topRow);
        // Recorded here because the guarded move above left it out.
        SetLastActiveFileName(file.GetFullPath());
        m_lastActiveFileIndex = i;
        if (OnChangeActiveFile)
            OnChangeActiveFile(*this, file);
        return true;
    }
    // No file has that name: gather what is known of the last active file, so that
    // FallbackActiveIndex can choose a row.
    TMissingActiveFile missing;
    missing.name = std::string(name);
    missing.nameIsAbsolute = absolute;
    missing.lastActiveIndex = static_cast<int>(m_lastActiveFileIndex);
    missing.lastActiveFileName = LastActiveFileName();
    const std::string address = GetCurrentAddress();
    // The location must have the same form as the remembered name: with the address in front when
    // the name begins with it, the bare path otherwise. An empty address is excluded first, as
    // every string starts with an empty one.
    missing.location =
        !address.empty() && LastActiveFileName().starts_with(address) ? GetCurrentLocation() : GetCurrentPath();
    missing.currentPath = GetCurrentPath();
    missing.flatView = FlatView();
    const int fallback = FallbackActiveIndex(missing, Files().Count());
    // A negative index means there is no substitute, and the cursor stays.
    if (fallback >= 0)
    {
        MoveCursorGuarded(fallback, scrollTo, topRow);
        if (OnChangeActiveFile)
            OnChangeActiveFile(*this, *Files()[fallback]->FSFile());
    }
    // False even when a substitute was chosen, so that SetActiveFile keeps the wanted name.
    return false;
}

void TOrderedFileView::SetActiveFile(std::string_view name)
{
    if (IsLoadingFileList())
    {
        // The list is not ready to be searched, so the name is only noted as a request.
        SetRequestedActiveFileName(std::string(name));
        return;
    }
    // A found name clears the request; a name not found stays requested.
    SetRequestedActiveFileName(SetActiveFileByName(name, true, -1) ? std::string() : std::string(name));
}

void TOrderedFileView::ChangePathAndSetActiveFile(std::string_view path)
{
    if (foundation::FileExists(path) && !foundation::DirectoryExists(path))
    {
        // The folder must change first, since the name is looked up in the list of the new folder.
        // If that list is still loading, SetActiveFile stores the name as a request.
        SetCurrentPath(foundation::ExtractDirPart(path));
        SetActiveFile(foundation::ExtractNamePart(path));
    }
    else
        SetCurrentPath(path);
}

void TOrderedFileView::AfterChangePath()
{
    // Filter and search were meant for the old folder, so both are dropped.
    if (HasFileFilter() || m_quickSearch->Visible())
    {
        SetFileFilter("", FilterOptions());
        m_quickSearch->CloseSearch();
    }
    // With the old index kept, a first move to the same number in the new folder could look like
    // no change to DoActiveFileIndexChanged.
    m_lastActiveFileIndex = -1;
    TFileViewWithPanels::AfterChangePath();
}

void TOrderedFileView::EnsureDisplayProperties()
{
    if (Closing() || IsLoadingFileList() || IsEmpty())
        return;
    const filesources::IFileSourceRef source = GetFileSource();
    if (!source)
        return;
    auto [first, last] = GetVisibleFilesIndexes();
    // The reported range may reach past the list: 0 to 40 with 12 files becomes 0 to 11. An empty
    // range ends the work below.
    first = std::max(first, 0);
    last = std::min(last, Files().Count() - 1);
    if (last < first)
        return;
    const config::TMainSettings& settings = FileViewSettings();
    filesources::TFilePropertiesTypes needed = NeededProperties();
    const std::vector<std::string> variants = GetVariantFileProperties();

    if (settings.listFilesInThread && needed.Contains(filesources::fpComment))
    {
        // Comments come from one description file a folder: cheaper here than in a worker per file.
        const filesources::TFilePropertiesTypes comment{filesources::fpComment};
        for (int i = first; i <= last; ++i)
        {
            TDisplayFile& file = *Files()[i];
            if (!file.FSFile() || !source->CanRetrieveProperties(*file.FSFile(), comment))
                continue;
            // A file that has vanished since the listing is passed over, and the loop goes on with
            // the next. After a successful read the stored column texts are dropped, as they may
            // show old values.
            try
            {
                source->RetrieveProperties(*file.FSFile(), comment, variants);
                file.DisplayStrings.clear();
            }
            catch (const filesources::EFileNotFound&)
            {
            }
        }
        // The comments are done, so the retriever is not asked for them again.
        needed.Exclude(filesources::fpComment);
    }

    const TIconWish icons = IconWishFor(*source, GetCurrentPath());
    // Without the threaded setting all of it happens here, on the calling thread, and each value
    // is fetched only where it is still missing.
    if (!settings.listFilesInThread)
    {
        for (int i = first; i <= last; ++i)
        {
            TDisplayFile& file = *Files()[i];
            if (!file.FSFile())
                continue;
            if (file.TextColor == framework::kColorNone)
                file.TextColor = FileTextColor(*file.FSFile());
            // The parent entry gets its colour but neither an icon nor properties.
            if (IsParent(file))
                continue;
            if (icons.wanted)
            {
                // A negative icon ID together with no bitmap means that no icon has been found
                // yet.
                if (file.IconID < 0 && file.IconBitmap() == nullptr)
                    file.IconID = GetIconByDisplayFile(*source, file, icons.directAccess, true, settings.iconsShowMode);
                if (settings.iconsShowOverlays && file.IconOverlayID < 0)
                    file.IconOverlayID = GetIconOverlayByFile(*file.FSFile(), icons.directAccess);
            }
            try
            {
                if (source->CanRetrieveProperties(*file.FSFile(), needed))
                {
                    source->RetrieveProperties(*file.FSFile(), needed, variants);
                    file.DisplayStrings.clear();
                }
            }
            catch (const filesources::EFileNotFound&)
            {
            }
        }
        return;
    }

    auto list = std::make_unique<TFVWorkerFileList>();
    for (int i = first; i <= last; ++i)
    {
        TDisplayFile& file = *Files()[i];
        // The flag marks files already given to a retriever, so repeated calls, for example while
        // scrolling, don't queue them twice.
        if (!file.FSFile() || IsParent(file) || (file.DisplayItemFlags & dfPropertiesRequested) != 0)
            continue;
        const bool iconMissing = icons.wanted && ((file.IconID < 0 && file.IconBitmap() == nullptr) ||
                                                  (settings.iconsShowOverlays && file.IconOverlayID < 0));
        // One missing thing is enough to send the file: properties the source can fetch, the
        // colour or an icon.
        if (source->CanRetrieveProperties(*file.FSFile(), needed) || file.TextColor == framework::kColorNone ||
            iconMissing)
        {
            // The worker gets a clone and works on that; the pointer to the view's own file serves
            // only to find the target when the result comes back.
            list->AddClone(file, &file);
            file.DisplayItemFlags |= dfPropertiesRequested;
        }
    }
    if (list->Count() == 0)
        return;
    TFunctionThread& thread = GetWorkersThread();
    // The constructor takes the list over, so `list` is null from here on.
    TFileViewWorker& worker =
        AddWorker(std::make_unique<TFilePropertiesRetriever>(
                      source, &thread, needed, variants,
                      [this](TDisplayFile& updated, const TDisplayFileRef& target)
                      { PropertiesRetrieverOnUpdate(updated, target); },
                      // On the aborting thread (the main thread): what was not served is asked for again.
                      [this](int firstUnserved, const std::vector<TDisplayFileRef>& files)
                      {
                          for (size_t i = static_cast<size_t>(std::max(firstUnserved, 0)); i < files.size(); ++i)
                              if (IsReferenceValid(files[i]))
                                  files[i].file->DisplayItemFlags &= ~dfPropertiesRequested;
                      },
                      list),
                  false);
    // The queued call holds a plain reference, so the worker has to stay alive in the view's
    // worker list until the call has run.
    thread.QueueFunction([&worker] { worker.Start(); });
}

void TOrderedFileView::DoSelectionChanged()
{
    TFileViewWithPanels::DoSelectionChanged();
    Redraw();
    // The range rules then look at the selection as it now stands, whoever changed it.
    TListAdapter list(*this);
    m_range.UpdateState(list);
}

void TOrderedFileView::CloneTo(TFileView* fileView) const
{
    TFileViewWithPanels::CloneTo(fileView);
    // The target may be another kind of view; it then gets only what the base class copies.
    if (auto* ordered = dynamic_cast<TOrderedFileView*>(fileView))
    {
        ordered->m_lastActiveFileIndex = m_lastActiveFileIndex;
        ordered->m_range = m_range;
        ordered->m_filterLabel->SetCaption(m_filterLabel->Caption());
        ordered->m_filterLabel->SetVisible(m_filterLabel->Visible());
        m_quickSearch->CloneTo(*ordered->m_quickSearch);
        // The focus itself isn't moved here; the clone's next SetFocus passes it to the search box
        // if that is visible.
        ordered->m_focusQuickSearch = m_quickSearch->edtSearch().Focused();
    }
}

} // namespace fileviews
