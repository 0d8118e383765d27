/*
 * Finds libgcrypt's functions at run time and hands them out as one table. The first call loads
 * the library, looks up each function by name, checks the version and finishes the initialisation;
 * later calls return the same answer, a null one included. The table is static, so users may keep
 * references to it.
 */
#include "filesources/archives/zipfamily/ZipCryptoKit.h"

#include "filesources/archives/zipfamily/KitLibraries.h"

#include <windows.h>

#include <gcrypt.h>

#include <string>

namespace zipfamily
{

// ZipCrypto.h repeats these numbers to do without the library's headers; here they are held
// against the real ones, so a difference stops the build.
static_assert(kGcryKdfPbkdf2 == GCRY_KDF_PBKDF2 && kGcryMdSha1 == GCRY_MD_SHA1 &&
              kGcryCipherAes128 == GCRY_CIPHER_AES && kGcryCipherAes128 + 2 == GCRY_CIPHER_AES256 &&
              kGcryModeEcb == GCRY_CIPHER_MODE_ECB && kGcryMacHmacSha1 == GCRY_MAC_HMAC_SHA1 &&
              kGcryStrongRandom == GCRY_STRONG_RANDOM);

namespace
{

template <class Function> bool Resolve(HMODULE library, Function& function, const char* name)
{
    // The detour over void* turns the untyped address into the exact pointer type of the table's
    // field.
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(library, name)));
    return function != nullptr;
}

} // namespace

const TGcryptApi* LoadedGcrypt()
{
    // A static local's initialiser runs once even when several threads arrive together, so no
    // caller sees a half-filled table.
    static const TGcryptApi* s_api = []() -> const TGcryptApi*
    {
        const HMODULE library = kits::LoadBeside(L"libgcrypt-20.dll");
        if (library == nullptr)
            return nullptr;
        const char* (*checkVersion)(const char*) = nullptr;
        unsigned (*control)(int, ...) = nullptr;
        static TGcryptApi api;
        const bool complete =
            Resolve(library, checkVersion, "gcry_check_version") && Resolve(library, control, "gcry_control") &&
            Resolve(library, api.kdfDerive, "gcry_kdf_derive") &&
            Resolve(library, api.cipherOpen, "gcry_cipher_open") &&
            Resolve(library, api.cipherSetKey, "gcry_cipher_setkey") &&
            Resolve(library, api.cipherEncrypt, "gcry_cipher_encrypt") &&
            Resolve(library, api.cipherClose, "gcry_cipher_close") && Resolve(library, api.macOpen, "gcry_mac_open") &&
            Resolve(library, api.macSetKey, "gcry_mac_setkey") && Resolve(library, api.macWrite, "gcry_mac_write") &&
            Resolve(library, api.macRead, "gcry_mac_read") && Resolve(library, api.macClose, "gcry_mac_close") &&
            Resolve(library, api.randomize, "gcry_randomize");
        // The program's digest kit may have initialised the library in this process already; a second
        // version check and "finished" are harmless.
        if (!complete || checkVersion("1.8.0") == nullptr)
            return nullptr;
        control(GCRYCTL_DISABLE_SECMEM_WARN);
        control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return &api;
    }();
    return s_api;
}

} // namespace zipfamily
