/*
 * Runs the exchange with the other file manager on in-memory files: the encoding of its ini
 * values, path variables, redirected sections, the readiness check, its directory menu and the
 * table that maps its commands to ours. ForeignSetup holds the file map and the service callbacks
 * and makes the TForeignManager for the tests that need one. Those tests put ini text into the
 * map, call the manager or a hotlist, and compare the result or the text left in the map. The
 * encoding and command lookups are free functions and need no manager.
 */
#include "TestData.h"
#include "config/DirectoryHotlist.h"
#include "config/ForeignCommands.h"
#include "config/ForeignManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace config
{
namespace
{

// The UTF-8 byte order mark. Here it stands in front of a single ini value, not at the start of a
// file, and says that this value is UTF-8.
const std::string kBom = "\xEF\xBB\xBF";

// The native build reads the ANSI code page as 1252, where E9 is "é" and E8 "è".
TEST(ForeignIniText, ReadsAnsiAndByteOrderMarkedValuesAsUtf8)
{
    // Without the mark a value is taken as ANSI, so the byte E9 becomes C3 A9. With it the bytes
    // behind are UTF-8 already and only the mark goes, which leaves an empty text when nothing
    // follows.
    const struct
    {
        std::string stored;
        std::string read;
    } cases[] = {
        {"Caf\xE9", "Caf\xC3\xA9"},
        {"\xE9", "\xC3\xA9"},             // one byte above 127
        {"\xE9\xE8", "\xC3\xA9\xC3\xA8"}, // two
        {"a", "a"},
        {"ab", "ab"},
        {"", ""},
        {"C:\\Program Files\\QZ", "C:\\Program Files\\QZ"},
        {kBom + "Caf\xC3\xA9", "Caf\xC3\xA9"},
        {kBom, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadForeignIniText(c.stored), c.read) << c.stored;
}

TEST(ForeignIniText, WritesAsciiAsItIsAndTheRestBehindAByteOrderMark)
{
    // ASCII reads the same as ANSI and as UTF-8, so it needs no mark. Any other text without one
    // would be read back as ANSI and come out garbled.
    EXPECT_EQ(EncodeForeignIniText("cd C:\\Work"), "cd C:\\Work");
    EXPECT_EQ(EncodeForeignIniText(""), "");
    EXPECT_EQ(EncodeForeignIniText("Caf\xC3\xA9"), kBom + "Caf\xC3\xA9");
    EXPECT_EQ(EncodeForeignIniText("\xC3\xA9"), kBom + "\xC3\xA9");
    for (const std::string text : {"Caf\xC3\xA9", "\xC3\xA9", "ab", "\xE2\x82\xAC uro"})
        EXPECT_EQ(ReadForeignIniText(EncodeForeignIniText(text)), text);
}

struct ForeignSetup
{
    TMemoryConfigFiles files;
    TForeignManagerServices services;
    std::vector<std::string> errors;
    int retries = 0;

    ForeignSetup()
    {
        services.error = [this](const std::string& text) { errors.push_back(text); };
        // Counts the question and answers Cancel: the counter becomes 1, 2 and so on, never below
        // 0.
        services.askRetry = [this](const std::string&) { return ++retries < 0; };
        services.isForeignManagerRunning = [] { return false; };
    }
    // Services have to be set before this is called, as the readiness test does. The default paths
    // are the ones the expected texts below are built from.
    TForeignManager Manager(std::string executable = "C:\\QZ\\qz.exe", std::string ini = "C:\\Users\\me\\qz.ini",
                            std::string toolbars = "C:\\Bars")
    {
        return TForeignManager(files, {std::move(executable), std::move(ini), std::move(toolbars)}, "C:\\RvConfig",
                               "D:\\Rv\\", services);
    }
};

TEST(ForeignPathVariables, ReplacesTheOtherManagersVariablesOnceEachInTheirOrder)
{
    ForeignSetup setup;
    const TForeignManager manager = setup.Manager();
    // "%NAVIGATOR_INI%\.." gives the ini's folder with its backslash, and the EXE variable gives
    // the program's folder, not the file. A second use of the same variable stays as it is, but
    // two different variables in one text are both replaced. The icon library gets its folder only
    // at the start of the text: "my xplicons.dll,3" is left alone.
    const std::pair<std::string, std::string> cases[] = {
        {"%NAVIGATOR_INI%", "C:\\Users\\me\\qz.ini"},
        {"%navigator_ini%\\..", "C:\\Users\\me\\"},
        // The folder form is looked for first, so the plain one doesn't take its part.
        {"%NAVIGATOR_INI%\\..;%NAVIGATOR_INI%", "C:\\Users\\me\\;C:\\Users\\me\\qz.ini"},
        {"%NAVIGATOR_PATH%sub", "C:\\QZ\\sub"},
        {"%Navigator_Exe%", "C:\\QZ\\"},
        {"%NAVIGATOR_DRIVE%Tools", "C:\\Tools"},
        {"%NAVIGATOR_PATH%a;%NAVIGATOR_PATH%b", "C:\\QZ\\a;%NAVIGATOR_PATH%b"},
        {"%NAVIGATOR_PATH%%NAVIGATOR_EXE%", "C:\\QZ\\C:\\QZ\\"},
        {"XPLICONS.DLL,3", "C:\\QZ\\xplicons.dll,3"},
        {"xplicons.dll", "C:\\QZ\\xplicons.dll"},
        {"my xplicons.dll,3", "my xplicons.dll,3"},
        {"C:\\plain\\path", "C:\\plain\\path"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(manager.ReplaceForeignPathVariables(text), expected) << text;
}

TEST(ForeignPathVariables, ReplacesOurOwnVariablesForTheOtherManager)
{
    ForeignSetup setup;
    const TForeignManager manager = setup.Manager();
    // The configuration folder was handed over without a trailing backslash, so the replacement
    // adds one.
    EXPECT_EQ(manager.ReplaceOwnPathVariables("%RV_CONFIG_PATH%bars"), "C:\\RvConfig\\bars");
    EXPECT_EQ(manager.ReplaceOwnPathVariables("%navigator_path%docs"), "D:\\Rv\\docs");
    EXPECT_EQ(manager.ReplaceOwnPathVariables("%NAVIGATOR_PATH%a;%NAVIGATOR_PATH%b"), "D:\\Rv\\a;%NAVIGATOR_PATH%b");
    EXPECT_EQ(manager.ReplaceOwnPathVariables("C:\\Work"), "C:\\Work");
}

TEST(ForeignRedirectSection, FollowsAChainAndStopsAtAFileItHasSeen)
{
    ForeignSetup setup;
    const TForeignManager manager = setup.Manager();
    // A reference into the map: the manager above already exists, and each later call sees the
    // texts as they are then.
    auto& files = setup.files.files;
    files["C:\\a.ini"] = "[DirMenu]\r\nRedirectSection=C:\\b.ini\r\n";
    files["C:\\b.ini"] = "[DirMenu]\r\nmenu1=B\r\n";
    EXPECT_EQ(manager.ResolveRedirectSection("C:\\a.ini", "DirMenu"), "C:\\b.ini");
    // Without such a section there is nothing to follow, and the file given is the answer.
    EXPECT_EQ(manager.ResolveRedirectSection("C:\\a.ini", "Other"), "C:\\a.ini");

    // A loop ends at the last file that was new to the chain.
    files["C:\\b.ini"] = "[DirMenu]\r\nRedirectSection=C:\\C.INI\r\n";
    // Leads back to the first file with a small drive letter. It still counts as seen, so file
    // names are compared without regard to case.
    files["C:\\C.INI"] = "[DirMenu]\r\nRedirectSection=c:\\a.ini\r\n";
    EXPECT_EQ(manager.ResolveRedirectSection("C:\\a.ini", "DirMenu"), "C:\\C.INI");
    files["C:\\self.ini"] = "[DirMenu]\r\nRedirectSection=C:\\self.ini\r\n";
    EXPECT_EQ(manager.ResolveRedirectSection("C:\\self.ini", "DirMenu"), "C:\\self.ini");

    // A chain of new files ends after a bounded number of steps.
    for (int i = 0; i < 20; ++i)
        files["C:\\chain" + std::to_string(i) + ".ini"] =
            "[DirMenu]\r\nRedirectSection=C:\\chain" + std::to_string(i + 1) + ".ini\r\n";
    EXPECT_EQ(manager.ResolveRedirectSection("C:\\chain0.ini", "DirMenu"),
              "C:\\chain" + std::to_string(kMaxRedirectSteps) + ".ini");
}

TEST(ForeignRedirectSection, TakesTheOtherManagersVariablesBeforeOurs)
{
    ForeignSetup setup;
    const TForeignManager manager = setup.Manager();
    setup.files.files["C:\\Users\\me\\qz.ini"] = "[DirMenu]\r\nRedirectSection=%NAVIGATOR_PATH%menu.ini\r\n";
    // Our own meaning of the variable would have given D:\Rv\menu.ini. The file isn't in the map,
    // so the target of a redirection is returned without having to exist.
    EXPECT_EQ(manager.ResolveRedirectSection("C:\\Users\\me\\qz.ini", "DirMenu"), "C:\\QZ\\menu.ini");
}

TEST(ForeignManagerFiles, FindsTheMainBarAndTheIconSize)
{
    const struct
    {
        std::string buttonbar; // the ini's section; "none" for no ini at all
        bool defaultBesideIni;
        bool defaultBesideExe;
        std::string expectedBar;
        int32_t expectedIconSize;
    } cases[] = {
        {"Buttonbar=%NAVIGATOR_PATH%main.bar\r\nButtonheight=37", true, true, "C:\\QZ\\main.bar", 32},
        {"Buttonheight=37", true, true, "C:\\Users\\me\\DEFAULT.bar", 32},
        {"", false, true, "C:\\QZ\\DEFAULT.bar", 32},
        {"Buttonheight=53", false, false, "", 48},
        {"none", true, true, "C:\\QZ\\DEFAULT.bar", 32},
        {"Buttonheight=-4000", false, false, "", 1},
    };
    // A bar named in the ini beats both DEFAULT.bar files and needn't exist. Otherwise the one
    // beside the ini comes before the one beside the executable, and with neither the result is
    // empty. When the ini itself is missing, the DEFAULT.bar in its folder isn't used either.
    // Heights 37 and 53 give icons of 32 and 48, no height counts as 37, and -4000 ends at 1.
    for (const auto& c : cases)
    {
        ForeignSetup setup;
        // An empty string still writes an ini with an empty section, which is a different case
        // from no ini.
        if (c.buttonbar != "none")
            setup.files.files["C:\\Users\\me\\qz.ini"] = "[Buttonbar]\r\n" + c.buttonbar + "\r\n";
        if (c.defaultBesideIni)
            setup.files.files["C:\\Users\\me\\DEFAULT.bar"] = "";
        if (c.defaultBesideExe)
            setup.files.files["C:\\QZ\\DEFAULT.bar"] = "";
        TForeignManager manager = setup.Manager();
        EXPECT_EQ(manager.FindForeignMainBarFile(), c.expectedBar) << c.buttonbar;
        EXPECT_EQ(manager.ExportIconSize(), c.expectedIconSize) << c.buttonbar;
    }
}

TEST(ForeignManagerFiles, AskReadinessUntilTheOtherManagerIsClosed)
{
    ForeignSetup setup;
    setup.files.files["C:\\QZ\\qz.exe"] = "";
    setup.files.files["C:\\Users\\me\\qz.ini"] = "";
    setup.files.files["C:\\QZ\\DEFAULT.bar"] = "";
    // The readiness check also wants the executable, the ini, a main bar and this tool-bar folder;
    // with one of them absent it would report an error.
    setup.files.directories["C:\\Bars"] = true;
    // Two questions are needed: running goes from 2 to 1, the check asks again, it falls to 0 and
    // the check passes.
    int running = 2;
    setup.services.isForeignManagerRunning = [&] { return running > 0; };
    setup.services.askRetry = [&](const std::string& text)
    {
        EXPECT_NE(text.find("QZ is still running"), std::string::npos);
        --running;
        return true;
    };
    TForeignManager manager = setup.Manager();
    EXPECT_TRUE(manager.CheckForeignManagerReady());
    EXPECT_EQ(running, 0);
    EXPECT_EQ(manager.MainBarFile(), "C:\\QZ\\DEFAULT.bar");
    EXPECT_TRUE(setup.errors.empty());
}

// The other manager's directory menu

TEST(ForeignDirMenu, ImportsPathsCommandsAndSubmenus)
{
    ForeignSetup setup;
    // A name behind "-" opens a submenu, "-" alone is a separator and "--" closes a submenu. A
    // command that starts with "cd" in any case, or is a bare path as in cmd10, gives a path
    // entry; other text is kept whole as a command. The pathN value becomes the target. Reading
    // stops at the first missing number, here menu11, so menu12 isn't imported.
    setup.files.files["C:\\Users\\me\\qz.ini"] = "[DirMenu]\r\n"
                                                 "menu1=-Work\r\n"
                                                 "menu2=Sub\r\n"
                                                 "cmd2=CD %NAVIGATOR_PATH%sub\\\r\n"
                                                 "path2=cd D:\\Target\\\r\n"
                                                 "menu3=Command\r\n"
                                                 "cmd3=cm_SrcShort\r\n"
                                                 "menu4=Middle\r\n"
                                                 "cmd4=run cm_Copy now\r\n"
                                                 "menu5=-\r\n"
                                                 "menu6=Caf\xE9\r\n"
                                                 "cmd6=cd C:\\Caf\xE9\r\n"
                                                 "menu7=--\r\n"
                                                 "menu8=--\r\n"
                                                 "menu9=-Open\r\n"
                                                 "menu10=Root\r\n"
                                                 "cmd10=C:\\\r\n"
                                                 "menu12=After a gap\r\n";
    TForeignManager manager = setup.Manager();
    TDirectoryHotlist hotlist;
    // An entry that is there before the import shows that it appends: 10 new ones make 11, and the
    // loop below compares from index 1.
    hotlist.Add(std::make_unique<THotDir>());
    EXPECT_EQ(hotlist.ImportForeignMenu(manager, "C:\\Users\\me\\qz.ini"), 10u);
    ASSERT_EQ(hotlist.Count(), 11u);
    // Ten lines are read, the second "--" is dropped and one end is added for "Open", which makes
    // ten again. Trailing backslashes go from "sub" and "Target" but stay on "C:\", where they are
    // part of the root.
    const struct
    {
        THotDirKind kind;
        std::string name, path, target;
    } expected[] = {
        {hdkSubmenuStart, "Work", "", ""},
        {hdkChangePath, "Sub", "C:\\QZ\\sub", "D:\\Target"},
        {hdkCommand, "Command", "cm_SrcShort", ""},
        {hdkCommand, "Middle", "run cm_Copy now", ""},
        {hdkSeparator, "-", "", ""},
        {hdkChangePath, "Caf\xC3\xA9", "C:\\Caf\xC3\xA9", ""},
        {hdkSubmenuEnd, "--", "", ""}, // the second end has no submenu to close
        {hdkSubmenuStart, "Open", "", ""},
        {hdkChangePath, "Root", "C:\\", ""},
        {hdkSubmenuEnd, "--", "", ""}, // closes what the file left open
    };
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const THotDir& entry = hotlist.GetHotDir(i + 1);
        EXPECT_EQ(entry.kind, expected[i].kind) << i;
        EXPECT_EQ(entry.name, expected[i].name) << i;
        EXPECT_EQ(entry.path, expected[i].path) << i;
        EXPECT_EQ(entry.target, expected[i].target) << i;
    }
}

// Path and target may be left out, as separators and submenu marks have none.
std::unique_ptr<THotDir> Entry(THotDirKind kind, std::string name, std::string path = {}, std::string target = {})
{
    auto entry = std::make_unique<THotDir>();
    entry->kind = kind;
    entry->name = std::move(name);
    entry->path = std::move(path);
    entry->target = std::move(target);
    return entry;
}

TEST(ForeignDirMenu, ExportWithReplaceWritesTheMenuFromOne)
{
    ForeignSetup setup;
    // The old menu has a gap, so menu9 shows that replacing clears the whole section and not just
    // the numbers written anew. The [Other] section has to survive.
    setup.files.files["C:\\Users\\me\\qz.ini"] = "[Other]\r\nkeep=1\r\n[DirMenu]\r\nmenu1=Old\r\ncmd1=cd X\r\n"
                                                 "menu9=Old too\r\n";
    TForeignManager manager = setup.Manager();
    TDirectoryHotlist hotlist;
    hotlist.Add(Entry(hdkSubmenuStart, "Projects"));
    // Both variables are ours: the export writes them out as C:\RvConfig\bars and D:\Rv\x, since
    // the other manager would not know the first and reads the second as its own folder.
    hotlist.Add(Entry(hdkChangePath, "Config", "%RV_CONFIG_PATH%bars", "%NAVIGATOR_PATH%x"));
    hotlist.Add(Entry(hdkChangePath, "Caf\xC3\xA9", "C:\\Caf\xC3\xA9"));
    hotlist.Add(Entry(hdkSeparator, "-"));
    hotlist.Add(Entry(hdkSubmenuEnd, "--"));
    ASSERT_TRUE(hotlist.ExportForeignMenu(manager, "C:\\Users\\me\\qz.ini", true));

    const auto ini = manager.OpenIni("C:\\Users\\me\\qz.ini");
    rtl::TStringList values;
    ini->ReadSectionValues("DirMenu", values);
    // The mark is set for each value by itself: only "Café" and its path get one, and it stands
    // before the "cd". The separator and the submenu lines have no command.
    EXPECT_EQ(values.Text(), "menu1=-Projects\r\nmenu2=Config\r\ncmd2=cd C:\\RvConfig\\bars\r\npath2=D:\\Rv\\x\r\n"
                             "menu3=" +
                                 kBom + "Caf\xC3\xA9\r\ncmd3=" + kBom +
                                 "cd C:\\Caf\xC3\xA9\r\n"
                                 "menu4=-\r\nmenu5=--\r\n");
    EXPECT_EQ(ini->ReadString("Other", "keep", ""), "1");
}

TEST(ForeignDirMenu, ExportWithoutReplaceContinuesTheNumbering)
{
    ForeignSetup setup;
    // The next number follows the menu keys: menu1 and menu2 exist, so the new entry is 3. The
    // cmd3 left without a menu3 doesn't count and is overwritten.
    setup.files.files["C:\\Users\\me\\qz.ini"] = "[DirMenu]\r\nmenu1=One\r\ncmd1=cd C:\\1\r\nmenu2=Two\r\n"
                                                 "cmd3=cd C:\\stale\r\n";
    TForeignManager manager = setup.Manager();
    TDirectoryHotlist hotlist;
    hotlist.Add(Entry(hdkCommand, "Copy", "cm_Copy", "D:\\t"));
    ASSERT_TRUE(hotlist.ExportForeignMenu(manager, "C:\\Users\\me\\qz.ini", false));
    const auto ini = manager.OpenIni("C:\\Users\\me\\qz.ini");
    EXPECT_EQ(ini->ReadString("DirMenu", "menu1", ""), "One");
    EXPECT_EQ(ini->ReadString("DirMenu", "menu3", ""), "Copy");
    // A command entry is written as it stands, without the "cd" that path entries get.
    EXPECT_EQ(ini->ReadString("DirMenu", "cmd3", ""), "cm_Copy");
    EXPECT_EQ(ini->ReadString("DirMenu", "path3", ""), "D:\\t");
}

TEST(ForeignDirMenu, ExportedPlainEntriesImportBackAsTheSameList)
{
    ForeignSetup setup;
    TForeignManager manager = setup.Manager();
    TDirectoryHotlist hotlist;
    // The map holds no ini at first; the export creates it. These paths have no variables and no
    // trailing backslashes, because both are changed on the way and would not come back the same.
    hotlist.Add(Entry(hdkChangePath, "Work", "C:\\Work", "D:\\Backup"));
    hotlist.Add(Entry(hdkSubmenuStart, "More"));
    hotlist.Add(Entry(hdkChangePath, "\xD0\x94\xD0\xBE\xD0\xBC", "C:\\\xD0\x94\xD0\xBE\xD0\xBC"));
    // The parameter is part of the command text and has to return with it.
    hotlist.Add(Entry(hdkCommand, "Swap", "cm_FocusSwap side=left"));
    hotlist.Add(Entry(hdkSeparator, "-"));
    // Without this end the import would add one, and the two counts would differ.
    hotlist.Add(Entry(hdkSubmenuEnd, "--"));
    ASSERT_TRUE(hotlist.ExportForeignMenu(manager, "C:\\Users\\me\\qz.ini", true));

    TDirectoryHotlist imported;
    EXPECT_EQ(imported.ImportForeignMenu(manager, "C:\\Users\\me\\qz.ini"), hotlist.Count());
    ASSERT_EQ(imported.Count(), hotlist.Count());
    for (size_t i = 0; i < hotlist.Count(); ++i)
    {
        EXPECT_EQ(imported.GetHotDir(i).kind, hotlist.GetHotDir(i).kind) << i;
        EXPECT_EQ(imported.GetHotDir(i).name, hotlist.GetHotDir(i).name) << i;
        EXPECT_EQ(imported.GetHotDir(i).path, hotlist.GetHotDir(i).path) << i;
        EXPECT_EQ(imported.GetHotDir(i).target, hotlist.GetHotDir(i).target) << i;
    }
}

TEST(ForeignDirMenu, ReadsAndWritesTheFileTheSectionIsRedirectedTo)
{
    ForeignSetup setup;
    // No backslash belongs between ".." and "menu.ini": the replaced text ends with one, which
    // gives C:\Users\me\menu.ini.
    setup.files.files["C:\\Users\\me\\qz.ini"] = "[DirMenu]\r\nRedirectSection=%NAVIGATOR_INI%\\..menu.ini\r\n";
    TForeignManager manager = setup.Manager();
    TDirectoryHotlist hotlist;
    hotlist.Add(Entry(hdkChangePath, "Work", "C:\\Work"));
    ASSERT_TRUE(hotlist.ExportForeignMenu(manager, "C:\\Users\\me\\qz.ini", true));
    // Even an export that replaces leaves the redirecting file as it was. Clearing its section
    // would lose the redirection, and a later import would no longer find the menu.
    EXPECT_EQ(setup.files.files["C:\\Users\\me\\qz.ini"],
              "[DirMenu]\r\nRedirectSection=%NAVIGATOR_INI%\\..menu.ini\r\n");
    TDirectoryHotlist imported;
    EXPECT_EQ(imported.ImportForeignMenu(manager, "C:\\Users\\me\\qz.ini"), 1u);
    EXPECT_EQ(imported.GetHotDir(0).path, "C:\\Work");
    EXPECT_NE(setup.files.files["C:\\Users\\me\\menu.ini"].find("cmd1=cd C:\\Work"), std::string::npos);
}

// The command table, checked against the listing of the other manager's commands: names, "= own"
// ("same" for the same name) and the parameters in parentheses, rows separated by ';'.
struct ListedRow
{
    // An empty own name means that we have no command for the row.
    std::string name, own, parameters;
    bool hasParameters = false;
};

std::vector<ListedRow> ParseListing(const std::string& text)
{
    // Line breaks become spaces, so a row may run over several lines of the listing.
    std::string flat;
    for (char c : text)
        flat += c == '\n' || c == '\r' ? ' ' : c;
    std::vector<std::string> pieces;
    std::string current;
    // A ';' inside parentheses separates parameters, not rows: "(side=inactive;index=3)" stays in
    // one piece because depth is 1 there.
    int depth = 0;
    for (char c : flat)
    {
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (c == ';' && depth == 0)
        {
            pieces.push_back(current);
            current.clear();
        }
        else
            current += c;
    }
    // The last row has no ';' behind it and is added after the loop.
    pieces.push_back(current);
    std::vector<ListedRow> rows;
    for (std::string piece : pieces)
    {
        // Also strips full stops at both ends, so punctuation in the listing doesn't become part
        // of a name.
        const auto trim = [](std::string s)
        {
            while (!s.empty() && (s.front() == ' ' || s.front() == '.'))
                s.erase(0, 1);
            while (!s.empty() && (s.back() == ' ' || s.back() == '.'))
                s.pop_back();
            return s;
        };
        piece = trim(piece);
        ListedRow row;
        const size_t equals = piece.find(" = ");
        // With no " = " the position is npos, and substr then gives the whole piece as the name.
        row.name = trim(piece.substr(0, equals));
        if (equals != std::string::npos)
        {
            std::string own = piece.substr(equals + 3);
            const size_t open = own.find(" (");
            if (open != std::string::npos)
            {
                row.hasParameters = true;
                // Leaves out the two characters of " (" and the closing parenthesis: for "cm_X
                // (a=1)" the size is 10 and open is 4, so 3 characters from index 6 give "a=1".
                // This counts on the trimmed piece ending in ')'.
                row.parameters = own.substr(open + 2, own.size() - open - 3);
                own = own.substr(0, open);
            }
            // The parameters are cut off before this, so "same" is recognised with or without
            // them.
            row.own = own == "same" ? row.name : trim(own);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(ForeignCommands, MapTheWholeListingBothWays)
{
    const std::vector<ListedRow> rows = ParseListing(testing_support::ReadTestData("config/foreign-commands.txt"));
    // These totals guard the parser as much as the table: a wrongly split row would change them
    // before the comparison row by row begins.
    ASSERT_EQ(rows.size(), 465u);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const ListedRow& r) { return !r.own.empty(); }), 194);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const ListedRow& r) { return r.hasParameters; }), 61);
    ASSERT_EQ(ForeignCommandTable().size(), rows.size());

    // The listing has no icon numbers, so they are kept here; a command that isn't named must give
    // -1.
    const std::map<std::string, int32_t> icons = {{"cm_SrcComments", 21},  {"cm_SrcShort", 3},
                                                  {"cm_SrcLong", 4},       {"cm_SrcTree", 2},
                                                  {"cm_SrcQuickview", 22}, {"cm_SrcByName", 5},
                                                  {"cm_SrcByExt", 6},      {"cm_SrcBySize", 8},
                                                  {"cm_SrcByDateTime", 7}, {"cm_CompareDirsWithSubdirs", 35},
                                                  {"cm_SelectFiles", 70},  {"cm_SelectFolders", 71},
                                                  {"cm_SelectBoth", 72}};
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const ListedRow& row = rows[i];
        // Table rows count from 1 in the order of the listing, so a row added in the middle must
        // go to the same place in both.
        const int32_t number = static_cast<int32_t>(i + 1);
        const auto icon = icons.find(row.name);
        EXPECT_EQ(ForeignCommandIcon(number), icon == icons.end() ? -1 : icon->second) << row.name;

        // The old content shows that each lookup empties the list first, even when the command has
        // no counterpart.
        std::vector<std::string> parameters{"stale"};
        const ForeignCommandMatch own = ForeignToOwnCommand(row.name, parameters);
        if (row.own.empty())
        {
            // A listed command without a counterpart answers like an unknown one: row -1 and its
            // own name back.
            EXPECT_EQ(own.row, -1) << row.name;
            EXPECT_EQ(own.command, row.name);
            EXPECT_TRUE(parameters.empty());
        }
        else
        {
            EXPECT_EQ(own.row, number) << row.name;
            EXPECT_EQ(own.command, row.own);
            std::string joined;
            for (const std::string& p : parameters)
                joined += (joined.empty() ? "" : ";") + p;
            EXPECT_EQ(joined, row.parameters) << row.name;
            // The first row naming our command is the one an export takes.
            size_t first = 0;
            // Needs no end check, because row i itself fits and stops the search at the latest.
            // The sizes are compared first, as std::equal reads as many characters from the second
            // name as the first one has.
            while (!(rows[first].own.size() == row.own.size() &&
                     std::equal(row.own.begin(), row.own.end(), rows[first].own.begin(),
                                [](char a, char b) { return std::tolower(a) == std::tolower(b); })))
                ++first;
            const ForeignCommandMatch foreign = OwnToForeignCommand(row.own);
            // Several of their commands can map to one of ours, so the way back may end at an
            // earlier row than the one we started from.
            EXPECT_EQ(foreign.row, static_cast<int32_t>(first + 1)) << row.own;
            EXPECT_EQ(foreign.command, rows[first].name);
        }
    }
}

