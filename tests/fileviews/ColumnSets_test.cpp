/*
 * Checks the column sets of a file panel: how they are read from and written to XML, found by
 * name, coloured for each theme and hashed into a signature. A fixture supplies two themes, a
 * style number that picks the shown one and a screen resolution through a global environment,
 * which has to be set before sets are made or loaded. Most tests build a list in code or from a
 * small XML document, then look at its sets, and some save it and read it back. Colours take a
 * separate path through a JSON document with one entry for each theme. The last test runs the
 * whole chain over files held in memory.
 */
#include "config/Crc32.h"
#include "filesources/FileFunctions.h"
#include "fileviews/ColumnSets.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fileviews
{
namespace
{

// Light and dark themes with file-panel colours that tell them apart.
class ColumnSetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The themes get different colours so that a value read from the wrong one shows up in a
        // comparison.
        themes.Theme(0).FilePanel.ForeColor = 0x111111;
        themes.Theme(1).FilePanel.ForeColor = 0x222222;
        themes.Theme(0).FilePanel.CursorBorderColor = 0x0A;
        themes.Theme(1).FilePanel.CursorBorderColor = 0x0B;
        // The environment holds a pointer to the themes and a lambda that reads the style at the
        // time of the call, so a test switches themes by changing the style and calling
        // UpdateStyle.
        SetColumnSetEnvironment({&themes, [this] { return style; }, 96});
        // The title hash is global, so it is reset here to keep one test's language out of the
        // next.
        SetDefaultTitleHash(0);
        filesources::FillFileFunctionList();
    }
    void TearDown() override
    {
        // The environment points into this fixture, which is destroyed after the test, so it has
        // to be emptied first. The reset below it undoes the translations that a test may have
        // set.
        SetColumnSetEnvironment({});
        foundation::ResetResourceStrings();
    }

    // The version decides how colours are read: below 15 they come from the XML, from 15 on they
    // are ignored there.
    static std::string Document(std::string_view sets, int version = 16)
    {
        return "<?xml version=\"1.0\"?><ravlen ConfigVersion=\"" + std::to_string(version) + "\"><ColumnsSets>" +
               std::string(sets) + "</ColumnsSets></ravlen>";
    }
    void Load(TPanelColumnsList& list, std::string_view sets, int version = 16)
    {
        config.LoadFromString(Document(sets, version));
        list.Load(config, config.GetRootNode());
    }
    // Collects the elements in document order and skips other nodes, such as text, so that the
    // order of writing can be compared.
    static std::vector<std::string> ChildNames(const xml::Element* node)
    {
        std::vector<std::string> names;
        for (const xml::Node* child = node->FirstChild(); child != nullptr; child = child->NextSibling())
            if (const xml::Element* element = child->AsElement())
                names.push_back(element->Name());
        return names;
    }

    config::TColorThemes themes;
    // 0 shows the light theme and 1 the dark one.
    int32_t style = 0;
    foundation::TXmlConfig config;
};

