/*
 * Gathers the published methods of an object's class chain into one table, ties them to actions,
 * and answers run, caption and listing requests from it. The constructor does the binding; after
 * that a name reaches its record through Lookup, which ignores ASCII case. The category listings
 * are built as text lines with number prefixes that exist just for the sort and are cut off
 * afterwards. ExtractCommandFields takes such a finished line apart again, so the two must agree
 * on the bars and the field order. The registry of windows is separate state, shared by the free
 * functions at the end.
 */
#include "main/commands/FormCommands.h"

#include "foundation/StringUtils.h"
#include "main/commands/CommandTexts.h"
#include "main/hotkeys/HotkeyManager.h"
#include "platform/framework/Actions.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/StringList.h"

#include <charconv>
#include <cstdio>

namespace commands
{
namespace
{

// These prefixes are both three characters long, and the constructor and the action handler rely
// on it: they swap one for the other with substr(3).
constexpr std::string_view kCommandPrefix = "cm_";
constexpr std::string_view kActionPrefix = "act";
// Four bars cannot arise in a command line from empty fields: without keys the line has two bars
// in a row, as in "cm_Copy||Copy files|04".
constexpr std::string_view kCategoryTitleMark = "||||";

// Drops the menu accelerator marks, so "&Copy" becomes "Copy". No ampersand survives: "Target &=
// Source" becomes "Target = Source", and a doubled one vanishes as well.
std::string StripAmpersands(std::string_view caption)
{
    std::string text;
    for (char c : caption)
        if (c != '&')
            text += c;
    return text;
}

// Pads with zeros so that sorting as text gives number order: 4 becomes "04" and stands before
// "19", where a bare "4" would stand after it. Two is the least width, not a limit, so callers
// that later cut two characters need numbers from 0 to 99.
std::string TwoDigits(std::intptr_t number)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(number));
    return buffer;
}

// The same padding for positions: 12 becomes "012". Text order and the later cut hold up to 999.
std::string ThreeDigits(std::intptr_t number)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%03lld", static_cast<long long>(number));
    return buffer;
}

// Puts a space between shortcuts and none at the ends; a hot key without shortcuts gives an empty
// text.
std::string JoinShortcuts(const hotkeys::THotkey& hotkey)
{
    std::string text;
    for (const std::string& shortcut : hotkey.Shortcuts)
    {
        if (!text.empty())
            text += ' ';
        text += shortcut;
    }
    return text;
}

// The keys of the main window's first hot key for the command: its own, else its controls' in order.
std::string MainShortcutText(std::string_view command)
{
    // The manager is null until one is installed; the listings then show no keys instead of
    // failing.
    const hotkeys::THotKeyManager* manager = hotkeys::HotMan();
    if (manager == nullptr)
        return {};
    const hotkeys::THMForm* form = manager->Forms().Find("main");
    if (form == nullptr)
        return {};
    // A hot key of the form itself wins, even when one of its controls binds the same command.
    if (const hotkeys::THotkey* hotkey = form->Hotkeys.FindByCommand(command))
        return JoinShortcuts(*hotkey);
    for (size_t i = 0; i < form->Controls.Count(); ++i)
        if (const hotkeys::THotkey* hotkey = form->Controls[i].Hotkeys.FindByCommand(command))
            return JoinShortcuts(*hotkey);
    return {};
}

// The index of the action in its list, counted from 0. An action without a list gives 0 too, so it
// ranks like the first one.
int ActionPosition(const framework::Action& action)
{
    if (action.List() == nullptr)
        return 0;
    const auto& actions = action.List()->Actions();
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i] == &action)
            return static_cast<int>(i);
    return 0;
}

// The whole text as a number, else 0.
long long ReadNumber(std::string_view text)
{
    // from_chars skips no blanks and ignores the locale. "04" gives 4; an empty text, "4x", " 4"
    // and a number too large for long long give 0.
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

// Records keep the addresses of the class table and of the translated name, so both must live as
// long as their record.
struct TRegistry
{
    std::vector<TCommandsFormRecord> records;
};

TRegistry& Registry()
{
    // Made at the first call, so a window may register from a static initializer of another unit,
    // whatever order the units start in.
    static TRegistry registry;
    return registry;
}

} // namespace

