/*
 * Opens real message boxes, answers them with posted clicks and keys, and compares the button
 * returned. The call that shows a box does not return until the box is answered, so the user's
 * part is queued in a DialogScript first and runs while the box is open. Most behaviour is
 * described by rows of kMsgBoxCases, which one parameterised test plays. The script finds its box
 * by the message text, which is why each row uses its own name as the message, except for the
 * clipboard row.
 */
#include "controls/DialogScript.h"
#include "controls/MsgForm.h"
#include "controls/ShowMsg.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace controls
{
namespace
{

using namespace filesources;
using namespace framework;
using namespace testing_support;

class MsgBoxGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the dialogs are installed before any test asks for
        // a box.
        GuiTestFixture::SetUp();
        InstallDialogs();
    }
};

// False also when the box has no such button, for instance because it went into the Other menu.
// GetFocus reports the focus of the calling thread, so this must run on the thread that owns the
// box.
bool HasFocus(TfrmMsg& box, TMyMsgButton kind)
{
    Button* button = ButtonOf(box, kind);
    return button && ::GetFocus() == button->Handle();
}

// The order matters: places 0 to 8 fill three rows of three, and the test of the arrow keys counts
// on them.
const std::vector<TMyMsgButton> kNine{msmbOverwrite,        msmbOverwriteAll,    msmbOverwriteOlder,
                                      msmbOverwriteSmaller, msmbOverwriteLarger, msmbSkip,
                                      msmbSkipAll,          msmbCancel,          msmbAbort};
// One more than fits. The first eight stay buttons, the ninth place goes to Other, and Abort and
// Ignore move into its menu.
const std::vector<TMyMsgButton> kTen{msmbYes,  msmbNo,      msmbCancel, msmbOverwrite, msmbOverwriteAll,
                                     msmbSkip, msmbSkipAll, msmbRetry,  msmbAbort,     msmbIgnore};

void ExpectRowsOfThree(TfrmMsg& box)
{
    const std::vector<Button*>& buttons = box.buttons;
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const Rect a = buttons[i]->GetBounds();
        // The first button of the same row, which sets the top; i % 3 finds the button of the
        // first row that sets the left edge. For button 7 these are button 6 and button 1.
        const Rect first = buttons[i - i % 3]->GetBounds();
        EXPECT_EQ(a.top, first.top) << i;
        EXPECT_EQ(a.left, buttons[i % 3]->Left()) << i;
        if (i >= 3)
        {
            EXPECT_GE(a.top, buttons[i - 3]->GetBounds().bottom) << i;
        }
        // The content is measured without a width limit, so a button narrower than that would cut
        // its caption.
        EXPECT_GE(a.Width(), buttons[i]->MeasureContent(-1).width) << "caption cut: " << buttons[i]->Caption();
        EXPECT_LE(a.right, box.pnlButtons->Width()) << i;
    }
}

struct MsgBoxCase
{
    const char* name;
    std::vector<TMyMsgButton> buttons;
    TMyMsgButton buttonDefault;
    TMyMsgButton buttonEscape;
    // Posts what the user does; called again until it returns true for each of its steps.
    std::vector<std::function<bool(TfrmMsg&)>> steps;
    TMyMsgButton expected;
    // The default lets rows that do not involve Compare leave the count out.
    int compareCalls = 0;
};

// Posts the click, so it is handled by the box's own message loop after the step has returned. The
// kind must be a button on the box, not a menu item, as the result of ButtonOf is dereferenced
// unchecked.
std::function<bool(TfrmMsg&)> Click(TMyMsgButton kind)
{
    return [kind](TfrmMsg& box)
    {
        PostClick(*ButtonOf(box, kind));
        return true;
    };
}

// Done as soon as the key is posted, not when it has taken effect; a FocusIs step after it does
// the waiting.
std::function<bool(TfrmMsg&)> Key(WORD key, bool ctrl = false)
{
    return [key, ctrl](TfrmMsg&)
    {
        PostKey(key, ctrl);
        return true;
    };
}

// Both a check and a wait: the step is repeated until the focus has arrived, which keeps the next
// key from going to the wrong button.
std::function<bool(TfrmMsg&)> FocusIs(TMyMsgButton kind)
{
    return [kind](TfrmMsg& box) { return HasFocus(box, kind); };
}

std::function<bool(TfrmMsg&)> Close()
{
    return [](TfrmMsg& box)
    {
        ::PostMessageW(box.Handle(), WM_CLOSE, 0, 0);
        return true;
    };
}

