#include "controls/filetools/DescrEditDlg.h"

#include "controls/DialogButtons.h"
#include "controls/ShowMsg.h"
#include "controls/filetools/FileToolRules.h"
#include "foundation/ConvEncoding.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "main/hotkeys/HotkeyManager.h"

#include <windows.h>

namespace controls
{

using namespace framework;

namespace
{

constexpr std::string_view kCategory = "Edit Comment Dialog";
const foundation::ResourceString rsMsgErrECreate{"ulng.rsmsgerrecreate", "Cannot create file"};
const foundation::ResourceString rsEditCommentDialog{"ulng.rshotkeycategoryeditcomment", "Edit Comment Dialog"};

const commands::TCommandMethodEntry kMethods[] = {
    {"cm_SaveDescription", commands::CommandMethod<&TfrmDescrEdit::cm_SaveDescription>},
};

std::string SaveHotkeyText()
{
    const hotkeys::THotKeyManager* manager = hotkeys::HotMan();
    const hotkeys::THMForm* form = manager != nullptr ? manager->Forms().Find(kCategory) : nullptr;
    const hotkeys::THotkey* hotkey = form != nullptr ? form->Hotkeys.FindByCommand("cm_SaveDescription") : nullptr;
    return hotkey != nullptr ? foundation::JoinArrayWithSpaces(hotkey->Shortcuts) : std::string();
}

} // namespace

const commands::TCommandClass TfrmDescrEdit::kCommandClass{"TfrmDescrEdit", nullptr, kMethods};

TfrmDescrEdit::TfrmDescrEdit(filesources::TDescription& description, std::string fileName)
    : m_description(description)
    , m_fileName(std::move(fileName))
{
    m_formCommands = &Make<commands::TFormCommands>(*this, nullptr);
    SetName("frmDescrEdit");
    SetCaption("File/folder comment");
    SetBorderStyle(BorderStyle::Sizeable);
    SetPosition(FormPosition::OwnerFormCenter);
    SetBounds(0, 0, 460, 260);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;

    AddOkCancelPanel(*this, btnOK, btnCancel);
    // OK closes only once the comment is saved.
    btnOK->SetModalResult(mrNone);
    btnOK->onClick = [this](Control&) { btnOKClick(); };

    lblEditCommentFor = &Add<Label>();
    lblEditCommentFor->SetName("lblEditCommentFor");
    lblEditCommentFor->SetCaption("E&dit comment for:");
    lblEditCommentFor->SetAlign(Align::Top);
    lblFileName = &Add<Label>();
    lblFileName->SetName("lblFileName");
    lblFileName->SetCaption(m_fileName);
    lblFileName->SetAlign(Align::Top);
    lblFileName->GetBorderSpacing().top = 2;
    Panel& encodingRow = Add<Panel>();
    encodingRow.SetBevelOuter(Bevel::None);
    encodingRow.SetShowCaption(false);
    encodingRow.SetAlign(Align::Bottom);
    encodingRow.SetAutoSize(true);
    encodingRow.GetBorderSpacing().top = 6;
    lblEncoding = &encodingRow.Add<Label>();
    lblEncoding->SetName("lblEncoding");
    lblEncoding->SetCaption("&Encoding:");
    lblEncoding->SetAlign(Align::Left);
    cbEncoding = &encodingRow.Add<Label>();
    cbEncoding->SetName("cbEncoding");
    cbEncoding->SetAlign(Align::Left);
    cbEncoding->GetBorderSpacing().left = 6;
    memDescr = &Add<Memo>();
    memDescr->SetName("memDescr");
    memDescr->SetAlign(Align::Client);
    memDescr->SetScrollBars(ScrollBars::AutoVertical);
    memDescr->GetBorderSpacing().top = 6;
    lblEditCommentFor->SetFocusControl(memDescr);
    SetActiveControl(memDescr);
    memDescr->onKeyDown = [this](Control&, std::uint16_t& key, unsigned)
    {
        if (key == VK_ESCAPE)
        {
            key = 0;
            SetModalResult(mrCancel);
        }
    };

    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan())
        m_registered = manager->RegisterForm(*this, kCategory) != nullptr;
    if (const std::string keys = SaveHotkeyText(); !keys.empty())
        btnOK->SetCaption(btnOK->Caption() + " (" + keys + ")");
}

TfrmDescrEdit::~TfrmDescrEdit()
{
    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan(); manager && m_registered)
        manager->UnRegisterForm(*this);
}

void TfrmDescrEdit::Load()
{
    memDescr->SetText(StoredToComment(m_description.ReadDescription(m_fileName)));
    cbEncoding->SetCaption(std::string(foundation::MacroEncodingName(m_description.Encoding())));
}

void TfrmDescrEdit::btnOKClick()
{
    const std::string text = memDescr->Text();
    if (text.empty())
        m_description.DeleteDescription(m_fileName);
    else
        m_description.WriteDescription(m_fileName, CommentToStored(text));
    if (!m_description.SaveDescription())
    {
        // A read-only or locked descript.ion must not lose the comment silently: the text stays here.
        std::string file = m_description.CurrentFileName();
        if (file.empty())
            file = foundation::ExtractDirPart(m_fileName) + "descript.ion";
        MsgError(std::string(rsMsgErrECreate.Text()) + " " + file + "\n\n" + m_description.LastError());
        return;
    }
    SetModalResult(mrOk);
}

void TfrmDescrEdit::cm_SaveDescription(const commands::TCommandParams&)
{
    btnOKClick();
}

bool ShowDescrEditDlg(const std::string& fileName)
{
    filesources::TDescription description(false);
    TfrmDescrEdit dialog(description, fileName);
    dialog.Load();
    return dialog.ShowModal() == mrOk;
}

void RegisterDescrEditCommands()
{
    commands::RegisterCommandsForm(TfrmDescrEdit::kCommandClass, std::string(kCategory), rsEditCommentDialog);
}

} // namespace controls
