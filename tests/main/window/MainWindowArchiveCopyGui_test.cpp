// F5 out of and into a zip panel end to end: the program's own main body in the test process, the left panel
// on a folder holding a zip Debian's zip made, the right one on an empty folder. Real key presses
// open the zip, put the cursor on a folder inside it and extract it with F5 and Enter; the files
// arrive byte for byte through our zip packer and the log window shows the extract lines; then
// F5 on a file of the folder panel packs it into the zip. The same zip under an extension only our
// console archiver knows (configured in the program's "multiarc.ini") goes through it instead.
#define wWinMain RavlenProgramBody
#include "main/Ravlen.cpp"
#undef wWinMain

#include "TestData.h"
#include "controls/CopyDlg.h"
#include "fileviews/FileView.h"
#include "foundation/OperationLog.h"
#include "main/ProgramDriver.h"
#include "main/ProgramProcess.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace archivecopygui
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr wchar_t kChildMark[] = L"--config-dir=";

std::vector<std::string> Names(const std::unique_ptr<filesources::TFiles>& files)
{
    std::vector<std::string> names;
    if (files)
        for (int i = 0; i < files->GetCount(); ++i)
            if (files->GetItem(i)->IsNameValid() && files->GetItem(i)->GetName() != "..")
                names.push_back(files->GetItem(i)->GetName());
    std::sort(names.begin(), names.end());
    return names;
}

class TDriver : public maintest::TDriverProblems
{
public:
    explicit TDriver(fs::path root)
        : m_root(std::move(root))
    {
        for (const auto& entry : fs::directory_iterator(m_root / "left"))
            m_archive = entry.path().filename().string();
        // Our archiver extracts a folder with one command: its line names the archive, not the file.
        m_extractLineEnd = m_archive.ends_with(".zip") ? "x.txt" : " -> ";
    }

    void Run()
    {
        DriveThenClose([this] { Drive(); });
    }

private:
    struct TPanels
    {
        std::vector<std::string> left;
        bool copyDialogShown = false;
        std::vector<std::string> successLines;
    };

    TPanels Ask()
    {
        TPanels panels;
        rtl::Synchronize(
            [&panels]
            {
                for (framework::Form* form : framework::Screen::Instance().Forms())
                {
                    if (auto* dialog = dynamic_cast<controls::TfrmCopyDlg*>(form); dialog && dialog->Visible())
                        panels.copyDialogShown = true;
                    auto* window = dynamic_cast<mainwindow::TfrmMain*>(form);
                    if (!window || !window->FrameLeft())
                        continue;
                    panels.left = Names(window->FrameLeft()->CloneFiles());
                    for (const auto& line : window->LogWindowLines())
                        if (line.type == foundation::lmtSuccess)
                            panels.successLines.push_back(line.text);
                }
            });
        return panels;
    }

