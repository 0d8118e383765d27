/*
 * Drives TSynUniSyn through its whole life: reading the current and the older scheme format,
 * writing, copying, scanning lines and telling listeners of changes. Schemes come from data files,
 * from short literals read through a stream, or are built in code, and are mostly compared as the
 * text that DumpScheme makes of them. Where the scheme comes from matters, because a relative
 * style file is looked for beside the scheme file and a stream has no such place. Tests that
 * depend on this work in temporary folders with a changed current directory. The scanning tests
 * keep to the order the highlighter needs: a range is set or reset, then a line is given, then
 * Next runs to the end.
 */
#include "SchemeDump.h"
#include "TestData.h"
#include "UniqueTempName.h"
#include "editor/scheme/SynUniHighlighter.h"
#include "foundation/LocalClock.h"
#include "platform/xml/XmlReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

namespace editor::scheme
{
namespace
{

using testing_support::DumpScheme;

// Returns the scheme as the writer puts it out, in memory, so that two schemes can be compared
// byte for byte.
std::string Written(const TSynUniSyn& highlighter)
{
    rtl::TStringStream stream;
    highlighter.SaveToStream(stream);
    return stream.DataString();
}

// Reads a scheme without a file name, so a relative style file named in the text is not found and
// Styles() stays null.
void LoadText(TSynUniSyn& highlighter, std::string text)
{
    rtl::TStringStream stream(std::move(text));
    highlighter.LoadFromStream(stream);
}

std::string Fixture(const char* name)
{
    return ::testing_support::TestDataPath(std::string("editor/scheme/") + name);
}

TEST(SynUniSynTest, ReadsTheCurrentFormat)
{
    TSynUniSyn highlighter;
    highlighter.LoadFromFile(Fixture("current.hgl"));
    // Loading records the path of the scheme as well as its content; the style list likewise holds
    // the full path its relative name led to.
    EXPECT_EQ(highlighter.FileName, Fixture("current.hgl"));
    EXPECT_EQ(DumpScheme(highlighter), ::testing_support::ReadTestData("editor/scheme/current.dump"));
    ASSERT_NE(highlighter.Styles(), nullptr);
    EXPECT_EQ(highlighter.Styles()->FileName, ::testing_support::TestDataPath("editor/scheme/current-styles.xml"));
}

TEST(SynUniSynTest, RulesNamingOneStyleShareItsObject)
{
    auto highlighter = std::make_unique<TSynUniSyn>();
    highlighter->LoadFromFile(Fixture("current.hgl"));
    TSynRange& root = *highlighter->RootRange();
    // The comparison is of pointers, not colours: two keyword lists that name one style hold the
    // very same attribute object, which is also the one in the style list. A colour set through
    // one of them therefore shows in the other.
    TSynAttributes* reserved = root.GetKeyList(0)->Attributes();
    ASSERT_EQ(root.GetKeyList(1)->Attributes(), reserved);
    EXPECT_EQ(highlighter->Styles()->GetStyle("keyword"), reserved);
    reserved->SetForeground(0x0000FF);
    EXPECT_EQ(root.GetKeyList(1)->Attributes()->Foreground(), 0x0000FFu);
    // Released once: ASan reports a second release.
    highlighter.reset();
}

TEST(SynUniSynTest, WritingAndReadingBackKeepsTheScheme)
{
    TSynUniSyn original;
    original.LoadFromFile(Fixture("current.hgl"));
    const std::string first = Written(original);

    TSynUniSyn copy;
    LoadText(copy, first);
    // A stream has no folder for the relative style file; the rules keep the colours written.
    EXPECT_EQ(copy.Styles(), nullptr);
    // Writing the copy gives the same bytes again, so a pass of reading and writing neither loses
    // nor reorders anything the writer puts out.
    EXPECT_EQ(Written(copy), first);

    // What the writer leaves out: the version type and the always-term characters of sets.
    original.Info.Version.VersionType = vkOther;
    // Takes the always-term characters out of the original's set, since the copy could not get
    // them back from the text.
    original.RootRange()->GetSet(0)->Symbols &= ~AlwaysTermChars();
    // The copy has no style list, so its dump can have no shared marks; they are switched off for
    // the original to make the two comparable.
    EXPECT_EQ(DumpScheme(copy), DumpScheme(original, {.sharing = false}));
    // A true flag is written as "-1", though the reader accepts "1" too.
    EXPECT_NE(first.find("Other=\"-1\""), std::string::npos);
}

TEST(SynUniSynTest, ValuesTheReaderWouldChangeAreWrittenSoThatTheyReadBack)
{
    TSynUniSyn original;
    // The largest double needs all 17 digits and an exponent, so a date written with fewer digits
    // would not read back equal.
    original.Info.Version.ReleaseDate = std::numeric_limits<double>::max();
    static constexpr char kHostile[] = "a\tb\r\nc\x01\"<&>'\xFF\xFE\0z";
    // The size is passed so that the embedded zero byte and the z after it are kept; only the
    // literal's own terminator is left off.
    const std::string hostile(kHostile, sizeof kHostile - 1);
    original.Info.General.Name = hostile;
    original.Info.History.Add(hostile);
    // Entries that are empty or hold only white space must come back as entries of their own, not
    // be trimmed or dropped.
    original.Info.History.Add("  \r ");
    original.Info.Sample.Add("");
    original.Info.Sample.Add(" ");
    original.RootRange()->AddKeyList(std::make_unique<TSynKeyList>())->KeyList.Add(hostile);
    // A symbol that ends in a zero byte checks that the end of a value isn't cut off at the zero.
    original.RootRange()->Rule.CloseSymbol.Symbol = hostile + '\0';
    TSynUniSyn copy;
    LoadText(copy, Written(original));
    // The dump escapes every unprintable byte, so a difference in one of them shows up readably in
    // the failure message.
    EXPECT_EQ(DumpScheme(copy), DumpScheme(original));
    EXPECT_EQ(copy.Info.General.Name, hostile);
}

TEST(SynUniSynTest, ReadingEdgeCases)
{
    TSynUniSyn highlighter;
    // Names of elements and attributes are matched in any case. The date "soon" reads as 0 without
    // stopping the revision after it, &qt; stands for a double quote, and the second History
    // element fills the list that the empty first one left.
    LoadText(highlighter, "<UNIHIGHLIGHTER Version=\"0\"><info><version Version=\"7\" Date=\"soon\" Revision=\"5\"/>"
                          "<GENERAL Other=\"1\" Name=\"&qt;q&qt;\"/><History/><History><H>x</H></History></info>"
                          "<range Name=\"R\"/></UNIHIGHLIGHTER>");
    EXPECT_EQ(highlighter.Info.Version.Version, 7);
    EXPECT_EQ(highlighter.Info.Version.Revision, 5);
    EXPECT_EQ(highlighter.Info.Version.ReleaseDate, 0);
    EXPECT_TRUE(highlighter.Info.General.Other);
    EXPECT_EQ(highlighter.Info.General.Name, "\"q\"");
    ASSERT_EQ(highlighter.Info.History.Count(), 1);
    EXPECT_EQ(highlighter.Info.History[0], "x");
    EXPECT_EQ(highlighter.RootRange()->Name, "R");

    // An empty history element empties the history; other names of the root read nothing.
    LoadText(highlighter, "<UniHighlighter version=\"\"><Info><History/></Info></UniHighlighter>");
    EXPECT_EQ(highlighter.Info.History.Count(), 0);
    highlighter.Info.General.Name = "stays until cleared";
    LoadText(highlighter, "<Other version=\"1.8\"><Info><General Name=\"n\"/></Info></Other>");
    // The old information is cleared even when the root element isn't recognised, so the name is
    // empty and not "n".
    EXPECT_EQ(highlighter.Info.General.Name, "");
}

TEST(SynUniSynTest, EditorsHearOfALoadBeforeTheOldRulesGo)
{
    TSynUniSyn highlighter;
    highlighter.LoadFromFile(Fixture("current.hgl"));
    // Records how many ranges the root has at each notice, which shows whether the listener was
    // called before or after the rules changed.
    std::vector<int> rangeCounts;
    const int listener =
        highlighter.AddChangeListener([&] { rangeCounts.push_back(highlighter.RootRange()->GetRangeCount()); });
    // The root's colours change while the scheme is read, without a notice of their own.
    LoadText(highlighter, "<UniHighlighter version=\"1.8\"><Range Attributes=\"$00000001,$00000002;True:True.B\">"
                          "<Range/></Range></UniHighlighter>");
    // The first notice still sees the three old ranges and the second sees the one just read.
    // Exactly two entries also prove that the new root colours sent no notice of their own.
    EXPECT_EQ(rangeCounts, (std::vector<int>{3, 1}));

    rangeCounts.clear();
    // The text ends inside the Range element. The listener hears of the load before the old rules
    // go, with the one range of the previous scheme, and gets no second notice as the error leaves
    // LoadFromStream.
    EXPECT_THROW(LoadText(highlighter, "<UniHighlighter version=\"1.8\"><Range>"), xml::EXMLReadError);
    EXPECT_EQ(rangeCounts, std::vector<int>{1});
    // The listener refers to rangeCounts, which is destroyed before the highlighter, so it is
    // removed while both still exist.
    highlighter.RemoveChangeListener(listener);
}

// Sets up two folders, schemes for the scheme files and elsewhere as the current directory, so
// that a style file looked for in the wrong one of them is noticed.
class SynUniSynFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The current directory belongs to the whole process, so it is saved here and put back for
        // the tests that follow.
        m_previous = std::filesystem::current_path();
        m_folder = std::filesystem::temp_directory_path() / ::testing_support::UniqueTempName("ravlen-scheme-");
        std::filesystem::create_directories(m_folder / "schemes");
        std::filesystem::create_directories(m_folder / "elsewhere");
        std::filesystem::current_path(m_folder / "elsewhere");
    }
    void TearDown() override
    {
        // Has to come before the removal: Windows does not delete a directory that is a process's
        // current one.
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }

