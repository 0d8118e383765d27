/*
 * Checks the shared list of open connections: how reports raise and lower their counts, how
 * disconnecting works by index or from the panels, and how the list turns into virtual drives. The
 * list outlives a test, so the fixture clears it both before and after. What the list sends out
 * through its services lands in the fixture's fields, where the tests read it.
 */
#include "filesources/shell/ConnectionList.h"

#include <gtest/gtest.h>

namespace filesources::shell
{
namespace
{

// The private destructor keeps a stub from living on the stack; it is made with new and handed to
// an IFileSourceRef at once.
class StubSource final : public TFileSource
{
public:
    StubSource()
        : TFileSource("TStubSource")
    {
    }

private:
    ~StubSource() override = default;
};

class ConnectionListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before the callbacks are installed, so clearing leftovers cannot move this
        // fixture's counters.
        ClearConnections();
        TConnectionListServices services;
        services.enableDisconnectItem = [this](bool enabled) { menuEnabled = enabled; };
        services.updateDriveList = [this] { ++driveListUpdates; };
        services.hideLogWindow = [this] { logHidden = true; };
        services.logWindowShown = [] { return false; };
        services.disconnect = [this](const TFileSourceRecord& record)
        {
            disconnected.push_back(record.FileSystem + ": " + record.Path);
            return pluginAgrees;
        };
        SetConnectionListServices(std::move(services));
    }
    void TearDown() override
    {
        // Clears while the callbacks still have a live fixture behind them, then drops them.
        ClearConnections();
        SetConnectionListServices({});
    }

    bool menuEnabled = false;
    int driveListUpdates = 0;
    bool logHidden = false;
    bool pluginAgrees = true;
    std::vector<std::string> disconnected;
};

TEST_F(ConnectionListTest, ReportsAreCountedAndTheLastRemovalHidesTheLog)
{
    const IFileSourceRef source(new StubSource());
    AddConnection("FTP", "\\a", source);
    AddConnection("FTP", "\\a", source);
    EXPECT_TRUE(menuEnabled);
    // The second report of the same connection raises its count to 2 but does not refresh the
    // drive list again.
    EXPECT_EQ(driveListUpdates, 1);
    RemoveConnection("FTP", "\\unknown");
    RemoveConnection("FTP", "\\a");
    EXPECT_EQ(ConnectionCountOf("FTP: \\a"), 1);
    EXPECT_FALSE(logHidden);
    // Names match without regard to case, so this lowers the count from 1 to 0 and takes the
    // connection off the list.
    RemoveConnection("ftp", "\\A");
    EXPECT_EQ(ConnectionCount(), 0);
    EXPECT_FALSE(menuEnabled);
    EXPECT_TRUE(logHidden);
    EXPECT_EQ(driveListUpdates, 2);
}

TEST_F(ConnectionListTest, ARefusedDisconnectKeepsTheConnectionAndItsCount)
{
    const IFileSourceRef source(new StubSource());
    AddConnection("FTP", "\\a", source);
    AddConnection("FTP", "\\a", source);
    AddConnection("FTP", "\\a", source);
    pluginAgrees = false;
    EXPECT_FALSE(DisconnectConnection(0));
    EXPECT_EQ(ConnectionCountOf("FTP: \\a"), 3);
    // A later disconnect report still leaves it to its other users.
    RemoveConnection("FTP", "\\a");
    EXPECT_EQ(ConnectionCountOf("FTP: \\a"), 2);
    pluginAgrees = true;
    // An agreed disconnect removes the connection outright, although its count still stands at 2.
    EXPECT_TRUE(DisconnectConnection(0));
    EXPECT_EQ(ConnectionCount(), 0);
}

TEST_F(ConnectionListTest, WithoutAPluginPanelTheLastConnectionIsDisconnectedAndAShowingPanelLeaves)
{
    const IFileSourceRef ftp(new StubSource());
    const IFileSourceRef sftp(new StubSource());
    AddConnection("FTP", "\\a", ftp);
    AddConnection("SFTP", "\\b", sftp);
    // The active panel shows the FTP stub, yet the call below picks SFTP, the last in the list.
    TConnectionPanel active{ftp, "wfx://FTP", "\\a\\sub\\", {}};
    TConnectionPanel other{};
    DisconnectActiveConnection(active, other);
    EXPECT_EQ(disconnected, std::vector<std::string>{"SFTP: \\b"});

    bool left = false;
    active.leaveSource = [&] { left = true; };
    EXPECT_TRUE(DisconnectConnection(0, &active, &other));
    EXPECT_TRUE(left);
    EXPECT_EQ(ConnectionCount(), 0);
}

// Each open connection is a drive of its own, numbered in list order; a drive says which it is.
TEST_F(ConnectionListTest, ConnectionsBecomeDrivesNumberedInListOrder)
{
    const IFileSourceRef source(new StubSource());
    AddConnection("FTP", "\\a", source);
    AddConnection("SFTP", "\\b\\c", source);
    const auto drives = ConnectionDrives();
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0]->DisplayName, "0");
    EXPECT_EQ(drives[1]->DisplayName, "1");
    EXPECT_EQ(drives[1]->Path, "\\b\\c");
    EXPECT_EQ(drives[1]->VolumeLabel, "SFTP: \\b\\c");
    EXPECT_EQ(drives[1]->SourceId, "wfx://SFTP");
    EXPECT_EQ(drives[1]->DriveType, foundation::dtVirtual);
    EXPECT_TRUE(drives[1]->Mounted);
    EXPECT_EQ(drives[1]->TotalSize, 0);
    EXPECT_EQ(ConnectionDriveAddress(*drives[1]), "wfx://SFTP/b/c");
    EXPECT_EQ(ConnectionIndexOfDrive(*drives[1]), 1);

    foundation::TDrive other;
    other.Path = "C:\\";
    EXPECT_EQ(ConnectionDriveAddress(other), "");
    EXPECT_EQ(ConnectionIndexOfDrive(other), -1);
    RemoveConnection("FTP", "\\a");
    EXPECT_EQ(ConnectionIndexOfDrive(*drives[0]), -1) << "a drive of a closed connection stands for none";
    // The drive was made as number 1 but is now found at index 0: it is looked up by what it
    // names, not by its old number.
    EXPECT_EQ(ConnectionIndexOfDrive(*drives[1]), 0);
}

TEST(ConnectionDriveAddress, BackslashesBecomeSlashes)
{
    EXPECT_EQ(GetConnectionDriveAddress("FTP", "\\conn"), "wfx://FTP/conn");
    EXPECT_EQ(GetConnectionDriveAddress("FTP", "\\a\\b"), "wfx://FTP/a/b");
}

} // namespace
} // namespace filesources::shell
