// The portable readers and writers of our ZIP-family packer: Zip64 in both directions, the tar
// number and name forms, gzip members, and the names that would leave the target.
#include "TestData.h"
#include "filesources/archives/zipfamily/Gzip.h"
#include "filesources/archives/zipfamily/Tar.h"
#include "filesources/archives/zipfamily/Zip.h"
#include "filesources/archives/zipfamily/ZipCrypto.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zipfamily
{
namespace
{

// Reads the whole fixture into memory. A file that can't be opened gives an empty string and no
// error here, so a missing fixture shows up later, in the reader or in a test's assertion.
std::string FixtureBytes(const std::string& name)
{
    // Binary mode keeps the bytes as they are: text mode on Windows would turn CR LF into LF and
    // shift every offset behind it.
    std::ifstream file(std::string(testing_support::SourceDirectory()) + "/tests/data/filesources/archives/" + name,
                       std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Unpacks an entry without any password. An EArchiveError passes through to the caller, and the
// tests of damaged entries count on that.
std::string Extract(TByteSource& source, const TEntry& entry)
{
    TStringSink sink;
    ExtractZipEntry(source, entry, &sink);
    return sink.bytes;
}

TEST(ZipFamilyNamesTest, NamesThatWouldLeaveTheTargetAreRefused)
{
    // Dots are judged by whole path parts: "..." and "a..b" are plain names, while ".." as a part
    // is refused even where it would come back inside, as in "a/../b". A colon is refused at any
    // place, since it can mean a drive or a stream on Windows.
    const struct
    {
        const char* name;
        const char* safe; // null: refused
    } cases[] = {
        {"a/b", "a\\b"},         {"./a//b/", "a\\b"}, {"...", "..."},  {"a..b\\c", "a..b\\c"}, {"../x", nullptr},
        {"a/../b", nullptr},     {"a\\..", nullptr},  {"/x", nullptr}, {"\\x", nullptr},       {"C:x", nullptr},
        {"a/b:stream", nullptr}, {"", nullptr},       {"./", nullptr},
    };
    for (const auto& c : cases)
    {
        // The two kinds of row need a branch, as comparing a std::string with a null char pointer
        // is undefined.
        if (c.safe != nullptr)
            EXPECT_EQ(SafeEntryName(c.name), c.safe) << c.name;
        else
            EXPECT_THROW(SafeEntryName(c.name), EArchiveError) << c.name;
    }
    // The date is the high half: year since 1980 << 9, month << 5, day. Year 0, month 1, day 1
    // give 0x21. Unix time 0 lies in 1970, which this form can't hold, so it is raised to the
    // earliest date.
    EXPECT_EQ(UnixTimeToDosTime(0), 0x00210000u); // 1980-01-01, the earliest
    // 2024 is stored as 44, and seconds in steps of two, so 8 becomes 4. The expected hour is the
    // UTC one, so the result must not depend on the time zone of the machine.
    EXPECT_EQ(UnixTimeToDosTime(1709618828),      // 2024-03-05 06:07:08
              ((44u << 9 | 3u << 5 | 5u) << 16) | (6u << 11 | 7u << 5 | 4u));
}

TEST(ZipFamilyNamesTest, DotEntriesAreNoEntriesAndUnsafeOnesKeepTheirOwnName)
{
    // Three outcomes are told apart: a name of nothing but dot parts is not listed, a good name is
    // listed in its cleaned form, and an unsafe one is listed as it stands, with its slashes
    // turned into backslashes. An empty name counts as unsafe, not as the dot folder.
    const struct
    {
        const char* raw;
        bool listed;
        const char* name;
        bool unsafe;
    } cases[] = {
        {"./", false, "", false},           {".", false, "", false},
        {"././/", false, "", false},        {"./a/", true, "a", false},
        {"../x", true, "..\\x", true},      {"a/../../b", true, "a\\..\\..\\b", true},
        {"/etc/x", true, "\\etc\\x", true}, {"/", true, "\\", true},
        {"C:/x", true, "C:\\x", true},      {"", true, "", true},
    };
    for (const auto& c : cases)
    {
        // A fresh entry for each row, so that an unsafe flag left by one name can't pass for the
        // result of the next.
        TEntry entry;
        EXPECT_EQ(TakeEntryName(c.raw, entry), c.listed) << c.raw;
        // The name and flag in rows that are not listed are mere filler and are not compared.
        if (!c.listed)
            continue;
        EXPECT_EQ(entry.name, c.name) << c.raw;
        EXPECT_EQ(entry.unsafe, c.unsafe) << c.raw;
    }
}

TEST(ZipFamilyNamesTest, LinkTargetsStayInsideTheArchive)
{
    // A symbolic target starts at the link's own folder: from "a\b", "../c/./d" goes up to "a" and
    // down to "a\c\d". A hard target starts at the root of the archive, so "a/file.txt" stays
    // "a\file.txt" and one ".." is already too many.
    const struct
    {
        const char* entry;
        const char* target;
        bool hard;
        const char* inside; // null: refused
    } cases[] = {
        {"a\\link", "file.txt", false, "a\\file.txt"},
        {"a\\b\\link", "../c/./d", false, "a\\c\\d"},
        {"link", "sub/", false, "sub"},
        {"a\\link", "../../x", false, nullptr},
        {"link", "/etc/passwd", false, nullptr},
        {"link", "C:/Windows", false, nullptr},
        {"link", "", false, nullptr},
        {"a\\hard", "a/file.txt", true, "a\\file.txt"},
        {"a\\hard", "../file.txt", true, nullptr},
    };
    for (const auto& c : cases)
    {
        std::string inside;
        // The result says whether the target was accepted; the resolved path is compared for
        // accepted targets alone.
        EXPECT_EQ(ResolveLinkTarget(c.entry, c.target, c.hard, inside), c.inside != nullptr)
            << c.entry << " " << c.target;
        if (c.inside != nullptr)
        {
            EXPECT_EQ(inside, c.inside) << c.entry << " " << c.target;
        }
    }
}

// Builds an archive of two files with 1000 bytes each, every byte the first letter of the file's
// name, so that the unpacked data tell which entry was really read.
std::string TwoEntryZip(const std::string& first, const std::string& second)
{
    TStringSink out;
    TZipWriter writer(out);
    for (const std::string& name : {first, second})
    {
        const std::string data(1000, name[0]);
        TMemoryStream in(data.data(), data.size());
        writer.AddFile(name, 0x58650000, in, data.size());
    }
    // A ZIP's directory stands behind all its entries, so the bytes may be taken only after
    // Finish.
    writer.Finish();
    return out.bytes;
}

// The second central entry made to point at the first entry's local header.
std::string PointedAtFirst(std::string zip)
{
    // The searches rely on the data being one repeated letter, which can't contain a signature.
    // The second one starts four bytes further on, past the signature already found.
    const size_t firstCentral = zip.find("PK\x01\x02");
    const size_t secondCentral = zip.find("PK\x01\x02", firstCentral + 4);
    // Offset 42 of a central entry holds the four-byte position of its local header.
    std::memcpy(&zip[secondCentral + 42], &zip[firstCentral + 42], 4);
    return zip;
}

TEST(ZipFamilyZipTest, EntriesMustMatchTheirLocalHeadersAndNeverOverlap)
{
    // The two bad rows need different names to reach different checks: with "a.txt" and "b.txt"
    // the name comparison fails, while two entries called "same.txt" pass it and must be caught by
    // their shared range.
    const struct
    {
        const char* what;
        std::string bytes;
        const char* error; // null: read
    } cases[] = {
        {"two entries one after the other", TwoEntryZip("a.txt", "b.txt"), nullptr},
        {"a local header of another name", PointedAtFirst(TwoEntryZip("a.txt", "b.txt")), "names another entry"},
        // Two directory entries of one name over one local entry: a small archive that unpacks the
        // same data again and again.
        {"one local entry twice", PointedAtFirst(TwoEntryZip("same.txt", "same.txt")), "overlap"},
    };
    for (const auto& c : cases)
    {
        TMemorySource source(c.bytes.data(), c.bytes.size());
        try
        {
            // Reading and extracting share one try block, so a good archive that throws in either
            // is reported by the handler. A bad one that doesn't throw fails at the check of
            // c.error.
            const std::vector<TEntry> entries = ReadZipDirectory(source);
            EXPECT_EQ(c.error, nullptr) << c.what;
            ASSERT_EQ(entries.size(), 2u);
            EXPECT_EQ(Extract(source, entries[1]), std::string(1000, 'b'));
        }
        catch (const EArchiveError& error)
        {
            ASSERT_NE(c.error, nullptr) << c.what << ": " << error.what();
            EXPECT_EQ(error.Code(), kErrBadData) << c.what;
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << c.what << ": " << error.what();
        }
    }
    // A "./" entry is the archive's own folder: left out, the rest read.
    const std::string dotted = TwoEntryZip("./", "b.txt");
    TMemorySource source(dotted.data(), dotted.size());
    const std::vector<TEntry> entries = ReadZipDirectory(source);
    // The archive was written with two entries, so the returned list may be shorter than the
    // number written in the archive.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "b.txt");
}

TEST(ZipFamilyZipTest, ReadsZip64FieldsAndWritesThem)
{
    const std::string handMade = FixtureBytes("zip64-fields.zip");
    TMemorySource handSource(handMade.data(), handMade.size());
    const std::vector<TEntry> hand = ReadZipDirectory(handSource);
    ASSERT_EQ(hand.size(), 1u);
    // The reader hands out names with backslashes, whatever separator the archive uses.
    EXPECT_EQ(hand[0].name, "z64\\inner.txt");
    EXPECT_EQ(hand[0].size, 24u);
    EXPECT_EQ(Extract(handSource, hand[0]), "zip64 fields everywhere\n");
    const std::string byZip = FixtureBytes("zip64-by-zip.zip");
    TMemorySource zipSource(byZip.data(), byZip.size());
    const std::vector<TEntry> forced = ReadZipDirectory(zipSource);
    ASSERT_EQ(forced.size(), 1u);
    EXPECT_EQ(Extract(zipSource, forced[0]), "zip64 data\n");

    // A size said to be 4 GiB or more gives the Zip64 local form; 70,000 entries the Zip64 end.
    TStringSink out;
    TZipWriter writer(out);
    const std::string text = "large in name only";
    TMemoryStream in(text.data(), text.size());
    // The size passed in is 5 GiB, past what 32 bits hold, but the stream has just 18 bytes. The
    // announced size picks the header form before the data are seen; the sizes read back must be
    // those of the real data, or the extraction below would fail.
    writer.AddFile("huge.bin", 0x58650000, in, 5ull << 30);
    // The plain end record counts entries in 16 bits, up to 65,535. Directories carry no data,
    // which keeps going past that limit cheap.
    for (int i = 0; i < 70000; ++i)
        writer.AddDirectory("d" + std::to_string(i), 0x58650000);
    writer.Finish();
    TMemorySource source(out.bytes.data(), out.bytes.size());
    const std::vector<TEntry> entries = ReadZipDirectory(source);
    ASSERT_EQ(entries.size(), 70001u);
    EXPECT_EQ(Extract(source, entries[0]), text);
    // The file has index 0, so directory i is at i + 1 and "d69999" is the last, at 70000. Its
    // name comes back without a trailing separator; the flag alone marks it as a directory.
    EXPECT_TRUE(entries[70000].directory);
    EXPECT_EQ(entries[70000].name, "d69999");
}

// One entry encrypted the traditional way with `password`, behind four bytes of something else; the
// entry's CRC is `crcChange` off the data's, the header's check byte is the one of the data's CRC.
struct TTraditionalEntry
{
    // These bytes hold no local header or directory. The entry beside them is filled in by hand
    // and leads straight to the encrypted data.
    std::string bytes;
    TEntry entry;
};

TTraditionalEntry TraditionalEntry(const std::string& data, bool deflated, const std::string& password,
                                   uint32_t crcChange = 0)
{
    std::string packed = data;
    if (deflated)
    {
        z_stream stream{};
        // Negative window bits give a raw deflate stream without the zlib header and trailer,
        // which is what ZIP method 8 holds. EXPECT is used since ASSERT can't be used in a
        // function that returns a value.
        EXPECT_EQ(::deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
        // Room for the worst case lets a single deflate call with Z_FINISH reach the end of the
        // stream; the buffer is then cut to what was written.
        packed.assign(::deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream.avail_in = static_cast<uInt>(data.size());
        stream.next_out = reinterpret_cast<Bytef*>(packed.data());
        stream.avail_out = static_cast<uInt>(packed.size());
        EXPECT_EQ(::deflate(&stream, Z_FINISH), Z_STREAM_END);
        packed.resize(stream.total_out);
        ::deflateEnd(&stream);
    }
    // The CRC is taken over the plain data, before compression and encryption, as ZIP demands.
    const auto crc =
        static_cast<uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    // Real packers put random bytes here; a fixed pattern (0x35, 0x46, 0x57 and so on) makes each
    // run the same. The last byte is the check byte, the top one of the CRC: 0x12 for 0x12345678.
    std::string header(kTraditionalHeaderSize, '\0');
    for (size_t i = 0; i + 1 < header.size(); ++i)
        header[i] = static_cast<char>(0x35 + 17 * i);
    header.back() = static_cast<char>(crc >> 24);
    // One cipher runs over the header and then the data. Its keys change with every byte, so a new
    // cipher for the data, or the other order, would give bytes that can't be decrypted.
    TTraditionalCipher cipher(password);
    cipher.Encrypt(reinterpret_cast<unsigned char*>(header.data()), header.size());
    cipher.Encrypt(reinterpret_cast<unsigned char*>(packed.data()), packed.size());
    TTraditionalEntry made;
    made.bytes = "PK??" + header + packed;
    made.entry.name = "secret.txt";
    made.entry.method = deflated ? 8 : 0;
    made.entry.flags = 1; // encrypted
    // A change of 1 flips the lowest bit and leaves the top byte alone, so the right password
    // still passes the check byte and the fault appears only when the data's CRC is compared.
    made.entry.crc = crc ^ crcChange;
    made.entry.size = data.size();
    // The packed size includes the encryption header, which is read as the start of the entry's
    // data.
    made.entry.packedSize = header.size() + packed.size();
    made.entry.dataOffset = 4;
    return made;
}

// A password other than `right` that passes the entry's check byte all the same.
std::string WrongButChecking(const TTraditionalEntry& made, const std::string& right)
{
    // There is no upper bound: about one candidate in 256 fits, so the search ends after a few
    // hundred tries as a rule.
    for (int i = 0;; ++i)
    {
        const std::string candidate = "stale" + std::to_string(i);
        // Decrypt works in place and moves the cipher's keys on, so each candidate needs its own
        // copy of the header and its own cipher.
        std::string header = made.bytes.substr(4, kTraditionalHeaderSize);
        TTraditionalCipher cipher(candidate);
        cipher.Decrypt(reinterpret_cast<unsigned char*>(header.data()), header.size());
        if (candidate != right && static_cast<unsigned char>(header.back()) == made.entry.crc >> 24)
            return candidate;
    }
}

// A password source handing out the answers one after the other, each recorded with whether it was
// asked for as the last one was wrong.
TZipPasswordSource Answering(std::vector<std::string> answers, std::vector<std::pair<std::string, bool>>& given)
{
    // The list is held by reference and must outlive the returned source. Its length is also the
    // index of the next answer, so clearing it starts a count from the beginning.
    return [answers = std::move(answers), &given](const TEntry&, bool wrong, std::string& password)
    {
        // With no answers left the source returns false, as a user who cancels would, and an
        // extractor that goes on asking can't loop for ever.
        if (given.size() >= answers.size())
            return false;
        password = answers[given.size()];
        given.emplace_back(password, wrong);
        return true;
    };
}

// One wrong password in 256 passes the check byte of traditional encryption: it is told by the data,
// and asked again, instead of unpacking garbage into a "damaged archive". A damaged entry, given the
// same password twice, says it is damaged instead of asking for ever.
TEST(ZipFamilyZipTest, AWrongPasswordThatPassesTheCheckByteIsAskedAgain)
{
    const std::string data = []
    {
        std::string text;
        for (int i = 0; i < 300; ++i)
            text += "top secret " + std::to_string(i) + "\n";
        return text;
    }();
    // Both methods are needed, as garbage shows itself differently: wrongly decrypted deflate data
    // may already break the decompression, while stored data of the right length can be told only
    // by the CRC.
    for (const bool deflated : {false, true})
    {
        SCOPED_TRACE(deflated ? "deflated" : "stored");
        const TTraditionalEntry made = TraditionalEntry(data, deflated, "pass word");
        const std::string stale = WrongButChecking(made, "pass word");
        std::vector<std::pair<std::string, bool>> given; // each password handed out, and whether asked as wrong
        TZipExtractor extractor({}, Answering({stale, "pass word"}, given));
        TMemorySource source(made.bytes.data(), made.bytes.size());
        TStringSink sink;
        extractor.Extract(source, made.entry, &sink);
        // The sink must hold the data and nothing before them: what the first, wrong password
        // produced may not remain there.
        EXPECT_EQ(sink.bytes, data);
        ASSERT_EQ(given.size(), 2u);
        EXPECT_FALSE(given[0].second);
        EXPECT_TRUE(given[1].second);

        const TTraditionalEntry damaged = TraditionalEntry(data, deflated, "pass word", 1);
        given.clear();
        // Three answers are on offer though two should be taken, so the count of 2 below proves
        // that the extractor stopped by itself and did not merely run out of passwords.
        TZipExtractor again({}, Answering({"pass word", "pass word", "pass word"}, given));
        TMemorySource damagedSource(damaged.bytes.data(), damaged.bytes.size());
        TStringSink ignored;
        try
        {
            again.Extract(damagedSource, damaged.entry, &ignored);
            ADD_FAILURE() << "a damaged entry was unpacked";
        }
        catch (const EArchiveError& error)
        {
            EXPECT_EQ(error.Code(), kErrBadArchive) << error.what();
        }
        EXPECT_EQ(given.size(), 2u);
    }
}

TEST(ZipFamilyZipTest, DamagedDirectoriesAreRefused)
{
    const std::string good = FixtureBytes("debian.zip");
    // The first central entry is found from the front and the end record from the back, where the
    // format puts it. The patches below are offsets from these two.
    const size_t central = good.find("PK\x01\x02");
    const size_t end = good.rfind("PK\x05\x06");
    ASSERT_NE(end, std::string::npos);
    // Overwrites the low bytes of a little-endian number in a copy, so each row has exactly one
    // fault and the good archive stays usable for the checks at the end.
    const auto patched = [&](size_t at, uint32_t value, size_t width)
    {
        std::string bytes = good;
        std::memcpy(&bytes[at], &value, width);
        return bytes;
    };
    // 0x7FFFFFF0 is far past the end of the file but is not 0xFFFFFFFF, which would mean "look in
    // the Zip64 field". Without an end record the file is no ZIP at all, hence the other error
    // code in the last two rows.
    const struct
    {
        const char* what;
        std::string bytes;
        int32_t code;
    } cases[] = {
        {"directory past the end", patched(end + 16, 0x7FFFFFF0, 4), kErrBadData},
        {"directory size past the end", patched(end + 12, 0x7FFFFFF0, 4), kErrBadData},
        {"more entries than there are", patched(end + 10, 9, 2), kErrBadData},
        {"a name longer than the directory", patched(central + 28, 0xFFFF, 2), kErrBadData},
        {"local header past the end", patched(central + 42, 0x7FFFFFF0, 4), kErrBadData},
        {"no end record", good.substr(0, end), kErrUnknownFormat},
        {"nothing", "", kErrUnknownFormat},
    };
    for (const auto& c : cases)
    {
        TMemorySource source(c.bytes.data(), c.bytes.size());
        try
        {
            ReadZipDirectory(source);
            ADD_FAILURE() << c.what;
        }
        catch (const EArchiveError& error)
        {
            EXPECT_EQ(error.Code(), c.code) << c.what << ": " << error.what();
        }
    }
    // The data of an entry that says it is larger than the archive.
    TMemorySource source(good.data(), good.size());
    TEntry entry = ReadZipDirectory(source)[0];
    entry.packedSize = 1u << 30;
    EXPECT_THROW(Extract(source, entry), EArchiveError);
    entry = ReadZipDirectory(source)[1];
    // The data now unpack to one byte more than announced, and the extraction has to refuse them
    // instead of writing past the stated size.
    entry.size -= 1;
    EXPECT_THROW(Extract(source, entry), EArchiveError) << "more data than its size";
    entry.method = 12;
    try
    {
        Extract(source, entry);
    }
    catch (const EArchiveError& error)
    {
        EXPECT_EQ(error.Code(), kErrNotSupported);
    }
}

// One tar header block with a correct checksum.
std::string TarHeader(const std::string& name, char type, const std::string& sizeField)
{
    std::string block(512, '\0');
    std::memcpy(&block[0], name.data(), std::min<size_t>(name.size(), 100));
    std::memcpy(&block[100], "0000644", 7);
    // The field is copied by its length, not as a C string, since a base-256 size contains zero
    // bytes.
    std::memcpy(&block[124], sizeField.data(), std::min<size_t>(sizeField.size(), 12));
    std::memcpy(&block[136], "14571342330", 11);
    block[156] = type;
    // An octal escape takes at most three digits, so this is "ustar", a zero byte and the version
    // "00": eight bytes.
    std::memcpy(&block[257], "ustar\00000", 8);
    // The checksum is defined with its own field read as eight spaces. This must come after all
    // other fields are set and before the sum is taken.
    std::memset(&block[148], ' ', 8);
    unsigned sum = 0;
    // The bytes are added unsigned; the 0x80 of a base-256 size would count as -128 where char is
    // signed.
    for (unsigned char c : block)
        sum += c;
    char checksum[8];
    // The largest sum, 512 * 255 = 130560, is 377000 in octal, so six digits suffice. Seven bytes
    // are copied, digits and zero, which leaves the last space in place as tar writes it.
    std::snprintf(checksum, sizeof checksum, "%06o", sum);
    std::memcpy(&block[148], checksum, 7);
    return block;
}

std::string Padded(std::string data)
{
    // Rounds up to whole blocks: 3 bytes become 512, 512 stay 512 and none stay none.
    data.resize((data.size() + 511) / 512 * 512, '\0');
    return data;
}

std::vector<std::pair<std::string, std::string>> ReadTar(const std::string& bytes)
{
    TMemoryStream in(bytes.data(), bytes.size());
    TTarReader reader(in);
    std::vector<std::pair<std::string, std::string>> entries;
    TEntry entry;
    while (reader.Next(entry))
    {
        TStringSink sink;
        reader.ReadData(&sink);
        // A backslash is added to directories so that the expected lists can tell a folder from an
        // empty file of the same name.
        entries.emplace_back(entry.name + (entry.directory ? "\\" : ""), sink.bytes);
    }
    return entries;
}

TEST(ZipFamilyTarTest, NumberAndNameForms)
{
    // The set top bit of the first byte marks a binary, big-endian number in place of octal
    // digits; the last byte makes it 5, the length of "12345".
    std::string base256(12, '\0');
    base256[0] = static_cast<char>(0x80);
    base256[11] = 5;
    // "31 " is 3 bytes, "path=" 5, the name 22 and the line end 1, together 31, or 37 in octal as
    // its header says. The long name record says octal 17, 15 bytes: 13 of name and two zeros, at
    // which the name must end.
    const std::string pax = "31 path=pax/very/long/name.txt\n"; // the length counts itself
    const std::string tar =
        TarHeader("octal.txt", '0', "00000000003") + Padded("abc") + TarHeader("base256.txt", '0', base256) +
        Padded("12345") + TarHeader("././@LongLink", 'L', "00000000017") + Padded("gnu/long/name\0") +
        TarHeader("short", '0', "00000000002") + Padded("gn") + TarHeader("PaxHeader", 'x', "00000000037") /* 31 */ +
        Padded(pax) + TarHeader("ignored", '0', "00000000001") + Padded("p") + TarHeader("link", '2', "00000000000") +
        TarHeader("folder/", '5', "") + std::string(1024, '\0');
    EXPECT_EQ(ReadTar(tar), (std::vector<std::pair<std::string, std::string>>{{"octal.txt", "abc"},
                                                                              {"base256.txt", "12345"},
                                                                              {"gnu\\long\\name", "gn"},
                                                                              {"pax\\very\\long\\name.txt", "p"},
                                                                              {"link", ""},
                                                                              {"folder\\", ""}}));
    // Our writer's GNU long names and base-256 sizes read back.
    TStringSink written;
    {
        TTarWriter writer(written);
        // 150 characters don't fit the 100-byte name field, so the writer must use a long name
        // record.
        const std::string name(150, 'n');
        TMemoryStream in("xy", 2);
        writer.AddFile(name, 1700000000, 2, in);
        writer.AddDirectory("dir", 0);
        writer.Finish();
    }
    EXPECT_EQ(ReadTar(written.bytes),
              (std::vector<std::pair<std::string, std::string>>{{std::string(150, 'n'), "xy"}, {"dir\\", ""}}));

    // The first entry takes 512 bytes of header and 512 of data. A cut at 514 leaves two of its
    // three bytes, and one at 1124 leaves 100 bytes of the second header. Octal 77777777777 is one
    // byte short of 8 GiB, in an archive with no such data.
    const struct
    {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"checksum",
         [&]
         {
             // Changing the case of one letter alters the sum by 32, while the stored checksum
             // stays.
             std::string b = tar;
             b[0] = 'O';
             return b;
         }()},
        {"cut inside data", tar.substr(0, 512 + 2)},
        {"cut inside a header", tar.substr(0, 1024 + 100)},
        {"size no number", TarHeader("x", '0', "00000000z03") + std::string(1024, '\0')},
        {"long name record too long", TarHeader("././@LongLink", 'L', "77777777777") + std::string(1024, '\0')},
    };
    for (const auto& c : damaged)
        EXPECT_THROW(ReadTar(c.bytes), EArchiveError) << c.what;
}

TEST(ZipFamilyTarTest, TheDotFolderIsLeftOutAndAnUnsafeNameStopsNothing)
{
    // As `tar czf x.tar.gz -C dir .` makes them: "./" first, every name under "./".
    const std::string tar = TarHeader("./", '5', "00000000000") + TarHeader("./a.txt", '0', "00000000001") +
                            Padded("a") + TarHeader("../x", '0', "00000000001") + Padded("x") +
                            TarHeader("./b.txt", '0', "00000000001") + Padded("b") + std::string(1024, '\0');
    TMemoryStream in(tar.data(), tar.size());
    TTarReader reader(in);
    std::vector<std::string> names;
    TEntry entry;
    // ReadData is not called here, so Next has to step over the data of each entry by itself to
    // find the next header.
    while (reader.Next(entry))
        names.push_back((entry.unsafe ? "unsafe " : "") + entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "unsafe ..\\x", "b.txt"}));
}

std::string Gzip(const std::string& data)
{
    TStringSink out;
    TGzipWriter writer;
    writer.Write(out, data.data(), data.size());
    writer.Finish(out);
    return out.bytes;
}

// Reads in pieces of 1000 bytes until Read returns 0, so longer data, such as the 3000 bytes
// below, also test that the stream carries on between calls.
std::string Gunzip(const std::string& bytes)
{
    TMemoryStream raw(bytes.data(), bytes.size());
    TGzipInputStream in(raw);
    std::string out;
    char buffer[1000];
    while (const size_t got = in.Read(buffer, sizeof buffer))
        out.append(buffer, got);
    return out;
}

TEST(ZipFamilyGzipTest, MembersOneAfterTheOtherAndDamage)
{
    EXPECT_EQ(Gunzip(Gzip("first ") + Gzip("second")), "first second");
    // Zero bytes behind the last member count as padding, not as the start of a damaged one.
    EXPECT_EQ(Gunzip(Gzip("padded") + std::string(100, '\0')), "padded");
    std::string bad = Gzip(std::string(3000, 'q'));
    // A member ends with four bytes of CRC and four of length, so the sixth byte from the end lies
    // within the CRC.
    bad[bad.size() - 6] ^= 1; // the CRC
    try
    {
        Gunzip(bad);
        ADD_FAILURE();
    }
    catch (const EArchiveError& error)
    {
        EXPECT_EQ(error.Code(), kErrBadArchive);
    }
    const std::string good = Gzip("x");
    // Without its last three bytes the member has all its data but only part of the length field,
    // and must still be refused.
    EXPECT_THROW(Gunzip(good.substr(0, good.size() - 3)), EArchiveError);
    EXPECT_THROW(Gunzip("plain text, not gzip"), EArchiveError);
    // The fourth byte, 8, is the flag for a stored file name, which follows the ten fixed bytes.
    // The name needs a closing zero: the literal's own one serves, and sizeof counts it.
    static const char named[] = "\x1f\x8b\x08\x08\x00\x00\x00\x00\x00\x03name.txt";
    EXPECT_EQ(ReadGzipHeader(reinterpret_cast<const unsigned char*>(named), sizeof named).name, "name.txt");
}

} // namespace
} // namespace zipfamily
