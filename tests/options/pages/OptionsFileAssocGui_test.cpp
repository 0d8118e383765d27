// The file-association and tool-tip pages in the real window: Cancel writes nothing, a damaged
// "extassoc.xml" is kept before a save replaces it, cm_FileAssoc lands on the file under the cursor,
// and the tool-tip types' editing state, copy names, remembered entry, export and import.
#include "config/ConfigFiles.h"
#include "filesources/FileSourceUtil.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewToolTips.h"
#include "fileviews/FileViewWorkers.h"
#include "fileviews/OrderedFileView.h"
#include "fileviews/icons/PixMapManager.h"
#include "options/pages/OptionsFileAssoc.h"
#include "options/pages/OptionsPageFixture.h"
#include "options/pages/OptionsToolTips.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;
using controls::testing_support::DialogScript;
using controls::testing_support::FindButton;
using controls::testing_support::FindControl;
using controls::testing_support::OpenForm;
using controls::testing_support::PostClick;

// A step that answers the next input box: the text typed and OK, or Cancel without a text.
DialogScript::Step Answer(std::optional<std::string> text)
{
    // The text is captured by value because the step runs later, after this function has returned.
    // A false result tells the script that the box has not been answered.
    return [text]
    {
        Form* form = OpenForm<Form>([](Form& candidate) { return candidate.Name() == "frmInput"; });
        if (form == nullptr)
            return false;
        // An empty string still counts as a text and is confirmed with OK. Only a missing value
        // presses Cancel.
        if (text)
            FindControl<Edit>(*form)->SetText(*text);
        PostClick(*FindButton(*form, controls::MsgBoxCaptions[text ? filesources::msmbOK : filesources::msmbCancel]));
        return true;
    };
}

// A step that picks entries of the next list box (every one when `indexes` is empty) and OK.
DialogScript::Step Choose(std::vector<int> indexes)
{
    return [indexes]
    {
        Form* form = OpenForm<Form>([](Form& candidate) { return candidate.Name() == "frmInput"; });
        if (form == nullptr)
            return false;
        ListBox* list = FindControl<ListBox>(*form);
        // Text boxes and list boxes share the form name "frmInput", so the list itself is what
        // tells them apart.
        if (list == nullptr)
            return false;
        // Picking every entry works through the selected state of each one, so an empty `indexes`
        // is meant for lists that allow several choices.
        if (indexes.empty())
            for (int i = 0; i < static_cast<int>(list->Items().size()); ++i)
                list->SetSelected(i, true);
        // A list with single choice takes an item index instead, so with several indexes the last
        // one would win.
        for (const int index : indexes)
            list->MultiSelect() ? list->SetSelected(index, true) : list->SetItemIndex(index);
        PostClick(*FindButton(*form, controls::MsgBoxCaptions[filesources::msmbOK]));
        return true;
    };
}

// Adds a text type file, scripted boxes and a closing by Cancel to the page fixture, for pages
// that keep their data outside the settings record.
class OptionsFileAssocGui : public OptionsPageFixture
{
protected:
    void TearDown() override
    {
        // The dialog hooks and the tool-tip list are global and would otherwise carry over into
        // the next test.
        FileTypePageDialogs() = {};
        fileviews::gFileInfoToolTip().Clear();
        OptionsPageFixture::TearDown();
    }

    std::string AssocFile() const { return ConfigFolder() + "extassoc.xml"; }

    // Writes one type, "Text", with two extensions and a single action. The configuration folder
    // has to exist already, and a test that wants the program to load the type calls this before
    // the configuration starts.
    void WriteTextType()
    {
        config::TExts exts;
        auto type = std::make_unique<config::TExtAction>();
        type->name = "Text";
        type->extensions = {"txt", "log"};
        type->actions.push_back(std::make_unique<config::TExtActionCommand>("Open", "notepad.exe", "%p", ""));
        exts.AddItem(std::move(type));
        ASSERT_TRUE(exts.SaveToXmlFile(config::SystemConfigFiles(), AssocFile(), "1.0"));
    }

