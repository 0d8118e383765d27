// The editor control's highlighting, gutters, special lines, search and carets: the parts of
// TSynEdit that hook into Scintilla's styling, margins, markers, indicators and selections.
#include "platform/framework/Canvas.h"
#include "platform/framework/editor/SynEdit.h"
#include "platform/framework/editor/SynHighlighterLexilla.h"

#include <windows.h>

#include <Scintilla.h>

#include <algorithm>
#include <limits>

namespace framework
{
namespace
{

// Scintilla's marker numbers as this control uses them: 0-11 the user's marks, 12-19 the special
// lines' backgrounds, 20 the edited line (SynEdit.cpp), 21-24 the change history.
constexpr int kUserMarkersMask = 0xFFF;
// These are the bits of the four change-history markers, 21 to 24. A margin with this mask draws
// them and none of the user's marks.
constexpr int kHistoryMask = (1 << SC_MARKNUM_HISTORY_REVERTED_TO_ORIGIN) | (1 << SC_MARKNUM_HISTORY_SAVED) |
                             (1 << SC_MARKNUM_HISTORY_MODIFIED) | (1 << SC_MARKNUM_HISTORY_REVERTED_TO_MODIFIED);
// The pool covers markers 12 to 19, so a special line's background is told apart by marker number
// alone; MarkerForBackground hands the numbers out.
constexpr int kFirstBackgroundMarker = 12;
constexpr int kBackgroundMarkers = 8;
// A part's line bars take the folding markers, which this control never shows.
constexpr int kFirstBarMarker = SC_MARKNUM_FOLDEREND;
// Seven markers from 25 end at 31, the last one a 32-bit marker mask can hold. That caps the line
// bars at seven different colours.
constexpr int kBarMarkers = 7;
constexpr int kBarMask = ((1 << kBarMarkers) - 1) << kFirstBarMarker;
// Indicators: the special lines' foreground, then one a framed attribute.
constexpr int kSpecialForegroundIndicator = INDICATOR_CONTAINER;
// The frame indicators start one above the special lines' indicator, so clearing them as a group
// leaves the special foregrounds in place.
constexpr int kFirstFrameIndicator = INDICATOR_CONTAINER + 1;
constexpr int kLastFrameIndicator = INDICATOR_MAX;
// Styles 32-39 are Scintilla's own.
constexpr int kMaxStyle = 255;

// Scintilla takes text as an integer parameter. Only the address is passed, so the string must
// stay alive for the length of the call.
std::intptr_t Bytes(const char* text)
{
    return reinterpret_cast<std::intptr_t>(text);
}

// Picks the drawing for an attribute's frame. Only a bottom edge keeps the difference between
// dashed, dotted and waved: a waved bottom edge becomes a squiggle, while a waved full frame
// becomes the same dotted box as a dashed one.
int FrameIndicatorStyle(const TSynHighlighterAttributes& attribute)
{
    const TSynFrameStyle style = attribute.FrameStyle();
    if (attribute.FrameEdges() == TSynFrameEdges::sfeBottom)
    {
        switch (style)
        {
        case TSynFrameStyle::slsDashed:
            return INDIC_DASH;
        case TSynFrameStyle::slsDotted:
            return INDIC_DOTS;
        case TSynFrameStyle::slsWaved:
            return INDIC_SQUIGGLE;
        // Solid leaves the switch and shares the plain underline with a style the switch does not
        // name.
        case TSynFrameStyle::slsSolid:
            break;
        }
        return INDIC_PLAIN;
    }
    // Scintilla draws no left edge alone: it and the whole frame are a box.
    return style == TSynFrameStyle::slsSolid ? INDIC_BOX : INDIC_DOTBOX;
}

} // namespace

// Highlighting

void TSynEdit::SetHighlighter(TSynCustomHighlighter* highlighter)
{
    // Setting the same highlighter again keeps its listener and the styling already done.
    if (highlighter == m_highlighter)
        return;
    // The listener number belongs to the old highlighter, so it is given back before the pointer
    // is replaced. The old highlighter must still exist here.
    if (m_highlighter)
        m_highlighter->RemoveChangeListener(m_highlighterListener);
    m_highlighter = highlighter;
    m_highlighterListener = 0;
    // The listener captures this control, so it must be removed before the control goes away.
    if (m_highlighter)
        m_highlighterListener = m_highlighter->AddChangeListener([this] { HighlighterChanged(); });
    if (HandleAllocated())
        AttachHighlighter();
}

// Runs as the highlighter's change listener, both when its attributes change and when it is being
// destroyed. In the second case the control carries on without one, and attaching then strips the
// old colours.
void TSynEdit::HighlighterChanged()
{
    if (m_highlighter && m_highlighter->Destroying())
    {
        // The pointer is dropped without removing the listener, because the highlighter is already
        // on its way out. Keeping it would leave StyleLine calling a dead object.
        m_highlighter = nullptr;
        m_highlighterListener = 0;
    }
    // Attaching sends messages through the direct function, so a window whose function has not
    // been fetched yet is left alone.
    if (HandleAllocated() && m_direct)
        AttachHighlighter();
}

// Starts the window's styling over for the current highlighter, or for none: lexer, kept ranges,
// frames and style bytes are reset first, then the style definitions are written. A Lexilla
// highlighter colours through its lexer, another one through StyleNeeded and StyleLine.
void TSynEdit::AttachHighlighter()
{
    // The cast gives null both for no highlighter and for one that scans lines itself, so
    // m_lexerStyles is true only when a lexer is really installed.
    auto* lexilla = dynamic_cast<TSynLexillaHighlighter*>(m_highlighter);
    m_lexerStyles = lexilla != nullptr;
    // Scintilla releases the lexer it had; without one it asks this control for styles.
    Call(SCI_SETILEXER, 0, lexilla ? reinterpret_cast<std::intptr_t>(lexilla->CreateLexer()) : 0);
    // The kept ranges go (a scheme read again may have freed the objects they point to).
    m_ranges.assign(m_highlighter && !m_lexerStyles ? static_cast<size_t>(DocumentLines()) : 0, KeptRange{});
    const std::intptr_t length = Call(SCI_GETLENGTH);
    // Frames are indicators, not style bytes, and clearing the document's style leaves the
    // container's indicators alone. Without this loop the old highlighter's frames would stay on
    // the text.
    for (int indicator = kFirstFrameIndicator; indicator <= kLastFrameIndicator; ++indicator)
    {
        Call(SCI_SETINDICATORCURRENT, static_cast<std::uintptr_t>(indicator));
        Call(SCI_INDICATORCLEARRANGE, 0, length);
    }
    Call(SCI_CLEARDOCUMENTSTYLE);
    // Clearing the styles leaves the styled end where it was: nothing is styled now.
    Call(SCI_STARTSTYLING, 0);
    ApplyHighlighterStyles();
    // A lexer colours the whole text now. A highlighter that scans lines itself waits until
    // Scintilla asks for the part it is about to show.
    if (m_lexerStyles)
        Call(SCI_COLOURISE, 0, -1);
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

// Maps an attribute to its Scintilla style by its index, stepping over 32 to 39: index 0 gives
// style 1, index 30 gives 31, and index 31 gives 40. GetHighlighterAttriAtRowCol holds the reverse
// of this formula, so the two must change together.
int TSynEdit::StyleOfAttribute(const TSynHighlighterAttributes* attribute) const
{
    if (!m_highlighter || !attribute)
        return STYLE_DEFAULT - STYLE_DEFAULT; // style 0, the default text
    // An attribute that is not one of this highlighter's has a negative index and is shown as
    // default text.
    const int index = m_highlighter->AttributeIndex(attribute);
    if (index < 0)
        return 0;
    // One style an attribute, around Scintilla's own.
    const int style = index < STYLE_DEFAULT - 1 ? index + 1 : index - (STYLE_DEFAULT - 1) + STYLE_LASTPREDEFINED + 1;
    // A style is stored in one byte. Index 246 gets style 255, the last, and attributes after it
    // fall back to style 0.
    return style <= kMaxStyle ? style : 0;
}

// Writes the highlighter's colours and font styles into Scintilla's style table and gives each
// framed attribute an indicator. It defines what the style numbers look like; the text itself is
// not scanned here.
void TSynEdit::ApplyHighlighterStyles()
{
    if (!m_direct)
        return;
    // The list is cleared before the early exits, so without a highlighter or with a lexer it
    // stays empty and no stale indicator number is used.
    m_frameIndicators.clear();
    if (!m_highlighter)
        return;
    // A colour the attribute leaves to the editor is the default text's, not what the style last had.
    const auto apply = [this](int style, const TSynHighlighterAttributes& attribute)
    {
        // Both kColorNone and kColorDefault count as no colour of the attribute's own. Such a
        // colour is read back from STYLE_DEFAULT, which must therefore be set up before this runs.
        const auto own = [](Color color) { return color != kColorNone && color != kColorDefault; };
        Call(SCI_STYLESETFORE, static_cast<std::uintptr_t>(style),
             own(attribute.Foreground()) ? static_cast<std::intptr_t>(ColorToRgb(attribute.Foreground()))
                                         : Call(SCI_STYLEGETFORE, STYLE_DEFAULT));
        Call(SCI_STYLESETBACK, static_cast<std::uintptr_t>(style),
             own(attribute.Background()) ? static_cast<std::intptr_t>(ColorToRgb(attribute.Background()))
                                         : Call(SCI_STYLEGETBACK, STYLE_DEFAULT));
        const TFontStyles font = attribute.Style();
        Call(SCI_STYLESETBOLD, static_cast<std::uintptr_t>(style), (font & FontBold) != 0);
        Call(SCI_STYLESETITALIC, static_cast<std::uintptr_t>(style), (font & FontItalic) != 0);
        Call(SCI_STYLESETUNDERLINE, static_cast<std::uintptr_t>(style), (font & FontUnderline) != 0);
    };
    if (auto* lexilla = dynamic_cast<TSynLexillaHighlighter*>(m_highlighter))
    {
        // A lexer's style numbers are its own, so they are used directly and not through
        // StyleOfAttribute. Styles 32 to 39 are skipped, because writing them would change the
        // default text and the line numbers.
        for (int style : lexilla->Styles())
        {
            if (style < STYLE_DEFAULT || style > STYLE_LASTPREDEFINED)
                apply(style, *lexilla->AttributeOfStyle(style));
        }
        return;
    }
    int indicator = kFirstFrameIndicator;
    // One entry for each attribute, 0 meaning no frame, lets StyleLine look up a frame by
    // attribute index without a search.
    m_frameIndicators.assign(static_cast<size_t>(m_highlighter->AttrCount()), 0);
    for (int index = 0; index < m_highlighter->AttrCount(); ++index)
    {
        const TSynHighlighterAttributes& attribute = *m_highlighter->Attribute(index);
        const int style = StyleOfAttribute(&attribute);
        // Style 0 is shared by all default text. Writing one attribute's colours into it would
        // recolour everything that has no style.
        if (style == 0)
            continue;
        apply(style, attribute);
        // Once the indicators run out, further framed attributes keep their colours but get no
        // frame, as their entry stays 0.
        if (attribute.HasFrame() && indicator <= kLastFrameIndicator)
        {
            Call(SCI_INDICSETSTYLE, static_cast<std::uintptr_t>(indicator), FrameIndicatorStyle(attribute));
            Call(SCI_INDICSETFORE, static_cast<std::uintptr_t>(indicator),
                 static_cast<std::intptr_t>(ColorToRgb(attribute.FrameColor())));
            Call(SCI_INDICSETALPHA, static_cast<std::uintptr_t>(indicator), 255);
            // Not drawing under the text puts the frame on top of it, where a background colour
            // cannot hide it.
            Call(SCI_INDICSETUNDER, static_cast<std::uintptr_t>(indicator), 0);
            m_frameIndicators[static_cast<size_t>(index)] = indicator++;
        }
    }
}

void TSynEdit::KeepRangesInStep(std::intptr_t line, std::intptr_t linesAdded)
{
    // With no highlighter that scans lines itself, the list is empty and there is nothing to keep
    // in step.
    if (m_ranges.empty() && DocumentLines() > 0 && !(m_highlighter && !m_lexerStyles))
        return;
    // Clamping keeps the iterators below inside the list even when the list is shorter than the
    // text.
    const auto at =
        static_cast<size_t>(std::clamp<std::intptr_t>(line, 0, static_cast<std::intptr_t>(m_ranges.size())));
    if (linesAdded > 0)
    {
        // The edited line's end (and its range) moved down to the last of the new lines.
        m_ranges.insert(m_ranges.begin() + static_cast<std::ptrdiff_t>(at), static_cast<size_t>(linesAdded),
                        KeptRange{});
    }
    else if (linesAdded < 0)
    {
        // The count is cut to the entries that exist after the edited line, so the erase cannot
        // run past the list's end.
        const auto removed =
            std::min<size_t>(static_cast<size_t>(-linesAdded), m_ranges.size() - std::min(at + 1, m_ranges.size()));
        m_ranges.erase(m_ranges.begin() + static_cast<std::ptrdiff_t>(std::min(at + 1, m_ranges.size())),
                       m_ranges.begin() + static_cast<std::ptrdiff_t>(std::min(at + 1, m_ranges.size()) + removed));
    }
    // This is the entry to scan again: the edited line itself, or the last of the new lines after
    // an insertion.
    const auto last = static_cast<size_t>(std::max<std::intptr_t>(linesAdded, 0)) + at;
    // A Dirty entry keeps its range for StyleNeeded to compare with. An Unknown one has no range
    // worth keeping and stays Unknown.
    if (last < m_ranges.size() && m_ranges[last].state == RangeState::Known)
        m_ranges[last].state = RangeState::Dirty;
    // Scintilla keeps a line count that the list follows; a mismatch means starting afresh.
    if (m_ranges.size() != static_cast<size_t>(DocumentLines()))
        m_ranges.assign(static_cast<size_t>(DocumentLines()), KeptRange{});
}

// Scans one line with the highlighter and sends its style bytes and frames to Scintilla. The
// highlighter must already hold the range the previous line ended in; afterwards it holds this
// line's, which StyleNeeded reads.
void TSynEdit::StyleLine(std::intptr_t line)
{
    const std::intptr_t start = Call(SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(line));
    const std::intptr_t end = Call(SCI_GETLINEENDPOSITION, static_cast<std::uintptr_t>(line));
    // The scanned text stops at end, but styling runs to next so that the line break is covered
    // too. For "ab\r\n" at position 10, end is 12 and next is 14: two bytes are scanned and four
    // styled.
    const std::intptr_t next = line + 1 < DocumentLines()
                                   ? Call(SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(line + 1))
                                   : Call(SCI_GETLENGTH);
    // The pointer leads into Scintilla's own buffer and holds only until the text changes, so
    // nothing in this method may edit the document.
    const char* text =
        reinterpret_cast<const char*>(Call(SCI_GETRANGEPOINTER, static_cast<std::uintptr_t>(start), end - start));
    m_highlighter->SetLine(std::string_view(text ? text : "", static_cast<size_t>(end - start)),
                           static_cast<int>(line));
    Call(SCI_STARTSTYLING, static_cast<std::uintptr_t>(start));
    // Highlighters without frames, the usual case, are spared the indicator calls for each line.
    const bool frames = std::any_of(m_frameIndicators.begin(), m_frameIndicators.end(), [](int i) { return i != 0; });
    if (frames)
    {
        // Filling only adds, so each frame is wiped from the whole line first. Otherwise a token
        // that lost its attribute would keep its frame.
        for (int indicator : m_frameIndicators)
        {
            if (indicator == 0)
                continue;
            Call(SCI_SETINDICATORCURRENT, static_cast<std::uintptr_t>(indicator));
            Call(SCI_INDICATORCLEARRANGE, static_cast<std::uintptr_t>(start), next - start);
        }
    }
    // The line's styles go to Scintilla in one call; bytes no token covers keep the default text's.
    m_lineStyles.assign(static_cast<size_t>(next - start), '\0');
    // Neighbouring tokens often share an attribute, so the last lookup is reused. A null attribute
    // is looked up anew each time and gives style 0 and no frame.
    const TSynHighlighterAttributes* lastAttribute = nullptr;
    int lastStyle = 0;
    int lastIndex = -1;
    std::intptr_t styled = start;
    while (!m_highlighter->GetEol())
    {
        const char* token = nullptr;
        int length = 0;
        m_highlighter->GetTokenEx(token, length);
        // The token is clipped to what is not styled yet and to the line's end. With start 10, a
        // token at 3 of length 4 covers 13 to 17; if styled is already 15, only 15 to 17 is
        // written. This keeps the fill inside m_lineStyles.
        const std::intptr_t from = std::max(start + m_highlighter->GetTokenPos(), styled);
        const std::intptr_t to = std::min<std::intptr_t>(start + m_highlighter->GetTokenPos() + length, end);
        if (to > from)
        {
            TSynHighlighterAttributes* attribute = m_highlighter->GetTokenAttribute();
            if (attribute != lastAttribute || !lastAttribute)
            {
                lastAttribute = attribute;
                lastStyle = StyleOfAttribute(attribute);
                lastIndex = attribute ? m_highlighter->AttributeIndex(attribute) : -1;
            }
            std::fill(m_lineStyles.begin() + (from - start), m_lineStyles.begin() + (to - start),
                      static_cast<char>(lastStyle));
            if (frames && lastIndex >= 0 && m_frameIndicators[static_cast<size_t>(lastIndex)] != 0)
            {
                Call(SCI_SETINDICATORCURRENT,
                     static_cast<std::uintptr_t>(m_frameIndicators[static_cast<size_t>(lastIndex)]));
                Call(SCI_INDICATORFILLRANGE, static_cast<std::uintptr_t>(from), to - from);
            }
            styled = to;
        }
        // Even an empty token must be stepped over, or the loop would never reach the line's end.
        m_highlighter->Next();
    }
    // The buffer is exactly next - start bytes long, so this also moves Scintilla's styled end to
    // the start of the next line.
    Call(SCI_SETSTYLINGEX, m_lineStyles.size(), reinterpret_cast<std::intptr_t>(m_lineStyles.data()));
}

// Answers Scintilla's request for styles up to a position. It scans from the line of the styled
// end, compares the range each line ends in with the kept one, and stops as soon as nothing
// further down can look different.
void TSynEdit::StyleNeeded(std::intptr_t end)
{
    if (!m_highlighter || m_lexerStyles)
    {
        // Unstyled text is styled: Scintilla need not ask again.
        Call(SCI_STARTSTYLING, static_cast<std::uintptr_t>(Call(SCI_GETLENGTH)));
        return;
    }
    const auto lines = static_cast<std::intptr_t>(DocumentLines());
    if (m_ranges.size() != static_cast<size_t>(lines))
        m_ranges.assign(static_cast<size_t>(lines), KeptRange{});
    // Styling resumes at the beginning of the line that holds the styled end, because the
    // highlighter works on whole lines.
    std::intptr_t line = Call(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(Call(SCI_GETENDSTYLED)));
    // A line starts from the range its predecessor ended in, which must be known.
    while (line > 0 && m_ranges[static_cast<size_t>(line - 1)].state == RangeState::Unknown)
        --line;
    const std::intptr_t neededLine = Call(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(end));
    // The first line has no predecessor and starts from the highlighter's initial state.
    if (line == 0)
        m_highlighter->ResetRange();
    else
        m_highlighter->SetRange(m_ranges[static_cast<size_t>(line - 1)].range);
    while (line < lines)
    {
        StyleLine(line);
        const std::intptr_t range = m_highlighter->GetRange();
        KeptRange& kept = m_ranges[static_cast<size_t>(line)];
        // The old entry is copied before it is overwritten, since both its range and its state
        // decide below how far to go.
        const KeptRange old = kept;
        kept = {range, RangeState::Known};
        if (line + 1 >= lines)
            break;
        if (old.state != RangeState::Unknown && old.range == range)
        {
            // The next lines start as they did: their styles stand up to the next changed one.
            std::intptr_t next = line + 1;
            while (next < lines && m_ranges[static_cast<size_t>(next)].state == RangeState::Known)
                ++next;
            // When the skipped lines reach past what was asked for, only the styled end is moved
            // over them. Their style bytes are still right, and Scintilla will not ask for them
            // again.
            if (next >= lines || next > neededLine)
            {
                Call(SCI_STARTSTYLING,
                     static_cast<std::uintptr_t>(next >= lines
                                                     ? Call(SCI_GETLENGTH)
                                                     : Call(SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(next))));
                break;
            }
            // The highlighter still holds the range of the line just scanned, so after a jump it
            // has to be given that of the line before the target.
            m_highlighter->SetRange(m_ranges[static_cast<size_t>(next - 1)].range);
            line = next;
            continue;
        }
        // Past what is shown, lines never scanned wait until they are.
        if (line >= neededLine && old.state == RangeState::Unknown)
            break;
        // The line ended differently, so the next one is scanned even below the requested part if
        // it was scanned before. A comment opened at the top thus recolours the known lines below
        // until the ranges agree again. The highlighter already holds the right range to go on.
        ++line;
    }
}

// Reads the answer back from Scintilla's style bytes instead of scanning the line again. The token
// is the whole run of equal style around the position, so two touching tokens of one attribute
// come back as one.
bool TSynEdit::GetHighlighterAttriAtRowCol(Point logical, std::string& token, TSynHighlighterAttributes*& attribute)
{
    token.clear();
    attribute = nullptr;
    if (!m_highlighter || logical.y < 1 || logical.y > DocumentLines() || Call(SCI_GETLENGTH) == 0)
        return false;
    const auto line = static_cast<std::uintptr_t>(logical.y - 1);
    const std::intptr_t start = Call(SCI_POSITIONFROMLINE, line);
    const std::intptr_t end = Call(SCI_GETLINEENDPOSITION, line);
    const std::intptr_t position = start + logical.x - 1;
    // The line break is not part of any token, so a position on it or past it gives false.
    if (logical.x < 1 || position >= end)
        return false;
    const std::intptr_t styled = Call(SCI_GETENDSTYLED);
    // Without a lexer SCI_COLOURISE turns to the control for styles, so this works for both kinds
    // of highlighter. It must come before the style bytes are read.
    if (styled <= end)
        Call(SCI_COLOURISE, static_cast<std::uintptr_t>(styled), end + 1);
    const auto styleAt = [this](std::intptr_t at)
    { return static_cast<int>(Call(SCI_GETSTYLEAT, static_cast<std::uintptr_t>(at))); };
    const int style = styleAt(position);
    std::intptr_t from = position;
    std::intptr_t to = position + 1;
    // The run is widened within the line only, so a multi-line comment yields just this line's
    // part.
    while (from > start && styleAt(from - 1) == style)
        --from;
    while (to < end && styleAt(to) == style)
        ++to;
    token = Lines().Get(logical.y - 1).substr(static_cast<size_t>(from - start), static_cast<size_t>(to - from));
    if (auto* lexilla = dynamic_cast<TSynLexillaHighlighter*>(m_highlighter))
        attribute = lexilla->AttributeOfStyle(style);
    else
    {
        // This undoes StyleOfAttribute: style 1 gives index 0, 31 gives 30 and 40 gives 31. Style
        // 0 and Scintilla's own 32 to 39 belong to no attribute.
        const int index = style >= 1 && style < STYLE_DEFAULT ? style - 1
                          : style > STYLE_LASTPREDEFINED      ? style - STYLE_LASTPREDEFINED - 1 + STYLE_DEFAULT - 1
                                                              : -1;
        attribute = index >= 0 && index < m_highlighter->AttrCount() ? m_highlighter->Attribute(index) : nullptr;
    }
    // Default text also returns true, with a token but a null attribute, so callers must check the
    // pointer.
    return true;
}

// Which lines changed is not known here, so every Known range becomes Dirty and StyleNeeded scans
// each line again when it gets there. The number of lines must be unchanged, as entries are
// neither added nor removed.
void TSynEdit::LinesChangedQuietly()
{
    for (KeptRange& kept : m_ranges)
    {
        if (kept.state == RangeState::Known)
            kept.state = RangeState::Dirty;
    }
    m_trimPending = TrimPending::Clear;
    if (onChange)
        onChange(*this);
}

// Gutters

std::unique_ptr<TSynGutter> TSynEdit::CreateGutter(TSynGutterSide side)
{
    auto gutter = std::make_unique<TSynGutter>(this, side);
    gutter->CreateDefaultGutterParts();
    return gutter;
}

// The gutter is made on first use, because a virtual call from the constructor would not reach a
// descendant's CreateGutter. The change handler is set after the default parts are in, so adding
// those does not start a layout.
TSynGutter& TSynEdit::Gutter()
{
    if (!m_leftGutter)
    {
        m_leftGutter = CreateGutter(TSynGutterSide::gsLeft);
        m_leftGutter->onChange = [this] { LayoutGutters(); };
    }
    return *m_leftGutter;
}

TSynGutter& TSynEdit::RightGutter()
{
    if (!m_rightGutter)
    {
        m_rightGutter = CreateGutter(TSynGutterSide::gsRight);
        m_rightGutter->onChange = [this] { LayoutGutters(); };
    }
    return *m_rightGutter;
}

// Everything is laid out again, including the text of each line, so the cost grows with the length
// of the document.
void TSynEdit::InvalidateGutter()
{
    LayoutGutters();
}

// Rebuilds Scintilla's margins from the visible gutters' parts, one margin for each part in order,
// then fills in the line texts and the line bars. It runs again in full on every gutter change.
void TSynEdit::LayoutGutters()
{
    if (!m_direct)
        return;
    // Scintilla's margins are all on the left: the right gutter's parts follow the left's.
    std::vector<TSynGutterPartBase*> parts;
    // A hidden gutter adds no parts. The pointers are used only within this method, during which
    // the gutters' parts must not be added or removed.
    for (TSynGutter* gutter : {&Gutter(), &RightGutter()})
    {
        for (int i = 0; gutter->Visible() && i < gutter->PartCount(); ++i)
            parts.push_back(&gutter->Part(i));
    }
    const int lines = DocumentLines();
    // At least one margin is kept so that margin 0 exists. With no parts it has width 0 and
    // nothing is shown.
    Call(SCI_SETMARGINS, std::max<size_t>(parts.size(), 1));
    Call(SCI_SETMARGINWIDTHN, 0, 0);
    // Number and line-text widths are reckoned from the width of one digit in the line-number
    // style, so they follow the editor's font.
    const auto digitWidth = static_cast<int>(Call(SCI_TEXTWIDTH, STYLE_LINENUMBER, Bytes("9")));
    Color gutterColor = Gutter().GetColor();
    bool lineTexts = false;
    const TSynGutterPartBase* barPart = nullptr;
    int barWidth = 0;
    for (size_t margin = 0; margin < parts.size(); ++margin)
    {
        TSynGutterPartBase& part = *parts[margin];
        const auto index = static_cast<std::uintptr_t>(margin);
        int type = SC_MARGIN_SYMBOL;
        int mask = 0;
        // Widths based on the digit width are already in screen pixels; scaling them again would
        // make those margins too wide. Only the fixed widths go through Scale96.
        int width = part.Margin() == TSynGutterMargin::Numbers || part.Margin() == TSynGutterMargin::LineText
                        ? part.CurrentWidth(digitWidth)
                        : Scale96(part.CurrentWidth(digitWidth));
        switch (part.Margin())
        {
        case TSynGutterMargin::Nothing:
            width = 0;
            break;
        case TSynGutterMargin::Marks:
            mask = kUserMarkersMask;
            break;
        case TSynGutterMargin::Numbers:
            type = SC_MARGIN_NUMBER;
            break;
        case TSynGutterMargin::LineText:
            type = SC_MARGIN_RTEXT;
            lineTexts = true;
            break;
        case TSynGutterMargin::Changes:
            mask = kHistoryMask;
            break;
        case TSynGutterMargin::Separator:
            type = SC_MARGIN_COLOUR;
            Call(SCI_SETMARGINBACKN, index, static_cast<std::intptr_t>(ColorToRgb(part.MarkupInfo().Background())));
            break;
        case TSynGutterMargin::Markers:
            mask = static_cast<int>(part.MarkerMask() & ~(1u << kFirstBackgroundMarker));
            break;
        case TSynGutterMargin::LineBars:
        {
            type = SC_MARGIN_COLOUR;
            mask = kBarMask;
            const Color back =
                part.MarkupInfo().Background() != kColorNone ? part.MarkupInfo().Background() : gutterColor;
            // The background comes from the part, else from the gutter, else from the line-number
            // style, so that the bar margin blends in with its neighbours.
            const std::intptr_t rgb = back != kColorNone ? static_cast<std::intptr_t>(ColorToRgb(back))
                                                         : Call(SCI_STYLEGETBACK, STYLE_LINENUMBER);
            Call(SCI_SETMARGINBACKN, index, rgb);
            // Scintilla hatches a margin that shows folding markers in the fold margin's two colours.
            Call(SCI_SETFOLDMARGINCOLOUR, 1, rgb);
            Call(SCI_SETFOLDMARGINHICOLOUR, 1, rgb);
            // Every LineBars margin shows the same seven markers, so only the first visible part
            // supplies the bars.
            if (!barPart && part.Visible())
            {
                barPart = &part;
                barWidth = width;
            }
            break;
        }
        }
        // All number and line-text margins share STYLE_LINENUMBER, so where several parts set a
        // colour the last one wins.
        if (part.Margin() == TSynGutterMargin::Numbers || part.Margin() == TSynGutterMargin::LineText)
        {
            const TSynHighlighterAttributes& markup = part.MarkupInfo();
            if (markup.Foreground() != kColorNone)
                Call(SCI_STYLESETFORE, STYLE_LINENUMBER, static_cast<std::intptr_t>(ColorToRgb(markup.Foreground())));
            const Color back = markup.Background() != kColorNone ? markup.Background() : gutterColor;
            if (back != kColorNone)
                Call(SCI_STYLESETBACK, STYLE_LINENUMBER, static_cast<std::intptr_t>(ColorToRgb(back)));
        }
        Call(SCI_SETMARGINTYPEN, index, type);
        Call(SCI_SETMARGINMASKN, index, mask);
        // A hidden part keeps its margin number and gets width 0, so the numbering of the parts
        // after it does not shift.
        Call(SCI_SETMARGINWIDTHN, index, part.Visible() ? width : 0);
        Call(SCI_SETMARGINSENSITIVEN, index, 0);
    }
    // Scintilla keeps one margin text a line, which the (one) part that numbers lines itself fills.
    Call(SCI_MARGINTEXTCLEARALL);
    for (TSynGutterPartBase* part : parts)
    {
        if (!lineTexts || part->Margin() != TSynGutterMargin::LineText || !part->Visible())
            continue;
        for (int line = 0; line < lines; ++line)
        {
            // The text is held in a variable so that its bytes outlive the call that passes their
            // address.
            const std::string text = part->LineText(line + 1);
            Call(SCI_MARGINSETTEXT, static_cast<std::uintptr_t>(line), Bytes(text.c_str()));
            Call(SCI_MARGINSETSTYLE, static_cast<std::uintptr_t>(line), STYLE_LINENUMBER);
        }
        break;
    }
    LayoutLineBars(barPart, barWidth);
}

// Draws a part's line bars as marker images, one marker for each colour. It relies on
// LayoutGutters having given the part's margin the kBarMask mask.
void TSynEdit::LayoutLineBars(const TSynGutterPartBase* part, int width)
{
    // Old bars are removed before the early return, so they also vanish when the part is hidden or
    // gone.
    for (int i = 0; i < kBarMarkers; ++i)
        Call(SCI_MARKERDELETEALL, static_cast<std::uintptr_t>(kFirstBarMarker + i));
    if (!part || width <= 0)
        return;
    // One image a colour, the margin's width and a pixel short of the line at either end, so that the
    // bars of neighbouring lines stay apart.
    const int height = std::max(static_cast<int>(Call(SCI_TEXTHEIGHT, 0)) - 2, 1);
    // Scintilla applies this width and height to the images defined afterwards, so they must be
    // set before the first one and match the size of the pixel buffer.
    Call(SCI_RGBAIMAGESETWIDTH, static_cast<std::uintptr_t>(width));
    Call(SCI_RGBAIMAGESETHEIGHT, static_cast<std::uintptr_t>(height));
    std::uint32_t colours[kBarMarkers]{};
    int used = 0;
    std::vector<unsigned char> pixels;
    const int lines = DocumentLines();
    for (int line = 0; line < lines; ++line)
    {
        const Color color = part->LineBarColor(line + 1);
        if (color == kColorNone)
            continue;
        const std::uint32_t rgb = ColorToRgb(color);
        // Colours are numbered in the order they first appear: for red, blue, red the slots are 0,
        // 1 and 0, and only two images are made.
        int slot = 0;
        while (slot < used && colours[slot] != rgb)
            ++slot;
        if (slot == used)
        {
            // All seven markers are taken, so a line with an eighth colour gets no bar while later
            // lines in a known colour still do.
            if (used == kBarMarkers)
                continue;
            colours[used++] = rgb;
            pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
            for (size_t at = 0; at < pixels.size(); at += 4)
            {
                // The lowest byte of the colour is red, and the image wants red, green, blue and
                // opacity in that order. A value of 0x0000FF thus becomes the bytes FF 00 00 FF,
                // an opaque red.
                pixels[at] = static_cast<unsigned char>(rgb & 0xFF);
                pixels[at + 1] = static_cast<unsigned char>((rgb >> 8) & 0xFF);
                pixels[at + 2] = static_cast<unsigned char>((rgb >> 16) & 0xFF);
                pixels[at + 3] = 0xFF;
            }
            Call(SCI_MARKERDEFINERGBAIMAGE, static_cast<std::uintptr_t>(kFirstBarMarker + slot),
                 reinterpret_cast<std::intptr_t>(pixels.data()));
        }
        Call(SCI_MARKERADD, static_cast<std::uintptr_t>(line), kFirstBarMarker + slot);
    }
}

// Special lines

void TSynEdit::InvalidateSpecialLines()
{
    if (m_direct)
        ApplySpecialLines();
}

// Returns the marker that paints a background, keeping up to eight colours defined at once. A
// known colour is reused; a new one takes a free slot or else the one asked for longest ago.
int TSynEdit::MarkerForBackground(std::uint32_t rgb)
{
    // The clock ticks once for each request, so a smaller age means a colour that has gone unused
    // for longer.
    ++m_markerClock;
    for (int i = 0; i < kBackgroundMarkers; ++i)
    {
        if (m_markerUsed[i] && m_markerColours[i] == rgb)
        {
            m_markerAge[i] = m_markerClock;
            return kFirstBackgroundMarker + i;
        }
    }
    int slot = 0;
    for (int i = 0; i < kBackgroundMarkers; ++i)
    {
        if (!m_markerUsed[i])
        {
            slot = i;
            break;
        }
        // With all slots in use and ages 7, 3 and 9 in the first three, slot 1 is the choice so
        // far.
        if (m_markerAge[i] < m_markerAge[slot])
            slot = i;
    }
    // A colour taken over leaves the lines that showed the old one, which are asked again when shown.
    const int marker = kFirstBackgroundMarker + slot;
    Call(SCI_MARKERDELETEALL, static_cast<std::uintptr_t>(marker));
    Call(SCI_MARKERDEFINE, static_cast<std::uintptr_t>(marker), SC_MARK_BACKGROUND);
    Call(SCI_MARKERSETBACK, static_cast<std::uintptr_t>(marker), static_cast<std::intptr_t>(rgb));
    m_markerUsed[slot] = true;
    m_markerColours[slot] = rgb;
    m_markerAge[slot] = m_markerClock;
    return marker;
}

// Asks onSpecialLineColors about the lines on screen and brings their background marker and
// foreground indicator into line with the answers. Lines out of view are not asked, which keeps
// the cost independent of the document's length.
void TSynEdit::ApplySpecialLines()
{
    constexpr int kPoolMask = ((1 << kBackgroundMarkers) - 1) << kFirstBackgroundMarker;
    if (!onSpecialLineColors)
    {
        // After the handler is taken away the markers and the indicator are cleared once; the flag
        // spares later calls the work.
        if (m_specialLinesShown)
        {
            m_specialLinesShown = false;
            for (int i = 0; i < kBackgroundMarkers; ++i)
                Call(SCI_MARKERDELETEALL, static_cast<std::uintptr_t>(kFirstBackgroundMarker + i));
            Call(SCI_SETINDICATORCURRENT, kSpecialForegroundIndicator);
            Call(SCI_INDICATORCLEARRANGE, 0, Call(SCI_GETLENGTH));
        }
        return;
    }
    if (!m_specialLinesShown)
    {
        m_specialLinesShown = true;
        // With this flag the indicator's value is the text colour itself, so one indicator serves
        // any number of foregrounds.
        Call(SCI_INDICSETSTYLE, kSpecialForegroundIndicator, INDIC_TEXTFORE);
        Call(SCI_INDICSETFLAGS, kSpecialForegroundIndicator, SC_INDICFLAG_VALUEFORE);
    }
    const std::intptr_t lines = DocumentLines();
    const std::intptr_t firstVisible = Call(SCI_GETFIRSTVISIBLELINE);
    // Visible lines and document lines differ when lines are wrapped or hidden, so both ends are
    // converted. The last is capped at the final line, and for an empty text it becomes -1 and the
    // loop does not run.
    const std::intptr_t first = Call(SCI_DOCLINEFROMVISIBLE, static_cast<std::uintptr_t>(firstVisible));
    const std::intptr_t last = std::min<std::intptr_t>(
        Call(SCI_DOCLINEFROMVISIBLE, static_cast<std::uintptr_t>(firstVisible + Call(SCI_LINESONSCREEN) + 1)),
        lines - 1);
    for (std::intptr_t line = first; line <= last; ++line)
    {
        // The answers are reset for every line, so a handler that leaves them untouched means an
        // ordinary line.
        bool special = false;
        Color foreground = kColorNone;
        Color background = kColorNone;
        onSpecialLineColors(*this, static_cast<int>(line) + 1, special, foreground, background);
        const int wanted = special && background != kColorNone ? MarkerForBackground(ColorToRgb(background)) : -1;
        // This is read after MarkerForBackground, which may just have taken a marker away from
        // this very line. Markers outside the pool are masked off and stay as they are.
        const auto present = static_cast<int>(Call(SCI_MARKERGET, static_cast<std::uintptr_t>(line))) & kPoolMask;
        // Only a line whose marker differs is touched, which avoids needless redrawing on each
        // update.
        if (present != (wanted >= 0 ? 1 << wanted : 0))
        {
            for (int i = 0; i < kBackgroundMarkers; ++i)
            {
                if (present & (1 << (kFirstBackgroundMarker + i)))
                    Call(SCI_MARKERDELETE, static_cast<std::uintptr_t>(line), kFirstBackgroundMarker + i);
            }
            if (wanted >= 0)
                Call(SCI_MARKERADD, static_cast<std::uintptr_t>(line), wanted);
        }
        const std::intptr_t start = Call(SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(line));
        const std::intptr_t end = Call(SCI_GETLINEENDPOSITION, static_cast<std::uintptr_t>(line));
        // An empty line has no text to colour, but its background marker has been set by now.
        if (end <= start)
            continue;
        // The extra bit keeps black apart from no colour: black alone would be 0, which means the
        // indicator is absent.
        const std::intptr_t value = special && foreground != kColorNone
                                        ? static_cast<std::intptr_t>(ColorToRgb(foreground) | SC_INDICVALUEBIT)
                                        : 0;
        const auto startValue = Call(SCI_INDICATORVALUEAT, kSpecialForegroundIndicator, start);
        const auto endOfRun = Call(SCI_INDICATOREND, kSpecialForegroundIndicator, start);
        // The line is left alone when a single run with the wanted value reaches from its first
        // byte to its end. A run that stops earlier means part of the line, perhaps newly typed,
        // still lacks the colour.
        if (startValue == value && (value == 0 ? startValue == 0 && endOfRun >= end : endOfRun >= end))
            continue;
        Call(SCI_SETINDICATORCURRENT, kSpecialForegroundIndicator);
        Call(SCI_INDICATORCLEARRANGE, static_cast<std::uintptr_t>(start), end - start);
        if (value != 0)
        {
            Call(SCI_SETINDICATORVALUE, static_cast<std::uintptr_t>(value));
            Call(SCI_INDICATORFILLRANGE, static_cast<std::uintptr_t>(start), end - start);
        }
    }
}

// Search and replace

void TSynEdit::Reveal(std::intptr_t from, std::intptr_t to)
{
    const auto line = Call(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(from));
    Call(SCI_ENSUREVISIBLE, static_cast<std::uintptr_t>(line));
    // The second position becomes the caret and the first the anchor, so callers choose the
    // caret's end by the order of the arguments.
    Call(SCI_SETSEL, static_cast<std::uintptr_t>(from), to);
    Call(SCI_SCROLLCARET);
}

// Works in one of three ways: selecting the next occurrence, replacing all in one go from a list
// collected beforehand, or replacing one at a time with an optional question. All three share
// findNext and stepPast, which read and move the same position, scope and buffer.
int TSynEdit::SearchReplace(std::string_view search, std::string_view replace, TSynSearchOptions options)
{
    if (search.empty())
        return 0;
    m_search.Prepare(search, options);
    const bool backwards = (options & ssoBackwards) != 0;
    const bool replacing = (options & (ssoReplace | ssoReplaceAll)) != 0;
    const bool all = (options & ssoReplaceAll) != 0;
    // Without a handler nobody can be asked, so the prompt option is ignored and the replacements
    // are simply made.
    bool prompt = (options & ssoPrompt) && onReplaceText;
    // A read-only text can still be searched; only replacing is refused.
    if (replacing && m_readOnly)
        return 0;
    const bool selectedOnly = (options & ssoSelectedOnly) && SelAvail();
    std::intptr_t length = Call(SCI_GETLENGTH);
    std::intptr_t scopeFrom = selectedOnly ? Call(SCI_GETSELECTIONSTART) : 0;
    std::intptr_t scopeTo = selectedOnly ? Call(SCI_GETSELECTIONEND) : length;
    // Starting at the selection's far side avoids finding the selected occurrence again. With 10
    // to 13 selected, a forward search starts at 13 and a backward one at 10.
    std::intptr_t from = (options & ssoEntireScope) || selectedOnly
                             ? (backwards ? scopeTo : scopeFrom)
                             : (backwards ? Call(SCI_GETSELECTIONSTART) : Call(SCI_GETSELECTIONEND));
    // The buffer moves with every edit, so it is asked for again after one.
    const auto buffer = [this] { return reinterpret_cast<const char*>(Call(SCI_GETCHARACTERPOINTER)); };
    const char* text = buffer();
    TSynSearchMatch match;
    const auto findNext = [&]
    {
        return m_search.FindNext(text, static_cast<size_t>(length), static_cast<size_t>(from),
                                 static_cast<size_t>(scopeFrom), static_cast<size_t>(scopeTo), backwards, match);
    };
    // The next search starts past the occurrence (one character further past an empty one) or,
    // backwards, before it.
    const auto stepPast = [&](const char* in, std::intptr_t inLength, const TSynSearchMatch& at) -> bool
    {
        if (!backwards)
        {
            from = static_cast<std::intptr_t>(TSynEditSearch::After(in, static_cast<size_t>(inLength), at));
            // A start equal to the scope's end is still allowed, since an empty match may lie
            // exactly there.
            return from <= scopeTo;
        }
        if (at.length > 0)
        {
            from = static_cast<std::intptr_t>(at.position);
            return true;
        }
        // An empty match at 7 continues from 6. At the start of the scope there is nothing before
        // it, and going on would find the same match forever.
        if (static_cast<std::intptr_t>(at.position) <= scopeFrom)
            return false;
        from = static_cast<std::intptr_t>(at.position) - 1;
        return true;
    };
    if (!replacing)
    {
        if (!findNext())
            return 0;
        const auto start = static_cast<std::intptr_t>(match.position);
        const auto end = start + static_cast<std::intptr_t>(match.length);
        // The caret goes to the end the search is heading for, so repeating the search continues
        // from there.
        Reveal(backwards ? end : start, backwards ? start : end);
        CheckStatus();
        return 1;
    }
    int count = 0;
    bool quietStep = false;
    BeginUndoBlock();
    // While this is set, the edits count as the control's own and leave no line marked for
    // trimming.
    m_ownEdit = true;
    // A regular expression can fail in the middle of a run, so the flag and the undo block have to
    // be put back before the exception goes on.
    try
    {
        if (all && !prompt)
        {
            // Every occurrence in the text as it is, then replaced from the last back, so that no
            // replacement is searched and the text before each stays where it was found.
            struct Occurrence
            {
                TSynSearchMatch match;
                std::string replacement;
            };
            std::vector<Occurrence> occurrences;
            const bool plain = !(options & ssoRegExpr);
            const std::string plainReplacement(replace);
            while (findNext())
            {
                // A regular expression's replacement depends on the current match, so it is built
                // before the next search. A plain one is the same everywhere and is kept just
                // once.
                occurrences.push_back({match, plain ? std::string() : m_search.Replacement(replace)});
                if (!stepPast(text, length, match))
                    break;
            }
            // A backward search collects from the end of the text. Reversing gives ascending
            // order, which the replacing loop below relies on.
            if (backwards)
                std::reverse(occurrences.begin(), occurrences.end());
            // Replacements that neither make nor take line breaks leave the lines, their objects and
            // ranges where they are: Scintilla need not report each one, nor redraw after each.
            const auto hasBreak = [](std::string_view bytes)
            { return bytes.find_first_of("\r\n") != std::string_view::npos; };
            // A single occurrence is not worth the switching. A plain replacement is checked for
            // breaks here once, the matches and the expanded replacements in the loop, all before
            // the first edit moves the buffer.
            bool quiet = occurrences.size() > 1 && !(plain && hasBreak(plainReplacement));
            for (size_t i = 0; quiet && i < occurrences.size(); ++i)
                quiet =
                    !hasBreak(std::string_view(text + occurrences[i].match.position, occurrences[i].match.length)) &&
                    (plain || !hasBreak(occurrences[i].replacement));
            if (quiet)
            {
                Call(SCI_SETMODEVENTMASK, 0);
                ::SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
            }
            // This sums the change in length so that the selection can be restored: three
            // replacements of 3 bytes by 5 give 6.
            std::intptr_t delta = 0;
            std::intptr_t lastLine = -1;
            for (auto at = occurrences.rbegin(); at != occurrences.rend(); ++at)
            {
                const std::string& replacement = plain ? plainReplacement : at->replacement;
                Call(SCI_SETTARGETRANGE, at->match.position,
                     static_cast<std::intptr_t>(at->match.position + at->match.length));
                Call(SCI_REPLACETARGET, replacement.size(), Bytes(replacement.c_str()));
                delta += static_cast<std::intptr_t>(replacement.size()) - static_cast<std::intptr_t>(at->match.length);
                if (quiet)
                {
                    // With reports switched off, the line's range has to be marked by hand. The
                    // occurrences run from last to first, so those of one line come together and
                    // it is marked once.
                    const auto line = Call(SCI_LINEFROMPOSITION, at->match.position);
                    if (line != lastLine)
                        KeepRangesInStep(line, 0);
                    lastLine = line;
                }
            }
            if (quiet)
            {
                Call(SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT);
                ::SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
                ::InvalidateRect(Handle(), nullptr, TRUE);
                // The watchers hear of the whole replacement once, after the text is complete.
                if (onChange)
                    onChange(*this);
            }
            quietStep = quiet;
            count = static_cast<int>(occurrences.size());
            if (selectedOnly)
                Call(SCI_SETSEL, static_cast<std::uintptr_t>(scopeFrom), scopeTo + delta);
        }
        else
        {
            while (findNext())
            {
                const std::string replacement = m_search.Replacement(replace);
                const auto start = static_cast<std::intptr_t>(match.position);
                const auto end = start + static_cast<std::intptr_t>(match.length);
                // A handler that does not set the action agrees to the replacement.
                TSynReplaceAction action = TSynReplaceAction::raReplace;
                if (prompt)
                {
                    Reveal(start, end);
                    const Point at = LogicalOf(start);
                    onReplaceText(*this, std::string(search), replacement, at.y, at.x, action);
                    // Cancelling ends the run but keeps the replacements made so far, which are
                    // still counted and form the undo step.
                    if (action == TSynReplaceAction::raCancel)
                        break;
                    if (action == TSynReplaceAction::raReplaceAll)
                        prompt = false;
                }
                if (action == TSynReplaceAction::raSkip)
                {
                    if (!stepPast(text, length, match))
                        break;
                    continue;
                }
                Call(SCI_SETTARGETRANGE, static_cast<std::uintptr_t>(start), end);
                Call(SCI_REPLACETARGET, replacement.size(), Bytes(replacement.c_str()));
                ++count;
                const std::intptr_t delta = static_cast<std::intptr_t>(replacement.size()) - (end - start);
                length += delta;
                // The scope's end moves with the text. With its end at 40, replacing 3 bytes by 5
                // puts it at 42, so a selection's last occurrences are not cut off.
                scopeTo += delta;
                text = buffer();
                // The search object must learn of the edit before it is used again, as the buffer
                // it last read has changed.
                m_search.TextChanged();
                Reveal(start + static_cast<std::intptr_t>(replacement.size()),
                       start + static_cast<std::intptr_t>(replacement.size()));
                // Without ssoReplaceAll the run ends at the first occurrence replaced; skipped
                // ones do not end it.
                if (!all)
                    break;
                TSynSearchMatch replaced{static_cast<size_t>(start), replacement.size()};
                if (!stepPast(text, length, replaced))
                    break;
                // An empty occurrence steps on past its replacement too.
                if (!backwards && match.length == 0 && !replacement.empty())
                    from = static_cast<std::intptr_t>(
                        TSynEditSearch::After(text, static_cast<size_t>(length), {static_cast<size_t>(from), 0}));
            }
        }
    }
    catch (...)
    {
        m_ownEdit = false;
        EndUndoBlock();
        throw;
    }
    m_ownEdit = false;
    // The block is closed before m_undoBlocks is read: a count above 0 means an outer block is
    // still open and the step may hold other edits too.
    EndUndoBlock();
    // Only a step of its own can be undone quietly.
    m_quietUndo = quietStep && m_undoBlocks == 0;
    // New edits end the chance to redo, so a quiet redo noted earlier no longer applies.
    m_quietRedo = false;
    CheckStatus();
    return count;
}

std::string TSynEdit::GetWordAtRowCol(Point logical) const
{
    if (DocumentLines() == 0 || logical.y < 1 || logical.y > DocumentLines())
        return {};
    const std::string line = Lines().Get(logical.y - 1);
    // The highlighter decides which characters make up a word, so a language can have its own;
    // without one the search's notion of a word is used.
    const std::string identChars = m_highlighter ? m_highlighter->GetIdentChars() : std::string();
    const auto isWord = [&](char character)
    { return m_highlighter ? identChars.find(character) != std::string::npos : m_search.IsWordChar(character); };
    // A column beyond the line is pulled back to its end. In "foo bar", column 4 is the space, so
    // the check below steps back to the last "o" and the result is "foo".
    auto start = static_cast<size_t>(std::clamp(logical.x - 1, 0, static_cast<int>(line.size())));
    // At a word's end the word before counts.
    if ((start >= line.size() || !isWord(line[start])) && start > 0 && isWord(line[start - 1]))
        --start;
    if (start >= line.size() || !isWord(line[start]))
        return {};
    size_t end = start;
    while (start > 0 && isWord(line[start - 1]))
        --start;
    while (end < line.size() && isWord(line[end]))
        ++end;
    return line.substr(start, end - start);
}

// Carets

int TSynEdit::CaretCount() const
{
    // Each caret is one Scintilla selection, possibly empty, so the count is at least 1.
    return static_cast<int>(Call(SCI_GETSELECTIONS));
}

void TSynEdit::AddCaret(Point logical)
{
    const std::intptr_t position = Position(logical);
    // Caret and anchor at the same position make an empty selection, which is a bare caret.
    Call(SCI_ADDSELECTION, static_cast<std::uintptr_t>(position), position);
    CheckStatus();
}

void TSynEdit::ClearCarets()
{
    // The main caret stays where it is, without its selection's other ends.
    const std::intptr_t caret = Call(SCI_GETCURRENTPOS);
    // The anchor is read along with the caret before the selections are replaced, so text selected
    // at the main caret stays selected while the other carets go.
    const std::intptr_t anchor = Call(SCI_GETANCHOR);
    Call(SCI_SETSELECTION, static_cast<std::uintptr_t>(caret), anchor);
    CheckStatus();
}

} // namespace framework
