#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

rtl::TStringList ListOf(std::initializer_list<const char*> lines)
{
    rtl::TStringList list;
    for (const char* line : lines)
        list.Add(line);
    return list;
}

TEST(StringListTest, NameValueRules)
{
    rtl::TStringList list = ListOf({"Path=C:\\x=y", "plain", "=empty name", "Size="});
    EXPECT_EQ(list.Names(0), "Path");
    EXPECT_EQ(list.ValueFromIndex(0), "C:\\x=y"); // only the first separator splits
    EXPECT_EQ(list.Names(1), "");
    EXPECT_EQ(list.ValueFromIndex(1), "plain"); // no separator: the whole line is the value
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.IndexOfName("PATH"), 0); // names compare without case by default
    EXPECT_EQ(list.IndexOfName("plain"), -1);
    EXPECT_EQ(list.IndexOfName(""), 2);
    EXPECT_EQ(list.IndexOfName("size"), 3);
    EXPECT_EQ(list.Values("missing"), "");

    list.SetValues("path", "D:\\");
    EXPECT_EQ(list[0], "Path=D:\\");
    list.SetValues("New", "1");
    EXPECT_EQ(list[4], "New=1");
    list.SetValues("Path", ""); // an empty value deletes the line
    EXPECT_EQ(list.IndexOfName("Path"), -1);
    EXPECT_EQ(list.Count(), 4);

    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOfName("new"), -1);

    rtl::TStringList checksums = ListOf({"d41d8cd9 *empty.txt"});
    checksums.SetNameValueSeparator(' ');
    EXPECT_EQ(checksums.Names(0), "d41d8cd9");
    EXPECT_EQ(checksums.ValueFromIndex(0), "*empty.txt");
}

