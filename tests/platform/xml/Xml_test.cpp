/*
 * Tests the XML reader, writer, node tree and event reader, partly against each other. Most reader
 * tests parse a literal and walk the tree by first child and next sibling, which also proves that
 * indentation left no text nodes in between. Malformed documents run through a table that expects
 * a read error. The writer is checked against exact output and by reading its result back, while
 * the event tests compare a log of the calls a handler received.
 */
#include "platform/xml/XmlReader.h"
#include "platform/xml/XmlWriter.h"

#include <gtest/gtest.h>

namespace
{

using xml::Element;
using xml::ReadXml;
using xml::WriteXml;

TEST(XmlReader, ReadsElementsAttributesAndText)
{
    // The byte order mark, the declaration and the comment ahead of the root must not get in the
    // way of finding Root().
    const auto document = ReadXml("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                  "<!-- before -->\r\n"
                                  "<Root a=\"1\" b='x &amp; &lt;y&gt; &quot;&apos;'>\r\n"
                                  "  <Child>text &#x41;&#66; <![CDATA[<raw>]]></Child>\r\n"
                                  "  <Empty/>\r\n"
                                  "  <!-- inside -->\r\n"
                                  "</Root>\r\n");
    const Element* root = document->Root();
    EXPECT_EQ(root->Name(), "Root");
    ASSERT_EQ(root->Attributes().size(), 2u);
    // All five predefined entities are resolved, in a value with single quotes.
    EXPECT_EQ(*root->FindAttribute("b"), "x & <y> \"'");
    const Element* child = root->FirstChild()->AsElement();
    ASSERT_NE(child, nullptr);
    // Plain text, a hexadecimal and a decimal reference and a CDATA section join into one string;
    // CDATA content is taken without interpreting its markup.
    EXPECT_EQ(child->TextContent(), "text AB <raw>");
    const Element* empty = child->NextSibling()->AsElement();
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->HasChildren());
    // The indentation between the elements is gone; the comment stays.
    ASSERT_NE(empty->NextSibling(), nullptr);
    EXPECT_EQ(empty->NextSibling()->Type(), xml::NodeType::Comment);
    EXPECT_EQ(empty->NextSibling()->NextSibling(), nullptr);
}

TEST(XmlReader, KeepsWhitespaceTextAndNormalisesLineBreaks)
{
    // White space that is an element's whole content is kept, unlike the indentation between
    // elements.
    const auto document = ReadXml("<R><A> </A><B>one\r\ntwo\rthree</B><C x=\"a\tb\r\nc\"/></R>");
    const Element* a = document->Root()->FirstChild()->AsElement();
    EXPECT_EQ(a->TextContent(), " ");
    EXPECT_EQ(a->NextSibling()->TextContent(), "one\ntwo\nthree");
    // In an attribute a tab or line break turns into a space, and \r\n counts as one break, so it
    // gives one space rather than two.
    EXPECT_EQ(*a->NextSibling()->NextSibling()->AsElement()->FindAttribute("x"), "a b c");
}

TEST(XmlReader, NormalisesLineBreaksInCommentsAndCdataAndKnowsAscii)
{
    const auto document =
        ReadXml("<?xml version=\"1.0\" encoding=\"ASCII\"?><R><!--a\r\nb\rc--><![CDATA[x\r\ny\rz]]></R>");
    const xml::Node* comment = document->Root()->FirstChild();
    ASSERT_EQ(comment->Type(), xml::NodeType::Comment);
    // The cast relies on the node type asserted just above; that assertion ends the test if the
    // node is something else.
    EXPECT_EQ(static_cast<const xml::Comment*>(comment)->Data(), "a\nb\nc");
    EXPECT_EQ(document->Root()->TextContent(), "x\ny\nz");
}

TEST(XmlReader, IndentationAroundCommentsIsNoText)
{
    // As an earlier writer saved an element holding only a comment.
    const auto document = ReadXml("<R>\r\n  <A>\r\n    <!--old-->\r\n  </A>\r\n  <B> <!--x-->kept </B>\r\n</R>");
    const Element* a = document->Root()->FirstChild()->AsElement();
    ASSERT_NE(a, nullptr);
    // Both runs of white space around the comment are dropped, although A holds no child element
    // that would mark them as indentation.
    EXPECT_EQ(a->TextContent(), "");
    ASSERT_NE(a->FirstChild(), nullptr);
    EXPECT_EQ(a->FirstChild()->Type(), xml::NodeType::Comment);
    EXPECT_EQ(a->FirstChild()->NextSibling(), nullptr);
    // Text beside a comment is content, its spaces included.
    EXPECT_EQ(a->NextSibling()->AsElement()->TextContent(), " kept ");
}

