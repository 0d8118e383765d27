#include "tools/multirename/MultiRenameWait.h"

#include "controls/DialogButtons.h"
#include "filesources/CommandServices.h"
#include "tools/multirename/MultiRenameForms.h"

namespace multirename
{

using namespace framework;

TfrmMultiRenameWait::TfrmMultiRenameWait(std::string fileName)
    : m_fileName(std::move(fileName))
{
    SetName("frmMultiRenameWait");
    // The program's name, not a text to translate.
    const std::string& title = Application::Instance().Title();
    SetCaption(title.empty() ? "Ravlen" : title);
    SetBorderStyle(BorderStyle::Dialog);
    SetBorderIcons(BorderIconSystemMenu);
    SetPosition(FormPosition::OwnerFormCenter);
    SetAutoSize(true);
    GetChildSizing().leftRightSpacing = 12;
    GetChildSizing().topBottomSpacing = 12;

    ButtonPanel = &Add<Panel>();
    ButtonPanel->SetName("ButtonPanel");
    ButtonPanel->SetBevelOuter(Bevel::None);
    ButtonPanel->SetShowCaption(false);
    ButtonPanel->SetAlign(Align::Bottom);
    ButtonPanel->SetAutoSize(true);
    ButtonPanel->GetBorderSpacing().top = 12;
    controls::AddOkCancelButtons(*ButtonPanel, btnOK, btnCancel);

    lblMessage = &Add<Label>();
    lblMessage->SetName("lblMessage");
    lblMessage->SetCaption("Click OK when you have closed the editor to load the changed names!");
    lblMessage->SetAlign(Align::Top);
}

void TfrmMultiRenameWait::Paint(Canvas& canvas)
{
    TModalDialog::Paint(canvas);
    if (m_editorOpened)
        return;
    m_editorOpened = true;
    // After the paint: the editor may take a while to start, and the dialog is to be seen first.
    Application::Instance().QueueAsyncCall(
        [fileName = m_fileName]
        {
            if (const auto& open = filesources::CommandServices().showEditorByGlob)
                open(fileName);
        });
}

bool ShowMultiRenameWaitForm(const std::string& fileName, Component* owner)
{
    TOwnedForm<TfrmMultiRenameWait> dialog(owner, fileName);
    return dialog->ShowModal() == mrOk;
}

} // namespace multirename