    void RunScripted(DialogScript& script, const std::function<void()>& action)
    {
        // The script must be running before the action, because the action goes on only after its
        // box has been answered.
        script.Start();
        action();
        Settle();
    }

    void CloseByCancel(TfrmOptions& window)
    {
        PostClick(*window.btnCancel);
        // The click is posted, so `window` stays valid until this wait and must not be used after
        // it.
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        Settle();
    }
};

TEST_F(OptionsFileAssocGui, CancelAfterChangingATypeLeavesTheFileAsItWasButKeepsTheCustomName)
{
    ::CreateDirectoryW(::testing_support::Wide(ConfigFolder()).c_str(), nullptr);
    WriteTextType();
    config::TConfigChain& chain = StartConfiguration();
    // The raw bytes are kept so that even a rewrite with equal content but other formatting would
    // be noticed.
    const std::string before = ::testing_support::ReadFileBytes(AssocFile());
    TfrmOptions& window = Open("TfrmOptionsFileAssoc");
    auto& page = PageOf<TfrmOptionsFileAssoc>(window);
    ASSERT_EQ(page.lbFileTypes->Items(), std::vector<std::string>{"Text"});
    EXPECT_EQ(page.lbExts->Items(), (std::vector<std::string>{"txt", "log"}));
    EXPECT_EQ(page.gbFileTypes->Caption(), "&1 - File types");

    DialogScript script;
    script.Then(Answer("Print"));
    RunScripted(script, [&] { page.miActionsClick(kActionCustom, false); });
    EXPECT_EQ(page.lbActions->Items(), (std::vector<std::string>{"Open", "Print"}));
    // The custom name goes into the settings as soon as it is typed, without waiting for OK. That
    // is why it outlives the Cancel below.
    EXPECT_EQ(chain.settings.internalAssociationsLastCustomAction, "Print");
    DialogScript extensions;
    // The answer is split at each bar, and extensions already in the list are skipped: of txt, ini
    // and log only ini is added, at the end.
    extensions.Then(Answer("txt|ini|log"));
    RunScripted(extensions, [&] { page.btnInsertAddExtClick(false); });
    EXPECT_EQ(page.lbExts->Items(), (std::vector<std::string>{"txt", "log", "ini"}));
    EXPECT_NE(page.ComputeSignature(), page.LastSignature());

    CloseByCancel(window);
    EXPECT_EQ(::testing_support::ReadFileBytes(AssocFile()), before);
    EXPECT_EQ(chain.settings.internalAssociationsLastCustomAction, "Print");
    // The program's type still has its one action, so "Print" was added to the page's own copy.
    EXPECT_EQ(chain.objects.exts.GetItem(0).actions.size(), 1u);
}

TEST_F(OptionsFileAssocGui, ADamagedFileOpensThePageAndIsKeptBeforeASaveReplacesIt)
{
    // The text breaks off inside a name, so the file cannot be parsed as a whole.
    const std::string damaged = "<?xml version=\"1.0\"?>\r\n<ravlen><ExtensionAssociation><FileType><Name>Te";
    ::CreateDirectoryW(::testing_support::Wide(ConfigFolder()).c_str(), nullptr);
    ::testing_support::WriteFileBytes(AssocFile(), damaged);
    // The start's error box goes on with the program.
    config::SetConfigDialogServices(
        {[](const std::string&, const std::string&, const std::vector<std::string>&, int, int) { return 0; },
         [this](const std::string& text) { m_configErrors.push_back(text); }});
    // The services above must be set by now, since the damaged file is met while the configuration
    // starts.
    config::TConfigChain& chain = StartConfiguration();
    {
        TfrmOptions& window = Open("TfrmOptionsFileAssoc");
        auto& page = PageOf<TfrmOptionsFileAssoc>(window);
        EXPECT_TRUE(page.LoadedFileDamaged());
        // Unchanged, OK writes nothing over it.
        Ok(window);
        EXPECT_EQ(::testing_support::ReadFileBytes(AssocFile()), damaged);
    }
    TfrmOptions& window = Open("TfrmOptionsFileAssoc");
    auto& page = PageOf<TfrmOptionsFileAssoc>(window);
    DialogScript name;
    name.Then(Answer("Pictures"));
    RunScripted(name, [&] { page.btnAddNewTypeClick(); });
    DialogScript extension;
    extension.Then(Answer("png"));
    // The extension goes to the type just added, which is the selected one after its creation.
    RunScripted(extension, [&] { page.btnInsertAddExtClick(false); });
    ASSERT_EQ(page.lbFileTypes->Items().back(), "Pictures");
    Ok(window);
    // The damaged bytes move to the ".bak" file unchanged, so nothing the user had is lost when
    // the new file takes the name.
    EXPECT_EQ(::testing_support::ReadFileBytes(AssocFile() + ".bak"), damaged);
    config::TExts reread;
    reread.LoadFromXmlFile(config::SystemConfigFiles(), AssocFile());
    ASSERT_GE(reread.Count(), 1u);
    // The new type is looked for at the end, which holds however many types were in the list
    // before it.
    EXPECT_EQ(reread.GetItem(reread.Count() - 1).name, "Pictures");
    EXPECT_EQ(reread.GetItem(reread.Count() - 1).extensions, std::vector<std::string>{"png"});
    ASSERT_EQ(chain.objects.exts.Count(), reread.Count()) << "the program uses what was written";
}

