/*
 * Checks how command-line parameters such as %f, %d and %L expand against two made-up panels.
 * Before each test the fixture installs service callbacks that build the panel snapshot from the
 * fixture's fields, answer prompts from `typed`, store list files in `written` and note messages
 * and shell commands in `log`. The callbacks read the fields when they are called, so a test
 * changes a field and simply expands again. Temporary names are numbered by `made`, which ties an
 * expected name to the count of names made before it.
 */
#include "filesources/FileProperty.h"
#include "filesources/shell/CommandParameters.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>

namespace filesources::shell
{
namespace
{

std::unique_ptr<TFile> MakeFile(std::string_view fullPath, bool directory = false)
{
    const size_t slash = fullPath.find_last_of('\\');
    auto file = std::make_unique<TFile>(fullPath.substr(0, slash + 1));
    file->SetName(fullPath.substr(slash + 1));
    file->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(directory ? 0x10 : 0x20));
    return file;
}

// `path` must end in a backslash, since the names are appended to it as they stand. A file named
// "sub" becomes a directory.
std::unique_ptr<TFiles> MakeFiles(std::string_view path, const std::vector<std::string>& names)
{
    auto files = std::make_unique<TFiles>(path);
    for (const std::string& name : names)
        files->Add(MakeFile(std::string(path) + name, name == "sub"));
    return files;
}

class CommandParametersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TCommandParameterServices services;
        services.takeSnapshot = [this]
        {
            TCommandSnapshot snapshot;
            snapshot.left.selection = MakeFiles(leftPath, leftNames);
            if (leftCursor)
                snapshot.left.cursorFile = MakeFile(leftPath + *leftCursor);
            snapshot.left.path = leftPath;
            snapshot.right.selection = MakeFiles("D:\\r\\", {"x.txt", "y.txt"});
            snapshot.right.cursorFile = MakeFile("D:\\r\\x.txt");
            // The path lies one level above the selected files, so a path relative to it differs
            // from the bare name: r\x.txt, not x.txt.
            snapshot.right.path = "D:\\";
            snapshot.right.address = "wfx://ftp";
            snapshot.leftIsActive = leftIsActive;
            return snapshot;
        };
        services.inputQuery = [this](const std::string& caption, const std::string& prompt, std::string& value)
        {
            log.push_back("input " + caption + "|" + prompt + "|" + value);
            if (!typed)
                return false;
            value = *typed;
            return true;
        };
        services.msgOK = [this](const std::string& text) { log.push_back("ok " + text); };
        services.msgError = [this](const std::string& text) { log.push_back("error " + text); };
        services.makeTempFileName = [this](std::string_view base, std::string_view extension)
        { return "T:\\" + std::string(base) + "~" + std::to_string(++made) + std::string(extension); };
        services.writeFile = [this](const std::string& name, const std::string& bytes)
        {
            if (!writable)
                return false;
            written[name] = bytes;
            return true;
        };
        services.runShellCommand = [this](const std::string& line) { log.push_back("shell " + line); };
        // The prefix marks converted text. It appears once at the head of a list, which tells that
        // the list was converted as a whole and not line by line.
        services.toAnsi = [](std::string_view text) { return "ansi:" + std::string(text); };
        services.expandVariables = [](std::string_view text)
        {
            std::string result(text);
            if (const size_t at = result.find("%COMMANDER_PATH%"); at != std::string::npos)
                result.replace(at, 16, "C:\\rv");
            return result;
        };
        SetCommandParameterServices(std::move(services));
    }
    // The callbacks hold `this`, so they have to go before the fixture does.
    void TearDown() override { SetCommandParameterServices({}); }

    std::string leftPath = "C:\\dir\\";
    std::vector<std::string> leftNames = {"a b.txt", "c", "d"};
    std::optional<std::string> leftCursor = "cur.txt";
    bool leftIsActive = true;
    // Empty means that the user cancels the prompt.
    std::optional<std::string> typed;
    bool writable = true;
    int made = 0;
    std::map<std::string, std::string> written;
    std::vector<std::string> log;
};

