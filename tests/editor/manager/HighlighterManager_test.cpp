/*
 * Checks how the manager builds its list of highlighters, picks one for a file by extension or
 * first line, and copies itself with Clone and Assign. The fixture makes a program folder and a
 * user folder, and a test has to write its scheme files there before it constructs a TdmHighl,
 * because the constructor is what reads them. Tests that need no schemes construct the manager
 * without folders and see the built-in classes alone. Names and Snapshot turn the list into text,
 * so that whole managers can be compared at once.
 */
#include "UniqueTempName.h"
#include "editor/highlighters/StockHighlighters.h"
#include "editor/manager/HighlighterManager.h"
#include "editor/manager/HighlighterStyles.h"
#include "editor/scheme/SynUniHighlighter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace editor::manager
{
namespace
{

namespace fs = std::filesystem;
using framework::TSynCustomHighlighter;
using scheme::TSynUniSyn;

// Builds a small but complete scheme: a root range with one set. The arguments go into XML
// attributes unescaped, so they must not contain quotes, "<" or "&".
std::string SchemeText(const std::string& name, const std::string& extensions)
{
    return "<UniHighlighter version=\"1.8\"><Info><General Name=\"" + name + "\" Extensions=\"" + extensions +
           "\"/></Info><Range Name=\"Root\" Attributes=\"$00102030,$00FFFFFF;False:False.\"><Rule/>"
           "<Set Name=\"Digits\" Attributes=\"$00808000,$00FFFFFF;False:True.\" Symbols=\"0123456789\"/>"
           "</Range></UniHighlighter>";
}

// Gives each test its own folder tree, which is removed afterwards even when an assertion ends the
// test early.
class HighlighterFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ::testing_support::UniqueTempName("ravlen-hlman-");
        fs::create_directories(m_root / "program" / "sub");
        fs::create_directories(m_root / "user");
        // The program folder comes first and the user folder second. Both paths end in a slash.
        m_folders = {(m_root / "program").string() + "/", (m_root / "user").string() + "/"};
    }
    void TearDown() override { fs::remove_all(m_root); }

    // The folder must exist already, since a file stream does not create it and a failed open
    // would go unnoticed here. That is why SetUp makes "program/sub".
    void Write(const std::string& relative, const std::string& text)
    {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before a manager reads the folder.
        std::ofstream(m_root / relative, std::ios::binary) << text;
    }

    fs::path m_root;
    THighlighterFolders m_folders;
};

// Returns the names under which the entries are listed, in list order. These can carry a " #"
// suffix that the highlighter's own language name lacks.
std::vector<std::string> Names(const TdmHighl& manager)
{
    std::vector<std::string> names;
    for (const THighlighterEntry& entry : manager.SynHighlighterList.Entries())
        names.push_back(entry.name);
    return names;
}

TEST_F(HighlighterFoldersTest, SchemeFilesAreChosenReplaceAndNumberedAsListed)
{
    // Listed user files first, then the program's, each folder sorted: 0 user/same.hgl,
    // 1 program/broken.hgl, 2 program/dup1.hgl, 3 program/python.hgl, 4 program/same.HGL,
    // 5 program/sub/dup2.hgl.
    Write("user/same.hgl", SchemeText("UserScheme", "usr"));
    // Matches the user's file in all but case and folder, so the user's file wins and this one is
    // left out. It still uses up number 4.
    Write("program/same.HGL", SchemeText("ProgramScheme", "prg"));
    Write("program/python.hgl", SchemeText("Python", "pyx"));
    Write("program/dup1.hgl", SchemeText("Twice", "tw1"));
    Write("program/sub/dup2.hgl", SchemeText("Twice", "tw2"));
    // Cut off in the middle of a tag. It adds no highlighter and must not stop the others from
    // loading, yet it keeps its number 1.
    Write("program/broken.hgl", "<UniHighlighter><Range");
    // Not a scheme by its extension, so it is neither loaded nor counted. If it were counted, the
    // second "Twice" would be number 6 and not 5.
    Write("program/notes.txt", SchemeText("Ignored", "ign"));
    TdmHighl manager(false, m_folders);
    const auto names = Names(manager);
    // Exactly one match is asked for, so a name listed twice fails as well.
    const auto has = [&](const std::string& name) { return std::count(names.begin(), names.end(), name) == 1; };
    EXPECT_TRUE(has("UserScheme"));
    EXPECT_FALSE(has("ProgramScheme"));
    EXPECT_FALSE(has("Ignored"));
    EXPECT_TRUE(has("Twice"));
    EXPECT_TRUE(has("Twice #5"));
    // The scheme took the built-in's place: only one "Python", and it is the scheme with its filter.
    ASSERT_TRUE(has("Python"));
    // The lower-case name shows that IndexOf ignores case. The assertion above makes sure there is
    // an entry to index.
    TSynCustomHighlighter* python =
        manager.SynHighlighterList[manager.SynHighlighterList.IndexOf("python")].highlighter;
    EXPECT_TRUE(python->InheritsFrom(TSynUniSyn::StaticClassInfo()));
    EXPECT_EQ(GetHighlighterFromFileExt(&manager.SynHighlighterList, ".pyx"), python);
    EXPECT_EQ(GetHighlighterFromFileExt(&manager.SynHighlighterList, ".py"), nullptr);
    EXPECT_EQ(manager.GetHighlighterByClass(highlighters::TSynPythonSyn::StaticClassInfo()), nullptr);
    // Three entries are added to the built-in classes: "UserScheme", "Twice" and "Twice #5".
    // "Python" only replaces one, and the other three files add nothing.
    EXPECT_EQ(names.size(), ManagerClasses().size() + 3);
    // Both schemes of one name are in the name index.
    EXPECT_EQ(manager.SynHighlighterHashList.Count(), static_cast<int>(names.size()));
    // A python interpreter line finds no Python highlighter now and falls back to plain text.
    EXPECT_EQ(manager.GetHighlighter("", true, "#!/usr/bin/python3"), manager.GetHighlighterByIndex(0));
}

