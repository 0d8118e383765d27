#include "tools/multirename/MultiRenameWait.h"

#include "filesources/CommandServices.h"
#include "tools/multirename/MultiRenameForms.h"

namespace multirename
{

using namespace framework;

TfrmMultiRenameWait::TfrmMultiRenameWait(std::string fileName)
    : m_fileName(std::move(fileName))
{
    ButtonPanel = &SetUpDialog(*this, "frmMultiRenameWait", 12, false, btnOK, btnCancel);
    // The program's name, not a text to translate.
    const std::string& title = Application::Instance().Title();
    SetCaption(title.empty() ? "Ravlen" : title);
    lblMessage = &AddLabel(*this, "lblMessage", "Click OK when you have closed the editor to load the changed names!",
                           Align::Top);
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
