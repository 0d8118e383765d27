// The plug-in and archiver pages in the real options window, over our own test plug-ins: what adding
// a packer asks and stores, the built-in content module's row, a content list swapped by OK while a
// worker is inside one of its modules, and the archivers page's edit states and file.
#include "filesources/archives/MultiArc.h"
#include "filesources/plugins/ExifWdx.h"
#include "filesources/plugins/WdxHost.h"
#include "filesources/plugins/lua/LuaScript.h"
#include "filesources/plugins/lua/LuaWdx.h"
#include "options/pages/OptionsArchivers.h"
#include "options/pages/OptionsPageFixture.h"
#include "options/pages/OptionsPlugins.h"
#include "platform/rtl/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;
using controls::testing_support::DialogScript;
using controls::testing_support::FindControl;
using controls::testing_support::OpenForm;
using controls::testing_support::PostClick;

// Test plug-ins are looked up in a "testplugins" folder beside the running test executable.
// Keeping everything up to and including the last backslash turns "C:\t\a.exe" with "x.wcx64" into
// "C:\t\testplugins\x.wcx64".
std::string TestPluginPath(const std::string& name)
{
    wchar_t exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // The returned length excludes the terminator, so it bounds the string exactly; the cast works
    // because wchar_t is 16 bits wide on Windows.
    std::string path = rtl::Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(exe), length));
    return path.substr(0, path.rfind('\\') + 1) + "testplugins\\" + name;
}

// Searches depth first: a child is tested before its own children, and those before the next
// sibling. The caption matches as a substring, so "OK" also finds a longer caption that contains
// it. Returns null when nothing matches.
Button* ButtonCaptioned(Control& parent, std::string_view caption)
{
    for (Control* child : parent.Controls())
    {
        if (auto* button = dynamic_cast<Button*>(child); button && button->Caption().find(caption) != std::string::npos)
            return button;
        if (Button* found = ButtonCaptioned(*child, caption))
            return found;
    }
    return nullptr;
}

// Types `answer` into the input box captioned `caption` and presses its OK.
DialogScript::Step AnswerInput(std::string caption, std::string answer)
{
    // Captured by value, because the step runs later, when the arguments of AnswerInput are gone.
    return [caption, answer]
    {
        // Requiring an edit field in the match keeps the unchecked dereference below valid.
        Form* form = OpenForm<Form>([&](Form& f) { return f.Caption() == caption && FindControl<Edit>(f) != nullptr; });
        if (form == nullptr)
        {
            // The expected dialog is not up. Naming the form that is open instead, with the text
            // if it is a message box, tells from the test log why a script got stuck.
            if (Form* other = OpenForm<Form>())
            {
                std::string text = other->Caption();
                if (auto* box = dynamic_cast<controls::TfrmMsg*>(other))
                    text += ": " + box->lblMsg->Caption();
                std::fprintf(stderr, "open form: %s\n", text.c_str());
            }
            return false;
        }
        FindControl<Edit>(*form)->SetText(answer);
        PostClick(*ButtonCaptioned(*form, "OK"));
        return true;
    };
}

DialogScript::Step PressOnBox(std::string message, std::vector<std::string>& seen)
{
    // The message is copied but `seen` is held by reference, so the vector must outlive the script
    // that runs this step.
    return [message, &seen]
    {
        auto* box = OpenForm<controls::TfrmMsg>([&](controls::TfrmMsg& f)
                                                { return f.lblMsg->Caption().find(message) != std::string::npos; });
        if (box == nullptr)
            return false;
        // The whole text is kept before the click, while the box is sure to exist; callers match
        // only a fragment and check the rest afterwards.
        seen.push_back(box->lblMsg->Caption());
        PostClick(*controls::testing_support::ButtonOf(*box, filesources::msmbOK));
        return true;
    };
}

bool RunScript(DialogScript& script, const std::function<void()>& action)
{
    // The script has to be running before the action, because an action that shows a modal dialog
    // returns only once somebody has answered it.
    script.Start();
    action();
    // Steps may still be pending after the action, so messages are pumped for up to 400 rounds of
    // 5 ms, about two seconds. The limit covers this phase only, not time spent inside the action.
    for (int i = 0; i < 400 && !script.Finished(); ++i)
    {
        Application::Instance().ProcessMessages();
        ::Sleep(5);
    }
    return script.Finished();
}