TEST_F(ColumnSetsTest, SetsAreWrittenInTheirElementOrderAndReadBackWhole)
{
    TPanelColumnsList list;
    // The values set below differ from plain defaults where it matters, so a field lost in saving
    // or loading would not come back right by chance.
    auto set = std::make_unique<TPanelColumnsClass>();
    set->MakeDefault();
    set->Name = "Mine";
    set->CustomView = true;
    set->CursorBorder = true;
    set->UseFrameCursor = true;
    set->SetColumnTitle(1, "Extension");
    set->Columns[2]->Align = 2;
    list.Add(std::move(set));

    foundation::TXmlConfig written;
    list.Save(written, written.GetRootNode());
    const xml::Element* node = written.LocateNode(written.GetRootNode(), "ColumnsSets/ColumnsSet", false);
    ASSERT_NE(node, nullptr);
    // UseFrameCursor is missing from this list because it is written as an attribute of the
    // element, as the next check reads it.
    EXPECT_EQ(ChildNames(node), (std::vector<std::string>{"Name", "Unique", "CustomView", "FileSystem", "PixelsPerInch",
                                                          "CursorBorder", "Columns"}));
    EXPECT_EQ(written.ReadAttr(node, "UseFrameCursor", ""), "True");
    EXPECT_EQ(written.ReadAttr(node, "CursorBorder/Enabled", ""), "True");
    const xml::Element* column = written.LocateNode(node, "Columns/Column", false);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(ChildNames(column),
              (std::vector<std::string>{"Title", "Unique", "FuncString", "Width", "Align", "Font",
                                        "UseInvertedSelection", "UseInactiveSelColor", "Overcolor"}));
    // Colours live in colors.json, never in the main file.
    EXPECT_EQ(written.LocateNode(column, "TextColor", false), nullptr);

    TPanelColumnsList reread;
    reread.Load(written, written.GetRootNode());
    ASSERT_EQ(reread.Count(), 1);
    const TPanelColumnsClass& original = *list.SetAt(0);
    const TPanelColumnsClass& copy = *reread.SetAt(0);
    EXPECT_EQ(reread.NameAt(0), "Mine");
    // The identifier has to survive the round trip, because colour records are matched to their
    // set by it.
    EXPECT_EQ(copy.Unique, original.Unique);
    EXPECT_TRUE(copy.CustomView && copy.CursorBorder && copy.UseFrameCursor);
    ASSERT_EQ(copy.GetCount(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(copy.GetColumnTitle(i), original.GetColumnTitle(i));
        EXPECT_EQ(copy.Columns[i]->Unique, original.Columns[i]->Unique);
        EXPECT_EQ(copy.GetColumnFuncString(i), original.GetColumnFuncString(i));
        EXPECT_EQ(copy.GetColumnWidth(i), original.GetColumnWidth(i));
        EXPECT_EQ(copy.GetColumnAlign(i), original.GetColumnAlign(i));
    }
    EXPECT_EQ(copy.GetColumnAlignStr(2), "=");
}

TEST_F(ColumnSetsTest, WidthsFollowTheScreenResolution)
{
    // A stored width is scaled by current / saved and rounded: 250 * 120 / 96 = 312.5 becomes 313,
    // and 250 * 96 / 144 = 166.7 becomes 167.
    struct Case
    {
        int saved, current, expected;
    };
    // A saved resolution of 0 or less is damage: the widths stay as stored instead of becoming -1.
    for (const Case& c : {Case{96, 144, 375}, Case{96, 120, 313}, Case{96, 96, 250}, Case{144, 96, 167},
                          Case{0, 96, 250}, Case{-96, 144, 250}})
    {
        // The resolution has to be in place before the load, since that is when the widths are
        // converted.
        SetColumnSetEnvironment({&themes, [this] { return style; }, c.current});
        TPanelColumnsList list;
        Load(list, "<ColumnsSet><Name>S</Name><PixelsPerInch>" + std::to_string(c.saved) +
                       "</PixelsPerInch><Columns><Column><Title>T</Title><Width>250</Width></Column></Columns>"
                       "</ColumnsSet>");
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.SetAt(0)->GetColumnWidth(0), c.expected) << c.saved << " to " << c.current;
        // The default set's widths are for 96 pixels per inch.
        TPanelColumnsClass standard;
        standard.MakeDefault();
        // lround rounds halves away from zero, so 312.5 gives 313 here too and agrees with the
        // loaded width.
        EXPECT_EQ(standard.GetColumnWidth(0), std::lround(250.0 * c.current / 96)) << c.current;
    }
}

