#include "editor/window/EditorText.h"
#include "platform/rtl/Utf8.h"

#include <gtest/gtest.h>

namespace editor::window
{
namespace
{

using rtl::TextLineBreakStyle;

TEST(EditorText, NormalizesEveryKindOfBreak)
{
    EXPECT_EQ(NormalizeLineBreaks("a\r\nb\nc\rd\r", "\n"), "a\nb\nc\nd\n");
    EXPECT_EQ(NormalizeLineBreaks("\r\r\n\n", "\r\n"), "\r\n\r\n\r\n");
    EXPECT_EQ(NormalizeLineBreaks("", "\n"), "");
}

// A file read and written again unchanged gives its bytes back, in every encoding the editor keeps.
TEST(EditorText, UnchangedTextRoundTrips)
{
    struct Case
    {
        std::string encoding;
        std::string buffer; // without a UTF-16 mark
        std::string text;
        TextLineBreakStyle lineBreak;
    };
    const Case cases[] = {
        {"utf8", "a\nb\n", "a\nb\n", TextLineBreakStyle::LF},
        {"utf8bom", "\xEF\xBB\xBFx\r\ny", "x\r\ny", TextLineBreakStyle::CRLF},
        {"utf16le", std::string("a\0\r\0b\0", 6), "a\rb", TextLineBreakStyle::CR},
        {"utf16be", std::string("\0a\0\r\0\n", 6), "a\r\n", TextLineBreakStyle::CRLF},
        {"cp1252", "caf\xE9\n", "caf\xC3\xA9\n", TextLineBreakStyle::LF},
        // Not UTF-8 at all, read as UTF-8: the bytes stay as they are.
        {"utf8", "\xFF\xFE\x80\n", "\xFF\xFE\x80\n", TextLineBreakStyle::LF},
    };
    for (const Case& c : cases)
    {
        const TEditorDecoded decoded = DecodeEditorBuffer(c.buffer, c.encoding);
        EXPECT_EQ(decoded.text, c.text) << c.encoding;
        EXPECT_EQ(decoded.lineBreak, c.lineBreak) << c.encoding;
        EXPECT_TRUE(decoded.roundTrips) << c.encoding;
        const TEditorEncoded encoded = EncodeEditorText(decoded.text, c.encoding, decoded.lineBreak);
        ASSERT_FALSE(encoded.failed) << c.encoding;
        EXPECT_EQ(encoded.bytes, std::string(Utf16Mark(c.encoding)) + c.buffer) << c.encoding;
    }
}

// Mixed breaks, a lone surrogate and a long first line without a break.
TEST(EditorText, SaysWhenASaveWouldChangeBytesNotEdited)
{
    EXPECT_FALSE(DecodeEditorBuffer("a\r\nb\nc", "utf8").roundTrips);
    EXPECT_FALSE(DecodeEditorBuffer(std::string("\x00\xD8\x41\x00", 4), "utf16le").roundTrips);
    const std::string longFirstLine = std::string(5000, 'x') + "\ny\n";
    const TEditorDecoded decoded = DecodeEditorBuffer(longFirstLine, "utf8");
    EXPECT_EQ(decoded.lineBreak, TextLineBreakStyle::LF);
    EXPECT_TRUE(decoded.roundTrips);
}

TEST(EditorText, BreaksAreEncodedLikeTheLines)
{
    const TEditorEncoded le = EncodeEditorText("a\nb", "UTF-16LE", TextLineBreakStyle::CRLF);
    EXPECT_EQ(le.bytes, std::string("\xFF\xFE"
                                    "a\0\r\0\n\0b\0",
                                    10));
    const TEditorEncoded be = EncodeEditorText("a\n", "utf16be", TextLineBreakStyle::LF);
    EXPECT_EQ(be.bytes, std::string("\xFE\xFF\0a\0\n", 6));
    EXPECT_EQ(EncodeEditorText("", "utf8bom", TextLineBreakStyle::CRLF).bytes, "\xEF\xBB\xBF");
    EXPECT_EQ(EncodeEditorText("", "utf16le", TextLineBreakStyle::CRLF).bytes, "\xFF\xFE");
}

// A character the code page lacks refuses the save and is named with its place.
TEST(EditorText, RefusesACharacterTheEncodingCannotHold)
{
    const TEditorEncoded encoded =
        EncodeEditorText("ok\r\nab\xC3\xA9\xD0\x96z\r\n", "cp1252", TextLineBreakStyle::CRLF);
    ASSERT_TRUE(encoded.failed);
    EXPECT_TRUE(encoded.bytes.empty());
    EXPECT_EQ(encoded.codePoint, U'\u0416');
    EXPECT_EQ(encoded.line, 2);
    EXPECT_EQ(encoded.column, 4);
    EXPECT_EQ(CodePointName(encoded.codePoint), "U+0416");
    // A byte that is no UTF-8 has no UTF-16 form either.
    const TEditorEncoded wide = EncodeEditorText("a\nb\xFFz", "utf16le", TextLineBreakStyle::LF);
    ASSERT_TRUE(wide.failed);
    EXPECT_EQ(wide.line, 2);
    EXPECT_EQ(wide.column, 2);
    EXPECT_EQ(wide.codePoint, rtl::kReplacementCharacter);
    const TEditorEncoded first = EncodeEditorText("\xE2\x82\xAC\xD0\x96", "cp1252", TextLineBreakStyle::LF);
    ASSERT_TRUE(first.failed);
    EXPECT_EQ(first.line, 1);
    EXPECT_EQ(first.column, 2);
}

} // namespace
} // namespace editor::window
