/*
 * Holds the chooser's state without any window: the categories, all lines of the current category,
 * the lines the filter lets through, and an index into each list shown. Filling the categories
 * always refills the commands, and filling the commands resets the shown lines to the full set,
 * which SetFilter then narrows. A refill tries to keep the former selection by name, then falls
 * back to the first entry; an index of -1 means that nothing is selected. Lines stay in the
 * command table's raw form and are taken apart by Fields when needed.
 */
#include "main/commands/CommandChooserLogic.h"

#include "platform/framework/Actions.h"
#include "platform/rtl/StringList.h"

#include <algorithm>

namespace commands
{
namespace
{

std::vector<std::string> ToVector(const rtl::TStringList& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list[i]);
    return items;
}

// Folds A to Z only. Other bytes pass unchanged, so UTF-8 text stays intact but accented letters
// match only in the same case.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// "cm_Copy|F5" gives "cm_Copy"; without a bar the whole line comes back, as substr accepts npos.
// The result points into the argument and must not outlive it.
std::string_view BeforeBar(std::string_view line)
{
    return line.substr(0, line.find('|'));
}

} // namespace

TCommandChooserModel::TCommandChooserModel(const IFormCommands& commands)
    : m_commands(commands)
{
}

// An empty, unknown or disabled command preselects nothing. Otherwise the category is chosen
// first, as the lines searched for the command are those of the selected category.
void TCommandChooserModel::SetupForCommand(std::string_view initial)
{
    const framework::Action* action = initial.empty() ? nullptr : m_commands.GetCommandAction(initial);
    if (action == nullptr || !action->Enabled())
    {
        FillCategories(std::nullopt);
        return;
    }
    std::string category;
    if (selectAllByDefault)
    {
        rtl::TStringList categories;
        m_commands.GetCommandCategoriesList(categories, categorySort);
        if (categories.Count() > 0)
            category = categories[0];
    }
    else
    {
        rtl::TStringList all;
        rtl::TStringList categories;
        m_commands.GetCommandCategoriesList(categories, categorySort);
        if (categories.Count() > 0)
            m_commands.GetCommandsListForACommandCategory(all, categories[0], commandSort);
        // Looks the command up in the listing of the first category to learn which category it
        // belongs to. There is no break, so the last match wins if the command is listed more than
        // once.
        for (int i = 0; i < all.Count(); ++i)
        {
            const TLineFields fields = Fields(all[i]);
            if (!fields.isCategoryTitle && fields.command == initial)
                category = fields.category;
        }
    }
    FillCategories(category);
    // FillCategories has already filled the lines without a preference; this second fill selects
    // the requested command.
    FillCommands(std::string(initial));
}

void TCommandChooserModel::FillCategories(const std::optional<std::string>& preselect)
{
    // The name is taken before the list is replaced, because after a new sort the old index may
    // point at another category.
    const std::string remembered = m_categoryIndex >= 0 && m_categoryIndex < static_cast<int>(m_categories.size())
                                       ? m_categories[static_cast<size_t>(m_categoryIndex)]
                                       : std::string();
    rtl::TStringList list;
    m_commands.GetCommandCategoriesList(list, categorySort);
    m_categories = ToVector(list);
    const auto find = [this](const std::string& name)
    {
        const auto found = std::find(m_categories.begin(), m_categories.end(), name);
        return found == m_categories.end() ? -1 : static_cast<int>(found - m_categories.begin());
    };
    // The order of preference is the requested name, the former category, then the first entry.
    // The index stays -1 only when there are no categories.
    int index = preselect ? find(*preselect) : -1;
    if (index < 0)
        index = find(remembered);
    if (index < 0 && !m_categories.empty())
        index = 0;
    m_categoryIndex = index;
    m_filter.clear();
    FillCommands(std::nullopt);
}

void TCommandChooserModel::SelectCategory(int index)
{
    if (index < 0 || index >= static_cast<int>(m_categories.size()))
        return;
    m_categoryIndex = index;
    m_filter.clear();
    FillCommands(std::nullopt);
}

void TCommandChooserModel::FillCommands(const std::optional<std::string>& preselect)
{
    // Must be read before the lines are replaced, since it looks into m_shown.
    const std::string remembered = SelectedCommandName();
    m_allLines.clear();
    if (m_categoryIndex >= 0)
    {
        rtl::TStringList list;
        m_commands.GetCommandsListForACommandCategory(list, m_categories[static_cast<size_t>(m_categoryIndex)],
                                                      commandSort);
        m_allLines = ToVector(list);
    }
    m_shown = m_allLines;
    int index = preselect ? IndexOfCommand(m_shown, *preselect) : -1;
    if (index < 0 && !remembered.empty())
        index = IndexOfCommand(m_shown, remembered);
    if (index < 0 && !m_shown.empty())
        index = 0;
    m_lineIndex = index;
}

