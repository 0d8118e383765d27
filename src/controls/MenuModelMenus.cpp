/*
 * Turns menu models into framework menus and pops up one that serves a path edit. FillMenu calls
 * itself for submenus and gives the plain entries the caller's click. ShowPathHelperMenu names the
 * edit as the list's target before it fills and shows the menu, so that a click passed to
 * MenuItemClick has an edit to work on.
 */
#include "controls/MenuModelMenus.h"

#include "config/SpecialDir.h"
#include "platform/framework/Control.h"
#include "platform/framework/Text.h"

#include <windows.h>

#include <memory>

namespace controls
{

using namespace framework;

void FillMenu(MenuItem& parent, const config::TMenuItemModel& model,
              const std::function<void(const config::TMenuItemModel&)>& click, ActionList* actions)
{
    for (const config::TMenuItemModel& entry : model.items)
    {
        if (entry.kind == config::MenuItemKind::Separator)
        {
            parent.AddSeparator();
            continue;
        }
        // The action supplies the whole item, so the entry's caption, tag and state are not used.
        // Without a list, or with a name it does not hold, the entry is left out.
        if (!entry.action.empty())
        {
            if (Action* action = actions ? actions->Find(entry.action) : nullptr)
                parent.Add(std::string()).SetAction(action);
            continue;
        }
        if (entry.caption.empty() && entry.items.empty())
            continue;
        MenuItem& item = parent.Add(entry.caption);
        item.SetTag(entry.tag);
        item.SetChecked(entry.checked);
        item.SetEnabled(entry.enabled);
        item.SetImageIndex(entry.imageIndex);
        if (!entry.shortcut.empty())
            item.SetShortCut(TextToShortCut(entry.shortcut));
        // An entry marked as a submenu gets no click even when it has no items. The handler of a
        // plain entry copies both the click and the entry, because the model may be gone by then:
        // in ShowPathHelperMenu it is a local.
        if (entry.kind == config::MenuItemKind::Submenu || !entry.items.empty())
            FillMenu(item, entry, click, actions);
        else
            item.onClick = [click, entry](MenuItem&) { click(entry); };
    }
}

namespace
{

class TEditTarget : public config::PathEditTarget
{
public:
    explicit TEditTarget(Control& edit)
        : m_edit(edit)
    {
    }
    std::string GetText() const override { return m_edit.Text(); }
    void SetText(const std::string& text) override { m_edit.SetText(text); }

private:
    Control& m_edit;
};

} // namespace

void ShowPathHelperMenu(PopupMenu& menu, Control& edit, bool folder, Control& owner)
{
    config::TSpecialDirList* specialDirs = config::gSpecialDirList();
    if (specialDirs == nullptr)
        return;
    edit.SetFocus();
    // The list keeps the target until the next menu: the edit outlives the menu's clicks.
    static std::unique_ptr<TEditTarget> s_target;
    // This destroys the previous target, which the list may still point to until SetMenuTarget
    // replaces it, so nothing that uses the list belongs between the two lines.
    s_target = std::make_unique<TEditTarget>(edit);
    specialDirs->SetMenuTarget(s_target.get(), folder ? config::kTargetFolder : config::kTargetFileName);
    config::TMenuItemModel model;
    specialDirs->PopulateMenu(model, 0);
    // The same menu is filled afresh on each call; without this the entries would pile up.
    menu.Items().Clear();
    // No action list is passed, so entries that name an action do not appear in this menu.
    FillMenu(menu.Items(), model,
             [specialDirs](const config::TMenuItemModel& item) { specialDirs->MenuItemClick(item); });
    POINT cursor{};
    ::GetCursorPos(&cursor);
    menu.Popup({cursor.x, cursor.y}, &owner);
}

} // namespace controls