TEST_F(ColumnSetsTest, FunctionStringsAreCutIntoLiteralAndFunctionEntries)
{
    struct Case
    {
        std::string text;
        std::vector<std::pair<std::string, bool>> entries;
    };
    // Text inside a closed pair of brackets is a function, the rest is literal, and the brackets
    // themselves are dropped. Without the closing bracket the remainder stays literal, and an
    // empty pair or empty text adds no entry.
    const std::vector<Case> cases = {
        {"Size: [RV().GETFILESIZE{}] bytes", {{"Size: ", false}, {"RV().GETFILESIZE{}", true}, {" bytes", false}}},
        {"a[RV().GETFILEEXT{}", {{"a", false}, {"RV().GETFILEEXT{}", false}}},
        {"[]", {}},
        {"x[]y", {{"x", false}, {"y", false}}},
        {"[RV().GETFILENAME{}][RV().GETFILEEXT{}]", {{"RV().GETFILENAME{}", true}, {"RV().GETFILEEXT{}", true}}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        TPanelColumn column;
        column.SetFuncString(c.text);
        std::vector<std::pair<std::string, bool>> entries;
        for (const TFuncListEntry& entry : column.FuncList)
            entries.emplace_back(entry.text, entry.isFunction);
        EXPECT_EQ(entries, c.entries) << c.text;
    }
}

TEST_F(ColumnSetsTest, PluginFieldsAreNumberedOverTheColumns)
{
    TPanelColumnsClass set;
    set.Add("Name", "[RV().GETFILENAME{}]", 100, 0);
    set.Add("Field", "[Plugin(one).Width{}]", 100, 0);
    set.Add("Text", "just text", 100, 0);
    set.Add("Other", "[PLUGIN(two).Height{}] [RV().NOSUCH{}] [RV().GETFILESIZE{}]", 100, 0);

    EXPECT_EQ(set.GetColumnFunctions(0), (TFileFunctions{filesources::fsfName}));
    // Plugin fields get numbers from 128 upwards, counted on over the whole set: column 1 takes
    // 128, so the first plugin field of column 3 is 129, although column 2 has none.
    EXPECT_EQ(set.GetColumnFunctions(1), (TFileFunctions{static_cast<filesources::TFileFunction>(128)}));
    EXPECT_TRUE(set.GetColumnFunctions(2).empty());
    // The unknown function NOSUCH is left out without an error, and the spaces between the
    // brackets are literals that add nothing. "PLUGIN" in capitals counts as well.
    EXPECT_EQ(set.GetColumnFunctions(3),
              (TFileFunctions{static_cast<filesources::TFileFunction>(129), filesources::fsfSize}));
    // The texts are in the order of the numbers, so entry 0 belongs to 128 and entry 1 to 129, and
    // they keep the case in which they were typed.
    EXPECT_EQ(set.GetVariantFileProperties(),
              (std::vector<std::string>{"Plugin(one).Width{}", "PLUGIN(two).Height{}"}));
    // Columns 0 to 3 exist. An index past the end throws here, whereas the getters for title and
    // colour answer with a default.
    EXPECT_THROW(set.GetColumnFunctions(4), std::out_of_range);
}

TEST_F(ColumnSetsTest, UneditedDefaultTitlesFollowTheLanguage)
{
    // This has to run before the translations below, so that the hash is that of the English
    // titles: the CRC of all five joined without separators.
    UpdateDefaultTitleHash();
    const uint32_t englishHash = DefaultTitleHash();
    ASSERT_EQ(englishHash, config::UpdateCrc32(0, "NameExtSizeDateAttr"));

    // From here on the default titles are Italian, while the document loaded below still carries
    // the English ones with their hash.
    foundation::FindResourceString("ulng.rscolname")->SetTranslation("Nome");
    foundation::FindResourceString("ulng.rscolext")->SetTranslation("Est");
    foundation::FindResourceString("ulng.rscolsize")->SetTranslation("Dimensione");
    foundation::FindResourceString("ulng.rscoldate")->SetTranslation("Data");
    foundation::FindResourceString("ulng.rscolattr")->SetTranslation("Attributi");
    const auto columns = [](std::initializer_list<std::string_view> titles)
    {
        std::string text = "<Columns>";
        for (std::string_view title : titles)
            text += "<Column><Title>" + std::string(title) + "</Title></Column>";
        return text + "</Columns>";
    };
    // The document is put together here because the Load helper has no place for the
    // DefaultTitleHash attribute.
    config.LoadFromString("<?xml version=\"1.0\"?><ravlen><ColumnsSets DefaultTitleHash=\"" +
                          std::to_string(englishHash) + "\"><ColumnsSet><Name>A</Name>" +
                          columns({"Name", "Ext", "Size", "Date", "Attr"}) + "</ColumnsSet><ColumnsSet><Name>B</Name>" +
                          columns({"Name", "Extension", "Size", "Date", "Attr"}) +
                          "</ColumnsSet><ColumnsSet><Name>C</Name>" + columns({"Name", "Ext", "Size", "Date", "Attr"}) +
                          "</ColumnsSet></ColumnsSets></ravlen>");
    TPanelColumnsList list;
    list.Load(config, config.GetRootNode());
    ASSERT_EQ(list.Count(), 3);

    const std::vector<std::string> italian = {"Nome", "Est", "Dimensione", "Data", "Attributi"};
    const auto titles = [&](int index)
    {
        std::vector<std::string> result;
        for (int i = 0; i < list.SetAt(index)->GetCount(); ++i)
            result.push_back(list.SetAt(index)->GetColumnTitle(i));
        return result;
    };
    EXPECT_EQ(titles(0), italian);
    // "Extension" instead of "Ext" gives another hash, so the whole set counts as edited and none
    // of its titles is translated, not even the four unchanged ones.
    EXPECT_EQ(titles(1), (std::vector<std::string>{"Name", "Extension", "Size", "Date", "Attr"}));
    // The hash follows the language as soon as one set matched, so later sets compare with it.
    EXPECT_EQ(DefaultTitleHash(), config::UpdateCrc32(0, "NomeEstDimensioneDataAttributi"));
    // Set C has the same English titles as A, but by now they are compared with the Italian hash,
    // so they stay as they are.
    EXPECT_EQ(titles(2), (std::vector<std::string>{"Name", "Ext", "Size", "Date", "Attr"}));

    foundation::TXmlConfig written;
    list.Save(written, written.GetRootNode());
    // The saved hash belongs to the current language, so the next load can recognise titles
    // written now. It is read as 64 bits because an unsigned CRC may exceed a signed 32-bit
    // number.
    EXPECT_EQ(written.ReadAttrInt64(written.GetRootNode(), "ColumnsSets/DefaultTitleHash", 0),
              static_cast<int64_t>(DefaultTitleHash()));
}

TEST_F(ColumnSetsTest, MissingOrEmptyColumnsGiveTheDefaultSet)
{
    TPanelColumnsList list;
    Load(list, "<ColumnsSet><Name>NoColumns</Name><FileSystem>Plug</FileSystem></ColumnsSet>"
               "<ColumnsSet><Name>Empty</Name><Columns/></ColumnsSet>"
               "<ColumnsSet><Unique>X</Unique></ColumnsSet>");
    ASSERT_EQ(list.Count(), 2); // the set without a name is skipped
    for (int i = 0; i < 2; ++i)
    {
        const TPanelColumnsClass& set = *list.SetAt(i);
        ASSERT_EQ(set.GetCount(), 5);
        EXPECT_EQ(set.GetColumnFuncString(0), "[RV().GETFILENAMENOEXT{}]");
        // The resolution is 96, so the default widths come out unscaled.
        EXPECT_EQ(set.GetColumnWidth(3), 140);
        EXPECT_EQ(set.GetColumnAlign(2), 1);
        // The first set asked for "Plug", but falling back to the default set replaces its file
        // system as well.
        EXPECT_EQ(set.FileSystem, "<General>");
        EXPECT_EQ(set.Unique.size(), 36u);
    }
    EXPECT_EQ(list.NameAt(0), "NoColumns"); // the list keeps the name it was read with
}

TEST_F(ColumnSetsTest, SetsAreLookedUpByNameAndFileSystem)
{
    TPanelColumnsList list;
    // A lookup for a certain file system that finds nothing returns null and leaves the list
    // empty. Without a file system, as below, an empty list gets a default set, so the caller has
    // one to show.
    EXPECT_EQ(list.GetColumnSet("anything", "SomePlugin"), nullptr);
    EXPECT_EQ(list.Count(), 0);
    TPanelColumnsClass* first = list.GetColumnSet("unknown");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.NameAt(0), "Default");

    auto plugin = std::make_unique<TPanelColumnsClass>();
    plugin->Name = "<Plug>";
    plugin->FileSystem = "Plug";
    plugin->Add("Only", "[RV().GETFILENAME{}]", 80, 0);
    // The address is taken before the move; ownership passes to the list, but the object stays
    // where it is.
    TPanelColumnsClass* added = plugin.get();
    list.Add(std::move(plugin));

    // An unknown name or an index past the end falls back to the first set, as long as no file
    // system is asked for.
    EXPECT_EQ(list.GetColumnSet("nothing"), first);
    EXPECT_EQ(list.GetColumnSet(7), first);
    EXPECT_EQ(list.GetColumnSet("<plug>"), added);
    EXPECT_EQ(list.GetColumnSet("<PLUG>", "plug"), added);
    // The name fits but the file system does not, and there is no fallback in that case, because a
    // set of another file system would be wrong here.
    EXPECT_EQ(list.GetColumnSet("<Plug>", "Other"), nullptr);
    EXPECT_EQ(list.GetColumnSet("Default", "Plug"), nullptr);
    // "<General>" in any case puts no limit on the file system, so the plugin's set is found by
    // its name alone. An empty file system in the next line does the same.
    EXPECT_EQ(list.GetColumnSet("<Plug>", "<gEnErAl>"), added);
    EXPECT_EQ(list.GetColumnSet("unknown", ""), first);
}

