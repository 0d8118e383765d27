// Lines and their tags put into a differ pane as the differ's compare writes them.
#pragma once

#include "editor/differ/SynDiffControls.h"

#include <string>
#include <utility>
#include <vector>

namespace editor::differ::testing_support
{

// A line of a pane: its text and its tag.
using TaggedLine = std::pair<std::string, std::intptr_t>;

inline void FillPane(TSynDiffEdit& pane, const std::vector<TaggedLine>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\r\n" : "") + lines[i].first;
    pane.SetText(text);
    pane.StartCompare();
    for (size_t i = 0; i < lines.size(); ++i)
        pane.Lines().SetObject(static_cast<int>(i), lines[i].second);
    pane.FinishCompare();
}

} // namespace editor::differ::testing_support
