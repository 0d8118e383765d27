/*
 * Checks the byte image that BuildSearchPluginRecord makes from a search template for a plug-in,
 * and the repair of texts a plug-in reports back. Build runs the conversion over a record already
 * filled with a non-zero pattern, so bytes the builder fails to write show up. The tests then read
 * the result either at raw offsets, which pins the layout, or by field through Text, which also
 * demands a terminating zero. A text too long for its field is cut, except the start path, for
 * which the whole build fails with an error.
 */
#include "tools/search/SearchPluginRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace search
{
namespace
{

using filesources::TRsxSearchRecord;

// A field's text up to its terminating zero, which must lie inside the field.
template <size_t N> std::string Text(const char (&field)[N])
{
    // The search stops at the field's end, so an unterminated field gives a test failure and an
    // empty string instead of a read into the next field.
    const bool terminated = std::memchr(field, 0, N) != nullptr;
    EXPECT_TRUE(terminated) << "no terminating zero";
    return terminated ? std::string(field) : std::string();
}

// A failed build is reported with its error text but doesn't end the test; the record is returned
// all the same.
TRsxSearchRecord Build(const TSearchTemplateRec& record)
{
    TRsxSearchRecord built;
    // Without this fill, a padding byte that happens to be zero would pass the zero checks even if
    // the builder never wrote it.
    std::memset(&built, 0x5A, sizeof built);
    std::string error;
    EXPECT_TRUE(BuildSearchPluginRecord(record, built, error)) << error;
    return built;
}

TEST(SearchPluginRecord, FieldsLieWhereThePlugInReadsThem)
{
    TSearchTemplateRec record;
    record.StartPath = "C:\\Data\\";
    record.FilesMasks = "*.txt";
    record.AttributesPattern = "d-";
    record.CaseSensitive = true;
    record.IsDateTo = true;
    record.DateTimeTo = 45000.25;
    record.IsFileSizeFrom = true;
    record.FileSizeFrom = 10;
    record.IsFileSizeTo = true;
    record.FileSizeTo = 3;
    record.FileSizeUnit = 1; // kilobytes
    record.IsFindText = true;
    record.FindText = "needle";
    record.IsReplaceText = true;
    record.ReplaceText = "pin";
    record.NotContainingText = true;
    // Criteria the record has no room for stay out of it.
    record.IsNotOlderThan = true;
    record.NotOlderThan = 5;
    record.RegExp = true;
    record.Duplicates = true;
    const TRsxSearchRecord built = Build(record);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&built);
    const auto at = [bytes](size_t offset) { return reinterpret_cast<const char*>(bytes + offset); };
    EXPECT_STREQ(at(0), "C:\\Data\\");
    EXPECT_STREQ(at(1024), "*.txt");
    int32_t attributes = 0;
    // Copied out rather than read through a cast pointer, which the aliasing rules of C++ don't
    // allow for a byte address.
    std::memcpy(&attributes, bytes + 2048, 4);
    EXPECT_EQ(attributes, 511);
    EXPECT_STREQ(at(2052), "d-");
    EXPECT_EQ(bytes[2180], 1);
    EXPECT_EQ(bytes[2181], 0);
    EXPECT_EQ(bytes[2182], 1);
    double dateTo = 0;
    std::memcpy(&dateTo, bytes + 2200, 8);
    EXPECT_EQ(dateTo, 45000.25);
    EXPECT_EQ(bytes[2208], 1);
    EXPECT_EQ(bytes[2209], 1);
    // The record carries no unit: 10 KiB reaches the plug-in as bytes.
    int64_t from = 0, to = 0;
    std::memcpy(&from, bytes + 2216, 8);
    std::memcpy(&to, bytes + 2224, 8);
    EXPECT_EQ(from, 10240);
    // 3 * 1024. This upper bound lies below the lower one of 10240, and both still arrive, each
    // converted by itself.
    EXPECT_EQ(to, 3072);
    EXPECT_EQ(bytes[2232], 1);
    EXPECT_STREQ(at(2233), "needle");
    EXPECT_EQ(bytes[3257], 1);
    EXPECT_STREQ(at(3258), "pin");
    EXPECT_EQ(bytes[4282], 1);
    // Gaps and unused tails must be zero: 2210 and 2215 lie between the flag at 2209 and the
    // number at 2216, 4283 and 4287 follow the last flag, and 1030 comes right after the zero that
    // ends "*.txt".
    for (size_t offset : {2185u, 2191u, 2210u, 2215u, 4283u, 4287u, 1023u, 1024u + 6})
        EXPECT_EQ(bytes[offset], 0) << offset;
}

TEST(SearchPluginRecord, TextsAreCutAtWholeCharacters)
{
    // A mask that fills the field with its opening "*" loses the closing one.
    TSearchTemplateRec partial;
    // The opening "*" and 1022 letters make 1023 bytes, which with the zero fill the 1024-byte
    // field. With 1021 letters both stars fit.
    partial.FilesMasks = std::string(1022, 'm');
    partial.IsPartialNameSearch = true;
    const TRsxSearchRecord full = Build(partial);
    EXPECT_EQ(Text(full.fileMask), "*" + std::string(1022, 'm'));
    partial.FilesMasks = std::string(1021, 'm');
    const TRsxSearchRecord fits = Build(partial);
    EXPECT_EQ(Text(fits.fileMask), "*" + std::string(1021, 'm') + "*");

    // "ß" is two bytes: one that would straddle the field's last byte goes whole.
    const std::string kSharpS = "ß";
    TSearchTemplateRec text;
    // 1022 + 2 bytes is one more than the 1023 that fit, so the letter is dropped; 1021 + 2 fits
    // exactly. The attribute field holds 127 bytes and its zero, so 126 + 2 is too long again.
    text.FindText = std::string(1022, 'x') + kSharpS;
    text.ReplaceText = std::string(1021, 'y') + kSharpS;
    text.AttributesPattern = std::string(126, 'a') + kSharpS;
    const TRsxSearchRecord built = Build(text);
    EXPECT_EQ(Text(built.findText), std::string(1022, 'x'));
    EXPECT_EQ(Text(built.replaceText), std::string(1021, 'y') + kSharpS);
    EXPECT_EQ(Text(built.attribStr), std::string(126, 'a'));

    // Bytes that are no UTF-8 reach the plug-in as U+FFFD.
    TSearchTemplateRec invalid;
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape.
    invalid.FilesMasks = "a\xff"
                         "b";
    const TRsxSearchRecord replaced = Build(invalid);
    EXPECT_EQ(Text(replaced.fileMask), "a\xEF\xBF\xBD"
                                       "b");
}

TEST(SearchPluginRecord, AStartPathThatDoesNotFitIsRefused)
{
    TSearchTemplateRec record;
    // 3 + 1020 bytes fill the field up to its zero; the "q" added below is the first byte too
    // many.
    record.StartPath = "C:\\" + std::string(1020, 'p');
    TRsxSearchRecord built;
    std::string error;
    EXPECT_TRUE(BuildSearchPluginRecord(record, built, error));
    record.StartPath += "q";
    EXPECT_FALSE(BuildSearchPluginRecord(record, built, error));
    EXPECT_NE(error.find("start path"), std::string::npos) << error;
}

TEST(SearchPluginRecord, ReportedTextsAreValidUtf8)
{
    EXPECT_EQ(PluginReportedText(nullptr), "");
    EXPECT_EQ(PluginReportedText("C:\\Ω.txt"), "C:\\Ω.txt");
    // 0xC3 opens a two-byte character, but the dot can't continue it: the lone byte is replaced
    // and the dot stays.
    EXPECT_EQ(PluginReportedText("C:\\\xC3.txt"), "C:\\\xEF\xBF\xBD.txt");
}

} // namespace
} // namespace search
