/*
 * Puts the program's own digest cores and the platform kit behind the one interface TDCP_hash and
 * builds the object for each algorithm. A computation runs Init, any number of Update calls, then
 * Final; Update and Final raise EDCP_hash when Init has not come first. Final ends with Burn, so
 * the next message needs a new Init. Failures that a class detects are kept in m_failed rather
 * than thrown, and a caller has to ask Failed() before using the digest. SelfTest sends known
 * messages down this same path through CheckVectors.
 */
#include "digests/DigestClasses.h"

#include "digests/Blake2.h"
#include "digests/Blake3.h"
#include "digests/Crc32.h"
#include "digests/Sha3.h"
#include "digests/Xxh3.h"
#include "platform/crypto/DigestKit.h"

#include <cstring>
#include <string>
#include <vector>

namespace digests
{
namespace
{

std::string HexOf(const uint8_t* p, size_t n)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    // High half first: the byte 0xAB becomes "ab". The digits are lower case because CheckVectors
    // compares the text exactly.
    for (size_t i = 0; i < n; ++i)
        s += {kDigits[p[i] >> 4], kDigits[p[i] & 15]};
    return s;
}

// Digest of each message compared with the expected lower-case hex text.
bool CheckVectors(TDCP_hash& hash, std::initializer_list<std::pair<std::string_view, std::string_view>> vectors)
{
    std::vector<uint8_t> out(static_cast<size_t>(hash.GetHashSize() / 8));
    for (const auto& [message, digest] : vectors)
    {
        // Restarts the object, so a self-test discards any computation in progress on it, and
        // afterwards the object is unstarted.
        hash.Init();
        hash.Update(message.data(), static_cast<uint32_t>(message.size()));
        hash.Final(out.data());
        // Failed() still answers here because Burn, called by Final, leaves m_failed alone.
        if (hash.Failed() || HexOf(out.data(), out.size()) != digest)
            return false;
    }
    return true;
}

// The parallel BLAKE2 states are large: every class keeps its state on the heap.
template <typename State, int (*InitFn)(State&, size_t), int (*UpdateFn)(State&, const void*, size_t),
          int (*FinalFn)(State&, void*, size_t), int Bits, int Id>
class Blake2Class final : public TDCP_hash
{
public:
    // Both views are stored without copying the text, so they must outlive the object; the
    // factories below pass string literals, which do. The state is not started here: Init does
    // that.
    Blake2Class(std::string_view name, std::string_view abc)
        : m_state(std::make_unique<State>())
        , m_name(name)
        , m_abc(abc)
    {
    }
    int GetId() const noexcept override { return Id; }
    std::string_view GetAlgorithm() const noexcept override { return m_name; }
    int GetHashSize() const noexcept override { return Bits; }
    bool SelfTest() override { return CheckVectors(*this, {{"abc", m_abc}}); }
    void Init() override
    {
        // A nonzero result from the core means failure. The assignment also clears a failure left
        // from the previous computation.
        m_failed = InitFn(*m_state, Bits / 8) != 0;
        // Set even when the core failed, so the following calls do not raise EDCP_hash and the
        // caller learns of the failure from Failed().
        m_initialized = true;
    }
    void Final(void* digest) override
    {
        RequireStarted();
        // The length is passed in bytes, 32 for 256 bits. A failure does not throw, and the
        // contents of digest are then meaningless.
        if (FinalFn(*m_state, digest, Bits / 8) != 0)
            m_failed = true;
        Burn();
    }
    void Burn() noexcept override
    {
        // Overwrites the whole state, including message data still buffered in it. InitFn has to
        // set it up again before further use.
        std::memset(static_cast<void*>(m_state.get()), 0, sizeof(State));
        m_initialized = false;
    }
    void Update(const void* buffer, uint32_t size) override
    {
        RequireStarted();
        // The flag is set but not cleared here, so one failed piece spoils the computation even if
        // later pieces succeed.
        if (UpdateFn(*m_state, buffer, size) != 0)
            m_failed = true;
    }

private:
    std::unique_ptr<State> m_state;
    std::string_view m_name;
    std::string_view m_abc;
};

// SHA-3 for the four digest lengths. The type selects the variant in the core, while bits is what
// callers use to size their buffer. Sha3Final receives no length, so the two must agree: type 1
// goes with 256 bits, for example.
class Sha3Class final : public TDCP_hash
{
public:
    Sha3Class(int type, int bits, int id, std::string_view name, std::string_view abc)
        : m_type(type)
        , m_bits(bits)
        , m_id(id)
        , m_name(name)
        , m_abc(abc)
    {
    }
    int GetId() const noexcept override { return m_id; }
    std::string_view GetAlgorithm() const noexcept override { return m_name; }
    int GetHashSize() const noexcept override { return m_bits; }
    bool SelfTest() override { return CheckVectors(*this, {{"abc", m_abc}}); }
    void Init() override
    {
        m_failed = Sha3Init(m_state, m_type) != kSha3Success;
        m_initialized = true;
    }
    void Final(void* digest) override
    {
        RequireStarted();
        if (Sha3Final(m_state, digest) != kSha3Success)
            m_failed = true;
        Burn();
    }
    void Burn() noexcept override
    {
        std::memset(&m_state, 0, sizeof(m_state));
        m_initialized = false;
    }
    // The core takes at most 2^29 - 1 bytes a call (its bit count is 32 bits wide): larger buffers
    // go in pieces, and a failure is kept rather than dropped.
    void Update(const void* buffer, uint32_t size) override
    {
        RequireStarted();
        // 2^28 bytes are 2^31 bits, which fits the 32-bit count. An Update of 600,000,000 bytes
        // goes in as two pieces of 268,435,456 and one of 63,129,088.
        constexpr uint32_t kPiece = 1u << 28;
        const auto* p = static_cast<const uint8_t*>(buffer);
        while (size > 0)
        {
            const uint32_t n = size < kPiece ? size : kPiece;
            if (Sha3Update(m_state, p, n) != kSha3Success)
            {
                m_failed = true;
                // The rest of the buffer is left unhashed, since the digest is already worthless.
                return;
            }
            p += n;
            size -= n;
        }
    }

private:
    TSha3State m_state{};
    int m_type, m_bits, m_id;
    std::string_view m_name, m_abc;
};

// XXH3 with a 128-bit result. The object owns the raw state pointer from construction to
// destruction; the base class forbids copying, so the state is freed once. Nothing here sets
// m_failed.
class Xxh3Class final : public TDCP_hash
{
public:
    Xxh3Class()
        : m_state(Xxh3CreateState())
    {
        // When the constructor throws, the destructor does not run, so Xxh3FreeState is not
        // reached with a null pointer.
        if (!m_state)
            throw std::bad_alloc();
    }
    ~Xxh3Class() override { Xxh3FreeState(m_state); }
    int GetId() const noexcept override { return 95; }
    std::string_view GetAlgorithm() const noexcept override { return "XXH3-128"; }
    int GetHashSize() const noexcept override { return 128; }
    bool SelfTest() override { return CheckVectors(*this, {{"abc", "06b05ab6733a618578af5f94892f3950"}}); }
    void Init() override
    {
        Xxh3Reset(*m_state);
        m_initialized = true;
    }
    void Final(void* digest) override
    {
        RequireStarted();
        const TXxh128Hash h = Xxh3Digest128(*m_state);
        auto* out = static_cast<uint8_t*>(digest);
        // Writes the high half before the low half, most significant byte first, independent of
        // the processor's byte order. A high64 of 0x06b05ab6733a6185 gives out[0] = 0x06 and
        // out[7] = 0x85; low64 fills out[8] to out[15].
        for (int i = 0; i < 8; ++i)
        {
            out[i] = static_cast<uint8_t>(h.high64 >> (56 - 8 * i));
            out[8 + i] = static_cast<uint8_t>(h.low64 >> (56 - 8 * i));
        }
        Burn();
    }
    // Ends the computation by clearing the started mark; the state stays allocated and is reset by
    // the next Init.
    void Burn() noexcept override { m_initialized = false; }
    void Update(const void* buffer, uint32_t size) override
    {
        RequireStarted();
        Xxh3Update(*m_state, buffer, size);
    }

private:
    TXxh3State* m_state;
};

// CRC-32 as a digest. m_crc holds the finished CRC of the data so far, not the inverted register,
// because Crc32Update does both inversions itself.
class Crc32Class final : public TDCP_hash
{
public:
    int GetId() const noexcept override { return 96; }
    std::string_view GetAlgorithm() const noexcept override { return "CRC32"; }
    int GetHashSize() const noexcept override { return 32; }
    bool SelfTest() override { return CheckVectors(*this, {{"123456789", "cbf43926"}}); }
    void Init() override
    {
        m_crc = 0;
        m_initialized = true;
    }
    void Final(void* digest) override
    {
        RequireStarted();
        auto* out = static_cast<uint8_t*>(digest);
        // Most significant byte first, so the hex text reads like the number: 0xCBF43926 is
        // written as CB F4 39 26.
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<uint8_t>(m_crc >> (24 - 8 * i));
        Burn();
    }
    void Burn() noexcept override
    {
        m_crc = 0;
        m_initialized = false;
    }
    void Update(const void* buffer, uint32_t size) override
    {
        RequireStarted();
        m_crc = Crc32Update(buffer, size, m_crc);
    }

private:
    uint32_t m_crc = 0;
};

// The kit's digests through the platform kit.
class KitClass final : public TDCP_hash
{
public:
    // The kit object is made once and reused by each Init. A null result is not reported here;
    // Init turns it into a failure.
    KitClass(crypto::KitAlgorithm algorithm, int bits, int id, std::string_view name, std::string_view abc)
        : m_digest(crypto::CreateKitDigest(algorithm))
        , m_bits(bits)
        , m_id(id)
        , m_name(name)
        , m_abc(abc)
    {
    }
    int GetId() const noexcept override { return m_id; }
    std::string_view GetAlgorithm() const noexcept override { return m_name; }
    int GetHashSize() const noexcept override { return m_bits; }
    bool SelfTest() override { return CheckVectors(*this, {{"abc", m_abc}}); }
    void Init() override
    {
        // The kit's digest size must equal the size this class reports, because callers allocate
        // by GetHashSize and Finish receives no length. The null test has to come first, as the
        // second operand dereferences the pointer.
        m_failed = !m_digest || m_digest->DigestSize() * 8 != static_cast<size_t>(m_bits);
        if (!m_failed)
            m_digest->Start();
        // Also set after a failure: Update then ignores its data and Final writes zeros, without
        // an exception and without touching a missing kit object.
        m_initialized = true;
    }
    void Final(void* digest) override
    {
        RequireStarted();
        // Zeros give the caller's buffer defined contents, but they are not a digest; Failed()
        // tells the two apart.
        if (m_failed)
            std::memset(digest, 0, static_cast<size_t>(m_bits / 8));
        else
            m_digest->Finish(static_cast<uint8_t*>(digest));
        Burn();
    }
    void Burn() noexcept override { m_initialized = false; }
    void Update(const void* buffer, uint32_t size) override
    {
        RequireStarted();
        if (!m_failed)
            m_digest->Update(buffer, size);
    }

private:
    std::unique_ptr<crypto::KitDigest> m_digest;
    int m_bits, m_id;
    std::string_view m_name, m_abc;
};

} // namespace

