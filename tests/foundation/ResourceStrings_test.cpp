/*
 * Checks the catalogue of translatable strings: a ResourceString can be found by its id from
 * construction until destruction, and SetTranslation refuses a text whose format specifiers don't
 * fit the English ones. A translation stays with its string object after the call, so the test
 * that sets some ends with ResetResourceStrings.
 */
#include "foundation/ResourceStrings.h"
#include "platform/rtl/Format.h"

#include <gtest/gtest.h>

namespace
{

using foundation::FormatSpecifiersMatch;

const foundation::ResourceString rsTestCopyTemplate{"test.rscopytemplate", "Copy (%d) %s"};
const foundation::ResourceString rsTestPlain{"test.rsplain", "Plain"};

TEST(ResourceStrings, FormatSpecifiersMustAgree)
{
    struct Case
    {
        const char* english;
        const char* translation;
        bool match;
    };
    // What counts is which kind each argument index gets. "%1:s - Kopie (%0:d)" takes argument 0
    // as a number and 1 as a text, just like "Copy (%d) %s". A star takes an argument too, so
    // "%*d" needs two and "%d" one.
    const Case cases[] = {
        {"Copy (%d) %s", "Kopie (%d) %s", true},
        {"Copy (%d) %s", "%1:s - Kopie (%0:d)", true}, // reordered by index
        {"%d-%2.2d-%2.2d", "%d.%.2d.%4d", true},       // width and precision are free
        {"Copy (%d) %s", "Kopie (%s) %d", false},      // kinds swapped
        {"Copy (%d) %s", "Kopie %s", false},           // an argument dropped
        {"Cannot copy %s", "Kopieren %s nach %s", false},
        {"Plain", "Schlicht %s", false},
        {"100%% done", "100%% fertig", true},
        {"50% off", "50% weg", true}, // neither is a format
        {"50% off", "%s weg", false}, // a plain text turned into a format
        {"%s", "%x", false},
        {"%*d", "%d", false}, // the width argument is gone
        {"Value %f", "Wert %g", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSpecifiersMatch(c.english, c.translation), c.match) << c.english << " / " << c.translation;
}

TEST(ResourceStrings, RegisteredStringsTakeSafeTranslationsOnly)
{
    ASSERT_EQ(foundation::FindResourceString("test.rscopytemplate"), &rsTestCopyTemplate);
    EXPECT_EQ(rsTestCopyTemplate.Text(), "Copy (%d) %s");

    foundation::ResourceString& copy = *foundation::FindResourceString("test.rscopytemplate");
    // A refused translation leaves the English text in use; formatting the number 2 through "%s"
    // would pair the specifier with the wrong kind of argument.
    EXPECT_FALSE(copy.SetTranslation("Kopie (%s) %s"));
    EXPECT_EQ(rtl::Format(copy.Text(), {2, "a.txt"}), "Copy (2) a.txt");
    EXPECT_TRUE(copy.SetTranslation("Kopie (%d) %s"));
    EXPECT_EQ(rtl::Format(copy.Text(), {2, "a.txt"}), "Kopie (2) a.txt");

    EXPECT_TRUE(foundation::FindResourceString("test.rsplain")->SetTranslation("Schlicht"));
    foundation::ResetResourceStrings();
    EXPECT_EQ(rsTestCopyTemplate.Text(), "Copy (%d) %s");
    EXPECT_EQ(rsTestPlain.Text(), "Plain");
}

TEST(ResourceStrings, AStringMadeForOneCallLeavesTheCatalogueWithIt)
{
    // The checks compare with a count taken here, since other code in the program may have
    // registered strings of its own.
    const size_t before = foundation::RegisteredResourceStrings().size();
    {
        const foundation::ResourceString once{"test.rsonce", "Once"};
        EXPECT_EQ(foundation::FindResourceString("test.rsonce"), &once);
        EXPECT_EQ(foundation::RegisteredResourceStrings().size(), before + 1);
    }
    EXPECT_EQ(foundation::FindResourceString("test.rsonce"), nullptr);
    EXPECT_EQ(foundation::RegisteredResourceStrings().size(), before);
    // A translation of the whole catalogue touches only living strings.
    for (foundation::ResourceString* string : foundation::RegisteredResourceStrings())
        EXPECT_NE(string->English(), nullptr);
    foundation::ResetResourceStrings();
}

} // namespace
