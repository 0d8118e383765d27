#include "controls/MenuModelMenus.h"

#include "platform/framework/Text.h"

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
        if (entry.kind == config::MenuItemKind::Submenu || !entry.items.empty())
            FillMenu(item, entry, click, actions);
        else
            item.onClick = [click, entry](MenuItem&) { click(entry); };
    }
}

} // namespace controls
