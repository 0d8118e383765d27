#include "controls/LUXButton.h"
#include "controls/LUXButtonPanel.h"
#include "controls/LUXColorBox.h"
#include "controls/LUXComboBox.h"
#include "controls/LUXControls.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace controls
{
namespace
{

using namespace framework;

class LUXControlsGui : public framework::testing_support::GuiTestFixture
{
protected:
    void TearDown() override
    {
        if (m_form)
            Application::Instance().DestroyComponent(*m_form);
        framework::testing_support::GuiTestFixture::TearDown();
    }
    Form& NewForm()
    {
        m_form = &Application::Instance().Make<Form>();
        m_form->SetClientSize(400, 200);
        return *m_form;
    }
    Form* m_form = nullptr;
};

// Shift+Delete as the message loop routes it: to the focused window, with Shift held.
bool RouteShiftDelete()
{
    BYTE state[256]{};
    state[VK_SHIFT] = 0x80;
    ::SetKeyboardState(state);
    MSG message{::GetFocus(), WM_KEYDOWN, VK_DELETE, 1, 0, {}};
    const bool taken = Application::Instance().PreTranslateMessage(message);
    state[VK_SHIFT] = 0;
    ::SetKeyboardState(state);
    return taken;
}

TEST_F(LUXControlsGui, ShiftDeleteRemovesTheHighlightedItemOnlyWhileTheListIsOpen)
{
    Form& form = NewForm();
    TComboBoxWithDelItems& combo = form.Add<TComboBoxWithDelItems>();
    combo.SetStyle(ComboStyle::DropDownList);
    combo.SetBounds(10, 10, 200, 24);
    combo.SetItems({"one", "two", "three", "four", "five"});
    form.Show();
    combo.SetFocus();
    combo.SetItemIndex(3);
    RouteShiftDelete();
    EXPECT_EQ(combo.Items().size(), 5u) << "the list is closed";

    combo.SetDroppedDown(true);
    ASSERT_TRUE(combo.DroppedDown());
    combo.SetItemIndex(3);
    EXPECT_TRUE(RouteShiftDelete());
    EXPECT_EQ(combo.Items(), (std::vector<std::string>{"one", "two", "three", "five"}));
    EXPECT_EQ(combo.ItemIndex(), 3);
    combo.SetDroppedDown(false);
}

TEST_F(LUXControlsGui, AutoWidthComboTakesItsWidthFromTheLongestItem)
{
    Form& form = NewForm();
    TComboBoxAutoWidth& combo = form.Add<TComboBoxAutoWidth>();
    combo.SetBounds(10, 10, 50, 24);
    form.Show();
    const int empty = LayoutEngine::PreferredSize(combo).width;
    combo.SetItems({"a", "C:\\Users\\demo\\Documents\\Projects\\Ravlen"});
    combo.SetText("b");
    const int withPath = LayoutEngine::PreferredSize(combo).width;
    EXPECT_EQ(empty, 1);
    EXPECT_GT(withPath, 200);
}

TEST_F(LUXControlsGui, ButtonPanelGivesItsButtonsTheLargestSize)
{
    Form& form = NewForm();
    TLUXButtonPanel& panel = form.Add<TLUXButtonPanel>();
    panel.SetBounds(0, 0, 400, 40);
    Button& narrow = panel.Add<Button>();
    narrow.SetBounds(0, 0, 75, 25);
    Button& wide = panel.Add<Button>();
    wide.SetBounds(80, 0, 90, 30);
    form.Show();
    panel.EqualizeButtons();
    EXPECT_EQ(narrow.GetConstraints().minWidth, 90);
    EXPECT_EQ(wide.GetConstraints().minWidth, 90);
    EXPECT_EQ(narrow.GetConstraints().minHeight, 30);
    EXPECT_FALSE(panel.EqualizeButtons()) << "a second pass changes nothing";
}

TEST_F(LUXControlsGui, PanelKeepsALabelAsTallAsTheControlAnchoredToIt)
{
    Form& form = NewForm();
    TLUXPanel& panel = form.Add<TLUXPanel>();
    panel.SetAutoSize(true);
    Label& label = panel.Add<Label>();
    label.SetCaption("Name:");
    label.SetBounds(0, 0, 60, 15);
    Edit& edit = panel.Add<Edit>();
    edit.SetBounds(0, 20, 150, 30);
    edit.SetAnchorSide(Side::Top, &label, AnchorTo::Far);
    Label& free = panel.Add<Label>();
    free.SetBounds(0, 60, 60, 15);
    int autoSized = 0;
    panel.onAutoSize = [&](Control&) { ++autoSized; };
    form.Show();
    form.RunLayout();
    EXPECT_EQ(label.GetConstraints().minHeight, edit.Height());
    EXPECT_EQ(free.GetConstraints().minHeight, 0) << "no control anchors to it";
    EXPECT_GT(autoSized, 0);
    EXPECT_FALSE(KeepLabelsAsTallAsTheirControls(panel)) << "the second pass changes nothing";
}

TEST_F(LUXControlsGui, ButtonStatesFollowFocusKeysAndEnabling)
{
    Form& form = NewForm();
    TLUXButton& button = form.Add<TLUXButton>();
    button.SetCaption("&Go");
    button.SetBounds(10, 10, 75, 25);
    int clicks = 0;
    button.onClick = [&](Control&) { ++clicks; };
    form.Show();
    button.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return button.DrawState() == TLUXButtonDrawState::Focused; }));

    MSG down{button.Handle(), WM_KEYDOWN, VK_SPACE, 1, 0, {}};
    EXPECT_TRUE(Application::Instance().PreTranslateMessage(down));
    EXPECT_EQ(button.DrawState(), TLUXButtonDrawState::Pressed);
    EXPECT_EQ(clicks, 0) << "the key's release clicks";
    ::SendMessageW(button.Handle(), WM_KEYUP, VK_SPACE, 0xC0000001);
    EXPECT_EQ(button.DrawState(), TLUXButtonDrawState::Normal);
    EXPECT_EQ(clicks, 1);

    button.SetEnabled(false);
    EXPECT_EQ(button.DrawState(), TLUXButtonDrawState::Disabled);
    button.SetEnabled(true);
    EXPECT_EQ(button.DrawState(), TLUXButtonDrawState::Normal);
}

