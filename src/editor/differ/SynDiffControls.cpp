/*
 * Turns the difference tags kept with a pane's lines into what is shown: gutter numbers, change
 * bars and special line colours. The gutter parts and the special-colour callback read the tags
 * from the text whenever they are asked, so a change of tags has only to invalidate, which
 * TagsChanged does. A compare runs as StartCompare, the writing of tags, then FinishCompare. The
 * pairs nest through a counter, and followed scroll positions wait until it is back at zero.
 */
#include "editor/differ/SynDiffControls.h"

#include <stdexcept>

namespace editor::differ
{

framework::Color TDiffColors::Color(TDiffKind kind) const noexcept
{
    // The kind's value is the index; the named getters read 1 as added, 2 as deleted and 3 as
    // modified. A negative value would wrap to a huge size_t and so fail the range test as well.
    const auto index = static_cast<size_t>(kind);
    return index < 4 ? m_colors[index] : framework::kColorNone;
}

void TDiffColors::SetColor(TDiffKind kind, framework::Color color)
{
    const auto index = static_cast<size_t>(kind);
    // Slot 0 is refused, so equal lines keep having no colour. Setting the colour already held
    // returns before onChange and spares the pane a repaint.
    if (index == 0 || index >= 4 || m_colors[index] == color)
        return;
    m_colors[index] = color;
    if (onChange)
        onChange(*this);
}

void TSynDiffGutter::CreateDefaultGutterParts()
{
    if (Side() != framework::TSynGutterSide::gsLeft)
        return;
    AddPart<TSynDiffGutterLineNumber>();
    AddPart<TSynDiffGutterChanges>();
}

namespace
{

const TSynDiffEdit* PaneOf(const framework::TSynGutter& gutter)
{
    // The casts are unchecked. They hold because TSynDiffEdit::CreateGutter passes the pane as a
    // TSynEdit*, the type they go back through; these parts must not be put in another editor's
    // gutter.
    return static_cast<const TSynDiffEdit*>(static_cast<framework::TSynEdit*>(gutter.Owner()));
}

} // namespace

TSynDiffGutterLineNumber::TSynDiffGutterLineNumber(framework::TSynGutter& gutter)
    : TSynGutterLineNumber(gutter)
{
    SetName("SynDiffGutterLineNumber");
}

std::string TSynDiffGutterLineNumber::FormatLineNumber(int line) const
{
    const TSynDiffEdit* pane = PaneOf(Gutter());
    const auto& lines = pane->Lines();
    // An empty text still shows its one line, whose slot may carry a fake tag.
    const bool emptyText = lines.Count() == 0;
    if (line < 1 || line > std::max(lines.Count(), 1))
        return {};
    const std::intptr_t tag = lines.Objects(line - 1);
    if (emptyText && !IsFakeLineTag(tag))
        return {};
    return FormatLineNumber(LineTagNumber(tag), LineTagKind(tag));
}

std::string TSynDiffGutterLineNumber::FormatLineNumber(std::uint64_t number, TDiffKind kind) const
{
    // The qualified name is needed: inside the class, plain FormatLineNumber finds the members and
    // the lookup stops there.
    return editor::differ::FormatLineNumber(number, kind, DigitsShown(), LeadingZeros());
}

void TSynDiffGutterLineNumber::LineCountChanged(int count)
{
    TSynGutterLineNumber::LineCountChanged(count);
    // New and deleted lines move the numbers of all that follow; a compare lays them out at its end.
    if (!PaneOf(Gutter())->Comparing())
        Changed();
}

TSynDiffGutterChanges::TSynDiffGutterChanges(framework::TSynGutter& gutter)
    : TSynGutterPartBase(gutter)
{
    SetName("SynDiffGutterChanges");
    SetWidth(4);
    MarkupInfo().SetBackground(framework::kColorNone);
}

framework::Color TSynDiffGutterChanges::LineBarColor(int line) const
{
    const TSynDiffEdit* pane = PaneOf(Gutter());
    const auto& lines = pane->Lines();
    if (line < 1 || line > lines.Count())
        return framework::kColorNone;
    const TDiffKind kind = LineKind(lines, line - 1);
    // Colors() exists only in a non-const form, hence the cast; the call through it only reads.
    return kind == TDiffKind::dkEqual ? framework::kColorNone : const_cast<TSynDiffEdit*>(pane)->Colors().Color(kind);
}

TSynDiffEdit::TSynDiffEdit()
{
    SetColor(framework::kColorWindow);
    framework::Font font = GetFont();
    font.SetColor(framework::kColorWindowText);
    SetFont(font);
    m_colors.onChange = [this](TDiffColors&) { TagsChanged(); };
    onSpecialLineColors = [this](framework::TSynEdit&, int line, bool& special, framework::Color& foreground,
                                 framework::Color& background)
    { SpecialLineMarkup(line, special, foreground, background); };
}

TSynDiffEdit::~TSynDiffEdit() = default;

std::unique_ptr<framework::TSynGutter> TSynDiffEdit::CreateGutter(framework::TSynGutterSide side)
{
    auto gutter = std::make_unique<TSynDiffGutter>(static_cast<framework::TSynEdit*>(this), side);
    // Called on the finished object, because a virtual call from the base constructor would not
    // reach TSynDiffGutter's override.
    gutter->CreateDefaultGutterParts();
    return gutter;
}

void TSynDiffEdit::SetPaintBackground(bool paintBackground)
{
    if (m_paintBackground == paintBackground)
        return;
    m_paintBackground = paintBackground;
    if (HandleAllocated())
        InvalidateSpecialLines();
    Invalidate();
}

void TSynDiffEdit::SetOriginalFile(TSynDiffEdit* pane)
{
    if (pane == m_originalFile)
        return;
    // Null passes this test, so a pane changes role by clearing one link before setting the other.
    // Only this pane's link is set; the partner needs its own call.
    if (pane && m_modifiedFile)
        throw std::runtime_error("Having both OriginalFile and ModifiedFile is not supported");
    m_originalFile = pane;
}

void TSynDiffEdit::SetModifiedFile(TSynDiffEdit* pane)
{
    if (pane == m_modifiedFile)
        return;
    if (pane && m_originalFile)
        throw std::runtime_error("Having both ModifiedFile and OriginalFile is not supported");
    m_modifiedFile = pane;
}

void TSynDiffEdit::StartCompare()
{
    // Only the outermost call samples the flag, since the removal of fake lines and the writing of
    // tags that follow may touch it.
    if (m_comparing == 0)
        m_modifiedBeforeCompare = Modified();
    BeginUpdate();
    // Raised before the fake lines go, so that the LineCountChanged calls they cause find
    // Comparing() true and leave the gutter alone.
    ++m_comparing;
    RemoveFakeLines(Lines());
}

void TSynDiffEdit::FinishCompare()
{
    if (m_comparing > 0)
        --m_comparing;
    EndUpdate();
    if (m_comparing == 0)
    {
        // The fake lines are no edit: a pane nobody changed stays at its save point, and no undo
        // step can take it off there.
        if (!m_modifiedBeforeCompare)
        {
            ClearUndo();
            MarkTextAsSaved();
        }
        TagsChanged();
        if (m_pendingTopLine > 0)
        {
            const int top = m_pendingTopLine;
            // Cleared first so that the position is used once. FollowView then takes its direct
            // path, as the counter is already 0.
            m_pendingTopLine = 0;
            FollowView(top, m_pendingLeftChar);
        }
    }
}

void TSynDiffEdit::FollowView(int topLine, int leftChar)
{
    if (Comparing())
    {
        m_pendingTopLine = topLine;
        m_pendingLeftChar = leftChar;
        return;
    }
    SetTopLine(topLine);
    SetLeftChar(leftChar);
}

int TSynDiffEdit::DiffBegin(int line) const
{
    return editor::differ::DiffBegin(Lines(), line);
}

int TSynDiffEdit::DiffEnd(int line) const
{
    return editor::differ::DiffEnd(Lines(), line);
}

void TSynDiffEdit::Renumber()
{
    RenumberLines(Lines());
    TagsChanged();
}

void TSynDiffEdit::TagsChanged()
{
    if (!HandleAllocated())
        return;
    InvalidateGutter();
    InvalidateSpecialLines();
    // The in-line runs depend on the kinds, which no range the control keeps can tell.
    if (Highlighter())
        Highlighter()->DefHighlightChange();
    Invalidate();
}

void TSynDiffEdit::SpecialLineMarkup(int line, bool& special, framework::Color& foreground,
                                     framework::Color& background)
{
    if (line > Lines().Count())
        return;
    const TDiffKind kind = LineKind(Lines(), line - 1);
    // A modified line is left to the highlighter, which colours its runs; without one the whole
    // line takes the modified colour.
    if (kind == TDiffKind::dkEqual || (kind == TDiffKind::dkModify && Highlighter()))
        return;
    const framework::Color color = m_colors.Color(kind);
    if (color == framework::kColorNone)
        return;
    special = true;
    // With the default colours an added line is window text on light green when the background is
    // painted, and light green text on the window colour when it is not.
    foreground = m_paintBackground ? framework::kColorWindowText : color;
    background = m_paintBackground ? color : framework::kColorWindow;
}

} // namespace editor::differ
