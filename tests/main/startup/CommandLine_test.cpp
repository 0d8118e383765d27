/*
 * Feeds word lists to the command-line parser and compares the fixed-size record that comes out
 * with expected values. Parse puts the program's name in front and uses one fixed current folder,
 * so relative paths have known results. The record's byte layout and its reading back from bytes
 * are checked apart from the parsing, as is the conversion of file addresses. The configuration
 * folder comes back beside the record and not inside it.
 */
#include "main/startup/CommandLine.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using startup::FieldText;
using startup::ParseCommandLineArgs;
using startup::TCommandLineParams;

constexpr std::string_view kCurrent = "D:\\work\\";

TCommandLineParams Parse(std::vector<std::string> words)
{
    // Word 0 is the program's name, so the words under test start at 1.
    words.insert(words.begin(), "ravlen.exe");
    return ParseCommandLineArgs(words, kCurrent).params;
}

TEST(CommandLineParams, RecordLayoutIsTheWireFormat)
{
    TCommandLineParams params{};
    params.NewTab = 1;
    params.ActiveRight = 1;
    startup::SetFieldText(params.LeftPath, "L");
    startup::SetFieldText(params.RightPath, "R");
    startup::SetFieldText(params.ActivePanelPath, "A");
    params.Client = 1;
    startup::SetFieldText(params.ServerName, "S");
    const auto bytes = startup::CommandLineParamsBytes(params);
    // Four flag bytes, three paths of 1024 bytes, the client byte and a server name of 1024 bytes:
    // 4 + 3072 + 1 + 1024 = 4101, with no padding.
    ASSERT_EQ(bytes.size(), 4101u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[3], 1);
    EXPECT_EQ(bytes[4], 'L');
    EXPECT_EQ(bytes[1028], 'R');
    EXPECT_EQ(bytes[2052], 'A');
    EXPECT_EQ(bytes[3076], 1);
    EXPECT_EQ(bytes[3077], 'S');
    EXPECT_EQ(bytes[3078], 0);
}

TEST(CommandLineParams, TextsAreCutAt1024BytesAndReadWithoutTerminator)
{
    TCommandLineParams params{};
    startup::SetFieldText(params.ServerName, std::string(1500, 'n'));
    EXPECT_EQ(FieldText(params.ServerName), std::string(1024, 'n'));
    // A text of exactly 1024 bytes leaves no room for a closing zero, so FieldText has to stop at
    // the field's end.
    params = Parse({"--servername=" + std::string(1024, 'x')});
    EXPECT_EQ(FieldText(params.ServerName), std::string(1024, 'x'));
}

TEST(CommandLineParams, RecordReaderTakesExactlyOneRecord)
{
    // No byte is zero, so the server name reads as 1024 letters A. One byte less or more than 4101
    // is refused.
    std::vector<std::uint8_t> bytes(4101, 0x41);
    const auto params = startup::ReadCommandLineParams(bytes);
    ASSERT_TRUE(params);
    EXPECT_EQ(FieldText(params->ServerName), std::string(1024, 'A'));
    EXPECT_FALSE(startup::ReadCommandLineParams(std::span(bytes).first(4100)));
    bytes.push_back(0);
    EXPECT_FALSE(startup::ReadCommandLineParams(bytes));
}

TEST(CommandLineParams, NoArgumentsGiveAZeroRecord)
{
    const TCommandLineParams params = Parse({});
    const TCommandLineParams zero{};
    // Comparing raw memory also covers bytes that FieldText would not show.
    EXPECT_EQ(std::memcmp(&params, &zero, sizeof zero), 0);
}

// One row of the table. The rows fill it by position, so a member moved or inserted here would
// shift their expected values.
struct OptionCase
{
    std::vector<std::string> words;
    int newTab, noSplash, activeSpecified, activeRight, client;
    std::string left, right, active, server;
};

class CommandLineOptions : public testing::TestWithParam<OptionCase>
{
};

TEST_P(CommandLineOptions, FillTheRecord)
{
    const OptionCase& c = GetParam();
    const TCommandLineParams params = Parse(c.words);
    EXPECT_EQ(params.NewTab, c.newTab);
    EXPECT_EQ(params.NoSplash, c.noSplash);
    EXPECT_EQ(params.ActivePanelSpecified, c.activeSpecified);
    EXPECT_EQ(params.ActiveRight, c.activeRight);
    EXPECT_EQ(params.Client, c.client);
    EXPECT_EQ(FieldText(params.LeftPath), c.left);
    EXPECT_EQ(FieldText(params.RightPath), c.right);
    EXPECT_EQ(FieldText(params.ActivePanelPath), c.active);
    EXPECT_EQ(FieldText(params.ServerName), c.server);
}

