/*
 * Builds rule trees for the highlighter in code, or reads them from short XML texts, and checks
 * the XML written back, the errors the readers raise, the tokens cut from lines and the colours
 * handed down from parent to child. The scanning tests fill the tree under RootRange() and pass
 * the highlighter to Scan, which labels a token with the name of the rule whose attributes object
 * it carries, so a rule has to be named before the scan. The Add calls hand ownership to the
 * parent range and give back references into the tree, which hold good as long as the parent keeps
 * the object. Every test makes its own highlighter or ranges, so their order doesn't matter.
 */
#include "SchemeDump.h"
#include "editor/scheme/SynUniHighlighter.h"
#include "platform/xml/XmlReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace editor::scheme
{
namespace
{

std::string Written(const TSynUniSyn& highlighter)
{
    rtl::TStringStream stream;
    highlighter.SaveToStream(stream);
    return stream.DataString();
}

// Compares the complete text, so a change in indentation, attribute order or line ends fails here.
// Settings left at their default, such as Enabled on the root, don't appear, while Name,
// Attributes and Style are written even when they are empty.
TEST(SynUniRulesTest, TheWriterLaysOutEveryKindOfRule)
{
    TSynUniSyn highlighter;
    highlighter.Info.General = {"Tiny", "t", true};
    highlighter.Info.Author.Name = "Me";
    // The release kind leaves no trace in the expected Version element, and the date is written as
    // the plain number 45000.5.
    highlighter.Info.Version = {1, 2, vkRelease, 45000.5};
    highlighter.Info.History.Add("a");
    highlighter.SchemeFileName = "s.xml";
    highlighter.SchemeName = "N";
    TSynRange& root = *highlighter.RootRange();
    root.Attributes()->LoadFromString("$00000000,$00FFFFFF;False:False.B");
    // The writer puts the characters in code order and leaves the space out: " ;," comes back as
    // ",;".
    root.Delimiters = CharSetFromText(" ;,");
    // The line break separates two words, and the markup characters inside them must come out
    // escaped, as a&amp;b and &lt;x&gt;.
    TSynKeyList& keys = *root.AddKeyList(std::make_unique<TSynKeyList>("a&b\n<x>"));
    keys.Name = "K";
    keys.Enabled = false;
    // The tab is dropped and the rest sorted, so "b\ta" is written as Symbols="ab".
    root.AddSet(std::make_unique<TSynSet>(CharSetFromText("b\ta")))->Name = "S";
    // The length of 3 keeps the NUL byte in the close symbol; a plain literal would end before it.
    // The writer shows that byte not as text but as CloseSymbolFinishOnEol="True", next to
    // CloseSymbol="*)".
    TSynRange& sub = *root.AddRange(std::make_unique<TSynRange>("(*", std::string_view("*)\0", 3)));
    sub.Name = "R";
    sub.Style = "st";
    sub.CaseSensitive = true;
    // Start and end kind share one attribute in the file. Anywhere with before-term gives
    // OpenSymbolPartOfTerm="Left", after-term with anywhere gives "Right" on the close symbol
    // below, and after-term with before-term gives "False" on the inner range.
    sub.Rule.OpenSymbol.StartKind = skAnywhere;
    sub.Rule.OpenSymbol.EndKind = ekBeforeTerm;
    sub.Rule.CloseSymbol.StartKind = skAfterTerm;
    sub.Rule.CloseSymbol.EndKind = ekAnywhere;
    // The line position is written under StartLine: first non-blank becomes "NonSpace" here, and
    // first column becomes "True" on the inner range.
    sub.Rule.CloseSymbol.LinePos = lpFirstNonBlank;
    sub.Rule.CloseOnEol = true;
    // With empty symbols the writer omits OpenSymbol and CloseSymbol, yet still writes the
    // conditions that go with them.
    TSynRange& inner = *sub.AddRange(std::make_unique<TSynRange>("", ""));
    inner.Rule.OpenSymbol.LinePos = lpFirstColumn;
    inner.Rule.OpenSymbol.StartKind = skAfterTerm;
    inner.Rule.OpenSymbol.EndKind = ekBeforeTerm;
    inner.Rule.CloseOnTerm = true;
    inner.Rule.AllowPredClose = true;

    // What a range writes when its delimiters were not touched: in code order, with quote,
    // ampersand and angle brackets escaped but the apostrophe left alone. The underscore isn't
    // among them, so it counts as part of a word.
    const std::string defaultDelimiters = "!&quot;#$%&amp;'()*+,-./:;&lt;=&gt;?@[\\]^`{|}~";
    // Neither the key list, the set nor the two nested ranges get attributes above, so all four
    // show this text.
    const std::string none = "$1FFFFFFF,$1FFFFFFF;False:False.";
    EXPECT_EQ(Written(highlighter),
              "<UniHighlighter version=\"1.8\">\r\n"
              "  <Info>\r\n"
              "    <General Name=\"Tiny\" Extensions=\"t\" Other=\"-1\"/>\r\n"
              "    <Author Name=\"Me\" Email=\"\" Web=\"\" Copyright=\"\" Company=\"\" Remark=\"\"/>\r\n"
              "    <Version Version=\"1\" Revision=\"2\" Date=\"45000.5\"/>\r\n"
              "    <History>\r\n"
              "      <H>a</H>\r\n"
              "    </History>\r\n"
              "    <Sample>\r\n"
              "    </Sample>\r\n"
              "  </Info>\r\n"
              "  <Scheme File=\"s.xml\" Name=\"N\"/>\r\n"
              "  <Range Name=\"Root\" Attributes=\"$00000000,$00FFFFFF;False:False.B\" Style=\"\"\r\n"
              "         Delimiters=\",;\">\r\n"
              "    <Rule/>\r\n"
              "    <Keywords Name=\"K\" Enabled=\"False\" Attributes=\"" +
                  none +
                  "\" Style=\"\">\r\n"
                  "      <Word Value=\"a&amp;b\"/>\r\n"
                  "      <Word Value=\"&lt;x&gt;\"/>\r\n"
                  "    </Keywords>\r\n"
                  "    <Set Name=\"S\" Attributes=\"" +
                  none +
                  "\" Style=\"\" Symbols=\"ab\"/>\r\n"
                  "    <Range Name=\"R\" Attributes=\"" +
                  none +
                  "\" Style=\"st\" CaseSensitive=\"True\"\r\n"
                  "           Delimiters=\"" +
                  defaultDelimiters +
                  "\">\r\n"
                  "      <Rule OpenSymbol=\"(*\" OpenSymbolPartOfTerm=\"Left\" CloseSymbol=\"*)\" "
                  "CloseSymbolFinishOnEol=\"True\" CloseSymbolStartLine=\"NonSpace\" CloseSymbolPartOfTerm=\"Right\" "
                  "CloseOnEol=\"True\"/>\r\n"
                  "      <Range Name=\"\" Attributes=\"" +
                  none +
                  "\" Style=\"\"\r\n"
                  "             Delimiters=\"" +
                  defaultDelimiters +
                  "\">\r\n"
                  "        <Rule OpenSymbolStartLine=\"True\" OpenSymbolPartOfTerm=\"False\" CloseOnTerm=\"True\" "
                  "AllowPredClose=\"True\"/>\r\n"
                  "      </Range>\r\n"
                  "    </Range>\r\n"
                  "  </Range>\r\n"
                  "</UniHighlighter>\r\n");
}

// Here the readers are given the parent element and look through its children for their own. The
// lower-case range element is passed over in favour of the Range after it, whereas the lower-case
// word and value inside Keywords are accepted.
TEST(SynUniRulesTest, ReadersTakeTheFirstChildOfTheirNameOrRaise)
{
    const std::unique_ptr<xml::Document> document =
        xml::ReadXml("<Outer><range Name=\"lower\"/><Range Name=\"a\"><Rule CloseSymbol=\"b\"/></Range>"
                     "<Keywords Name=\"k\"><word value=\"w\"/></Keywords><Set Name=\"s\" Symbols=\"xy\"/></Outer>");
    const xml::Element& outer = *document->Root();
    TSynRange range;
    range.LoadFromXml(&outer);
    EXPECT_EQ(range.Name, "a");
    EXPECT_EQ(range.Rule.CloseSymbol.Symbol, "b");
    TSynKeyList keyList;
    keyList.LoadFromXml(&outer);
    EXPECT_EQ(keyList.Name, "k");
    ASSERT_EQ(keyList.KeyList.Count(), 1);
    EXPECT_EQ(keyList.KeyList[0], "w");
    TSynSet set;
    set.LoadFromXml(&outer);
    EXPECT_EQ(set.Symbols, CharSetFromText("xy"));

    // A null element is no error: the range keeps what it loaded before.
    range.LoadFromXml(nullptr);
    EXPECT_EQ(range.Name, "a");
    const std::unique_ptr<xml::Document> empty = xml::ReadXml("<Nothing><Other/></Nothing>");
    // Both overloads of a reader must fail with the same message. The lambdas hold `empty` by
    // reference, so the document has to outlive the loop below, and each read uses a temporary
    // object that carries nothing over.
    const struct
    {
        std::function<void()> read;
        const char* message;
    } failures[] = {
        {[&] { TSynRange().LoadFromXml(empty->Root()); }, "TSynRange.LoadFromXml - no range to load!"},
        {[&] { TSynKeyList().LoadFromXml(empty->Root()); }, "TSynKeyList.LoadFromXml - no keywords to load!"},
        {[&] { TSynSet().LoadFromXml(empty->Root()); }, "TSynSet.LoadFromXml - no set to load!"},
        {[&] { TSynRange().LoadFromXml(empty->Root(), 0, 0); }, "TSynRange.LoadFromXml - no range to load!"},
        {[&] { TSynKeyList().LoadFromXml(empty->Root(), 0, 0); }, "TSynKeyList.LoadFromXml - no keywords to load!"},
        {[&] { TSynSet().LoadFromXml(empty->Root(), 0, 0); }, "TSynSet.LoadFromXml - no set to load!"},
    };
    for (const auto& failure : failures)
    {
        try
        {
            failure.read();
            // This records a failure without throwing, so the remaining entries are still tried.
            // An exception of another kind than rtl::Exception would leave the loop instead.
            ADD_FAILURE() << "no error for " << failure.message;
        }
        catch (const rtl::Exception& error)
        {
            EXPECT_EQ(error.Message(), failure.message);
        }
    }
}

// Loading resets part of a range. Enabled and CaseSensitive return to their defaults although the
// element mentions neither, while the delimiters and the rule's CloseOnEol keep the values set
// beforehand. Reading into a used range therefore differs from reading into a new one.
TEST(SynUniRulesTest, ARangeReadAgainStartsFromEnabledAndCaseInsensitive)
{
    const std::unique_ptr<xml::Document> document = xml::ReadXml("<Range Name=\"again\"/>");
    TSynRange range;
    range.Enabled = false;
    range.CaseSensitive = true;
    range.Delimiters = CharSetFromText("x");
    range.Rule.CloseOnEol = true;
    // The element passed is the Range itself, not its parent as in the test above; the reader
    // takes both.
    range.LoadFromXml(document->Root());
    EXPECT_TRUE(range.Enabled);
    EXPECT_FALSE(range.CaseSensitive);
    EXPECT_EQ(range.Delimiters, CharSetFromText("x"));
    EXPECT_TRUE(range.Rule.CloseOnEol);
}

} // namespace
} // namespace editor::scheme

