// The decompressors our packer takes from the libraries of the program folder (bzip2, liblzma and
// zstd, built by scripts/deps): each a stream over the compressed one. A missing library makes its
// formats "not supported". Windows only: the libraries are loaded at run time.
#pragma once

#include "filesources/archives/zipfamily/ArchiveEntries.h"

#include <memory>

namespace zipfamily
{

enum class Codec
{
    None,
    Gzip,
    Bzip2,
    Xz,
    Lzma, // the old "lzma_alone" format
    Zstd,
};

// Raises EArchiveError(kErrNotSupported) when the codec's library is missing.
std::unique_ptr<TInputStream> OpenDecompressor(Codec codec, TInputStream& raw);

} // namespace zipfamily
