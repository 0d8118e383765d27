/*
 * Checks that highlighter colours are kept separately for each theme, and that they pass correctly
 * through JSON styles, the older XML file and the colours shipped beside scheme files. Make
 * constructs a THighlighters over a temporary program folder, and from then on the helpers reach
 * the highlighters through the global dmHighl. Files for that folder must therefore be written
 * before Make is called. A test edits colours directly on the live attributes, and switches theme
 * by changing m_style and then calling UpdateStyle, which asks for the style through a callback.
 */
#include "UniqueTempName.h"
#include "editor/highlighters/StockHighlighters.h"
#include "editor/manager/HighlighterStyles.h"
#include "editor/scheme/SynUniHighlighter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace editor::manager
{
namespace
{

namespace fs = std::filesystem;
using framework::TSynCustomHighlighter;
using framework::TSynHighlighterAttributes;

// Returns the raw bytes. A file that cannot be opened gives an empty string, so a search in the
// result then finds nothing.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares names exactly, case included, and returns null when there is no match. Most callers use
// the result at once, so they must pass a name the highlighter has.
TSynHighlighterAttributes* Attribute(TSynCustomHighlighter& highlighter, std::string_view name)
{
    for (int i = 0; i < highlighter.AttrCount(); ++i)
    {
        if (highlighter.Attribute(i)->StoredName() == name)
            return highlighter.Attribute(i);
    }
    return nullptr;
}

// Owns the folder tree and the style number that the callback reports. The styles object and the
// manager are globals, so they have to be cleared between tests.
class HighlighterStylesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ::testing_support::UniqueTempName("ravlen-hlstyles-");
        fs::create_directories(m_root / "program");
    }
    void TearDown() override
    {
        // Left in place, the globals would hand edited colours to the next test, and the styles
        // object would keep a callback into a fixture that is gone.
        gHighlighters.reset();
        dmHighl.reset();
        fs::remove_all(m_root);
    }
    void Write(const std::string& relative, const std::string& text)
    {
        std::ofstream(m_root / relative, std::ios::binary) << text;
    }
    // Replaces the global object. The new one is constructed before the assignment destroys the
    // old one, so a test that calls this twice resets gHighlighters first.
    THighlighters& Make()
    {
        gHighlighters = std::make_unique<THighlighters>(THighlighterFolders{(m_root / "program").string() + "/", {}},
                                                        [this] { return m_style; });
        return *gHighlighters;
    }
    // Looks the highlighter up anew on each call, so it also works after a second Make. It needs a
    // manager, so Make has to come first.
    TSynCustomHighlighter& Cpp()
    {
        return *dmHighl->GetHighlighterByClass(highlighters::TSynCppSyn::StaticClassInfo());
    }

    fs::path m_root;
    // Index of the wanted theme: 0 is Light and 1 is Dark. A change has no effect until
    // UpdateStyle runs.
    int m_style = 0;
};

