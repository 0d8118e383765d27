#include "filesources/filesystem/ElevationPrompt.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace filesources
{
namespace
{

class ElevationPromptGui : public framework::testing_support::GuiTestFixture
{
protected:
    void TearDown() override
    {
        SetElevationPromptShownHook(nullptr);
        GuiTestFixture::TearDown();
    }
};

TEST_F(ElevationPromptGui, AnswersByButtonAndTickBoxFromAWorkerThread)
{
    enum class Press
    {
        OK,
        Cancel,
        Close,
    };
    const struct
    {
        Press press;
        bool ticked;
        TMyMsgButton answer;
    } cases[] = {
        {Press::OK, true, msmbAll},       {Press::OK, false, msmbOK},      {Press::Cancel, true, msmbSkipAll},
        {Press::Cancel, false, msmbSkip}, {Press::Close, false, msmbSkip}, {Press::Close, true, msmbSkipAll},
    };
    for (const auto& c : cases)
    {
        std::string shownText;
        bool shieldShown = false;
        bool tickedAtFirst = false;
        SetElevationPromptShownHook(
            [&](TfrmElevation& form)
            {
                shownText = form.Caption() + "|" + form.lblText->Caption();
                shieldShown = form.imgShield->Width() > 0;
                tickedAtFirst = form.chkElevateAll->Checked();
                form.chkElevateAll->SetChecked(c.ticked);
                if (c.press == Press::Close)
                    ::PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
                else
                    ::PostMessageW((c.press == Press::OK ? form.btnOK : form.btnCancel)->Handle(), BM_CLICK, 0, 0);
            });
        std::atomic<bool> done{false};
        TMyMsgButton answer = msmbNone;
        std::thread worker(
            [&]
            {
                answer = ShowElevationForm("Access denied.", "You need to provide administrator permission\r\nto "
                                                             "delete this object:\r\nC:\\x");
                done = true;
            });
        EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
        worker.join();
        EXPECT_EQ(answer, c.answer) << static_cast<int>(c.press) << c.ticked;
        EXPECT_EQ(shownText, "Access denied.|You need to provide administrator permission\r\nto delete this "
                             "object:\r\nC:\\x");
        EXPECT_TRUE(shieldShown);
        EXPECT_TRUE(tickedAtFirst);
    }
}

} // namespace
} // namespace filesources