class OptionsPluginsGui : public OptionsPageFixture
{
protected:
    void TearDown() override
    {
        // The packer list is shared by the whole process, so entries a test saved would otherwise
        // still be there for the next one.
        filesources::ConfiguredPackerPlugins().Clear();
        OptionsPageFixture::TearDown();
    }
};

TEST_F(OptionsPluginsGui, APackerAddedForTwoExtensionsGetsTwoEntriesAndAgainOnlyAWarning)
{
    StartConfiguration();
    filesources::ConfiguredPackerPlugins().Clear();
    TfrmOptions& window = Open("TfrmOptionsPluginsWCX");
    auto& page = PageOf<TfrmOptionsPluginsWCX>(window);
    EXPECT_EQ(page.btnToggleOptionPlugins->Caption(), "By extension");
    const std::string library = TestPluginPath("scripted_wide.wcx64");

    DialogScript first;
    // The two spaces are deliberate: splitting must not make an empty entry, so the count below
    // stays at two.
    first.Then(AnswerInput("Enter extension", "zz1  zz2"));
    ASSERT_TRUE(RunScript(first, [&] { page.ActualAddPlugin(library); }));
    ASSERT_EQ(page.WorkingList().Count(), 2);
    EXPECT_EQ(page.WorkingList().GetExt(1), "zz2");
    // The grid's row count includes its header, so two means the header plus one library row.
    // Cells are addressed column first: Cell(2, 1) is the extensions column of that row.
    ASSERT_EQ(page.stgPlugins->RowCount(), 2) << "one row for the library";
    EXPECT_EQ(page.stgPlugins->Cell(2, 1), "zz1 zz2");
    EXPECT_EQ(page.stgPlugins->Row(), 1) << "the new row selected";
    EXPECT_EQ(filesources::ConfiguredPackerPlugins().Count(), 0) << "the program's list changes only at Save";

    std::vector<std::string> warnings;
    DialogScript again;
    again.Then(AnswerInput("Enter extension", "zz1")).Then(PressOnBox("is already assigned", warnings));
    ASSERT_TRUE(RunScript(again, [&] { page.ActualAddPlugin(library); }));
    ASSERT_EQ(warnings.size(), 1u);
    // The warning puts the refused extension on a line of its own, which is why the line break is
    // part of the searched text.
    EXPECT_NE(warnings[0].find("\r\nzz1"), std::string::npos) << warnings[0];
    EXPECT_EQ(page.WorkingList().Count(), 2);

    // A text file with a plug-in's extension. The script below answers no extension question, so
    // the page must reject the file before asking for one.
    const std::string notAPlugin = m_root / "fake.wcx64";
    ::testing_support::WriteFileBytes(notAPlugin, "just text");
    std::vector<std::string> errors;
    DialogScript invalid;
    invalid.Then(PressOnBox("This is not a valid plugin!", errors));
    ASSERT_TRUE(RunScript(invalid, [&] { page.ActualAddPlugin(notAPlugin); }));
    EXPECT_EQ(page.WorkingList().Count(), 2);

    // The grouped row disabled shows one sign an extension.
    page.btnEnablePluginClick();
    // The library's row stands for both zz1 and zz2, hence two minus signs; disabling it has to
    // reach both entries. The button's caption then offers the opposite action.
    EXPECT_EQ(page.stgPlugins->Cell(0, 1), "--");
    EXPECT_EQ(page.btnEnablePlugin->Caption(), "E&nable");
    Ok(window);
    // OK copies the working list into the program's list, which was still empty until now, and the
    // disabled state travels with it.
    ASSERT_EQ(filesources::ConfiguredPackerPlugins().Count(), 2);
    EXPECT_FALSE(filesources::ConfiguredPackerPlugins().GetEnabled(0));
}

