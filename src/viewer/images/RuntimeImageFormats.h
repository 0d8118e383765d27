// The picture formats that start-up adds when their decoder is present: JPEG through GDI+, HEIF, HEIC and
// AVIF through "libheif.dll", JPEG XL through "libjxl.dll", the system imaging component's further
// decoders, and JPEG through "libturbojpeg.dll". A format registers only when its library and every
// entry point it needs are there; the libraries stay loaded for the process. Every reader may run on
// any thread: each read has decoder objects of its own.
#pragma once

#include "platform/framework/PictureCodec.h"
#include "viewer/images/PictureRegistry.h"

#include <optional>
#include <string>
#include <string_view>

namespace viewer
{

// Library names are bare names (the program folder, else the system folder) or full paths.
struct TRuntimeImageLibraries
{
    std::string heif = "libheif.dll";
    std::string jxl = "libjxl.dll";
    std::string jxlThreads = "libjxl_threads.dll";
    std::string turboJpeg = "libturbojpeg.dll";
};

// Starts listing the imaging component's decoders on a thread of its own (each one's registration is
// read from the registry: milliseconds under Wine); the next RegisterWicDecoders takes that list
// instead of reading it again. Start-up calls it once, before its other steps.
void PrepareWicDecoderList();
// In this order: GDI+ JPEG, HEIF, JPEG XL, the imaging component's decoders, libjpeg-turbo. HEIF and
// JPEG XL write why they did not register to the debug log.
void RegisterRuntimeImageFormats(TPictureRegistry& registry, const TRuntimeImageLibraries& libraries = {});
// Each step alone, for start-up's order and for tests; true when the format registered.
bool RegisterGdiPlusJpeg(TPictureRegistry& registry);
bool RegisterHeif(TPictureRegistry& registry, const std::string& library);
bool RegisterJxl(TPictureRegistry& registry, const std::string& library, const std::string& threadsLibrary);
bool RegisterWicDecoders(TPictureRegistry& registry);
bool RegisterTurboJpeg(TPictureRegistry& registry, const std::string& library);
// The extension list of the system's decoders outside the exclusion list, as registered ("dds;tga;").
std::string WicDecoderExtensions();
// True once start-up ran RegisterRuntimeImageFormats.
bool RuntimeImageFormatsRegistered();

struct TPictureReadOptions
{
    // As framework::TPictureDecodeOptions: a larger picture may be reduced while it is read.
    framework::Size fitWithin;
    std::optional<unsigned> frame;
};

// The file decoded by the format's reader; raises rtl::Exception (framework::EPictureError among them)
// with the reader's text for a file it cannot read.
framework::TDecodedPicture ReadRegisteredPicture(const std::string& fileName, const TPictureFormatEntry& format,
                                                 const TPictureReadOptions& options = {});
// The same for the format registered for the file's extension; raises when none is.
framework::TDecodedPicture ReadPictureFile(const std::string& fileName, const TPictureReadOptions& options = {});

} // namespace viewer
