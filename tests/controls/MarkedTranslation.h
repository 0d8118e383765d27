// A complete marked translation for window tests: every catalogue text and every text of a named
// control is replaced by a marked one, so that a visible text with a letter in it but no mark is
// English that no language file reaches.
#pragma once

#include "config/Language.h"
#include "controls/DialogScript.h"
#include "controls/FileOpDlg.h"
#include "controls/LUXProgressBar.h"
#include "controls/ShowMsg.h"
#include "filesources/OperationServices.h"
#include "foundation/ResourceStrings.h"
#include "platform/framework/Application.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/Translation.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace controls::translation_testing
{

using namespace framework;

constexpr const char* kMarkOpen = "\xC2\xAB";  // «
constexpr const char* kMarkClose = "\xC2\xBB"; // »

inline std::string Marked(std::string_view text)
{
    return kMarkOpen + std::string(text) + kMarkClose;
}

// Whether every letter of the text stands between marks: a line built of translated parts and of
// data without letters (numbers, sizes, letter-free names) passes, English around a mark does not.
inline bool IsMarkedOrHasNoWords(const std::string& text)
{
    const std::string open = kMarkOpen;
    const std::string close = kMarkClose;
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text.compare(i, open.size(), open) == 0)
        {
            ++depth;
            i += open.size() - 1;
        }
        else if (text.compare(i, close.size(), close) == 0)
        {
            depth -= depth > 0;
            i += close.size() - 1;
        }
        else if (depth == 0 && ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z')))
            return false;
    }
    return true;
}

// The texts a user sees in the form: captions of the visible controls and the texts over the bars.
inline void CollectVisibleTexts(Control& control, const std::string& path, std::vector<std::string>& unmarked)
{
    if (!control.Visible())
        return;
    std::string text;
    if (dynamic_cast<Form*>(&control) || dynamic_cast<ButtonControl*>(&control) || dynamic_cast<Label*>(&control) ||
        dynamic_cast<GroupBox*>(&control))
        text = control.Text();
    else if (auto* panel = dynamic_cast<Panel*>(&control); panel && panel->ShowCaption())
        text = control.Text();
    else if (auto* bar = dynamic_cast<TLUXProgressBar*>(&control); bar && bar->BarShowText())
        text = bar->BarText();
    const std::string where = path + (control.Name().empty() ? std::string(".?") : "." + control.Name());
    if (!IsMarkedOrHasNoWords(text))
        unmarked.push_back(where + ": \"" + text + "\"");
    for (Control* child : control.Controls())
        CollectVisibleTexts(*child, where, unmarked);
}

inline std::string UnmarkedTexts(Form& form)
{
    std::vector<std::string> unmarked;
    if (!IsMarkedOrHasNoWords(form.Text()))
        unmarked.push_back(FormClassName(form) + ": \"" + form.Text() + "\"");
    for (Control* child : form.Controls())
        CollectVisibleTexts(*child, FormClassName(form), unmarked);
    std::string joined;
    for (const std::string& line : unmarked)
        joined += line + "\n";
    return joined;
}

// Opens a modal dialog of the class with `show`, collects its unmarked texts once it is up and closes
// it with its Cancel button.
template <typename TForm> std::string UnmarkedTextsOfDialog(const std::function<void()>& show)
{
    std::string unmarked = "not shown";
    controls::testing_support::DialogScript script;
    script.Then(
        [&]
        {
            TForm* dialog = controls::testing_support::OpenForm<TForm>();
            if (dialog == nullptr)
                return false;
            unmarked = UnmarkedTexts(*dialog);
            controls::testing_support::PostClick(*dialog->btnCancel);
            return true;
        });
    script.Start();
    show();
    EXPECT_TRUE(script.Finished());
    return unmarked;
}

class MarkedTranslationFixture : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        framework::testing_support::GuiTestFixture::SetUp();
        InstallDialogs();
        InstallProgressWindows();
        filesources::OperationSettings().ProgressKind = 0;
        SetBarTextSupport([] { return true; });
        // What a language file that translates everything does: the catalogue first, then the texts
        // derived from it, and the windows' texts by their identifiers (an unnamed control's text is
        // found only when it is a catalogue text).
        for (foundation::ResourceString* string : foundation::RegisteredResourceStrings())
        {
            ASSERT_TRUE(string->SetTranslation(Marked(string->English()))) << string->Identifier();
            m_catalogue.insert(string->English());
        }
        config::ApplyLanguageTexts();
        LoadMsgBoxCaptions();
        m_savedTranslator = GetTextTranslator();
        SetTextTranslator(
            [this](std::string_view identifier, std::string_view text)
            {
                if (!identifier.empty() || m_catalogue.count(std::string(text)))
                    return Marked(text);
                return std::string(text);
            });
    }
    void TearDown() override
    {
        SetTextTranslator(m_savedTranslator);
        foundation::ResetResourceStrings();
        config::ApplyLanguageTexts();
        LoadMsgBoxCaptions();
        SetBarTextSupport(nullptr);
        framework::testing_support::GuiTestFixture::TearDown();
    }

    std::set<std::string> m_catalogue;
    TextTranslator m_savedTranslator;
};

} // namespace controls::translation_testing
