/*
 * Checks how the stand-alone and modal form classes behave as real windows: which windows a modal
 * dialog disables, which title bar boxes and borders the forms get, and how ShowModal refuses a
 * form it cannot show. The answers are read from Windows itself or from the exception text.
 */
#include "controls/OSForms.h"
#include "platform/framework/Application.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace controls
{
namespace
{

using namespace framework;

class OSFormsGui : public framework::testing_support::GuiTestFixture
{
};

TEST_F(OSFormsGui, AModalDialogOpenedFromASecondWindowLeavesTheMainWindowEnabled)
{
    TAloneForm main;
    main.SetCaption("Main");
    main.Show();
    TAloneForm& viewer = main.Make<TAloneForm>();
    viewer.SetCaption("Viewer");
    viewer.Show();
    // A stand-alone form carries an explicit size limit of 32767 in both directions.
    EXPECT_EQ(viewer.GetConstraints().maxWidth, 32767);
    EXPECT_EQ(viewer.GetConstraints().maxHeight, 32767);

    TModalForm& dialog = viewer.Make<TModalForm>();
    dialog.SetCaption("Find");
    // Both flags start with the opposite of the expected value, so the checks fail if the queued
    // call never runs.
    bool mainEnabled = false;
    bool viewerEnabled = true;
    // Queued beforehand because ShowModal blocks. The call runs while the dialog is up, and
    // setting the modal result there ends it.
    Application::Instance().QueueAsyncCall(
        [&]
        {
            mainEnabled = ::IsWindowEnabled(main.Handle()) != 0;
            viewerEnabled = ::IsWindowEnabled(viewer.Handle()) != 0;
            dialog.SetModalResult(mrOk);
        },
        &dialog);
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_TRUE(mainEnabled);
    EXPECT_FALSE(viewerEnabled);
    EXPECT_TRUE(::IsWindowEnabled(viewer.Handle())) << "enabled again afterwards";
}

// The small modal dialogs close but neither minimise nor maximise, also where they resize; the
// windows that stand alone keep both boxes.
TEST_F(OSFormsGui, ModalFormsHaveNoMinimiseOrMaximiseBoxAndAloneFormsHaveBoth)
{
    constexpr LONG_PTR kBoxes = WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME;
    const auto boxes = [&](framework::Form& form)
    {
        // The style is read only after the form is shown, when its window exists.
        form.Show();
        return ::GetWindowLongPtrW(form.Handle(), GWL_STYLE) & kBoxes;
    };
    TAloneForm alone;
    EXPECT_EQ(boxes(alone), kBoxes);
    TModalForm dialog;
    dialog.SetBorderStyle(BorderStyle::Dialog);
    EXPECT_EQ(boxes(dialog), WS_SYSMENU);
    TModalForm sizable;
    // A modal form has a sizing border unless another border style is set.
    EXPECT_EQ(boxes(sizable), WS_SYSMENU | WS_THICKFRAME);
    TModalForm single;
    single.SetBorderStyle(BorderStyle::Single);
    EXPECT_EQ(boxes(single), WS_SYSMENU);
}

TEST_F(OSFormsGui, ShowModalNamesEveryReasonItCannotShow)
{
    TModalDialog dialog;
    dialog.SetName("frmFind");
    dialog.Show();
    // Together with Show this gives two reasons at once, and the message has to name both.
    dialog.SetEnabled(false);
    try
    {
        dialog.ShowModal();
        ADD_FAILURE() << "a visible, disabled form was shown modally";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_EQ(std::string(error.what()),
                  "TCustomForm.ShowModal for frmFind impossible, because already visible (hint for designer "
                  "forms: set Visible property to false) not enabled");
    }
    // The refused call must not leave the form marked as modal.
    EXPECT_FALSE(dialog.IsModal());
}

} // namespace
} // namespace controls