    // Takes a path relative to the test's folder, not to the current directory, and returns the
    // full path for LoadFromFile.
    std::string Write(const std::filesystem::path& relative, std::string_view text)
    {
        const std::filesystem::path path = m_folder / relative;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Makes a small scheme of one root range and one keyword list in the style "one". The root's
    // own style is empty unless given.
    static std::string SchemeNaming(const std::string& styleFile, const char* rootStyle = "")
    {
        return "<UniHighlighter version=\"1.8\"><Scheme File=\"" + styleFile + "\"/><Range Style=\"" + rootStyle +
               "\"><Keywords Style=\"one\"/></Range></UniHighlighter>";
    }

    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

TEST_F(SynUniSynFilesTest, ARelativeStyleFileIsTheSchemeFilesNeighbour)
{
    const char* styles = "<Scheme><Style Name=\"one\" Foreground=\"1\"/></Scheme>";
    // Each style file exists in one folder only: beside.xml next to the scheme, current.xml in the
    // current directory. Only the first may be found.
    Write("schemes/beside.xml", styles);
    Write("elsewhere/current.xml", styles);
    TSynUniSyn highlighter;
    highlighter.LoadFromFile(Write("schemes/beside.hgl", SchemeNaming("beside.xml")));
    ASSERT_NE(highlighter.Styles(), nullptr);
    EXPECT_EQ(highlighter.SchemeFileName, "beside.xml");
    EXPECT_EQ(highlighter.RootRange()->GetKeyList(0)->Attributes(), highlighter.Styles()->GetStyle("one"));

    TSynUniSyn other;
    other.LoadFromFile(Write("schemes/current.hgl", SchemeNaming("current.xml")));
    EXPECT_EQ(other.Styles(), nullptr);
    // A scheme read from a stream doesn't fall back to the current directory either, although the
    // file is there.
    LoadText(other, SchemeNaming("current.xml"));
    EXPECT_EQ(other.Styles(), nullptr);
    // An absolute name is taken as it stands.
    LoadText(other, SchemeNaming((m_folder / "schemes" / "beside.xml").string()));
    EXPECT_NE(other.Styles(), nullptr);
}

TEST_F(SynUniSynFilesTest, TheRootKeepsItsColoursWhenTheStyleListIsReplaced)
{
    Write("schemes/a.xml", "<Scheme><Style Name=\"one\" Foreground=\"$00ABCDEF\"/></Scheme>");
    Write("schemes/b.xml", "<Scheme><Style Name=\"two\" Foreground=\"2\"/></Scheme>");
    TSynUniSyn highlighter;
    // The root takes the style "one", so its attributes are an object that belongs to the first
    // style list.
    highlighter.LoadFromFile(Write("schemes/a.hgl", SchemeNaming("a.xml", "one")));
    EXPECT_EQ(highlighter.RootRange()->Attributes(), highlighter.Styles()->GetStyle("one"));
    highlighter.LoadFromFile(Write("schemes/b.hgl", SchemeNaming("b.xml")));
    // The second scheme gives the root no style and its list replaces the one the root's
    // attributes came from. The root keeps the colour in an object outside the new list, so
    // nothing refers to the replaced one.
    EXPECT_EQ(highlighter.RootRange()->Attributes()->Foreground(), 0x00ABCDEFu);
    EXPECT_FALSE(highlighter.Styles()->Owns(highlighter.RootRange()->Attributes()));
}

// Returns the older-format sample with its scheme index element replaced; an empty argument takes
// the element out. The sample must contain the element exactly as spelled here, as otherwise find
// returns npos and replace throws.
std::string OldFixture(std::string_view schemeIndex)
{
    std::string text = ::testing_support::ReadTestData("editor/scheme/old.hgl");
    const std::string element = "<SchemeIndex>1</SchemeIndex>";
    text.replace(text.find(element), element.size(), schemeIndex);
    return text;
}

TEST(SynUniSynOldFormatTest, ReadsTheOlderFormat)
{
    TSynUniSyn highlighter;
    // Puts back the element that is already there, so this is the sample unchanged.
    LoadText(highlighter, OldFixture("<SchemeIndex>1</SchemeIndex>"));
    EXPECT_EQ(DumpScheme(highlighter), ::testing_support::ReadTestData("editor/scheme/old.dump"));
    // The filter turns the scheme's extensions into patterns joined by semicolons, after the name
    // and a bar.
    EXPECT_EQ(highlighter.GetDefaultFilter(), "Old style|*.old;*.ol");
}

TEST(SynUniSynOldFormatTest, TheSchemeIndexPicksTheColours)
{
    // Without the element the index is 0. The number may have a space before it and the element's
    // name may be in lower case. Index 5 is kept as read: the root then has colours different from
    // those at index 1, while the keywords have the same ones.
    const struct
    {
        const char* element;
        int schemeIndex;
        const char* root;
        const char* keywords;
    } cases[] = {
        {"", 0, "$00000000,$00FFFFFF;True:False.B", "$00FF0000,$1FFFFFFF;False:False."},
        {"<SchemeIndex>1</SchemeIndex>", 1, "$00000000,$0000007B;False:False.I", "$0000FF00,$1FFFFFFF;False:True."},
        {"<schemeindex> 5</schemeindex>", 5, "$000000FF,$00FFFFFF;False:True.I", "$0000FF00,$1FFFFFFF;False:True."},
    };
    for (const auto& c : cases)
    {
        TSynUniSyn highlighter;
        LoadText(highlighter, OldFixture(c.element));
        EXPECT_EQ(highlighter.SchemeIndex, c.schemeIndex) << c.element;
        EXPECT_EQ(highlighter.RootRange()->Attributes()->ToString(), c.root) << c.element;
        EXPECT_EQ(highlighter.RootRange()->GetKeyList(0)->Attributes()->ToString(), c.keywords) << c.element;
    }
}

TEST(SynUniSynOldFormatTest, ASchemeIndexThatIsNoNumberEndsReading)
{
    TSynUniSyn highlighter;
    // Unlike the date in the current format, which falls back to 0, a scheme index that can't be
    // converted throws out of the load.
    EXPECT_THROW(LoadText(highlighter, OldFixture("<SchemeIndex>one</SchemeIndex>")), rtl::EConvertError);
    // What came before the index has already been read and stays; the scheme names and ranges
    // after it were not reached.
    EXPECT_EQ(highlighter.Info.General.Name, "Old style");
    EXPECT_EQ(highlighter.Schemes.Count(), 0);
    EXPECT_EQ(highlighter.RootRange()->GetRangeCount(), 0);
}

TEST(SynUniSynOldFormatTest, AnElementWithoutAttributesIsReadAsTheOlderFormat)
{
    TSynUniSyn highlighter;
    // The root element has no attributes here, and that alone selects the older format. There a
    // value is a child element, so the Name child counts and the attribute of the same name does
    // not.
    LoadText(highlighter, "<UniHighlighter><Info><General Name=\"attribute\"><Name>child</Name></General></Info>"
                          "<Range><AnyTerm>TRUE</AnyTerm></Range><Range Name=\"again\"><AnyTerm>x</AnyTerm></Range>"
                          "</UniHighlighter>");
    EXPECT_EQ(highlighter.Info.General.Name, "child");
    EXPECT_EQ(highlighter.SchemeIndex, 0);
    // Reading goes on after a range: the second one is read into the root as well.
    EXPECT_EQ(highlighter.RootRange()->Name, "again");
    // Only TRUE switches AnyTerm on. The second range says x, so the root ends with ekBeforeTerm.
    EXPECT_EQ(highlighter.RootRange()->Rule.OpenSymbol.EndKind, ekBeforeTerm);
}

} // namespace
} // namespace editor::scheme