TEST(XmlReader, KeepsControlCharactersInAttributes)
{
    // XML 1.0 forbids most control characters, yet the reader takes them both raw and as
    // references. Tab and line breaks written as references stay themselves, where raw ones would
    // turn into spaces.
    const auto document = ReadXml("<R v=\"\x01raw&#2;&#x1F;&#9;&#10;&#13;\"/>");
    EXPECT_EQ(*document->Root()->FindAttribute("v"), std::string("\x01raw\x02\x1F\t\n\r"));
}

struct BadDocument
{
    // Used as the test's name suffix: unique, and only letters, digits and underscores.
    const char* name;
    std::string text;
};

class XmlReaderRejects : public testing::TestWithParam<BadDocument>
{
};

TEST_P(XmlReaderRejects, WithReadError)
{
    EXPECT_THROW(ReadXml(GetParam().text), xml::EXMLReadError);
}

// Each text breaks one rule. The two entity cases fail at the reference &e; itself: a declaration
// in the DOCTYPE does not make the name known, so nothing is expanded or loaded. The overflow case
// has twenty digits, more than 64 bits can hold, so a value that wrapped around could otherwise
// pass for a valid code point.
const BadDocument kBadDocuments[] = {
    {"Empty", ""},
    {"OnlyDeclaration", "<?xml version=\"1.0\"?>"},
    {"Unclosed", "<a><b></b>"},
    {"Mismatched", "<a></b>"},
    {"TwoRoots", "<a/><b/>"},
    {"TextOutside", "x<a/>"},
    {"DuplicateAttribute", "<a x='1' x='2'/>"},
    {"UnquotedAttribute", "<a x=1/>"},
    {"LessThanInAttribute", "<a x='<'/>"},
    {"UndefinedEntity", "<a>&nbsp;</a>"},
    {"DeclaredEntityIsNotExpanded", "<!DOCTYPE a [<!ENTITY e \"boom\">]><a>&e;</a>"},
    {"ExternalEntityIsNotFetched", "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>"},
    {"CharacterReferenceTooLarge", "<a>&#x110000;</a>"},
    {"CharacterReferenceSurrogate", "<a>&#xD800;</a>"},
    {"CharacterReferenceOverflow", "<a>&#99999999999999999999;</a>"},
    {"CharacterReferenceEmpty", "<a>&#;</a>"},
    {"CharacterReferenceCapitalX", "<a>&#XE9;</a>"},
    {"UnterminatedComment", "<a><!-- </a>"},
    {"UnterminatedCdata", "<a><![CDATA[ </a>"},
    {"OtherEncoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>"},
    {"BadName", "<1a/>"},
    {"TruncatedTag", "<a"},
    {"TruncatedAttribute", "<a x=\"1"},
};

INSTANTIATE_TEST_SUITE_P(Cases, XmlReaderRejects, testing::ValuesIn(kBadDocuments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XmlReader, SkipsDoctypeAndCapsDepth)
{
    // The "]" and ">" inside the DOCTYPE's comment must not be taken for its end.
    EXPECT_EQ(ReadXml("<!DOCTYPE a [<!ELEMENT a ANY> <!-- ] > -->]><a>ok</a>")->Root()->TextContent(), "ok");

    // 300 nested elements exceed the default depth limit but fit once the limit is raised to 400,
    // so it is the depth and not the text that is refused.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    for (int i = 0; i < 300; ++i)
        deep += "</a>";
    EXPECT_THROW(ReadXml(deep), xml::EXMLReadError);
    EXPECT_NO_THROW(ReadXml(deep, {.maxDepth = 400}));
}

TEST(XmlReader, ErrorNamesLineAndColumn)
{
    struct Case
    {
        const char* text;
        const char* position;
    } const cases[] = {
        {"<a>\n  <b></c>\n</a>", "(line 2, column 9)"}, // just past the wrong end tag's name
        {"<a>\r\n\r\n&bogus;</a>", "(line 3, column"},
        {"<a b='1'\n   c>", "(line 2, column 5)"},
        {"\n\n\n<a>", "(line 4, column 4)"}, // at the end of the input
    };
    for (const Case& c : cases)
    {
        try
        {
            ReadXml(c.text);
            // Reached only when the parse did not throw.
            ADD_FAILURE() << c.text;
        }
        catch (const xml::EXMLReadError& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.position), std::string::npos) << e.what();
        }
    }
}

