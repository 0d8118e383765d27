// Our probe plug-in loaded as a packer or file-system module loads its library: what it reads of its
// start-up record, its translation, and its boxes called from a thread of its own.
#include "ProbePlugin.h"
#include "config/ConfigPaths.h"
#include "config/GlobalSettings.h"
#include "controls/DialogScript.h"
#include "controls/ShowMsg.h"
#include "filesources/plugins/Extension.h"
#include "filesources/plugins/PluginDialogs.h"
#include "filesources/plugins/PluginGuard.h"
#include "foundation/Environment.h"
#include "foundation/TestFolder.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace filesources
{
namespace
{

using namespace controls::testing_support;
using framework::Button;
using framework::Edit;

// Looks in the testplugins folder beside the test program, whatever the current directory is.
std::string TestPluginPath(const std::string& name)
{
    wchar_t exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::string path = ::testing_support::Narrow(std::wstring(exe, length));
    return path.substr(0, path.rfind('\\') + 1) + "testplugins\\" + name;
}

// A name the library does not export gives null. The signature is not checked, so `Function` must
// match what the probe really exports.
template <class Function> Function ProbeExport(void* library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name)));
}

// The probe in a plug-in folder of its own (with a non-ASCII name), under the German program language.
class ExtensionProbeGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        controls::InstallDialogs();
        // Both settings are global to the program, so they are saved before the change and put
        // back in TearDown for the tests that follow.
        m_savedLanguage = config::gPOFileName;
        m_savedConfig = config::ConfigDir;
        config::gPOFileName = "ravlen.de.po";
        config::ConfigDir = m_folder / "Konfiguration\\";
        // The literal is split because 'b' and 'e' are hexadecimal digits and would otherwise be
        // taken into the \xB6 escape.
        pluginFolder = m_folder / "Pr\xC3\xB6"
                                  "be\\";
        // CopyFileW creates no folders, so both must exist before the library is copied.
        ASSERT_TRUE(::CreateDirectoryW(::testing_support::Wide(pluginFolder).c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW(::testing_support::Wide(pluginFolder + "language").c_str(), nullptr));
        ASSERT_TRUE(::CopyFileW(::testing_support::Wide(TestPluginPath("probe.wcx64")).c_str(),
                                ::testing_support::Wide(pluginFolder + "probe.wcx64").c_str(), FALSE));
        ::testing_support::WriteFileBytes(pluginFolder + "language\\probe.de.po", "#: probe.greeting\n"
                                                                                  "msgid \"Hello\"\n"
                                                                                  "msgstr \"Gr\xC3\xBC\xC3\x9F"
                                                                                  " Gott\"\n");
        // The name comes first: the next line loads the library by the name stored here.
        module.SetModuleFileName(pluginFolder + "probe.wcx64");
        module.SetLibraryHandle(foundation::LoadModuleQuietly(module.ModuleFileName()));
        ASSERT_NE(module.LibraryHandle(), nullptr);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when an ASSERT ended SetUp early, so the library may
        // never have been loaded. Finalizing calls into its code and must come before the
        // unloading.
        if (module.LibraryHandle() != nullptr)
        {
            module.CallExtensionFinalize();
            foundation::UnloadModule(module.LibraryHandle());
        }
        config::gPOFileName = m_savedLanguage;
        config::ConfigDir = m_savedConfig;
        GuiTestFixture::TearDown();
    }

    ::testing_support::TestFolder m_folder;
    std::string pluginFolder;
    TRvxModule module;

private:
    std::string m_savedLanguage;
    std::string m_savedConfig;
};