TEST_F(OptionsFileAssocGui, TypesShowTheirIconsAtTheIconSizeAndAnUnloadableIconIsDropped)
{
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::string program = ::testing_support::Narrow(exe);
    // Cuts the path at its last backslash, leaving the folder of the test program, where the
    // "pixmaps" folder is expected.
    program.erase(program.rfind('\\'));
    ::CreateDirectoryW(::testing_support::Wide(ConfigFolder()).c_str(), nullptr);
    {
        config::TExts exts;
        // The first icon is a name from the theme, the second a path to a file that does not
        // exist. Type 0 therefore shows a picture and type 1 none.
        for (const char* icon : {"camera-photo", "C:\\nowhere\\gone.ico"})
        {
            auto type = std::make_unique<config::TExtAction>();
            type->name = icon;
            type->iconFile = icon;
            type->extensions = {"x"};
            exts.AddItem(std::move(type));
        }
        // The file is written before the configuration starts, so both types are loaded with it.
        ASSERT_TRUE(exts.SaveToXmlFile(config::SystemConfigFiles(), AssocFile(), "1.0"));
    }
    config::TConfigChain& chain = StartConfiguration();
    for (const int32_t size : {16, 32, 48})
    {
        SCOPED_TRACE(size);
        fileviews::icons::TPixMapManagerSettings icons;
        icons.showMode = 1; // the theme's pictures only: no shell
        icons.iconSize = size;
        icons.themeBaseDirs = {program + "\\pixmaps"};
        // The manager is made anew for each size and before the page opens, because the page gets
        // its pictures from it. It is destroyed only after the window has closed.
        fileviews::icons::CreatePixMapManager(icons);
        chain.settings.iconsSize = size;
        TfrmOptions& window = Open("TfrmOptionsFileAssoc");
        auto& page = PageOf<TfrmOptionsFileAssoc>(window);
        ASSERT_NE(page.TypeIcon(0), nullptr);
        EXPECT_EQ(page.TypeIcon(0)->Width(), size);
        EXPECT_EQ(page.TypeIcon(1), nullptr);
        if (size == 48)
        {
            page.lbFileTypes->SetItemIndex(0);
            page.lbFileTypesSelectionChange();
            // An icon that cannot be loaded is not kept as text either: the type's icon file
            // becomes empty and its picture goes.
            page.edIconFileName->SetText("C:\\nowhere\\other.ico");
            EXPECT_EQ(page.Exts().GetItem(0).iconFile, "");
            EXPECT_EQ(page.TypeIcon(0), nullptr);
            // A name that can be loaded brings the picture back, so the empty state is not final.
            page.edIconFileName->SetText("cm_edit");
            EXPECT_EQ(page.Exts().GetItem(0).iconFile, "cm_edit");
            EXPECT_NE(page.TypeIcon(0), nullptr);
        }
        // Cancel drops the icon edits, so the file stays as it was written.
        CloseByCancel(window);
        fileviews::icons::DestroyPixMapManager();
    }
}

