// A password store over a file and dialogs of the test's own: what it reads and writes stays in
// memory, and the master password is whatever the test scripts.
#pragma once

#include "digests/KeyDerivation.h"
#include "digests/PasswordStore.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace digeststest
{
using namespace digests;
}
namespace digeststest
{

// Small Argon2 costs keep the tests quick; the store takes what the dialog gives.
constexpr TMasterKeyCosts kQuickCosts{kArgon2id, 64, 1, 1};

struct FakeFile : IPasswordStoreFile
{
    bool exists = false;
    bool writable = true;
    bool failWrites = false;
    std::string bytes;
    int writes = 0;

    bool Read(const std::string&, std::string& out) override
    {
        out = bytes;
        return exists;
    }
    bool IsWritable(const std::string&) noexcept override { return writable; }
    bool Write(const std::string&, std::string_view text, std::string& error) noexcept override
    {
        if (failWrites)
        {
            error = "disk full";
            return false;
        }
        bytes = text;
        exists = true;
        ++writes;
        return true;
    }
};

struct FakeUi : IPasswordStoreUi
{
    std::vector<std::string> answers; // for AskMasterPassword, in order; none left: cancel
    std::string newPassword = "master";
    TMasterKeyCosts costs = kQuickCosts;
    bool acceptDialog = true;
    int asked = 0, created = 0, upgraded = 0;
    std::vector<std::string> errors;
    std::function<void()> onUpgrade; // before the upgrade's conversion takes the store's lock

    bool AskMasterPassword(TSecureText& password) noexcept override
    {
        if (static_cast<size_t>(asked) >= answers.size())
            return false;
        password.Assign(answers[asked++]);
        return true;
    }
    bool ShowMasterKeyDialog(MasterKeyForm form, TSecureText& password, TMasterKeyCosts& out) noexcept override
    {
        ++(form == MasterKeyForm::Create ? created : upgraded);
        if (form == MasterKeyForm::Upgrade && onUpgrade)
            onUpgrade();
        if (!acceptDialog)
            return false;
        if (form == MasterKeyForm::Create)
            password.Assign(newPassword);
        out = costs;
        return true;
    }
    void ShowError(const std::string& text) noexcept override { errors.push_back(text); }
};

struct Fixture
{
    FakeFile* file;
    FakeUi* ui;
    std::unique_ptr<TPasswordStore> store;

    explicit Fixture(std::string bytes = {}, bool writable = true)
    {
        auto f = std::make_unique<FakeFile>();
        auto u = std::make_unique<FakeUi>();
        file = f.get();
        ui = u.get();
        file->exists = !bytes.empty();
        file->bytes = std::move(bytes);
        file->writable = writable;
        store = std::make_unique<TPasswordStore>("pwd.ini", std::move(f), std::move(u));
    }
};

} // namespace digeststest
