// Drawing: fonts described in points and realised for a pixel density, a canvas over a DC with font,
// brush and pen, 32-bit bitmaps with alpha and icons of several sizes.
#pragma once

#include "platform/framework/Color.h"
#include "platform/framework/Geometry.h"
#include "platform/framework/Handles.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace framework
{

// The COLORREF a colour stands for; `fallback` answers kColorDefault and kColorNone.
COLORREF ColorToRgb(Color color, Color fallback = kColorWindowText);

enum FontStyle : unsigned
{
    FontBold = 1,
    FontItalic = 2,
    FontUnderline = 4,
    FontStrikeOut = 8,
};

// After the system's settings change: fonts made from then on take its message font anew.
void ForgetSystemFonts();

// A font description. The handle is made on demand for the density asked for and cached.
class Font
{
public:
    Font() = default;
    Font(std::string name, int pointSize, unsigned style = 0);
    Font(const Font& other);
    Font& operator=(const Font& other);

    // Empty or "default" (any case): the system's message font.
    const std::string& Name() const noexcept { return m_name; }
    static bool IsDefaultFontName(std::string_view name) noexcept;
    void SetName(std::string name);
    int PointSize() const noexcept { return m_pointSize; } // 0: the system's size
    void SetPointSize(int pointSize);
    unsigned Style() const noexcept { return m_style; }
    void SetStyle(unsigned style);
    Color GetColor() const noexcept { return m_color; }
    void SetColor(Color color);
    bool operator==(const Font& other) const noexcept;

    HFONT Handle(int dpi) const;
    // The handle with a share of its ownership, for a window that keeps using it.
    std::shared_ptr<std::remove_pointer_t<HFONT>> SharedHandle(int dpi) const;
    // The height in pixels of the font's cell at `dpi`.
    int PixelHeight(int dpi) const;

    std::function<void()> onChange;

private:
    LOGFONTW MakeLogFont(int dpi) const;
    void Changed();

    std::string m_name;
    int m_pointSize = 0;
    unsigned m_style = 0;
    Color m_color = kColorDefault;
    // Shared by the copies of an unchanged font, so that a canvas taking a copy makes no new handle.
    mutable std::shared_ptr<std::remove_pointer_t<HFONT>> m_handle;
    mutable int m_handleDpi = 0;
};

enum class BrushStyle
{
    Solid,
    Clear,
    DiagonalCross, // hatched in the brush colour, the background left as it is
};

enum class PenStyle
{
    Solid,
    Dash,
    Dot,
    Clear,
};

// Flags of DrawText in words.
enum TextFormat : unsigned
{
    TextLeft = 0,
    TextCenter = 1,
    TextRight = 2,
    TextVCenter = 4,
    TextBottom = 8,
    TextSingleLine = 16,
    TextWordBreak = 32,
    TextNoPrefix = 64, // ampersands shown as they are
    TextHidePrefix = 128,
    TextEndEllipsis = 256,
    TextPathEllipsis = 512,
    TextExpandTabs = 1024,
    TextRtlReading = 2048,
};

class Bitmap;
class Icon;

// A canvas over a DC. Everything it selects is deselected when it goes.
class Canvas
{
public:
    Canvas(HDC dc, int dpi);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    HDC Handle() const noexcept { return m_dc; }
    int Dpi() const noexcept { return m_dpi; }

    void SetFont(const Font& font);
    const Font& GetFont() const noexcept { return m_font; }
    void SetBrushColor(Color color);
    void SetBrushStyle(BrushStyle style);
    Color BrushColor() const noexcept { return m_brushColor; }
    void SetPen(Color color, int width = 1, PenStyle style = PenStyle::Solid);
    void SetTextColor(Color color);

    void TextOut(int x, int y, std::string_view text);
    // Draws within `rect`; returns the height of the text drawn.
    int TextRect(const Rect& rect, std::string_view text, unsigned format);
    // The size `text` takes with `format` within `width` (word-wrapped when TextWordBreak is in it).
    Size MeasureText(std::string_view text, unsigned format, int width = 0);
    Size TextExtent(std::string_view text);
    int TextWidth(std::string_view text) { return TextExtent(text).width; }
    int TextHeight(std::string_view text) { return TextExtent(text).height; }
    // How many UTF-8 bytes of `text` fit in `maxWidth` pixels (whole characters), and the width
    // they take; `fit` is shorter than the text when it doesn't fit.
    struct Fit
    {
        size_t bytes;
        int width;
    };
    Fit TextFit(std::string_view text, int maxWidth);

    void FillRect(const Rect& rect);
    void FillRect(const Rect& rect, Color color);
    void FrameRect(const Rect& rect, Color color);
    void Rectangle(const Rect& rect);
    // With the pen's outline and the brush's inside, as Rectangle.
    void RoundRect(const Rect& rect, int radius);
    void Polygon(const Point* points, size_t count);
    void Line(int x1, int y1, int x2, int y2);
    void GradientFill(const Rect& rect, Color from, Color to, bool vertical);
    void DrawFocusRect(const Rect& rect);
    void DrawEdge(const Rect& rect, bool raised, bool outer = true);

    // Clipping with saved state: Save returns a token that Restore takes back.
    int SaveState();
    void RestoreState(int token);
    void IntersectClip(const Rect& rect);
    Rect ClipRect() const;

    void Draw(int x, int y, const Bitmap& bitmap, BYTE opacity = 255);
    void StretchDraw(const Rect& rect, const Bitmap& bitmap, BYTE opacity = 255);
    void Draw(int x, int y, const Icon& icon, int size, bool disabled = false);

private:
    void SelectBrush();
    void SelectPen();
    int RightOverhang(std::wstring_view text, unsigned format) const;

    HDC m_dc;
    int m_dpi;
    int m_savedDc;
    Font m_font;
    Color m_brushColor = kColorWindow;
    BrushStyle m_brushStyle = BrushStyle::Solid;
    Color m_penColor = kColorWindowText;
    int m_penWidth = 1;
    PenStyle m_penStyle = PenStyle::Solid;
    UniqueBrush m_brush;
    UniquePen m_pen;
    std::vector<int> m_saved;
};

// A 32-bit top-down bitmap with premultiplied alpha, drawn with alpha blending.
class Bitmap
{
public:
    Bitmap() = default;
    Bitmap(int width, int height);
    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;

    // A new bitmap of that size, every pixel transparent black.
    void SetSize(int width, int height);
    int Width() const noexcept { return m_width; }
    int Height() const noexcept { return m_height; }
    bool IsEmpty() const noexcept { return m_width == 0 || m_height == 0; }
    HBITMAP Handle() const noexcept { return m_bitmap.get(); }
    // The memory DC the bitmap is selected into, for drawing on it.
    HDC Dc() const noexcept { return m_dc.get(); }
    std::uint32_t* Pixels() noexcept { return m_pixels; }
    const std::uint32_t* Pixels() const noexcept { return m_pixels; }
    // GDI leaves alpha at 0 where it draws; this makes every pixel opaque.
    void MakeOpaque();
    void Clear(Color color, BYTE alpha = 255);
    static Bitmap FromIcon(HICON icon, int size);

private:
    int m_width = 0;
    int m_height = 0;
    std::uint32_t* m_pixels = nullptr;
    UniqueBitmap m_bitmap;
    UniqueMemoryDc m_dc;
    HGDIOBJ m_oldBitmap = nullptr;
};

// An icon with its images at several sizes; the best one is picked when drawing.
class Icon
{
public:
    Icon() = default;
    Icon(Icon&&) noexcept = default;
    Icon& operator=(Icon&&) noexcept = default;

    // Takes ownership of `icon` as the image of `size` pixels.
    void AddImage(HICON icon, int size);
    // Loads the sizes from a resource of `module` (LoadImageW at each size).
    static Icon FromResource(HINSTANCE module, const wchar_t* name, std::initializer_list<int> sizes);
    static Icon FromFile(const std::wstring& path, std::initializer_list<int> sizes);
    bool IsEmpty() const noexcept { return m_images.empty(); }
    // The image of `size`, or the nearest larger (else the largest), drawn scaled.
    HICON Handle(int size) const noexcept;

private:
    struct Image
    {
        int size;
        UniqueIcon icon;
    };
    std::vector<Image> m_images;
};

} // namespace framework
