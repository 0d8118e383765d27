// The command chooser's rules over a command table: categories, the lines of the chosen category,
// the filter, the keys that move the selection from the filter edit, the columns and what the
// "Selection:" labels show. The dialog draws and forwards; nothing here needs a window.
#pragma once

#include "foundation/ResourceStrings.h"
#include "main/commands/IFormCommands.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace commands
{

inline const foundation::ResourceString rsSimpleWordCategory{"ulng.rssimplewordcategory", "Category"};
inline const foundation::ResourceString rsMsgThisIsNowInClipboard{"ulng.rsmsgthisisnowinclipboard",
                                                                  "\"%s\" is now in the clipboard"};

enum class TChooserMove
{
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    First,
    Last,
};

struct TChooserColumns
{
    int hotkeyLeft = 0;
    int hintLeft = 0;
};

// What the "Selection:" labels show for the selected line; all empty for a title line or none.
struct TChooserSelection
{
    std::string command;
    std::string hotkey;   // "(Ctrl+R)", or empty
    std::string category; // "Category: Window -", or empty
    std::string hint;
    bool operator==(const TChooserSelection&) const = default;
};

class TCommandChooserModel
{
public:
    explicit TCommandChooserModel(const IFormCommands& commands);

    // The sort types (Part of the command table's listings) and the "(All)" default; set before setup.
    int categorySort = kLegacySorted;
    int commandSort = kLegacySorted;
    bool selectAllByDefault = false;

    // An initial command with an enabled action preselects its category (or "(All)") and itself;
    // otherwise only the categories are filled.
    void SetupForCommand(std::string_view initial);
    void FillCategories(const std::optional<std::string>& preselect);
    // Fills the commands of that category and clears the filter.
    void SelectCategory(int index);
    void FillCommands(const std::optional<std::string>& preselect);
    void SetFilter(std::string_view filter);
    void SelectLine(int index);
    // From the filter edit; `pageLines` lines fit in the list.
    void Move(TChooserMove move, int pageLines);

    const std::vector<std::string>& Categories() const noexcept { return m_categories; }
    int CategoryIndex() const noexcept { return m_categoryIndex; }
    const std::vector<std::string>& Lines() const noexcept { return m_shown; }
    int LineIndex() const noexcept { return m_lineIndex; }
    const std::string& Filter() const noexcept { return m_filter; }

    // The text before a line's first "|" (a title line's category); false with nothing selected.
    bool Chosen(std::string& command) const;
    TChooserSelection Selection() const;
    // From the widest name and hot key of the full list, measured by `width`.
    TChooserColumns Columns(const std::function<int(std::string_view)>& width) const;
    // A line split for drawing.
    struct TLineFields
    {
        std::string category, command, hint, hotkey;
        bool isCategoryTitle = false;
    };
    TLineFields Fields(std::string_view line) const;

private:
    int IndexOfCommand(const std::vector<std::string>& lines, std::string_view command) const;
    std::string SelectedCommandName() const;

    const IFormCommands& m_commands;
    std::vector<std::string> m_categories;
    int m_categoryIndex = -1;
    std::vector<std::string> m_allLines;
    std::vector<std::string> m_shown;
    int m_lineIndex = -1;
    std::string m_filter;
};

} // namespace commands
