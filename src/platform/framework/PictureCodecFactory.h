// The imaging component's factory of the calling thread, which every decoder and encoder of the
// program shares: making one goes through the COM registry under Wine, which cost more than the
// small pictures decoded with it.
#pragma once

#include <cstddef>

struct IWICImagingFactory;
struct IWICBitmapDecoder;

namespace framework
{

// Made at the thread's first use and released when the thread ends; null when the imaging component
// is not available (asked again next time). Not to be handed to another thread. A caller that needs
// COM for a decoder keeps it entered while it uses the factory.
IWICImagingFactory* ThreadImagingFactory() noexcept;

// A new decoder for `data`, the caller's to release, made without the factory's search through every
// decoder's registration (which reads the registry anew for each picture): a PNG picture (the
// program's theme, most icons) gets the imaging library's PNG decoder from its class object. Null
// for other formats, or when the library gives none: the caller then takes the factory's search.
IWICBitmapDecoder* CreateDecoderOfSignature(const void* data, size_t size) noexcept;

// Test hook: the factories this process has made so far.
size_t ImagingFactoriesMade() noexcept;

} // namespace framework