TEST(HighlighterStyles, ResourceHasARowForEveryAttributeInBothStyles)
{
    const json::Value resource = json::Parse(HighlightersResource());
    const json::Value::Array& styles = resource.Find("Styles")->AsArray();
    ASSERT_EQ(styles.size(), 2u);
    TdmHighl manager(false, {});
    for (size_t s = 0; s < styles.size(); ++s)
    {
        EXPECT_EQ(styles[s].Find("Name")->AsString(), s == 0 ? "Light" : "Dark");
        const json::Value::Array& rows = styles[s].Find("Highlighters")->AsArray();
        // The class at index 0 has no row in the resource, so the count is one less and the loop
        // below starts at 1.
        EXPECT_EQ(rows.size(), ManagerClasses().size() - 1);
        for (size_t c = 1; c < ManagerClasses().size(); ++c)
        {
            TSynCustomHighlighter* highlighter = manager.GetHighlighterByClass(ManagerClasses()[c]);
            const std::string language = GetHighlighterLanguage(*highlighter);
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [&](const json::Value& r) { return r.Find("Name")->AsString() == language; });
            ASSERT_NE(row, rows.end()) << language;
            const json::Value::Array& attributes = row->Find("Attributes")->AsArray();
            // The equal count works together with the name lookup below: no row may name an
            // unknown attribute, and an attribute added to a highlighter without a row in both
            // themes is noticed here.
            EXPECT_EQ(attributes.size(), static_cast<size_t>(highlighter->AttrCount())) << language;
            for (const json::Value& attribute : attributes)
            {
                TSynHighlighterAttributes* target = Attribute(*highlighter, attribute.Find("Name")->AsString());
                ASSERT_NE(target, nullptr) << language << " " << attribute.Find("Name")->AsString();
                // The value is tried on a throwaway attribute, so the check leaves the manager's
                // own colours alone.
                framework::TSynHighlighterAttributes probe("probe", "probe");
                EXPECT_TRUE(ApplyAttributeValueText(probe, attribute.Find("Value")->AsString())) << language;
                if (target->StoredName() == "Default text")
                {
                    // The default text has the same value in both themes.
                    EXPECT_EQ(attribute.Find("Value")->AsString(), "$80000005|$80000008|$1FFFFFFF|0|1|0|0");
                }
            }
        }
    }
}

// The seven fields are background, foreground, frame colour, frame style, frame edges, style and
// style mask. The count is checked before anything is set, so six or eight fields change nothing,
// while a bad field among seven costs only itself.
TEST(HighlighterStyles, ValueTextNeedsSevenFieldsAndKeepsWhatIsNoNumber)
{
    const struct
    {
        const char* text;
        bool applied;
        const char* after;
    } cases[] = {
        {"$1FFFFFFF|$00FF0000|$1FFFFFFF|0|1|1|0", true, "$1FFFFFFF|$00FF0000|$1FFFFFFF|0|1|1|0"},
        {"$00000001|$00000002|$00000003|2|3|12|5", true, "$00000001|$00000002|$00000003|2|3|12|5"},
        // An empty field leaves six pieces: ignored as a whole.
        {"$1FFFFFFF||$1FFFFFFF|0|1|1|0", false, "$00000010|$00000020|$00000030|1|2|4|4"},
        {"$00000001|$00000002|$00000003|2|3|12", false, "$00000010|$00000020|$00000030|1|2|4|4"},
        {"1|2|3|0|0|0|0|0", false, "$00000010|$00000020|$00000030|1|2|4|4"},
        // A colour that is no number stays; the other six are set.
        {"blue|$00000002|$00000003|2|3|1|1", true, "$00000010|$00000002|$00000003|2|3|1|1"},
        {"", false, "$00000010|$00000020|$00000030|1|2|4|4"},
    };
    for (const auto& c : cases)
    {
        TSynHighlighterAttributes attribute("A", "A");
        // Gives each field a known value first, so a refused text can be told from one that was
        // applied in part.
        ASSERT_TRUE(ApplyAttributeValueText(attribute, "$00000010|$00000020|$00000030|1|2|4|4"));
        EXPECT_EQ(ApplyAttributeValueText(attribute, c.text), c.applied) << c.text;
        EXPECT_EQ(AttributeValueText(attribute), c.after) << c.text;
    }
}

