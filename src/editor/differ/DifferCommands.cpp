// What the user does with a compare's result: the window's commands, the moves between differences,
// block copies, the scroll link, go to line, search, editing, encodings, reloading, opening and saving.
#include "controls/FileNameEdit.h"
#include "controls/ShowMsg.h"
#include "editor/differ/DifferWindow.h"
#include "main/datamodules/ComData.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Dialogs.h"
#include "platform/rtl/ResourceStrings.h"

#include <charconv>

namespace editor::differ
{
namespace
{

const rtl::ResourceString rsEditGotoLineTitle{"ulng.rseditgotolinetitle", "Goto Line"};
const rtl::ResourceString rsEditGotoLineQuery{"ulng.rseditgotolinequery", "Goto line:"};

// A local static is built on first use, so the services can be set from another file's static
// initialisation without depending on its order.
TDifferSearchServices& SearchServices()
{
    static TDifferSearchServices services;
    return services;
}

} // namespace

// Replaces the whole set. A service may be left empty, as Search and RepeatSearch test each one
// before calling it.
void SetDifferSearchServices(TDifferSearchServices services)
{
    SearchServices() = std::move(services);
}

// Only the dialog counts; the other services may still be empty.
bool HasDifferSearchServices() noexcept
{
    return static_cast<bool>(SearchServices().showSearchReplaceDialog);
}

// Reads the names from the edit boxes, not from m_leftName and m_rightName. OpenSide relies on
// this: it only fills the box and runs the reload.
void TfrmDiffer::cm_Reload(const commands::TCommandParams&)
{
    // Not under a running text compare, which works on the panes' lines.
    if (m_syncCounter > 0)
        return;
    OpenFileLeft(m_leftNameEdit->FileName());
    OpenFileRight(m_rightNameEdit->FileName());
    if (m_autoCompare)
        StartCompare();
}

// The target is the name now in the box. The elevation scope must outlive the save, so it is a
// named object that lasts to the end of the function.
void TfrmDiffer::SaveSide(bool left)
{
    if (m_binaryMode)
        return;
    const TElevationScope elevation(*this);
    SaveToFile(left ? *m_left : *m_right, (left ? m_leftNameEdit : m_rightNameEdit)->FileName());
}

void TfrmDiffer::cm_SaveLeft(const commands::TCommandParams&)
{
    SaveSide(true);
}

void TfrmDiffer::cm_SaveRight(const commands::TCommandParams&)
{
    SaveSide(false);
}

// `name` goes in as the suggestion and comes back as the choice. A set askSaveFileName takes the
// place of the dialog.
void TfrmDiffer::SaveSideAs(bool left)
{
    if (m_binaryMode)
        return;
    controls::TFileNameEdit& edit = left ? *m_leftNameEdit : *m_rightNameEdit;
    std::string name = edit.FileName();
    if (!(askSaveFileName ? askSaveFileName(name) : datamodules::AskFileName(true, name, this)))
        return;
    {
        // The scope ends with this block, before the names change. If the save fails, the box and
        // the stored name keep their old values.
        const TElevationScope elevation(*this);
        if (!SaveToFile(left ? *m_left : *m_right, name))
            return;
    }
    // The pane holds what the file now does: the name changes without a reading.
    edit.SetFileName(name);
    (left ? m_leftName : m_rightName) = name;
}

// The reload it starts opens both sides again, not only the chosen one.
void TfrmDiffer::OpenSide(bool left)
{
    controls::TFileNameEdit& edit = left ? *m_leftNameEdit : *m_rightNameEdit;
    std::string name = edit.FileName();
    if (!(askOpenFileName ? askOpenFileName(name) : datamodules::AskFileName(false, name, this)))
        return;
    edit.SetFileName(name);
    FindAction("actReload")->Execute();
}

// Runs from the queue, so a text compare may have started since the name was picked; the name is
// then dropped.
void TfrmDiffer::AcceptFileName(bool left, const std::string& name)
{
    if (m_syncCounter > 0)
        return;
    OpenFile(left, name);
    if (m_autoCompare)
        StartCompare();
}

void TfrmDiffer::cm_Exit(const commands::TCommandParams&)
{
    Close();
}

// Binary mode steps through the list of differing offsets, text mode through the line tags of the
// left pane.
void TfrmDiffer::MoveToDifference(TDifferMove move)
{
    if (m_binaryMode)
    {
        // The result grows under a running compare.
        if (m_binary.Running())
            return;
        // m_binaryIndex remembers the last difference visited, so Next and Prev count from there
        // and not from where the viewer was scrolled to. A negative result means there is none to
        // go to.
        const int index = BinaryDifferenceIndex(m_binaryIndex, BinaryResult().size(), move);
        if (index < 0)
            return;
        m_binaryIndex = index;
        const std::int64_t offset = BinaryResult()[static_cast<size_t>(index)];
        // With linked scrolling the left viewer moves its partner itself, so the right one is
        // moved here only without the link.
        m_leftViewer->SetPosition(offset);
        if (!m_keepScrolling)
            m_rightViewer->SetPosition(offset);
        return;
    }
    // The search starts at the left pane's caret even when the right has the focus. Targets count
    // from 1, which leaves 0 to mean no difference.
    const int target = DifferenceTarget(m_left->Lines(), m_left->CaretY(), move);
    if (target == 0)
        return;
    m_left->SetCaretXY({1, target});
    m_right->SetCaretXY({1, target});
    m_left->SetTopLine(target);
    if (!m_keepScrolling)
        m_right->SetTopLine(target);
}

void TfrmDiffer::cm_FirstDifference(const commands::TCommandParams&)
{
    MoveToDifference(TDifferMove::First);
}

void TfrmDiffer::cm_LastDifference(const commands::TCommandParams&)
{
    MoveToDifference(TDifferMove::Last);
}

void TfrmDiffer::cm_NextDifference(const commands::TCommandParams&)
{
    MoveToDifference(TDifferMove::Next);
}

void TfrmDiffer::cm_PrevDifference(const commands::TCommandParams&)
{
    MoveToDifference(TDifferMove::Prev);
}

void TfrmDiffer::CopyBlock(bool leftToRight)
{
    if (m_binaryMode || m_syncCounter > 0)
        return;
    TSynDiffEdit& source = leftToRight ? *m_left : *m_right;
    TSynDiffEdit& target = leftToRight ? *m_right : *m_left;
    // The caret counts lines from 1, the list from 0. The same index is used in both panes, so the
    // copy needs equal line counts, which the fake lines provide.
    const int line = source.CaretY() - 1;
    if (line < 0 || line >= source.Lines().Count() || source.Lines().Count() != target.Lines().Count())
        return;
    // One undo step on each pane the copy edits.
    target.BeginUpdate();
    source.BeginUpdate();
    CopyDifferBlock(source.Lines(), target.Lines(), line, leftToRight ? TDiffKind::dkAdd : TDiffKind::dkDelete);
    source.EndUpdate();
    target.EndUpdate();
    // Both panes are told, whichever way the copy went, and only after both updates have ended.
    m_left->TagsChanged();
    m_right->TagsChanged();
}

void TfrmDiffer::cm_CopyLeftToRight(const commands::TCommandParams&)
{
    CopyBlock(true);
}

void TfrmDiffer::cm_CopyRightToLeft(const commands::TCommandParams&)
{
    CopyBlock(false);
}

void TfrmDiffer::PaneStatusChange(TSynDiffEdit& pane, unsigned changes)
{
    if (!m_keepScrolling || m_syncCounter > 0 || (changes & (framework::scTopLine | framework::scLeftChar)) == 0)
        return;
    // Moving the partner can report a status change back here; the raised counter stops that echo.
    // The destructor lowers it on every way out, including an exception.
    ++m_syncCounter;
    struct Leave
    {
        int& counter;
        ~Leave() { --counter; }
    } leave{m_syncCounter};
    // A pane inside a compare takes the view when the compare ends; the link never waits for it.
    (&pane == m_left ? m_right : m_left)->FollowView(pane.TopLine(), pane.LeftChar());
}

int TfrmDiffer::FileLineToPaneLine(std::uint64_t fileLine) const
{
    const TSynDiffEdit& pane = *m_focusedPane;
    const int count = pane.Lines().Count();
    for (int index = 0; index < count; ++index)
    {
        const std::intptr_t tag = pane.Lines().Objects(index);
        if (!IsFakeLineTag(tag) && LineTagNumber(tag) == fileLine)
            return index + 1;
    }
    return 1;
}

void TfrmDiffer::cm_GotoLine(const commands::TCommandParams&)
{
    if (m_binaryMode)
        return;
    std::string answer;
    if (!controls::ShowInputQuery(rsEditGotoLineTitle.Str(), rsEditGotoLineQuery.Str(), answer))
        return;
    // Anything but a whole number in range counts as 1: an empty answer, "12a", or " 7", since
    // from_chars skips no blanks. Negative numbers are caught before the cast, which would turn
    // them into huge ones.
    long long number = 1;
    const char* end = answer.data() + answer.size();
    if (const auto [stop, error] = std::from_chars(answer.data(), end, number); error != std::errc() || stop != end)
        number = 1;
    const int line = number < 0 ? 1 : FileLineToPaneLine(static_cast<std::uint64_t>(number));
    TSynDiffEdit& pane = *m_focusedPane;
    pane.SetCaretXY({1, line});
    pane.SetTopLine(std::max(1, line - pane.LinesInWindow() / 2));
    pane.SetFocus();
}

// The mode is 0 for find and 1 for replace.
void TfrmDiffer::Search(int mode)
{
    if (m_binaryMode || !SearchServices().showSearchReplaceDialog)
        return;
    SearchServices().showSearchReplaceDialog(*this, *m_focusedPane, mode, m_searchOptions);
}

void TfrmDiffer::RepeatSearch(bool backwards)
{
    if (m_binaryMode)
        return;
    const TDifferSearchServices& services = SearchServices();
    // Before a first search there is nothing to repeat, so the dialog opens instead, with the
    // direction already in its options.
    if (!services.firstTextSearch || services.firstTextSearch())
    {
        if (backwards)
            m_searchOptions.Flags |= kSearchBackwards;
        else
            m_searchOptions.Flags &= ~kSearchBackwards;
        Search(0);
        return;
    }
    if (m_searchOptions.SearchText.empty() || !services.doSearchReplaceText)
        return;
    TSynDiffEdit& pane = *m_focusedPane;
    if (backwards)
    {
        // From the start of what the last search found, so that it is not found again.
        const framework::Point begin = pane.BlockBegin();
        pane.SetLogicalCaretXY(begin);
        pane.SetBlockBegin(begin);
        pane.SetBlockEnd(begin);
    }
    services.doSearchReplaceText(pane, false, backwards, m_searchOptions);
    // Cleared after the call, so that later repeats go on from the caret and do not cover the
    // whole text again.
    m_searchOptions.Flags &= ~kSearchEntireScope;
}

void TfrmDiffer::cm_Find(const commands::TCommandParams&)
{
    Search(0);
}

void TfrmDiffer::cm_FindReplace(const commands::TCommandParams&)
{
    Search(1);
}

void TfrmDiffer::cm_FindNext(const commands::TCommandParams&)
{
    RepeatSearch(false);
}

void TfrmDiffer::cm_FindPrev(const commands::TCommandParams&)
{
    RepeatSearch(true);
}

// The names are those of kActions; any other does nothing.
void TfrmDiffer::EditAction(std::string_view action)
{
    if (m_binaryMode)
        return;
    TSynDiffEdit& pane = *m_focusedPane;
    if (action == "actEditUndo")
        pane.Undo();
    else if (action == "actEditRedo")
        pane.Redo();
    else if (action == "actEditCut")
        pane.CutToClipboard();
    else if (action == "actEditCopy")
        pane.CopyToClipboard();
    else if (action == "actEditPaste")
        pane.PasteFromClipboard();
    else if (action == "actEditDelete")
        pane.ClearSelection();
    else if (action == "actEditSelectAll")
        pane.SelectAll();
}

// The encoding is set before the reload, so that it is in place when the file is read again.
void TfrmDiffer::ChooseEncoding(bool left, const std::string& encoding)
{
    TSynDiffEdit& pane = left ? *m_left : *m_right;
    pane.SetEncoding(encoding);
    UpdateEncodingMenus(pane);
    FindAction("actReload")->Execute();
}

} // namespace editor::differ
