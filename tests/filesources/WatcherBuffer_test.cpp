/*
 * Feeds hand-built change records to the functions behind the directory watcher and compares the
 * decoded changes with expected lists. Record makes the bytes of one record, ChainChangeRecords
 * joins several into one buffer, and ParseChangeBuffer reads them back. The old name of a rename
 * travels through a string passed by reference, so a pair split over two reads can still be
 * joined. Further tests patch or cut valid buffers, and the last ones check path preparation, the
 * filter bits and which changes reach an observer.
 */
#include "filesources/WatcherBuffer.h"

#include <gtest/gtest.h>

namespace
{

using namespace filesources;

std::string Record(uint32_t action, std::u16string_view name)
{
    std::string record;
    AppendChangeRecord(record, action, name);
    return record;
}

struct BufferCase
{
    const char* what;
    std::vector<std::string> records;
    // The old name an earlier read left behind; empty when no rename is waiting.
    std::string oldNameBefore;
    std::vector<TWatcherChange> expected;
    // A completed pair does not clear the old name: after "old" becomes "new" the string still
    // holds "old".
    std::string oldNameAfter;
};

class ChangeBufferTest : public testing::TestWithParam<BufferCase>
{
};

TEST_P(ChangeBufferTest, Changes)
{
    const BufferCase& c = GetParam();
    // The parser writes to this string, so each case works on a copy of its const parameter.
    std::string oldName = c.oldNameBefore;
    EXPECT_EQ(ParseChangeBuffer(ChainChangeRecords(c.records), oldName), c.expected) << c.what;
    EXPECT_EQ(oldName, c.oldNameAfter) << c.what;
}

// A plain array: GCC takes most of a minute over the same cases passed as arguments of testing::Values.
const BufferCase kBufferCases[] = {
    BufferCase{"create, change, delete in order",
               {Record(kActionAdded, u"a.txt"), Record(kActionModified, u"a.txt"), Record(kActionRemoved, u"a.txt")},
               {},
               {{fweCreated, "a.txt", {}}, {fweChanged, "a.txt", {}}, {fweDeleted, "a.txt", {}}},
               {}},
    BufferCase{"a rename pair is one event",
               {Record(kActionRenamedOldName, u"old"), Record(kActionRenamedNewName, u"n\u00e9w")},
               {},
               {{fweRenamed, "old", "n\xC3\xA9w"}},
               "old"},
    BufferCase{"an old name alone delivers nothing and waits", {Record(kActionRenamedOldName, u"old")}, {}, {}, "old"},
    BufferCase{"the new name completes a pair from the last read",
               {Record(kActionRenamedNewName, u"new")},
               "old",
               {{fweRenamed, "old", "new"}},
               "old"},
    BufferCase{"an unknown action",
               {Record(9, u"x"), Record(kActionAdded, u"y")},
               {},
               {{fweUnknownChange, {}, {}}, {fweCreated, "y", {}}},
               {}},
    BufferCase{"an overflow (no bytes)", {}, {}, {{fweUnknownChange, {}, {}}}, {}},
    BufferCase{"names below folders and an unpaired surrogate",
               {Record(kActionAdded, u"dir\\sub\\f"), Record(kActionAdded, u"\xD800z")},
               {},
               {{fweCreated, "dir\\sub\\f", {}}, {fweCreated, "\xEF\xBF\xBDz", {}}},
               {}}};

INSTANTIATE_TEST_SUITE_P(Records, ChangeBufferTest, testing::ValuesIn(kBufferCases));

TEST(ChangeBufferDamageTest, RecordsThatDoNotFitEndWithAnUnknownChange)
{
    std::string oldName;
    const std::string good = Record(kActionAdded, u"ok");

    // A name longer than the bytes.
    std::string longName = good;
    // Byte 8 is the low byte of the name length in a Windows change record. It now claims 100
    // bytes, while "ok" in UTF-16 has only 4.
    longName[8] = 100;
    EXPECT_EQ(ParseChangeBuffer(longName, oldName), (std::vector<TWatcherChange>{{fweUnknownChange, {}, {}}}));

    // A next offset past the end, and one that points back into the record (a loop).
    for (uint8_t next : {200, 4})
    {
        // Each record takes 16 bytes, a 12-byte header and 4 bytes of name, so the chain has 32.
        // Offset 200 lies past the end and offset 4 inside the first header. The expected list
        // lacks "ok" as well: a record with a bad next offset is not delivered itself.
        std::string chained = ChainChangeRecords({good, good});
        chained[0] = static_cast<char>(next);
        EXPECT_EQ(ParseChangeBuffer(chained, oldName), (std::vector<TWatcherChange>{{fweUnknownChange, {}, {}}}))
            << int(next);
    }

    // A chain cut in the middle of the second header keeps the first change.
    const std::string cut = ChainChangeRecords({good, good}).substr(0, good.size() + 6);
    // The first record is whole and the second has 6 of its 12 header bytes, so one real change
    // comes before the unknown one.
    EXPECT_EQ(ParseChangeBuffer(cut, oldName),
              (std::vector<TWatcherChange>{{fweCreated, "ok", {}}, {fweUnknownChange, {}, {}}}));
}

TEST(WatchPathTest, Preparation)
{
    struct Case
    {
        std::string path;
        bool accepted;
        std::string prepared;
    };
    // A bare drive gains its backslash and a drive root keeps it, while a folder loses a trailing
    // one. A server without a share is refused, and so is an empty path.
    for (Case c : std::vector<Case>{{"C:", true, "C:\\"},
                                    {"C:\\", true, "C:\\"},
                                    {"C:\\dir\\", true, "C:\\dir"},
                                    {"\\\\server", false, {}},
                                    {"\\\\server\\", false, {}},
                                    {"\\\\server\\share", true, "\\\\server\\share"},
                                    {"", false, {}}})
    {
        // PrepareWatchPath rewrites its argument in place; the copy keeps c.path for the failure
        // message.
        std::string path = c.path;
        EXPECT_EQ(PrepareWatchPath(path), c.accepted) << c.path;
        if (c.accepted)
        {
            EXPECT_EQ(path, c.prepared) << c.path;
        }
    }
}

TEST(WatchPathTest, NotifyFilterAndWholeDriveAcceptance)
{
    EXPECT_EQ(NotifyFilterOf({fwfNameChanges}), 0x3u);
    EXPECT_EQ(NotifyFilterOf({fwfAttributeChanges}), 0x1Cu);
    // The two sets share no bit, so asking for both gives their union: 0x03 | 0x1C = 0x1F.
    EXPECT_EQ(NotifyFilterOf({fwfNameChanges, fwfAttributeChanges}), 0x1Fu);
    EXPECT_EQ(NotifyFilterOf({}), 0u);

    // The watch is on the whole drive and the observer on one folder. The root and the relative
    // name are joined, and the parent of the result must equal the observer's folder whatever the
    // letter case. A file one level deeper or in another folder is not accepted.
    EXPECT_TRUE(ObserverAcceptsChange("c:\\users\\me", "C:\\", "Users\\Me\\File.txt"));
    EXPECT_FALSE(ObserverAcceptsChange("c:\\users\\me", "C:\\", "Users\\Me\\Sub\\File.txt"));
    EXPECT_FALSE(ObserverAcceptsChange("c:\\users\\me", "C:\\", "Users\\Other.txt"));
}

} // namespace