TEST_F(ColumnSetsTest, EachThemeKeepsItsOwnColours)
{
    TPanelColumnsList list;
    auto set = std::make_unique<TPanelColumnsClass>();
    set->MakeDefault();
    set->CustomView = true;
    TPanelColumnsClass* shown = set.get();
    list.Add(std::move(set));
    EXPECT_EQ(shown->Columns[0]->TextColor, 0x111111);
    // This edit is made while the light theme shows, so it belongs to the light record only.
    shown->Columns[0]->TextColor = 0x0000FF;

    style = 1;
    // UpdateStyle keeps the shown colours for the theme being left and then brings in those of the
    // new one, so it has to be called after each change of style.
    list.UpdateStyle();
    // The dark record was merged from the colours the set had when it was added.
    EXPECT_EQ(shown->Columns[0]->TextColor, 0x111111);
    shown->Columns[0]->TextColor = 0x00FF00;

    json::Value root = json::Parse(R"({"Styles": [{"Name": "Light"}, {"Name": "Dark"}, {"Name": "Other"}]})");
    list.SaveColors(root);
    EXPECT_EQ(root.AsObject().size(), 1u);
    // There are two themes, so the third style gets no record, and the size check above shows that
    // nothing is added beside "Styles".
    EXPECT_EQ(root.Find("Styles")->AsArray()[2].Find("ColumnSets"), nullptr);

    style = 0;
    list.UpdateStyle();
    EXPECT_EQ(shown->Columns[0]->TextColor, 0x0000FF);
    style = 1;
    list.UpdateStyle();
    EXPECT_EQ(shown->Columns[0]->TextColor, 0x00FF00);

    // Read back into a fresh list: the record of a set that no longer exists stays in the theme not
    // shown, affecting nothing (the shown theme's records are rewritten from the sets).
    json::Value& light = *root.Find("Styles")->AsArray()[0].Find("ColumnSets");
    // The reference points into root, so the added record is part of what LoadColors reads further
    // down.
    light.AsArray().push_back(json::Parse(R"({"Unique": "GONE", "Name": "Gone", "Columns": []})"));
    TPanelColumnsList reread;
    auto copy = std::make_unique<TPanelColumnsClass>();
    // Assign brings the identifier along, which is what ties the copy to the records saved for the
    // original.
    copy->Assign(shown);
    // Clearing the colour makes sure that the value checked below comes from LoadColors and not
    // from Assign.
    copy->Columns[0]->TextColor = 0;
    TPanelColumnsClass* copied = copy.get();
    reread.Add(std::move(copy));
    reread.LoadColors(root);
    // The style is still 1, so the dark record is the one applied.
    EXPECT_EQ(copied->Columns[0]->TextColor, 0x00FF00);
    json::Value saved = json::Parse(R"({"Styles": [{"Name": "Light"}, {"Name": "Dark"}]})");
    reread.SaveColors(saved);
    const json::Value::Array& lightSaved = saved.Find("Styles")->AsArray()[0].Find("ColumnSets")->AsArray();
    ASSERT_EQ(lightSaved.size(), 2u);
    // The light colour comes through although this list never showed the light theme: records of
    // the theme not shown are carried from load to save.
    EXPECT_EQ(lightSaved[0].Find("Columns")->AsArray()[0].Find("TextColor")->AsInteger(), 0x0000FF);
    EXPECT_EQ(lightSaved[1].Find("Unique")->AsString(), "GONE");
    const json::Value::Array& darkSaved = saved.Find("Styles")->AsArray()[1].Find("ColumnSets")->AsArray();
    ASSERT_EQ(darkSaved.size(), 1u);
    EXPECT_EQ(darkSaved[0].Find("Columns")->AsArray()[0].Find("TextColor")->AsInteger(), 0x00FF00);
}

