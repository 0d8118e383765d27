// The in-line difference of a modified line against its partner: the line cut into runs of equal,
// deleted or added, and replaced characters. The runs are compared by character and carry the line's
// own bytes, so they always end on character boundaries and join back to the line.
#pragma once

#include "editor/diff/DiffONP.h"

#include <string>
#include <string_view>
#include <vector>

namespace editor::differ
{

using editor::diff::TDiffKind;

struct TDiffToken
{
    std::string text;
    TDiffKind kind = TDiffKind::dkEqual;

    friend bool operator==(const TDiffToken&, const TDiffToken&) = default;
};

enum class TDiffSide
{
    Left,  // the original file: its runs are equal, deleted or replaced
    Right, // the modified file: equal, added or replaced
};

// The runs of `text` (a line of the pane on `side`) against `partnerLine`, appended to `tokens`. The
// engine's last result is the script of this pair afterwards.
void SplitModifiedLine(std::string_view partnerLine, std::string_view text, TDiffSide side,
                       editor::diff::uDiffONP::TDiff& engine, std::vector<TDiffToken>& tokens);

} // namespace editor::differ
