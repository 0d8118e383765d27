// The clipboard texts of a tool-bar button: our XML form after its marker, and the line form that
// this program and another file manager wrote in older versions. The main window's tool-bar menu
// puts and takes the texts; nothing here runs what a pasted button names.
#pragma once

#include "foundation/ResourceStrings.h"
#include "main/toolbar/ToolItems.h"

#include <string>
#include <string_view>

namespace toolbar
{

inline constexpr std::string_view kToolBarXmlMarker = "RAVLEN#TOOLBAR#XMLDATA";
inline constexpr std::string_view kToolBarLineMarker = "RAVLEN#BAR#DATA";

inline const foundation::ResourceString rsClipboardContainsInvalidToolbarData{
    "ulng.rsclipboardcontainsinvalidtoolbardata", "Clipboard doesn't contain any valid toolbar data."};

// A copy is a clone, so pasting it makes a button of its own ID (every paste of one copy the same);
// a cut keeps the item's ID.
std::string CopyToolItemText(const TLUXToolItem& item);
std::string CutToolItemText(const TLUXToolItem& item);

// Whether the paste command is enabled: the text begins with one of the markers.
bool ClipboardHasToolBarData(std::string_view text);

// The item the text describes, command items bound to `formCommands`; null with `error` set to the
// invalid-data message when the text describes none.
TToolItemPtr PasteToolItemText(std::string_view text, commands::IFormCommands* formCommands, std::string& error);

} // namespace toolbar