TEST_F(ColumnSetsTest, LegacyColoursReachBothThemes)
{
    TPanelColumnsList list;
    Load(list,
         "<ColumnsSet><Name>Old</Name><CursorBorder><Color>77</Color></CursorBorder><Columns><Column>"
         "<Title>T</Title><TextColor>12345</TextColor></Column></Columns></ColumnsSet>",
         14);
    TPanelColumnsClass& set = *list.SetAt(0);
    EXPECT_EQ(set.Columns[0]->TextColor, 12345);
    // The column gives no background, so the panel's fills the gap.
    EXPECT_EQ(set.Columns[0]->Background, themes.Theme(0).FilePanel.BackColor);
    EXPECT_EQ(set.CursorBorderColor, 77);
    // After this change in the light theme, the dark one still answers 12345, so each theme has
    // its own copy of the old colour.
    set.Columns[0]->TextColor = 1;
    style = 1;
    list.UpdateStyle();
    EXPECT_EQ(set.Columns[0]->TextColor, 12345);
    EXPECT_EQ(set.CursorBorderColor, 77);

    // From version 15 on the file's colour elements are ignored: without a record in colors.json (a
    // rebuilt one) a column has the panel's colours, which is what the options show and then store.
    style = 0;
    // The helper's default version of 16 is what makes the same elements count for nothing here.
    TPanelColumnsList current;
    Load(current, "<ColumnsSet><Name>New</Name><CursorBorder><Color>77</Color></CursorBorder><Columns><Column>"
                  "<TextColor>12345</TextColor></Column></Columns></ColumnsSet>");
    const TPanelColumnsClass& fresh = *current.SetAt(0);
    EXPECT_EQ(fresh.Columns[0]->TextColor, themes.Theme(0).FilePanel.ForeColor);
    EXPECT_EQ(fresh.Columns[0]->Background, themes.Theme(0).FilePanel.BackColor);
    EXPECT_EQ(fresh.Columns[0]->InactiveMarkColor, themes.Theme(0).FilePanel.InactiveMarkColor);
    EXPECT_EQ(fresh.CursorBorderColor, themes.Theme(0).FilePanel.CursorBorderColor);
    json::Value root = json::Parse(R"({"Styles": [{"Name": "Light"}, {"Name": "Dark"}]})");
    current.SaveColors(root);
    const json::Value& stored = root.Find("Styles")->AsArray()[0].Find("ColumnSets")->AsArray()[0];
    // Saving writes the panel's colours into the record, so from then on the set has colours of
    // its own.
    EXPECT_EQ(stored.Find("CursorBorderColor")->AsInteger(), themes.Theme(0).FilePanel.CursorBorderColor);
    EXPECT_EQ(stored.Find("Columns")->AsArray()[0].Find("TextColor")->AsInteger(), themes.Theme(0).FilePanel.ForeColor);
}