// Defined here so that the header needs no knowledge of the BLAKE3 core.
struct TDCP_blake3::State
{
    TBlake3State hasher;
};

TDCP_blake3::TDCP_blake3()
    : m_state(std::make_unique<State>())
{
}

// Must stay in this unit, after State is complete: the unique_ptr deletes a State, which the
// header only declares.
TDCP_blake3::~TDCP_blake3() = default;

bool TDCP_blake3::SelfTest()
{
    return CheckVectors(*this, {{"abc", "6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85"},
                                {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                                 "c19012cc2aaf0dc3d8e5c45a1b79114d2df42abb2a410bf54be09e891af06ff8"}});
}

void TDCP_blake3::Init()
{
    Blake3Init(m_state->hasher);
    m_initialized = true;
}

void TDCP_blake3::Final(void* digest)
{
    RequireStarted();
    // BLAKE3 can produce output of any length, so the 32 bytes are requested explicitly; they must
    // match the 256 bits that GetHashSize reports.
    Blake3Final(m_state->hasher, digest, 32);
    Burn();
}

void TDCP_blake3::Update(const void* buffer, uint32_t size)
{
    RequireStarted();
    Blake3Update(m_state->hasher, buffer, size);
}

// The last two template arguments are the digest length in bits and the id. The ids in this unit
// and that of TDCP_blake3 are all different, so a new algorithm should take an unused one.
std::unique_ptr<TDCP_hash> CreateTDCP_blake2s()
{
    return std::make_unique<Blake2Class<TBlake2sState, Blake2sInit, Blake2sUpdate, Blake2sFinal, 256, 90>>(
        "BLAKE2S", "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982");
}

