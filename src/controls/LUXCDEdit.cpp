/*
 * Runs a text field that draws its own text, selection and caret. SetText splits the text into
 * m_lines and resets m_state; the mouse handlers then move the caret and selection in m_state, and
 * Paint hands it to the drawer. CaretAt measures with the drawer's own spacings and line height,
 * so a click lands on the character seen there. Caret and selection columns are boundaries counted
 * from 0, while visibleTextStart.x is a character counted from 1, which explains the shifts by
 * one. A selection lies on the caret's line only.
 */
#include "controls/LUXCDEdit.h"

#include "controls/LUXCDEditRules.h"
#include "foundation/ResourceStrings.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Handles.h"
#include "platform/framework/Menus.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>

namespace controls
{
namespace
{

using namespace framework;

const foundation::ResourceString rsmnucopytoclipboard{"ulng.rsmnucopytoclipboard", "Copy"};
const foundation::ResourceString rsmnuselectall{"ulng.rsmnuselectall", "Select &All"};

// Set by the first SharedMenu call and never reset.
PopupMenu* s_sharedMenu = nullptr;

// Null when the menu was opened on nothing or on another kind of component; the menu's handlers
// then do nothing.
TLUXCDEdit* PopupEdit(PopupMenu& menu)
{
    return dynamic_cast<TLUXCDEdit*>(menu.PopupComponent());
}

// The font's colour, or the text colour of labels when it has none.
Color FontColor(const TLUXCDEdit& edit)
{
    const Color color = edit.GetFont().GetColor();
    return color == kColorDefault ? kColorBtnText : color;
}

} // namespace

int TLUXCDDrawer::TopTextSpacing(int dpi) const
{
    return ScaleByDpi(3, dpi, 96);
}

int TLUXCDDrawer::BottomTextSpacing(int dpi) const
{
    return ScaleByDpi(3, dpi, 96);
}

int TLUXCDDrawer::LineHeight(Canvas& canvas, int height) const
{
    // The sample is UTF-8 for two capitals with marks above and below, so it spans a tall line. In
    // a very low control the cap can bring the result to 0 or less, which callers must allow for.
    return std::min(canvas.TextHeight("\xC5\xB9\xC3\x87") + 2, height - BottomTextSpacing(canvas.Dpi()));
}

int TLUXCDDrawer::FullyVisibleLines(Canvas& canvas, int height, int lineCount) const
{
    const int lineHeight = LineHeight(canvas, height);
    if (lineHeight <= 0)
        return 0;
    // At 96 dpi, a height of 60 with lines of 18 gives (60 - 3 - 3) / 18 = 3. A height of 20 caps
    // the line at 17 and gives 0, though DrawEdit still draws a single line there.
    const int lines = (height - TopTextSpacing(canvas.Dpi()) - BottomTextSpacing(canvas.Dpi())) / lineHeight;
    return std::min(lines, lineCount);
}

void TLUXCDDrawer::DrawEdit(Canvas& canvas, const TLUXCDEdit& edit, const TLUXCDEditState& state) const
{
    const Rect client = edit.ClientRect();
    canvas.SetFont(edit.GetFont());
    canvas.SetTextColor(edit.IsEnabled() ? FontColor(edit) : kColorGrayText);
    canvas.SetBrushStyle(BrushStyle::Clear);
    const std::vector<std::string>& lines = edit.Lines();
    const int lineCount = static_cast<int>(lines.size());
    const int lineHeight = LineHeight(canvas, client.Height());
    const int top = TopTextSpacing(canvas.Dpi());
    const int fullyVisible = FullyVisibleLines(canvas, client.Height(), lineCount);
    // One line more than fits is drawn, so that a partly visible last line shows: 3 full lines
    // give 4, if the text has that many.
    const int drawn = std::min(edit.MultiLine() ? fullyVisible + 1 : 1, lineCount);
    // Kept at 1 or more, because the value becomes unsigned and Utf8Copy counts characters from 1.
    const size_t visibleStart = static_cast<size_t>(std::max(state.visibleTextStart.x, 1));
    auto visibleOf = [&](int line) { return rtl::Utf8Copy(lines[static_cast<size_t>(line)], visibleStart, SIZE_MAX); };
    for (int i = 0; i < drawn; ++i)
    {
        const int line = state.visibleTextStart.y + i;
        if (line < 0 || line >= lineCount)
            break;
        canvas.TextOut(LeftTextSpacing(), top + i * lineHeight, visibleOf(line));
        // Only the caret's line can carry the selection.
        if (line != state.caretPos.y || state.selLength == 0)
            continue;
        // The selection over the caret's line, its ends measured on the characters before them.
        const SelectionSpan span = SelectionColumns(state.selStart.x, state.selLength);
        // Turns columns of the whole line into columns of its visible part. With visibleStart 4
        // the offset is 3, so a span of 2 to 6 becomes 0 to 3, its hidden part cut off.
        const int offset = static_cast<int>(visibleStart) - 1;
        const int from = std::max(span.from - offset, 0);
        const int to = std::max(span.to - offset, 0);
        const std::string visible = visibleOf(line);
        const int left = LeftTextSpacing() + canvas.TextWidth(rtl::Utf8Copy(visible, 1, static_cast<size_t>(from)));
        const int right = LeftTextSpacing() + canvas.TextWidth(rtl::Utf8Copy(visible, 1, static_cast<size_t>(to)));
        const Rect band{left, top + i * lineHeight, right, top + i * lineHeight + lineHeight};
        // The line drawn again inside the band, so that the selected glyphs sit exactly where the
        // others left them, also where a glyph reaches over its neighbour.
        const int saved = canvas.SaveState();
        canvas.IntersectClip(band);
        canvas.FillRect(band, kColorHighlight);
        canvas.SetTextColor(kColorHighlightText);
        canvas.TextOut(LeftTextSpacing(), top + i * lineHeight, visible);
        canvas.RestoreState(saved);
        // The lines below the selected one need the normal colour again.
        canvas.SetTextColor(edit.IsEnabled() ? FontColor(edit) : kColorGrayText);
    }
    // The caret, while the edit has the focus.
    if (edit.Focused() && state.caretPos.y >= state.visibleTextStart.y &&
        state.caretPos.y < state.visibleTextStart.y + drawn)
    {
        const int row = state.caretPos.y - state.visibleTextStart.y;
        const std::string visible = lineCount > 0 ? visibleOf(state.caretPos.y) : std::string();
        // Counts the visible characters before the caret: column 5 with visibleStart 4 gives 2. A
        // caret left of the visible part is drawn at the left edge.
        const int columns = std::max(state.caretPos.x - static_cast<int>(visibleStart) + 1, 0);
        const int x = LeftTextSpacing() + canvas.TextWidth(rtl::Utf8Copy(visible, 1, static_cast<size_t>(columns)));
        canvas.SetPen(FontColor(edit));
        canvas.Line(x, top + row * lineHeight, x, top + row * lineHeight + lineHeight);
    }
}

TLUXCDEdit::TLUXCDEdit()
{
    SharedMenu();
    SetCursor(kCursorIBeam);
    SetTabStop(true);
}

PopupMenu* TLUXCDEdit::SharedMenu()
{
    if (!s_sharedMenu)
    {
        // The application makes the menu rather than an edit, as it serves every edit and must not
        // depend on the life of one.
        PopupMenu& menu = Application::Instance().Make<PopupMenu>();
        // The handlers capture the menu, not an edit, and look up the edit at the moment of the
        // click. This is what lets one menu act for all of them.
        menu.Add(std::string(rsmnucopytoclipboard.Text()),
                 [&menu](MenuItem&)
                 {
                     if (TLUXCDEdit* edit = PopupEdit(menu))
                         edit->CopyToClipboard();
                 });
        menu.Add("-");
        menu.Add(std::string(rsmnuselectall.Text()),
                 [&menu](MenuItem&)
                 {
                     if (TLUXCDEdit* edit = PopupEdit(menu))
                         edit->SelectAll();
                 });
        s_sharedMenu = &menu;
    }
    return s_sharedMenu;
}

void TLUXCDEdit::SetText(std::string text)
{
    // The lines are split off before the text is moved away below, and the base is called once
    // lines and state already fit the new text.
    m_lines = SplitEditLines(text);
    // Old columns could lie beyond the new lines, so caret, selection and scrolling start afresh.
    m_state = {};
    Control::SetText(std::move(text));
    Invalidate();
}

void TLUXCDEdit::SetMultiLine(bool multiLine)
{
    m_multiLine = multiLine;
    Invalidate();
}

std::string TLUXCDEdit::SelText() const
{
    const int line = m_state.caretPos.y;
    if (line < 0 || line >= static_cast<int>(m_lines.size()))
        return {};
    return SelectedCharacters(m_lines[static_cast<size_t>(line)], m_state.selStart.x, m_state.selLength);
}

void TLUXCDEdit::SelectAll()
{
    // The caret does not move, so selStart need not match it afterwards, as it does right after a
    // click. With "abc" and the caret at 2, the selection starts at 0 with length 3.
    m_state.selStart = {0, m_state.caretPos.y};
    m_state.selLength = static_cast<int>(rtl::Utf8Length(Text()));
    Invalidate();
}

void TLUXCDEdit::CopyToClipboard()
{
    SetClipboardText(SelText());
}

Size TLUXCDEdit::MeasureContent(int widthLimit) const
{
    // Without a parent window the text is not measured here, and the base decides.
    if (!Parent() || !Parent()->HandleAllocated())
        return Control::MeasureContent(widthLimit);
    if (Text().empty())
        return {1, 1};
    // The tighter limit wins: a maximum of 300 and a widthLimit of 200 give 200. A maximum of 0 or
    // a negative widthLimit sets no limit of its own.
    int maxWidth = GetConstraints().maxWidth > 0 ? GetConstraints().maxWidth : 10000;
    if (widthLimit >= 0)
        maxWidth = std::min(maxWidth, widthLimit);
    // No prefix handling, so that an ampersand is measured as the character it is.
    const unsigned format = TextExpandTabs | TextNoPrefix | (m_multiLine ? 0u : unsigned(TextSingleLine));
    const Size text = MeasureText(Text(), format, maxWidth);
    return {text.width + m_drawer.LeftTextSpacing() + m_drawer.RightTextSpacing(),
            text.height + m_drawer.TopTextSpacing(Dpi()) + m_drawer.BottomTextSpacing(Dpi())};
}

Point TLUXCDEdit::CaretAt(Point point) const
{
    // Only measures, so the screen's device context will do; density and font must be the edit's
    // own for the widths to match the drawing.
    WindowDc screen(nullptr);
    Canvas canvas(screen.Get(), Dpi());
    canvas.SetFont(GetFont());
    const int lineCount = static_cast<int>(m_lines.size());
    const int line = LineAtY(point.y, m_drawer.TopTextSpacing(Dpi()), m_drawer.LineHeight(canvas, ClientHeight()),
                             m_drawer.FullyVisibleLines(canvas, ClientHeight(), lineCount), lineCount);
    if (line < 0)
        return {1, 0};
    const int visibleStart = std::max(m_state.visibleTextStart.x, 1);
    // Only the shown part of the line is measured, since that is what starts at the left edge.
    const std::string visible =
        rtl::Utf8Copy(m_lines[static_cast<size_t>(line)], static_cast<size_t>(visibleStart), SIZE_MAX);
    const int boundary = NearestBoundary(point.x, visible, m_drawer.LeftTextSpacing(),
                                         [&canvas](std::string_view text) { return canvas.TextWidth(text); });
    return {CaretColumnForBoundary(visibleStart, boundary, static_cast<int>(rtl::Utf8Length(visible))), line};
}

bool TLUXCDEdit::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    // Ctrl must be the only modifier: Ctrl+Shift+A goes on to the base.
    const bool ctrl = (shift & kKeyModifiers) == ShiftCtrl;
    if (ctrl && key == 'A')
    {
        SelectAll();
        key = 0;
        return true;
    }
    if (ctrl && key == 'C')
    {
        CopyToClipboard();
        key = 0;
        return true;
    }
    // The keys that would delete text are swallowed before the base sees them.
    if (m_readOnly && (key == VK_BACK || key == VK_DELETE))
    {
        key = 0;
        return true;
    }
    return Control::OnKeyDown(key, shift);
}

