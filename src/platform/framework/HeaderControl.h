// The header control (sections of text and image that the user clicks and resizes) and the painter of
// header items that it shares with the grids: the system's theme where one is active, otherwise a
// flat or raised look.
#pragma once

#include "platform/framework/ImageList.h"
#include "platform/framework/StdControls.h"

#include <uxtheme.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace framework
{

enum class HeaderItemState
{
    Normal,
    Hot,
    Pressed,
};

enum class HeaderLook
{
    Native, // the theme's header items; raised when no theme is active
    Flat,
    Raised,
};

// Paints header item backgrounds for one window; it keeps the theme open between paints and the
// themed items it drew, by size and state (a theme's item is a stretched image: dear to draw anew,
// under Wine above a millisecond each).
class HeaderPainter
{
public:
    void DrawBackground(HWND window, Canvas& canvas, const Rect& rect, HeaderItemState state, HeaderLook look);
    // Whether `look` is drawn by the theme for `window` now.
    bool Themed(HWND window, HeaderLook look);
    // The theme changed or the window goes.
    void Reset();

private:
    struct ThemeCloser
    {
        void operator()(HTHEME theme) const noexcept { ::CloseThemeData(theme); }
    };
    struct CachedItem
    {
        int width;
        int height;
        HeaderItemState state;
        Bitmap image;
    };
    std::unique_ptr<std::remove_pointer_t<HTHEME>, ThemeCloser> m_theme;
    std::vector<CachedItem> m_cache;
    HWND m_window = nullptr;
    bool m_tried = false;
};

struct HeaderSection
{
    std::string text;
    int width = 50; // pixels at the control's density
    int minWidth = 8;
    int maxWidth = 10000;
    int imageIndex = -1;
    Alignment alignment = Alignment::Left;
    bool allowClick = true;
};

class HeaderControl : public Control
{
public:
    HeaderControl();

    const std::vector<HeaderSection>& Sections() const noexcept { return m_sections; }
    int SectionCount() const noexcept { return static_cast<int>(m_sections.size()); }
    HeaderSection& AddSection(std::string text, int width = 50);
    void SetSections(std::vector<HeaderSection> sections);
    // Changes a section; call SectionChanged after changing one in place through Section().
    HeaderSection& Section(int index) { return m_sections.at(static_cast<size_t>(index)); }
    void SectionChanged(int index);
    void SetSectionWidth(int index, int width);
    void ClearSections();
    // The section's rectangle in client coordinates (empty past the end).
    Rect SectionRect(int index) const;
    // The section under `point`, or -1.
    int SectionAt(Point point) const;

    ImageList* Images() const noexcept { return m_images; }
    void SetImages(ImageList* images);
    HeaderLook Look() const noexcept { return m_look; }
    void SetLook(HeaderLook look);
    bool HotTrack() const noexcept { return m_hotTrack; }
    void SetHotTrack(bool hotTrack) { m_hotTrack = hotTrack; }
    int HotSection() const noexcept { return m_hot; }
    int PressedSection() const noexcept { return m_pressed; }

    Size MeasureContent(int widthLimit) const override;
    bool CanFocus() const override { return false; }
    void ScaleDesign(int toDpi, int fromDpi) override;

    // The default drawing of a section, for owner drawing that adds to it.
    void DrawSectionDefault(Canvas& canvas, int index, const Rect& rect, HeaderItemState state);

    std::function<void(HeaderControl&, int section)> onSectionClick;
    // While the user drags a section's edge, and once more when the drag ends (`finished`).
    std::function<void(HeaderControl&, int section, bool finished)> onSectionResize;
    // Owner drawing: replaces the default drawing of a section in each of its states.
    std::function<void(HeaderControl&, Canvas&, int section, const Rect& rect, HeaderItemState state)> onDrawSection;

protected:
    void Paint(Canvas& canvas) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnMouseDown(const MouseEvent& event) override;
    void OnMouseMove(unsigned shift, Point point) override;
    void OnMouseUp(const MouseEvent& event) override;
    void OnMouseLeave() override;
    void HandleDestroying() override;

private:
    // The section whose right edge is under `point` (a few pixels either side), or -1.
    int SizingEdgeAt(Point point) const;
    void InvalidateSection(int index);
    HeaderItemState StateOf(int index) const;

    std::vector<HeaderSection> m_sections;
    ImageList* m_images = nullptr;
    HeaderLook m_look = HeaderLook::Native;
    HeaderPainter m_painter;
    bool m_hotTrack = true;
    int m_hot = -1;
    int m_pressed = -1;
    int m_sizing = -1;
    int m_sizingStartX = 0;
    int m_sizingStartWidth = 0;
};

} // namespace framework
