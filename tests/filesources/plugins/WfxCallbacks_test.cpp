// What file-system plug-ins call back: the buffers they get answers in, the request dialogs, the log
// lines by message type, the password store and where progress goes.
#include "../OperationTestSupport.h"
#include "digests/FakePasswordStore.h"
#include "filesources/OperationServices.h"
#include "filesources/plugins/PluginDialogs.h"
#include "filesources/plugins/WfxCallbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace filesources
{
namespace
{

TEST(WfxBuffers, AnswersFitTheBufferWithTheirNul)
{
    // The array is larger than any size passed with it and filled with '#', so a write past MaxLen
    // shows up as a lost '#'.
    char ansi[8];
    std::fill(std::begin(ansi), std::end(ansi), '#');
    // Size 4 holds "abc" and the NUL at index 3. The result counts the copied characters without
    // the NUL, hence 3.
    EXPECT_EQ(CopyToWfxBuffer("abcdef", ansi, 4), 3);
    EXPECT_EQ(std::string(ansi), "abc");
    EXPECT_EQ(ansi[4], '#') << "MaxLen characters in all, the NUL among them";
    // The size is signed, so a negative one must be caught as well as zero. Not even a NUL may be
    // written then.
    for (const int32_t size : {0, -3})
    {
        std::fill(std::begin(ansi), std::end(ansi), '#');
        EXPECT_EQ(CopyToWfxBuffer("abc", ansi, size), 0);
        EXPECT_EQ(ansi[0], '#') << "a buffer of " << size << " gets nothing";
    }
    // The cast gives the null pointer a character type, which a bare nullptr lacks.
    EXPECT_EQ(CopyToWfxBuffer("abc", static_cast<char*>(nullptr), 5), 0);

    char16_t wide[8];
    std::fill(std::begin(wide), std::end(wide), u'#');
    // The four bytes after "a" are one character in UTF-8 but two units in UTF-16. Size 3 leaves
    // two units beside the NUL, enough for "a" and half the pair, so only "a" is copied and the
    // NUL sits at index 1.
    EXPECT_EQ(CopyToWfxBuffer("a\xF0\x9F\x98\x80", wide, 3), 1) << "half a surrogate pair is left out";
    EXPECT_EQ(std::u16string(wide), u"a");
    EXPECT_EQ(wide[2], u'#');
    // With one more unit the whole pair fits: one unit for "a", two for the pair, then the NUL.
    // The result 3 counts units, not characters.
    EXPECT_EQ(CopyToWfxBuffer("a\xF0\x9F\x98\x80", wide, 4), 3);
    EXPECT_EQ(std::u16string(wide), u"a\U0001F600");

    // There is no NUL in this array, so only the length passed along keeps the read inside it.
    const char16_t unterminated[3] = {u'x', u'y', u'z'};
    EXPECT_EQ(WfxText(unterminated, 3), "xyz") << "read within MaxLen";
    EXPECT_EQ(WfxText(static_cast<const char*>(nullptr)), "");
}

// What the fake boxes were last asked. Both kinds of box write caption and prompt, so the tests
// reset the record before a call whose counters they check.
struct BoxRecord
{
    int inputs = 0;
    int boxes = 0;
    std::string caption, prompt, initial;
    bool masked = false;
    unsigned flags = 0;
};

class WfxRequestTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TPluginBoxServices services;
        // The value goes in and out: the preset text is recorded first, then overwritten with the
        // answer.
        services.inputQuery =
            [this](const std::string& caption, const std::string& prompt, bool masked, std::string& value)
        {
            ++record.inputs;
            record.caption = caption;
            record.prompt = prompt;
            record.masked = masked;
            record.initial = value;
            // The answer is written even when accept is false, so a cancelled request proves that
            // the callback goes by the result and not by the changed text.
            value = answer;
            return accept;
        };
        services.messageBox = [this](const std::string& text, const std::string& caption, unsigned flags)
        {
            ++record.boxes;
            record.prompt = text;
            record.caption = caption;
            record.flags = flags;
            return pressed;
        };
        // Answers without touching the record, so a request that ended up here would show as
        // neither an input nor a box.
        services.choiceBox = [](const std::string&, const std::string&, const std::vector<std::string>&, int, int)
        { return -1; };
        SetPluginBoxServices(std::move(services));
    }
    // The installed lambdas hold this, so they have to go before the fixture does.
    void TearDown() override { SetPluginBoxServices({}); }

    BoxRecord record;
    std::string answer = "entered";
    bool accept = true;
    // The button the fake message box reports. Which value counts as consent depends on the
    // request type, as the table in the message test shows.
    int pressed = 1;
};