bool TLUXCDEdit::OnKeyPress(std::string& character)
{
    // Nothing is typed into a read-only value.
    if (m_readOnly)
    {
        character.clear();
        return true;
    }
    return Control::OnKeyPress(character);
}

void TLUXCDEdit::OnMouseDown(const MouseEvent& event)
{
    // With nothing selected, other buttons fall through and place the caret as the left one does.
    if (event.button != MouseButton::Left && m_state.selLength != 0)
    {
        // The selection stays for the menu's "Copy".
        Control::OnMouseDown(event);
        return;
    }
    Control::OnMouseDown(event);
    if (CanFocus() && !Focused())
        SetFocus();
    m_selecting = true;
    m_state.caretPos = CaretAt(event.point);
    // The press is the fixed end of the selection; OnMouseMove changes only the caret and the
    // length.
    m_state.selStart = m_state.caretPos;
    m_state.selLength = 0;
    Invalidate();
}

void TLUXCDEdit::OnMouseMove(unsigned shift, Point point)
{
    Control::OnMouseMove(shift, point);
    if (!m_selecting)
        return;
    m_state.caretPos = CaretAt(point);
    // Negative when dragged to the left: a press at column 5 and a move to 2 give -3, which
    // SelectionColumns turns into 2 to 5.
    m_state.selLength = m_state.caretPos.x - m_state.selStart.x;
    Invalidate();
}

