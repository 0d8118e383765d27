// How the file-association and tool-tip option pages edit their lists: extensions typed as
// "txt|log", the form in which a chosen path is stored, the names of actions made from the actions
// menu, and a tool tip's hint shown as lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace config
{
class TExts;
}

namespace options
{

// Adds every "|"-separated extension of `answer` that `extensions` lacks (ASCII case ignored, empty
// pieces skipped) at `at`, each next one after the one before; -1 or past the end appends. Returns
// the index to select: the last one added or, when it was there already, found; -1 for none.
int InsertAddExtensions(std::vector<std::string>& extensions, std::string_view answer, int at);
// "Edit": an answer equal to the old extension changes nothing; otherwise the old one goes and the
// answer is added at its place (appended when it was last). Returns the index to select.
int EditExtension(std::vector<std::string>& extensions, int index, std::string_view answer);

// Which path of a file type or action is chosen, and its bit in `PathModifierElements`.
enum class TFileNameKind : int32_t
{
    Icon = 0,
    Command = 1,
    StartPath = 2,
};
struct TFileNameStyle
{
    int32_t style = 0; // 0 absolute, 1 relative to "%NAVIGATOR_PATH%", 2 relative to `relativeTo`
    std::string relativeTo;
    int32_t modifierElements = 0; // bit 0 icons, 1 commands, 2 start paths
};
// The chosen name as stored: the full path, or relative to the style's base (written after the
// unexpanded base) when the kind's bit is set and the style is 1 or 2.
std::string ApplyFileNameStyle(TFileNameKind kind, std::string_view name, const TFileNameStyle& style);
// Every type's icon, every action's command and start path through ApplyFileNameStyle. Empty values
// and commands that name no file (internal "{!...}" programs and commands, "cm_" commands) stay.
void ApplyFileNameStyleToAll(config::TExts& exts, const TFileNameStyle& style);

// The actions menu's item numbers (plus 32 while it serves "Insert").
enum : int
{
    kActionOpen = 0,
    kActionView = 1,
    kActionEdit = 2,
    kActionCustom = 3,
    kActionWith = 16,
    kActionInsert = 32,
};
// The action name of an item: "Open", "View", "Edit" or the custom name; for a "with..." item with a
// chosen program "Open with notepad.exe" or "<custom> with notepad.exe".
std::string ActionNameOf(int item, std::string_view customName, std::string_view programFileName);
// The executable dialog's title for a "with..." item.
std::string ActionProgramDialogTitle(int item, std::string_view customName);

// The "< Create a new file type ... >" suggestion for an extension: "XYZ files".
std::string NewFileTypeName(std::string_view extension);

// A tool tip's hint ("\n", the two characters, between lines) as the memo's lines: a text after the
// last separator is a line of its own when it is not empty.
std::vector<std::string> HintToLines(std::string_view hint);
std::string LinesToHint(const std::vector<std::string>& lines);

} // namespace options
