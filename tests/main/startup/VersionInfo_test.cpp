#include "main/startup/InstanceNames.h"
#include "main/startup/VersionInfo.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace
{

using startup::OsVersionRecord;

OsVersionRecord Os(uint32_t major, uint32_t minor, uint32_t build, uint8_t product = 1, uint16_t arch = 9)
{
    OsVersionRecord os;
    os.major = major;
    os.minor = minor;
    os.build = build;
    os.productType = product;
    os.processorArchitecture = arch;
    return os;
}

TEST(OSVersionText, DescribesTheSystem)
{
    OsVersionRecord win11 = Os(10, 0, 22631);
    win11.suiteMask = 0x0300;
    win11.displayVersion = "23H2";
    win11.releaseId = "2009";
    OsVersionRecord win10 = Os(10, 0, 18363);
    win10.displayVersion = "ignored below 19042";
    win10.releaseId = "1909";
    OsVersionRecord win7 = Os(6, 1, 7601, 1, 0);
    win7.servicePackMajor = 1;
    OsVersionRecord xp = Os(5, 1, 2600, 1, 0);
    xp.suiteMask = 0x0200;
    xp.servicePackMajor = 3;
    xp.servicePackMinor = 2;
    OsVersionRecord homeServer = Os(5, 2, 3790, 3);
    homeServer.suiteMask = 0x8000;
    const std::pair<OsVersionRecord, std::string> cases[] = {
        {win11, "Windows 11 Home 23H2 x86_64"},
        {win10, "Windows 10 1909 x86_64"},
        {Os(10, 0, 19045), "Windows 10 x86_64"},
        {Os(10, 0, 17763, 3), "Windows Server 2019 x86_64"},
        {Os(10, 0, 26100, 3, 12), "Windows Server 10.0.26100 aarch64"},
        {win7, "Windows 7 SP1 i386"},
        {xp, "Windows XP Home SP3.2 i386"},
        {homeServer, "Windows Home Server x86_64"},
        {Os(5, 2, 3790, 1, 9), "Windows XP Professional x64 x86_64"},
        {Os(6, 0, 6000), "Windows Vista Ultimate x86_64"},
        {Os(6, 3, 9600, 3), "Windows Server 2012 R2 x86_64"},
        {Os(11, 0, 30000), "Windows Build 30000"},
        {Os(10, 0, 19041, 2), "Windows Build 19041"},
    };
    for (const auto& [os, expected] : cases)
        EXPECT_EQ(startup::ComposeOSVersionText(os), expected);
    EXPECT_EQ(startup::ComposeOSVersionText(std::nullopt), "Windows");
}

TEST(VersionNumber, WritesEveryNumberAndThePreReleaseStage)
{
    EXPECT_EQ(startup::ComposeVersionNumber(1, 2, 0, 0), "1.2.0");
    EXPECT_EQ(startup::ComposeVersionNumber(1, 2, 3, 2), "1.2.3 gamma");
    EXPECT_EQ(startup::ComposeVersionNumber(1, 2, 3, 2 | 8), "1.2.3 alpha");
    EXPECT_EQ(startup::ComposeVersionNumber(1, 2, 3, 8), "1.2.3");
}

TEST(VersionText, ListsTheLinesInOrder)
{
    startup::VersionNumber = "1.2.0";
    startup::WidgetSetName = "win32/win64";
    startup::OSVersionText = "Windows 10 x86_64";
    const std::string text = startup::GetVersionText();
    EXPECT_TRUE(text.starts_with("Velmora\r\n"));
    const std::string lines[] = {"\r\nVersion: 1.2.0\r\n", "\r\nRevision: Unknown\r\n",
                                 "\r\nCommit: " + std::string(startup::kCommitText) + "\r\n",
                                 "\r\nBuild: " + std::string(startup::kBuildDate) + "\r\n",
                                 "\r\nPlatform: x86_64-Win64-win32/win64\r\n"};
    std::size_t at = 0;
    for (const std::string& line : lines)
    {
        const auto found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }
    EXPECT_TRUE(text.ends_with("\r\nSystem: Windows 10 x86_64"));
}

// The build stamps these (cmake/BuildStamp.cmake, whose own test checks the values against git).
TEST(VersionText, BuildDateAndCommitAreStamped)
{
    EXPECT_TRUE(std::regex_match(startup::kBuildDate, std::regex("20[0-9]{2}/[01][0-9]/[0-3][0-9]")))
        << startup::kBuildDate;
    EXPECT_TRUE(std::regex_match(startup::kCommitText, std::regex("[0-9a-f]{4,40}|Unknown"))) << startup::kCommitText;
}

TEST(ServerNames, CountTheTrailingNumberUp)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "2"},
        {"2", "3"},
        {"abc9", "abc10"},
        {"x007", "x8"},
        {"work", "work2"},
        {"work2", "work3"},
        {"x000", "x1"},
        {"a99", "a100"},
        {"n4294967296", "n4294967297"},
        {"99999999999999999999", "100000000000000000000"},
    };
    for (const auto& [name, next] : cases)
        EXPECT_EQ(startup::NextServerName(name), next) << name;
    EXPECT_EQ(startup::InstanceNameFor("Velmora", ""), "Velmora");
    EXPECT_EQ(startup::InstanceNameFor("Velmora", "2"), "Velmora-2");
}

TEST(ServerNames, OnlyAHandOverCaseEndsTheProcess)
{
    EXPECT_TRUE(startup::MayRunAsFullInstance(false, false, false));
    EXPECT_FALSE(startup::MayRunAsFullInstance(true, false, false));
    EXPECT_FALSE(startup::MayRunAsFullInstance(false, true, false));
    EXPECT_TRUE(startup::MayRunAsFullInstance(true, true, true));
}

} // namespace
