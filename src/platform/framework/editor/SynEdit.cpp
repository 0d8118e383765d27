/*
 * Wraps a Scintilla window as a control of the framework and presents its text as a list of lines.
 * Requests go through Call, which reaches Scintilla by its direct function and makes the window on
 * first use; Scintilla answers through OnNotify, which keeps line objects, ranges, gutters and
 * trimming in step with the text. Program edits go through ReplaceRange or LoadText, which set
 * m_ownEdit so that they are not taken for the user's typing. CheckStatus compares the state with
 * the last one read and reports the difference to onStatusChange. Text, modified flag and insert
 * mode are carried over when the window is destroyed and made again.
 */
#include "platform/framework/editor/SynEdit.h"

#include "platform/framework/Wide.h"

#include <windows.h>

#include <Scintilla.h>
#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

extern "C" int Scintilla_RegisterClasses(void* hInstance);

namespace framework
{
namespace
{

// An invisible marker on the line the user last edited, so that it moves with the line until the
// caret leaves it and its trailing blanks are trimmed.
constexpr int kEditedLineMarker = 20;

// Angle brackets are left out although Scintilla's brace matching knows them, so HighlightBracket
// leaves them unlit. The parameter is an int because SCI_GETCHARAT's answer is passed straight in.
bool IsBrace(int character)
{
    return character == '(' || character == ')' || character == '[' || character == ']' || character == '{' ||
           character == '}';
}

// LF is also the answer for a value outside the enumeration, so Scintilla gets a valid mode in any
// case.
int EolMode(TTextLineBreakStyle style)
{
    switch (style)
    {
    case TTextLineBreakStyle::tlbsCRLF:
        return SC_EOL_CRLF;
    case TTextLineBreakStyle::tlbsCR:
        return SC_EOL_CR;
    case TTextLineBreakStyle::tlbsLF:
        break;
    }
    return SC_EOL_LF;
}

// Passes a pointer through a message parameter. The text need not end in a zero: callers send its
// size along, or use a terminated string where the message expects one.
std::intptr_t Bytes(std::string_view text)
{
    return reinterpret_cast<std::intptr_t>(text.data());
}

} // namespace

// Lines

int TSynEditLines::Count() const
{
    // Scintilla counts one line in an empty document, while this list then has none. "a\nb" gives
    // 2, and "a\n" gives 2 as well, the second being empty.
    return m_editor.Call(SCI_GETLENGTH) == 0 ? 0 : m_editor.DocumentLines();
}

std::string TSynEditLines::Get(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("line index out of range");
    // The line end position lies before the break, so the break is not part of the result. The
    // range pointer refers to Scintilla's own buffer and holds only until the text changes, which
    // is why the bytes are copied at once.
    const std::intptr_t start = m_editor.Call(SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(index));
    const std::intptr_t end = m_editor.Call(SCI_GETLINEENDPOSITION, static_cast<std::uintptr_t>(index));
    const char* bytes = reinterpret_cast<const char*>(
        m_editor.Call(SCI_GETRANGEPOINTER, static_cast<std::uintptr_t>(start), end - start));
    return bytes ? std::string(bytes, static_cast<size_t>(end - start)) : std::string();
}

void TSynEditLines::Set(int index, std::string_view line)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("line index out of range");
    // The range stops before the line's break, so the following line stays a line of its own. A
    // break inside the new text adds lines.
    m_editor.ReplaceRange(m_editor.Call(SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(index)),
                          m_editor.Call(SCI_GETLINEENDPOSITION, static_cast<std::uintptr_t>(index)), line);
}

void TSynEditLines::Insert(int index, std::string_view line)
{
    const int count = Count();
    if (index < 0 || index > count)
        throw std::out_of_range("line index out of range");
    // There is no line to put the text before, so the break has to go in front of the new text
    // instead of behind it, as Add does.
    if (index == count)
        return Add(line);
    // Text and break go in at the start of the line that now has this index, which moves down
    // whole. Inserting "x" at 1 in "a\nb" writes "x\n" at position 2 and gives "a\nx\nb".
    const std::intptr_t at = m_editor.Call(SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(index));
    std::string text(line);
    text += LineBreakOf(m_editor.m_lineBreakStyle);
    m_editor.ReplaceRange(at, at, text);
}

void TSynEditLines::Delete(int index)
{
    const int count = Count();
    if (index < 0 || index >= count)
        throw std::out_of_range("line index out of range");
    const std::intptr_t length = m_editor.Call(SCI_GETLENGTH);
    // A single line has no neighbouring break to take along, so the whole text goes and Count
    // falls to 0.
    if (count == 1)
        return m_editor.ReplaceRange(0, length, {});
    // The last line goes with the break before it; any other with its own.
    if (index == count - 1)
        return m_editor.ReplaceRange(m_editor.Call(SCI_GETLINEENDPOSITION, static_cast<std::uintptr_t>(index - 1)),
                                     length, {});
    // In "a\nb\nc", deleting index 1 removes positions 2 to 4 and leaves "a\nc"; deleting index 2
    // takes the branch above, removes 3 to 5 and leaves "a\nb".
    m_editor.ReplaceRange(m_editor.Call(SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(index)),
                          m_editor.Call(SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(index + 1)), {});
}

void TSynEditLines::Add(std::string_view line)
{
    // The break goes before the new line, unless the document is empty, so the text does not end
    // in a break of its own: adding "b" to "a" gives "a\nb".
    const std::intptr_t length = m_editor.Call(SCI_GETLENGTH);
    std::string text = length == 0 ? std::string() : std::string(LineBreakOf(m_editor.m_lineBreakStyle));
    text += line;
    m_editor.ReplaceRange(length, length, text);
}

void TSynEditLines::Clear()
{
    m_editor.ReplaceRange(0, m_editor.Call(SCI_GETLENGTH), {});
}

std::string TSynEditLines::Text() const
{
    return m_editor.Text();
}

void TSynEditLines::SetText(std::string_view text)
{
    m_editor.SetText(std::string(text));
}

// Objects are kept beside the text, one per document line. Modified moves them as lines come and
// go, so an object stays with its line rather than with its index.
std::intptr_t TSynEditLines::Objects(int index) const
{
    return m_editor.m_objects.Get(index);
}

void TSynEditLines::SetObject(int index, std::intptr_t object)
{
    m_editor.m_objects.Set(index, object);
}

TTextLineBreakStyle TSynEditLines::TextLineBreakStyle() const
{
    return m_editor.m_lineBreakStyle;
}

void TSynEditLines::SetTextLineBreakStyle(TTextLineBreakStyle style)
{
    // Only the break of new lines and of Text changes: the text is not edited, nor marked modified.
    m_editor.m_lineBreakStyle = style;
    // Without a window the stored style is enough: HandleCreated passes it on when the window is
    // made.
    if (m_editor.HandleAllocated())
        m_editor.Call(SCI_SETEOLMODE, static_cast<std::uintptr_t>(EolMode(style)));
}

// The control

TSynEdit::TSynEdit()
{
    SetTabStop(true);
}

TSynEdit::~TSynEdit()
{
    if (m_highlighter)
        m_highlighter->RemoveChangeListener(m_highlighterListener);
    // While this class still answers the window's last notifications, and without keeping the text.
    m_closing = true;
    DestroyHandle();
}

void TSynEdit::RegisterWindowClass()
{
    // Registration runs once in the process, and its outcome is kept, failure included: after a
    // failure each later call throws without trying again.
    static const bool registered = Scintilla_RegisterClasses(::GetModuleHandleW(nullptr)) != 0;
    if (!registered)
        throw std::runtime_error("the editor control's window class could not be registered");
}

