// Combo boxes of the program's own: one whose history items the user deletes with Shift+Delete while
// the list is open, and one as wide as its longest text.
#pragma once

#include "platform/framework/StdControls.h"

namespace controls
{

class TComboBoxWithDelItems : public framework::ComboBox
{
public:
    bool WantsKey(std::uint16_t key, unsigned shift) const override;

protected:
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
};

class TComboBoxAutoWidth : public framework::ComboBox
{
public:
    framework::Size MeasureContent(int widthLimit) const override;
};

} // namespace controls
