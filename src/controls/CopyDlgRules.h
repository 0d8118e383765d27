// What the copy/move dialog decides without windows: the parts of the target that the selection
// toggle steps through, the tab buttons of the other panel's distinct paths, and which button a
// digit key picks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace controls
{

struct TTextSelection
{
    int start = 0;
    int length = 0;
    friend bool operator==(const TTextSelection&, const TTextSelection&) = default;
};

// The next of the five selections (name, name with extension, extension, path, everything) after
// `counter` (0 to 4, advanced) that differs from `current` and is not empty; positions in code points.
// Nothing, and the counter back where it was, when no step of a whole round gives one or the text is
// empty.
std::optional<TTextSelection> NextNameSelection(std::string_view text, TTextSelection current, int& counter);

struct TTabPath
{
    std::string caption;
    std::string path;
    bool visible = true; // the tab's file view
};

struct TTabButton
{
    int tabIndex = 0;
    std::string caption; // "1 - " ... "9 - ", "0 - " for the tenth, then the tab's caption
};

// One button for each distinct path of the visible tabs, at the first tab that shows it, ten at most;
// none with a single tab.
std::vector<TTabButton> TabButtons(const std::vector<TTabPath>& tabs);

// The button a digit key picks ('1' is the first, '0' the tenth), or -1: only while Alt is held or
// the focus is not in the target edit.
int TabButtonForKey(char digit, int buttonCount, bool altHeld, bool editFocused) noexcept;

} // namespace controls
