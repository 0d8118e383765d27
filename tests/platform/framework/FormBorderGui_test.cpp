// The caption boxes and frames that a form's border style and icons give its window, as the
// component library gives them: dialogs and tool windows have no minimise or maximise box whatever
// their icons, single and sizable windows the boxes they ask for.
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace framework
{
namespace
{

class FormBorderGui : public testing_support::GuiTestFixture
{
};

constexpr unsigned kAllIcons = BorderIconSystemMenu | BorderIconMinimize | BorderIconMaximize;

struct BorderCase
{
    const char* name;
    BorderStyle style;
    unsigned icons;
    LONG_PTR expected;   // of WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX and WS_THICKFRAME
    LONG_PTR expectedEx; // of WS_EX_DLGMODALFRAME and WS_EX_TOOLWINDOW
};

constexpr LONG_PTR kBoxes = WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME;
constexpr LONG_PTR kExBoxes = WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW;

const BorderCase kBorderCases[] = {
    {"main window, viewer, editor", BorderStyle::Sizeable, kAllIcons, kBoxes, 0},
    {"sizable dialog", BorderStyle::Sizeable, BorderIconSystemMenu, WS_SYSMENU | WS_THICKFRAME, 0},
    {"progress window", BorderStyle::Single, BorderIconSystemMenu | BorderIconMinimize, WS_SYSMENU | WS_MINIMIZEBOX, 0},
    {"message box", BorderStyle::Single, BorderIconSystemMenu, WS_SYSMENU, 0},
    {"dialog", BorderStyle::Dialog, kAllIcons, WS_SYSMENU, WS_EX_DLGMODALFRAME},
    {"dialog without close box", BorderStyle::Dialog, 0, 0, WS_EX_DLGMODALFRAME},
    {"tool window", BorderStyle::ToolWindow, kAllIcons, WS_SYSMENU, WS_EX_TOOLWINDOW},
    {"sizable tool window", BorderStyle::SizeToolWindow, kAllIcons, WS_SYSMENU | WS_THICKFRAME, WS_EX_TOOLWINDOW},
};

void ExpectBoxes(const Form& form, const BorderCase& test, const char* when)
{
    const LONG_PTR style = ::GetWindowLongPtrW(form.Handle(), GWL_STYLE);
    const LONG_PTR exStyle = ::GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE);
    EXPECT_EQ(style & kBoxes, test.expected) << test.name << ", " << when << ": style " << std::hex << style;
    EXPECT_EQ(exStyle & kExBoxes, test.expectedEx) << test.name << ", " << when << ": ex style " << std::hex << exStyle;
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION) << test.name << ", " << when;
}

TEST_F(FormBorderGui, DialogsAndToolWindowsHaveNoMinimiseOrMaximiseBox)
{
    for (const BorderCase& test : kBorderCases)
    {
        // Set before the window is made, as a form's constructor does.
        Form made;
        made.SetBorderStyle(test.style);
        made.SetBorderIcons(test.icons);
        made.Show();
        ExpectBoxes(made, test, "when made");

        // Changed on a shown window: from a main window's border to this one, and back.
        Form changed;
        changed.Show();
        changed.SetBorderStyle(test.style);
        changed.SetBorderIcons(test.icons);
        ExpectBoxes(changed, test, "when changed");
        EXPECT_TRUE(::IsWindowVisible(changed.Handle())) << test.name;
        changed.SetBorderStyle(BorderStyle::Sizeable);
        changed.SetBorderIcons(kAllIcons);
        ExpectBoxes(changed, kBorderCases[0], "when changed back");
    }
}

} // namespace
} // namespace framework