namespace editor::scheme
{
namespace
{

// The symbols are string views, not C strings, so that one can hold a NUL byte, as the case of an
// open symbol ending the line needs. The parent owns the new range; the reference lasts as long as
// the parent keeps it.
TSynRange& AddRange(TSynRange& parent, const char* name, std::string_view open, std::string_view close)
{
    TSynRange& range = *parent.AddRange(std::make_unique<TSynRange>(open, close));
    range.Name = name;
    return range;
}

// `words` is a single text with one word per line.
TSynKeyList& AddKeys(TSynRange& parent, const char* name, const char* words)
{
    TSynKeyList& keys = *parent.AddKeyList(std::make_unique<TSynKeyList>(words));
    keys.Name = name;
    return keys;
}

TSynSet& AddSet(TSynRange& parent, const char* name, const char* symbols)
{
    TSynSet& set = *parent.AddSet(std::make_unique<TSynSet>(CharSetFromText(symbols)));
    set.Name = name;
    return set;
}

// Keyed by the address of the attributes object, so two rules with equal colours still get
// separate names. It walks owned ranges and leaves links alone: a linked range is named where it
// is owned, and following a link from a block to itself would recurse without end.
void NameAttributes(const TSynRange& range, std::map<const framework::TSynHighlighterAttributes*, std::string>& names)
{
    names[range.Attributes()] = range.Name;
    for (const auto& keyList : range.KeyLists)
        names[keyList->Attributes()] = keyList->Name;
    for (const auto& set : range.Sets)
        names[set->Attributes()] = set->Name;
    for (const auto& subRange : range.Ranges)
        NameAttributes(*subRange, names);
}

// The tokens of each line as '"text"=Rule', lines apart by " | ", and the name of the range the last
// line ends in. Tokens must tile their line.
std::string Scan(TSynUniSyn& highlighter, const std::vector<std::string>& lines)
{
    std::map<const framework::TSynHighlighterAttributes*, std::string> names;
    NameAttributes(*highlighter.RootRange(), names);
    std::string result;
    // Starts from the root, so a second scan of the same highlighter doesn't begin in the range
    // where the first one ended.
    highlighter.ResetRange();
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (i > 0)
        {
            result += " | ";
            // Passes the state between lines through its opaque form, as an editor does that
            // stores a range per line. A range left open on one line goes on in the next only
            // through this value.
            highlighter.SetRange(highlighter.GetRange());
        }
        highlighter.SetLine(lines[i], static_cast<int>(i));
        // The sum of the token lengths so far. Each token must start exactly there, which rules
        // out gaps and overlaps, and the check after the loop makes sure the tokens reach the end
        // of the line.
        int expectedPos = 0;
        std::string tokens;
        for (int steps = 0; !highlighter.GetEol(); ++steps)
        {
            // Stops a scanner that makes no progress. One token per byte is the most a line of
            // non-empty tokens can have, and an empty line still yields one empty token, so the
            // limit leaves a little room.
            if (steps > static_cast<int>(lines[i].size()) + 2)
            {
                ADD_FAILURE() << "no end of line";
                break;
            }
            EXPECT_EQ(highlighter.GetTokenPos(), expectedPos) << lines[i];
            const std::string token = highlighter.GetToken();
            expectedPos += static_cast<int>(token.size());
            // Indexing the map gives an empty name for attributes that aren't in it, so such a
            // token shows nothing after the equals sign.
            tokens += (tokens.empty() ? "" : " ") + testing_support::Quote(token) + "=" +
                      names[highlighter.GetTokenAttribute()];
            EXPECT_EQ(highlighter.GetTokenKind(), 1);
            highlighter.Next();
        }
        EXPECT_EQ(expectedPos, static_cast<int>(lines[i].size())) << lines[i];
        result += tokens;
    }
    // The opaque value is the address of the current range, hence the cast. It is read after the
    // last line has run out, when a range that closes on the line's end has already been left.
    return result + " => " + reinterpret_cast<TSynRange*>(highlighter.GetRange())->Name;
}

// `build` adds rules to the root of a new highlighter, and `expected` is in the form Scan returns.
struct ScanCase
{
    const char* what;
    std::function<void(TSynRange& root)> build;
    std::vector<std::string> lines;
    const char* expected;
};

TEST(SynUniRulesTest, LinesCutIntoTokens)
{
    const ScanCase cases[] = {
        {"folding makes 'begin' and 'BEGIN' one node, the later in order winning",
         [](TSynRange& root)
         {
             // Lower is added first and still wins, so "later" isn't the order of adding; in byte
             // order "begin" comes after "BEGIN".
             AddKeys(root, "Lower", "begin");
             AddKeys(root, "Upper", "BEGIN");
         },
         {"Begin x"},
         R"#("Begin"=Lower " "=Root "x"=Root => Root)#"},
        {"a case-sensitive range keeps them apart",
         [](TSynRange& root)
         {
             // "Begin" matches neither spelling now and falls back to the root.
             root.CaseSensitive = true;
             AddKeys(root, "Lower", "begin");
             AddKeys(root, "Upper", "BEGIN");
         },
         {"begin BEGIN Begin"},
         R"#("begin"=Lower " "=Root "BEGIN"=Upper " "=Root "Begin"=Root => Root)#"},
        {"the longest symbol that fits",
         [](TSynRange& root)
         {
             // At the first byte both symbols fit and the two-byte one is taken. At the third, "<"
             // is followed by "x", so the short one is left.
             AddKeys(root, "Less", "<");
             AddKeys(root, "LessEqual", "<=");
         },
         {"<=<x"},
         R"#("<="=LessEqual "<"=Less "x"=Root => Root)#"},
        {"a word that must end before a term character",
         [](TSynRange& root) { AddKeys(root, "End", "end"); },
         {"endless end"},
         R"#("endless"=Root " "=Root "end"=End => Root)#"},
        {"a range opened anywhere in a word",
         [](TSynRange& root) { AddRange(root, "Rem", "REM", "").Rule.CloseOnEol = true; },
         {"xREMy"},
         R"#("x"=Root "REM"=Rem "y"=Rem => Root)#"},
        {"a range opened only after a term character",
         [](TSynRange& root)
         {
             // The "R" follows "x", which is no term character, so nothing opens and the word
             // stays whole. The case above leaves the kinds at their defaults and opens at the
             // same spot.
             TSynRange& rem = AddRange(root, "Rem", "REM", "");
             rem.Rule.OpenSymbol.StartKind = skAfterTerm;
             rem.Rule.OpenSymbol.EndKind = ekBeforeTerm;
         },
         {"xREMy"},
         R"#("xREMy"=Root => Root)#"},
        {"a one-byte symbol owns the head node",
         [](TSynRange& root)
         {
             // Both words begin with the same byte. "b" must match by itself without hiding
             // "begin", and "bx", which is neither, must come out as one root token.
             AddKeys(root, "B", "b");
             AddKeys(root, "Begin", "begin");
         },
         {"b begin bx"},
         R"#("b"=B " "=Root "begin"=Begin " "=Root "bx"=Root => Root)#"},
        {"a key word that opens a range keeps its attributes",
         [](TSynRange& root)
         {
             // The token takes its colour from If, but Block opens all the same: the space and the
             // "x" after it belong to Block until "fi".
             AddKeys(root, "If", "if");
             AddRange(root, "Block", "if", "fi");
         },
         {"if x fi y"},
         R"#("if"=If " "=Block "x"=Block " "=Block "fi"=Block " "=Root "y"=Root => Root)#"},
        {"a range closed at a term character, which the enclosing range reads",
         [](TSynRange& root) { AddRange(root, "Variable", "$", "").Rule.CloseOnTerm = true; },
         {"a$bc d"},
         R"#("a"=Root "$"=Variable "bc"=Variable " "=Root "d"=Root => Root)#"},
        {"a range closed at the end of the line",
         [](TSynRange& root) { AddRange(root, "String", "\"", "\"").Rule.CloseOnEol = true; },
         {"a \"bc", "d"},
         R"#("a"=Root " "=Root "\""=String "bc"=String | "d"=Root => Root)#"},
        {"a range carried to the next line",
         [](TSynRange& root) { AddRange(root, "String", "\"", "\""); },
         {"a \"bc", "", "x\" y"},
         R"#("a"=Root " "=Root "\""=String "bc"=String | ""=String | "x"=String "\""=String " "=Root "y"=Root => Root)#"},
        {"one shared close symbol leaves both ranges",
         [](TSynRange& root)
         {
             // The single "*)" is consumed by Inner and also ends Outer, so "c" is read by the
             // root.
             TSynRange& outer = AddRange(root, "Outer", "(*", "*)");
             AddRange(outer, "Inner", "(*", "*)").Rule.AllowPredClose = true;
         },
         {"(*a(*b*)c"},
         R"#("(*"=Outer "a"=Outer "(*"=Inner "b"=Inner "*)"=Inner "c"=Root => Root)#"},
        {"without leave to close its predecessors only the inner range closes",
         [](TSynRange& root)
         {
             TSynRange& outer = AddRange(root, "Outer", "(*", "*)");
             AddRange(outer, "Inner", "(*", "*)");
         },
         {"(*a(*b*)c"},
         R"#("(*"=Outer "a"=Outer "(*"=Inner "b"=Inner "*)"=Inner "c"=Outer => Outer)#"},
        {"an open symbol that ends the line",
         [](TSynRange& root) { AddRange(root, "Continued", std::string_view("\\\0", 2), ""); },
         {"a\\b\\", "c"},
         R"#("a"=Root "\\"=Root "b"=Root "\\"=Continued | "c"=Continued => Continued)#"},
        {"an empty line", [](TSynRange&) {}, {""}, R"#(""=Root => Root)#"},
        {"the root is never left",
         [](TSynRange& root)
         {
             // The flags would close a nested range at the space or at the line's end, but the
             // root has nothing around it to return to. The "}" belongs to Sub, which isn't open,
             // so here it is an ordinary token.
             root.Rule.CloseOnTerm = true;
             root.Rule.CloseOnEol = true;
             root.Rule.AllowPredClose = true;
             AddRange(root, "Sub", "{", "}");
         },
         {"a b}", "c"},
         R"#("a"=Root " "=Root "b"=Root "}"=Root | "c"=Root => Root)#"},
        {"two sets, the first whose run a term character ends",
         [](TSynRange& root)
         {
             // On "12ab" the decimal run stops before "a", no term character, so Hex gets the
             // whole word. On "12 " both runs end at the space, and the set added first wins.
             AddSet(root, "Decimal", "0123456789");
             AddSet(root, "Hex", "0123456789abcdef");
         },
         {"12ab 12 "},
         R"#("12ab"=Hex " "=Root "12"=Decimal " "=Root => Root)#"},
        {"a link back into the range itself, and its way back",
         [](TSynRange& root)
         {
             // The link lets Block open inside itself without a copy of it in the tree. Each "}"
             // goes back one level: the first to the outer Block, the second to the root.
             TSynRange& block = AddRange(root, "Block", "{", "}");
             block.Links.push_back(std::make_unique<TSynRangeLink>(&block));
         },
         {"{a{b}c}d"},
         R"#("{"=Block "a"=Block "{"=Block "b"=Block "}"=Block "c"=Block "}"=Block "d"=Root => Root)#"},
        {"a disabled range opens nowhere",
         [](TSynRange& root) { AddRange(root, "Off", "{", "}").Enabled = false; },
         {"{a}"},
         R"#("{"=Root "a"=Root "}"=Root => Root)#"},
    };
    for (const ScanCase& c : cases)
    {
        TSynUniSyn highlighter;
        c.build(*highlighter.RootRange());
        EXPECT_EQ(Scan(highlighter, c.lines), c.expected) << c.what;
    }
}

TEST(SynUniRulesTest, ClearingKeepsOnlyTheLinksWhoseRangesStay)
{
    TSynUniSyn highlighter;
    TSynRange& root = *highlighter.RootRange();
    TSynRange& block = AddRange(root, "Block", "{", "}");
    // Inner belongs to Block and disappears with it, whereas the second link points at the root,
    // which stays. That makes one link of each sort for the clearing below.
    root.Links.push_back(std::make_unique<TSynRangeLink>(&AddRange(block, "Inner", "<", ">")));
    root.Links.push_back(std::make_unique<TSynRangeLink>(&root));
    // A link into another branch leaves the way back of the tree: closing returns to the block.
    EXPECT_EQ(Scan(highlighter, {"<a>"}), R"#("<"=Inner "a"=Inner ">"=Inner => Block)#");
    // Clearing removes Block and with it Inner, so a link to Inner left behind would dangle.
    // `root` is still the same object afterwards, but `block` must not be used any more.
    highlighter.ClearScheme();
    ASSERT_EQ(root.Links.size(), 1u);
    EXPECT_EQ(root.Links[0]->Range, &root);
    EXPECT_EQ(Scan(highlighter, {"<a>"}), R"#("<"=Root "a"=Root ">"=Root => Root)#");
}

// In these texts the first flag replaces the first colour with the parent's, and the second flag
// the second. Child has True:False, so it takes $000000FF and keeps its own $00000002.
TEST(SynUniRulesTest, ParentColoursReachTwoLevelsDown)
{
    TSynRange root;
    root.Attributes()->LoadFromString("$000000FF,$00FFFF00;False:False.");
    TSynRange& child = AddRange(root, "Child", "(", ")");
    child.Attributes()->LoadFromString("$00000001,$00000002;True:False.");
    TSynRange& grandChild = AddRange(child, "GrandChild", "[", "]");
    grandChild.Attributes()->LoadFromString("$00000003,$00000004;True:True.");
    AddKeys(root, "Keys", "k").Attributes()->LoadFromString("$00000005,$00000006;False:True.");
    AddSet(child, "Set", "s").Attributes()->LoadFromString("$00000007,$00000008;True:True.");
    // Parents have to be settled before their children: GrandChild gets $000000FF, which Child
    // itself took from the root, and not Child's former $00000001. The flags stay as they were.
    root.ApplyParentColors();
    EXPECT_EQ(child.Attributes()->ToString(), "$000000FF,$00000002;True:False.");
    EXPECT_EQ(grandChild.Attributes()->ToString(), "$000000FF,$00000002;True:True.");
    EXPECT_EQ(root.GetKeyList(0)->Attributes()->ToString(), "$00000005,$00FFFF00;False:True.");
    EXPECT_EQ(child.GetSet(0)->Attributes()->ToString(), "$000000FF,$00000002;True:True.");
}

} // namespace
} // namespace editor::scheme