    bool WaitFor(const std::function<bool(const TPanels&)>& done, std::chrono::seconds limit = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (done(Ask()))
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    void Drive()
    {
        if (!(m_window = maintest::ShownMainWindow()))
            return Fail("no main window");
        if (!WaitFor([this](const TPanels& panels) { return panels.left == std::vector<std::string>{m_archive}; }))
            return Fail("the left panel never listed the zip");
        if (!maintest::BringToFront(m_window))
            return Fail("the main window never came to the front");
        // Into the zip; its first entry after ".." is the folder a.
        PressKeys({VK_HOME, VK_DOWN, VK_RETURN});
        const std::vector<std::string> inside{"a", "b", "dir", "readme.txt"};
        if (!WaitFor([&](const TPanels& panels) { return panels.left == inside; }))
            return Fail("Enter did not open the zip in the left panel");
        std::this_thread::sleep_for(300ms);
        PressKeys({VK_HOME, VK_DOWN, VK_F5});
        if (!WaitFor([](const TPanels& panels) { return panels.copyDialogShown; }))
            return Fail("F5 in the zip panel showed no copy dialog");
        std::this_thread::sleep_for(300ms);
        PressKeys({VK_RETURN});
        const fs::path arrived = m_root / "right" / "a" / "x.txt";
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!(fs::exists(arrived) && maintest::ReadFile(arrived) == "first x\n") &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        if (!fs::exists(arrived) || maintest::ReadFile(arrived) != "first x\n")
            Fail("a\\x.txt did not arrive byte-identical on the right");
        if (!WaitFor(
                [this](const TPanels& panels)
                {
                    return std::any_of(panels.successLines.begin(), panels.successLines.end(),
                                       [this](const std::string& line) {
                                           return line.starts_with("Done: Extract file ") &&
                                                  line.ends_with(m_extractLineEnd);
                                       });
                },
                10s))
            Fail("the log window shows no \"Done: Extract file\" line");
        if (!Problems().empty())
            return;

        // Back the other way: F5 on new.txt in the folder panel packs it into the zip panel.
        // The keys go to the front window: the main window first, then the dialog once it has the front.
        if (!maintest::BringToFront(m_window))
            return Fail("the main window never came back to the front");
        PressKeys({VK_TAB, VK_END, VK_F5});
        if (!WaitFor([](const TPanels& panels) { return panels.copyDialogShown; }))
            return Fail("F5 in the folder panel showed no copy dialog");
        if (!maintest::Reaches([this] { return ::GetForegroundWindow() != m_window; }))
            return Fail("the copy dialog never came to the front");
        std::this_thread::sleep_for(300ms);
        PressKeys({VK_RETURN});
        const std::vector<std::string> packed{"a", "b", "dir", "new.txt", "readme.txt"};
        if (!WaitFor([&](const TPanels& panels) { return panels.left == packed; }))
            Fail("the zip panel does not list the packed new.txt");
    }

    fs::path m_root;
    std::string m_archive;
    std::string m_extractLineEnd;
    HWND m_window = nullptr;
};

void RunInThisProcess(const fs::path& root)
{
    TDriver driver(root);
    maintest::RunBesideTheProgramBody(driver, RavlenProgramBody);
}

// Runs the program on a copy of extract.zip named `archive`, with `config` in its settings and
// `multiArc` as its "multiarc.ini" (none when empty).
void RunScenario(const std::string& archive, const std::string& config, const std::string& multiArc)
{
    const std::wstring commandLine = ::GetCommandLineW();
    if (const auto mark = commandLine.find(kChildMark); mark != std::wstring::npos)
    {
        const auto start = mark + std::size(kChildMark) - 1;
        const auto end = commandLine.find(L'"', start);
        RunInThisProcess(fs::path(commandLine.substr(start, end - start)).parent_path());
        return;
    }

    const fs::path root = fs::temp_directory_path() / ("archivecopy-gui-" + std::to_string(::GetCurrentProcessId()));
    fs::remove_all(root);
    for (const char* folder : {"cfg", "left", "right"})
        fs::create_directories(root / folder);
    fs::copy_file(fs::path(testing_support::SourceDirectory()) / "tests/data/filesources/archives/extract.zip",
                  root / "left" / archive);
    std::ofstream(root / "right" / "new.txt", std::ios::binary) << "packed by F5\n";
    std::ofstream(root / "cfg" / "ravlen.xml")
        << "<?xml version=\"1.0\"?><Velmora ConfigVersion=\"16\"><Behaviours><OnlyOneAppInstance>False"
           "</OnlyOneAppInstance><ConfirmQuit>False</ConfirmQuit></Behaviours><Layout><LogWindow>True"
           "</LogWindow></Layout><Log Enabled=\"True\"/>"
        << config << "</Velmora>";
    if (!multiArc.empty())
        std::ofstream(root / "cfg" / "multiarc.ini", std::ios::binary) << multiArc;

    maintest::RunSelfAsProgram(root, kChildMark, L"archivecopy", root / "left", root / "right");
    const std::string log = maintest::ReadFile(root / "cfg" / "ravlen.log");
    EXPECT_NE(log.find("Done: Extract file "), std::string::npos) << log;
    EXPECT_NE(log.find("Done: Pack to file " + framework::Narrow((root / "left" / archive).wstring())),
              std::string::npos)
        << log;
    // The zip holds the new entry beside the old ones, every CRC checked by Debian's unzip -t in
    // archive-copy-gui-check.sh when it runs this test.
    if (const char* keep = std::getenv("RAVLEN_KEEP_PACKED_ZIP"))
        fs::copy_file(root / "left" / archive, fs::path(keep), fs::copy_options::overwrite_existing);
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

fs::path ProgramFolder()
{
    wchar_t exe[MAX_PATH];
    return fs::path(std::wstring(exe, ::GetModuleFileNameW(nullptr, exe, MAX_PATH))).parent_path();
}

TEST(MainWindowArchiveCopyGui, F5ExtractsFromAndPacksIntoAZipPanel)
{
    RunScenario("extract.zip",
                "<Plugins><WcxPlugins><WcxPlugin Enabled=\"True\"><ArchiveExt>zip</ArchiveExt><Flags>95</Flags><Path>" +
                    framework::Narrow((ProgramFolder() / "plugins" / "wcx" / "zip" / "zip.wcx64").wstring()) +
                    "</Path></WcxPlugin></WcxPlugins></Plugins>",
                {});
}

TEST(MainWindowArchiveCopyGui, F5ExtractsFromAndPacksIntoAnExternalArchiverPanel)
{
    RunScenario("extract.tza", {},
                "[MultiArc]\r\nFirstTime=0\r\n[TESTARC]\r\nArchiver=" +
                    framework::Narrow((ProgramFolder() / "testarc.exe").wstring()) +
                    "\r\nDescription=Test archiver\r\nExtension=tza\r\nStart=^-----\r\nEnd=^-----\r\n"
                    "Format0=" +
                    std::string(40, 'n') + " " + std::string(12, 'z') + " " + std::string(12, 'p') +
                    " yyyy-tt-dd hh:mm\r\nList=%P -nUTF8%OU -dirslash l -- %AQ\r\n"
                    "Extract=%P x -- %AQ @%LQU\r\nAdd=%P a -- %AQ @%LQU\r\n");
}

} // namespace archivecopygui
