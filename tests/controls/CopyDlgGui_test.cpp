// The copy/move dialog in a real window: its caption and queue button with the default hot keys, the
// keys and menu items that close it with a queue, the other panel's tab buttons and the selection
// toggle on the target.
#include "config/ConfigKeys.h"
#include "controls/CopyDlg.h"
#include "controls/DialogScript.h"
#include "controls/HotkeysForDialogs.h"
#include "controls/QueueChoice.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace controls
{
namespace
{

using namespace framework;
using namespace testing_support;

class FakeTabs final : public IPanelTabs
{
public:
    int PageCount() const override { return static_cast<int>(tabs.size()); }
    std::string PageCaption(int index) const override { return tabs.at(static_cast<size_t>(index)).caption; }
    bool FileViewVisible(int index) const override { return tabs.at(static_cast<size_t>(index)).visible; }
    std::string CurrentPath(int index) const override { return tabs.at(static_cast<size_t>(index)).path; }
    std::vector<TTabPath> tabs;
};

class CopyDlgGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        framework::testing_support::GuiTestFixture::SetUp();
        CopyDialogQueue().Set(1);
        SetCopyMoveSettings(&settings);
    }
    void TearDown() override
    {
        SetCopyMoveSettings(nullptr);
        SetNotActiveNotebook(nullptr);
        CopyDialogQueue().Set(1);
        framework::testing_support::GuiTestFixture::TearDown();
    }

    int Run(TfrmCopyDlg& form, const std::function<void(TfrmCopyDlg&)>& act)
    {
        DialogScript script;
        script.Then(
            [&]
            {
                if (!IsOpenForm(&form) || !form.edtDst->Focused())
                    return false;
                act(form);
                return true;
            });
        script.Start();
        const int result = form.ShowModal();
        EXPECT_TRUE(script.Finished());
        return result;
    }
    // A key to the focused window with Alt held or not, handled before the call returns.
    static void PressKey(WORD key, bool alt = false)
    {
        BYTE state[256]{};
        ::GetKeyboardState(state);
        state[VK_MENU] = state[VK_LMENU] = alt ? 0x80 : 0;
        ::SetKeyboardState(state);
        ::PostMessageW(::GetFocus(), alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, alt ? 0x20000001 : 1);
        MSG message;
        PumpUntil([&] { return !::PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE); });
        Application::Instance().ProcessMessages();
        state[VK_MENU] = state[VK_LMENU] = 0;
        ::SetKeyboardState(state);
    }

    config::TMainSettings settings;
    DefaultHotkeysInstalled hotkeys;
};

TEST_F(CopyDlgGui, TheCaptionFollowsTheKindAndTheQueueButtonShowsTheDefaultHotKey)
{
    for (const auto kind : {TCopyMoveDlgType::Copy, TCopyMoveDlgType::Move})
    {
        TfrmCopyDlg form(kind, {}, nullptr);
        std::string caption, queueCaption;
        bool optionsShown = true;
        EXPECT_EQ(Run(form,
                      [&](TfrmCopyDlg& f)
                      {
                          caption = f.Caption();
                          queueCaption = f.btnAddToQueue->Caption();
                          optionsShown = ::IsWindowVisible(f.btnOptions->Handle());
                          PostClick(*f.btnOK);
                      }),
                  mrOk);
        EXPECT_EQ(caption, kind == TCopyMoveDlgType::Copy ? "Copy file(s)" : "Move file(s)");
        EXPECT_EQ(form.btnOK->Caption(), "&Start");
        EXPECT_EQ(queueCaption, "A&dd To Queue #1 (F2)");
        EXPECT_FALSE(optionsShown) << "no options frame class";
        EXPECT_EQ(TfrmCopyDlg::GetQueueId(), 0);
    }
}