TEST_F(OptionsPluginsGui, TheSixtyFourNameIsTakenAndAToggledViewIsNoChangeAndTheGroupedViewSortsNothing)
{
    StartConfiguration();
    filesources::ConfiguredPackerPlugins().Clear();
    // Only the "64" variant is there.
    const std::string plain = TestPluginPath("scripted_wide.wcx");
    TfrmOptions& window = Open("TfrmOptionsPluginsWCX");
    auto& page = PageOf<TfrmOptionsPluginsWCX>(window);
    DialogScript adding;
    adding.Then(AnswerInput("Enter extension", "pk1 pk2"));
    ASSERT_TRUE(RunScript(adding, [&] { page.ActualAddPlugin(plain); }));
    ASSERT_EQ(page.WorkingList().Count(), 2);
    // The path was given without the suffix, and the entry must hold the name of the file that
    // exists, so later loads need no second lookup.
    EXPECT_EQ(page.WorkingList().GetFileName(0), plain + "64");

    // Taken after the add, so the comparison further down measures only the two view switches.
    const uint32_t signature = page.ComputeSignature();
    page.btnToggleViewClick();
    EXPECT_EQ(page.btnToggleOptionPlugins->Caption(), "By Plugin");
    // Viewed by extension, the header is followed by one row each for pk1 and pk2.
    EXPECT_EQ(page.stgPlugins->RowCount(), 3) << "a row an entry";
    page.btnToggleViewClick();
    EXPECT_EQ(page.ComputeSignature(), signature) << "refilled, not changed";

    std::vector<std::string> refusals;
    DialogScript dragging;
    dragging.Then(PressOnBox("Sorting WCX plugins is only possible when showing plugins by extension!", refusals));
    ASSERT_TRUE(RunScript(dragging,
                          [&]
                          {
                              // Two pixels in from the corner puts the drop point within the first
                              // data row rather than on a grid line.
                              const Rect cell = page.stgPlugins->CellRect(1, 1);
                              page.stgPluginsDragDrop({cell.left + 2, cell.top + 2});
                          }));
    EXPECT_EQ(refusals.size(), 1u);
    // The refused drag must leave the order alone: pk1 is still first.
    EXPECT_EQ(page.WorkingList().GetExt(0), "pk1");

    window.SelectPage("TfrmOptionsPluginsWFX");
    auto& fileSystems = PageOf<TfrmOptionsPluginsWFX>(window);
    // Named otherwise than the root it proposes.
    const std::string renamed = TestPluginPath("mirrorwide.wfx64");
    fileSystems.ActualAddPlugin(renamed);
    // The new entry is expected in the last row; requiring at least 1 makes sure that this is not
    // the header.
    const int row = fileSystems.stgPlugins->RowCount() - 1;
    ASSERT_GE(row, 1);
    EXPECT_EQ(fileSystems.stgPlugins->Cell(1, row), "mirror") << "the root name the plug-in proposes";
    EXPECT_EQ(fileSystems.stgPlugins->Cell(0, row), "+");
}

TEST_F(OptionsPluginsGui, RemovingTheOnlyRowLeavesNoneSelected)
{
    StartConfiguration();
    filesources::ConfiguredPackerPlugins().Clear();
    // Added before the window opens, so that the page starts with this entry in its own working
    // list.
    filesources::ConfiguredPackerPlugins().Add("zz9", 0, true, TestPluginPath("scripted_wide.wcx64"));
    TfrmOptions& window = Open("TfrmOptionsPluginsWCX");
    auto& page = PageOf<TfrmOptionsPluginsWCX>(window);
    page.stgPlugins->SetRow(1);
    EXPECT_TRUE(page.btnRemovePlugin->IsEnabled());
    page.btnRemovePluginClick();
    // Only the header is left. With no entry to act on, the remove, tweak and configure buttons
    // must all be off.
    EXPECT_EQ(page.stgPlugins->RowCount(), 1);
    EXPECT_FALSE(page.btnRemovePlugin->IsEnabled());
    EXPECT_FALSE(page.btnTweakPlugin->IsEnabled());
    EXPECT_FALSE(page.btnConfigPlugin->IsEnabled());
    EXPECT_EQ(filesources::ConfiguredPackerPlugins().Count(), 1) << "until Save";
}