// Builds the whole table once; methods and actions added later are not seen. The category names
// are split here too, so they stay in the language in force at this moment. For the actions to be
// bound, the action list has to be filled before this runs.
TFormCommands::TFormCommands(framework::Component& owner, framework::ActionList* actionList)
    : m_instance(owner)
    , m_categories(foundation::SplitToArray(rsCmdCategoryListInOrder.Text(), ';'))
    , m_englishCategories(foundation::SplitToArray(rsCmdCategoryListInOrder.English(), ';'))
{
    // An owner that publishes nothing is accepted: the table stays empty and ExecuteCommand
    // answers cerNotFound. Both this cast and CommandClass() depend on the owner's dynamic type,
    // so when run inside a constructor of the owner they see the class under construction, not one
    // derived from it.
    const auto* publisher = dynamic_cast<const ICommandPublisher*>(&owner);
    if (publisher == nullptr)
        return;
    // Own class first: a name met again further up the chain is an overridden method.
    for (const TCommandClass* cls = &publisher->CommandClass(); cls != nullptr; cls = cls->base)
    {
        for (const TCommandMethodEntry& entry : cls->methods)
        {
            // Entries without a method are left out, which lets ExecuteCommand call rec->method
            // without a test. The prefix test heeds case, unlike the lookups later.
            if (!entry.name.starts_with(kCommandPrefix) || entry.method == nullptr)
                continue;
            // The key is folded to small letters while the record keeps the spelling of the class,
            // which the listings show.
            std::string key = rtl::AsciiLowerCase(entry.name);
            if (m_methods.contains(key))
                continue;
            // The action starts as null and stays so when there is no list or no matching action;
            // such a command can still be run by name.
            auto rec = std::make_unique<TCommandRec>(TCommandRec{std::string(entry.name), entry.method, nullptr});
            if (actionList != nullptr)
            {
                // Swaps the prefix: "cm_Copy" loses three characters and becomes "actCopy".
                const std::string actionName = std::string(kActionPrefix) + std::string(entry.name.substr(3));
                if (framework::Action* action = actionList->FindIgnoringCase(actionName))
                {
                    rec->action = action;
                    // Asks the action to tell this table when it is destroyed; Notification then
                    // drops the pointer.
                    action->FreeNotification(*this);
                    // The action runs its command through this table: "actCopy" runs "cm_Copy".
                    if (!action->onExecute)
                    {
                        // The name is taken from the action that fired, not captured, so a clone
                        // that carries this handler and the same name runs the same command. The
                        // parameters are empty, and the result is dropped.
                        action->onExecute = [this](framework::Action& fired)
                        { ExecuteCommand(std::string(kCommandPrefix) + fired.Name().substr(3), {}); };
                        // Just the handlers set here are noted, so the destructor leaves alone
                        // those that an action already had.
                        m_dispatched.push_back(action);
                    }
                }
            }
            // The map must take the raw pointer before the next line moves the owner away, as rec
            // is null after that. The records live on the heap, so the map's pointers stay good
            // when m_order grows.
            m_methods.emplace(std::move(key), rec.get());
            m_order.push_back(std::move(rec));
        }
    }
}

TFormCommands::~TFormCommands()
{
    // An action that outlives the table must not run into it.
    for (framework::Action* action : m_dispatched)
        action->onExecute = nullptr;
}

// Forgets an action that goes away, so that neither the destructor nor ExecuteCommand touches it.
// The command itself stays: it still runs by name, now with nothing to disable it, but drops out
// of the category listings.
void TFormCommands::Notification(framework::Component& component)
{
    std::erase(m_dispatched, &component);
    for (const auto& rec : m_order)
        if (rec->action == &component)
            rec->action = nullptr;
}

// Folds ASCII case, so "CM_COPY" finds "cm_Copy"; an unknown name gives null. Records are not
// removed after construction, so the pointer is good as long as the table.
const TFormCommands::TCommandRec* TFormCommands::Lookup(std::string_view command) const
{
    const auto found = m_methods.find(rtl::AsciiLowerCase(command));
    return found == m_methods.end() ? nullptr : found->second;
}

// Number 0 is the first name of the list. With three translated names and five English ones,
// number 2 gives a translated name, 4 the last English one, and 5 an empty text.
std::string TFormCommands::CategoryName(std::intptr_t number) const
{
    if (number < 0)
        return {};
    const auto index = static_cast<size_t>(number);
    // A translation may list fewer names than the English text: the catalogue checks only format
    // specifiers.
    if (index < m_categories.size())
        return m_categories[index];
    if (index < m_englishCategories.size())
        return m_englishCategories[index];
    return {};
}

