/*
 * Builds drive lists from an in-memory picture of the system and checks the type, label and flags
 * of the entries, the texts shown for them, and the list of observers. BuildDrivesList asks its
 * questions through IDriveQueries; the fake answers the letter mask and the questions about type,
 * bus and label from one map, so the answers cannot disagree. Remembered network paths and
 * terminal client shares are held apart from that map, since they have no live drive letter behind
 * them.
 */
#include "main/drives/DriveWatcher.h"
#include "main/drives/DrivesList.h"

#include <gtest/gtest.h>

#include <map>

using namespace drives;
using foundation::TDriveType;

namespace
{

// One drive as the system would report it. The constructor's defaults let a test name just the
// values that matter; labelReadable false plays a drive whose label query fails, such as a card
// reader without a card.
struct FakeDrive
{
    FakeDrive(uint32_t systemType_, uint32_t characteristics_ = 0, uint32_t bus_ = 0, bool labelReadable_ = true,
              std::string label_ = {})
        : systemType(systemType_)
        , characteristics(characteristics_)
        , bus(bus_)
        , labelReadable(labelReadable_)
        , label(std::move(label_))
    {
    }
    uint32_t systemType;
    uint32_t characteristics;
    uint32_t bus;
    bool labelReadable;
    std::string label;
};

class FakeQueries : public IDriveQueries
{
public:
    // Keys must be lower case: LogicalDrives subtracts 'a' from them, and At lowers the letter it
    // is asked for before looking it up.
    std::map<char, FakeDrive> drives;
    std::map<char, std::string> remembered;
    std::vector<std::string> shares;
    bool remoteSession = false;
    // Records the roots whose label was asked for, so a test can prove that a drive was left
    // alone.
    std::vector<std::string> labelQueries;

    uint32_t LogicalDrives() override
    {
        uint32_t mask = 0;
        // Drives a and c give bits 0 and 2, a mask of 5.
        for (const auto& [letter, drive] : drives)
            mask |= 1u << (letter - 'a');
        return mask;
    }
    bool RememberedNetworkPath(char letter, std::string& path) override
    {
        auto it = remembered.find(Lower(letter));
        // The path is written only when the letter is found; otherwise the caller's string stays
        // as it was.
        return it != remembered.end() ? (path = it->second, true) : false;
    }
    uint32_t DriveType(const std::string& root) override { return At(root[0]).systemType; }
    uint32_t DeviceCharacteristics(char letter) override { return At(letter).characteristics; }
    uint32_t BusType(char letter) override { return At(letter).bus; }
    bool VolumeLabel(const std::string& root, std::string& label) override
    {
        labelQueries.push_back(root);
        const FakeDrive& drive = At(root[0]);
        return drive.labelReadable ? (label = drive.label, true) : false;
    }
    std::string FileSystemName(const std::string&) override { return "NTFS"; }
    std::string UncPath(const std::string& root) override { return "\\\\server\\" + root.substr(0, 1); }
    bool IsRemoteSession() override { return remoteSession; }
    std::vector<std::string> TerminalClientShares() override { return shares; }

private:
    static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    // map::at throws for a letter that is not in the map, so a question about a drive that was
    // never listed fails the test.
    const FakeDrive& At(char letter) { return drives.at(Lower(letter)); }
};

} // namespace

