#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace
{

size_t FakeCapture(void** frames, size_t capacity, size_t skip) noexcept
{
    // Report the skip count as the frames, so the test sees what the constructor asked for.
    for (size_t i = 0; i < capacity && i < 3; ++i)
        frames[i] = reinterpret_cast<void*>(skip * 100 + i + 1);
    return capacity < 3 ? capacity : 3;
}

class ExceptionsTest : public testing::Test
{
protected:
    void TearDown() override { rtl::SetStackCaptureHook(nullptr); }
};

TEST_F(ExceptionsTest, CarriesMessageAndClassName)
{
    try
    {
        throw rtl::EFOpenError("Unable to open file \"x\"");
    }
    catch (const rtl::EStreamError& e)
    {
        EXPECT_STREQ(e.what(), "Unable to open file \"x\"");
        EXPECT_EQ(e.Message(), "Unable to open file \"x\"");
        EXPECT_STREQ(e.ClassName(), "EFOpenError");
        EXPECT_TRUE(e.Frames().empty());
    }
    const rtl::EOSError os("Access is denied.", 5);
    EXPECT_EQ(os.ErrorCode(), 5u);
    EXPECT_STREQ(os.ClassName(), "EOSError");
}

TEST_F(ExceptionsTest, HookStoresFramesInTheException)
{
    rtl::SetStackCaptureHook(&FakeCapture);
    const rtl::EReadError error("Stream read error");
    ASSERT_EQ(error.Frames().size(), 3u);
    EXPECT_EQ(error.Frames()[0], reinterpret_cast<void*>(201));
    // Copies (a rethrow by value) keep the frames of the original throw.
    const rtl::EReadError copy = error;
    EXPECT_EQ(copy.Frames(), error.Frames());
}

#ifdef _WIN32
TEST_F(ExceptionsTest, WindowsCaptureRecordsTheThrowSite)
{
    rtl::SetStackCaptureHook(&rtl::CaptureStackFrames);
    try
    {
        throw rtl::EConvertError("bad");
    }
    catch (const rtl::Exception& e)
    {
        EXPECT_GE(e.Frames().size(), 2u);
    }
}
#endif

} // namespace