// Edits are made on the live attributes and not in a stored style. UpdateStyle therefore has to
// store them under the theme being left before it applies the one being entered; in the other
// order the first edit would be lost.
TEST_F(HighlighterStylesTest, ThemeSwitchesKeepTheEditsOfEachTheme)
{
    THighlighters& styles = Make();
    EXPECT_EQ(Attribute(Cpp(), "Comment")->Foreground(), 0x00FF0000u);
    Attribute(Cpp(), "Comment")->SetForeground(0x00000011);
    m_style = 1;
    styles.UpdateStyle();
    EXPECT_EQ(styles.CurrentStyle, 1);
    // Dark's own shipped colour appears, not the edit just made in Light.
    EXPECT_EQ(Attribute(Cpp(), "Comment")->Foreground(), 0x00C09B61u);
    Attribute(Cpp(), "Symbol")->SetForeground(0x00000022);
    m_style = 0;
    styles.UpdateStyle();
    EXPECT_EQ(Attribute(Cpp(), "Comment")->Foreground(), 0x00000011u);
    // Symbol was edited in Dark only, so Light still shows its shipped colour.
    EXPECT_EQ(Attribute(Cpp(), "Symbol")->Foreground(), 0x000000FFu);
    // Going back a second time shows that Dark's edit was stored as well, while its untouched
    // Comment kept the shipped colour.
    m_style = 1;
    styles.UpdateStyle();
    EXPECT_EQ(Attribute(Cpp(), "Comment")->Foreground(), 0x00C09B61u);
    EXPECT_EQ(Attribute(Cpp(), "Symbol")->Foreground(), 0x00000022u);
}

TEST_F(HighlighterStylesTest, ColorsFileLoadsAndSavesTheStyles)
{
    THighlighters& styles = Make();
    // Without "Styles" nothing changes.
    json::Value empty = json::Parse("{ Other: [] }");
    styles.Load(empty);
    EXPECT_EQ(Attribute(Cpp(), "Comment")->Foreground(), 0x00FF0000u);

    // Mixes what must apply with what must be passed over. The attribute "comment" matches
    // "Comment" in spite of its case, while "Nothing", the unknown language and "c++" match
    // nothing. The second "light" has an empty list and must not wipe out what the first one set,
    // and "Dark" without a list keeps its shipped colours.
    json::Value root = json::Parse(R"({ Styles: [
        { Name: "Light", Highlighters: [
            { Name: "C++", Attributes: [ { Name: "comment", Value: "$1FFFFFFF|$00000042|$1FFFFFFF|0|1|0|0" },
                                        { Name: "Nothing", Value: "$1|$2|$3|0|0|0|0" } ] },
            { Name: "No such language", Attributes: [] },
            { Name: "c++", Attributes: [ { Name: "Symbol", Value: "$1FFFFFFF|$00000043|$1FFFFFFF|0|1|0|0" } ] } ] },
        { Name: "light", Highlighters: [] },
        { Name: "Dark", Other: 1 } ] })");
    styles.Load(root);
    EXPECT_EQ(Attribute(Cpp(), "Comment")->Foreground(), 0x00000042u);
    // Language names are case-sensitive.
    EXPECT_EQ(Attribute(Cpp(), "Symbol")->Foreground(), 0x000000FFu);

    // Edited after the load and with no theme switch, so Save has to collect the live colours
    // itself.
    Attribute(Cpp(), "Symbol")->SetForeground(0x00000044);
    // Save fills in elements that are already there and adds none. It does so for both themes, not
    // just the current one, and "Other" names no theme, so it stays as it was.
    json::Value saved = json::Parse(R"({ Styles: [ { Name: "Light" }, { Name: "Dark" }, { Name: "Other" } ] })");
    styles.Save(saved);
    const json::Value::Array& elements = saved.Find("Styles")->AsArray();
    ASSERT_NE(elements[0].Find("Highlighters"), nullptr);
    ASSERT_NE(elements[1].Find("Highlighters"), nullptr);
    EXPECT_EQ(elements[2].Find("Highlighters"), nullptr);
    // Saving with no "Styles" writes nothing.
    json::Value bare = json::Value::MakeObject();
    styles.Save(bare);
    EXPECT_EQ(bare, json::Value::MakeObject());

    // The old object goes first, since Make would otherwise build the new one while the old one
    // still existed.
    gHighlighters.reset();
    THighlighters& again = Make();
    again.Load(saved);
    EXPECT_EQ(Attribute(Cpp(), "Comment")->Foreground(), 0x00000042u);
    EXPECT_EQ(Attribute(Cpp(), "Symbol")->Foreground(), 0x00000044u);
    m_style = 1;
    again.UpdateStyle();
    // Dark had no colours in the loaded text, yet its shipped ones survive the save and the load.
    EXPECT_EQ(Attribute(Cpp(), "Comment")->Foreground(), 0x00C09B61u);
}

