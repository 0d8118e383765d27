// A panel and a group box that keep each label as tall as the control anchored below it by its top
// side, so that a label beside an edit field or combo box lines up with it at every density.
#pragma once

#include "platform/framework/StdControls.h"

#include <functional>

namespace controls
{

// Sets the minimum height of every label that a child (other than a label) of `container` anchors
// its top side to, to that child's height; true when a constraint changed.
bool KeepLabelsAsTallAsTheirControls(framework::Control& container);

class TLUXPanel : public framework::Panel
{
public:
    // After the labels have taken their heights.
    std::function<void(framework::Control&)> onAutoSize;

protected:
    void ApplyLayout() override;
};

class TLUXGroupBox : public framework::GroupBox
{
public:
    std::function<void(framework::Control&)> onAutoSize;

protected:
    void ApplyLayout() override;
};

} // namespace controls
