/*
 * Builds dialogs from form text and drives them without a user. The fixture reads kForm and
 * creates a TDialogBox with RecordingProc as its procedure; the tests then send numbered messages,
 * raise events by name, or get and set properties. Sends and property calls answer through their
 * return values and buffers, while bound events come back through RecordingProc into s_events,
 * which SetUp empties because the tests share it. The last two tests create dialogs without a
 * procedure, to check refused forms and translated captions.
 */
#include "config/PoFile.h"
#include "filesources/plugins/DialogBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace filesources
{
namespace
{

// The tests rely on these values, such as two list items with the second selected, a MaxLength of
// 40 and a grayed check box, so an edit here changes numbers expected further down. The On...
// lines give handler names; the procedure receives message numbers instead.
constexpr const char* kForm = R"(object DialogBox: TDialogBox
  Left = 10
  Top = 20
  Width = 300
  Height = 200
  Caption = 'Settings'
  OnShow = DialogBoxShow
  object lblName: TLabel
    Caption = 'Name:'
  end
  object edName: TEdit
    Text = 'first'
    MaxLength = 40
    OnChange = EditChange
    OnKeyDown = EditKeyDown
  end
  object cbThree: TCheckBox
    AllowGrayed = True
    State = cbGrayed
    OnChange = CheckBoxChange
  end
  object gbList: TGroupBox
    BorderSpacing.Around = 6
    object lbItems: TListBox
      Items.Strings = (
        'alpha'
        'beta'
      )
      ItemIndex = 1
      OnClick = ListBoxClick
    end
  end
  object tmTick: TTimer
    Interval = 250
    OnTimer = TimerTimer
  end
  object btnOK: TButton
    Caption = 'OK'
    ModalResult = mrOk
    Default = True
    OnClick = ButtonClick
  end
end
)";

struct Event
{
    std::string control;
    int32_t message;
    intptr_t wParam;
    std::string text; // the text at wParam for an edit's change
};

std::vector<Event> s_events;

intptr_t RecordingProc(TDialogHandle, const char* controlName, int32_t message, intptr_t wParam, intptr_t)
{
    Event event{controlName, message, wParam, {}};
    // For the edit's change wParam is the address of the text. The check box passes its state
    // there, such as 1, which must not be read as a pointer.
    if (message == kDialogEventChange && std::string(controlName) == "edName")
        event.text = reinterpret_cast<const char*>(wParam);
    if (message == kDialogEventKeyDown)
        *reinterpret_cast<uint16_t*>(wParam) = 0; // the plug-in swallows the key
    s_events.push_back(event);
    return 0;
}

class DialogBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_events.clear();
        const TFormReadResult form = ReadFormText(kForm);
        ASSERT_TRUE(form.form) << form.error;
        std::string error;
        // The form dies when SetUp returns while the dialog lives on through the test, so the
        // dialog must hold nothing that points into it. A failed ASSERT in SetUp makes gtest skip
        // the test body, so the tests use dialog without checking it.
        dialog = TDialogBox::Create(*form.form, RecordingProc, 77, nullptr, error);
        ASSERT_TRUE(dialog) << error;
    }

    intptr_t Send(const char* control, int32_t message, intptr_t wParam = 0, intptr_t lParam = 0)
    {
        return dialog->Message(control, message, wParam, lParam);
    }

    static intptr_t Text(const char* text) { return reinterpret_cast<intptr_t>(text); }

    std::unique_ptr<TDialogBox> dialog;
};