TEST(DrivesList, TypesDrivesByTheSystemTypeAndTheirBus)
{
    FakeQueries queries;
    queries.drives = {
        {'a', {kDriveRemovable, kFloppyCharacteristic}},
        {'c', {kDriveFixed, 0, 0, true, "System"}},
        {'d', {kDriveCdRom, 0, 0, true, "DVD"}},
        {'e', {kDriveRemovable, 0, 0, false}},         // card reader without a card
        {'f', {kDriveFixed, 0, kBusUsb, true, "Usb"}}, // USB hard disk
        {'g', {kDriveRemovable, 0, kBusSd, true, "Card"}},
        {'h', {kDriveRemote}},
        {'i', {kDriveRamDisk, 0, 0, true, "Ram"}},
        {'j', {kDriveUnknown}},
        {'k', {kDriveNoRootDir}},
        {'l', {kDriveRemovable, 0, kBusUsb, true, "Stick"}},
    };
    auto list = BuildDrivesList(queries, {});
    struct Expected
    {
        const char* path;
        TDriveType type;
        const char* label;
        bool mounted, ejectable;
    };
    // Ten entries for eleven drives: k has no root directory and is left out. Both f and l are on
    // the USB bus and get the same type, but only l, removable to the system, is ejectable. The SD
    // bus makes g a flash card, and e becomes one without any bus given.
    const Expected expected[] = {
        {"a:\\", foundation::dtFloppy, "", true, true},
        {"c:\\", foundation::dtHardDisk, "System", true, false},
        {"d:\\", foundation::dtOptical, "DVD", true, true},
        {"e:\\", foundation::dtFlash, "", false, true},
        {"f:\\", foundation::dtRemovableUsb, "Usb", true, false},
        {"g:\\", foundation::dtFlash, "Card", true, true},
        {"h:\\", foundation::dtNetwork, "\\\\server\\h", true, false},
        {"i:\\", foundation::dtRamDisk, "Ram", true, false},
        {"j:\\", foundation::dtUnknown, "", true, false},
        {"l:\\", foundation::dtRemovableUsb, "Stick", true, true},
    };
    // ASSERT and not EXPECT, because the loop below uses the list's index on the expected array.
    ASSERT_EQ(list->GetCount(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < list->GetCount(); ++i)
    {
        const TDrive& drive = *list->GetItem(i);
        const Expected& e = expected[i];
        EXPECT_EQ(drive.Path, e.path);
        // Takes one character of the path: with these options the name is the bare letter, "a",
        // while {true, true} in the next test gives "C:".
        EXPECT_EQ(drive.DisplayName, std::string(e.path, 1)) << e.path;
        EXPECT_EQ(drive.DriveType, e.type) << e.path;
        EXPECT_EQ(drive.VolumeLabel, e.label) << e.path;
        EXPECT_EQ(drive.Mounted, e.mounted) << e.path;
        EXPECT_EQ(drive.Ejectable, e.ejectable) << e.path;
        EXPECT_EQ(drive.RemovableMedia, e.ejectable) << e.path;
        // Media are not probed for: e is not mounted, yet its medium counts as present, so its
        // status below is "<no label>" and not "<no media>".
        EXPECT_TRUE(drive.MediaPresent && drive.MountOnAccess) << e.path;
    }
    EXPECT_EQ(list->GetItem(1)->FileSystemName, "NTFS");
    for (const auto& root : queries.labelQueries)
        EXPECT_NE(root, "a:\\") << "the floppy is never touched";
    EXPECT_EQ(GetDriveLabelOrStatus(list->GetItem(3)), "<no label>") << "media are assumed in removable drives";
}

TEST(DrivesList, ListsRememberedNetworkDrivesAndTerminalClientShares)
{
    FakeQueries queries;
    queries.drives = {{'c', {kDriveFixed}}};
    // Letter c is both live and remembered. The live drive wins, which leaves four entries: C:, N:
    // and the two shares.
    queries.remembered = {{'n', "\\\\nas\\music"}, {'c', "\\\\ignored\\share"}};
    queries.remoteSession = true;
    queries.shares = {"\\\\TSCLIENT\\C\\", "\\\\tsclient\\Data"};
    auto list = BuildDrivesList(queries, {true, true});
    ASSERT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->GetItem(0)->DisplayName, "C:");
    const TDrive& network = *list->GetItem(1);
    EXPECT_EQ(network.DisplayName, "N:");
    EXPECT_EQ(network.Path, "N:\\");
    EXPECT_EQ(network.VolumeLabel, "\\\\nas\\music");
    EXPECT_EQ(network.DriveType, foundation::dtNetwork);
    // A remembered drive is not connected yet; it is mounted when it is first entered.
    EXPECT_FALSE(network.MediaPresent || network.Mounted);
    EXPECT_TRUE(network.MountOnAccess);
    EXPECT_EQ(GetDriveLabelOrStatus(&network), "\\\\nas\\music");
    // The path keeps the share as it was given, the label loses the closing backslash, and the
    // display name is the last part in lower case: "\c".
    const TDrive& share = *list->GetItem(2);
    EXPECT_EQ(share.Path, "\\\\TSCLIENT\\C\\");
    EXPECT_EQ(share.VolumeLabel, "\\\\TSCLIENT\\C");
    EXPECT_EQ(share.DisplayName, "\\c");
    EXPECT_EQ(list->GetItem(3)->DisplayName, "\\data");
    EXPECT_TRUE(share.Mounted && share.MediaPresent);

    TDrive empty;
    EXPECT_EQ(GetDriveLabelOrStatus(&empty), "<no media>");

    // A button's tip names the drive and its kind, never "<no label>".
    EXPECT_EQ(DriveButtonHint(network), "N: network drive, \\\\nas\\music");
    TDrive fixed;
    fixed.Path = "Z:\\";
    fixed.DriveType = foundation::dtHardDisk;
    fixed.MediaPresent = true;
    EXPECT_EQ(DriveButtonHint(fixed), "Z: hard disk");
    fixed.VolumeLabel = "System";
    EXPECT_EQ(DriveButtonHint(fixed), "Z: hard disk, System");
    // Unlike a missing label, a missing medium is told in the hint.
    empty.Path = "A:\\";
    empty.DriveType = foundation::dtFloppy;
    EXPECT_EQ(DriveButtonHint(empty), "A: floppy drive, <no media>");
    // Four entries have the indexes 0 to 3, so 4 is the first one past the end.
    EXPECT_THROW(list->GetItem(4), std::out_of_range);
    EXPECT_THROW(list->Remove(-1), std::out_of_range);
    // The later entries move up: N: goes from index 1 to 0.
    list->Remove(0);
    EXPECT_EQ(list->GetItem(0)->DisplayName, "N:");
    list->Clear();
    EXPECT_EQ(list->GetCount(), 0);
}