TEST_F(HighlighterStylesTest, OldXmlColoursMoveIntoTheStyleAndTheNextSaveIsVersionTwo)
{
    THighlighters& styles = Make();
    // Version 1 keeps colours in the XML, as decimal numbers: 536870911 is $1FFFFFFF and 255 is
    // $000000FF. "Nowhere" and the unknown language must be skipped without harm to the rest, and
    // "Perl" carries neither a tag nor a filter.
    const std::string old = R"(<?xml version="1.0" encoding="UTF-8"?>
<ravlen>
  <Highlighters Version="1">
    <Highlighter Tag="0" Name="C++">
      <DefaultFilter>C++ (*.cxx)|*.cxx</DefaultFilter>
      <Attribute Name="Comment"><Style>2</Style><StyleMask>0</StyleMask><Foreground>255</Foreground>
        <Background>536870911</Background><FrameColor>536870911</FrameColor><FrameStyle>0</FrameStyle>
        <FrameEdges>1</FrameEdges></Attribute>
      <Attribute Name="Nowhere"><Foreground>1</Foreground></Attribute>
    </Highlighter>
    <Highlighter Name="No such language" Tag="5"/>
    <Highlighter Name="Perl"/>
  </Highlighters>
</ravlen>
)";
    Write("highlighters.xml", old);
    const std::string file = (m_root / "highlighters.xml").string();
    styles.LoadFromXml(file);
    EXPECT_EQ(Cpp().Tag(), 0);
    EXPECT_EQ(Cpp().DefaultFilter(), "C++ (*.cxx)|*.cxx");
    EXPECT_EQ(Attribute(Cpp(), "Comment")->Foreground(), 255u);
    EXPECT_EQ(Attribute(Cpp(), "Comment")->Style(), 2u);
    TSynCustomHighlighter& perl = *dmHighl->GetHighlighterByClass(highlighters::TSynPerlSyn::StaticClassInfo());
    // With nothing given in the file, Perl keeps the tag it was built with and the filter of its
    // class.
    EXPECT_EQ(perl.Tag(), 1);
    EXPECT_EQ(perl.DefaultFilter(), perl.DefaultFilterOfClass());
    // Loading a version 1 file leaves a copy of it beside the original, so the old colours are
    // still on disk after the next save drops them.
    EXPECT_EQ(ReadAll(m_root / "highlighters.xml.bak").find("Version=\"1\"") != std::string::npos, true);
    // The colours are the current style's now, and go to colors.json with it.
    json::Value root = json::Parse(R"({ Styles: [ { Name: "Light" } ] })");
    styles.Save(root);
    // The text starts at the foreground: 255, then the frame colour, frame style 0, edges 1, style
    // 2 and mask 0, as the XML gave them.
    EXPECT_NE(json::Format(root).find("$000000FF|$1FFFFFFF|0|1|2|0"), std::string::npos);

    styles.SaveToXml(file);
    const std::string saved = ReadAll(m_root / "highlighters.xml");
    EXPECT_NE(saved.find("Version=\"2\""), std::string::npos);
    // Version 2 has no colours, since those belong to the styles now. Tag and filter remain in the
    // XML.
    EXPECT_EQ(saved.find("<Attribute"), std::string::npos);
    EXPECT_NE(saved.find("*.cxx"), std::string::npos);
    // Undoes both settings, so the checks after the load can succeed only if the values come from
    // the saved file.
    Cpp().SetTag(1);
    Cpp().SetDefaultFilter({});
    styles.LoadFromXml(file);
    EXPECT_EQ(Cpp().Tag(), 0);
    EXPECT_EQ(Cpp().DefaultFilter(), "C++ (*.cxx)|*.cxx");
}

