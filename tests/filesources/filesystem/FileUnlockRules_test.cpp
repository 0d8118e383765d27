#include "filesources/filesystem/FileUnlockRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace filesources
{
namespace
{

struct MatchCase
{
    const char* handlePath;
    const char* filePath;
    bool matches;
};

TEST(FileUnlockRules, AHandleMatchesTheFileOrWhatLiesInsideIt)
{
    const MatchCase cases[] = {
        {"\\\\?\\C:\\data\\a.txt", "\\\\?\\C:\\data\\a.txt", true},   // the same path
        {"\\\\?\\C:\\DATA\\A.TXT", "\\\\?\\C:\\data\\a.txt", true},   // without regard to case
        {"\\\\?\\C:\\data\\sub\\b.txt", "\\\\?\\C:\\data", true},     // inside a folder being deleted
        {"\\\\?\\C:\\database\\b.txt", "\\\\?\\C:\\data", false},     // a sibling whose name is longer
        {"\\\\?\\C:\\data.txt", "\\\\?\\C:\\data", false},            // the same beginning, no "\"
        {"\\\\?\\C:\\dat", "\\\\?\\C:\\data", false},                 // shorter
        {"\\\\?\\C:\\other\\a.txt", "\\\\?\\C:\\data\\a.txt", false}, // another file
        {"", "\\\\?\\C:\\data", false},                               // a handle without a path
        {"\\\\?\\C:\\data", "", false},                               // a search without a path
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(HandlePathMatches(c.handlePath, c.filePath), c.matches) << c.handlePath << " / " << c.filePath;
}

TProcessInfo Holder(uint32_t id, uint64_t handle, const std::string& path = {})
{
    TProcessInfo info;
    info.ProcessId = id;
    info.FileHandle = handle;
    info.ExecutablePath = path;
    info.LockedPath = handle ? "\\\\?\\C:\\f" : "";
    return info;
}

TEST(FileUnlockRules, AProcessWithoutAHandleTakesTheFirstOneFoundAndOthersAreAppended)
{
    TProcessInfoArray list{Holder(7, 0, "C:\\rm.exe"), Holder(9, 0)};
    AddLockingProcess(list, Holder(7, 0x40, "C:\\found.exe"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].FileHandle, 0x40u);
    EXPECT_EQ(list[0].LockedPath, "\\\\?\\C:\\f");
    EXPECT_EQ(list[0].ExecutablePath, "C:\\rm.exe"); // the entry stays, it takes only the handle

    AddLockingProcess(list, Holder(7, 0x44)); // the same process's second handle is a row of its own
    AddLockingProcess(list, Holder(9, 0));    // nothing to take, nothing to append
    AddLockingProcess(list, Holder(11, 0x48));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1].FileHandle, 0u);
    EXPECT_EQ(list[2].ProcessId, 7u);
    EXPECT_EQ(list[2].FileHandle, 0x44u);
    EXPECT_EQ(list[3].ProcessId, 11u);
}

std::vector<uint8_t> HandleList(uint64_t claimedCount, const std::vector<TSystemHandleEntry>& entries)
{
    std::vector<uint8_t> bytes(kSystemHandleHeaderSize + entries.size() * kSystemHandleEntrySize, 0);
    std::memcpy(bytes.data(), &claimedCount, 8);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        uint8_t* at = bytes.data() + kSystemHandleHeaderSize + i * kSystemHandleEntrySize;
        std::memcpy(at, &entries[i].Object, 8);
        std::memcpy(at + 8, &entries[i].ProcessId, 8);
        std::memcpy(at + 16, &entries[i].HandleValue, 8);
        std::memcpy(at + 24, &entries[i].GrantedAccess, 4);
        std::memset(at + 28, 0xEE, 2); // the back-trace index is not the type
        std::memcpy(at + 30, &entries[i].ObjectTypeIndex, 2);
    }
    return bytes;
}

