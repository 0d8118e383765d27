// The dialogs and windows of the controls under a complete marked translation, each opened in the
// states that show its texts. Windows join the table below as they are built; those of the main
// window's layer are in tests/main/window/TranslatedMainWindowsGui_test.
#include "config/ConfigKeys.h"
#include "config/Language.h"
#include "controls/CheckSumCalcForm.h"
#include "controls/CheckSumRules.h"
#include "controls/CheckSumVerifyForm.h"
#include "controls/ConfirmCommandLine.h"
#include "controls/CopyDlg.h"
#include "controls/DeleteDlg.h"
#include "controls/DialogScript.h"
#include "controls/FakeOperation.h"
#include "controls/FileOpDlg.h"
#include "controls/FileOpsViewer.h"
#include "controls/FileUnlockForm.h"
#include "controls/LUXProgressBar.h"
#include "controls/MarkedTranslation.h"
#include "controls/MkDirDlg.h"
#include "controls/QueueChoice.h"
#include "digests/MasterKeyDialog.h"
#include "filesources/OperationServices.h"
#include "filesources/OperationsManager.h"
#include "filesources/filesystem/ElevationPrompt.h"
#include "foundation/ResourceStrings.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Grids.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/Translation.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace controls
{
namespace
{

using namespace filesources;
using namespace framework;
using namespace testing_support;
using progress_testing::TFakeOperation;

using namespace translation_testing;

class TranslatedWindowsGui : public MarkedTranslationFixture
{
};

using TFakeCopy = TFakeOperation<TFileSourceCopyOperationStatistics>;

// The progress window of a copy in a sequential queue, with every row, the speed and the time left,
// and its cancel question.
TEST_F(TranslatedWindowsGui, TheProgressWindowAndItsCancelQuestion)
{
    // The operation's description is a catalogue text in the program; file names are data.
    auto owned = std::make_unique<TFakeCopy>(fsoCopy, Marked("Copying"));
    TFakeCopy* copy = owned.get();
    const TOperationHandle handle = OperationsManager().AddOperationToQueue(std::move(owned), 1, false);
    TfrmFileOp* window = TfrmFileOp::FindFor(handle);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            TOperationsManagerItem* item = OperationsManager().GetItemByHandle(handle);
            return item && item->Operation().GetState() == fsosRunning;
        }));
    TFileSourceCopyOperationStatistics statistics;
    statistics.CurrentFileFrom = "1:\\2\\3";
    statistics.CurrentFileTo = "4:\\5\\6";
    statistics.TotalBytes = 1000;
    statistics.DoneBytes = 450;
    statistics.CurrentFileTotalBytes = 100;
    statistics.CurrentFileDoneBytes = 50;
    statistics.TotalFiles = 10;
    statistics.DoneFiles = 4;
    statistics.BytesPerSecond = 100;
    statistics.RemainingTime = 5.0 / 86400.0;
    copy->UpdateStatistics(statistics);
    window->UpdateTimerEvent();
    EXPECT_NE(window->lblEstimated->Caption().find("time remaining"), std::string::npos)
        << window->lblEstimated->Caption();
    EXPECT_EQ(UnmarkedTexts(*window), "");

    DialogScript script;
    std::string question;
    script.OnBox(Marked("Are you sure that you want to cancel this operation?"),
                 [&](TfrmMsg& box)
                 {
                     question = UnmarkedTexts(box);
                     if (Button* no = ButtonOf(box, msmbNo))
                         PostClick(*no);
                 });
    script.Start();
    EXPECT_FALSE(window->CancelOperation());
    EXPECT_TRUE(script.Finished()) << "the question is not in the catalogue";
    EXPECT_EQ(question, "");

    copy->finish = true;
    EXPECT_TRUE(PumpUntil([] { return OperationsManager().GetOperationsCount() == 0; }));
    EXPECT_TRUE(PumpUntil([handle] { return !TfrmFileOp::IsOpenedFor(handle); }));
    // Let the closed window be freed.
    Settle();
}

