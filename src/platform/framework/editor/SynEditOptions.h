// The editor control's settings as the configuration and the windows hand them over: the editing
// options (one bit a member of `TSynEditorOption`, by ordinal; what the control makes of each is in
// docs/ARCHITECTURE.md, "Editor control"), the visible special characters, the line-break styles and
// the key strokes that bind keys to the control's command numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace framework
{

enum TSynEditorOption : int
{
    eoAutoIndent = 0,
    eoBracketHighlight = 1,
    eoEnhanceHomeKey = 2,
    eoGroupUndo = 3,
    eoHalfPageScroll = 4,
    eoHideRightMargin = 5,
    eoKeepCaretX = 6,
    eoNoCaret = 7,
    eoNoSelection = 8,
    eoPersistentCaret = 9,
    eoScrollByOneLess = 10,
    eoScrollPastEof = 11,
    eoScrollPastEol = 12,
    eoScrollHintFollows = 13,
    eoShowScrollHint = 14,
    eoShowSpecialChars = 15,
    eoSmartTabs = 16,
    eoTabIndent = 17,
    eoTabsToSpaces = 18,
    eoTrimTrailingSpaces = 19,
};

// The set as its stored integer; members 20 to 31 are kept as they come, with no effect.
class TSynEditorOptions
{
public:
    constexpr TSynEditorOptions() noexcept = default;
    constexpr explicit TSynEditorOptions(std::uint32_t bits) noexcept
        : m_bits(bits)
    {
    }
    constexpr std::uint32_t Bits() const noexcept { return m_bits; }
    constexpr bool Has(TSynEditorOption option) const noexcept { return (m_bits >> option) & 1u; }
    constexpr TSynEditorOptions With(TSynEditorOption option, bool on = true) const noexcept
    {
        return TSynEditorOptions(on ? m_bits | (1u << option) : m_bits & ~(1u << option));
    }
    friend constexpr bool operator==(TSynEditorOptions, TSynEditorOptions) = default;

private:
    std::uint32_t m_bits = 0;
};

// The visible special characters (`Editor/SynEditSpecialChars`).
enum TSynVisibleSpecialChar : unsigned
{
    vscSpace = 1,
    vscTabAtFirst = 2,
    vscTabAtLast = 4,
};

// One key stroke of an editor's key map: the command number, the virtual key and the modifiers
// (framework::Shift bits).
struct TSynEditKeyStroke
{
    int command = 0;
    std::uint16_t key = 0;
    unsigned shift = 0;
    bool operator==(const TSynEditKeyStroke&) const = default;
};
using TSynEditKeyStrokes = std::vector<TSynEditKeyStroke>;

// The command numbers the control runs (those of the editing kit the key maps were made for).
inline constexpr int ecSelectAll = 199;
inline constexpr int ecCopy = 201;
inline constexpr int ecUndo = 601;
inline constexpr int ecRedo = 602;
inline constexpr int ecCut = 603;
inline constexpr int ecPaste = 604;
inline constexpr int ecBlockIndent = 610;
inline constexpr int ecBlockUnindent = 611;

// The line-break style of a text: the break its lines are joined with and new lines get.
enum class TTextLineBreakStyle
{
    tlbsLF,
    tlbsCRLF,
    tlbsCR,
};

// The style of the first line break in `text`, or `fallback` when it has none.
TTextLineBreakStyle DetectLineBreakStyle(std::string_view text, TTextLineBreakStyle fallback);
std::string_view LineBreakOf(TTextLineBreakStyle style) noexcept;

} // namespace framework