namespace
{

// Has two methods of the same signature, so one object can be registered under each of them and
// the pairs told apart.
struct Listener
{
    std::vector<std::string> heard;
    void OnDrive(TDriveWatcherEvent event, const TDrive* drive)
    {
        heard.push_back(std::to_string(event) + (drive ? drive->Path : "-"));
    }
    void OnOther(TDriveWatcherEvent, const TDrive*) { heard.push_back("other"); }
};

} // namespace

TEST(DriveObservers, MatchObjectAndMethodTogether)
{
    Listener first, second;
    TDriveObservers observers;
    observers.Add(TDriveWatcherEventNotify::Of<&Listener::OnDrive>(&first));
    // The same object and method again: it is not added, so four calls leave three observers.
    observers.Add(TDriveWatcherEventNotify::Of<&Listener::OnDrive>(&first));
    observers.Add(TDriveWatcherEventNotify::Of<&Listener::OnDrive>(&second));
    observers.Add(TDriveWatcherEventNotify::Of<&Listener::OnOther>(&first));
    EXPECT_EQ(observers.Count(), 3);
    TDrive drive;
    // The mask holds bits 4 and 6, E: and G:. The lowest one gives the drive, hence "0E:\" below.
    ASSERT_TRUE(DriveFromUnitMask(1u << 4 | 1u << 6, {true, false}, drive));
    observers.Notify(dweDriveAdded, &drive);
    // Observers are called in the order they were added, OnDrive before OnOther.
    EXPECT_EQ(first.heard, (std::vector<std::string>{"0E:\\", "other"}));
    EXPECT_EQ(second.heard, std::vector<std::string>{"0E:\\"});
    observers.Remove(TDriveWatcherEventNotify::Of<&Listener::OnDrive>(&second));
    observers.Notify(dweDriveChanged, nullptr);
    EXPECT_EQ(second.heard.size(), 1u) << "removing the second leaves the first";
    EXPECT_EQ(first.heard.back(), "other");
    // A mask without a bit names no drive.
    EXPECT_FALSE(DriveFromUnitMask(0, {}, drive));
}
