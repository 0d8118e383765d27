/*
 * Maps small identifiers to hash descriptors and runs a whole digest through one. The table is
 * filled by a static object at start-up; lookups take no lock, so later writes would race with
 * readers.
 */
#include "digests/HashRegistry.h"

#include "digests/KeyDerivation.h"

#include <cstring>

namespace digests
{
namespace
{

// Holds borrowed pointers: a registered descriptor must outlive its use here.
const THashDescriptor* s_table[kMaxHashDescriptorId + 1] = {};

// Start-up, in this order: the table is emptied, then the key-derivation unit registers SHA3-512.
struct StartUp
{
    StartUp() noexcept
    {
        ClearHashRegistry();
        RegisterSha3_512();
    }
} s_startUp;

} // namespace

void ClearHashRegistry() noexcept
{
    for (const THashDescriptor*& slot : s_table)
        slot = nullptr;
}

void RegisterHashDescriptor(uint8_t id, const THashDescriptor* descriptor) noexcept
{
    // The null test has to precede the field reads. A valid entry replaces an earlier one under
    // the same identifier.
    if (id > kMaxHashDescriptorId || descriptor == nullptr || descriptor->Id != id ||
        descriptor->Signature != kHashDescriptorSignature || descriptor->Version != kHashDescriptorVersion ||
        descriptor->DescriptorSize != sizeof(THashDescriptor))
        return;
    s_table[id] = descriptor;
}

const THashDescriptor* FindHashDescriptor(uint8_t id) noexcept
{
    if (id > kMaxHashDescriptorId)
        return nullptr;
    const THashDescriptor* d = s_table[id];
    if (d == nullptr || d->Signature != kHashDescriptorSignature || d->Id != id)
        return nullptr;
    return d;
}

void HashBuffer(const THashDescriptor* descriptor, void* digest, const void* data, uint32_t length) noexcept
{
    if (descriptor == nullptr || descriptor->Signature != kHashDescriptorSignature)
        return;
    // The state lives on the stack, so concurrent calls share nothing but the descriptor.
    THashDescriptorContext context;
    descriptor->Init(context);
    descriptor->Update(context, data, length);
    descriptor->Final(context, digest);
    std::memset(&context, 0, sizeof(context));
}

} // namespace digests