// The question before a call is repeated with administrator rights.
TEST_F(TranslatedWindowsGui, TheElevationPrompt)
{
    std::string unmarked = "not shown";
    SetElevationPromptShownHook(
        [&](TfrmElevation& form)
        {
            unmarked = UnmarkedTexts(form);
            ::PostMessageW(form.btnCancel->Handle(), BM_CLICK, 0, 0);
        });
    TMyMsgButton answer = msmbNone;
    bool done = false;
    std::thread worker(
        [&]
        {
            answer = ShowElevationForm(Marked("Access denied."), Marked("You need administrator rights"));
            done = true;
        });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    worker.join();
    SetElevationPromptShownHook(nullptr);
    EXPECT_EQ(answer, msmbSkip);
    EXPECT_EQ(unmarked, "");
}

// The make-directory dialog, with the example of the extended syntax.
TEST_F(TranslatedWindowsGui, TheMakeDirectoryDialog)
{
    std::string unmarked = "not shown";
    DialogScript script;
    script.Then(
        [&]
        {
            TfrmMkDir* dialog = OpenForm<TfrmMkDir>();
            if (dialog == nullptr)
                return false;
            dialog->cbMkDir->SetText("1\\2");
            dialog->cbExtended->SetChecked(true);
            dialog->RefreshExample();
            unmarked = UnmarkedTexts(*dialog);
            PostClick(*dialog->btnCancel);
            return true;
        });
    script.Start();
    config::THistoryList history;
    std::string name;
    EXPECT_FALSE(ShowMkDir(history, name));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(unmarked, "");
}

// The question before a deletion, with its queue buttons; the program's name in its caption is no
// text to translate.
TEST_F(TranslatedWindowsGui, TheDeleteQuestion)
{
    const std::string title = Application::Instance().Title();
    Application::Instance().SetTitle(Marked("Ravlen"));
    const std::string unmarked = UnmarkedTextsOfDialog<TfrmDeleteDlg>(
        []
        {
            int32_t queueId = -1;
            EXPECT_FALSE(ShowDeleteDialog(Marked("Delete selected files?"), {}, queueId));
        });
    Application::Instance().SetTitle(title);
    EXPECT_EQ(unmarked, "");
}

// The confirmation of a command line, its parameters and its folder.
TEST_F(TranslatedWindowsGui, TheCommandLineConfirmation)
{
    const std::string unmarked = UnmarkedTextsOfDialog<TfrmConfirmCommandLine>(
        []
        {
            std::string commandLine = "1.2";
            std::string parameters = "3";
            std::string folder = "4:\\";
            EXPECT_FALSE(ShowConfirmCommandLine(commandLine, parameters, folder));
        });
    EXPECT_EQ(unmarked, "");
}

// The program's message box with every button it knows (more than a box shows at once: the rest go
// into its menu).
TEST_F(TranslatedWindowsGui, TheMessageBoxWithEveryButton)
{
    std::vector<TMyMsgButton> buttons;
    for (int button = msmbOK; button < kMsgButtonCount; ++button)
        if (button != msmbNone)
            buttons.push_back(static_cast<TMyMsgButton>(button));
    std::string unmarked = "not shown";
    DialogScript script;
    script.OnBox(Marked("Overwrite?"),
                 [&](TfrmMsg& box)
                 {
                     unmarked = UnmarkedTexts(box);
                     if (Button* cancel = ButtonOf(box, msmbCancel))
                         PostClick(*cancel);
                 });
    script.Start();
    EXPECT_EQ(controls::MsgBox(Marked("Overwrite?"), buttons, msmbOK, msmbCancel), msmbCancel);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(unmarked, "");
}

// The operations viewer with no operation (the texts of its tree's items are not looked at yet).
TEST_F(TranslatedWindowsGui, TheOperationsViewer)
{
    ShowOperationsViewer();
    TfrmViewOperations* viewer = TfrmViewOperations::Instance();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(UnmarkedTexts(*viewer), "");
    viewer->Close();
    EXPECT_TRUE(PumpUntil([] { return TfrmViewOperations::Instance() == nullptr; }));
}

