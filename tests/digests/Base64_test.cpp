/*
 * Checks Base64 encoding and decoding against fixed pairs, malformed input and every byte value.
 * Results are compared as strings, with decoding going through one shared helper.
 */
#include "digests/Base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace digests
{
namespace
{

// Built from iterators rather than a C string, so zero bytes inside the data survive the
// comparison.
std::string Decoded(std::string_view text)
{
    const auto bytes = DecodeBase64(text);
    return std::string(bytes.begin(), bytes.end());
}

TEST(Base64Test, Rfc4648Vectors)
{
    const char* const cases[][2] = {{"", ""},
                                    {"f", "Zg=="},
                                    {"fo", "Zm8="},
                                    {"foo", "Zm9v"},
                                    {"foob", "Zm9vYg=="},
                                    {"fooba", "Zm9vYmE="},
                                    {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(EncodeBase64(c[0], std::strlen(c[0])), c[1]);
        EXPECT_EQ(Decoded(c[1]), c[0]);
    }
}

TEST(Base64Test, ReadingIsLenient)
{
    const char* const cases[][2] = {
        {"Zm9vYg", "foob"},           // missing padding supplied
        {"Zm9vYmE", "fooba"},         //
        {"Zm 9v\r\nYm*Fy", "foobar"}, // characters outside the alphabet skipped
        {"Zm8=Zm9v", "fo"},           // padding ends the data
        {"Zm9vY", "foo"},             // a lone last character carries no byte
        {"!!!", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decoded(c[0]), c[1]) << c[0];
}

TEST(Base64Test, AllByteValuesRoundTrip)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    // Dropping 0 to 7 leading bytes gives lengths 256 to 249, so all three remainders by 3, and
    // with them each padding, occur. For example, 256 bytes make 86 groups, 344 characters, ending
    // in "==".
    for (size_t n = 0; n < 8; ++n)
    {
        const std::string piece = bytes.substr(n);
        const std::string text = EncodeBase64(piece.data(), piece.size());
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(Decoded(text), piece);
    }
}

} // namespace
} // namespace digests
