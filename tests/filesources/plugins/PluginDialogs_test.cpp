/*
 * Replaces the program's side of the plug-in boxes and dialogs with lambdas that record what they
 * are asked and answer at once, so no window opens. A call goes from the plug-in function to the
 * installed service, and the answer comes back as that function's return value. For dialogs the
 * service runs inside the DialogBoxFrom call and uses the dialog's handle while the dialog exists.
 * The installed services are shared by the whole process, and the lambdas refer to a fixture or to
 * locals, so they have to be replaced by empty ones before those objects go.
 */
#include "UniqueTempName.h"
#include "filesources/plugins/DialogBox.h"
#include "filesources/plugins/PluginDialogs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace filesources
{
namespace
{

// Plays the user: answers every box as told and remembers what it was asked.
class PluginBoxes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TPluginBoxServices services;
        services.inputQuery =
            [this](const std::string& caption, const std::string& prompt, bool masked, std::string& value)
        {
            // Joining both strings lets one comparison check the texts and that they were not
            // swapped; two empty ones give "|".
            asked = caption + "|" + prompt;
            askedMasked = masked;
            // On entry the value holds the text read from the plug-in's buffer, so it is saved
            // before the typed text replaces it.
            initial = value;
            if (!confirm)
                return false;
            value = typed;
            return true;
        };
        services.messageBox = [this](const std::string& text, const std::string& caption, unsigned flags)
        {
            asked = caption + "|" + text;
            askedFlags = flags;
            // Differs from the 0 given when no service is installed, so a test can tell that the
            // box's own answer came through.
            return 6;
        };
        services.choiceBox = [this](const std::string& text, const std::string& caption,
                                    const std::vector<std::string>& buttons, int buttonDefault, int buttonEscape)
        {
            asked = caption + "|" + text;
            captions = buttons;
            defaultAndEscape = {buttonDefault, buttonEscape};
            // Answering with the last button makes the result show how many captions were read:
            // three give 2, none gives -1.
            return static_cast<int>(buttons.size()) - 1;
        };
        SetPluginBoxServices(std::move(services));
    }
    void TearDown() override { SetPluginBoxServices({}); }

    bool confirm = true;
    std::string typed;
    std::string asked;
    std::string initial;
    bool askedMasked = false;
    unsigned askedFlags = 0;
    std::vector<std::string> captions;
    std::pair<int, int> defaultAndEscape;
};

TEST_F(PluginBoxes, InputBoxCopiesAtMostSizeMinusOneBytesBetweenCharacters)
{
    // "Grüße": G r ü(2) ß(2) e, seven bytes.
    typed = "Gr\xC3\xBC\xC3\x9F"
            "e";
    struct Case
    {
        int32_t size;
        const char* copied; // null: nothing written
    };
    // One byte is kept for the NUL and no character is split. Size 7 leaves six bytes, just enough
    // for both umlaut letters; size 6 leaves five, which would cut the ß, so four are copied; size
    // 4 leaves three, which would cut the ü, so only "Gr" stays. The literals are broken before
    // "e" because it would otherwise be read as another hex digit of \x9F.
    const Case cases[] = {
        {32, "Gr\xC3\xBC\xC3\x9F"
             "e"},
        {8, "Gr\xC3\xBC\xC3\x9F"
            "e"},
        {7, "Gr\xC3\xBC\xC3\x9F"},
        {6, "Gr\xC3\xBC"},
        {5, "Gr\xC3\xBC"},
        {4, "Gr"},
        {1, ""},
        {0, nullptr},
        {-5, nullptr},
    };
    for (const Case& test : cases)
    {
        // Larger than the sizes passed and filled with '#', so a write past the stated size shows.
        char buffer[40];
        std::memset(buffer, '#', sizeof(buffer));
        buffer[0] = 'o';
        buffer[1] = 'k';
        buffer[2] = '\0';
        EXPECT_EQ(PluginInputBox("Login", "Name:", 0, buffer, test.size), -1) << test.size;
        EXPECT_EQ(asked, "Login|Name:");
        // A negative size counts as no room at all, like 0.
        const size_t room = static_cast<size_t>(std::max(test.size, 0));
        if (test.copied == nullptr)
        {
            EXPECT_EQ(initial, "") << test.size;
            EXPECT_EQ(std::string(buffer), "ok") << test.size;
        }
        else
        {
            // The initial text is also read only within the stated size: size 1 gives "o", size 4
            // gives "ok".
            EXPECT_EQ(initial, std::string("ok").substr(0, room)) << test.size;
            EXPECT_EQ(std::string(buffer), test.copied) << test.size;
        }
        // The test itself wrote the first three bytes ("ok" and its NUL), so the untouched part
        // starts at 3 for size 1, but at 7 for size 7.
        const size_t written = std::max<size_t>(room, 3);
        EXPECT_EQ(std::string(buffer + written, sizeof(buffer) - written), std::string(sizeof(buffer) - written, '#'))
            << test.size;
    }
}

