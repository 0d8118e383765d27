// The link, combine and split dialogs on real files: what they make, what they refuse and what they
// show when the system refuses.
#include "config/ConfigPaths.h"
#include "controls/DialogScript.h"
#include "controls/FileOpDlg.h"
#include "controls/HotkeysForDialogs.h"
#include "controls/filetools/DescrEditDlg.h"
#include "controls/filetools/LinkDlg.h"
#include "controls/filetools/LinkerDlg.h"
#include "controls/filetools/SetFilePropertiesDlg.h"
#include "controls/filetools/SplitterDlg.h"
#include "filesources/OperationServices.h"
#include "filesources/OperationsManager.h"
#include "filesources/filesystem/ElevationPolicy.h"
#include "filesources/filesystem/FakeElevatedWorker.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/filesystem/FileSystemSetFilePropertyOperation.h"
#include "foundation/TestFolder.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <mutex>

namespace controls
{
namespace
{

using namespace filesources;
using namespace framework;
using namespace testing_support;
using ::testing_support::IsWine;
using ::testing_support::ListFolder;
using ::testing_support::ReadFileBytes;
using ::testing_support::TestFolder;
using ::testing_support::Wide;
using ::testing_support::WriteFileBytes;

// Operations log from their own threads while the test reads, so the lines are appended and copied
// under the lock.
struct TLogLines
{
    std::mutex lock;
    std::vector<std::string> lines;
};

// Base of the fixtures for the attribute, combine, split and comment dialogs, and used directly by
// the link tests. It points program-wide hooks and settings at this object and at temporary
// folders, so SetUp and TearDown have to stay in step: whatever one installs, the other takes
// back.
class FileToolDialogsGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        InstallDialogs();
        InstallProgressWindows();
        // No progress window: the operations run in the background of the test.
        OperationSettings().ProgressKind = 2;
        // The configuration folder is a global. It is moved to a folder of the test's own, so that
        // what is read or written under it does not touch the real one, and the old value is kept
        // for TearDown.
        m_oldConfigDir = config::ConfigDir;
        config::ConfigDir = m_config.Path();
        SetOperationLogSink(
            [this](rtl::TThread*, const std::string& text, TLogMessageType type, bool, bool)
            {
                // The prefix keeps the kind of message in the plain string: an error becomes "E
                // ...", every other type "I ...".
                std::lock_guard guard(m_log.lock);
                m_log.lines.push_back((type == TLogMessageType::Error ? "E " : "I ") + text);
            });
        // Stands in for the splitter's message boxes: it shows nothing, records "caption: text"
        // and answers m_boxAnswer at once. A test that needs another answer than IDYES sets the
        // field before the dialog asks.
        SetSplitterMessageBox(
            [this](const std::string& text, const std::string& caption, unsigned)
            {
                m_boxes.push_back(caption + ": " + text);
                return m_boxAnswer;
            });
    }
    void TearDown() override
    {
        // Waits before the hooks go, because a running operation may still log through this
        // object. EXPECT instead of ASSERT lets the rest of the cleanup run after a timeout; hooks
        // left behind would point to a destroyed fixture.
        EXPECT_TRUE(PumpUntil([] { return OperationsManager().GetOperationsCount() == 0; }, 20));
        SetSplitterMessageBox({});
        SetOperationLogSink({});
        config::ConfigDir = m_oldConfigDir;
        OperationSettings().ProgressKind = 0;
        GuiTestFixture::TearDown();
    }
    // Returns a copy, so the caller can compare the lines without holding the lock.
    std::vector<std::string> LogLines()
    {
        std::lock_guard guard(m_log.lock);
        return m_log.lines;
    }
    // Runs `show` with `act` on the dialog of type T once it is up; the message boxes that come up then
    // are read into `boxes` and closed.
    template <class T> bool Run(const std::function<bool()>& show, const std::function<void(T&)>& act)
    {
        // The step is queued before show() is called, because show() does not return until the
        // dialog has closed. For the same reason act has to end in something that closes the
        // dialog, usually a posted click on OK or Cancel; otherwise the test hangs in show().
        DialogScript script;
        script.Then(
            [&]
            {
                // As long as no dialog of type T is open the step answers false and act has not
                // run.
                T* dialog = OpenForm<T>();
                if (dialog == nullptr)
                    return false;
                act(*dialog);
                return true;
            });
        script.Start();
        const bool result = show();
        // Catches a show() that returned without ever opening the dialog; the expectations inside
        // act would then have been skipped silently.
        EXPECT_TRUE(script.Finished());
        return result;
    }
    // The error boxes of MsgError: their texts, each closed once read, until StopWatching. The
    // watcher's state outlives the test, whose queued calls may still come.
    struct TWatch
    {
        bool active = true;
        std::vector<std::string> errors;
    };
    void WatchErrorBoxes()
    {
        // Each watch gets a state of its own, so a call still queued from an earlier watch sees
        // its own cleared flag and cannot write into the new list.
        m_watch = std::make_shared<TWatch>();
        Watch(m_watch);
    }
    // One turn of a polling loop: each call looks for a box, sleeps briefly and queues the next.
    // The calls are run by whichever message loop is active, also that of a modal box, which is
    // how a box gets closed while the code that opened it is still waiting. The lambda holds only
    // the shared state and never the fixture.
    static void Watch(std::shared_ptr<TWatch> watch)
    {
        Application::Instance().QueueAsyncCall(
            [watch]
            {
                if (!watch->active)
                    return;
                if (TfrmMsg* box = OpenForm<TfrmMsg>())
                {
                    watch->errors.push_back(box->lblMsg->Caption());
                    // Ends the box as its OK button would, so the code that showed it carries on.
                    box->SetModalResult(mrOk);
                }
                ::Sleep(5);
                Watch(watch);
            });
    }
    // Does not wait for the queued call: that one finds active cleared and ends the loop by not
    // queuing another. WatchErrorBoxes must have been called before, since m_watch is null until
    // then.
    std::vector<std::string> StopWatching()
    {
        m_watch->active = false;
        return m_watch->errors;
    }
    // Pumps messages while it waits instead of blocking the thread. Tests call it before they look
    // at files that an operation writes, because the dialog returns while the operation may still
    // be running.
    static void WaitForOperations()
    {
        EXPECT_TRUE(PumpUntil([] { return OperationsManager().GetOperationsCount() == 0; }, 20));
    }

