#include "platform/crypto/DigestKit.h"

#include "platform/crypto/OwnDigests.h"

#include <gcrypt.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace crypto
{
namespace
{

class GcryptDigest final : public KitDigest
{
public:
    GcryptDigest(gcry_md_hd_t handle, size_t size) noexcept
        : m_handle(handle)
        , m_size(size)
    {
    }
    ~GcryptDigest() override { gcry_md_close(m_handle); }
    GcryptDigest(const GcryptDigest&) = delete;
    GcryptDigest& operator=(const GcryptDigest&) = delete;

    size_t DigestSize() const noexcept override { return m_size; }
    void Start() noexcept override { gcry_md_reset(m_handle); }
    void Update(const void* data, size_t length) noexcept override { gcry_md_write(m_handle, data, length); }
    void Finish(uint8_t* out) noexcept override
    {
        const unsigned char* digest = gcry_md_read(m_handle, 0);
        for (size_t i = 0; i < m_size; ++i)
            out[i] = digest[i];
        gcry_md_reset(m_handle);
    }

private:
    gcry_md_hd_t m_handle;
    size_t m_size;
};

int GcryptAlgorithm(KitAlgorithm algorithm) noexcept
{
    switch (algorithm)
    {
    case KitAlgorithm::Md4:
        return GCRY_MD_MD4;
    case KitAlgorithm::Md5:
        return GCRY_MD_MD5;
    case KitAlgorithm::Sha1:
        return GCRY_MD_SHA1;
    case KitAlgorithm::Sha224:
        return GCRY_MD_SHA224;
    case KitAlgorithm::Sha256:
        return GCRY_MD_SHA256;
    case KitAlgorithm::Sha384:
        return GCRY_MD_SHA384;
    case KitAlgorithm::Sha512:
        return GCRY_MD_SHA512;
    case KitAlgorithm::Ripemd160:
        return GCRY_MD_RMD160;
    case KitAlgorithm::Tiger:
        return GCRY_MD_TIGER1;
    default:
        return GCRY_MD_NONE;
    }
}

} // namespace

bool InitDigestKit() noexcept
{
    static const bool s_ready = []
    {
#ifdef _WIN32
        // The program loads the DLL at its first call (a delay-load import), where a missing DLL
        // would raise an exception: it fails here instead.
        if (!::LoadLibraryW(L"libgcrypt-20.dll"))
            return false;
#endif
        if (gcry_check_version("1.8.0") == nullptr)
            return false;
        gcry_control(GCRYCTL_DISABLE_SECMEM_WARN);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    return s_ready;
}

std::unique_ptr<KitDigest> CreateKitDigest(KitAlgorithm algorithm) noexcept
{
    try
    {
        switch (algorithm)
        {
        case KitAlgorithm::Ripemd128:
            return std::make_unique<Ripemd128>();
        case KitAlgorithm::Haval:
            return std::make_unique<Haval256>();
        case KitAlgorithm::Checksum32:
            return std::make_unique<Checksum32>();
        default:
            break;
        }
        if (!InitDigestKit())
            return nullptr;
        const int algo = GcryptAlgorithm(algorithm);
        gcry_md_hd_t handle = nullptr;
        if (algo == GCRY_MD_NONE || gcry_md_open(&handle, algo, 0) != 0)
            return nullptr;
        auto digest = std::make_unique<GcryptDigest>(handle, gcry_md_get_algo_dlen(algo));
        return digest;
    }
    catch (...)
    {
        return nullptr;
    }
}

Rijndael::~Rijndael()
{
    if (m_handle)
        gcry_cipher_close(static_cast<gcry_cipher_hd_t>(m_handle));
}

namespace
{

// Closes the cipher a block class holds and opens one in ECB mode with the new key; the class holds no
// cipher when that fails.
bool ReopenEcbCipher(void*& held, int algorithm, const void* key, size_t keyLength) noexcept
{
    if (held)
    {
        gcry_cipher_close(static_cast<gcry_cipher_hd_t>(held));
        held = nullptr;
    }
    gcry_cipher_hd_t handle = nullptr;
    if (gcry_cipher_open(&handle, algorithm, GCRY_CIPHER_MODE_ECB, 0) != 0)
        return false;
    // libgcrypt refuses a Blowfish key whose tables repeat an entry (about one random key in 30,000)
    // unless told to allow it; the cipher itself takes every key. The password store's keys are derived
    // from a random salt: refused, now and then a password could not be stored, nor a value stored under
    // such a key be read.
    bool allowWeak = false;
    if (algorithm == GCRY_CIPHER_BLOWFISH)
        allowWeak = gcry_cipher_ctl(handle, GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1) == 0;
    const gcry_error_t error = gcry_cipher_setkey(handle, key, keyLength);
    if (error != 0 && !(allowWeak && gcry_err_code(error) == GPG_ERR_WEAK_KEY))
    {
        gcry_cipher_close(handle);
        return false;
    }
    held = handle;
    return true;
}

} // namespace

bool Rijndael::SetKey(const void* key, size_t keyLength) noexcept
{
    int algo = 0;
    switch (keyLength)
    {
    case 16:
        algo = GCRY_CIPHER_AES128;
        break;
    case 24:
        algo = GCRY_CIPHER_AES192;
        break;
    case 32:
        algo = GCRY_CIPHER_AES256;
        break;
    default:
        return false;
    }
    if (!InitDigestKit())
        return false;
    return ReopenEcbCipher(m_handle, algo, key, keyLength);
}

bool Rijndael::EncryptBlock(const uint8_t in[16], uint8_t out[16]) noexcept
{
    return m_handle && gcry_cipher_encrypt(static_cast<gcry_cipher_hd_t>(m_handle), out, 16, in, 16) == 0;
}

bool Rijndael::DecryptBlock(const uint8_t in[16], uint8_t out[16]) noexcept
{
    return m_handle && gcry_cipher_decrypt(static_cast<gcry_cipher_hd_t>(m_handle), out, 16, in, 16) == 0;
}

Blowfish::~Blowfish()
{
    if (m_handle)
        gcry_cipher_close(static_cast<gcry_cipher_hd_t>(m_handle));
}

bool Blowfish::SetKey(const void* key, size_t keyLength) noexcept
{
    if (keyLength < 1 || keyLength > 56 || !InitDigestKit())
        return false;
    return ReopenEcbCipher(m_handle, GCRY_CIPHER_BLOWFISH, key, keyLength);
}

bool Blowfish::EncryptBlock(const uint8_t in[8], uint8_t out[8]) noexcept
{
    return m_handle && gcry_cipher_encrypt(static_cast<gcry_cipher_hd_t>(m_handle), out, 8, in, 8) == 0;
}

bool Blowfish::DecryptBlock(const uint8_t in[8], uint8_t out[8]) noexcept
{
    return m_handle && gcry_cipher_decrypt(static_cast<gcry_cipher_hd_t>(m_handle), out, 8, in, 8) == 0;
}

} // namespace crypto
