// The two encryptions of ZIP entries: the traditional PKWARE stream cipher, and WinZip's AES (keys
// from PBKDF2 over HMAC-SHA1, AES in counter mode, an HMAC-SHA1 code over the encrypted bytes). AES,
// the key derivation and the random salt come from libgcrypt through the table of its entry points
// that the caller hands in, so that this unit stays free of the library's headers and of how it is
// loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zipfamily
{

// libgcrypt's entry points, typed with plain C types; handles are opaque.
struct TGcryptApi
{
    unsigned (*kdfDerive)(const void* passphrase, size_t passphraseLength, int algorithm, int subAlgorithm,
                          const void* salt, size_t saltLength, unsigned long iterations, size_t keySize,
                          void* key) = nullptr;
    unsigned (*cipherOpen)(void** handle, int algorithm, int mode, unsigned flags) = nullptr;
    unsigned (*cipherSetKey)(void* handle, const void* key, size_t length) = nullptr;
    unsigned (*cipherEncrypt)(void* handle, void* out, size_t outSize, const void* in, size_t inLength) = nullptr;
    void (*cipherClose)(void* handle) = nullptr;
    unsigned (*macOpen)(void** handle, int algorithm, unsigned flags, void* context) = nullptr;
    unsigned (*macSetKey)(void* handle, const void* key, size_t length) = nullptr;
    unsigned (*macWrite)(void* handle, const void* data, size_t length) = nullptr;
    unsigned (*macRead)(void* handle, void* buffer, size_t* length) = nullptr;
    void (*macClose)(void* handle) = nullptr;
    void (*randomize)(void* buffer, size_t length, int level) = nullptr;
};

// The library's constants that the table's callers pass.
constexpr int kGcryKdfPbkdf2 = 34;
constexpr int kGcryMdSha1 = 2;
constexpr int kGcryCipherAes128 = 7;
constexpr int kGcryModeEcb = 1;
constexpr int kGcryMacHmacSha1 = 105;
constexpr int kGcryStrongRandom = 1;

class TTraditionalCipher
{
public:
    explicit TTraditionalCipher(const std::string& password) noexcept;
    void Decrypt(unsigned char* data, size_t length) noexcept;
    void Encrypt(unsigned char* data, size_t length) noexcept;

private:
    void Update(unsigned char plain) noexcept;
    unsigned char StreamByte() const noexcept;
    uint32_t m_keys[3];
};

constexpr size_t kTraditionalHeaderSize = 12;
constexpr size_t kAesVerifierSize = 2;
constexpr size_t kAesCodeSize = 10;
constexpr size_t AesSaltSize(int strength) noexcept
{
    return strength == 1 ? 8 : strength == 2 ? 12 : 16;
}

// One entry's WinZip AES layer. Encrypting and decrypting are the same counter stream; the code is
// taken over the encrypted bytes, so they go through Authenticate before Decrypt or after Encrypt.
class TWinZipAes
{
public:
    // `strength` 1, 2 or 3 (AES-128, -192, -256). Raises EArchiveError when the library fails.
    TWinZipAes(const TGcryptApi& api, int strength, const std::string& password, const unsigned char* salt);
    ~TWinZipAes();
    TWinZipAes(const TWinZipAes&) = delete;
    TWinZipAes& operator=(const TWinZipAes&) = delete;

    // The two bytes that tell whether a password fits, stored after the salt.
    const unsigned char* Verifier() const noexcept { return m_verifier; }
    void Authenticate(const unsigned char* encrypted, size_t length);
    void Crypt(unsigned char* data, size_t length);
    void Code(unsigned char out[kAesCodeSize]);

private:
    const TGcryptApi& m_api;
    void* m_cipher = nullptr;
    void* m_mac = nullptr;
    unsigned char m_verifier[kAesVerifierSize] = {};
    unsigned char m_counter[16] = {};
    unsigned char m_stream[16 * 256] = {};
    size_t m_used = sizeof m_stream; // bytes of m_stream already taken
};

} // namespace zipfamily
