// The viewer window's commands run by name and by their actions: the modes and check marks they
// leave, the encoding menu, the font step, go-to-line, automatic reload, the code panel and its size
// limit, the find dialog's rules and the text search through it, and the print margins.
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "config/Histories.h"
#include "controls/DialogScript.h"
#include "editor/manager/HighlighterManager.h"
#include "editor/search/EditSearchReplace.h"
#include "foundation/TestFolder.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/editor/SynEdit.h"
#include "viewer/FindViewDialog.h"
#include "viewer/PrintSetupDialog.h"
#include "viewer/ViewerSearchProgress.h"
#include "viewer/ViewerWindow.h"
#include "viewer/ViewerWindowGuiFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace viewer
{
namespace
{

using controls::testing_support::DialogScript;
using controls::testing_support::FindButton;
using controls::testing_support::OpenForm;
using controls::testing_support::PostClick;
using ::testing_support::WriteFileBytes;

// The histories, the first-search flag and the dialogs' hooks are shared by the whole program, not
// owned by a window. The fixture therefore sets them before each test and takes back the histories
// and the dialogs afterwards.
class ViewerWindowCommandsGui : public testing_support::ViewerWindowGuiFixture
{
protected:
    void SetUp() override
    {
        ViewerWindowGuiFixture::SetUp();
        // The viewer keeps working on this fixture's own member, so a test can fill the history
        // beforehand and read it after a search. TearDown must withdraw it before the fixture is
        // gone.
        SetViewerHistories(&histories);
        // A finished search clears this flag, and find-next then no longer asks for a text.
        // Setting it here keeps a test independent of the ones run before it.
        editor::search::FirstTextSearch = true;
        controls::InstallDialogs();
    }
    void TearDown() override
    {
        controls::RemoveDialogs();
        SetViewerHistories(nullptr);
        ViewerWindowGuiFixture::TearDown();
    }
    TfrmViewer& Open(const std::vector<std::string>& files)
    {
        TViewerWindow& window = ShowViewer(files, 0);
        Settle();
        return window.Viewer();
    }
    // Expects success, so commands that are meant to be refused are run through ExecuteCommand
    // directly.
    static void Run(TfrmViewer& viewer, const char* command, commands::TCommandParams params = {})
    {
        EXPECT_EQ(viewer.Commands().ExecuteCommand(command, params), commands::cerSuccess) << command;
        Settle();
    }
    // Counts each entry of the menu, "Auto-detect" included.
    static int EnabledEncodings(TfrmViewer& viewer)
    {
        int enabled = 0;
        for (framework::MenuItem* item : viewer.MenuItem("miEncoding")->Items())
            enabled += item->Enabled() ? 1 : 0;
        return enabled;
    }
    // Types `text` into the find dialog, sets its boxes and presses Find.
    static void AnswerFind(DialogScript& script, std::string text, std::function<void(TfrmFindView&)> boxes = {})
    {
        // The step runs after this function has returned, so the text and the function are
        // captured by value. It answers false as long as the dialog is not open yet.
        script.Then(
            [text, boxes]
            {
                TfrmFindView* dialog = OpenForm<TfrmFindView>();
                if (!dialog)
                    return false;
                dialog->cbDataToFind->SetText(text);
                // The boxes are set last, after the text and before the click, so a test has the
                // final say on what the dialog holds when Find is pressed.
                if (boxes)
                    boxes(*dialog);
                PostClick(*dialog->btnFind);
                return true;
            });
    }
    static void AnswerBox(DialogScript& script, const std::string& message)
    {
        script.OnBox(message, [](controls::TfrmMsg& box)
                     { PostClick(*controls::testing_support::ButtonOf(box, filesources::msmbOK)); });
    }
    // Every line ends with a line break, the last one too. An editor that counts what follows the
    // last break thus shows one line more than `count`.
    static std::string Lines(int count)
    {
        std::string text;
        for (int i = 1; i <= count; ++i)
            text += "line " + std::to_string(i) + "\r\n";
        return text;
    }

    config::THistories histories;
};

TEST_F(ViewerWindowCommandsGui, TheViewCommandsSetTheModeAndTheirCheckMarks)
{
    TfrmViewer& viewer = Open({Write("a.txt", "alpha beta\n")});
    struct Case
    {
        const char* command;
        TViewerControlMode mode;
        const char* item;
    };
    // "cm_showasbin" is in lower case on purpose of the lookup: a command is found whatever the
    // case of its name.
    for (const Case c : {Case{"cm_ShowAsHex", TViewerControlMode::vcmHex, "miHex"},
                         Case{"cm_showasbin", TViewerControlMode::vcmBin, "miBin"},
                         Case{"cm_ShowAsDec", TViewerControlMode::vcmDec, "miDec"},
                         Case{"cm_ShowAsBook", TViewerControlMode::vcmBook, "miLookBook"},
                         Case{"cm_ShowAsText", TViewerControlMode::vcmText, "miText"}})
    {
        SCOPED_TRACE(c.command);
        Run(viewer, c.command);
        EXPECT_EQ(viewer.ViewerControl->Mode(), c.mode);
        EXPECT_TRUE(viewer.MenuItem(c.item)->Checked());
        // The popup's handler decides which entries show, so it is called here as opening the menu
        // would. The formatted copy is offered for the hexadecimal and decimal dumps only.
        viewer.pmEditMenu->onPopup(*viewer.pmEditMenu);
        EXPECT_EQ(viewer.MenuItem("pmiCopyFormatted")->Visible(),
                  c.mode == TViewerControlMode::vcmHex || c.mode == TViewerControlMode::vcmDec);
    }

    // Wrapping is a setting: the text mode follows it, and a dump mode keeps its own.
    Run(viewer, "cm_WrapText");
    EXPECT_TRUE(settings.viewerWrapText);
    EXPECT_TRUE(viewer.Action("actWrapText")->Checked());
    // The command flips the setting and the shown mode together; the second run must bring both
    // back.
    EXPECT_EQ(viewer.ViewerControl->Mode(), TViewerControlMode::vcmWrap);
    Run(viewer, "cm_WrapText");
    EXPECT_FALSE(settings.viewerWrapText);
    EXPECT_EQ(viewer.ViewerControl->Mode(), TViewerControlMode::vcmText);
    // A dump mode has no wrapping to change.
    Run(viewer, "cm_ShowAsHex");
    EXPECT_FALSE(viewer.Action("actWrapText")->Enabled());
    Run(viewer, "cm_ShowAsWrapText");
    // Unlike cm_WrapText, this command also works from a dump mode: it leaves the dump and turns
    // the setting on.
    EXPECT_TRUE(settings.viewerWrapText);
    EXPECT_EQ(viewer.ViewerControl->Mode(), TViewerControlMode::vcmWrap);

    Run(viewer, "cm_ShowCaret");
    EXPECT_TRUE(settings.viewerShowCaret);
    EXPECT_TRUE(viewer.ViewerControl->ShowCaret());
    EXPECT_TRUE(viewer.Action("actShowCaret")->Checked());

    // The action handler maps its name to the command's, whatever the case: actScreenShotDelay3Sec
    // runs cm_ScreenshotDelay3sec.
    viewer.Action("actScreenShotDelay3Sec")->Execute();
    EXPECT_TRUE(viewer.TimerScreenshot->Enabled());
    EXPECT_EQ(viewer.TimerScreenshot->Interval(), 3000u);
    // The test only looks at the timer's state. Left running, it could fire three seconds later in
    // the middle of other checks.
    viewer.TimerScreenshot->SetEnabled(false);

    // Printing is a printing plug-in's: without one both commands do nothing.
    bool printed = false;
    // The callback is set only to notice a call; the flag has to stay false.
    viewer.onPluginPrint = [&](const std::string&, const foundation::TRect&) { printed = true; };
    for (const char* command : {"cm_Print", "cm_PrintSetup"})
        EXPECT_NE(viewer.Commands().ExecuteCommand(command, {}), commands::cerSuccess);
    // The methods are also called directly, past the command lookup, to show that they do nothing
    // on their own either.
    viewer.cm_Print({});
    viewer.cm_PrintSetup({});
    EXPECT_FALSE(printed);
    EXPECT_FALSE(OpenForm<TfrmPrintSetup>());
    EXPECT_FALSE(viewer.Action("actPrint")->Visible());
}

TEST_F(ViewerWindowCommandsGui, TheEncodingMenuAndItsEnabledSetsPerPanel)
{
    // The byte order mark FF FE, then "hi" in UTF-16LE. The length is given because the text holds
    // zero bytes, at which a plain literal would end.
    const std::string text = Write("u16.txt", std::string("\xFF\xFEh\0i\0", 6));
    TfrmViewer& viewer = Open({text});
    std::vector<std::string> captions;
    for (framework::MenuItem* item : viewer.MenuItem("miEncoding")->Items())
        captions.push_back(item->Caption());
    ASSERT_EQ(captions.size(), 34u);
    EXPECT_EQ(captions.front(), "Auto-detect");
    EXPECT_EQ(captions.back(), "UTF-32BE");
    EXPECT_EQ(EnabledEncodings(viewer), 34);

    Run(viewer, "cm_ChangeEncoding", {"UTF-16LE"});
    EXPECT_EQ(viewer.ViewerControl->Encoding(), TViewerEncoding::veUtf16le);
    EXPECT_EQ(viewer.Status->Panels()[3].text, "Encoding: UTF-16LE");
    // An unknown name still counts as success for Run; it just leaves the encoding as it was.
    Run(viewer, "cm_ChangeEncoding", {"No such encoding"});
    EXPECT_EQ(viewer.ViewerControl->Encoding(), TViewerEncoding::veUtf16le);

    // The code panel converts the bytes it read, in the encodings it can take.
    Run(viewer, "cm_ShowCode");
    ASSERT_EQ(viewer.ShownPanel(), TViewerPanel::Code);
    // Five of the 34 entries are disabled for the code panel; the loop checks two of them by
    // caption.
    EXPECT_EQ(EnabledEncodings(viewer), 29);
    for (framework::MenuItem* item : viewer.MenuItem("miEncoding")->Items())
    {
        if (item->Caption() == "UTF-32LE" || item->Caption() == "Auto-detect")
        {
            EXPECT_FALSE(item->Enabled()) << item->Caption();
        }
    }
    // The byte order mark is not part of the shown text.
    EXPECT_EQ(viewer.SynEdit->Text(), "hi");
    Run(viewer, "cm_ChangeEncoding", {"UTF-8"});
    // Read as UTF-8, all six bytes stay in the line, the mark and the zero bytes included.
    EXPECT_EQ(viewer.SynEdit->Lines().Get(0).size(), 6u);
    Run(viewer, "cm_ChangeEncoding", {"UTF-16LE"});
    // The text comes back whole because each change converts the file's bytes anew. Converting the
    // text shown before would carry over the damage of the wrong encoding.
    EXPECT_EQ(viewer.SynEdit->Text(), "hi");
    EXPECT_EQ(viewer.Status->Panels()[3].text, "Encoding: UTF-16LE");
    Run(viewer, "cm_ShowAsText");
    EXPECT_EQ(viewer.ShownPanel(), TViewerPanel::Text);
    EXPECT_EQ(EnabledEncodings(viewer), 34);
}

TEST_F(ViewerWindowCommandsGui, TheCodePanelShowsTheLastLineBreakAndGoesToALine)
{
    TfrmViewer& viewer = Open({Write("forty.txt", Lines(40))});
    Run(viewer, "cm_ShowCode");
    ASSERT_EQ(viewer.ShownPanel(), TViewerPanel::Code);
    framework::TSynEdit& code = *viewer.SynEdit;
    EXPECT_TRUE(code.ReadOnly());
    // Forty lines with a break after each give 41, the last one empty.
    ASSERT_EQ(code.Lines().Count(), 41);
    EXPECT_EQ(code.Lines().Get(40), "");
    EXPECT_EQ(viewer.Status->Panels()[2].text, "41");
    EXPECT_TRUE(viewer.Action("actGotoLine")->Enabled());

    for (const auto& [answer, line] : {std::pair{"10", 10}, std::pair{"x", 1}})
    {
        SCOPED_TRACE(answer);
        DialogScript script;
        script.Then(
            [answer]
            {
                // The box is a plain form without a class of its own, so it is recognised by its
                // caption.
                framework::Form* box =
                    OpenForm<framework::Form>([](framework::Form& form) { return form.Caption() == "Goto Line"; });
                if (!box)
                    return false;
                controls::testing_support::FindControl<framework::Edit>(*box)->SetText(answer);
                PostClick(*FindButton(*box, controls::MsgBoxCaptions[filesources::msmbOK]));
                return true;
            });
        // The script must be started before the command: the command waits in its box and would
        // not return to start it.
        script.Start();
        Run(viewer, "cm_GotoLine");
        EXPECT_TRUE(PumpUntil([&] { return script.Finished(); }));
        EXPECT_EQ(code.CaretY(), line);
        EXPECT_EQ(code.CaretX(), 1);
        // The panel shows the column first, then the line: "1:10".
        EXPECT_EQ(viewer.Status->Panels()[1].text, "1:" + std::to_string(line));
    }
}

TEST_F(ViewerWindowCommandsGui, AForcedCodeViewKeepsTheSizeLimit)
{
    // With a limit of 0 any file that isn't empty is too large.
    settings.viewerMaxCodeSize = 0;
    const std::string log = Write("big.log", Lines(10));
    TfrmViewer& viewer = Open({log});
    Run(viewer, "cm_ShowCode");
    EXPECT_EQ(viewer.ShownPanel(), TViewerPanel::Text);
    // The refusal comes before anything is built or read for the code panel: there is neither an
    // editor nor raw text. The text panel still has the whole file open.
    EXPECT_EQ(viewer.SynEdit, nullptr);
    EXPECT_TRUE(viewer.RawText().empty());
    EXPECT_EQ(viewer.Status->Panels()[4].text, "File too large for the code view");
    EXPECT_EQ(viewer.ViewerControl->FileSize(), static_cast<int64_t>(Lines(10).size()));
}

// A saved search of the test's own: it finds the files whose names hold "keep".
class TNameTemplates final : public config::ISearchTemplateList
{
    class TTemplate final : public config::ISearchTemplate
    {
    public:
        // A template holds no state, so a new one is as good as a copy.
        std::unique_ptr<config::ISearchTemplate> Clone() const override { return std::make_unique<TTemplate>(); }
        bool CheckFile(const config::IFileInfo& file) const override
        {
            return file.GetName().find("keep") != std::string::npos;
        }
    };

public:
    // The result points at this list's member and is valid only as long as the list lives. Both
    // spellings, with and without the leading ">", are accepted.
    const config::ISearchTemplate* TemplateByName(std::string_view name) const override
    {
        return name == ">Code" || name == "Code" ? &m_template : nullptr;
    }

private:
    TTemplate m_template;
};

TEST_F(ViewerWindowCommandsGui, ACodeViewMaskNamingASavedSearchTakesTheFilesItFinds)
{
    editor::manager::dmHighl = std::make_unique<editor::manager::TdmHighl>();
    const TNameTemplates templates;
    SetViewerSearchTemplates(&templates);
    // A guard, so that the shared pointers are cleared however the test ends. It is declared after
    // `templates` and so is destroyed first, while the list it withdraws still exists.
    struct Restore
    {
        ~Restore()
        {
            SetViewerSearchTemplates(nullptr);
            editor::manager::dmHighl.reset();
        }
    } restore;
    // A mask with ">" in front names a saved search instead of a file pattern. Both files end in
    // .cpp, so only the search can tell them apart.
    settings.viewerSynEditMask = ">Code";
    EXPECT_EQ(Open({Write("keep.cpp", "int a;\n")}).ShownPanel(), TViewerPanel::Code);
    EXPECT_EQ(Open({Write("other.cpp", "int b;\n")}).ShownPanel(), TViewerPanel::Text);
    // A name that isn't in the list matches no file, although this one holds "keep".
    settings.viewerSynEditMask = ">No such search";
    EXPECT_EQ(Open({Write("keep2.cpp", "int c;\n")}).ShownPanel(), TViewerPanel::Text);
    settings.viewerSynEditMask = "*.cpp";
    EXPECT_EQ(Open({Write("plain.cpp", "int d;\n")}).ShownPanel(), TViewerPanel::Code);
}

TEST_F(ViewerWindowCommandsGui, TheFontStepStopsAtTheFontsLimits)
{
    TfrmViewer& viewer = Open({Write("a.txt", "text\n")});
    // A reference into the settings, so the checks below see the size that the commands store and
    // not only the font of the control.
    config::TRVFontOptions& font = settings.fonts[config::rvfViewer];
    font.size = 11;
    font.maxValue = 12;
    font.minValue = 10;
    // From 11 there is one step to the maximum of 12; the next one is refused and reports false.
    EXPECT_TRUE(viewer.FontStep(1));
    EXPECT_EQ(viewer.ViewerControl->GetFont().PointSize(), 12);
    EXPECT_FALSE(viewer.FontStep(1));
    // At the limit the command still succeeds, but the size stays 12. Two steps down then lead
    // through 11 to the minimum of 10.
    Run(viewer, "cm_ZoomIn");
    EXPECT_EQ(font.size, 12);
    Run(viewer, "cm_ZoomOut");
    Run(viewer, "cm_ZoomOut");
    EXPECT_EQ(font.size, 10);
    EXPECT_FALSE(viewer.FontStep(-1));
    EXPECT_EQ(viewer.ViewerControl->GetFont().PointSize(), 10);
}

TEST_F(ViewerWindowCommandsGui, AutomaticReloadShowsWhatWasAppended)
{
    const std::string name = Write("grow.log", Lines(5));
    TfrmViewer& viewer = Open({name});
    Run(viewer, "cm_AutoReload");
    EXPECT_TRUE(viewer.Action("actAutoReload")->Checked());
    EXPECT_TRUE(viewer.TimerReload->Enabled());
    // Two seconds. The test calls the timer's handler itself, so it needn't wait for them.
    EXPECT_EQ(viewer.TimerReload->Interval(), 2000u);
    EXPECT_EQ(viewer.Status->Panels()[5].text, "* " + name);

    // A tick without a change leaves all as it is; one after an append reloads and shows the end.
    viewer.TimerReloadTimer();
    EXPECT_EQ(viewer.ViewerControl->FileSize(), static_cast<int64_t>(Lines(5).size()));
    // The new content begins with the same five lines, so for the viewer the file has grown at its
    // end.
    WriteFileBytes(name, Lines(5) + Lines(200));
    viewer.TimerReloadTimer();
    Settle();
    EXPECT_EQ(viewer.ViewerControl->FileSize(), static_cast<int64_t>(Lines(5).size() + Lines(200).size()));
    // The view begins beyond the old end of the file: the reload has scrolled to what is new.
    EXPECT_GT(viewer.ViewerControl->Position(), static_cast<int64_t>(Lines(5).size()));
    // The last hit's position belongs to the old content, so the reload drops it.
    EXPECT_EQ(viewer.TextSearch().LastSearchPos(), -1);

    Run(viewer, "cm_AutoReload");
    EXPECT_FALSE(viewer.TimerReload->Enabled());
    // The star in front of the name goes when the reloading is switched off.
    EXPECT_EQ(viewer.Status->Panels()[5].text, name);
}

TEST_F(ViewerWindowCommandsGui, TheFindDialogsRules)
{
    TfrmFindView dialog;
    dialog.cbCaseSens->SetChecked(false);
    dialog.chkHex->SetChecked(true);
    // Hexadecimal text forces case-sensitive comparison and locks the box. The earlier choice is
    // remembered and comes back when the box is cleared.
    EXPECT_TRUE(dialog.cbCaseSens->Checked());
    EXPECT_FALSE(dialog.cbCaseSens->Enabled());
    dialog.chkHex->SetChecked(false);
    EXPECT_FALSE(dialog.cbCaseSens->Checked());
    EXPECT_TRUE(dialog.cbCaseSens->Enabled());

    dialog.cbRegExp->SetChecked(true);
    dialog.cbBackwards->SetChecked(true);
    // Regular expressions and searching backwards exclude each other, and the box checked last
    // wins.
    EXPECT_FALSE(dialog.cbRegExp->Checked());
    dialog.cbRegExp->SetChecked(true);
    EXPECT_FALSE(dialog.cbBackwards->Checked());

    // Find puts the text first in the history with its flags.
    dialog.SetHistory({{"old", 0}});
    dialog.cbCaseSens->SetChecked(true);
    dialog.cbDataToFind->SetText("new");
    dialog.btnFindClick();
    EXPECT_EQ(dialog.GetModalResult(), framework::mrOk);
    // The flags add up: case-sensitive is 1 and regular expression 2, which makes 3 here. The
    // older entry moves down and keeps its own flags.
    EXPECT_EQ(dialog.History(), (config::THistoryList{{"new", 3}, {"old", 0}}));
    dialog.chkHex->SetChecked(true);
    dialog.cbRegExp->SetChecked(false);
    // Hexadecimal is 4, and the case box it forces on adds 1.
    EXPECT_EQ(dialog.Flags(), 5);
}

TEST_F(ViewerWindowCommandsGui, TheTextSearchRunsThroughTheDialog)
{
    TfrmViewer& viewer = Open({Write("s.txt", "one two ONE two one")});
    // Before any search of the program find-next asks.
    DialogScript script;
    AnswerFind(script, "one");
    // Started first, because find-next waits in the dialog until the script has answered it.
    script.Start();
    Run(viewer, "cm_FindNext");
    ASSERT_TRUE(PumpUntil([&] { return script.Finished(); }));
    Settle();
    EXPECT_EQ(viewer.ViewerControl->SelectionStart(), 0);
    EXPECT_EQ(viewer.ViewerControl->SelectionEnd(), 3);
    EXPECT_FALSE(editor::search::FirstTextSearch);
    ASSERT_FALSE(histories[config::HistoryKind::SearchText].empty());
    // No box was checked, so the flags are 0, and the repeated searches below ignore case.
    EXPECT_EQ(histories[config::HistoryKind::SearchText].front(), (config::THistoryItem{"one", 0}));

    // From then on it repeats the search without the dialog; a miss says so and starts again.
    Run(viewer, "cm_FindNext");
    // This is "ONE" at 8, found because the case doesn't count.
    EXPECT_EQ(viewer.ViewerControl->SelectionStart(), 8);
    Run(viewer, "cm_FindNext");
    EXPECT_EQ(viewer.ViewerControl->SelectionStart(), 16);
    DialogScript miss;
    AnswerBox(miss, "\"one\" not found!");
    miss.Start();
    Run(viewer, "cm_FindNext");
    ASSERT_TRUE(PumpUntil([&] { return miss.Finished(); }));
    Run(viewer, "cm_FindNext");
    // The miss left a mark that sends the next search to the beginning, where it finds the first
    // "one" again.
    EXPECT_EQ(viewer.ViewerControl->SelectionStart(), 0);
    Run(viewer, "cm_FindNext");
    // Find-next has gone on to 8, and from there find-previous returns to 0.
    Run(viewer, "cm_FindPrev");
    EXPECT_EQ(viewer.ViewerControl->SelectionStart(), 0);
    // A moved caret is where the next search starts.
    viewer.ViewerControl->SetCaretPos(9);
    Run(viewer, "cm_FindNext");
    // The caret at 9 is already past the start of the hit at 8, so the next one is at 16.
    EXPECT_EQ(viewer.ViewerControl->SelectionStart(), 16);

    // Backwards with a regular expression is refused.
    DialogScript refused;
    AnswerFind(refused, "o.e",
               [](TfrmFindView& dialog)
               {
                   dialog.cbRegExp->SetChecked(true);
                   // Checked afterwards so that the two stay together, as a dialog changed by code can.
                   dialog.cbBackwards->onChange = nullptr;
                   dialog.cbBackwards->SetChecked(true);
               });
    AnswerBox(refused, "Function not supported!");
    refused.Start();
    // The command itself reports success even though the search is refused; the refusal shows only
    // in the box.
    Run(viewer, "cm_Find");
    EXPECT_TRUE(PumpUntil([&] { return refused.Finished(); }));
}

// A close that comes while a command waits in a dialog (here the window's own close command, run from
// the "not found" box's loop as a key reaching the window would) hides the window at once and frees it
// only once the command is back: the command reads the viewer after its box.
TEST_F(ViewerWindowCommandsGui, AWindowClosedUnderItsCommandsDialogIsFreedAfterTheCommand)
{
    TfrmViewer& viewer = Open({Write("z.txt", "alpha beta")});
    viewer.ViewerControl->SelectText(2, 5);
    framework::Form* window = viewer.ParentForm();
    ASSERT_NE(window, nullptr);
    // Looks for the address in the list of open forms and never follows it, so it can still be
    // asked when the window has been freed.
    const auto alive = [window]
    {
        const auto& forms = framework::Screen::Instance().Forms();
        return std::find(forms.begin(), forms.end(), window) != forms.end();
    };
    DialogScript script;
    AnswerFind(script, "zq");
    // The box is left open here: the close command runs inside the box's loop, and the following
    // step looks at the window while the find command is still waiting.
    script.OnBox("\"zq\" not found!", [&viewer](controls::TfrmMsg&)
                 { EXPECT_EQ(viewer.Commands().ExecuteCommand("cm_ExitViewer", {}), commands::cerSuccess); });
    script.Then(
        [&]
        {
            EXPECT_TRUE(alive()) << "freed under the command";
            if (alive())
            {
                // The window may be used only after alive() has confirmed it.
                EXPECT_FALSE(::IsWindowVisible(window->Handle()));
            }
            // Now the box is answered, which lets the find command come back.
            if (controls::TfrmMsg* box = OpenForm<controls::TfrmMsg>())
                PostClick(*controls::testing_support::ButtonOf(*box, filesources::msmbOK));
            return true;
        });
    script.Start();
    EXPECT_EQ(viewer.Commands().ExecuteCommand("cm_Find", {}), commands::cerSuccess);
    // The command doesn't return until its dialogs are answered, so the script has to be through
    // by now.
    EXPECT_TRUE(script.Finished());
    // The window is freed by a later message, not by the command's return itself, so messages are
    // pumped until it has left the list.
    EXPECT_TRUE(PumpUntil([&] { return !alive(); })) << "freed once the command is back";
}

TEST_F(ViewerWindowCommandsGui, TheRegularExpressionBoxFollowsTheShownEncoding)
{
    TfrmViewer& viewer = Open({Write("e.txt", "abc")});
    for (const auto& [encoding, shown] : {std::pair{"UTF-16BE", false}, std::pair{"CP932", false},
                                          std::pair{"UTF-16LE", true}, std::pair{"CP1251", true}})
    {
        SCOPED_TRACE(encoding);
        Run(viewer, "cm_ChangeEncoding", {encoding});
        // The checks stand inside the step. Without this flag a step that never saw the dialog
        // could pass for a success.
        bool seen = false;
        DialogScript script;
        script.Then(
            [&seen, shown = shown]
            {
                TfrmFindView* dialog = OpenForm<TfrmFindView>();
                if (!dialog)
                    return false;
                seen = true;
                EXPECT_EQ(dialog->cbRegExp->Visible(), shown);
                // The hexadecimal box doesn't depend on the encoding, unlike the one above.
                EXPECT_TRUE(dialog->chkHex->Visible());
                PostClick(*dialog->btnClose);
                return true;
            });
        script.Start();
        Run(viewer, "cm_Find");
        EXPECT_TRUE(PumpUntil([&] { return script.Finished(); }));
        EXPECT_TRUE(seen);
    }
}

TEST_F(ViewerWindowCommandsGui, TheHistorysFlagsCheckTheDialogsBoxes)
{
    TfrmViewer& viewer = Open({Write("h.txt", "ab \x0A\xFF")});
    // The flags 5 are 4 for hexadecimal and 1 for case-sensitive.
    histories[config::HistoryKind::SearchText] = {{"0A FF", 5}};
    bool seen = false;
    DialogScript script;
    script.Then(
        [&seen]
        {
            TfrmFindView* dialog = OpenForm<TfrmFindView>();
            if (!dialog)
                return false;
            seen = true;
            EXPECT_EQ(dialog->cbDataToFind->Text(), "0A FF");
            EXPECT_TRUE(dialog->chkHex->Checked());
            EXPECT_TRUE(dialog->cbCaseSens->Checked());
            // Locked by the hexadecimal box, just as when a user checks it.
            EXPECT_FALSE(dialog->cbCaseSens->Enabled());
            EXPECT_FALSE(dialog->cbRegExp->Checked());
            PostClick(*dialog->btnFind);
            return true;
        });
    script.Start();
    Run(viewer, "cm_Find");
    EXPECT_TRUE(PumpUntil([&] { return script.Finished(); }));
    EXPECT_TRUE(seen);
    Settle();
    // The bytes are 61 62 20 0A FF, so the two bytes found are selected from 3 up to 5, the end
    // not included.
    EXPECT_EQ(viewer.ViewerControl->SelectionStart(), 3);
    EXPECT_EQ(viewer.ViewerControl->SelectionEnd(), 5);
}

TEST_F(ViewerWindowCommandsGui, PrintMarginsAreStoredInTenthsOfAMillimetre)
{
    // The margins are given as left, top, right and bottom; 200 tenths are shown as 20.0
    // millimetres.
    TfrmPrintSetup dialog({200, 150, 100, 50});
    EXPECT_EQ(dialog.Caption(), "Print configuration");
    EXPECT_DOUBLE_EQ(dialog.seeLeft->Value(), 20.0);
    EXPECT_DOUBLE_EQ(dialog.seeTop->Value(), 15.0);
    EXPECT_DOUBLE_EQ(dialog.seeRight->Value(), 10.0);
    EXPECT_DOUBLE_EQ(dialog.seeBottom->Value(), 5.0);
    dialog.seeLeft->SetValue(12.5);
    dialog.seeBottom->SetValue(0.04);
    // 12.5 millimetres become 125. 0.04 is less than half a tenth and becomes 0, and the two
    // values left alone come back unchanged.
    EXPECT_EQ(dialog.Margins(), (foundation::TRect{125, 150, 100, 0}));
}

// A text search past a second shows how far it came with Cancel; Cancel stops it within a tenth of a
// second, with no message, the caret where it was and the owner window usable again. The text makes
// every byte a near miss for the needle, the slowest search there is.
TEST_F(ViewerWindowCommandsGui, ALongSearchShowsItsProgressAndStopsOnCancel)
{
    const std::string needle(24, 'e');
    std::string block;
    // Without regard to case, 23 characters match the needle before the "f" breaks it off. A block
    // is a whole number of these 24-byte groups, 43691 of them, so no run of 24 arises where two
    // blocks meet.
    while (block.size() < (1 << 20))
        block += std::string(23, 'E') + "f";
    std::string text;
    for (int i = 0; i < 192; ++i)
        text += block;
    TfrmViewer& viewer = Open({Write("near-misses.txt", text)});
    // The text is about 200 megabytes and already in the file, so its memory is given up before
    // the search.
    text.clear();
    text.shrink_to_fit();
    ASSERT_TRUE(viewer.ViewerControl->IsFileOpen());
    // With the flag cleared and a text in the history, find-next searches at once instead of
    // opening the find dialog.
    editor::search::FirstTextSearch = false;
    histories[config::HistoryKind::SearchText] = {{needle, 0}};
    // The top-level window is the one that gets disabled while the progress window is up, not the
    // viewer control inside it.
    const HWND owner = ::GetAncestor(viewer.Handle(), GA_ROOT);

    // Time points left at zero mean that the event never came.
    std::chrono::steady_clock::time_point cancelled{}, stopped{};
    int position = -1;
    bool ownerDisabled = false;
    DialogScript script;
    script.Then(
        [&]
        {
            // The progress window counts only once it is visible, so the step answers false during
            // the first second of the search.
            for (framework::Form* form : framework::Screen::Instance().Forms())
                if (auto* progress = dynamic_cast<TfrmViewerSearchProgress*>(form); progress && progress->Visible())
                {
                    position = progress->pbSearch->Position();
                    ownerDisabled = !::IsWindowEnabled(owner);
                    EXPECT_EQ(progress->btnCancel->Caption(), "Cancel");
                    // The button's own handler is kept and called from the new one, so the click
                    // is timed and still cancels.
                    const auto click = progress->btnCancel->onClick;
                    progress->btnCancel->onClick = [&cancelled, click](framework::Control& button)
                    {
                        cancelled = std::chrono::steady_clock::now();
                        click(button);
                    };
                    // The search is over when its window goes (Wine under Xvfb then waits up to two seconds
                    // for the window to be unmapped, which is not the search's time).
                    progress->onDestroy = [&stopped](framework::Form&) { stopped = std::chrono::steady_clock::now(); };
                    PostClick(*progress->btnCancel);
                    return true;
                }
            return false;
        });
    script.Start();
    const auto started = std::chrono::steady_clock::now();
    // Run directly, so that the end is taken as soon as the command returns and not after the
    // messages settled by Run.
    viewer.Commands().ExecuteCommand("cm_FindNext", {});
    const auto ended = std::chrono::steady_clock::now();
    ASSERT_TRUE(script.Finished()) << "no progress window within "
                                   << std::chrono::duration<double>(ended - started).count() << " s";
    // Checked before the differences below, which would mean nothing with a time point of zero.
    ASSERT_NE(cancelled, std::chrono::steady_clock::time_point{}) << "Cancel was not taken";
    EXPECT_GE(cancelled - started, std::chrono::seconds(1)) << "the window waits a second";
    EXPECT_LT(stopped - cancelled, std::chrono::milliseconds(100));
    // The progress window is gone before the command returns.
    EXPECT_LE(stopped, ended);
    EXPECT_GT(position, 0) << "it shows how far it came";
    EXPECT_LT(position, 1000);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(::IsWindowEnabled(owner));
    EXPECT_EQ(viewer.ViewerControl->CaretPos(), 0);
    // Start and end are equal, so nothing is selected.
    EXPECT_EQ(viewer.ViewerControl->SelectionEnd(), viewer.ViewerControl->SelectionStart());
    Settle();
    // Asked only after the messages have settled, so that a box opened late would be seen.
    EXPECT_EQ(OpenForm<controls::TfrmMsg>(), nullptr) << "no \"not found\"";
}

} // namespace
} // namespace viewer
