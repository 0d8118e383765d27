// Deleting entries from zip and tar archives, and copying a tar's for adding: what stays is the archive's own bytes,
// Zip64 records included, and a damaged archive is refused rather than half copied.
#include "TestData.h"
#include "filesources/archives/zipfamily/ArchiveEdit.h"
#include "filesources/archives/zipfamily/Tar.h"
#include "filesources/archives/zipfamily/Zip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zipfamily
{
namespace
{

// Read in binary mode so that no line-end translation alters the archive. A file that cannot be
// opened gives an empty string, not an error.
std::string FixtureBytes(const std::string& name)
{
    std::ifstream file(std::string(testing_support::SourceDirectory()) + "/tests/data/filesources/archives/" + name,
                       std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Runs the deletion wholly in memory. Exceptions pass through to the caller, which the checks for
// refused archives rely on.
std::string DeleteFromZip(const std::string& zip, const std::vector<std::string>& names)
{
    TMemorySource in(zip.data(), zip.size());
    TStringSink out;
    DeleteZipEntries(in, out, TDeleteList(names));
    return out.bytes;
}

// Names come in directory order and with backslashes as separators, whatever the archive itself
// holds.
std::vector<std::string> ZipNames(const std::string& zip)
{
    TMemorySource source(zip.data(), zip.size());
    std::vector<std::string> names;
    for (const TEntry& entry : ReadZipDirectory(source))
        names.push_back(entry.name);
    return names;
}

TEST(ArchiveEditTest, ZipEntriesGoAndTheOthersStayAsTheyWere)
{
    // Nothing asked for: Debian's zip comes out byte for byte, extra fields and all.
    const std::string debian = FixtureBytes("debian.zip");
    EXPECT_EQ(DeleteFromZip(debian, {"no such entry"}), debian);
    const std::string lessened = DeleteFromZip(debian, {"deflated.txt", "folder\\*.*"});
    // The literal is split after \x9f because the "e" that follows is a hex digit and would be
    // read as part of the escape.
    EXPECT_EQ(ZipNames(lessened), (std::vector<std::string>{"stored.txt", "empty.txt",
                                                            "gr\xc3\xbc\xc3\x9f"
                                                            "e.txt"}));
    TMemorySource source(lessened.data(), lessened.size());
    // Extracting without a sink shows that the offsets in the rewritten directory still lead to
    // each entry's data.
    for (const TEntry& entry : ReadZipDirectory(source))
        EXPECT_NO_THROW(ExtractZipEntry(source, entry, nullptr)) << entry.name;

    // Offsets in Zip64 fields, and an archive that needs the Zip64 end for its 70,000 entries.
    const std::string handMade = FixtureBytes("zip64-fields.zip");
    EXPECT_EQ(ZipNames(DeleteFromZip(handMade, {"other"})), (std::vector<std::string>{"z64\\inner.txt"}));
    TStringSink many;
    {
        TZipWriter writer(many);
        const std::string text = "large in name only";
        for (const char* name : {"first.txt", "huge.bin"})
        {
            TMemoryStream in(text.data(), text.size());
            // The size given for huge.bin is 5 GiB, more than a 32-bit field can hold, while the
            // stream supplies 18 bytes. This brings in Zip64 sizes without writing gigabytes.
            writer.AddFile(name, 0x58650000, in, std::string(name) == "huge.bin" ? 5ull << 30 : text.size());
        }
        // The plain end record counts entries in 16 bits, at most 65,535.
        for (int i = 0; i < 70000; ++i)
            writer.AddDirectory("d" + std::to_string(i), 0x58650000);
        writer.Finish();
    }
    const std::string fewer = DeleteFromZip(many.bytes, {"first.txt", "d7"});
    TMemorySource fewerSource(fewer.data(), fewer.size());
    const std::vector<TEntry> entries = ReadZipDirectory(fewerSource);
    // Of 70,002 entries two are gone. The 70,000 left are still too many for the plain end record,
    // so the rewritten archive needs the Zip64 one as well.
    ASSERT_EQ(entries.size(), 70000u);
    EXPECT_EQ(entries[0].name, "huge.bin");
    TStringSink data;
    ExtractZipEntry(fewerSource, entries[0], &data);
    EXPECT_EQ(data.bytes, "large in name only");
    // huge.bin is at 0 and d0 at 1, so d6 is at 7. With d7 deleted, d8 moves up to 8; names such
    // as d70 are not touched by "d7".
    EXPECT_EQ(entries[7].name, "d6");
    EXPECT_EQ(entries[8].name, "d8");

    // Cut short, or not a zip: refused.
    EXPECT_THROW(DeleteFromZip(debian.substr(0, debian.size() - 30), {"stored.txt"}), EArchiveError);
    EXPECT_THROW(DeleteFromZip(std::string(100, 'x'), {"stored.txt"}), EArchiveError);
}

TEST(ArchiveEditTest, TarEntriesGoWithTheirLongNameRecords)
{
    TStringSink tar;
    {
        TTarWriter writer(tar);
        // 154 characters do not fit the 100-byte name field of a tar header, so the writer has to
        // store the name in a record of its own.
        const std::string longName = std::string(150, 'n') + ".txt";
        // Each file contains its own name as written. A listing of name=data therefore shows at
        // once if an entry ends up with another one's data.
        for (const std::string& name : {std::string("a.txt"), "d/" + longName, std::string("d/b.txt"), longName})
        {
            TMemoryStream in(name.data(), name.size());
            writer.AddFile(name, 1700000000, name.size(), in);
        }
        writer.AddDirectory("d", 1700000000);
        writer.Finish();
    }
    // Deletes the names, checks the number of entries reported as removed, and returns what a
    // reader finds in the result.
    const auto remaining = [](const std::string& bytes, const std::vector<std::string>& names, size_t removed)
    {
        TMemoryStream in(bytes.data(), bytes.size());
        TStringSink out;
        EXPECT_EQ(DeleteTarEntries(in, out, TDeleteList(names)), removed);
        TMemoryStream written(out.bytes.data(), out.bytes.size());
        TTarReader reader(written);
        std::vector<std::string> listed;
        TEntry entry;
        while (reader.Next(entry))
        {
            TStringSink data;
            reader.ReadData(&data);
            listed.push_back(entry.name + "=" + data.bytes);
        }
        return listed;
    };
    const std::string longName = std::string(150, 'n') + ".txt";
    // The mask takes the two files below d and the directory entry d itself, three in all.
    // Long-name records are not counted. The file with the same long name at the top stays.
    EXPECT_EQ(remaining(tar.bytes, {"d\\*.*"}, 3),
              (std::vector<std::string>{"a.txt=a.txt", longName + "=" + longName}));
    // A name is matched as a whole path, so the long name alone leaves its namesake below d. The
    // directory has no data and is listed as "d=".
    EXPECT_EQ(remaining(tar.bytes, {longName, "a.txt"}, 2),
              (std::vector<std::string>{"d\\" + longName + "=d/" + longName, "d\\b.txt=d/b.txt", "d="}));

    // 700 bytes hold the 512-byte header of a.txt and 188 bytes of its padded data block. The
    // archive is refused although the cut entry is the very one to be deleted.
    TMemoryStream cut(tar.bytes.data(), 700);
    TStringSink out;
    EXPECT_THROW(DeleteTarEntries(cut, out, TDeleteList({"a.txt"})), EArchiveError);
}

// Adding to a tar: what stays is copied up to the end blocks, so that new entries follow it in one
// archive, and the entries the new ones replace go with their long-name records.
TEST(ArchiveEditTest, TarEntriesCopiedForAddingLeaveTheEndOpen)
{
    const std::string longName = std::string(150, 'n') + ".txt";
    TStringSink tar;
    {
        TTarWriter writer(tar);
        for (const std::string& name : {longName, std::string("kept.txt")})
        {
            TMemoryStream in(name.data(), name.size());
            writer.AddFile(name, 1700000000, name.size(), in);
        }
        writer.Finish();
    }
    TMemoryStream in(tar.bytes.data(), tar.bytes.size());
    TStringSink out;
    // The predicate picks the entries to leave out, and the result is how many were left out.
    EXPECT_EQ(CopyTarEntries(in, out, [&](const std::string& name) { return name == longName; }), 1u);
    {
        // A second writer goes on in the same sink, and its Finish supplies the end blocks. Had
        // the old ones been copied, a reader would stop there and miss the new entry.
        TTarWriter writer(out);
        const std::string text = "new";
        TMemoryStream data(text.data(), text.size());
        writer.AddFile(longName, 1700000000, text.size(), data);
        writer.Finish();
    }
    TMemoryStream written(out.bytes.data(), out.bytes.size());
    TTarReader reader(written);
    std::vector<std::string> listed;
    TEntry entry;
    while (reader.Next(entry))
    {
        TStringSink data;
        reader.ReadData(&data);
        listed.push_back(entry.name + "=" + data.bytes);
    }
    // The replacement stands behind the kept file, not in the place of the entry it replaces.
    EXPECT_EQ(listed, (std::vector<std::string>{"kept.txt=kept.txt", longName + "=new"}));
}

} // namespace
} // namespace zipfamily
