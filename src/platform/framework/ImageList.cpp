#include "platform/framework/ImageList.h"

#include <algorithm>

namespace framework
{

ImageList::ImageList(int width, int height)
    : m_width(width)
    , m_height(height)
{
    Create(width);
}

ImageList::Resolution& ImageList::Create(int width)
{
    const int height = m_width > 0 ? width * m_height / m_width : width;
    Resolution resolution{width, height, UniqueImageList(::ImageList_Create(width, height, ILC_COLOR32, 4, 4))};
    m_resolutions.push_back(std::move(resolution));
    std::sort(m_resolutions.begin(), m_resolutions.end(),
              [](const Resolution& a, const Resolution& b) { return a.width < b.width; });
    for (Resolution& r : m_resolutions)
        if (r.width == width)
            return r;
    return m_resolutions.back();
}

void ImageList::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
    m_resolutions.clear();
    m_count = 0;
    m_systemCount = 0;
    m_deferred.clear();
    m_deferredLeft = 0;
    Create(width);
    Changed();
}

void ImageList::RegisterResolution(int width)
{
    for (const Resolution& r : m_resolutions)
        if (r.width == width)
            return;
    Resolution& added = Create(width);
    // Images already in the list are scaled from the largest other resolution.
    const Resolution* source = nullptr;
    for (const Resolution& r : m_resolutions)
        if (&r != &added)
            source = &r;
    if (!source)
        return;
    int held = 0;
    for (int i = 0; i < m_systemCount; ++i)
    {
        // A deferred image's decoding fills this resolution too: a blank place until then.
        if (i < static_cast<int>(m_deferred.size()) && m_deferred[i])
            continue;
        if (held < i)
            ::ImageList_SetImageCount(added.list.get(), static_cast<UINT>(i));
        UniqueIcon icon(::ImageList_GetIcon(source->list.get(), i, ILD_NORMAL));
        Bitmap bitmap = Bitmap::FromIcon(icon.get(), added.width);
        ::ImageList_Add(added.list.get(), bitmap.Handle(), nullptr);
        held = i + 1;
    }
    if (held < m_systemCount)
        ::ImageList_SetImageCount(added.list.get(), static_cast<UINT>(m_systemCount));
}

void ImageList::SyncSystemCount() const
{
    if (m_systemCount >= m_count)
        return;
    for (const Resolution& r : m_resolutions)
        ::ImageList_SetImageCount(r.list.get(), static_cast<UINT>(m_count));
    m_systemCount = m_count;
}

std::vector<int> ImageList::Resolutions() const
{
    std::vector<int> widths;
    for (const Resolution& r : m_resolutions)
        widths.push_back(r.width);
    return widths;
}

int ImageList::AddIcon(const Icon& icon)
{
    SyncSystemCount();
    for (Resolution& r : m_resolutions)
    {
        HICON handle = icon.Handle(r.width);
        if (!handle)
            return -1;
        // Through a bitmap, so that an icon of another size is scaled with its alpha kept.
        Bitmap bitmap = Bitmap::FromIcon(handle, r.width);
        ::ImageList_Add(r.list.get(), bitmap.Handle(), nullptr);
    }
    Changed();
    m_systemCount = m_count + 1;
    return m_count++;
}

namespace
{

Bitmap ScaledTo(const Bitmap& source, int width, int height)
{
    Bitmap scaled(width, height);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::SetStretchBltMode(scaled.Dc(), HALFTONE);
    ::GdiAlphaBlend(scaled.Dc(), 0, 0, width, height, source.Dc(), 0, 0, source.Width(), source.Height(), blend);
    return scaled;
}

} // namespace

int ImageList::AddBitmap(const Bitmap& source)
{
    SyncSystemCount();
    for (Resolution& r : m_resolutions)
        ::ImageList_Add(r.list.get(), ScaledTo(source, r.width, r.height).Handle(), nullptr);
    Changed();
    m_systemCount = m_count + 1;
    return m_count++;
}

