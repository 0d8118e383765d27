// The highlighter base: attributes in the order added with the special one last, change notices
// gathered by begin and end update, copying settings by position, and the class's is-a test.
#include "platform/framework/editor/SynHighlighter.h"
#include "platform/framework/editor/ToyHighlighter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace framework
{
namespace
{

using testing_support::ToyHighlighter;

TEST(SynHighlighter, AttributesNoticesAndCopies)
{
    ToyHighlighter toy;
    int notices = 0;
    const int listener = toy.AddChangeListener([&] { ++notices; });
    ASSERT_EQ(toy.AttrCount(), 6);
    TSynHighlighterAttributes* special = toy.AddSpecialAttribute("Default text", "Default text");
    EXPECT_EQ(toy.AddSpecialAttribute("Other", "Other"), special);
    EXPECT_EQ(toy.Attribute(toy.AttrCount() - 1), special);
    EXPECT_EQ(toy.AttributeIndex(toy.keyword), 2);
    EXPECT_EQ(notices, 1);
    toy.BeginUpdate();
    toy.keyword->SetForeground(Rgb(1, 2, 3));
    toy.string->SetStyle(4);
    toy.keyword->SetForeground(Rgb(1, 2, 3)); // unchanged: no notice
    EXPECT_EQ(notices, 1);
    toy.EndUpdate();
    EXPECT_EQ(notices, 2);

    ToyHighlighter copy;
    copy.AddSpecialAttribute("Default text", "Default text");
    toy.SetTag(7);
    toy.SetDefaultFilter("Toy|*.toy");
    copy.Assign(toy);
    EXPECT_EQ(copy.Tag(), 7);
    EXPECT_EQ(copy.DefaultFilter(), "Toy|*.toy");
    EXPECT_TRUE(copy.IsFilterStored());
    EXPECT_EQ(copy.keyword->Foreground(), Rgb(1, 2, 3));
    EXPECT_EQ(copy.string->Style(), 4u);
    EXPECT_EQ(copy.keyword->StoredName(), "Keyword");

    EXPECT_EQ(toy.LanguageName(), "Toy");
    EXPECT_TRUE(toy.InheritsFrom(TSynCustomHighlighter::StaticClassInfo()));
    EXPECT_TRUE(toy.InheritsFrom(ToyHighlighter::StaticClassInfo()));
    TSynHighlighterClassInfo other{"Other", TSynCustomHighlighter::StaticClassInfo(), nullptr};
    EXPECT_FALSE(toy.InheritsFrom(&other));
    TSynCustomHighlighter::RegisterClass(ToyHighlighter::StaticClassInfo());
    TSynCustomHighlighter::RegisterClass(ToyHighlighter::StaticClassInfo());
    EXPECT_EQ(std::count(TSynCustomHighlighter::RegisteredClasses().begin(),
                         TSynCustomHighlighter::RegisteredClasses().end(), ToyHighlighter::StaticClassInfo()),
              1);
    EXPECT_EQ(toy.GetDefaultAttribute(SYN_ATTR_STRING), toy.string);
    EXPECT_NE(toy.GetIdentChars().find('_'), std::string::npos);
    toy.RemoveChangeListener(listener);
    toy.symbol->SetForeground(Rgb(9, 9, 9));
    EXPECT_EQ(notices, 2);
}

TEST(SynHighlighter, AFreedHighlighterTellsItsListeners)
{
    bool told = false;
    {
        ToyHighlighter toy;
        toy.AddChangeListener([&] { told = toy.Destroying(); });
    }
    EXPECT_TRUE(told);
}

} // namespace
} // namespace framework