TEST_F(OptionsFileAssocGui, TheCommandOnAnUnknownExtensionOffersANewTypeAndItsProgram)
{
    config::TConfigChain& chain = StartConfiguration();
    WriteTextType();
    // The configuration started before the file existed, so the list is emptied and read again by
    // hand.
    chain.objects.exts.Clear();
    chain.objects.exts.LoadFromXmlFile(config::SystemConfigFiles(), AssocFile());
    // Without this setting the command would not offer the entry that creates a new type.
    chain.settings.internalAssociationsOfferToAddNewFileType = true;
    const std::string folder = m_root / "files\\";
    ::CreateDirectoryW(::testing_support::Wide(folder).c_str(), nullptr);
    ::CreateDirectoryW(::testing_support::Wide(folder + "sub").c_str(), nullptr);
    ::testing_support::WriteFileBytes(folder + "a.xyz", "x");
    m_main = &StartMainWindow();
    fileviews::TFileView& left = *m_main->FrameLeft();
    left.SetCurrentPath(folder);
    // The cast to a reference throws if the panel shows another kind of view, which fails the test
    // at once.
    auto& ordered = dynamic_cast<fileviews::TOrderedFileView&>(left);

    // On a folder only the page opens.
    ASSERT_TRUE(Reaches([&] { return ordered.SetActiveFileByName("sub", true, -1); }));
    m_main->CommandTable().ExecuteCommand("cm_FileAssoc", {});
    ASSERT_TRUE(Reaches([] { return GetOptionsForm() != nullptr; }));
    Settle();
    // A folder has no type to offer, so no script is needed and the page opens without a box.
    EXPECT_EQ(CurrentClass(*GetOptionsForm()), "TfrmOptionsFileAssoc");
    CloseByCancel(*GetOptionsForm());

    // A cancelled program choice adds the type and its extension, and no action.
    std::vector<std::string> offered;
    std::string chosenProgram;
    FileTypePageDialogs().runFileDialog = [&chosenProgram](FileDialog& dialog)
    {
        // An empty path stands for a cancelled dialog. The variable is captured by reference, so
        // each round below switches the answer by setting it.
        if (chosenProgram.empty())
            return false;
        dialog.fileName = chosenProgram;
        return true;
    };
    ASSERT_TRUE(Reaches([&] { return ordered.SetActiveFileByName("a.xyz", true, -1); }));
    // The cancelled round comes first and is closed by Cancel, so the second one starts again with
    // "Text" alone and sees the same offer.
    for (const bool choose : {false, true})
    {
        SCOPED_TRACE(choose ? "program chosen" : "program choice cancelled");
        chosenProgram = choose ? "C:\\tools\\xyzview.exe" : "";
        DialogScript script;
        script
            .Then(
                [&offered]
                {
                    // This step only reads the entries and leaves the form open, so that the next
                    // step finds the same list and chooses from it.
                    Form* form = OpenForm<Form>([](Form& candidate) { return candidate.Name() == "frmInput"; });
                    if (form == nullptr || FindControl<ListBox>(*form) == nullptr)
                        return false;
                    offered = FindControl<ListBox>(*form)->Items();
                    return true;
                })
            .Then(Choose({0}))
            .Then(Answer("XYZ files"));
        script.Start();
        m_main->CommandTable().ExecuteCommand("cm_FileAssoc", {});
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() != nullptr; }));
        Settle();
        // The suggested name is the extension in capitals plus " files", so "a.xyz" gives "XYZ
        // files". The entry that creates it stands first, at the index chosen above.
        EXPECT_EQ(offered, (std::vector<std::string>{"< Create a new file type \"XYZ files\" >", "Text"}));
        auto& page = PageOf<TfrmOptionsFileAssoc>(*GetOptionsForm());
        ASSERT_EQ(page.lbFileTypes->Items(), (std::vector<std::string>{"Text", "XYZ files"}));
        EXPECT_EQ(page.lbExts->Items(), std::vector<std::string>{"xyz"});
        if (!choose)
        {
            // The type and its extension are kept although the program choice was cancelled. Only
            // the action is missing.
            EXPECT_EQ(page.lbActions->Items(), std::vector<std::string>{});
            CloseByCancel(*GetOptionsForm());
            continue;
        }
        // The label takes the file name of the chosen program: "C:\tools\xyzview.exe" gives "Open
        // with xyzview.exe".
        EXPECT_EQ(page.lbActions->Items(), std::vector<std::string>{"Open with xyzview.exe"});
        Ok(*GetOptionsForm());
    }
    EXPECT_NE(::testing_support::ReadFileBytes(AssocFile()).find("XYZ files"), std::string::npos);
    std::string command, parameters, startPath;
    const std::unique_ptr<filesources::TFile> file = left.CloneActiveFile();
    ASSERT_NE(file, nullptr);
    // The program's own list answers for the file under the cursor, so OK has updated it as well
    // as the file. The action is found as "Open", not by the longer label on the page.
    ASSERT_TRUE(chain.objects.exts.FindFileAction(fileviews::TFileInfo(*file), "Open", command, parameters, startPath));
    EXPECT_EQ(command, "C:\\tools\\xyzview.exe");
    EXPECT_EQ(parameters, "%p");
}