TEST_F(WfxRequestTest, EachTypeItsPromptAndTheAnswerFitsTheBuffer)
{
    // Only types 2 and 5 hide what is typed. Type 0 has no prompt of its own and passes an empty
    // one.
    const struct
    {
        int32_t type;
        const char* prompt;
        bool masked;
    } cases[] = {
        {0, "", false},
        {1, "User name:", false},
        {2, "Password:", true},
        {3, "Account:", false},
        {4, "User name (Firewall):", false},
        {5, "Password (Firewall):", true},
        {6, "Target path:", false},
        {7, "URL:", false},
    };
    for (const auto& c : cases)
    {
        record = {};
        char16_t buffer[8] = u"preset";
        // Index 7 lies just past the MaxLen of 7 given below and must keep its '#'.
        buffer[7] = u'#';
        answer = "entered-and-more";
        // With a null title and text the callback supplies both itself: the caption "Ravlen" and
        // the prompt for the type.
        EXPECT_EQ(WfxRequestCallbackW(0, c.type, nullptr, nullptr, buffer, 7), 1) << c.type;
        EXPECT_EQ(record.inputs, 1) << c.type;
        EXPECT_EQ(record.caption, "Ravlen") << c.type;
        EXPECT_EQ(record.prompt, c.prompt) << c.type;
        EXPECT_EQ(record.masked, c.masked) << c.type;
        EXPECT_EQ(record.initial, "preset") << c.type;
        // The sixteen characters of the answer are cut to six, and the call still reports 1.
        EXPECT_EQ(std::u16string(buffer), u"entere") << "MaxLen - 1 characters and the NUL";
        EXPECT_EQ(buffer[7], u'#') << c.type;
    }

    // The plug-in's own title and text stand as they are; the ANSI form answers in its code page.
    record = {};
    char title[] = "Server", text[] = "Your key:", value[16] = "";
    answer = "k";
    // Type 2 would ask "Password:", but the text given here replaces it.
    EXPECT_EQ(WfxRequestCallback(0, 2, title, text, value, 16), 1);
    EXPECT_EQ(record.caption, "Server");
    EXPECT_EQ(record.prompt, "Your key:");
    EXPECT_STREQ(value, "k");

    accept = false;
    // This leaves no NUL in the array, so reading the preset text must stop at the MaxLen of 16.
    std::fill(std::begin(value), std::end(value), '#');
    EXPECT_EQ(WfxRequestCallback(0, 1, nullptr, nullptr, value, 16), 0);
    EXPECT_EQ(value[0], '#') << "a cancelled query leaves the buffer";
}

TEST_F(WfxRequestTest, MessageTypesShowBoxesAndOthersNothing)
{
    // Types 8 and 10 give 1 for button 1 and 0 for button 2. Type 9 gives 1 for button 6 and 0 for
    // button 7. The flags passed to the box are 0, 4 and 1 for the types 8, 9 and 10.
    const struct
    {
        int32_t type;
        unsigned flags;
        int pressed;
        int32_t result;
    } cases[] = {
        {8, 0, 1, 1}, {8, 0, 2, 0}, {9, 4, 6, 1}, {9, 4, 7, 0}, {10, 1, 1, 1}, {10, 1, 2, 0},
    };
    for (const auto& c : cases)
    {
        record = {};
        pressed = c.pressed;
        // No answer text comes back from these types, so a null buffer of length 0 is enough.
        char16_t text[] = u"Go on?";
        EXPECT_EQ(WfxRequestCallbackW(0, c.type, nullptr, text, nullptr, 0), c.result) << c.type;
        EXPECT_EQ(record.boxes, 1);
        EXPECT_EQ(record.flags, c.flags) << c.type;
        EXPECT_EQ(record.prompt, "Go on?");
        EXPECT_EQ(record.caption, "Ravlen");
    }
    // Both neighbours of the known range 0 to 10, and one far outside it.
    for (const int32_t type : {-1, 11, 1000})
    {
        record = {};
        EXPECT_EQ(WfxRequestCallbackW(0, type, nullptr, nullptr, nullptr, 0), 0) << type;
        EXPECT_EQ(record.inputs + record.boxes, 0) << type;
    }
}

