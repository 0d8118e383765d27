/*
 * Checks the debug log through the process-wide logger: how it is switched on by the command line
 * or by a file name, how values and formats are written, and that lines from several threads stay
 * whole. The fixture gives each test its own file in the temporary folder and turns the logger off
 * afterwards, since its state would otherwise carry over into the next test. Tests log through the
 * free functions and then compare the raw bytes of the file, including the CR LF line ends.
 */
#include "foundation/DebugLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{

using foundation::LogDebug;
using foundation::LogDebugFmt;
using foundation::TRVLogger;

class DebugLogTest : public testing::Test
{
protected:
    DebugLogTest()
    {
        // The test's name and a hash of the thread id make up the file name, so two tests of this
        // fixture do not meet in one file.
        const auto path = std::filesystem::temp_directory_path() /
                          ("ravlen-debug-" + std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id())) +
                           "-" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".log");
        std::filesystem::remove(path);
        m_path = path;
        // u8string() yields char8_t, while the logger takes UTF-8 in a plain std::string, hence
        // the copy unit by unit.
        const std::u8string name = path.u8string();
        fileName.assign(name.begin(), name.end());
    }
    ~DebugLogTest() override
    {
        TRVLogger::Instance().SetFileName("");
        std::filesystem::remove(m_path);
    }

    std::string Contents() const
    {
        // Binary mode keeps CR LF as written; text mode would turn it into a single LF on Windows.
        std::ifstream file(m_path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    std::string fileName;

private:
    std::filesystem::path m_path;
};

TEST_F(DebugLogTest, CommandLineOptionNamesTheFile)
{
    TRVLogger& logger = TRVLogger::Instance();
    logger.Configure({"ravlen.exe", "--debug-log=" + fileName});
    ASSERT_TRUE(logger.IsOn());
    LogDebug("Starting ", "Ravlen");
    // The option also takes its value from the next argument, and unknown options before it are
    // skipped. Naming the same file again appends to it: the first line is still there in the
    // final check.
    logger.Configure({"ravlen.exe", "--other", "--debug-log", fileName});
    ASSERT_TRUE(logger.IsOn());
    LogDebug("text ", 12, ' ', -3, ' ', true, ' ', 2.5);
    // An option that merely begins with the same letters does not count, and a command line
    // without the option turns a running log off.
    logger.Configure({"ravlen.exe", "--debug-logging"});
    EXPECT_FALSE(logger.IsOn());
    LogDebug("not written");
    EXPECT_EQ(Contents(), "Starting Ravlen\r\ntext 12 -3 True 2.5\r\n");
}

TEST_F(DebugLogTest, FormattedLines)
{
    TRVLogger& logger = TRVLogger::Instance();
    ASSERT_TRUE(logger.SetFileName(fileName));
    LogDebugFmt("%s: %d of %u, %.2f", "copy", -3, 7u, 2.5);
    // Even without arguments the text is treated as a format, so "%%" comes out as one percent
    // sign.
    LogDebugFmt("no arguments, 100%%");
    logger.SetFileName("");
    LogDebugFmt("not written %d", 1);
    EXPECT_EQ(Contents(), "copy: -3 of 7, 2.50\r\nno arguments, 100%\r\n");
}

TEST_F(DebugLogTest, LinesFromSeveralThreadsNeverInterleave)
{
    TRVLogger::Instance().Configure({"ravlen.exe", "--debug-log=" + fileName});
    ASSERT_TRUE(foundation::IsDebugLogOn());
    constexpr int kThreads = 8;
    constexpr int kLines = 400;
    const std::string payload(300, '.');
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [t, &payload]
            {
                for (int i = 0; i < kLines; ++i)
                    LogDebug("thread ", t, " line ", i, ' ', payload);
            });
    for (std::thread& thread : threads)
        thread.join();
    TRVLogger::Instance().SetFileName("");

    const std::string contents = Contents();
    // The line number expected next from each thread. Threads may alternate freely in the file,
    // but within one thread the numbers must run 0, 1, 2 and so on.
    std::vector<int> next(kThreads, 0);
    size_t lines = 0;
    for (size_t start = 0; start < contents.size();)
    {
        const size_t end = contents.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "the last line ends with CR LF";
        const std::string line = contents.substr(start, end - start);
        int t = -1, i = -1;
        char tail[8] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d %1s", &t, &i, tail), 3) << line;
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        EXPECT_EQ(i, next[t]++) << "each thread's lines arrive whole and in order";
        EXPECT_EQ(line, "thread " + std::to_string(t) + " line " + std::to_string(i) + " " + payload);
        ++lines;
        start = end + 2;
    }
    // 8 threads with 400 lines each make 3200, so a lost line is noticed even at the end of a
    // thread's output.
    EXPECT_EQ(lines, static_cast<size_t>(kThreads * kLines));
}

TEST_F(DebugLogTest, AnUnopenableFileLeavesTheLogOff)
{
    EXPECT_FALSE(TRVLogger::Instance().SetFileName(fileName + "/no/such/folder/x.log"));
    EXPECT_FALSE(foundation::IsDebugLogOn());
}

} // namespace
