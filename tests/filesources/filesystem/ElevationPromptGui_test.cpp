/*
 * Runs the real elevation form for a request from a worker thread while the test thread pumps
 * messages. A hook receives the shown form, records what it displays, clicks the tick box and
 * posts the closing press. The answer that comes back to the worker is then compared with the
 * table.
 */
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
        // The hook captures locals of the test body by reference, so it must not outlive the test.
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
    // The box opens ticked; `clicks` are the user's clicks on it. A refusal holds for all objects only
    // when the user ticked the box himself.
    const struct
    {
        Press press;
        // 0 and 2 clicks both leave the box ticked, yet Cancel gives msmbSkip for 0 and
        // msmbSkipAll for 2, so the final tick alone does not decide a refusal.
        int clicks;
        TMyMsgButton answer;
    } cases[] = {
        {Press::OK, 0, msmbAll},      {Press::OK, 1, msmbOK},         {Press::OK, 2, msmbAll},
        {Press::Cancel, 0, msmbSkip}, {Press::Cancel, 1, msmbSkip},   {Press::Cancel, 2, msmbSkipAll},
        {Press::Close, 0, msmbSkip},  {Press::Close, 2, msmbSkipAll},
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
                // SendMessageW returns after the click is handled, so the box is settled before
                // the press, which is only posted and handled later.
                for (int click = 0; click < c.clicks; ++click)
                    ::SendMessageW(form.chkElevateAll->Handle(), BM_CLICK, 0, 0);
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
        // Messages are pumped until the worker is done, and `answer`, which is not atomic, is read
        // only after the join.
        EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
        worker.join();
        EXPECT_EQ(answer, c.answer) << static_cast<int>(c.press) << " " << c.clicks;
        EXPECT_EQ(shownText, "Access denied.|You need to provide administrator permission\r\nto delete this "
                             "object:\r\nC:\\x");
        EXPECT_TRUE(shieldShown);
        EXPECT_TRUE(tickedAtFirst);
    }
}

} // namespace
} // namespace filesources