TEST_F(ExtensionProbeGui, ReadsItsCopyOfTheRecordAndTranslatesThroughItsOwnCatalogue)
{
    const auto record = ProbeExport<probe_plugin::GetRecordFunc>(module.LibraryHandle(), "ProbeRecord");
    ASSERT_NE(record, nullptr);
    // Before the start-up call the probe has no record; this makes the pointer checked below a
    // result of that call.
    EXPECT_EQ(record(), nullptr);
    ASSERT_TRUE(module.CallExtensionInitialize());

    // The probe's copy, read at the published offsets after the host's record is gone.
    const auto* bytes = static_cast<const unsigned char*>(record());
    ASSERT_NE(bytes, nullptr);
    // Copies the bytes instead of casting the pointer because fields lie unaligned: the pointer at
    // 32772 is not on a multiple of 8. The second argument only selects the type; its value is
    // overwritten.
    const auto at = [bytes](size_t offset, auto value)
    {
        std::memcpy(&value, bytes + offset, sizeof(value));
        return value;
    };
    EXPECT_EQ(at(0, uint32_t{}), 65588u);
    // The two folders begin 16384 bytes apart, at 4 and 16388, and the first pointer follows
    // another 16384 bytes later. Both are compared as UTF-8, the first with its non-ASCII letter.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 4)), pluginFolder);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 16388)), config::ConfigDir);
    EXPECT_EQ(at(32772, static_cast<const void*>(nullptr)), reinterpret_cast<const void*>(&PluginInputBox));
    EXPECT_EQ(at(32820, static_cast<const void*>(nullptr)), module.Translation());
    EXPECT_EQ(at(32836, uint64_t{}), 5u);
    // The suffix matches the program's catalogue, ravlen.de.po, set in SetUp; it is also the one
    // in the name of the probe's own catalogue.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 32884)), ".de");

    char translation[64];
    const auto translated = ProbeExport<probe_plugin::GetTranslationFunc>(module.LibraryHandle(), "ProbeTranslation");
    // The result counts bytes without the NUL: "Grüß Gott" has nine characters, two of which take
    // two bytes each.
    EXPECT_EQ(translated(translation, sizeof(translation)), 11);
    EXPECT_STREQ(translation, "Gr\xC3\xBC\xC3\x9F Gott");

    module.CallExtensionFinalize();
    EXPECT_EQ(ProbeExport<probe_plugin::GetFinalizeCountFunc>(module.LibraryHandle(), "ProbeFinalizeCount")(), 1);
}

TEST_F(ExtensionProbeGui, BoxesFromThePluginsThreadShowOnTheMainThread)
{
    ASSERT_TRUE(module.CallExtensionInitialize());
    const auto start = ProbeExport<probe_plugin::StartBoxesFunc>(module.LibraryHandle(), "ProbeStartBoxes");
    const auto done = ProbeExport<probe_plugin::BoxesDoneFunc>(module.LibraryHandle(), "ProbeBoxesDone");
    const auto results = ProbeExport<probe_plugin::GetBoxResultsFunc>(module.LibraryHandle(), "ProbeBoxResults");
    const DWORD mainThread = ::GetCurrentThreadId();
    // The steps of the script write to these variables by reference, so they are declared before
    // it and outlive it.
    std::string initial;
    DWORD inputThread = 0;
    DWORD messageThread = 0;
    size_t choiceButtons = 0;

    DialogScript script;
    script
        .Then(
            [&]
            {
                Edit* edit = nullptr;
                // The step returns false as long as no open form has the caption, because the box
                // appears only after the probe's thread has asked for it.
                for (framework::Form* form : framework::Screen::Instance().Forms())
                    if (IsOpenForm(form) && form->Caption() == "Probe")
                        edit = FindControl<Edit>(*form);
                if (!edit)
                    return false;
                initial = edit->Text();
                // Windows reports the thread that created the window, which tells whether the box
                // was really made on the main thread.
                inputThread = ::GetWindowThreadProcessId(edit->ParentForm()->Handle(), nullptr);
                // "Grüße!": the buffer of six bytes takes "Grü" and its NUL, not half of the ß.
                edit->SetText("Gr\xC3\xBC\xC3\x9F"
                              "e!");
                Button* ok = FindButton(*edit->ParentForm(), controls::MsgBoxCaptions[msmbOK]);
                EXPECT_NE(ok, nullptr);
                if (ok)
                    PostClick(*ok);
                return ok != nullptr;
            })
        .Then(
            [&]
            {
                // #32770 is the window class of standard Windows dialogs, so the message box is
                // looked up through the system and not among the program's forms.
                const HWND box = ::FindWindowW(L"#32770", L"Probe");
                if (!box || !::IsWindowVisible(box))
                    return false;
                messageThread = ::GetWindowThreadProcessId(box, nullptr);
                ::PostMessageW(::GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0);
                return true;
            })
        .OnBox("Probe chooses",
               [&](controls::TfrmMsg& box)
               {
                   // The third button is clicked; the probe must get its index counted from zero,
                   // 2.
                   choiceButtons = box.buttons.size();
                   PostClick(*box.buttons[2]);
               });
    script.Start();
    // The script is already running when the probe's thread starts, so the first box finds someone
    // to answer it. The 6 is the size of the input buffer, "abc" its initial text.
    ASSERT_EQ(start(6, "abc"), 1);
    // The main thread must keep handling messages here: the boxes are shown on it while the
    // probe's thread waits for their answers. Blocking instead would leave both waiting.
    EXPECT_TRUE(PumpUntil([&] { return done() != 0; }, 20));
    EXPECT_TRUE(script.Finished());
    // The results are fetched only after the probe has reported that it is done, since its own
    // thread fills them in.
    probe_plugin::BoxResults answer{};
    results(&answer);

    // Without this check the next two would prove nothing, as the probe could have called from the
    // main thread.
    EXPECT_NE(answer.threadId, mainThread);
    EXPECT_EQ(inputThread, mainThread);
    EXPECT_EQ(messageThread, mainThread);
    EXPECT_EQ(initial, "abc");
    EXPECT_EQ(answer.inputResult, -1);
    EXPECT_STREQ(answer.inputBuffer, "Gr\xC3\xBC");
    // Nothing written past the six bytes the box was given.
    EXPECT_EQ(std::string(answer.inputBuffer + 6, 10), std::string(10, '#'));
    EXPECT_EQ(answer.messageResult, IDCANCEL);
    EXPECT_EQ(choiceButtons, kPluginChoiceBoxMaxButtons);
    EXPECT_EQ(answer.choiceResult, 2);
}

