#include "platform/framework/Translation.h"

#include "platform/framework/Actions.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Form.h"
#include "platform/framework/Menus.h"
#include "platform/framework/Notebook.h"
#include "platform/framework/StdControls.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace framework
{

namespace
{

TextTranslator& Installed()
{
    static TextTranslator s_translator;
    return s_translator;
}

class Pass
{
public:
    explicit Pass(const TextTranslator& translator)
        : m_translator(translator)
    {
    }

    // `path` names the nearest named component at or above this one; `named` says whether it is this one.
    void Walk(Component& component, const std::string& path, bool named)
    {
        const auto id = [&](std::string_view property)
        { return named ? path + "." + std::string(property) : std::string(); };
        if (auto* control = dynamic_cast<Control*>(&component))
        {
            if (HasCaption(*control))
                Translate(id("Caption"), control->Text(),
                          [control](std::string text) { control->SetText(std::move(text)); });
            Translate(id("Hint"), control->Hint(), [control](std::string text) { control->SetHint(std::move(text)); });
        }
        if (auto* group = dynamic_cast<RadioGroup*>(&component))
        {
            std::vector<std::string> items = TranslateItems(id, group->Items());
            if (items != group->Items())
                group->SetItems(items); // keeps the chosen item
        }
        else if (auto* combo = dynamic_cast<ComboBox*>(&component))
        {
            TranslateList(*combo, id);
        }
        else if (auto* list = dynamic_cast<ListBox*>(&component))
        {
            TranslateList(*list, id);
        }
        else if (auto* item = dynamic_cast<MenuItem*>(&component))
        {
            if (!item->IsSeparator())
                Translate(id("Caption"), item->Caption(),
                          [item](std::string text) { item->SetCaption(std::move(text)); });
            Translate(id("Hint"), item->Hint(), [item](std::string text) { item->SetHint(std::move(text)); });
        }
        else if (auto* action = dynamic_cast<Action*>(&component))
        {
            Translate(id("Caption"), action->Caption(),
                      [action](std::string text) { action->SetCaption(std::move(text)); });
            Translate(id("Hint"), action->Hint(), [action](std::string text) { action->SetHint(std::move(text)); });
        }

        // Taken after this component's own texts: new items may have made new children.
        std::vector<Component*> children;
        for (const std::unique_ptr<Component>& child : component.Components())
            children.push_back(child.get());
        if (auto* menu = dynamic_cast<Menu*>(&component))
            children.push_back(&menu->Items()); // the root item is the menu's member, not owned
        for (Component* child : children)
        {
            if (dynamic_cast<Form*>(child))
                continue; // translates itself when its window is made
            const bool childNamed = !child->Name().empty();
            Walk(*child, childNamed ? path + "." + child->Name() : path, childNamed);
        }
    }

private:
    // Controls whose text is a caption; in the others (edits, combo boxes) it is what the user typed.
    static bool HasCaption(const Control& control)
    {
        return dynamic_cast<const Form*>(&control) || dynamic_cast<const ButtonControl*>(&control) ||
               dynamic_cast<const Label*>(&control) || dynamic_cast<const Panel*>(&control) ||
               dynamic_cast<const GroupBox*>(&control) || dynamic_cast<const TabSheet*>(&control) ||
               dynamic_cast<const NotebookPage*>(&control) || dynamic_cast<const SpeedButton*>(&control);
    }

    template <class Set> void Translate(const std::string& identifier, const std::string& text, const Set& set)
    {
        if (text.empty())
            return;
        std::string translated = m_translator(identifier, text);
        if (translated != text)
            set(std::move(translated));
    }

    template <class Id> std::vector<std::string> TranslateItems(const Id& id, const std::vector<std::string>& items)
    {
        std::vector<std::string> result = items;
        for (size_t i = 0; i < result.size(); ++i)
        {
            if (!result[i].empty())
                result[i] = m_translator(id("Items[" + std::to_string(i) + "]"), result[i]);
        }
        return result;
    }

    // A sorted list sorts the translated items anew: the chosen one is found again by its text.
    template <class List, class Id> void TranslateList(List& list, const Id& id)
    {
        std::vector<std::string> items = TranslateItems(id, list.Items());
        if (items == list.Items())
            return;
        const int index = list.ItemIndex();
        const std::string chosen = index >= 0 ? items[static_cast<size_t>(index)] : std::string();
        list.SetItems(std::move(items));
        if (index < 0)
            return;
        const auto found = std::find(list.Items().begin(), list.Items().end(), chosen);
        list.SetItemIndex(static_cast<int>(found - list.Items().begin()));
    }

    const TextTranslator& m_translator;
};

} // namespace

void SetTextTranslator(TextTranslator translator)
{
    Installed() = std::move(translator);
}

const TextTranslator& GetTextTranslator() noexcept
{
    return Installed();
}

std::string FormClassName(const Form& form)
{
    const char* mangled = typeid(form).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    name = name.substr(0, name.find('<'));
    const size_t separator = name.rfind("::");
    return separator == std::string::npos ? name : name.substr(separator + 2);
}

void TranslateFormTexts(Form& form, const TextTranslator& translator)
{
    if (translator)
        Pass(translator).Walk(form, FormClassName(form), true);
}

void TranslateComponentTexts(Component& root, const std::string& rootName, const TextTranslator& translator)
{
    if (translator)
        Pass(translator).Walk(root, rootName, true);
}

} // namespace framework
