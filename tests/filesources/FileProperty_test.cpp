/*
 * Checks the properties a file carries and the conversions between their values and texts.
 * Attribute words and Unix modes are turned into letters and back first; then properties built
 * directly, without a file or source, are tested for validity, equality, cloning and text. A few
 * tests change state shared by the whole process, namely the log sink, the default format settings
 * and a catalogue text, and each puts it back before it ends because other tests rely on the
 * defaults. Logged lines travel through CaptureLog into a shared list that LogCapture empties when
 * it is created.
 */
#include "filesources/DefaultFilePropertyFormatter.h"
#include "filesources/FileProperty.h"
#include "filesources/Services.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <vector>

namespace
{

using namespace filesources;

std::mutex g_logLock;
std::vector<std::string> g_logLines;

void CaptureLog(std::string_view line)
{
    std::lock_guard lock(g_logLock);
    // Stores a copy, because the view need not outlive the call.
    g_logLines.emplace_back(line);
}

// Connects the sink for one scope. The destructor disconnects it even when a failed ASSERT leaves
// the test early. The old lines are cleared first, so a test counts only its own.
struct LogCapture
{
    LogCapture()
    {
        g_logLines.clear();
        SetDebugLogSink(&CaptureLog);
    }
    ~LogCapture() { SetDebugLogSink(nullptr); }
};

TEST(AttributeTextTest, WindowsLetters)
{
    struct Case
    {
        uint32_t attributes;
        const char* text;
    };
    // The eight places are l or d, r, a, h, s, e or c, t, p. For example 0x27 is 0x20 + 0x4 + 0x2
    // + 0x1, that is a, s, h and r, and gives "-rahs---". With 0xFFFF the shared places show l and
    // e.
    const Case cases[] = {
        {0x0, "--------"},   {0x410, "l-------"},                       // the link letter replaces the directory letter
        {0x10, "d-------"},  {0x27, "-rahs---"},  {0x4800, "-----e--"}, // encrypted wins over compressed
        {0x800, "-----c--"}, {0x300, "------tp"}, {0xFFFF, "lrahsetp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttributesToText(c.attributes), c.text) << std::hex << c.attributes;
}

TEST(AttributeTextTest, LetterToBit)
{
    // Exactly one lower-case letter is accepted. An upper-case, empty, longer or unknown text
    // gives 0, so 0 means that no attribute matched.
    const std::pair<const char*, uint32_t> letters[] = {
        {"r", 0x1},   {"h", 0x2},   {"s", 0x4},    {"d", 0x10}, {"a", 0x20}, {"t", 0x100}, {"p", 0x200},
        {"l", 0x400}, {"c", 0x800}, {"e", 0x4000}, {"R", 0},    {"", 0},     {"rh", 0},    {"x", 0},
    };
    for (const auto& [letter, bit] : letters)
        EXPECT_EQ(AttributeLetterToBit(letter), bit) << letter;
}

TEST(AttributeTextTest, LettersToWord)
{
    EXPECT_EQ(AttributeLettersToWord("RHS"), 0x7u);
    EXPECT_EQ(AttributeLettersToWord("xyz"), 0u);
    // Letters count in either case and in any order, unlike in AttributeLetterToBit: 0x20 + 0x10 +
    // 0x2 + 0x400 + 0x1 + 0x4 is 0x437. Unknown letters are skipped without spoiling the rest.
    EXPECT_EQ(AttributeLettersToWord("adhlrs"), 0x437u);
    // Letters the word has no place for (t, p, c, e) are not read.
    EXPECT_EQ(AttributeLettersToWord("-r-tpce"), 0x1u);
    EXPECT_EQ(AttributeLettersToWord(""), 0u);
}

TEST(UnixModeTextTest, ModeToText)
{
    struct Case
    {
        uint32_t mode;
        const char* text;
    };
    // The first letter comes from the type bits, the other nine from the rights. Set-user,
    // set-group and sticky bits share the three execute places: lower case when the execute right
    // is set too, upper case when it is not. So 0104755 has "rws" for the owner, while 0106644 has
    // "rwS".
    const Case cases[] = {
        {0104755, "-rwsr-xr-x"}, {041777, "drwxrwxrwt"},  {0101644, "-rw-r--r-T"}, {0120777, "lrwxrwxrwx"},
        {0102755, "-rwxr-sr-x"}, {0106644, "-rwSr-Sr--"}, {0140755, "srwxr-xr-x"}, {010644, "frw-r--r--"},
        {060660, "brw-rw----"},  {020620, "crw--w----"},  {0100000, "----------"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnixModeToText(c.mode), c.text) << std::oct << c.mode;
}

TEST(UnixModeTextTest, TextToModeReversesModeToText)
{
    // 0x41ED is octal 040755: the directory type with rights 755.
    EXPECT_EQ(UnixModeTextToWord("drwxr-xr-x"), 0x41EDu);
    EXPECT_EQ(UnixModeTextToWord("rwxr-xr-x"), 0u); // nine characters
    EXPECT_EQ(UnixModeTextToWord(""), 0u);
    // The leading dash adds no type bits, so only the special bits and the rights come back. An
    // upper-case S or T sets its special bit without the execute right, a lower-case one sets
    // both.
    EXPECT_EQ(UnixModeTextToWord("-rwSr-Sr-T"), 06000u | 0644u | 01000u);
    EXPECT_EQ(UnixModeTextToWord("-rwsr-sr-t"), 07755u);
    // A regular file has no letter of its own: its type bits are not restored.
    for (uint32_t mode : {041777u, 04755u, 0120777u, 0140755u, 060660u, 020620u, 042751u})
        EXPECT_EQ(UnixModeTextToWord(UnixModeToText(mode)), mode) << std::oct << mode;
}

TEST(UnixModeTextTest, OctalText)
{
    EXPECT_EQ(UnixModeToOctalText(7), "0007");
    EXPECT_EQ(UnixModeToOctalText(0755), "0755");
    // The type bits are dropped: four digits hold the special bits and the rights, padded with
    // zeros.
    EXPECT_EQ(UnixModeToOctalText(0104755), "4755");
    EXPECT_EQ(UnixModeToOctalText(0), "0000");
}

TEST(FilePropertyTest, AttributeTests)
{
    const TNtfsFileAttributesProperty directory(0x10), device(0x40), volume(0x8), hidden(0x2), systemFile(0x4),
        systemDirectory(0x14), link(0x400), readOnly(0x1), plain(0x20);
    EXPECT_TRUE(directory.IsDirectory());
    EXPECT_TRUE(device.IsSpecial());
    EXPECT_TRUE(volume.IsSpecial());
    EXPECT_FALSE(plain.IsSpecial());
    EXPECT_TRUE(hidden.IsSysFile());
    EXPECT_TRUE(systemFile.IsSysFile());
    // 0x14 is system plus directory. A directory is never a system file here, though the same
    // system bit makes a file one.
    EXPECT_FALSE(systemDirectory.IsSysFile());
    EXPECT_TRUE(link.IsLink());
    EXPECT_TRUE(readOnly.IsReadOnly());
    // Hidden and system files count as read-only too, even without the read-only bit.
    EXPECT_TRUE(hidden.IsReadOnly());
    EXPECT_TRUE(systemFile.IsReadOnly());
    EXPECT_FALSE(plain.IsReadOnly());
    EXPECT_TRUE(hidden.IsHidden());

    const TUnixFileAttributesProperty unixDirectory(040755), unixLink(0120777), unixReadOnly(0100444),
        unixWritable(0100644), unixNoRights(0100000);
    EXPECT_TRUE(unixDirectory.IsDirectory());
    EXPECT_FALSE(unixLink.IsDirectory());
    EXPECT_TRUE(unixLink.IsLink());
    EXPECT_FALSE(unixDirectory.IsSysFile());
    EXPECT_TRUE(unixReadOnly.IsReadOnly());
    EXPECT_FALSE(unixWritable.IsReadOnly());
    // A Unix file is read-only when it can be read but not written. A mode without any rights is
    // therefore not read-only.
    EXPECT_FALSE(unixNoRights.IsReadOnly());

    // The temporary property lives until the end of the full expression, so the raw pointer is
    // valid during the call. Unix attributes do not count as the system's own on any platform this
    // test is built for.
    EXPECT_TRUE(TFileAttributesProperty::IsOSAttributes(TFileAttributesProperty::CreateOSAttributes(0x20).get()));
    EXPECT_FALSE(TFileAttributesProperty::IsOSAttributes(&unixDirectory));
    EXPECT_EQ(TFileAttributesProperty::CreateOSAttributesEmpty()->GetAttributes(), 0u);
}

TEST(FilePropertyTest, EqualsComparesWhatTheKindDefines)
{
    TFileSizeProperty a(5), b(7);
    EXPECT_FALSE(a.Equals(b));
    a.SetIsValid(false);
    b.SetIsValid(false);
    EXPECT_TRUE(a.Equals(b)) << "two invalid sizes are equal whatever their values";
    // A size made without a value is a valid 0, so an unknown size has to be marked invalid
    // explicitly.
    EXPECT_TRUE(TFileSizeProperty().IsValid());
    EXPECT_EQ(TFileSizeProperty().GetValue(), 0);

    TFileOwnerProperty owner1, owner2;
    owner1.Owner = owner2.Owner = 1000;
    owner1.OwnerStr = "alice";
    owner2.OwnerStr = "bob";
    // Only the numeric owner and group decide; the names are for display.
    EXPECT_TRUE(owner1.Equals(owner2));
    owner2.Group = 1;
    EXPECT_FALSE(owner1.Equals(owner2));

    EXPECT_FALSE(TFileNameProperty("a").Equals(TFileNameProperty("A")));
    // Properties of different kinds are unequal, even when their contents would match.
    EXPECT_FALSE(TFileNameProperty("a").Equals(TFileTypeProperty()));
    EXPECT_FALSE(TFileTypeProperty().Equals(TFileCommentProperty()));
    EXPECT_TRUE(TNtfsFileAttributesProperty(0x10).Equals(TNtfsFileAttributesProperty(0x10)));

    TFileLinkProperty link1, link2;
    link2.SetLinkTo("C:\\target");
    EXPECT_FALSE(link1.Equals(link2));
    link1.SetIsValid(false);
    link2.SetIsValid(false);
    // As with sizes, the differing targets no longer matter once both links are invalid.
    EXPECT_TRUE(link1.Equals(link2));

    TFileVariantProperty v1("field"), v2("field");
    v1.SetValue(int64_t(3));
    v2.SetValue(3.0);
    // Whole and fractional numbers compare by value, but a text is never equal to a number, even
    // when it reads the same. The field names have to match as well.
    EXPECT_TRUE(v1.Equals(v2));
    v2.SetValue(std::string("3"));
    EXPECT_FALSE(v1.Equals(v2));
    EXPECT_FALSE(TFileVariantProperty("field").Equals(TFileVariantProperty("other")));
}

TEST(FilePropertyTest, CloneKeepsClassAndValue)
{
    TFileCompressedSizeProperty packed(1234);
    packed.SetIsValid(false);
    const auto copy = packed.Clone();
    // Clone returns the base type, so a class that inherited the size property's Clone would come
    // back as a plain size. The cast finds that out.
    ASSERT_NE(dynamic_cast<TFileCompressedSizeProperty*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetID(), fpCompressedSize);
    EXPECT_TRUE(copy->Equals(packed));
    EXPECT_FALSE(static_cast<TFileSizeProperty&>(*copy).IsValid());

    TFileVariantProperty variant("Width");
    variant.SetValue(int64_t(640));
    const auto variantCopy = variant.Clone();
    // The name takes part in Equals and is the key of the field, so a copy without it would be
    // another field.
    EXPECT_EQ(static_cast<TFileVariantProperty&>(*variantCopy).GetName(), "Width");
    EXPECT_TRUE(variantCopy->Equals(variant));

    const TUnixFileAttributesProperty mode(0100644);
    EXPECT_NE(dynamic_cast<TUnixFileAttributesProperty*>(mode.Clone().get()), nullptr);
}

TEST(FilePropertyTest, DateTimeValidity)
{
    TFileCreationDateTimeProperty late(3000000.0);
    EXPECT_FALSE(late.IsValid());
    // An invalid date keeps its value; only the validity tells that it is out of range.
    EXPECT_EQ(late.GetValue(), 3000000.0);
    EXPECT_EQ(late.AsString(), "");
    EXPECT_EQ(TFileChangeDateTimeProperty(3000000.0).AsString(), "");
    // The four kinds differ for an invalid date: creation and change times give an empty text,
    // modification and last access times still give one.
    EXPECT_NE(TFileModificationDateTimeProperty(3000000.0).AsString(), "");
    EXPECT_NE(TFileLastAccessDateTimeProperty(3000000.0).AsString(), "");

    // Day 2958465 is 9999-12-31, so this value lies just before the end of the allowed range.
    EXPECT_TRUE(TFileModificationDateTimeProperty(2958465.99999999).IsValid());
    // NaN makes every ordered comparison false, so a check that only asks whether the value is
    // above the limit would accept it.
    EXPECT_FALSE(TFileModificationDateTimeProperty(std::nan("")).IsValid());
    EXPECT_TRUE(TFileModificationDateTimeProperty().IsValid()) << "the plain constructor takes the current time";
    EXPECT_GT(TFileModificationDateTimeProperty().GetValue(), 45000.0); // after 2023

    // 2001-01-01 00:00 UTC; the native build's local time is UTC.
    const auto fromFileTime = TFileModificationDateTimeProperty::CreateFromFileTime(126227808000000000ULL);
    EXPECT_TRUE(fromFileTime->IsValid());
#ifndef _WIN32
    // File times count 100 ns steps from 1601-01-01. The value above is 146097 days of
    // 864000000000 steps, or 400 years, and 2001-01-01 is day 36892 counted from 1899-12-30. On
    // Windows the local time zone can shift the result, so the exact value is checked elsewhere
    // only.
    EXPECT_DOUBLE_EQ(fromFileTime->GetValue(), 36892.0);
#endif
}

TEST(FilePropertyTest, DescriptionsAndIds)
{
    EXPECT_EQ(TFileNameProperty().GetDescription(), "name");
    // These are the English texts, so a test that loads a translation has to reset it.
    EXPECT_EQ(TFileSizeProperty().GetDescription(), "Size");
    EXPECT_EQ(TFileCompressedSizeProperty().GetDescription(), "Compressed size");
    EXPECT_EQ(TFileModificationDateTimeProperty().GetDescription(), "Modification date/time");
    EXPECT_EQ(TFileCreationDateTimeProperty().GetDescription(), "DateTime");
    EXPECT_EQ(TFileLinkProperty().GetDescription(), "");
    // Both attribute classes share fpAttributes, so the ID tells the kind of property but not its
    // class.
    const std::pair<std::unique_ptr<TFileProperty>, TFilePropertyType> ids[] = {
        {std::make_unique<TFileNameProperty>(), fpName},
        {std::make_unique<TFileSizeProperty>(), fpSize},
        {std::make_unique<TFileCompressedSizeProperty>(), fpCompressedSize},
        {std::make_unique<TFileOwnerProperty>(), fpOwner},
        {std::make_unique<TNtfsFileAttributesProperty>(), fpAttributes},
        {std::make_unique<TUnixFileAttributesProperty>(), fpAttributes},
        {std::make_unique<TFileModificationDateTimeProperty>(), fpModificationTime},
        {std::make_unique<TFileCreationDateTimeProperty>(), fpCreationTime},
        {std::make_unique<TFileLastAccessDateTimeProperty>(), fpLastAccessTime},
        {std::make_unique<TFileChangeDateTimeProperty>(), fpChangeTime},
        {std::make_unique<TFileLinkProperty>(), fpLink},
        {std::make_unique<TFileTypeProperty>(), fpType},
        {std::make_unique<TFileCommentProperty>(), fpComment},
        {std::make_unique<TFileVariantProperty>(), fpVariant},
    };
    for (const auto& [property, id] : ids)
    {
        EXPECT_EQ(property->GetID(), id);
        EXPECT_EQ(property->Clone()->GetID(), id);
    }
}

TEST(FilePropertyTest, NameWithSeparatorIsKeptAndLogged)
{
    LogCapture capture;
    TFileNameProperty name;
    // A separator is reported but not refused: the name is stored as given.
    EXPECT_NO_THROW(name.SetValue("dir/file"));
    EXPECT_EQ(name.GetValue(), "dir/file");
    name.SetValue("plain");
    // Two values were set and one line is expected, so the plain name logged nothing. The ASSERT
    // protects the access to the first line below.
    ASSERT_EQ(g_logLines.size(), 1u);
    EXPECT_EQ(g_logLines[0], "Name cannot have directory separators: \"dir/file\"");
}

TEST(FilePropertyTest, VariantText)
{
    TFileVariantProperty variant("flag");
    // A variant with a name but no value yet gives an empty text.
    EXPECT_EQ(variant.AsString(), "");
    variant.SetValue(true);
    EXPECT_EQ(variant.AsString(), "True");
    variant.SetValue(false);
    EXPECT_EQ(variant.AsString(), "False");
    variant.SetValue(int64_t(-42));
    EXPECT_EQ(variant.AsString(), "-42");
    variant.SetValue(2.5);
    EXPECT_EQ(variant.AsString(), "2.5");
    variant.SetValue(std::string("text"));
    EXPECT_EQ(variant.AsString(), "text");
    EXPECT_TRUE(VariantsEqual(TVariant{}, TVariant{}));
    // The integer is 2^53 + 1, which a double cannot hold. Converting it to double would round it
    // to 2^53 and make the two equal, so the comparison has to be exact.
    EXPECT_FALSE(VariantsEqual(TVariant{int64_t(9007199254740993)}, TVariant{9007199254740992.0}));
}

// A content plug-in's date shows in the user's formats, never as the day count it is carried as.
TEST(FilePropertyTest, DatesShowInTheUsersShortFormats)
{
    const rtl::TFormatSettings saved = rtl::DefaultFormatSettings();
    rtl::TFormatSettings settings = saved;
    // The slash and the colon in the patterns stand for the separators set beside them, hence the
    // dashes and dots in the expected texts.
    settings.shortDateFormat = "yyyy/mm/dd";
    settings.dateSeparator = '-';
    settings.longTimeFormat = "hh:nn:ss";
    settings.timeSeparator = '.';
    rtl::SetDefaultFormatSettings(settings);
    // The whole part counts days and the fraction is the time of day: 09:30:15 is 34215 of 86400
    // seconds, about 0.396.
    const double moment = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(9, 30, 15, 0);
    const struct
    {
        TVariantDate value;
        const char* text;
    } cases[] = {
        {{moment, TVariantDate::Kind::DateTime}, "2024-03-05 09.30.15"},
        {{rtl::EncodeDate(2024, 3, 5), TVariantDate::Kind::DateTime}, "2024-03-05"}, // midnight: no time
        {{rtl::EncodeDate(2024, 3, 5), TVariantDate::Kind::Date}, "2024-03-05"},
        {{rtl::EncodeTime(9, 30, 15, 0), TVariantDate::Kind::Time}, "09.30.15"},
    };
    TFileVariantProperty variant("when");
    for (const auto& c : cases)
    {
        variant.SetValue(c.value);
        EXPECT_EQ(variant.AsString(), c.text);
        EXPECT_EQ(VariantToText(c.value), c.text);
    }
    // No ASSERT stands between the change and this line, so the old settings come back even when a
    // check above fails.
    rtl::SetDefaultFormatSettings(saved);
    // A date is no number: it equals only the same date.
    EXPECT_TRUE(VariantsEqual(TVariantDate{moment}, TVariantDate{moment}));
    // The same day count as a plain number is not equal to the date.
    EXPECT_FALSE(VariantsEqual(TVariantDate{moment}, TVariant{moment}));
    double number = 0;
    // VariantNumber does hand out a date's day count, though VariantsEqual keeps dates and numbers
    // apart. A Boolean is refused.
    EXPECT_TRUE(VariantNumber(TVariantDate{moment}, number));
    EXPECT_DOUBLE_EQ(number, moment);
    EXPECT_FALSE(VariantNumber(TVariant{true}, number));
}

// The file model's texts are in the program's catalogue, so a language file reaches them.
TEST(FilePropertyTextTest, DescriptionsFollowTheLoadedLanguage)
{
    // Points to the shared catalogue entry, so a translation set through it shows in properties
    // made afterwards.
    foundation::ResourceString* text = foundation::FindResourceString("ulng.rssizedescription");
    ASSERT_NE(text, nullptr);
    // The literal is split because a hex escape takes all hex digits that follow: without the
    // break the letter e would become part of \x9F.
    ASSERT_TRUE(text->SetTranslation("Gr\xC3\xB6\xC3\x9F"
                                     "e"));
    EXPECT_EQ(TFileSizeProperty(1).GetDescription(), "Gr\xC3\xB6\xC3\x9F"
                                                     "e");
    // The entry outlives the test, and other tests expect "Size".
    text->ResetToEnglish();
    EXPECT_EQ(TFileSizeProperty(1).GetDescription(), "Size");
}
} // namespace
