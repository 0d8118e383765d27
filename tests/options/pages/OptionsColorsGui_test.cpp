// The colours page in the real options window: a click on the indicator sample sets its percentage,
// OK with the dark theme current changes only the dark theme's colours, and the theme message reloads
// the page with the other theme's colours.
#include "config/WindowColor.h"
#include "controls/LUXColorBox.h"
#include "options/OptionsWindowFixture.h"
#include "options/pages/OptionsColors.h"
#include "options/pages/OptionsFilePanelsColors.h"
#include "options/pages/OptionsTreeViewMenuColor.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;

class OptionsColorsGui : public OptionsWindowFixture
{
protected:
    void TearDown() override
    {
        if (TfrmOptions* window = GetOptionsForm())
            Application::Instance().DestroyComponent(*window);
        Settle();
        config::SetWindowColorDarkQuery({});
        OptionsWindowFixture::TearDown();
    }

    TfrmOptions& Open()
    {
        if (m_main == nullptr)
            m_main = &StartMainWindow();
        return RunOptionsCommand(*m_main, {"TfrmOptionsColors"});
    }

    mainwindow::TfrmMain* m_main = nullptr;
};

TEST_F(OptionsColorsGui, AClickOnTheSampleSetsItsShareFromLeftToRight)
{
    StartConfiguration();
    TfrmOptions& window = Open();
    auto& page = PageOf<TfrmOptionsColors>(window);
    page.cmbGroup->SetItemIndex(4);
    page.cmbGroupChange();
    Settle();
    ASSERT_TRUE(page.pbxFakeDrive->IsVisible());
    EXPECT_EQ(page.pbxFakeDrive->Hint(), "83%");
    ClickAt(*page.pbxFakeDrive, {page.pbxFakeDrive->Width() - 1, page.pbxFakeDrive->Height() / 2});
    ASSERT_TRUE(Reaches([&page] { return page.pbxFakeDrive->Tag() != 83; }));
    EXPECT_GE(page.pbxFakeDrive->Tag(), 97);
    EXPECT_EQ(page.pbxFakeDrive->Hint(), std::to_string(page.pbxFakeDrive->Tag()) + "%");
    ClickAt(*page.pbxFakeDrive, {0, page.pbxFakeDrive->Height() / 2});
    ASSERT_TRUE(Reaches([&page] { return page.pbxFakeDrive->Tag() == 0; }));
    // The gradient on: the indicator's own colours are not asked.
    page.cbbUseGradientInd->SetChecked(true);
    page.cbbUseGradientIndChange();
    EXPECT_FALSE(page.cbIndColor->IsEnabled());
}

TEST_F(OptionsColorsGui, OkWithTheDarkThemeChangesOnlyItAndTheThemeMessageShowsTheOther)
{
    config::TConfigChain& chain = StartConfiguration();
    bool dark = true;
    config::SetWindowColorDarkQuery([&dark] { return dark; });
    config::TColorThemes& themes = chain.objects.colorThemes;
    const config::TColorTheme light = themes.Theme(0);
    TfrmOptions& window = Open();
    auto& page = PageOf<TfrmOptionsColors>(window);
    EXPECT_EQ(static_cast<config::TColor>(page.cbError->Selected()), themes.Theme(1).Log.ErrorColor);

    // The theme switches while the page is open: it shows the light colours, an edit dropped, no question.
    page.cbError->SetSelected(0x123456);
    dark = false;
    ::SendMessageW(window.Handle(), TfrmOptions::kThemeChangedMessage, 0, 0);
    EXPECT_EQ(static_cast<config::TColor>(page.cbError->Selected()), light.Log.ErrorColor);
    EXPECT_EQ(page.ComputeSignature(), page.LastSignature());

    dark = true;
    ::SendMessageW(window.Handle(), TfrmOptions::kThemeChangedMessage, 0, 0);
    page.cbError->SetSelected(0x123456);
    controls::testing_support::PostClick(*window.btnOK);
    ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
    EXPECT_EQ(themes.Theme(1).Log.ErrorColor, 0x123456);
    EXPECT_TRUE(themes.Theme(0) == light);
}