TEST_F(PluginBoxes, InputBoxReadsTheInitialTextWithinTheBufferAndKeepsItOnCancel)
{
    char buffer[4] = {'a', 'b', 'c', 'd'}; // no NUL at all
    confirm = false;
    EXPECT_EQ(PluginInputBox(nullptr, nullptr, 1, buffer, 4), 0);
    EXPECT_EQ(initial, "abcd");
    EXPECT_EQ(asked, "|");
    EXPECT_TRUE(askedMasked);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    confirm = true;
    typed = "x";
    // Without a buffer the box still counts as confirmed; the typed text has nowhere to go.
    EXPECT_EQ(PluginInputBox("c", "p", 0, nullptr, 16), -1);
}

TEST_F(PluginBoxes, ChoiceBoxStopsAtTheEmptyEntryOrAtSixtyFourCaptions)
{
    // The caption after the empty entry shows that reading ends there and does not merely skip it.
    const char* const three[] = {"&Yes", "&No", "&Later", "", "&Never"};
    EXPECT_EQ(PluginChoiceBox("Save?", "Demo", three, 1, 2), 2);
    EXPECT_EQ(captions, (std::vector<std::string>{"&Yes", "&No", "&Later"}));
    EXPECT_EQ(asked, "Demo|Save?");
    EXPECT_EQ(defaultAndEscape, std::make_pair(1, 2));

    // A null pointer ends the list just as an empty string does, so one caption is left and its
    // index is 0.
    const char* const nullEnded[] = {"&One", nullptr, "&Two"};
    EXPECT_EQ(PluginChoiceBox("t", "c", nullEnded, 0, 0), 0);
    EXPECT_EQ(captions.size(), 1u);

    // A list that never ends: seventy captions and no end mark, read no further than 64.
    std::vector<std::string> names;
    for (int i = 0; i < 70; ++i)
        names.push_back("B" + std::to_string(i));
    // The pointers are taken only after all names are in place, since a growing vector moves its
    // strings and would leave them dangling.
    std::vector<const char*> endless;
    for (const std::string& name : names)
        endless.push_back(name.c_str());
    EXPECT_EQ(PluginChoiceBox("t", "c", endless.data(), 0, 0), 63);
    ASSERT_EQ(captions.size(), kPluginChoiceBoxMaxButtons);
    EXPECT_EQ(captions.back(), "B63");

    // The box is still asked, with no captions: the 64 from the call before are replaced by an
    // empty list.
    EXPECT_EQ(PluginChoiceBox(nullptr, nullptr, nullptr, 0, 0), -1);
    EXPECT_TRUE(captions.empty());
}

TEST_F(PluginBoxes, MessageBoxPassesTextCaptionAndFlags)
{
    EXPECT_EQ(PluginMessageBox("Done", "Demo", 0x24), 6);
    EXPECT_EQ(asked, "Demo|Done");
    EXPECT_EQ(askedFlags, 0x24u);
    EXPECT_EQ(PluginMessageBox(nullptr, nullptr, 0), 6);
    EXPECT_EQ(asked, "|");
}