// Both category methods take the text from here: one puts it into the list, the other compares the
// chosen name with it, so the two must stay the same text.
std::string TFormCommands::AllCategory() const
{
    return "(" + rsSimpleWordAll.Str() + ")";
}

// Runs the method on the owner in the caller's thread, and returns after it has ended. cerSuccess
// means that the method was called and came back; it has no result of its own to pass on. The
// filter is not asked here.
TCommandExecResult TFormCommands::ExecuteCommand(std::string_view command, const TCommandParams& params)
{
    const TCommandRec* rec = Lookup(command);
    if (rec == nullptr)
        return cerNotFound;
    // A command without an action counts as enabled.
    if (rec->action != nullptr && !rec->action->Enabled())
        return cerDisabled;
    rec->method(m_instance, params);
    return cerSuccess;
}

// A long caption is the hint as it stands; when the hint is empty it falls back to the short form,
// the caption without its ampersands. An unknown command and one without an action both give an
// empty text.
std::string TFormCommands::GetCommandCaption(std::string_view command, TCommandCaptionType captionType) const
{
    const TCommandRec* rec = Lookup(command);
    if (rec == nullptr || rec->action == nullptr)
        return {};
    if (captionType == cctLong && !rec->action->Hint().empty())
        return rec->action->Hint();
    return StripAmpersands(rec->action->Caption());
}

// Lists commands without an action as well, which the category listings leave out.
void TFormCommands::GetCommandsList(rtl::TStringList& list) const
{
    list.Clear();
    for (const auto& rec : m_order)
        if (!Hidden(*rec))
            list.Add(rec->name);
}

framework::Action* TFormCommands::GetCommandAction(std::string_view command) const
{
    const TCommandRec* rec = Lookup(command);
    return rec == nullptr ? nullptr : rec->action;
}

// Collects the category names in use, each line once, with the entry for all commands on top.
void TFormCommands::GetCommandCategoriesList(rtl::TStringList& list, int sortType) const
{
    list.Clear();
    for (const auto& rec : m_order)
    {
        // Tag 0 counts as "no category" here, although CategoryName has a name for number 0.
        if (Hidden(*rec) || rec->action == nullptr || rec->action->Tag() == 0)
            continue;
        const std::intptr_t tag = rec->action->Tag();
        // In legacy order the line begins with the two-digit number, so category 4 sorts before 19
        // whatever their names are; otherwise the bare name is sorted A-Z.
        std::string line = sortType == kLegacySorted ? TwoDigits(tag) + CategoryName(tag) : CategoryName(tag);
        if (list.IndexOf(line) < 0)
            list.Add(std::move(line));
    }
    list.Sort();
    // The numbers have done their work in the sort, so the two leading characters are cut again.
    if (sortType == kLegacySorted)
        for (int i = 0; i < list.Count(); ++i)
            list.SetString(i, list[i].substr(2));
    // Added after the sort, which would otherwise move it, and after the cut, which would take its
    // first two characters.
    list.Insert(0, AllCategory());
}

// Writes a command as name, keys, hint and category number with bars between, such as
// "cm_Copy|F5|Copy files|04" for a command bound to F5. In legacy order the line carries five
// sorting digits until the end. The fields are later split at the bars, so keys and hints must
// hold none.
void TFormCommands::GetCommandsListForACommandCategory(rtl::TStringList& list, std::string_view categoryName,
                                                       int sortType) const
{
    list.Clear();
    const std::string all = AllCategory();
    // Decided once before the loop. With a single category, commands are matched by the category's
    // shown name, not by its number.
    const bool everyCategory = categoryName == all;
    for (const auto& rec : m_order)
    {
        // Unlike the list of categories, this keeps actions with tag 0; they show up under the
        // entry for all commands.
        if (Hidden(*rec) || rec->action == nullptr)
            continue;
        const framework::Action& action = *rec->action;
        const std::intptr_t tag = action.Tag();
        const std::string category = CategoryName(tag);
        if (!everyCategory && category != categoryName)
            continue;
        std::string prefix;
        if (sortType == kLegacySorted)
        {
            // Category first, then place in the action list: the first action of a list, with tag
            // 4, gets "04001". The added 1 keeps "000" free for the category's title.
            prefix = TwoDigits(tag) + ThreeDigits(ActionPosition(action) + 1);
            if (everyCategory)
            {
                // The title of category 4 starts with "04000" and so sorts right before its first
                // command, "04001". It is tried at each command of the category and added when not
                // there yet. A single chosen category gets no title.
                std::string title = TwoDigits(tag) + "000" + category + std::string(kCategoryTitleMark);
                if (list.IndexOf(title) < 0)
                    list.Add(std::move(title));
            }
        }
        // The hint is preferred; without one the caption stands in, freed of its accelerator
        // marks.
        const std::string hint = !action.Hint().empty() ? action.Hint() : StripAmpersands(action.Caption());
        std::string line = prefix + rec->name;
        // With neither hint nor caption, the line is the bare name without bars.
        if (!hint.empty())
            line += "|" + MainShortcutText(rec->name) + "|" + hint + "|" + TwoDigits(tag);
        list.Add(std::move(line));
    }
    list.Sort();
    // Cuts the two category digits and the three position digits, from titles and commands alike,
    // so the lines must all have a prefix of exactly five characters.
    if (sortType == kLegacySorted)
        for (int i = 0; i < list.Count(); ++i)
            list.SetString(i, list[i].substr(5));
}

