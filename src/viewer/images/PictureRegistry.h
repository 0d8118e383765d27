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
    Svg,       // the vector reader start-up chose (VectorImage)
    GdiPlus,   // JPEG through GDI+
    Wic,       // a decoder of the system's imaging component beyond those above
    Heif,      // "libheif.dll"
    Jxl,       // "libjxl.dll"
    TurboJpeg, // "libturbojpeg.dll"
};

enum class TPictureEncoder
{
    None,
    Png,
    Jpeg,
    Bmp,
    Ico,
    Pnm, // the kind by the extension: "pbm" bits, "pgm" grey, else colour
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
    // Every format that serves the extension (any case), so that a later registration takes it over.
    void UnregisterExtension(std::string_view extension);
    // The first format registered for the extension (any case, without the dot); null for none.
    const TPictureFormatEntry* FindByExtension(std::string_view extension) const;
    // The same for a file's name.
    const TPictureFormatEntry* FindByFileName(std::string_view fileName) const;
    // "Description|*.a;*.b|..." of the formats that can be written: PNG, BMP, JPEG, ICO, PNM.
    std::string SaveFilter() const;
    const std::vector<TPictureFormatEntry>& Formats() const noexcept { return m_formats; }

private:
    std::vector<TPictureFormatEntry> m_formats;
};

// The program's formats: SVG by the vector reader, Photoshop documents and the anymaps by our readers, GIF by the
// animated control, then what the system decodes; PNG and JPEG written by the system, BMP, ICO and the anymaps
// by our writers. Start-up adds the formats of the libraries it finds (RuntimeImageFormats.h) before any
// window or thumbnail thread reads it.
const TPictureRegistry& PictureRegistry();
TPictureRegistry& EditPictureRegistry();

// The class identifiers ("{XXXXXXXX-...}", capitals) of the system's decoders whose formats our other readers
// serve, in their order; from Windows 11 24H2 (major 10 build 26100, or a later major) the system's HEIF
// decoder is no longer among them (the null identifier stands in its place).
std::vector<std::string> WicExcludedDecoders(unsigned majorVersion, unsigned buildNumber);
// A decoder's extension text (".jxr,.wdp") as the registry's list part: "jxr;wdp;".
std::string WicExtensionListPart(std::string_view extensions);

} // namespace viewer
