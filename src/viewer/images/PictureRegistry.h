// The picture formats the viewer opens and saves, by extension, in the order they were registered: a
// format registered first serves its extensions, so a reader added later for an extension already
// served is asked only where the first one is removed. Each format names how it is read (the system's
// decoder, the GIF control, or one of our readers) and whether and how it can be written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace viewer
{

enum class TPictureDecoder
{
    System, // framework/PictureCodec (the Windows Imaging Component)
    Gif,    // the animated control
    Psd,
    Pnm,
    Svg, // the vector reader start-up chose (VectorImage)
};

enum class TPictureEncoder
{
    None,
    Png,
    Jpeg,
};

struct TPictureFormatEntry
{
    std::string extensions; // ";"-separated, small letters, no dots: "jpg;jpeg"
    std::string description;
    TPictureDecoder decoder = TPictureDecoder::System;
    TPictureEncoder encoder = TPictureEncoder::None;
};

class TPictureRegistry
{
public:
    void Register(TPictureFormatEntry entry);
    // The first format registered for the extension (any case, without the dot); null for none.
    const TPictureFormatEntry* FindByExtension(std::string_view extension) const;
    // The same for a file's name.
    const TPictureFormatEntry* FindByFileName(std::string_view fileName) const;
    // "Description|*.a;*.b|..." of the formats that can be written, in registration order.
    std::string SaveFilter() const;
    const std::vector<TPictureFormatEntry>& Formats() const noexcept { return m_formats; }

private:
    std::vector<TPictureFormatEntry> m_formats;
};

// The program's formats: SVG by the vector reader, Photoshop documents and the anymaps by our readers, GIF by the
// animated control, then what the system decodes, PNG and JPEG with their writers.
const TPictureRegistry& PictureRegistry();

} // namespace viewer