// Splits a line of the command listing. "cm_Copy|F5|Copy files|04" gives the command "cm_Copy",
// the keys "F5", the hint "Copy files" and the name of category 4. A line that ends early keeps
// the fields read up to there, and the others stay empty.
void TFormCommands::ExtractCommandFields(std::string_view line, std::string& category, std::string& command,
                                         std::string& hint, std::string& hotkey, bool& isCategoryTitle) const
{
    // Cleared first, as the early returns below would otherwise leave the values of an earlier
    // line in the caller's variables.
    category.clear();
    command.clear();
    hint.clear();
    hotkey.clear();
    isCategoryTitle = false;
    size_t bar = line.find('|');
    // A line without a bar leaves all the outputs cleared, the command too.
    if (bar == std::string_view::npos)
        return;
    command = line.substr(0, bar);
    // For a title, the text before the bars is the category's name, and it is returned in command,
    // not in category.
    if (line.find(kCategoryTitleMark) != std::string_view::npos)
    {
        isCategoryTitle = true;
        return;
    }
    std::string_view rest = line.substr(bar + 1);
    bar = rest.find('|');
    if (bar == std::string_view::npos)
        return;
    hotkey = rest.substr(0, bar);
    rest = rest.substr(bar + 1);
    bar = rest.find('|');
    if (bar == std::string_view::npos)
        return;
    hint = rest.substr(0, bar);
    // The line carries the number, which is turned into a name here. A text that is no number
    // reads as 0 and so gives the first category.
    category = CategoryName(static_cast<std::intptr_t>(ReadNumber(rest.substr(bar + 1))));
}

// Keeps the addresses of formClass and translatedName, so neither may be a temporary. Names are
// not checked for duplicates: a second record of the same name is listed, but GetCommandsForm
// finds the first.
void RegisterCommandsForm(const TCommandClass& formClass, std::string name,
                          const foundation::ResourceString& translatedName)
{
    Registry().records.push_back({&formClass, std::move(name), &translatedName});
}

// Fills the two lists in step: the same index means the same window in both. The translation is
// read now, so the caller must ask again after a change of language.
void GetCategoriesList(rtl::TStringList& names, rtl::TStringList& translatedNames)
{
    names.Clear();
    translatedNames.Clear();
    for (const TCommandsFormRecord& record : Registry().records)
    {
        names.Add(record.name);
        translatedNames.Add(record.translatedName->Str());
    }
}

const TCommandClass* GetCommandsForm(std::string_view name)
{
    for (const TCommandsFormRecord& record : Registry().records)
        if (record.name == name)
            return record.formClass;
    return nullptr;
}

// Empties the registry but leaves it usable; a window registered afterwards starts a new list.
void ClearCommandsForms()
{
    Registry().records.clear();
}

// Copies the state as it is now; a later change of the source's enabled state or hint does not
// reach the clone. The tag is not among the copied properties.
framework::Action& CloneAction(const framework::Action& source, framework::ActionList& actionList)
{
    // The clone must keep the source's name: the handler set by TFormCommands works out its
    // command from the name of the action that fired.
    framework::Action& action = actionList.Add(source.Name(), source.Caption(), source.GetShortCut());
    action.SetHint(source.Hint());
    action.SetCategory(source.Category());
    action.SetGroupIndex(source.GroupIndex());
    action.SetEnabled(source.Enabled());
    // The handler is copied with what it captured, so a clone of a bound action calls into the
    // same command table as its source.
    action.onExecute = source.onExecute;
    return action;
}

} // namespace commands
