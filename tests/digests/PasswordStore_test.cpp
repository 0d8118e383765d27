/*
 * Tests the password store at two levels: the functions that encrypt one text or pack the cost
 * parameters, and the store with its plug-in callback on top. Store tests replace the file and the
 * user prompts with fakes from Fixture, so they can script answers, make writes fail, count
 * prompts and inspect the written ini text. Several tests decrypt entries of that text directly,
 * bypassing the store. The random source is a global hook, so a test that replaces it must put it
 * back.
 */
#include "TestData.h"
#include "digests/Base64.h"
#include "digests/FakePasswordStore.h"
#include "digests/KeyDerivation.h"
#include "digests/PasswordStore.h"
#include "digests/RandomBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace digests
{
namespace
{

using digeststest::FakeFile;
using digeststest::FakeUi;
using digeststest::Fixture;
using digeststest::kQuickCosts;

// Binary mode keeps the line ends as they are in the fixture. A file that cannot be opened gives
// an empty string and no error.
std::string ReadFixture(const char* name)
{
    std::ifstream in(testing_support::TestDataDirectory() + "/digests/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Finds the first line that starts with the key, whatever its section. The search includes the
// preceding newline, so a key on the very first line is not found. The value starts after newline,
// key and "=": a match at 10 with key "server" gives 10 + 6 + 2 = 18. A missing key and an empty
// value both give "".
std::string IniValue(const std::string& text, const std::string& key)
{
    const size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos)
        return {};
    const size_t start = at + key.size() + 2;
    return text.substr(start, text.find_first_of("\r\n", start) - start);
}

TEST(PasswordStoreTest, StoredLengthIsTheSameInEveryMode)
{
    // A stored value is Base64 of a 32-byte salt, whole 8-byte cipher blocks and an 8-byte tag. 9
    // plain bytes fill two blocks: 32 + 16 + 8 = 56 bytes, which take 19 groups of 4 characters,
    // 76 in all. An empty text has no block, giving 40 bytes and 56 characters.
    struct
    {
        size_t plainLength, storedLength;
    } const cases[] = {{0, 56}, {5, 64}, {8, 64}, {9, 76}, {16, 76}, {17, 88}};
    for (uint8_t mode = 0; mode <= 2; ++mode)
        for (const auto& c : cases)
        {
            // scrypt is slow: the old modes take an empty text and one of two blocks.
            if (mode < 2 && c.plainLength != 0 && c.plainLength != 9)
                continue;
            const std::string plain(c.plainLength, 'p');
            const std::string stored = EncryptText(mode, kQuickCosts, "master", plain);
            EXPECT_EQ(stored.size(), c.storedLength) << int{mode} << " " << c.plainLength;
            std::string back;
            ASSERT_TRUE(DecryptText(mode, kQuickCosts, "master", stored, back));
            std::string padded = plain;
            padded.resize((plain.size() + 7) / 8 * 8, '\0');
            EXPECT_EQ(back, padded) << "the plain text followed by the zero bytes of its last block";
            if (mode == 2)
            {
                // back still holds the text decrypted above, so finding it empty shows that a
                // failed call clears it.
                EXPECT_FALSE(DecryptText(mode, kQuickCosts, "other", stored, back));
                EXPECT_TRUE(back.empty());
            }
        }
}

TEST(PasswordStoreTest, OlderModesReadValuesMadeByAnIndependentImplementation)
{
    // From tests/tools/password_store_reference.py (salt 00 01 .. 1F, master password "master").
    struct Case
    {
        uint8_t mode;
        const char* stored;
        const char* plain;
    } const cases[] = {
        {0, "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh82k59tpnKdj/6OmSqZnXk0", "pass1"},
        {1, "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8E0pNXxS3zqmEtCkCtSjOs", "pass1"},
        {1, "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8qY12SZGs24WAAdAX99yP2j4rx4FnuwUu3NFX3Kle46Q==",
         "a longer password of 24b"},
    };
    for (const Case& c : cases)
    {
        std::string plain;
        ASSERT_TRUE(DecryptText(c.mode, {}, "master", c.stored, plain)) << c.stored;
        // c_str() cuts the text at the first fill byte: "pass1" comes back as 8 bytes, three of
        // them zero.
        EXPECT_EQ(plain.c_str(), std::string(c.plain));
        EXPECT_EQ(plain.size() % 8, 0u) << "the zero bytes that filled the last block stay";
        EXPECT_FALSE(DecryptText(c.mode, {}, "Master", c.stored, plain));
    }
}

TEST(PasswordStoreTest, AlteredTagOrCipherTextDoesNotDecrypt)
{
    const std::string stored = EncryptText(2, kQuickCosts, "master", "secret password");
    std::vector<unsigned char> bytes = DecodeBase64(stored);
    // 15 plain bytes make 56 stored ones, with the tag in the last 8. The offsets hit both ends of
    // the tag, the first cipher byte and the first salt byte; a changed salt gives another key, so
    // the tag no longer fits.
    for (const size_t at : {bytes.size() - 1, bytes.size() - 8, size_t{32}, size_t{0}})
    {
        std::vector<unsigned char> altered = bytes;
        altered[at] ^= 1;
        std::string plain;
        EXPECT_FALSE(DecryptText(2, kQuickCosts, "master", EncodeBase64(altered.data(), altered.size()), plain)) << at;
    }
    std::string plain;
    // 40 characters decode to 30 bytes, less than the salt alone.
    EXPECT_FALSE(DecryptText(2, kQuickCosts, "master", stored.substr(0, 40), plain)) << "too short";
}

// The published zero-key vector 4ef99745 6198dd78, its halves written as little-endian words.
TEST(PasswordStoreTest, BlowfishHalvesAreLittleEndianWords)
{
    const uint8_t key[8] = {};
    uint8_t block[16] = {};
    ASSERT_TRUE(BlowfishEcb(key, 8, block, 16, true));
    const uint8_t expected[8] = {0x45, 0x97, 0xf9, 0x4e, 0x78, 0xdd, 0x98, 0x61};
    EXPECT_EQ(std::memcmp(block, expected, 8), 0);
    EXPECT_EQ(std::memcmp(block + 8, expected, 8), 0) << "ECB: every block on its own";
    ASSERT_TRUE(BlowfishEcb(key, 8, block, 16, false));
    EXPECT_EQ(std::memcmp(block, std::string(16, '\0').data(), 16), 0);
    EXPECT_FALSE(BlowfishEcb(key, 8, block, 12, true)) << "whole blocks only";
}

TEST(PasswordStoreTest, ParametersPackTheCosts)
{
    // Sixteen hex digits hold, from the top, 16 bits of parallelism, 16 of time cost and 32 of
    // memory in KiB, whose highest bit marks Argon2id. 262144 is 40000 hex; with that bit it is
    // 80040000, after 0004 for the lanes and 0002 for the passes.
    EXPECT_EQ(FormatMasterKeyParameters({kArgon2id, 262144, 2, 4}), "$0004000280040000");
    EXPECT_EQ(FormatMasterKeyParameters({kArgon2d, 65536, 64, 2}), "$0002004000010000");
    const TMasterKeyCosts id = ParseMasterKeyParameters("$0004000280040000");
    EXPECT_EQ(id.argon2Type, kArgon2id);
    EXPECT_EQ(id.memoryCost, 262144u);
    EXPECT_EQ(id.timeCost, 2);
    EXPECT_EQ(id.parallelism, 4);
    // Text that yields no usable number ends at Argon2d with 64 MiB, 2 passes and 2 lanes. A time
    // cost of 0 becomes 2 here, although a written 1 is kept.
    for (const char* low : {"", "$0", "0", "junk", "$XYZ"})
    {
        const TMasterKeyCosts c = ParseMasterKeyParameters(low);
        EXPECT_EQ(c.argon2Type, kArgon2d) << low;
        EXPECT_EQ(c.memoryCost, 65536u) << low;
        EXPECT_EQ(c.timeCost, 2) << low;
        EXPECT_EQ(c.parallelism, 2) << low;
    }
    // One iteration is a choice the dialog offers, and comes back as it was written.
    EXPECT_EQ(ParseMasterKeyParameters(FormatMasterKeyParameters({kArgon2id, 65536, 1, 2})).timeCost, 1);
    // The fields are at their top with the Argon2id bit clear: the memory of 7FFFFFFF is cut to
    // 2097152 KiB, or 2 GiB, and the other two go from 65535 to 64.
    const TMasterKeyCosts high = ParseMasterKeyParameters("$FFFFFFFF7FFFFFFF");
    EXPECT_EQ(high.memoryCost, 2097152u);
    EXPECT_EQ(high.timeCost, 64);
    EXPECT_EQ(high.parallelism, 64);
}

TEST(PasswordStoreTest, FirstSaveCreatesTheKeyAndWritesTheFile)
{
    Fixture f;
    EXPECT_FALSE(f.store->HasMasterKey());
    EXPECT_EQ(f.store->SavePassword("wfx", "FTP", "server", "pw"), csrSuccess);
    EXPECT_EQ(f.ui->created, 1);
    const std::string text = f.file->bytes;
    const std::string key = IniValue(text, "MasterKey");
    // Two characters for the mode mark and 76 for an encrypted text of 9 to 16 bytes.
    EXPECT_EQ(key.size(), 78u);
    EXPECT_EQ(key.substr(0, 2), "!2");
    EXPECT_EQ(IniValue(text, "Parameters"), FormatMasterKeyParameters(kQuickCosts));
    EXPECT_NE(text.find("[wfx_FTP]"), std::string::npos);
    EXPECT_EQ(IniValue(text, "server").size(), 64u);

    std::string password;
    EXPECT_EQ(f.store->LoadPassword("wfx", "FTP", "server", password), csrSuccess);
    EXPECT_EQ(password, std::string("pw\0\0\0\0\0\0", 8));
    EXPECT_EQ(f.store->LoadPassword("wfx", "FTP", "nobody", password), csrReadError);
    EXPECT_EQ(f.ui->created, 1) << "asked once a run";
    EXPECT_TRUE(f.store->DeletePassword("wfx", "FTP", "server"));
    EXPECT_EQ(IniValue(f.file->bytes, "server"), "");
}

TEST(PasswordStoreTest, NoRandomSourceRefusesToCreateAKey)
{
    SetRandomSourceForTest([](void*, uint32_t) noexcept { return false; });
    Fixture f;
    EXPECT_EQ(f.store->SavePassword("wfx", "FTP", "server", "pw"), csrFailed);
    // Put back before the first ASSERT, which leaves the test at once and would let the hook reach
    // later tests.
    SetRandomSourceForTest(nullptr);
    ASSERT_EQ(f.ui->errors.size(), 1u);
    EXPECT_NE(f.ui->errors[0].find("random"), std::string::npos);
    EXPECT_FALSE(f.store->HasMasterKey());
    EXPECT_EQ(f.file->writes, 0);
}

// The key is made, then the value's salt finds no random source: the plug-in gets a bare failure
// code, so the user is told why.
TEST(PasswordStoreTest, AValueThatCannotBeEncryptedIsSaid)
{
    static std::atomic<int> answered;
    answered = 0;
    SetRandomSourceForTest(
        [](void* buffer, uint32_t count) noexcept
        {
            std::memset(buffer, 7, count);
            return ++answered <= 2; // the key's check block and its salt
        });
    Fixture f;
    const TCryptStoreResult result = f.store->SavePassword("wfx", "FTP", "server", "pw");
    SetRandomSourceForTest(nullptr);
    EXPECT_EQ(result, csrFailed);
    EXPECT_TRUE(f.store->HasMasterKey());
    ASSERT_EQ(f.ui->errors.size(), 1u);
    EXPECT_NE(f.ui->errors[0].find("random"), std::string::npos) << f.ui->errors[0];
    EXPECT_EQ(IniValue(f.file->bytes, "server"), "");
}

TEST(PasswordStoreTest, OldStoreIsUpgradedInOneWriteKeepingValuesThatDoNotDecrypt)
{
    Fixture f(ReadFixture("pwd-mode0.ini"));
    f.ui->answers = {"wrong", "master"};
    std::string password;
    EXPECT_EQ(f.store->LoadPassword("wfx", "FTP", "server1", password), csrSuccess);
    EXPECT_EQ(password.c_str(), std::string("pass1"));
    EXPECT_EQ(f.ui->asked, 2);
    EXPECT_EQ(f.ui->errors.front(), "Wrong password!\rPlease try again!");
    EXPECT_EQ(f.ui->upgraded, 1);
    // A single write carries the new key and the converted values; with two, a stop in between
    // would leave a key that does not fit the values.
    EXPECT_EQ(f.file->writes, 1);
    EXPECT_EQ(f.store->Mode(), 2);

    const std::string text = f.file->bytes;
    EXPECT_EQ(IniValue(text, "MasterKey").substr(0, 2), "!2");
    EXPECT_EQ(IniValue(text, "Parameters"), FormatMasterKeyParameters(kQuickCosts));
    const std::string old = ReadFixture("pwd-mode0.ini");
    EXPECT_EQ(IniValue(text, "broken"), IniValue(old, "broken")) << "kept as it was";
    ASSERT_EQ(f.ui->errors.size(), 2u);
    EXPECT_NE(f.ui->errors[1].find("wfx_FTP/broken"), std::string::npos) << "and reported";
    struct
    {
        const char *key, *plain;
    } const values[] = {{"server1", "pass1"}, {"server2", "longer password 2"}, {"C:\\a\\b.zip", "zippw"}};
    for (const auto& v : values)
    {
        std::string plain;
        ASSERT_TRUE(DecryptText(2, kQuickCosts, "master", IniValue(text, v.key), plain)) << v.key;
        EXPECT_EQ(plain.c_str(), std::string(v.plain));
    }
}

TEST(PasswordStoreTest, CancelledUpgradeKeepsTheOldModeAndTamperedValueFails)
{
    std::string old = ReadFixture("pwd-mode0.ini");
    // Steps over the 8 characters of "server2=" to the first Base64 digit, part of the salt.
    // Swapping it changes the derived key, so the value no longer decrypts.
    const size_t at = old.find("server2=") + 8;
    old[at] = old[at] == 'A' ? 'B' : 'A';
    Fixture f(old);
    f.ui->answers = {"master"};
    f.ui->acceptDialog = false;
    char buffer[64] = {};
    EXPECT_EQ(CryptProc(f.store.get(), CryptPluginKind::FileSystem, "FTP", kCryptLoadPassword, "server2", buffer,
                        sizeof buffer),
              6);
    EXPECT_EQ(f.store->Mode(), 0);
    EXPECT_EQ(f.file->writes, 0);
    // Refusing the upgrade does not block the store: an intact value still loads in its old mode.
    EXPECT_EQ(CryptProc(f.store.get(), CryptPluginKind::Packer, "", kCryptLoadPassword, "C:\\a\\b.zip", buffer,
                        sizeof buffer),
              0);
    EXPECT_STREQ(buffer, "zippw");
}

TEST(PasswordStoreTest, CallbackModesAndResultCodes)
{
    Fixture f;
    TPasswordStore* store = f.store.get();
    // The buffer goes both ways: it carries the password to save or the new name for copy and
    // move, and receives a loaded password. It is brought to 32 bytes with zeros, so a short text
    // is terminated.
    const auto call = [&](CryptPluginKind kind, int mode, const char* name, std::string& buffer)
    {
        buffer.resize(32, '\0');
        return CryptProc(store, kind, "FTP", mode, name, buffer.data(), buffer.size());
    };
    std::string buffer;
    EXPECT_EQ(CryptFlags(store), 0);
    // File system and packer plug-ins get different codes for the same outcome: 2 and 22 when
    // there is no key and asking is not allowed, 3 and 18 for a missing entry.
    EXPECT_EQ(call(CryptPluginKind::FileSystem, kCryptLoadPasswordNoUi, "a", buffer), 2);
    EXPECT_EQ(call(CryptPluginKind::Packer, kCryptLoadPasswordNoUi, "x.zip", buffer), 22);
    EXPECT_EQ(f.ui->created, 0) << "never asks";

    buffer = "12345";
    EXPECT_EQ(call(CryptPluginKind::FileSystem, kCryptSavePassword, "a", buffer), 0);
    EXPECT_EQ(CryptFlags(store), 1);
    buffer.assign(32, 'x');
    EXPECT_EQ(call(CryptPluginKind::FileSystem, kCryptLoadPasswordNoUi, "a", buffer), 0);
    EXPECT_STREQ(buffer.c_str(), "12345");
    EXPECT_EQ(call(CryptPluginKind::FileSystem, kCryptLoadPassword, "missing", buffer), 3);
    EXPECT_EQ(call(CryptPluginKind::Packer, kCryptLoadPassword, "x.zip", buffer), 18);

    buffer = "b";
    EXPECT_EQ(call(CryptPluginKind::FileSystem, kCryptCopyPassword, "a", buffer), 0);
    buffer = "c";
    EXPECT_EQ(call(CryptPluginKind::FileSystem, kCryptMovePassword, "b", buffer), 0);
    EXPECT_EQ(call(CryptPluginKind::FileSystem, kCryptLoadPassword, "b", buffer), 3) << "moved away";
    EXPECT_EQ(call(CryptPluginKind::FileSystem, kCryptLoadPassword, "c", buffer), 0);
    EXPECT_STREQ(buffer.c_str(), "12345");
    EXPECT_EQ(call(CryptPluginKind::FileSystem, kCryptDeletePassword, "c", buffer), 0);
    EXPECT_EQ(call(CryptPluginKind::FileSystem, 99, "c", buffer), 0);

    buffer = "zz";
    // The section comes from the extension after the last dot, not from "dir.v2" or the plug-in
    // name "FTP".
    EXPECT_EQ(call(CryptPluginKind::Packer, kCryptSavePassword, "D:\\dir.v2\\archive.7z", buffer), 0);
    EXPECT_NE(f.file->bytes.find("[wcx_7z]"), std::string::npos);

    // A small buffer gets what fits, terminated.
    char small[3];
    EXPECT_EQ(CryptProc(store, CryptPluginKind::FileSystem, "FTP", kCryptLoadPassword, "a", small, sizeof small), 0);
    EXPECT_STREQ(small, "12");

    f.file->failWrites = true;
    buffer = "pw";
    EXPECT_EQ(call(CryptPluginKind::FileSystem, kCryptSavePassword, "d", buffer), 4);
    // Deleting an absent entry needs no write and so succeeds; deleting "a" has to write and
    // reports the failure.
    EXPECT_EQ(call(CryptPluginKind::Packer, kCryptDeletePassword, "x.zip", buffer), 0) << "nothing to delete";
    EXPECT_EQ(call(CryptPluginKind::FileSystem, kCryptDeletePassword, "a", buffer), 4);
}

TEST(PasswordStoreTest, ReadOnlyAndMissingStoresRefuse)
{
    Fixture f(ReadFixture("pwd-mode0.ini"), false);
    EXPECT_TRUE(f.store->ReadOnly());
    char buffer[16] = "pw";
    EXPECT_EQ(CryptProc(f.store.get(), CryptPluginKind::FileSystem, "FTP", kCryptSavePassword, "x", buffer, 16), 4);
    EXPECT_EQ(CryptProc(f.store.get(), CryptPluginKind::Packer, "", kCryptSavePassword, "x.zip", buffer, 16), 19);
    // The store refuses before it asks, as a password typed for a save that cannot happen would be
    // wasted.
    EXPECT_EQ(f.ui->asked, 0) << "no prompt";
    EXPECT_FALSE(f.store->DeletePassword("wfx", "FTP", "server1"));

    EXPECT_EQ(CryptProc(nullptr, CryptPluginKind::FileSystem, "FTP", kCryptLoadPassword, "x", buffer, 16), 6);
    EXPECT_EQ(CryptProc(nullptr, CryptPluginKind::Packer, "", kCryptSavePassword, "x.zip", buffer, 16), 16);
    EXPECT_EQ(CryptFlags(nullptr), 0);
}

TEST(PasswordStoreTest, KeyTransformFailureReturnsTheFailureCodeToThePlugin)
{
    Fixture f;
    f.ui->costs = {kArgon2d, 64, 1, 0}; // parallelism 0: Argon2 refuses
    char buffer[16] = "pw";
    EXPECT_EQ(CryptProc(f.store.get(), CryptPluginKind::FileSystem, "FTP", kCryptSavePassword, "x", buffer, 16), 6);
    EXPECT_EQ(f.file->writes, 0);
    EXPECT_FALSE(f.store->HasMasterKey());
}

TEST(PasswordStoreTest, CreationFailureLeavesNoStore)
{
    struct Unreadable : FakeFile
    {
        bool Read(const std::string&, std::string&) override { throw rtl::EReadError("unreadable"); }
    };
    // The read error has to stay inside this call: the global pointer stays null, and the callback
    // accepts null as a store.
    CreatePasswordStore("pwd.ini", std::make_unique<Unreadable>(), std::make_unique<FakeUi>());
    EXPECT_EQ(PasswordStore, nullptr);
}

TEST(PasswordStoreTest, AMasterKeyTooShortToHoldItsModeOpensWithNoPassword)
{
    for (const char* key : {"", "!", "x"})
    {
        SCOPED_TRACE(key);
        Fixture f(std::string("[General]\r\nMasterKey=") + key + "\r\n[wfx_FTP]\r\nserver1=abc\r\n");
        f.ui->answers = {"master"};
        std::string password;
        EXPECT_EQ(f.store->LoadPassword("wfx", "FTP", "server1", password), csrFailed);
        // An empty key is turned down without a prompt; one character is enough to ask, and the
        // answer is then reported as wrong.
        EXPECT_EQ(f.ui->asked, *key ? 1 : 0);
        if (*key)
        {
            ASSERT_FALSE(f.ui->errors.empty());
            EXPECT_EQ(f.ui->errors.front(), "Wrong password!\rPlease try again!");
        }
    }
}

TEST(PasswordStoreTest, ValuesSavedDuringAnUpgradeTakeTheNewMode)
{
    Fixture f(ReadFixture("pwd-mode0.ini"));
    f.ui->answers = {"master"};
    std::atomic<bool> upgraded{false};
    std::atomic<int> saved{0};
    std::thread saver;
    // The master password is known by now: the saver asks nothing, and its values are being made while
    // the conversion runs.
    f.ui->onUpgrade = [&]
    {
        saver = std::thread(
            [&]
            {
                // Saves go on through the conversion and two more after it.
                int after = 0;
                for (int i = 0; after < 2; ++i)
                {
                    // Read before the save, so the two counted at the end surely began after the
                    // upgrade was over.
                    const bool done = upgraded;
                    EXPECT_EQ(f.store->SavePassword("wfx", "FTP", "saved" + std::to_string(i), "pw"), csrSuccess);
                    saved = i + 1;
                    after += done ? 1 : 0;
                }
            });
        // Holds the upgrade until one value has been saved, so at least one lands in the file
        // before the conversion goes on. If the store kept saves waiting during the prompt, this
        // loop would never end.
        while (saved == 0)
            std::this_thread::yield();
    };
    std::string password;
    EXPECT_EQ(f.store->LoadPassword("wfx", "FTP", "server1", password), csrSuccess);
    upgraded = true;
    // Joined before any ASSERT and before the file is read: the saver still writes until then, and
    // destroying a std::thread that was not joined ends the program.
    saver.join();
    ASSERT_EQ(f.store->Mode(), 2);
    for (int i = 0; i < saved; ++i)
    {
        std::string plain;
        EXPECT_TRUE(DecryptText(2, kQuickCosts, "master", IniValue(f.file->bytes, "saved" + std::to_string(i)), plain))
            << i;
    }
}

TEST(PasswordStoreTest, ThreadsShareTheStore)
{
    Fixture f;
    // Creates the key on this thread, so the workers start with it in place.
    ASSERT_TRUE(f.store->CheckMasterPassword());
    std::vector<std::thread> threads;
    // t is captured by value because the loop changes it while threads start. Each entry has its
    // own name and stores that name as its password, so a lost or mixed-up save shows.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 3; ++i)
                {
                    const std::string name = std::to_string(t) + "-" + std::to_string(i);
                    EXPECT_EQ(f.store->SavePassword("wfx", "FTP", name, name), csrSuccess);
                }
            });
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 3; ++i)
        {
            const std::string name = std::to_string(t) + "-" + std::to_string(i);
            std::string password;
            ASSERT_EQ(f.store->LoadPassword("wfx", "FTP", name, password), csrSuccess);
            EXPECT_EQ(password.c_str(), name);
        }
}

} // namespace
} // namespace digests