TEST_F(OptionsFileAssocGui, EditingAToolTipTypeHoldsTheListUntilApplied)
{
    config::TConfigChain& chain = StartConfiguration();
    // Items go straight into the program's list, before the page opens and takes its working list
    // from there.
    auto add = [](const char* name, const char* mask, const char* hint)
    {
        auto item = std::make_unique<fileviews::THintItem>();
        item->Name = name;
        item->Mask = mask;
        item->Hint = hint;
        fileviews::gFileInfoToolTip().AddHintItem(std::move(item));
    };
    // The hint holds a backslash and an n as two characters, not a line break. The page shows them
    // as separate lines, "Size" and "x".
    add("Images", "*.png", "Size\\nx");
    add("Docs", "*.doc", "[RV().Name{}]");
    TfrmOptions& window = Open("TfrmOptionsToolTips");
    auto& page = PageOf<TfrmOptionsToolTips>(window);
    EXPECT_EQ(page.lsbCustomFields->Items(), (std::vector<std::string>{"Images", "Docs"}));
    EXPECT_EQ(page.memFieldsList->Lines(), (std::vector<std::string>{"Size", "x"}));
    EXPECT_EQ(page.ComputeSignature(), page.LastSignature());
    EXPECT_FALSE(page.btnApplyToolTipsFileType->IsEnabled());

    // Typing into the mask is enough to enter the editing state. The list is locked then, so the
    // selection cannot move away from a half edited type.
    page.edtFieldsMask->SetText("*.png;*.gif");
    EXPECT_TRUE(page.Editing());
    EXPECT_FALSE(page.lsbCustomFields->IsEnabled());
    EXPECT_FALSE(page.btnCopyToolTipsFileType->IsEnabled());
    EXPECT_TRUE(page.btnApplyToolTipsFileType->IsEnabled());
    // An edit that is not applied yet already counts as a change.
    EXPECT_NE(page.ComputeSignature(), page.LastSignature());
    page.btnApplyToolTipsFileTypeClick();
    EXPECT_FALSE(page.Editing());
    EXPECT_TRUE(page.lsbCustomFields->IsEnabled());
    // Apply writes through to the program's list without an OK, and the signature is taken anew,
    // so the page counts as unchanged afterwards.
    EXPECT_EQ(fileviews::gFileInfoToolTip().GetHintItem(0).Mask, "*.png;*.gif");
    EXPECT_EQ(page.ComputeSignature(), page.LastSignature());

    page.btnCopyToolTipsFileTypeClick();
    page.btnCopyToolTipsFileTypeClick();
    // Each copy takes the next free number, so a second copy becomes "Images (3)" and not a copy
    // of a copy's name. Copies stand behind their source and before "Docs".
    EXPECT_EQ(page.lsbCustomFields->Items(), (std::vector<std::string>{"Images", "Images (2)", "Images (3)", "Docs"}));
    EXPECT_EQ(page.WorkingList().GetHintItem(1).Mask, "*.png;*.gif");

    // Discarding comes back to the program's list.
    page.memFieldsList->SetSelText("changed");
    EXPECT_TRUE(page.Editing());
    page.miToolTipsFileTypeDiscardModificationClick();
    EXPECT_FALSE(page.Editing());
    // The two copies vanish as well, since they were never applied and lived only in the working
    // list.
    EXPECT_EQ(page.lsbCustomFields->Items(), (std::vector<std::string>{"Images", "Docs"}));

    // A pending edit asks when the window's title bar closes it.
    page.lsbCustomFields->SetItemIndex(1);
    // The handler is called by hand to load the second type into the edits before one of them is
    // changed.
    page.lsbCustomFieldsSelectionChange();
    page.edtFieldsMask->SetText("*.docx");
    {
        // Any text is accepted and answered with No. The count afterwards proves that exactly one
        // question came.
        const BoxAnswerer ask([](const std::string&) { return true; }, filesources::msmbNo);
        window.Close();
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        EXPECT_EQ(ask.Answered(), 1);
    }
    Settle();
    // No gives up the pending mask, so the program's list still has the old one.
    EXPECT_EQ(fileviews::gFileInfoToolTip().GetHintItem(1).Mask, "*.doc");
    (void)chain;

    // The entry selected last comes back when the page is made again.
    TfrmOptions& again = Open("TfrmOptionsToolTips");
    // The second entry was selected when the window closed, and it is remembered although its edit
    // was dropped.
    EXPECT_EQ(PageOf<TfrmOptionsToolTips>(again).lsbCustomFields->ItemIndex(), 1);
    EXPECT_EQ(PageOf<TfrmOptionsToolTips>(again).edtFieldsMask->Text(), "*.doc");
}

