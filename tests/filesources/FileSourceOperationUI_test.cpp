/*
 * Checks how an operation's question becomes a message box and how the pressed button becomes a
 * response again. The fixture installs a fake box through SetDialogServices, a setting shared by
 * the whole program, so it is cleared after each test. A test sets the fake's reply fields, calls
 * AskQuestion, then compares the response and what the box was given. The mapping functions are
 * tested directly, without a box.
 */
#include "filesources/FileSourceOperationUI.h"

#include <gtest/gtest.h>

namespace filesources
{
namespace
{

// Plays the user in front of the message box: records what was shown and presses what it is told.
class MessageBoxesUITest : public testing::Test
{
protected:
    void SetUp() override
    {
        TDialogServices services;
        // The lambda captures the fixture itself, so it must not stay installed once the fixture
        // is gone; TearDown replaces it with empty services.
        services.msgBox = [this](const std::string& message, const std::vector<TMyMsgButton>& buttons,
                                 TMyMsgButton buttonDefault, TMyMsgButton buttonEscape,
                                 const TMsgBoxActionHandler& actionHandler)
        {
            shownText = message;
            shownButtons = buttons;
            shownDefault = buttonDefault;
            shownEscape = buttonEscape;
            // An action leaves the question open: the handler runs first, and the box still
            // returns press afterwards as the real answer.
            if (pressCompareFirst && actionHandler)
                actionHandler(msmbCompare);
            return closeWithoutAnswer ? msmbNone : press;
        };
        SetDialogServices(std::move(services));
    }
    void TearDown() override { SetDialogServices({}); }

    std::string shownText;
    std::vector<TMyMsgButton> shownButtons;
    TMyMsgButton shownDefault = msmbOK, shownEscape = msmbOK, press = msmbOK;
    bool closeWithoutAnswer = false, pressCompareFirst = false;
};

TEST_F(MessageBoxesUITest, JoinsMessageAndQuestionAndShowsOneButtonAResponse)
{
    struct Case
    {
        const char* message;
        const char* question;
        const char* shown;
    } const cases[] = {
        {"Cannot copy", "Retry?", "Cannot copy Retry?"},
        {"Cannot copy", "", "Cannot copy"},
        {"", "Retry?", "Retry?"},
    };
    TFileSourceOperationMessageBoxesUI ui;
    for (const Case& c : cases)
    {
        press = msmbSkipAll;
        // The joining space appears only when both parts have text, so an empty message or
        // question leaves no stray blank.
        EXPECT_EQ(ui.AskQuestion(c.message, c.question, RetrySkipAbortResponses(), fsourRetry, fsourAbort, {}),
                  fsourSkipAll);
        EXPECT_EQ(shownText, c.shown);
    }
    EXPECT_EQ(shownButtons, (std::vector<TMyMsgButton>{msmbRetry, msmbSkip, msmbSkipAll, msmbAbort}));
    EXPECT_EQ(shownDefault, msmbRetry);
    EXPECT_EQ(shownEscape, msmbAbort);

    // The buttons here are Yes and No, so the OK default is passed on although no such button is
    // shown.
    ui.AskQuestion("m", "", {fsourYes, fsourNo}, fsourInvalid, fsourNo, {});
    EXPECT_EQ(shownDefault, msmbOK) << "an invalid default makes OK the default button";
}

TEST_F(MessageBoxesUITest, ClosingTheBoxAnswersTheEscapeButtonOrNone)
{
    TFileSourceOperationMessageBoxesUI ui;
    press = msmbAbort; // what the box answers when closed with the escape button Abort among its buttons
    EXPECT_EQ(ui.AskQuestion("m", "", RetrySkipAbortResponses(), fsourRetry, fsourAbort, {}), fsourAbort);
    // Cancel is the escape response but is not offered, so the box reports msmbNone. The result
    // must then be fsourNone, not the escape response.
    closeWithoutAnswer = true;
    EXPECT_EQ(ui.AskQuestion("m", "", {fsourYes, fsourNo}, fsourYes, fsourCancel, {}), fsourNone);
}

TEST_F(MessageBoxesUITest, TheCompareButtonCallsTheActionHandlerAndAnswersNothing)
{
    TFileSourceOperationMessageBoxesUI ui;
    int compared = 0;
    pressCompareFirst = true;
    press = msmbOverwrite;
    EXPECT_EQ(ui.AskQuestion("exists", "", {fsourOverwrite, fsourSkip, fsouaCompare}, fsourOverwrite, fsourSkip,
                             [&](TFileSourceOperationUIAction action)
                             {
                                 EXPECT_EQ(action, fsouaCompare);
                                 ++compared;
                             }),
              fsourOverwrite);
    EXPECT_EQ(compared, 1);
    EXPECT_EQ(shownButtons.back(), msmbCompare);
}

TEST(OperationUIResponsesTest, ButtonsAndResponsesMapBothWays)
{
    EXPECT_EQ(ResponseToButton(fsourInvalid), msmbOK);
    EXPECT_EQ(ResponseToButton(fsourOk), msmbOK);
    EXPECT_EQ(ResponseToButton(fsourNo), msmbNo);
    EXPECT_EQ(ResponseToButton(fsourUnlock), msmbUnlock);
    EXPECT_EQ(ResponseToButton(fsouaCompare), msmbCompare);
    // The loop needs the buttons from msmbOK to msmbUnlock to be consecutive values. Compare
    // cannot lie among them: it maps to fsourInvalid, which maps back to msmbOK.
    for (int button = msmbOK; button <= msmbUnlock; ++button)
        EXPECT_EQ(ResponseToButton(ButtonToResponse(static_cast<TMyMsgButton>(button))), button);
    EXPECT_EQ(ButtonToResponse(msmbCompare), fsourInvalid) << "an action never answers";
    EXPECT_EQ(MsgBoxCaption(msmbOverwriteOlder), "Overwrite All Ol&der");
    EXPECT_EQ(MsgBoxCaption(msmbCompare), "Compare &by content");
}

TEST(OperationUIResponsesTest, WithoutDialogsTheBoxReadsAsClosed)
{
    // Empty services hold no msgBox function, so AskQuestion has to answer without calling one.
    SetDialogServices({});
    TFileSourceOperationMessageBoxesUI ui;
    EXPECT_EQ(ui.AskQuestion("m", "", {fsourYes}, fsourYes, fsourYes, {}), fsourNone);
}

} // namespace
} // namespace filesources
