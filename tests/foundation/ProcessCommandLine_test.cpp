#include "foundation/ProcessCommandLine.h"

#include <gtest/gtest.h>

namespace foundation
{
namespace
{

TEST(ProcessCommandLineTest, QuotesProgramAndParametersWithBlanksOnly)
{
    EXPECT_EQ(BuildProcessCommandLine("C:\\Program Files\\tool.exe", {"first one", "second"}),
              "\"C:\\Program Files\\tool.exe\" \"first one\" second");
    // A parameter with its own quotes is the caller's: it goes in unchanged, blanks and all.
    EXPECT_EQ(BuildProcessCommandLine("tool", {"say \"hi there\"", ""}), "tool say \"hi there\" ");
    EXPECT_EQ(BuildProcessCommandLine("tool", {}), "tool");
}

TEST(ProcessCommandLineTest, EnvironmentBlockEndsEachEntryAndTheBlockWithZero)
{
    using namespace std::string_literals;
    EXPECT_EQ(BuildEnvironmentBlock({"A=1", "B=\xC3\xA9"}), "A=1\0B=\xC3\xA9\0\0"s);
    EXPECT_EQ(BuildEnvironmentBlock({}), "");
}

TEST(ProcessCommandLineTest, CreationFlagsCombineOptionsAndPriority)
{
    EXPECT_EQ(ProcessCreationFlags({}, ppNormal), 0x20u);
    EXPECT_EQ(ProcessCreationFlags({poRunSuspended, poNoConsole, poUsePipes}, ppIdle), 0x4u | 0x8u | 0x40u);
    EXPECT_EQ(ProcessCreationFlags({poNewConsole, poNewProcessGroup, poDefaultErrorMode}, ppAboveNormal),
              0x10u | 0x200u | 0x4000000u | 0x8000u);
    // Options that have no creation flag add none.
    EXPECT_EQ(ProcessCreationFlags({poDetached, poPassInput, poWaitOnExit}, ppRealTime), 0x100u);
}

TEST(ProcessCommandLineTest, ShowWindowFlagFollowsTheShowOptionAlone)
{
    EXPECT_EQ(ProcessStartupFlags({suoUseShowWindow}, swoNone, false, 0), 0u);
    EXPECT_EQ(ProcessStartupFlags({}, swoShowMinimized, false, 0), 0x1u);
    EXPECT_EQ(ProcessStartupFlags({suoUseSize, suoUsePosition, suoUseCountChars}, swoNone, true, 0),
              0x2u | 0x4u | 0x8u | 0x100u);
    EXPECT_EQ(ProcessStartupFlags({}, swoNone, false, 0x1F), 0x10u);
    EXPECT_EQ(ShowWindowCommand(swoMaximize), 3);
    EXPECT_EQ(ShowWindowCommand(swoshowMinNOActive), 7);
    EXPECT_EQ(ShowWindowCommand(swoShowNormal), 1);
    EXPECT_EQ(ShowWindowCommand(swoHIDE), 0);
}

} // namespace
} // namespace foundation
