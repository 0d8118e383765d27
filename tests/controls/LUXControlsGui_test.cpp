/*
 * Drives the custom controls in real windows and reads back their state, sizes and colours. Each
 * test gets its form from the fixture, adds controls to it and shows it where the behaviour needs
 * a window. Keys go through the application's message routing, and focus changes are awaited by
 * pumping messages, since they need not have arrived when the call returns. Objects local to a
 * test, such as image lists, end before the fixture destroys the form, so the controls outlive
 * them.
 */
#include "controls/LUXButton.h"
#include "controls/LUXButtonPanel.h"
#include "controls/LUXColorBox.h"
#include "controls/LUXComboBox.h"
#include "controls/LUXControls.h"
#include "controls/LUXToolPanel.h"
#include "foundation/ControlUtils.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/ImageList.h"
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
        // The form is destroyed while the base fixture is still set up; a test that made no form
        // leaves the pointer null.
        if (m_form)
            Application::Instance().DestroyComponent(*m_form);
        framework::testing_support::GuiTestFixture::TearDown();
    }
    Form& NewForm()
    {
        // The application owns the form and the fixture keeps just this one pointer, so a test
        // calls this once: TearDown destroys the last form made.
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
    // The high bit of a key's byte means that it is down. This sets the calling thread's key
    // table, which GetKeyState reads, so no physical key is needed.
    state[VK_SHIFT] = 0x80;
    ::SetKeyboardState(state);
    // The message is addressed to whatever has the focus, so the control under test must be
    // focused before the call.
    MSG message{::GetFocus(), WM_KEYDOWN, VK_DELETE, 1, 0, {}};
    const bool taken = Application::Instance().PreTranslateMessage(message);
    // Shift is released again, or later keys on this thread would still be seen as shifted.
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
    // The result is not checked here: with the list closed, what counts is that all five items
    // stay.
    RouteShiftDelete();
    EXPECT_EQ(combo.Items().size(), 5u) << "the list is closed";

    combo.SetDroppedDown(true);
    ASSERT_TRUE(combo.DroppedDown());
    // The highlight is set again after opening, so that the item to be removed is known: index 3,
    // "four".
    combo.SetItemIndex(3);
    EXPECT_TRUE(RouteShiftDelete());
    EXPECT_EQ(combo.Items(), (std::vector<std::string>{"one", "two", "three", "five"}));
    // The index stays at 3 and now means "five", which moved up into the gap.
    EXPECT_EQ(combo.ItemIndex(), 3);
    combo.SetDroppedDown(false);
}

TEST_F(LUXControlsGui, AutoWidthComboTakesItsWidthFromTheLongestItem)
{
    Form& form = NewForm();
    TComboBoxAutoWidth& combo = form.Add<TComboBoxAutoWidth>();
    combo.SetBounds(10, 10, 50, 24);
    form.Show();
    // Measured before there are items or text: with nothing to fit, the preferred width is 1, not
    // the 50 from the bounds.
    const int empty = LayoutEngine::PreferredSize(combo).width;
    combo.SetItems({"a", "C:\\Users\\demo\\Documents\\Projects\\Ravlen"});
    combo.SetText("b");
    const int withPath = LayoutEngine::PreferredSize(combo).width;
    EXPECT_EQ(empty, 1);
    // The current text is the single letter "b", so a width above 200 can come only from the long
    // item.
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
    // The largest width and height become the minimum of both buttons: 90 from 75 and 90, 30 from
    // 25 and 30.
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
    // The edit's top hangs on the label's bottom. This anchor is what pairs the two; the second
    // label has no control anchored to it and so keeps a minimum height of 0.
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
    // False reports that no constraint changed, so the adjustment settles after the layout above
    // instead of asking for another one.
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
    // The focused look is awaited, because the steps below start from it.
    ASSERT_TRUE(PumpUntil([&] { return button.DrawState() == TLUXButtonDrawState::Focused; }));

    // The press takes the message loop's route, while the release is sent straight to the window.
    // The release's 0xC0000001 is a repeat count of 1 with the two top bits that mark a key going
    // up.
    MSG down{button.Handle(), WM_KEYDOWN, VK_SPACE, 1, 0, {}};
    EXPECT_TRUE(Application::Instance().PreTranslateMessage(down));
    EXPECT_EQ(button.DrawState(), TLUXButtonDrawState::Pressed);
    EXPECT_EQ(clicks, 0) << "the key's release clicks";
    ::SendMessageW(button.Handle(), WM_KEYUP, VK_SPACE, 0xC0000001);
    // After the click the state is Normal, not Focused, although nothing took the focus away.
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
    // The count is taken from the box itself, so the checks below do not depend on how many
    // colours it lists by default.
    const size_t listed = box.Items().size();
    // Colours hold red in the lowest byte, so 0x0000FF is red and 0x00FF00 would be green.
    box.SetSelected(0x0000FF);
    EXPECT_EQ(box.Text(), "Red");
    EXPECT_EQ(box.Selected(), 0x0000FFu);
    box.SetSelected(0x00123456);
    box.SetSelected(0x00123456);
    // Two selections of the same unlisted colour add one entry, named by a dollar sign and eight
    // hex digits.
    ASSERT_EQ(box.Items().size(), listed + 1);
    EXPECT_EQ(box.Text(), "$00123456");
    EXPECT_EQ(box.Selected(), 0x00123456u);

    // The shared colour helper fills it as the box itself does.
    foundation::ChooseColorBoxEntry(&box, 0x00654321);
    // The second call must find the entry the first one added, so the total grows by one here as
    // well.
    foundation::ChooseColorBoxEntry(&box, 0x00654321);
    ASSERT_EQ(box.Items().size(), listed + 2);
    EXPECT_EQ(box.Text(), "$00654321");
    EXPECT_EQ(box.Selected(), 0x00654321u);
    EXPECT_EQ(box.ColorItems().back().color, 0x00654321u);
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
    // The disabled state shows in the inner box's font colour, which must return to the default
    // rather than stay grey.
    EXPECT_EQ(picker.ColorBox().GetFont().GetColor(), kColorGrayText);
    picker.SetEnabled(true);
    EXPECT_EQ(picker.ColorBox().GetFont().GetColor(), kColorDefault);
    picker.SetFocus();
    // The focus is given to the outer control but lands in the inner box; the outer one still
    // reports itself as focused.
    EXPECT_TRUE(PumpUntil([&] { return picker.Focused(); })) << "the inner box takes the focus";
    EXPECT_TRUE(picker.ColorBox().Focused());

    TLUXColorBoxButton& fresh = form.Add<TLUXColorBoxButton>();
    // The box is 100 wide and the button beside it adds 23, the same as the control's height.
    EXPECT_EQ(fresh.Width(), 100 + 23) << "the box's default width and height";
    EXPECT_EQ(fresh.Height(), 23);
}

