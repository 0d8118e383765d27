#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace filesources
{
namespace
{

struct Parsed
{
    std::vector<TArchiveItem> items;
    std::vector<std::string> unmatched;
};

Parsed Parse(TMultiArcItem& archiver, const std::vector<std::string>& lines)
{
    Parsed parsed;
    std::unique_ptr<TMultiArchiveParser> parser = CreateArchiveParser(archiver);
    parser->OnGetArchiveItem = [&parsed](std::unique_ptr<TArchiveItem> item) { parsed.items.push_back(*item); };
    parser->Prepare();
    for (const std::string& line : lines)
        parser->AddLine(line);
    parser->ParseLines();
    if (auto* dynamic = dynamic_cast<TMultiArchiveDynamicParser*>(parser.get()))
        parsed.unmatched = dynamic->UnmatchedLines();
    return parsed;
}

struct Case
{
    const char* title;
    std::vector<std::string> format;
    std::vector<std::string> lines;
    std::string sizeStrip;
    uint32_t formMode;
    // Expected entries: name, unpacked size, packed size.
    std::vector<std::tuple<std::string, int64_t, int64_t>> expected;
};

TEST(MultiArchiveParser, ChoosesTheParserByTheFormatLines)
{
    EXPECT_FALSE(IsDynamicFormat({"nnnnnnnn zzzzzzzz"}));
    EXPECT_FALSE(IsDynamicFormat({"n+"}));
    EXPECT_FALSE(IsDynamicFormat({"* zzzzz"}));
    EXPECT_TRUE(IsDynamicFormat({"n+ z+"}));
    EXPECT_TRUE(IsDynamicFormat({"nnnn", "zzz\\"}));
    for (const char* mark : {"$", "x", "="})
        EXPECT_TRUE(IsDynamicFormat({std::string("nnn") + mark})) << mark;
}

TEST(MultiArchiveParser, EntriesFromTable)
{
    const std::vector<Case> cases = {
        {"static columns",
         {"nnnnnnnn zzzzzzzz"},
         {"a.txt         123", "bbbbbbbbb 45"},
         "",
         0,
         {{"a.txt", 123, -1}, {"bbbbbbbb", 45, -1}}},
        {"static n+ takes the whole line",
         {"n+"},
         {"  name with blanks.txt  "},
         "",
         0,
         {{"name with blanks.txt", -1, -1}}},
        {"a star is one token of any length", {"* zzzzz"}, {"readme.txt 12345"}, "", 0, {{"", 12345, -1}}},
        {"two format lines, incomplete last pair",
         {"nnnnnnnnnn", "zzzzz ppppp"},
         {"first", "  10     4", "second"},
         "",
         0,
         {{"first", 10, 4}}},
        {"size strip characters", {"zzzzzzzzz nnnn"}, {"1,234,567 name"}, ",", 0, {{"name", 1234567, -1}}},
        {"size that does not read", {"zzzz nnnn"}, {"12ab name"}, "", 0, {{"name", -1, -1}}},
        {"negative size", {"zzzz nnnn"}, {"-123 name"}, "", 0, {{"name", -1, -1}}},
        {"unix delimiters become backslashes",
         {"n+"},
         {"dir/sub/file"},
         "",
         kFormModeUnixPath,
         {{"dir\\sub\\file", -1, -1}}},
        {"dynamic name, blanks, size",
         {"n+ $z+"},
         {"file.txt      4711", "other 5"},
         "",
         0,
         {{"file.txt", 4711, -1}, {"other", 5, -1}}},
        {"dynamic continuation joins the next line",
         {"n+\\z+"},
         {"long/name", "99", "next", "7"},
         "",
         0,
         {{"long/name", 99, -1}, {"next", 7, -1}}},
        // "=" takes the digits from the format and none of the line: "z+" stops at the blank, which the
        // format's own blank after the multiplier then skips.
        {"dynamic multipliers", {"z+=1024 p+=2 n+"}, {"3 5 kb.bin"}, "", 0, {{"kb.bin", 3072, 10}}},
        {"dynamic unmatched lines", {"n+ x$z+"}, {"nosize", "good  12", "bad12"}, "", 0, {{"good", 12, -1}}},
        {"dynamic size strip characters", {"z+ n+"}, {"1.234 file"}, ".", 0, {{"file", 1234, -1}}},
    };
    for (const Case& c : cases)
    {
        TMultiArcItem archiver;
        archiver.Format = c.format;
        archiver.SizeStripChars = c.sizeStrip;
        archiver.FormMode = c.formMode;
        const Parsed parsed = Parse(archiver, c.lines);
        ASSERT_EQ(parsed.items.size(), c.expected.size()) << c.title;
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            EXPECT_EQ(parsed.items[i].FileName, std::get<0>(c.expected[i])) << c.title;
            EXPECT_EQ(parsed.items[i].UnpSize, std::get<1>(c.expected[i])) << c.title;
            EXPECT_EQ(parsed.items[i].PackSize, std::get<2>(c.expected[i])) << c.title;
        }
    }
}

TEST(MultiArchiveParser, UnmatchedLinesAreKept)
{
    TMultiArcItem archiver;
    archiver.Format = {"n+ x$z+"};
    const Parsed parsed = Parse(archiver, {"nosize", "good  12", "bad12"});
    EXPECT_EQ(parsed.unmatched, (std::vector<std::string>{"nosize", "bad12"}));
}

TEST(MultiArchiveParser, DatesAndTimes)
{
    struct DateCase
    {
        std::vector<std::string> format;
        std::string line;
        uint16_t year, month, day, hour, minute;
    };
    const std::vector<DateCase> cases = {
        {{"yy-tt-dd hh:mm nnnn"}, "79-01-02 03:04 name", 2079, 1, 2, 3, 4},
        {{"yy-tt-dd hh:mm nnnn"}, "80-12-31 23:59 name", 1980, 12, 31, 23, 59},
        {{"yyy-tt-dd hh:mm nnnn"}, "110-06-15 00:00 name", 110, 6, 15, 0, 0},
        {{"dd TTT yyyy hh:mmH nnnn"}, "05 Mar 2024 01:30p name", 2024, 3, 5, 13, 30},
        {{"dd TTT yyyy hh:mmH nnnn"}, "05 Xyz 2024 12:30a name", 2024, 0, 5, 0, 30},
        {{"dd-TTT-yyyy hh:mmH n+"}, "05-Mar-2024 01:30p name", 2024, 3, 5, 13, 30},
        {{"z+ TTT dd yyyy n+"}, "123 Jun 05 1999 name", 1999, 6, 5, 0, 0},
        {{"yy/tt/dd n+"}, "80/13/01 name", 1980, 13, 1, 0, 0},
    };
    for (const DateCase& c : cases)
    {
        TMultiArcItem archiver;
        archiver.Format = c.format;
        const Parsed parsed = Parse(archiver, {c.line});
        if (c.format[0] == "yy/tt/dd n+")
        {
            // The static parser stores what it reads; a month of 13 is the file entry's to refuse.
            ASSERT_EQ(parsed.items.size(), 1u);
            EXPECT_EQ(parsed.items[0].Month, 13);
            continue;
        }
        ASSERT_EQ(parsed.items.size(), 1u) << c.line;
        const TArchiveItem& item = parsed.items[0];
        EXPECT_EQ(item.FileName, "name") << c.line;
        EXPECT_EQ(item.Year, c.year) << c.line;
        EXPECT_EQ(item.Month, c.month) << c.line;
        EXPECT_EQ(item.Day, c.day) << c.line;
        EXPECT_EQ(item.Hour, c.hour) << c.line;
        EXPECT_EQ(item.Minute, c.minute) << c.line;
    }
}

TEST(MultiArchiveParser, DynamicRefusesFieldsOutOfRange)
{
    TMultiArcItem archiver;
    archiver.Format = {"dd.tt.yyyy hh:mm $n+"};
    const Parsed parsed =
        Parse(archiver, {"32.01.2000 00:00 a", "01.13.2000 00:00 b", "01.01.1900 00:00 c", "01.01.2000 25:00 d",
                         "01.01.2000 00:60 e", "01.01.1901 24:59 f", "31.12.2099 00:00 g", "01.01.2000 00:00 "});
    ASSERT_EQ(parsed.items.size(), 2u);
    EXPECT_EQ(parsed.items[0].FileName, "f");
    EXPECT_EQ(parsed.items[1].FileName, "g");
    EXPECT_EQ(parsed.items[1].Year, 2099);
}

TEST(MultiArchiveParser, LinksAndAttributes)
{
    TMultiArcItem unix;
    unix.Format = {"aaaaaaaaaa n+"};
    unix.FormMode = kFormModeUnixAttributes;
    Parsed parsed = Parse(unix, {"lrwxrwxrwx lnk -> target", "-rw-r--r-- a -> b"});
    ASSERT_EQ(parsed.items.size(), 2u);
    EXPECT_EQ(parsed.items[0].FileName, "lnk");
    EXPECT_EQ(parsed.items[0].FileLink, "target");
    EXPECT_EQ(parsed.items[0].Attributes & 0xF000u, 0xA000u);
    EXPECT_EQ(parsed.items[0].Attributes & 0777u, 0777u);
    // Not a link: the arrow is part of the name.
    EXPECT_EQ(parsed.items[1].FileName, "a -> b");
    EXPECT_EQ(parsed.items[1].Attributes, 0644u);

    TMultiArcItem windows;
    windows.Format = {"aaaaa n+"};
    windows.FormMode = kFormModeWindowsAttributes;
    parsed = Parse(windows, {"..HR. hidden", "D.... folder"});
    ASSERT_EQ(parsed.items.size(), 2u);
    EXPECT_EQ(parsed.items[0].Attributes, 0x2u | 0x1u);
    EXPECT_EQ(parsed.items[1].Attributes, 0x10u);
}

TEST(MultiArchiveParser, ExtensionColumnJoinsTheName)
{
    TMultiArcItem archiver;
    archiver.Format = {"nnnnnnnn eee zzzz"};
    const Parsed parsed = Parse(archiver, {"README   TXT   12"});
    ASSERT_EQ(parsed.items.size(), 1u);
    EXPECT_EQ(parsed.items[0].FileName, "README.TXT");
    EXPECT_EQ(parsed.items[0].UnpSize, 12);
}

TEST(OutputLineSplitter, EndMarksAndPieces)
{
    const auto split = [](const std::vector<std::string>& pieces)
    {
        TOutputLineSplitter splitter;
        std::vector<std::string> lines;
        std::string line;
        for (const std::string& piece : pieces)
        {
            splitter.Append(piece);
            while (splitter.NextLine(line))
                lines.push_back(line);
        }
        lines.push_back("|" + splitter.TakeRemainder());
        return lines;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(split({"a\r\nb\rc\nd"}), (Lines{"a", "b", "c", "|d"}));
    // A CR LF split between two reads is one end mark; CR CR is two.
    EXPECT_EQ(split({"a\r", "\nb\r", "\r", "c"}), (Lines{"a", "b", "", "|c"}));
    EXPECT_EQ(split({"\n\n"}), (Lines{"", "", "|"}));
    EXPECT_EQ(split({"Code:"}), (Lines{"|Code:"}));
}

TEST(OutputLineSplitter, EndlessLineIsCut)
{
    TOutputLineSplitter splitter;
    const std::string chunk(3000, 'x');
    std::string line;
    size_t lines = 0;
    size_t total = 0;
    for (; total < 3 * TOutputLineSplitter::kMaxOutputLine; total += chunk.size())
    {
        splitter.Append(chunk);
        while (splitter.NextLine(line))
        {
            EXPECT_EQ(line.size(), TOutputLineSplitter::kMaxOutputLine);
            ++lines;
        }
        ASSERT_LT(splitter.Remainder().size(), TOutputLineSplitter::kMaxOutputLine);
    }
    EXPECT_EQ(lines, total / TOutputLineSplitter::kMaxOutputLine);
}

} // namespace
} // namespace filesources
