/*
 * Builds a modal mask dialog in code, runs it and copies its answers back to the caller. The
 * constructor creates the controls and connects the handlers; FormCreate has to follow it, to
 * restore the stored properties and fill the template list, before the caller's values are put in.
 * The handlers meet in the mask box: picking or defining a template writes ">" and its name there,
 * so a template and a typed mask come back through the same string. Templates, the attribute
 * editor and the row's visibility come from one static services structure whose members may be
 * unset.
 */
#include "main/commands/MaskInputDlg.h"

#include "config/FileServices.h"
#include "config/FormSessionStorage.h"
#include "config/HelpPage.h"
#include "controls/DialogButtons.h"
#include "foundation/IniPropStorageEx.h"

#include <algorithm>

namespace commands
{

using namespace framework;

namespace
{

// The modifiable reference stays within this file; other code reads the structure through
// MaskInputServices, which returns it as const.
TMaskInputServices& Services()
{
    static TMaskInputServices services;
    return services;
}

constexpr const char* kAttributesHelp = "/findfiles.html#attributes";

// The row is as tall as its contents because of auto-sizing. A caller that aligns it to the client
// area has to switch that off again, as the constructor does for the template row.
Panel& AddRow(Control& parent, Align align)
{
    Panel& row = parent.Add<Panel>();
    row.SetBevelOuter(Bevel::None);
    row.SetShowCaption(false);
    row.SetAlign(align);
    row.SetAutoSize(true);
    row.GetBorderSpacing().top = 4;
    return row;
}

// The minimum width keeps a short caption such as "&Add" from giving a narrow button, while
// auto-sizing still lets a longer caption widen it.
Button& AddSideButton(Control& parent, const char* name, const char* caption)
{
    Button& button = parent.Add<Button>();
    button.SetName(name);
    button.SetCaption(caption);
    button.SetAutoSize(true);
    button.SetAlign(Align::Right);
    button.GetConstraints().minWidth = 75;
    button.GetBorderSpacing().left = 6;
    return button;
}

} // namespace

// Replaces the structure as a whole: a member left unset in the new one is cleared even if it was
// set before. The handlers look the services up when clicked, so an open dialog follows the
// change.
void SetMaskInputServices(TMaskInputServices services)
{
    Services() = std::move(services);
}

const TMaskInputServices& MaskInputServices()
{
    return Services();
}

TfrmMaskInputDlg::TfrmMaskInputDlg()
{
    SetName("frmMaskInputDlg");
    SetCaption("Input mask");
    SetBorderStyle(BorderStyle::Sizeable);
    SetBorderIcons(BorderIconSystemMenu);
    SetPosition(FormPosition::MainFormCenter);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    SetBounds(0, 0, 420, 380);
    GetConstraints().minWidth = 360;
    GetConstraints().minHeight = 300;

    ButtonPanel = &controls::AddOkCancelPanel(*this, btnOK, btnCancel);

    // Controls aligned to the top stack in the order they are added.
    lblPrompt = &Add<Label>();
    lblPrompt->SetName("lblPrompt");
    lblPrompt->SetCaption("Input Mask:");
    lblPrompt->SetAlign(Align::Top);
    cmbMask = &Add<ComboBox>();
    cmbMask->SetName("cmbMask");
    cmbMask->SetAlign(Align::Top);
    cmbMask->GetBorderSpacing().top = 2;
    lblPrompt->SetFocusControl(cmbMask);
    chkCaseSensitive = &Add<CheckBox>();
    chkCaseSensitive->SetName("chkCaseSensitive");
    chkCaseSensitive->SetCaption("Case sensitive");
    chkCaseSensitive->SetAlign(Align::Top);
    chkCaseSensitive->GetBorderSpacing().top = 4;
    chkIgnoreAccentsAndLigatures = &Add<CheckBox>();
    chkIgnoreAccentsAndLigatures->SetName("chkIgnoreAccentsAndLigatures");
    chkIgnoreAccentsAndLigatures->SetCaption("Ignore accents and ligatures");
    chkIgnoreAccentsAndLigatures->SetAlign(Align::Top);

    pnlAttributes = &AddRow(*this, Align::Top);
    pnlAttributes->SetName("pnlAttributes");
    lblAttributes = &pnlAttributes->Add<Label>();
    lblAttributes->SetName("lblAttributes");
    lblAttributes->SetCaption("Attri&butes:");
    lblAttributes->SetAlign(Align::Left);
    lblAttributes->SetLayout(VerticalAlignment::Center);
    lblAttributes->GetBorderSpacing().right = 6;
    btnAddAttribute = &AddSideButton(*pnlAttributes, "btnAddAttribute", "&Add");
    btnAttrsHelp = &AddSideButton(*pnlAttributes, "btnAttrsHelp", "&Help");
    btnAddAttribute->SetBounds(100, 0, 75, 25);
    btnAttrsHelp->SetBounds(200, 0, 75, 25);
    edtAttrib = &pnlAttributes->Add<Edit>();
    edtAttrib->SetName("edtAttrib");
    edtAttrib->SetAlign(Align::Client);
    // The row is as tall as its buttons; the edit keeps an edit's height in it.
    edtAttrib->GetBorderSpacing().top = 1;
    edtAttrib->GetBorderSpacing().bottom = 1;
    lblAttributes->SetFocusControl(edtAttrib);

    lblSearchTemplate = &Add<Label>();
    lblSearchTemplate->SetName("lblSearchTemplate");
    lblSearchTemplate->SetCaption("O&r select predefined selection type:");
    lblSearchTemplate->SetAlign(Align::Top);
    lblSearchTemplate->GetBorderSpacing().top = 8;
    Panel& templateRow = AddRow(*this, Align::Client);
    // This row has to fill the height that is left, not shrink to its buttons.
    templateRow.SetAutoSize(false);
    Panel& templateButtons = templateRow.Add<Panel>();
    templateButtons.SetBevelOuter(Bevel::None);
    templateButtons.SetShowCaption(false);
    templateButtons.SetAlign(Align::Right);
    templateButtons.SetAutoSize(true);
    btnDefineTemplate = &templateButtons.Add<Button>();
    btnDefineTemplate->SetName("btnDefineTemplate");
    btnDefineTemplate->SetCaption("&Define...");
    btnDefineTemplate->SetAutoSize(true);
    btnDefineTemplate->SetAlign(Align::Top);
    btnDefineTemplate->GetConstraints().minWidth = 75;
    btnDefineTemplate->GetBorderSpacing().left = 6;
    lbxSearchTemplate = &templateRow.Add<ListBox>();
    lbxSearchTemplate->SetName("lbxSearchTemplate");
    lbxSearchTemplate->SetAlign(Align::Client);
    lblSearchTemplate->SetFocusControl(lbxSearchTemplate);
    SetActiveControl(cmbMask);

    // The handlers capture the form's address, so the form must stay where it was constructed for
    // as long as its controls can raise events.
    lbxSearchTemplate->onClick = [this](Control&) { lbxSearchTemplateClick(); };
    lbxSearchTemplate->onDblClick = [this](Control&) { lbxSearchTemplateDblClick(); };
    btnDefineTemplate->onClick = [this](Control&) { btnDefineTemplateClick(); };
    btnAddAttribute->onClick = [this](Control&) { btnAddAttributeClick(); };
    btnAttrsHelp->onClick = [this](Control&) { btnAttrsHelpClick(); };
}

// The storage pointer is null until this runs, and SaveProperties then has nothing to save.
// Without a templateNames service the list is left as it was built.
void TfrmMaskInputDlg::FormCreate()
{
    m_storage = &config::CreateFormSessionStorage(*this, "TfrmMaskInputDlg");
    m_storage->RestoreProperties();
    if (Services().templateNames)
        lbxSearchTemplate->SetItems(Services().templateNames());
}

// No storage counts as success, so a dialog whose FormCreate never ran does not report a failed
// save.
bool TfrmMaskInputDlg::SaveProperties()
{
    return m_storage == nullptr || m_storage->SaveProperties();
}

void TfrmMaskInputDlg::lbxSearchTemplateClick()
{
    const int index = lbxSearchTemplate->ItemIndex();
    // The index is -1 with nothing selected. Selecting the template "Images" puts ">Images" in the
    // mask box and replaces what was typed there.
    if (index >= 0 && index < static_cast<int>(lbxSearchTemplate->Items().size()))
        cmbMask->SetText(">" + lbxSearchTemplate->Items()[static_cast<size_t>(index)]);
}

void TfrmMaskInputDlg::lbxSearchTemplateDblClick()
{
    // Without this test a double-click with no template selected would accept the dialog with
    // whatever mask it held.
    if (lbxSearchTemplate->ItemIndex() < 0)
        return;
    lbxSearchTemplateClick();
    SetModalResult(mrOk);
}

void TfrmMaskInputDlg::btnDefineTemplateClick()
{
    if (!Services().defineTemplate)
        return;
    const int index = lbxSearchTemplate->ItemIndex();
    // The name goes in as the selected template, or empty for a new one, and comes back by
    // reference as the name that was saved. An empty name on return changes nothing here.
    std::string name = index >= 0 ? lbxSearchTemplate->Items()[static_cast<size_t>(index)] : std::string();
    if (!Services().defineTemplate(name) || name.empty())
        return;
    const std::vector<std::string>& items = lbxSearchTemplate->Items();
    auto found = std::find(items.begin(), items.end(), name);
    if (found == items.end())
    {
        lbxSearchTemplate->AddItem(name);
        // Adding an item can reallocate the vector and leave the old iterator dangling, so the
        // position is taken afresh. It relies on AddItem appending at the end.
        found = lbxSearchTemplate->Items().end() - 1;
    }
    lbxSearchTemplate->SetItemIndex(static_cast<int>(found - lbxSearchTemplate->Items().begin()));
    cmbMask->SetText(">" + name);
}

void TfrmMaskInputDlg::btnAddAttributeClick()
{
    std::string pattern;
    if (!Services().editAttributes || !Services().editAttributes(pattern))
        return;
    const std::string text = edtAttrib->Text();
    // The caret counts UTF-16 units; a pattern is ASCII, and so is what it is inserted into here.
    const size_t caret = static_cast<size_t>(std::max(edtAttrib->SelStart(), 0));
    // A caret at 0 appends instead of inserting in front. With the text "r+" and the pattern "d+",
    // caret 0 gives "r+d+" and caret 1 gives "rd++".
    if (caret == 0 || caret > text.size())
        edtAttrib->SetText(text + pattern);
    else
        edtAttrib->SetText(text.substr(0, caret) + pattern + text.substr(caret));
}

void TfrmMaskInputDlg::btnAttrsHelpClick()
{
    config::ShowHelpPage(kAttributesHelp);
}

bool ShowMaskInputDlg(const std::string& caption, const std::string& prompt, std::vector<std::string>& history,
                      std::string& mask)
{
    // Mode 0 neither reads nor writes these three, so they merely fill the parameter list.
    bool caseSensitive = false;
    bool ignoreAccents = false;
    std::string attributes;
    return ShowExtendedMaskInputDlg(caption, prompt, history, mask, 0, caseSensitive, ignoreAccents, attributes);
}

bool ShowExtendedMaskInputDlg(const std::string& caption, const std::string& prompt, std::vector<std::string>& history,
                              std::string& mask, int mode, bool& caseSensitive, bool& ignoreAccents,
                              std::string& attributes)
{
    // The caller's history, mask and options are written after OK alone; cancelling leaves them
    // all as they were. A mode other than 0 is treated like mode 1.
    TfrmMaskInputDlg dialog;
    // Has to come before the values below: restored properties could otherwise overwrite them, and
    // preselecting a template needs a filled list.
    dialog.FormCreate();
    dialog.SetCaption(caption);
    dialog.lblPrompt->SetCaption(prompt);
    dialog.cmbMask->SetItems(history);
    dialog.cmbMask->SetText(mask);
    dialog.edtAttrib->SetText(attributes);
    if (mode == 0)
    {
        dialog.chkCaseSensitive->Hide();
        dialog.chkIgnoreAccentsAndLigatures->Hide();
    }
    else
    {
        dialog.chkCaseSensitive->SetChecked(caseSensitive);
        dialog.chkIgnoreAccentsAndLigatures->SetChecked(ignoreAccents);
    }
    // Evaluated once and used again after the dialog closes, so the attributes are copied back
    // exactly when the row was shown.
    const bool showAttributes = mode != 0 && Services().showWantedAttribute && Services().showWantedAttribute();
    if (!showAttributes)
        dialog.pnlAttributes->Hide();
    // For ">Images" the name looked up is "Images". If no such template is listed, nothing is
    // selected and the mask text stays.
    if (config::IsMaskSearchTemplate(mask))
    {
        const std::vector<std::string>& items = dialog.lbxSearchTemplate->Items();
        const auto found = std::find(items.begin(), items.end(), mask.substr(1));
        if (found != items.end())
            dialog.lbxSearchTemplate->SetItemIndex(static_cast<int>(found - items.begin()));
    }
    const int result = dialog.ShowModal();
    // Saved before the result is tested, so that the form's properties are kept after a cancel
    // too.
    dialog.SaveProperties();
    if (result != mrOk)
        return false;
    const std::string text = dialog.cmbMask->Text();
    if (!config::IsMaskSearchTemplate(text))
    {
        // An equal entry is removed before the insertion, so the history holds the mask once: {a,
        // b, c} with the answer c becomes {c, a, b}.
        history.erase(std::remove(history.begin(), history.end(), text), history.end());
        history.insert(history.begin(), text);
    }
    mask = text;
    if (mode != 0)
    {
        caseSensitive = dialog.chkCaseSensitive->Checked();
        ignoreAccents = dialog.chkIgnoreAccentsAndLigatures->Checked();
    }
    if (showAttributes)
        attributes = dialog.edtAttrib->Text();
    return true;
}

} // namespace commands