void TLUXCDEdit::OnMouseUp(const MouseEvent& event)
{
    Control::OnMouseUp(event);
    // Ends the drag for any button, before the return below.
    m_selecting = false;
    if (event.button != MouseButton::Right)
        return;
    // After the click's own handling, so that the menu opens over a settled selection.
    Application::Instance().QueueAsyncCall(
        [this]
        {
            // The menu opens where the mouse is when the queued call runs, in screen coordinates.
            POINT cursor{};
            ::GetCursorPos(&cursor);
            PopupMenu* menu = SharedMenu();
            // Must come before Popup, because the menu's handlers find their edit through it.
            menu->SetPopupComponent(this);
            menu->Popup({cursor.x, cursor.y}, this);
        },
        this);
}

void TLUXCDEdit::Paint(Canvas& canvas)
{
    // Not opaque: the parent's background shows through.
    canvas.FillRect(ClientRect(), Parent() ? Parent()->EffectiveColor() : EffectiveColor());
    m_drawer.DrawEdit(canvas, *this, m_state);
    // Runs last, so a handler can draw over the finished text.
    if (onPaint)
        onPaint(*this, canvas);
}

void TLUXCDEdit::OnEnter()
{
    Control::OnEnter();
    // The caret is drawn only with the focus, so gaining and losing it both need a repaint.
    Invalidate();
}

void TLUXCDEdit::OnExit()
{
    Control::OnExit();
    Invalidate();
}

} // namespace controls