TEST_F(OptionsColorsGui, TheTreeViewMenuSampleZoomsWithCtrlAloneWithinTheFontsRange)
{
    config::TConfigChain& chain = StartConfiguration();
    config::TRVFontOptions& font = chain.settings.fonts[config::rvfTreeViewMenu];
    font.size = 11;
    font.minValue = 10;
    font.maxValue = 12;
    if (m_main == nullptr)
        m_main = &StartMainWindow();
    TfrmOptions& window = RunOptionsCommand(*m_main, {"TfrmOptionsTreeViewMenuColor"});
    auto& page = PageOf<TfrmOptionsTreeViewMenuColor>(window);
    // The keys held as the wheel's handler reads them: the thread's keyboard state.
    const auto wheel = [&page](WPARAM keys, int delta)
    {
        BYTE state[256]{};
        ::GetKeyboardState(state);
        state[VK_CONTROL] = state[VK_LCONTROL] = (keys & MK_CONTROL) ? 0x80 : 0;
        state[VK_SHIFT] = state[VK_LSHIFT] = (keys & MK_SHIFT) ? 0x80 : 0;
        ::SetKeyboardState(state);
        ::SendMessageW(page.TreeViewMenuSample->Handle(), WM_MOUSEWHEEL,
                       MAKEWPARAM(keys, static_cast<WORD>(static_cast<short>(delta))), 0);
        state[VK_CONTROL] = state[VK_LCONTROL] = state[VK_SHIFT] = state[VK_LSHIFT] = 0;
        ::SetKeyboardState(state);
        return page.FontRecord().size;
    };
    // Ctrl with Shift is no zoom; Ctrl alone steps a point and stops at the range's ends.
    EXPECT_EQ(wheel(MK_CONTROL | MK_SHIFT, 120), 11);
    EXPECT_EQ(wheel(MK_CONTROL, 120), 12);
    EXPECT_EQ(wheel(MK_CONTROL, 120), 12);
    EXPECT_EQ(wheel(MK_CONTROL, -120), 11);
    EXPECT_EQ(wheel(MK_CONTROL, -120), 10);
    EXPECT_EQ(wheel(MK_CONTROL, -120), 10);
    EXPECT_EQ(static_cast<int>(page.sedFont->Value()), 10);
    chain.settings.mouseZoomWithCtrlWheel = false;
    EXPECT_EQ(wheel(MK_CONTROL, 120), 10);
    // The sample: three roots, the found words under "Ravlen".
    const TreeModel& tree = page.TreeViewMenuSample->Items();
    ASSERT_EQ(tree.RootCount(), 3);
    EXPECT_EQ(tree.Root(1).Text(), "Ravlen");
    EXPECT_EQ(tree.Root(1).Count(), 3);
}

// A system colour shows by its name with the colour it stands for, the default code as "Default":
// never as a raw code over a black swatch.
TEST_F(OptionsColorsGui, ColourBoxesNameSystemColoursAndPaintTheirRealColour)
{
    StartConfiguration();
    if (m_main == nullptr)
        m_main = &StartMainWindow();
    TfrmOptions& window = RunOptionsCommand(*m_main, {"TfrmOptionsTreeViewMenuColor"});
    std::vector<controls::TLUXColorBoxButton*> boxes;
    auto& menuColors = PageOf<TfrmOptionsTreeViewMenuColor>(window);
    boxes.assign(menuColors.colorBoxes.begin(), menuColors.colorBoxes.end());
    window.SelectPage("TfrmOptionsFilePanelsColors");
    Settle();
    boxes.push_back(PageOf<TfrmOptionsFilePanelsColors>(window).cbBackColor2);
    int systemColours = 0;
    for (controls::TLUXColorBoxButton* box : boxes)
    {
        ASSERT_NE(box, nullptr);
        const uint32_t color = box->Selected();
        const std::string text = box->ColorBox().Text();
        EXPECT_NE(text.substr(0, 1), "$") << box->Name() << " shows " << text;
        if (color == controls::kColorBoxDefault)
        {
            EXPECT_EQ(text, "Default") << box->Name();
        }
        if ((color & 0x80000000) == 0 || !box->IsVisible())
            continue;
        ++systemColours;
        // The swatch, drawn in the box's selection field.
        window.SelectPage(box == boxes.back() ? "TfrmOptionsFilePanelsColors" : "TfrmOptionsTreeViewMenuColor");
        Settle();
        box->ColorBox().Repaint();
        HDC dc = ::GetDC(box->ColorBox().Handle());
        const COLORREF painted = ::GetPixel(dc, 8, box->ColorBox().ClientHeight() / 2);
        ::ReleaseDC(box->ColorBox().Handle(), dc);
        EXPECT_EQ(painted, ColorToRgb(color, kColorWindow)) << box->Name() << " " << text;
    }
    EXPECT_GT(systemColours, 0) << "the fresh configuration's menu colours are system colours";
}

} // namespace
} // namespace options
