/*
 * One vector of formats answers all lookups, and its order decides which format wins. Extensions
 * are compared in small letters against the whole entries of a format's ";"-separated list, and a
 * lookup by file name only cuts out the extension before using the same search. The program has a
 * single registry, filled on first use and reached through a read-only and an editable accessor to
 * the same object. The last two functions prepare data about the system's decoders and don't touch
 * the registry.
 */
#include "viewer/images/PictureRegistry.h"

#include <algorithm>

namespace viewer
{
namespace
{

// Changes only A to Z, whatever the locale; bytes of non-ASCII characters pass through as they
// are.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return lower;
}

// Compares whole entries, so "jp" isn't found in "jpg;jpeg". The list must already be in small
// letters, as only the callers' extension is lowered.
bool ListHas(std::string_view list, std::string_view extension)
{
    while (!list.empty())
    {
        // At the last entry find returns npos, which min turns into the list's length; the same
        // guard below keeps remove_prefix within the view.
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

void TPictureRegistry::UnregisterExtension(std::string_view extension)
{
    // The whole format goes, not just the one extension: removing "jpe" also ends "jpg", "jpeg"
    // and "jfif" when they share its entry.
    const std::string lower = Lower(extension);
    std::erase_if(m_formats, [&lower](const TPictureFormatEntry& format) { return ListHas(format.extensions, lower); });
}

const TPictureFormatEntry* TPictureRegistry::FindByExtension(std::string_view extension) const
{
    // The returned pointer points into the vector, so a later Register or UnregisterExtension can
    // leave it dangling.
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
    // The folders are cut off first, so that in "C:\a.b\photo" the folder's dot isn't taken for an
    // extension. "a.tar.gz" yields "gz", and "name." yields an empty extension, for which
    // FindByExtension returns null.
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
    // The outer loop sets the order of the filter; registration order counts only among formats
    // with the same encoder. Formats with encoder None match no round and are left out.
    for (const TPictureEncoder encoder : {TPictureEncoder::Png, TPictureEncoder::Bmp, TPictureEncoder::Jpeg,
                                          TPictureEncoder::Ico, TPictureEncoder::Pnm})
        for (const TPictureFormatEntry& format : m_formats)
        {
            if (format.encoder != encoder)
                continue;
            std::string masks;
            for (std::string_view list = format.extensions; !list.empty();)
            {
                const size_t end = std::min(list.find(';'), list.size());
                // "bmp;dib" becomes "*.bmp;*.dib".
                masks += (masks.empty() ? "*." : ";*.") + std::string(list.substr(0, end));
                list.remove_prefix(std::min(end + 1, list.size()));
            }
            filter += (filter.empty() ? "" : "|") + format.description + "|" + masks;
        }
    return filter;
}

TPictureRegistry& EditPictureRegistry()
{
    // The language makes this first initialisation thread-safe, but later changes through the
    // reference have no lock.
    static TPictureRegistry s_registry = []
    {
        TPictureRegistry registry;
        registry.Register({"svg;svgz", "Scalable Vector Graphics", TPictureDecoder::Svg, TPictureEncoder::None});
        registry.Register({"psd", "Photoshop Document", TPictureDecoder::Psd, TPictureEncoder::None});
        registry.Register({"pbm;pgm;ppm;pnm", "Portable Anymap", TPictureDecoder::Pnm, TPictureEncoder::Pnm});
        registry.Register({"gif", "GIF Image", TPictureDecoder::Gif, TPictureEncoder::None});
        registry.Register({"png", "Portable Network Graphic", TPictureDecoder::System, TPictureEncoder::Png});
        registry.Register({"jpg;jpeg;jpe;jfif", "JPEG Files", TPictureDecoder::System, TPictureEncoder::Jpeg});
        registry.Register({"bmp;dib", "Bitmaps", TPictureDecoder::System, TPictureEncoder::Bmp});
        registry.Register({"tif;tiff", "Tagged Image File Format", TPictureDecoder::System, TPictureEncoder::None});
        registry.Register({"ico", "Icon", TPictureDecoder::System, TPictureEncoder::Ico});
        return registry;
    }();
    return s_registry;
}

const TPictureRegistry& PictureRegistry()
{
    return EditPictureRegistry();
}

std::vector<std::string> WicExcludedDecoders(unsigned majorVersion, unsigned buildNumber)
{
    std::vector<std::string> excluded = {
        "{389EA17B-5078-4CDE-B6EF-25C15175C751}", "{389EA17B-5078-4CDE-B6EF-25C15175C751}",
        "{E018945B-AA86-4008-9BD4-6777A1E40C11}", "{6B462062-7CBF-400D-9FDB-813DD10F2778}",
        "{C61BFCDF-2E0F-4AAD-A8D7-E06BAFEBCDFE}", "{9456A480-E88B-43EA-9E73-0B2D9B71B1CA}",
        "{381DDA3C-9CE9-4834-A23E-1F98F8FC52BE}", "{B54E85D9-FE23-499F-8B88-6ACEA713752B}",
        "{22696B76-881B-48D7-88F0-DC6111FF9F0B}", "{E9A4A80A-44FE-4DE4-8971-7150B10A5199}",
    };
    // Overwriting the last entry keeps the list's length and the other positions. Build 26099 of
    // major 10 keeps the entry; build 26100 and major 11 with any build replace it.
    if ((majorVersion == 10 && buildNumber >= 26100) || majorVersion > 10)
        excluded.back() = "{00000000-0000-0000-0000-000000000000}";
    return excluded;
}

std::string WicExtensionListPart(std::string_view extensions)
{
    std::string part;
    for (const char c : extensions)
        if (c == ',')
            part += ';';
        else if (c != '.')
            part += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); // the registry's lists are small letters
    // The closing ";" lets parts be joined directly, and the list loops above read no extra entry
    // from it.
    return part + ";";
}

} // namespace viewer
