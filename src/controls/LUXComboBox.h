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
    // Its width follows its texts; a new density scales its height only.
    bool ScalesHorizontally() const override { return false; }
};

// The width that fits the longest of `combo`'s texts with a drop-down button of `buttonWidth`,
// measured on its parent's window; -1 before that window exists.
int ComboBoxAutoWidth(const framework::ComboBox& combo, int buttonWidth);

} // namespace controls
