// The native build's source: the kernel's generator.
#include "digests/RandomBytes.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>

namespace digests::detail
{

void InitSystemRandom() noexcept {}

bool SystemRandomBytes(void* buffer, uint32_t count) noexcept
{
    auto* out = static_cast<unsigned char*>(buffer);
    size_t left = count;
    while (left)
    {
        const ssize_t got = getrandom(out, left, 0);
        if (got < 0)
        {
            // A signal may interrupt the call before it delivers anything; that is retried, and
            // other errors fail.
            if (errno == EINTR)
                continue;
            return false;
        }
        // The kernel may return fewer bytes than asked: with 300 wanted and 256 returned, 44 are
        // left.
        out += got;
        left -= static_cast<size_t>(got);
    }
    return true;
}

} // namespace digests::detail
