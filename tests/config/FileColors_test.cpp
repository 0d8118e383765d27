/*
 * Runs TColorExt, an ordered list of TMaskItem rules in which the first rule that fits a file
 * gives its colour. A rule fits by masks and attribute pattern or by its copy of a saved template,
 * and carries one colour for light and one for dark mode. The tests build rules with Rule(), load
 * them from JSON or the older XML, and at the end replace the list while other threads read it.
 * Where the two colours of a rule differ and the result depends on it, ScopedDarkMode fixes the
 * mode first.
 */
#include "config/ConfigFakes.h"
#include "config/FileColors.h"
#include "foundation/JsonConfig.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <thread>

namespace config
{
namespace
{

using test::FakeFile;
using test::FakeTemplate;
using test::FakeTemplateList;
using test::ReadFixture;
using test::ScopedDarkMode;

constexpr TColor kRed = Rgb(255, 0, 0);
constexpr TColor kBlue = Rgb(0, 0, 255);

// Masks that begin with '>' name a saved template. SetMasks looks it up at once, so the template
// list has to be passed here. In colors, index 0 is the light mode and index 1 the dark one.
std::unique_ptr<TMaskItem> Rule(std::string_view masks, std::string_view attributes, TColor light, TColor dark,
                                const ISearchTemplateList* templates = nullptr)
{
    auto rule = std::make_unique<TMaskItem>();
    rule->SetMasks(masks, templates);
    rule->SetAttributes(attributes);
    rule->colors = {light, dark};
    return rule;
}

TEST(FileColors, FirstMatchingRuleByMaskAndAttributes)
{
    ScopedDarkMode mode(false);
    TColorExt rules;
    EXPECT_EQ(rules.GetColorBy(FakeFile("a.txt")), kDefaultColor);

    // a.txt fits both rules and takes red because that rule was added first; b.doc fits only the
    // second. Swapping the two lines would turn every plain file blue.
    rules.Add(Rule("*.txt", "", kRed, 1));
    rules.Add(Rule("*", "", kBlue, 2));
    EXPECT_EQ(rules.GetColorBy(FakeFile("a.txt")), kRed);
    EXPECT_EQ(rules.GetColorBy(FakeFile("A.TXT")), kRed) << "letter case is ignored";
    EXPECT_EQ(rules.GetColorBy(FakeFile("b.doc")), kBlue);
    EXPECT_EQ(rules.GetColorBy(FakeFile("x.txt", "d---", true)), kDefaultColor)
        << "directories need a rule with an attribute pattern";
    // A link that leads to a directory counts as a directory, so the two rules without an
    // attribute pattern pass it over.
    FakeFile link("y.txt");
    link.linkToDirectory = true;
    EXPECT_EQ(rules.GetColorBy(link), kDefaultColor);

    TColorExt directories;
    directories.Add(Rule("*", "d*", kRed, 1));
    EXPECT_EQ(directories.GetColorBy(FakeFile("x.txt", "d---", true)), kRed);
    EXPECT_EQ(directories.GetColorBy(FakeFile("file", "-a--")), kDefaultColor);
    FakeFile bare("file");
    bare.hasAttributes = false;
    EXPECT_EQ(directories.GetColorBy(bare), kRed) << "no attribute text satisfies any pattern";

    // Empty masks differ from "*": with no attribute pattern they fit directories too. As the
    // first rule it also hides the red one, so a.txt is blue.
    TColorExt everything;
    everything.Add(Rule("", "", kBlue, 2));
    everything.Add(Rule("*.txt", "", kRed, 1));
    EXPECT_EQ(everything.GetColorBy(FakeFile("dir", "d---", true)), kBlue);
    EXPECT_EQ(everything.GetColorBy(FakeFile("a.txt")), kBlue);
}

TEST(FileColors, TemplateRulesMatchWhatTheirCopyFinds)
{
    ScopedDarkMode mode(false);
    FakeTemplateList templates;
    TColorExt rules(&templates);
    // The template doesn't exist yet. The rule is still accepted, but holds no template and fits
    // nothing.
    rules.Add(Rule(">Big files", "d*", kRed, 1, &templates));
    EXPECT_FALSE(rules.GetItem(0)->HasTemplate());
    EXPECT_EQ(rules.GetColorBy(FakeFile("huge.iso")), kDefaultColor);

    // The key is in lower case while the rule says "Big files"; the clone below finds it all the
    // same.
    templates.templates.emplace("big files",
                                FakeTemplate([](const IFileInfo& file) { return file.GetExtension() == "iso"; }));
    EXPECT_EQ(rules.GetColorBy(FakeFile("huge.iso")), kDefaultColor) << "the copy is taken when the masks are set";
    // Clone looks the template up again in the list it is given, and SetItem takes over the new
    // rule. It then fits huge.iso although the pattern is "d*" and the file is no directory, so
    // the template decides without the pattern.
    auto revived = rules.GetItem(0)->Clone(&templates);
    rules.SetItem(0, std::move(revived));
    EXPECT_EQ(rules.GetColorBy(FakeFile("huge.iso")), kRed);
    EXPECT_EQ(rules.GetColorBy(FakeFile("folder.iso", "d---", true)), kRed) << "no directory test for templates";
    EXPECT_EQ(rules.GetColorBy(FakeFile("small.txt")), kDefaultColor);

    // The rule keeps its own copy: dropping the saved template doesn't reach it.
    templates.templates.clear();
    EXPECT_EQ(rules.GetColorBy(FakeFile("huge.iso")), kRed);
}

TEST(FileColors, StyleIndexIsCachedUntilUpdateStyle)
{
    ScopedDarkMode mode(false);
    TColorExt rules;
    rules.Add(Rule("*", "", kRed, kBlue));
    EXPECT_EQ(rules.GetColorBy(FakeFile("a")), kRed);
    // The list goes on with the style index it took earlier, while the rule's own GetColor reads
    // the mode at the call. After a change of mode, GetColorBy stays on the old colours until
    // UpdateStyle.
    mode.Set(true);
    EXPECT_EQ(rules.GetColorBy(FakeFile("a")), kRed);
    EXPECT_EQ(rules.GetItem(0)->GetColor(), kBlue);
    rules.UpdateStyle();
    EXPECT_EQ(rules.GetColorBy(FakeFile("a")), kBlue);

    TMaskItem rule;
    // SetColor writes the colour of the current mode, dark here, and leaves the other at its
    // default.
    rule.SetColor(9);
    EXPECT_EQ(rule.colors[1], 9);
    EXPECT_EQ(rule.colors[0], kDefaultColor);
}

TEST(FileColors, ColorsJsonRoundTrip)
{
    ScopedDarkMode mode(false);
    foundation::TJsonConfig document;
    document.LoadFromString(ReadFixture("colors.json"));
    TColorExt rules;
    // Stands at index 0 before the load, so the two loaded rules are found at 1 and 2.
    rules.Add(Rule("*.old", "", 3, 3));
    rules.LoadFromJson(document.Root());
    ASSERT_EQ(rules.Count(), 3u) << "loading appends; the entry without Colors is skipped";
    EXPECT_EQ(rules.GetItem(1)->name, "Texts");
    EXPECT_EQ(rules.GetItem(2)->colors[1], 12632256);
    EXPECT_EQ(rules.GetColorBy(FakeFile("a.log")), 255);
    EXPECT_EQ(rules.GetColorBy(FakeFile("a.exe", "-h--")), 8421504);
    EXPECT_EQ(rules.GetColorBy(FakeFile("a.exe", "-a--")), kDefaultColor);

    // Replaces the FileColors array in the same document: three entries afterwards, not the old
    // ones plus three. Other members, such as PluginColors, stay.
    rules.SaveToJson(document.Root());
    const json::Value& saved = *document.Root().Find("FileColors");
    ASSERT_EQ(saved.AsArray().size(), 3u);
    const json::Value& first = saved.AsArray()[0];
    std::vector<std::string> names;
    for (const json::Member& member : first.AsObject())
        names.push_back(member.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Masks", "Colors", "Attributes"}));
    ASSERT_NE(document.Root().Find("PluginColors"), nullptr);

    // A fresh list is needed, because loading into the old one would append to its three rules.
    TColorExt again;
    again.LoadFromJson(document.Root());
    ASSERT_EQ(again.Count(), 3u);
    for (size_t index = 0; index < 3; ++index)
    {
        EXPECT_EQ(again.GetItem(index)->Masks(), rules.GetItem(index)->Masks());
        EXPECT_EQ(again.GetItem(index)->Attributes(), rules.GetItem(index)->Attributes());
        EXPECT_EQ(again.GetItem(index)->colors, rules.GetItem(index)->colors);
    }
}

TEST(FileColors, MalformedFileColorsKeepTheRulesBeforeTheFault)
{
    // The first text has a number where a rule object belongs, the second a Colors array with one
    // value instead of two. Rules are added one by one, so "*.a" is already in the list when the
    // exception leaves.
    const char* const cases[] = {
        "{ FileColors : [ { Name : \"a\", Masks : \"*.a\", Colors : [ 1, 2 ], Attributes : \"\" }, 5 ] }",
        "{ FileColors : [ { Name : \"a\", Masks : \"*.a\", Colors : [ 1, 2 ], Attributes : \"\" },"
        " { Name : \"b\", Masks : \"*.b\", Colors : [ 1 ], Attributes : \"\" } ] }",
    };
    for (const char* text : cases)
    {
        foundation::TJsonConfig document;
        document.LoadFromString(text);
        TColorExt rules;
        EXPECT_THROW(rules.LoadFromJson(document.Root()), rtl::EInvalidCast) << text;
        ASSERT_EQ(rules.Count(), 1u) << text;
        EXPECT_EQ(rules.GetItem(0)->Masks(), "*.a");
    }
}

TEST(FileColors, OlderRulesOfTheMainFile)
{
    foundation::TXmlConfig config;
    config.LoadFromString("<?xml version=\"1.0\"?><Velmora><Colors><Foreground>1</Foreground><FileFilters>"
                          "<Filter><Name>Archives</Name><FileMasks>*.zip;*.7z</FileMasks><Color>255</Color>"
                          "<Attributes></Attributes></Filter>"
                          "<Filter><Name>Broken</Name><FileMasks>*.x</FileMasks><Color>1</Color></Filter>"
                          "<Other/>"
                          "<Filter><Name>Hidden</Name><FileMasks>*</FileMasks><Color>8</Color>"
                          "<Attributes>*h*</Attributes></Filter>"
                          "</FileFilters></Colors></Velmora>");
    // The last argument false asks for an existing node and gives null when there is none, which
    // the check after DeleteLegacyXml relies on.
    xml::Element* colors = config.LocateNode(config.GetRootNode(), "Colors", false);
    TColorExt rules;
    rules.Add(Rule("*.gone", "", 1, 1));
    // Unlike the JSON load this one replaces the list: "*.gone" disappears. Of the three filters,
    // "Broken" is skipped for want of an Attributes element, while an empty element is enough for
    // "Archives".
    rules.LoadLegacyXml(config, colors);
    ASSERT_EQ(rules.Count(), 2u);
    EXPECT_EQ(rules.GetItem(0)->name, "Archives");
    // The older format has one colour per filter, which fills both modes.
    EXPECT_EQ(rules.GetItem(0)->colors, (std::array<TColor, 2>{255, 255}));
    EXPECT_EQ(rules.GetItem(1)->Attributes(), "*h*");
    EXPECT_EQ(rules.GetColorBy(FakeFile("a.7Z")), 255);

    rules.DeleteLegacyXml(config, colors);
    EXPECT_EQ(config.LocateNode(colors, "FileFilters", false), nullptr);
    EXPECT_EQ(config.ReadInteger(colors, "Foreground", 0), 1);
}

// Workers colour files while the window thread replaces the rules: every answer belongs wholly to
// one list or the other, and no rule is freed under a worker (the sanitizers watch).
TEST(FileColors, WorkersNeverSeeAHalfReplacedList)
{
    TColorExt rules;
    // Builds the 21 rules in a list of its own and hands them over in one Assign. Adding them to
    // the shared list one at a time would let a worker meet a list that is partly filled.
    const auto fill = [&](TColor color)
    {
        TColorExt next;
        for (int index = 0; index < 20; ++index)
            next.Add(Rule("*.n" + std::to_string(index), "", color, color));
        next.Add(Rule("*", "", color, color));
        rules.Assign(next);
    };
    // Filled before the threads start, so no worker finds an empty list.
    fill(1);
    std::atomic<bool> stop = false;
    std::atomic<int> mixed = 0;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker)
        workers.emplace_back(
            [&]
            {
                // Fits the rule at index 19 and the final "*", so a lookup walks nearly the whole
                // list while it may be replaced.
                const FakeFile file("z.n19");
                while (!stop.load())
                {
                    const TColor color = rules.GetColorBy(file);
                    if (color != 1 && color != 2)
                        ++mixed;
                }
            });
    for (int round = 0; round < 300; ++round)
    {
        fill(round % 2 == 0 ? 2 : 1);
        // fill leaves indexes 0 to 20, so this rule becomes index 21 and is deleted again. It
        // stands behind "*" and can't change an answer; it makes Add and Delete run against the
        // readers.
        rules.Add(Rule("*.extra", "", round % 2 == 0 ? 2 : 1, 1));
        if (rules.Count() > 21)
            rules.Delete(21);
    }
    // Has to come before the joins, as the workers loop until they see it.
    stop = true;
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(mixed.load(), 0);
}

} // namespace
} // namespace config
