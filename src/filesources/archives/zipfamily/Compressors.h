// The compressors our packer writes its archives with: gzip through zlib; bzip2, xz, lzma and zstd
// through the libraries of the program folder (built by scripts/deps), each a sink in front of
// another. Windows only: the libraries are loaded at run time.
#pragma once

#include "filesources/archives/zipfamily/ArchiveEntries.h"
#include "filesources/archives/zipfamily/Codecs.h"

#include <memory>

namespace zipfamily
{

class TCompressorSink : public TSink
{
public:
    // Writes what the compressor still holds and its stream's end; nothing may be written after it.
    virtual void Finish() = 0;
};

// Whether the codec's library is there with its compressor.
bool CanCompress(Codec codec);
// Raises EArchiveError(kErrNotSupported) when it is not.
std::unique_ptr<TCompressorSink> OpenCompressor(Codec codec, TSink& out);

} // namespace zipfamily