void TSynEdit::FillCreateParams(CreateParams& params)
{
    RegisterWindowClass();
    params.className = L"Scintilla";
    params.ownClass = false;
    params.style &= ~static_cast<DWORD>(WS_CLIPCHILDREN);
    params.exStyle |= WS_EX_CLIENTEDGE;
}

// Sends a message by Scintilla's direct function, without the window's message queue. The first
// call makes the window, even from a const getter, hence the const_cast. Methods that must not
// make a window have to test HandleAllocated or m_direct first.
std::intptr_t TSynEdit::Call(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) const
{
    if (!m_direct)
        const_cast<TSynEdit*>(this)->HandleNeeded();
    if (!m_direct)
        throw std::logic_error("the editor control has no window");
    return m_direct(m_directPointer, message, wParam, lParam);
}

// Sets a new window up from the fields. The direct function and its pointer come before everything
// else, because each Call below depends on them.
void TSynEdit::HandleCreated()
{
    Control::HandleCreated();
    m_direct = reinterpret_cast<DirectFunction>(::SendMessageW(Handle(), SCI_GETDIRECTFUNCTION, 0, 0));
    m_directPointer = ::SendMessageW(Handle(), SCI_GETDIRECTPOINTER, 0, 0);
    Call(SCI_SETCODEPAGE, SC_CP_UTF8);
    // Limits SCN_MODIFIED to inserted and deleted text, the two kinds Modified handles. UndoOrRedo
    // switches the mask off for a while and sets this same value again, so the two places must
    // agree.
    Call(SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT);
    Call(SCI_SETEOLMODE, static_cast<std::uintptr_t>(EolMode(m_lineBreakStyle)));
    Call(SCI_SETMULTIPLESELECTION, 1);
    Call(SCI_SETADDITIONALSELECTIONTYPING, 1);
    Call(SCI_SETMULTIPASTE, SC_MULTIPASTE_EACH);
    // Starts the scroll range at one pixel and lets it grow with the widest line drawn, instead of
    // Scintilla's wide default, which would show a scroll bar for short lines.
    Call(SCI_SETSCROLLWIDTH, 1);
    Call(SCI_SETSCROLLWIDTHTRACKING, 1);
    Call(SCI_MARKERDEFINE, kEditedLineMarker, SC_MARK_EMPTY);
    // The change history as bars filling the changes part's margin.
    const std::pair<int, COLORREF> history[] = {{SC_MARKNUM_HISTORY_MODIFIED, RGB(0xFF, 0x8C, 0x00)},
                                                {SC_MARKNUM_HISTORY_SAVED, RGB(0x00, 0xA0, 0x3C)},
                                                {SC_MARKNUM_HISTORY_REVERTED_TO_ORIGIN, RGB(0x40, 0xA0, 0xC0)},
                                                {SC_MARKNUM_HISTORY_REVERTED_TO_MODIFIED, RGB(0xA0, 0xC0, 0x00)}};
    for (const auto& [marker, colour] : history)
    {
        Call(SCI_MARKERDEFINE, static_cast<std::uintptr_t>(marker), SC_MARK_FULLRECT);
        Call(SCI_MARKERSETBACK, static_cast<std::uintptr_t>(marker), static_cast<std::intptr_t>(colour));
    }
    Call(SCI_SETREADONLY, m_readOnly);
    Call(SCI_SETOVERTYPE, !m_insertMode);
    ApplyStyle();
    ApplyOptions();
    // A window made again gets the text, the objects and the modified flag of the one before.
    const LineObjects objects = m_objects;
    // LoadText resets the objects and clears m_forcedModified. The objects are therefore copied
    // before it, and the flag is set after it.
    LoadText(m_pendingText);
    // The old objects fit only if the text has as many lines as they were kept for; otherwise the
    // fresh ones from LoadText stay. Their history goes because the new window has no undo steps
    // that match it.
    if (objects.Count() == m_objects.Count())
    {
        m_objects = objects;
        m_objects.ForgetHistory();
    }
    // The undo history that told whether the text was modified went with the earlier window, so
    // its answer comes back as the forced flag.
    m_forcedModified = m_pendingModified;
    m_pendingModified = false;
    m_pendingText.clear();
    m_pendingText.shrink_to_fit();
    AttachHighlighter();
    LayoutGutters();
    // The state CheckStatus compares with from here on. It is read last so that the setup above is
    // not reported later as a change.
    m_status = ReadStatus();
}

// Saves what HandleCreated restores, as long as the window can still be asked. In the destructor
// m_closing skips this, since no further window will need the text.
void TSynEdit::HandleDestroying()
{
    if (!m_closing && m_direct)
    {
        m_pendingText = Text();
        m_pendingModified = Modified();
        m_insertMode = InsertMode();
    }
    // The direct pointer dies with the window. Cleared before the base class goes on, it also
    // makes OnNotify ignore whatever the closing window still reports.
    m_direct = nullptr;
    Control::HandleDestroying();
}

std::string TSynEdit::Text() const
{
    // Answers from the saved copy, so that reading the text does not make a window.
    if (!HandleAllocated())
        return m_pendingText;
    const std::intptr_t length = Call(SCI_GETLENGTH);
    // Scintilla makes its buffer contiguous for this pointer, which holds until the next change.
    // The length is passed separately, so zero bytes in the text survive the copy.
    const char* bytes = reinterpret_cast<const char*>(Call(SCI_GETCHARACTERPOINTER));
    return std::string(bytes, static_cast<size_t>(length));
}

// Takes over the line break style found in the text, so that lines added later end like the
// others. The first Call makes the window if there is none, and the text is loaded straight into
// it.
void TSynEdit::SetText(std::string text)
{
    m_lineBreakStyle = DetectLineBreakStyle(text, m_lineBreakStyle);
    Call(SCI_SETEOLMODE, static_cast<std::uintptr_t>(EolMode(m_lineBreakStyle)));
    LoadText(text);
    CheckStatus();
}

// Replaces the whole text as a fresh start: nothing to undo, unmodified, caret at the top. Unlike
// ReplaceRange it leaves no undo step, and it does not report the status itself; SetText does that
// afterwards.
void TSynEdit::LoadText(std::string_view text)
{
    // Change history can only start on an empty undo history, and a load is not an edit.
    Call(SCI_SETCHANGEHISTORY, SC_CHANGE_HISTORY_DISABLED);
    Call(SCI_SETUNDOCOLLECTION, 0);
    // Scintilla refuses any text change while read-only, the program's own included. The control's
    // setting is put back below.
    Call(SCI_SETREADONLY, 0);
    m_ownEdit = true;
    Call(SCI_CLEARALL);
    // Reserves the room in one go, so that a large text does not make the buffer grow during the
    // append.
    Call(SCI_ALLOCATE, text.size() + 1);
    Call(SCI_APPENDTEXT, text.size(), Bytes(text));
    m_ownEdit = false;
    // A request left from the old text must not mark a line of the new one.
    m_trimPending = TrimPending::None;
    Call(SCI_SETREADONLY, m_readOnly);
    Call(SCI_SETUNDOCOLLECTION, 1);
    // The order matters: the undo history is emptied first, then this state becomes the saved one,
    // and only then can the change history start, with no line marked as changed.
    Call(SCI_EMPTYUNDOBUFFER);
    Call(SCI_SETSAVEPOINT);
    Call(SCI_SETCHANGEHISTORY, SC_CHANGE_HISTORY_ENABLED | SC_CHANGE_HISTORY_MARKERS);
    Call(SCI_MARKERDELETEALL, kEditedLineMarker);
    Call(SCI_GOTOPOS, 0);
    // The clearing and appending above ran through Modified and moved the old objects about. This
    // replaces the outcome with one entry for each line of the new text.
    m_objects.Reset(DocumentLines());
    m_objects.ForgetHistory();
    m_forcedModified = false;
    // Kept ranges are needed only for a highlighter that does not colour through lexer styles.
    // Otherwise the list stays empty.
    m_ranges.assign(m_highlighter && !m_lexerStyles ? static_cast<size_t>(DocumentLines()) : 0, KeptRange{});
    Gutter().LineCountChanged(DocumentLines());
    RightGutter().LineCountChanged(DocumentLines());
}

