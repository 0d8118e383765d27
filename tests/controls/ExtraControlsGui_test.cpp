/*
 * Drives the read-only value edit, the status bar, the colour button and the tool bars through
 * real windows and checks selection, clipboard, sizes, pixels and positions. A fixture creates the
 * forms and destroys them after each test; its helpers measure text in a control's own font, so
 * expected positions and widths hold for any font, and send mouse messages straight to a control's
 * window. The popup menu of the edits is one shared object, so the right-click helper hooks it for
 * a single click and unhooks it before returning.
 */
#include "controls/LUXCDEdit.h"
#include "controls/LUXComCtrls.h"
#include "controls/LUXStatusBar.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Handles.h"
#include "platform/framework/Menus.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace controls
{
namespace
{

using namespace framework;

// Forms made through NewForm belong to the application, not to the test; m_forms only remembers
// which ones TearDown has to destroy. gtest builds a new fixture object for each test, so the list
// starts empty every time.
class ExtraControlsGui : public framework::testing_support::GuiTestFixture
{
protected:
    void TearDown() override
    {
        // The forms go before the base class tears down, while the application they belong to is
        // still in use by the fixture.
        for (Form* form : m_forms)
            Application::Instance().DestroyComponent(*form);
        framework::testing_support::GuiTestFixture::TearDown();
    }
    Form& NewForm()
    {
        Form& form = Application::Instance().Make<Form>();
        form.SetClientSize(420, 200);
        m_forms.push_back(&form);
        return form;
    }
    // The width of `text` in the control's font, as the edit measures it.
    static int TextWidth(const Control& control, std::string_view text)
    {
        // A null window gives the device context of the screen; the control's DPI and font set on
        // the canvas make the result match the control.
        WindowDc screen(nullptr);
        Canvas canvas(screen.Get(), control.Dpi());
        canvas.SetFont(control.GetFont());
        return canvas.TextWidth(text);
    }
    // The room `text` takes when painted in the control's font: its advances and the ink past them.
    static int PaintedWidth(const Control& control, std::string_view text)
    {
        WindowDc screen(nullptr);
        Canvas canvas(screen.Get(), control.Dpi());
        canvas.SetFont(control.GetFont());
        return canvas.MeasureText(text, TextSingleLine).width;
    }
    // Presses at fromX, moves by way of the midpoint to toX and releases there. The messages are
    // sent, not posted, so the selection is final when this returns. fromX may be greater than toX
    // for a drag backwards.
    static void Drag(Control& control, int fromX, int toX, int y)
    {
        ::SendMessageW(control.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(fromX, y));
        ::SendMessageW(control.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((fromX + toX) / 2, y));
        ::SendMessageW(control.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toX, y));
        ::SendMessageW(control.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(toX, y));
    }
    // A right click; the shared menu it opens is closed again at once.
    void RightClick(Control& control, int x, int y)
    {
        // The menu runs a message loop of its own while it is open, so nothing after the click
        // could close it. The hook therefore starts a timer as the menu pops up, and the timer's
        // callback ends the menu from inside that loop after about 50 ms. The callback kills its
        // timer first, so it runs once.
        PopupMenu* menu = TLUXCDEdit::SharedMenu();
        bool shown = false;
        menu->onPopup = [&shown](PopupMenu&)
        {
            shown = true;
            ::SetTimer(nullptr, 0, 50,
                       [](HWND, UINT, UINT_PTR timer, DWORD) { ::KillTimer(nullptr, timer), ::EndMenu(); });
        };
        ::SendMessageW(control.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
        ::SendMessageW(control.Handle(), WM_RBUTTONUP, 0, MAKELPARAM(x, y));
        // Waits for the popup in case the menu opens only after the sent messages have returned.
        EXPECT_TRUE(PumpUntil([&shown] { return shown; }));
        // The hook refers to the local `shown`, and the shared menu outlives this call, so it must
        // be unhooked here.
        menu->onPopup = nullptr;
        PumpUntil([] { return false; }, 0);
    }
    static MenuItem& MenuEntry(std::string_view caption)
    {
        MenuItem* item = TLUXCDEdit::SharedMenu()->Items().Find(caption);
        EXPECT_NE(item, nullptr) << caption;
        return *item;
    }

    std::vector<Form*> m_forms;
};

// Boundaries used by the tests: 1 is behind "P", 6 behind "Packed", 7 before "size", 11 behind it
// and 12 behind the colon.
constexpr const char* kValue = "Packed size: 1,234,567 bytes";

TEST_F(ExtraControlsGui, DraggingSelectsTheCharactersBetweenTheNearestBoundariesAndARightClickKeepsAndCopiesThem)
{
    Form& form = NewForm();
    TLUXCDEdit& edit = form.Add<TLUXCDEdit>();
    edit.SetBounds(10, 10, 300, 24);
    edit.SetText(kValue);
    form.Show();
    const int y = edit.Height() / 2;
    // Just past the 7th boundary, just short of the 11th.
    Drag(edit, TextWidth(edit, "Packed ") + 1, TextWidth(edit, "Packed size") - 1, y);
    // One pixel past boundary 7 rounds back to 7 and one pixel short of 11 rounds up to 11, which
    // leaves the four characters of "size".
    EXPECT_EQ(edit.SelText(), "size");
    EXPECT_EQ(edit.EditState().selStart.x, 7);
    EXPECT_EQ(edit.EditState().selLength, 4);

    // Backwards, from the 12th to just past the 1st.
    Drag(edit, TextWidth(edit, "Packed size:"), TextWidth(edit, "P") + 1, y);
    EXPECT_EQ(edit.SelText(), "acked size:");
    // The length is signed: from the anchor at 12 to the caret at 1 it is 1 - 12 = -11. SelText
    // still gives the characters in reading order.
    EXPECT_EQ(edit.EditState().selLength, -11);

    RightClick(edit, 5, y);
    EXPECT_EQ(edit.SelText(), "acked size:") << "a right click keeps the selection";
    EXPECT_EQ(TLUXCDEdit::SharedMenu()->PopupComponent(), &edit);
    // A known text goes on the clipboard first, so that a Copy that did nothing would show up as
    // "before".
    SetClipboardText("before");
    MenuEntry("Copy").Click();
    EXPECT_EQ(ClipboardText(), "acked size:");

    // Without a selection a right click places the caret first.
    edit.SetText(kValue);
    RightClick(edit, TextWidth(edit, "Packed") + 1, y);
    EXPECT_EQ(edit.EditState().caretPos.x, 6);
    EXPECT_EQ(edit.EditState().selLength, 0);
}

// Goes through the key handlers directly and once through WM_CHAR, as the two ways a character
// could reach the edit; neither may change the text.
TEST_F(ExtraControlsGui, KeysCopyAndSelectButNothingIsTyped)
{
    Form& form = NewForm();
    TLUXCDEdit& edit = form.Add<TLUXCDEdit>();
    edit.SetBounds(10, 10, 300, 24);
    edit.SetText(kValue);
    form.Show();
    edit.SetFocus();

    SetClipboardText("before");
    std::uint16_t key = 'C';
    EXPECT_TRUE(edit.DoKeyDown(key, ShiftCtrl));
    // Ctrl+C without a selection still writes to the clipboard: "before" is replaced, not kept.
    EXPECT_EQ(ClipboardText(), "") << "nothing selected copies an empty text";

    for (std::uint16_t typed : {std::uint16_t(VK_BACK), std::uint16_t(VK_DELETE)})
    {
        key = typed;
        EXPECT_TRUE(edit.DoKeyDown(key, ShiftNone));
    }
    std::string character = "x";
    edit.DoKeyPress(character);
    ::SendMessageW(edit.Handle(), WM_CHAR, 'y', 0);
    EXPECT_EQ(edit.Text(), kValue);

    key = 'A';
    EXPECT_TRUE(edit.DoKeyDown(key, ShiftCtrl));
    key = 'C';
    EXPECT_TRUE(edit.DoKeyDown(key, ShiftCtrl));
    EXPECT_EQ(ClipboardText(), kValue);
    // With the whole text selected, Delete would empty an ordinary edit, so this is the harder
    // case than the Delete without a selection above.
    key = VK_DELETE;
    edit.DoKeyDown(key, ShiftNone);
    EXPECT_EQ(edit.Text(), kValue);
    EXPECT_EQ(edit.SelText(), kValue) << "Delete leaves the selection too";

    // Without text the edit asks for a size of one by one pixel, not for zero.
    edit.SetText("");
    EXPECT_EQ(LayoutEngine::PreferredSize(edit), (Size{1, 1}));
}

// The edits are right-clicked in turn, the second one first, and the same menu entry must act on
// the one clicked last.
TEST_F(ExtraControlsGui, EditsOnTwoFormsShareOneMenuThatActsOnTheOneRightClicked)
{
    Form& first = NewForm();
    TLUXCDEdit& one = first.Add<TLUXCDEdit>();
    one.SetBounds(10, 10, 300, 24);
    one.SetText("first value");
    first.Show();
    Form& second = NewForm();
    second.SetBounds(first.Left() + 40, first.Top() + 240, 420, 200);
    TLUXCDEdit& two = second.Add<TLUXCDEdit>();
    two.SetBounds(10, 10, 300, 24);
    two.SetText("second value");
    second.Show();

    RightClick(two, 3, two.Height() / 2);
    MenuEntry("Select &All").Click();
    EXPECT_EQ(two.SelText(), "second value");
    // Both edits are on screen, so an entry bound to the wrong one would have selected this text.
    EXPECT_EQ(one.SelText(), "");

    RightClick(one, 3, one.Height() / 2);
    MenuEntry("Select &All").Click();
    EXPECT_EQ(one.SelText(), "first value");
    // The count stays at three after use from two edits: the entries are not added again for
    // another edit. The middle one is the separator.
    EXPECT_EQ(TLUXCDEdit::SharedMenu()->Items().Count(), 3u);
    EXPECT_EQ(TLUXCDEdit::SharedMenu()->Items().Items()[1]->Caption(), "-");
}

TEST_F(ExtraControlsGui, StatusPanelsFitTheirTextAndKeepTheirWidthForAnEmptyText)
{
    Form& form = NewForm();
    TLUXStatusBar& bar = form.Add<TLUXStatusBar>();
    bar.SetAlign(Align::Bottom);
    bar.SetPanels({{"", 50}, {"", 50}, {"", 50}});
    form.Show();
    bar.SetPanelText(0, "Encoding: UTF-8");
    bar.SetPanelText(1, "Ln 12");
    // A fitted panel is as wide as its text with "WW" in front of it, so the margin grows with the
    // font. PaintedWidth is used here because the ink can reach past the advances.
    const int first = PaintedWidth(bar, "WWEncoding: UTF-8");
    EXPECT_EQ(bar.Panels()[0].width, first);
    EXPECT_EQ(bar.Panels()[1].width, PaintedWidth(bar, "WWLn 12"));
    RECT part{};
    ::SendMessageW(bar.Handle(), SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
    EXPECT_EQ(part.right, first) << "the window's first part ends there";

    // Clearing the text must not shrink the panel; it keeps the width fitted to "Encoding: UTF-8".
    bar.SetPanelText(0, "");
    EXPECT_EQ(bar.Panels()[0].width, first);
}

// The using declaration makes Paint public, so that the test can have the button paint on a bitmap
// of its own.
class TPaintedButton : public TToolButtonClr
{
public:
    using TToolButtonClr::Paint;
};

// A COLORREF holds red in its lowest byte, the bitmap's pixels hold blue there. Rgb(0, 128, 255)
// is 0xFF8000 as a COLORREF and 0x0080FF here.
uint32_t Rgb24(COLORREF color)
{
    return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

// A square of 16 centred in 24 by 22 starts at x = (24 - 16) / 2 = 4 and y = (22 - 16) / 2 = 3.
// Its frame therefore runs over columns 4 to 19 and rows 3 to 18, with the fill inside it.
TEST_F(ExtraControlsGui, TheColourButtonDrawsASquareOfTheImagesWidthCentredAndHatchedWhenDisabled)
{
    Form& form = NewForm();
    TToolBarAdv& bar = form.Add<TToolBarAdv>();
    bar.SetButtonWidth(24);
    bar.SetButtonHeight(22);
    bar.SetImagesWidth(16);
    TPaintedButton& button = bar.AddButton<TPaintedButton>();
    form.Show();
    ASSERT_EQ(button.Width(), 24);
    ASSERT_EQ(button.Height(), 22);
    button.SetButtonColor(Rgb(0, 128, 255));

    const uint32_t frame = Rgb24(::GetSysColor(COLOR_BTNTEXT));
    const uint32_t gray = Rgb24(::GetSysColor(COLOR_GRAYTEXT));
    auto paint = [&button]
    {
        Bitmap bitmap(24, 22);
        bitmap.Clear(Rgb(250, 250, 250));
        {
            // The canvas lives in its own block, so that it is gone before the bitmap is handed
            // out. 96 DPI keeps the sizes unscaled.
            Canvas canvas(bitmap.Dc(), 96);
            button.Paint(canvas);
        }
        return bitmap;
    };
    // Pixels are stored row by row, the top row first; the mask drops the highest byte, which is
    // not part of the colour.
    auto at = [](const Bitmap& bitmap, int x, int y) { return bitmap.Pixels()[y * bitmap.Width() + x] & 0xFFFFFF; };

    const Bitmap enabled = paint();
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{4, 3}, {19, 3}, {4, 18}, {19, 18}, {11, 3}, {4, 10}})
        EXPECT_EQ(at(enabled, x, y), frame) << x << "," << y;
    // One point just outside each side: left, right, top and bottom.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{3, 3}, {20, 10}, {10, 2}, {10, 19}})
        EXPECT_NE(at(enabled, x, y), frame) << x << "," << y;
    EXPECT_EQ(at(enabled, 10, 10), 0x0080FFu);
    EXPECT_EQ(at(enabled, 18, 17), 0x0080FFu);

    button.SetEnabled(false);
    const Bitmap disabled = paint();
    EXPECT_EQ(at(disabled, 4, 3), frame);
    int hatched = 0;
    int open = 0;
    // The inside is 14 by 14, 196 pixels. Each counts as hatched or open and none may keep the
    // button's colour; the two limits together want a pattern, neither a solid fill nor an empty
    // square.
    for (int y = 4; y < 18; ++y)
        for (int x = 5; x < 19; ++x)
        {
            const uint32_t pixel = at(disabled, x, y);
            EXPECT_NE(pixel, 0x0080FFu);
            (pixel == gray ? hatched : open) += 1;
        }
    EXPECT_GT(hatched, 20);
    EXPECT_GT(open, 100);
}

TEST_F(ExtraControlsGui, TheColourButtonPicksAColourOnlyWhenTheDialogIsConfirmed)
{
    Form& form = NewForm();
    TToolBarAdv& bar = form.Add<TToolBarAdv>();
    TToolButtonClr& button = bar.AddButton<TToolButtonClr>();
    form.Show();
    EXPECT_EQ(button.ButtonColor(), kColorRed);
    Color offered = kColorNone;
    bool confirm = false;
    // Takes the place of showing the dialog. It changes dialog.color even when it reports a
    // cancel, so the first click proves that the button takes the colour only on a true result.
    button.executeDialog = [&](ColorDialog& dialog, Control*)
    {
        offered = dialog.color;
        dialog.color = Rgb(1, 2, 3);
        return confirm;
    };
    button.Click();
    EXPECT_EQ(offered, kColorRed);
    EXPECT_EQ(button.ButtonColor(), kColorRed);
    confirm = true;
    button.Click();
    EXPECT_EQ(button.ButtonColor(), Rgb(1, 2, 3));
    button.SetEnabled(false);
    // Reset to a value the button does not hold; had the dialog been asked for, `offered` would
    // have changed.
    offered = kColorNone;
    button.Click();
    EXPECT_EQ(offered, kColorNone) << "a disabled button opens no dialog";
}

TEST_F(ExtraControlsGui, ARightToLeftBarStartsAtTheRightEdgeAndWrapsBackToIt)
{
    Form& form = NewForm();
    form.SetClientSize(110, 150);
    TToolBarAdv& bar = form.Add<TToolBarAdv>();
    bar.SetAutoSize(true);
    bar.SetRightToLeft(true);
    bar.SetButtonWidth(24);
    bar.SetButtonHeight(22);
    std::vector<ToolButton*> buttons;
    for (int i = 0; i < 6; ++i)
        buttons.push_back(&bar.AddButton<TToolButtonClr>());
    form.Show();
    form.Realign();
    ASSERT_EQ(bar.Width(), 110);
    // From the right edge the first button starts at 110 - 24 = 86, then 62, 38 and 14. A fifth
    // would start at -10, so it wraps to the right edge again, one button height of 22 lower.
    const std::vector<std::pair<int, int>> expected = {{86, 0}, {62, 0}, {38, 0}, {14, 0}, {86, 22}, {62, 22}};
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        EXPECT_EQ(buttons[i]->Left(), expected[i].first) << i;
        EXPECT_EQ(buttons[i]->Top(), expected[i].second) << i;
    }
    EXPECT_EQ(bar.Height(), 44) << "the bar grows to its two rows";

    // Upright, the buttons stand in columns.
    bar.SetAlign(Align::Left);
    bar.SetWrapable(false);
    form.Realign();
    EXPECT_EQ(buttons[1]->Left(), 0);
    EXPECT_EQ(buttons[1]->Top(), 22);
}

// In a width of 200 two buttons of 80 end at 160; the third would end at 240 and wraps to the
// second row.
TEST_F(ExtraControlsGui, TheFrameworksPlainBarWrapsItsRowsAndSizesItsButtons)
{
    Form& form = NewForm();
    form.SetClientSize(200, 150);
    ToolBar& bar = form.Add<ToolBar>();
    bar.SetAutoSize(true);
    bar.SetButtonWidth(80);
    bar.SetButtonHeight(20);
    std::vector<ToolButton*> buttons;
    for (int i = 0; i < 3; ++i)
        buttons.push_back(&bar.AddButton());
    form.Show();
    form.Realign();
    ASSERT_EQ(bar.Width(), 200);
    EXPECT_EQ(buttons[0]->GetBounds(), (Rect{0, 0, 80, 20}));
    EXPECT_EQ(buttons[1]->GetBounds(), (Rect{80, 0, 160, 20}));
    EXPECT_EQ(buttons[2]->GetBounds(), (Rect{0, 20, 80, 40}));
    EXPECT_EQ(bar.Height(), 40);
    bar.SetWrapable(false);
    form.Realign();
    // Without wrapping the third button stays in the row and runs past the bar's edge at 200, and
    // the automatic height falls back to one row.
    EXPECT_EQ(buttons[2]->GetBounds(), (Rect{160, 0, 240, 20}));
    EXPECT_EQ(bar.Height(), 20);
}

} // namespace
} // namespace controls
