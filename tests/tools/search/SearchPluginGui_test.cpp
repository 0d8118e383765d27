/*
 * Drives the frame for plug-in conditions in a real form, with a made-up content module in place
 * of installed plug-ins. The field chosen in a row decides which operators and which editor the
 * row offers and which keys it takes, and conditions travel from a search record into rows and
 * back. The tests set a combo box's index and then call FieldChange themselves to bring the rest
 * of the row up to date. The module list is global, so the fixture exchanges it around each test.
 */
#include "platform/framework/GuiTestFixture.h"
#include "platform/rtl/FormatSettings.h"
#include "tools/search/FindDlg.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace search
{
namespace
{

// A content module with a field of every type.
class TEveryTypeModule final : public TWDXModule
{
public:
    // The second argument lists a number's units or a choice field's values, separated by "|". The
    // order of the calls is the order of the field indexes.
    TEveryTypeModule()
    {
        AddField("Width", "pixels|points", ft_numeric_32);
        AddField("Bytes", "", ft_numeric_64);
        AddField("Ratio", "", ft_numeric_floating);
        AddField("Day", "", ft_date);
        AddField("Clock", "", ft_time);
        AddField("Flag", "", ft_boolean);
        AddField("Kind", "photo|scan", ft_multiplechoice);
        AddField("Title", "", ft_string);
        AddField("Body", "", ft_fulltext);
        AddField("Moment", "", ft_datetime);
        AddField("TitleW", "", ft_stringw);
        AddField("BodyW", "", ft_fulltextw);
    }
    std::string GetName() const override { return "Fake"; }
    std::string GetFileName() const override { return {}; }
    void SetName(std::string) override {}
    void SetFileName(std::string) override {}
    // Claims to be loaded without any library, so the frame can offer the fields at once.
    bool LoadModule() override { return true; }
    void UnloadModule() override {}
    bool IsLoaded() const override { return true; }
    void CallContentGetSupportedField() override {}
    void CallContentSetDefaultParams() override {}
    void CallContentStopGetValue(const std::string&) override {}
    bool CallContentGetDefaultSortOrder(int32_t) override { return false; }
    std::string CallContentGetDetectString() override { return {}; }
    // The tests deal with the fields' definitions and not with values read from files, so the
    // value calls can return nothing.
    TVariant CallContentGetValueVByIndex(const std::string&, int32_t, int32_t, int32_t) override { return {}; }
    std::string CallContentGetValueByIndex(const std::string&, int32_t, int32_t, int32_t) override { return {}; }
    std::string CallContentGetText(const std::string&, int32_t, int32_t&) override { return {}; }
    int32_t CallContentGetSupportedFieldFlags(int32_t) override { return 0; }
    std::unique_ptr<TWDXModule> NewOfSameKind() const override { return std::make_unique<TEveryTypeModule>(); }
};

class SearchPluginGuiTest : public framework::testing_support::GuiTestFixture
{
protected:
    // The list in force is remembered before it is replaced, so that TearDown can put it back.
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        m_modules.AddModule(std::make_unique<TEveryTypeModule>());
        m_saved = ContentModules();
        SetContentModules(&m_modules);
    }
    void TearDown() override
    {
        // Has to happen before m_modules is destroyed with the fixture, or the global pointer
        // would refer to a list that is gone.
        SetContentModules(m_saved);
        GuiTestFixture::TearDown();
    }
    TWDXModuleList m_modules;
    TWDXModuleList* m_saved = nullptr;
};

TEST_F(SearchPluginGuiTest, EachFieldTypeGetsItsOperatorsAndEditor)
{
    framework::Form form;
    TfrmSearchPlugin& frame = form.Add<TfrmSearchPlugin>();
    frame.SetAlign(framework::Align::Client);
    form.Show();
    // Conditions cannot be added until plug-ins are switched on. The click on the check box does
    // that and also makes the first row.
    EXPECT_FALSE(frame.btnAdd->Enabled());
    frame.chkUsePlugins->Click();
    ASSERT_EQ(frame.Rows().size(), 1u);
    // The row belongs to the frame; the reference holds as long as the row is not removed.
    TPluginPanel& row = *frame.Rows()[0];
    EXPECT_EQ(row.cmbPlugin->Items(), (std::vector<std::string>{"Fake"}));
    ASSERT_EQ(row.cmbField->Items().size(), 12u);
    // Calc stands for edtValue, Picker for dtpValue and Combo for cmbValue. One of the three is
    // visible at a time.
    enum Editor
    {
        Calc,
        Picker,
        Combo
    };
    // The order counts, because the lists are compared as a whole and the first operator is the
    // one selected after a change of field.
    const std::vector<std::string> numbers{"=", "!=", ">", "<", ">=", "<="};
    const std::vector<std::string> texts{"=",        "!=",        "=(case)",        "!=(case)",
                                         "contains", "!contains", "contains(case)", "!contains(case)",
                                         "regexp",   "!regexp"};
    const std::vector<std::string> fullTexts{"contains", "!contains", "contains(case)", "!contains(case)"};
    const struct
    {
        const char* field;
        std::vector<std::string> operators;
        Editor editor;
        // True only for Width, the one number field that was given units.
        bool units;
    } cases[] = {
        {"Width", numbers, Calc, true},      {"Bytes", numbers, Calc, false},   {"Ratio", numbers, Calc, false},
        {"Day", numbers, Picker, false},     {"Clock", numbers, Picker, false}, {"Flag", {"="}, Combo, false},
        {"Kind", {"=", "!="}, Combo, false}, {"Title", texts, Combo, false},    {"Body", fullTexts, Combo, false},
        {"Moment", numbers, Picker, false},  {"TitleW", texts, Combo, false},   {"BodyW", fullTexts, Combo, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.field);
        row.cmbField->SetItemIndex(row.cmbField->IndexOf(c.field));
        // Setting the index in code is followed by this call so that the row's operators and
        // editors are those of the new field.
        row.FieldChange();
        EXPECT_EQ(row.cmbOperator->Items(), c.operators);
        // Holds on each pass, so the operator chosen for one field is not carried over to the
        // next.
        EXPECT_EQ(row.cmbOperator->ItemIndex(), 0);
        EXPECT_EQ(row.edtValue->Visible(), c.editor == Calc);
        EXPECT_EQ(row.dtpValue->Visible(), c.editor == Picker);
        EXPECT_EQ(row.cmbValue->Visible(), c.editor == Combo);
        EXPECT_EQ(row.cmbUnit->Visible(), c.units);
    }
    row.cmbField->SetItemIndex(row.cmbField->IndexOf("Kind"));
    row.FieldChange();
    // The choices come from the field's own definition, whereas the boolean field below has a
    // fixed pair.
    EXPECT_EQ(row.cmbValue->Items(), (std::vector<std::string>{"photo", "scan"}));
    row.cmbField->SetItemIndex(row.cmbField->IndexOf("Flag"));
    row.FieldChange();
    EXPECT_EQ(row.cmbValue->Items(), (std::vector<std::string>{"True", "False"}));
}

// A whole number takes digits only, a floating one also the decimal separator, and a text field
// takes what is typed, a minus sign included.
TEST_F(SearchPluginGuiTest, NumbersRefuseAMinusSign)
{
    framework::Form form;
    TfrmSearchPlugin& frame = form.Add<TfrmSearchPlugin>();
    form.Show();
    frame.chkUsePlugins->Click();
    TPluginPanel& row = *frame.Rows()[0];
    // Taken from the current format settings, so the test does not depend on whether the system
    // uses a point or a comma.
    const std::string separator(1, rtl::DefaultFormatSettings().decimalSeparator);
    const struct
    {
        const char* field;
        // One character in UTF-8, which may be several bytes: "\xC3\xA9" is a single accented
        // letter.
        std::string key;
        bool accepted;
    } cases[] = {
        {"Width", "-", false}, {"Width", "7", true},        {"Width", separator, false},
        {"Ratio", "-", false}, {"Ratio", separator, true},  {"Ratio", "\xC3\xA9", false},
        {"Title", "-", true},  {"Title", "\xC3\xA9", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.field) + " " + c.key);
        row.cmbField->SetItemIndex(row.cmbField->IndexOf(c.field));
        row.FieldChange();
        std::string character = c.key;
        // Keys go to the editor the field has made visible: the inner field of the number editor,
        // or the combo box for text.
        framework::Control& target =
            row.edtValue->Visible() ? static_cast<framework::Control&>(row.edtValue->Field()) : *row.cmbValue;
        // The handler gets the character by reference and refuses it by emptying the string, which
        // is what the next line looks at.
        target.onKeyPress(target, character);
        EXPECT_EQ(character.empty(), !c.accepted);
    }
}