// At least 1, even for an empty document, unlike TSynEditLines::Count. The clamps in Position and
// SetCaretXY rely on that, as their upper bound would otherwise be -1.
int TSynEdit::DocumentLines() const
{
    return static_cast<int>(Call(SCI_GETLINECOUNT));
}

// The way single program edits reach the text: replaces the bytes from `from` up to but not
// including `to`, where equal positions mean a plain insertion. It works on Scintilla's target and
// so does not need the user's selection, and the edit can be undone.
void TSynEdit::ReplaceRange(std::intptr_t from, std::intptr_t to, std::string_view text)
{
    // Changes through the program's own calls are made in a read-only control too, as its users
    // fill it.
    if (m_readOnly)
        Call(SCI_SETREADONLY, 0);
    Call(SCI_SETTARGETRANGE, static_cast<std::uintptr_t>(from), to);
    // Modified runs inside the next call and reads this flag; without it the edit would count as
    // typing, and the line would be marked for trimming.
    m_ownEdit = true;
    Call(SCI_REPLACETARGET, text.size(), Bytes(text));
    m_ownEdit = false;
    if (m_readOnly)
        Call(SCI_SETREADONLY, 1);
    CheckStatus();
}

// Two sources count: Scintilla's distance from its save point, and a flag the program forced.
// Undoing back to the save point clears only the first, so a forced flag lasts until the text is
// marked as saved or loaded anew.
bool TSynEdit::Modified() const
{
    return Call(SCI_GETMODIFY) != 0 || m_forcedModified;
}

void TSynEdit::SetModified(bool modified)
{
    // Scintilla has a message to set the save point but none to leave it, so "modified" has to be
    // kept in a flag here.
    if (modified)
        m_forcedModified = true;
    else
        MarkTextAsSaved();
    CheckStatus();
}

void TSynEdit::MarkTextAsSaved()
{
    // Cleared before the save point is set, because Scintilla reports that at once and OnNotify
    // then runs CheckStatus, which must already see the final state.
    m_forcedModified = false;
    Call(SCI_SETSAVEPOINT);
    CheckStatus();
}

// Takes a line counted from 1, while Scintilla's markers count from 0. A line may carry several
// history marks; the order of the tests decides, so one that is both modified and saved counts as
// Modified.
TSynLineChange TSynEdit::LineChange(int line) const
{
    const auto marks = static_cast<unsigned>(Call(SCI_MARKERGET, static_cast<std::uintptr_t>(line - 1)));
    if (marks & (1u << SC_MARKNUM_HISTORY_MODIFIED))
        return TSynLineChange::Modified;
    if (marks & (1u << SC_MARKNUM_HISTORY_REVERTED_TO_MODIFIED))
        return TSynLineChange::RevertedToModified;
    if (marks & (1u << SC_MARKNUM_HISTORY_SAVED))
        return TSynLineChange::Saved;
    if (marks & (1u << SC_MARKNUM_HISTORY_REVERTED_TO_ORIGIN))
        return TSynLineChange::RevertedToOrigin;
    return TSynLineChange::None;
}

// Positions

std::intptr_t TSynEdit::Position(Point logical) const
{
    const int line = std::clamp(logical.y - 1, 0, DocumentLines() - 1);
    const std::intptr_t start = Call(SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(line));
    const std::intptr_t end = Call(SCI_GETLINEENDPOSITION, static_cast<std::uintptr_t>(line));
    return std::clamp<std::intptr_t>(start + logical.x - 1, start, end);
}

// The reverse of Position: 5 in "ab\ncdef" gives {3, 2}. Since x counts bytes, a letter of two
// UTF-8 bytes moves it by 2, and a tab moves it by 1.
Point TSynEdit::LogicalOf(std::intptr_t position) const
{
    const auto line = Call(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(position));
    const auto start = Call(SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(line));
    return {static_cast<int>(position - start) + 1, static_cast<int>(line) + 1};
}

// Counts display columns from 1, not bytes as LogicalCaretXY does: tabs reach to their tab stop,
// and space beyond the line's end is added. After one tab of width 8 the result is 9, and with 3
// columns of virtual space it is 12.
int TSynEdit::CaretX() const
{
    const std::intptr_t caret = Call(SCI_GETCURRENTPOS);
    const std::intptr_t virtualSpace =
        Call(SCI_GETSELECTIONNCARETVIRTUALSPACE, static_cast<std::uintptr_t>(Call(SCI_GETMAINSELECTION)));
    return static_cast<int>(Call(SCI_GETCOLUMN, static_cast<std::uintptr_t>(caret)) + virtualSpace) + 1;
}

int TSynEdit::CaretY() const
{
    return static_cast<int>(Call(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(Call(SCI_GETCURRENTPOS)))) + 1;
}

void TSynEdit::SetCaretXY(Point caret)
{
    const int line = std::clamp(caret.y - 1, 0, DocumentLines() - 1);
    const int column = std::max(caret.x - 1, 0);
    // On a line shorter than the column Scintilla answers with the line's end, and the rest
    // becomes virtual space. For x = 10 on a line of 4 characters, column is 9, reached is 4, and
    // the caret stands 5 columns past the end if eoScrollPastEol allows it; otherwise it stays at
    // the end.
    const std::intptr_t position =
        Call(SCI_FINDCOLUMN, static_cast<std::uintptr_t>(line), static_cast<std::intptr_t>(column));
    Call(SCI_GOTOPOS, static_cast<std::uintptr_t>(position));
    const std::intptr_t reached = Call(SCI_GETCOLUMN, static_cast<std::uintptr_t>(position));
    if (reached < column && m_options.Has(eoScrollPastEol))
    {
        // Caret and anchor move together; moving the caret alone would leave a selection in
        // virtual space.
        Call(SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, column - reached);
        Call(SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, column - reached);
    }
    // Makes the present x the one that the up and down keys return to after passing shorter lines.
    Call(SCI_CHOOSECARETX);
    CheckStatus();
}

Point TSynEdit::LogicalCaretXY() const
{
    return LogicalOf(Call(SCI_GETCURRENTPOS));
}

// Unlike SetCaretXY it cannot leave the caret past the line's end, because Position holds the
// column within the line.
void TSynEdit::SetLogicalCaretXY(Point caret)
{
    Call(SCI_GOTOPOS, static_cast<std::uintptr_t>(Position(caret)));
    Call(SCI_CHOOSECARETX);
    CheckStatus();
}

// Scintilla counts display lines here, which match document lines as long as none are wrapped or
// folded.
int TSynEdit::TopLine() const
{
    return static_cast<int>(Call(SCI_GETFIRSTVISIBLELINE)) + 1;
}

void TSynEdit::SetTopLine(int line)
{
    Call(SCI_SETFIRSTVISIBLELINE, static_cast<std::uintptr_t>(std::max(line - 1, 0)));
    CheckStatus();
}

int TSynEdit::LeftChar() const
{
    // The scroll offset is in pixels and is turned into columns by the width of a space: 25 pixels
    // at a width of 8 give 3 whole columns, so column 4 is the first. SetLeftChar(4) sets 24.
    return static_cast<int>(Call(SCI_GETXOFFSET) / m_spaceWidth) + 1;
}

