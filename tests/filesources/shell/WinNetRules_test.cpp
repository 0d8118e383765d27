/*
 * Checks the path and attribute rules of the network file source as plain functions, with no fake
 * network or fixture. Tables pair an input with its expected answer, and the failing input is
 * printed so that a broken row can be found.
 */
#include "filesources/shell/WinNetRules.h"

#include <gtest/gtest.h>

#include <string>

namespace filesources::shell
{
namespace
{

TEST(WinNetRulesTest, PathsAboveTheShareLevel)
{
    // A server counts as above the share level with or without its last backslash, and a share
    // counts as below it even without one.
    const std::pair<const char*, bool> cases[] = {
        {"\\", true},         {"\\WORKGROUP\\", true},      {"\\\\SERVER\\", true},
        {"\\\\SERVER", true}, {"\\\\SERVER\\share", false}, {"\\\\SERVER\\share\\dir\\", false},
    };
    for (const auto& [path, network] : cases)
        EXPECT_EQ(IsNetworkPath(path), network) << path;
}

TEST(WinNetRulesTest, ParentsWithoutTheBrowseList)
{
    // Going up takes off one level at a time until the root, which is its own parent, so repeated
    // steps up end there.
    const std::pair<const char*, const char*> cases[] = {
        {"\\\\SERVER\\", "\\"},
        {"\\\\SERVER\\share\\dir\\", "\\\\SERVER\\share\\"},
        {"\\\\SERVER\\share\\", "\\\\SERVER\\"},
        {"\\WORKGROUP\\", "\\"},
        {"\\", "\\"},
    };
    for (const auto& [path, parent] : cases)
        EXPECT_EQ(WinNetParentWithoutBrowsing(path), parent) << path;
}

TEST(WinNetRulesTest, TheShareToConnectAndWhereAnEntryLeads)
{
    EXPECT_EQ(WinNetRemoteName("\\\\SERVER\\"), "\\\\SERVER");
    EXPECT_EQ(WinNetRemoteName("\\\\SERVER\\share\\dir\\sub\\"), "\\\\SERVER\\share");
    EXPECT_EQ(WinNetRemoteName("\\\\SERVER\\share"), "\\\\SERVER\\share");
    // A bare name gets one leading backslash, while a name that already starts with two stays as
    // it is.
    EXPECT_EQ(WinNetExecutePath("WORKGROUP"), "\\WORKGROUP");
    EXPECT_EQ(WinNetExecutePath("\\\\NAME"), "\\\\NAME");
}

TEST(WinNetRulesTest, SharesShowWhatTheyAre)
{
    struct TCase
    {
        const char* name;
        uint32_t type;
        uint32_t attributes;
    };
    // The attributes are written as numbers to pin the exact bits: 0x12 is directory 0x10 plus
    // hidden 0x02, and 0x06 is system 0x04 plus hidden 0x02. print$ and FAX$ are hidden without
    // kShareSpecial.
    const TCase cases[] = {
        {"C$", kShareDisk | kShareSpecial, 0x12},
        {"ADMIN$", kShareDisk | kShareSpecial, 0x12},
        {"IPC$", kShareIpc | kShareSpecial, 0x06},
        {"print$", kShareDisk, 0x12},
        {"FAX$", kShareDisk, 0x12},
        {"Public", kShareDisk, 0x10},
        {"LaserJet", kSharePrinter, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ShareAttributes(c.name, c.type), c.attributes) << c.name;
}

} // namespace
} // namespace filesources::shell