TEST(XmlReader, CharacterReferencesInEitherCase)
{
    // Hex digits in either case; the "x" itself is lower case only.
    const auto document = ReadXml("<R a=\"&#xe9;&#xE9;\">&#xE9;&#xe9;&#233;&#x1f600;</R>");
    // The first three references all name U+00E9 (233 is 0xE9), two bytes each; the last is a
    // four-byte character.
    EXPECT_EQ(document->Root()->TextContent(), "\xC3\xA9\xC3\xA9\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(*document->Root()->FindAttribute("a"), "\xC3\xA9\xC3\xA9");
}

TEST(XmlWriter, IndentsElementsAndKeepsTextInline)
{
    xml::Document document(std::make_unique<Element>("Root"));
    Element* list = document.Root()->AppendElement("List");
    list->SetAttribute("count", "2");
    list->AppendElement("Item")->SetTextContent("a < b & c > d");
    list->AppendElement("Item");
    // One piece of text makes the element mixed, and its children are then written without breaks
    // or indentation, since added white space beside text would be read back as content.
    Element* mixed = document.Root()->AppendElement("Mixed");
    mixed->AppendText("x");
    mixed->AppendElement("B")->SetTextContent("y");
    EXPECT_EQ(WriteXml(document), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                  "<Root>\r\n"
                                  "  <List count=\"2\">\r\n"
                                  "    <Item>a &lt; b &amp; c &gt; d</Item>\r\n"
                                  "    <Item/>\r\n"
                                  "  </List>\r\n"
                                  "  <Mixed>x<B>y</B></Mixed>\r\n"
                                  "</Root>\r\n");
}

TEST(XmlWriter, RoundTripsEveryByteOfValues)
{
    // Holds zero, the control characters and the bytes from 0x80 up, which are not valid UTF-8 in
    // this order, so the writer must encode what XML cannot carry directly.
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    xml::Document document(std::make_unique<Element>("Root"));
    Element* element = document.Root()->AppendElement("V");
    element->SetTextContent(all);
    element->SetAttribute("a", all);
    document.Root()->AppendElement("Space")->SetTextContent("  ");
    // Raw breaks would come back as \n, so the writer has to put \r in a form the reader does not
    // normalise.
    document.Root()->AppendElement("Lines")->SetTextContent("\r\n\n\r");
    // XML allows neither "--" inside a comment nor "-" at its end, so this text cannot be written
    // as it stands. The test asks only that the output can be read and stays the same on a second
    // save.
    document.Root()->AppendChild(std::make_unique<xml::Comment>("a--b-"));
    Element* commented = document.Root()->AppendElement("Commented");
    commented->AppendChild(std::make_unique<xml::Comment>("old"));

    const std::string first = WriteXml(document);
    const auto reread = ReadXml(first);
    const Element* v = reread->Root()->FirstChild()->AsElement();
    EXPECT_EQ(v->TextContent(), all);
    EXPECT_EQ(*v->FindAttribute("a"), all);
    EXPECT_EQ(v->NextSibling()->TextContent(), "  ");
    EXPECT_EQ(v->NextSibling()->NextSibling()->TextContent(), "\r\n\n\r");
    const Element* rereadCommented = reread->Root()->LastChild()->AsElement();
    ASSERT_NE(rereadCommented, nullptr);
    EXPECT_EQ(rereadCommented->TextContent(), "");
    // An element holding only a comment is written on one line.
    EXPECT_NE(first.find("<Commented><!--old--></Commented>"), std::string::npos);
    // A second save of what was read is byte for byte the first.
    EXPECT_EQ(WriteXml(*reread), first);
}

TEST(XmlWriter, RefusesInvalidNames)
{
    xml::Document document(std::make_unique<Element>("Root"));
    // The tree accepts any name; names are checked when the document is written.
    document.Root()->AppendElement("has space");
    EXPECT_THROW(WriteXml(document), xml::EXMLWriteError);
    // A second document is needed, as the first would already be refused for its element name.
    xml::Document attributes(std::make_unique<Element>("Root"));
    attributes.Root()->SetAttribute("a\"b", "1");
    EXPECT_THROW(WriteXml(attributes), xml::EXMLWriteError);
}

TEST(XmlDom, EditsChildrenAndFreesDeepTrees)
{
    Element root("R");
    Element* a = root.AppendElement("A");
    Element* c = root.AppendElement("C");
    // The parent takes ownership and returns a plain node pointer, so the caller casts it back to
    // the type it passed in.
    Element* b = static_cast<Element*>(root.InsertBefore(std::make_unique<Element>("B"), c));
    EXPECT_EQ(a->NextSibling(), b);
    EXPECT_EQ(c->PreviousSibling(), b);
    // Removal hands ownership back. Holding it in a variable keeps b alive for the second
    // RemoveChild below, which must throw because b is no longer a child of root.
    const std::unique_ptr<xml::Node> removed = root.RemoveChild(b);
    EXPECT_EQ(a->NextSibling(), c);
    EXPECT_EQ(root.LastChild(), c);
    EXPECT_EQ(removed->Parent(), nullptr);
    EXPECT_THROW(root.RemoveChild(b), std::logic_error);

    // Freed without recursion.
    Element* current = c;
    // Destroying or walking a chain of 200000 levels with one call per level could exhaust the
    // stack. The destruction itself is tested when root leaves scope at the end.
    for (int i = 0; i < 200000; ++i)
        current = current->AppendElement("D");
    current->AppendText("deep");
    EXPECT_EQ(c->TextContent(), "deep");
}

// The event reader passes every piece of text on, the indentation the tree drops included.
class RecordingHandler final : public xml::XmlEventHandler
{
public:
    void StartElement(std::string_view name, std::span<const xml::Attribute> attributes) override
    {
        log += "<" + std::string(name);
        for (const xml::Attribute& attribute : attributes)
            log += " " + attribute.name + "=" + attribute.value;
        log += ">";
    }
    void EndElement(std::string_view name) override { log += "</" + std::string(name) + ">"; }
    void Characters(std::string_view data) override { log += "[" + std::string(data) + "]"; }
    void CommentData(std::string_view data) override { log += "{" + std::string(data) + "}"; }

    // Each call leaves its own brackets: <> for tags, [] for text, {} for comments. The split of
    // content into calls can thus be read from the log.
    std::string log;
};

TEST(XmlEvents, ReportContentInOrderWithWhiteSpace)
{
    RecordingHandler handler;
    xml::ReadXmlEvents("<?xml version=\"1.0\"?><!--out--><a x=\"1\" y='&lt;'>\r\n <b/> t&amp;u<![CDATA[<c>]]><!--in-->"
                       "</a>",
                       handler);
    // The comment before the root is not reported, and <b/> gives a start and an end. An entity
    // reference does not split the text around it, but a CDATA section arrives as a call of its
    // own.
    EXPECT_EQ(handler.log, "<a x=1 y=<>[\n ]<b></b>[ t&u][<c>]{in}</a>");

    RecordingHandler partial;
    EXPECT_THROW(xml::ReadXmlEvents("<a><b>text</a>", partial), xml::EXMLReadError);
    // Events are delivered while parsing, so a handler has already seen everything before the
    // error; the mismatched end tag itself is not passed on.
    EXPECT_EQ(partial.log, "<a><b>[text]");
}

// A tag of many attributes, checked through a set past the first few: a duplicate is found anywhere.
TEST(XmlEvents, ManyAttributesAreCheckedForDuplicates)
{
    std::string tag = "<a";
    for (int i = 0; i < 1000; ++i)
        tag += " n" + std::to_string(i) + "=\"\"";
    RecordingHandler handler;
    // The tag without a repeated name must pass, which shows that the failures below come from the
    // duplicate and not from the number of attributes.
    EXPECT_NO_THROW(xml::ReadXml(tag + "/>"));
    // Repeats one of the first names, then the very last, so both ends of the list are covered.
    // The handler's log is not looked at.
    EXPECT_THROW(xml::ReadXmlEvents(tag + " n3=\"\"/>", handler), xml::EXMLReadError);
    EXPECT_THROW(xml::ReadXmlEvents(tag + " n999=\"\"/>", handler), xml::EXMLReadError);
    const auto document = xml::ReadXml("<a b=\"1\" c=\"2\"/>");
    ASSERT_EQ(document->Root()->Attributes().size(), 2u);
    EXPECT_EQ(*document->Root()->FindAttribute("c"), "2");
}

} // namespace
