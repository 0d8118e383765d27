/*
 * Drives the real master-key dialog with no user present. A test that runs the dialog queues a
 * function first, then calls Execute, whose message loop runs it: it sets the controls and posts
 * the button clicks. The timing question goes to a scripted handler, which hands out prepared
 * answers and records the text and flags. Afterwards the test checks the returned password, the
 * costs and what was asked.
 */
#include "digests/MasterKeyDialog.h"
#include "platform/framework/Application.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace digests
{
namespace
{

using namespace framework;

class MasterKeyDialogGui : public ::testing::Test
{
protected:
    void SetUp() override { Application::Instance().Initialize(); }

    // Answers the timing test's messages from `answers` and records their flags.
    void Answer(TfrmMasterKey& dialog, std::deque<int> answers)
    {
        m_answers = std::move(answers);
        dialog.onMessage = [this](const std::string& text, unsigned flags)
        {
            m_texts.push_back(text);
            m_flags.push_back(flags);
            // An unplanned question is refused, so it cannot confirm the dialog, and it still adds
            // to the recorded flags that the tests count.
            if (m_answers.empty())
                return IDCANCEL;
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        };
    }
    // Posted, not sent: the click waits in the queue until the calling function has returned, and
    // several clicks arrive in order.
    static void Click(Button* button) { ::PostMessageW(button->Handle(), BM_CLICK, 0, 0); }

    std::deque<int> m_answers;
    std::vector<std::string> m_texts;
    std::vector<unsigned> m_flags;
};

TEST_F(MasterKeyDialogGui, OkIsEnabledOnlyForTwoEqualPasswords)
{
    TfrmMasterKey dialog(MasterKeyForm::Create);
    // Creates the window without running the dialog, which is enough for the edit controls to
    // update the OK button.
    dialog.HandleNeeded();
    EXPECT_FALSE(dialog.btnOK->Enabled());
    dialog.edtPassword->SetText("secret");
    dialog.edtRepeat->SetText("secreT");
    EXPECT_FALSE(dialog.btnOK->Enabled());
    dialog.edtRepeat->SetText("secret");
    EXPECT_TRUE(dialog.btnOK->Enabled());
    // Two empty texts are equal too, yet must not enable OK.
    dialog.edtPassword->SetText("");
    dialog.edtRepeat->SetText("");
    EXPECT_FALSE(dialog.btnOK->Enabled());
}

TEST_F(MasterKeyDialogGui, OkWithoutTestDerivesOnceAndReturnsThePasswordAndCosts)
{
    TfrmMasterKey dialog(MasterKeyForm::Create);
    // The first answer refuses the measured time: the dialog stays open until the second click.
    Answer(dialog, {IDCANCEL, IDOK});
    Application::Instance().QueueAsyncCall(
        [&]
        {
            EXPECT_TRUE(dialog.gbMasterKey->Visible());
            EXPECT_EQ(dialog.seMemory->Value(), 256);
            EXPECT_EQ(dialog.seIterations->Value(), 2);
            EXPECT_EQ(dialog.seParallelism->Value(), 4);
            EXPECT_EQ(dialog.cmbFunction->ItemIndex(), 0);
            dialog.edtPassword->SetText("p\xC3\xA4ss word");
            dialog.edtRepeat->SetText("p\xC3\xA4ss word");
            dialog.cmbFunction->SetItemIndex(1);
            dialog.seMemory->SetValue(64);
            dialog.seIterations->SetValue(3);
            dialog.seParallelism->SetValue(8);
            Click(dialog.btnOK);
            Click(dialog.btnOK);
        },
        &dialog);
    TSecureText password("old");
    TMasterKeyCosts costs;
    ASSERT_TRUE(dialog.Execute(password, costs));
    EXPECT_EQ(password.View(), "p\xC3\xA4ss word");
    // List index 1 stands for Argon2 type 2, not 1. Memory is entered in MiB and returned in KiB:
    // 64 * 1024 = 65536.
    EXPECT_EQ(costs.argon2Type, 2);
    EXPECT_EQ(costs.memoryCost, 65536u);
    EXPECT_EQ(costs.timeCost, 3);
    EXPECT_EQ(costs.parallelism, 8);
    ASSERT_EQ(m_flags.size(), 2u);
    for (size_t i = 0; i < m_flags.size(); ++i)
    {
        EXPECT_EQ(m_flags[i], static_cast<unsigned>(MB_ICONINFORMATION | MB_OKCANCEL)) << i;
        // The measured time differs from run to run, so only the text around the number is
        // compared; rfind at position 0 means "starts with".
        EXPECT_EQ(m_texts[i].rfind("The key transformation took ", 0), 0u) << m_texts[i];
        EXPECT_NE(m_texts[i].find(" seconds."), std::string::npos) << m_texts[i];
    }
}

TEST_F(MasterKeyDialogGui, UpgradeFormAfterATestClosesAtOnceWithAnEmptyPassword)
{
    TfrmMasterKey dialog(MasterKeyForm::Upgrade);
    Answer(dialog, {IDOK});
    Application::Instance().QueueAsyncCall(
        [&]
        {
            // The upgrade form asks for no password: its fields are hidden and OK is enabled from
            // the start.
            EXPECT_FALSE(dialog.gbMasterKey->Visible());
            EXPECT_TRUE(dialog.btnOK->Enabled());
            dialog.seMemory->SetValue(64);
            dialog.seIterations->SetValue(1);
            dialog.seParallelism->SetValue(2);
            Click(dialog.btnTest);
            Click(dialog.btnOK);
        },
        &dialog);
    TSecureText password("old");
    TMasterKeyCosts costs;
    ASSERT_TRUE(dialog.Execute(password, costs));
    EXPECT_TRUE(password.Empty());
    EXPECT_EQ(costs.argon2Type, 0);
    EXPECT_EQ(costs.memoryCost, 65536u);
    EXPECT_EQ(costs.timeCost, 1);
    EXPECT_EQ(costs.parallelism, 2);
    // Only the Test button asked, with an OK button alone.
    ASSERT_EQ(m_flags.size(), 1u);
    EXPECT_EQ(m_flags[0], static_cast<unsigned>(MB_ICONINFORMATION | MB_OK));
}

TEST_F(MasterKeyDialogGui, CancelLeavesTheOutputsAlone)
{
    TfrmMasterKey dialog(MasterKeyForm::Create);
    Application::Instance().QueueAsyncCall(
        [&]
        {
            dialog.edtPassword->SetText("x");
            dialog.edtRepeat->SetText("x");
            Click(dialog.btnCancel);
        },
        &dialog);
    TSecureText password("old");
    TMasterKeyCosts costs;
    // A marker value, to show that cancelling leaves the costs untouched. The password is
    // different: it comes back empty, not as "old".
    costs.memoryCost = 7;
    EXPECT_FALSE(dialog.Execute(password, costs));
    EXPECT_TRUE(password.Empty());
    EXPECT_EQ(costs.memoryCost, 7u);
}

} // namespace
} // namespace digests
