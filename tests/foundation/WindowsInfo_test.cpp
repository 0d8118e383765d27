/*
 * Checks the decisions behind the Windows and drive queries with given inputs, so the results
 * don't depend on the machine running the tests. Elevation and remote session take their readings
 * as a structure in which an empty optional stands for a value that couldn't be read. The waiting
 * loop gets its clock, its pause and its name source as functions, so it runs without real delays.
 */
#include "foundation/Drives.h"
#include "foundation/WindowsInfo.h"

#include <gtest/gtest.h>

using namespace foundation;

TEST(WindowsInfoDecisions, ElevationState)
{
    struct Case
    {
        ElevationInputs inputs;
        TElevationState state;
    };
    // The inputs are the Windows major version, the token's elevation type and two policy values.
    // The version comes first: type 2 means elevated on 10 but gives esNoUac on 5. The policies
    // matter for type 1, where an unreadable first policy gives esCanElevate even if the second is
    // 0.
    const Case cases[] = {
        {{5, 2, std::nullopt, std::nullopt}, esNoUac},     // before Vista
        {{10, std::nullopt, 1, 1}, esCanElevate},          // no token or no elevation type
        {{10, 2, std::nullopt, std::nullopt}, esElevated}, // elevated administrator
        {{10, 3, 1, 5}, esCanElevate},                     // filtered administrator
        {{10, 1, 1, 0}, esNoUac},                          // standard user, requests refused
        {{10, 1, 1, 1}, esCanElevate},
        {{10, 1, 1, 3}, esCanElevate},
        {{10, 1, 0, 3}, esNoUac},                 // the control switched off
        {{10, 1, std::nullopt, 0}, esCanElevate}, // unreadable policy
        {{10, 1, 1, std::nullopt}, esCanElevate},
    };
    // The message prints -1 or 99 for a value that was absent.
    for (const Case& c : cases)
        EXPECT_EQ(DecideElevationState(c.inputs), c.state)
            << c.inputs.elevationType.value_or(-1) << ' ' << c.inputs.enableLua.value_or(99) << ' '
            << c.inputs.consentPromptBehaviorUser.value_or(99);
}

TEST(WindowsInfoDecisions, RemoteSession)
{
    // A set first flag is enough by itself. Otherwise the last two values must both be present and
    // differ, and version 5 gives false even then.
    EXPECT_TRUE(DecideRemoteSession({true, 10, std::nullopt, std::nullopt}));
    EXPECT_FALSE(DecideRemoteSession({false, 10, 1, 1}));
    EXPECT_TRUE(DecideRemoteSession({false, 10, 1, 2}));
    EXPECT_FALSE(DecideRemoteSession({false, 10, std::nullopt, 2}));
    EXPECT_FALSE(DecideRemoteSession({false, 5, 1, 2}));
}

TEST(WindowsInfoDecisions, OneDriveFoldersOnce)
{
    std::vector<std::string> list{"D:\\Existing"};
    // Paths are compared without regard to case and empty ones are skipped. The second path
    // repeats the first and "D:\existing" repeats the entry already there, so only two are added,
    // in order.
    AddOneDriveFolders(list, "C:\\Users\\u\\OneDrive", "c:\\users\\U\\onedrive", "", {"D:\\existing", "E:\\Work", ""});
    EXPECT_EQ(list, (std::vector<std::string>{"D:\\Existing", "C:\\Users\\u\\OneDrive", "E:\\Work"}));
}

