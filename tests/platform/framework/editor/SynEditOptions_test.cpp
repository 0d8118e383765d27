// The line-break style of a text is that of its first break.
#include "platform/framework/editor/SynEditOptions.h"

#include <gtest/gtest.h>

namespace framework
{
namespace
{

TEST(SynEditOptions, TheFirstLineBreakGivesTheStyle)
{
    using enum TTextLineBreakStyle;
    EXPECT_EQ(DetectLineBreakStyle("a\r\nb\nc", tlbsLF), tlbsCRLF);
    EXPECT_EQ(DetectLineBreakStyle("a\nb\r\n", tlbsCRLF), tlbsLF);
    EXPECT_EQ(DetectLineBreakStyle("a\rb\r\n", tlbsLF), tlbsCR);
    EXPECT_EQ(DetectLineBreakStyle("a\r", tlbsLF), tlbsCR) << "a CR at the very end";
    EXPECT_EQ(DetectLineBreakStyle("no break", tlbsCR), tlbsCR);
}

} // namespace
} // namespace framework