TEST_F(OptionsPluginsGui, TheBuiltInContentModuleCannotBeRemovedOrTweaked)
{
    StartConfiguration();
    filesources::TWDXModuleList& modules = filesources::ConfiguredContentModules();
    // The module is added only if the list lacks it, so the test works whether or not the
    // configuration already registered it. The list takes ownership.
    if (modules.IndexOfName("<Exif>") < 0)
        modules.AddModule(std::make_unique<filesources::TExifWdx>());
    TfrmOptions& window = Open("TfrmOptionsPluginsWDX");
    auto& page = PageOf<TfrmOptionsPluginsWDX>(window);
    int builtIn = -1;
    for (int32_t i = 0; i < page.WorkingList().Count(); ++i)
        if (page.WorkingList().GetWdxModule(i)->IsBuiltIn())
            builtIn = i;
    ASSERT_GE(builtIn, 0);
    // Grid row 0 is the header, so the entry at index i is shown in row i + 1.
    page.stgPlugins->SetRow(builtIn + 1);
    EXPECT_FALSE(page.btnRemovePlugin->IsEnabled());
    EXPECT_FALSE(page.btnTweakPlugin->IsEnabled());
}

TEST_F(OptionsPluginsGui, OkSwapsTheContentListWhileAWorkerIsInsideAModule)
{
    StartConfiguration();
    filesources::TWDXModuleList& modules = filesources::ConfiguredContentModules();
    modules.Add("testwdx", TestPluginPath("testwdx.wdx64"), {});
    const std::string file = m_root / "slow.txt";
    ::testing_support::WriteFileBytes(file, "x");
    // This raw pointer is used again after OK has dropped the module from the list. It stays valid
    // then only because the worker's use keeps the retired module alive.
    filesources::TWDXModule* module = modules.GetWdxModuleByName("testwdx");
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(module->LoadModule());

    TfrmOptions& window = Open("TfrmOptionsPluginsWDX");
    auto& page = PageOf<TfrmOptionsPluginsWDX>(window);
    // Deleted from the page's copy only; the program's list still has the module, so the worker
    // can find it until OK swaps the lists.
    page.WorkingList().DeleteItem(page.WorkingList().IndexOfName("testwdx"));
    window.SelectPage("TfrmOptionsPluginsGroup");
    auto& group = PageOf<TfrmOptionsPluginsGroup>(window);
    // This file does not exist, so saving the group page has to report a library that cannot be
    // loaded.
    group.fneLuaLibraryFilename->SetFileName(m_root / "none-lua.dll");

    // A column's value being fetched from the slow field while OK swaps the list.
    std::atomic<bool> inside{false};
    std::string value;
    std::thread worker(
        [&]
        {
            // Held for the whole lambda, so it covers the lookup as well as the call. While it
            // lives, a module removed from the list is retired instead of freed, and `used` stays
            // valid.
            const filesources::TContentModulesUse use;
            filesources::TWDXModule* used = filesources::ConfiguredContentModules().GetWdxModuleByName("testwdx");
            // Set just before the call, not from inside it, so the main thread waits a further 50
            // ms after seeing the flag to let the worker get into the blocking field.
            inside = true;
            value = used->CallContentGetValue(file, "Blocking", {}, 0);
        });
    while (!inside)
        ::Sleep(5);
    ::Sleep(50);
    // The library that does not load is reported, then the restart it needs.
    std::vector<std::string> boxes;
    // In place before OK is pressed, since the boxes appear while OK is still running and would
    // otherwise hold it up.
    const BoxAnswerer answerer(
        [&boxes](const std::string& text)
        {
            boxes.push_back(text);
            return true;
        },
        filesources::msmbOK);
    Ok(window);
    EXPECT_EQ(modules.IndexOfName("testwdx"), -1);
    ASSERT_GT(filesources::RetiredContentModuleCount(), 0u) << "kept for the worker";
    // The stop must come before the join: the worker sits in the "Blocking" field, and joining
    // first would wait for a call nobody has interrupted. "stopped" is the value the field yields
    // when it is broken off.
    module->CallContentStopGetValue(file);
    worker.join();
    EXPECT_EQ(value, "stopped");
    EXPECT_EQ(filesources::RetiredContentModuleCount(), 0u) << "freed with the last use";
    // At least one box, not exactly one: the library error has to come first, and others may
    // follow it.
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Problem loading Lua library"), std::string::npos) << boxes[0];
}