// The parallel form hashes through a tree of leaves, so its digest differs from plain BLAKE2s for
// the same message and the two are not interchangeable.
std::unique_ptr<TDCP_hash> CreateTDCP_blake2sp()
{
    return std::make_unique<Blake2Class<TBlake2spState, Blake2spInit, Blake2spUpdate, Blake2spFinal, 256, 91>>(
        "BLAKE2SP", "70f75b58f1fecab821db43c88ad84edde5a52600616cd22517b7bb14d440a7d5");
}

std::unique_ptr<TDCP_hash> CreateTDCP_blake2b()
{
    return std::make_unique<Blake2Class<TBlake2bState, Blake2bInit, Blake2bUpdate, Blake2bFinal, 512, 92>>(
        "BLAKE2B",
        "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392aab792dc252d5de4533cc9518d38"
        "aa8dbf1925ab92386edd4009923");
}

std::unique_ptr<TDCP_hash> CreateTDCP_blake2bp()
{
    return std::make_unique<Blake2Class<TBlake2bpState, Blake2bpInit, Blake2bpUpdate, Blake2bpFinal, 512, 93>>(
        "BLAKE2BP",
        "b91a6b66ae87526c400b0a8b53774dc65284ad8f6575f8148ff93dff943a6ecd8362130f22d6dae633aa0f91df4ac89aaff3"
        "1d0f1b923c898e82025dedbdad6e");
}

