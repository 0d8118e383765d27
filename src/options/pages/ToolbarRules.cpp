/*
 * Works on tool-bar items, their paths, hints and hot keys without touching a window. Button paths
 * are expanded first and then, if the style asks for it, rewritten against a base folder. The
 * signature and the replace function both walk an item list by dynamic type and call themselves
 * for submenus, so a new item kind needs a branch in each. A separate builder turns the flat
 * command list into nested menus in an XML document. Hot keys are tied to buttons through
 * parameter strings that one pair of functions writes and the matching function reads back.
 */
#include "options/pages/ToolbarRules.h"

#include "config/Crc32.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "main/commands/IFormCommands.h"
#include "main/hotkeys/HotkeyManager.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8Case.h"

#include <vector>

namespace options::pages
{

using toolbar::TLUXCommandItem;
using toolbar::TLUXMenuItem;
using toolbar::TLUXNormalItem;
using toolbar::TLUXProgramItem;
using toolbar::TLUXSeparatorItem;
using toolbar::TLUXToolBarItems;

namespace
{

// The parts between backslashes; empty parts (a doubled or trailing separator) dropped.
std::vector<std::string_view> PathParts(std::string_view path)
{
    // The parts are views into `path`, so its buffer must outlive them.
    std::vector<std::string_view> parts;
    size_t start = 0;
    // With `<=` the last round may start at the very end; it finds an empty part, adds nothing and
    // moves `start` past the size, which ends the loop.
    while (start <= path.size())
    {
        const size_t end = std::min(path.find('\\', start), path.size());
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string WithTrailingSeparator(std::string text)
{
    // An empty text stays empty, so it never turns into a lone backslash.
    if (!text.empty() && text.back() != '\\')
        text += '\\';
    return text;
}

// The text up to `marker`, or all of it.
std::string_view BaseBefore(std::string_view hint, std::string_view marker)
{
    const size_t at = hint.find(marker);
    return at == std::string_view::npos ? hint : hint.substr(0, at);
}

// These numbers go into the signature of a bar. Changing one changes the signature of bars whose
// content is the same.
enum : uint8_t
{
    kSeparatorMarker = 1,
    kCommandMarker = 2,
    kProgramMarker = 3,
    kMenuMarker = 4,
    kNormalMarker = 5,
};

} // namespace

bool ReplaceAll(std::string& text, std::string_view search, std::string_view replace, bool caseSensitive)
{
    if (search.empty() || text.size() < search.size())
        return false;
    // The result is built apart from the text being scanned, so inserted text is not searched
    // again: replacing "a" with "aa" in "aba" gives "aabaa" and ends.
    std::string result;
    bool changed = false;
    size_t i = 0;
    while (i < text.size())
    {
        // Near the end this piece is shorter than `search`; the size test then fails and the
        // remaining characters are copied one by one.
        const std::string_view rest = std::string_view(text).substr(i, search.size());
        if (rest.size() == search.size() &&
            (caseSensitive ? rest == search : rtl::EqualsIgnoringAsciiCase(rest, search)))
        {
            result += replace;
            i += search.size();
            changed = true;
        }
        else
            result += text[i++];
    }
    // A match replaced by identical text is no change, which keeps it out of the count in
    // ReplaceInToolbarItems.
    if (changed && result != text)
    {
        text = std::move(result);
        return true;
    }
    return false;
}

std::string RelativePathTo(std::string_view base, std::string_view path)
{
    const std::string baseRoot = foundation::DriveRootOf(base);
    const std::string pathRoot = foundation::DriveRootOf(path);
    // The unchanged path is also the signal ApplyToolbarPathStyle looks for to tell that no
    // relative form exists.
    if (baseRoot.empty() || !rtl::EqualsIgnoringAsciiCase(baseRoot, pathRoot))
        return std::string(path);
    const std::vector<std::string_view> baseParts = PathParts(base.substr(baseRoot.size()));
    const std::vector<std::string_view> pathParts = PathParts(path.substr(pathRoot.size()));
    // The last part of the path is its file name: it is never a shared folder.
    size_t shared = 0;
    while (shared < baseParts.size() && shared + 1 < pathParts.size() &&
           rtl::EqualsIgnoringAsciiCase(baseParts[shared], pathParts[shared]))
        ++shared;
    std::string result;
    // With base parts a, b, c and path parts a, x, f.txt one folder is shared, so two steps up are
    // written and the result is "..\..\x\f.txt".
    for (size_t i = shared; i < baseParts.size(); ++i)
        result += "..\\";
    for (size_t i = shared; i < pathParts.size(); ++i)
    {
        result += pathParts[i];
        if (i + 1 < pathParts.size())
            result += '\\';
    }
    // PathParts drops a trailing separator, so it is put back here for a path that had one.
    if (!path.empty() && path.back() == '\\' && !result.empty())
        result += '\\';
    return result;
}

std::string ApplyToolbarPathStyle(int kind, const std::string& path, const TToolbarPathStyle& style)
{
    const std::string full = foundation::ExpandFullPath(path);
    // `kind` is a bit position, not a mask: modifier elements 5 restyle icons (bit 0) and start
    // paths (bit 2) but leave commands (bit 1) full.
    if ((style.modifierElements & (1 << kind)) == 0 || (style.filenameStyle != 1 && style.filenameStyle != 2))
        return full;
    const std::string base = style.filenameStyle == 1 ? std::string("%NAVIGATOR_PATH%") : style.pathToBeRelativeTo;
    // The comparison needs the expanded base, because `full` is expanded as well.
    const std::string expandedBase = WithTrailingSeparator(foundation::ExpandFullPath(base));
    const std::string relative = RelativePathTo(expandedBase, full);
    if (relative == full)
        return full;
    // The base is written in its unexpanded form, so a variable in it stays a variable in the
    // returned path.
    return WithTrailingSeparator(base) + relative;
}

int ToolbarInsertIndex(int count, int current, int place)
{
    // An empty bar is handled before `place` is looked at, so the cases below can count on at
    // least one button.
    if (count <= 0 || place == tipLast)
        return count;
    switch (place)
    {
    case tipFirst:
        return 0;
    case tipPrior:
        return current < 0 ? 0 : current;
    case tipAfter:
        if (current < 0)
            return 0;
        // With 3 buttons, current 0 gives 1, while current 2 or more gives 3, which means
        // appended.
        return current >= count - 1 ? count : current + 1;
    default:
        return count;
    }
}

std::string HintToEditText(std::string_view hint)
{
    std::string text;
    // Carriage returns are dropped, so a CR LF pair becomes one "\n" mark and comes back from
    // HintFromEditText as a bare line feed.
    for (const char c : hint)
        if (c == '\n')
            text += "\\n";
        else if (c != '\r')
            text += c;
    return text;
}

std::string HintFromEditText(std::string_view text)
{
    std::string hint;
    // A backslash at the end or before a character other than 'n' is copied as it stands. After a
    // match the extra step skips the 'n'.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n')
        {
            hint += '\n';
            ++i;
        }
        else
            hint += text[i];
    return hint;
}

std::string SuggestInternalCommandHint(std::string_view hint, const commands::TCommandParams& params)
{
    // Cutting at the first "\n" mark keeps just the first line, so suggesting again replaces the
    // old parameter lines: "Copy\n----\na" with parameter b gives "Copy\n----\nb".
    std::string result(BaseBefore(hint, "\\n"));
    result += "\\n----";
    for (const std::string& param : params)
        result += "\\n" + param;
    return result;
}

std::string SuggestExternalCommandHint(std::string_view hint, std::string_view command, std::string_view params,
                                       std::string_view startPath)
{
    // The longer marker cuts only at an earlier suggestion, so a hint of several lines written by
    // the user is kept whole.
    std::string result(BaseBefore(hint, "\\n----\\nCommand:"));
    result += "\\n----\\nCommand: ";
    result += command;
    if (!params.empty())
        result += "\\nParameters: " + std::string(params);
    if (!startPath.empty())
        result += "\\nStart path: " + std::string(startPath);
    return result;
}

uint32_t ToolbarItemsSignature(const TLUXToolBarItems& items, uint32_t seed)
{
    // Each step feeds the previous value back in as the seed, so the order of items and of their
    // fields matters. Moving a line here changes the results.
    for (size_t i = 0; i < items.Count(); ++i)
    {
        const toolbar::TLUXToolItem& item = items[i];
        if (const auto* separator = dynamic_cast<const TLUXSeparatorItem*>(&item))
        {
            seed = config::UpdateCrc32Byte(seed, kSeparatorMarker);
            seed = config::UpdateCrc32Int32(seed, separator->Style);
            continue;
        }
        const auto* normal = dynamic_cast<const TLUXNormalItem*>(&item);
        // An item that is neither a separator nor a normal item adds nothing to the signature.
        if (!normal)
            continue;
        const auto* command = dynamic_cast<const TLUXCommandItem*>(&item);
        const auto* program = dynamic_cast<const TLUXProgramItem*>(&item);
        const auto* menu = dynamic_cast<const TLUXMenuItem*>(&item);
        // The marker goes in before the texts, so a command and a program with equal texts feed
        // different bytes.
        seed = config::UpdateCrc32Byte(seed, command   ? kCommandMarker
                                             : program ? kProgramMarker
                                             : menu    ? kMenuMarker
                                                       : kNormalMarker);
        seed = config::StringSignature(seed, normal->Icon);
        seed = config::StringSignature(seed, normal->Hint);
        if (command)
        {
            seed = config::StringSignature(seed, command->Command());
            for (const std::string& param : command->Params)
                seed = config::StringSignature(seed, param);
        }
        else if (program)
        {
            seed = config::StringSignature(seed, program->Command);
            seed = config::StringSignature(seed, program->Params);
            seed = config::StringSignature(seed, program->StartPath);
        }
        else if (menu)
            seed = ToolbarItemsSignature(menu->SubItems, seed);
    }
    return seed;
}

int ReplaceInToolbarItems(TLUXToolBarItems& items, unsigned fields, std::string_view search, std::string_view replace,
                          bool caseSensitive)
{
    int count = 0;
    // Counts fields, not occurrences: one parameter with two hits adds 1, while two parameters
    // with a hit each add 2.
    const auto field = [&](std::string& text, unsigned bit)
    {
        if ((fields & bit) != 0 && ReplaceAll(text, search, replace, caseSensitive))
            ++count;
    };
    for (size_t i = 0; i < items.Count(); ++i)
    {
        toolbar::TLUXToolItem& item = items[i];
        // Hints are not searched for any kind of item, and an item matching none of the three
        // branches is passed over.
        if (auto* command = dynamic_cast<TLUXCommandItem*>(&item))
        {
            field(command->Icon, trfIcon);
            for (std::string& param : command->Params)
                field(param, trfParams);
        }
        else if (auto* program = dynamic_cast<TLUXProgramItem*>(&item))
        {
            field(program->Icon, trfIcon);
            field(program->Command, trfCommand);
            field(program->StartPath, trfStartPath);
            field(program->Params, trfParams);
        }
        else if (auto* menu = dynamic_cast<TLUXMenuItem*>(&item))
        {
            field(menu->Icon, trfIcon);
            // The submenu's own count is added to that of the menu's icon.
            count += ReplaceInToolbarItems(menu->SubItems, fields, search, replace, caseSensitive);
        }
    }
    return count;
}

void BuildAllCommandsToolbar(const commands::IFormCommands& formCommands, foundation::TXmlConfig& document,
                             std::string_view nodePath, const std::function<std::string()>& newId)
{
    rtl::TStringList lines;
    formCommands.GetCommandsListForACommandCategory(lines, "(All)", commands::kLegacySorted);
    xml::Element* node = document.LocateNode(document.GetRootNode(), nodePath, true);
    xml::Element* row = document.AppendNode(node, "Row");
    xml::Element* top = document.AppendNode(row, "Menu");
    document.AppendValue(top, "ID", newId());
    document.AppendValue(top, "Icon", "cm_doanycmcommand");
    document.AppendValue(top, "Hint", "All Ravlen internal commands");
    xml::Element* topItems = document.AppendNode(top, "MenuItems");
    // `category` is the "MenuItems" node that command lines are added to. It changes at each
    // category line, so the list must give a category before its commands.
    xml::Element* category = nullptr;
    xml::Element* categoryMenu = nullptr;
    for (int i = 0; i < lines.Count(); ++i)
    {
        std::string categoryName, command, hint, hotkey;
        bool isCategory = false;
        formCommands.ExtractCommandFields(lines[i], categoryName, command, hint, hotkey, isCategory);
        if (isCategory)
        {
            categoryMenu = document.AppendNode(topItems, "Menu");
            document.AppendValue(categoryMenu, "ID", newId());
            document.AppendValue(categoryMenu, "Hint", categoryName);
            category = document.AppendNode(categoryMenu, "MenuItems");
            // A category's icon is that of its first command.
            if (i + 1 < lines.Count())
            {
                // The next line is only looked at, not consumed; the loop reads it again as a
                // command of its own. A category on the last line gets no icon value.
                std::string nextCategory, nextCommand, nextHint, nextHotkey;
                bool nextIsCategory = false;
                formCommands.ExtractCommandFields(lines[i + 1], nextCategory, nextCommand, nextHint, nextHotkey,
                                                  nextIsCategory);
                document.AppendValue(categoryMenu, "Icon", rtl::Utf8LowerCase(nextCommand));
            }
            continue;
        }
        // Commands listed before the first category have no menu to go into and are skipped, as
        // are lines without a command name.
        if (!category || command.empty())
            continue;
        xml::Element* entry = document.AppendNode(category, "Command");
        document.AppendValue(entry, "ID", newId());
        document.AppendValue(entry, "Icon", rtl::Utf8LowerCase(command));
        document.AppendValue(entry, "Command", command);
        document.AppendValue(entry, "Hint", hint);
    }
}

std::string FreeBackupFileName(const std::string& folder, std::string_view stamp, std::string_view extension,
                               const std::function<bool(const std::string&)>& exists)
{
    const std::string stem = folder + "Backup_" + std::string(stamp);
    std::string name = stem + std::string(extension);
    // The plain name is tried before any number. If it and " (2)" are taken, the name returned has
    // " (3)" before the extension.
    for (int number = 2; exists(name); ++number)
        name = stem + " (" + std::to_string(number) + ")" + std::string(extension);
    return name;
}

// IsToolItemHotkey spells out the same prefix and its length, so all of them must change together.
std::string ToolBarIdParam(std::string_view pageClass)
{
    return "ToolBarID=" + std::string(pageClass);
}

std::string ToolItemIdParam(std::string_view itemId)
{
    return "ToolItemID=" + std::string(itemId);
}

bool IsToolItemHotkey(const hotkeys::THotkey& hotkey, std::string_view pageClass, std::string_view itemId)
{
    if (hotkey.Command != "cm_ExecuteToolbarItem")
        return false;
    // The whole parameter is compared, with case, so item "1" does not match a hot key for item
    // "12".
    const std::string itemParam = ToolItemIdParam(itemId);
    bool forItem = false;
    // Starts as true so that a hot key without a bar parameter fits whichever bar is asked about.
    bool barMatches = true;
    for (const std::string& param : hotkey.Params)
    {
        forItem = forItem || param == itemParam;
        if (param.starts_with("ToolBarID="))
            barMatches = std::string_view(param).substr(10) == pageClass;
    }
    return forItem && barMatches;
}

hotkeys::THotkey* FindToolItemHotkey(hotkeys::THotkeys& hotkeys, std::string_view pageClass, std::string_view itemId)
{
    for (size_t i = 0; i < hotkeys.Count(); ++i)
        if (IsToolItemHotkey(hotkeys[i], pageClass, itemId))
            return &hotkeys[i];
    // The first match is returned as a pointer to the entry itself, so changes made through it
    // reach the hot key list; null means the item has no hot key here.
    return nullptr;
}

} // namespace options::pages