void TSynEdit::SetLeftChar(int column)
{
    Call(SCI_SETXOFFSET, static_cast<std::uintptr_t>(std::max(column - 1, 0) * m_spaceWidth));
    CheckStatus();
}

int TSynEdit::LineHeight() const
{
    return static_cast<int>(Call(SCI_TEXTHEIGHT, 0));
}

Point TSynEdit::RowColumnToPixels(Point logical) const
{
    const std::intptr_t position = Position(logical);
    return {static_cast<int>(Call(SCI_POINTXFROMPOSITION, 0, position)),
            static_cast<int>(Call(SCI_POINTYFROMPOSITION, 0, position))};
}

Point TSynEdit::PixelsToRowColumn(Point client) const
{
    // Scintilla picks the text position nearest to the point, so a click past a line's end gives
    // that end.
    return LogicalOf(Call(SCI_POSITIONFROMPOINT, static_cast<std::uintptr_t>(client.x), client.y));
}

int TSynEdit::LinesInWindow() const
{
    return static_cast<int>(Call(SCI_LINESONSCREEN));
}

// Selection

bool TSynEdit::SelAvail() const
{
    return Call(SCI_GETSELECTIONEMPTY) == 0;
}

// The lower end of the selection, whichever way it was made; the caret may stand at either end.
Point TSynEdit::BlockBegin() const
{
    return LogicalOf(Call(SCI_GETSELECTIONSTART));
}

Point TSynEdit::BlockEnd() const
{
    return LogicalOf(Call(SCI_GETSELECTIONEND));
}

void TSynEdit::SetBlockBegin(Point position)
{
    // Drops the present selection and leaves anchor and caret here. SetBlockEnd then extends from
    // that anchor, so a block is set by its beginning first and its end second.
    const std::intptr_t at = Position(position);
    Call(SCI_SETSEL, static_cast<std::uintptr_t>(at), at);
    CheckStatus();
}

void TSynEdit::SetBlockEnd(Point position)
{
    Call(SCI_SETSEL, static_cast<std::uintptr_t>(Call(SCI_GETANCHOR)), Position(position));
    CheckStatus();
}

// Widens the selection to whole lines, with the break of the last one. In "a\nb\nc" a selection
// from 2 to 3 gives 2 to 4. The last line of the document has no break, so there the range ends
// with the text. A line the selection merely touches at its start is included.
std::pair<std::intptr_t, std::intptr_t> TSynEdit::WholeLinesSelected() const
{
    const auto first = Call(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(Call(SCI_GETSELECTIONSTART)));
    const auto last = Call(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(Call(SCI_GETSELECTIONEND)));
    return {Call(SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(first)),
            last + 1 < DocumentLines() ? Call(SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(last + 1))
                                       : Call(SCI_GETLENGTH)};
}

std::string TSynEdit::SelText() const
{
    // Whole lines with their breaks, where Scintilla would leave out the last break.
    if (SelectionMode() == TSynSelectionMode::smLine && SelAvail())
    {
        const auto [from, to] = WholeLinesSelected();
        const char* bytes =
            reinterpret_cast<const char*>(Call(SCI_GETRANGEPOINTER, static_cast<std::uintptr_t>(from), to - from));
        return std::string(bytes, static_cast<size_t>(to - from));
    }
    // The first call only measures. The second fills the buffer and returns the length, which cuts
    // off the extra byte kept for the terminating zero.
    std::string text(static_cast<size_t>(Call(SCI_GETSELTEXT)) + 1, '\0');
    text.resize(static_cast<size_t>(Call(SCI_GETSELTEXT, 0, reinterpret_cast<std::intptr_t>(text.data()))));
    return text;
}

void TSynEdit::SetSelText(std::string_view text)
{
    // The start is read before the edit and serves for the caret afterwards: with a start of 4 and
    // "abc" inserted, the caret lands at 7. Through ReplaceRange this also works in a read-only
    // control.
    const std::intptr_t start = Call(SCI_GETSELECTIONSTART);
    ReplaceRange(start, Call(SCI_GETSELECTIONEND), text);
    Call(SCI_GOTOPOS, static_cast<std::uintptr_t>(start) + text.size());
    CheckStatus();
}

void TSynEdit::SelectAll()
{
    Call(SCI_SELECTALL);
    CheckStatus();
}

void TSynEdit::ClearSelection()
{
    // With nothing selected SCI_CLEAR would delete the character after the caret.
    if (SelAvail())
        Call(SCI_CLEAR);
    CheckStatus();
}

TSynSelectionMode TSynEdit::SelectionMode() const
{
    switch (Call(SCI_GETSELECTIONMODE))
    {
    case SC_SEL_LINES:
        return TSynSelectionMode::smLine;
    case SC_SEL_RECTANGLE:
    // A thin selection is a rectangle of no width, as when the caret stands in several lines at
    // one column.
    case SC_SEL_THIN:
        return TSynSelectionMode::smColumn;
    default:
        return TSynSelectionMode::smNormal;
    }
}

void TSynEdit::SetSelectionMode(TSynSelectionMode mode)
{
    // Keeps the mode that was asked for, which OnKeyDown reads. SelectionMode instead asks
    // Scintilla for the shape of the present selection, which may differ.
    m_selectionMode = mode;
    const std::uintptr_t scintillaMode = mode == TSynSelectionMode::smLine     ? SC_SEL_LINES
                                         : mode == TSynSelectionMode::smColumn ? SC_SEL_RECTANGLE
                                                                               : SC_SEL_STREAM;
    // Scintilla's message also makes every caret move extend the selection, a toggle that a second
    // call undoes: the mode is to shape the selection, as Shift with the keys extends it.
    const std::intptr_t anchor = Call(SCI_GETANCHOR);
    const std::intptr_t caret = Call(SCI_GETCURRENTPOS);
    Call(SCI_SETSELECTIONMODE, scintillaMode);
    if (Call(SCI_GETMOVEEXTENDSSELECTION))
        Call(SCI_SETSELECTIONMODE, scintillaMode);
    // The rectangle's lines are laid out only when its corners are set.
    if (mode == TSynSelectionMode::smColumn)
    {
        Call(SCI_SETRECTANGULARSELECTIONANCHOR, static_cast<std::uintptr_t>(anchor));
        Call(SCI_SETRECTANGULARSELECTIONCARET, static_cast<std::uintptr_t>(caret));
    }
    CheckStatus();
}

bool TSynEdit::InsertMode() const
{
    // The user can switch the mode inside Scintilla, so the window is asked while there is one.
    // The field answers otherwise, and HandleDestroying brings it up to date.
    return HandleAllocated() ? Call(SCI_GETOVERTYPE) == 0 : m_insertMode;
}

void TSynEdit::SetInsertMode(bool insert)
{
    m_insertMode = insert;
    Call(SCI_SETOVERTYPE, !insert);
    CheckStatus();
}

// Editing

bool TSynEdit::CanUndo() const
{
    return Call(SCI_CANUNDO) != 0;
}

bool TSynEdit::CanRedo() const
{
    return Call(SCI_CANREDO) != 0;
}

void TSynEdit::Undo()
{
    UndoOrRedo(SCI_UNDO);
}

void TSynEdit::Redo()
{
    UndoOrRedo(SCI_REDO);
}