// The expected text can be checked by hand: the bytes of "abc" are 97 + 98 + 99 = 294 = 0x126,
// shown as eight digits for 32 bits.
std::unique_ptr<TDCP_hash> CreateTDCP_checksum32()
{
    return std::make_unique<KitClass>(crypto::KitAlgorithm::Checksum32, 32, 97, "CHECKSUM32", "00000126");
}

std::unique_ptr<TDCP_hash> CreateTDCP_crc32()
{
    return std::make_unique<Crc32Class>();
}

// HAVAL exists in several output lengths and pass counts; the 256 bits given here must match what
// the kit object reports, or Init marks the computation as failed.
std::unique_ptr<TDCP_hash> CreateTDCP_haval()
{
    return std::make_unique<KitClass>(crypto::KitAlgorithm::Haval, 256, 14, "Haval",
                                      "976cd6254c337969e5913b158392a2921af16fca51f5601d486e0a9de01156e7");
}

std::unique_ptr<TDCP_hash> CreateTDCP_md4()
{
    return std::make_unique<KitClass>(crypto::KitAlgorithm::Md4, 128, 17, "MD4", "a448017aaf21d8525fc10ae87aa6729d");
}

std::unique_ptr<TDCP_hash> CreateTDCP_md5()
{
    return std::make_unique<KitClass>(crypto::KitAlgorithm::Md5, 128, 16, "MD5", "900150983cd24fb0d6963f7d28e17f72");
}

