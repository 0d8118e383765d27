/*
 * Checks how a list of search templates finds its entries by name, writes them as XML and reads
 * them back, and how a template judges files. Round trips go through Saved, which writes a list
 * into a fresh config, and Load, which parses a text and hands its root to the list; Document
 * wraps hand-written Template elements for Load. The fixture fixes the local clock, because
 * loading and relative ages both ask it for the present moment. The last tests use a template as a
 * file mask, through a small stand-alone file info, and from two threads at once.
 */
#include "SearchTestFiles.h"
#include "foundation/DebugLog.h"
#include "foundation/LocalClock.h"
#include "foundation/XmlConfig.h"
#include "platform/rtl/StringList.h"
#include "tools/search/ContentPlugins.h"
#include "tools/search/SearchTemplate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{

using namespace search;
using namespace search::test;

std::unique_ptr<TSearchTemplate> Named(const std::string& name, const TSearchTemplateRec& record = {})
{
    auto result = std::make_unique<TSearchTemplate>();
    result->SetTemplateName(name);
    result->SetSearchRecord(record);
    return result;
}

// The values differ from what a missing key reads as, so a key lost in saving or loading changes
// the record. That is why ContentPluginCombine is false here: its default is true.
TSearchTemplateRec EveryFieldSet()
{
    TSearchTemplateRec r;
    r.StartPath = "C:\\Work;D:\\Backup";
    r.ExcludeDirectories = "tmp;.git";
    r.FilesMasks = "*.cpp;*.h";
    r.ExcludeFiles = "*_old.*";
    r.SearchDepth = 3;
    r.RegExp = true;
    r.IsPartialNameSearch = true;
    r.FollowSymLinks = true;
    r.AttributesPattern = "!h+|s-";
    r.FindInArchives = true;
    r.IsDateFrom = r.IsDateTo = r.IsTimeFrom = r.IsTimeTo = true;
    // Dates count in days, so 0.123 / 86400 adds 123 milliseconds, which the stored form must
    // keep.
    r.DateTimeFrom = At(2024, 3, 5, 15, 1, 2) + 0.123 / 86400;
    r.DateTimeTo = At(2025, 1, 2, 3, 4, 5);
    r.IsNotOlderThan = true;
    r.NotOlderThan = 17;
    r.NotOlderThanUnit = 5;
    r.IsFileSizeFrom = r.IsFileSizeTo = true;
    r.FileSizeFrom = 12;
    // Too large for 32 bits, as is the -5000000000 among the conditions below.
    r.FileSizeTo = 9000000000;
    r.FileSizeUnit = 2;
    r.IsFindText = true;
    // Markup characters, quotes and non-ASCII letters must come back unchanged from the XML.
    r.FindText = "needle <&> \"quoted\" ünïcode";
    r.IsReplaceText = true;
    // Spaces at both ends, a CR LF and a tab are what an XML reader may trim or normalise when
    // they are written unescaped.
    r.ReplaceText = "  two\r\nlines\t ";
    r.HexValue = r.CaseSensitive = r.NotContainingText = r.TextRegExp = r.OfficeXML = true;
    r.TextEncoding = "UTF-8|UTF-16LE";
    r.Duplicates = r.DuplicateName = r.DuplicateSize = r.DuplicateHash = r.DuplicateContent = true;
    r.SearchPlugin = "Everything (indexed search)";
    r.ContentPlugin = true;
    r.ContentPluginCombine = false;
    // The conditions cover integers, a floating number, dates and times, a boolean and texts. 1.0
    // / 3 has no finite decimal form, so it comes back equal only if enough digits are written.
    r.ContentPlugins = {
        {"exif", "Width", "", ft_numeric_32, poMore, int64_t{1024}},
        {"exif", "Size", "MB", ft_numeric_64, poLessEqual, int64_t{-5000000000}},
        {"audio", "Gain", "dB", ft_numeric_floating, poLess, 1.0 / 3},
        {"exif", "Taken", "", ft_datetime, poEqualCase, At(2023, 12, 24, 18, 30)},
        {"exif", "Day", "", ft_date, poMore, rtl::EncodeDate(2020, 2, 29)},
        {"exif", "Time", "", ft_time, poLess, rtl::EncodeTime(13, 14, 15, 0)},
        {"exif", "Flash", "", ft_boolean, poEqualCase, false},
        {"exif", "Mode", "", ft_multiplechoice, poNotEqualCase, std::string("Portrait")},
        {"doc", "Title", "", ft_stringw, poRegExpr, std::string("^Q[1-4] report$")},
        {"doc", "Body", "", ft_fulltextw, poNotContains, std::string("draft")},
    };
    return r;
}