    TestFolder m_folder;
    TestFolder m_config;
    std::string m_oldConfigDir;
    TLogLines m_log;
    std::vector<std::string> m_boxes;
    std::shared_ptr<TWatch> m_watch;
    int m_boxAnswer = IDYES;
};

// The fault and worker hooks are lambdas without captures, so they read their data from these two
// globals. A test fills them before it installs the hooks. g_worker points to a local object of
// the test and has to be cleared before that object is gone.
elevation_testing::FakeWorker* g_worker = nullptr;
std::string g_deniedPath;

// --- Links -----------------------------------------------------------------------------------------

TEST_F(FileToolDialogsGui, HardLinkFromABareNameLandsInTheActiveFolderAndIsLogged)
{
    const std::string existing = m_folder / "report.txt";
    WriteFileBytes(existing, "contents");
    const bool ok = Run<TfrmHardLink>([&] { return ShowHardLinkForm(existing, "copy.txt", m_folder.Path()); },
                                      [](TfrmHardLink& dialog)
                                      {
                                          EXPECT_EQ(dialog.Caption(), "Create hard link");
                                          // The hard link dialog has no box for a relative target:
                                          // the pointer is null, so code that serves both link
                                          // dialogs has to test it before use.
                                          EXPECT_EQ(dialog.chkUseRelativePath, nullptr);
                                          PostClick(*dialog.btnOK);
                                      });
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadFileBytes(m_folder / "copy.txt"), "contents");
    // The log names both full paths, which shows that the bare "copy.txt" was completed with the
    // active folder.
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{"I Done: Create link " + existing + " -> " + (m_folder / "copy.txt")}));
}

TEST_F(FileToolDialogsGui, HardLinkAcrossVolumesShowsTheSystemsReason)
{
    const std::string existing = m_folder / "report.txt";
    WriteFileBytes(existing, "contents");
    // Z: is another volume than the temporary folder's drive under Wine and on a usual Windows.
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    // The refusal needs a second volume. If the temporary folder itself lies on Z:, or there is no
    // such drive, the link would not cross volumes and the test is skipped.
    if (temp[0] == 'Z' || temp[0] == 'z' || ::GetDriveTypeA("Z:\\") == DRIVE_NO_ROOT_DIR)
        GTEST_SKIP() << "no second volume at Z:";
    // The process id keeps runs at the same time from using the same link name, as this path lies
    // outside the test's own folder.
    const std::string link = "Z:\\tmp\\ravlen-hardlink-" + std::to_string(::GetCurrentProcessId()) + ".txt";
    // Wine links across its drive letters when both lie on one Unix file system: there the system's
    // refusal is injected where the call is made.
    g_deniedPath = link;
    if (IsWine())
        SetPlainCallFault([](std::string_view path) -> uint32_t
                          { return path == g_deniedPath ? ERROR_NOT_SAME_DEVICE : 0; });
    WatchErrorBoxes();
    const bool ok = Run<TfrmHardLink>([&] { return ShowHardLinkForm(existing, link, m_folder.Path()); },
                                      [](TfrmHardLink& dialog) { PostClick(*dialog.btnOK); });
    const std::vector<std::string> errors = StopWatching();
    // Cleared before the assertions, because a failing ASSERT leaves the test at once and would
    // let the fault reach the tests that follow.
    SetPlainCallFault(nullptr);
    // The result tells that the dialog was accepted, not that the link exists: it is true here
    // although the system refused.
    EXPECT_TRUE(ok);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Error creating hardlink.\n\n")) << errors[0];
    // The fixed text alone is not enough. The system's wording depends on platform and language,
    // so only its presence is checked, by the length.
    EXPECT_GT(errors[0].size(), std::string("Error creating hardlink.\n\n").size()) << "no system text";
    EXPECT_EQ(::GetFileAttributesA(link.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"E Error: Create link " + existing + " -> " + link}));
}

TEST_F(FileToolDialogsGui, LinkOntoItselfButForCaseMakesNothing)
{
    const std::string existing = m_folder / "report.txt";
    WriteFileBytes(existing, "contents");
    // Upper-cases the ASCII letters of the whole path, folder included: 'a' is 97 and becomes 65,
    // 'A'. The result is a different string that names the same file.
    std::string upper = existing;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    WatchErrorBoxes();
    const bool ok = Run<TfrmSymLink>([&] { return ShowSymLinkForm(existing, upper, m_folder.Path()); },
                                     [](TfrmSymLink& dialog) { PostClick(*dialog.btnOK); });
    const std::vector<std::string> errors = StopWatching();
    EXPECT_TRUE(ok);
    // The watcher is here to prove silence: a link onto its own target is dropped without an error
    // box, without a log line and without a new file, although the dialog still reports OK.
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(LogLines().empty());
    EXPECT_EQ(ListFolder(m_folder.Path()), (std::vector<std::string>{"report.txt"}));
}

