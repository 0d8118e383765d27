#include "fileviews/RenameEditor.h"

#include "fileviews/FileViewSettings.h"
#include "platform/framework/ScrollSupport.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace fileviews
{

namespace
{

constexpr std::uint16_t kKeyReturn = 0x0D;
constexpr std::uint16_t kKeyEscape = 0x1B;
constexpr std::uint16_t kKeyUp = 0x26;
constexpr std::uint16_t kKeyDown = 0x28;
constexpr std::uint16_t kKeySelect = 0x29;

double DistanceToSegment(double x, double y, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

} // namespace

framework::Bitmap MakeOkGlyph(int size)
{
    framework::Bitmap glyph(size, size);
    glyph.Clear(framework::Rgb(0, 0, 0), 0);
    // Two strokes, drawn with coverage from the distance to them so that the tick stays smooth at
    // every scale.
    const double s = size;
    const double half = std::max(1.0, s / 10.0);
    const double ax = s * 0.18, ay = s * 0.52, bx = s * 0.42, by = s * 0.76, cx = s * 0.84, cy = s * 0.26;
    constexpr unsigned red = 0x2E, green = 0x8B, blue = 0x3A;
    std::uint32_t* pixels = glyph.Pixels();
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
        {
            const double x = column + 0.5;
            const double y = row + 0.5;
            const double distance =
                std::min(DistanceToSegment(x, y, ax, ay, bx, by), DistanceToSegment(x, y, bx, by, cx, cy));
            const double coverage = std::clamp(half + 0.5 - distance, 0.0, 1.0);
            const auto alpha = static_cast<unsigned>(std::lround(coverage * 255));
            // Premultiplied, as the canvas blends.
            pixels[row * size + column] =
                alpha << 24 | (red * alpha / 255) << 16 | (green * alpha / 255) << 8 | (blue * alpha / 255);
        }
    return glyph;
}

TEditButtonEx::TEditButtonEx()
{
    // The base's own button takes the focus when clicked, which would close the editor before the
    // click could accept the name; this one never takes it.
    ButtonPart().Hide();
    m_okButton = &Add<framework::SpeedButton>();
    m_okButton->SetAlign(framework::Align::Right);
    m_okButton->SetFlat(false);
    m_okButton->SetBounds(0, 0, 23, 23);
    m_okButton->onClick = [this](Control&)
    {
        if (onButtonClick)
            onButtonClick(*this);
    };
    MakeGlyph();
    UpdateButton();
}

void TEditButtonEx::SetButtonVisible(bool visible)
{
    m_buttonWanted = visible;
    UpdateButton();
}

bool TEditButtonEx::ButtonShown() const noexcept
{
    return m_okButton->Visible();
}

void TEditButtonEx::UpdateButton()
{
    m_okButton->SetVisible(m_buttonWanted && FileViewSettings().miscellaneousInplaceRenameButton);
}

void TEditButtonEx::MakeGlyph()
{
    // 16 pixels at 96 per inch, smaller in a row too low for it.
    const int height = ClientHeight();
    const int size = std::max(height > 0 ? std::min(Scale96(16), height - 4) : Scale96(16), 6);
    if (size != m_glyphSize)
    {
        m_glyphSize = size;
        m_okButton->SetGlyph(MakeOkGlyph(size));
    }
}

void TEditButtonEx::ScaleDesign(int toDpi, int fromDpi)
{
    EditButton::ScaleDesign(toDpi, fromDpi);
    m_glyphSize = 0;
    MakeGlyph();
}

void TEditButtonEx::OnSize()
{
    EditButton::OnSize();
    // Square, as high as the cell the editor covers.
    m_okButton->SetWidth(ClientHeight());
    MakeGlyph();
}

bool TEditButtonEx::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    if (EditButton::OnKeyDown(key, shift) || key == 0)
        return true;
    switch (key)
    {
    case kKeyEscape:
        if (onKeyEscape)
            onKeyEscape(*this);
        key = 0;
        return true;
    case kKeyReturn:
    case kKeySelect:
        if (onKeyReturn)
            onKeyReturn(*this);
        key = 0;
        return true;
    case kKeyUp:
    case kKeyDown:
        if (onKeyUpDown)
            onKeyUpDown(*this, key, framework::ShiftNone);
        return key == 0;
    default:
        return KeepKey(key, shift);
    }
}

bool TEditButtonEx::KeepKey(std::uint16_t& key, unsigned shift)
{
    if ((shift & framework::ShiftAlt) != 0 || !Field().HandleAllocated())
        return false;
    // The cursor keys, Insert, Delete and the menu key are extended keys; Backspace and Space type.
    bool extended = true;
    wchar_t character = 0;
    if (key == VK_BACK)
    {
        extended = false;
        character = (shift & framework::ShiftCtrl) != 0 ? 0x7F : 0x08;
    }
    else if (key == VK_SPACE)
    {
        extended = false;
        if ((shift & framework::ShiftCtrl) == 0)
            character = L' ';
    }
    else if (!framework::IsCursorKey(key) && key != VK_INSERT && key != VK_DELETE && key != VK_APPS)
        return false;
    const HWND field = Field().Handle();
    const UINT scanCode = ::MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    const LPARAM lParam = 1 | static_cast<LPARAM>(scanCode) << 16 | (extended ? 1 << 24 : 0);
    ::SendMessageW(field, WM_KEYDOWN, key, lParam);
    if (character != 0)
        ::SendMessageW(field, WM_CHAR, character, lParam);
    key = 0;
    return true;
}

} // namespace fileviews
