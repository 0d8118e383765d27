/*
 * Runs a console helper program through TExProcess and checks what reaches the caller: output
 * lines, prompt text, the exit notification and the exit status. A test builds a command line from
 * the quoted helper path plus switches, hooks lambdas to the callbacks, calls Execute() and then
 * asserts on what the lambdas collected. The callbacks have to be set before Execute(), which
 * comes back only when the run is over. From inside a callback a test may answer the child on its
 * input or start a thread that stops it.
 */
#include "TestArchiver.h"
#include "TestData.h"
#include "filesources/archives/ExProcess.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace filesources
{
namespace
{

// The quotes keep a path with blanks together as the program name, so callers can append switches
// after a blank.
std::string TestArchiver()
{
    return "\"" + testing_support::TestArchiverPath() + "\"";
}

// Collects what the callbacks report, so the asserts can run after Execute(). A test fills just
// the fields it needs.
struct Seen
{
    std::vector<std::string> lines;
    std::vector<std::string> queries;
    int exits = 0;
};

TEST(ExProcess, LinesArriveWhileTheArchiverRuns)
{
    // "|" makes our archiver wait for a line of input after "c": what came before must be delivered.
    TExProcess process(TestArchiver() + " -out:a\\r\\nb\\rc\\n|d");
    Seen run;
    bool answered = false;
    process.OnReadLn = [&](const std::string& line)
    {
        run.lines.push_back(line);
        if (line == "c")
        {
            // Still running at this point proves that "c" was delivered live and not gathered
            // after the exit.
            EXPECT_TRUE(process.Process().Running());
            // The child waits for this line before it writes "d"; without the answer Execute()
            // would not come back.
            process.Process().Input()->Write("\r\n");
            answered = true;
        }
    };
    process.OnProcessExit = [&] { ++run.exits; };
    process.Execute();
    EXPECT_TRUE(answered);
    // "\r\n", a lone "\r" and a lone "\n" each end one line, and "\r\n" leaves no empty line
    // between "a" and "b". "d" has no line end and is still delivered when the child exits
    // normally.
    EXPECT_EQ(run.lines, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(run.exits, 1);
    EXPECT_EQ(process.ExitStatus(), 0);
}

TEST(ExProcess, PromptWithoutLineEnd)
{
    for (const char* stream : {"-prompt:", "-eprompt:"})
    {
        TExProcess process(TestArchiver() + " " + stream + "Code: -out:done\\r\\nmore\\r\\n");
        // The prompt ends without a line break, so a reader that waits for whole lines would never
        // report it; this text is what gets recognised instead.
        process.QueryString = "Code:";
        Seen run;
        process.OnReadLn = [&](const std::string& line) { run.lines.push_back(line); };
        process.OnQueryString = [&](const std::string& text)
        {
            run.queries.push_back(text);
            process.Process().Input()->Write("secret\r\n");
        };
        process.OnProcessExit = [&] { ++run.exits; };
        process.Execute();
        // The prompt is reported once as a query and, as the next check shows, does not turn up
        // among the lines as well.
        EXPECT_EQ(run.queries, std::vector<std::string>{"Code:"}) << stream;
        EXPECT_EQ(run.lines, (std::vector<std::string>{"done", "more"})) << stream;
        EXPECT_EQ(run.exits, 1);
        EXPECT_EQ(process.ExitStatus(), 0) << stream;
    }
}

TEST(ExProcess, ErrorFloodIsDrainedWithoutAPrompt)
{
    // 1 MiB on standard error fills its pipe long before the archiver writes its output.
    TExProcess process(TestArchiver() + " -flood -out:after\\r\\n");
    Seen run;
    process.OnReadLn = [&](const std::string& line) { run.lines.push_back(line); };
    process.Execute();
    // None of the flood is reported as a line. If nobody read standard error, the child would
    // block on the full pipe and never reach "after".
    EXPECT_EQ(run.lines, std::vector<std::string>{"after"});
    EXPECT_EQ(process.ExitStatus(), 0);
}

TEST(ExProcess, StopFromAnotherThread)
{
    TExProcess process(TestArchiver() + " -out:first\\r\\nunterminated -sleep");
    Seen run;
    std::thread stopper;
    // The stopper starts only once "first" has arrived, so Stop() hits a run in progress while
    // this thread is still inside Execute(). If that line never came, join() below would throw on
    // a thread that was never started.
    process.OnReadLn = [&](const std::string& line)
    {
        run.lines.push_back(line);
        if (line == "first")
            stopper = std::thread([&process] { process.Stop(); });
    };
    process.OnProcessExit = [&] { ++run.exits; };
    process.Execute();
    stopper.join();
    EXPECT_TRUE(process.Stopped());
    // A stopped run drops the pending "unterminated", unlike a normal exit, which delivers the
    // last line even without a line end.
    EXPECT_EQ(run.lines, std::vector<std::string>{"first"});
    EXPECT_EQ(run.exits, 1);
    // A stopped run reports -1 instead of a code from the child, and the exit callback still fires
    // exactly once.
    EXPECT_EQ(process.ExitStatus(), -1);
}

TEST(ExProcess, ExitCodesComeBackAsGiven)
{
    struct Case
    {
        const char* switches;
        int32_t code;
    };
    // The status is a signed 32-bit number, so 0xC0000005 (3221225477) compares as -1073741819. In
    // each case, the crash included, the unterminated "x" must still arrive.
    for (const Case& c : {Case{"-out:x -e0", 0}, Case{"-out:x -e7", 7}, Case{"-out:x -e255", 255},
                          Case{"-out:x -crash", static_cast<int32_t>(0xC0000005)}})
    {
        TExProcess process(TestArchiver() + " " + c.switches);
        Seen run;
        process.OnReadLn = [&](const std::string& line) { run.lines.push_back(line); };
        process.Execute();
        EXPECT_EQ(process.ExitStatus(), c.code) << c.switches;
        EXPECT_EQ(run.lines, std::vector<std::string>{"x"}) << c.switches;
    }
}

// Our archiver is the yardstick of the external-archiver tests: it must really pack and unpack.
TEST(ExProcess, OurArchiverWorksOnRealZips)
{
    testing_support::TestFolder folder;
    std::string fixture = testing_support::TestDataPath("filesources/archives/debian.zip");
    std::replace(fixture.begin(), fixture.end(), '/', '\\');
    // Works on a copy, because the "d" and "a" commands below change the archive.
    const std::string archive = folder / "copy.zip";
    testing_support::WriteFileBytes(archive, testing_support::ReadFileBytes(fixture));
    const auto run = [&](const std::string& arguments)
    {
        TExProcess process(TestArchiver() + " -nUTF8 " + arguments);
        // Relative names such as "new.txt" and "@list.txt", and the extracted files, resolve
        // against this folder.
        process.Process().CurrentDirectory = folder.Path();
        std::vector<std::string> lines;
        process.OnReadLn = [&lines](const std::string& line) { lines.push_back(line); };
        process.Execute();
        EXPECT_EQ(process.ExitStatus(), 0) << arguments;
        return lines;
    };
    EXPECT_EQ(run("t \"" + archive + "\"").size(), 5u);
    run("x \"" + archive + "\" grüße.txt folder\\inner\\note.txt");
    EXPECT_EQ(testing_support::ReadFileBytes(folder / "grüße.txt").size(), 7u);
    EXPECT_NE(testing_support::ReadFileBytes(folder / "folder\\inner\\note.txt"), "<missing>");
    testing_support::WriteFileBytes(folder / "list.txt", "stored.txt\r\nempty.txt\r\n");
    run("d \"" + archive + "\" @list.txt");
    testing_support::WriteFileBytes(folder / "new.txt", "new");
    run("a \"" + archive + "\" new.txt");
    std::vector<std::string> listed = run("-f1 l \"" + archive + "\"");
    // Has to be an ASSERT: with fewer lines the indexes 2 and 7 below would run past the end of
    // the vector.
    ASSERT_EQ(listed.size(), 10u);
    EXPECT_NE(listed[2].find("deflated.txt"), std::string::npos);
    EXPECT_NE(listed[7].find("new.txt"), std::string::npos);
}

TEST(ExProcess, MissingProgramRaises)
{
    TExProcess process("\"C:\\no such folder\\archiver.exe\" l");
    int exits = 0;
    process.OnProcessExit = [&] { ++exits; };
    EXPECT_THROW(process.Execute(), foundation::EProcess);
    // The exit callback fires once even when the program could not be started, before or while the
    // exception leaves Execute().
    EXPECT_EQ(exits, 1);
}

} // namespace
} // namespace filesources
