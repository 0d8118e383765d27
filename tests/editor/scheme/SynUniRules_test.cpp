#include "editor/scheme/SynUniHighlighter.h"
#include "platform/xml/XmlReader.h"

#include <gtest/gtest.h>

#include <functional>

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

TEST(SynUniRulesTest, TheWriterLaysOutEveryKindOfRule)
{
    TSynUniSyn highlighter;
    highlighter.Info.General = {"Tiny", "t", true};
    highlighter.Info.Author.Name = "Me";
    highlighter.Info.Version = {1, 2, vkRelease, 45000.5};
    highlighter.Info.History.Add("a");
    highlighter.SchemeFileName = "s.xml";
    highlighter.SchemeName = "N";
    TSynRange& root = *highlighter.RootRange();
    root.Attributes()->LoadFromString("$00000000,$00FFFFFF;False:False.B");
    root.Delimiters = CharSetFromText(" ;,");
    TSynKeyList& keys = *root.AddKeyList(std::make_unique<TSynKeyList>("a&b\n<x>"));
    keys.Name = "K";
    keys.Enabled = false;
    root.AddSet(std::make_unique<TSynSet>(CharSetFromText("b\ta")))->Name = "S";
    TSynRange& sub = *root.AddRange(std::make_unique<TSynRange>("(*", std::string_view("*)\0", 3)));
    sub.Name = "R";
    sub.Style = "st";
    sub.CaseSensitive = true;
    sub.Rule.OpenSymbol.StartKind = skAnywhere;
    sub.Rule.OpenSymbol.EndKind = ekBeforeTerm;
    sub.Rule.CloseSymbol.StartKind = skAfterTerm;
    sub.Rule.CloseSymbol.EndKind = ekAnywhere;
    sub.Rule.CloseSymbol.LinePos = lpFirstNonBlank;
    sub.Rule.CloseOnEol = true;
    TSynRange& inner = *sub.AddRange(std::make_unique<TSynRange>("", ""));
    inner.Rule.OpenSymbol.LinePos = lpFirstColumn;
    inner.Rule.OpenSymbol.StartKind = skAfterTerm;
    inner.Rule.OpenSymbol.EndKind = ekBeforeTerm;
    inner.Rule.CloseOnTerm = true;
    inner.Rule.AllowPredClose = true;

    const std::string defaultDelimiters = "!&quot;#$%&amp;'()*+,-./:;&lt;=&gt;?@[\\]^`{|}~";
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

    range.LoadFromXml(nullptr);
    EXPECT_EQ(range.Name, "a");
    const std::unique_ptr<xml::Document> empty = xml::ReadXml("<Nothing><Other/></Nothing>");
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
            ADD_FAILURE() << "no error for " << failure.message;
        }
        catch (const rtl::Exception& error)
        {
            EXPECT_EQ(error.Message(), failure.message);
        }
    }
}

TEST(SynUniRulesTest, ARangeReadAgainStartsFromEnabledAndCaseInsensitive)
{
    const std::unique_ptr<xml::Document> document = xml::ReadXml("<Range Name=\"again\"/>");
    TSynRange range;
    range.Enabled = false;
    range.CaseSensitive = true;
    range.Delimiters = CharSetFromText("x");
    range.Rule.CloseOnEol = true;
    range.LoadFromXml(document->Root());
    EXPECT_TRUE(range.Enabled);
    EXPECT_FALSE(range.CaseSensitive);
    EXPECT_EQ(range.Delimiters, CharSetFromText("x"));
    EXPECT_TRUE(range.Rule.CloseOnEol);
}

} // namespace
} // namespace editor::scheme
