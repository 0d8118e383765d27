// The password store: plug-in passwords kept in an INI file, each encrypted under keys derived from one
// master password and a salt of its own (Blowfish, then AES-256; an HMAC-SHA3-512 tag). A check value
// tells a right master password from a wrong one. Stores of the two older modes are converted to the
// current one the first time the right master password is given. The user is asked, and the file is
// written, through interfaces, so that all of this runs natively; the program plugs in its dialogs
// and the safe save.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace digests
{

enum TCryptStoreResult : int
{
    csrSuccess = 0,
    csrFailed = 1,
    csrWriteError = 2,
    csrReadError = 3, // nothing stored under the name
    csrNotFound = 4,  // the hosts' answer to a load that must not ask
};

// Key derivation failed (Argon2 or scrypt gave a negative code).
RTL_DECLARE_EXCEPTION(EKeyTransformError, rtl::Exception);
// No system random source answered: nothing may be encrypted.
RTL_DECLARE_EXCEPTION(ERandomSourceError, rtl::Exception);

// Text held in memory that is overwritten with zero bytes before it is released.
class TSecureText
{
public:
    TSecureText() noexcept = default;
    explicit TSecureText(std::string_view text);
    TSecureText(const TSecureText& other);
    TSecureText& operator=(const TSecureText& other);
    ~TSecureText();

    void Assign(std::string_view text);
    void Clear() noexcept;
    std::string_view View() const noexcept { return {m_data, m_size}; }
    bool Empty() const noexcept { return m_size == 0; }

private:
    char* m_data = nullptr;
    size_t m_size = 0;
};

// Overwrites the string's characters before clearing it.
void WipeString(std::string& text) noexcept;

// The Argon2 choices of the current mode.
struct TMasterKeyCosts
{
    int32_t argon2Type = 0;  // 0 Argon2d, 2 Argon2id
    uint32_t memoryCost = 0; // KiB
    uint16_t timeCost = 0;
    uint16_t parallelism = 0;
};

inline constexpr size_t kKeyMaterialLength = 88;
inline constexpr size_t kSaltLength = 32;
inline constexpr size_t kStoredTagLength = 8;
inline constexpr uint8_t kCurrentMode = 2;

// The 88 bytes of key material for one value. Raises EKeyTransformError.
void DeriveKey(uint8_t mode, const TMasterKeyCosts& costs, std::string_view password, const uint8_t* salt,
               uint8_t key[kKeyMaterialLength]);
// Base64 of salt, cipher text and the first 8 tag bytes. Raises EKeyTransformError or ERandomSourceError.
std::string EncryptText(uint8_t mode, const TMasterKeyCosts& costs, std::string_view password, std::string_view plain);
// False when the value does not authenticate or is malformed; `plain` then is empty. Otherwise `plain`
// has the cipher text's length: the text followed by the zero bytes that filled its last block.
// Raises EKeyTransformError.
bool DecryptText(uint8_t mode, const TMasterKeyCosts& costs, std::string_view password, std::string_view stored,
                 std::string& plain);
// HMAC-SHA3-512 with a 32-byte key.
void ComputeTag(const uint8_t* key, size_t keyLength, const void* data, size_t length, uint8_t tag[64]);

// Blowfish in ECB over whole 8-byte blocks whose halves are little-endian words, left half first.
bool BlowfishEcb(const uint8_t* key, size_t keyLength, uint8_t* data, size_t length, bool encrypt) noexcept;

// "$" and 16 upper-case hexadecimal digits: memory in bits 0-30, bit 31 for Argon2id, time cost in bits
// 32-47, parallelism in bits 48-63.
std::string FormatMasterKeyParameters(const TMasterKeyCosts& costs);
// Costs raised and lowered into the store's limits; zero or unreadable text gives the lowest.
TMasterKeyCosts ParseMasterKeyParameters(std::string_view text);

enum class MasterKeyForm
{
    Create = 0,
    Upgrade = 1, // no password fields
};

// What the store asks of the user. The program's implementation shows each on the main thread and may
// be called from any thread; none of them raises.
class IPasswordStoreUi
{
public:
    virtual ~IPasswordStoreUi() = default;
    // The hidden-input query for the master password; false when cancelled.
    virtual bool AskMasterPassword(TSecureText& password) noexcept = 0;
    // The master-key dialog; on OK fills the password (empty in the upgrade form) and the costs.
    virtual bool ShowMasterKeyDialog(MasterKeyForm form, TSecureText& password, TMasterKeyCosts& costs) noexcept = 0;
    // An error box with an OK button.
    virtual void ShowError(const std::string& text) noexcept = 0;
};

// The store's file. The program's implementation replaces the file through the safe save.
class IPasswordStoreFile
{
public:
    virtual ~IPasswordStoreFile() = default;
    // False when there is no such file; raises when it exists but cannot be read.
    virtual bool Read(const std::string& fileName, std::string& bytes) = 0;
    // Whether an existing file may be written.
    virtual bool IsWritable(const std::string& fileName) noexcept = 0;
    // The whole file at once, or nothing; false when it could not be saved (`error` says why).
    virtual bool Write(const std::string& fileName, std::string_view bytes, std::string& error) noexcept = 0;
};

// Every operation may run on any thread: the state is guarded by one lock, which is never held while
// the user is asked, so a main thread that serves a worker's prompt is never blocked by it.
class TPasswordStore : private rtl::TMemIniFile
{
public:
    // Raises when the file exists but cannot be read.
    TPasswordStore(std::string fileName, std::unique_ptr<IPasswordStoreFile> file,
                   std::unique_ptr<IPasswordStoreUi> ui);
    ~TPasswordStore() override;

    bool ReadOnly() const noexcept { return m_readOnly; }
    bool HasMasterKey() const;
    bool HasMasterPassword() const;
    // True when the master password is known afterwards; asks for it when needed.
    bool CheckMasterPassword();

    TCryptStoreResult SavePassword(std::string_view prefix, std::string_view pluginName, std::string_view connection,
                                   std::string_view password);
    TCryptStoreResult LoadPassword(std::string_view prefix, std::string_view pluginName, std::string_view connection,
                                   std::string& password);
    bool DeletePassword(std::string_view prefix, std::string_view pluginName, std::string_view connection);

    uint8_t Mode() const;
    TMasterKeyCosts Costs() const;
    // The file's text as it would be written.
    std::string Contents() const;

private:
    void UpdateFile() override;
    void LoadMasterKeyParameters();
    void SaveMasterKeyParameters();
    // A fresh check block in `mode`; raises ERandomSourceError or EKeyTransformError.
    std::string NewMasterKeyCheck(uint8_t mode, const TMasterKeyCosts& costs, std::string_view password) const;
    void ReencryptAll(const TSecureText& password);
    void ReportCryptError(const std::string& text) const;

    mutable std::mutex m_lock;
    std::unique_ptr<IPasswordStoreFile> m_file;
    std::unique_ptr<IPasswordStoreUi> m_ui;
    bool m_readOnly = false;
    uint8_t m_mode = kCurrentMode;
    TMasterKeyCosts m_costs;
    TSecureText m_masterPassword;
    std::string m_masterKey;
};

// The password store of the run; null when it could not be created.
extern std::unique_ptr<TPasswordStore> PasswordStore;

// Creates the store for `fileName` (the configuration folder's "pwd.ini"); on failure logs it and
// leaves PasswordStore null.
void CreatePasswordStore(const std::string& fileName, std::unique_ptr<IPasswordStoreFile> file,
                         std::unique_ptr<IPasswordStoreUi> ui);

// The crypt callbacks of the plug-in hosts.
enum class CryptPluginKind
{
    FileSystem, // section "wfx_" + the plug-in's configured name
    Packer,     // section "wcx_" + the archive name's extension
};

enum : int
{
    kCryptSavePassword = 1,
    kCryptLoadPassword = 2,
    kCryptLoadPasswordNoUi = 3,
    kCryptCopyPassword = 4,
    kCryptMovePassword = 5,
    kCryptDeletePassword = 6,
};

// The code that the plug-in receives for a result.
int CryptResultCode(CryptPluginKind kind, TCryptStoreResult result) noexcept;

// Serves one callback: `password` is the plug-in's buffer of `maxLength` bytes (the password to save,
// the new name for copy and move, the loaded password on return, zero-terminated within the buffer).
// For packers `name` is the archive name and the section comes from its extension; for file-system
// plug-ins `pluginName` names the section. A missing store refuses; nothing raises into the plug-in.
int CryptProc(TPasswordStore* store, CryptPluginKind kind, std::string_view pluginName, int mode, std::string_view name,
              char* password, size_t maxLength) noexcept;

// The flags a host passes when it sets up a plug-in's crypt interface: 1 when a master key is set.
int CryptFlags(const TPasswordStore* store) noexcept;

} // namespace digests
