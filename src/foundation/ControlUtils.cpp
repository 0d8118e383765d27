/*
 * Applies small changes to the controls a caller hands in: colours, fonts, list entries and child
 * spacing, with scaling queries and the pointer's position besides. The functions keep no state of
 * their own; they read the control or the screen, work out a value and return it or write it
 * straight back. EnableControlWithLook builds on SetEnabledLookColor, and ControlScaleFactor on
 * FirstFormScaleFactor.
 */
#include "foundation/ControlUtils.h"

#include "platform/framework/Application.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/Form.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace foundation
{

using namespace framework;

TColor ColorToRgbValue(TColor color)
{
    // The top bit marks a system colour and the low byte is its index: 0x8000000F asks the system
    // for colour 15.
    if (color & 0x80000000)
        return static_cast<TColor>(::GetSysColor(static_cast<int>(color & 0xFF)));
    return color & 0x00FFFFFF;
}

void ChooseColorBoxEntry(ColorBox* box, TColor color)
{
    if (!box)
        return;
    int index = -1;
    for (int i = 0; i < box->ColorCount() && index < 0; ++i)
        if (box->Colors(i) == color)
            index = i;
    if (index < 0)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "$%08X", static_cast<unsigned>(color));
        index = box->AddColorItem(name, color);
    }
    box->SetItemIndex(index);
}

void SetEnabledLookColor(Control& control, bool enabled)
{
    control.SetColor(enabled ? kColorDefault : kColorBtnFace);
}

void EnableControlWithLook(Control& control, bool enabled)
{
    control.SetEnabled(enabled);
    SetEnabledLookColor(control, enabled);
    // The font is changed in a local copy, so the new colour reaches the control only through
    // SetFont.
    Font font = control.GetFont();
    font.SetColor(enabled ? kColorDefault : kColorGrayText);
    control.SetFont(font);
}

double FirstFormScaleFactor()
{
    return 1.0;
}

double FirstFormPpiScale()
{
    const std::vector<Form*>& forms = Screen::Instance().Forms();
    // Densities below 96 count as 96, so the scale never drops under 1; 120 gives 1.25.
    if (forms.empty() || forms.front()->CurrentDpi() <= 96)
        return 1.0;
    return forms.front()->CurrentDpi() / 96.0;
}

double ControlScaleFactor(const Control*)
{
    // The system's canvas factor of the control's top window is 1, as the first form's is.
    return FirstFormScaleFactor();
}

void GrowChildSpacing(Control& container, const Control& a, const Control& b)
{
    const int difference = a.Height() - b.Height();
    if (difference <= 0)
        return;
    // Heights of 30 and 24 add 6 to both spacings. The sum starts from the current spacing, so
    // repeated calls add up.
    ChildSizing sizing = container.GetChildSizing();
    sizing.verticalSpacing += difference;
    sizing.topBottomSpacing += difference;
    container.SetChildSizing(sizing);
}

void MoveMouseIntoControl(const Control& control)
{
    POINT cursor{};
    if (!::GetCursorPos(&cursor))
        return;
    // Left and Top are relative to the parent, which converts them; without a parent they serve as
    // screen coordinates.
    const Point origin = control.Parent() ? control.Parent()->ClientToScreen({control.Left(), control.Top()})
                                          : Point{control.Left(), control.Top()};
    const int centreX = origin.x + control.Width() / 2;
    const int centreY = origin.y + control.Height() / 2;
    if (std::abs(cursor.x - centreX) <= control.Width() / 2 && std::abs(cursor.y - centreY) <= control.Height() / 2)
        return;
    ::SetCursorPos(origin.x + control.Width() - 10, centreY);
}

void AddToHistoryList(const std::string& text, ComboBox& combo, intptr_t object)
{
    if (text.empty())
        return;
    const int existing = combo.IndexOf(text);
    if (existing != 0)
    {
        // The old entry goes before the new one is inserted, so the text is not listed twice. An
        // entry already in front stays and only gets the new object.
        if (existing > 0)
            combo.DeleteItem(existing);
        combo.InsertItem(0, text);
    }
    combo.SetItemIndex(0);
    combo.SetItemObject(0, object);
}

} // namespace foundation