// The ampersand, which captions use to mark an access key, has to reach the clipboard as a plain
// character.
const std::string kClipboardMessage = "Copy 3 files & folders?";

const MsgBoxCase kMsgBoxCases[] = {
    {"NineButtonsMakeThreeRowsOfThree",
     kNine,
     msmbNone,
     msmbNone,
     {[](TfrmMsg& box)
      {
          EXPECT_EQ(box.buttons.size(), 9u);
          EXPECT_EQ(box.btnOther, nullptr);
          EXPECT_TRUE(box.mnuOther->Items().Items().empty());
          ExpectRowsOfThree(box);
          return true;
      },
      Click(msmbSkip)},
     msmbSkip},
    {"TenButtonsPutTheLastTwoIntoTheOtherMenu",
     kTen,
     msmbNone,
     msmbNone,
     {[](TfrmMsg& box)
      {
          // Eight of the ten plus the Other button make nine, so the grid of three rows is still
          // full.
          EXPECT_EQ(box.buttons.size(), 9u);
          EXPECT_NE(box.btnOther, nullptr);
          EXPECT_EQ(box.buttons.back(), box.btnOther);
          EXPECT_EQ(box.btnOther->Caption(), "Ot&her");
          ExpectRowsOfThree(box);
          const auto& items = box.mnuOther->Items().Items();
          EXPECT_EQ(items.size(), 2u);
          EXPECT_EQ(items[0]->Caption(), MsgBoxCaptions[msmbAbort]);
          EXPECT_EQ(items[1]->Caption(), MsgBoxCaptions[msmbIgnore]);
          EXPECT_EQ(items[1]->Tag(), 9) << "a menu item carries the tag of the button it stands for";
          EXPECT_EQ(ButtonOf(box, msmbAbort), nullptr);
          // Called directly, since the menu is not open; choosing the item has to close the box
          // with Ignore.
          items[1]->Click();
          return true;
      }},
     msmbIgnore},
    {"EnterAnswersTheDefaultWhichComesFirstInTheTabOrder",
     {msmbYes, msmbNo, msmbCancel},
     msmbNo,
     msmbCancel,
     {[](TfrmMsg& box)
      {
          // The tab order is rotated to begin at the default: No, Cancel, Yes. The positions on
          // the box are not, as the check on buttons.front() shows.
          EXPECT_EQ(box.TabSequence().front(), ButtonOf(box, msmbNo));
          EXPECT_EQ(box.TabSequence().back(), ButtonOf(box, msmbYes));
          EXPECT_EQ(box.buttons.front(), ButtonOf(box, msmbYes)) << "laid out in the order given";
          return true;
      },
      FocusIs(msmbNo), Key(VK_RETURN)},
     msmbNo},
    {"TabFollowsTheRotatedOrder",
     {msmbYes, msmbNo, msmbCancel},
     msmbNo,
     msmbNone,
     {FocusIs(msmbNo), Key(VK_TAB), FocusIs(msmbCancel), Key(VK_TAB), FocusIs(msmbYes), Key(VK_RETURN)},
     msmbYes},
    {"EscapeGivesTheEscapeButton", {msmbYes, msmbNo, msmbCancel}, msmbYes, msmbCancel, {Key(VK_ESCAPE)}, msmbCancel},
    {"TheCloseBoxGivesTheEscapeButton", {msmbYes, msmbNo, msmbCancel}, msmbYes, msmbCancel, {Close()}, msmbCancel},
    {"WithoutAnEscapeButtonEscapeIsIgnoredAndTheCloseBoxAnswersNone",
     {msmbRetry, msmbAbort},
     msmbRetry,
     msmbNone,
     {Key(VK_ESCAPE),
      [](TfrmMsg& box)
      {
          // Escape must have left the box open with no button recorded; the Close step that
          // follows then ends it with msmbNone.
          EXPECT_TRUE(box.IsModal());
          EXPECT_EQ(box.clickedIndex, -1);
          return true;
      },
      Close()},
     msmbNone},
    {"AnEscapeButtonInTheMenuGivesNoEscapeAnswer", kTen, msmbYes, msmbIgnore, {Key(VK_ESCAPE), Close()}, msmbNone},
    {"CompareCallsTheHandlerAndTheBoxStaysOpen",
     {msmbOverwrite, msmbSkip, msmbCompare},
     msmbOverwrite,
     msmbSkip,
     {Click(msmbCompare),
      [](TfrmMsg& box)
      {
          // The click was handled once the box has its focus back on a button.
          EXPECT_TRUE(box.IsModal());
          return true;
      },
      Click(msmbOverwrite)},
     msmbOverwrite,
     1},
    {"DownAndUpMoveThreePlaces",
     kNine,
     msmbNone,
     msmbNone,
     {[](TfrmMsg& box)
      {
          // Starts at place 1. Down leads to 4 and then to 7; a third Down would be place 10, past
          // the last one, so the focus stays and Up returns to 4.
          ButtonOf(box, msmbOverwriteAll)->SetFocus();
          return true;
      },
      FocusIs(msmbOverwriteAll), Key(VK_DOWN), FocusIs(msmbOverwriteLarger), Key(VK_DOWN), FocusIs(msmbCancel),
      Key(VK_DOWN), Key(VK_UP), FocusIs(msmbOverwriteLarger), Key(VK_RETURN)},
     msmbOverwriteLarger},
    {"CtrlCCopiesTheCaptionAndTheText",
     {msmbOK},
     msmbOK,
     msmbOK,
     {Key('C', true),
      [](TfrmMsg&)
      {
          // Ctrl is let go before the Return that follows, which would otherwise arrive as
          // Ctrl+Return.
          ReleaseCtrl();
          // False until the copy has arrived, so the step is repeated. The expected text is the
          // caption, a line of seven dashes, an empty line and the message.
          return ClipboardText() == "Velmora\r\n-------\r\n\r\n" + kClipboardMessage;
      },
      Key(VK_RETURN)},
     msmbOK},
};