// One call of the log sink, without its thread argument.
struct LogLine
{
    std::string text;
    TLogMessageType type;
    bool force;
    bool toFile;
};

class WfxLogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The options belong to the whole process and the table test overwrites them, so they are
        // kept here for TearDown.
        saved = OperationSettings().LogOptions;
        SetOperationLogSink(
            [this](rtl::TThread*, const std::string& text, TLogMessageType type, bool force, bool toFile) {
                lines.push_back({text, type, force, toFile});
            });
        // The entry has no callback data. Logging needs just the number and the root name behind
        // it.
        pluginNr = WfxOperationList().Add("logroot", nullptr);
    }
    void TearDown() override
    {
        // The sink appends to a member of this fixture, so it must not stay installed after the
        // test.
        SetOperationLogSink({});
        OperationSettings().LogOptions = saved;
    }

    uint32_t saved = 0;
    std::vector<LogLine> lines;
    int32_t pluginNr = -1;
};

TEST_F(WfxLogTest, EachMessageTypeItsPrefixAndLogOptions)
{
    // A line goes to the file only if kLogPlugins is set along with the bit for its kind,
    // kLogInformation or, for type 6, kLogErrors. Rows 3 and 4 have one of the two and stay out.
    // Force is set for type 1 alone. The unknown type 42 is logged as information with an empty
    // place where the number would be.
    const struct
    {
        int32_t type;
        uint32_t options;
        const char* text;
        TLogMessageType kind;
        bool force;
        bool toFile;
    } cases[] = {
        {1, kLogPlugins | kLogInformation, "Info: [1], CONNECT \\srv", TLogMessageType::Information, true, true},
        {2, kLogPlugins | kLogInformation, "Info: [2], DISCONNECT \\srv", TLogMessageType::Information, false, true},
        {3, kLogPlugins, "Info: [3], CONNECT \\srv", TLogMessageType::Information, false, false},
        {4, kLogInformation, "Info: [4], CONNECT \\srv", TLogMessageType::Information, false, false},
        {5, kLogPlugins | kLogInformation, "Info: [5], CONNECT \\srv", TLogMessageType::Information, false, true},
        {7, kLogPlugins | kLogInformation, "Info: [7], CONNECT \\srv", TLogMessageType::Information, false, true},
        {6, kLogPlugins | kLogInformation, "Error: [6], CONNECT \\srv", TLogMessageType::Error, false, false},
        {6, kLogPlugins | kLogErrors, "Error: [6], CONNECT \\srv", TLogMessageType::Error, false, true},
        {42, kLogPlugins | kLogInformation, "Info: , CONNECT \\srv", TLogMessageType::Information, false, true},
    };
    for (const auto& c : cases)
    {
        lines.clear();
        OperationSettings().LogOptions = c.options;
        std::u16string message = c.type == 2 ? u"DISCONNECT \\srv" : u"CONNECT \\srv";
        WfxLogCallbackW(pluginNr, c.type, message.data());
        // Stops here on a wrong count, because the checks below read lines[0].
        ASSERT_EQ(lines.size(), 1u) << c.type;
        EXPECT_EQ(lines[0].text, c.text);
        EXPECT_EQ(lines[0].type, c.kind) << c.text;
        EXPECT_EQ(lines[0].force, c.force) << c.text;
        EXPECT_EQ(lines[0].toFile, c.toFile) << c.text;
    }
}