void TCommandChooserModel::SetFilter(std::string_view filter)
{
    m_filter = filter;
    // The whole line is remembered, not just the command, so a selected title line can be found
    // again as well.
    const std::string remembered = m_lineIndex >= 0 && m_lineIndex < static_cast<int>(m_shown.size())
                                       ? m_shown[static_cast<size_t>(m_lineIndex)]
                                       : std::string();
    // The search covers the entire raw line, so a hit in any part of it counts, not only in the
    // command's name. An empty filter matches every line. Title lines get no exception and vanish
    // unless they match too.
    const std::string wanted = Lower(filter);
    m_shown.clear();
    for (const std::string& line : m_allLines)
        if (Lower(line).find(wanted) != std::string::npos)
            m_shown.push_back(line);
    const auto found = std::find(m_shown.begin(), m_shown.end(), remembered);
    m_lineIndex = found != m_shown.end() ? static_cast<int>(found - m_shown.begin()) : (m_shown.empty() ? -1 : 0);
}

void TCommandChooserModel::SelectLine(int index)
{
    // -1 is accepted and clears the selection; anything else out of range is ignored.
    if (index >= -1 && index < static_cast<int>(m_shown.size()))
        m_lineIndex = index;
}

void TCommandChooserModel::Move(TChooserMove move, int pageLines)
{
    if (m_shown.empty())
        return;
    const int page = std::max(1, pageLines - 1);
    const int last = static_cast<int>(m_shown.size()) - 1;
    int index = m_lineIndex;
    switch (move)
    {
    case TChooserMove::LineUp:
        --index;
        break;
    case TChooserMove::LineDown:
        ++index;
        break;
    case TChooserMove::PageUp:
        index -= page;
        break;
    case TChooserMove::PageDown:
        index += page;
        break;
    case TChooserMove::First:
        index = 0;
        break;
    case TChooserMove::Last:
        index = last;
        break;
    }
    m_lineIndex = std::clamp(index, 0, last);
}

bool TCommandChooserModel::Chosen(std::string& command) const
{
    if (m_lineIndex < 0 || m_lineIndex >= static_cast<int>(m_shown.size()))
        return false;
    // Reads the raw line rather than Fields, so a title line gives a result too, though Selection
    // shows it as empty.
    command = BeforeBar(m_shown[static_cast<size_t>(m_lineIndex)]);
    return true;
}

TChooserSelection TCommandChooserModel::Selection() const
{
    if (m_lineIndex < 0 || m_lineIndex >= static_cast<int>(m_shown.size()))
        return {};
    const TLineFields fields = Fields(m_shown[static_cast<size_t>(m_lineIndex)]);
    if (fields.isCategoryTitle)
        return {};
    TChooserSelection selection;
    selection.command = fields.command;
    // Decorates the fields for display: hot key "F5" becomes "(F5)", and an empty one stays empty
    // instead of showing bare brackets.
    selection.hotkey = fields.hotkey.empty() ? std::string() : "(" + fields.hotkey + ")";
    selection.category = fields.category.empty()
                             ? std::string()
                             : std::string(rsSimpleWordCategory.Text()) + ": " + fields.category + " -";
    selection.hint = fields.hint;
    return selection;
}

// Takes the measuring function from the caller, which keeps this class free of fonts and canvases.
// The header captions set the minimum widths, and title lines are skipped because they are drawn
// across the columns.
TChooserColumns TCommandChooserModel::Columns(const std::function<int(std::string_view)>& width) const
{
    int nameWidth = width("Command &name:");
    int hotkeyWidth = width("Hotkey:");
    for (const std::string& line : m_allLines)
    {
        const TLineFields fields = Fields(line);
        if (fields.isCategoryTitle)
            continue;
        nameWidth = std::max(nameWidth, width(fields.command));
        hotkeyWidth = std::max(hotkeyWidth, width(fields.hotkey));
    }
    // With a name width of 100 and a hot key width of 60 the columns start at 110 and 180, a gap
    // of 10 after each text.
    return {nameWidth + 10, nameWidth + hotkeyWidth + 20};
}

TCommandChooserModel::TLineFields TCommandChooserModel::Fields(std::string_view line) const
{
    TLineFields fields;
    m_commands.ExtractCommandFields(line, fields.category, fields.command, fields.hint, fields.hotkey,
                                    fields.isCategoryTitle);
    // When the command table extracts no command, the text before the bar stands in, so a row
    // always has something to draw if the line has.
    if (fields.command.empty())
        fields.command = BeforeBar(line);
    return fields;
}

// Compares names exactly, case included, and returns the first match or -1. Title lines are passed
// over even if their text equals the command.
int TCommandChooserModel::IndexOfCommand(const std::vector<std::string>& lines, std::string_view command) const
{
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const TLineFields fields = Fields(lines[i]);
        if (!fields.isCategoryTitle && fields.command == command)
            return static_cast<int>(i);
    }
    return -1;
}

std::string TCommandChooserModel::SelectedCommandName() const
{
    if (m_lineIndex < 0 || m_lineIndex >= static_cast<int>(m_shown.size()))
        return {};
    const TLineFields fields = Fields(m_shown[static_cast<size_t>(m_lineIndex)]);
    return fields.isCategoryTitle ? std::string() : fields.command;
}

} // namespace commands