namespace editor::scheme
{
namespace
{

// Works in both directions, and they are not exact opposites: building a filter drops empty
// extensions, while setting one keeps them.
TEST(SynUniSynComponentTest, TheDefaultFilterFollowsTheExtensions)
{
    // Commas and spaces both separate, and runs of them count once. With no extension left the
    // filter is empty, without even the name.
    const struct
    {
        const char* name;
        const char* extensions;
        const char* filter;
    } built[] = {
        {"Foo", "foo, bar", "Foo|*.foo;*.bar"},
        {"Foo", "foo bar,,baz", "Foo|*.foo;*.bar;*.baz"},
        {"Foo", "", ""},
        {"Foo", " , ", ""},
    };
    for (const auto& c : built)
    {
        TSynUniSyn highlighter;
        highlighter.Info.General.Name = c.name;
        highlighter.Info.General.Extensions = c.extensions;
        EXPECT_EQ(highlighter.GetDefaultFilter(), c.filter) << c.extensions;
    }
    // The text after the first bar is taken, or all of it if there is none; each "*." goes and
    // semicolons become commas. "Foo|*.foo;;*.bar" gives "foo,,bar", and "A|B|*.c" keeps its
    // second bar. The name in the filter is ignored.
    const struct
    {
        const char* filter;
        const char* extensions;
    } set[] = {
        {"Foo|*.foo;;*.bar", "foo,,bar"},
        {"Foo files|*.foo;*.bar", "foo,bar"},
        {"*.x;y", "x,y"},
        {"A|B|*.c", "B|c"},
    };
    for (const auto& c : set)
    {
        TSynUniSyn highlighter;
        highlighter.Info.General.Name = "kept";
        highlighter.SetDefaultFilter(c.filter);
        EXPECT_EQ(highlighter.Info.General.Extensions, c.extensions) << c.filter;
        EXPECT_EQ(highlighter.Info.General.Name, "kept");
    }
}

TEST(SynUniSynComponentTest, IdentifierCharactersFollowTheCurrentRange)
{
    TSynUniSyn highlighter;
    // The root takes ownership of the new range, so the reference stays valid as long as the
    // highlighter keeps its rules.
    TSynRange& quoted = *highlighter.RootRange()->AddRange(std::make_unique<TSynRange>("'", "'"));
    quoted.Delimiters = CharSetFromText("'");
    // Giving the line already scans the first token, "a", which lies outside the quotes, so the
    // root range is current here.
    highlighter.SetLine("a'b", 0);
    std::string expected;
    for (int c = 32; c < 256; ++c)
    {
        // The space is excluded by hand: it isn't among the default delimiters but is an
        // always-term character, and so never part of an identifier.
        if (!DefaultDelimiters().test(static_cast<size_t>(c)) && c != ' ')
            expected += static_cast<char>(c);
    }
    EXPECT_EQ(highlighter.GetIdentChars(), expected);
    // Moves on to the apostrophe, which opens the quoted range. From here that range's delimiters
    // count, and only the apostrophe is left out.
    highlighter.Next();
    ASSERT_EQ(highlighter.CurrRange(), &quoted);
    std::string inQuotes;
    for (int c = 33; c < 256; ++c)
    {
        if (c != '\'')
            inQuotes += static_cast<char>(c);
    }
    EXPECT_EQ(highlighter.GetIdentChars(), inQuotes);
}

TEST(SynUniSynComponentTest, AColourChangedAfterALoadTellsTheEditors)
{
    TSynUniSyn highlighter;
    highlighter.LoadFromFile(Fixture("current.hgl"));
    int notices = 0;
    const int listener = highlighter.AddChangeListener([&notices] { ++notices; });
    // One change gives one notice, even though the attribute object is a style that other rules
    // may share.
    highlighter.RootRange()->GetRange(0)->Attributes()->SetBackground(0x123456);
    EXPECT_EQ(notices, 1);
    // The first nested range uses the style "comment", so asking by rule or by style gives one
    // index. Index 0 is the root's.
    EXPECT_EQ(highlighter.AttributeIndex(highlighter.RootRange()->GetRange(0)->Attributes()),
              highlighter.AttributeIndex(highlighter.Styles()->GetStyle("comment")));
    EXPECT_EQ(highlighter.Attribute(0), highlighter.RootRange()->Attributes());
    // The listener refers to notices, which is destroyed before the highlighter.
    highlighter.RemoveChangeListener(listener);
}

TEST(SynUniSynComponentTest, TheHashCoversColoursAndNotWords)
{
    TSynUniSyn highlighter;
    TSynKeyList& keys = *highlighter.RootRange()->AddKeyList(std::make_unique<TSynKeyList>("a"));
    const uint32_t hash = highlighter.GetHashCode();
    // Neither a new keyword nor a new rule name changes the hash, so equal hashes don't mean equal
    // schemes.
    keys.KeyList.Add("b");
    keys.Name = "renamed";
    EXPECT_EQ(highlighter.GetHashCode(), hash);
    keys.Attributes()->SetForeground(1);
    EXPECT_NE(highlighter.GetHashCode(), hash);
}

TEST(SynUniSynComponentTest, ACopyTakesTheRulesWhenOnlyTheColoursAgree)
{
    TSynUniSyn source;
    source.Info.General.Name = "Source";
    source.Info.General.Extensions = "src";
    source.Info.Sample.Add("sample");
    source.RootRange()->AddKeyList(std::make_unique<TSynKeyList>("new"));
    TSynUniSyn target;
    target.RootRange()->AddKeyList(std::make_unique<TSynKeyList>("old"));
    target.SetTag(7);
    // Both schemes have one keyword list with default colours, so their hashes agree although the
    // words differ. This must hold for the test to mean anything: it shows that Assign doesn't
    // skip the copy on equal hashes.
    ASSERT_EQ(source.GetHashCode(), target.GetHashCode());

    // The release date is set to the time of the copy, so it must lie between this moment and the
    // one read after Assign.
    const double before = foundation::LocalNow();
    target.Assign(source);
    // A copy that changes something resets the tag to -1.
    EXPECT_EQ(target.Tag(), -1);
    EXPECT_GE(target.Info.Version.ReleaseDate, before);
    EXPECT_LE(target.Info.Version.ReleaseDate, foundation::LocalNow());
    EXPECT_EQ(target.Info.General.Name, "Source");
    EXPECT_EQ(target.GetSampleSource(), "sample\r\n");
    EXPECT_EQ(target.GetDefaultFilter(), "Source|*.src");
    // The copied rules replace the target's: one list remains, with the word "new" and not "old".
    ASSERT_EQ(target.RootRange()->GetKeyListCount(), 1);
    EXPECT_EQ(target.RootRange()->GetKeyList(0)->KeyList[0], "new");

    // A copy that would change nothing leaves the tag and the date alone.
    target.SetTag(3);
    // The first copy stamped the target with its own date. Making the dates equal again removes
    // the last difference, so the next Assign has nothing to change.
    target.Info.Version.ReleaseDate = source.Info.Version.ReleaseDate;
    target.Assign(source);
    EXPECT_EQ(target.Tag(), 3);
    EXPECT_EQ(target.Info.Version.ReleaseDate, source.Info.Version.ReleaseDate);
}

TEST(SynUniSynComponentTest, ACopyOfARootOnlySchemeKeepsItsName)
{
    // Both schemes have only a default root, so their rules and colours agree and the name alone
    // differs; it has to be copied all the same.
    TSynUniSyn source;
    source.Info.General.Name = "Root only";
    TSynUniSyn target;
    target.Assign(source);
    EXPECT_EQ(target.Info.General.Name, "Root only");
}

TEST(SynUniSynComponentTest, TwoEditorsShareTheRangesAndTheirWaysBack)
{
    TSynUniSyn highlighter;
    TSynRange& block = *highlighter.RootRange()->AddRange(std::make_unique<TSynRange>("{", "}"));
    // The link points back at the block that holds it, so that an opening brace inside the block
    // enters the same block again.
    block.Links.push_back(std::make_unique<TSynRangeLink>(&block));
    // The first editor leaves the block entered twice through its link at its line's end.
    highlighter.ResetRange();
    // The first brace enters the block from the root, the second enters it again through the link,
    // which makes LinkCount 1.
    highlighter.SetLine("{{", 0);
    while (!highlighter.GetEol())
        highlighter.Next();
    // This is the value an editor keeps for the end of a line and gives back to SetRange before it
    // scans the next one.
    const std::intptr_t firstEditorRange = highlighter.GetRange();
    EXPECT_EQ(block.LinkCount, 1);
    // The second editor starts its own text, which puts every way back to its place.
    highlighter.ResetRange();
    highlighter.SetLine("x", 0);
    // The ranges are shared by all editors of the highlighter, so the first editor's way back must
    // not remain: the count is 0 again and the block's parent is the root.
    EXPECT_EQ(block.LinkCount, 0);
    EXPECT_EQ(block.Parent, highlighter.RootRange());
    // Goes back to the first editor's place, inside the block entered twice. The two closing
    // braces then lead out step by step to the root, although the second editor scanned its text
    // in between.
    highlighter.SetRange(firstEditorRange);
    highlighter.SetLine("}}", 1);
    while (!highlighter.GetEol())
        highlighter.Next();
    EXPECT_EQ(highlighter.CurrRange(), highlighter.RootRange());
}

TEST(SynUniSynComponentTest, TheClassIsRegisteredOnce)
{
    // Called twice on purpose: the second call must find the class in the list and not add it
    // again, which the count of 1 below confirms.
    RegisterSynUniSyn();
    RegisterSynUniSyn();
    const auto& classes = framework::TSynCustomHighlighter::RegisteredClasses();
    EXPECT_EQ(std::count(classes.begin(), classes.end(), TSynUniSyn::StaticClassInfo()), 1);
    EXPECT_EQ(TSynUniSyn().LanguageName(), "UniLanguage");
}

} // namespace
} // namespace editor::scheme
