/*
 * Adds named colours to the list and lets the user replace the first item's colour through the
 * colour dialog.
 */
#include "platform/framework/ColorBox.h"

#include "platform/framework/Dialogs.h"

namespace framework
{

int ColorBox::AddColorItem(const std::string& name, Color color)
{
    AddItem(name);
    const int index = ColorCount() - 1;
    SetColors(index, color);
    return index;
}

bool ColorBox::PickCustomColor()
{
    if (ColorCount() == 0)
        return false;
    Color color = Colors(0);
    if (!ExecuteColorDialog(color))
        return false;
    // Reached only after a confirmed dialog, so a cancelled one leaves the item's colour alone.
    SetColors(0, color);
    Invalidate();
    return true;
}

bool ColorBox::ExecuteColorDialog(Color& color)
{
    ColorDialog dialog;
    dialog.color = color;
    if (!dialog.Execute(this))
        return false;
    color = dialog.color;
    return true;
}

} // namespace framework
