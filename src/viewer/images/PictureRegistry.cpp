#include "viewer/images/PictureRegistry.h"

#include <algorithm>

namespace viewer
{
namespace
{

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return lower;
}

bool ListHas(std::string_view list, std::string_view extension)
{
    while (!list.empty())
    {
        const size_t end = std::min(list.find(';'), list.size());
        if (list.substr(0, end) == extension)
            return true;
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return false;
}

} // namespace

void TPictureRegistry::Register(TPictureFormatEntry entry)
{
    m_formats.push_back(std::move(entry));
}

const TPictureFormatEntry* TPictureRegistry::FindByExtension(std::string_view extension) const
{
    const std::string lower = Lower(extension);
    if (lower.empty())
        return nullptr;
    for (const TPictureFormatEntry& format : m_formats)
        if (ListHas(format.extensions, lower))
            return &format;
    return nullptr;
}

const TPictureFormatEntry* TPictureRegistry::FindByFileName(std::string_view fileName) const
{
    const size_t name = fileName.find_last_of("\\/");
    const std::string_view last = name == std::string_view::npos ? fileName : fileName.substr(name + 1);
    const size_t dot = last.rfind('.');
    // A dot that begins the name starts no extension.
    if (dot == std::string_view::npos || dot == 0)
        return nullptr;
    return FindByExtension(last.substr(dot + 1));
}

std::string TPictureRegistry::SaveFilter() const
{
    std::string filter;
    for (const TPictureFormatEntry& format : m_formats)
    {
        if (format.encoder == TPictureEncoder::None)
            continue;
        std::string masks;
        for (std::string_view list = format.extensions; !list.empty();)
        {
            const size_t end = std::min(list.find(';'), list.size());
            masks += (masks.empty() ? "*." : ";*.") + std::string(list.substr(0, end));
            list.remove_prefix(std::min(end + 1, list.size()));
        }
        filter += (filter.empty() ? "" : "|") + format.description + "|" + masks;
    }
    return filter;
}

const TPictureRegistry& PictureRegistry()
{
    static const TPictureRegistry s_registry = []
    {
        TPictureRegistry registry;
        registry.Register({"svg;svgz", "Scalable Vector Graphics", TPictureDecoder::Svg, TPictureEncoder::None});
        registry.Register({"psd", "Photoshop Document", TPictureDecoder::Psd, TPictureEncoder::None});
        registry.Register({"pbm;pgm;ppm;pnm", "Portable Anymap", TPictureDecoder::Pnm, TPictureEncoder::None});
        registry.Register({"gif", "GIF Image", TPictureDecoder::Gif, TPictureEncoder::None});
        registry.Register({"png", "Portable Network Graphic", TPictureDecoder::System, TPictureEncoder::Png});
        registry.Register({"jpg;jpeg;jpe;jfif", "JPEG Files", TPictureDecoder::System, TPictureEncoder::Jpeg});
        registry.Register({"bmp;dib", "Bitmaps", TPictureDecoder::System, TPictureEncoder::None});
        registry.Register({"tif;tiff", "Tagged Image File Format", TPictureDecoder::System, TPictureEncoder::None});
        registry.Register({"ico", "Icon", TPictureDecoder::System, TPictureEncoder::None});
        return registry;
    }();
    return s_registry;
}

} // namespace viewer
