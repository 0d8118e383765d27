// A table of hash descriptors through which the keyed constructions (HMAC, PBKDF2, scrypt) reach a
// hash algorithm by identifier. Written only at start-up; read from any thread afterwards.
#pragma once

#include "digests/Sha3.h"

#include <cstddef>
#include <cstdint>

namespace digests
{

// Large enough for the state of every registered algorithm.
struct alignas(8) THashDescriptorContext
{
    uint8_t bytes[sizeof(TSha3State)];
};

using THashInitRoutine = void (*)(THashDescriptorContext& context) noexcept;
using THashFinalRoutine = void (*)(THashDescriptorContext& context, void* digest) noexcept;
using THashUpdateRoutine = void (*)(THashDescriptorContext& context, const void* data, uint32_t count) noexcept;
using THashFinalBitsRoutine = void (*)(THashDescriptorContext& context, void* digest, uint8_t bits,
                                       uint32_t bitCount) noexcept;

inline constexpr uint16_t kHashDescriptorSignature = 0x3D7A;
inline constexpr uint32_t kHashDescriptorVersion = 0x00020002;
inline constexpr uint8_t kMaxHashDescriptorId = 18;

#pragma pack(push, 1)
struct THashDescriptor
{
    uint16_t Signature;
    uint16_t DescriptorSize;
    uint32_t Version;
    uint16_t BlockLength;
    uint16_t DigestLength;
    THashInitRoutine Init;
    THashFinalRoutine Final;
    THashUpdateRoutine Update;
    uint32_t Id;
    uint8_t Name[20]; // a length byte, then up to 19 characters
    const uint32_t* Oid;
    uint32_t OidLength;
    THashFinalBitsRoutine FinalBits;
    uint8_t Reserved[20];
};
#pragma pack(pop)

static_assert(sizeof(THashDescriptor) == 100, "the descriptor record states its own length of 100 bytes");

// Stores the descriptor when it is present, its Id equals `id`, and its signature, version and size are
// right; otherwise nothing happens. Identifiers above 18 are refused.
void RegisterHashDescriptor(uint8_t id, const THashDescriptor* descriptor) noexcept;
// The registered descriptor, or null.
const THashDescriptor* FindHashDescriptor(uint8_t id) noexcept;
// One-shot digest; does nothing when the descriptor is missing or its signature is wrong.
void HashBuffer(const THashDescriptor* descriptor, void* digest, const void* data, uint32_t length) noexcept;
// Empties all slots (start-up, and tests).
void ClearHashRegistry() noexcept;

} // namespace digests
