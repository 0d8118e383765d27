// The operation dialogs' base window: its queue button as the default hot keys show it, and the
// buttons, menu items and keys that close it with the queue for the operation.
#include "controls/ButtonForm.h"
#include "controls/DialogScript.h"
#include "controls/HotkeysForDialogs.h"
#include "controls/QueueChoice.h"
#include "filesources/OperationsManager.h"
#include "filesources/TestFileSources.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace controls
{
namespace
{

using namespace framework;
using namespace testing_support;

// The queue choice outlives a single dialog, so the fixture puts it back to 1 before and after
// each test. Otherwise a test that picks queue 4 would change the captions the next one sees.
class ButtonFormGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        framework::testing_support::GuiTestFixture::SetUp();
        ButtonFormQueue().Set(1);
    }
    void TearDown() override
    {
        ButtonFormQueue().Set(1);
        framework::testing_support::GuiTestFixture::TearDown();
    }

    // Shows the dialog modally, runs `act` once it is up and returns the modal result.
    int Run(TfrmButtonForm& form, const std::function<void(TfrmButtonForm&)>& act)
    {
        DialogScript script;
        script.Then(
            [&]
            {
                // Returning false tells the script the step isn't done, so act never touches a
                // form that isn't open yet.
                if (!IsOpenForm(&form))
                    return false;
                act(form);
                return true;
            });
        // The script has to start before ShowModal, which doesn't return until the dialog closes.
        script.Start();
        const int result = form.ShowModal();
        // Shows that act really ran; the modal result alone wouldn't tell that from a dialog that
        // closed early.
        EXPECT_TRUE(script.Finished());
        return result;
    }

    // The "(F2)" in the captions and the F2 key press below both rely on these hot keys. As a
    // member it is set up before SetUp and lasts until after TearDown.
    DefaultHotkeysInstalled hotkeys;
};

TEST_F(ButtonFormGui, TheQueueButtonShowsTheQueueAndTheDefaultHotKey)
{
    TfrmButtonForm form;
    std::string caption;
    EXPECT_EQ(Run(form,
                  [&](TfrmButtonForm& f)
                  {
                      caption = f.btnAddToQueue->Caption();
                      PostClick(*f.btnOK);
                  }),
              mrOk);
    EXPECT_EQ(caption, "A&dd To Queue #1 (F2)");
    EXPECT_EQ(form.btnOK->Caption(), "&OK");
    EXPECT_EQ(form.btnCancel->Caption(), "&Cancel");
    // The button offers queue 1, but OK doesn't take it: the identifier is 0.
    EXPECT_EQ(TfrmButtonForm::GetQueueIdentifier(), 0);
}

TEST_F(ButtonFormGui, F2AndTheMenuCloseWithOkAndTheQueue)
{
    {
        TfrmButtonForm form;
        // The key is posted to the focused control rather than sent, so it is handled by the
        // dialog's message loop after this step has returned. The last argument is a repeat count
        // of one.
        EXPECT_EQ(Run(form, [](TfrmButtonForm&) { ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_F2, 1); }), mrOk);
        EXPECT_EQ(TfrmButtonForm::GetQueueIdentifier(), 1);
    }
    {
        TfrmButtonForm form;
        // The menu items count from zero and the queues from one, so index 3 selects queue 4.
        EXPECT_EQ(Run(form, [](TfrmButtonForm& f) { f.mnuQueue[3]->Click(); }), mrOk);
        EXPECT_EQ(TfrmButtonForm::GetQueueIdentifier(), 4);
    }
    {
        // The next dialog offers the queue chosen last.
        TfrmButtonForm form;
        std::string caption;
        EXPECT_EQ(Run(form,
                      [&](TfrmButtonForm& f)
                      {
                          caption = f.btnAddToQueue->Caption();
                          PostClick(*f.btnAddToQueue);
                      }),
                  mrOk);
        EXPECT_EQ(caption, "A&dd To Queue #4 (F2)");
        EXPECT_EQ(TfrmButtonForm::GetQueueIdentifier(), 4);
    }
    {
        TfrmButtonForm form;
        // Read before the dialog runs, so the expected number can't be affected by the command
        // under test.
        const int32_t expected = filesources::OperationsManager().GetNewQueueIdentifier();
        EXPECT_EQ(Run(form, [](TfrmButtonForm& f) { f.mnuNewQueue->Click(); }), mrOk);
        EXPECT_EQ(TfrmButtonForm::GetQueueIdentifier(), expected);
    }
    {
        TfrmButtonForm form;
        EXPECT_EQ(Run(form, [](TfrmButtonForm& f) { PostClick(*f.btnCancel); }), mrCancel);
    }
}

class TNoBackgroundSource : public filesourcestest::TTestFileSource
{
public:
    filesources::TFileSourceProperties GetProperties() const override { return {filesources::fspNoBackground}; }
};

TEST_F(ButtonFormGui, ASourceWithoutBackgroundOperationsRunsModally)
{
    filesources::IFileSourceRef source(rtl::MakeRef<TNoBackgroundSource>());
    TfrmButtonForm form(source);
    // Starts as true so that the check at the end fails if the lambda never sets it.
    bool queueButtonsShown = true;
    EXPECT_EQ(Run(form,
                  [&](TfrmButtonForm& f)
                  {
                      // Windows reports a control as visible only while its parents are too, so
                      // this must be asked while the dialog is up. After closing, the answer would
                      // be false for any button.
                      queueButtonsShown = ::IsWindowVisible(f.btnAddToQueue->Handle()) ||
                                          ::IsWindowVisible(f.btnCreateSpecialQueue->Handle());
                      // The command does nothing: the dialog stays open for OK.
                      f.cm_AddToQueue({"queueid=3"});
                      // Checked right after the command and before OK is clicked, since OK sets a
                      // result of its own.
                      EXPECT_EQ(f.GetModalResult(), mrNone);
                      PostClick(*f.btnOK);
                  }),
              mrOk);
    EXPECT_FALSE(queueButtonsShown);
    // Here OK gives the modal queue, not the 0 it gives for a form without a source.
    EXPECT_EQ(TfrmButtonForm::GetQueueIdentifier(), filesources::ModalQueueId);
}

} // namespace
} // namespace controls