// The sends act on one dialog and build on each other, so their order matters: "gamma" goes in at
// index 2 before the count of 3 is read. Several setters answer with the value they replace, as
// when MaxLength becomes 10 and the answer is the old 40.
TEST_F(DialogBoxTest, AnswersTheMessageTable)
{
    EXPECT_EQ(Send("cbThree", 16), 2);
    EXPECT_EQ(Send("lbItems", 23, Text("gamma")), 2);
    EXPECT_EQ(Send("lbItems", 27), 3);
    EXPECT_EQ(Send("lbItems", 26, 0, Text("beta")), 1);
    EXPECT_EQ(Send("lbItems", 26, 0, Text("delta")), -1);
    EXPECT_EQ(Send("lblName", 13, 10), -1);
    EXPECT_EQ(Send("edName", 13, 10), 40);
    EXPECT_EQ(Send("edName", 13, -1), 10);
    // Swaps in 5 and answers 77, the value given to Create. With -1 the message just reads: it
    // answers 5, and message 3 still finds 5 afterwards.
    EXPECT_EQ(Send("", 9, 5), 77);
    EXPECT_EQ(Send("", 9, -1), 5);
    EXPECT_EQ(Send("", 3), 5);
    EXPECT_STREQ(reinterpret_cast<const char*>(Send("", 6)), "Settings");
    EXPECT_EQ(Send("missing", 6), -1);
    EXPECT_EQ(Send("lbItems", 19), 1);
    EXPECT_EQ(Send("btnOK", 19), -1);
    EXPECT_EQ(Send("cbThree", 17, 1), 2);
    EXPECT_EQ(Send("cbThree", 16), 1);
    EXPECT_EQ(Send("btnOK", 16), 0);
    EXPECT_EQ(Send("btnOK", 2, 0), 1);
    EXPECT_EQ(Send("btnOK", 2, -1), 0);
    EXPECT_EQ(Send("tmTick", 2, 0), 1);
    EXPECT_EQ(Send("edName", 15, 0), 1);
    EXPECT_EQ(Send("edName", 15, -1), 0);
    EXPECT_EQ(Send("edName", 35, 123), 0);
    EXPECT_EQ(Send("edName", 34), 123);
    EXPECT_EQ(Send("edName", 99), 0);

    // The answer is the address of four numbers: left, top, right and bottom, here with 10 + 300 =
    // 310 and 20 + 200 = 220. They are copied out at once, so it doesn't matter whether a later
    // send reuses the memory.
    const auto* bounds = reinterpret_cast<const int32_t*>(Send("", 4));
    EXPECT_EQ(std::vector<int32_t>(bounds, bounds + 4), (std::vector<int32_t>{10, 20, 310, 220}));
    const int32_t rect[4] = {1, 2, 41, 22};
    EXPECT_EQ(Send("edName", 31, reinterpret_cast<intptr_t>(rect)), 0);
    bounds = reinterpret_cast<const int32_t*>(Send("edName", 5));
    EXPECT_EQ(std::vector<int32_t>(bounds, bounds + 4), (std::vector<int32_t>{1, 2, 41, 22}));

    EXPECT_EQ(Send("edName", 12, Text("typed")), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(Send("edName", 6)), "typed");
    EXPECT_EQ(Send("", 1, 2), 0);
    EXPECT_EQ(dialog->ModalResult(), 2);
}

TEST_F(DialogBoxTest, ListMessagesOutsideTheListDoNothing)
{
    // The list has two items, so 2 is the first index past the end. The low 32 bits of 1 << 40 are
    // zero: cut down to 32 bits it would become 0 and hit "alpha".
    for (const intptr_t index : {intptr_t{-1}, intptr_t{2}, intptr_t{1} << 40})
    {
        EXPECT_EQ(Send("lbItems", 18, index), 0) << index;
        EXPECT_EQ(Send("lbItems", 21, index), -1) << index;
        EXPECT_EQ(Send("lbItems", 24, index, Text("x")), -1) << index;
        EXPECT_EQ(Send("lbItems", 28, index), 0) << index;
        EXPECT_EQ(Send("lbItems", 29, index, 5), -1) << index;
    }
    EXPECT_EQ(Send("lbItems", 20, 2), -1);
    EXPECT_EQ(Send("lbItems", 19), 1);
    EXPECT_EQ(Send("lbItems", 25, 3, Text("x")), -1);
    EXPECT_EQ(Send("lbItems", 23, 0), -1);
    EXPECT_EQ(Send("lbItems", 31, 0), -1);
    EXPECT_EQ(Send("lbItems", 27), 2);

    // The list changes from here on, which is why the refused sends come first. "gamma" is
    // appended with the number 4242 attached; "first" goes in at 0 and is removed again, so index
    // 0 is "alpha" when "ALPHA" replaces it.
    EXPECT_EQ(Send("lbItems", 22, Text("gamma"), 4242), 2);
    EXPECT_EQ(Send("lbItems", 28, 2), 4242);
    EXPECT_EQ(Send("lbItems", 25, 0, Text("first")), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(Send("lbItems", 18, 0)), "first");
    EXPECT_EQ(Send("lbItems", 21, 0), 0);
    EXPECT_EQ(Send("lbItems", 24, 0, Text("ALPHA")), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(Send("lbItems", 18, 0)), "ALPHA");
    EXPECT_EQ(Send("lbItems", 40), 0);
    EXPECT_EQ(Send("lbItems", 27), 0);
    EXPECT_EQ(Send("lbItems", 19), -1);
}

