/*
 * Runs the control helpers against live forms: choosing colours, keeping a history list, disabled
 * looks, scaling, spacing and placing the mouse. Each test builds its controls on one form from
 * NewForm, which TearDown destroys. The scaling helpers read the first form known to Screen, so
 * the last test depends on no other form being open.
 */
#include "foundation/ControlUtils.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace foundation
{
namespace
{

using namespace framework;

class ControlUtilsGui : public framework::testing_support::GuiTestFixture
{
protected:
    void TearDown() override
    {
        // A test may have made no form. An existing one is destroyed while the base fixture's
        // set-up is still in place.
        if (m_form)
            Application::Instance().DestroyComponent(*m_form);
        framework::testing_support::GuiTestFixture::TearDown();
    }
    // Call it once per test: a second call would overwrite m_form, and TearDown would then miss
    // the first form.
    Form& NewForm()
    {
        m_form = &Application::Instance().Make<Form>();
        m_form->SetBounds(100, 100, 400, 300);
        return *m_form;
    }
    // Not owned: Application makes and destroys the form.
    Form* m_form = nullptr;
};

TEST_F(ControlUtilsGui, ColorBoxEntryIsAddedOnceForAMissingColour)
{
    Form& form = NewForm();
    ColorBox& box = form.Add<ColorBox>();
    box.SetStyle(ComboStyle::DropDownList);
    box.AddColorItem("Black", 0x000000);
    box.AddColorItem("Red", 0x0000FF);
    form.Show();
    ChooseColorBoxEntry(&box, 0x0000FF);
    EXPECT_EQ(box.ItemIndex(), 1);
    ChooseColorBoxEntry(&box, 0x00123456);
    ChooseColorBoxEntry(&box, 0x00123456);
    // The new entry takes the colour's eight hex digits as its name, and the repeated call selects
    // it again.
    EXPECT_EQ(box.Items(), (std::vector<std::string>{"Black", "Red", "$00123456"}));
    EXPECT_EQ(box.ItemIndex(), 2);
    EXPECT_EQ(box.Colors(2), 0x00123456u);
    // A null box must be accepted.
    ChooseColorBoxEntry(nullptr, 0);
}

TEST_F(ControlUtilsGui, HistoryListPutsTheTextFirstWithItsObject)
{
    Form& form = NewForm();
    ComboBox& combo = form.Add<ComboBox>();
    combo.SetItems({"a", "b", "c"});
    // The 7 must be replaced by the 30 passed with the text, not carried along to the front.
    combo.SetItemObject(2, 7);
    form.Show();
    AddToHistoryList("c", combo, 30);
    EXPECT_EQ(combo.Items(), (std::vector<std::string>{"c", "a", "b"})) << "moved";
    EXPECT_EQ(combo.ItemIndex(), 0);
    EXPECT_EQ(combo.ItemObject(0), 30);
    AddToHistoryList("new", combo, 40);
    EXPECT_EQ(combo.Items(), (std::vector<std::string>{"new", "c", "a", "b"})) << "inserted";
    EXPECT_EQ(combo.ItemObject(1), 30) << "objects move with their items";
    AddToHistoryList("new", combo, 50);
    EXPECT_EQ(combo.Items().size(), 4u) << "already first: the order stays";
    EXPECT_EQ(combo.ItemObject(0), 50) << "and the object is attached still";
    // Moves the selection off 0, so that a wrong reset by the empty text would show.
    combo.SetItemIndex(2);
    AddToHistoryList("", combo, 60);
    EXPECT_EQ(combo.Items().size(), 4u);
    EXPECT_EQ(combo.ItemIndex(), 2) << "an empty text does nothing";
}

TEST_F(ControlUtilsGui, EnabledLooks)
{
    Form& form = NewForm();
    Edit& edit = form.Add<Edit>();
    form.Show();
    EnableControlWithLook(edit, false);
    EXPECT_FALSE(edit.Enabled());
    EXPECT_EQ(edit.GetColor(), kColorBtnFace);
    EXPECT_EQ(edit.GetFont().GetColor(), kColorGrayText);
    EnableControlWithLook(edit, true);
    EXPECT_TRUE(edit.Enabled());
    EXPECT_EQ(edit.GetColor(), kColorDefault);
    EXPECT_EQ(edit.GetFont().GetColor(), kColorDefault);
    SetEnabledLookColor(edit, false);
    EXPECT_EQ(edit.GetColor(), kColorBtnFace);
    EXPECT_TRUE(edit.Enabled()) << "only the colour";
}

TEST_F(ControlUtilsGui, ScalingSpacingAndTheMouse)
{
    EXPECT_DOUBLE_EQ(FirstFormPpiScale(), 1.0) << "no form";
    Form& form = NewForm();
    form.SetDesignDpi(144);
    ASSERT_EQ(Screen::Instance().Forms().front(), &form);
    EXPECT_DOUBLE_EQ(FirstFormPpiScale(), 1.5);
    // Independent of the PPI scale: a design density of 144 gives 144 / 96 = 1.5 there but leaves
    // this factor at 1.
    EXPECT_DOUBLE_EQ(FirstFormScaleFactor(), 1.0);
    EXPECT_DOUBLE_EQ(ControlScaleFactor(nullptr), 1.0);
    form.SetDesignDpi(96);
    EXPECT_DOUBLE_EQ(FirstFormPpiScale(), 1.0);

    Panel& panel = form.Add<Panel>();
    Edit& tall = panel.Add<Edit>();
    tall.SetBounds(0, 0, 100, 30);
    Label& low = panel.Add<Label>();
    low.SetBounds(0, 40, 100, 18);
    ChildSizing sizing;
    sizing.verticalSpacing = 4;
    sizing.topBottomSpacing = 2;
    panel.SetChildSizing(sizing);
    // Spacing grows by the height difference: 30 - 18 = 12, so 4 becomes 16 and 2 becomes 14. With
    // the controls swapped the difference is negative and the spacing stays.
    GrowChildSpacing(panel, tall, low);
    EXPECT_EQ(panel.GetChildSizing().verticalSpacing, 16);
    EXPECT_EQ(panel.GetChildSizing().topBottomSpacing, 14);
    GrowChildSpacing(panel, low, tall);
    EXPECT_EQ(panel.GetChildSizing().verticalSpacing, 16) << "only a taller first control counts";

    Button& button = form.Add<Button>();
    button.SetBounds(50, 60, 120, 30);
    form.Show();
    // Parks the pointer outside the form, which starts at 100, 100, so the helper has to move it.
    ASSERT_TRUE(::SetCursorPos(5, 5));
    MoveMouseIntoControl(button);
    const Point origin = form.ClientToScreen({50, 60});
    POINT cursor{};
    ASSERT_TRUE(::GetCursorPos(&cursor));
    // The target is 10 pixels in from the right edge and half the height of 30 down.
    EXPECT_EQ(cursor.x, origin.x + 120 - 10);
    EXPECT_EQ(cursor.y, origin.y + 15);
    ::SetCursorPos(origin.x + 20, origin.y + 5);
    MoveMouseIntoControl(button);
    ::GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, origin.x + 20) << "a pointer inside stays";
}

} // namespace
} // namespace foundation
