/*
 * Checks the texts of error reports as pure functions: the report of one exception, the entry for
 * the error file, the trimming of that file and the message for the dialog. Time, versions,
 * process id and stack lines are all passed in, so whole texts can be compared, down to the CR LF
 * line ends. An entry either carries a finished report or is built from an exception description
 * and its frames.
 */
#include "foundation/ExceptionReport.h"

#include <gtest/gtest.h>

namespace foundation
{
namespace
{

// Day, month, hour, minute and second have one digit each, so missing padding or a swap of day and
// month would show in "07-03-2024, 09:05:02".
const LocalTime kTime{2024, 3, 7, 9, 5, 2};

// With an empty `library` the system line of the entry has no " -- " part.
VersionTexts Versions(std::string library = "")
{
    VersionTexts versions;
    versions.ProgramVersionText = "1.2.3 alpha";
    versions.OSVersionText = "Windows 10 Pro build 19045";
    versions.WidgetSetLibraryText = std::move(library);
    return versions;
}

TEST(ExceptionReportTest, EntryWithAReportText)
{
    const ExceptionDescription error{true, "EInOutError", "Disk full"};
    const std::string report = BuildExceptionReport(error, {"  $0000000140001000 in C:\\rv\\rv.exe"});
    EXPECT_EQ(report, "Unhandled exception: EInOutError: Disk full\r\n  Stack trace:\r\n"
                      "  $0000000140001000 in C:\\rv\\rv.exe\r\n");
    // A given report goes in unchanged and the empty description is not used. Two more line ends
    // follow the report's own.
    EXPECT_EQ(FormatErrorFileEntry(kTime, Versions(), 4242, report, {}, {}),
              "--------------- 07-03-2024, 09:05:02 ---------------\r\n"
              "| RV v1.2.3 alpha Rev. Unknown -- x86_64-Win64-win32/win64\r\n"
              "| Windows 10 Pro build 19045 | PID 4242\r\n" +
                  report + "\r\n\r\n");
}

TEST(ExceptionReportTest, EntryDescribingTheCurrentException)
{
    // With an empty report the entry is built from the description and the frames instead.
    EXPECT_EQ(FormatErrorFileEntry(kTime, Versions("gtk 3"), 7, "", {true, "EConvertError", "bad"}, {"  $1", "  $2"}),
              "--------------- 07-03-2024, 09:05:02 ---------------\r\n"
              "| RV v1.2.3 alpha Rev. Unknown -- x86_64-Win64-win32/win64\r\n"
              "| Windows 10 Pro build 19045 -- gtk 3 | PID 7\r\n"
              "Unhandled exception: EConvertError: bad\r\n  Stack trace:\r\n  $1\r\n  $2\r\n\r\n");
    EXPECT_EQ(BuildExceptionReport({}, {}), "Unhandled exception:\r\n  Stack trace:\r\n");
    // Without any exception the entry has the bare words, whereas BuildExceptionReport puts a
    // colon after them.
    EXPECT_NE(FormatErrorFileEntry(kTime, Versions(), 7, "", {}, {}).find("\r\nUnhandled exception\r\n"),
              std::string::npos);
}

TEST(ExceptionReportTest, TrimKeepsTheNewestWholeEntries)
{
    std::string content;
    for (int i = 0; i < 100; ++i)
        content += FormatErrorFileEntry(kTime, Versions(), static_cast<unsigned long>(i), "report\r\n", {}, {});
    // The arguments are the old content, the bytes to be added and the limit. Old and new together
    // reach the limit exactly here, which still fits.
    EXPECT_FALSE(TrimErrorFile(content, 100, content.size() + 100).trim);

    // The limit equals the present size, so at least 200 bytes must go. The cut falls on the start
    // of an entry, which can remove more than that.
    const ErrorFileTrim trim = TrimErrorFile(content, 200, content.size());
    ASSERT_TRUE(trim.trim);
    EXPECT_LE(trim.kept.size() + 200, content.size());
    EXPECT_EQ(trim.kept.rfind("--------------- ", 0), 0u);
    // What is kept must be the unchanged end of the old content, and so the newest entries.
    EXPECT_EQ(content.compare(content.size() - trim.kept.size(), trim.kept.size(), trim.kept), 0);
    EXPECT_NE(trim.kept.find("| PID 99\r\n"), std::string::npos);

    // An entry larger than the whole limit leaves nothing of the old ones.
    EXPECT_EQ(TrimErrorFile(content, content.size() * 2, content.size()).kept, "");
}

TEST(ExceptionReportTest, DialogTextLosesOneFinalLineEnd)
{
    EXPECT_EQ(UnhandledExceptionMessage("Out of memory\r\n", "C:\\cfg\\rv.err"),
              "Error:\r\nOut of memory\r\n\r\nPlease report this error to the bug tracker with a description of what "
              "you were doing and the following file:\r\nC:\\cfg\\rv.err\r\n\r\nPress Ignore to continue or Abort to "
              "abort the program.");
    // One of the two line ends is taken off and the message adds its own. The 15 characters are 8
    // for the heading with its line end, 3 for "two" and 4 for two line ends.
    EXPECT_EQ(UnhandledExceptionMessage("two\r\n\r\n", "").substr(0, 15), "Error:\r\ntwo\r\n\r\n");
}

} // namespace
} // namespace foundation