std::string Saved(const TSearchTemplateList& list)
{
    foundation::TXmlConfig config;
    list.SaveToXml(config, config.GetRootNode());
    return config.SaveToString();
}

// Replaces the content of the list: templates it held before are gone afterwards, even if the text
// brings none.
void Load(TSearchTemplateList& list, std::string_view text)
{
    foundation::TXmlConfig config;
    config.LoadFromString(text);
    list.LoadFromXml(config, config.GetRootNode());
}

std::string Document(std::string_view templates)
{
    return "<?xml version=\"1.0\"?><ravlen><SearchTemplates>" + std::string(templates) + "</SearchTemplates></ravlen>";
}

// The clock is installed as a plain function, so its answer lives in a variable that SetUp can
// set.
rtl::TDateTime s_now = 0;
rtl::TDateTime FixedClock()
{
    return s_now;
}

class SearchTemplateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_now = At(2024, 6, 1, 12);
        foundation::SetLocalClock(&FixedClock);
    }
    // Also removes the per-thread clock that one test installs in place of the fixed one.
    void TearDown() override { foundation::SetLocalClock(nullptr); }

    TSearchTemplateList list;
};

TEST_F(SearchTemplateTest, TemplateByNameIgnoresAsciiCaseAndTheMarker)
{
    // A template with an empty name is allowed, and the marker alone finds it.
    list.Add(Named(""));
    list.Add(Named("docs"));
    list.Add(Named("DOCS"));
    list.Add(Named("Ärger"));
    EXPECT_EQ(list.TemplateByName(">"), list.GetTemplate(0));
    // "docs" and "DOCS" are equal without regard to case; the first in list order wins, with the
    // marker and without it.
    EXPECT_EQ(list.TemplateByName(">Docs"), list.GetTemplate(1));
    EXPECT_EQ(list.TemplateByName("Docs"), list.GetTemplate(1));
    EXPECT_EQ(list.TemplateByName(">Ärger"), list.GetTemplate(3));
    // Case is ignored for ASCII letters alone, so "ä" doesn't match "Ä".
    EXPECT_EQ(list.TemplateByName("ärger"), nullptr);
    // One marker is taken off, no more: this looks for a template named ">docs".
    EXPECT_EQ(list.TemplateByName(">>docs"), nullptr);
    EXPECT_TRUE(IsMaskSearchTemplate(">"));
    EXPECT_FALSE(IsMaskSearchTemplate(""));
    EXPECT_FALSE(IsMaskSearchTemplate("*.txt>"));
    rtl::TStringList names;
    // The entry must be gone after the load: four names are expected, not five.
    names.Add("stale");
    list.LoadToStringList(names);
    EXPECT_EQ(names.Count(), 4);
    EXPECT_EQ(names[1], "docs");
    // Deleting "docs" moves "DOCS" from index 2 to 1, where the same name now finds it.
    list.DeleteTemplate(1);
    EXPECT_EQ(list.TemplateByName("docs"), list.GetTemplate(1));
    // Three templates are left, so 2 is the last valid index. The refused call must leave the list
    // as it was.
    EXPECT_THROW(list.DeleteTemplate(3), std::out_of_range);
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(SearchTemplateTest, EveryFieldSurvivesSaveAndLoad)
{
    list.Add(Named("All of it", EveryFieldSet()));
    list.Add(Named("Plain"));
    const std::string first = Saved(list);
    TSearchTemplateList again;
    Load(again, first);
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.GetTemplate(0)->GetTemplateName(), "All of it");
    EXPECT_EQ(again.GetTemplate(0)->SearchRecord(), EveryFieldSet());
    // Saving what was loaded must give the same text, so repeated loading and saving doesn't make
    // the file drift.
    EXPECT_EQ(Saved(again), first);
}

