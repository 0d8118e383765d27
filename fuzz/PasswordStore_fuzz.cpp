// A damaged or hostile pwd.ini: any bytes load as a store, its values decode as Base64 and fail to
// authenticate without a crash, and the stored parameters always come out inside the store's limits.
#include "digests/Base64.h"
#include "digests/KeyDerivation.h"
#include "digests/PasswordStore.h"

#include <cstdlib>

namespace
{

struct BytesFile : digests::IPasswordStoreFile
{
    std::string bytes;
    bool Read(const std::string&, std::string& out) override
    {
        out = bytes;
        return true;
    }
    bool IsWritable(const std::string&) noexcept override { return false; }
    bool Write(const std::string&, std::string_view, std::string&) noexcept override { return false; }
};

struct SilentUi : digests::IPasswordStoreUi
{
    bool AskMasterPassword(digests::TSecureText&) noexcept override { return false; }
    bool ShowMasterKeyDialog(digests::MasterKeyForm, digests::TSecureText&, digests::TMasterKeyCosts&) noexcept override
    {
        return false;
    }
    void ShowError(const std::string&) noexcept override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Decoding settles: what it gives encodes and decodes to itself.
    const std::vector<unsigned char> decoded = digests::DecodeBase64(text);
    const std::string encoded = digests::EncodeBase64(decoded.data(), decoded.size());
    if (digests::DecodeBase64(encoded) != decoded)
        std::abort();

    const digests::TMasterKeyCosts costs = digests::ParseMasterKeyParameters(text);
    if (costs.memoryCost < 65536 || costs.memoryCost > 2097152 || costs.timeCost < 1 || costs.timeCost > 64 ||
        costs.parallelism < 2 || costs.parallelism > 64)
        std::abort();

    // A forged value does not authenticate (small costs keep each try quick).
    const digests::TMasterKeyCosts quick{digests::kArgon2d, 16, 1, 1};
    std::string plain;
    if (digests::DecryptText(2, quick, "master", text, plain))
        std::abort();

    auto file = std::make_unique<BytesFile>();
    file->bytes = std::string(text);
    digests::TPasswordStore store("pwd.ini", std::move(file), std::make_unique<SilentUi>());
    char buffer[32] = {};
    digests::CryptProc(&store, digests::CryptPluginKind::FileSystem, "x", digests::kCryptLoadPasswordNoUi, "y", buffer,
                       sizeof buffer);
    digests::CryptProc(&store, digests::CryptPluginKind::Packer, "", digests::kCryptLoadPassword, "a.zip", buffer,
                       sizeof buffer);
    return 0;
}