// Shared by both directions. A usual step reports each action through Modified; a quiet one
// bypasses it and lets LinesChangedQuietly catch up once at the end.
void TSynEdit::UndoOrRedo(unsigned message)
{
    // A step may hold many actions (a replace all): one redraw at its end, not one an action.
    const bool drawn = ::IsWindowVisible(Handle()) != FALSE;
    // Only for a visible window: Windows' default handling of WM_SETREDRAW makes a hidden one
    // visible when drawing is switched on again.
    if (drawn)
        ::SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
    // A replace all that moved no line break is undone (and redone) without a report an action: the
    // lines and their objects stay, only their ranges need scanning again.
    const bool quiet = message == SCI_UNDO ? m_quietUndo : m_quietRedo;
    if (quiet)
        Call(SCI_SETMODEVENTMASK, 0);
    Call(message);
    if (quiet)
    {
        Call(SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT);
        LinesChangedQuietly();
    }
    // The quiet step can now be taken just the other way: after a quiet undo m_quietRedo is true
    // and m_quietUndo false, and a redo flips them back. After a usual step both are false.
    m_quietUndo = quiet && message == SCI_REDO;
    m_quietRedo = quiet && message == SCI_UNDO;
    if (drawn)
    {
        ::SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(Handle(), nullptr, TRUE);
    }
    CheckStatus();
}

void TSynEdit::ClearUndo()
{
    // The change history lives on the undo history: it starts again from here.
    Call(SCI_SETCHANGEHISTORY, SC_CHANGE_HISTORY_DISABLED);
    Call(SCI_EMPTYUNDOBUFFER);
    m_objects.ForgetHistory();
    Call(SCI_SETCHANGEHISTORY, SC_CHANGE_HISTORY_ENABLED | SC_CHANGE_HISTORY_MARKERS);
}

void TSynEdit::BeginUndoBlock()
{
    // Blocks may be nested; only the outermost reaches Scintilla, so everything within is one undo
    // step.
    if (m_undoBlocks++ == 0)
        Call(SCI_BEGINUNDOACTION);
}

void TSynEdit::EndUndoBlock()
{
    // An end without a beginning is ignored, which keeps the count from going below zero and
    // unbalancing later blocks.
    if (m_undoBlocks > 0 && --m_undoBlocks == 0)
    {
        Call(SCI_ENDUNDOACTION);
        CheckStatus();
    }
}

void TSynEdit::CutToClipboard()
{
    if (SelectionMode() == TSynSelectionMode::smLine && SelAvail())
    {
        // Scintilla would refuse the deletion, but the copy before it would already have replaced
        // the clipboard's contents.
        if (m_readOnly)
            return;
        const auto [from, to] = WholeLinesSelected();
        Call(SCI_COPYRANGE, static_cast<std::uintptr_t>(from), to);
        Call(SCI_DELETERANGE, static_cast<std::uintptr_t>(from), to - from);
    }
    else
    {
        Call(SCI_CUT);
    }
    CheckStatus();
}

void TSynEdit::CopyToClipboard()
{
    if (SelectionMode() == TSynSelectionMode::smLine && SelAvail())
    {
        const auto [from, to] = WholeLinesSelected();
        Call(SCI_COPYRANGE, static_cast<std::uintptr_t>(from), to);
        return;
    }
    Call(SCI_COPY);
}

void TSynEdit::PasteFromClipboard()
{
    Call(SCI_PASTE);
    CheckStatus();
}

bool TSynEdit::CanPaste() const
{
    return Call(SCI_CANPASTE) != 0;
}

void TSynEdit::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    Call(SCI_SETREADONLY, readOnly);
    CheckStatus();
}

void TSynEdit::BlockIndentSelection()
{
    IndentSelectedLines(m_blockIndent);
}

void TSynEdit::BlockUnindentSelection()
{
    IndentSelectedLines(-m_blockIndent);
}

// Shifts each line touched by the selection by `columns`, negative to the left, as one undo step.
// The program's read-only setting is respected, as this is a user command.
void TSynEdit::IndentSelectedLines(int columns)
{
    if (m_readOnly)
        return;
    const std::intptr_t start = Call(SCI_GETSELECTIONSTART);
    const std::intptr_t end = Call(SCI_GETSELECTIONEND);
    const auto first = Call(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(start));
    auto last = Call(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(end));
    // A selection that ends at a line's start leaves that line alone.
    if (last > first && Call(SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(last)) == end)
        --last;
    BeginUndoBlock();
    for (auto line = first; line <= last; ++line)
    {
        // Indentation is measured in columns, and Scintilla rebuilds it from tabs or spaces as
        // SCI_SETUSETABS says. An indentation of 3 moved by -4 stops at 0, so text is not cut off.
        const auto indent = Call(SCI_GETLINEINDENTATION, static_cast<std::uintptr_t>(line));
        Call(SCI_SETLINEINDENTATION, static_cast<std::uintptr_t>(line), std::max<std::intptr_t>(indent + columns, 0));
    }
    EndUndoBlock();
}

// Returns whether the command is known, not whether it changed anything. OnKeyDown relies on this:
// a known command uses up its key even where there was nothing to do.
bool TSynEdit::ExecuteCommand(int command)
{
    switch (command)
    {
    case ecSelectAll:
        SelectAll();
        return true;
    case ecCopy:
        CopyToClipboard();
        return true;
    case ecCut:
        CutToClipboard();
        return true;
    case ecPaste:
        PasteFromClipboard();
        return true;
    case ecUndo:
        Undo();
        return true;
    case ecRedo:
        Redo();
        return true;
    case ecBlockIndent:
        BlockIndentSelection();
        return true;
    case ecBlockUnindent:
        BlockUnindentSelection();
        return true;
    default:
        return false;
    }
}

// Options and looks

void TSynEdit::SetOptions(TSynEditorOptions options)
{
    // The setters here store their value first and apply it only to an existing window;
    // HandleCreated applies the stored values to a new one.
    m_options = options;
    if (HandleAllocated())
        ApplyOptions();
}

void TSynEdit::SetTabWidth(int width)
{
    // At least 1, since SmartTab divides by this width.
    m_tabWidth = std::max(width, 1);
    if (HandleAllocated())
        ApplyOptions();
}

void TSynEdit::SetBlockIndent(int indent)
{
    // At least 1: Scintilla takes an indent of 0 to mean the tab width, while IndentSelectedLines
    // would then move nothing.
    m_blockIndent = std::max(indent, 1);
    if (HandleAllocated())
        ApplyOptions();
}

void TSynEdit::SetRightEdge(int column)
{
    m_rightEdge = std::max(column, 0);
    if (HandleAllocated())
        ApplyOptions();
}

void TSynEdit::SetVisibleSpecialChars(unsigned chars)
{
    m_specialChars = chars;
    if (HandleAllocated())
        ApplyOptions();
}