TEST_F(FileToolDialogsGui, SymbolicLinkStoresARelativeTargetThroughTheElevatedWorker)
{
    // Wine's CreateSymbolicLinkW answers success and makes nothing: the link is checked where the
    // elevation layer hands it to the worker, after the plain call was refused.
    elevation_testing::FakeWorker worker;
    g_worker = &worker;
    // The path that the link must get: the typed name "b\link" under the active folder "a\". The
    // fault hook refuses exactly this path, so a link made anywhere else would not reach the
    // worker.
    g_deniedPath = m_folder / "a\\b\\link";
    SetElevatedWorkerProvider([]() -> IElevatedWorker* { return g_worker; });
    SetPlainCallFault([](std::string_view path) -> uint32_t { return path == g_deniedPath ? ERROR_ACCESS_DENIED : 0; });
    // The chain is refusal, question, worker. The question is answered with OK at once so that no
    // window opens, and the process has to count as not elevated for the worker to be asked.
    SetElevationPrompt([](const std::string&, const std::string&) { return msmbOK; });
    SetIsElevated(false);
    const bool ok =
        Run<TfrmSymLink>([&] { return ShowSymLinkForm(m_folder / "a\\x\\file", "b\\link", m_folder / "a\\"); },
                         [](TfrmSymLink& dialog)
                         {
                             EXPECT_EQ(dialog.Caption(), "Create symbolic link");
                             dialog.chkUseRelativePath->SetChecked(true);
                             PostClick(*dialog.btnOK);
                         });
    // All the hooks are undone before the first expectation, and while the worker they lead to is
    // still alive.
    SetIsElevated(true);
    SetElevationPrompt(nullptr);
    SetPlainCallFault(nullptr);
    SetElevatedWorkerProvider(nullptr);
    g_worker = nullptr;
    EXPECT_TRUE(ok);
    EXPECT_EQ(worker.calls, (std::vector<std::string>{"CreateSymbolicLink " + g_deniedPath}));
    EXPECT_EQ(worker.symbolicLinkTarget, "..\\x\\file");
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"I Done: Create symlink ..\\x\\file -> " + g_deniedPath}));
}