TEST_F(WfxLogTest, ConnectAndDisconnectCountTheOpenConnections)
{
    // The connection name is what follows the first blank, so the second blank stays part of it.
    // It is counted under the root name, a colon and a blank: "logroot: \server one".
    char connect[] = "CONNECT \\server one";
    char bare[] = "alone";
    char disconnect[] = "DISCONNECT \\server one";
    WfxLogCallback(pluginNr, 1, connect);
    // The same name again raises its count to 2 instead of being dropped as a duplicate, so it
    // takes two disconnects to reach 0.
    WfxLogCallback(pluginNr, 1, connect);
    WfxLogCallback(pluginNr, 1, bare);
    EXPECT_EQ(WfxOpenConnectionCount("logroot: \\server one"), 2);
    EXPECT_EQ(WfxOpenConnectionCount("logroot: alone"), 1) << "no blank: the whole text";
    WfxLogCallback(pluginNr, 2, disconnect);
    EXPECT_EQ(WfxOpenConnectionCount("logroot: \\server one"), 1);
    WfxLogCallback(pluginNr, 2, disconnect);
    EXPECT_EQ(WfxOpenConnectionCount("logroot: \\server one"), 0);
    // A number without an entry registers nothing.
    WfxLogCallback(WfxOperationList().Count() + 5, 1, connect);
    // An empty text must not register a connection with an empty name, which would be counted as
    // "logroot: ".
    char empty[] = "";
    WfxLogCallback(pluginNr, 1, empty);
    EXPECT_EQ(WfxOpenConnectionCount("logroot: \\server one"), 0);
    EXPECT_EQ(WfxOpenConnectionCount("logroot: "), 0);
}

TEST(WfxCrypt, PasswordsGoThroughTheStoreUnderTheRootName)
{
    // Only the store moves into the global below. The fixture keeps the fake dialogs and the file,
    // which the checks read through saved.
    digeststest::Fixture saved;
    digests::PasswordStore = std::move(saved.store);
    const int32_t nr = WfxOperationList().Add("cryptroot", nullptr);
    char16_t connection[] = u"server";
    char16_t password[] = u"0123456789";
    // The length 11 is the ten characters of the password and the NUL.
    EXPECT_EQ(WfxCryptCallbackW(nr, 0, wfx::kCryptSavePassword, connection, password, 11), wfx::kFileOk);
    EXPECT_EQ(saved.ui->created, 1) << "the first save makes the master key";
    // The section name in the file is "wfx_" and the root name.
    EXPECT_NE(saved.file->bytes.find("[wfx_cryptroot]"), std::string::npos);

    char16_t loaded[8];
    std::fill(std::begin(loaded), std::end(loaded), u'#');
    // Size 5 takes four characters and the NUL at index 4. The shortened password still counts as
    // kFileOk.
    EXPECT_EQ(WfxCryptCallbackW(nr, 0, wfx::kCryptLoadPassword, connection, loaded, 5), wfx::kFileOk);
    EXPECT_EQ(std::u16string(loaded), u"0123") << "MaxLen - 1 characters and the NUL";
    EXPECT_EQ(loaded[5], u'#');

    char ansiConnection[] = "server";
    char copyTo[32] = "copied";
    // For copy and move the last buffer holds the target's name, not a password. The ANSI form
    // finds the entry that the wide form saved.
    EXPECT_EQ(WfxCryptCallback(nr, 0, wfx::kCryptCopyPassword, ansiConnection, copyTo, 32), wfx::kFileOk);
    char moveTo[32] = "moved";
    char copied[] = "copied";
    EXPECT_EQ(WfxCryptCallback(nr, 0, wfx::kCryptMovePassword, copied, moveTo, 32), wfx::kFileOk);
    char buffer[32] = "";
    EXPECT_EQ(WfxCryptCallback(nr, 0, wfx::kCryptLoadPassword, copied, buffer, 32), wfx::kFileReadError)
        << "moved away";
    char moved[] = "moved";
    EXPECT_EQ(WfxCryptCallback(nr, 0, wfx::kCryptLoadPassword, moved, buffer, 32), wfx::kFileOk);
    // The full ten characters came through both the copy and the move.
    EXPECT_STREQ(buffer, "0123456789");
    // Deleting needs no password buffer, so null and 0 are accepted.
    EXPECT_EQ(WfxCryptCallback(nr, 0, wfx::kCryptDeletePassword, moved, nullptr, 0), wfx::kFileOk);
    EXPECT_EQ(WfxCryptCallback(nr, 0, wfx::kCryptLoadPassword, moved, buffer, 32), wfx::kFileReadError);
    EXPECT_EQ(WfxCryptCallback(nr, 0, 99, moved, buffer, 32), wfx::kFileOk) << "an unknown mode does nothing";
    EXPECT_EQ(WfxCryptCallback(WfxOperationList().Count() + 3, 0, wfx::kCryptLoadPassword, ansiConnection, buffer, 32),
              wfx::kFileNotSupported)
        << "a number no source registered";

    // A new run: the key is stored, its password not entered yet. Mode 3 does not ask.
    digeststest::Fixture later(saved.file->bytes);
    digests::PasswordStore = std::move(later.store);
    EXPECT_EQ(WfxCryptCallbackW(nr, 0, wfx::kCryptLoadPasswordNoUi, connection, loaded, 8), wfx::kFileNotFound);
    EXPECT_EQ(later.ui->asked, 0);
    later.ui->answers = {"wrong"};
    EXPECT_EQ(WfxCryptCallbackW(nr, 0, wfx::kCryptLoadPassword, connection, loaded, 8), wfx::kFileNotSupported)
        << "a wrong master password";
    // The global would otherwise carry this store into later tests.
    digests::PasswordStore.reset();
}