TEST(StringListTest, SortedListFollowsDuplicatesPolicy)
{
    rtl::TStringList list = ListOf({"pear", "Apple", "fig"});
    void* tag = &list;
    list.SetObject(2, tag);
    list.SetSorted(true);
    EXPECT_EQ(list.Text(), "Apple\r\nfig\r\npear\r\n");
    EXPECT_EQ(list.Objects(1), tag); // objects travel with their lines

    EXPECT_EQ(list.Add("APPLE"), 0); // ignored: the index of the one there
    EXPECT_EQ(list.Count(), 3);
    list.SetDuplicates(rtl::Duplicates::Error);
    EXPECT_THROW(list.Add("FIG"), rtl::EListError);
    list.SetDuplicates(rtl::Duplicates::Accept);
    EXPECT_EQ(list.Add("FIG"), 2); // after its equal
    EXPECT_EQ(list[1], "fig");

    int index = -1;
    EXPECT_FALSE(list.Find("banana", index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.IndexOf("PEAR"), 3);
    EXPECT_THROW(list.Insert(0, "x"), rtl::EListError);
    EXPECT_THROW(list.SetString(0, "x"), rtl::EListError);

    list.SetCaseSensitive(true); // re-sorts: upper-case letters come first in byte order
    EXPECT_EQ(list.Text(), "Apple\r\nFIG\r\nfig\r\npear\r\n");
    EXPECT_EQ(list.IndexOf("PEAR"), -1);
}

TEST(StringListTest, CaseInsensitiveComparisonFoldsUnicode)
{
    EXPECT_EQ(rtl::CompareText("\xC3\x84RGER", "\xC3\xA4rger"), 0);                         // ÄRGER, ärger
    EXPECT_EQ(rtl::CompareText("\xCE\xA3\xCE\x9F\xCE\xA6", "\xCF\x83\xCE\xBF\xCF\x86"), 0); // ΣΟΦ, σοφ
    EXPECT_EQ(rtl::CompareText("\xCE\xA4\xCE\x97\xCE\xA3", "\xCF\x84\xCE\xB7\xCF\x82"), 0); // ΤΗΣ, της
    EXPECT_EQ(rtl::CompareText("\xCF\x82", "\xCF\x83"), 0);                                 // ς, σ
    EXPECT_LT(rtl::CompareText("\xCF\x82", "\xCF\x84"), 0);                                 // ς before τ
    EXPECT_LT(rtl::CompareText("abc", "ABCD"), 0);
    EXPECT_GT(rtl::CompareText("b", "A"), 0);
    EXPECT_NE(rtl::CompareText("\xC3", "\xC3\xA4"), 0);    // a broken byte is not a letter
    rtl::TStringList list = ListOf({"\xC3\xA9t\xC3\xA9"}); // été
    EXPECT_EQ(list.IndexOf("\xC3\x89T\xC3\x89"), 0);       // ÉTÉ
}

// Numbers in their numeric order: a comparison that descendants bring.
class NumericList : public rtl::TStringList
{
protected:
    int DoCompareText(std::string_view a, std::string_view b) const override
    {
        const long x = std::stol(std::string(a));
        const long y = std::stol(std::string(b));
        return x < y ? -1 : x > y ? 1 : 0;
    }
};

TEST(StringListTest, CustomComparisonDrivesSortAndLookup)
{
    NumericList list;
    list.SetSorted(true);
    for (const char* number : {"10", "9", "100", "09"})
        list.Add(number);
    EXPECT_EQ(list.Text(), "9\r\n10\r\n100\r\n"); // "09" equals "9" and was ignored
    EXPECT_EQ(list.IndexOf("0010"), 1);           // binary search uses the comparison
    EXPECT_EQ(list.Add("11"), 2);

    rtl::TStringList plain = ListOf({"bb", "a", "ccc"});
    plain.CustomSort([](const rtl::TStringList& l, int x, int y)
                     { return static_cast<int>(l[y].size()) - static_cast<int>(l[x].size()); });
    EXPECT_EQ(plain.Text(), "ccc\r\nbb\r\na\r\n");
    EXPECT_FALSE(plain.Sorted());
}

struct LineBreakCase
{
    rtl::TextLineBreakStyle style;
    bool trailing;
    const char* text;
};

class StringListLineBreakTest : public testing::TestWithParam<LineBreakCase>
{
};

TEST_P(StringListLineBreakTest, SavesInStyleAndLoadsBack)
{
    const LineBreakCase& c = GetParam();
    rtl::TStringList list = ListOf({"one", "", "three"});
    list.SetLineBreakStyle(c.style);
    list.SetTrailingLineBreak(c.trailing);
    rtl::TStringStream stream;
    list.SaveToStream(stream);
    EXPECT_EQ(stream.DataString(), c.text);

    rtl::TStringList loaded;
    stream.SetPosition(0);
    loaded.LoadFromStream(stream);
    ASSERT_EQ(loaded.Count(), 3); // a final break adds no empty line
    EXPECT_EQ(loaded[1], "");
    EXPECT_EQ(loaded[2], "three");
}

INSTANTIATE_TEST_SUITE_P(Styles, StringListLineBreakTest,
                         testing::Values(LineBreakCase{rtl::TextLineBreakStyle::CRLF, true, "one\r\n\r\nthree\r\n"},
                                         LineBreakCase{rtl::TextLineBreakStyle::CRLF, false, "one\r\n\r\nthree"},
                                         LineBreakCase{rtl::TextLineBreakStyle::LF, true, "one\n\nthree\n"},
                                         LineBreakCase{rtl::TextLineBreakStyle::LF, false, "one\n\nthree"},
                                         LineBreakCase{rtl::TextLineBreakStyle::CR, true, "one\r\rthree\r"},
                                         LineBreakCase{rtl::TextLineBreakStyle::CR, false, "one\r\rthree"}));

TEST(StringListTest, SetTextSplitsAtEveryBreakKind)
{
    rtl::TStringList list;
    list.SetText("a\r\nb\nc\rd\n\re");
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(list[4], ""); // LF then CR is two breaks
    list.SetText("\r\n");
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], "");
    list.SetText("");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Text(), "");
}

TEST(StringListTest, LoadsFromTheStreamPositionAndSavesToFiles)
{
    rtl::TStringStream stream("skip\nkeep\n");
    stream.SetPosition(5);
    rtl::TStringList list;
    list.LoadFromStream(stream);
    EXPECT_EQ(list.Text(), "keep\r\n");

    const std::filesystem::path path = std::filesystem::temp_directory_path() / "rtl_stringlist_test.txt";
    list.SetLineBreakStyle(rtl::TextLineBreakStyle::LF);
    list.SaveToFile(path.string());
    EXPECT_EQ(std::filesystem::file_size(path), 5u);
    rtl::TStringList back;
    back.LoadFromFile(path.string());
    EXPECT_EQ(back[0], "keep");
    std::filesystem::remove(path);
    EXPECT_THROW(back.LoadFromFile(path.string()), rtl::EFOpenError);
}

TEST(StringListTest, IndexErrorsRaiseListErrors)
{
    rtl::TStringList list = ListOf({"a", "b", "c"});
    EXPECT_THROW(list[3], rtl::EListError);
    EXPECT_THROW(list.Delete(-1), rtl::EListError);
    EXPECT_THROW(list.Move(0, 3), rtl::EListError);
    EXPECT_EQ(list.Count(), 3); // a failed move loses nothing
    list.Move(0, 2);
    EXPECT_EQ(list.Text(), "b\r\nc\r\na\r\n");
    list.AddStrings(list);
    EXPECT_EQ(list.Count(), 6);
}

} // namespace