TEST_F(ColumnSetsTest, TheSignatureChangesWithEveryField)
{
    TPanelColumnsClass base;
    base.MakeDefault();
    // The custom view has to be on, or changes to colours and the rest of the look would leave the
    // signature as it is.
    base.CustomView = true;
    const uint32_t signature = base.GetSignature(0);
    // The number passed in is part of the signature too, so the same set gives different results
    // for 0 and 1.
    EXPECT_NE(base.GetSignature(1), signature);

    using Change = void (*)(TPanelColumnsClass&);
    // Each entry changes a single field, and the ^= forms give a different value whatever the
    // default was. A new field that should count towards the signature needs an entry here.
    const std::vector<Change> changes = {
        [](TPanelColumnsClass& s) { s.Columns[1]->Title = "E"; },
        [](TPanelColumnsClass& s) { s.Columns[1]->SetFuncString("[RV().GETFILENAME{}]"); },
        [](TPanelColumnsClass& s) { s.Columns[1]->Width = 51; },
        [](TPanelColumnsClass& s) { s.Columns[1]->Align = 2; },
        [](TPanelColumnsClass& s) { s.Columns[1]->FontName = "Other"; },
        [](TPanelColumnsClass& s) { s.Columns[1]->FontSize += 1; },
        [](TPanelColumnsClass& s) { s.Columns[1]->FontStyle ^= 1; },
        [](TPanelColumnsClass& s) { s.Columns[1]->TextColor ^= 1; },
        [](TPanelColumnsClass& s) { s.Columns[1]->Background ^= 1; },
        [](TPanelColumnsClass& s) { s.Columns[1]->Background2 ^= 1; },
        [](TPanelColumnsClass& s) { s.Columns[1]->MarkColor ^= 1; },
        [](TPanelColumnsClass& s) { s.Columns[1]->CursorColor ^= 1; },
        [](TPanelColumnsClass& s) { s.Columns[1]->CursorText ^= 1; },
        [](TPanelColumnsClass& s) { s.Columns[1]->InactiveCursorColor ^= 1; },
        [](TPanelColumnsClass& s) { s.Columns[1]->InactiveMarkColor ^= 1; },
        [](TPanelColumnsClass& s) { s.Columns[1]->UseInvertedSelection ^= true; },
        [](TPanelColumnsClass& s) { s.Columns[1]->UseInactiveSelColor ^= true; },
        [](TPanelColumnsClass& s) { s.Columns[1]->Overcolor ^= true; },
        [](TPanelColumnsClass& s) { s.Name = "Renamed"; },
        [](TPanelColumnsClass& s) { s.CustomView = false; },
        [](TPanelColumnsClass& s) { s.CursorBorder ^= true; },
        [](TPanelColumnsClass& s) { s.CursorBorderColor ^= 1; },
        [](TPanelColumnsClass& s) { s.UseFrameCursor ^= true; },
    };
    for (size_t i = 0; i < changes.size(); ++i)
    {
        TPanelColumnsClass changed;
        changed.Assign(&base);
        // An equal signature before the change shows that Assign copies what the signature covers;
        // otherwise the check after the change could pass for the wrong reason.
        EXPECT_EQ(changed.GetSignature(0), signature);
        changes[i](changed);
        EXPECT_NE(changed.GetSignature(0), signature) << "change " << i;
    }
    // Without a custom view the look is the panel's and does not count.
    TPanelColumnsClass plain;
    plain.Assign(&base);
    plain.CustomView = false;
    // The signature is taken again because switching off the custom view is itself a change.
    const uint32_t plainSignature = plain.GetSignature(0);
    plain.Columns[0]->TextColor ^= 1;
    EXPECT_EQ(plain.GetSignature(0), plainSignature);
}

