// The building blocks the option pages lay out with: named controls stacked from the top of a page or
// of a group box, with the page's spacing, so that every page looks alike.
#pragma once

#include "controls/FileNameEdit.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Layout.h"
#include "platform/framework/StdControls.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace options::pages
{

// A panel that holds a preview file view takes the size the page gives it: the view inside would ask
// for the size it has, and the page grew with each pass.
class TPreviewHost : public framework::Panel
{
public:
    bool SizesToChildren() const override { return false; }
};

template <class T> T& AddTop(framework::Control& parent, const char* name, const std::string& caption = {})
{
    T& control = parent.Add<T>();
    control.SetName(name);
    if (!caption.empty())
        control.SetCaption(caption);
    control.SetAlign(framework::Align::Top);
    control.GetBorderSpacing().top = 4;
    return control;
}

// A group box that grows with what is stacked in it.
inline framework::GroupBox& AddGroup(framework::Control& parent, const char* name, const std::string& caption)
{
    framework::GroupBox& group = AddTop<framework::GroupBox>(parent, name, caption);
    group.SetAutoSize(true);
    group.GetChildSizing().leftRightSpacing = 8;
    group.GetChildSizing().topBottomSpacing = 6;
    group.GetBorderSpacing().top = 8;
    return group;
}

inline framework::RadioGroup& AddRadioGroup(framework::Control& parent, const char* name, const std::string& caption)
{
    framework::RadioGroup& group = AddTop<framework::RadioGroup>(parent, name, caption);
    group.SetAutoSize(true);
    group.GetBorderSpacing().top = 8;
    return group;
}

// A row for a label and the controls after it, left to right.
inline framework::Panel& AddRow(framework::Control& parent)
{
    framework::Panel& row = parent.Add<framework::Panel>();
    row.SetBevelOuter(framework::Bevel::None);
    row.SetShowCaption(false);
    row.SetAlign(framework::Align::Top);
    row.SetAutoSize(true);
    row.GetBorderSpacing().top = 4;
    return row;
}

template <class T> T& AddLeft(framework::Control& row, const char* name, const std::string& caption = {})
{
    T& control = row.Add<T>();
    control.SetName(name);
    if (!caption.empty())
        control.SetCaption(caption);
    control.SetAlign(framework::Align::Left);
    control.GetBorderSpacing().right = 6;
    return control;
}

// A small button at the right of a path row, with the path helper's hint.
inline framework::Button& AddPathButton(framework::Panel& row, const char* name, const char* caption = ">",
                                        int width = 25)
{
    framework::Button& button = row.Add<framework::Button>();
    button.SetName(name);
    button.SetCaption(caption);
    button.SetAlign(framework::Align::Right);
    button.SetWidth(width);
    button.GetBorderSpacing().left = 2;
    button.SetHint("Some functions to select appropriate path");
    button.SetShowHint(true);
    return button;
}

// A file-name box taking the rest of a path row.
inline controls::TFileNameEdit& AddFileNameBox(framework::Panel& row, const char* name)
{
    controls::TFileNameEdit& edit = row.Add<controls::TFileNameEdit>();
    edit.SetName(name);
    edit.SetAlign(framework::Align::Client);
    edit.SetAutoSize(false);
    edit.GetConstraints().minHeight = 23;
    return edit;
}

// Lays out again what a resize handler changed inside `container`: the handler runs while the
// window's own pass moves the controls, which takes no new request then.
inline void ArrangeNow(framework::Control& container)
{
    framework::LayoutEngine::ArrangeChildren(container);
    container.ApplyLayout();
}

// Lets a row of controls side by side fit the row's width: when the row is narrower than the listed
// controls' widths (given at 96 dpi) and everything else on it, the listed ones give up width in
// proportion, down to `minimum` each. A control aligned to the rest of the row keeps `reserve`.
inline void FitRowWidths(framework::Control& row, std::vector<std::pair<framework::Control*, int>> shrinking,
                         int minimum, int reserve = 0)
{
    row.onResize = [shrinking = std::move(shrinking), minimum, reserve](framework::Control& fitted)
    {
        int fixed = fitted.Scale96(reserve) + 2 * fitted.GetChildSizing().leftRightSpacing;
        int wanted = 0;
        for (framework::Control* child : fitted.Controls())
        {
            if (!child->Visible())
                continue;
            fixed += child->GetBorderSpacing().Left() + child->GetBorderSpacing().Right();
            const auto found = std::find_if(shrinking.begin(), shrinking.end(),
                                            [child](const auto& entry) { return entry.first == child; });
            if (found != shrinking.end())
                wanted += fitted.Scale96(found->second);
            else if (child->GetAlign() != framework::Align::Client)
                fixed += child->Width();
        }
        const int room = fitted.ClientWidth() - fixed;
        bool changed = false;
        for (const auto& [control, width] : shrinking)
        {
            const int designed = fitted.Scale96(width);
            const int fitting =
                wanted > room ? std::max(fitted.Scale96(minimum), designed * std::max(room, 0) / wanted) : designed;
            if (control->Width() != fitting)
            {
                // An auto-sized box would grow back to its longest item.
                if (control->GetAutoSize())
                    control->GetConstraints().maxWidth = fitting;
                control->SetWidth(fitting);
                changed = true;
            }
        }
        if (changed)
            ArrangeNow(fitted);
    };
}

// "a;b;c" as items.
inline std::vector<std::string> SplitItems(std::string_view text)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t end = std::min(text.find(';', start), text.size());
        items.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

} // namespace options::pages