// Choosing the left panel gives 1 and 0 in the two panel flags, which tells it from no choice at
// all, 0 and 0. In "-tcPr" the t asks for a new tab, the c makes a client, which also turns the
// splash off, and P takes the r as its argument. One plain word goes to the active panel's path,
// two go to left and right, and three are dropped altogether.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineOptions,
    testing::Values(
        OptionCase{{"-p", "r"}, 0, 0, 1, 1, 0, "", "", "", ""}, OptionCase{{"-PR"}, 0, 0, 1, 1, 0, "", "", "", ""},
        OptionCase{{"-P", "left"}, 0, 0, 1, 0, 0, "", "", "", ""},
        // A missing argument leaves the field alone.
        OptionCase{{"-p"}, 0, 0, 0, 0, 0, "", "", "", ""}, OptionCase{{"--client"}, 0, 1, 0, 0, 1, "", "", "", ""},
        OptionCase{{"--no-splash"}, 0, 1, 0, 0, 0, "", "", "", ""},
        // Long options by unambiguous prefix, argument after "=" or in the next word.
        OptionCase{{"--cl", "--serv", "\"work\""}, 0, 1, 0, 0, 1, "", "", "", "work"},
        OptionCase{{"--servername=x", "--servername=y"}, 0, 0, 0, 0, 0, "", "", "", "y"},
        // Grouped short options; the argument takes the rest of the word.
        OptionCase{{"-tcPr"}, 1, 1, 1, 1, 1, "", "", "", ""},
        OptionCase{{"-TlC:\\a", "-rsub"}, 1, 0, 0, 0, 0, "C:\\a", "D:\\work\\sub", "", ""},
        // Two plain arguments replace what L and R set, made absolute; plain words may stand anywhere.
        OptionCase{{"-l", "C:\\x", "one", "-T", "C:\\two"}, 1, 0, 0, 0, 0, "D:\\work\\one", "C:\\two", "", ""},
        OptionCase{{"..\\up"}, 0, 0, 0, 0, 0, "", "", "D:\\up", ""},
        OptionCase{{"a", "b", "c"}, 0, 0, 0, 0, 0, "", "", "", ""},
        // Unknown options are skipped, the rest still read.
        OptionCase{{"-x", "--bogus", "--c", "-T"}, 1, 0, 0, 0, 0, "", "", "", ""},
        OptionCase{{"--", "-T"}, 0, 0, 0, 0, 0, "", "", "D:\\work\\-T", ""},
        // An option without an argument takes none after "=" either.
        OptionCase{{"--client=1", "--no-splash=yes"}, 0, 0, 0, 0, 0, "", "", "", ""},
        // A lone dash is no option but a name.
        OptionCase{{"-"}, 0, 0, 0, 0, 0, "", "", "D:\\work\\-", ""}));

TEST(CommandLineOptions, ConfigDirGoesToItsSettingWithoutQuotes)
{
    const auto parsed = ParseCommandLineArgs({"ravlen.exe", "--config-dir", "\"C:\\my cfg\""}, kCurrent);
    EXPECT_EQ(parsed.configDir, "C:\\my cfg");
    const TCommandLineParams zero{};
    EXPECT_EQ(std::memcmp(&parsed.params, &zero, sizeof zero), 0);
    // As the last word it has no folder: nothing is read past the words.
    const auto last = ParseCommandLineArgs({"ravlen.exe", "-t", "--config-dir"}, kCurrent);
    EXPECT_EQ(last.configDir, "");
    // The incomplete option at the end does not undo what was read before it.
    EXPECT_EQ(last.params.NewTab, 1);
}

TEST(CommandLinePaths, FileAddressesBecomeFileNames)
{
    // An escaped slash stays a forward slash, so "a%2fb" ends as "a/b" while the address's own
    // slashes are turned. A percent sign at the very end is kept as it stands.
    const std::pair<std::string, std::string> cases[] = {
        {"file:///C:/My%20Docs", "C:\\My Docs"},
        {"file://srv/share/x", "\\\\srv\\share\\x"},
        {"\"file:///C:/a%2fb\"", "C:\\a/b"},
        {"file://localhost/C:/x", "C:\\x"},
        {"file:///C:/100%", "C:\\100%"},
        // The host "localhostfoo" is another machine; "file:/C:/x" has no host at all.
        {"file://localhostfoo/x", "\\\\localhostfoo\\x"},
        {"file:/C:/x", "C:\\x"},
    };
    for (const auto& [argument, expected] : cases)
        EXPECT_EQ(startup::NormalizeCommandLinePath(argument, kCurrent), expected) << argument;
    EXPECT_FALSE(startup::NormalizeCommandLinePath("file:///C:/bad%zz", kCurrent));
    EXPECT_EQ(startup::FileUriToFileName("http://x/y"), std::nullopt);
    // Addresses that end early: the root, and a name too short to hold a drive.
    EXPECT_EQ(startup::FileUriToFileName("file:///"), "\\");
    EXPECT_EQ(startup::FileUriToFileName("file:///a"), "\\a");
    EXPECT_EQ(startup::FileUriToFileName("file:/"), "\\");
}

TEST(CommandLinePaths, BadEscapeDropsTheArgument)
{
    // The bad address still counts as the first of two plain words: it empties the left path that
    // "-l" had set, and the second word goes to the right as usual.
    const TCommandLineParams params = Parse({"-l", "C:\\kept", "file:///C:/bad%zz", "C:\\right"});
    EXPECT_EQ(FieldText(params.LeftPath), "");
    EXPECT_EQ(FieldText(params.RightPath), "C:\\right");
}

} // namespace
