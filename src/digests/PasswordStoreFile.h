// The password store's file on disk: read whole, replaced whole through the safe save, so that a
// crash or a full disk never leaves a half-written store of secrets.
#pragma once

#include "digests/PasswordStore.h"

#include <memory>

namespace digests
{

std::unique_ptr<IPasswordStoreFile> CreatePasswordStoreFile();

} // namespace digests