TEST_F(LUXControlsGui, ColorBoxSelectsListedColoursAndAddsOthersOnce)
{
    Form& form = NewForm();
    TLUXColorBox& box = form.Add<TLUXColorBox>();
    box.SetBounds(10, 10, 200, 24);
    form.Show();
    const size_t listed = box.Items().size();
    box.SetSelected(0x0000FF);
    EXPECT_EQ(box.Text(), "Red");
    EXPECT_EQ(box.Selected(), 0x0000FFu);
    box.SetSelected(0x00123456);
    box.SetSelected(0x00123456);
    ASSERT_EQ(box.Items().size(), listed + 1);
    EXPECT_EQ(box.Text(), "$00123456");
    EXPECT_EQ(box.Selected(), 0x00123456u);
}

TEST_F(LUXControlsGui, ColorBoxButtonPassesTheColourThroughAndGreysWhenDisabled)
{
    Form& form = NewForm();
    TLUXColorBoxButton& picker = form.Add<TLUXColorBoxButton>();
    picker.SetBounds(10, 10, 200, 24);
    form.Show();
    form.RunLayout();
    form.RunLayout();
    picker.SetSelected(0x00FF00);
    EXPECT_EQ(picker.ColorBox().Text(), "Lime");
    EXPECT_EQ(picker.Selected(), 0x00FF00u);
    EXPECT_EQ(picker.Button().Caption(), "..");
    EXPECT_GE(picker.Button().Width(), picker.Button().Height());
    picker.SetEnabled(false);
    EXPECT_EQ(picker.ColorBox().GetFont().GetColor(), kColorGrayText);
    picker.SetEnabled(true);
    EXPECT_EQ(picker.ColorBox().GetFont().GetColor(), kColorDefault);
}

} // namespace
} // namespace controls