TEST_F(SearchPluginGuiTest, ConditionsLoadAndSaveAndReportWhatIsMissing)
{
    framework::Form form;
    TfrmSearchPlugin& frame = form.Add<TfrmSearchPlugin>();
    form.Show();
    std::vector<std::string> errors;
    // Collects the messages, so that they can be compared and no message box waits for an answer.
    frame.showError = [&errors](const std::string& text) { errors.push_back(text); };
    TSearchTemplateRec record;
    record.ContentPlugin = true;
    record.ContentPluginCombine = false;
    // Three conditions fit the fake module. The fourth names an unknown plug-in with a field that
    // exists in "Fake", the fifth an unknown plug-in and an unknown field.
    record.ContentPlugins = {{"Fake", "Width", "points", ft_numeric_32, poMoreEqual, TVariant(int64_t{640})},
                             {"Fake", "Kind", "", ft_multiplechoice, poNotEqualCase, TVariant(std::string("scan"))},
                             {"Fake", "Title", "", ft_string, poContains, TVariant(std::string("Holiday"))},
                             {"Gone", "Width", "", ft_numeric_32, poEqualCase, TVariant(int64_t{1})},
                             {"Gone", "Nope", "", ft_string, poEqual, TVariant(std::string("x"))}};
    frame.Load(record);
    // A row whose plug-in is missing falls back to "Fake" and looks for its field there. "Width"
    // is found, so the fourth condition gives one message; "Nope" is not, so the fifth gives two.
    EXPECT_EQ(errors, (std::vector<std::string>{"Plugin \"Gone\" not found!", "Plugin \"Gone\" not found!",
                                                "Field \"Nope\" not found!"}));
    EXPECT_TRUE(frame.rbOr->Checked());
    // Conditions with something missing still get their rows.
    ASSERT_EQ(frame.Rows().size(), 5u);
    TSearchTemplateRec saved;
    frame.Save(saved);
    EXPECT_TRUE(saved.ContentPlugin);
    EXPECT_FALSE(saved.ContentPluginCombine);
    ASSERT_EQ(saved.ContentPlugins.size(), 5u);
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // Unit, operator and value have to survive the way through the controls unchanged, among
        // them the number 640, which passes through an editor.
        EXPECT_EQ(saved.ContentPlugins[i], record.ContentPlugins[i]);
    }
    // The missing plug-in's row stays on the first plug-in, with the field the name found there.
    EXPECT_EQ(saved.ContentPlugins[3].Plugin, "Fake");
    EXPECT_EQ(saved.ContentPlugins[3].Field, "Width");

    // Unchecked, the record's conditions are left as they are.
    frame.chkUsePlugins->Click();
    // A filled copy, so that a Save that cleared or rewrote the conditions would show.
    TSearchTemplateRec untouched = record;
    frame.Save(untouched);
    EXPECT_FALSE(untouched.ContentPlugin);
    EXPECT_EQ(untouched.ContentPlugins.size(), 5u);
}

} // namespace
} // namespace search
