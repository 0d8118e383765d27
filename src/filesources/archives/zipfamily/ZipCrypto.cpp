/*
 * Encrypts and decrypts the bytes of one ZIP entry in the caller's buffer, with either of two
 * ciphers. The traditional one keeps three keys that each plain byte moves on, so data must pass
 * through it in order from the first byte. The AES one derives its keys and verifier from password
 * and salt at once, then XORs the data with encrypted counter blocks. Library calls that report
 * failure end in EArchiveError through KitFailed.
 */
#include "filesources/archives/zipfamily/ZipCrypto.h"

#include "filesources/archives/zipfamily/ArchiveEntries.h"

#include <zlib.h>

#include <cstring>

namespace zipfamily
{

namespace
{

uint32_t Crc32Byte(uint32_t crc, unsigned char byte) noexcept
{
    // The cipher updates its keys with the bare table step, without zlib's pre- and post-inversion.
    const auto table = ::get_crc_table();
    return table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

[[noreturn]] void KitFailed(const char* what)
{
    throw EArchiveError(kErrNotSupported, std::string("AES encryption failed: ") + what);
}

} // namespace

TTraditionalCipher::TTraditionalCipher(const std::string& password) noexcept
    : m_keys{0x12345678u, 0x23456789u, 0x34567890u}
{
    for (char c : password)
        Update(static_cast<unsigned char>(c));
}

void TTraditionalCipher::Update(unsigned char plain) noexcept
{
    m_keys[0] = Crc32Byte(m_keys[0], plain);
    m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFF)) * 134775813u + 1;
    m_keys[2] = Crc32Byte(m_keys[2], static_cast<unsigned char>(m_keys[1] >> 24));
}

unsigned char TTraditionalCipher::StreamByte() const noexcept
{
    // Two 16-bit factors still fit 32 bits: 0xFFFF * 0xFFFE is 0xFFFD0002. Bits 8 to 15 of the
    // product are the stream byte.
    const uint32_t temp = (m_keys[2] & 0xFFFF) | 2;
    return static_cast<unsigned char>((temp * (temp ^ 1)) >> 8);
}

void TTraditionalCipher::Decrypt(unsigned char* data, size_t length) noexcept
{
    for (size_t i = 0; i < length; ++i)
    {
        data[i] ^= StreamByte();
        Update(data[i]);
    }
}

void TTraditionalCipher::Encrypt(unsigned char* data, size_t length) noexcept
{
    for (size_t i = 0; i < length; ++i)
    {
        // The keys advance on the plain byte in both directions, so it is saved before the XOR
        // overwrites it.
        const unsigned char plain = data[i];
        data[i] ^= StreamByte();
        Update(plain);
    }
}

TWinZipAes::TWinZipAes(const TGcryptApi& api, int strength, const std::string& password, const unsigned char* salt)
    : m_api(api)
{
    if (strength < 1 || strength > 3)
        throw EArchiveError(kErrNotSupported, "Unknown AES key length");
    // Strengths 1, 2 and 3 give 16, 24 and 32 bytes. The derived bytes are the cipher key, the MAC
    // key and the verifier in a row: 34 for strength 1, 66 for strength 3, which fills the buffer.
    const size_t keyLength = 8 + 8 * static_cast<size_t>(strength);
    unsigned char keys[2 * 32 + kAesVerifierSize];
    const size_t derived = 2 * keyLength + kAesVerifierSize;
    if (api.kdfDerive(password.data(), password.size(), kGcryKdfPbkdf2, kGcryMdSha1, salt, AesSaltSize(strength), 1000,
                      derived, keys) != 0)
        KitFailed("key derivation");
    std::memcpy(m_verifier, keys + 2 * keyLength, kAesVerifierSize);
    if (api.cipherOpen(&m_cipher, kGcryCipherAes128 + strength - 1, kGcryModeEcb, 0) != 0)
        KitFailed("cipher");
    if (api.cipherSetKey(m_cipher, keys, keyLength) != 0)
        KitFailed("cipher key");
    if (api.macOpen(&m_mac, kGcryMacHmacSha1, 0, nullptr) != 0)
        KitFailed("HMAC");
    if (api.macSetKey(m_mac, keys + keyLength, keyLength) != 0)
        KitFailed("HMAC key");
    std::memset(keys, 0, sizeof keys);
}

TWinZipAes::~TWinZipAes()
{
    if (m_cipher != nullptr)
        m_api.cipherClose(m_cipher);
    if (m_mac != nullptr)
        m_api.macClose(m_mac);
}

void TWinZipAes::Authenticate(const unsigned char* encrypted, size_t length)
{
    if (length > 0 && m_api.macWrite(m_mac, encrypted, length) != 0)
        KitFailed("HMAC");
}

void TWinZipAes::Crypt(unsigned char* data, size_t length)
{
    for (size_t i = 0; i < length; ++i)
    {
        // Stream bytes left over serve the next call, so an entry may be split into calls of any
        // length.
        if (m_used == sizeof m_stream)
        {
            // The counter is a little-endian number from 1 on; a batch of blocks per library call.
            for (size_t block = 0; block < sizeof m_stream; block += 16)
            {
                // A byte that wraps to 0 carries into the next: FF 00 becomes 00 01.
                for (unsigned char& byte : m_counter)
                    if (++byte != 0)
                        break;
                std::memcpy(m_stream + block, m_counter, 16);
            }
            if (m_api.cipherEncrypt(m_cipher, m_stream, sizeof m_stream, nullptr, 0) != 0)
                KitFailed("cipher");
            m_used = 0;
        }
        data[i] ^= m_stream[m_used++];
    }
}

void TWinZipAes::Code(unsigned char out[kAesCodeSize])
{
    // HMAC-SHA1 yields 20 bytes, of which the entry stores the first ten.
    unsigned char full[20] = {};
    size_t length = sizeof full;
    if (m_api.macRead(m_mac, full, &length) != 0)
        KitFailed("HMAC");
    std::memcpy(out, full, kAesCodeSize);
}

} // namespace zipfamily
