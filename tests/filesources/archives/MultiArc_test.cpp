/*
 * Checks how TMultiArcList turns ini text into archiver items, saves them and sums them up in a
 * signature, and how TMultiArcItem recognises a file by its bytes. Most tests go from text to list
 * with IniOf() and back with TextOf(), with no file involved; the temporary folder and the
 * in-memory reader serve the cases that need file contents. Larger tests run a table of named
 * cases, each on a new list, clone or item, so that no case affects the next.
 */
#include "UniqueTempName.h"
#include "filesources/archives/MultiArc.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace filesources
{
namespace
{

// The text goes through a TStringList because the ini takes its contents as lines; nothing touches
// the disk.
rtl::TMemIniFile IniOf(std::string_view text)
{
    rtl::TStringList lines;
    lines.SetText(text);
    rtl::TMemIniFile ini;
    ini.SetStrings(lines);
    return ini;
}

// The form in which the list would be saved. Comparing two such texts compares all saved keys at
// once. Its lines end in "\r\n", which one check below relies on to show that a value is empty.
std::string TextOf(const TMultiArcList& list)
{
    rtl::TMemIniFile ini;
    list.SaveToIni(ini);
    rtl::TStringList lines;
    ini.GetStrings(lines);
    return lines.Text();
}

// In C++20 u8string() holds char8_t, which does not convert to std::string, so the bytes are
// copied over one by one.
std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A folder of its own for each test object, under a unique name, removed with everything in it at
// the end.
class TempFolder
{
public:
    TempFolder()
    {
        m_path = std::filesystem::temp_directory_path() / testing_support::UniqueTempName("ravlen-multiarc-");
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        // The overload with an error code does not throw on failure; an exception leaving the
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string File(std::string_view name, std::string_view content) const
    {
        // Binary mode keeps "\n" as written. The unnamed stream is closed at the end of this
        // statement, so the file is complete before its path is returned.
        std::ofstream(m_path / name, std::ios::binary) << content;
        return Utf8(m_path / name);
    }
    std::string Read(std::string_view name) const
    {
        // Binary mode again, so the text comes back with the line ends that were saved. A file
        // that cannot be opened reads as empty.
        std::ifstream in(m_path / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path m_path;
};

// Each case loads one section and checks the resulting item. The check also gets the list, for
// cases that look at the saved text as well.
TEST(MultiArcList, ReadsEachKeyAsTheArchiverFileMeansIt)
{
    struct Case
    {
        const char* name;
        std::string ini;
        std::function<void(const TMultiArcList&, const TMultiArcItem&)> check;
    };
    std::string ignoreStrings = "[ARC]\n";
    // Makes indexes 0 to 59, nine more than are read.
    for (int index = 0; index < 60; ++index)
        ignoreStrings += "IgnoreString" + std::to_string(index) + "=line " + std::to_string(index) + "\n";
    // In the first case the empty Format1 ends the list, so Format2 is never reached although it
    // has a value.
    const std::vector<Case> cases = {
        {"a gap ends an indexed list", "[ARC]\nFormat0=nnnn\nFormat1=\nFormat2=zzzz\n",
         [](auto&, const TMultiArcItem& item) { EXPECT_EQ(item.Format, std::vector<std::string>{"nnnn"}); }},
        {"at most 51 indexed lines, read and saved", ignoreStrings,
         [](const TMultiArcList& list, const TMultiArcItem& item)
         {
             ASSERT_EQ(item.IgnoreString.size(), 51u);
             EXPECT_EQ(item.IgnoreString.back(), "line 50");
             // Index 51 must be missing from the saved text too, which shows that the surplus was
             // dropped and not merely hidden.
             const std::string saved = TextOf(list);
             EXPECT_NE(saved.find("IgnoreString50=line 50"), std::string::npos);
             EXPECT_EQ(saved.find("IgnoreString51"), std::string::npos);
         }},
        {"a quoted batch file is the program beside it", "[ARC]\nArchiver=\"C:\\Tools\\arc.bat\"\n",
         [](auto&, const TMultiArcItem& item) { EXPECT_EQ(item.Archiver, "C:\\Tools\\arc.exe"); }},
        {"an empty program is only the extension", "[ARC]\nArchiver=\n",
         [](auto&, const TMultiArcItem& item) { EXPECT_EQ(item.Archiver, ".exe"); }},
        {"size strip characters lose their blanks", "[ARC]\nSizeStripChars=  ,. \n",
         [](auto&, const TMultiArcItem& item) { EXPECT_EQ(item.SizeStripChars, ",."); }},
        {"a seek range that is no number is unset", "[ARC]\nIDSeekRange=abc\n",
         [](const TMultiArcList& list, const TMultiArcItem& item)
         {
             // "abc" leaves the range unset, and it is saved as an empty value, neither as "abc"
             // nor as a number.
             EXPECT_EQ(item.IDSeekRange(), kSignatureSeekRangeUnset);
             EXPECT_NE(TextOf(list).find("IDSeekRange=\r\n"), std::string::npos);
         }},
        {"hexadecimal positions from either end", "[ARC]\nIDPos=0x10,-0x10,<SeekID>,junk\n",
         [](auto&, const TMultiArcItem& item)
         {
             // Of four entries two become positions. "0x10" is 16 from the beginning and "-0x10"
             // is 16 from the end, its sign moved into fromBeginning. "<SeekID>" only turns the
             // scan on, and "junk" is skipped without spoiling the others.
             ASSERT_EQ(item.SignaturePositions().size(), 2u);
             EXPECT_EQ(item.SignaturePositions()[0].value, 16);
             EXPECT_TRUE(item.SignaturePositions()[0].fromBeginning);
             EXPECT_EQ(item.SignaturePositions()[1].value, 16);
             EXPECT_FALSE(item.SignaturePositions()[1].fromBeginning);
             EXPECT_TRUE(item.SeekID());
         }},
        {"a signature with a bad byte is dropped, and an empty one never kept", "[ARC]\nID=4D 5A,GG 12, ,50  4B\n",
         [](auto&, const TMultiArcItem& item)
         {
             // "GG" is no hexadecimal byte, so all of "GG 12" is dropped, and the blank entry goes
             // as well. That leaves "4D 5A" and "50  4B", where the double blank adds no extra
             // byte.
             ASSERT_EQ(item.Signatures().size(), 2u);
             EXPECT_EQ(item.Signatures()[0].size, 2);
             EXPECT_EQ(item.Signatures()[0].signature[0], 0x4D);
             EXPECT_EQ(item.Signatures()[1].size, 2);
             EXPECT_EQ(item.Signatures()[1].signature[1], 0x4B);
         }},
        {"extension words are not trimmed", "[ARC]\nExtension=zip, jar\n",
         [](auto&, const TMultiArcItem& item)
         {
             // The second word is " jar" with its leading blank, so it does not match "a.jar".
             EXPECT_TRUE(item.MatchesFileName("a.zip"));
             EXPECT_FALSE(item.MatchesFileName("a.jar"));
         }},
        {"no extension matches no name", "[ARC]\nExtension=\n",
         [](auto&, const TMultiArcItem& item)
         {
             // The mask pointer is null here, so code that uses it directly has to check first.
             EXPECT_EQ(item.ExtensionMasks(), nullptr);
             EXPECT_FALSE(item.MatchesFileName("a.zip"));
         }},
        {"defaults of the flags", "[ARC]\n",
         [](auto&, const TMultiArcItem& item)
         {
             // With no keys at all an item is enabled, has no flags and takes its Packer from the
             // section name.
             EXPECT_TRUE(item.Enabled);
             EXPECT_FALSE(item.Output);
             EXPECT_FALSE(item.Debug);
             EXPECT_EQ(item.Flags, 0u);
             EXPECT_EQ(item.Packer, "ARC");
         }},
        {"a lone quote reads as empty, one-sided quotes stay", "[ARC]\nDescription=\"\nList='x\n",
         [](auto&, const TMultiArcItem& item)
         {
             // A single quote mark is stripped down to nothing, while a value that only starts
             // with a quote keeps it.
             EXPECT_EQ(item.Description, "");
             EXPECT_EQ(item.List, "'x");
         }},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        TMultiArcList list;
        list.LoadFromIni(IniOf(testCase.ini));
        // Guards GetItem(0). A failure here ends the whole test, whereas an ASSERT inside a check
        // leaves only that lambda and the next case still runs.
        ASSERT_EQ(list.GetCount(), 1);
        testCase.check(list, *list.GetItem(0));
    }
}

TEST(MultiArcList, TheControlSectionIsNoArchiverAndSaysWhetherToConfigure)
{
    // LoadFromIni() returns true when the programs still have to be searched for: without a
    // control section or with FirstTime=1. Only FirstTime=0 gives false. The lower-case
    // "[multiarc]" shows that the section is found regardless of case.
    TMultiArcList list;
    EXPECT_FALSE(list.LoadFromIni(IniOf("[multiarc]\nFirstTime=0\n[ZIP]\nExtension=zip\n")));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetName(0), "ZIP");
    EXPECT_TRUE(list.LoadFromIni(IniOf("[ZIP]\nExtension=zip\n")));
    EXPECT_TRUE(list.LoadFromIni(IniOf("[MultiArc]\nFirstTime=1\n")));
    // The "ZIP" section of the previous load is gone: loading replaces the contents and does not
    // add to them.
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(MultiArcList, AFileSeenTheFirstTimeIsConfiguredAndSavedWithoutItsComments)
{
    const TempFolder folder;
    // There is no control section, so this load has to search for the programs and then write the
    // file back.
    const std::string file = folder.File("multiarc.ini", "; my archivers\n[ARC]\n; the program\nArchiver=nowhere.exe\n"
                                                         "FallBackArchivers=also-nowhere\nExtension=arc\n");
    TMultiArcList list;
    // The three functions take the place of the disk, the environment and PATH. Since no file ever
    // exists, the program and its fall-back both fail and the item is disabled.
    list.LoadFromFile(file, {.fileExists = [](const std::string&) { return false; },
                             .expand = [](const std::string& text) { return text; },
                             .searchPath = [] { return std::string(); }});
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_FALSE(list.GetItem(0)->Enabled);
    const std::string saved = folder.Read("multiarc.ini");
    EXPECT_EQ(saved.find(';'), std::string::npos) << saved;
    EXPECT_NE(saved.find("FirstTime=0"), std::string::npos) << saved;
    // The fall-back list is saved although none of its programs was found.
    EXPECT_NE(saved.find("FallBackArchivers=also-nowhere"), std::string::npos) << saved;

    // Seen now: read as it is, and what was saved reads back the same.
    TMultiArcList again;
    // Here every file exists, so a second search would find the program. That the item stays
    // disabled shows that the saved FirstTime=0 prevents that search. The other two functions are
    // left empty, as this load has no use for them.
    again.LoadFromFile(file, {.fileExists = [](const std::string&) { return true; }, .expand = {}, .searchPath = {}});
    EXPECT_FALSE(again.GetItem(0)->Enabled);
    EXPECT_EQ(again.ComputeSignature(7), list.ComputeSignature(7));

    TMultiArcList missing;
    // The appended suffix names a file that was never created; loading it gives an empty list and
    // no exception.
    missing.LoadFromFile(folder.File("other", "") + ".missing");
    EXPECT_EQ(missing.GetCount(), 0);
}

TEST(MultiArcList, TheSignatureFollowsEveryEditedFieldButTheAnswerHistory)
{
    TMultiArcList list;
    list.LoadFromIni(IniOf("[ARC]\nArchiver=arc.exe\nExtension=arc\nID=41\nIDPos=0\nFormat0=n+\n"));
    // The reference value: each edit below has to move the signature away from it.
    const uint32_t original = list.ComputeSignature(0);
    // One edit per field, so a field left out of the signature is reported by name; a new field
    // needs a row of its own here. Extension, ID, IDPos and IDSeekRange go through setters,
    // because the item derives masks, byte lists and numbers from their text.
    const std::vector<std::pair<const char*, std::function<void(TMultiArcItem&)>>> edits = {
        {"Description", [](TMultiArcItem& item) { item.Description = "x"; }},
        {"Archiver", [](TMultiArcItem& item) { item.Archiver = "b.exe"; }},
        {"FallBackArchivers", [](TMultiArcItem& item) { item.FallBackArchivers = "x"; }},
        {"Extension", [](TMultiArcItem& item) { item.SetExtension("arj"); }},
        {"List", [](TMultiArcItem& item) { item.List = "x"; }},
        {"Start", [](TMultiArcItem& item) { item.Start = "x"; }},
        {"End", [](TMultiArcItem& item) { item.End = "x"; }},
        {"Format", [](TMultiArcItem& item) { item.Format.push_back("z+"); }},
        {"IgnoreString", [](TMultiArcItem& item) { item.IgnoreString.push_back("x"); }},
        {"Extract", [](TMultiArcItem& item) { item.Extract = "x"; }},
        {"Add", [](TMultiArcItem& item) { item.Add = "x"; }},
        {"Delete", [](TMultiArcItem& item) { item.Delete = "x"; }},
        {"Test", [](TMultiArcItem& item) { item.Test = "x"; }},
        {"ExtractWithoutPath", [](TMultiArcItem& item) { item.ExtractWithoutPath = "x"; }},
        {"AddSelfExtract", [](TMultiArcItem& item) { item.AddSelfExtract = "x"; }},
        {"PasswordQuery", [](TMultiArcItem& item) { item.PasswordQuery = "x"; }},
        {"ID", [](TMultiArcItem& item) { item.SetID("42"); }},
        {"IDPos", [](TMultiArcItem& item) { item.SetIDPos("1"); }},
        {"IDSeekRange", [](TMultiArcItem& item) { item.SetIDSeekRange("10"); }},
        {"SizeStripChars", [](TMultiArcItem& item) { item.SizeStripChars = ","; }},
        {"Flags", [](TMultiArcItem& item) { item.Flags = kArchiverFlagHideArchive; }},
        {"FormMode", [](TMultiArcItem& item) { item.FormMode = kFormModeUnixPath; }},
        {"Enabled", [](TMultiArcItem& item) { item.Enabled = !item.Enabled; }},
        {"Output", [](TMultiArcItem& item) { item.Output = true; }},
        {"Debug", [](TMultiArcItem& item) { item.Debug = true; }},
    };
    for (const auto& [field, edit] : edits)
    {
        SCOPED_TRACE(field);
        // A new clone for each edit keeps the edits from piling up. The three checks show that
        // cloning alone changes nothing, that the edit is noticed, and that it did not reach the
        // original through shared data.
        const std::unique_ptr<TMultiArcList> copy = list.Clone();
        EXPECT_EQ(copy->ComputeSignature(0), original);
        edit(*copy->GetItem(0));
        EXPECT_NE(copy->ComputeSignature(0), original);
        EXPECT_EQ(list.ComputeSignature(0), original);
    }
    const std::unique_ptr<TMultiArcList> copy = list.Clone();
    // Earlier answers are left out of the signature, so adding one must not make the configuration
    // look edited.
    copy->GetItem(0)->AskHistory.push_back("-mx9");
    EXPECT_EQ(copy->ComputeSignature(0), original);
    // The section name does count, although it belongs to the list and not to the item.
    copy->SetName(0, "OTHER");
    EXPECT_NE(copy->ComputeSignature(0), original);
    EXPECT_EQ(list.GetName(0), "ARC");
}

TEST(MultiArcItem, ACloneHasEveryFieldAndItsOwnDerivedLists)
{
    TMultiArcList list;
    // The switches are set against their defaults (Enabled=0, Output=1, Debug=1), so a clone that
    // lost one would be saved differently.
    list.LoadFromIni(IniOf("[ARC]\nArchiver=arc.exe\nDescription=d\nID=50 4B\nIDPos=0,<SeekID>\nIDSeekRange=99\n"
                           "Extension=arc,arj\nStart=s\nEnd=e\nFormat0=n+\nList=l\nExtract=x\n"
                           "ExtractWithoutPath=xw\nTest=t\nDelete=d\nAdd=a\nAddSelfExtract=as\nPasswordQuery=pw\n"
                           "SizeStripChars=,\nFormMode=5\nFlags=2\nIgnoreString0=ig\nAskHistory0=ah\nEnabled=0\n"
                           "Output=1\nDebug=1\nFallBackArchivers=f.exe\n"));
    const TMultiArcItem& original = *list.GetItem(0);
    const std::unique_ptr<TMultiArcItem> clone = original.Clone();
    TMultiArcList cloneList;
    cloneList.Add("ARC", original.Clone());
    // Compares the clone with the original through their saved text, which covers each key above
    // in one step. The checks after it look at what the item derives from those keys.
    EXPECT_EQ(TextOf(cloneList), TextOf(list));
    EXPECT_EQ(clone->Packer, "ARC");
    EXPECT_TRUE(clone->SeekID());
    EXPECT_EQ(clone->IDSeekRange(), 99);
    EXPECT_TRUE(clone->MatchesFileName("x.arj"));
    ASSERT_EQ(clone->Signatures().size(), 1u);

    // From here on only the clone is edited. The original must keep its masks, signatures and
    // formats, which fails if the two share any of those lists.
    clone->SetExtension("zip");
    clone->SetID("");
    clone->Format.clear();
    EXPECT_TRUE(original.MatchesFileName("x.arj"));
    EXPECT_EQ(original.Signatures().size(), 1u);
    EXPECT_EQ(original.Format.size(), 1u);
    // Taking "<SeekID>" out of the positions turns the scan off.
    clone->SetIDPos("0");
    EXPECT_FALSE(clone->SeekID());
    EXPECT_TRUE(original.SeekID());
}

// Serves a byte vector in place of a file, so that the signature cases can use exact sizes and
// offsets without writing megabytes to disk.
class BytesReader final : public TSignatureReader
{
public:
    explicit BytesReader(std::vector<uint8_t> bytes)
        : m_bytes(std::move(bytes))
    {
    }
    int64_t Size() override { return static_cast<int64_t>(m_bytes.size()); }
    // Returns how many bytes were read, fewer near the end and 0 outside. From 100 bytes, a
    // request for 4 at offset 98 returns 2.
    size_t ReadAt(int64_t offset, uint8_t* buffer, size_t count) override
    {
        if (offset < 0 || static_cast<size_t>(offset) > m_bytes.size())
            return 0;
        // The check above ensures that the offset is not beyond the size, so this subtraction
        // cannot wrap around. At an offset equal to the size it leaves 0 bytes.
        count = std::min(count, m_bytes.size() - static_cast<size_t>(offset));
        std::memcpy(buffer, m_bytes.data() + offset, count);
        return count;
    }

private:
    std::vector<uint8_t> m_bytes;
};

// A buffer of blanks with the signature at one offset; no signature used below contains 0x20, so
// the filler cannot match. `at` plus the signature's length must not exceed `size`, as the copy
// does not check it.
std::vector<uint8_t> BytesWith(size_t size, size_t at, std::vector<uint8_t> signature)
{
    std::vector<uint8_t> bytes(size, 0x20);
    std::copy(signature.begin(), signature.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

TEST(MultiArcItem, SignaturesAtTheirPositionsAndWithinTheSeekRange)
{
    const std::vector<uint8_t> zip = {0x50, 0x4B, 0x03, 0x04};
    // 1048576 bytes; the cases place signatures just at, before and beyond this offset.
    constexpr size_t kMiB = 1 << 20;
    struct Case
    {
        const char* name;
        const char* id;
        const char* idPos;
        // Empty leaves the range unset, which the cases below show to be 1 MiB.
        const char* seekRange;
        std::vector<uint8_t> file;
        bool matches;
    };
    // Positions from the end: in 100 bytes "-22" means offset 78, while "-200" lies before the
    // start and never matches. The longest signature decides what fits: at offset 98 "50 4B" would
    // fit, but the six-byte one would need 104 bytes, so the position is refused for both. The
    // range is the last offset where a match may start: a signature at 1048576 is found and one at
    // 1048577 is not; with range 10, one at 11 is missed. At 1 MiB - 2 the four bytes straddle the
    // 1 MiB boundary.
    const std::vector<Case> cases = {
        {"at the start", "50 4B 03 04", "0", "", BytesWith(100, 0, zip), true},
        {"a 3-byte file never holds 4 bytes", "50 4B 03 04", "0", "", {0x50, 0x4B, 0x03}, false},
        {"nor does a scan find them", "50 4B 03 04", "<SeekID>", "", {0x50, 0x4B, 0x03}, false},
        {"counted from the end", "50 4B 05 06", "-22", "", BytesWith(100, 78, {0x50, 0x4B, 0x05, 0x06}), true},
        {"a position before the start", "50 4B", "-200", "", BytesWith(100, 0, zip), false},
        {"the longest must fit where a shorter would", "50 4B,50 4B 03 04 05 06", "-2", "",
         BytesWith(100, 98, {0x50, 0x4B}), false},
        {"no position and no scan", "50 4B 03 04", "", "", BytesWith(100, 0, zip), false},
        {"a scan reaches the unset range inclusive", "50 4B 03 04", "<SeekID>", "", BytesWith(kMiB + 10, kMiB, zip),
         true},
        {"but not beyond it", "50 4B 03 04", "<SeekID>", "", BytesWith(kMiB + 20, kMiB + 1, zip), false},
        {"unless the range reaches further", "50 4B 03 04", "<SeekID>", "2000000", BytesWith(kMiB + 20, kMiB + 1, zip),
         true},
        {"a signature across the scan's chunks", "50 4B 03 04", "<SeekID>", "3000000",
         BytesWith(2 * kMiB + 10, kMiB - 2, zip), true},
        {"the scan stops at its range", "50 4B 03 04", "<SeekID>", "10", BytesWith(100, 11, zip), false},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        TMultiArcItem item;
        // The setters take the same text as the ini keys, so the cases read like sections of the
        // file.
        item.SetID(testCase.id);
        item.SetIDPos(testCase.idPos);
        item.SetIDSeekRange(testCase.seekRange);
        BytesReader reader(testCase.file);
        EXPECT_EQ(item.CheckSignature(reader), testCase.matches);
    }
}

TEST(MultiArcItem, SignatureOfAFileOnDisk)
{
    const TempFolder folder;
    TMultiArcItem item;
    // The first two bytes are the characters "7z", which is why the files below can begin with
    // plain text.
    item.SetID("37 7A BC AF 27 1C");
    item.SetIDPos("0");
    EXPECT_TRUE(item.CheckSignature(folder.File("a.7z", "7z\xBC\xAF\x27\x1C rest")));
    // Two bytes are a correct beginning but shorter than the six-byte signature, so they do not
    // match.
    EXPECT_FALSE(item.CheckSignature(folder.File("b.7z", "7z")));
    // A file that does not exist is simply no match; the check returns false and does not throw.
    EXPECT_FALSE(item.CheckSignature(folder.File("c", "") + ".missing"));
}

} // namespace
} // namespace filesources