// Passes all options on at once. It may run any number of times, so a setter need not know which
// message its value belongs to.
void TSynEdit::ApplyOptions()
{
    Call(SCI_SETUSETABS, !m_options.Has(eoTabsToSpaces));
    Call(SCI_SETTABWIDTH, static_cast<std::uintptr_t>(m_tabWidth));
    Call(SCI_SETINDENT, static_cast<std::uintptr_t>(m_blockIndent));
    Call(SCI_SETTABINDENTS, 1);
    Call(SCI_SETEDGEMODE, m_options.Has(eoHideRightMargin) ? EDGE_NONE : EDGE_LINE);
    Call(SCI_SETEDGECOLUMN, static_cast<std::uintptr_t>(m_rightEdge));
    Call(SCI_SETCARETSTYLE, m_options.Has(eoNoCaret) ? CARETSTYLE_INVISIBLE : CARETSTYLE_LINE);
    Call(SCI_SETENDATLASTLINE, !m_options.Has(eoScrollPastEof));
    // Rectangles may reach past the ends of short lines in any case; the plain caret may do so
    // only with eoScrollPastEol, the same option SetCaretXY tests.
    Call(SCI_SETVIRTUALSPACEOPTIONS,
         SCVS_RECTANGULARSELECTION | (m_options.Has(eoScrollPastEol) ? SCVS_USERACCESSIBLE : 0));
    // SCI_VCHOME goes to the first character that is not blank, and to the line's start if the
    // caret is already there. The Shift variant has to follow, or selecting would move
    // differently.
    const bool enhancedHome = m_options.Has(eoEnhanceHomeKey);
    Call(SCI_ASSIGNCMDKEY, SCK_HOME, enhancedHome ? SCI_VCHOME : SCI_HOME);
    Call(SCI_ASSIGNCMDKEY, SCK_HOME | (SCMOD_SHIFT << 16), enhancedHome ? SCI_VCHOMEEXTEND : SCI_HOMEEXTEND);
    // Scintilla shows spaces and tabs together; spaces drawn with no size leave only the tabs.
    const bool special = m_options.Has(eoShowSpecialChars) && m_specialChars != 0;
    Call(SCI_SETVIEWWS, special ? SCWS_VISIBLEALWAYS : SCWS_INVISIBLE);
    Call(SCI_SETWHITESPACESIZE, (m_specialChars & vscSpace) ? static_cast<std::uintptr_t>(Scale96(2)) : 0);
    Call(SCI_SETTABDRAWMODE, (m_specialChars & (vscTabAtFirst | vscTabAtLast)) ? SCTD_LONGARROW : SCTD_STRIKEOUT);
    // With the option off, UpdateUi no longer calls HighlightBracket, so a pair lit before would
    // stay lit unless it is cleared here.
    if (!m_options.Has(eoBracketHighlight))
        Call(SCI_BRACEHIGHLIGHT, static_cast<std::uintptr_t>(INVALID_POSITION), INVALID_POSITION);
    if (!m_options.Has(eoTrimTrailingSpaces))
        Call(SCI_MARKERDELETEALL, kEditedLineMarker);
}

// Builds the default style from the control's font and colours, then derives the others from it.
// It has to run again after each change of font or colour.
void TSynEdit::ApplyStyle()
{
    const Font& font = GetFont();
    LOGFONTW logFont{};
    ::GetObjectW(font.Handle(Dpi()), sizeof(logFont), &logFont);
    const std::string face = Narrow(logFont.lfFaceName);
    // A font without a point size is converted from its height in pixels: a height of -16 at 96
    // dpi gives 16 * 72 / 96 = 12 points. Scintilla takes the size in hundredths, so 12 is sent as
    // 1200.
    const int pointSize =
        font.PointSize() > 0 ? font.PointSize() : std::max(1, ::MulDiv(std::abs(logFont.lfHeight), 72, Dpi()));
    const int topLine = static_cast<int>(Call(SCI_GETFIRSTVISIBLELINE));
    Call(SCI_STYLESETFONT, STYLE_DEFAULT, Bytes(face.c_str()));
    Call(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, pointSize * SC_FONT_SIZE_MULTIPLIER);
    Call(SCI_STYLESETBOLD, STYLE_DEFAULT, (font.Style() & FontBold) != 0);
    Call(SCI_STYLESETITALIC, STYLE_DEFAULT, (font.Style() & FontItalic) != 0);
    const COLORREF text = ColorToRgb(font.GetColor(), kColorWindowText);
    const COLORREF background = ColorToRgb(EffectiveColor(), kColorWindow);
    Call(SCI_STYLESETFORE, STYLE_DEFAULT, static_cast<std::intptr_t>(text));
    Call(SCI_STYLESETBACK, STYLE_DEFAULT, static_cast<std::intptr_t>(background));
    // Copies the default style over every other one. Settings for the default must therefore come
    // before it, and those for braces after it.
    Call(SCI_STYLECLEARALL);
    Call(SCI_STYLESETBOLD, STYLE_BRACELIGHT, 1);
    Call(SCI_STYLESETBACK, STYLE_BRACELIGHT, static_cast<std::intptr_t>(RGB(0xC8, 0xE6, 0xFF)));
    Call(SCI_STYLESETBOLD, STYLE_BRACEBAD, 1);
    Call(SCI_STYLESETFORE, STYLE_BRACEBAD, static_cast<std::intptr_t>(RGB(0xD0, 0, 0)));
    Call(SCI_SETCARETFORE, text);
    Call(SCI_SETSELFORE, 1, static_cast<std::intptr_t>(ColorToRgb(kColorHighlightText)));
    Call(SCI_SETSELBACK, 1, static_cast<std::intptr_t>(ColorToRgb(kColorHighlight)));
    // A new font size changes the lines in the window, not the first of them.
    Call(SCI_SETFIRSTVISIBLELINE, static_cast<std::uintptr_t>(topLine));
    // Measured once a font: Scintilla measures on a device context of its own each time.
    m_spaceWidth = std::max<std::intptr_t>(Call(SCI_TEXTWIDTH, STYLE_DEFAULT, Bytes(" ")), 1);
    // Clearing the styles took the highlighter's and the gutter's too.
    ApplyHighlighterStyles();
    LayoutGutters();
}

void TSynEdit::FontChanged()
{
    Control::FontChanged();
    if (HandleAllocated())
    {
        // The width of a space changes with the font, and with it the column LeftChar works out
        // from the same pixel offset, so the status is checked as well.
        ApplyStyle();
        CheckStatus();
    }
}

void TSynEdit::ColorChanged()
{
    if (HandleAllocated())
        ApplyStyle();
}

Color TSynEdit::DefaultColor() const
{
    return kColorWindow;
}

// Messages and notifications

bool TSynEdit::WantsKey(std::uint16_t key, unsigned) const
{
    // Escape is the form's, except where it takes away the extra carets.
    return key != VK_ESCAPE || (m_direct && CaretCount() > 1);
}

bool TSynEdit::CanFocus() const
{
    return Control::CanFocus();
}

LRESULT TSynEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEWHEEL)
    {
        const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        // The sign of the delta picks the handler. The wheel message carries screen coordinates,
        // unlike other mouse messages, so the handler gets them converted. Unless the handler says
        // it handled the turn, the message goes on to the base class.
        auto& handler = delta > 0 ? onMouseWheelUp : onMouseWheelDown;
        if (handler && delta != 0)
        {
            bool handled = false;
            handler(*this, KeyboardShift(), ScreenToClient({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), handled);
            if (handled)
                return 0;
        }
    }
    return Control::WindowProc(message, wParam, lParam);
}

