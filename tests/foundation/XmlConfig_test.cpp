/*
 * Drives a TXmlConfig store through path lookups, typed reads and writes, attributes, appended
 * lists, removal, and loading and saving. Most tests share a fixture: they fill its store by
 * writing values or by loading XML text, then ask for the result by path from the root element.
 * Typed reads of booleans and integers run separately, over a table of texts. Several tests
 * compare the whole saved text, so a change to indentation, line ends or the declaration shows up
 * here as a failure.
 */
#include "foundation/XmlConfig.h"
#include "platform/xml/XmlReader.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace
{

using foundation::TRect;
using foundation::TXmlConfig;

// GoogleTest builds a new fixture object for each test, so every test starts with its own store
// and sees no nodes written by another.
class XmlConfigTest : public testing::Test
{
protected:
    // A store holding `body` inside its root element.
    void Load(const std::string& body) { config.LoadFromString("<Velmora>" + body + "</Velmora>"); }
    // Asks the store again on every call instead of keeping the pointer, because a load replaces
    // the document and with it the root element.
    xml::Element* Root() { return config.GetRootNode(); }

    TXmlConfig config;
};

TEST_F(XmlConfigTest, NewDocumentHoldsTheApplicationRoot)
{
    EXPECT_EQ(Root()->Name(), "Velmora");
    EXPECT_FALSE(Root()->HasChildren());
    config.WriteString(Root(), "A", "x");
    // The root element must outlive Clear: the saved text still holds it, as an empty tag after
    // the declaration, with CRLF line ends.
    config.Clear();
    EXPECT_FALSE(Root()->HasChildren());
    EXPECT_EQ(config.SaveToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Velmora/>\r\n");
}

TEST_F(XmlConfigTest, WritesCreateThePathAndReuseIt)
{
    config.WriteString(Root(), "A/B/C", "1");
    // Shares the prefix A/B with the write before, so only D may be created. If the prefix were
    // built again, C and D would land under different B elements.
    config.WriteString(Root(), "A/B/D", "2");
    xml::Element* b = config.LocateNode(Root(), "A/B", false);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->FirstChild()->AsElement()->Name(), "C");
    EXPECT_EQ(b->LastChild()->AsElement()->Name(), "D");
    // C's next sibling being the last child shows that B holds exactly two children.
    EXPECT_EQ(b->FirstChild()->NextSibling(), b->LastChild());
    // One trailing slash is tolerated and an empty path means the start node itself; empty
    // segments elsewhere in a path match nothing.
    EXPECT_EQ(config.LocateNode(Root(), "A/B/", false), b);
    EXPECT_EQ(config.LocateNode(Root(), "", false), Root());
    // Writing replaces the text.
    config.WriteString(Root(), "A/B/C", "3");
    EXPECT_EQ(config.ReadString(Root(), "A/B/C", ""), "3");
    // The element must hold a single text node. A second one would mean that the write had added
    // to the old text.
    EXPECT_EQ(config.LocateNode(Root(), "A/B/C", false)->FirstChild()->NextSibling(), nullptr);
}

TEST_F(XmlConfigTest, PathsAreCaseSensitiveAndFindTheFirstMatch)
{
    Load("<Fonts><Main>m</Main></Fonts><Twin>1</Twin><Twin>2</Twin>");
    EXPECT_EQ(config.ReadString(Root(), "Fonts/main", "default"), "default");
    EXPECT_EQ(config.ReadString(Root(), "Fonts/Main", "default"), "m");
    EXPECT_EQ(config.ReadString(Root(), "Twin", ""), "1");
}

TEST_F(XmlConfigTest, EmptySegmentsFindNothingAndCreateNothing)
{
    Load("<A><B>1</B></A>");
    EXPECT_EQ(config.ReadString(Root(), "/A/B", "d"), "d");
    EXPECT_EQ(config.ReadString(Root(), "A//B", "d"), "d");
    // A exists, so a write that created nodes while walking the path could leave something behind
    // before meeting the empty segment. The saved text below shows that these writes change
    // nothing and raise no error, also for names with a space.
    config.WriteString(Root(), "A//C", "x");
    config.WriteString(Root(), "/D", "x");
    config.WriteString(Root(), "E F", "x");
    config.WriteAttr(Root(), "A/bad name", "x");
    EXPECT_EQ(config.SaveToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                     "<Velmora>\r\n  <A>\r\n    <B>1</B>\r\n  </A>\r\n</Velmora>\r\n");
    // AppendNode takes one element name, not a path, and unlike the writes above it throws on a
    // bad one.
    EXPECT_THROW(config.AppendNode(Root(), "A/B"), std::invalid_argument);
}

TEST_F(XmlConfigTest, StringsDistinguishEmptyFromMissing)
{
    Load("<Empty/><Nested><X>a</X><Y>b</Y></Nested>");
    EXPECT_EQ(config.ReadString(Root(), "Empty", "default"), "");
    EXPECT_EQ(config.ReadString(Root(), "Missing", "default"), "default");
    // An element with child elements reads as the text of its descendants joined in order: "a" and
    // "b" give "ab".
    EXPECT_EQ(config.ReadString(Root(), "Nested", ""), "ab");
    // Starts non-empty so that the check below can tell a stored empty string from a variable left
    // untouched.
    std::string text = "left";
    EXPECT_TRUE(config.TryReadString(Root(), "Empty", text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(config.TryReadString(Root(), "Missing", text));
}

// One text with what it should read as. boolValue and integerValue count only when the matching
// parses flag is true.
struct TypedCase
{
    const char* text;
    bool parsesAsBool;
    bool boolValue;
    bool parsesAsInteger;
    int32_t integerValue;
};

class XmlConfigTypedRead : public testing::TestWithParam<TypedCase>
{
};

TEST_P(XmlConfigTypedRead, FollowsTheValueRules)
{
    const TypedCase& c = GetParam();
    TXmlConfig config;
    config.WriteString(config.GetRootNode(), "V", c.text);
    // The last path segment names the attribute, so this puts the same text on the element V
    // itself, and both kinds of read face the same input.
    config.WriteAttr(config.GetRootNode(), "V/a", c.text);
    xml::Element* root = config.GetRootNode();

    EXPECT_EQ(config.ReadBool(root, "V", true), c.parsesAsBool ? c.boolValue : true);
    // Reading with both defaults tells a parsed value from a default: "yes" must give true above
    // and false here, while "fAlSe" gives false both times.
    EXPECT_EQ(config.ReadBool(root, "V", false), c.parsesAsBool ? c.boolValue : false);
    EXPECT_EQ(config.ReadAttrBool(root, "V/a", true), c.parsesAsBool ? c.boolValue : true);
    bool flag = true;
    EXPECT_EQ(config.TryReadBool(root, "V", flag), c.parsesAsBool);
    if (!c.parsesAsBool)
    {
        EXPECT_TRUE(flag) << "a failed TryReadBool leaves the value";
    }

    // No row of the table expects -7, so getting it back can only mean that the default was used.
    EXPECT_EQ(config.ReadInteger(root, "V", -7), c.parsesAsInteger ? c.integerValue : -7);
    EXPECT_EQ(config.ReadAttrInteger(root, "V/a", -7), c.parsesAsInteger ? c.integerValue : -7);
    int32_t number = 0;
    EXPECT_EQ(config.TryReadInteger(root, "V", number), c.parsesAsInteger);
    EXPECT_EQ(config.TryReadAttrInteger(root, "V/a", number), c.parsesAsInteger);
}

// Booleans are the words true and false in any case, never numbers. Integers may have a sign, a
// leading space or a hexadecimal prefix ($FF is 255, 0x10 is 16), but no trailing characters, not
// even a space. 2147483648 is one above the largest int32_t and must be refused, not wrapped to a
// negative number.
const TypedCase kTypedCases[] = {
    {"true", true, true, false, 0},         {"TRUE", true, true, false, 0},
    {"True", true, true, false, 0},         {"fAlSe", true, false, false, 0},
    {"yes", false, false, false, 0},        {"1", false, false, true, 1},
    {"12abc", false, false, false, 0},      {"-2147483648", false, false, true, INT32_MIN},
    {"2147483648", false, false, false, 0}, {"$FF", false, false, true, 255},
    {"0x10", false, false, true, 16},       {" 42", false, false, true, 42},
    {"42 ", false, false, false, 0},        {"+5", false, false, true, 5},
    {"--5", false, false, false, 0},        {"", false, false, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, XmlConfigTypedRead, testing::ValuesIn(kTypedCases));

TEST_F(XmlConfigTest, WritesTypedValuesInTheirTextForms)
{
    config.WriteBool(Root(), "B", true);
    config.WriteInteger(Root(), "I", -12);
    config.WriteInt64(Root(), "L", INT64_MIN);
    config.WriteFloat(Root(), "F", 0.1);
    config.WriteRect(Root(), "R", {1, -2, 3, 4});
    EXPECT_EQ(config.ReadString(Root(), "B", ""), "True");
    EXPECT_EQ(config.ReadString(Root(), "I", ""), "-12");
    EXPECT_EQ(config.ReadInt64(Root(), "L", 0), INT64_MIN);
    EXPECT_EQ(config.ReadString(Root(), "F", ""), "0.1");
    // Compared for exact equality: the short text "0.1" must read back as the very same double.
    EXPECT_EQ(config.ReadFloat(Root(), "F", 0), 0.1);
    EXPECT_EQ(config.ReadString(Root(), "R", ""), "1|-2|3|4");
    EXPECT_EQ(config.ReadRect(Root(), "R", {}), (TRect{1, -2, 3, 4}));
    // 1LL << 40 does not fit in 32 bits, so a narrowing step on the way would lose it. The write
    // also creates the element x.
    config.WriteAttrInt64(Root(), "x/big", 1LL << 40);
    EXPECT_EQ(config.ReadAttrInt64(Root(), "x/big", 0), 1LL << 40);
}

TEST_F(XmlConfigTest, FloatsUseAPointWhateverTheLocaleAndReadBothSeparators)
{
    // A locale with a decimal comma must not change what is written.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the returned pointer
    // refers to.
    const std::string saved = previous ? previous : "C";
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    config.WriteFloat(Root(), "F", 1.5);
    // The locale belongs to the whole process, so it is put back before the checks; otherwise
    // later reads and tests would run under it.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(config.ReadString(Root(), "F", ""), "1.5") << (switched ? "under de_DE" : "locale not available");

    Load("<Point>2.25</Point><Comma>2,25</Comma><Exp>1e3</Exp><Bad>1.2.3</Bad><Word>x</Word>");
    EXPECT_EQ(config.ReadFloat(Root(), "Point", 0), 2.25);
    EXPECT_EQ(config.ReadFloat(Root(), "Comma", 0), 2.25);
    EXPECT_EQ(config.ReadFloat(Root(), "Exp", 0), 1000);
    EXPECT_EQ(config.ReadFloat(Root(), "Bad", -1), -1);
    EXPECT_EQ(config.ReadFloat(Root(), "Word", -1), -1);

    // One third needs many digits and the powers of 300 a wide exponent; the text written must
    // still give back an equal double.
    for (double value : {1.0 / 3, -1e-300, 1e300, 123456789.125})
    {
        config.WriteFloat(Root(), "R", value);
        EXPECT_EQ(config.ReadFloat(Root(), "R", 0), value);
    }
}

TEST_F(XmlConfigTest, RectanglesFallBackFieldByField)
{
    const TRect fallback{10, 20, 30, 40};
    // A wrong number of fields rejects the whole rectangle, as with three or five. With four, only
    // the unreadable field falls back: 1|x|3|4 takes its top, 20, from the fallback.
    Load("<Three>1|2|3</Three><BadTop>1|x|3|4</BadTop><Five>1|2|3|4|5</Five>");
    EXPECT_EQ(config.ReadRect(Root(), "Three", fallback), fallback);
    EXPECT_EQ(config.ReadRect(Root(), "BadTop", fallback), (TRect{1, 20, 3, 4}));
    EXPECT_EQ(config.ReadRect(Root(), "Five", fallback), fallback);
    EXPECT_EQ(config.ReadRect(Root(), "Missing", fallback), fallback);
}

TEST_F(XmlConfigTest, FontsLiveInFourChildren)
{
    config.WriteFont(Root(), "Fonts/Main", "Segoe UI", 9, foundation::kFontStyleBold, foundation::fqCleartype);
    EXPECT_EQ(config.ReadString(Root(), "Fonts/Main/Name", ""), "Segoe UI");
    EXPECT_EQ(config.ReadInteger(Root(), "Fonts/Main/Quality", -1), 5);

    std::string name;
    int32_t size = 0, style = 0;
    foundation::TFontQuality quality = foundation::fqDefault;
    // The defaults passed here differ from what was written, so a match below proves that the
    // value came from the store.
    config.ReadFont(Root(), "Fonts/Main", name, size, style, quality, "d", 1, 2, foundation::fqDraft);
    EXPECT_EQ(name, "Segoe UI");
    EXPECT_EQ(size, 9);
    EXPECT_EQ(style, 1);
    EXPECT_EQ(quality, foundation::fqCleartype);

    // An empty prefix reads directly below the node; missing or bad parts take their defaults.
    Load("<Name>Mono</Name><Size>x</Size><Quality>99</Quality>");
    // Size is not a number and gives 11, Style is missing and gives 2, and Quality 99 is a number
    // but no accepted quality, so it gives fqDraft.
    config.ReadFont(Root(), "", name, size, style, quality, "d", 11, 2, foundation::fqDraft);
    EXPECT_EQ(name, "Mono");
    EXPECT_EQ(size, 11);
    EXPECT_EQ(style, 2);
    EXPECT_EQ(quality, foundation::fqDraft);
}

TEST_F(XmlConfigTest, AttributesAddressTheElementBeforeTheLastSlash)
{
    // Without a slash the attribute belongs to the start node itself.
    config.WriteAttr(Root(), "version", "3");
    EXPECT_EQ(*Root()->FindAttribute("version"), "3");
    config.WriteAttr(Root(), "A/B/x", "1");
    EXPECT_EQ(*config.LocateNode(Root(), "A/B", false)->FindAttribute("x"), "1");
    config.WriteAttr(Root(), "A/B/x", "2");
    // Still one attribute after two writes: the second replaced the value.
    EXPECT_EQ(config.LocateNode(Root(), "A/B", false)->Attributes().size(), 1u);
    EXPECT_EQ(config.ReadAttr(Root(), "A/B/x", ""), "2");
    EXPECT_EQ(config.ReadAttr(Root(), "A/B/y", "d"), "d");
    EXPECT_EQ(config.ReadAttr(Root(), "A/C/x", "d"), "d");
    EXPECT_EQ(config.LocateNode(Root(), "A/C", false), nullptr) << "reads create nothing";
    std::string text;
    EXPECT_TRUE(config.TryReadAttr(Root(), "A/B/x", text));
    EXPECT_FALSE(config.TryReadAttr(Root(), "A/B/y", text));
    int64_t big = 0;
    EXPECT_TRUE(config.TryReadAttrInt64(Root(), "A/B/x", big));
    EXPECT_EQ(big, 2);
}

TEST_F(XmlConfigTest, AppendsBuildListsInOrder)
{
    // Appending adds a new element even when the name is taken, whereas a write to the path "Item"
    // would reuse the first one.
    xml::Element* list = config.AppendNode(Root(), "List");
    config.AppendValue(list, "Item", "a");
    config.AppendBool(list, "Item", false);
    config.AppendInteger(list, "Item", 3);
    config.AppendInt64(list, "Item", -4);
    config.AppendFloat(list, "Item", 0.5);
    // Adds an element only when the value differs from the default after it. "same" and 7 are
    // skipped; "Same" differs by case and 8 by value, so seven items remain.
    config.AppendValueIfChanged(list, "Item", "same", "same");
    config.AppendValueIfChanged(list, "Item", "Same", "same");
    config.AppendIntegerIfChanged(list, "Item", 7, 7);
    config.AppendIntegerIfChanged(list, "Item", 8, 7);
    std::vector<std::string> texts;
    for (xml::Node* node = list->FirstChild(); node; node = node->NextSibling())
        texts.push_back(config.ReadNodeText(node));
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "False", "3", "-4", "0.5", "Same", "8"}));
}

TEST_F(XmlConfigTest, RemovesAndEmptiesNodes)
{
    Load("<A x=\"1\"><B><C/></B><D/></A>");
    xml::Element* a = config.LocateNode(Root(), "A", false);
    // The path leaves out the root's name, so it can be used again from the root.
    EXPECT_EQ(config.BuildNodePath(config.LocateNode(Root(), "A/B/C", false)), "A/B/C");
    EXPECT_EQ(config.BuildNodePath(a), "A");
    config.RemoveNodeAt(Root(), "A/B");
    EXPECT_EQ(config.LocateNode(Root(), "A/B", false), nullptr);
    EXPECT_NE(config.LocateNode(Root(), "A/D", false), nullptr);
    // A missing path, a null node and the root are all accepted and leave the document as it is.
    config.RemoveNodeAt(Root(), "A/Missing");
    config.RemoveNode(nullptr);
    config.RemoveNode(Root());
    EXPECT_EQ(config.GetRootNode()->Name(), "Velmora");
    // Drops children and attributes but keeps the element, so the pointer stays usable for the
    // write below.
    config.EmptyNode(a);
    EXPECT_FALSE(a->HasChildren());
    EXPECT_TRUE(a->Attributes().empty());
    config.WriteNodeText(a, "t");
    EXPECT_EQ(config.ReadNodeText(a), "t");
}

TEST_F(XmlConfigTest, LoadFromStringReplacesTheDocumentOnlyWhenItParses)
{
    config.WriteString(Root(), "Keep", "1");
    // A failed load must leave the current document in place, so parsing has to succeed before
    // anything is replaced. Empty input has its own exception type, apart from malformed XML.
    EXPECT_THROW(config.LoadFromString("<Velmora><Broken></Velmora>"), xml::EXMLReadError);
    EXPECT_THROW(config.LoadFromString(""), foundation::EXmlConfigEmpty);
    EXPECT_EQ(config.ReadString(Root(), "Keep", ""), "1");
    // No root-name test here.
    config.LoadFromString("<Other/>");
    EXPECT_EQ(Root()->Name(), "Other");
}

TEST_F(XmlConfigTest, StreamsHoldTheDocumentFromTheirPosition)
{
    config.WriteString(Root(), "Value", "1");
    const std::string text = config.SaveToString();
    // What is before the position stays; an old longer content is cut where the document ends.
    rtl::TStringStream stream("head:" + std::string(2 * text.size(), 'x'));
    // Position 5 is just behind the five bytes of "head:". The stream is longer than the document
    // needs, so the save must also cut off the leftover x characters.
    stream.SetPosition(5);
    config.SaveToStream(stream);
    EXPECT_EQ(stream.DataString(), "head:" + text);
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());

    TXmlConfig loaded;
    stream.SetPosition(5);
    loaded.LoadFromStream(stream);
    EXPECT_EQ(loaded.ReadString(loaded.GetRootNode(), "Value", ""), "1");

    rtl::TStringStream empty;
    EXPECT_THROW(loaded.LoadFromStream(empty), foundation::EXmlConfigEmpty);
    rtl::TStringStream broken("<Velmora><Broken></Velmora>");
    EXPECT_THROW(loaded.LoadFromStream(broken), xml::EXMLReadError);
    // Neither failed load has touched the document read earlier.
    EXPECT_EQ(loaded.ReadString(loaded.GetRootNode(), "Value", ""), "1");
}

TEST_F(XmlConfigTest, SecondSaveIsByteStable)
{
    config.WriteString(Root(), "Paths/Item", "C:\\Program Files\\x & y <z>");
    // XML parsers turn a literal tab or line feed in an attribute into a space, so these must be
    // saved in an escaped form to come back unchanged.
    config.WriteAttr(Root(), "Paths/Item/ctl", std::string("\x01\t\n", 3));
    // A parser also reduces a literal CRLF in text to a line feed, so the carriage return needs
    // the same care.
    config.WriteString(Root(), "Multi", "line1\r\nline2");
    config.WriteFloat(Root(), "F", 2.5);
    config.WriteString(Root(), "Unicode", "\xC3\xA9\xE2\x82\xAC");
    const std::string first = config.SaveToString();
    TXmlConfig reread;
    reread.LoadFromString(first);
    // Saving what was just read must give the same bytes, or files would change on each load and
    // save.
    EXPECT_EQ(reread.SaveToString(), first);
    EXPECT_EQ(reread.ReadAttr(reread.GetRootNode(), "Paths/Item/ctl", ""), std::string("\x01\t\n", 3));
    EXPECT_EQ(reread.ReadString(reread.GetRootNode(), "Multi", ""), "line1\r\nline2");
}

} // namespace
