/*
 * Checks what LogWrite puts in the log file and in the log window. The fixture replaces the clock,
 * points the configuration folder at a temporary folder and resets the global log settings, so a
 * test controls the date, the place and the options. File output is read back right after the
 * call, while window output is queued and reaches the fake window when the main thread runs
 * CheckSynchronize.
 */
#include "foundation/FilePrimitives.h"
#include "foundation/FoundationSettings.h"
#include "foundation/LocalClock.h"
#include "foundation/OperationLog.h"
#include "foundation/PathVariables.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Thread.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using testing_support::TestFolder;

// Held at file scope because SetLocalClock takes a plain function, which cannot carry state of its
// own.
rtl::TDateTime s_now = 0;
rtl::TDateTime FakeNow()
{
    return s_now;
}

// Records what the log does to its window and fails the test when a show or append comes from a
// thread other than the main one.
class FakeLogWindow : public foundation::LogWindowHost
{
public:
    bool IsLogWindowVisible() const override { return visible; }
    void ShowLogWindow(bool show) override
    {
        EXPECT_TRUE(rtl::IsMainThread());
        visible = show;
        ++shows;
    }
    void AppendLogLine(const std::string& text, foundation::TLogMsgType type) override
    {
        EXPECT_TRUE(rtl::IsMainThread());
        // Keeps the numeric type in front of the text, so one string comparison checks both: an
        // lmtError line is stored as "2 Error: forced".
        lines.push_back(std::to_string(type) + " " + text);
    }
    bool IsTerminating() const override { return terminating; }

    bool visible = false;
    bool terminating = false;
    int shows = 0;
    std::vector<std::string> lines;
};

class OperationLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Makes the thread that runs the test the main thread, which the checks in FakeLogWindow
        // depend on.
        rtl::SetMainThread();
        s_now = rtl::EncodeDate(2026, 12, 20) + rtl::EncodeTime(10, 30, 0, 0);
        foundation::SetLocalClock(&FakeNow);
        // The default log file goes to the configuration folder, so this keeps the logs inside the
        // temporary folder.
        foundation::SetPathVariableFolders("C:\\Apps\\Ravlen", m_temp.Path());
        foundation::g_logSettings = {};
        foundation::g_logSettings.logToFile = true;
    }
    void TearDown() override
    {
        // The fake window is a local of the test body and is gone by now, so the global pointer to
        // it is cleared before anything else.
        foundation::SetLogWindowHost(nullptr);
        foundation::g_logSettings = {};
        foundation::SetLocalClock(nullptr);
        foundation::SetPathVariableFolders("", "");
    }

    // Repeats until CheckSynchronize returns false. Each call gets a wait of 50 ms, so a line
    // queued slightly late is still picked up.
    static void RunQueuedCalls()
    {
        while (rtl::CheckSynchronize(std::chrono::milliseconds(50)))
        {
        }
    }

    // The content does not matter to these tests; clean-up is judged by file name.
    void WriteOldLog(const std::string& name) { testing_support::WriteFileBytes(m_temp.Path() + name, "old\r\n"); }

    TestFolder m_temp;
};

TEST_F(OperationLogTest, OneFileADayKeepingTheConfiguredNumber)
{
    foundation::g_logSettings.fileWithDateInName = true;
    // The count includes the file of the current day. Of the days 16 to 20, the newest three stay,
    // so 16 and 17 are removed. The upper-case name of day 18 counts as a daily file too.
    foundation::g_logSettings.keepCount = 3;
    for (const char* name :
         {"ravlen_2026-12-16.log", "ravlen_2026-12-17.log", "RAVLEN_2026-12-18.LOG", "ravlen_2026-12-19.log",
          "other_2026-01-01.log", "ravlen_2026-12-01.txt", "ravlen_2026-1x-01.log", "ravlen.log"})
        WriteOldLog(name);

    EXPECT_EQ(foundation::ExpandLogFileName(), m_temp.Path() + "ravlen_2026-12-20.log");
    foundation::LogWrite("Done: copy a.txt");
    foundation::LogWrite("Error: cannot copy b.txt", foundation::lmtError);

    // A line is the time stamp, a space, the text and CR LF. The message type leaves no mark of
    // its own in the file.
    EXPECT_EQ(testing_support::ReadFileBytes(m_temp.Path() + "ravlen_2026-12-20.log"),
              rtl::FormatDateTime("c", s_now) + " Done: copy a.txt\r\n" + rtl::FormatDateTime("c", s_now) +
                  " Error: cannot copy b.txt\r\n");
    EXPECT_FALSE(foundation::FileExists(m_temp.Path() + "ravlen_2026-12-16.log"));
    EXPECT_FALSE(foundation::FileExists(m_temp.Path() + "ravlen_2026-12-17.log"));
    EXPECT_TRUE(foundation::FileExists(m_temp.Path() + "RAVLEN_2026-12-18.LOG"));
    EXPECT_TRUE(foundation::FileExists(m_temp.Path() + "ravlen_2026-12-19.log"));
    // Files that are not daily files of this log stay, whatever they look like.
    for (const char* name : {"other_2026-01-01.log", "ravlen_2026-12-01.txt", "ravlen_2026-1x-01.log", "ravlen.log"})
        EXPECT_TRUE(foundation::FileExists(m_temp.Path() + name)) << name;

    // The next day starts a new file, and only then are old ones removed.
    s_now += 1;
    foundation::LogWrite("Done: next day");
    EXPECT_TRUE(foundation::FileExists(m_temp.Path() + "ravlen_2026-12-21.log"));
    EXPECT_TRUE(foundation::FileExists(m_temp.Path() + "ravlen_2026-12-20.log"));
    EXPECT_FALSE(foundation::FileExists(m_temp.Path() + "RAVLEN_2026-12-18.LOG"));
}