// Offers a key to the features in turn: the program's own keystrokes first, then extra carets,
// half pages, smart tabs and column selection. Whoever uses the key sets it to 0 and returns true,
// so nothing else acts on it.
bool TSynEdit::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    // Drops any other bits of the shift state, as the keystrokes are compared for an exact match.
    const unsigned modifiers = shift & (ShiftShift | ShiftCtrl | ShiftAlt);
    for (const TSynEditKeyStroke& stroke : m_keystrokes)
    {
        // A stroke whose command ExecuteCommand does not know leaves the key to the steps below.
        if (stroke.key == key && stroke.shift == modifiers && ExecuteCommand(stroke.command))
        {
            key = 0;
            return true;
        }
    }
    if (key == VK_ESCAPE && modifiers == 0 && CaretCount() > 1)
    {
        ClearCarets();
        key = 0;
        return true;
    }
    // Works with no modifier or Shift alone. In a window of 41 lines the step is 20: with 100 as
    // first line, Page Down moves the caret 20 lines and sets the first line to 120. Going up, the
    // view stops at 0.
    if ((key == VK_NEXT || key == VK_PRIOR) && (modifiers & ~ShiftShift) == 0 && m_options.Has(eoHalfPageScroll))
    {
        // Half a page: the view and the caret move by the same lines, as Scintilla's page keys do.
        const int lines = std::max(LinesInWindow() / 2, 1);
        const bool down = key == VK_NEXT;
        const bool extend = modifiers == ShiftShift;
        const auto top = Call(SCI_GETFIRSTVISIBLELINE);
        for (int i = 0; i < lines; ++i)
            Call(down ? (extend ? SCI_LINEDOWNEXTEND : SCI_LINEDOWN) : (extend ? SCI_LINEUPEXTEND : SCI_LINEUP));
        // The caret's moves may have scrolled already; the view ends where it began, moved by the lines.
        Call(SCI_SETFIRSTVISIBLELINE,
             static_cast<std::uintptr_t>(std::max<std::intptr_t>(top + (down ? lines : -lines), 0)));
        CheckStatus();
        key = 0;
        return true;
    }
    // When SmartTab finds no column to go to, it has changed nothing, and the key continues as a
    // plain Tab.
    if (key == VK_TAB && modifiers == 0 && m_options.Has(eoSmartTabs) && !m_readOnly && SmartTab())
    {
        key = 0;
        return true;
    }
    // In column mode Shift with the moving keys extends the selection as a rectangle, as Alt+Shift
    // does in Scintilla's own key map.
    if (m_selectionMode == TSynSelectionMode::smColumn && modifiers == ShiftShift)
    {
        unsigned command = 0;
        switch (key)
        {
        case VK_LEFT:
            command = SCI_CHARLEFTRECTEXTEND;
            break;
        case VK_RIGHT:
            command = SCI_CHARRIGHTRECTEXTEND;
            break;
        case VK_UP:
            command = SCI_LINEUPRECTEXTEND;
            break;
        case VK_DOWN:
            command = SCI_LINEDOWNRECTEXTEND;
            break;
        case VK_HOME:
            command = SCI_VCHOMERECTEXTEND;
            break;
        case VK_END:
            command = SCI_LINEENDRECTEXTEND;
            break;
        case VK_PRIOR:
            command = SCI_PAGEUPRECTEXTEND;
            break;
        case VK_NEXT:
            command = SCI_PAGEDOWNRECTEXTEND;
            break;
        default:
            break;
        }
        if (command)
        {
            Call(command);
            CheckStatus();
            key = 0;
            return true;
        }
    }
    return Control::OnKeyDown(key, shift);
}

// Moves the caret to the start of the next word in the line above by inserting blanks. With "foo
// bar" above and the caret at column 2, the scan stops at "b" and the target is 5. Returns false,
// with the text untouched, if there is no such word.
bool TSynEdit::SmartTab()
{
    const std::intptr_t caret = Call(SCI_GETCURRENTPOS);
    const auto line = Call(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(caret));
    const auto anchorLine = Call(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(Call(SCI_GETANCHOR)));
    // Needs a line above, a selection that stays within one line, and a single caret.
    if (line == 0 || anchorLine != line || Call(SCI_GETSELECTIONS) != 1)
        return false;
    const auto blank = [this](std::intptr_t position)
    {
        const auto character = Call(SCI_GETCHARAT, static_cast<std::uintptr_t>(position));
        return character == ' ' || character == '\t';
    };
    // The nearest line above with text in it decides where the next word starts.
    auto above = line - 1;
    // A line is blank when its indentation reaches its end. The test for above >= 0 comes first,
    // so Scintilla is not asked about line -1.
    while (above >= 0 && Call(SCI_GETLINEINDENTPOSITION, static_cast<std::uintptr_t>(above)) ==
                             Call(SCI_GETLINEENDPOSITION, static_cast<std::uintptr_t>(above)))
        --above;
    if (above < 0)
        return false;
    const int column = CaretX() - 1;
    const std::intptr_t end = Call(SCI_GETLINEENDPOSITION, static_cast<std::uintptr_t>(above));
    // If the line above ends before this column, the search starts at its end and the loop below
    // finds nothing.
    std::intptr_t position = Call(SCI_FINDCOLUMN, static_cast<std::uintptr_t>(above), column);
    int target = -1;
    // Starts one position further on, so position - 1 is still within the line. A word begins
    // where a blank is followed by something else.
    for (++position; position < end; ++position)
    {
        if (!blank(position) && blank(position - 1) &&
            Call(SCI_GETCOLUMN, static_cast<std::uintptr_t>(position)) > column)
        {
            target = static_cast<int>(Call(SCI_GETCOLUMN, static_cast<std::uintptr_t>(position)));
            break;
        }
    }
    if (target < 0)
        return false;
    std::string fill;
    int at = column;
    // With tabs kept, tabs as far as the tab stops go and spaces for the rest.
    for (int stop = (at / m_tabWidth + 1) * m_tabWidth; !m_options.Has(eoTabsToSpaces) && stop <= target;
         stop += m_tabWidth)
    {
        fill += '\t';
        at = stop;
    }
    // The target lies beyond the starting column, and tabs were added only while they did not pass
    // it, so the count is not negative. From column 2 to 5 with tabs of 4 there is one tab to 4
    // and one space; with tabs turned to spaces, 3 spaces.
    fill.append(static_cast<size_t>(target - at), ' ');
    Call(SCI_REPLACESEL, 0, Bytes(fill.c_str()));
    CheckStatus();
    return true;
}

bool TSynEdit::OnNotify(NMHDR& header, LRESULT& result)
{
    // A window on its way out (or not ours yet) reports nothing worth a new one.
    if (!m_direct)
        return false;
    // Scintilla's notification begins with the same header as any WM_NOTIFY message, so the
    // reference can be widened to the full structure.
    const auto& notification = reinterpret_cast<const SCNotification&>(header);
    result = 0;
    switch (header.code)
    {
    case SCN_MODIFIED:
        Modified(&notification);
        return true;
    case SCN_CHARADDED:
        CharAdded(notification.ch);
        return true;
    case SCN_UPDATEUI:
        UpdateUi();
        ApplySpecialLines();
        return true;
    case SCN_STYLENEEDED:
        StyleNeeded(notification.position);
        return true;
    case SCN_PAINTED:
        ApplySpecialLines();
        return true;
    case SCN_SAVEPOINTREACHED:
    case SCN_SAVEPOINTLEFT:
        CheckStatus();
        return true;
    default:
        return false;
    }
}

