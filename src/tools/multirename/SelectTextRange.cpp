/*
 * Translates a selection in an edit box into a range token and shows it live in the result label.
 * UpdateResult is the centre: the handlers for text, keys, mouse, radio buttons and showing the
 * form lead to it, and it reads the controls afresh, keeping the positions for the caller.
 * ShowSelectTextRange sets the sample and prefix, restores the radio buttons through FormCreate,
 * runs the dialog and takes the token from the label. The first computation comes from onShow at
 * the latest, after that set-up is complete.
 */
#include "tools/multirename/SelectTextRange.h"

#include "config/FormSessionStorage.h"
#include "foundation/IniPropStorageEx.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Utf8.h"
#include "tools/multirename/MultiRenameForms.h"
#include "tools/multirename/MultiRenameRanges.h"

#include <windows.h>

namespace multirename
{

using namespace framework;

int TSelectionEdit::TextWidth(std::string_view text) const
{
    // With TextNoPrefix a "&" in a file name is measured as a character, not taken as an
    // accelerator mark.
    return MeasureText(text, TextSingleLine | TextNoPrefix).width;
}

DWORD TSelectionEdit::EditStyle() const
{
    // A Windows edit hides its selection when it loses the focus; here the user must still see it
    // while clicking the radio buttons.
    return Edit::EditStyle() | ES_NOHIDESEL;
}

TfrmSelectTextRange::TfrmSelectTextRange()
{
    ButtonPanel = &SetUpDialog(*this, "frmSelectTextRange", 8, false, btnOK, btnCancel);
    lblSelectText = &AddLabel(*this, "lblSelectText", "&Select the characters to insert:", Align::Top);
    edtSelectText = &Add<TSelectionEdit>();
    edtSelectText->SetName("edtSelectText");
    edtSelectText->SetAlign(Align::Top);
    edtSelectText->GetBorderSpacing().top = 4;
    lblSelectText->SetFocusControl(edtSelectText);

    Panel& groups = AddRow(*this, Align::Top, 6);
    gbRangeDescription = &AddRadioGroup(groups, "gbRangeDescription", "Range description");
    rbDescriptionFirstLast = &AddRadio(*gbRangeDescription, "rbDescriptionFirstLast", "[&First:Last]");
    rbDescriptionFirstLength = &AddRadio(*gbRangeDescription, "rbDescriptionFirstLength", "[First,&Length]");
    gbCountFirstFrom = &AddRadioGroup(groups, "gbCountFirstFrom", "Count first from");
    gbCountFirstFrom->GetBorderSpacing().left = 8;
    rbFirstFromStart = &AddRadio(*gbCountFirstFrom, "rbFirstFromStart", "The sta&rt");
    rbFirstFromEnd = &AddRadio(*gbCountFirstFrom, "rbFirstFromEnd", "The en&d");
    gbCountLastFrom = &AddRadioGroup(groups, "gbCountLastFrom", "Count last from");
    gbCountLastFrom->GetBorderSpacing().left = 8;
    rbLastFromStart = &AddRadio(*gbCountLastFrom, "rbLastFromStart", "The s&tart");
    rbLastFromEnd = &AddRadio(*gbCountLastFrom, "rbLastFromEnd", "The &end");
    rbDescriptionFirstLast->SetChecked(true);
    rbFirstFromStart->SetChecked(true);
    rbLastFromStart->SetChecked(true);

    Panel& result = AddRow(*this, Align::Top, 6);
    lblResult = &AddLabel(result, "lblResult", "Result:", Align::Left);
    lblValueToReturn = &AddLabel(result, "lblValueToReturn", "", Align::Left);
    lblValueToReturn->GetBorderSpacing().left = 6;
    SetActiveControl(edtSelectText);

    edtSelectText->onChange = [this](Edit&) { UpdateResult(); };
    edtSelectText->onKeyUp = [this](Control&, std::uint16_t&, unsigned) { UpdateResult(); };
    edtSelectText->onMouseUp = [this](Control&, const MouseEvent&) { UpdateResult(); };
    for (RadioButton* button : {rbDescriptionFirstLast, rbDescriptionFirstLength, rbFirstFromStart, rbFirstFromEnd,
                                rbLastFromStart, rbLastFromEnd})
        button->onChange = [this](RadioButton&) { UpdateResult(); };
    onShow = [this](Form&) { UpdateResult(); };
}

void TfrmSelectTextRange::FormCreate()
{
    m_storage = &config::CreateFormSessionStorage(*this, "TfrmSelectTextRange");
    const std::vector<RadioButton*> radios = {rbDescriptionFirstLast, rbDescriptionFirstLength, rbFirstFromStart,
                                              rbFirstFromEnd,         rbLastFromStart,          rbLastFromEnd};
    m_storage->onRestoreProperties = [this, radios](foundation::TIniPropStorageEx& storage)
    {
        for (RadioButton* radio : radios)
        {
            // Without an entry the button's present state is the default. A stored "False" changes
            // nothing here; the pairs are settled after the restore.
            const std::string value = storage.ReadString(radio->Name() + "_Checked", radio->Checked() ? "1" : "0");
            if (rtl::EqualsIgnoringAsciiCase(value, "True") || value == "1")
                radio->SetChecked(true);
        }
    };
    m_storage->onSaveProperties = [radios](foundation::TIniPropStorageEx& storage)
    {
        for (RadioButton* radio : radios)
            storage.WriteString(radio->Name() + "_Checked", radio->Checked() ? "True" : "False");
    };
    m_storage->RestoreProperties();
    // Exactly one of each pair is on, whatever the stored states said.
    rbDescriptionFirstLength->SetChecked(!rbDescriptionFirstLast->Checked());
    // The button read first decides: if both are off, First,Length goes on; if both are on,
    // First:Last stays.
    rbDescriptionFirstLast->SetChecked(!rbDescriptionFirstLength->Checked());
    rbFirstFromEnd->SetChecked(!rbFirstFromStart->Checked());
    rbFirstFromStart->SetChecked(!rbFirstFromEnd->Checked());
    rbLastFromEnd->SetChecked(!rbLastFromStart->Checked());
    rbLastFromStart->SetChecked(!rbLastFromEnd->Checked());
}

bool TfrmSelectTextRange::SaveProperties()
{
    return m_storage == nullptr || m_storage->SaveProperties();
}

void TfrmSelectTextRange::SetSampleText(const std::string& text)
{
    // Wide enough for the whole sample plus a margin, so that characters can be picked without
    // scrolling.
    edtSelectText->GetConstraints().minWidth = edtSelectText->TextWidth(text) + 20;
    edtSelectText->SetText(text);
}

void TfrmSelectTextRange::UpdateResult()
{
    // A length has no side to count from, so the last-position group is disabled for First,Length.
    gbCountLastFrom->SetEnabled(!rbDescriptionFirstLength->Checked());
    const std::string text = edtSelectText->Text();
    // The edit counts UTF-16 units while tokens count characters from 1: in "Ravine" a start of 1
    // and a length of 3 give first 2 and last 4. Beyond the basic plane one character takes two
    // units.
    const TCharacterSelection selection =
        Utf16SelectionToCharacters(text, edtSelectText->SelStart(), edtSelectText->SelLength());
    m_first = selection.first;
    m_last = selection.last;
    // The total is needed to count a position from the end.
    m_whole = static_cast<int64_t>(rtl::Utf8Length(text));
    const TTextRangeChoice choice{rbDescriptionFirstLength->Checked(), rbFirstFromEnd->Checked(),
                                  rbLastFromEnd->Checked()};
    lblValueToReturn->SetCaption(TextRangeToken(m_prefix, selection, m_whole, choice));
}

bool ShowSelectTextRange(Component* owner, const std::string& caption, const std::string& text,
                         const std::string& prefix, std::string& token)
{
    TOwnedForm<TfrmSelectTextRange> dialog(owner);
    dialog->SetCaption(caption);
    dialog->SetSampleText(text);
    dialog->SetPrefix(prefix);
    dialog->FormCreate();
    const int result = dialog->ShowModal();
    dialog->SaveProperties();
    const std::string value = dialog->lblValueToReturn->Caption();
    // A last position before the first stands for an empty selection; then, as after Cancel,
    // `token` is untouched.
    if (result != mrOk || dialog->Last() < dialog->First() || value.empty())
        return false;
    token = value;
    return true;
}

} // namespace multirename