TEST(PluginBoxesUninstalled, AnswerAsClosedUnansweredAndLetNoExceptionOut)
{
    // This test has no fixture, so it clears the services itself before relying on their absence.
    SetPluginBoxServices({});
    EXPECT_FALSE(PluginBoxServicesInstalled());
    char buffer[8] = "kept";
    const char* const buttons[] = {"&A", ""};
    EXPECT_EQ(PluginInputBox("c", "p", 0, buffer, 8), 0);
    EXPECT_STREQ(buffer, "kept");
    EXPECT_EQ(PluginMessageBox("t", "c", 0), 0);
    EXPECT_EQ(PluginChoiceBox("t", "c", buttons, 0, 0), -1);

    // An exception must not pass into the plug-in that called, so a throwing service gives the
    // same answers as none: 0 for input and message, -1 for the choice, and an unchanged buffer.
    TPluginBoxServices throwing;
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not fit the service's type.
    throwing.inputQuery = [](const std::string&, const std::string&, bool, std::string&) -> bool
    { throw std::runtime_error("no window"); };
    throwing.messageBox = [](const std::string&, const std::string&, unsigned) -> int
    { throw std::runtime_error("no window"); };
    throwing.choiceBox = [](const std::string&, const std::string&, const std::vector<std::string>&, int, int) -> int
    { throw std::runtime_error("no window"); };
    SetPluginBoxServices(std::move(throwing));
    EXPECT_TRUE(PluginBoxServicesInstalled());
    EXPECT_EQ(PluginInputBox("c", "p", 0, buffer, 8), 0);
    EXPECT_STREQ(buffer, "kept");
    EXPECT_EQ(PluginMessageBox("t", "c", 0), 0);
    EXPECT_EQ(PluginChoiceBox("t", "c", buttons, 0, 0), -1);
    SetPluginBoxServices({});
}

TEST(PluginDialogFunctions, AnswerNothingForAHandleThatIsNoDialogAndShowNoBadForm)
{
    int shown = 0;
    TPluginDialogServices services;
    // Counts the dialogs that get as far as being shown; forms that cannot be read must fail
    // before this point.
    services.showModal = [&](TDialogBox&)
    {
        ++shown;
        return 1;
    };
    SetPluginDialogServices(services);
    EXPECT_EQ(DialogBoxFromFormText("object", 6, nullptr), 0);
    EXPECT_EQ(DialogBoxFromFormText(nullptr, 6, nullptr), 0);
    // The dialog itself is well formed; one control of a class that is not known is enough to
    // refuse the whole form.
    const char* unknownClass = "object D: TDialogBox\nobject x: TWindow\nend\nend";
    EXPECT_EQ(DialogBoxFromFormText(unknownClass, static_cast<uint32_t>(std::strlen(unknownClass)), nullptr), 0);
    EXPECT_EQ(DialogBoxFromResource("RVF1", 4, nullptr), 0);
    EXPECT_EQ(DialogBoxFromFormFile("no such form.lfm", nullptr), 0);
    // The same kind of text is accepted with flag 0, but flag 1 asks for the binary stream, so
    // these 24 bytes are refused.
    EXPECT_EQ(DialogBoxFromFormTextEx("object D: TDialogBox\nend", 24, nullptr, 1, 0, 0), 0);
    EXPECT_EQ(shown, 0);
    // No dialog is open, so 1 names none: the calls answer -1, or 0 where a new control's handle
    // is expected.
    EXPECT_EQ(DialogBoxSendMessage(1, "btnOK", 1, 0, 0), -1);
    EXPECT_EQ(DialogBoxSetProperty(1, "btnOK", "Caption", "x", 1), -1);
    char buffer[4] = "abc";
    EXPECT_EQ(DialogBoxGetProperty(1, "btnOK", "Caption", buffer, 1, 4), -1);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(DialogBoxCreateControl(1, "", "btnNew", "TButton", 0), 0u);
    SetPluginDialogServices({});
}

