#include "fileviews/FileViewSettings.h"
#include "fileviews/QuickSearchFrame.h"
#include "main/hotkeys/HotkeyManager.h"
#include "main/hotkeys/HotkeyWindows.h"
#include "main/hotkeys/MemoryHotkeyFiles.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace fileviews;

class QuickSearchGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        m_manager.SetWindows(&hotkeys::FrameworkHotkeyWindows());
        hotkeys::SetHotMan(&m_manager);
        m_manager.RegisterForm(m_form, "Main");
        m_form.SetClientSize(400, 300);
    }
    void TearDown() override
    {
        hotkeys::SetHotMan(nullptr);
        GuiTestFixture::TearDown();
    }

    hotkeys::test::MemoryHotkeyFiles m_files;
    hotkeys::THotKeyManager m_manager{m_files, "1.0"};
    framework::Form m_form;
};

TEST_F(QuickSearchGui, TheEditIsTheHotKeyManagersQuickSearchAndTheControlsShowTheState)
{
    TfrmQuickSearch& frame = m_form.Add<TfrmQuickSearch>();
    hotkeys::THMForm* form = m_manager.Forms().Find("Main");
    ASSERT_NE(form, nullptr);
    const hotkeys::THMControl* control = form->Controls.FindByControl(&frame.edtSearch());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Name, "Quick Search");
    EXPECT_FALSE(frame.Visible());
    EXPECT_EQ(frame.tglFilter().Caption(), "Filter");
    EXPECT_EQ(frame.OptionButton(qsbDiacritics).Caption(), "Ďï");

    std::vector<std::string> filters;
    frame.Search().OnChangeFilter = [&filters](const std::string& text, TSearchFilterOptions&)
    { filters.push_back(text); };
    m_form.Show();
    frame.Execute(qsFilter, {}, "d");
    EXPECT_TRUE(frame.Visible());
    EXPECT_TRUE(frame.tglFilter().Checked());
    EXPECT_EQ(frame.edtSearch().Text(), "d");
    // Typing in the edit reaches the view through the bar's rules.
    frame.edtSearch().SetText("do");
    EXPECT_EQ(filters.back(), "do");
    // A click on the files button releases it: directories only.
    frame.OptionButton(qsbFiles).Click();
    EXPECT_FALSE(frame.OptionButton(qsbFiles).Down());
    EXPECT_EQ(frame.Search().Options().Items, qsiDirectories);
    // And the last item button can't be released.
    frame.OptionButton(qsbDirectories).Click();
    EXPECT_TRUE(frame.OptionButton(qsbDirectories).Down());

    const framework::Component* edit = &frame.edtSearch();
    m_form.DestroyComponent(frame);
    EXPECT_EQ(form->Controls.FindByControl(edit), nullptr);
}

TEST_F(QuickSearchGui, TheBarReadsEditToggleOptionsInTheirOrderThenClose)
{
    TfrmQuickSearch& frame = m_form.Add<TfrmQuickSearch>();
    m_form.Show();
    frame.Execute(qsSearch, {}, "a");
    ASSERT_TRUE(frame.Visible());
    ASSERT_TRUE(PumpUntil([&] { return frame.Width() == m_form.ClientWidth(); }));
    const auto screenLeft = [](const framework::Control& control) { return control.ClientToScreen({0, 0}).x; };
    // Left to right: the edit, "Filter", the six options from "{" to "D", the close button at the end.
    EXPECT_LT(screenLeft(frame.edtSearch()), screenLeft(frame.tglFilter()));
    EXPECT_LT(screenLeft(frame.tglFilter()), screenLeft(frame.OptionButton(qsbMatchBeginning)));
    for (int i = 1; i < 6; ++i)
        EXPECT_LT(screenLeft(frame.OptionButton(static_cast<TQuickSearchButton>(i - 1))),
                  screenLeft(frame.OptionButton(static_cast<TQuickSearchButton>(i))))
            << i;
    EXPECT_LT(screenLeft(frame.OptionButton(qsbDirectories)), screenLeft(frame.btnCancel()));
    m_form.DestroyComponent(frame);
}

} // namespace