TEST_F(HighlighterFoldersTest, ListStartsWithPlainTextAndSortsTheRestByBytes)
{
    Write("program/lower.hgl", SchemeText("aardvark", "aa"));
    TdmHighl manager(false, m_folders);
    const auto names = Names(manager);
    // The checks below read the first element and step past it, which an empty list does not
    // allow.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], "Plain text");
    EXPECT_TRUE(manager.GetHighlighterByIndex(0)->InheritsFrom(TSynPlainTextHighlighter::StaticClassInfo()));
    // The first entry is left out because plain text leads the list whatever its name.
    EXPECT_TRUE(std::is_sorted(names.begin() + 1, names.end()));
    // Case counts: the lower-case name goes after every capitalised one.
    const auto at = [&](const std::string& name)
    { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_GT(at("aardvark"), at("YAML"));
    // "C" is a prefix of "C++", and the shorter name goes first.
    EXPECT_TRUE(CompareHighlighters({"C", nullptr}, {"C++", nullptr}));
    EXPECT_FALSE(CompareHighlighters({"C++", nullptr}, {"C", nullptr}));
}

// Masks follow the bar in a filter and are separated by semicolons. An extension has to equal a
// mask's whole extension, ignoring case and including the dot: ".ht" and ".h" are only beginnings
// of ".html", and "htm" lacks the dot.
TEST(HighlighterManager, ExtensionMatchesEachMaskWhole)
{
    TSynPlainTextHighlighter html, csharp, empty;
    html.SetDefaultFilter("HTML (*.html;*.htm)|*.html;*.htm");
    csharp.SetDefaultFilter("C# and C|*.cs;*.c");
    // Without a bar there are no masks. This entry stands first in the list, so the search has to
    // pass over it to reach the others.
    empty.SetDefaultFilter("no masks");
    THighlighterList list;
    list.Add("none", &empty);
    list.Add("HTML", &html);
    list.Add("C#", &csharp);
    const struct
    {
        const char* extension;
        TSynCustomHighlighter* expected;
    } cases[] = {
        {".htm", &html},  {".HTM", &html}, {".html", &html}, {".c", &csharp},  {".CS", &csharp},
        {".ht", nullptr}, {".h", nullptr}, {"", nullptr},    {"htm", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetHighlighterFromFileExt(&list, c.extension), c.expected) << c.extension;
    EXPECT_EQ(GetHighlighterFromFileExt(nullptr, ".htm"), nullptr);

    TdmHighl manager(false, {});
    EXPECT_EQ(GetHighlighterLanguage(*GetHighlighterFromFileExt(&manager.SynHighlighterList, ".pas")), "ObjectPascal");
    EXPECT_EQ(GetHighlighterLanguage(*GetHighlighterFromFileExt(&manager.SynHighlighterList, ".HTM")), "HTML document");
}

// The extension is tried first, so ".cpp" stays C++ despite a Python line. Then the first line is
// looked at, if there is one, and plain text is the last resort. "<?xml" counts only at the very
// start of the line, so one leading space is enough to miss it.
TEST(HighlighterManager, FirstLineChoosesWhenTheExtensionDoesNot)
{
    TdmHighl manager(false, {});
    const struct
    {
        const char* extension;
        bool hasLines;
        const char* firstLine;
        const char* language;
    } cases[] = {
        {"", true, "#!/usr/bin/python3", "Python"},
        {"", true, "#!/bin/bash", "UNIX Shell Script"},
        {".unknown", true, "#!/usr/bin/env zsh", "UNIX Shell Script"},
        // "sh" is looked for first, wherever it stands.
        {"", true, "#!/opt/shiny/python", "UNIX Shell Script"},
        {"", true, "#!/usr/bin/perl -w", "Perl"},
        {"", true, "#!/usr/bin/ruby", "Plain text"},
        {"", true, "<?xml version=\"1.0\"?>", "XML document"},
        {"", true, " <?xml", "Plain text"},
        {"", false, "", "Plain text"},
        {".cpp", true, "#!/usr/bin/python3", "C++"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetHighlighterLanguage(*manager.GetHighlighter(c.extension, c.hasLines, c.firstLine)), c.language)
            << c.firstLine;
}

TEST_F(HighlighterFoldersTest, AttributeFeaturesAndDefaultText)
{
    Write("program/one.hgl", SchemeText("One", "one"));
    TdmHighl manager(false, m_folders);
    TSynCustomHighlighter* cpp = manager.GetHighlighterByClass(highlighters::TSynCppSyn::StaticClassInfo());
    TSynCustomHighlighter* scheme = manager.GetHighlighterByClass(TSynUniSyn::StaticClassInfo());
    ASSERT_TRUE(cpp && scheme);
    const framework::TSynHighlighterAttributes* defaultText = TdmHighl::DefaultTextAttribute(*cpp);
    ASSERT_NE(defaultText, nullptr);
    // A built-in language keeps its default text as the last attribute.
    EXPECT_EQ(defaultText, cpp->Attribute(cpp->AttrCount() - 1));
    EXPECT_EQ(defaultText->StoredName(), "Default text");
    EXPECT_EQ(GetAttributeFeatures(*defaultText, *cpp), 3);
    EXPECT_EQ(GetAttributeFeatures(*cpp->Attribute(0), *cpp), 111);
    EXPECT_EQ(GetAttributeFeatures(*scheme->Attribute(0), *scheme), 11);
    // A scheme's colours come from its root range.
    EXPECT_EQ(TdmHighl::DefaultTextAttribute(*scheme), static_cast<TSynUniSyn*>(scheme)->RootRange()->Attributes());
    // This is the first colour of the root range in SchemeText.
    EXPECT_EQ(TdmHighl::DefaultTextAttribute(*scheme)->Foreground(), 0x00102030u);
    // Plain text carries the window colours.
    const framework::TSynHighlighterAttributes* plain =
        TdmHighl::DefaultTextAttribute(*manager.GetHighlighterByIndex(0));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Background(), framework::kColorWindow);
    EXPECT_EQ(plain->Foreground(), framework::kColorWindowText);
    // Tag 1 makes a language follow the global default text that plain text carries, and tag 0
    // keeps its own. Built-in C++ starts out following; plain text and schemes do not.
    EXPECT_EQ(manager.GetHighlighterByIndex(0)->Tag(), 0);
    EXPECT_EQ(cpp->Tag(), 1);
    EXPECT_EQ(scheme->Tag(), 0);
}

// Everything a copy carries, as text.
std::vector<std::string> Snapshot(const TdmHighl& manager, bool withTags = true)
{
    // Uses the language name and not the listed name, so a " #" suffix makes no difference.
    // Without tags the field stays empty but keeps its separators.
    std::vector<std::string> lines;
    for (const THighlighterEntry& entry : manager.SynHighlighterList.Entries())
    {
        const TSynCustomHighlighter& h = *entry.highlighter;
        std::string line =
            GetHighlighterLanguage(h) + "|" + (withTags ? std::to_string(h.Tag()) : "") + "|" + h.DefaultFilter();
        for (int i = 0; i < h.AttrCount(); ++i)
            line += "|" + h.Attribute(i)->StoredName() + "=" + AttributeValueText(*h.Attribute(i));
        lines.push_back(line);
    }
    return lines;
}

TEST_F(HighlighterFoldersTest, CloneThenAssignKeepsEverythingAndCarriesEdits)
{
    Write("program/one.hgl", SchemeText("One", "one"));
    // Shares its name with the first scheme but has another extension, so the snapshots would
    // differ if Assign mixed up the two.
    Write("program/two.hgl", SchemeText("One", "two"));
    TdmHighl manager(false, m_folders);
    TSynCustomHighlighter* cpp = manager.GetHighlighterByClass(highlighters::TSynCppSyn::StaticClassInfo());
    // Moves the tag and filter away from their initial values, so a copy that merely built new
    // highlighters would be noticed.
    cpp->SetTag(0);
    cpp->SetDefaultFilter("Mine|*.cxx");
    const auto before = Snapshot(manager);
    std::unique_ptr<TdmHighl> copy = manager.Clone();
    // A scheme's copy is marked as copied (tag -1); all else is the same.
    EXPECT_EQ(Snapshot(*copy, false), Snapshot(manager, false));
    // The copy lists the plain names, no " #" suffix.
    const auto copyNames = Names(*copy);
    EXPECT_EQ(std::count(copyNames.begin(), copyNames.end(), "One"), 2);
    manager.Assign(*copy);
    // Tags are compared this time: the copy's -1 must not reach the manager's scheme, which keeps
    // its 0.
    EXPECT_EQ(Snapshot(manager), before);

    TSynCustomHighlighter* copied = copy->GetHighlighterByClass(highlighters::TSynCppSyn::StaticClassInfo());
    copied->Attribute(0)->SetForeground(0x00123456);
    manager.Assign(*copy);
    // The pointer was taken before either Assign. Assign writes into the manager's existing
    // highlighters and does not replace them, so such pointers stay valid.
    EXPECT_EQ(cpp->Attribute(0)->Foreground(), 0x00123456u);
}

} // namespace
} // namespace editor::manager