TEST_F(DialogBoxTest, BoundEventsReachTheProcedureWithTheirParameters)
{
    TDialogControl& edit = *dialog->Find("edName");
    dialog->RaiseEvent(dialog->Form(), "OnShow");
    dialog->RaiseEvent(*dialog->Find("lbItems"), "OnClick");
    edit.SetText("changed");
    dialog->RaiseEvent(edit, "OnChange");
    dialog->Find("cbThree")->SetCheckState(1);
    dialog->RaiseEvent(*dialog->Find("cbThree"), "OnChange");
    dialog->RaiseEvent(*dialog->Find("tmTick"), "OnTimer");
    dialog->RaiseEvent(*dialog->Find("btnOK"), "OnDblClick"); // not bound
    // Passed by address: RecordingProc writes 0 through wParam, and that is how the caller learns
    // that the key was swallowed.
    uint16_t key = 13;
    dialog->RaiseEvent(edit, "OnKeyDown", &key, 0);

    // Seven events were raised, but OnDblClick has no handler in the form and doesn't reach the
    // procedure.
    ASSERT_EQ(s_events.size(), 6u);
    EXPECT_EQ(s_events[0].control, "DialogBox");
    EXPECT_EQ(s_events[0].message, 0x1005);
    EXPECT_EQ(s_events[1].control, "lbItems");
    EXPECT_EQ(s_events[1].message, 0x1001);
    EXPECT_EQ(s_events[1].wParam, 1);
    EXPECT_EQ(s_events[2].message, 0x1003);
    EXPECT_EQ(s_events[2].text, "changed");
    EXPECT_EQ(s_events[3].control, "cbThree");
    EXPECT_EQ(s_events[3].wParam, 1);
    EXPECT_EQ(s_events[4].message, 0x1007);
    EXPECT_EQ(s_events[5].message, 7);
    EXPECT_EQ(key, 0);
}

// A type number says what the buffer holds: 1 is text, 3 a 4-byte integer, 4 an 8-byte one and 5 a
// 4-byte flag. The answer is 1 on success, 0 for a refused property, type, size or value, and -1
// for an unknown control.
TEST_F(DialogBoxTest, ReadsAndWritesPropertiesByTypeAndDottedName)
{
    char text[16];
    EXPECT_EQ(dialog->GetProperty("edName", "Text", text, 1, sizeof text), 1);
    EXPECT_STREQ(text, "first");
    // At most size - 1 bytes and a NUL, cut between characters.
    dialog->Find("edName")->SetText("\xC3\xA4\xC3\xB6");
    // The two characters take 4 bytes, but a size of 4 leaves 3 beside the NUL. A cut at 3 would
    // split the second character, so the text ends after 2.
    EXPECT_EQ(dialog->GetProperty("edName", "Text", text, 1, 4), 1);
    EXPECT_STREQ(text, "\xC3\xA4");

    int32_t number = 0;
    EXPECT_EQ(dialog->GetProperty("tmTick", "Interval", &number, 3, 4), 1);
    EXPECT_EQ(number, 250);
    // Three bytes are too few for the integer; the next call fails because Interval isn't a flag.
    EXPECT_EQ(dialog->GetProperty("tmTick", "Interval", &number, 3, 3), 0);
    EXPECT_EQ(dialog->GetProperty("tmTick", "Interval", &number, 5, 4), 0);
    int64_t tag = 0;
    EXPECT_EQ(dialog->GetProperty("btnOK", "Tag", &tag, 4, 8), 1);
    int32_t flag = 0;
    EXPECT_EQ(dialog->GetProperty("btnOK", "Default", &flag, 5, 4), 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(dialog->GetProperty("btnOK", "ModalResult", text, 1, sizeof text), 1);
    EXPECT_STREQ(text, "1");

    const int32_t size = 14;
    EXPECT_EQ(dialog->SetProperty("lblName", "Font.Size", &size, 3), 1);
    EXPECT_EQ(dialog->GetProperty("lblName", "font.size", text, 1, sizeof text), 1);
    EXPECT_STREQ(text, "14");
    EXPECT_EQ(dialog->SetProperty("lblName", "Font.Size", "12", 1), 1);
    EXPECT_EQ(dialog->SetProperty("lblName", "Font.Size", "big", 1), 0);
    EXPECT_EQ(dialog->SetProperty("lblName", "Font.Size", &size, 4), 0);
    EXPECT_EQ(dialog->SetProperty("lblName", "Interval", "5", 1), 0);
    EXPECT_EQ(dialog->SetProperty("lblName", "Nothing", "5", 1), 0);
    EXPECT_EQ(dialog->SetProperty("nobody", "Caption", "5", 1), -1);
    EXPECT_EQ(dialog->GetProperty("nobody", "Caption", text, 1, sizeof text), -1);

    EXPECT_EQ(dialog->GetProperty("gbList", "BorderSpacing.Around", text, 1, sizeof text), 1);
    EXPECT_STREQ(text, "6");
    EXPECT_EQ(dialog->GetProperty("edName", "OnChange", text, 1, sizeof text), 1);
    EXPECT_STREQ(text, "EditChange");
    EXPECT_EQ(dialog->SetProperty("edName", "OnChange", "NoSuchHandler", 1), 0);
}

TEST_F(DialogBoxTest, CreatedControlsAreWiredByHandlerName)
{
    EXPECT_EQ(dialog->CreateControl("", "btnNew", "TWindow"), nullptr);
    EXPECT_EQ(dialog->CreateControl("", "edName", "TButton"), nullptr);
    EXPECT_EQ(dialog->CreateControl("lblName", "btnNew", "TButton"), nullptr);
    // The name btnNew is still free although two refused calls used it, so a failed CreateControl
    // leaves no control behind.
    TDialogControl* created = dialog->CreateControl("gbList", "btnNew", "TButton");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Parent(), dialog->Find("gbList"));
    EXPECT_EQ(dialog->SetProperty("btnNew", "OnClick", "ButtonClick", 1), 1);
    EXPECT_EQ(dialog->SetProperty("btnNew", "Caption", "New", 1), 1);
    dialog->RaiseEvent(*created, "OnClick");
    ASSERT_EQ(s_events.size(), 1u);
    EXPECT_EQ(s_events[0].control, "btnNew");
    EXPECT_EQ(s_events[0].message, 0x1001);
}

