// Our test plug-in shows its dialog through the addresses of its start-up record, with the program
// under German and the plug-in's own catalogue beside it.
#include "TestData.h"
#include "TestDialogPlugin.h"
#include "config/GlobalSettings.h"
#include "controls/DialogScript.h"
#include "filesources/plugins/DialogBoxWin.h"
#include "filesources/plugins/Extension.h"
#include "filesources/plugins/FormText.h"
#include "filesources/plugins/PluginDialogs.h"
#include "foundation/Environment.h"
#include "foundation/FileProcedures.h"
#include "foundation/TestFolder.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace filesources
{
namespace
{

using namespace controls::testing_support;
using framework::Button;
using framework::CheckBox;
using framework::Edit;
using framework::Form;
using framework::GroupBox;
using framework::ListBox;

// Shows the test plug-in's dialog for real and works its controls from a script. The fixture
// builds a plug-in folder, loads and initialises the library there, and reaches its exported test
// functions by name. A test queues its steps and starts the script before it asks for the dialog,
// because the direct show call returns only with the dialog's answer. The steps find the form by
// caption and its controls by name, then post input to them. Afterwards the test checks the answer
// and, where it matters, the plug-in's event log and the thread its dialog procedure ran on.
std::string TestPluginPath(const std::string& name)
{
    wchar_t exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::string path = ::testing_support::Narrow(std::wstring(exe, length));
    return path.substr(0, path.rfind('\\') + 1) + "testplugins\\" + name;
}

std::string FixturePath(const std::string& name)
{
    std::string path = ::testing_support::TestDataPath("filesources/plugins/dialogs/" + name);
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// The name must match the export exactly, case included, and Function must be its real type: the
// cast checks neither, and callers use the result straight away.
template <class Function> Function Export(void* library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name)));
}

// Answers null while no open form has the caption, which lets a script step tell that the dialog
// isn't up yet.
Form* DialogForm(const std::string& caption)
{
    for (Form* form : framework::Screen::Instance().Forms())
        if (IsOpenForm(form) && form->Caption() == caption)
            return form;
    return nullptr;
}

// Searches depth first, testing each child before going into it, so a control inside a group box
// is found too. A control with the right name but another type is passed over, and its own
// children are still searched. Null means that nothing matched.
template <class T> T* Named(framework::Control& parent, const std::string& name)
{
    for (framework::Control* child : parent.Controls())
    {
        if (auto* found = dynamic_cast<T*>(child); found && child->Name() == name)
            return found;
        if (T* found = Named<T>(*child, name))
            return found;
    }
    return nullptr;
}

class PluginDialogGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        InstallPluginDialogs();
        // Kept before the next line overwrites this global, so that TearDown can put it back for
        // later tests.
        m_savedLanguage = config::gPOFileName;
        config::gPOFileName = "ravlen.de.po";
        const std::string folder = m_folder / "plugin\\";
        // The parent comes first, since CreateDirectoryW makes only the last folder of a path.
        ASSERT_TRUE(::CreateDirectoryW(::testing_support::Wide(folder).c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW(::testing_support::Wide(folder + "language").c_str(), nullptr));
        ASSERT_TRUE(::CopyFileW(::testing_support::Wide(TestPluginPath("testdlg.wdx64")).c_str(),
                                ::testing_support::Wide(folder + "testdlg.wdx64").c_str(), FALSE));
        ASSERT_TRUE(::CopyFileW(::testing_support::Wide(FixturePath("testdlg.de.po")).c_str(),
                                ::testing_support::Wide(folder + "language\\testdlg.de.po").c_str(), FALSE));
        module.SetModuleFileName(folder + "testdlg.wdx64");
        module.SetLibraryHandle(foundation::LoadModuleQuietly(module.ModuleFileName()));
        ASSERT_NE(module.LibraryHandle(), nullptr);
        ASSERT_TRUE(module.CallExtensionInitialize());
        formText = foundation::ReadFileToString(FixturePath("testdlg.lfm"));
        ASSERT_FALSE(formText.empty());
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so the library may
        // never have been loaded. It is unloaded here, while m_folder still exists, because
        // Windows won't delete a library that is in use.
        if (module.LibraryHandle() != nullptr)
            foundation::UnloadModule(module.LibraryHandle());
        config::gPOFileName = m_savedLanguage;
        RemovePluginDialogs();
        GuiTestFixture::TearDown();
    }

    std::string Events()
    {
        std::string events(65536, '\0');
        // The export fills the buffer and returns the length it used, to which the string is then
        // cut; without the cut, the text would carry a tail of null characters.
        const int32_t length = Export<testdlg_plugin::EventsFunc>(module.LibraryHandle(), "TestDlgEvents")(
            events.data(), static_cast<int32_t>(events.size()));
        events.resize(static_cast<size_t>(length));
        return events;
    }
    // Blocks until the dialog is answered and returns that answer. The flags must fit the data:
    // the tests pass form text with 0 and a file path with 2, while 1 goes with the binary stream
    // given to TestDlgStartShow.
    intptr_t Show(const std::string& data, uint32_t flags)
    {
        return Export<testdlg_plugin::ShowFunc>(module.LibraryHandle(),
                                                "TestDlgShow")(data.data(), static_cast<uint32_t>(data.size()), flags);
    }

    ::testing_support::TestFolder m_folder;
    TRvxModule module;
    std::string formText;

private:
    std::string m_savedLanguage;
};