TEST(ForeignCommands, LookUpWithoutRegardToCaseAndKeepUnknownNames)
{
    std::vector<std::string> parameters;
    EXPECT_EQ(ForeignToOwnCommand("CM_SELECTFILES", parameters).command, "cm_MarkPlus");
    EXPECT_EQ(parameters, std::vector<std::string>{"attr=d-"});
    EXPECT_EQ(ForeignToOwnCommand("cm_TrgActivateTab3", parameters).command, "cm_ActivateTabByIndex");
    EXPECT_EQ(parameters, (std::vector<std::string>{"side=inactive", "index=3"}));
    EXPECT_EQ(ForeignToOwnCommand("cm_SelectBoth", parameters).command, "cm_MarkPlus");
    // A parameter with an empty value is still passed on; it isn't the same as having none.
    EXPECT_EQ(parameters, std::vector<std::string>{"attr="});
    const ForeignCommandMatch unknown = ForeignToOwnCommand("cm_NoSuchThing", parameters);
    EXPECT_EQ(unknown.command, "cm_NoSuchThing");
    EXPECT_EQ(unknown.row, -1);

    EXPECT_EQ(OwnToForeignCommand("cm_briefview").command, "cm_SrcShort");
    // The way back uses the name alone: cm_SelectFiles became cm_MarkPlus with "attr=d-", but
    // cm_MarkPlus gives cm_SpreadSelection, the first row that names it.
    EXPECT_EQ(OwnToForeignCommand("cm_MarkPlus").command, "cm_SpreadSelection");
    EXPECT_EQ(OwnToForeignCommand("cm_View").command, "cm_List");
    EXPECT_EQ(OwnToForeignCommand("cm_OwnOnly").row, -1);
    EXPECT_EQ(OwnToForeignCommand("cm_OwnOnly").command, "cm_OwnOnly");
    EXPECT_EQ(ForeignCommandIcon(0), -1);
    // One past the 465 rows; this number has to move when the table grows.
    EXPECT_EQ(ForeignCommandIcon(466), -1);
}

} // namespace
} // namespace config