TEST(DialogBoxForms, RefuseUnknownClassesPropertiesHandlersAndValues)
{
    // Control names are compared without case, so X clashes with x, and the error quotes the later
    // spelling.
    const struct
    {
        const char* body;
        const char* error;
    } cases[] = {
        {"object x: TWindow\nend", "class TWindow of x is not registered"},
        {"object x: TButton\n Colour = 1\nend", "TButton has no property Colour"},
        {"object x: TButton\n OnClick = Launch\nend", "x.OnClick names no handler of the dialog"},
        {"object x: TButton\n Width = 'wide'\nend", "bad value for x.Width"},
        {"object x: TButton\n Width = -5\nend", "bad value for x.Width"},
        {"object x: TCheckBox\n State = cbHalf\nend", "bad value for x.State"},
        {"object x: TButton\nend\nobject X: TEdit\nend", "a second control named X"},
        {"object x: TButton\n object y: TEdit\n end\nend", "y cannot be placed in x"},
    };
    for (const auto& c : cases)
    {
        const TFormReadResult form = ReadFormText(std::string("object D: TDialogBox\n") + c.body + "\nend");
        ASSERT_TRUE(form.form) << form.error;
        std::string error;
        EXPECT_FALSE(TDialogBox::Create(*form.form, nullptr, 0, nullptr, error)) << c.body;
        EXPECT_EQ(error, c.error);
    }
}

TEST(DialogBoxForms, TranslateCaptionsByFormControlAndProperty)
{
    // An entry with a "#:" reference is found by form class, control and property in lower case;
    // the form's own caption leaves out the control. "Name:" has no reference and is found by its
    // source text.
    const config::TPOFile po("msgid \"\"\nmsgstr \"\"\n\n"
                             "#: tdialogbox.btnok.caption\nmsgid \"OK\"\nmsgstr \"Gut\"\n\n"
                             "#: tdialogbox.caption\nmsgid \"Settings\"\nmsgstr \"Einstellungen\"\n\n"
                             "msgid \"Name:\"\nmsgstr \"Name (de):\"\n");
    const TFormReadResult form = ReadFormText(kForm);
    ASSERT_TRUE(form.form);
    std::string error;
    const auto dialog = TDialogBox::Create(*form.form, nullptr, 0, &po, error);
    ASSERT_TRUE(dialog) << error;
    EXPECT_EQ(dialog->Form().Text(), "Einstellungen");
    EXPECT_EQ(dialog->Find("btnOK")->Text(), "Gut");
    EXPECT_EQ(dialog->Find("lblName")->Text(), "Name (de):");
    EXPECT_EQ(dialog->Find("edName")->Text(), "first");
}

} // namespace
} // namespace filesources