TEST_F(HighlighterStylesTest, ShippedSchemeColoursApplyByRangeName)
{
    Write("program/one.hgl", "<UniHighlighter version=\"1.8\"><Info><General Name=\"One\" Extensions=\"one\"/></Info>"
                             "<Range Name=\"Root\" Attributes=\"$00000001,$00FFFFFF;False:False.\"><Rule/>"
                             "<Set Name=\"Digits\" Attributes=\"$00000002,$00FFFFFF;False:True.\" Symbols=\"01\"/>"
                             "</Range></UniHighlighter>");
    Write("program/two.hgl", "<UniHighlighter version=\"1.8\"><Info><General Name=\"Two\" Extensions=\"two\"/></Info>"
                             "<Range Name=\"Root\" Attributes=\"$00000003,$00FFFFFF;False:False.\"><Rule/></Range>"
                             "</UniHighlighter>");
    // Colours are matched by range name. For "One" both names fit, so 1 becomes $10 and 2 becomes
    // $20. For "Two" the file says "Top" while the scheme's range is called "Root", so its own
    // colour 3 stays.
    Write("program/highlighters.json", R"({ Styles: [ { Name: "Light", UniHighlighters: [
        { Name: "One", Ranges: [ { Name: "Root", Attributes: "$00000010,$00FFFFFF;False:False.",
                                   Sets: [ { Name: "Digits", Attributes: "$00000020,$00FFFFFF;False:True." } ] } ] },
        { Name: "Two", Ranges: [ { Name: "Top", Attributes: "$00000030,$00FFFFFF;False:False." } ] } ] } ] })");
    THighlighters& styles = Make();
    // The cast is unchecked and the index is used as it comes, so the name must be that of a
    // loaded scheme.
    auto scheme = [](const char* name)
    {
        return static_cast<scheme::TSynUniSyn*>(
            dmHighl->SynHighlighterList[dmHighl->SynHighlighterList.IndexOf(name)].highlighter);
    };
    EXPECT_EQ(scheme("One")->RootRange()->Attributes()->Foreground(), 0x10u);
    EXPECT_EQ(scheme("One")->RootRange()->Sets[0]->Attributes()->Foreground(), 0x20u);
    EXPECT_EQ(scheme("Two")->RootRange()->Attributes()->Foreground(), 3u);

    // Saved and loaded back, the scheme's colours come through the style.
    scheme("One")->RootRange()->Attributes()->SetForeground(0x55);
    // Puts on the mark that a scheme's copy gets from Clone. Save has to take it off again, as the
    // check below shows.
    scheme("One")->SetTag(-1);
    json::Value root = json::Parse(R"({ Styles: [ { Name: "Light" } ] })");
    styles.Save(root);
    EXPECT_EQ(scheme("One")->Tag(), 0);
    // Changed after the save, so that 0x55 can come back only from the saved JSON.
    scheme("One")->RootRange()->Attributes()->SetForeground(0x66);
    styles.Load(root);
    EXPECT_EQ(scheme("One")->RootRange()->Attributes()->Foreground(), 0x55u);
}

TEST_F(HighlighterStylesTest, BrokenShippedFileCostsOnlyItsOwnColours)
{
    // Breaks off inside the array, so the file cannot be parsed. The built-in languages take their
    // colours from the resource and are not affected.
    Write("program/highlighters.json", "{ Styles: [ { Name: \"Light\", UniHighlighters: [ ");
    Make();
    EXPECT_EQ(Attribute(Cpp(), "Comment")->Foreground(), 0x00FF0000u);
    // The list must still be there, only empty, because it is read without a check for its
    // absence.
    EXPECT_EQ(gHighlighters->ThemeStyles[0].Find("UniHighlighters")->AsArray().size(), 0u);
}

} // namespace
} // namespace editor::manager