// A plug-in that crashes in its start-up gives an error that names it, and the program goes on: the
// same thread calls it again.
TEST_F(ExtensionProbeGui, FaultInThePluginEndsOnlyTheCallWithAnErrorNamingIt)
{
    const auto setFault = ProbeExport<probe_plugin::SetFaultFunc>(module.LibraryHandle(), "ProbeSetFault");
    const auto record = ProbeExport<probe_plugin::GetRecordFunc>(module.LibraryHandle(), "ProbeRecord");
    struct Case
    {
        int32_t mode;
        const char* what;
    };
    // The second round also shows that the guard still works after it has caught a fault.
    for (const Case& test : {Case{probe_plugin::kWriteInInitialize, "access violation (0xC0000005)"},
                             Case{probe_plugin::kDivideInInitialize, "division by zero (0xC0000094)"}})
    {
        setFault(test.mode);
        try
        {
            module.CallExtensionInitialize();
            ADD_FAILURE() << "no error for " << test.what;
        }
        catch (const EPluginFault& error)
        {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the start, so this tests a
            // prefix. The offset after "+0x" depends on how the probe was built and is left open.
            EXPECT_EQ(message.rfind(std::string("The plug-in \"probe.wcx64\" failed in ExtensionInitialize: ") +
                                        test.what + " at probe.wcx64+0x",
                                    0),
                      0u)
                << message;
        }
        // The fault came before the probe had stored a copy of the record.
        EXPECT_EQ(record(), nullptr);
    }
    // With the fault switched off, the same library on the same thread starts normally, so the two
    // failed calls left nothing behind that blocks it.
    setFault(probe_plugin::kNoFault);
    EXPECT_TRUE(module.CallExtensionInitialize());
    EXPECT_NE(record(), nullptr);

    // A fault while the module goes is only logged.
    setFault(probe_plugin::kWriteInFinalize);
    // An exception leaving this call would fail the test. The count of 0 shows that the probe
    // faulted before it counted the call.
    module.CallExtensionFinalize();
    EXPECT_EQ(ProbeExport<probe_plugin::GetFinalizeCountFunc>(module.LibraryHandle(), "ProbeFinalizeCount")(), 0);
    // TearDown finalizes once more, and the fault must be off by then.
    setFault(probe_plugin::kNoFault);
}

} // namespace
} // namespace filesources
