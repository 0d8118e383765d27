/*
 * Checks the plain text drawn from office documents kept as test data, both sound and damaged. The
 * table goes through LoadFromOffice, which serves the different document kinds; other tests call
 * the docx or xlsx reader directly. In the spreadsheet results a sheet's name comes first and \x1A
 * stands before each cell. The limit tests load inside a LargestAllocation scope, so they need the
 * replaced operator new linked into the program.
 */
#include "TestData.h"
#include "platform/rtl/FormatSettings.h"
#include "viewer/AllocationHook.h"
#include "viewer/OfficeXml.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace viewer
{
namespace
{

using testing_support::TestDataPath;

std::string Data(const char* name)
{
    return TestDataPath(std::string("viewer/") + name);
}

struct DocumentCase
{
    const char* file;
    bool result;
    const char* text;
};

class OfficeXmlTest : public testing::TestWithParam<DocumentCase>
{
};

TEST_P(OfficeXmlTest, GivesTheDocumentsText)
{
    const DocumentCase& c = GetParam();
    // Starts with text in it on purpose: the failing cases expect an empty string, so the loader
    // has to clear it, and the others show that it replaces and doesn't append.
    std::string text = "left over";
    EXPECT_EQ(LoadFromOffice(Data(c.file), text), c.result) << c.file;
    EXPECT_EQ(text, c.text) << c.file;
}

// The literals are split after some \x1A because a hex escape takes in as many hex digits as
// follow: "\x1A" joined to "a" or "3.50" would be read as one longer escape. A damaged part inside
// a readable package still gives true with the remaining text, whereas a package that is refused
// gives false and no text.
INSTANTIATE_TEST_SUITE_P(
    Documents, OfficeXmlTest,
    testing::Values(DocumentCase{"hello.docx", true, "\r\n\r\nHello"},
                    DocumentCase{"HELLO-CAPS.DOCX", true, "\r\n\r\nHello"},
                    // Headers first (header10 is never read), then the body with its tabs and breaks, then footers.
                    DocumentCase{"parts.docx", true, "\r\n\r\nTop\r\n\r\nA\tB \r\nC\r\n\r\n\r\nx & y\r\n\r\nBottom"},
                    DocumentCase{"descriptor.docx", true, "\r\n\r\nStreamed"},
                    DocumentCase{"zip64.docx", true, "\r\n\r\nLarge"},
                    // A damaged body loses only itself; too deep a body likewise.
                    DocumentCase{"badxml.docx", true, "\r\n\r\nHead"}, DocumentCase{"deep.docx", true, "\r\n\r\nHead"},
                    DocumentCase{"bomb.docx", false, ""}, DocumentCase{"underdeclared.docx", false, ""},
                    DocumentCase{"overdeclared.docx", false, ""}, DocumentCase{"truncated.docx", false, ""},
                    DocumentCase{"notzip.docx", false, ""}, DocumentCase{"missing.docx", false, ""},
                    DocumentCase{"data.xlsx", true,
                                 "Data\r\n\x1A"
                                 "a\x1A"
                                 "1\r\n"},
                    DocumentCase{"numbers.xlsx", true,
                                 "Numbers\r\n\x1A"
                                 "3.50\x1A"
                                 "1/1/2024\x1A"
                                 "2.50\x1A"
                                 "3.5\x1A"
                                 "2024-01-01 18:00\x1A"
                                 "n/a\r\n"
                                 "\x1A\x1A\x1A\r\n"
                                 "Texts\r\n\x1Asecond\x1A\x1Ainline\x1A"
                                 "formula\r\n"},
                    // An id far above what spreadsheets use is ignored: the value shows as it is.
                    DocumentCase{"hugeid.xlsx", true,
                                 "Ids\r\n\x1A"
                                 "3.5\r\n"},
                    // The "x:" prefix is read too; where both forms of a child stand, the plain one counts.
                    DocumentCase{"prefixed.xlsx", true,
                                 "Right\r\n\x1Ax\x1A"
                                 "2\r\n"},
                    DocumentCase{"text.odt", true, "Title\r\nOne two\tthree\r\nfour span\r\nEnd\r\n"},
                    DocumentCase{"table.ods", true, "x\r\ny\r\n"}));

TEST(OfficeXmlSettingsTest, NumbersUseTheProgramsSeparators)
{
    // LoadFromXlsx takes no settings and uses the program-wide defaults. They are copied here and
    // put back right after the load, before the checks, so that other tests see them unchanged.
    const rtl::TFormatSettings saved = rtl::DefaultFormatSettings();
    rtl::TFormatSettings settings = saved;
    settings.decimalSeparator = ',';
    settings.dateSeparator = '.';
    rtl::SetDefaultFormatSettings(settings);
    std::string text;
    const bool loaded = LoadFromXlsx(Data("numbers.xlsx"), text);
    rtl::SetDefaultFormatSettings(saved);
    EXPECT_TRUE(loaded);
    // Compares up to the row of blank cells. The first number and the date follow the new
    // separators, while 2.50 and 3.5 keep their points.
    EXPECT_EQ(text.substr(0, text.find("\r\n\x1A\x1A")), "Numbers\r\n\x1A"
                                                         "3,50\x1A"
                                                         "1.1.2024\x1A"
                                                         "2.50\x1A"
                                                         "3.5\x1A"
                                                         "2024-01-01 18:00\x1A"
                                                         "n/a");
}

// A shared string of 1 MiB in a hundred cells would make 100 MiB of text.
TEST(OfficeXmlLimitsTest, TextStopsAtItsLimit)
{
    std::string text;
    viewer_test::LargestAllocation largest;
    EXPECT_TRUE(LoadFromXlsx(Data("repeated.xlsx"), text));
    // Reaching the limit is not a failure: the load returns true and the text is cut at exactly
    // this size.
    EXPECT_EQ(text.size(), kMaxOfficeTextSize);
    EXPECT_EQ(text.substr(0, 6), "Big\r\n\x1A");
    // A string that grows may double its capacity, so twice the limit is allowed, plus one byte
    // for the terminator.
    EXPECT_LE(largest.Bytes(), 2 * kMaxOfficeTextSize + 1);
}

TEST(OfficeXmlLimitsTest, ABombGivesFalseWithoutAllocatingItsSize)
{
    std::string text;
    viewer_test::LargestAllocation largest;
    EXPECT_FALSE(LoadFromDocx(Data("bomb.docx"), text));
    // Strictly less: not even one buffer of the full size allowed for an entry may be requested on
    // the way to the refusal.
    EXPECT_LT(largest.Bytes(), kMaxZipEntrySize);
}

// The content search hands in whatever names the disk has.
TEST(OfficeXmlFileNameTest, OpensFilesByUtf8Name)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ravlen-office-name-test";
    std::filesystem::create_directories(folder);
    // Building the path from a u8 literal converts from UTF-8 whatever the system's code page is.
    // u8string gives char8_t, so the bytes are copied one by one into the std::string that the
    // loader takes.
    const std::filesystem::path file = folder / std::filesystem::path(u8"Отчёт 報告.docx");
    std::filesystem::copy_file(Data("hello.docx"), file, std::filesystem::copy_options::overwrite_existing);
    const std::u8string name = file.u8string();
    std::string text;
    const bool loaded = LoadFromOffice(std::string(name.begin(), name.end()), text);
    // Cleans up before the checks. Windows doesn't delete a file that is open without delete
    // sharing, and this overload throws on errors, so a loader that kept such a handle would fail
    // the test here.
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(text, "\r\n\r\nHello");
}

TEST(OfficeXmlMaskTest, NamesTheFourExtensions)
{
    EXPECT_TRUE(OfficeMask().Matches("report.docx"));
    EXPECT_TRUE(OfficeMask().Matches("Sheet.XLSX"));
    EXPECT_TRUE(OfficeMask().Matches("a.odt"));
    EXPECT_TRUE(OfficeMask().Matches("a.ods"));
    // The extension has to match in full: .doc is not taken for the start of .docx, though upper
    // and lower case are alike.
    EXPECT_FALSE(OfficeMask().Matches("a.doc"));
    EXPECT_FALSE(OfficeMask().Matches("a.odp"));
}

} // namespace
} // namespace viewer
