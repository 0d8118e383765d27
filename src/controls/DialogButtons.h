// The OK and Cancel pair of the small dialogs, at the right end of their button panel.
#pragma once

#include "platform/framework/Form.h"
#include "platform/framework/StdControls.h"

namespace controls
{

// OK is the default button, Cancel the cancel button; both at least 75 wide, OK left of Cancel.
inline void AddOkCancelButtons(framework::Control& panel, framework::Button*& ok, framework::Button*& cancel)
{
    // Right-aligned controls stack by their position: the later, further right, goes rightmost.
    int left = 0;
    const auto add = [&panel, &left](const char* name, const char* caption, int result)
    {
        framework::Button& button = panel.Add<framework::Button>();
        button.SetName(name);
        button.SetCaption(caption);
        button.SetAutoSize(true);
        button.SetAlign(framework::Align::Right);
        button.SetBounds(left += 100, 0, 90, 25);
        button.SetModalResult(result);
        button.GetConstraints().minWidth = 75;
        button.GetBorderSpacing().left = 6;
        return &button;
    };
    ok = add("btnOK", "&OK", framework::mrOk);
    ok->SetDefault(true);
    cancel = add("btnCancel", "&Cancel", framework::mrCancel);
    cancel->SetCancel(true);
}

// The bottom panel of a small dialog, holding its OK and Cancel pair.
inline framework::Panel& AddOkCancelPanel(framework::Control& form, framework::Button*& ok, framework::Button*& cancel)
{
    framework::Panel& panel = form.Add<framework::Panel>();
    panel.SetName("ButtonPanel");
    panel.SetBevelOuter(framework::Bevel::None);
    panel.SetShowCaption(false);
    panel.SetAlign(framework::Align::Bottom);
    panel.SetAutoSize(true);
    panel.GetBorderSpacing().top = 6;
    AddOkCancelButtons(panel, ok, cancel);
    return panel;
}

} // namespace controls