TEST_F(LUXControlsGui, ToolPanelHasAnEdgeAlongItsTopOnly)
{
    Form& form = NewForm();
    TLUXToolPanel& panel = form.Add<TLUXToolPanel>();
    panel.SetBounds(0, 0, 300, 40);
    EXPECT_EQ(panel.EdgeBorders(), ebTop);
    form.Show();
    // Each of the two edges takes one pixel off the top, and the other three sides keep the full
    // client area. Dropping the outer edge therefore leaves 1.
    const Rect client = panel.LayoutClientRect();
    EXPECT_EQ(client.top, 2) << "a raised inner and a lowered outer edge";
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.right, panel.ClientWidth());
    EXPECT_EQ(client.bottom, panel.ClientHeight());
    panel.SetEdgeOuter(EdgeStyle::None);
    EXPECT_EQ(panel.LayoutClientRect().top, 1);
}

// A 16-pixel list with one image, for the buttons.
Bitmap Square(int size)
{
    Bitmap bitmap(size, size);
    bitmap.Clear(0x0000FF);
    return bitmap;
}

TEST_F(LUXControlsGui, ButtonTakesItsPictureFromAListOrItsAction)
{
    Form& form = NewForm();
    // The list ends with this test body, before TearDown destroys the form, so the buttons must
    // cope with its going first.
    ImageList images(16, 16);
    images.AddBitmap(Square(16));
    TLUXButton& button = form.Add<TLUXButton>();
    // Without the caption the measured content is the picture and the frame alone.
    button.SetShowCaption(false);
    form.Show();
    EXPECT_FALSE(button.HasImage());
    button.SetImages(&images);
    EXPECT_FALSE(button.HasImage()) << "no index yet";
    button.SetImageIndex(0);
    EXPECT_TRUE(button.HasImage());
    const Size withList = button.MeasureContent(-1);
    EXPECT_GT(withList.width, 16);
    // The picture is 16 by 16, so taking 16 from each side leaves the frame, which must be equal
    // on both axes.
    EXPECT_EQ(withList.width - 16, withList.height - 16) << "the theme's frame on each axis";
    button.SetImageWidth(32);
    // Only the picture's share changes, from 16 to 32, so the width grows by exactly 16.
    EXPECT_EQ(button.MeasureContent(-1).width, withList.width + 16);

    ActionList actions;
    actions.SetImages(&images);
    Action& go = actions.Add("actGo", "Go");
    go.SetImageIndex(0);
    TLUXButton& bound = form.Add<TLUXButton>();
    bound.SetAction(&go);
    EXPECT_EQ(bound.Caption(), "Go");
    EXPECT_EQ(bound.Glyph().Width(), 16) << "the glyph comes from the action's list";
    EXPECT_FALSE(bound.IsGlyphStored()) << "the action supplies it";
    // The list holds one image, so 0 is its only valid index. With 5 the action has no picture to
    // give, and the glyph counts as the button's own again.
    go.SetImageIndex(5);
    EXPECT_TRUE(bound.IsGlyphStored()) << "an index outside the list supplies nothing";

    TLUXButton& own = form.Add<TLUXButton>();
    own.SetGlyph(Square(8));
    // The glyph is set before the action, and the action's index becomes valid only afterwards:
    // neither step may replace the 8-pixel glyph with the 16-pixel one.
    own.SetAction(&go);
    go.SetImageIndex(0);
    EXPECT_EQ(own.Glyph().Width(), 8) << "a glyph of its own stays";
}

