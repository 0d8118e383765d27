// libgcrypt for our packer's ZIP encryption, loaded at run time from beside the packer or from the
// program's folder, so that a missing library costs only the AES entries. Windows only.
#pragma once

#include "filesources/archives/zipfamily/ZipCrypto.h"

namespace zipfamily
{

// The library's entry points, initialised once; null when it is missing or too old.
const TGcryptApi* LoadedGcrypt();

} // namespace zipfamily
