/*
 * Lets the user edit a command line, its parameters and its start path in a modal dialog.
 * ShowConfirmCommandLine builds the form, attaches the session store, fills the edits, and copies
 * the texts back only after OK. InstallConfirmCommandLine puts that function into the table of the
 * running-programs services, so the code there can call it without knowing the form.
 */
#include "controls/ConfirmCommandLine.h"

#include "config/FormSessionStorage.h"
#include "controls/DialogButtons.h"
#include "foundation/IniPropStorageEx.h"
#include "foundation/ResourceStrings.h"
#include "foundation/RunningPrograms.h"

namespace controls
{

using namespace framework;

namespace
{

const foundation::ResourceString rsConfirmExecution{"ulng.rsconfirmexecution",
                                                    "Confirming command line and parameters"};

} // namespace

TfrmConfirmCommandLine::TfrmConfirmCommandLine()
{
    SetName("TfrmConfirmCommandLine");
    SetCaption(rsConfirmExecution.Str());
    SetBorderStyle(BorderStyle::Sizeable);
    SetBorderIcons(BorderIconSystemMenu);
    SetPosition(FormPosition::MainFormCenter);
    SetAutoSize(true);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    GetConstraints().minWidth = 480;

    Panel& buttons = Add<Panel>();
    buttons.SetBevelOuter(Bevel::None);
    buttons.SetShowCaption(false);
    buttons.SetAlign(Align::Bottom);
    buttons.SetAutoSize(true);
    buttons.GetBorderSpacing().top = 8;
    // Fills in btnOK and btnCancel, so it has to run before btnOK is made the active control at
    // the end.
    AddOkCancelButtons(buttons, btnOK, btnCancel);

    // Top-aligned controls stack in the order they are added: each edit under its label.
    const auto addEdit = [this](const char* name, const char* caption)
    {
        // Named as the edit's own label, so that a language file reaches it as "<edit>.EditLabel".
        Label& label = Add<Label>();
        label.SetName(std::string(name) + ".EditLabel");
        label.SetCaption(caption);
        label.SetAlign(Align::Top);
        label.GetBorderSpacing().top = 6;
        Edit& edit = Add<Edit>();
        edit.SetName(name);
        edit.SetAlign(Align::Top);
        edit.GetBorderSpacing().top = 3;
        label.SetFocusControl(&edit);
        return &edit;
    };
    lbleCommandLine = addEdit("lbleCommandLine", "Command line:");
    lbleStartPath = addEdit("lbleStartPath", "Start path:");
    lbleParameters = addEdit("lbleParameters", "Parameters:");
    // Enter right after the dialog opens accepts the values as they are.
    SetActiveControl(btnOK);
}

// Kept apart from the constructor: the caller runs it once the form is complete and before the
// edits get their texts.
void TfrmConfirmCommandLine::FormCreate()
{
    m_storage = &config::CreateFormSessionStorage(*this, "TfrmConfirmCommandLine");
    m_storage->RestoreProperties();
}

bool TfrmConfirmCommandLine::SaveProperties()
{
    // Without FormCreate there is no store, and having nothing to save counts as success.
    return m_storage == nullptr || m_storage->SaveProperties();
}

bool ShowConfirmCommandLine(std::string& commandLine, std::string& parameters, std::string& startPath)
{
    TfrmConfirmCommandLine dialog;
    dialog.FormCreate();
    dialog.lbleCommandLine->SetText(commandLine);
    dialog.lbleParameters->SetText(parameters);
    dialog.lbleStartPath->SetText(startPath);
    const bool accepted = dialog.ShowModal() == mrOk;
    if (accepted)
    {
        commandLine = dialog.lbleCommandLine->Text();
        parameters = dialog.lbleParameters->Text();
        startPath = dialog.lbleStartPath->Text();
    }
    // Runs after Cancel too, so the window's stored properties are kept whatever the answer; its
    // result does not affect the return value.
    dialog.SaveProperties();
    return accepted;
}

void InstallConfirmCommandLine()
{
    foundation::g_runningProgramsServices.confirmCommandLine = ShowConfirmCommandLine;
}

} // namespace controls