TEST_F(OptionsFileAssocGui, AfterOkThePanelsToolTipOverAMatchingFileShowsTheNewHint)
{
    StartConfiguration();
    auto item = std::make_unique<fileviews::THintItem>();
    item->Name = "Reports";
    item->Mask = "*.doc";
    item->Hint = "Old hint";
    // The old hint is in place before the main window starts, so the panel can show it first.
    fileviews::gFileInfoToolTip().AddHintItem(std::move(item));
    const std::string folder = m_root / "tips\\";
    ::CreateDirectoryW(::testing_support::Wide(folder).c_str(), nullptr);
    ::testing_support::WriteFileBytes(folder + "report.doc", "x");
    m_main = &StartMainWindow();
    fileviews::TFileView& left = *m_main->FrameLeft();
    left.SetCurrentPath(folder);
    auto& columns = dynamic_cast<fileviews::TColumnsFileView&>(left);
    // The file has to be the active one, because the lambda below finds its row through the grid's
    // current row.
    ASSERT_TRUE(Reaches([&] { return columns.SetActiveFileByName("report.doc", true, -1); }));
    // The hint the grid shows once the mouse comes over the file's row.
    const auto hintOverTheFile = [&]
    {
        framework::DrawGrid& grid = columns.Grid();
        const framework::Rect cell = grid.CellRect(0, grid.Row());
        // The middle of the row keeps the mouse clear of its borders: a row from 40 to 60 gives
        // 50.
        const int y = (cell.top + cell.bottom) / 2;
        grid.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(cell.left + 5, 1)); // the title row first: a new file after
        grid.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(cell.left + 5, y));
        return grid.Hint();
    };
    // Shows that the panel really displayed the old text, without which the check after OK would
    // prove little.
    EXPECT_NE(hintOverTheFile().find("Old hint"), std::string::npos) << hintOverTheFile();

    TfrmOptions& window = Open("TfrmOptionsToolTips");
    auto& page = PageOf<TfrmOptionsToolTips>(window);
    page.lsbCustomFields->SetItemIndex(0);
    page.lsbCustomFieldsSelectionChange();
    // Selecting everything first makes the new text replace the whole hint instead of being
    // inserted into it.
    page.memFieldsList->SelectAll();
    page.memFieldsList->SetSelText("Quarterly report");
    ASSERT_TRUE(page.Editing());
    // Apply ends the editing state, so OK meets no pending edit.
    page.btnApplyToolTipsFileTypeClick();
    Ok(window);
    ASSERT_EQ(fileviews::gFileInfoToolTip().GetHintItem(0).Hint, "Quarterly report");
    const std::string hint = hintOverTheFile();
    EXPECT_NE(hint.find("Quarterly report"), std::string::npos) << hint;
    // The same file is hovered again, so a hint remembered from the first time would show up here.
    EXPECT_EQ(hint.find("Old hint"), std::string::npos) << hint;
}

