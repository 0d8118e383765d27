// The digest kit: the message digests and the block cipher that the program takes from outside
// its own cores, behind one small interface. libgcrypt serves MD4, MD5, SHA-1, SHA-2, RIPEMD-160,
// Tiger, AES and Blowfish; RIPEMD-128, HAVAL and the 32-bit byte sum are computed here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace crypto
{

enum class KitAlgorithm
{
    Md4,
    Md5,
    Sha1,
    Sha224,
    Sha256,
    Sha384,
    Sha512,
    Ripemd128,
    Ripemd160,
    Tiger,      // Tiger/192 with the 0x01 padding of the original proposal ("Tiger1")
    Haval,      // HAVAL-256 with 5 passes
    Checksum32, // sum of all bytes modulo 2^32, most significant byte first
};

// One running digest computation.
class KitDigest
{
public:
    virtual ~KitDigest() = default;
    virtual size_t DigestSize() const noexcept = 0; // bytes
    // Starts over; a new object is already started.
    virtual void Start() noexcept = 0;
    virtual void Update(const void* data, size_t length) noexcept = 0;
    // Writes DigestSize() bytes; the object must be started again before further use.
    virtual void Finish(uint8_t* out) noexcept = 0;
};

// A started digest object, or null when the library cannot provide the algorithm.
std::unique_ptr<KitDigest> CreateKitDigest(KitAlgorithm algorithm) noexcept;

// Initialises libgcrypt once for the process (version check, no secure-memory warnings, initialisation
// finished); false when the library is missing or too old. Every kit entry point calls it.
bool InitDigestKit() noexcept;

// AES (Rijndael with 128-bit blocks) on single blocks, keys of 16, 24 or 32 bytes.
class Rijndael
{
public:
    Rijndael() noexcept = default;
    ~Rijndael();
    Rijndael(const Rijndael&) = delete;
    Rijndael& operator=(const Rijndael&) = delete;

    bool SetKey(const void* key, size_t keyLength) noexcept;
    bool EncryptBlock(const uint8_t in[16], uint8_t out[16]) noexcept;
    bool DecryptBlock(const uint8_t in[16], uint8_t out[16]) noexcept;

private:
    void* m_handle = nullptr;
};

// Blowfish on single 8-byte blocks, keys of 1 to 56 bytes. Blocks are in the cipher's published byte
// order: each 32-bit half most significant byte first, the left half first.
class Blowfish
{
public:
    Blowfish() noexcept = default;
    ~Blowfish();
    Blowfish(const Blowfish&) = delete;
    Blowfish& operator=(const Blowfish&) = delete;

    bool SetKey(const void* key, size_t keyLength) noexcept;
    bool EncryptBlock(const uint8_t in[8], uint8_t out[8]) noexcept;
    bool DecryptBlock(const uint8_t in[8], uint8_t out[8]) noexcept;

private:
    void* m_handle = nullptr;
};

} // namespace crypto