TEST_F(ColumnSetsTest, LookGettersAnswerThePanelWithoutACustomView)
{
    TPanelColumnsClass set;
    set.Add("A", "", 10, 0);
    set.Columns[0]->TextColor = 0x123;
    // The column's own 0x123 is kept but not used until the custom view is on.
    EXPECT_EQ(set.GetColumnTextColor(0), 0x111111);
    set.CustomView = true;
    EXPECT_EQ(set.GetColumnTextColor(0), 0x123);
    // An index past the end gets the panel's colour even with a custom view, and the other getters
    // below answer with an empty string or null.
    EXPECT_EQ(set.GetColumnTextColor(5), 0x111111);
    EXPECT_EQ(set.GetColumnTitle(5), "");
    EXPECT_EQ(set.GetColumnAlignStr(5), "");
    EXPECT_EQ(set.GetColumnPrm(5), nullptr);
    set.SetColumnWidth(5, 99); // past the end: nothing
    EXPECT_EQ(set.GetColumnPrm(0)->TextColor, 0x123);
    EXPECT_EQ(StrToAlign("->"), 1);
    EXPECT_EQ(StrToAlign("="), 2);
    EXPECT_EQ(StrToAlign("<-"), 0);
    // Text that is not known gives 0, the same as "<-".
    EXPECT_EQ(StrToAlign("?"), 0);
}