TEST_F(CommandParametersTest, ParametersExpandToTheNamesPathsAndSwitchesTheyName)
{
    // Numbers count from 1, and 0 is the cursor file. With both panels the count runs on: %fb4
    // passes the three left files and gives x.txt. A number past the end gives nothing, while the
    // oversized 99999999999 is ignored and the whole selection comes out. Text that forms no
    // complete parameter stays as typed.
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"%f", "\"a b.txt\" \"c\" \"d\""},
        {"%\"0%f %f1", "a b.txt c d a b.txt"},
        {"%f1", "\"a b.txt\""},
        {"%f0", "\"cur.txt\""},
        {"%fb4", "\"x.txt\""},
        {"%fb0", "\"cur.txt\" \"x.txt\""},
        {"%fb", "\"a b.txt\" \"c\" \"d\" \"x.txt\" \"y.txt\""},
        {"%ft %fr2 %fl2", "\"x.txt\" \"y.txt\" \"y.txt\" \"c\""},
        {"%f9", ""},
        {"%f99999999999", "\"a b.txt\" \"c\" \"d\""},
        {"%\"0%d1 %/1%d1 %Dr", "C:\\dir C:\\dir\\ D:\\"},
        {"%\"0%z1 %Z %o1.%e1", "dir dir a b.txt"},
        {"%p1 %a1 %Ar %at1", "\"C:\\dir\\a b.txt\" \"C:\\dir\\a b.txt\" \"wfx://ftp\" \"wfx://ftpD:\\r\\x.txt\""},
        {"%f1{-o } %f2{<}{>} %f{-o }1", "\"-o a b.txt\" \"<c>\" \"-o a b.txt\" \"-o c\" \"-o d\"1"},
        {"%fQUW1 %h1 %n", "\"a b.txt\"  "},
        {"%% %#%f #f1 #%%f1", "% %f \"a b.txt\" \"a b.txt\""},
        {"%x 50% %f{abc", "%x 50% %f{abc"},
        {"%D5", "\"C:\\dir\"5"},
        {"a %f1 %\x10 %f %p", "a \"a b.txt\"  %f %p"},
        {"%[unclosed %<open", "%[unclosed %<open"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandParameters(c.text, nullptr), c.expected) << c.text;
}

TEST_F(CommandParametersTest, AGivenFileStandsForTheSelectionUnlessASelectorNamesAPanel)
{
    // %f takes the given file, yet %fs1 reads the first file of the source panel and %p0 its
    // cursor file.
    const std::unique_ptr<TFile> file = MakeFile("E:\\given\\g.txt");
    EXPECT_EQ(ExpandParameters("%f %fs1 %p0", file.get()), "\"g.txt\" \"a b.txt\" \"C:\\dir\\cur.txt\"");
    leftIsActive = false;
    EXPECT_EQ(ExpandParameters("%f %fl1 %Dt", nullptr), "\"x.txt\" \"y.txt\" \"a b.txt\" \"C:\\dir\"");
}

TEST_F(CommandParametersTest, SwitchesSetOnlyTheFlagsThatArePresent)
{
    const struct
    {
        const char* text;
        const char* expected;
        bool show, terminal, keep;
    } cases[] = {
        {"%t0", "", false, true, false},
        {"%t", "", false, true, true},
        {"%t1 %?", " ", true, true, true},
        {"plain", "plain", false, false, true},
    };
    for (const auto& c : cases)
    {
        // `keep` starts true because %t0 is the case that clears it; the others start false so
        // that setting them shows. A flag without its switch must come back unchanged.
        bool show = false, terminal = false, keep = true, aborted = false;
        EXPECT_EQ(ExpandParameters(c.text, nullptr, {&show, &terminal, &keep, &aborted}), c.expected) << c.text;
        EXPECT_EQ(show, c.show) << c.text;
        EXPECT_EQ(terminal, c.terminal) << c.text;
        EXPECT_EQ(keep, c.keep) << c.text;
        EXPECT_FALSE(aborted) << c.text;
    }
    // Without the flags the switches change nothing else.
    EXPECT_EQ(ExpandParameters("%t %?", nullptr), " ");
}