TEST_F(FileToolDialogsGui, RealSymbolicLinkIsMadeOnWindows)
{
    if (IsWine())
        GTEST_SKIP() << "Wine: CreateSymbolicLinkW answers success and creates nothing";
    const std::string existing = m_folder / "report.txt";
    WriteFileBytes(existing, "contents");
    Run<TfrmSymLink>([&] { return ShowSymLinkForm(existing, "link.txt", m_folder.Path()); },
                     [](TfrmSymLink& dialog) { PostClick(*dialog.btnOK); });
    // GetFileAttributesW describes the link itself and does not follow it to the target, so the
    // reparse flag tells a real link from a copy. A missing link is taken as a missing right of
    // the account and skips the test.
    const DWORD attributes = ::GetFileAttributesW(Wide(m_folder / "link.txt").c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "this account may not create symbolic links";
    EXPECT_NE(attributes & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
}

// --- Attributes and times --------------------------------------------------------------------------

class SetFilePropertiesDialogGui : public FileToolDialogsGui
{
protected:
    // Three files from 2020, the first two read-only and hidden; the operation as the command makes it.
    std::unique_ptr<TFileSystemSetFilePropertyOperation> Operation()
    {
        auto files = std::make_unique<TFiles>(m_folder.Path());
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
        {
            WriteFileBytes(m_folder / name, name);
            // c.txt keeps neither flag. The mixed selection lets a test tell "leave unchanged"
            // from "apply the values of the first file".
            if (name[0] != 'c')
                ::SetFileAttributesW(Wide(m_folder / name).c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
            SetTime(m_folder / name, rtl::EncodeDate(2020, 5, 1));
            // Read from disk only after the attributes and the time are set, since the TFile
            // carries what it finds at this moment.
            files->Add(TFileSystemFileSource::CreateFileFromDisk(m_folder / name));
        }
        TFileProperties values;
        // The first file supplies the starting values for the dialog. The properties are cloned so
        // that the operation owns its values apart from the file list, which is moved into the
        // same operation below.
        const TFile& cursor = *(*files)[0];
        values[fpAttributes] = cursor.GetAttributesProperty()->Clone();
        values[fpModificationTime] = cursor.GetModificationTimeProperty()->Clone();
        values[fpCreationTime] = cursor.GetCreationTimeProperty()->Clone();
        values[fpLastAccessTime] = cursor.GetLastAccessTimeProperty()->Clone();
        return std::make_unique<TFileSystemSetFilePropertyOperation>(
            IFileSourceRef(TFileSystemFileSource::GetSharedInstance().Get()), std::move(files), std::move(values));
    }
    // Sets only the last-write time; the null arguments leave the creation and access times as
    // they are. File times are kept in UTC, so the local time is converted first. The zero between
    // month and day is the weekday, which the conversion ignores.
    static void SetTime(const std::string& fileName, rtl::TDateTime local)
    {
        const rtl::DecodedDateTime parts = rtl::DecodeDateTime(local);
        SYSTEMTIME time{static_cast<WORD>(parts.year),
                        static_cast<WORD>(parts.month),
                        0,
                        static_cast<WORD>(parts.day),
                        static_cast<WORD>(parts.hour),
                        static_cast<WORD>(parts.minute),
                        static_cast<WORD>(parts.second),
                        0};
        FILETIME localTime{}, utc{};
        ::SystemTimeToFileTime(&time, &localTime);
        ::LocalFileTimeToFileTime(&localTime, &utc);
        // Asks only for the right to write attributes. Two of the files are already read-only at
        // this point, and opening them for writing data would be refused.
        const HANDLE file = ::CreateFileW(Wide(fileName).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        ::SetFileTime(file, nullptr, nullptr, &utc);
        ::CloseHandle(file);
    }
    // Goes the way of SetTime backwards and keeps only the year. The dates used lie in May and
    // July, so a time-zone shift of some hours cannot change the result. If the file cannot be
    // read the structure stays zeroed, which yields neither 2020 nor 2024.
    static int ModifiedYear(const std::string& fileName)
    {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        ::GetFileAttributesExW(Wide(fileName).c_str(), GetFileExInfoStandard, &data);
        FILETIME local{};
        SYSTEMTIME time{};
        ::FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
        ::FileTimeToSystemTime(&local, &time);
        return time.wYear;
    }
    DWORD Attributes(const char* name) const { return ::GetFileAttributesW(Wide(m_folder / name).c_str()); }
};

TEST_F(SetFilePropertiesDialogGui, TheBoxesClickedAndTheTimeTickedReachEveryFile)
{
    std::unique_ptr<TFileSystemSetFilePropertyOperation> operation = Operation();
    const bool ok = Run<TfrmSetFileProperties>(
        [&] { return ShowChangeFilePropertiesDialog(*operation); },
        [](TfrmSetFileProperties& dialog)
        {
            EXPECT_TRUE(dialog.gbWinAttributes->Visible());
            EXPECT_FALSE(dialog.gbUnixAttributes->Visible());
            EXPECT_TRUE(dialog.lblAttrInfo->Visible()) << "several files: grey means unchanged";
            // With several files all the attribute boxes start grey, also those for flags on which
            // the three files agree.
            for (CheckBox* box : dialog.chkWindows)
                EXPECT_EQ(box->State(), CheckState::Grayed);
            for (CheckBox* box : dialog.chkTimes)
                EXPECT_FALSE(box->Checked());
            // Grey, then clear, then set: read only set for all; hidden cleared for all.
            dialog.chkWindows[0]->Click();
            dialog.chkWindows[0]->Click();
            dialog.chkWindows[1]->Click();
            EXPECT_EQ(dialog.chkWindows[0]->State(), CheckState::Checked);
            EXPECT_EQ(dialog.chkWindows[1]->State(), CheckState::Unchecked);
            // A "now" pressed later keeps the boxes as they were clicked.
            dialog.btnTimes[tiLastAccess]->Click();
            EXPECT_EQ(dialog.chkWindows[0]->State(), CheckState::Checked);
            dialog.zvTimes[tiLastWrite]->SetValue(rtl::EncodeDate(2024, 7, 1) + rtl::EncodeTime(12, 0, 0, 0));
            // The click has to turn the box on by itself. Had SetValue ticked it already, this
            // click would clear it again and 2024 would not reach the files.
            dialog.chkTimes[tiLastWrite]->Click();
            PostClick(*dialog.btnOK);
        });
    ASSERT_TRUE(ok);
    // A ticked box goes into the include mask and a cleared one into the exclude mask. The boxes
    // left grey appear in neither, so those attributes stay as each file has them.
    EXPECT_EQ(operation->IncludeAttributes, DWORD{FILE_ATTRIBUTE_READONLY});
    EXPECT_EQ(operation->ExcludeAttributes, DWORD{FILE_ATTRIBUTE_HIDDEN});
    // An empty property means that this time is not written; the access time is filled because its
    // "now" button was pressed.
    EXPECT_FALSE(operation->NewProperties()[fpCreationTime]) << "an untouched time stays";
    EXPECT_TRUE(operation->NewProperties()[fpLastAccessTime]);
    // The operation is moved away here, so everything read from it has to come before this line.
    OperationsManager().AddOperation(std::move(operation), false);
    WaitForOperations();
    // Only the two bits in question are compared, as the file system may set others, such as
    // archive. The attributes are reset at the end of each turn because Windows does not delete a
    // read-only file, and the test folder has to be removed.
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
    {
        EXPECT_EQ(Attributes(name) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), DWORD{FILE_ATTRIBUTE_READONLY})
            << name;
        EXPECT_EQ(ModifiedYear(m_folder / name), 2024) << name;
        ::SetFileAttributesW(Wide(m_folder / name).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(SetFilePropertiesDialogGui, AnUntouchedOkWithSeveralFilesChangesNothing)
{
    std::unique_ptr<TFileSystemSetFilePropertyOperation> operation = Operation();
    ASSERT_TRUE(Run<TfrmSetFileProperties>([&] { return ShowChangeFilePropertiesDialog(*operation); },
                                           [](TfrmSetFileProperties& dialog) { PostClick(*dialog.btnOK); }));
    OperationsManager().AddOperation(std::move(operation), false);
    WaitForOperations();
    EXPECT_EQ(Attributes("a.txt") & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN});
    // c.txt is the telling file. The operation was built with the attributes of a.txt, so grey
    // boxes that were applied after all would make c.txt read-only and hidden.
    EXPECT_EQ(Attributes("c.txt") & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0u);
    EXPECT_EQ(ModifiedYear(m_folder / "c.txt"), 2020);
    for (const char* name : {"a.txt", "b.txt"})
        ::SetFileAttributesW(Wide(m_folder / name).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// --- Combine ---------------------------------------------------------------------------------------

class CombineDialogGui : public FileToolDialogsGui
{
protected:
    // Writes the parts and lists them in the given order, which is the order in which the dialog
    // first shows them.
    std::unique_ptr<TFiles> Parts(std::initializer_list<std::pair<const char*, const char*>> parts)
    {
        auto files = std::make_unique<TFiles>(m_folder.Path());
        for (const auto& [name, bytes] : parts)
        {
            WriteFileBytes(m_folder / name, bytes);
            files->Add(TFileSystemFileSource::CreateFileFromDisk(m_folder / name));
        }
        return files;
    }
    IFileSourceRef Source() const { return IFileSourceRef(TFileSystemFileSource::GetSharedInstance().Get()); }
    // OK on the combine dialog of two parts with `target` typed; the error boxes it showed.
    std::vector<std::string> CombineTwoPartsInto(const std::string& target)
    {
        const auto files = Parts({{"p.001", "one "}, {"p.002", "two"}});
        // The watch covers the time until the dialog function has returned, so errors raised after
        // the dialog closed but before that are caught too. The wait at the end lets a caller read
        // files that nothing is still writing.
        WatchErrorBoxes();
        Run<TfrmLinker>([&] { return ShowLinkerFilesForm(Source(), *files, m_folder.Path()); },
                        [&](TfrmLinker& dialog)
                        {
                            dialog.edSave->SetText(target);
                            PostClick(*dialog.btnOK);
                        });
        const std::vector<std::string> errors = StopWatching();
        WaitForOperations();
        return errors;
    }
};

TEST_F(CombineDialogGui, UpAndDownStopAtTheEndsAndTheShownOrderIsJoined)
{
    const auto files = Parts({{"p.001", "one "}, {"p.002", "two "}, {"p.003", "three "}, {"p.004", "four"}});
    const bool ok =
        Run<TfrmLinker>([&] { return ShowLinkerFilesForm(Source(), *files, m_folder / "out\\"); },
                        [](TfrmLinker& dialog)
                        {
                            // The proposed target is the other panel's folder with the name of the
                            // parts less their number: "p.001" gives "p".
                            EXPECT_TRUE(dialog.edSave->Text().ends_with("out\\p")) << dialog.edSave->Text();
                            const std::vector<std::string> start{"p.001", "p.002", "p.003", "p.004"};
                            // Up on the first entry and down on the last must leave the list as it
                            // was, without wrapping round to the other end.
                            dialog.lstFile->SetItemIndex(0);
                            dialog.spbtnUpClick();
                            dialog.lstFile->SetItemIndex(3);
                            dialog.spbtnDownClick();
                            EXPECT_EQ(dialog.lstFile->Items(), start);
                            // p.003 to the top, p.002 removed: three, one, four.
                            dialog.lstFile->SetItemIndex(2);
                            dialog.spbtnUpClick();
                            dialog.spbtnUpClick();
                            // The selection moves along with the entry, which is why two presses
                            // in a row carry p.003 from index 2 to 0. The list is then p.003,
                            // p.001, p.002, p.004, and index 2 is p.002, the entry removed next.
                            EXPECT_EQ(dialog.lstFile->ItemIndex(), 0);
                            dialog.lstFile->SetItemIndex(2);
                            dialog.spbtnRemClick();
                            EXPECT_EQ(dialog.lstFile->Items(), (std::vector<std::string>{"p.003", "p.001", "p.004"}));
                            dialog.edSave->SetText("joined.bin");
                            PostClick(*dialog.btnOK);
                        });
    EXPECT_TRUE(ok);
    WaitForOperations();
    // A bare name goes beside the parts, not into the other panel's folder.
    EXPECT_EQ(ReadFileBytes(m_folder / "joined.bin"), "three one four");
    // Removing a part takes it off the list only; its file stays on disk.
    EXPECT_EQ(ReadFileBytes(m_folder / "p.002"), "two ");
}

TEST_F(CombineDialogGui, ATargetThatIsAPartStartsNothing)
{
    // Typed in upper case on purpose: the target has to be recognised as the part p.002 although
    // the strings differ.
    const std::vector<std::string> errors = CombineTwoPartsInto(m_folder / "P.002");
    EXPECT_EQ(errors,
              (std::vector<std::string>{"You can not copy/move a file \"" + (m_folder / "P.002") + "\" to itself!"}));
    // The part still has its contents, so the check came before the target was opened for writing.
    EXPECT_EQ(ReadFileBytes(m_folder / "p.002"), "two");
}

TEST_F(CombineDialogGui, AFolderThatCannotBeMadeIsShownWithItsName)
{
    // A file stands where the target folder would be.
    WriteFileBytes(m_folder / "blocked", "x");
    const std::vector<std::string> errors = CombineTwoPartsInto(m_folder / "blocked\\sub\\joined");
    ASSERT_EQ(errors.size(), 1u);
    // The message names the folder with its closing separator and without the file name "joined".
    const std::string folder = m_folder / "blocked\\sub\\";
    EXPECT_TRUE(errors[0].starts_with("Can not create directory " + folder + "!\n\n")) << errors[0];
    EXPECT_GT(errors[0].size(), ("Can not create directory " + folder + "!\n\n").size()) << "no system text";
}

// --- Split -----------------------------------------------------------------------------------------

class SplitDialogGui : public CombineDialogGui
{
protected:
    // Fills the file with a pattern in which neighbouring bytes differ, so that a lost or doubled
    // byte shows. Byte i is the low eight bits of i * 7919 / 8: 0, 221 and 187 for the first
    // three. A copy stays in m_bytes for comparison with the joined file.
    std::unique_ptr<TFile> BigFile(size_t size)
    {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 7919) >> 3);
        WriteFileBytes(m_folder / "big.bin", bytes);
        m_bytes = bytes;
        return TFileSystemFileSource::CreateFileFromDisk(m_folder / "big.bin");
    }
    // Types into a box as the user does: with the focus in it, the box's change handler following.
    static void Type(TfrmSplitter& dialog, Control& box, const std::string& text)
    {
        box.SetFocus();
        box.SetText(text);
        // The handlers are called directly. Any box other than cmbxSize is taken for the number of
        // parts, so only these two may be passed.
        if (&box == dialog.cmbxSize)
            dialog.cmbxSizeChange();
        else
            dialog.teNumberPartsChange();
    }
    std::string m_bytes;
};

TEST_F(SplitDialogGui, SizeAndNumberOfPartsFollowEachOther)
{
    const std::unique_ptr<TFile> file = BigFile(3000000);
    Run<TfrmSplitter>([&] { return ShowSplitterFileForm(Source(), *file, m_folder / "parts\\"); },
                      [](TfrmSplitter& dialog)
                      {
                          dialog.cmbxSize->SetFocus();
                          dialog.cmbxSize->SetItemIndex(1);
                          dialog.cmbxSizeChange();
                          EXPECT_EQ(dialog.teNumberParts->Text(), "3");
                          Type(dialog, *dialog.teNumberParts, "2");
                          // The reverse direction: 3000000 bytes in 2 parts are 1500000 each,
                          // written as a plain number, and the unit changes to bytes to match it.
                          EXPECT_EQ(dialog.cmbxSize->Text(), "1500000");
                          EXPECT_TRUE(dialog.rbtnByte->Checked());
                          // The unit in the text wins over the checked radio button, which it disables.
                          dialog.rbtnMegaB->SetChecked(true);
                          Type(dialog, *dialog.cmbxSize, "100 KB");
                          EXPECT_EQ(dialog.SizeTextToBytes(), 102400);
                          EXPECT_FALSE(dialog.rbtnMegaB->Enabled());
                          // 100 KB are 102400 bytes; 3000000 / 102400 is about 29.3, and the rest
                          // needs a part of its own, hence 30.
                          EXPECT_EQ(dialog.teNumberParts->Text(), "30");
                          // The number can be read, but in bytes it is beyond the range of 64
                          // bits. The count shows "Error" instead of a value from an overflow.
                          Type(dialog, *dialog.cmbxSize, "99999999999 GB");
                          EXPECT_EQ(dialog.teNumberParts->Text(), "Error");
                          Type(dialog, *dialog.cmbxSize, "1");
                          EXPECT_TRUE(dialog.rbtnMegaB->Enabled());
                          // Without a unit in the text the radio buttons count again, and
                          // megabytes is still checked from before: 3000000 / 1048576 is about
                          // 2.9, so 3 parts.
                          EXPECT_EQ(dialog.teNumberParts->Text(), "3");
                          dialog.cmbxSize->SetFocus();
                          dialog.cmbxSize->SetItemIndex(0);
                          dialog.cmbxSizeChange();
                          // The first entry leaves the size to the program, so no number of parts
                          // can be given in advance.
                          EXPECT_EQ(dialog.teNumberParts->Text(), "Undetermined");
                          EXPECT_TRUE(dialog.IsAutomatic());
                          PostClick(*dialog.btnCancel);
                      });
}

TEST_F(SplitDialogGui, ChecksBeforeOkKeepTheDialogOpen)
{
    const std::unique_ptr<TFile> file = BigFile(3000000);
    struct Case
    {
        const char* size;
        int answer;
        std::vector<std::string> boxes;
        bool closes;
    };
    // Parts are counted by rounding up. 100 parts of 29704 bytes hold 2970400 and leave 29600 for
    // part 101, which brings the question; 100 parts of 30000 hold exactly 3000000, and 100 itself
    // is still allowed without one.
    const Case cases[] = {
        {"MB", IDYES, {"Error!: Incorrect file size format!"}, false},
        {"99999999999 GB", IDYES, {"Error!: Incorrect file size format!"}, false},
        // 29704 bytes make 101 parts, 30000 exactly 100.
        {"29704", IDNO, {"Splitter: The number of parts is more than 100! Continue?"}, false},
        {"29704", IDYES, {"Splitter: The number of parts is more than 100! Continue?"}, true},
        {"30000", IDNO, {}, true},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        m_boxes.clear();
        // Set before the dialog opens, because the check asks its question while the dialog is
        // trying to close.
        m_boxAnswer = c.answer;
        bool stillOpen = false;
        // Run is not used here because a refused OK leaves the dialog open, and a second step has
        // to find that out and cancel it; otherwise the function that shows the dialog would not
        // return.
        DialogScript script;
        script
            .Then(
                [&]
                {
                    TfrmSplitter* dialog = OpenForm<TfrmSplitter>();
                    if (dialog == nullptr)
                        return false;
                    Type(*dialog, *dialog->cmbxSize, c.size);
                    // Sets the result directly where other tests post a click on OK; the checks
                    // run in either case before the dialog may close.
                    dialog->SetModalResult(mrOk);
                    return true;
                })
            .Then(
                [&]
                {
                    // Runs only while the checks kept the dialog open.
                    if (TfrmSplitter* dialog = OpenForm<TfrmSplitter>())
                    {
                        stillOpen = true;
                        dialog->SetModalResult(mrCancel);
                    }
                    // A dialog that has already gone is a valid outcome, so this step counts as
                    // done either way.
                    return true;
                });
        script.Start();
        // Each closing case writes its parts into a folder of its own.
        ShowSplitterFileForm(Source(), *file, m_folder / ("parts" + std::to_string(++index) + "\\"));
        EXPECT_EQ(m_boxes, c.boxes) << c.size;
        EXPECT_EQ(!stillOpen, c.closes) << c.size;
        WaitForOperations();
    }
    // The folder number is the place of the case, counted from 1. Case 4 leaves 101 parts and the
    // checksum file, which makes 102; case 5 leaves 100 parts and the checksum file.
    EXPECT_EQ(ListFolder(m_folder / "parts4\\").size(), 102u);
    EXPECT_EQ(ListFolder(m_folder / "parts5\\").size(), 101u);
}

TEST_F(SplitDialogGui, ASplitAndItsCombineGiveTheSameBytes)
{
    const std::unique_ptr<TFile> file = BigFile(3000000);
    Run<TfrmSplitter>([&] { return ShowSplitterFileForm(Source(), *file, m_folder / "parts\\"); },
                      [](TfrmSplitter& dialog)
                      {
                          dialog.cmbxSize->SetFocus();
                          dialog.cmbxSize->SetItemIndex(1);
                          dialog.cmbxSizeChange();
                          EXPECT_TRUE(dialog.cbRequireACRC32VerificationFile->Checked());
                          PostClick(*dialog.btnOK);
                      });
    WaitForOperations();
    // The box ticked by default adds big.crc to the three numbered parts.
    EXPECT_EQ(ListFolder(m_folder / "parts\\"), (std::vector<std::string>{"big.001", "big.002", "big.003", "big.crc"}));

    // Only the numbered parts are handed over; big.crc holds no data of the file and is left out.
    auto parts = std::make_unique<TFiles>(m_folder / "parts\\");
    for (const char* name : {"big.001", "big.002", "big.003"})
        parts->Add(TFileSystemFileSource::CreateFileFromDisk(m_folder / ("parts\\" + std::string(name))));
    Run<TfrmLinker>([&] { return ShowLinkerFilesForm(Source(), *parts, m_folder / "joined\\"); },
                    [](TfrmLinker& dialog) { PostClick(*dialog.btnOK); });
    WaitForOperations();
    // Compared inside EXPECT_TRUE so that a difference does not print two strings of three million
    // bytes. The name is "big" without an extension, as the target proposed by the dialog is
    // accepted unchanged.
    EXPECT_TRUE(ReadFileBytes(m_folder / "joined\\big") == m_bytes) << "the joined file differs";
}

// --- Comments --------------------------------------------------------------------------------------

class CommentEditorGui : public FileToolDialogsGui
{
protected:
    // Opens the editor on notes.txt, runs `act` and answers whether the comment was saved.
    bool Edit(const std::function<void(TfrmDescrEdit&)>& act)
    {
        return Run<TfrmDescrEdit>([&] { return ShowDescrEditDlg(m_folder / "notes.txt"); }, act);
    }
    // Reads the comment back the way a user would see it, by opening the editor again. It leaves
    // with Cancel, so the look itself stores nothing.
    std::string MemoText()
    {
        std::string text;
        Edit(
            [&](TfrmDescrEdit& dialog)
            {
                text = dialog.memDescr->Text();
                PostClick(*dialog.btnCancel);
            });
        return text;
    }
    // The lines of descript.ion (UTF-8, its byte-order mark dropped), its last line break dropped.
    std::vector<std::string> StoredLines()
    {
        std::string bytes = ReadFileBytes(m_folder / "descript.ion");
        if (bytes.starts_with("\xEF\xBB\xBF"))
            bytes.erase(0, 3);
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < bytes.size())
        {
            // Either character ends a line, so a lone line feed within a comment would show up as
            // an extra entry. A last line without a break runs to the end of the text.
            size_t end = bytes.find_first_of("\r\n", start);
            if (end == std::string::npos)
                end = bytes.size();
            lines.push_back(bytes.substr(start, end - start));
            // A CR LF pair counts as one break. At the end of the text the comparison sees an
            // empty remainder, so start passes the size and the loop ends.
            start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
        return lines;
    }
};

TEST_F(CommentEditorGui, ATwoLineCommentIsStoredOnOneLineAndEditedOnTwo)
{
    WriteFileBytes(m_folder / "notes.txt", "x");
    EXPECT_TRUE(Edit(
        [](TfrmDescrEdit& dialog)
        {
            EXPECT_EQ(dialog.Caption(), "File/folder comment");
            dialog.memDescr->SetText("first\r\nsecond");
            PostClick(*dialog.btnOK);
        }));
    ASSERT_EQ(StoredLines().size(), 1u) << ReadFileBytes(m_folder / "descript.ion");
    // An entry is the file name, a space and the comment on one line. The line break is stored as
    // a no-break space, C2 A0 in UTF-8, and the editor turns it back into CR LF.
    EXPECT_EQ(StoredLines()[0], "notes.txt first\xC2\xA0second");
    EXPECT_EQ(MemoText(), "first\r\nsecond");
}

TEST_F(CommentEditorGui, ABareLineFeedStaysInsideTheComment)
{
    WriteFileBytes(m_folder / "notes.txt", "x");
    // The file exists, so that a second stored line starting with its name would be a valid entry
    // for it.
    WriteFileBytes(m_folder / "other.txt", "y");
    EXPECT_TRUE(Edit(
        [](TfrmDescrEdit& dialog)
        {
            dialog.memDescr->SetText("pasted\nother.txt stolen");
            PostClick(*dialog.btnOK);
        }));
    // One entry: no line of its own that would read as other.txt's comment.
    ASSERT_EQ(StoredLines().size(), 1u) << ReadFileBytes(m_folder / "descript.ion");
    // The lone line feed is treated like a full line break and comes back as CR LF.
    EXPECT_EQ(MemoText(), "pasted\r\nother.txt stolen");
}

TEST_F(CommentEditorGui, ClearingTheLastCommentDeletesTheFileAndEscapeSavesNothing)
{
    WriteFileBytes(m_folder / "notes.txt", "x");
    Edit(
        [](TfrmDescrEdit& dialog)
        {
            dialog.memDescr->SetText("kept");
            PostClick(*dialog.btnOK);
        });
    // Escape has to answer false and leave the stored comment alone; the next look at the memo
    // still finds "kept".
    EXPECT_FALSE(Edit(
        [](TfrmDescrEdit& dialog)
        {
            dialog.memDescr->SetFocus();
            dialog.memDescr->SetText("typed, then given up");
            PostKey(VK_ESCAPE);
        }));
    EXPECT_EQ(MemoText(), "kept");
    EXPECT_TRUE(Edit(
        [](TfrmDescrEdit& dialog)
        {
            dialog.memDescr->SetText("");
            PostClick(*dialog.btnOK);
        }));
    // An empty comment removes the entry, and as it was the only one, the whole descript.ion goes
    // with it.
    EXPECT_EQ(::GetFileAttributesW(Wide(m_folder / "descript.ion").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CommentEditorGui, TheSaveHotKeyShowsOnOkAndSavesAndCloses)
{
    // Lives to the end of the test: the hot keys have to be in place before the dialog opens,
    // since the button's caption already names the key.
    DefaultHotkeysInstalled hotkeys;
    WriteFileBytes(m_folder / "notes.txt", "x");
    EXPECT_TRUE(Edit(
        [](TfrmDescrEdit& dialog)
        {
            EXPECT_EQ(dialog.btnOK->Caption(), "&OK (F2)");
            // The key message below goes to the window that has the focus, so the memo needs it
            // first. No button is clicked: the key alone has to save and close.
            dialog.memDescr->SetFocus();
            dialog.memDescr->SetText("by hot key");
            ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_F2, 1);
        }));
    EXPECT_EQ(MemoText(), "by hot key");
}

TEST_F(CommentEditorGui, AFailedSaveIsShownAndKeepsTheText)
{
    WriteFileBytes(m_folder / "notes.txt", "x");
    WriteFileBytes(m_folder / "descript.ion", "notes.txt old\r\n");
    // Without the read-only flag the save would succeed and the rest would prove nothing, so a
    // failure here stops the test.
    ASSERT_TRUE(::SetFileAttributesW(Wide(m_folder / "descript.ion").c_str(), FILE_ATTRIBUTE_READONLY));
    WatchErrorBoxes();
    std::string kept;
    DialogScript script;
    script
        .Then(
            [&]
            {
                TfrmDescrEdit* dialog = OpenForm<TfrmDescrEdit>();
                if (dialog == nullptr)
                    return false;
                dialog->memDescr->SetText("new comment");
                // Runs the save inside this step. The error box opens during the call and is
                // closed by the watcher, and only then does the call return, with the editor still
                // open for the next step.
                dialog->btnOKClick();
                return true;
            })
        .Then(
            [&]
            {
                TfrmDescrEdit* dialog = OpenForm<TfrmDescrEdit>();
                if (dialog == nullptr)
                    return false;
                // The typed text must still be in the memo after the failure, so that the user can
                // try again or copy it.
                kept = dialog->memDescr->Text();
                dialog->SetModalResult(mrCancel);
                return true;
            });
    script.Start();
    const bool saved = ShowDescrEditDlg(m_folder / "notes.txt");
    const std::vector<std::string> errors = StopWatching();
    ::SetFileAttributesW(Wide(m_folder / "descript.ion").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(saved);
    EXPECT_EQ(kept, "new comment");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(m_folder / "descript.ion"), std::string::npos) << errors[0];
    // The failed save left the old entry whole, neither emptied nor half written.
    EXPECT_EQ(ReadFileBytes(m_folder / "descript.ion"), "notes.txt old\r\n");
}

} // namespace
} // namespace controls
