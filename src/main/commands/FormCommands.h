// The command table of one command-owning object: the "cm_" methods its class chain publishes, each
// bound to the window's action of the same name ("actCopy" for "cm_Copy"), listed by category for the
// command chooser and run by name. Also the process-wide registry of command-owning windows.
#pragma once

#include "foundation/ResourceStrings.h"
#include "main/commands/IFormCommands.h"
#include "platform/framework/Component.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace framework
{
class Action;
class ActionList;
class MenuItem;
} // namespace framework

namespace commands
{

using TCommandMethod = void (*)(framework::Component& instance, const TCommandParams& params);

struct TCommandMethodEntry
{
    std::string_view name;
    TCommandMethod method;
};

// One class's published commands, chained to its base class's table. Only names beginning exactly
// with "cm_" are commands.
struct TCommandClass
{
    std::string_view className;
    const TCommandClass* base;
    std::span<const TCommandMethodEntry> methods;
};

template <class> struct MemberClass;
template <class C> struct MemberClass<void (C::*)(const TCommandParams&)>
{
    using type = C;
};

// Calls a member of the publishing class: { "cm_Copy", CommandMethod<&TMainCommands::cm_Copy> }.
template <auto Method> void CommandMethod(framework::Component& instance, const TCommandParams& params)
{
    using Class = typename MemberClass<decltype(Method)>::type;
    (static_cast<Class&>(instance).*Method)(params);
}

// A component whose class publishes commands says which table is its most derived one; every table
// of the chain must be of that class or one of its bases, as the entries cast the owner to theirs.
class ICommandPublisher
{
public:
    virtual const TCommandClass& CommandClass() const = 0;

protected:
    ~ICommandPublisher() = default;
};

// True hides the command from the listings (it still runs).
using TCommandFilterFunc = std::function<bool(std::string_view command)>;

class TFormCommands
    : public framework::Component
    , public IFormCommands
{
public:
    // `owner` must be an ICommandPublisher to have commands; `actionList` may be null (file views).
    TFormCommands(framework::Component& owner, framework::ActionList* actionList);
    ~TFormCommands() override;

    void SetFilterFunc(TCommandFilterFunc filter) { m_filter = std::move(filter); }

    TCommandExecResult ExecuteCommand(std::string_view command, const TCommandParams& params) override;
    std::string GetCommandCaption(std::string_view command, TCommandCaptionType captionType) const override;
    void GetCommandsList(rtl::TStringList& list) const override;
    framework::Action* GetCommandAction(std::string_view command) const override;
    void GetCommandCategoriesList(rtl::TStringList& list, int sortType) const override;
    void GetCommandsListForACommandCategory(rtl::TStringList& list, std::string_view categoryName,
                                            int sortType) const override;
    void ExtractCommandFields(std::string_view line, std::string& category, std::string& command, std::string& hint,
                              std::string& hotkey, bool& isCategoryTitle) const override;

    // The category of a number: the translated name, the English one where the translation has fewer,
    // and empty past the English list.
    std::string CategoryName(std::intptr_t number) const;

protected:
    void Notification(framework::Component& component) override;

private:
    struct TCommandRec
    {
        std::string name; // as the class wrote it
        TCommandMethod method;
        framework::Action* action;
    };

    const TCommandRec* Lookup(std::string_view command) const;
    bool Hidden(const TCommandRec& rec) const { return m_filter && m_filter(rec.name); }
    std::string AllCategory() const;

    framework::Component& m_instance;
    TCommandFilterFunc m_filter;
    std::vector<std::unique_ptr<TCommandRec>> m_order;       // in table order
    std::unordered_map<std::string, TCommandRec*> m_methods; // keyed by the name in ASCII small letters
    std::vector<std::string> m_categories;
    std::vector<std::string> m_englishCategories;
    std::vector<framework::Action*> m_dispatched; // actions whose handler runs this table
};

// The registry of command-owning windows, in registration order, for the hot-key options page and
// file. The translated name is read when asked, so it follows a change of language.
struct TCommandsFormRecord
{
    const TCommandClass* formClass;
    std::string name;
    const foundation::ResourceString* translatedName;
};

void RegisterCommandsForm(const TCommandClass& formClass, std::string name,
                          const foundation::ResourceString& translatedName);
void GetCategoriesList(rtl::TStringList& names, rtl::TStringList& translatedNames);
// Exact, case-sensitive name; null when none is registered so.
const TCommandClass* GetCommandsForm(std::string_view name);
// Program end.
void ClearCommandsForms();

// A new action in `actionList` with the source's name, caption, hint, category, group, shortcut, enabled
// state and handler.
framework::Action& CloneAction(const framework::Action& source, framework::ActionList& actionList);
// The same, and a menu item bound to it appended to `parentMenu` (menuIndex -1) or inserted at menuIndex.
framework::Action& CloneAction(const framework::Action& source, framework::ActionList& actionList,
                               framework::MenuItem* parentMenu, int menuIndex);

} // namespace commands