TEST_F(CommandParametersTest, PromptsAskWithTheirExpandedDefaultAndACancelEndsEverything)
{
    // A prompt with a semicolon asks for a value and offers the text after it, expanded, as the
    // default: %o1 becomes "a b". Without a semicolon the text is shown as a message and nothing
    // is inserted.
    typed = "typed";
    EXPECT_EQ(ExpandParameters("x %[Name;%o1] y", nullptr), "x typed y");
    EXPECT_EQ(ExpandParameters("%[Hello %f1]!", nullptr), "!");
    // A switch inside a prompt lasts for the rest of the outer text.
    EXPECT_EQ(ExpandParameters("%[Q;%\"0]%f1", nullptr), "typeda b.txt");
    EXPECT_EQ(log, (std::vector<std::string>{"input Confirmation of parameter|Name|\"a b\"", "ok Hello \"a b.txt\"",
                                             "input Confirmation of parameter|Q|"}));
    // So does a toggle of the parameter character.
    EXPECT_EQ(ExpandParameters("%[Q;%#]#f1 %f1", nullptr), "typed\"a b.txt\" %f1");

    // The cancel also drops the text already expanded: the result is empty, not "run ", and
    // `aborted` tells it from a command that expands to nothing.
    typed.reset();
    bool aborted = false;
    EXPECT_EQ(ExpandParameters("run %[Name;%o] %f", nullptr, {nullptr, nullptr, nullptr, &aborted}), "");
    EXPECT_TRUE(aborted);
}

TEST_F(CommandParametersTest, ListFilesHoldTheFilesALineEachInTheAskedEncoding)
{
    // %L lists full paths, %F bare names and %R paths relative to the panel; Q adds quotes. With
    // both panels an empty line parts the two groups. The UTF-16 text is given its length of 30, 2
    // for the byte order mark and 14 for each of two lines, because a zero byte would otherwise
    // end it.
    const struct
    {
        const char* text;
        const char* expected;
        std::string bytes;
    } cases[] = {
        {"%L", "T:\\Filelist~1.lst", "ansi:C:\\dir\\a b.txt\r\nC:\\dir\\c\r\nC:\\dir\\d\r\n"},
        {"%FUQ", "T:\\Filelist~1.lst", "\"a b.txt\"\r\n\"c\"\r\n\"d\"\r\n"},
        {"%FUb", "T:\\Filelist~1.lst", "a b.txt\r\nc\r\nd\r\n\r\nx.txt\r\ny.txt\r\n"},
        {"%FWt", "T:\\Filelist~1.lst", std::string("\xFF\xFEx\0.\0t\0x\0t\0\r\0\n\0y\0.\0t\0x\0t\0\r\0\n\0", 30)},
        {"%RUt", "T:\\Filelist~1.lst", "r\\x.txt\r\nr\\y.txt\r\n"},
    };
    for (const auto& c : cases)
    {
        // Starts the names at ~1 again and empties the store, so comparing the whole map also
        // shows that no second file was written.
        made = 0;
        written.clear();
        EXPECT_EQ(ExpandParameters(c.text, nullptr), c.expected) << c.text;
        EXPECT_EQ(written, (std::map<std::string, std::string>{{c.expected, c.bytes}})) << c.text;
    }
    // A numbered list gives nothing and writes nothing.
    written.clear();
    EXPECT_EQ(ExpandParameters("[%L1]", nullptr), "[]");
    EXPECT_TRUE(written.empty());

    // A directory keeps its delimiter by the switch; on ".." with nothing selected the list is empty.
    leftNames = {"sub"};
    made = 0;
    ExpandParameters("%LU %/1%LU", nullptr);
    EXPECT_EQ(written["T:\\Filelist~1.lst"], "C:\\dir\\sub\r\n");
    EXPECT_EQ(written["T:\\Filelist~2.lst"], "C:\\dir\\sub\\\r\n");
    leftNames = {};
    leftCursor.reset();
    EXPECT_EQ(ExpandParameters("%LU", nullptr), "T:\\Filelist~3.lst");
    EXPECT_EQ(written["T:\\Filelist~3.lst"], "");
}

TEST_F(CommandParametersTest, AListFileThatCannotBeWrittenStopsTheCommand)
{
    // The failed write empties the whole result instead of passing on a command that names a
    // missing list.
    writable = false;
    bool aborted = false;
    EXPECT_EQ(ExpandParameters("arc a x.zip @%L", nullptr, {nullptr, nullptr, nullptr, &aborted}), "");
    EXPECT_TRUE(aborted);
    EXPECT_EQ(log, std::vector<std::string>{"error Cannot write the list file \"T:\\Filelist~1.lst\"."});
}

