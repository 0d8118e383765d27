/*
 * Checks which error codes call for elevation, how a prompt's answer becomes a permission and is
 * remembered, and the order in which the directories of a path are listed. The fixture's tests
 * share a process-wide elevated flag and prompt plus a per-thread state, where 0 asks, 1 allows
 * and 2 refuses without asking. Each test therefore begins from known values and puts them back at
 * its end.
 */
#include "filesources/OperationServices.h"
#include "filesources/filesystem/ElevationPolicy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace filesources
{
namespace
{

// Restores the process-wide and per-thread state that a test changes.
class ElevationPolicyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Even code 5 does not qualify while the process counts as elevated, so the tests start
        // unelevated.
        SetIsElevated(false);
        ElevationState() = 0;
    }
    void TearDown() override
    {
        // The installed prompt captures the fixture's `this`, so it must go before the fixture is
        // destroyed.
        SetElevationPrompt(nullptr);
        SetIsElevated(true);
        ElevationState() = 0;
    }

    // A prompt that answers `answer` and counts its questions.
    void Answer(TMyMsgButton answer)
    {
        SetElevationPrompt(
            [this, answer](const std::string& title, const std::string& text)
            {
                ++m_prompts;
                m_title = title;
                m_text = text;
                return answer;
            });
    }

    int m_prompts = 0;
    std::string m_title;
    std::string m_text;
};

TEST_F(ElevationPolicyTest, OnlyRightsErrorsOfAnUnelevatedProcessQualify)
{
    for (const uint32_t code : {5u, 1300u, 1307u, 1314u})
        EXPECT_TRUE(ElevationRequired(code)) << code;
    // 1301 lies between the accepted 1300 and 1307, which shows that the codes are single values
    // and not a range.
    for (const uint32_t code : {0u, 2u, 3u, 32u, 1301u})
        EXPECT_FALSE(ElevationRequired(code)) << code;
    SetIsElevated(true);
    EXPECT_FALSE(ElevationRequired(5));
}

TEST_F(ElevationPolicyTest, PromptAnswersAndTheirMemory)
{
    struct Case
    {
        TMyMsgButton answer;
        bool allowed;
        int32_t stateAfter;
    };
    const Case cases[] = {
        {msmbOK, true, 0}, {msmbSkip, false, 0}, {msmbAll, true, 1}, {msmbSkipAll, false, 2}, {msmbNone, false, 0},
    };
    for (const Case& c : cases)
    {
        // msmbAll and msmbSkipAll leave a state that would silence the prompt in the next row.
        ElevationState() = 0;
        m_prompts = 0;
        Answer(c.answer);
        EXPECT_EQ(RequestElevation(rselevationrequireddelete, "C:\\x", "Access is denied."), c.allowed) << c.answer;
        EXPECT_EQ(ElevationState(), c.stateAfter) << c.answer;
        // A remembered answer holds without asking again.
        EXPECT_EQ(RequestElevation(rselevationrequireddelete, "C:\\y", "Access is denied."),
                  c.stateAfter == 1 || (c.stateAfter == 0 && c.allowed))
            << c.answer;
        // With msmbSkipAll the first request asks and stores 2, the second is refused from memory,
        // so one prompt is counted. With msmbSkip the state stays 0 and both requests ask.
        EXPECT_EQ(m_prompts, c.stateAfter == 0 ? 2 : 1) << c.answer;
    }
}

TEST_F(ElevationPolicyTest, PromptShowsTheErrorAsTitleAndTheObject)
{
    Answer(msmbSkip);
    RequestElevation(rselevationrequiredopen, "C:\\secret.txt", "Access is denied.");
    EXPECT_EQ(m_title, "Access is denied.");
    EXPECT_EQ(m_text, "You need to provide administrator permission\r\nto open this object:\r\nC:\\secret.txt");
}

TEST_F(ElevationPolicyTest, WithoutPromptNothingIsAllowedAndStrangeStatesAsk)
{
    // No prompt is installed yet, so the request is refused.
    EXPECT_FALSE(RequestElevation(rselevationrequiredcopy, "C:\\x", ""));
    Answer(msmbOK);
    // 7 is none of the known states and must lead to a question, not to a silent permission.
    ElevationState() = 7;
    EXPECT_TRUE(RequestElevation(rselevationrequiredcopy, "C:\\x", ""));
    EXPECT_EQ(m_prompts, 1);
}

TEST_F(ElevationPolicyTest, SwapCarriesAnswersOfOneWindow)
{
    int32_t windowState = 1;
    // The first swap puts the window's 1 in force and parks the thread's 0 in `windowState`; the
    // second undoes both.
    SwapElevationState(windowState);
    EXPECT_EQ(ElevationState(), 1);
    EXPECT_EQ(windowState, 0);
    SwapElevationState(windowState);
    EXPECT_EQ(ElevationState(), 0);
    EXPECT_EQ(windowState, 1);
}

TEST(ForceDirectoriesSteps, FromTheDriveOrTheShareDown)
{
    using Steps = std::vector<std::string>;
    EXPECT_EQ(ForceDirectoriesSteps("C:\\a\\b"), (Steps{"C:", "C:\\a", "C:\\a\\b"}));
    // A trailing backslash adds no step.
    EXPECT_EQ(ForceDirectoriesSteps("C:\\a\\b\\"), (Steps{"C:", "C:\\a", "C:\\a\\b"}));
    // The share is the first step, and a server without a share yields no steps at all.
    EXPECT_EQ(ForceDirectoriesSteps("\\\\server\\share\\one\\two"),
              (Steps{"\\\\server\\share", "\\\\server\\share\\one", "\\\\server\\share\\one\\two"}));
    EXPECT_EQ(ForceDirectoriesSteps("\\top\\sub"), (Steps{"\\top", "\\top\\sub"}));
    EXPECT_EQ(ForceDirectoriesSteps("\\\\server"), Steps{});
    EXPECT_EQ(ForceDirectoriesSteps(""), Steps{});
}

} // namespace
} // namespace filesources