TEST_F(SearchTemplateTest, MissingKeysReadAsTheirDefaults)
{
    // The three templates leave out different keys. A sibling element with another name is skipped
    // without ending the read, so the count below is three.
    Load(list, Document("<Template><Name>bare</Name><IsDateTo>True</IsDateTo></Template>"
                        "<Other><Name>skipped</Name></Other>"
                        "<Template><IsNotOlderThan>True</IsNotOlderThan><NotOlderThan>2.9</NotOlderThan>"
                        "<IsFileSizeTo>True</IsFileSizeTo><TextEncoding>UCS-2LE</TextEncoding></Template>"
                        "<Template><IsNotOlderThan>True</IsNotOlderThan><NotOlderThan>-2.9</NotOlderThan>"
                        "<TextEncoding>UTF-8BOM|UCS-2BE</TextEncoding>"
                        "<Duplicates Enabled=\"True\"><Size>True</Size></Duplicates>"
                        "<ContentPlugins Enabled=\"True\"><Plugin><Name>x</Name><Value>abc</Value></Plugin>"
                        "</ContentPlugins></Template>"));
    ASSERT_EQ(list.Count(), 3);
    const TSearchTemplateRec& bare = list.GetTemplate(0)->SearchRecord();
    EXPECT_EQ(bare.FilesMasks, "*");
    EXPECT_EQ(bare.SearchDepth, -1);
    // The bound of a date without its element is the moment of loading.
    EXPECT_EQ(bare.DateTimeTo, s_now);
    // An absent group element means that the condition is off.
    EXPECT_FALSE(bare.Duplicates);
    EXPECT_FALSE(bare.ContentPlugin);
    const TSearchTemplateRec& second = list.GetTemplate(1)->SearchRecord();
    // A fraction is cut towards zero, not rounded or floored: 2.9 gives 2, and -2.9 further down
    // gives -2.
    EXPECT_EQ(second.NotOlderThan, 2);
    // An upper limit that is switched on without a value reads as the largest size; 0 would refuse
    // every file with content.
    EXPECT_EQ(second.FileSizeTo, kMaxFileSize);
    EXPECT_EQ(second.TextEncoding, "UTF-16LE");
    const TSearchTemplateRec& third = list.GetTemplate(2)->SearchRecord();
    EXPECT_EQ(third.NotOlderThan, -2);
    // Only a whole text is an old name.
    EXPECT_EQ(third.TextEncoding, "UTF-8BOM|UCS-2BE");
    EXPECT_TRUE(third.Duplicates && third.DuplicateSize && !third.DuplicateName);
    // Combine is missing from the element, and the default is true.
    EXPECT_TRUE(third.ContentPluginCombine);
    ASSERT_EQ(third.ContentPlugins.size(), 1u);
    // A condition with just a name and a value is a text compared for equality.
    EXPECT_EQ(third.ContentPlugins[0], (TPluginSearchRec{"x", "", "", ft_string, poEqualCase, std::string("abc")}));

    // An empty list element and a missing one must both leave the list empty; the second case
    // starts from a list with an entry, to show that it is dropped.
    Load(list, "<?xml version=\"1.0\"?><ravlen><SearchTemplates/></ravlen>");
    EXPECT_EQ(list.Count(), 0);
    list.Add(Named("stale"));
    Load(list, "<?xml version=\"1.0\"?><ravlen/>");
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(SearchTemplateTest, DisabledConditionsAreNotStored)
{
    TSearchTemplateRec record = EveryFieldSet();
    // The ten conditions remain in the record; switching them off must be enough to keep them out
    // of the XML.
    record.ContentPlugin = false;
    list.Add(Named("off", record));
    TSearchTemplateList again;
    Load(again, Saved(list));
    EXPECT_TRUE(again.GetTemplate(0)->SearchRecord().ContentPlugins.empty());
    EXPECT_EQ(Saved(list).find("<Plugin>"), std::string::npos);
}

TEST_F(SearchTemplateTest, ValuesOutOfRangeReadAsDefaultsAndAreLogged)
{
    // The logger writes to a file of its own for this load, which is read back below to see which
    // entries were reported.
    const std::filesystem::path log = std::filesystem::temp_directory_path() / "ravlen-search-templates-test.log";
    // Lines left by an interrupted run could otherwise be counted with those of this one.
    std::filesystem::remove(log);
    foundation::TRVLogger::Instance().SetFileName(log.string());
    Load(list, Document("<Template><Name>damaged</Name><SearchDepth>-2</SearchDepth>"
                        "<IsNotOlderThan>True</IsNotOlderThan><NotOlderThan>1e300</NotOlderThan>"
                        "<NotOlderThanUnit>7</NotOlderThanUnit><FileSizeUnit>-1</FileSizeUnit>"
                        "<IsDateFrom>True</IsDateFrom><DateTimeFrom>nan</DateTimeFrom>"
                        "<IsFileSizeFrom>True</IsFileSizeFrom><FileSizeFrom>12x</FileSizeFrom>"
                        "<ContentPlugins Enabled=\"True\" Combine=\"False\">"
                        "<Plugin><Name>a</Name><FieldType>13</FieldType><Compare>14</Compare></Plugin>"
                        "<Plugin><Name>b</Name><FieldType>1</FieldType><Value>many</Value></Plugin>"
                        "<Plugin><Name>c</Name><FieldType>3</FieldType><Value>2,5</Value></Plugin>"
                        "</ContentPlugins></Template>"
                        "<Template><Name>fine</Name><SearchDepth>0</SearchDepth></Template>"));
    foundation::TRVLogger::Instance().SetFileName("");
    ASSERT_EQ(list.Count(), 2);
    const TSearchTemplateRec& r = list.GetTemplate(0)->SearchRecord();
    // -1 is the lowest depth accepted, so -2 falls back to it. The 0 of the second template is
    // valid and must be kept.
    EXPECT_EQ(r.SearchDepth, -1);
    // 1e300 is a proper number but fits no integer, so it gives 0 instead of being cut like 2.9.
    EXPECT_EQ(r.NotOlderThan, 0);
    EXPECT_EQ(r.NotOlderThanUnit, 0);
    EXPECT_EQ(r.FileSizeUnit, 0);
    // An unusable date reads as 0, unlike a missing one, which takes the moment of loading.
    EXPECT_EQ(r.DateTimeFrom, 0);
    // The digits before the "x" are not used: a text that is no number as a whole counts as
    // damaged.
    EXPECT_EQ(r.FileSizeFrom, 0);
    EXPECT_FALSE(r.ContentPluginCombine);
    ASSERT_EQ(r.ContentPlugins.size(), 3u);
    EXPECT_EQ(r.ContentPlugins[0].FieldType, ft_string);
    EXPECT_EQ(r.ContentPlugins[0].Compare, poEqualCase);
    // A value that doesn't fit its numeric type is left empty, but the condition itself stays in
    // the list.
    EXPECT_EQ(r.ContentPlugins[1].Value, TVariant());
    // A comma is accepted as the decimal separator. It isn't logged either: the expected lines
    // hold a single Value entry, the one for "many".
    EXPECT_EQ(r.ContentPlugins[2].Value, TVariant(2.5));
    EXPECT_EQ(list.GetTemplate(1)->SearchRecord().SearchDepth, 0);

    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // Windows doesn't delete a file that this stream still holds open.
    in.close();
    std::filesystem::remove(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        if (const size_t at = line.find("Invalid entry in configuration: "); at != std::string::npos)
        {
            // 32 is the length of the phrase searched for, its final space included; what follows
            // is the path of the entry.
            line = line.substr(at + 32);
            // A CR left over from the line end would make the path differ from the expected one.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
    // The comparison includes the order, which is that of the reader and not of the document:
    // DateTimeFrom is reported before NotOlderThan although it stands after it in the text. The
    // paths carry no index, so equal elements of different conditions look the same.
    const std::vector<std::string> expected = {
        "SearchTemplates/Template/SearchDepth",
        "SearchTemplates/Template/DateTimeFrom",
        "SearchTemplates/Template/NotOlderThan",
        "SearchTemplates/Template/NotOlderThanUnit",
        "SearchTemplates/Template/FileSizeFrom",
        "SearchTemplates/Template/FileSizeUnit",
        "SearchTemplates/Template/ContentPlugins/Plugin/FieldType",
        "SearchTemplates/Template/ContentPlugins/Plugin/Compare",
        "SearchTemplates/Template/ContentPlugins/Plugin/Value",
    };
    EXPECT_EQ(lines, expected);
}

// What the colouring and the panels hand over: the file-model entry when there is one, else the name.
class TInfo final : public config::IFileInfo
{
public:
    TInfo(std::string name, bool directory, const filesources::TFile* file = nullptr)
        : m_name(std::move(name))
        , m_directory(directory)
        , m_file(file)
    {
    }
    std::string GetName() const override { return m_name; }
    std::string GetExtension() const override { return {}; }
    bool IsDirectory() const override { return m_directory; }
    bool IsLinkToDirectory() const override { return false; }
    // Offers no attribute text, so a template has to judge by the directory flag or the file
    // entry.
    bool GetAttributesText(std::string&) const override { return false; }
    const filesources::TFile* GetFile() const override { return m_file; }

private:
    std::string m_name;
    bool m_directory;
    // Not owned: the file must outlive the info. Null means that there is just a name and the
    // directory flag.
    const filesources::TFile* m_file;
};

TEST_F(SearchTemplateTest, AsAMaskTheTemplateTestsTheFileBehindTheInfo)
{
    TSearchTemplateRec record;
    record.FilesMasks = "*.log";
    record.AttributesPattern = "d-";
    record.IsFileSizeTo = true;
    record.FileSizeTo = 100;
    list.Add(Named("Logs", record));
    const config::ISearchTemplate* logs = list.TemplateByName(">logs");
    ASSERT_NE(logs, nullptr);
    // Without a file entry the size is unknown, and the limit of 100 doesn't refuse the name.
    EXPECT_TRUE(logs->CheckFile(TInfo("x.log", false)));
    // The same name is refused as a directory, which "d-" excludes.
    EXPECT_FALSE(logs->CheckFile(TInfo("x.log", true)));
    EXPECT_FALSE(logs->CheckFile(TInfo("x.txt", false)));
    const auto big = MakeFile({.name = "big.log", .size = 101, .attributes = 0x20});
    // 101 is over the limit, while the 100 checked below passes: the bound is inclusive, and the
    // default unit is the byte.
    EXPECT_FALSE(logs->CheckFile(TInfo("big.log", false, big.get())));
    // The clone must bring the criteria along and work through the mask interface by itself.
    const std::unique_ptr<config::ISearchTemplate> copy = logs->Clone();
    const auto small = MakeFile({.name = "small.log", .size = 100, .attributes = 0x20});
    EXPECT_TRUE(copy->CheckFile(TInfo("small.log", false, small.get())));
}

// File-list workers share one template: each call's range of a relative age ends at its own now.
thread_local rtl::TDateTime t_now = 0;
// A new thread starts with its own t_now at 0, so each has to set it before its first check.
rtl::TDateTime ThreadClock()
{
    return t_now;
}

TEST_F(SearchTemplateTest, NotOlderThanEndsAtEachCallsOwnNow)
{
    TSearchTemplateRec record;
    record.FilesMasks = "*";
    record.IsNotOlderThan = true;
    record.NotOlderThan = 1;
    record.NotOlderThanUnit = 3;
    const std::unique_ptr<TSearchTemplate> shared = Named("recent", record);
    const auto file = MakeFile({.modified = At(2024, 6, 1, 12)});
    // A copy taken under the fixed clock, to be compared once the threads are done.
    const TFindFileChecks before = shared->FileChecks();

    // The clock is one setting for the whole process, so it is switched before the threads start.
    foundation::SetLocalClock(&ThreadClock);
    // Both threads count their wrong answers here, hence the atomic; the assertion waits until
    // they have ended.
    std::atomic<int> wrong{0};
    const auto run = [&](rtl::TDateTime now, bool expected)
    {
        t_now = now;
        // Many rounds make it likely that the two threads' calls overlap.
        for (int i = 0; i < 2000; ++i)
            if (shared->CheckFile(*file) != expected)
                ++wrong;
    };
    // The file is 6 hours old for this thread and 54 hours old for the next, so the same template
    // must accept it here and refuse it there at the same time.
    std::thread early(run, At(2024, 6, 1, 18), true);
    std::thread late(run, At(2024, 6, 3, 18), false);
    // The threads use the template, the file and the counter by reference, so both must end before
    // the results are read and the locals go away.
    early.join();
    late.join();
    EXPECT_EQ(wrong.load(), 0);
    // The range is worked out per call and not written back; a now stored in the shared template
    // would show up as a moved lower bound.
    EXPECT_EQ(shared->FileChecks().DateTimeFrom, before.DateTimeFrom);
}

} // namespace
