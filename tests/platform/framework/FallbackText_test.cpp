#include "platform/framework/Canvas.h"
#include "platform/framework/FallbackText.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace framework
{
namespace
{

constexpr int kWidth = 240;
constexpr int kHeight = 48;

// A white bitmap with the message font (18 points, regular or bold) selected, as the panels draw names.
struct TextBitmap
{
    Bitmap bitmap{kWidth, kHeight};
    Canvas canvas{bitmap.Dc(), 96};

    explicit TextBitmap(bool bold)
    {
        canvas.SetFont(Font("default", 18, bold ? unsigned{FontBold} : 0u));
        canvas.FillRect({0, 0, kWidth, kHeight}, kColorWhite);
        canvas.SetTextColor(kColorBlack);
    }
    HDC Dc() const { return canvas.Handle(); }
    std::vector<COLORREF> Pixels() const
    {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(::GetPixel(Dc(), x, y));
        return pixels;
    }
    // The leftmost and rightmost inked columns, {-1, -1} for none.
    std::pair<int, int> InkColumns() const
    {
        int left = -1, right = -1;
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kHeight; ++y)
                if (::GetPixel(Dc(), x, y) != RGB(255, 255, 255))
                {
                    if (left < 0)
                        left = x;
                    right = x;
                    break;
                }
        return {left, right};
    }
};

// A private-use character no font has: the box the font's missing glyph draws, once a UTF-16 unit as
// Wine's ExtTextOutW draws a character beyond the BMP.
std::vector<COLORREF> Boxes(bool bold, const std::wstring& units)
{
    TextBitmap boxes(bold);
    ::ExtTextOutW(boxes.Dc(), 4, 4, 0, nullptr, units.c_str(), static_cast<UINT>(units.size()), nullptr);
    return boxes.Pixels();
}

// A name in a script the user-interface font lacks is drawn from the faces the system falls back to, not
// as the missing-glyph boxes: through the canvas (labels, tabs) and the grids' line drawing alike.
TEST(FallbackText, NamesInScriptsTheFontLacksAreNotDrawnAsBoxes)
{
    struct Case
    {
        const char* script;
        const char* utf8;
        std::wstring units;
    };
    const Case cases[] = {{"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC", L"\x65E5\x672C"},
                          {"Hebrew", "\xD7\xA7\xD7\x95\xD7\x91\xD7\xA5", L"\x05E7\x05D5\x05D1\x05E5"},
                          {"Thai", "\xE0\xB9\x84\xE0\xB8\x9F", L"\x0E44\x0E1F"},
                          {"Arabic", "\xD8\xB9\xD8\xB1", L"\x0639\x0631"},
                          {"Devanagari", "\xE0\xA4\xB9\xE0\xA4\xBF", L"\x0939\x093F"},
                          {"Emoji", "\xF0\x9F\x98\x80", L"\xD83D\xDE00"}};
    for (const bool bold : {false, true})
        for (const Case& c : cases)
        {
            const std::vector<COLORREF> boxes = Boxes(bold, std::wstring(c.units.size(), L'\xE000'));
            TextBitmap line(bold);
            DrawTextLine(line.Dc(), 4, 4, 0, nullptr, c.units);
            EXPECT_NE(line.Pixels(), boxes) << c.script << (bold ? " bold" : "") << " drawn as a line";
            TextBitmap canvas(bold);
            canvas.canvas.TextOut(4, 4, c.utf8);
            EXPECT_NE(canvas.Pixels(), boxes) << c.script << (bold ? " bold" : "") << " through the canvas";
            EXPECT_NE(canvas.Pixels(), std::vector<COLORREF>(canvas.Pixels().size(), RGB(255, 255, 255)))
                << c.script << " drew nothing";
            TextBitmap rect(bold);
            rect.canvas.TextRect({0, 0, kWidth, kHeight}, c.utf8, TextSingleLine | TextNoPrefix | TextVCenter);
            EXPECT_NE(rect.InkColumns().first, -1) << c.script << " in a rectangle drew nothing";
        }
}

// Drawn in pieces, a font a piece, the line still keeps to the DC's alignment, its measured width and the
// clip rectangle, as one ExtTextOutW would.
TEST(FallbackText, AFallbackLineKeepsItsAlignmentWidthAndClip)
{
    const std::wstring mixed = L"ab \x05E7\x05D5\x05D1\x05E5 \x0E44\x0E1F cd";
    TextBitmap left(false);
    ASSERT_FALSE(FontHasGlyphs(left.Dc(), L"\x0E44\x0E1F") && FontHasGlyphs(left.Dc(), L"\x05E7"))
        << "the message font covers the scripts: nothing here falls back";
    EXPECT_TRUE(FontHasGlyphs(left.Dc(), L"plain name.txt"));
    const int width = TextLineExtent(left.Dc(), mixed).cx;
    ASSERT_GT(width, 20);
    DrawTextLine(left.Dc(), 20, 4, 0, nullptr, mixed);
    const auto [inkLeft, inkRight] = left.InkColumns();
    EXPECT_NEAR(inkLeft, 20, 3);
    EXPECT_NEAR(inkRight, 20 + width, 3);

    TextBitmap right(false);
    ::SetTextAlign(right.Dc(), TA_RIGHT | TA_TOP);
    DrawTextLine(right.Dc(), kWidth - 10, 4, 0, nullptr, mixed);
    EXPECT_EQ(::GetTextAlign(right.Dc()), static_cast<UINT>(TA_RIGHT | TA_TOP));
    EXPECT_NEAR(right.InkColumns().second, kWidth - 10, 3);
    EXPECT_NEAR(right.InkColumns().first, kWidth - 10 - width, 3);

    TextBitmap clipped(false);
    const RECT clip{20, 0, 20 + width / 2, kHeight};
    DrawTextLine(clipped.Dc(), 20, 4, ETO_CLIPPED, &clip, mixed);
    EXPECT_LT(clipped.InkColumns().second, clip.right);
    EXPECT_GE(clipped.InkColumns().first, clip.left);
}

// A tab's caption: one line, its ampersand hidden and its end cut off with an ellipsis where the tab is
// too narrow, in the faces the font falls back to as well: its start is drawn as the whole line is.
TEST(FallbackText, ACutOffCaptionInAScriptTheFontLacksEndsInAnEllipsisWithinItsRectangle)
{
    const std::string thai = "\xE0\xB9\x84\xE0\xB8\x9F\xE0\xB8\xA5\xE0\xB9\x8C\xE0\xB8\xA0\xE0\xB8\xB2"
                             "\xE0\xB8\xA9\xE0\xB8\xB2\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2"; // ไฟล์ภาษาไทย
    const std::string caption = "&" + thai + " " + thai;
    const std::wstring line = L"\x0E44\x0E1F\x0E25\x0E4C\x0E20\x0E32\x0E29\x0E32\x0E44\x0E17\x0E22 "
                              L"\x0E44\x0E1F\x0E25\x0E4C\x0E20\x0E32\x0E29\x0E32\x0E44\x0E17\x0E22";
    const unsigned format = TextSingleLine | TextVCenter | TextHidePrefix | TextEndEllipsis;
    TextBitmap whole(false);
    const SIZE size = TextLineExtent(whole.Dc(), line);
    ASSERT_GT(size.cx, 60);
    DrawTextLine(whole.Dc(), 0, (kHeight - size.cy) / 2, 0, nullptr, line);
    TextBitmap cut(false);
    const int right = size.cx / 2;
    cut.canvas.TextRect({0, 0, right, kHeight}, caption, format);
    EXPECT_GE(cut.InkColumns().first, 0);
    EXPECT_LT(cut.InkColumns().second, right);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < right / 3; ++x)
            ASSERT_EQ(::GetPixel(cut.Dc(), x, y), ::GetPixel(whole.Dc(), x, y)) << "at " << x << ", " << y;
}

} // namespace
} // namespace framework
