// A combo box whose items stand for colours: each item's object is its colour. Derived boxes choose
// which colours they list and how they draw them; the colour functions of the program work on this.
#pragma once

#include "platform/framework/Color.h"
#include "platform/framework/StdControls.h"

#include <string>

namespace framework
{

class ColorBox : public ComboBox
{
public:
    int ColorCount() const noexcept { return static_cast<int>(Items().size()); }
    Color Colors(int index) const { return static_cast<Color>(ItemObject(index)); }
    void SetColors(int index, Color color) { SetItemObject(index, static_cast<intptr_t>(color)); }
    // Appends an item named `name` that shows `color`; its index.
    virtual int AddColorItem(const std::string& name, Color color);
    // Lets the user pick the first (custom) item's colour; true when a colour was confirmed.
    virtual bool PickCustomColor();

protected:
    // The colour dialog, opened on `color`; what it confirms comes back in `color`.
    virtual bool ExecuteColorDialog(Color& color);
};

} // namespace framework
