#include "platform/framework/Actions.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/Translation.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace framework
{
namespace translation_test
{

// A form as the program builds one: named and unnamed components, texts of every kind.
class TfrmSample : public Form
{
public:
    TfrmSample()
    {
        SetCaption("Sample");
        auto& panel = Add<Panel>(); // unnamed: its children's identifiers skip it
        panel.SetShowCaption(false);
        panel.SetAlign(Align::Client);
        btnOK = &panel.Add<Button>();
        btnOK->SetName("btnOK");
        btnOK->SetCaption("&OK");
        btnOK->SetHint("Accept");
        lblNote = &panel.Add<Label>();
        lblNote->SetCaption("Note");
        edtName = &panel.Add<Edit>();
        edtName->SetName("edtName");
        edtName->SetText("Note"); // what the user typed, not a caption
        cbSort = &panel.Add<ComboBox>();
        cbSort->SetName("cbSort");
        cbSort->SetSorted(true);
        cbSort->SetItems({"Name", "Size"});
        cbSort->SetItemIndex(1);
        rgMode = &panel.Add<RadioGroup>();
        rgMode->SetName("rgMode");
        rgMode->SetItems({"Fast", "Safe"});
        rgMode->SetItemIndex(1);
        auto& menu = Make<PopupMenu>();
        miOpen = &menu.Add("Open");
        miOpen->SetName("miOpen");
        menu.Items().AddSeparator();
        auto& actions = Make<ActionList>();
        actClose = &actions.Make<Action>();
        actClose->SetName("actClose");
        actClose->SetCaption("Close");
    }

    using Form::DestroyHandle;

    Button* btnOK;
    Label* lblNote;
    Edit* edtName;
    ComboBox* cbSort;
    RadioGroup* rgMode;
    MenuItem* miOpen;
    Action* actClose;
};

class TranslationGui : public testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        SetTextTranslator(
            [this](std::string_view identifier, std::string_view text)
            {
                asked.emplace_back(identifier, text);
                const auto byId = byIdentifier.find(std::string(identifier));
                if (byId != byIdentifier.end())
                    return byId->second;
                const auto byText = byEnglish.find(std::string(text));
                return byText != byEnglish.end() ? byText->second : std::string(text);
            });
    }
    void TearDown() override
    {
        SetTextTranslator({});
        GuiTestFixture::TearDown();
    }

    std::map<std::string, std::string> byIdentifier{
        {"TfrmSample.Caption", "Beispiel"},          {"TfrmSample.btnOK.Caption", "&Jawohl"},
        {"TfrmSample.btnOK.Hint", "Annehmen"},       {"TfrmSample.cbSort.Items[0]", "Z-Name"},
        {"TfrmSample.cbSort.Items[1]", "A-Groesse"}, {"TfrmSample.rgMode.Items[1]", "Sicher"},
        {"TfrmSample.miOpen.Caption", "Oeffnen"},    {"TfrmSample.actClose.Caption", "Schliessen"},
    };
    std::map<std::string, std::string> byEnglish{{"Note", "Notiz"}, {"Fast", "Schnell"}};
    std::vector<std::pair<std::string, std::string>> asked;
};

TEST_F(TranslationGui, EveryTextOfTheFormIsTranslatedOnceBeforeItsWindowIsMade)
{
    TfrmSample form;
    EXPECT_EQ(form.Caption(), "Sample"); // not before the window is made: the derived form was still building
    EXPECT_EQ(FormClassName(form), "TfrmSample");
    form.HandleNeeded();

    EXPECT_EQ(form.Caption(), "Beispiel");
    EXPECT_EQ(form.btnOK->Caption(), "&Jawohl");
    EXPECT_EQ(form.btnOK->Hint(), "Annehmen");
    EXPECT_EQ(form.lblNote->Caption(), "Notiz"); // unnamed: by its text
    EXPECT_EQ(form.edtName->Text(), "Note");
    // The sorted list sorts the translations and keeps the chosen item.
    EXPECT_EQ(form.cbSort->Items(), (std::vector<std::string>{"A-Groesse", "Z-Name"}));
    EXPECT_EQ(form.cbSort->ItemIndex(), 0);
    EXPECT_EQ(form.rgMode->Items(), (std::vector<std::string>{"Schnell", "Sicher"}));
    EXPECT_EQ(form.rgMode->ItemIndex(), 1);
    EXPECT_EQ(form.miOpen->Caption(), "Oeffnen");
    EXPECT_EQ(form.actClose->Caption(), "Schliessen");
    wchar_t window[64]{};
    ::GetWindowTextW(form.Handle(), window, 64);
    EXPECT_STREQ(window, L"Beispiel");

    // An unnamed component asks without an identifier, so it never takes its parent's translation.
    for (const auto& [identifier, text] : asked)
    {
        if (text == "Note")
        {
            EXPECT_EQ(identifier, "");
        }
        EXPECT_NE(text, "-");
    }
    const size_t first = asked.size();
    form.SetCaption("Sample");
    form.DestroyHandle();
    form.HandleNeeded();
    EXPECT_EQ(asked.size(), first);
    EXPECT_EQ(form.Caption(), "Sample");
}

TEST_F(TranslationGui, WithoutTranslatorFormsStayAsBuilt)
{
    SetTextTranslator({});
    TfrmSample form;
    form.HandleNeeded();
    EXPECT_EQ(form.Caption(), "Sample");
    EXPECT_EQ(form.cbSort->Items(), (std::vector<std::string>{"Name", "Size"}));
}

} // namespace translation_test
} // namespace framework