TEST_F(OptionsPluginsGui, AListerTakesItsDetectStringAndALuaModuleWithoutTheLibraryOffersItsSettings)
{
    StartConfiguration();
    TfrmOptions& window = Open("TfrmOptionsPluginsWLX");
    auto& lister = PageOf<TfrmOptionsPluginsWLX>(window);
    // Counted beforehand because the configuration may bring listers of its own; the check is for
    // one more, not for a fixed total.
    const int32_t listers = lister.WorkingList().Count();
    lister.ActualAddPlugin(TestPluginPath("testwlx.wlx64"));
    ASSERT_EQ(lister.WorkingList().Count(), listers + 1);
    EXPECT_EQ(lister.stgPlugins->Cell(0, lister.stgPlugins->RowCount() - 1), "+");
    EXPECT_EQ(lister.stgPlugins->Cell(2, lister.stgPlugins->RowCount() - 1), "EXT=\"TXT\"")
        << "as the plug-in proposes it";

    // A configured library that is not there.
    lua::TLuaProgramServices services;
    // Points the Lua loader at a file that does not exist. The services are set first and any
    // library already loaded is then dropped, so a copy left by an earlier test cannot satisfy the
    // script module.
    services.libraryPath = [this] { return m_root / "missing-lua.dll"; };
    lua::SetLuaProgramServices(std::move(services));
    lua::UnloadLuaLib();
    lua::InstallLuaWdx();
    window.SelectPage("TfrmOptionsPluginsWDX");
    auto& content = PageOf<TfrmOptionsPluginsWDX>(window);
    const int32_t modules = content.WorkingList().Count();
    const std::string script = m_root / "fields.lua";
    ::testing_support::WriteFileBytes(script, "function ContentGetSupportedField(i) return '', '', 0 end\n");
    std::vector<std::string> questions;
    DialogScript answer;
    answer.Then(
        [&questions]
        {
            auto* box = OpenForm<controls::TfrmMsg>(
                [](controls::TfrmMsg& f) { return f.lblMsg->Caption().find("Lua library") != std::string::npos; });
            if (box == nullptr)
                return false;
            questions.push_back(box->lblMsg->Caption());
            PostClick(*controls::testing_support::ButtonOf(*box, filesources::msmbYes));
            return true;
        });
    ASSERT_TRUE(RunScript(answer, [&] { content.ActualAddPlugin(script); }));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("\nDo you want to configure Lua library location?"), std::string::npos);
    // The script cannot be used without the library, so the count is back to what it was before
    // the add, although the question was answered with Yes.
    EXPECT_EQ(content.WorkingList().Count(), modules) << "the entry is removed again";
    Settle();
    EXPECT_EQ(CurrentClass(window), "TfrmOptionsPluginsGroup") << "Yes opens the group page";
}

class OptionsArchiversGui : public OptionsPageFixture
{
protected:
    void SetUp() override
    {
        OptionsPageFixture::SetUp();
        StartConfiguration();
        // The file is written to the path the page itself uses and then loaded into the program's
        // list, so both start out equal. Flags=5 sets bits 0 and 2, and IgnoreString0,
        // SizeStripChars and FallBackArchivers are keys that have no control on the page.
        m_file = TfrmOptionsArchivers::ArchiverFileName();
        ::testing_support::WriteFileBytes(m_file,
                                          "[ZIP]\r\nArchiver=zip.exe\r\nDescription=Zip\r\nExtension=zip\r\n"
                                          "IgnoreString0=skip me\r\nSizeStripChars=,\r\nFallBackArchivers=7z\r\n"
                                          "Enabled=1\r\nFlags=5\r\n[MultiArc]\r\nFirstTime=0\r\n");
        filesources::ConfiguredArchivers.LoadFromFile(m_file);
    }
    void TearDown() override
    {
        // The archiver list is global, like the packer list, and must not carry a test's entries
        // into the next one.
        filesources::ConfiguredArchivers.Clear();
        OptionsPageFixture::TearDown();
    }
    std::string m_file;
};

