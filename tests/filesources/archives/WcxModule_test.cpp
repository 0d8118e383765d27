/*
 * Exercises the packer plug-in layer without loading a library. Records are built by hand in
 * memory and turned into headers, the volume callbacks run against services set by a fixture, and
 * the module list goes through its text form, XML and signature. Record tests start from zeroed
 * memory, so a field that is not set counts as zero. The volume services and the logger's file
 * name are shared by the whole process, so whoever sets them must set them again when done.
 */
#include "filesources/archives/WcxModule.h"
#include "filesources/archives/WcxModuleList.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/DebugLog.h"
#include "foundation/XmlConfig.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace filesources
{
namespace
{

// The memset clears padding along with the fields, which is allowed because the records are plain
// data.
template <class Record> std::unique_ptr<Record> Zeroed()
{
    auto record = std::make_unique<Record>();
    std::memset(record.get(), 0, sizeof(Record));
    return record;
}

// Fills a field to the brim, NUL-less, as a careless plug-in does.
template <class Char, size_t N> void Fill(Char (&field)[N], char letter)
{
    // Writes the last element too, so no room is left for a terminator.
    for (Char& c : field)
        c = static_cast<Char>(letter);
}

TEST(WcxHeaderTest, ConvertsEachRecordFormWithinItsFields)
{
    // Sizes: the extended forms join two unsigned halves; the ANSI form is signed.
    auto ex = Zeroed<wcx::THeaderDataEx>();
    // A high half of 1 over a low half of 0 is 1 * 4294967296.
    ex->PackSizeHigh = 1;
    // The low half has its top bit set. Widened as a signed number it would turn into -1 instead
    // of 4294967295.
    ex->UnpSize = 0xFFFFFFFFu;
    ex->UnpSizeHigh = 0;
    std::strcpy(ex->FileName, "dir\\file.txt");
    EXPECT_EQ(HeaderFromRecord(*ex)->PackSize, 4294967296LL);
    EXPECT_EQ(HeaderFromRecord(*ex)->UnpSize, 4294967295LL);
    EXPECT_EQ(HeaderFromRecord(*ex)->FileName, "dir\\file.txt");

    auto wide = Zeroed<wcx::THeaderDataExW>();
    wide->PackSizeHigh = 1;
    wide->UnpSizeHigh = 2;
    wide->UnpSize = 5;
    EXPECT_EQ(HeaderFromRecord(*wide)->PackSize, 4294967296LL);
    EXPECT_EQ(HeaderFromRecord(*wide)->UnpSize, 2 * 4294967296LL + 5);

    auto ansi = Zeroed<wcx::THeaderData>();
    ansi->UnpSize = -1;
    // The lowest 32-bit value. It must stay negative when widened to 64 bits, unlike the halves of
    // the extended forms.
    ansi->PackSize = static_cast<int32_t>(0x80000000u);
    ansi->FileAttr = 16;
    EXPECT_EQ(HeaderFromRecord(*ansi)->UnpSize, -1);
    EXPECT_EQ(HeaderFromRecord(*ansi)->PackSize, -2147483648LL);
    EXPECT_EQ(HeaderFromRecord(*ansi)->FileAttr, 16);

    // Names without their NUL end with their field, not in the next one.
    Fill(ansi->ArcName, 'a');
    // The two names lie next to each other in the record, so a read running past ArcName would
    // bring some of these letters along.
    Fill(ansi->FileName, 'b');
    ansi->Flags = 0x43434343; // "CCCC" right behind the name
    EXPECT_EQ(HeaderFromRecord(*ansi)->ArcName, std::string(260, 'a'));
    EXPECT_EQ(HeaderFromRecord(*ansi)->FileName, std::string(260, 'b'));
    Fill(ex->FileName, 'c');
    ex->Flags = 0x44444444;
    EXPECT_EQ(HeaderFromRecord(*ex)->FileName, std::string(1024, 'c'));
    Fill(wide->FileName, 'd');
    // Seen as UTF-16 this is two units of the letter E. Neither is zero, so a read past the name
    // would not stop there and would show.
    wide->Flags = 0x00450045;
    EXPECT_EQ(HeaderFromRecord(*wide)->FileName, std::string(1024, 'd'));
    // A NUL inside the field ends the name early, so the remaining letters are left out.
    wide->FileName[3] = u'\0';
    EXPECT_EQ(HeaderFromRecord(*wide)->FileName, "ddd");
    wide->FileName[0] = u'\u00e4';
    // The one unit becomes two UTF-8 bytes. The literal is split because the letters dd are hex
    // digits and would otherwise join the escape before them.
    EXPECT_EQ(HeaderFromRecord(*wide)->FileName, "\xc3\xa4"
                                                 "dd");
}

TEST(WcxHeaderTest, TimeFallsBackFromFileTimeToDosTimeToInvalid)
{
    // The fields are packed as years since 1980, month, day, hour, minute and half seconds. So 46
    // is 2026, and the final 5 stands for 10 seconds.
    const int32_t dosTime = (46 << 25) | (7 << 21) | (14 << 16) | (10 << 11) | (30 << 5) | 5; // 2026-07-14 10:30:10
    auto wide = Zeroed<wcx::THeaderDataExW>();
    wide->FileTime = dosTime;
    EXPECT_DOUBLE_EQ(HeaderFromRecord(*wide)->DateTime(),
                     foundation::DosDateTimeToDateTime(static_cast<uint32_t>(dosTime)));
    const uint64_t fileTime = 133000000000000000ull;
    // Puts the 64-bit time in place by its byte offset in the record. The DOS time is still set,
    // so the checks below also show that the 64-bit time wins.
    std::memcpy(reinterpret_cast<char*>(wide.get()) + 5184, &fileTime, sizeof(fileTime));
    EXPECT_EQ(HeaderFromRecord(*wide)->MfileTime, fileTime);
    EXPECT_DOUBLE_EQ(HeaderFromRecord(*wide)->DateTime(), foundation::FileTimeToLocalDateTime(fileTime));
    // A fresh record with both times zero: there is nothing left to fall back on, and the fixed
    // invalid date comes out.
    wide = Zeroed<wcx::THeaderDataExW>();
    EXPECT_DOUBLE_EQ(HeaderFromRecord(*wide)->DateTime(), 2958466.0);
    auto ansi = Zeroed<wcx::THeaderData>();
    // A record in the ANSI form leaves MfileTime at 0, so its date can come from the DOS time
    // alone.
    EXPECT_EQ(HeaderFromRecord(*ansi)->MfileTime, 0u);
    EXPECT_DOUBLE_EQ(HeaderFromRecord(*ansi)->DateTime(), kWcxInvalidDateTime);
}

TEST(WcxHeaderTest, ReadsACommentOnlyFromTheHostsBufferWithinItsSize)
{
    // A lying plug-in writes an address of its choice into the record: it is never followed.
    static const char secret[] = "secret text of the host";
    auto ansi = Zeroed<wcx::THeaderData>();
    const char* address = secret;
    // The comment pointer follows two names of 260 bytes and nine 32-bit fields: 520 + 36 = 556.
    // That is not a multiple of 8, so the pointer is copied as bytes.
    std::memcpy(reinterpret_cast<char*>(ansi.get()) + 556, &address, sizeof(address));
    ansi->CmtBufSize = 100;
    ansi->CmtSize = 6;
    ansi->CmtState = 3;
    // No buffer is passed to HeaderFromRecord here, so the comment is empty despite the size of 6.
    // The state is still taken from the record.
    EXPECT_EQ(HeaderFromRecord(*ansi)->Cmt, "");
    EXPECT_EQ(HeaderFromRecord(*ansi)->CmtState, 3);

    char given[8] = {'g', 'i', 'v', 'e', 'n', '!', '!', '!'};
    // The comment is read from the buffer passed in, and its length is the smaller of CmtSize and
    // the buffer's size: 6 of 8 here, then 8 when the record claims 1000. The buffer has no NUL,
    // so the length alone ends the text.
    EXPECT_EQ(HeaderFromRecord(*ansi, {given, 8})->Cmt, "given!");
    ansi->CmtSize = 1000; // more than the host gave
    EXPECT_EQ(HeaderFromRecord(*ansi, {given, 8})->Cmt, "given!!!");
    auto wide = Zeroed<wcx::THeaderDataExW>();
    // In the wide form the pointer follows two names of 1024 two-byte units and eleven 32-bit
    // fields: 4096 + 44 = 4140.
    std::memcpy(reinterpret_cast<char*>(wide.get()) + 4140, &address, sizeof(address));
    wide->CmtSize = 6;
    EXPECT_EQ(HeaderFromRecord(*wide)->Cmt, "");
}

TEST(WcxHeaderTest, CloneCopiesEveryField)
{
    TWCXHeader header;
    header.FileName = "a\\b";
    header.UnpSize = -1;
    header.MfileTime = 7;
    // The copy is a separate object with its own owner, so a caller may keep it when the original
    // is gone.
    const std::unique_ptr<TWCXHeader> copy = header.Clone();
    EXPECT_EQ(copy->FileName, "a\\b");
    EXPECT_EQ(copy->UnpSize, -1);
    EXPECT_EQ(copy->MfileTime, 7u);
}

TEST(WcxErrorTest, TextsOfTheCodes)
{
    // Codes without a text of their own, 0 and negative ones included, get the fallback with the
    // number in it.
    const struct
    {
        int32_t code;
        const char* text;
    } cases[] = {
        {10, "No more files in archive"}, {13, "CRC error in archive data"}, {21, "Function aborted by user"},
        {24, "Function not supported!"},  {30, "Unknown error code: 30"},    {0, "Unknown error code: 0"},
        {-5, "Unknown error code: -5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetErrorMsg(c.code), c.text) << c.code;
    // The exception takes just the code and supplies the matching text itself.
    const EWcxModuleException error(12);
    EXPECT_EQ(error.ErrorCode(), 12u);
    EXPECT_STREQ(error.what(), "Data is bad");
}

TEST(WcxDefaultParamsTest, SizeVersionAndANameCutTo259)
{
    wcx::TPackDefaultParams params;
    // Filled with a non-zero byte first, so that a field or a terminator the function failed to
    // write would not pass as zero by luck.
    std::memset(&params, 0x55, sizeof(params));
    FillPackDefaultParams(params, "C:\\cfg\\wcx.ini");
    EXPECT_EQ(params.Size, 272);
    EXPECT_EQ(params.PluginInterfaceVersionLow, 22u);
    EXPECT_EQ(params.PluginInterfaceVersionHigh, 2u);
    EXPECT_STREQ(params.DefaultIniName, "C:\\cfg\\wcx.ini");
    // Of the 400 letters 259 are kept. With the NUL they fill the 260 bytes of the name exactly.
    FillPackDefaultParams(params, std::string(400, 'x'));
    EXPECT_EQ(std::strlen(params.DefaultIniName), 259u);
}

// Plays the user and the log for the volume callbacks. A test sets answer and logOn beforehand and
// reads asked and logged afterwards; an empty answer means that the user cancelled.
class WcxChangeVolumeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TWcxVolumeServices services;
        services.inputQuery = [this](const std::string& caption, const std::string& prompt, std::string& value)
        {
            // Noted before value is overwritten, so it shows the name the plug-in proposed and not
            // the answer.
            asked = caption + "|" + prompt + "|" + value;
            if (!answer.empty())
                value = answer;
            return !answer.empty();
        };
        services.logPackUnpack = [this] { return logOn; };
        services.logInformation = [this](const std::string& line) { logged += line + "\n"; };
        SetWcxVolumeServices(std::move(services));
    }
    // The services hold lambdas that point to this fixture, so they are replaced before it is
    // destroyed.
    void TearDown() override { SetWcxVolumeServices({}); }

    std::string answer;
    std::string asked;
    bool logOn = true;
    std::string logged;
};

TEST_F(WcxChangeVolumeTest, AskWritesTheAnswerBackCutTo259)
{
    answer = std::string(300, 'v');
    // Ten characters longer than the 260 a plug-in gives, so a write past the end lands in filler
    // where it can be seen.
    char ansi[270];
    std::memset(ansi, '#', sizeof(ansi));
    std::strcpy(ansi, "part1.rar");
    EXPECT_EQ(ChangeVolProc(ansi, wcx::kVolumeAsk), 1);
    EXPECT_EQ(asked, "Ravlen|Please select location of next volume|part1.rar");
    EXPECT_EQ(std::string(ansi), std::string(259, 'v'));
    // Place 259 holds the NUL, so 260 is the first one that must be left alone.
    EXPECT_EQ(ansi[260], '#');

    char16_t wide[270];
    std::fill(std::begin(wide), std::end(wide), u'#');
    std::u16string start = u"teil1.rar";
    std::copy(start.begin(), start.end(), wide);
    // The copy brought the letters only. Without this NUL the name would run on into the filler.
    wide[start.size()] = u'\0';
    EXPECT_EQ(ChangeVolProcW(wide, wcx::kVolumeAsk), 1);
    EXPECT_EQ(std::u16string(wide), std::u16string(259, u'v'));
    EXPECT_EQ(wide[260], u'#');
}

TEST_F(WcxChangeVolumeTest, CancelLeavesTheBufferAndStops)
{
    char ansi[260] = "part1.rar";
    EXPECT_EQ(ChangeVolProc(ansi, wcx::kVolumeAsk), 0);
    EXPECT_STREQ(ansi, "part1.rar");
    char16_t wide[260] = u"part1.rar";
    EXPECT_EQ(ChangeVolProcW(wide, wcx::kVolumeAsk), 0);
    EXPECT_EQ(std::u16string(wide), u"part1.rar");
    // A null buffer gives 0, the same answer as a cancel.
    EXPECT_EQ(ChangeVolProc(nullptr, wcx::kVolumeAsk), 0);
}

TEST_F(WcxChangeVolumeTest, NotifyLogsWhenThePackUnpackOptionIsOn)
{
    char ansi[260] = "part2.rar";
    EXPECT_EQ(ChangeVolProc(ansi, wcx::kVolumeNotify), 1);
    EXPECT_EQ(logged, "Next volume will be unpacked part2.rar\n");
    // With the option off the callback still returns 1, so the plug-in goes on and the log just
    // gets no new line.
    logOn = false;
    EXPECT_EQ(ChangeVolProc(ansi, wcx::kVolumeNotify), 1);
    // A mode that is neither ask nor notify also lets the plug-in go on, and the user is not
    // asked.
    EXPECT_EQ(ChangeVolProc(ansi, 7), 1);
    EXPECT_EQ(logged, "Next volume will be unpacked part2.rar\n");
    EXPECT_TRUE(asked.empty());
}

// Returns what the debug log received while the action ran. An old file is removed first, so its
// lines cannot be mistaken for new ones, and the logger is pointed elsewhere before the file is
// read.
std::string DebugLogOf(const std::function<void()>& action)
{
    const std::filesystem::path log = std::filesystem::temp_directory_path() / "ravlen-wcx-list-test.log";
    std::filesystem::remove(log);
    foundation::TRVLogger::Instance().SetFileName(log.string());
    action();
    foundation::TRVLogger::Instance().SetFileName("");
    std::ifstream file(log);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(WcxModuleListTest, EntriesKeepCommasInThePathAndSplitAtTheFirst)
{
    TWCXModuleList list;
    EXPECT_EQ(list.Add("zip", 735, "%navigator_path%\\plugins\\wcx\\a,b\\zip.wcx64"), 0);
    // The text form is extension, equals sign, flags, comma, path. Only the first comma separates,
    // so the one in a,b stays in the path.
    EXPECT_EQ(list.Text(0), "zip=735,%navigator_path%\\plugins\\wcx\\a,b\\zip.wcx64");
    EXPECT_EQ(list.GetExt(0), "zip");
    EXPECT_EQ(list.GetFlags(0), 735);
    EXPECT_EQ(list.GetFileName(0), "%navigator_path%\\plugins\\wcx\\a,b\\zip.wcx64");
    EXPECT_TRUE(list.GetEnabled(0));
    // Each setter replaces its own part of the entry and keeps the others, as the joined text
    // afterwards shows.
    list.SetFlags(0, 1);
    list.SetExt(0, "jar");
    list.SetFileName(0, "c:\\x,y.wcx64");
    EXPECT_EQ(list.Text(0), "jar=1,c:\\x,y.wcx64");
    EXPECT_EQ(list.Add("tar", 4, false, "t.wcx64"), 1);
    EXPECT_FALSE(list.GetEnabled(1));

    // Path and extension must both match, and both are compared without regard to case.
    EXPECT_EQ(list.Find("C:\\X,Y.WCX64", "JAR"), 0);
    EXPECT_EQ(list.Find("c:\\x,y.wcx64", "zip"), -1);
    EXPECT_EQ(list.Find("other", "jar"), -1);

    list.Add("bad", 0, "p");
    // The text is now bad=zz=0,p. The extension ends at the first equals sign, which leaves zz=0
    // as the flags, and that is no number.
    list.SetExt(2, "bad=zz");
    EXPECT_EQ(list.GetExt(2), "bad");
    EXPECT_THROW(list.GetFlags(2), rtl::EConvertError);
    list.Delete(2);
    EXPECT_EQ(list.Count(), 2);
}

TEST(WcxModuleListTest, LoadsAndSavesTheConfigurationElements)
{
    foundation::TXmlConfig config;
    config.LoadFromString("<?xml version=\"1.0\"?><config><Plugins><WcxPlugins>"
                          "<WcxPlugin Enabled=\"False\"><ArchiveExt>zip</ArchiveExt>"
                          "<Path>c:\\p,q\\zip.wcx64</Path><Flags>735</Flags></WcxPlugin>"
                          "<Other/>"
                          "<WcxPlugin><ArchiveExt>rar</ArchiveExt><Flags>4</Flags></WcxPlugin>"
                          "<WcxPlugin><ArchiveExt>7z</ArchiveExt><Path>7z.wcx64</Path></WcxPlugin>"
                          "</WcxPlugins></Plugins></config>");
    xml::Element* plugins = config.LocateNode(config.GetRootNode(), "Plugins", false);
    TWCXModuleList list;
    // An entry from before, to show that Load replaces the list and does not add to it.
    list.Add("old", 1, "old.wcx64");
    const std::string log = DebugLogOf([&] { list.Load(config, plugins); });
    // The rar element has no path: it is reported in the log and skipped, and the elements after
    // it are still read.
    EXPECT_NE(log.find("Invalid entry in configuration: Plugins/WcxPlugins/WcxPlugin."), std::string::npos) << log;
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Text(0), "zip=735,c:\\p,q\\zip.wcx64");
    EXPECT_FALSE(list.GetEnabled(0));
    // A missing Flags element counts as 0 and a missing Enabled attribute as enabled.
    EXPECT_EQ(list.Text(1), "7z=0,7z.wcx64");
    EXPECT_TRUE(list.GetEnabled(1));

    foundation::TXmlConfig saved;
    xml::Element* node = saved.LocateNode(saved.GetRootNode(), "Plugins", true);
    list.Save(saved, node);
    list.Save(saved, node); // replaces, never appends
    const std::string text = saved.SaveToString();
    const size_t enabled = text.find("<WcxPlugin Enabled=\"False\">");
    const size_t extension = text.find("<ArchiveExt>zip</ArchiveExt>");
    const size_t path = text.find("<Path>c:\\p,q\\zip.wcx64</Path>");
    const size_t flags = text.find("<Flags>735</Flags>");
    // A piece that is not found gives npos, the largest value, and so fails its comparison with
    // the next. The last piece has no next one and needs a check of its own.
    EXPECT_TRUE(enabled < extension && extension < path && path < flags && flags != std::string::npos) << text;
    // The first and the last occurrence are the same, so saving twice left one element.
    EXPECT_EQ(text.find("<WcxPlugins>"), text.rfind("<WcxPlugins>"));
    TWCXModuleList again;
    again.Load(saved, node);
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.ComputeSignature(0), list.ComputeSignature(0));

    TWCXModuleList empty;
    empty.Add("x", 1, "y");
    foundation::TXmlConfig none;
    // Without the plug-in elements Load still clears the list, so the entry added above is gone.
    empty.Load(none, none.GetRootNode());
    EXPECT_EQ(empty.Count(), 0);
}

TEST(WcxModuleListTest, TheSignatureFollowsEveryFieldAndTheOrder)
{
    TWCXModuleList list;
    list.Add("zip", 735, "zip.wcx64");
    list.Add("tar", 223, "zip.wcx64");
    TWCXModuleList copy;
    copy.Assign(list);
    // The argument is the value the signature starts from: another start gives another result, and
    // an empty list returns the start itself, as the 42 at the end shows.
    const uint32_t base = list.ComputeSignature(0);
    EXPECT_EQ(copy.ComputeSignature(0), base);
    EXPECT_NE(list.ComputeSignature(1), base);
    copy.SetEnabled(1, false);
    EXPECT_NE(copy.ComputeSignature(0), base);
    // The copy is restored before each change, so that it differs from the list in one field at a
    // time.
    copy.Assign(list);
    copy.SetFlags(0, 734);
    EXPECT_NE(copy.ComputeSignature(0), base);
    copy.Assign(list);
    copy.SetFileName(1, "zip.wcx");
    EXPECT_NE(copy.ComputeSignature(0), base);
    TWCXModuleList swapped;
    // The same two entries in the other order, with nothing else changed.
    swapped.Add("tar", 223, "zip.wcx64");
    swapped.Add("zip", 735, "zip.wcx64");
    EXPECT_NE(swapped.ComputeSignature(0), base);
    EXPECT_EQ(TWCXModuleList().ComputeSignature(42), 42u);
}

TEST(WcxModuleTest, AnOpenModeOtherThanListOrExtractIsRefused)
{
    TWcxModule module;
    int32_t result = 0;
    // No library is loaded here, so the mode is checked before one is needed. Modes 0 and 1 are
    // the two that are let through.
    EXPECT_THROW(module.OpenArchive("a.zip", 2, result), EWcxOpenMode);
    EXPECT_THROW(module.OpenArchive("a.zip", -1, result), EWcxOpenMode);
    // Without a loaded library the module still answers: it does not rule the file out, reports no
    // capabilities, and a read gives 24, the code for an unsupported function.
    EXPECT_TRUE(module.CanYouHandleThisFile("a.zip"));
    EXPECT_EQ(module.GetPluginCapabilities(), 0);
    std::unique_ptr<TWCXHeader> header;
    EXPECT_EQ(module.ReadHeader(nullptr, header), 24);
}

} // namespace
} // namespace filesources