class MsgBoxGuiCases
    : public MsgBoxGui
    , public ::testing::WithParamInterface<MsgBoxCase>
{
};

TEST_P(MsgBoxGuiCases, AnswersTheButtonThatWasPressed)
{
    const MsgBoxCase& c = GetParam();
    // A known text replaces whatever an earlier test copied, so a stale clipboard cannot satisfy
    // the clipboard row.
    SetClipboardText("before");
    const std::string message = c.name == std::string("CtrlCCopiesTheCaptionAndTheText") ? kClipboardMessage : c.name;
    DialogScript script;
    // Each step becomes one entry of the script and looks the box up anew. Until the box is open
    // the lookup gives null and the entry is tried again. Message and step are captured by value,
    // so the entries do not depend on the loop variable.
    for (const auto& step : c.steps)
        script.Then(
            [message, step]
            {
                TfrmMsg* box = OpenForm<TfrmMsg>([&](TfrmMsg& form) { return form.lblMsg->Caption() == message; });
                return box && step(*box);
            });
    // Has to come before MsgBox, which blocks until the script has answered the box.
    script.Start();
    int compareCalls = 0;
    // The handler is expected for Compare alone, and the call goes on after it; the answer is the
    // button that finally closes the box.
    const TMyMsgButton answer = controls::MsgBox(message, c.buttons, c.buttonDefault, c.buttonEscape,
                                                 [&](TMyMsgButton button)
                                                 {
                                                     EXPECT_EQ(button, msmbCompare);
                                                     ++compareCalls;
                                                 });
    // Catches a box that closed too early, with steps left over, even if its answer happens to be
    // right.
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(compareCalls, c.compareCalls);
}

// A message box is a dialog: a close box, no minimise or maximise box, no sizing frame.
TEST_F(MsgBoxGui, TheBoxHasACloseBoxAndNoMinimiseOrMaximiseBox)
{
    const std::string message = "Delete the file?";
    LONG_PTR style = 0;
    DialogScript script;
    script.OnBox(message,
                 [&](TfrmMsg& box)
                 {
                     // Read while the box is open, because its handle is no longer valid after the
                     // answer.
                     style = ::GetWindowLongPtrW(box.Handle(), GWL_STYLE);
                     PostClick(*ButtonOf(box, msmbNo));
                 });
    script.Start();
    EXPECT_FALSE(MsgYesNo(message));
    EXPECT_TRUE(script.Finished());
    // The mask keeps the four bits of interest, and only WS_SYSMENU, which brings the close box,
    // may remain set.
    EXPECT_EQ(style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), WS_SYSMENU) << std::hex << style;
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, MsgBoxGuiCases, ::testing::ValuesIn(kMsgBoxCases),
                         [](const ::testing::TestParamInfo<MsgBoxCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace controls
