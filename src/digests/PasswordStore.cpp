/*
 * Encrypts plug-in passwords under a master password and keeps them as text values in an in-memory
 * INI file that is written back through IPasswordStoreFile. A request enters at CryptProc, is
 * dispatched by RunCrypt to save, load, copy, move or delete, and its result becomes a plug-in
 * specific number in CryptResultCode. Saving and loading first pass through CheckMasterPassword,
 * which prompts, creates the master key or starts the conversion of an older store. The free
 * functions DeriveKey, EncryptText and DecryptText hold no state; the store hands them a mode,
 * costs and master password copied together under m_lock. Prompts and key derivation for single
 * values run with the lock released, so the code compares or rereads the shared state after taking
 * it again.
 */
#include "digests/PasswordStore.h"

#include "digests/Base64.h"
#include "digests/CryptTexts.h"
#include "digests/KeyDerivation.h"
#include "digests/RandomBytes.h"
#include "foundation/DebugLog.h"
#include "platform/crypto/DigestKit.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"

#include <algorithm>
#include <cstring>

namespace digests
{

std::unique_ptr<TPasswordStore> PasswordStore;

namespace
{

constexpr char kGeneral[] = "General";
constexpr char kMasterKeyName[] = "MasterKey";
constexpr char kParametersName[] = "Parameters";
// A multiple of 8, so the block needs no zero filling and decrypts to exactly 16 bytes.
constexpr size_t kCheckBlockLength = 16;

void WipeBytes(void* p, size_t n) noexcept
{
    // Writes through a volatile pointer must be carried out, whereas a plain memset on memory that
    // is about to die may be dropped by the optimiser.
    volatile uint8_t* v = static_cast<volatile uint8_t*>(p);
    while (n--)
        *v++ = 0;
}

// Key material on the stack, wiped on every way out.
struct KeyMaterial
{
    // Bytes 0 to 55 key Blowfish, 12 to 43 key AES and 56 to 87 key the HMAC. EncryptText and
    // DecryptText must use the same offsets, or stored values stop opening.
    uint8_t bytes[kKeyMaterialLength];
    ~KeyMaterial() { WipeBytes(bytes, sizeof bytes); }
};

// Joins the parts with an underscore: "wfx" and "ftp" give "wfx_ftp". Stored entries are found by
// this name, so a change here would orphan them.
std::string SectionName(std::string_view prefix, std::string_view pluginName)
{
    std::string name(prefix);
    name += '_';
    name += pluginName;
    return name;
}

// AES-256 over the Blowfish output in CBC, the IV being the encryption of a zero block. A last half
// block is XORed with the encryption of the chaining value, so the length stays the same.
bool AesCbc(const uint8_t* key, uint8_t* data, size_t length, bool encrypt)
{
    crypto::Rijndael aes;
    if (!aes.SetKey(key, 32))
        return false;
    // Starts as zero bytes and becomes the IV on the next line. The IV is thus fixed for a given
    // key; values differ in their keys because each is encrypted with a fresh salt.
    uint8_t chain[16] = {};
    if (!aes.EncryptBlock(chain, chain))
        return false;
    // Whole blocks first. With a length of 24, the loop handles bytes 0 to 15 and leaves i at 16,
    // so the last 8 bytes go to the tail step below.
    size_t i = 0;
    for (; i + 16 <= length; i += 16)
    {
        uint8_t* block = data + i;
        uint8_t saved[16];
        if (encrypt)
        {
            for (int j = 0; j < 16; ++j)
                block[j] ^= chain[j];
            if (!aes.EncryptBlock(block, block))
                return false;
            std::memcpy(chain, block, 16);
        }
        else
        {
            // Decryption works in place and overwrites the cipher text, yet that cipher text is
            // the chaining value of the following block, so it is kept first.
            std::memcpy(saved, block, 16);
            if (!aes.DecryptBlock(block, block))
                return false;
            for (int j = 0; j < 16; ++j)
                block[j] ^= chain[j];
            std::memcpy(chain, saved, 16);
        }
    }
    if (i < length)
    {
        // The chaining value here is the last whole cipher block in both directions, or the IV if
        // there was none. XOR undoes itself, so the same code encrypts and decrypts the tail, and
        // the cipher is run forwards both times.
        uint8_t stream[16];
        if (!aes.EncryptBlock(chain, stream))
            return false;
        for (size_t j = 0; i + j < length; ++j)
            data[i + j] ^= stream[j];
        WipeBytes(stream, sizeof stream);
    }
    WipeBytes(chain, sizeof chain);
    return true;
}

bool SameCosts(const TMasterKeyCosts& a, const TMasterKeyCosts& b) noexcept
{
    return a.argon2Type == b.argon2Type && a.memoryCost == b.memoryCost && a.timeCost == b.timeCost &&
           a.parallelism == b.parallelism;
}

// Reads the mode digit from a stored check value: "!1..." gives 1. If the second character is
// missing or not a digit, the mode passed in is returned unchanged.
uint8_t ModeOfCheck(std::string_view masterKey, uint8_t mode) noexcept
{
    if (masterKey.size() >= 2 && masterKey[1] >= '0' && masterKey[1] <= '9')
        return static_cast<uint8_t>(masterKey[1] - '0');
    return mode;
}

} // namespace

TSecureText::TSecureText(std::string_view text)
{
    Assign(text);
}

// Each object owns its own buffer, so a copy stays valid after the source is cleared or
// reassigned.
TSecureText::TSecureText(const TSecureText& other)
{
    Assign(other.View());
}

TSecureText& TSecureText::operator=(const TSecureText& other)
{
    if (this != &other)
        Assign(other.View());
    return *this;
}

TSecureText::~TSecureText()
{
    Clear();
}

// The new buffer is allocated and filled before the old one is released. A failed allocation
// therefore leaves the old text intact, and the argument may even point into this object's own
// buffer. Empty text takes no memory and leaves a null pointer with size 0.
void TSecureText::Assign(std::string_view text)
{
    void* memory = nullptr;
    if (!text.empty())
    {
        memory = SecureGetMem(text.size(), false);
        if (!memory)
            throw rtl::EOutOfMemory("Out of memory");
        std::memcpy(memory, text.data(), text.size());
    }
    Clear();
    m_data = static_cast<char*>(memory);
    m_size = text.size();
}

void TSecureText::Clear() noexcept
{
    void* memory = m_data;
    SecureFreeMem(memory, m_size, true);
    m_data = nullptr;
    m_size = 0;
}

void WipeString(std::string& text) noexcept
{
    WipeBytes(text.data(), text.size());
    text.clear();
}

// The mode picks the function: below 2 it is scrypt with fixed parameters, and the costs are
// ignored; otherwise it is Argon2 with the given costs. The salt must hold kSaltLength bytes. The
// same inputs have to give the same 88 bytes, since nothing but the salt is stored with a value.
void DeriveKey(uint8_t mode, const TMasterKeyCosts& costs, std::string_view password, const uint8_t* salt,
               uint8_t key[kKeyMaterialLength])
{
    int result;
    if (mode < 2)
    {
        // scrypt takes a 16-bit password length; longer passwords cannot be master passwords of old stores.
        if (password.size() > 0xFFFF)
            result = -2;
        else
            result = ScryptHash(password.data(), static_cast<uint16_t>(password.size()), salt, kSaltLength, 16384, 8, 1,
                                key, kKeyMaterialLength);
    }
    else
        result = Argon2Hash(costs.timeCost, costs.memoryCost, costs.parallelism, password.data(), password.size(), salt,
                            kSaltLength, key, kKeyMaterialLength, costs.argon2Type);
    // The code -2 set above for an over-long password takes the same path as a negative code from
    // the hash functions, so callers handle a single kind of failure.
    if (result < 0)
        throw EKeyTransformError(rtl::Format(texts::rsmsgkeytransformerror.Str(), {result}));
}

// The key length is narrowed to 16 bits, so it must stay below 65536. Empty data is allowed: the
// loop is skipped and the tag is that of an empty message.
void ComputeTag(const uint8_t* key, size_t keyLength, const void* data, size_t length, uint8_t tag[64])
{
    THmacContext context;
    HmacInit(context, &Sha3_512Descriptor(), key, static_cast<uint16_t>(keyLength));
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (length)
    {
        // The update call takes a 32-bit count, so longer data is fed in pieces of at most 1 GiB;
        // splitting the input does not change the tag.
        const uint32_t piece = static_cast<uint32_t>(std::min<size_t>(length, 0x40000000));
        HmacUpdateLong(context, bytes, piece);
        bytes += piece;
        length -= piece;
    }
    HmacFinal(context, tag);
    WipeBytes(&context, sizeof context);
}

// Works in place. A length that is not a multiple of 8 is refused before anything changes, but a
// cipher failure halfway leaves the earlier blocks already transformed, so the caller must discard
// the data on false.
bool BlowfishEcb(const uint8_t* key, size_t keyLength, uint8_t* data, size_t length, bool encrypt) noexcept
{
    if (length % 8)
        return false;
    crypto::Blowfish blowfish;
    if (!blowfish.SetKey(key, keyLength))
        return false;
    // The cipher reads each half most significant byte first; the store's halves are little-endian.
    const auto swapHalves = [](uint8_t* b)
    {
        std::swap(b[0], b[3]);
        std::swap(b[1], b[2]);
        std::swap(b[4], b[7]);
        std::swap(b[5], b[6]);
    };
    for (size_t i = 0; i < length; i += 8)
    {
        uint8_t* block = data + i;
        swapHalves(block);
        if (!(encrypt ? blowfish.EncryptBlock(block, block) : blowfish.DecryptBlock(block, block)))
            return false;
        swapHalves(block);
    }
    return true;
}

// Builds salt, cipher text and shortened tag in one buffer and encodes it as Base64. Returns an
// empty string if a cipher step fails; a success is never empty, since even an empty password
// yields 32 + 0 + 8 = 40 bytes. Callers rely on this to tell the two apart.
std::string EncryptText(uint8_t mode, const TMasterKeyCosts& costs, std::string_view password, std::string_view plain)
{
    // Rounds up to whole Blowfish blocks: 10 characters give (10 + 7) / 8 * 8 = 16. The buffer
    // starts as zeros, so the 6 bytes behind the text are the filling. The true length is not
    // stored.
    const size_t cipherLength = (plain.size() + 7) / 8 * 8;
    std::vector<uint8_t> buffer(kSaltLength + cipherLength + kStoredTagLength, 0);
    uint8_t* salt = buffer.data();
    uint8_t* cipher = salt + kSaltLength;
    if (!GetRandomBytes(salt, kSaltLength))
        throw ERandomSourceError(texts::rsmsgrandomsourcefailed.Str());
    KeyMaterial k;
    DeriveKey(mode, costs, password, salt, k.bytes);
    std::memcpy(cipher, plain.data(), plain.size());
    bool ok = BlowfishEcb(k.bytes, 56, cipher, cipherLength, true);
    // Mode 0 stops after Blowfish; modes 1 and above add the AES layer on top.
    if (ok && mode >= 1)
        ok = AesCbc(k.bytes + 12, cipher, cipherLength, true);
    if (!ok)
    {
        WipeBytes(buffer.data(), buffer.size());
        return {};
    }
    uint8_t tag[64];
    // The tag covers the cipher text, so DecryptText can reject a value before decrypting it. The
    // salt is not hashed directly, but a changed salt gives another tag key and so another tag.
    ComputeTag(k.bytes + 56, 32, cipher, cipherLength, tag);
    std::memcpy(cipher + cipherLength, tag, kStoredTagLength);
    return EncodeBase64(buffer.data(), buffer.size());
}

// Takes apart what EncryptText built, with the same mode and costs; other ones give other keys and
// end as a tag mismatch. A false result does not say whether the password was wrong or the value
// damaged.
bool DecryptText(uint8_t mode, const TMasterKeyCosts& costs, std::string_view password, std::string_view stored,
                 std::string& plain)
{
    plain.clear();
    std::vector<unsigned char> bytes = DecodeBase64(stored);
    // Salt and tag need 40 bytes. Checking this first keeps the unsigned subtraction below from
    // wrapping round.
    if (bytes.size() < kSaltLength + kStoredTagLength)
        return false;
    const size_t cipherLength = bytes.size() - kSaltLength - kStoredTagLength;
    if (cipherLength % 8)
        return false;
    uint8_t* cipher = bytes.data() + kSaltLength;
    KeyMaterial k;
    DeriveKey(mode, costs, password, bytes.data(), k.bytes);
    uint8_t tag[64];
    ComputeTag(k.bytes + 56, 32, cipher, cipherLength, tag);
    // Collects the differences of all 8 bytes instead of stopping at the first, so the time taken
    // does not depend on where a mismatch lies.
    uint8_t difference = 0;
    for (size_t i = 0; i < kStoredTagLength; ++i)
        difference |= static_cast<uint8_t>(tag[i] ^ cipher[cipherLength + i]);
    if (difference)
        return false;
    bool ok = true;
    // Layers come off in the reverse order of EncryptText: AES first, then Blowfish.
    if (mode >= 1)
        ok = AesCbc(k.bytes + 12, cipher, cipherLength, false);
    ok = ok && BlowfishEcb(k.bytes, 56, cipher, cipherLength, false);
    if (ok)
        plain.assign(reinterpret_cast<const char*>(cipher), cipherLength);
    WipeBytes(bytes.data(), bytes.size());
    return ok;
}

// Packs the costs into one 64-bit number. Argon2id with memory 65536, time 2 and parallelism 2
// gives "$0002000280010000": the two 0002 groups are parallelism and time, and 80010000 is the
// type bit plus the memory.
std::string FormatMasterKeyParameters(const TMasterKeyCosts& costs)
{
    const uint64_t value = uint64_t{costs.parallelism} << 48 | uint64_t{costs.timeCost} << 32 |
                           (costs.argon2Type == kArgon2id ? uint64_t{1} << 31 : 0) | (costs.memoryCost & 0x7FFFFFFFu);
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "$";
    for (int shift = 60; shift >= 0; shift -= 4)
        text += kDigits[(value >> shift) & 15];
    return text;
}

// Accepts "$" with up to 16 hexadecimal digits of either case, or a plain decimal number holding
// the same bits. Other text leaves the value at 0, which reads as Argon2d with time 2, parallelism
// 2 and memory 65536.
TMasterKeyCosts ParseMasterKeyParameters(std::string_view text)
{
    uint64_t value = 0;
    // The limit of 17 characters means at most 16 digits, which exactly fill 64 bits, so no
    // leading digit is shifted out.
    if (text.size() > 1 && text.size() <= 17 && text[0] == '$')
    {
        for (const char c : text.substr(1))
        {
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else
            {
                // One bad digit discards the digits read so far, so a damaged text is not taken
                // for a shorter valid number.
                value = 0;
                break;
            }
            value = value << 4 | static_cast<uint64_t>(digit);
        }
    }
    else if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    {
        for (const char c : text)
            value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    TMasterKeyCosts costs;
    costs.argon2Type = (value >> 31) & 1 ? kArgon2id : kArgon2d;
    // The dialog offers a single iteration: raising it to 2 here would make the key that was made
    // with it refuse its own password at the next start. Only a missing value reads as 2.
    const uint64_t iterations = (value >> 32) & 0xFFFF;
    // So 0 becomes 2, 1 stays 1 and 100 becomes 64.
    costs.timeCost = static_cast<uint16_t>(iterations == 0 ? 2 : std::min<uint64_t>(iterations, 64));
    costs.parallelism = static_cast<uint16_t>(std::clamp<uint64_t>((value >> 48) & 0xFFFF, 2, 64));
    // Memory of 4096 KiB is raised to 65536, and the upper limit of 2097152 KiB is 2 GiB. These
    // limits keep a damaged parameter from demanding an absurd amount of memory.
    costs.memoryCost = static_cast<uint32_t>(std::clamp<uint64_t>(value & 0x7FFFFFFF, 65536, 2097152));
    return costs;
}

// The bytes come through IPasswordStoreFile, so the INI base class is only given the name. A
// missing file leaves an empty, writable store.
TPasswordStore::TPasswordStore(std::string fileName, std::unique_ptr<IPasswordStoreFile> file,
                               std::unique_ptr<IPasswordStoreUi> ui)
    : m_file(std::move(file))
    , m_ui(std::move(ui))
{
    Rename(fileName, false);
    std::string bytes;
    if (m_file->Read(fileName, bytes))
    {
        m_readOnly = !m_file->IsWritable(fileName);
        rtl::TStringList lines;
        lines.SetText(bytes);
        SetStrings(lines);
        WipeString(bytes);
    }
    LoadMasterKeyParameters();
    // Filling the lines is not a change by the user. The mark is cleared before caching is turned
    // off, because turning it off saves pending changes; afterwards a write goes to the file
    // straight away.
    SetModified(false);
    SetCacheUpdates(false);
    if (m_readOnly)
        foundation::LogDebug("Read only password store!");
}

TPasswordStore::~TPasswordStore() = default;

// Called by the INI base class when changes are to be saved, which the methods below trigger while
// holding m_lock. That mutex is not recursive, so neither this method nor Contents may lock it.
void TPasswordStore::UpdateFile()
{
    if (m_readOnly)
        return;
    std::string error;
    const std::string text = Contents();
    if (!m_file->Write(FileName(), text, error))
        throw rtl::EWriteError(error);
    // Reached only after a successful write. After a failure the changes still count as unsaved,
    // and a later write includes them.
    SetModified(false);
}

std::string TPasswordStore::Contents() const
{
    rtl::TStringList lines;
    GetStrings(lines);
    return lines.Text();
}

// Costs are read only when a master key exists; otherwise they stay zero until the create dialog
// supplies them. The mode is not set here: m_mode keeps its default until CheckMasterPassword
// reads it from the check value.
void TPasswordStore::LoadMasterKeyParameters()
{
    m_masterKey = ReadString(kGeneral, kMasterKeyName, {});
    if (!m_masterKey.empty())
        m_costs = ParseMasterKeyParameters(ReadString(kGeneral, kParametersName, {}));
}

// Called with m_lock held. Turning caching off again is what writes the file, so EWriteError comes
// from the last line, when both values are already in memory.
void TPasswordStore::SaveMasterKeyParameters()
{
    // Both keys reach the file in one write.
    SetCacheUpdates(true);
    WriteString(kGeneral, kMasterKeyName, m_masterKey);
    WriteString(kGeneral, kParametersName, FormatMasterKeyParameters(m_costs));
    SetCacheUpdates(false);
}

bool TPasswordStore::HasMasterKey() const
{
    std::lock_guard guard(m_lock);
    return !m_masterKey.empty();
}

bool TPasswordStore::HasMasterPassword() const
{
    std::lock_guard guard(m_lock);
    return !m_masterPassword.Empty();
}

uint8_t TPasswordStore::Mode() const
{
    std::lock_guard guard(m_lock);
    return m_mode;
}

TMasterKeyCosts TPasswordStore::Costs() const
{
    std::lock_guard guard(m_lock);
    return m_costs;
}

// Encrypts 16 random bytes and puts "!" and the mode in front, as in "!2" followed by Base64. The
// bytes themselves are never compared: a password is right if the tag matches. The mode must stay
// a single digit, as readers take one character for it and skip two. Returns empty if encryption
// fails.
std::string TPasswordStore::NewMasterKeyCheck(uint8_t mode, const TMasterKeyCosts& costs,
                                              std::string_view password) const
{
    uint8_t block[kCheckBlockLength];
    if (!GetRandomBytes(block, sizeof block))
        throw ERandomSourceError(texts::rsmsgrandomsourcefailed.Str());
    const std::string text =
        EncryptText(mode, costs, password, std::string_view(reinterpret_cast<const char*>(block), sizeof block));
    WipeBytes(block, sizeof block);
    if (text.empty())
        return {};
    return "!" + std::to_string(mode) + text;
}

// Loops until the password is known, the user cancels or an error is reported. Without a stored
// key the user creates one; otherwise the answer is tested against the check value. The lock is
// released during dialogs and key derivation, so each branch looks at the shared state again
// afterwards.
bool TPasswordStore::CheckMasterPassword()
{
    for (;;)
    {
        std::unique_lock guard(m_lock);
        if (!m_masterPassword.Empty())
            return true;
        const bool hasKey = !m_masterKey.empty();
        const uint8_t newKeyMode = m_mode;
        TMasterKeyCosts costs = m_costs;
        guard.unlock();

        TSecureText password;
        const bool answered = hasKey ? m_ui->AskMasterPassword(password)
                                     : m_ui->ShowMasterKeyDialog(MasterKeyForm::Create, password, costs);
        // An empty password counts as a cancelled dialog.
        if (!answered || password.Empty())
            return false;

        if (!hasKey)
        {
            std::string check;
            // Used when encryption fails without an exception; a caught exception replaces it with
            // its own message.
            std::string error = texts::rsmsgencryptionfailed.Str();
            try
            {
                check = NewMasterKeyCheck(newKeyMode, costs, password.View());
            }
            catch (const rtl::Exception& e)
            {
                error = e.Message();
            }
            if (check.empty())
            {
                ReportCryptError(error);
                return false;
            }
            guard.lock();
            // The lock is held again from here, so the test and the assignments below cannot be
            // split by another thread. On continue the guard goes out of scope and unlocks, and
            // the next pass finds the other thread's password or asks for it.
            if (!m_masterKey.empty())
                continue; // another thread made a key meanwhile: its password is the one
            m_costs = costs;
            m_masterPassword = password;
            m_masterKey = check;
            try
            {
                SaveMasterKeyParameters();
            }
            catch (const rtl::EWriteError& e)
            {
                // The key stays in memory; the next write saves it with the value it guards.
                foundation::LogDebug("Password store: ", e.Message());
            }
            return true;
        }

        guard.lock();
        // Read afresh, because another thread may have converted the store while the user was
        // typing. Check value, mode and costs are taken under one lock so that they belong
        // together.
        const std::string stored = m_masterKey;
        const uint8_t mode = ModeOfCheck(stored, m_mode);
        // Kept even if the password turns out wrong, since the mode comes from the stored check
        // value and not from the answer.
        m_mode = mode;
        costs = m_costs;
        guard.unlock();
        std::string block;
        bool right = false;
        try
        {
            // A key too short to hold its mode is damaged: no password opens it.
            right = stored.size() >= 2 &&
                    DecryptText(mode, costs, password.View(), std::string_view(stored).substr(2), block) &&
                    block.size() >= kCheckBlockLength;
        }
        catch (const rtl::Exception& e)
        {
            WipeString(block);
            ReportCryptError(e.Message());
            return false;
        }
        WipeString(block);
        if (right)
        {
            guard.lock();
            // Another thread may have been asked at the same time and have stored the password
            // already.
            if (m_masterPassword.Empty())
                m_masterPassword = password;
            const bool old = m_mode < 2;
            guard.unlock();
            // Called without the lock, since it shows a dialog and then locks for itself. Its
            // outcome does not matter for the result: if the user declines, the store stays in its
            // old mode and goes on working in it. As the password is now known, the question does
            // not return during the life of this store object.
            if (old)
                ReencryptAll(password);
            return true;
        }
        // A wrong password leads back to the prompt with no limit on attempts; cancelling is the
        // way out.
        m_ui->ShowError(texts::rsmsgwrongpasswordtryagain.Str());
    }
}

// A plug-in gets a bare failure code: the user is told what failed.
void TPasswordStore::ReportCryptError(const std::string& text) const
{
    foundation::LogDebug("Password store: ", text);
    m_ui->ShowError(text);
}

// Converts the whole store to kCurrentMode under the same master password, with costs chosen in
// the dialog. Must be called without m_lock. The lock is then held from the mode check to the
// write, so no save or deletion can slip in between; other threads wait meanwhile, for two key
// derivations per readable value.
void TPasswordStore::ReencryptAll(const TSecureText& password)
{
    if (m_readOnly)
        return;
    TSecureText unused;
    TMasterKeyCosts costs;
    if (!m_ui->ShowMasterKeyDialog(MasterKeyForm::Upgrade, unused, costs))
        return;

    std::unique_lock guard(m_lock);
    if (m_mode >= 2)
        return; // converted by another thread meanwhile
    const uint8_t oldMode = m_mode;
    const TMasterKeyCosts oldCosts = m_costs;

    // Every new value is made before anything changes, so a failure leaves the store as it was. A value
    // that does not decrypt is kept as it is: replacing it would destroy a password that another master
    // password, or a repair of the file, could still recover.
    struct NewValue
    {
        std::string section, key, value;
    };
    std::vector<NewValue> values;
    std::vector<std::string> kept;
    std::string check;
    try
    {
        rtl::TStringList sections;
        ReadSections(sections);
        for (int s = 0; s < sections.Count(); ++s)
        {
            const std::string& section = sections[s];
            // This section holds the check value and the costs, not passwords; both are made anew
            // below.
            if (section == kGeneral)
                continue;
            rtl::TStringList keys;
            ReadSection(section, keys);
            for (int k = 0; k < keys.Count(); ++k)
            {
                std::string plain;
                // The decrypted text still has its zero filling. Its length is already a multiple
                // of 8, so encrypting it again adds no further bytes.
                if (DecryptText(oldMode, oldCosts, password.View(), ReadString(section, keys[k], {}), plain))
                    values.push_back({section, keys[k], EncryptText(kCurrentMode, costs, password.View(), plain)});
                else
                    kept.push_back(section + "/" + keys[k]);
                WipeString(plain);
            }
        }
        check = NewMasterKeyCheck(kCurrentMode, costs, password.View());
    }
    catch (const rtl::Exception& e)
    {
        // Released before the message box, so that no thread waits for the lock while the user
        // reads. Up to this point only local lists were filled, so the old values remain in force.
        guard.unlock();
        foundation::LogDebug("Password store not converted: ", e.Message());
        m_ui->ShowError(e.Message());
        return;
    }
    if (check.empty())
        return;

    std::string error;
    // With caching on, the values, check and costs below change only in memory. Writing them one
    // by one could leave a file that mixes two modes if the program stopped halfway.
    SetCacheUpdates(true);
    for (const NewValue& v : values)
        WriteString(v.section, v.key, v.value);
    m_mode = kCurrentMode;
    m_costs = costs;
    m_masterKey = check;
    WriteString(kGeneral, kMasterKeyName, m_masterKey);
    WriteString(kGeneral, kParametersName, FormatMasterKeyParameters(m_costs));
    try
    {
        // The single write happens here. If it fails, the converted state stays in memory and
        // remains consistent in itself, while the file still holds the old form; the error is
        // shown further down, after unlocking.
        SetCacheUpdates(false);
    }
    catch (const rtl::EWriteError& e)
    {
        error = e.Message();
    }
    guard.unlock();

    std::string report;
    if (!kept.empty())
    {
        report = texts::rsmsgpasswordsnotconverted.Str();
        for (const std::string& name : kept)
        {
            report += '\n';
            report += name;
            foundation::LogDebug("Password store: kept a value that does not decrypt: ", name);
        }
    }
    if (!error.empty())
    {
        foundation::LogDebug("Password store: ", error);
        // A write error alone is shown as it is; after a list of kept values it is set off by a
        // blank line.
        report += report.empty() ? error : "\n\n" + error;
    }
    if (!report.empty())
        m_ui->ShowError(report);
}

TCryptStoreResult TPasswordStore::SavePassword(std::string_view prefix, std::string_view pluginName,
                                               std::string_view connection, std::string_view password)
{
    // Tested before the master password, so the user is not asked for one when nothing can be
    // saved.
    if (m_readOnly)
        return csrWriteError;
    if (!CheckMasterPassword())
        return csrFailed;
    std::unique_lock guard(m_lock);
    std::string value;
    // The value is made outside the lock; a conversion of the store meanwhile (another mode or costs)
    // would leave it unreadable, so it is made again in the store's new form.
    for (;;)
    {
        const uint8_t mode = m_mode;
        const TMasterKeyCosts costs = m_costs;
        // A private copy, since the derivation below runs without the lock.
        const TSecureText master = m_masterPassword;
        guard.unlock();
        std::string error = texts::rsmsgencryptionfailed.Str();
        try
        {
            value = EncryptText(mode, costs, master.View(), password);
        }
        catch (const rtl::Exception& e)
        {
            error = e.Message();
        }
        if (value.empty())
        {
            ReportCryptError(error);
            return csrFailed;
        }
        guard.lock();
        // True in the normal case, and the lock is then still held for the write below. If mode or
        // costs have changed, the loop starts again with the lock held, as its first lines
        // require.
        if (m_mode == mode && SameCosts(m_costs, costs))
            break;
    }
    try
    {
        WriteString(SectionName(prefix, pluginName), connection, value);
    }
    catch (const rtl::EWriteError& e)
    {
        foundation::LogDebug("Password store: ", e.Message());
        return csrWriteError;
    }
    catch (const rtl::EConvertError&)
    {
        return csrWriteError; // a name that would break the file's structure
    }
    return csrSuccess;
}

// On success the password may end in the zero bytes that filled its last block: "secret" comes
// back as 8 bytes, two of them zero. RunCrypt cuts them off with BufferText. An empty stored
// password is reported as csrFailed.
TCryptStoreResult TPasswordStore::LoadPassword(std::string_view prefix, std::string_view pluginName,
                                               std::string_view connection, std::string& password)
{
    password.clear();
    if (!CheckMasterPassword())
        return csrFailed;
    std::unique_lock guard(m_lock);
    // Value, mode and costs are read under the same lock, so a conversion cannot pair an old value
    // with new costs.
    const std::string value = ReadString(SectionName(prefix, pluginName), connection, {});
    const uint8_t mode = m_mode;
    const TMasterKeyCosts costs = m_costs;
    const TSecureText master = m_masterPassword;
    guard.unlock();
    if (value.empty())
        return csrReadError;
    try
    {
        if (!DecryptText(mode, costs, master.View(), value, password) || password.empty())
            return csrFailed;
    }
    catch (const rtl::Exception& e)
    {
        ReportCryptError(e.Message());
        return csrFailed;
    }
    return csrSuccess;
}

// Needs no master password, as removing an entry does not involve decrypting it.
bool TPasswordStore::DeletePassword(std::string_view prefix, std::string_view pluginName, std::string_view connection)
{
    if (m_readOnly)
        return false;
    std::lock_guard guard(m_lock);
    try
    {
        DeleteKey(SectionName(prefix, pluginName), connection);
    }
    catch (const rtl::EWriteError& e)
    {
        foundation::LogDebug("Password store: ", e.Message());
        return false;
    }
    return true;
}

void CreatePasswordStore(const std::string& fileName, std::unique_ptr<IPasswordStoreFile> file,
                         std::unique_ptr<IPasswordStoreUi> ui)
{
    try
    {
        // The new store is fully built before the global pointer changes. If the constructor
        // throws, the handler resets the pointer, so an earlier store is dropped as well.
        PasswordStore = std::make_unique<TPasswordStore>(fileName, std::move(file), std::move(ui));
    }
    catch (const std::exception& e)
    {
        PasswordStore.reset();
        foundation::LogDebug("Can not create secure password store!");
        foundation::LogDebug(e.what());
    }
}

int CryptResultCode(CryptPluginKind kind, TCryptStoreResult result) noexcept
{
    // Both tables are indexed by TCryptStoreResult and must keep its order. For example,
    // csrReadError is 3 and gives 3 for a file-system plug-in and 18 for a packer.
    static constexpr int kFileSystem[] = {0, 6, 4, 3, 2};
    static constexpr int kPacker[] = {0, 16, 19, 18, 22};
    // A result outside the enumeration is treated as csrFailed, which keeps the index within the
    // tables.
    const int index = result >= csrSuccess && result <= csrNotFound ? result : csrFailed;
    return kind == CryptPluginKind::FileSystem ? kFileSystem[index] : kPacker[index];
}

namespace
{

// A dot counts only after the last separator: "dir.x/data.zip" gives "zip", while "dir.x/data"
// gives an empty view. Letter case is kept. The view points into the argument and must not outlive
// it.
std::string_view Extension(std::string_view archiveName) noexcept
{
    const size_t dot = archiveName.rfind('.');
    const size_t separator = archiveName.find_last_of("\\/");
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator))
        return {};
    return archiveName.substr(dot + 1);
}

// Stops at the first zero byte or at maxLength, so an unterminated buffer is not read past its
// end. It also serves to cut the zero filling off loaded passwords. A null buffer gives an empty
// view.
std::string_view BufferText(const char* buffer, size_t maxLength) noexcept
{
    if (!buffer)
        return {};
    return {buffer, static_cast<size_t>(std::find(buffer, buffer + maxLength, '\0') - buffer)};
}

TCryptStoreResult RunCrypt(TPasswordStore& store, std::string_view prefix, std::string_view pluginName, int mode,
                           std::string_view name, char* buffer, size_t maxLength)
{
    switch (mode)
    {
    case kCryptSavePassword:
        return store.SavePassword(prefix, pluginName, name, BufferText(buffer, maxLength));
    case kCryptLoadPasswordNoUi:
        // Without a known master password a load would prompt, so the request is answered here.
        // Otherwise it continues as a normal load, in which CheckMasterPassword returns at once.
        if (!store.HasMasterPassword())
            return csrNotFound;
        [[fallthrough]];
    case kCryptLoadPassword:
    {
        std::string password;
        const TCryptStoreResult result = store.LoadPassword(prefix, pluginName, name, password);
        if (result == csrSuccess && buffer && maxLength)
        {
            const std::string_view text = BufferText(password.data(), password.size());
            // One byte is reserved for the terminator: a buffer of 8 receives at most 7
            // characters. With maxLength 0 the condition above already prevents this subtraction
            // from wrapping.
            const size_t n = std::min(text.size(), maxLength - 1);
            std::memcpy(buffer, text.data(), n);
            buffer[n] = '\0';
        }
        WipeString(password);
        return result;
    }
    case kCryptCopyPassword:
    case kCryptMovePassword:
    {
        // For copy and move the plug-in's buffer carries the new name in; nothing is written back
        // to it.
        const std::string newName(BufferText(buffer, maxLength));
        std::string password;
        TCryptStoreResult result = store.LoadPassword(prefix, pluginName, name, password);
        // The password is encrypted anew rather than copying the stored text, so the new entry
        // gets its own salt.
        if (result == csrSuccess)
            result = store.SavePassword(prefix, pluginName, newName, BufferText(password.data(), password.size()));
        WipeString(password);
        // The old entry is removed only once the new one is saved, so a failed save does not lose
        // the password. If the removal fails, both entries remain and csrWriteError is returned.
        if (result == csrSuccess && mode == kCryptMovePassword && !store.DeletePassword(prefix, pluginName, name))
            result = csrWriteError;
        return result;
    }
    case kCryptDeletePassword:
        return store.DeletePassword(prefix, pluginName, name) ? csrSuccess : csrWriteError;
    default:
        // An unknown mode does nothing and counts as success.
        return csrSuccess;
    }
}

} // namespace

int CryptProc(TPasswordStore* store, CryptPluginKind kind, std::string_view pluginName, int mode, std::string_view name,
              char* password, size_t maxLength) noexcept
{
    // Starts as a failure, so a null store is refused without a separate assignment.
    TCryptStoreResult result = csrFailed;
    try
    {
        if (!store)
            foundation::LogDebug("Password store: no store, refused a plug-in's request");
        else if (kind == CryptPluginKind::FileSystem)
            result = RunCrypt(*store, "wfx", pluginName, mode, name, password, maxLength);
        else
            result = RunCrypt(*store, "wcx", Extension(name), mode, name, password, maxLength);
    }
    catch (const std::exception& e)
    {
        // The plug-in's frames are C: nothing may unwind through them.
        foundation::LogDebug("Password store: ", e.what());
        result = csrFailed;
    }
    catch (...)
    {
        result = csrFailed;
    }
    return CryptResultCode(kind, result);
}

int CryptFlags(const TPasswordStore* store) noexcept
{
    try
    {
        // HasMasterKey locks a mutex, which may throw; the handler turns that into 0, as this
        // function is noexcept.
        return store && store->HasMasterKey() ? 1 : 0;
    }
    catch (...)
    {
        return 0;
    }
}

} // namespace digests
