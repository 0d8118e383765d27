// Key derivation for the password store: HMAC over a registered hash descriptor, PBKDF2, scrypt
// (whose PBKDF2 steps run over HMAC-SHA3-512) and Argon2 d, i and id. Every routine returns an
// integer code and never raises; all are re-entrant.
#pragma once

#include "digests/HashRegistry.h"

#include <cstddef>
#include <cstdint>

namespace digests
{

inline constexpr uint8_t kSha3_512DescriptorId = 14;

// The SHA3-512 descriptor; its start-up registration under identifier 14.
const THashDescriptor& Sha3_512Descriptor() noexcept;
void RegisterSha3_512() noexcept;

struct THmacContext
{
    THashDescriptorContext hash;
    uint8_t keyBlock[200]; // BlockLength bytes are used
    const THashDescriptor* descriptor;
};

// Without a descriptor the HMAC routines do nothing.
void HmacInit(THmacContext& context, const THashDescriptor* descriptor, const void* key, uint16_t keyLength) noexcept;
void HmacUpdate(THmacContext& context, const void* data, uint16_t length) noexcept;
void HmacUpdateLong(THmacContext& context, const void* data, uint32_t length) noexcept;
// Writes DigestLength bytes.
void HmacFinal(THmacContext& context, void* mac) noexcept;

// 0 success; 1 no descriptor; 2 the descriptor's digest length is 0; 4 a missing password or salt
// with a non-zero length.
int Pbkdf2Hash(const THashDescriptor* descriptor, const void* password, uint16_t passwordLength, const void* salt,
               uint32_t saltLength, uint32_t iterations, void* key, uint32_t keyLength) noexcept;

// 0 success; -2 bad parameters (nothing allocated); -1 memory; otherwise the PBKDF2 result.
int ScryptHash(const void* password, uint16_t passwordLength, const void* salt, uint32_t saltLength, uint32_t n,
               uint32_t r, uint32_t p, void* key, uint32_t keyLength) noexcept;

enum : int
{
    kArgon2d = 0,
    kArgon2i = 1,
    kArgon2id = 2,
};

inline constexpr int kArgon2MemoryError = -22;
inline constexpr int kArgon2NoParallelism = -25;
inline constexpr int kArgon2ThreadError = -33;
inline constexpr int kArgon2NoPasses = -12;

int Argon2Hash(uint32_t timeCost, uint32_t memoryCost, uint32_t parallelism, const void* password,
               size_t passwordLength, const void* salt, size_t saltLength, void* hash, size_t hashLength,
               int type) noexcept;
int Argon2HashEx(uint32_t timeCost, uint32_t memoryCost, uint32_t parallelism, const void* password,
                 size_t passwordLength, const void* salt, size_t saltLength, const void* secret, size_t secretLength,
                 const void* associatedData, size_t associatedLength, void* hash, size_t hashLength, int type,
                 uint32_t version) noexcept;

// H' of Argon2: BLAKE2b of any output length over the length-prefixed input.
void Blake2bLongHash(void* out, size_t outLength, const void* in, size_t inLength) noexcept;

// Memory that yields null instead of raising when the heap cannot grow.
void* SecureGetMem(size_t size, bool zeroFill) noexcept;
// Optionally overwrites the block with zero bytes, releases it and clears the reference.
void SecureFreeMem(void*& memory, size_t size, bool wipe) noexcept;

// The scrypt building blocks, for tests against the published vectors.
void Salsa20Core8(uint32_t block[16]) noexcept;
void ScryptBlockMix(uint8_t* b, uint8_t* y, uint32_t r) noexcept;

} // namespace digests
