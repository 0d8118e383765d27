#include "fileviews/FileViewSettings.h"
#include "fileviews/RenameEditor.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace
{

using fileviews::TEditButtonEx;

class RenameEditorGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        fileviews::SetFileViewSettings(&m_settings);
        m_form.SetClientSize(300, 80);
        // The editor lies in a file list, whose own keys must not see what is typed into it.
        m_list = &m_form.Add<framework::Panel>();
        m_list->SetBounds(0, 0, 300, 80);
        m_list->onKeyDown = [this](framework::Control&, std::uint16_t& key, unsigned)
        { m_events += "list" + std::to_string(key) + ' '; };
        m_editor = &m_list->Add<TEditButtonEx>();
        m_editor->SetAutoSize(false);
        m_editor->SetBounds(10, 10, 200, 24);
        m_editor->onKeyDown = [this](framework::Control&, std::uint16_t& key, unsigned)
        { m_events += "down" + std::to_string(key) + ' '; };
        m_editor->onKeyEscape = [this](TEditButtonEx&) { m_events += "escape "; };
        m_editor->onKeyReturn = [this](TEditButtonEx&) { m_events += "return "; };
        m_editor->onKeyUpDown = [this](TEditButtonEx&, std::uint16_t& key, unsigned shift)
        {
            m_events += "move" + std::to_string(key) + '/' + std::to_string(shift) + ' ';
            key = 0;
        };
        m_editor->onButtonClick = [this](framework::EditButton&) { m_events += "button "; };
        m_form.Show();
        m_editor->Field().SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == m_editor->Field().Handle(); }));
    }
    void TearDown() override
    {
        m_form.Hide();
        fileviews::SetFileViewSettings(nullptr);
        GuiTestFixture::TearDown();
    }
    void Key(WORD key)
    {
        ::PostMessageW(m_editor->Field().Handle(), WM_KEYDOWN, key, 1);
        Drain();
        ::PostMessageW(m_editor->Field().Handle(), WM_KEYUP, key, 0xC0000001);
        Drain();
    }
    void Drain()
    {
        MSG message;
        PumpUntil([&] { return !::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); }, 2);
        framework::Application::Instance().ProcessMessages();
    }

    config::TMainSettings m_settings;
    framework::Form m_form;
    framework::Panel* m_list = nullptr;
    TEditButtonEx* m_editor = nullptr;
    std::string m_events;
};

// The ordinary key event comes first; then each of the five keys raises its own event and goes no
// further, while any other key stays the edit's.
TEST_F(RenameEditorGui, DispatchesItsKeysAfterTheOrdinaryKeyEvent)
{
    m_editor->SetText("name.txt");
    Key(VK_ESCAPE);
    Key(VK_RETURN);
    Key(VK_SELECT);
    Key(VK_UP);
    Key(VK_DOWN);
    EXPECT_EQ(m_events, "down27 escape down13 return down41 return down38 move38/0 down40 move40/0 ");
}

// What the file list around the editor would take (the cursor keys, Space, Insert, Backspace, the
// menu key) stays in the edit and edits there; other keys go on to the list.
TEST_F(RenameEditorGui, EditingKeysStayInTheEdit)
{
    m_editor->SetText("name.txt");
    m_editor->Field().SetSelection(0, 8);
    Key(VK_RIGHT);
    EXPECT_EQ(m_editor->Field().SelStart(), 8);
    EXPECT_EQ(m_editor->Field().SelLength(), 0);
    Key(VK_HOME);
    EXPECT_EQ(m_editor->Field().SelStart(), 0);
    Key(VK_DELETE);
    Key(VK_END);
    Key(VK_BACK);
    Key(VK_SPACE);
    Key(VK_LEFT);
    Key(VK_INSERT);
    Key(VK_NEXT);
    EXPECT_EQ(m_editor->Text(), "ame.tx ");
    EXPECT_EQ(m_events, "down39 down36 down46 down35 down8 down32 down37 down45 down34 ");

    m_events.clear();
    Key(VK_F5);
    EXPECT_EQ(m_events, "down116 list116 ");
}

// The button shows while both the editor and "InplaceRenameButton" want it; a click on it accepts
// without taking the focus from the edit, which would close the editor first.
TEST_F(RenameEditorGui, OkButtonFollowsTheSettingAndLeavesTheFocusInTheEdit)
{
    EXPECT_TRUE(m_editor->ButtonShown());
    EXPECT_FALSE(m_editor->ButtonPart().Visible());
    framework::SpeedButton& button = m_editor->OkButton();
    EXPECT_EQ(button.Width(), m_editor->ClientHeight());

    // The button has no window: the editor's gets the click over it.
    const framework::Point middle =
        button.Parent()->ScreenToClient(button.ClientToScreen({button.Width() / 2, button.Height() / 2}));
    const LPARAM point = MAKELPARAM(middle.x, middle.y);
    ::PostMessageW(button.Parent()->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, point);
    ::PostMessageW(button.Parent()->Handle(), WM_LBUTTONUP, 0, point);
    Drain();
    EXPECT_EQ(m_events, "button ");
    EXPECT_EQ(::GetFocus(), m_editor->Field().Handle());

    m_settings.miscellaneousInplaceRenameButton = false;
    m_editor->UpdateButton();
    EXPECT_FALSE(m_editor->ButtonShown());
    m_settings.miscellaneousInplaceRenameButton = true;
    m_editor->SetButtonVisible(false);
    EXPECT_FALSE(m_editor->ButtonShown());
    m_editor->SetButtonVisible(true);
    EXPECT_TRUE(m_editor->ButtonShown());
}

TEST(RenameEditorGlyph, IsATickOnATransparentSquare)
{
    const framework::Bitmap glyph = fileviews::MakeOkGlyph(16);
    ASSERT_EQ(glyph.Width(), 16);
    const auto alpha = [&](int x, int y) { return glyph.Pixels()[y * 16 + x] >> 24; };
    EXPECT_EQ(alpha(0, 0), 0u);
    EXPECT_EQ(alpha(15, 15), 0u);
    EXPECT_EQ(alpha(6, 12), 255u); // the corner of the tick
    EXPECT_EQ(alpha(12, 1), 0u);
}

} // namespace