// The copy and the move dialog. No hot keys are installed: the key named on the queue button comes
// from the hot-key file, not from a language.
TEST_F(TranslatedWindowsGui, TheCopyMoveDialog)
{
    config::TMainSettings settings;
    SetCopyMoveSettings(&settings);
    for (const auto kind : {TCopyMoveDlgType::Copy, TCopyMoveDlgType::Move})
    {
        TfrmCopyDlg form(kind, {}, nullptr);
        EXPECT_EQ(UnmarkedTextsOfDialog<TfrmCopyDlg>([&] { EXPECT_EQ(form.ShowModal(), mrCancel); }), "")
            << (kind == TCopyMoveDlgType::Copy ? "copy" : "move");
    }
    SetCopyMoveSettings(nullptr);
}

// The dialogs that calculate and verify checksums, and the window with a verification's result.
TEST_F(TranslatedWindowsGui, TheChecksumWindows)
{
    TCheckSumCalcValues stored;
    SetCheckSumCalcStorage([&] { return stored; }, [&](const TCheckSumCalcValues& values) { stored = values; });
    EXPECT_EQ(UnmarkedTextsOfDialog<TfrmCheckSumCalc>(
                  []
                  {
                      TCalcCheckSumChoice choice;
                      choice.fileName = "1";
                      EXPECT_FALSE(ShowCalcCheckSum(choice));
                  }),
              "")
        << "calculate";
    EXPECT_EQ(UnmarkedTextsOfDialog<TfrmCheckSumCalc>(
                  []
                  {
                      std::string checksum;
                      digests::THashAlgorithm algorithm = digests::THashAlgorithm::HASH_BLAKE3;
                      int32_t queue = 0;
                      EXPECT_FALSE(ShowVerifyCheckSum(checksum, algorithm, queue));
                  }),
              "")
        << "verify";
    SetCheckSumCalcStorage({}, {});
    ButtonFormQueue().Set(1);

    TVerifyChecksumResult result;
    result.Success = {"1"};
    result.Broken = {"2\\3"};
    result.Missing = {"4"};
    result.ReadError = {"5"};
    TfrmCheckSumVerify& form = ShowVerifyCheckSumResult(result);
    EXPECT_EQ(UnmarkedTexts(form), "");
    for (const TVerifyResultLine& line : VerifyResultLines(result))
        EXPECT_TRUE(IsMarkedOrHasNoWords(line.text)) << line.text;
    form.Close();
    EXPECT_TRUE(PumpUntil([&] { return !IsOpenForm(&form); }));
}

// The window that lists the processes holding a file, with its grid's column titles.
TEST_F(TranslatedWindowsGui, TheFileUnlockWindow)
{
    std::string unmarked = "not shown";
    SetFileUnlockShownHook(
        [&](TfrmFileUnlock& form)
        {
            unmarked = UnmarkedTexts(form);
            for (int col = 0; col < form.stgFileHandles->ColCount(); ++col)
                if (!IsMarkedOrHasNoWords(form.stgFileHandles->Cell(col, 0)))
                    unmarked += "column " + std::to_string(col) + ": \"" + form.stgFileHandles->Cell(col, 0) + "\"\n";
            PostClick(*form.btnClose);
        });
    TProcessInfoArray processes(1);
    processes[0].ProcessId = 1;
    processes[0].ExecutablePath = "1:\\2.3";
    ShowFileUnlock(processes);
    SetFileUnlockShownHook({});
    EXPECT_EQ(unmarked, "");
}

// The master-key dialog in both its forms: creating a key and new costs for an older store.
TEST_F(TranslatedWindowsGui, TheMasterKeyDialog)
{
    for (const auto form : {digests::MasterKeyForm::Create, digests::MasterKeyForm::Upgrade})
    {
        EXPECT_EQ(UnmarkedTextsOfDialog<digests::TfrmMasterKey>(
                      [form]
                      {
                          digests::TSecureText password;
                          digests::TMasterKeyCosts costs;
                          EXPECT_FALSE(digests::ShowMasterKeyDialog(form, password, costs));
                      }),
                  "")
            << (form == digests::MasterKeyForm::Create ? "create" : "upgrade");
    }
}

} // namespace
} // namespace controls
