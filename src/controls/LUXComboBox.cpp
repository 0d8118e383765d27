#include "controls/LUXComboBox.h"

#include "controls/LUXRules.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/Form.h"
#include "platform/framework/Handles.h"

#include <windows.h>

namespace controls
{

using namespace framework;

namespace
{

bool IsShiftDelete(std::uint16_t key, unsigned shift)
{
    return key == VK_DELETE && (shift & kKeyModifiers) == ShiftShift;
}

} // namespace

bool TComboBoxWithDelItems::WantsKey(std::uint16_t key, unsigned shift) const
{
    return (IsShiftDelete(key, shift) && DroppedDown()) || ComboBox::WantsKey(key, shift);
}

bool TComboBoxWithDelItems::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    if (IsShiftDelete(key, shift) && DroppedDown())
    {
        const int index = ItemIndex();
        if (index >= 0 && index < static_cast<int>(Items().size()))
        {
            DeleteItem(index);
            SetItemIndex(index);
            key = 0;
            return true;
        }
    }
    return ComboBox::OnKeyDown(key, shift);
}

int ComboBoxAutoWidth(const ComboBox& combo, int buttonWidth)
{
    const Control* parent = combo.Parent();
    if (!parent || !parent->Handle())
        return -1;
    WindowDc dc(parent->Handle());
    Canvas canvas(dc.Get(), combo.ParentForm() ? combo.ParentForm()->CurrentDpi() : 96);
    canvas.SetFont(combo.GetFont());
    return ComboAutoWidth(
        combo.Text(), combo.Items(), [&canvas](std::string_view text) { return canvas.TextWidth(text); }, buttonWidth,
        combo.GetConstraints().maxWidth);
}

Size TComboBoxAutoWidth::MeasureContent(int widthLimit) const
{
    Size size = ComboBox::MeasureContent(widthLimit);
    if (const int width = ComboBoxAutoWidth(*this, size.height); width >= 0)
        size.width = width;
    return size;
}

} // namespace controls
