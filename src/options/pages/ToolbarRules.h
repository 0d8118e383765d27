// The tool-bar pages' decisions that need no window: the path style of file names given to a button,
// where an inserted button goes, the hint a button suggests, the change signature of a bar, search and
// replace over a bar's fields, the bar of every internal command, backup names and slider sizes.
#pragma once

#include "foundation/XmlConfig.h"
#include "main/toolbar/ToolItems.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace hotkeys
{
class THotkey;
class THotkeys;
} // namespace hotkeys

namespace options::pages
{

// The kinds of path ApplyToolbarPathStyle restyles: the bit of each in the modifier elements.
enum TToolbarPathKind : int
{
    tpkIcon = 0,
    tpkCommand = 1,
    tpkStartPath = 2,
};

struct TToolbarPathStyle
{
    // 0 absolute, 1 relative to %NAVIGATOR_PATH%, 2 relative to `pathToBeRelativeTo`.
    int32_t filenameStyle = 0;
    std::string pathToBeRelativeTo = "%NAVIGATOR_PATH%";
    int32_t modifierElements = 0;
};

// `path` relative to the folder `base` (both full; base with or without its trailing separator):
// the shared leading folders (any case) dropped, one "..\" per remaining folder of the base. A path on
// another drive comes back as it is.
std::string RelativePathTo(std::string_view base, std::string_view path);
// The path made full; relative to the style's base when the kind's bit is set and the style asks it.
std::string ApplyToolbarPathStyle(int kind, const std::string& path, const TToolbarPathStyle& style);

// The insert menu's places (the low four bits of an entry's tag).
enum TToolbarInsertPlace : int
{
    tipFirst = 1,
    tipPrior = 2,
    tipAfter = 3,
    tipLast = 4,
};
// Where a new button goes in a bar of `count` buttons; `current` -1 without a selection in that bar.
// `count` means appended.
int ToolbarInsertIndex(int count, int current, int place);

// Hints keep line feeds; the one-line edit shows them as the two characters "\n".
std::string HintToEditText(std::string_view hint);
std::string HintFromEditText(std::string_view text);

// The suggested hints of the two command kinds; edit texts ("\n" as two characters) in and out.
std::string SuggestInternalCommandHint(std::string_view hint, const commands::TCommandParams& params);
std::string SuggestExternalCommandHint(std::string_view hint, std::string_view command, std::string_view params,
                                       std::string_view startPath);

// Every item in order and through the menus: its kind and its texts.
uint32_t ToolbarItemsSignature(const toolbar::TLUXToolBarItems& items, uint32_t seed);

// The fields search and replace visits (bits of the entries' tags).
enum TToolbarReplaceField : unsigned
{
    trfIcon = 1,
    trfCommand = 2,
    trfParams = 4,
    trfStartPath = 8,
};
// Every occurrence of `search` replaced, case ignored for ASCII letters unless `caseSensitive`; whether
// the text changed.
bool ReplaceAll(std::string& text, std::string_view search, std::string_view replace, bool caseSensitive);
// Every occurrence in the chosen fields of every item, through the menus; internal commands' names
// and separators are never touched. The number of fields that changed.
int ReplaceInToolbarItems(toolbar::TLUXToolBarItems& items, unsigned fields, std::string_view search,
                          std::string_view replace, bool caseSensitive);

// "Toolbars/MainToolbar" of a document with one menu of every command category, each holding its
// commands, under one menu "All Ravlen internal commands".
void BuildAllCommandsToolbar(const commands::IFormCommands& formCommands, foundation::TXmlConfig& document,
                             std::string_view nodePath, const std::function<std::string()>& newId);

// "Backup_" + stamp + extension in `folder` (with its trailing separator); a name taken already gets
// " (2)", " (3)", ... before the extension, so that two backups within one second both stay.
std::string FreeBackupFileName(const std::string& folder, std::string_view stamp, std::string_view extension,
                               const std::function<bool(const std::string&)>& exists);

// A stored bar or icon size as the slider's position (value div 2) and back.
inline int SizeToSliderPosition(int value)
{
    return value / 2;
}
inline int SliderPositionToSize(int position)
{
    return position * 2;
}
// The icon slider's position that follows the bar slider's.
inline int IconPositionForBarPosition(int barPosition)
{
    return barPosition - barPosition / 5;
}

// The parameters of a button's hot key.
std::string ToolBarIdParam(std::string_view pageClass);
std::string ToolItemIdParam(std::string_view itemId);
// Whether `hotkey` clicks the item `itemId` of the bar of `pageClass` (a hot key without a bar name
// means either bar).
bool IsToolItemHotkey(const hotkeys::THotkey& hotkey, std::string_view pageClass, std::string_view itemId);
hotkeys::THotkey* FindToolItemHotkey(hotkeys::THotkeys& hotkeys, std::string_view pageClass, std::string_view itemId);

} // namespace options::pages
