// The file-system plug-in host's portable part: the default view, the find-data conversion, the
// entry's file, the result texts and the configured list.
#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "filesources/plugins/WfxModule.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/XmlConfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace filesources
{
namespace
{

// A bracketed expression splits at its dots: the first part picks the source, the second the
// field, and the third goes into the braces, which stay empty when it is absent. So
// "[=tc.size.mbytes]" becomes GETFILESIZE with MEGA. The source name is matched without regard to
// case, as <fs> and <FS> show.
TEST(WfxDefaultView, ColumnExpressionsBecomeColumnFunctions)
{
    // The last rows fix the edges. An unknown size unit turns into FLOAT, an unknown tc field
    // keeps its own name, and parts after the third are dropped, so "tc.path.a.b" gives path{a}.
    // An unknown source leaves nothing before the dot. The plain word "Size" passes through, while
    // "ab", a missing closing bracket and an expression without a field give an empty text.
    const struct
    {
        const char* given;
        const char* expected;
    } cases[] = {
        {"[=<fs>.Size]", "[Plugin(FS).Size{}]"},
        {"[=<FS>.Mode.octal]", "[Plugin(FS).Mode{octal}]"},
        {"[=tc.size.mbytes]", "[RV().GETFILESIZE{MEGA}]"},
        {"[=tc.size.bytes]", "[RV().GETFILESIZE{BYTE}]"},
        {"[=tc.size.kbytes]", "[RV().GETFILESIZE{KILO}]"},
        {"[=tc.size.gbytes]", "[RV().GETFILESIZE{GIGA}]"},
        {"[=tc.size.other]", "[RV().GETFILESIZE{FLOAT}]"},
        {"[=tc.size]", "[RV().GETFILESIZE{}]"},
        {"[=tc.writetime]", "[RV().GETFILETIME{hh:nn:ss}]"},
        {"[=tc.writetime.hh]", "[RV().GETFILETIME{hh}]"},
        {"[=tc.writedate]", "[RV().GETFILETIME{}]"},
        {"[=TC.AttributeStr]", "[RV().GETFILEATTR{}]"},
        {"[=tc.path.a.b]", "[RV().path{a}]"},
        {"[=other.x]", "[.x{}]"},
        {"Size", "Size"},
        {"ab", ""},
        {"[=tc.size", ""},
        {"[=tc]", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertViewColumn(c.given), c.expected) << c.given;
}

// The delimiter is the two characters backslash and n, not a line feed, which is why the literals
// double the backslash. A doubled backslash in the input stands for one backslash and does not
// start a delimiter, so the n of a following "\n" still splits.
TEST(WfxDefaultView, ItemListsSplitAtBackslashN)
{
    using Items = std::vector<std::string>;
    // What follows the last delimiter counts when it is longer than one character: "Date" is kept,
    // but the lone "c" and "x" are dropped. An empty piece before a delimiter is kept as an empty
    // item.
    const struct
    {
        const char* given;
        Items expected;
    } cases[] = {
        {"Size\\nDate\\n", {"Size", "Date"}},
        {"Size\\nDate", {"Size", "Date"}},
        {"\\nb\\n", {"", "b"}},
        {"a\\\\b\\ncd", {"a\\b", "cd"}},
        {"a\\nb\\nc", {"a", "b"}}, // a single character after the last "\n" is not an item
        {"", {}},
        {"x", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseViewList(c.given), c.expected) << c.given;
}

// The number of widths decides the number of columns. The first two are the fixed name and
// extension columns, so the plug-in's own headers and contents start at the third. Here the three
// widths leave room for "Bytes", and the second list item, "Owner", gets no column.
TEST(WfxDefaultView, WidthsMakeTheColumnsAndNegativeOnesAlignRight)
{
    const TFileSourceFields fields =
        BuildWfxDefaultView("[=tc.size.bytes]\\n[=<fs>.Owner]\\n", "Bytes\\nOwner\\n", "-80,40,100");
    // A shorter list must end the test here, because the indexing below does no bounds check.
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].Header, "Name");
    EXPECT_EQ(fields[0].Content, "[RV().GETFILENAMENOEXT{}]");
    // The sign carries the alignment and the rest the width: -80 gives a right-justified column 80
    // wide.
    EXPECT_EQ(fields[0].Align, taRightJustify);
    EXPECT_EQ(fields[0].Width, 80);
    EXPECT_EQ(fields[1].Header, "Ext");
    EXPECT_EQ(fields[1].Content, "[RV().GETFILEEXT{}]");
    EXPECT_EQ(fields[1].Align, taLeftJustify);
    EXPECT_EQ(fields[2].Header, "Bytes");
    EXPECT_EQ(fields[2].Content, "[RV().GETFILESIZE{BYTE}]");
    EXPECT_EQ(fields[2].Width, 100);

    // Lists shorter than the widths and widths that are no numbers leave empty columns.
    const TFileSourceFields short_ = BuildWfxDefaultView("", "", "10,20,x,30");
    ASSERT_EQ(short_.size(), 4u);
    EXPECT_EQ(short_[2].Header, "");
    // The unreadable "x" counts as width 0 but still takes its place, so 30 belongs to the fourth
    // column.
    EXPECT_EQ(short_[2].Width, 0);
    EXPECT_EQ(short_[3].Content, "");
}

TEST(WfxRootName, SeparatorsAndColonsBecomeUnderscores)
{
    EXPECT_EQ(SanitizeRootName("a\\b/c:d"), "a_b_c_d");
    EXPECT_EQ(SanitizeRootName("plain name"), "plain name");
}

// Codes that are no failure and codes that are unknown, such as 99, both give an empty text, so an
// empty result alone does not tell success from an unknown code. The code 6 and kWfxNotSupported
// share one message.
TEST(WfxErrorText, EachCodeItsMessage)
{
    const struct
    {
        int32_t code;
        const char* text;
    } cases[] = {
        {0, ""},
        {1, ""},
        {7, ""},
        {2, "File not found!"},
        {3, "Error reading from file"},
        {4, "Error writing to file"},
        {5, "Function aborted by user"},
        {6, "Function not supported!"},
        {kWfxNotSupported, "Function not supported!"},
        {kWfxError, "Unknown error!"},
        {99, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WfxErrorText(c.code), c.text) << c.code;
}

// The length leaves out the NUL, and the factor 2 turns UTF-16 units into bytes. The zeroed
// structure supplies the terminator, so the name must be shorter than the field; nothing checks
// that here.
wfx::TFindDataW WideEntry(const char16_t* name)
{
    wfx::TFindDataW data{};
    std::memcpy(data.fileName, name, std::char_traits<char16_t>::length(name) * 2);
    return data;
}

TEST(WfxFindData, TimesSizesAndNamesAreReadWithinTheirFields)
{
    wfx::TFindDataW wide = WideEntry(u"Größe.txt");
    wide.fileAttributes = 0x20;
    // An all-zero time and the plug-in interface's "no time" pair both read as the same far date,
    // 2958466, and not as a real time stamp.
    wide.creationTime = {0, 0};
    wide.lastAccessTime = {wfx::kNoTimeLow, wfx::kNoTimeHigh};
    const uint64_t known = foundation::LocalDateTimeToFileTime(45000.5);
    // The 64-bit file time is handed over in two 32-bit halves, the low one first.
    wide.lastWriteTime = {static_cast<uint32_t>(known), static_cast<uint32_t>(known >> 32)};
    // The high half counts in units of 2^32, so 1 and 2 make 4294967296 + 2 = 4294967298.
    wide.fileSizeHigh = 1;
    wide.fileSizeLow = 2;
    wide.reserved0 = 7;
    wide.reserved1 = 9;
    const TWfxFindData data = WfxFindDataFromWide(wide);
    EXPECT_EQ(data.FileName, "Größe.txt");
    EXPECT_DOUBLE_EQ(data.CreationTime, 2958466.0);
    EXPECT_DOUBLE_EQ(data.LastAccessTime, 2958466.0);
    EXPECT_NEAR(data.LastWriteTime, 45000.5, 1e-6);
    EXPECT_EQ(data.FileSize, (int64_t{1} << 32) + 2);
    EXPECT_EQ(data.Reserved0, 7u);
    EXPECT_EQ(data.Reserved1, 9u);

    // Names without their NUL end with the field: 259 characters at most.
    wfx::TFindDataW full{};
    // Filling the whole array leaves no terminator, so a reader that looked for one would run on
    // into the next field. The short name below is held to its own field in the same way and ends
    // after 13 characters.
    std::fill(std::begin(full.fileName), std::end(full.fileName), u'n');
    std::fill(std::begin(full.alternateFileName), std::end(full.alternateFileName), u's');
    const TWfxFindData cut = WfxFindDataFromWide(full);
    EXPECT_EQ(cut.FileName, std::string(259, 'n'));
    EXPECT_EQ(cut.AlternateFileName, std::string(13, 's'));

    wfx::TFindDataA ansi{};
    std::fill(std::begin(ansi.fileName), std::end(ansi.fileName), 'a');
    // Two halves of all ones join to a 64-bit value that reads as -1 when signed. That marks the
    // size as unknown, and the file made from the entry then has an invalid size property.
    ansi.fileSizeHigh = 0xFFFFFFFF;
    ansi.fileSizeLow = 0xFFFFFFFF;
    const TWfxFindData narrow = WfxFindDataFromAnsi(ansi);
    EXPECT_EQ(narrow.FileName, std::string(259, 'a'));
    EXPECT_EQ(narrow.FileSize, -1);
    EXPECT_FALSE(CreateFileFromWfxFindData("\\", narrow)->GetSizeProperty()->IsValid());
}

// The top attribute bit, 0x80000000, says that Reserved0 holds a Unix mode. Without it the
// attribute word is used as it stands, and the file gets Windows attributes.
TEST(WfxFindData, EntriesBecomeFilesOfTheirKind)
{
    // The modes are octal. With the directory bit 0x10 set, the mode's type bits are replaced:
    // 0100644, a regular file, becomes 040644, and a bare 0755 becomes 040755. A link mode wins
    // over that: 0120777 stays a link, the file is no directory, and the mark survives as a link
    // to a directory. A Windows entry with 0x410 is both a directory and a link to one.
    const struct
    {
        const char* what;
        uint32_t attributes;
        uint32_t mode;
        bool unix;
        uint32_t expectedWord;
        bool directory;
        bool linkToDirectory;
    } cases[] = {
        {"unix directory with a regular mode", 0x80000010u, 0100644, true, 040644, true, false},
        {"unix directory with permissions only", 0x80000010u, 0755, true, 040755, true, false},
        {"unix directory with a directory mode", 0x80000010u, 040755, true, 040755, true, false},
        {"unix link marked as a directory", 0x80000010u, 0120777, true, 0120777, false, true},
        {"unix link marked as a reparse point", 0x80000400u, 0120777, true, 0120777, false, true},
        {"unix file", 0x80000000u, 0100600, true, 0100600, false, false},
        {"windows directory", 0x10, 0, false, 0x10, true, false},
        {"windows directory link", 0x410, 0, false, 0x410, true, true},
        {"windows file link", 0x400, 0, false, 0x400, false, false},
    };
    for (const auto& c : cases)
    {
        TWfxFindData data;
        data.FileName = "entry.txt";
        data.FileAttributes = c.attributes;
        data.Reserved0 = c.mode;
        data.FileSize = 5;
        data.LastWriteTime = 45000;
        const std::unique_ptr<TFile> file = CreateFileFromWfxFindData("\\dir\\", data);
        const TFileAttributesProperty* attributes = file->GetAttributesProperty();
        ASSERT_NE(attributes, nullptr) << c.what;
        EXPECT_EQ(dynamic_cast<const TUnixFileAttributesProperty*>(attributes) != nullptr, c.unix) << c.what;
        EXPECT_EQ(attributes->GetAttributes(), c.expectedWord) << c.what;
        EXPECT_EQ(file->IsDirectory(), c.directory) << c.what;
        ASSERT_NE(file->GetLinkProperty(), nullptr) << c.what;
        EXPECT_EQ(file->GetLinkProperty()->IsLinkToDirectory(), c.linkToDirectory) << c.what;
        EXPECT_EQ(file->GetFullPath(), "\\dir\\entry.txt") << c.what;
        EXPECT_EQ(file->GetSize(), 5) << c.what;
    }
}

// Of the five elements three are loaded, because an entry without a name or without a path is
// skipped. Two names that differ just in case are both kept.
TEST(WfxModuleList, LoadSaveAndSignature)
{
    foundation::TXmlConfig config;
    config.LoadFromString("<?xml version=\"1.0\"?><Root><Plugins><WfxPlugins>"
                          "<WfxPlugin Enabled=\"False\"><Name>a:b/c</Name><Path>%COMMANDER_PATH%\\a.wfx64</Path>"
                          "</WfxPlugin>"
                          "<WfxPlugin><Name>NoPath</Name></WfxPlugin>"
                          "<WfxPlugin><Path>c:\\nameless.wfx64</Path></WfxPlugin>"
                          "<WfxPlugin><Name>Mirror</Name><Path>c:\\m.wfx64</Path></WfxPlugin>"
                          "<WfxPlugin Enabled=\"True\"><Name>mirror</Name><Path>c:\\second.wfx64</Path></WfxPlugin>"
                          "</WfxPlugins></Plugins></Root>");
    const xml::Element* plugins = config.LocateNode(config.GetRootNode(), "Plugins", false);
    TWFXModuleList list;
    list.Load(config, plugins);
    ASSERT_EQ(list.Count(), 3);
    // Loading replaces the separators and the colon in the name, so "a:b/c" is found as "a_b_c"
    // from then on.
    EXPECT_EQ(list.GetName(0), "a_b_c");
    EXPECT_FALSE(list.GetEnabled(0));
    EXPECT_TRUE(list.GetEnabled(1)) << "enabled when the attribute is missing";
    // The search ignores case and passes over disabled entries. Once entry 1 is switched off, the
    // same name leads to entry 2.
    EXPECT_EQ(list.FindFirstEnabledByName("MIRROR"), 1);
    EXPECT_EQ(list.FindFirstEnabledByName("a_b_c"), -1) << "disabled";
    list.SetEnabled(1, false);
    EXPECT_EQ(list.FindFirstEnabledByName("mirror"), 2);
    list.SetEnabled(1, true);

    foundation::TXmlConfig saved;
    xml::Element* root = saved.LocateNode(saved.GetRootNode(), "Plugins", true);
    list.Save(saved, root);
    TWFXModuleList again;
    again.Load(saved, root);
    ASSERT_EQ(again.Count(), 3);
    // The path variable is saved as written, not expanded, so the entry does not become tied to
    // one folder.
    EXPECT_EQ(again.GetFileName(0), "%COMMANDER_PATH%\\a.wfx64");
    EXPECT_FALSE(again.GetEnabled(0));
    EXPECT_EQ(again.GetName(2), "mirror");
    EXPECT_EQ(again.ComputeSignature(7), list.ComputeSignature(7));

    const uint32_t before = list.ComputeSignature(7);
    for (const auto& change :
         std::vector<std::function<void(TWFXModuleList&)>>{
             [](TWFXModuleList& l) { l.SetEnabled(0, true); },
             [](TWFXModuleList& l) { l.SetName(1, "Other"); },
             [](TWFXModuleList& l) { l.SetFileName(2, "c:\\x.wfx64"); },
             [](TWFXModuleList& l) { l.Delete(0); },
         })
    {
        // A fresh copy per change keeps one change from hiding another. The check before the
        // change also shows that Assign makes independent entries: if they were shared with the
        // list, the second round would no longer start from the first signature.
        TWFXModuleList copy;
        copy.Assign(list);
        EXPECT_EQ(copy.ComputeSignature(7), before);
        change(copy);
        EXPECT_NE(copy.ComputeSignature(7), before);
    }
    // A missing list element empties the list.
    foundation::TXmlConfig empty;
    list.Load(empty, empty.GetRootNode());
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
} // namespace filesources