TEST_F(CopyDlgGui, F2AndTheQueueMenuCloseWithOkAndTheNextDialogOffersTheQueue)
{
    {
        TfrmCopyDlg form;
        EXPECT_EQ(Run(form, [](TfrmCopyDlg&) { PressKey(VK_F2); }), mrOk);
        EXPECT_EQ(TfrmCopyDlg::GetQueueId(), 1);
    }
    {
        TfrmCopyDlg form;
        EXPECT_EQ(Run(form, [](TfrmCopyDlg& f) { f.mnuQueue[3]->Click(); }), mrOk);
        EXPECT_EQ(TfrmCopyDlg::GetQueueId(), 4);
    }
    {
        TfrmCopyDlg form;
        std::string queueCaption;
        EXPECT_EQ(Run(form,
                      [&](TfrmCopyDlg& f)
                      {
                          queueCaption = f.btnAddToQueue->Caption();
                          PostClick(*f.btnOK);
                      }),
                  mrOk);
        EXPECT_EQ(queueCaption, "A&dd To Queue #4 (F2)");
        EXPECT_EQ(TfrmCopyDlg::GetQueueId(), 0) << "Start runs at once whatever was chosen last";
    }
    {
        // A caller that fixes the modal queue keeps it whatever is pressed.
        TfrmCopyDlg form;
        TfrmCopyDlg::SetQueueId(-1);
        EXPECT_EQ(Run(form,
                      [](TfrmCopyDlg& f)
                      {
                          f.cm_AddToQueue({"queueid=3"});
                          f.mnuQueue[2]->Click();
                          f.mnuNewQueue->Click();
                          EXPECT_EQ(f.GetModalResult(), mrNone);
                          PostClick(*f.btnOK);
                      }),
                  mrOk);
        EXPECT_EQ(TfrmCopyDlg::GetQueueId(), -1);
    }
}

TEST_F(CopyDlgGui, TenTabPathsGetButtonsThatDigitKeysPick)
{
    settings.fileOperationsShowCopyTabSelectPanel = true;
    FakeTabs tabs;
    for (int i = 0; i < 11; ++i)
        tabs.tabs.push_back({"tab" + std::to_string(i), "C:\\path" + std::to_string(i) + "\\", true});
    SetNotActiveNotebook([&]() -> IPanelTabs* { return &tabs; });
    TfrmCopyDlg form;
    form.edtDst->SetText("C:\\target\\*.*");
    std::vector<std::string> picked;
    EXPECT_EQ(Run(form,
                  [&](TfrmCopyDlg& f)
                  {
                      EXPECT_EQ(f.TabButtons().size(), 10u);
                      EXPECT_EQ(f.TabButtons().front()->Caption(), "1 - tab0");
                      EXPECT_EQ(f.TabButtons().back()->Caption(), "0 - tab9");
                      // In the edit a digit is typed, with Alt it picks.
                      PressKey('3');
                      picked.push_back(f.edtDst->Text());
                      PressKey('3', true);
                      picked.push_back(f.edtDst->Text());
                      PressKey('0', true);
                      picked.push_back(f.edtDst->Text());
                      // With the focus elsewhere the digit alone picks.
                      f.btnOptions->SetVisible(true);
                      f.btnCancel->SetFocus();
                      PumpUntil([&] { return f.btnCancel->Focused(); });
                      PressKey('9');
                      picked.push_back(f.edtDst->Text());
                      PostClick(*f.btnCancel);
                  }),
              mrCancel);
    ASSERT_EQ(picked.size(), 4u);
    EXPECT_NE(picked[0], "C:\\path2\\");
    EXPECT_EQ(picked[1], "C:\\path2\\");
    EXPECT_EQ(picked[2], "C:\\path9\\");
    EXPECT_EQ(picked[3], "C:\\path8\\");
}

TEST_F(CopyDlgGui, F5StepsTheSelectionThroughTheTargetAndAloneNameStaysAsItIs)
{
    TfrmCopyDlg form;
    form.edtDst->SetText("C:\\dir\\name.txt");
    std::vector<std::pair<int, int>> selections;
    EXPECT_EQ(Run(form,
                  [&](TfrmCopyDlg& f)
                  {
                      selections.emplace_back(f.edtDst->SelStart(), f.edtDst->SelLength());
                      for (int i = 0; i < 5; ++i)
                      {
                          PressKey(VK_F5);
                          selections.emplace_back(f.edtDst->SelStart(), f.edtDst->SelLength());
                      }
                      // Every step of "abc" gives all of it or nothing: the selection stays.
                      f.edtDst->SetText("abc");
                      f.edtDst->SelectAll();
                      PressKey(VK_F6);
                      selections.emplace_back(f.edtDst->SelStart(), f.edtDst->SelLength());
                      PostClick(*f.btnCancel);
                  }),
              mrCancel);
    EXPECT_EQ(selections,
              (std::vector<std::pair<int, int>>{{0, 15}, {7, 4}, {7, 8}, {12, 3}, {0, 6}, {0, 15}, {0, 3}}));
}

} // namespace
} // namespace controls