TEST_F(OperationLogTest, KeepCountZeroKeepsEverythingAndToFileCanBeCleared)
{
    foundation::g_logSettings.fileWithDateInName = true;
    for (const char* name : {"ravlen_2026-12-01.log", "ravlen_2026-12-02.log"})
        WriteOldLog(name);
    // The last argument keeps this line out of the file although logToFile is on, so no daily file
    // appears until the next call.
    foundation::LogWrite("Info: kept", foundation::lmtInfo, false, false);
    EXPECT_FALSE(foundation::FileExists(m_temp.Path() + "ravlen_2026-12-20.log"));
    foundation::LogWrite("Info: kept");
    EXPECT_TRUE(foundation::FileExists(m_temp.Path() + "ravlen_2026-12-20.log"));
    EXPECT_TRUE(foundation::FileExists(m_temp.Path() + "ravlen_2026-12-01.log"));
    EXPECT_TRUE(foundation::FileExists(m_temp.Path() + "ravlen_2026-12-02.log"));

    foundation::g_logSettings.fileWithDateInName = false;
    // With the date option off, fileName decides the target, and path variables in it are
    // expanded.
    foundation::g_logSettings.fileName = "%RV_CONFIG_PATH%\\single.txt";
    foundation::LogWrite("one");
    EXPECT_EQ(testing_support::ReadFileBytes(m_temp.Path() + "single.txt"),
              rtl::FormatDateTime("c", s_now) + " one\r\n");

    // A log that cannot be created costs only its line.
    foundation::g_logSettings.fileName = m_temp.Path() + "missing\\folder\\x.log";
    foundation::LogWrite("lost");
    EXPECT_FALSE(foundation::FileExists(m_temp.Path() + "missing\\folder\\x.log"));
}

TEST_F(OperationLogTest, WindowLinesComeThroughTheMainThread)
{
    foundation::g_logSettings.logToFile = false;
    FakeLogWindow window;

    foundation::LogWrite("before the window"); // no main window yet: nothing to show
    foundation::SetLogWindowHost(&window);
    foundation::LogWrite("option off");
    RunQueuedCalls();
    EXPECT_TRUE(window.lines.empty());

    // Forced from a worker thread: the window is shown although the option is off.
    std::thread worker([] { foundation::LogWrite("Error: forced", foundation::lmtError, true); });
    // The window calls run on this thread, so it has to keep serving the queue until the window
    // has been shown; the counter would not change during a plain wait.
    while (window.shows == 0)
        rtl::CheckSynchronize(std::chrono::milliseconds(10));
    worker.join();
    RunQueuedCalls();
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.lines, std::vector<std::string>{"2 Error: forced"});

    foundation::g_logSettings.showLogWindow = true;
    foundation::LogWrite("Done: shown", foundation::lmtSuccess);
    RunQueuedCalls();
    foundation::LogWrite("dropped while the program ends");
    // Set after the line was queued and before the queue runs, so the line is dropped at delivery,
    // not when it is written.
    window.terminating = true;
    RunQueuedCalls();
    EXPECT_EQ(window.lines, (std::vector<std::string>{"2 Error: forced", "1 Done: shown"}));
    // The window was already visible for the later line, so it was not shown a second time.
    EXPECT_EQ(window.shows, 1);
}

} // namespace
