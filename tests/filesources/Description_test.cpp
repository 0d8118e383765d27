/*
 * Tests how descriptions are read, changed and saved in a folder's descript.ion, with an in-memory
 * map in place of the disk. A description object holds one folder's lines at a time; changes stay
 * in memory until a save, a switch to another folder or the removal of the last description. The
 * tests inspect the map between those steps to see when bytes are written. Encoding defaults come
 * from global settings, which the fixture resets before each test.
 */
#include "filesources/Description.h"
#include "filesources/FileSourceSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace
{

using namespace filesources;
using foundation::TMacroEncoding;

// Files in memory; saves and reads can be made to fail.
class TFakeDescriptionFiles : public IDescriptionFiles
{
public:
    bool Exists(const std::string& fileName) override { return files.count(fileName) != 0; }
    // Throws on a simulated lock, and at() also throws for a name that is not in the map.
    std::string Read(const std::string& fileName) override
    {
        if (failReads)
            throw std::runtime_error("locked");
        return files.at(fileName);
    }
    bool Save(const std::string& fileName, std::string_view bytes, std::string& error) override
    {
        // Counted before the failure check, so the counter shows attempts, not successes.
        ++saves;
        if (failSaves)
        {
            error = "disk full";
            return false;
        }
        files[fileName] = std::string(bytes);
        return true;
    }
    bool Delete(const std::string& fileName, std::string& error) override
    {
        // The same switch makes deletions fail, since emptying a description file ends in a delete
        // rather than a save.
        if (failSaves)
        {
            error = "denied";
            return false;
        }
        files.erase(fileName);
        return true;
    }

    std::map<std::string, std::string> files;
    bool failReads = false;
    bool failSaves = false;
    int saves = 0;
};

const std::string kDir = "C:\\d\\";
// Built from kDir, so it must stay below it: constants in one file are initialized in order.
const std::string kFile = kDir + "descript.ion";

class DescriptionTest : public testing::Test
{
protected:
    // The settings are global, and several tests change the default or new-file encoding.
    void SetUp() override { g_fileSourceSettings = TFileSourceSettings(); }

    TFakeDescriptionFiles m_files;
};

struct EncodingCase
{
    const char* what;
    std::string bytes;
    // What the settings offer for bytes that do not reveal their encoding; detected is what the
    // object must report after reading.
    TMacroEncoding defaultEncoding;
    TMacroEncoding detected;
    std::string description; // of "a.txt", UTF-8
};

class DescriptionEncodingTest
    : public DescriptionTest
    , public testing::WithParamInterface<EncodingCase>
{
};

TEST_P(DescriptionEncodingTest, ReadAndWrittenBackInTheirEncoding)
{
    const EncodingCase& c = GetParam();
    // Set before the object reads the file, because the default takes part in the detection.
    g_fileSourceSettings.descriptionDefaultEncoding = c.defaultEncoding;
    m_files.files[kFile] = c.bytes;
    TDescription description(false, m_files);
    // The file says "a.txt", so finding it as "A.TXT" shows that names match regardless of case.
    EXPECT_EQ(description.ReadDescription(kDir + "A.TXT"), c.description) << c.what;
    EXPECT_EQ(description.Encoding(), c.detected) << c.what;
    // Changing a description keeps the file's encoding, mark included.
    description.WriteDescription(kDir + "a.txt", c.description);
    EXPECT_TRUE(description.SaveDescription());
    // The text goes in as UTF-8 and must come out as the very bytes the file started with.
    EXPECT_EQ(m_files.files[kFile], c.bytes) << c.what;
}

// The bytes C3 A9 form a valid UTF-8 character, so that file is UTF-8 although the default is
// ANSI. A lone E9 or 82 is not valid, and plain ASCII tells nothing, so those files take the
// default. The UTF-16 texts give their length, 20 = 2 for the mark + 9 characters * 2, because
// they contain zero bytes.
INSTANTIATE_TEST_SUITE_P(Encodings, DescriptionEncodingTest,
                         testing::Values(EncodingCase{"UTF-8 with a mark",
                                                      "\xEF\xBB\xBF"
                                                      "a.txt caf\xC3\xA9\r\n",
                                                      TMacroEncoding::meANSI, TMacroEncoding::meUTF8BOM, "caf\xC3\xA9"},
                                         EncodingCase{"UTF-8 without a mark", "a.txt caf\xC3\xA9\r\n",
                                                      TMacroEncoding::meANSI, TMacroEncoding::meUTF8, "caf\xC3\xA9"},
                                         EncodingCase{"ANSI (1252)", "a.txt caf\xE9\r\n", TMacroEncoding::meANSI,
                                                      TMacroEncoding::meANSI, "caf\xC3\xA9"},
                                         EncodingCase{"OEM (437)", "a.txt caf\x82\r\n", TMacroEncoding::meOEM,
                                                      TMacroEncoding::meOEM, "caf\xC3\xA9"},
                                         EncodingCase{"ASCII keeps the default", "a.txt plain\r\n",
                                                      TMacroEncoding::meOEM, TMacroEncoding::meOEM, "plain"},
                                         EncodingCase{"UTF-16LE",
                                                      std::string("\xFF\xFE"
                                                                  "a\0.\0t\0x\0t\0 \0\xE9\0\r\0\n\0",
                                                                  20),
                                                      TMacroEncoding::meUTF8, TMacroEncoding::meUTF16LE, "\xC3\xA9"},
                                         EncodingCase{"UTF-16BE",
                                                      std::string("\xFE\xFF\0a\0.\0t\0x\0t\0 \0\xE9\0\r\0\n", 20),
                                                      TMacroEncoding::meUTF8, TMacroEncoding::meUTF16BE, "\xC3\xA9"}));

TEST_F(DescriptionTest, CutOffUtf8AndLineBreaks)
{
    // The last bytes start a character the end cut off: still UTF-8.
    m_files.files[kFile] = "a.txt caf\xC3\xA9\nb.txt x\rc.txt y\xE2\x82";
    // The default is ANSI, so the UTF-8 result below must come from the bytes and not from the
    // setting.
    g_fileSourceSettings.descriptionDefaultEncoding = TMacroEncoding::meANSI;
    TDescription description(false, m_files);
    EXPECT_EQ(description.ReadDescription(kDir + "a.txt"), "caf\xC3\xA9");
    EXPECT_EQ(description.Encoding(), TMacroEncoding::meUTF8);
    EXPECT_EQ(description.ReadDescription(kDir + "b.txt"), "x");
    // A lone LF and a lone CR each end a line, and the unterminated last line counts too.
    EXPECT_EQ(description.Lines().size(), 3u);
}

TEST_F(DescriptionTest, NamesQuotesAndTheLastLine)
{
    m_files.files[kFile] = "\"My File.txt\" first\r\n"
                           "bare\r\n"
                           "trailing \r\n"
                           "twice one\r\n"
                           "TWICE two\r\n";
    TDescription description(false, m_files);
    EXPECT_EQ(description.ReadDescription(kDir + "my file.TXT"), "first");
    // With a duplicated name the last line wins, here "TWICE two".
    EXPECT_EQ(description.ReadDescription(kDir + "twice"), "two");
    EXPECT_EQ(description.ReadDescription(kDir + "bare"), "");
    EXPECT_EQ(description.ReadDescription(kDir + "trailing"), "");

    description.WriteDescription(kDir + "MY FILE.txt", "changed");
    // A write goes to the line a read would use: the second duplicate changes while "twice one"
    // stays. The existing spelling of the name is kept as well.
    description.WriteDescription(kDir + "twice", "2");
    // A line without a space is not an entry for its name, so the description is added as a new
    // line at the end and the old "bare" line remains.
    description.WriteDescription(kDir + "bare", "now described");
    description.WriteDescription(kDir + "new name.txt", "quoted");
    EXPECT_TRUE(description.SaveDescription());
    // The file was ASCII: it stays in the default encoding.
    EXPECT_EQ(m_files.files[kFile], "\"My File.txt\" changed\r\n"
                                    "bare\r\n"
                                    "trailing \r\n"
                                    "twice one\r\n"
                                    "TWICE 2\r\n"
                                    "bare now described\r\n"
                                    "\"new name.txt\" quoted\r\n");
}

TEST_F(DescriptionTest, NewFilesTakeTheNewEncodingOrTheSourceFolders)
{
    // Still in force for the copy further down, so the OEM result there shows that the source
    // folder's encoding takes precedence over it.
    g_fileSourceSettings.descriptionCreateNewEncoding = TMacroEncoding::meUTF16LE;
    {
        TDescription description(false, m_files);
        description.WriteDescription(kDir + "a", "x");
        EXPECT_TRUE(description.SaveDescription());
        // 12 bytes: 2 for the mark and 2 for each of a, space, x, CR and LF.
        EXPECT_EQ(m_files.files[kFile], std::string("\xFF\xFE"
                                                    "a\0 \0x\0\r\0\n\0",
                                                    12));
    }
    // Copying from an OEM folder: the new target file is OEM too.
    g_fileSourceSettings.descriptionDefaultEncoding = TMacroEncoding::meOEM;
    m_files.files["C:\\src\\descript.ion"] = "f.txt caf\x82\r\n";
    TDescription description(true, m_files);
    EXPECT_TRUE(description.CopyDescription("C:\\src\\f.txt", "C:\\dst\\g.txt"));
    // A source without a description returns false and adds no line to the target.
    EXPECT_FALSE(description.CopyDescription("C:\\src\\none", "C:\\dst\\none"));
    EXPECT_TRUE(description.SaveDescription());
    EXPECT_EQ(m_files.files["C:\\dst\\descript.ion"], "g.txt caf\x82\r\n");
}

TEST_F(DescriptionTest, DeletingTheLastDescriptionDeletesTheFile)
{
    m_files.files[kFile] = "a one\r\nb two\r\n";
    TDescription description(false, m_files);
    EXPECT_TRUE(description.DeleteDescription(kDir + "a"));
    EXPECT_TRUE(m_files.Exists(kFile)); // written at the save
    // The entry is already gone from memory, although the file on disk still holds it.
    EXPECT_FALSE(description.DeleteDescription(kDir + "a"));
    EXPECT_TRUE(description.DeleteDescription(kDir + "b"));
    EXPECT_FALSE(m_files.Exists(kFile)); // at once
    // Nothing is left to write, and this save must not bring the deleted file back as an empty
    // one.
    EXPECT_TRUE(description.SaveDescription());
    EXPECT_FALSE(m_files.Exists(kFile));
}

TEST_F(DescriptionTest, RenameMoveAndSwitchingFolders)
{
    m_files.files[kFile] = "a one\r\nb two\r\n";
    TDescription description(true, m_files);
    // Just the name part of the destination counts: the entry stays in kDir as "renamed a",
    // whatever folder the new path gives.
    EXPECT_TRUE(description.RenameDescription(kDir + "a", "C:\\elsewhere\\renamed a"));
    // False because the first rename left no entry called "a".
    EXPECT_FALSE(description.RenameDescription(kDir + "a", "c"));
    EXPECT_EQ(description.ReadDescription(kDir + "renamed a"), "one");
    EXPECT_TRUE(description.MoveDescription(kDir + "b", "C:\\t\\b"));
    // Switching to another folder writes the changed one first.
    EXPECT_EQ(description.ReadDescription("C:\\other\\x"), "");
    // One line is left: "a" was renamed, with quotes for the space, and "b" moved away.
    EXPECT_EQ(m_files.files[kFile], "\"renamed a\" one\r\n");
    EXPECT_TRUE(description.SaveDescription());
    // A new target file takes the encoding of its source folder's file.
    EXPECT_EQ(m_files.files["C:\\t\\descript.ion"], "b two\r\n");
}

TEST_F(DescriptionTest, AMoveWithinOneFolderKeepsOneLineAndNoOrphan)
{
    m_files.files[kFile] = "a one\r\nb two\r\n";
    m_files.files["C:\\t\\descript.ion"] = "t three\r\n";
    TDescription description(true, m_files);
    // Into another folder first, so that the destination holds a file, then within each folder.
    EXPECT_TRUE(description.MoveDescription("C:\\t\\t", kDir + "t"));
    // The old line is removed and the new one appended, so starting from a, b, t the order becomes
    // b, t, moved a. The copy below then adds its line last and leaves "b" in place.
    EXPECT_TRUE(description.MoveDescription(kDir + "a", kDir + "moved a"));
    EXPECT_TRUE(description.CopyDescription(kDir + "b", kDir + "copied b"));
    EXPECT_TRUE(description.SaveDescription());
    EXPECT_EQ(m_files.files[kFile], "b two\r\nt three\r\n\"moved a\" one\r\n\"copied b\" two\r\n");
    // The move took the sole entry out of this folder, so its file is deleted instead of being
    // left empty.
    EXPECT_FALSE(m_files.Exists("C:\\t\\descript.ion"));
}

TEST_F(DescriptionTest, FailedSavesAreReportedAndLoseNothing)
{
    m_files.files[kFile] = "a one\r\n";
    TDescription description(false, m_files);
    description.WriteDescription(kDir + "b", "two");
    m_files.failSaves = true;
    EXPECT_FALSE(description.SaveDescription());
    EXPECT_EQ(description.LastError(), "disk full");
    // The changed state must outlast a failed save, or the next save would have nothing to write.
    EXPECT_TRUE(description.Modified());
    EXPECT_EQ(m_files.files[kFile], "a one\r\n");
    // Still held: the next save writes it.
    m_files.failSaves = false;
    EXPECT_TRUE(description.SaveDescription());
    EXPECT_EQ(m_files.files[kFile], "a one\r\nb two\r\n");

    // A failure while switching folders shows at the next save.
    description.WriteDescription(kDir + "c", "three");
    m_files.failSaves = true;
    // Reading from another folder forces a save of the changed one, which fails here. The read has
    // no result for that, so the object has to remember the failure.
    description.ReadDescription("C:\\other\\x");
    m_files.failSaves = false;
    // Saving works again by now, yet this call returns false to report the earlier failure. It is
    // reported once, so the next call succeeds.
    EXPECT_FALSE(description.SaveDescription());
    EXPECT_TRUE(description.SaveDescription());
}

TEST_F(DescriptionTest, AFileThatCannotBeReadIsNotReplaced)
{
    m_files.files[kFile] = "a one\r\n";
    m_files.failReads = true;
    TDescription description(false, m_files);
    // A failed read does not throw to the caller; it looks like a missing description.
    EXPECT_EQ(description.ReadDescription(kDir + "a"), "");
    description.WriteDescription(kDir + "b", "two");
    // The old lines are unknown, so writing just "b two" would lose "a one"; the save is refused.
    EXPECT_FALSE(description.SaveDescription());
    EXPECT_EQ(m_files.files[kFile], "a one\r\n");
    // Zero attempts: the refusal comes before the storage is asked to save, not from an error it
    // returned.
    EXPECT_EQ(m_files.saves, 0);
}

} // namespace