std::unique_ptr<TDCP_hash> CreateTDCP_ripemd128()
{
    return std::make_unique<KitClass>(crypto::KitAlgorithm::Ripemd128, 128, 27, "RipeMD-128",
                                      "c14a12199c66e4ba84636b0f69144c77");
}

std::unique_ptr<TDCP_hash> CreateTDCP_ripemd160()
{
    return std::make_unique<KitClass>(crypto::KitAlgorithm::Ripemd160, 160, 10, "RipeMD-160",
                                      "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc");
}

// The expected text needs one hex digit for four bits, here 160 / 4 = 40; any other length makes
// SelfTest return false.
std::unique_ptr<TDCP_hash> CreateTDCP_sha1()
{
    return std::make_unique<KitClass>(crypto::KitAlgorithm::Sha1, 160, 2, "SHA1",
                                      "a9993e364706816aba3e25717850c26c9cd0d89d");
}

std::unique_ptr<TDCP_hash> CreateTDCP_sha224()
{
    return std::make_unique<KitClass>(crypto::KitAlgorithm::Sha224, 224, 32, "SHA224",
                                      "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7");
}

std::unique_ptr<TDCP_hash> CreateTDCP_sha256()
{
    return std::make_unique<KitClass>(crypto::KitAlgorithm::Sha256, 256, 28, "SHA256",
                                      "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

std::unique_ptr<TDCP_hash> CreateTDCP_sha384()
{
    return std::make_unique<KitClass>(
        crypto::KitAlgorithm::Sha384, 384, 29, "SHA384",
        "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7");
}

std::unique_ptr<TDCP_hash> CreateTDCP_sha512()
{
    return std::make_unique<KitClass>(crypto::KitAlgorithm::Sha512, 512, 30, "SHA512",
                                      "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a8"
                                      "36ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
}

// The first argument is the core's variant number, running from 0 for 224 bits to 3 for 512 bits
// in this and the next three factories.
std::unique_ptr<TDCP_hash> CreateTDCP_sha3_224()
{
    return std::make_unique<Sha3Class>(0, 224, 80, "SHA3-224",
                                       "e642824c3f8cf24ad09234ee7d3c766fc9a3a5168d0c94ad73b46fdf");
}

std::unique_ptr<TDCP_hash> CreateTDCP_sha3_256()
{
    return std::make_unique<Sha3Class>(1, 256, 81, "SHA3-256",
                                       "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532");
}

std::unique_ptr<TDCP_hash> CreateTDCP_sha3_384()
{
    return std::make_unique<Sha3Class>(
        2, 384, 82, "SHA3-384",
        "ec01498288516fc926459f58e2c6ad8df9b473cb0fc08c2596da7cf0e49be4b298d88cea927ac7f539f1edf228376d25");
}

std::unique_ptr<TDCP_hash> CreateTDCP_sha3_512()
{
    return std::make_unique<Sha3Class>(
        3, 512, 83, "SHA3-512",
        "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e10e116e9192af3c9"
        "1a7ec57647e3934057340b4cf408d5a56592f8274eec53f0");
}

std::unique_ptr<TDCP_hash> CreateTDCP_tiger()
{
    return std::make_unique<KitClass>(crypto::KitAlgorithm::Tiger, 192, 24, "Tiger",
                                      "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93");
}

// Can throw std::bad_alloc from the constructor when the core supplies no state, as well as from
// make_unique itself.
std::unique_ptr<TDCP_hash> CreateTDCP_xxh3_128()
{
    return std::make_unique<Xxh3Class>();
}

} // namespace digests