TEST_F(OptionsArchiversGui, EditsDisableTheListAndCountAsChangedAndOkWithoutChangeKeepsTheFile)
{
    // The bytes on disk before any edit; the end of the test compares against them.
    const std::string before = ::testing_support::ReadFileBytes(m_file);
    TfrmOptions& window = Open("TfrmOptionsArchivers");
    auto& page = PageOf<TfrmOptionsArchivers>(window);
    ASSERT_EQ(page.lbxArchiver->Items().size(), 1u);
    EXPECT_EQ(page.edtArchiverDescription->Text(), "Zip");
    const uint32_t signature = page.ComputeSignature();
    // Two edits that end at the original text: the page must record that an edit took place, not
    // compare the field with its old value.
    page.edtArchiverDescription->SetText("Other");
    page.edtArchiverDescription->SetText("Zip");
    EXPECT_FALSE(page.lbxArchiver->IsEnabled());
    EXPECT_EQ(page.lbxArchiver->Hint(),
              "To change current editing archive configuration, either APPLY or DELETE current editing one");
    EXPECT_NE(page.ComputeSignature(), signature) << "typed back, still changed";
    page.ActualSaveCurrentMultiArcItem();
    EXPECT_TRUE(page.lbxArchiver->IsEnabled());
    // Applying rebuilds the flags from the check boxes. The file's 5 is 4 + 1, and the 4 has no
    // box to hold it, so only 1 remains.
    EXPECT_EQ(page.WorkingList().GetItem(0)->Flags, 1u) << "bit 2 had no box";

    page.chkArchiverEnabled->SetChecked(false);
    EXPECT_FALSE(page.WorkingList().GetItem(0)->Enabled) << "without Apply";
    EXPECT_FALSE(page.edtArchiverDescription->IsEnabled());
    EXPECT_FALSE(page.edtArchiverDelete->IsEnabled()) << "the other tab too";
    page.chkArchiverEnabled->SetChecked(true);
    page.ActualSaveCurrentMultiArcItem();
    page.chkFileNameOnlyList->SetChecked(true);
    EXPECT_FALSE(page.edtArchiverList->IsEnabled());
    EXPECT_FALSE(page.memArchiverListFormat->IsEnabled());
    // Drops the file-name-only edit, which was never applied, so the copying below starts with no
    // edit pending.
    page.miDiscardModificationsClick();

    page.btnArchiverCopyClick();
    page.lbxArchiver->SetItemIndex(0);
    page.btnArchiverCopyClick();
    // A copy goes in right after the selected item and takes the next free number. The first gives
    // ZIP, ZIP (2); with index 0 selected again, the second lands between them as ZIP (3).
    EXPECT_EQ(page.lbxArchiver->Items(), (std::vector<std::string>{"ZIP", "ZIP (3)", "ZIP (2)"}));
    // Has to undo the applied changes as well, both copies and the reduced flags among them, or OK
    // would find a difference and rewrite the file.
    page.miDiscardModificationsClick();
    Ok(window);
    EXPECT_EQ(::testing_support::ReadFileBytes(m_file), before) << "nothing changed, nothing written";
}

TEST_F(OptionsArchiversGui, ACopyKeepsTheKeysWithoutControlsThroughSave)
{
    TfrmOptions& window = Open("TfrmOptionsArchivers");
    auto& page = PageOf<TfrmOptionsArchivers>(window);
    page.btnArchiverCopyClick();
    Ok(window);
    const std::string saved = ::testing_support::ReadFileBytes(m_file);
    EXPECT_NE(saved.find("[ZIP (2)]"), std::string::npos) << saved;
    // If the first and last positions differ, the key occurs at least twice, once for the original
    // and once for the copy. A key that is missing altogether gives npos both times and fails too.
    for (const char* key : {"IgnoreString0=skip me", "SizeStripChars=,", "FallBackArchivers=7z"})
        EXPECT_NE(saved.find(key), saved.rfind(key)) << key << " in both sections:\n" << saved;
    EXPECT_EQ(filesources::ConfiguredArchivers.GetCount(), 2);
}

} // namespace
} // namespace options

