#include "filesources/plugins/PluginDialogs.h"

#include <gtest/gtest.h>

#include <cstring>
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
            asked = caption + "|" + prompt;
            askedMasked = masked;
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
            return 6;
        };
        services.choiceBox = [this](const std::string& text, const std::string& caption,
                                    const std::vector<std::string>& buttons, int buttonDefault, int buttonEscape)
        {
            asked = caption + "|" + text;
            captions = buttons;
            defaultAndEscape = {buttonDefault, buttonEscape};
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
        char buffer[40];
        std::memset(buffer, '#', sizeof(buffer));
        buffer[0] = 'o';
        buffer[1] = 'k';
        buffer[2] = '\0';
        EXPECT_EQ(PluginInputBox("Login", "Name:", 0, buffer, test.size), -1) << test.size;
        EXPECT_EQ(asked, "Login|Name:");
        const size_t room = static_cast<size_t>(std::max(test.size, 0));
        if (test.copied == nullptr)
        {
            EXPECT_EQ(initial, "") << test.size;
            EXPECT_EQ(std::string(buffer), "ok") << test.size;
        }
        else
        {
            EXPECT_EQ(initial, std::string("ok").substr(0, room)) << test.size;
            EXPECT_EQ(std::string(buffer), test.copied) << test.size;
        }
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
    EXPECT_EQ(PluginInputBox("c", "p", 0, nullptr, 16), -1);
}

TEST_F(PluginBoxes, ChoiceBoxStopsAtTheEmptyEntryOrAtSixtyFourCaptions)
{
    const char* const three[] = {"&Yes", "&No", "&Later", "", "&Never"};
    EXPECT_EQ(PluginChoiceBox("Save?", "Demo", three, 1, 2), 2);
    EXPECT_EQ(captions, (std::vector<std::string>{"&Yes", "&No", "&Later"}));
    EXPECT_EQ(asked, "Demo|Save?");
    EXPECT_EQ(defaultAndEscape, std::make_pair(1, 2));

    const char* const nullEnded[] = {"&One", nullptr, "&Two"};
    EXPECT_EQ(PluginChoiceBox("t", "c", nullEnded, 0, 0), 0);
    EXPECT_EQ(captions.size(), 1u);

    // A list that never ends: seventy captions and no end mark, read no further than 64.
    std::vector<std::string> names;
    for (int i = 0; i < 70; ++i)
        names.push_back("B" + std::to_string(i));
    std::vector<const char*> endless;
    for (const std::string& name : names)
        endless.push_back(name.c_str());
    EXPECT_EQ(PluginChoiceBox("t", "c", endless.data(), 0, 0), 63);
    ASSERT_EQ(captions.size(), kPluginChoiceBoxMaxButtons);
    EXPECT_EQ(captions.back(), "B63");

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
    SetPluginBoxServices({});
    EXPECT_FALSE(PluginBoxServicesInstalled());
    char buffer[8] = "kept";
    const char* const buttons[] = {"&A", ""};
    EXPECT_EQ(PluginInputBox("c", "p", 0, buffer, 8), 0);
    EXPECT_STREQ(buffer, "kept");
    EXPECT_EQ(PluginMessageBox("t", "c", 0), 0);
    EXPECT_EQ(PluginChoiceBox("t", "c", buttons, 0, 0), -1);

    TPluginBoxServices throwing;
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

TEST(PluginDialogStubs, ShowNothingAndAnswerZero)
{
    EXPECT_EQ(DialogBoxFromFormText("object", 6, nullptr), 0);
    EXPECT_EQ(DialogBoxFromResource("TPF0", 4, nullptr), 0);
    EXPECT_EQ(DialogBoxFromFormFile("form.lfm", nullptr), 0);
    EXPECT_EQ(DialogBoxFromFormTextEx("object", 6, nullptr, 0, 1, 0), 0);
    EXPECT_EQ(DialogBoxSendMessage(1, "btnOK", 1, 0, 0), 0);
    EXPECT_EQ(DialogBoxSetProperty(1, "btnOK", "Caption", "x", 1), 0);
    char buffer[4] = "abc";
    EXPECT_EQ(DialogBoxGetProperty(1, "btnOK", "Caption", buffer, 1, 4), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(DialogBoxCreateControl(1, "", "btnNew", "TButton", 0), 0u);
}

} // namespace
} // namespace filesources