TEST_F(PluginDialogGui, OkAnswersMinusOneAfterTheEventsReachedTheProcedure)
{
    std::string verifyCaption;
    DialogScript script;
    script
        .Then(
            [&]
            {
                Form* form = DialogForm("Testdialog");
                // The script is started before the dialog is requested, so the form may not be
                // there yet; false says the step isn't done.
                if (form == nullptr)
                    return false;
                verifyCaption = Named<CheckBox>(*form, "chkVerify")->Caption();
                Edit* edit = Named<Edit>(*form, "edName");
                // The edit needs the focus before the key is posted. VK_F2 is 0x71, or 113, which
                // is the number in the expected line "edName 7 113".
                edit->SetFocus();
                edit->SetText("typed");
                PostKey(VK_F2);
                return true;
            })
        .Then(
            [&]
            {
                Form* form = DialogForm("Testdialog");
                Button* added = Named<Button>(*form, "btnAdded");
                // The button isn't taken for granted as the other controls are: until it can be
                // found, the step answers false and posts nothing.
                if (added == nullptr)
                    return false;
                PostClick(*added);
                ListBox* list = Named<ListBox>(*form, "lbChoices");
                RECT item{};
                ::SendMessageW(list->Handle(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
                // Index 1 is the second item. The point lies 4 pixels right of and 2 below its top
                // left corner, in the list's client coordinates, as mouse messages expect. The
                // selection then shows up as "lbChoices 4097 1".
                const LPARAM at = MAKELPARAM(item.left + 4, item.top + 2);
                ::PostMessageW(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
                ::PostMessageW(list->Handle(), WM_LBUTTONUP, 0, at);
                return true;
            })
        .Then(
            [&]
            {
                // This click is posted after those of the step before, so it joins the queue
                // behind them and the dialog is still open when they are handled.
                PostClick(*Named<Button>(*DialogForm("Testdialog"), "btnOK"));
                return true;
            });
    script.Start();
    EXPECT_EQ(Show(formText, 0), -1);
    EXPECT_TRUE(script.Finished());
    const std::string events = Events();
    // Each line must occur somewhere in the log; neither their order nor the number of times is
    // checked.
    for (const char* expected : {"DialogBox 4101 0\n", "edName 4099 typed\n", "edName 7 113\n", "btnAdded 4097 0\n",
                                 "lbChoices 4097 1\n", "btnOK 4097 0\n", "DialogBox 1 0\n"})
        EXPECT_NE(events.find(expected), std::string::npos) << expected << " in\n" << events;
    // The bytes C3 BC are the UTF-8 form of ü. The literal is split because a hex escape takes in
    // every hex digit that follows, so the f of "fen" would become part of \xBC.
    EXPECT_EQ(verifyCaption, "Nach dem Schreiben pr\xC3\xBC"
                             "fen");
    EXPECT_EQ(Export<testdlg_plugin::ProcThreadFunc>(module.LibraryHandle(), "TestDlgProcThread")(),
              ::GetCurrentThreadId());
    // The dialog has gone: its handle reaches nothing.
    EXPECT_EQ(Export<testdlg_plugin::SendToLastFunc>(module.LibraryHandle(), "TestDlgSendToLast")(3), -1);
}

TEST_F(PluginDialogGui, EscapeAnswersZeroForAFormReadFromItsFile)
{
    DialogScript script;
    script.Then(
        []
        {
            if (DialogForm("Testdialog") == nullptr)
                return false;
            PostKey(VK_ESCAPE);
            return true;
        });
    script.Start();
    // The path itself is passed as the data here, and Escape gives 0 where the OK button gives -1.
    EXPECT_EQ(Show(FixturePath("testdlg.lfm"), 2), 0);
    EXPECT_TRUE(script.Finished());
}

TEST_F(PluginDialogGui, StreamFromThePluginsThreadShowsOnTheMainThread)
{
    const TFormReadResult form = ReadFormText(formText);
    // Stops the test before the next line dereferences a form that wasn't read.
    ASSERT_TRUE(form.form);
    const std::string stream = WriteFormStream(*form.form);
    DialogScript script;
    script.Then(
        []
        {
            Form* form = DialogForm("Testdialog");
            if (form == nullptr)
                return false;
            PostClick(*Named<Button>(*form, "btnOK"));
            return true;
        });
    script.Start();
    const auto start = Export<testdlg_plugin::StartShowFunc>(module.LibraryHandle(), "TestDlgStartShow");
    const auto done = Export<testdlg_plugin::ShowDoneFunc>(module.LibraryHandle(), "TestDlgShowDone");
    // Unlike Show, this call returns while the dialog is still to come, with 1 for a successful
    // start; the answer is fetched later.
    ASSERT_EQ(start(stream.data(), static_cast<uint32_t>(stream.size()), 1), 1);
    // The dialog belongs to this thread although another one asked for it, so this thread has to
    // keep handling messages until the plug-in reports that its call is done.
    EXPECT_TRUE(PumpUntil([&] { return done() != 0; }, 20));
    EXPECT_TRUE(script.Finished());
    // Read only after the wait, since the plug-in's thread has no answer before the dialog closes.
    EXPECT_EQ(Export<testdlg_plugin::ThreadResultFunc>(module.LibraryHandle(), "TestDlgThreadResult")(), -1);
    EXPECT_EQ(Export<testdlg_plugin::ProcThreadFunc>(module.LibraryHandle(), "TestDlgProcThread")(),
              ::GetCurrentThreadId());
}

} // namespace
} // namespace filesources