namespace editor::manager
{
namespace
{

// Every rule the shipped colours name exists in its scheme, so none of them is passed over.
void ExpectRulesExist(const scheme::TSynRange& range, const json::Value& element)
{
    EXPECT_EQ(element.Find("Name")->AsString(), range.Name);
    // A key that is absent is fine, since a range need not have every kind of rule. The parameter
    // is generic because the three lists hold different types that share a Name.
    const auto check = [&](std::string_view key, const auto& rules)
    {
        if (const json::Value* stored = element.Find(key))
        {
            for (const json::Value& rule : stored->AsArray())
            {
                const std::string& name = rule.Find("Name")->AsString();
                EXPECT_TRUE(std::any_of(rules.begin(), rules.end(), [&](const auto& r) { return r->Name == name; }))
                    << range.Name << "/" << name;
            }
        }
    };
    check("Sets", range.Sets);
    check("KeyLists", range.KeyLists);
    check("Ranges", range.Ranges);
    // Descends into each range that was found by name. One that was not found has been reported by
    // the check above, so it is passed over silently here.
    if (const json::Value* ranges = element.Find("Ranges"))
    {
        for (const json::Value& sub : ranges->AsArray())
        {
            for (const auto& r : range.Ranges)
            {
                if (r->Name == sub.Find("Name")->AsString())
                    ExpectRulesExist(*r, sub);
            }
        }
    }
}

TEST(HighlighterStyles, ShippedSchemesLoadAndTheirColoursNameTheirRules)
{
    int style = 0;
    // Reads the schemes from the source tree. The callback refers to the local variable, which is
    // declared first so that it outlives the object.
    THighlighters styles({RAVLEN_SOURCE_DIR "/resources/highlighters/", {}}, [&] { return style; });
    // The upper-case ".MD" also checks that the extension lookup ignores case in a shipped
    // scheme's filter.
    for (const auto& [language, extension] : {std::pair{"Go", ".go"}, std::pair{"Markdown", ".MD"}})
    {
        TSynCustomHighlighter* highlighter = GetHighlighterFromFileExt(&dmHighl->SynHighlighterList, extension);
        ASSERT_NE(highlighter, nullptr) << language;
        ASSERT_TRUE(highlighter->InheritsFrom(scheme::TSynUniSyn::StaticClassInfo()));
        EXPECT_EQ(GetHighlighterLanguage(*highlighter), language);
    }
    for (size_t s = 0; s < 2; ++s)
    {
        const json::Value::Array& list = styles.ThemeStyles[s].Find("UniHighlighters")->AsArray();
        EXPECT_EQ(list.size(), 2u);
        for (const json::Value& element : list)
        {
            auto* scheme = static_cast<scheme::TSynUniSyn*>(
                dmHighl->SynHighlighterHashList.DataOf(element.Find("Name")->AsString()));
            ASSERT_NE(scheme, nullptr);
            // The first element describes the root range, and at() throws if the list is empty
            // instead of reading past its end.
            ExpectRulesExist(*scheme->RootRange(), element.Find("Ranges")->AsArray().at(0));
        }
    }
    auto* go = static_cast<scheme::TSynUniSyn*>(dmHighl->SynHighlighterHashList.DataOf("Go"));
    // Puts the scanner in the state for the top of a text. SetLine then scans the first token
    // itself, so GetToken can be called without a step in between.
    go->ResetRange();
    go->SetLine("func main() { // done", 0);
    EXPECT_EQ(go->GetToken(), "func");
    EXPECT_EQ(go->GetTokenAttribute(), go->RootRange()->KeyLists[0]->Attributes());
    // A theme switch has to reach the rules inside a scheme too, and switching back has to restore
    // them: the same key list turns from $00800000 to $00FFB080 and back.
    style = 1;
    styles.UpdateStyle();
    EXPECT_EQ(go->RootRange()->KeyLists[0]->Attributes()->Foreground(), 0x00FFB080u);
    style = 0;
    styles.UpdateStyle();
    EXPECT_EQ(go->RootRange()->KeyLists[0]->Attributes()->Foreground(), 0x00800000u);
    // There is no fixture here, so the test clears the globals itself.
    gHighlighters.reset();
    dmHighl.reset();
}

} // namespace
} // namespace editor::manager