TEST(FileUnlockRules, TheHandleListIsReadWithinItsBytes)
{
    const std::vector<TSystemHandleEntry> entries{{0xFFFF800000001000, 4, 0x10, 0x120089, 37},
                                                  {0xFFFF800000002000, 4242, 0x44, 0x12019F, 40}};
    std::vector<uint8_t> bytes = HandleList(2, entries);
    const std::vector<TSystemHandleEntry> read = ParseSystemHandleList(bytes.data(), bytes.size());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].Object, 0xFFFF800000002000u);
    EXPECT_EQ(read[1].ProcessId, 4242u);
    EXPECT_EQ(read[1].HandleValue, 0x44u);
    EXPECT_EQ(read[1].GrantedAccess, 0x12019Fu);
    EXPECT_EQ(FindObjectType(read, 4242, 0x44), 40);
    EXPECT_EQ(FindObjectType(read, 4242, 0x48), 0);

    // A count the bytes do not hold gives nothing, as do a cut header and no data at all.
    bytes = HandleList(3, entries);
    EXPECT_TRUE(ParseSystemHandleList(bytes.data(), bytes.size()).empty());
    bytes = HandleList(UINT64_MAX / 8, entries);
    EXPECT_TRUE(ParseSystemHandleList(bytes.data(), bytes.size()).empty());
    bytes = HandleList(2, entries);
    EXPECT_TRUE(ParseSystemHandleList(bytes.data(), bytes.size() - 1).empty());
    EXPECT_TRUE(ParseSystemHandleList(bytes.data(), kSystemHandleHeaderSize - 1).empty());
    EXPECT_TRUE(ParseSystemHandleList(nullptr, 0).empty());
    bytes = HandleList(0, {});
    EXPECT_TRUE(ParseSystemHandleList(bytes.data(), bytes.size()).empty());
}

// A Restart Manager that reports what the test gives it and counts its sessions.
class FakeRestartManager : public IRestartManager
{
public:
    bool available = true;
    uint32_t registerResult = 0;
    std::vector<TRestartManagerProcess> affected;
    std::map<uint32_t, TProcessFacts> running; // the processes that can be opened
    int open = 0;
    std::string registered;

    bool Available() const override { return available; }
    uint32_t StartSession(uint32_t& session) override
    {
        ++open;
        session = 17;
        return 0;
    }
    uint32_t RegisterFile(uint32_t session, const std::string& path) override
    {
        EXPECT_EQ(session, 17u);
        registered = path;
        return registerResult;
    }
    uint32_t GetList(uint32_t, uint32_t capacity, std::vector<TRestartManagerProcess>& processes) override
    {
        if (affected.size() > capacity)
            return 234; // ERROR_MORE_DATA
        processes = affected;
        return 0;
    }
    void EndSession(uint32_t session) override
    {
        EXPECT_EQ(session, 17u);
        --open;
    }
    std::optional<TProcessFacts> QueryProcess(uint32_t processId) override
    {
        const auto found = running.find(processId);
        return found == running.end() ? std::nullopt : std::optional<TProcessFacts>(found->second);
    }
};

TEST(FileUnlockRules, TheRestartManagerNamesTheHoldersWhoseStartTimeIsTheirs)
{
    FakeRestartManager manager;
    manager.affected = {{100, 5000, "Editor"}, {200, 6000, "Viewer"}, {300, 7000, "Gone"}};
    manager.running = {{100, {5000, "C:\\editor.exe"}},
                       {200, {6001, "C:\\unrelated.exe"}}}; // 200 now is another process
    const TProcessInfoArray list = CollectRestartManagerProcesses(manager, "C:\\f.txt");
    EXPECT_EQ(manager.registered, "C:\\f.txt");
    EXPECT_EQ(manager.open, 0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].ProcessId, 100u);
    EXPECT_EQ(list[0].ApplicationName, "Editor");
    EXPECT_EQ(list[0].ExecutablePath, "C:\\editor.exe");
    EXPECT_EQ(list[0].CreationTime, 5000u);
    EXPECT_EQ(list[0].FileHandle, 0u);
    EXPECT_EQ(list[1].ApplicationName, "Viewer");
    EXPECT_EQ(list[1].ExecutablePath, "");
    EXPECT_EQ(list[2].ExecutablePath, "");
}

TEST(FileUnlockRules, TheRestartManagerFindsNobodyWhenItFailsOrTooManyHoldIt)
{
    FakeRestartManager tooMany;
    for (uint32_t id = 1; id <= kRestartManagerCapacity + 1; ++id)
        tooMany.affected.push_back({id, id, "p"});
    EXPECT_TRUE(CollectRestartManagerProcesses(tooMany, "C:\\f").empty());
    EXPECT_EQ(tooMany.open, 0);
    tooMany.affected.pop_back();
    EXPECT_EQ(CollectRestartManagerProcesses(tooMany, "C:\\f").size(), kRestartManagerCapacity);

    FakeRestartManager refusing;
    refusing.affected = {{1, 1, "p"}};
    refusing.registerResult = 5;
    EXPECT_TRUE(CollectRestartManagerProcesses(refusing, "C:\\f").empty());
    EXPECT_EQ(refusing.open, 0);

    FakeRestartManager missing;
    missing.available = false;
    missing.affected = {{1, 1, "p"}};
    EXPECT_TRUE(CollectRestartManagerProcesses(missing, "C:\\f").empty());
}

} // namespace
} // namespace filesources