TEST(WindowsInfoDecisions, PathValuesAndLinkNames)
{
    // Each present part ends with exactly one semicolon; one that is already there isn't doubled.
    EXPECT_EQ(CombinePathValues(std::nullopt, u"C:\\u"), u"C:\\u;");
    EXPECT_EQ(CombinePathValues(u"C:\\m;", u"C:\\u"), u"C:\\m;C:\\u;");
    EXPECT_EQ(CombinePathValues(u"C:\\m", std::nullopt), u"C:\\m;");
    EXPECT_EQ(CombinePathValues(std::nullopt, std::nullopt), u"");

    // The extension is added and not exchanged, so "app.exe" becomes "app.exe.lnk". Only the end
    // of the name counts, in either case, not a folder called "x.lnk".
    EXPECT_EQ(ShortcutLinkName("C:\\x\\app"), "C:\\x\\app.lnk");
    EXPECT_EQ(ShortcutLinkName("C:\\x\\app.LNK"), "C:\\x\\app.LNK");
    EXPECT_EQ(ShortcutLinkName("C:\\x.lnk\\app.exe"), "C:\\x.lnk\\app.exe.lnk");

    EXPECT_EQ(RestoreShowCommand(2), 9);
    EXPECT_EQ(RestoreShowCommand(3), 3);
    EXPECT_EQ(RestoreShowCommand(1), 1);
    EXPECT_EQ(RestoreShowCommand(0), 1);
}

TEST(DrivesDecisions, NamesAndGuids)
{
    EXPECT_EQ(LabelFromDisplayName("Local Disk (C:)"), "Local Disk");
    EXPECT_EQ(LabelFromDisplayName("Data(D:)"), "Data");
    EXPECT_EQ(LabelFromDisplayName("No brackets"), "No brackets");
    // With nothing before the bracket the name stays whole, so the label is not empty.
    EXPECT_EQ(LabelFromDisplayName("(C:)"), "(C:)");
    EXPECT_EQ(ExtractBracedGuid(L"\\\\?\\Volume{12345678-aaaa-bbbb-cccc-1234567890ab}\\"),
              L"{12345678-aaaa-bbbb-cccc-1234567890ab}");
    EXPECT_EQ(ExtractBracedGuid(L"no guid}"), L"");
    EXPECT_EQ(ExtractBracedGuid(L"{open"), L"");
    // Both accepted codes share the upper half 0x8031; the lower half varies.
    EXPECT_TRUE(IsLockedByDriveEncryption(0x80310000u));
    EXPECT_TRUE(IsLockedByDriveEncryption(0x80310017u));
    EXPECT_FALSE(IsLockedByDriveEncryption(5));
    EXPECT_EQ(AccountText("HOST", "user"), "HOST\\user");
    EXPECT_EQ(AccountText("", "Everyone"), "Everyone");
    EXPECT_EQ(ServerOfUncPath("\\\\server\\share\\x"), "server");
    EXPECT_EQ(ServerOfUncPath("\\\\server"), "server");
    EXPECT_EQ(ServerOfUncPath("C:\\x"), "");
}

// The wait for a new medium's name ends at its time limit when the name never changes.
TEST(DrivesDecisions, LabelWaitIsBounded)
{
    // Time moves only when the loop pauses, so the test is quick and its counts are exact.
    std::chrono::milliseconds clock{0};
    int polls = 0;
    const auto now = [&clock] { return clock; };
    const auto sleep = [&clock](std::chrono::milliseconds pause) { clock += pause; };
    const LabelWaitLimits limits{std::chrono::milliseconds(1000), std::chrono::milliseconds(100)};

    // The old name differs only by leading white space, which must not pass for a change.
    EXPECT_FALSE(WaitWhileDisplayNameUnchanged(
        " \tAudio CD", [&polls] { return ++polls, std::string("Audio CD"); }, now, sleep, limits));
    // Ten pauses of 100 ms fill the 1000 ms, with a poll before the first and after each: 11.
    EXPECT_EQ(polls, 11);
    EXPECT_EQ(clock.count(), 1000);

    // The clock is left at 1000, so this run also needs a limit that counts from its own start.
    polls = 0;
    EXPECT_TRUE(WaitWhileDisplayNameUnchanged(
        "Audio CD", [&polls] { return ++polls < 3 ? std::string("Audio CD") : std::string("Backup"); }, now, sleep,
        limits));
    EXPECT_EQ(polls, 3);
}
