/*
 * Checks the content plug-in code without loading a real library: raw value buffers are turned
 * into Variants and texts, language files are applied to field names, full texts are read piece by
 * piece, and module lists are loaded, saved and copied. FieldsModule plays the library; a test
 * fills its fields or pieces and reads back what was asked of it. Tests that need files use a
 * temporary folder of their own. Format settings and the language file name are global, so whoever
 * changes them puts them back.
 */
#include "config/GlobalSettings.h"
#include "filesources/plugins/ExifWdx.h"
#include "filesources/plugins/WdxModule.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/XmlConfig.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace filesources
{
namespace
{

using Buffer = std::array<uint8_t, kWdxValueSize>;

// For plain values no larger than the buffer; the bytes after the value are zero.
template <class T> Buffer BufferOf(const T& value)
{
    Buffer buffer{};
    std::memcpy(buffer.data(), &value, sizeof value);
    return buffer;
}

// A shorter text is followed by zeros and so ends in a NUL; one that fills the buffer has none,
// and a longer one is cut.
Buffer TextBuffer(std::string_view text)
{
    Buffer buffer{};
    std::memcpy(buffer.data(), text.data(), std::min(text.size(), buffer.size()));
    return buffer;
}

// Low byte first, as the wide exports write it: U+00FC becomes FC 00. The bound on 2 * i + 1 keeps
// half a unit from being written at the end of the buffer.
Buffer WideBuffer(std::u16string_view text)
{
    Buffer buffer{};
    for (size_t i = 0; i < text.size() && 2 * i + 1 < buffer.size(); ++i)
    {
        buffer[2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
        buffer[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
    return buffer;
}

TEST(WdxValues, EveryTypeCodeAsVariantAndAsText)
{
    // The expected texts depend on these separators and patterns, so the test sets them itself:
    // 2.5 gives "2,5" only with the comma.
    rtl::TFormatSettings settings = rtl::DefaultFormatSettings();
    settings.decimalSeparator = ',';
    settings.shortDateFormat = "dd.mm.yyyy";
    settings.longTimeFormat = "hh:nn:ss";
    // Taken before the change and put back at the end; the checks between are EXPECTs, which do
    // not leave the test early.
    const rtl::TFormatSettings saved = rtl::DefaultFormatSettings();
    rtl::SetDefaultFormatSettings(settings);
    // 2024-03-04 19:00:30 UTC as a file time.
    const uint64_t fileTime = 133540524300000000ull;
    // The expected value is computed with the local zone, so the row holds on a machine in any
    // time zone.
    const rtl::TDateTime local = foundation::FileTimeToLocalDateTime(fileTime);
    Buffer full = TextBuffer(std::string(kWdxValueSize, 'A')); // no NUL anywhere
    Buffer fullWide{};
    std::memset(fullWide.data(), 'B', fullWide.size());
    // Each row gives one buffer with the two results expected from it. They may differ on purpose:
    // an impossible date has an empty Variant but still a text.
    struct Case
    {
        int32_t type;
        Buffer buffer;
        TVariant variant;
        std::string text;
    } cases[] = {
        {ft_numeric_32, BufferOf(int32_t{-42}), int64_t{-42}, "-42"},
        {ft_numeric_64, BufferOf(int64_t{-9000000000}), int64_t{-9000000000}, "-9000000000"},
        {ft_numeric_floating, BufferOf(2.5), 2.5, "2,5"},
        {ft_date, BufferOf(TWdxDate{2024, 3, 5}), TVariantDate{rtl::EncodeDate(2024, 3, 5), TVariantDate::Kind::Date},
         "05.03.2024"},
        // Not a date: no value, but the text shows the numbers as they came.
        {ft_date, BufferOf(TWdxDate{2024, 2, 31}), TVariant(), "31.02.2024"},
        {ft_time, BufferOf(TWdxTime{7, 5, 9}), TVariantDate{rtl::EncodeTime(7, 5, 9, 0), TVariantDate::Kind::Time},
         "07:05:09"},
        {ft_time, BufferOf(TWdxTime{25, 0, 0}), TVariant(), "25:00:00"},
        // The Variant looks at the first byte, the text at 32 bits.
        {ft_boolean, BufferOf(uint32_t{0x100}), false, "True"},
        {ft_boolean, BufferOf(uint32_t{1}), true, "True"},
        {ft_boolean, BufferOf(uint32_t{0}), false, "False"},
        {ft_multiplechoice, TextBuffer("Landscape"), std::string("Landscape"), "Landscape"},
        {ft_string, TextBuffer("abc\0def"), std::string("abc"), "abc"},
        {ft_string, full, std::string(kWdxValueSize, 'A'), std::string(kWdxValueSize, 'A')},
        {ft_fulltext, TextBuffer("text"), std::string("text"), "text"},
        {ft_datetime, BufferOf(fileTime), TVariantDate{local, TVariantDate::Kind::DateTime},
         rtl::FormatDateTime("c", local)},
        {ft_stringw, WideBuffer(u"Gr\u00fc\u00dfe"), std::string("Grüße"), "Grüße"},
        {ft_fulltextw, fullWide, std::string(1024, '\xE4') /* placeholder, replaced below */, ""},
        {ft_fieldempty, TextBuffer("x"), TVariant(), ""},
        {ft_nomorefields, TextBuffer("x"), TVariant(), ""},
        {ft_nosuchfield, TextBuffer("x"), TVariant(), ""},
        {ft_fileerror, TextBuffer("x"), TVariant(), ""},
    };
    // 1024 units of U+4242 and no NUL: the whole buffer up to its last even byte.
    std::string wide1024;
    // Two bytes 'B' (0x42) make one unit U+4242, which is E4 89 82 in UTF-8, so the expected text
    // is three bytes long for each unit.
    for (int i = 0; i < 1024; ++i)
        wide1024 += "\xE4\x89\x82";
    // Row 16 is the ft_fulltextw one; a row inserted above it means changing this index.
    cases[16].variant = wide1024;
    cases[16].text = wide1024;
    for (const Case& c : cases)
    {
        EXPECT_EQ(WdxValueToVariant(c.type, c.buffer.data(), c.buffer.size()), c.variant) << c.type;
        EXPECT_EQ(WdxValueToText(c.type, c.buffer.data(), c.buffer.size()), c.text) << c.type;
    }
    rtl::SetDefaultFormatSettings(saved);
}

TEST(WdxValues, StoredTextsConvertByFieldType)
{
    EXPECT_EQ(StrToVariantByFieldType("42", ft_numeric_32), TVariant(int64_t{42}));
    EXPECT_EQ(StrToVariantByFieldType("TRUE", ft_boolean), TVariant(true));
    // A text that is not a true value counts as false without an error, whereas a malformed number
    // throws, as the last line shows.
    EXPECT_EQ(StrToVariantByFieldType("no", ft_boolean), TVariant(false));
    EXPECT_EQ(StrToVariantByFieldType("x", ft_fulltextw), TVariant(std::string("x")));
    EXPECT_EQ(StrToVariantByFieldType("x", ft_fieldempty), TVariant());
    EXPECT_THROW(StrToVariantByFieldType("4x", ft_numeric_64), rtl::EConvertError);
}

TEST(WdxField, UnitIndexIgnoresAsciiCaseAndFallsBackByType)
{
    // An unknown unit gives 0 for a number, so the first unit applies, but -1 for a multiple
    // choice, where 0 would be a real choice.
    TWdxField field;
    field.UnitNames = {"bytes", "KB", "MB"};
    struct Case
    {
        int32_t type;
        const char* unit;
        int32_t index;
    } cases[] = {
        {ft_numeric_64, "mb", 2}, {ft_numeric_64, "BYTES", 0},  {ft_numeric_64, "GB", 0},
        {ft_string, "", 0},       {ft_multiplechoice, "kb", 1}, {ft_multiplechoice, "GB", -1},
    };
    for (const Case& c : cases)
    {
        field.FieldType = c.type;
        EXPECT_EQ(field.GetUnitIndex(c.unit), c.index) << c.type << " " << c.unit;
    }
}

TEST(WdxLanguage, CodesMapToLngSections)
{
    // The lookup minds case and falls back to the code itself: "de" gives "DEU", but "DE" and "eo"
    // come back as they are. A region can change the result, as "pt" and "pt_BR" show.
    const std::pair<const char*, const char*> cases[] = {
        {"de", "DEU"},   {"pt_BR", "PTG"}, {"pt", "POR"}, {"nn", "NOR"}, {"nb", "NOR"}, {"sr@latin", "SRL"},
        {"zh_TW", "TW"}, {"cs", "CZ"},     {"DE", "DE"},  {"eo", "eo"},  {"", ""},
    };
    for (const auto& [code, section] : cases)
        EXPECT_EQ(LanguageCodeToLngSection(code), section) << code;
    // The code is what stands between the base name and ".po"; a name without that part gives an
    // empty code.
    EXPECT_EQ(LanguageCodeOfPoFile("C:\\rv\\language\\ravlen.de.po"), "de");
    EXPECT_EQ(LanguageCodeOfPoFile("ravlen.pt_BR.po"), "pt_BR");
    EXPECT_EQ(LanguageCodeOfPoFile("ravlen.po"), "");
}

// A library-like module whose fields come from the test, so that the language file can be applied.
class FieldsModule final : public TWDXModule
{
public:
    std::string fileName;
    // Name, units separated by "|", and type code, in the order in which AddField takes them.
    std::vector<std::tuple<std::string, std::string, int32_t>> fields;
    // The offset is used as an index into these, so with a `step` of 1 each call gives the next
    // piece.
    std::vector<std::string> pieces;
    // Added to the offset after each piece; 0 imitates a library that answers but never moves on.
    int32_t step = 1;
    int32_t pieceCalls = 0;
    // The unit indexes passed to CallContentGetValueByIndex, by which a test sees whether an
    // unfinished text was released.
    std::vector<int32_t> released;

    std::string GetName() const override { return "fields"; }
    std::string GetFileName() const override { return fileName; }
    void SetName(std::string) override {}
    void SetFileName(std::string name) override { fileName = std::move(name); }
    bool LoadModule() override
    {
        CallContentGetSupportedField();
        return true;
    }
    void UnloadModule() override {}
    bool IsLoaded() const override { return true; }
    void CallContentGetSupportedField() override
    {
        // Emptied first, so that loading again does not double the fields. Translation comes last
        // because it works on the names and units just added.
        ClearFields();
        for (const auto& [name, units, type] : fields)
            AddField(name, units, type);
        TranslateFieldNames();
    }
    void CallContentSetDefaultParams() override {}
    void CallContentStopGetValue(const std::string&) override {}
    bool CallContentGetDefaultSortOrder(int32_t) override { return false; }
    std::string CallContentGetDetectString() override { return {}; }
    TVariant CallContentGetValueVByIndex(const std::string&, int32_t, int32_t, int32_t) override { return {}; }
    std::string CallContentGetValueByIndex(const std::string&, int32_t, int32_t unitIndex, int32_t) override
    {
        released.push_back(unitIndex);
        return {};
    }
    // An endless text when `pieces` is empty.
    std::string CallContentGetText(const std::string&, int32_t, int32_t& offset) override
    {
        ++pieceCalls;
        // An empty piece marks the end of the text.
        if (!pieces.empty() && static_cast<size_t>(offset) >= pieces.size())
            return {};
        const std::string piece = pieces.empty() ? std::string(2048, 'x') : pieces[static_cast<size_t>(offset)];
        // The caller's own variable moves here, and the next call starts from it.
        offset += step;
        return piece;
    }
    int32_t CallContentGetSupportedFieldFlags(int32_t) override { return 0; }
    std::unique_ptr<TWDXModule> NewOfSameKind() const override { return std::make_unique<FieldsModule>(); }
};

// Gives each test a folder named after it and restores the global language file name afterwards,
// whatever the test set.
class WdxFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() /
                   ("wdx-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        m_savedPo = config::gPOFileName;
    }
    void TearDown() override
    {
        config::gPOFileName = m_savedPo;
        // With an error code, a folder that cannot be removed does not throw out of TearDown.
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    std::string Write(const std::string& name, const std::string& content)
    {
        // Binary mode keeps the bytes as given, which the encoding checks need. The stream is a
        // temporary and closes at the end of this statement, so a module can read the file at
        // once.
        std::ofstream(m_folder / name, std::ios::binary) << content;
        return (m_folder / name).string();
    }

    std::filesystem::path m_folder;
    std::string m_savedPo;
};

TEST_F(WdxFolder, LanguageFileTranslatesNamesAndUnitsOfTheRightLength)
{
    FieldsModule module;
    // The language file is looked for beside the library under its base name: fields.wdx64 goes
    // with fields.lng. The library itself need not exist.
    module.fileName = (m_folder / "fields.wdx64").string();
    module.fields = {
        {"Size", "bytes|kilobytes", ft_numeric_64}, {"Kind", "a|b|c", ft_multiplechoice}, {"Name", "", ft_string}};
    // The final \x65 is the letter "e": written plainly, it would be taken as another hex digit of
    // \x9F. A units line uses the whole original unit text as its key.
    Write("fields.lng", "[DEU]\nSize=Gr\xC3\xB6\xC3\x9F\x65\nbytes|kilobytes=Bytes|Kilobytes\n"
                        "Kind=Art\na|b|c=A|B\n" // too few units: kept
                        "[FRA]\nName=Nom\n");
    config::gPOFileName = "ravlen.de.po";
    module.LoadModule();
    const TWdxFieldList& fields = module.FieldList();
    ASSERT_EQ(fields.Count(), 3);
    EXPECT_EQ(fields.Get(0)->LocalizedName, "Größe");
    EXPECT_EQ(fields.Get(0)->LocalizedUnitNames, (std::vector<std::string>{"Bytes", "Kilobytes"}));
    // The original names stay beside the translated ones, so lookups by unit do not depend on the
    // language.
    EXPECT_EQ(fields.Get(0)->UnitNames, (std::vector<std::string>{"bytes", "kilobytes"}));
    EXPECT_EQ(fields.Get(1)->LocalizedName, "Art");
    // Two translations for three choices would shift their indexes, so the whole line is passed
    // over instead of being applied in part.
    EXPECT_EQ(fields.Get(1)->LocalizedUnitNames, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(fields.Get(2)->LocalizedName, "Name");

    // ANSI text in the file becomes UTF-8; another language takes its own section.
    Write("fields.lng", "[FRA]\nName=Pr\xE9nom\n");
    // The byte E9 alone is not valid UTF-8, so it is read in the ANSI code page; "é" is what a
    // Western one makes of it.
    config::gPOFileName = "ravlen.fr.po";
    module.LoadModule();
    EXPECT_EQ(module.FieldList().Get(2)->LocalizedName, "Prénom");
    // The German name from the first load must not linger: this file has no entry for the field,
    // so its original name is back.
    EXPECT_EQ(module.FieldList().Get(0)->LocalizedName, "Size");
    // Lookup ignores case but goes by the original name; a translated name finds nothing.
    EXPECT_EQ(module.GetFieldIndex("size"), 0);
    EXPECT_EQ(module.GetFieldIndex("Prénom"), -1);
}

TEST(WdxFullText, ReadingStopsAtTheEndWhenStuckPastTheCapAndOnRequest)
{
    FieldsModule module;
    std::string text;
    // Returning true asks for the next piece.
    const auto collect = [&](const std::string& piece)
    {
        text += piece;
        return true;
    };
    // The third call finds offset 2 past the last piece and returns an empty text. That is a
    // regular end, so true comes back and nothing is released.
    module.pieces = {"ab", "cd"};
    EXPECT_TRUE(ReadFullText(module, "f", 0, collect));
    EXPECT_EQ(text, "abcd");
    EXPECT_TRUE(module.released.empty());

    // Answers without moving the offset.
    module.step = 0;
    // The offset is still 0 after the first answer, so reading stops there; the -1 recorded below
    // is the call that releases the unfinished text.
    module.pieceCalls = 0;
    EXPECT_FALSE(ReadFullText(module, "f", 0, collect));
    EXPECT_EQ(module.pieceCalls, 1);
    EXPECT_EQ(module.released, std::vector<int32_t>{-1});

    // Never ends: cut at 64 MiB of offset.
    module.pieces.clear();
    // 64 MiB in steps of 2048 make 32768 calls, the number expected below.
    module.step = 2048;
    module.pieceCalls = 0;
    size_t bytes = 0;
    EXPECT_FALSE(ReadFullText(module, "f", 0, [&](const std::string& piece) { return (bytes += piece.size()) > 0; }));
    EXPECT_EQ(module.pieceCalls, kWdxMaxFullTextOffset / 2048);

    // Set before reading starts, yet one call is still made: the flag is looked at only after a
    // piece has come back.
    std::atomic<bool> stop{true};
    module.pieceCalls = 0;
    EXPECT_FALSE(ReadFullText(module, "f", 0, collect, &stop));
    EXPECT_EQ(module.pieceCalls, 1);
}

TEST_F(WdxFolder, ListLoadsSkipsIncompleteEntriesAndSavesNoBuiltInModule)
{
    foundation::TXmlConfig config;
    // Of the five entries, those without a name or without a path are dropped; the library and the
    // script remain.
    config.LoadFromString("<?xml version=\"1.0\"?><Root><Plugins><WdxPlugins>"
                          "<WdxPlugin><Name>Alpha</Name><Path>%COMMANDER_PATH%\\a.wdx64</Path>"
                          "<DetectString>EXT=\"TXT\"</DetectString></WdxPlugin>"
                          "<WdxPlugin><Name>NoPath</Name></WdxPlugin>"
                          "<WdxPlugin><Path>c:\\nameless.wdx64</Path></WdxPlugin>"
                          "<WdxPlugin><Name>script</Name><Path>c:\\s.LUA</Path></WdxPlugin>"
                          "</WdxPlugins></Plugins></Root>");
    const xml::Element* plugins = config.LocateNode(config.GetRootNode(), "Plugins", false);
    TWDXModuleList list;
    list.Load(config, plugins);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.IndexOfName("alpha"), 0);
    EXPECT_EQ(list.GetWdxModule(0)->GetDetectStr(), "EXT=\"TXT\"");
    EXPECT_EQ(list.GetWdxModuleByName("SCRIPT")->GetFileName(), "c:\\s.LUA");
    EXPECT_EQ(list.GetWdxModuleByName("missing"), nullptr);
    EXPECT_FALSE(list.LoadModule("missing"));
    // The built-in module joins the list like the others and is found by its name "<Exif>", here
    // too without regard to case.
    list.AddModule(std::make_unique<TExifWdx>());
    EXPECT_TRUE(list.IsLoaded("<exif>"));

    foundation::TXmlConfig saved;
    xml::Element* root = saved.LocateNode(saved.GetRootNode(), "Plugins", true);
    list.Save(saved, root);
    TWDXModuleList again;
    // Loading what was saved shows the round trip: both modules return in order, and the path
    // keeps its variable unexpanded.
    again.Load(saved, root);
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.GetWdxModule(1)->GetName(), "script");
    EXPECT_EQ(again.GetWdxModule(0)->GetFileName(), "%COMMANDER_PATH%\\a.wdx64");
    EXPECT_EQ(saved.SaveToString().find("Exif"), std::string::npos);
    // The EXIF module alone writes an empty list.
    again.Clear();
    again.AddModule(std::make_unique<TExifWdx>());
    // Saved into the tree that still holds the two entries from before: the list node has to
    // remain, while its old entries must go.
    again.Save(saved, root);
    EXPECT_NE(saved.LocateNode(root, "WdxPlugins", false), nullptr);
    EXPECT_EQ(saved.LocateNode(root, "WdxPlugins/WdxPlugin", false), nullptr);
}

TEST(WdxList, AddAssignMoveDeleteAndSignature)
{
    TWDXModuleList list;
    // The name ends at the first dot, so "x.y.wdx64" gives "x". The result is the new module's
    // index.
    EXPECT_EQ(list.AddFromFile("C:\\plugins\\x.y.wdx64"), 0);
    EXPECT_EQ(list.GetWdxModule(0)->GetName(), "x");
    EXPECT_EQ(list.IndexOfName("X"), 0);
    EXPECT_EQ(list.Add("Other", "d:\\o.wdx64", "EXT=\"A\""), 1);
    list.AddModule(std::make_unique<TExifWdx>());

    // The argument is a starting value: the same one gives the same signature, another one a
    // different signature. A changed detect string must show in it too.
    const uint32_t signature = list.ComputeSignature(0);
    EXPECT_EQ(list.ComputeSignature(0), signature);
    EXPECT_NE(list.ComputeSignature(7), signature);
    list.GetWdxModule(1)->SetDetectStr("EXT=\"B\"");
    EXPECT_NE(list.ComputeSignature(0), signature);

    TWDXModuleList copy;
    copy.Assign(list);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.ComputeSignature(0), list.ComputeSignature(0));
    // The copy holds modules of its own, so a change to one list does not reach the other; the
    // EXIF module must also keep its class.
    EXPECT_NE(copy.GetWdxModule(1), list.GetWdxModule(1));
    EXPECT_NE(dynamic_cast<TExifWdx*>(copy.GetWdxModule(2)), nullptr);

    // From x, Other, <Exif> the order becomes Other, <Exif>, x: the entries between move up by
    // one.
    copy.Move(0, 2);
    EXPECT_EQ(copy.IndexOfName("x"), 2);
    EXPECT_EQ(copy.IndexOfName("other"), 0);
    // An index outside the list, above or below, is ignored.
    copy.DeleteItem(5);
    copy.DeleteItem(-1);
    EXPECT_EQ(copy.Count(), 3);
    copy.DeleteItem(0);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.IndexOfName("other"), -1);
}

TEST(ExifModule, FieldsByNameOrLocalizedNameAndItsDetectString)
{
    TExifWdx exif;
    EXPECT_EQ(exif.GetName(), "<Exif>");
    EXPECT_TRUE(exif.IsLoaded());
    EXPECT_EQ(exif.GetDetectStr(), "(EXT=\"JPG\") | (EXT=\"JPEG\")");
    const TWdxFieldList& fields = exif.FieldList();
    ASSERT_EQ(fields.Count(), 6);
    // The order counts as well: the position here is the field index, so "Width" is 2 and "Date
    // taken" is 5.
    const std::pair<const char*, int32_t> expected[] = {{"Manufacturer", ft_string},    {"Camera model", ft_string},
                                                        {"Width", ft_numeric_32},       {"Height", ft_numeric_32},
                                                        {"Orientation", ft_numeric_32}, {"Date taken", ft_datetime}};
    for (int32_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(fields.Get(i)->FieldName, expected[i].first);
        EXPECT_EQ(fields.Get(i)->FieldType, expected[i].second);
    }
    EXPECT_EQ(exif.GetFieldIndex("WIDTH"), 2);
    EXPECT_EQ(exif.GetFieldIndex("Date taken"), 5);
    EXPECT_EQ(exif.GetFieldIndex("date TAKEN"), 5);
    EXPECT_EQ(exif.GetFieldIndex("Aperture"), -1);
    // A file that cannot be read gives an empty Variant or an empty text, and no exception.
    EXPECT_EQ(exif.CallContentGetValueV("/no/such/file.jpg", "Width", "", 0), TVariant());
    EXPECT_EQ(exif.CallContentGetValue("/no/such/file.jpg", "Camera model", "", 0), "");
}

} // namespace
} // namespace filesources