// Runs inside each insertion or deletion, before the call that caused it returns. It moves ranges
// and objects along with the lines, tells the gutters, decides about trimming and calls onChange.
void TSynEdit::Modified(const void* data)
{
    const auto& notification = *static_cast<const SCNotification*>(data);
    const int type = notification.modificationType;
    if (!(type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        return;
    const auto editedLine = Call(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(notification.position));
    KeepRangesInStep(editedLine, notification.linesAdded);
    if (notification.linesAdded != 0)
    {
        const auto line = editedLine;
        const bool atLineStart = Call(SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(line)) == notification.position;
        const auto cause = (type & SC_PERFORMED_UNDO)   ? LineObjects::Cause::Undo
                           : (type & SC_PERFORMED_REDO) ? LineObjects::Cause::Redo
                                                        : LineObjects::Cause::Edit;
        const auto lines = static_cast<int>(notification.linesAdded);
        if (lines > 0)
            m_objects.Inserted(static_cast<int>(line), atLineStart, lines, cause, notification.position);
        else
            m_objects.Deleted(static_cast<int>(line), atLineStart, -lines, cause, notification.position);
        // After the objects, which a part's line texts may read.
        Gutter().LineCountChanged(DocumentLines());
        RightGutter().LineCountChanged(DocumentLines());
    }
    // The step a quiet replace all made is no longer where undo or redo would find it.
    m_quietUndo = false;
    m_quietRedo = false;
    // Only notes what to do; TrimLineLeft acts on it at the next SCN_UPDATEUI, when the text may
    // be changed again. Undo and redo outrank a mark, because trimming after an undo would be a
    // new edit and would discard the steps still to be redone.
    if (type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO))
        m_trimPending = TrimPending::Clear;
    else if ((type & SC_PERFORMED_USER) && !m_ownEdit && m_trimPending != TrimPending::Clear)
        m_trimPending = TrimPending::Mark;
    // Scintilla refuses text changes made while it reports one, so a handler here can only read.
    if (onChange)
        onChange(*this);
}

// Copies the indentation of the line above to a new line. With CRLF both characters may be
// reported, so only '\n' counts; '\r' counts where it is the whole break, or there would be no
// indentation at all.
void TSynEdit::CharAdded(int character)
{
    const bool lineBreak = character == '\n' || (character == '\r' && m_lineBreakStyle == TTextLineBreakStyle::tlbsCR);
    if (!lineBreak || !m_options.Has(eoAutoIndent))
        return;
    // The caret already stands on the new line at this point, so the line the user left is the one
    // before it.
    const auto line = Call(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(Call(SCI_GETCURRENTPOS)));
    if (line == 0)
        return;
    const auto indent = Call(SCI_GETLINEINDENTATION, static_cast<std::uintptr_t>(line - 1));
    if (indent <= 0)
        return;
    Call(SCI_SETLINEINDENTATION, static_cast<std::uintptr_t>(line), indent);
    // Takes the caret behind the new indentation, where typing is to go on.
    Call(SCI_GOTOPOS, static_cast<std::uintptr_t>(Call(SCI_GETLINEINDENTPOSITION, static_cast<std::uintptr_t>(line))));
}

void TSynEdit::UpdateUi()
{
    // First, because it may delete text: the brace positions and the status read afterwards must
    // be those of the trimmed text.
    TrimLineLeft();
    if (m_options.Has(eoBracketHighlight))
        HighlightBracket();
    CheckStatus();
}

// Trims the blanks at the end of the edited line once the caret has left it. The marker remembers
// the line across edits elsewhere, and at most one line carries it.
void TSynEdit::TrimLineLeft()
{
    if (m_ownEdit)
        return;
    // Taken and reset in one go, so that a request is carried out once.
    const TrimPending pending = m_trimPending;
    m_trimPending = TrimPending::None;
    if (pending == TrimPending::Clear || !m_options.Has(eoTrimTrailingSpaces))
    {
        Call(SCI_MARKERDELETEALL, kEditedLineMarker);
        return;
    }
    const auto caretLine = Call(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(Call(SCI_GETCURRENTPOS)));
    const auto marked = Call(SCI_MARKERNEXT, 0, 1 << kEditedLineMarker);
    if (marked >= 0 && marked != caretLine && !m_readOnly)
    {
        // Removed before the trimming, so that the test at the end finds no marked line and can
        // mark the caret's line if that was edited too.
        Call(SCI_MARKERDELETEALL, kEditedLineMarker);
        const std::intptr_t start = Call(SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(marked));
        const std::intptr_t end = Call(SCI_GETLINEENDPOSITION, static_cast<std::uintptr_t>(marked));
        std::intptr_t kept = end;
        // In "ab  " kept goes from 4 back to 2, and positions 2 to 4 are deleted. A line of
        // nothing but blanks is emptied, while its break stays.
        while (kept > start)
        {
            const auto character = Call(SCI_GETCHARAT, static_cast<std::uintptr_t>(kept - 1));
            if (character != ' ' && character != '\t')
                break;
            --kept;
        }
        if (kept < end)
        {
            m_ownEdit = true;
            Call(SCI_SETTARGETRANGE, static_cast<std::uintptr_t>(kept), end);
            Call(SCI_REPLACETARGET, 0, Bytes(""));
            m_ownEdit = false;
        }
    }
    // Typing on in a line that is already marked leaves the mark where it is.
    if (pending == TrimPending::Mark && Call(SCI_MARKERNEXT, 0, 1 << kEditedLineMarker) < 0)
        Call(SCI_MARKERADD, static_cast<std::uintptr_t>(caretLine), kEditedLineMarker);
}

void TSynEdit::HighlightBracket()
{
    std::intptr_t position = Call(SCI_GETCURRENTPOS);
    // A brace after the caret comes before one in front of it. Stepping back one byte may land
    // inside a UTF-8 character, but those bytes are all above the ASCII range and cannot pass for
    // a brace.
    if (!IsBrace(static_cast<int>(Call(SCI_GETCHARAT, static_cast<std::uintptr_t>(position)))) && position > 0)
        --position;
    if (!IsBrace(static_cast<int>(Call(SCI_GETCHARAT, static_cast<std::uintptr_t>(position)))))
    {
        Call(SCI_BRACEHIGHLIGHT, static_cast<std::uintptr_t>(INVALID_POSITION), INVALID_POSITION);
        return;
    }
    const std::intptr_t match = Call(SCI_BRACEMATCH, static_cast<std::uintptr_t>(position), 0);
    // A brace without a partner is shown in the red STYLE_BRACEBAD that ApplyStyle set up.
    if (match == INVALID_POSITION)
        Call(SCI_BRACEBADLIGHT, static_cast<std::uintptr_t>(position));
    else
        Call(SCI_BRACEHIGHLIGHT, static_cast<std::uintptr_t>(position), match);
}

// Reads everything from the window except the read-only setting, which comes from the field, as
// ReplaceRange and LoadText lift Scintilla's own for a moment.
TSynEdit::Status TSynEdit::ReadStatus() const
{
    Status status;
    status.caretX = CaretX();
    status.caretY = CaretY();
    status.leftChar = LeftChar();
    status.topLine = TopLine();
    status.insertMode = Call(SCI_GETOVERTYPE) == 0;
    status.modified = Modified();
    status.readOnly = m_readOnly;
    status.anchor = Call(SCI_GETANCHOR);
    status.caret = Call(SCI_GETCURRENTPOS);
    status.selections = static_cast<int>(Call(SCI_GETSELECTIONS));
    status.selectionMode = SelectionMode();
    return status;
}

// Reports what differs from the last state read; `forced` adds changes to report even if nothing
// differs. Calling it once too often does no harm, since an unchanged state calls no handler.
void TSynEdit::CheckStatus(TSynStatusChanges forced)
{
    // While the window is being destroyed m_direct is already null, and a Call from ReadStatus
    // would ask for a new window.
    if (!HandleAllocated() || !m_direct)
        return;
    const Status now = ReadStatus();
    TSynStatusChanges changes = forced;
    if (now.caretX != m_status.caretX)
        changes |= scCaretX;
    if (now.caretY != m_status.caretY)
        changes |= scCaretY;
    if (now.leftChar != m_status.leftChar)
        changes |= scLeftChar;
    if (now.topLine != m_status.topLine)
        changes |= scTopLine;
    if (now.insertMode != m_status.insertMode)
        changes |= scInsertMode;
    if (now.modified != m_status.modified)
        changes |= scModified;
    if (now.readOnly != m_status.readOnly)
        changes |= scReadOnly;
    // A plain caret move counts as well: one step to the right reports both scCaretX and
    // scSelection.
    if (now.anchor != m_status.anchor || now.caret != m_status.caret || now.selections != m_status.selections)
        changes |= scSelection;
    if (now.selectionMode != m_status.selectionMode)
        changes |= scSelectionMode;
    // Stored before the handler runs: a handler that moves the caret or sets a property comes back
    // here, and must be compared with the new state, or the same change would be reported again.
    m_status = now;
    if (changes && onStatusChange)
        onStatusChange(*this, changes);
}

} // namespace framework