TEST_F(CommandParametersTest, AnOutputCaptureRunsItsCommandIntoAFileAndGivesTheFilesName)
{
    // The command inside the brackets goes to the shell as written, with %f unexpanded, and its
    // output is redirected into a quoted temporary name. The outer text gets the same name without
    // quotes.
    EXPECT_EQ(ExpandParameters("type %<dir /b %f> end", nullptr), "type T:\\~1.tmp end");
    EXPECT_EQ(log, std::vector<std::string>{"shell dir /b %f > \"T:\\~1.tmp\""});
}

TEST_F(CommandParametersTest, ANameCannotEndItsQuotedArgument)
{
    // A quote inside the value gets a backslash, and a backslash right before such a quote is
    // doubled: x\"y becomes x\\\"y within its outer quotes.
    const struct
    {
        const char* value;
        const char* quoted;
    } cases[] = {
        {"a b.txt", "\"a b.txt\""},
        {"q\"t.txt", "\"q\\\"t.txt\""},
        {"x\\\"y", "\"x\\\\\\\"y\""},
        {"C:\\dir\\", "\"C:\\dir\\\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteParameterValue(c.value), c.quoted) << c.value;
    const std::unique_ptr<TFile> hostile = MakeFile("C:\\dir\\q\" & echo x.txt");
    EXPECT_EQ(ExpandParameters("%f", hostile.get()), "\"q\\\" & echo x.txt\"");
    // Inside an output group cmd reads the name: its '%' can't reach cmd's variables, '&' stays quoted.
    const std::unique_ptr<TFile> percent = MakeFile("C:\\dir\\50%PATH%.txt");
    // Each percent sign is moved out of the quotes and escaped with a caret, which cmd takes as an
    // escape only outside quotes. After the closing ?> the same name keeps its plain percent
    // signs.
    EXPECT_EQ(ExpandParameters("<?type %f?> %f", percent.get()),
              "<?type \"50\"^%\"PATH\"^%\".txt\"?> \"50%PATH%.txt\"");
    const std::unique_ptr<TFile> ampersand = MakeFile("C:\\dir\\a & b.txt");
    EXPECT_EQ(ExpandParameters("<?type %f?>", ampersand.get()), "<?type \"a & b.txt\"?>");
}

TEST_F(CommandParametersTest, RelativePathsClimbOutOfThePanelPath)
{
    const struct
    {
        const char* file;
        const char* panel;
        const char* expected;
    } cases[] = {
        {"C:\\dir\\a.txt", "C:\\dir\\", "a.txt"},
        {"C:\\dir\\sub\\a.txt", "C:\\dir\\other\\", "..\\sub\\a.txt"},
        {"C:\\DIR\\a.txt", "c:\\dir\\x\\y\\", "..\\..\\a.txt"},
        {"D:\\a.txt", "C:\\dir\\", "D:\\a.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathRelativeTo(c.file, c.panel), c.expected) << c.file;
}

TEST_F(CommandParametersTest, PreparingExpandsVariablesBeforeParametersAndTrimsLast)
{
    const std::unique_ptr<TFile> named = MakeFile("C:\\dir\\50%COMMANDER_PATH%.txt");
    // The file's name contains a variable, but it enters with %f after the variables were
    // replaced, so it stays as it is. The slash before bin becomes a backslash, and the blanks and
    // the tab at the ends go.
    EXPECT_EQ(PrepareCommandParameters("  %COMMANDER_PATH%/bin %f \t", named.get(), ppoUnifySeparators),
              "C:\\rv\\bin \"50%COMMANDER_PATH%.txt\"");
    EXPECT_EQ(PrepareCommandParameters("a/b %f1", nullptr), "a/b \"a b.txt\"");
    // Separators are unified before the expansion: a typed value keeps its own.
    typed = "x/y";
    EXPECT_EQ(PrepareCommandParameters("a/b %[Q;]", nullptr, ppoUnifySeparators), "a\\b x/y");
}

} // namespace
} // namespace filesources::shell