int32_t Answer(TFileSourceOperation& operation, const std::string* source, const std::string*, int32_t percent)
{
    // The cast is unchecked, so this function may only be registered together with a
    // TProbeOperation.
    auto& probe = static_cast<operationstest::TProbeOperation&>(operation);
    // Progress is set before the answer is chosen, so an aborted call moves it too. Percent 40
    // becomes 0.4.
    probe.SetProgress(percent / 100.0);
    return source && *source == "abort" ? 1 : 0;
}

TEST(WfxProgress, TheThreadsOperationFirstThenTheNumbersEntry)
{
    operationstest::TProbeOperation onThread, registered;
    auto data = std::make_shared<TWfxCallbackData>(nullptr);
    const int32_t nr = WfxOperationList().Add("progressroot", data);
    char16_t name[] = u"file", abort[] = u"abort";

    // Neither the thread nor the entry has an operation yet, and the answer 0 lets the transfer go
    // on.
    EXPECT_EQ(WfxProgressCallbackW(nr, name, nullptr, 10), 0) << "nobody to tell";
    data->SetProgress({&registered, &Answer});
    EXPECT_EQ(WfxProgressCallbackW(nr, name, nullptr, 30), 0);
    EXPECT_DOUBLE_EQ(registered.GetProgress(), 0.3);
    // The 1 from Answer reaches the plug-in unchanged.
    EXPECT_EQ(WfxProgressCallbackW(nr, abort, nullptr, 40), 1);

    SetWfxThreadProgress({&onThread, &Answer});
    EXPECT_EQ(WfxProgressCallbackW(nr, name, nullptr, 50), 0);
    EXPECT_DOUBLE_EQ(onThread.GetProgress(), 0.5);
    // Still the 0.4 of the aborted call: the thread's record took the 50 and the entry was not
    // told.
    EXPECT_DOUBLE_EQ(registered.GetProgress(), 0.4);
    // Another thread has no record: the number's entry answers.
    std::thread([&] { EXPECT_EQ(WfxProgressCallbackW(nr, name, nullptr, 70), 0); }).join();
    EXPECT_DOUBLE_EQ(registered.GetProgress(), 0.7);
    // The record points to a local operation, so it is cleared before that goes out of scope.
    SetWfxThreadProgress({});

    // Only the registered operation clears the entry.
    data->ClearProgress(onThread);
    EXPECT_EQ(data->Progress().operation, &registered);
    data->ClearProgress(registered);
    EXPECT_EQ(data->Progress().operation, nullptr);

    // The old data is still held here, so the two objects have different addresses and ClearIf can
    // tell them apart.
    auto newer = std::make_shared<TWfxCallbackData>(nullptr);
    WfxOperationList().Replace(nr, newer);
    WfxOperationList().ClearIf(nr, data.get());
    EXPECT_EQ(WfxOperationList().Get(nr), newer) << "an older owner clears nothing";
    WfxOperationList().ClearIf(nr, newer.get());
    EXPECT_EQ(WfxOperationList().Get(nr), nullptr);
    EXPECT_EQ(WfxOperationList().RootName(nr), "progressroot") << "the name keeps its number";
    // The root name is found whatever its case, even after its entry was cleared.
    EXPECT_EQ(WfxOperationList().IndexOf("PROGRESSROOT"), nr);
}

} // namespace
} // namespace filesources
