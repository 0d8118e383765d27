// The command-line confirmation: what OK, Enter and Cancel leave in the caller's values.
#include "controls/ConfirmCommandLine.h"
#include "controls/DialogScript.h"
#include "foundation/RunningPrograms.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace controls
{
namespace
{

using namespace controls::testing_support;

class ConfirmCommandLineGui : public framework::testing_support::GuiTestFixture
{
protected:
    // Runs the dialog over the three values with `act` once it is up; whether it was accepted.
    bool Run(const std::function<void(TfrmConfirmCommandLine&)>& act, bool throughTheService = false)
    {
        DialogScript script;
        script.Then(
            [&]
            {
                TfrmConfirmCommandLine* dialog = OpenForm<TfrmConfirmCommandLine>();
                if (dialog == nullptr)
                    return false;
                act(*dialog);
                return true;
            });
        script.Start();
        const bool accepted =
            throughTheService ? foundation::g_runningProgramsServices.confirmCommandLine(command, parameters, folder)
                              : ShowConfirmCommandLine(command, parameters, folder);
        EXPECT_TRUE(script.Finished());
        return accepted;
    }

    std::string command = "C:\\Tools\\run.exe";
    std::string parameters = "--all \"x y\"";
    std::string folder = "C:\\Work";
};

TEST_F(ConfirmCommandLineGui, OkTakesTheEditedTextsAndCancelLeavesThemAsTheyWere)
{
    EXPECT_FALSE(Run(
        [](TfrmConfirmCommandLine& dialog)
        {
            dialog.lbleCommandLine->SetText("other.exe");
            dialog.lbleParameters->SetText("");
            PostClick(*dialog.btnCancel);
        }));
    EXPECT_EQ(command, "C:\\Tools\\run.exe");
    EXPECT_EQ(parameters, "--all \"x y\"");
    EXPECT_EQ(folder, "C:\\Work");

    EXPECT_TRUE(Run(
        [](TfrmConfirmCommandLine& dialog)
        {
            EXPECT_EQ(dialog.lbleCommandLine->Text(), "C:\\Tools\\run.exe");
            EXPECT_EQ(dialog.lbleParameters->Text(), "--all \"x y\"");
            EXPECT_EQ(dialog.lbleStartPath->Text(), "C:\\Work");
            dialog.lbleCommandLine->SetText("D:\\bin\\other.exe");
            dialog.lbleParameters->SetText("-q");
            dialog.lbleStartPath->SetText("D:\\");
            PostClick(*dialog.btnOK);
        }));
    EXPECT_EQ(command, "D:\\bin\\other.exe");
    EXPECT_EQ(parameters, "-q");
    EXPECT_EQ(folder, "D:\\");
}

TEST_F(ConfirmCommandLineGui, EnterRightAfterOpeningAcceptsTheValuesUnchanged)
{
    EXPECT_TRUE(Run(
        [](TfrmConfirmCommandLine& dialog)
        {
            (void)dialog;
            PostKey(VK_RETURN);
        }));
    EXPECT_EQ(command, "C:\\Tools\\run.exe");
    EXPECT_EQ(parameters, "--all \"x y\"");
    EXPECT_EQ(folder, "C:\\Work");
}

TEST_F(ConfirmCommandLineGui, TheProcessStarterAsksThroughTheInstalledDialog)
{
    InstallConfirmCommandLine();
    ASSERT_TRUE(foundation::g_runningProgramsServices.confirmCommandLine);
    EXPECT_FALSE(Run([](TfrmConfirmCommandLine& dialog) { PostClick(*dialog.btnCancel); }, true));
    foundation::g_runningProgramsServices.confirmCommandLine = {};
}

} // namespace
} // namespace controls
