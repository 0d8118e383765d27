// Digest classes in the style of the digest kit: one object per computation, started, fed and
// finished. The kit's own algorithms (MD4 to HAVAL, the byte sum) come through the platform kit; the
// BLAKE2, BLAKE3, SHA-3, XXH3-128 and CRC-32 classes sit on the program's own cores.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace digests
{

// Raised when a digest is finished without having been started.
class EDCP_hash : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TDCP_hash
{
public:
    virtual ~TDCP_hash() = default;
    TDCP_hash() = default;
    TDCP_hash(const TDCP_hash&) = delete;
    TDCP_hash& operator=(const TDCP_hash&) = delete;

    virtual int GetId() const noexcept = 0;
    virtual std::string_view GetAlgorithm() const noexcept = 0;
    virtual int GetHashSize() const noexcept = 0; // bits
    // Hashes the algorithm's published test messages and compares the digests.
    virtual bool SelfTest() = 0;

    virtual void Init() = 0;
    // Writes GetHashSize() / 8 bytes and clears the started state; raises EDCP_hash when not started.
    virtual void Final(void* digest) = 0;
    virtual void Burn() noexcept = 0;
    virtual void Update(const void* buffer, uint32_t size) = 0;

    // True once a core reported a failure for this computation; the digest is then worthless.
    bool Failed() const noexcept { return m_failed; }

protected:
    void RequireStarted() const
    {
        if (!m_initialized)
            throw EDCP_hash("Hash not initialized");
    }
    bool m_initialized = false;
    bool m_failed = false;
};

class TDCP_blake3 final : public TDCP_hash
{
public:
    TDCP_blake3();
    ~TDCP_blake3() override;
    int GetId() const noexcept override { return 94; }
    std::string_view GetAlgorithm() const noexcept override { return "BLAKE3"; }
    int GetHashSize() const noexcept override { return 256; }
    bool SelfTest() override;
    void Init() override;
    void Final(void* digest) override;
    void Burn() noexcept override { m_initialized = false; }
    void Update(const void* buffer, uint32_t size) override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The digest object of each algorithm of the hash front end, by the names of the digest kit.
std::unique_ptr<TDCP_hash> CreateTDCP_blake2s();
std::unique_ptr<TDCP_hash> CreateTDCP_blake2sp();
std::unique_ptr<TDCP_hash> CreateTDCP_blake2b();
std::unique_ptr<TDCP_hash> CreateTDCP_blake2bp();
std::unique_ptr<TDCP_hash> CreateTDCP_checksum32();
std::unique_ptr<TDCP_hash> CreateTDCP_crc32();
std::unique_ptr<TDCP_hash> CreateTDCP_haval();
std::unique_ptr<TDCP_hash> CreateTDCP_md4();
std::unique_ptr<TDCP_hash> CreateTDCP_md5();
std::unique_ptr<TDCP_hash> CreateTDCP_ripemd128();
std::unique_ptr<TDCP_hash> CreateTDCP_ripemd160();
std::unique_ptr<TDCP_hash> CreateTDCP_sha1();
std::unique_ptr<TDCP_hash> CreateTDCP_sha224();
std::unique_ptr<TDCP_hash> CreateTDCP_sha256();
std::unique_ptr<TDCP_hash> CreateTDCP_sha384();
std::unique_ptr<TDCP_hash> CreateTDCP_sha512();
std::unique_ptr<TDCP_hash> CreateTDCP_sha3_224();
std::unique_ptr<TDCP_hash> CreateTDCP_sha3_256();
std::unique_ptr<TDCP_hash> CreateTDCP_sha3_384();
std::unique_ptr<TDCP_hash> CreateTDCP_sha3_512();
std::unique_ptr<TDCP_hash> CreateTDCP_tiger();
std::unique_ptr<TDCP_hash> CreateTDCP_xxh3_128();

} // namespace digests
