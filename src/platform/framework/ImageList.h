// Image lists with several resolutions: one system image list a size, so menus, buttons, trees and
// headers draw a sharp image at any pixel density.
#pragma once

#include "platform/framework/Canvas.h"
#include "platform/framework/Component.h"
#include "platform/framework/Handles.h"

#include <functional>
#include <utility>
#include <vector>

namespace framework
{

class ImageList : public Component
{
public:
    // `width` and `height` are the size at 96 pixels per inch; that resolution exists from the start.
    explicit ImageList(int width = 16, int height = 16);

    int Width() const noexcept { return m_width; }
    int Height() const noexcept { return m_height; }
    void SetSize(int width, int height);
    // Adds a resolution of `width` pixels (the height in proportion); images added later get it too.
    void RegisterResolution(int width);
    std::vector<int> Resolutions() const;
    int Count() const noexcept { return m_count; }

    // Adds the icon at every resolution (each from the icon's nearest image); returns its index.
    int AddIcon(const Icon& icon);
    // Adds a bitmap with alpha, scaled to every resolution.
    int AddBitmap(const Bitmap& bitmap);
    // Adds an image that `decode` makes when it is first drawn, or when a handle of the list is asked
    // for (a control of the system may draw any image of it): a list of many pictures of which a window
    // shows few costs only the ones shown. `decode` is called at most once.
    int AddDeferred(std::function<Bitmap()> decode);
    // Puts the bitmap in place of image `index` at every resolution; false for an index not in the list.
    bool ReplaceBitmap(int index, const Bitmap& bitmap);
    void Clear();

    // The width of the resolution used at `dpi`: the exact one, else the nearest larger, else the largest.
    int ResolutionForDpi(int dpi) const;
    HIMAGELIST Handle(int width) const;
    HIMAGELIST HandleForDpi(int dpi) const { return Handle(ResolutionForDpi(dpi)); }
    // Draws image `index` with its top-left corner at (x, y), at the resolution for the canvas.
    void Draw(Canvas& canvas, int index, int x, int y, bool enabled = true) const;
    // The drawn size at `dpi`.
    int DrawSize(int dpi) const { return ScaleByDpi(m_width, dpi, 96); }

    std::function<void()> onChange;
    // Further listeners beside onChange (controls that show the list's images); the token removes one.
    int AddChangeLink(std::function<void()> listener);
    void RemoveChangeLink(int token);

private:
    struct Resolution
    {
        int width;
        int height;
        UniqueImageList list;
    };
    Resolution& Create(int width);
    HIMAGELIST Find(int width) const;
    void Changed();
    // Puts `bitmap` in place of image `index` at every resolution.
    void Put(int index, const Bitmap& bitmap) const;
    void Decode(int index) const;
    void DecodeAll() const;
    // Gives the system lists their blank places for the images added since (deferred ones).
    void SyncSystemCount() const;

    int m_width;
    int m_height;
    int m_count = 0;
    std::vector<Resolution> m_resolutions;
    // Index by index, the decoder of an image not yet made (empty once made); the system lists hold a
    // blank image in its place until then (or nothing yet, see m_systemCount). Mutable: drawing, a const act, makes the
    // image.
    mutable std::vector<std::function<Bitmap()>> m_deferred;
    mutable int m_deferredLeft = 0;
    // The images each system list holds: behind m_count while only deferred images came since. A
    // system list grows by copying all it holds, and most deferred images are never drawn.
    mutable int m_systemCount = 0;
    std::vector<std::pair<int, std::function<void()>>> m_changeLinks;
    int m_nextLinkToken = 1;
};

} // namespace framework