// An array, not a pointer, so that sizeof minus 1 is the text's length without its NUL.
constexpr char kDialogForm[] = "object D: TDialogBox\n"
                               "  object btnOK: TButton\n"
                               "    ModalResult = mrOk\n"
                               "  end\n"
                               "end\n";

// Plays the user of a shown dialog: reads it through the plug-in's functions, then closes it with
// the modal result asked for.
class PluginDialogShowing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TPluginDialogServices services;
        // Message 3 with an empty control name reads the user data given at the start, and message
        // 1 sets the modal result that is returned here. The answer of the message to btnOK
        // matters only in not being -1, which shows that the control was found.
        services.showModal = [this](TDialogBox& dialog)
        {
            handle = dialog.Handle();
            dialogData = DialogBoxSendMessage(handle, "", 3, 0, 0);
            buttons = DialogBoxSendMessage(handle, "btnOK", 6, 0, 0) != -1;
            DialogBoxSendMessage(handle, "", 1, closeWith, 0);
            return dialog.ModalResult();
        };
        SetPluginDialogServices(services);
    }
    void TearDown() override { SetPluginDialogServices({}); }

    TDialogHandle handle = 0;
    intptr_t dialogData = 0;
    bool buttons = false;
    intptr_t closeWith = 1;
};

TEST_F(PluginDialogShowing, AnswerMinusOneForOkOnlyAndForgetTheHandleAfterwards)
{
    EXPECT_EQ(DialogBoxFromFormText(kDialogForm, sizeof kDialogForm - 1, nullptr), -1);
    EXPECT_TRUE(buttons);
    // The handle was saved while the dialog was shown; once the call has returned it must name
    // nothing.
    EXPECT_EQ(DialogBoxSendMessage(handle, "", 3, 0, 0), -1);
    EXPECT_EQ(DialogBoxCreateControl(handle, "", "btnNew", "TButton", 0), 0u);
    // Any other modal result than 1 would do: the caller then gets 0, the same as for a form that
    // could not be shown.
    closeWith = 2;
    EXPECT_EQ(DialogBoxFromFormText(kDialogForm, sizeof kDialogForm - 1, nullptr), 0);
}

TEST_F(PluginDialogShowing, ExtendedFormReadsTextStreamOrFileAndKeepsTheUserData)
{
    const TFormReadResult form = ReadFormText(kDialogForm);
    ASSERT_TRUE(form.form);
    // The binary form of the same dialog, accepted both by the extended function with flag 1 and
    // by the resource function.
    const std::string stream = WriteFormStream(*form.form);
    EXPECT_EQ(DialogBoxFromFormTextEx(stream.data(), static_cast<uint32_t>(stream.size()), nullptr, 1, 1234, 0), -1);
    EXPECT_EQ(dialogData, 1234);
    EXPECT_EQ(DialogBoxFromResource(stream.data(), static_cast<uint32_t>(stream.size()), nullptr), -1);
    EXPECT_EQ(DialogBoxFromFormTextEx(kDialogForm, sizeof kDialogForm - 1, nullptr, 0, 99, 0), -1);
    EXPECT_EQ(dialogData, 99);

    const std::string fileName = ::testing::TempDir() + testing_support::UniqueTempName("form") + ".lfm";
    {
        // The inner scope closes the file, so its text is on disk before the form is read from it.
        std::ofstream file(fileName, std::ios::binary);
        file << kDialogForm;
    }
    dialogData = 0;
    // With 2 the first argument is a file name and a size of 0 is enough. The file holds text
    // although 1 is set as well, so the content decides how it is read.
    EXPECT_EQ(DialogBoxFromFormTextEx(fileName.c_str(), 0, nullptr, 2 | 1, 5, 0), -1);
    EXPECT_EQ(dialogData, 5);
    EXPECT_EQ(DialogBoxFromFormFile(fileName.c_str(), nullptr), -1);
    std::remove(fileName.c_str());
}

} // namespace
} // namespace filesources
