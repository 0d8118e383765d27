// The delete confirmation: its question and caption, Shift+Enter as OK, and the queue it returns.
#include "controls/DeleteDlg.h"
#include "controls/DialogScript.h"
#include "controls/QueueChoice.h"
#include "platform/framework/Application.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace controls
{
namespace
{

using namespace framework;
using namespace testing_support;

// The chosen queue and the thread's keyboard state both outlive a dialog, so SetUp and TearDown
// each put queue 1 back, and TearDown lets go of a Shift that a test left down.
class DeleteDlgGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        framework::testing_support::GuiTestFixture::SetUp();
        ButtonFormQueue().Set(1);
    }
    void TearDown() override
    {
        ReleaseShift();
        ButtonFormQueue().Set(1);
        framework::testing_support::GuiTestFixture::TearDown();
    }

    static void SetShift(bool down)
    {
        // The whole table is read first, so that the other keys keep their state when it is
        // written back. The high bit, 0x80, is what marks a key as down.
        BYTE state[256]{};
        ::GetKeyboardState(state);
        state[VK_SHIFT] = down ? 0x80 : 0;
        state[VK_LSHIFT] = state[VK_SHIFT];
        ::SetKeyboardState(state);
    }
    static void ReleaseShift() { SetShift(false); }

    // Runs ShowDeleteDialog and `act` on the dialog once it is up.
    bool Run(std::string_view message, const std::function<void(TfrmDeleteDlg&)>& act, int32_t& queueId,
             std::string* caption = nullptr, std::string* text = nullptr)
    {
        // The script has to start before ShowDeleteDialog, which does not return until the dialog
        // closes. Its step gives false until the form is open and is then tried again. Caption and
        // text are copied before `act`, which may close the dialog.
        DialogScript script;
        script.Then(
            [&]
            {
                TfrmDeleteDlg* dialog = OpenForm<TfrmDeleteDlg>();
                if (dialog == nullptr)
                    return false;
                if (caption != nullptr)
                    *caption = dialog->Caption();
                if (text != nullptr)
                    *text = dialog->lblMessage->Caption();
                act(*dialog);
                return true;
            });
        script.Start();
        const bool accepted = ShowDeleteDialog(message, {}, queueId);
        EXPECT_TRUE(script.Finished());
        return accepted;
    }
};

TEST_F(DeleteDlgGui, ShowsTheQuestionUnderTheApplicationTitle)
{
    Application::Instance().SetTitle("Ravlen");
    int32_t queueId = -1;
    std::string caption;
    std::string text;
    // queueId starts at -1, so the 0 checked below shows that a cancelled dialog writes it as
    // well.
    EXPECT_FALSE(Run(
        "Delete selected \"a.txt\"?", [](TfrmDeleteDlg& dialog) { PostClick(*dialog.btnCancel); }, queueId, &caption,
        &text));
    EXPECT_EQ(caption, "Ravlen");
    EXPECT_EQ(text, "Delete selected \"a.txt\"?");
    EXPECT_EQ(queueId, 0);
}

TEST_F(DeleteDlgGui, ShiftEnterConfirmsLikeOk)
{
    int32_t queueId = -1;
    EXPECT_TRUE(Run(
        "Delete?",
        [](TfrmDeleteDlg& dialog)
        {
            // From Cancel, where a plain Enter would cancel.
            dialog.btnCancel->SetFocus();
            // A posted WM_KEYDOWN does not change the key state, so Shift is set here, on the
            // thread that will handle the message.
            SetShift(true);
            ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
        },
        queueId));
    EXPECT_EQ(queueId, 0);
}

TEST_F(DeleteDlgGui, TheQueueButtonReturnsItsQueue)
{
    int32_t queueId = -1;
    EXPECT_TRUE(Run(
        "Delete?", [](TfrmDeleteDlg& dialog) { PostClick(*dialog.btnAddToQueue); }, queueId));
    // Queue 1 is the one that SetUp chose.
    EXPECT_EQ(queueId, 1);
}

} // namespace
} // namespace controls