namespace options
{
namespace
{

// Ticks the items of the open choice box whose caption is `caption` and presses OK.
DialogScript::Step ChooseItems(std::string caption, std::vector<int> items)
{
    return [caption, items]
    {
        Form* form = OpenForm<Form>([&](Form& f) { return f.Caption() == caption && FindControl<ListBox>(f); });
        if (form == nullptr)
            return false;
        ListBox& list = *FindControl<ListBox>(*form);
        // Each item is set or cleared explicitly, so whatever the box had ticked when it opened
        // does not matter.
        for (int i = 0; i < static_cast<int>(list.Items().size()); ++i)
            list.SetSelected(i, std::find(items.begin(), items.end(), i) != items.end());
        PostClick(*ButtonCaptioned(*form, "OK"));
        return true;
    };
}

TEST_F(OptionsArchiversGui, ImportAppendsTheChosenDisabledAndExportWritesOnlyTheChosen)
{
    const std::string import = m_root / "three.ini";
    ::testing_support::WriteFileBytes(import, "[A1]\r\nArchiver=a1.exe\r\nEnabled=0\r\n[A2]\r\nArchiver=a2.exe\r\n"
                                              "[A3]\r\nArchiver=a3.exe\r\nEnabled=0\r\n");
    const std::string importBefore = ::testing_support::ReadFileBytes(import);
    TfrmOptions& window = Open("TfrmOptionsArchivers");
    auto& page = PageOf<TfrmOptionsArchivers>(window);
    std::string chosenFile = import;
    // Stands in for the real file dialog. It reads `chosenFile` by reference at each call, so
    // changing the variable later redirects the export without a new handler.
    page.executeFileDialog = [&chosenFile](FileDialog& dialog)
    {
        dialog.fileName = chosenFile;
        return true;
    };
    std::vector<std::string> reports;
    DialogScript importing;
    // Indexes into the sections of the import file: 0 is A1 and 2 is A3. A2 is left unticked and
    // must not turn up in the list.
    importing.Then(ChooseItems("Import archiver configuration", {0, 2}))
        .Then(PressOnBox("Importation of 2 elements", reports));
    ASSERT_TRUE(RunScript(importing, [&] { page.miArchiverImportClick(); }));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(page.lbxArchiver->Items(), (std::vector<std::string>{"ZIP", "A1", "A3"}));
    // Their command lines run when an archive is opened: they come disabled, and the box says so.
    EXPECT_FALSE(page.WorkingList().GetItem(1)->Enabled);
    EXPECT_FALSE(page.WorkingList().GetItem(2)->Enabled);
    EXPECT_NE(reports[0].find("The imported archivers are disabled"), std::string::npos) << reports[0];
    EXPECT_EQ(page.lbxArchiver->ItemIndex(), 2) << "the last one selected";
    EXPECT_EQ(::testing_support::ReadFileBytes(import), importBefore) << "an import file is only read";

    chosenFile = m_root / "exported.ini";
    DialogScript exporting;
    // Here the index refers to the page's list, now ZIP, A1, A3, so 2 picks A3. Its report is
    // appended to the same vector after the import's.
    exporting.Then(ChooseItems("Export archiver configuration", {2}))
        .Then(PressOnBox("Exportation of 1 elements", reports));
    ASSERT_TRUE(RunScript(exporting, [&] { page.miArchiverExportClick(); }));
    const std::string exported = ::testing_support::ReadFileBytes(chosenFile);
    EXPECT_NE(exported.find("[A3]"), std::string::npos) << exported;
    EXPECT_EQ(exported.find("[ZIP]"), std::string::npos) << exported;
    EXPECT_EQ(exported.find("[A1]"), std::string::npos) << exported;
}

} // namespace
} // namespace options