TEST_F(ColumnSetsTest, TheConfigurationChainLoadsAndSavesTheListAndItsColours)
{
    // Both starts share these files, so the second one reads what the first one saved.
    config::TMemoryConfigFiles files;
    const std::string dir = "C:\\cfg\\";
    config::ConfigLocation location{dir, dir, "", "C:\\app\\"};
    const auto start = [&]
    {
        config::ConfigChainHooks hooks;
        hooks.updateConfigPaths = [&](config::ConfigLocation& where) { where.configDir = dir; };
        // The hooks are passed on to the chain in the next line, so the column sets have to be
        // installed in them before that.
        InstallColumnSets(hooks);
        auto chain = std::make_unique<config::TConfigChain>(files, location, hooks);
        // The themes belong to the chain, so the environment can only be set once it exists, and
        // it has to be set before InitConfiguration loads the sets with this resolution of 120.
        SetColumnSetEnvironment({&chain->objects.colorThemes, [this] { return style; }, 120});
        EXPECT_TRUE(chain->InitConfiguration());
        return chain;
    };
    // ColumnSetList() is one list shared by the whole process, so sets left over from elsewhere
    // have to go first.
    ColumnSetList().Clear();
    auto chain = start();
    TPanelColumnsClass* first = ColumnSetList().GetColumnSet("Default");
    first->Columns[0]->TextColor = 0x445566;
    chain->SaveConfiguration();
    ASSERT_TRUE(files.FileExists(dir + "ravlen.xml"));
    EXPECT_NE(files.files[dir + "ravlen.xml"].find("<ColumnsSets"), std::string::npos);
    EXPECT_NE(files.files[dir + "colors.json"].find("ColumnSets"), std::string::npos);
    const std::string unique = first->Unique;

    // Emptying the list makes sure that the set found after the second start was read from the
    // files.
    ColumnSetList().Clear();
    auto again = start();
    ASSERT_EQ(ColumnSetList().Count(), 1);
    EXPECT_EQ(ColumnSetList().SetAt(0)->Unique, unique);
    EXPECT_EQ(ColumnSetList().SetAt(0)->Columns[0]->TextColor, 0x445566);
    // The default set was made at 120 pixels per inch, then saved and read there.
    EXPECT_EQ(ColumnSetList().SetAt(0)->GetColumnWidth(0), 313);
    // The list outlives this test, so it is left empty.
    ColumnSetList().Clear();
}

} // namespace
} // namespace fileviews