TEST_F(LUXControlsGui, ButtonLetsGoOfAListThatGoes)
{
    Form& form = NewForm();
    TLUXButton& button = form.Add<TLUXButton>();
    form.Show();
    {
        // The list lives only in this inner block, so it is destroyed while the button still uses
        // it. The button must then hold a null list, and the paint forced at the end runs without
        // one.
        ImageList images(16, 16);
        images.AddBitmap(Square(16));
        button.SetImages(&images);
        button.SetImageIndex(0);
    }
    EXPECT_EQ(button.Images(), nullptr);
    EXPECT_FALSE(button.HasImage());
    ::UpdateWindow(button.Handle());
}

// The colour dialog answers with a fixed colour.
class ScriptedColorBox : public TLUXColorBox
{
public:
    // Counts the calls, to show that one pick opens one dialog.
    int dialogs = 0;

protected:
    // Stands in for the modal dialog, which would wait for a user. True means that a colour was
    // accepted, and it is handed back through the parameter.
    bool ExecuteColorDialog(Color& color) override
    {
        ++dialogs;
        color = 0x00ABCDEF;
        return true;
    }
};

TEST_F(LUXControlsGui, ColorBoxCustomPickSelectsTheFirstItemsColour)
{
    Form& form = NewForm();
    ScriptedColorBox& box = form.Add<ScriptedColorBox>();
    box.SetStyle(cbCustomColor | cbStandardColors | cbPrettyNames);
    box.SetBounds(10, 10, 200, 24);
    form.Show();
    // Item 0 is the custom entry, so the standard colours start at 1 with black.
    EXPECT_EQ(box.Colors(1), 0x000000u) << "the item's object is its colour";
    EXPECT_TRUE(box.PickCustomColor());
    EXPECT_EQ(box.dialogs, 1);
    // The picked colour is stored in the custom item and also selected. As it is not listed, it
    // gets an entry of its own, which is why the text is "$00ABCDEF" and not the custom item's
    // name.
    EXPECT_EQ(box.Colors(0), 0x00ABCDEFu);
    EXPECT_EQ(box.Selected(), 0x00ABCDEFu);
    EXPECT_EQ(box.Text(), "$00ABCDEF");
    EXPECT_EQ(box.Colors(box.ItemIndex()), 0x00ABCDEFu);
}

TEST_F(LUXControlsGui, AutoWidthBoxesScaleOnlyTheirHeightWithTheDensity)
{
    Form& form = NewForm();
    TComboBoxAutoWidth& combo = form.Add<TComboBoxAutoWidth>();
    combo.SetBounds(10, 10, 100, 24);
    TLUXColorBox& colors = form.Add<TLUXColorBox>();
    colors.SetBounds(10, 40, 100, 24);
    colors.SetColorRectWidth(20);
    TLUXColorBox& derived = form.Add<TLUXColorBox>();
    // 144 to 96 is a factor of 1.5: top 10 becomes 15 and height 24 becomes 36, while left and
    // width stay, since the width follows the items.
    LayoutEngine::ScaleTree(combo, 144, 96);
    LayoutEngine::ScaleTree(colors, 144, 96);
    LayoutEngine::ScaleTree(derived, 144, 96);
    EXPECT_EQ(combo.GetBounds().Width(), 100);
    EXPECT_EQ(combo.GetBounds().left, 10);
    EXPECT_EQ(combo.GetBounds().top, 15);
    EXPECT_EQ(combo.GetBounds().Height(), 36);
    EXPECT_EQ(colors.GetBounds().Width(), 100);
    EXPECT_EQ(colors.ColorRectWidth(), 30) << "a stored swatch width scales";
    form.Show();
    // No swatch width was set on this box, so there is nothing to scale: it is worked out from the
    // item height, twice the height less 4.
    EXPECT_EQ(derived.ColorRectWidth(), 2 * (derived.ItemHeight() - 4));
}

TEST_F(LUXControlsGui, ColorBoxPrefersTheLongestNameBesideItsSwatch)
{
    Form& form = NewForm();
    TLUXColorBox& box = form.Add<TLUXColorBox>();
    box.SetStyle(cbStandardColors | cbPrettyNames);
    box.SetBounds(10, 10, 50, 24);
    TComboBoxAutoWidth& names = form.Add<TComboBoxAutoWidth>();
    names.SetStyle(ComboStyle::DropDownList);
    form.Show();
    // A plain auto-width combo with the same items gives the width of the names alone. What the
    // colour box needs beyond that is its swatch and 6 pixels.
    names.SetItems(box.Items());
    const int plain = LayoutEngine::PreferredSize(names).width;
    EXPECT_EQ(LayoutEngine::PreferredSize(box).width, plain + box.ColorRectWidth() + 6);
}

} // namespace
} // namespace controls