int ImageList::AddDeferred(std::function<Bitmap()> decode)
{
    // A blank place in every system list keeps the indexes of the images added after it, given when
    // the lists are next used (SyncSystemCount).
    m_deferred.resize(static_cast<size_t>(m_count) + 1);
    m_deferred.back() = std::move(decode);
    if (m_deferred.back())
        ++m_deferredLeft;
    Changed();
    return m_count++;
}

void ImageList::Put(int index, const Bitmap& source) const
{
    SyncSystemCount();
    for (const Resolution& r : m_resolutions)
        ::ImageList_Replace(r.list.get(), index, ScaledTo(source, r.width, r.height).Handle(), nullptr);
}

void ImageList::Decode(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_deferred.size()) || !m_deferred[index])
        return;
    // Taken out first: a decoder that draws this list again finds nothing left to make.
    const std::function<Bitmap()> decode = std::move(m_deferred[index]);
    m_deferred[index] = nullptr;
    --m_deferredLeft;
    Put(index, decode());
}

void ImageList::DecodeAll() const
{
    for (int i = 0; m_deferredLeft > 0 && i < static_cast<int>(m_deferred.size()); ++i)
        Decode(i);
}

bool ImageList::ReplaceBitmap(int index, const Bitmap& source)
{
    if (index < 0 || index >= m_count)
        return false;
    if (index < static_cast<int>(m_deferred.size()) && m_deferred[index])
    {
        m_deferred[index] = nullptr;
        --m_deferredLeft;
    }
    Put(index, source);
    Changed();
    return true;
}

void ImageList::Clear()
{
    for (Resolution& r : m_resolutions)
        ::ImageList_RemoveAll(r.list.get());
    m_count = 0;
    m_systemCount = 0;
    m_deferred.clear();
    m_deferredLeft = 0;
    Changed();
}

int ImageList::ResolutionForDpi(int dpi) const
{
    const int wanted = ScaleByDpi(m_width, dpi, 96);
    for (const Resolution& r : m_resolutions)
        if (r.width >= wanted)
            return r.width;
    return m_resolutions.empty() ? m_width : m_resolutions.back().width;
}

HIMAGELIST ImageList::Find(int width) const
{
    SyncSystemCount();
    for (const Resolution& r : m_resolutions)
        if (r.width == width)
            return r.list.get();
    return m_resolutions.empty() ? nullptr : m_resolutions.back().list.get();
}

HIMAGELIST ImageList::Handle(int width) const
{
    DecodeAll();
    return Find(width);
}

void ImageList::Draw(Canvas& canvas, int index, int x, int y, bool enabled) const
{
    if (index < 0 || index >= m_count)
        return;
    Decode(index);
    const int size = DrawSize(canvas.Dpi());
    HIMAGELIST list = Find(ResolutionForDpi(canvas.Dpi()));
    int listWidth = 0;
    int listHeight = 0;
    ::ImageList_GetIconSize(list, &listWidth, &listHeight);
    if (enabled && listWidth == size)
    {
        ::ImageList_Draw(list, index, canvas.Handle(), x, y, ILD_NORMAL | ILD_TRANSPARENT);
        return;
    }
    UniqueIcon icon(::ImageList_GetIcon(list, index, ILD_NORMAL));
    Icon wrapped;
    wrapped.AddImage(icon.release(), listWidth);
    canvas.Draw(x, y, wrapped, size, !enabled);
}

int ImageList::AddChangeLink(std::function<void()> listener)
{
    m_changeLinks.emplace_back(m_nextLinkToken, std::move(listener));
    return m_nextLinkToken++;
}

void ImageList::RemoveChangeLink(int token)
{
    std::erase_if(m_changeLinks, [token](const auto& link) { return link.first == token; });
}

void ImageList::Changed()
{
    if (onChange)
        onChange();
    // A copy: a listener may remove itself.
    const auto links = m_changeLinks;
    for (const auto& link : links)
        link.second();
}

} // namespace framework