TEST_F(OptionsFileAssocGui, ToolTipTypesExportedAndImportedBackAreEqualAndOtherFilesImportNothing)
{
    StartConfiguration();
    for (const char* name : {"Images", "Docs"})
    {
        auto item = std::make_unique<fileviews::THintItem>();
        item->Name = name;
        item->Mask = std::string("*.") + name;
        // The hint mixes a literal backslash and n with a field expression, so the round trip also
        // covers text that needs care in a file.
        item->Hint = std::string(name) + "\\n[RV().Size{}]";
        fileviews::gFileInfoToolTip().AddHintItem(std::move(item));
    }
    const std::string exported = m_root / "types.tooltip";
    const std::string other = m_root / "other.tooltip";
    ::testing_support::WriteFileBytes(other, "<?xml version=\"1.0\"?>\r\n<ravlen><Other/></ravlen>\r\n");
    std::string next = exported;
    // The path is captured by reference. Export and import use the same file until `next` is
    // changed further down.
    FileTypePageDialogs().runFileDialog = [&next](FileDialog& dialog)
    {
        dialog.fileName = next;
        return true;
    };
    TfrmOptions& window = Open("TfrmOptionsToolTips");
    auto& page = PageOf<TfrmOptionsToolTips>(window);
    {
        // One answerer covers both closing messages, so its count runs on: 1 after the export, 2
        // after the import.
        const BoxAnswerer done([](const std::string& text) { return text.find("completed") != std::string::npos; },
                               filesources::msmbOK);
        DialogScript script;
        // An empty choice marks every type in the list, so both are exported.
        script.Then(Choose({}));
        RunScripted(script, [&] { page.miToolTipsFileTypeExportClick(); });
        ASSERT_TRUE(Reaches([&] { return done.Answered() == 1; }));
        DialogScript import;
        import.Then(Choose({}));
        RunScripted(import, [&] { page.miToolTipsFileTypeImportClick(); });
        ASSERT_TRUE(Reaches([&] { return done.Answered() == 2; }));
    }
    // A reference to the page's list, not a copy, so the last check below sees what the second
    // import did to it.
    const fileviews::TFileInfoToolTip& list = page.WorkingList();
    // Imported types are appended even when their names exist already: two types plus two make
    // four.
    ASSERT_EQ(list.HintItemList().size(), 4u);
    for (int i = 0; i < 2; ++i)
    {
        // The imported copies start at index 2, so item 0 is compared with item 2 and item 1 with
        // item 3.
        EXPECT_EQ(list.GetHintItem(i + 2).Name, list.GetHintItem(i).Name);
        EXPECT_EQ(list.GetHintItem(i + 2).Mask, list.GetHintItem(i).Mask);
        EXPECT_EQ(list.GetHintItem(i + 2).Hint, list.GetHintItem(i).Hint);
    }
    // The selection moves to the last imported type.
    EXPECT_EQ(page.lsbCustomFields->ItemIndex(), 3);

    // This file is well formed and has the expected root element, but holds no tool-tip types.
    next = other;
    const BoxAnswerer none([](const std::string&) { return true; }, filesources::msmbOK);
    // No script runs here, since no list to choose from is expected.
    page.miToolTipsFileTypeImportClick();
    Settle();
    // The answerer would accept any box, so a count of zero means that none appeared.
    EXPECT_EQ(none.Answered(), 0);
    EXPECT_EQ(list.HintItemList().size(), 4u);
}

} // namespace
} // namespace options
