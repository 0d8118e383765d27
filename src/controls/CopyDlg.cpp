/*
 * Asks for the target of a copy or move and passes the resulting operation to the operations
 * manager. ShowCopyMoveDialog builds the form, runs it modally, has the caller's function create
 * the operation from the typed target, applies the options frame and queues it. The queue choice
 * lives outside the form, in CopyDialogQueue: buttons, menu items and the hot-key command change
 * it and then close the form with the same modal result, so the chosen queue is read from there.
 * Settings and the other panel's tabs come through pointers and functions installed beforehand.
 */
#include "controls/CopyDlg.h"

#include "config/ConfigKeys.h"
#include "controls/ButtonForm.h"
#include "controls/QueueChoice.h"
#include "foundation/ResourceStrings.h"
#include "main/commands/CommandTexts.h"
#include "main/hotkeys/HotkeyManager.h"

#include <windows.h>

#include <algorithm>
#include <iterator>

namespace controls
{

using namespace framework;

namespace
{

// One text serves for registering the form's hot keys, for looking up the shortcut shown on the
// queue button and for registering the commands; the three have to agree.
constexpr std::string_view kCategory = "Copy/Move Dialog";
constexpr int kEditMinWidth = 560;
constexpr int kWidenBeyondTabButton = 200;

const foundation::ResourceString rsDlgCp{"ulng.rsdlgcp", "Copy file(s)"};
const foundation::ResourceString rsDlgMv{"ulng.rsdlgmv", "Move file(s)"};
const foundation::ResourceString rsDlgOpStart{"ulng.rsdlgopstart", "&Start"};

const commands::TCommandMethodEntry kMethods[] = {
    {"cm_AddToQueue", commands::CommandMethod<&TfrmCopyDlg::cm_AddToQueue>},
    {"cm_ToggleSelectionInName", commands::CommandMethod<&TfrmCopyDlg::cm_ToggleSelectionInName>},
};

std::function<IPanelTabs*()> s_notActiveNotebook;
config::TMainSettings* s_settings = nullptr;

config::TMainSettings& DefaultSettings() noexcept
{
    static config::TMainSettings s_defaults;
    return s_defaults;
}

} // namespace

const commands::TCommandClass TfrmCopyDlg::kCommandClass{"TfrmCopyDlg", nullptr, kMethods};

void SetNotActiveNotebook(std::function<IPanelTabs*()> notebook)
{
    s_notActiveNotebook = std::move(notebook);
}

// Only the pointer is kept, so the settings must live as long as dialogs may use them; null brings
// back the built-in defaults.
void SetCopyMoveSettings(config::TMainSettings* settings) noexcept
{
    s_settings = settings;
}

config::TMainSettings& CopyMoveSettings() noexcept
{
    return s_settings != nullptr ? *s_settings : DefaultSettings();
}

TfrmCopyDlg::TfrmCopyDlg()
    : TfrmCopyDlg(TCopyMoveDlgType::Copy, {}, nullptr)
{
}

TfrmCopyDlg::TfrmCopyDlg(TCopyMoveDlgType kind, const filesources::IFileSourceRef& fileSource,
                         const filesources::TFileSourceOperationOptionsUIClass* optionsClass)
    : m_kind(kind)
    , m_fileSource(fileSource)
    , m_optionsClass(AsOptionsUIClass(optionsClass))
{
    m_formCommands = &Make<commands::TFormCommands>(*this, nullptr);
    SetName("frmCopyDlg");
    SetBorderStyle(BorderStyle::Dialog);
    SetBorderIcons(BorderIconSystemMenu);
    SetPosition(FormPosition::MainFormCenter);
    SetAutoSize(true);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;

    lblCopySrc = &Add<Label>();
    lblCopySrc->SetName("lblCopySrc");
    lblCopySrc->SetAlign(Align::Top);
    lblCopySrc->SetShowAccelChar(false);
    lblCopySrc->SetEndEllipsis(true);
    lblCopySrc->GetConstraints().maxWidth = kEditMinWidth;

    edtDst = &Add<TLUXPathEdit>();
    edtDst->SetName("edtDst");
    edtDst->SetAlign(Align::Top);
    edtDst->SetAutoSize(true);
    edtDst->SetTabStop(true);
    edtDst->GetBorderSpacing().top = 4;
    edtDst->GetConstraints().minWidth = kEditMinWidth;

    pnlSelector = &Add<Panel>();
    pnlSelector->SetName("pnlSelector");
    pnlSelector->SetBevelOuter(Bevel::None);
    pnlSelector->SetShowCaption(false);
    pnlSelector->SetAlign(Align::Top);
    pnlSelector->SetAutoSize(true);
    pnlSelector->GetBorderSpacing().top = 6;
    pnlSelector->GetChildSizing().layout = ChildLayout::LeftToRightThenTopToBottom;
    pnlSelector->GetChildSizing().horizontalSpacing = 4;

    pnlButtons = &Add<Panel>();
    pnlButtons->SetName("pnlButtons");
    pnlButtons->SetBevelOuter(Bevel::None);
    pnlButtons->SetShowCaption(false);
    pnlButtons->SetAlign(Align::Top);
    pnlButtons->SetAutoSize(true);
    pnlButtons->GetBorderSpacing().top = 10;
    // Right-aligned buttons stack by their left edges: Start, the queue pair, then Cancel at the edge.
    int left = 0;
    const auto addButton = [this, &left](const char* name, const char* caption, Align align)
    {
        Button& button = pnlButtons->Add<Button>();
        button.SetName(name);
        button.SetCaption(caption);
        button.SetAutoSize(true);
        button.SetAlign(align);
        // The left edge only serves to fix the order: successive calls give 100 for Options, 200
        // for OK, 300 for the queue button, 400 for its menu button and 500 for Cancel. Adding a
        // button between two others therefore means placing its call between theirs.
        button.SetBounds(left += 100, 0, 90, 25);
        button.GetConstraints().minWidth = align == Align::Right ? 80 : 0;
        return &button;
    };
    btnOptions = addButton("btnOptions", "O&ptions", Align::Left);
    btnOK = addButton("btnOK", "&OK", Align::Right);
    btnOK->SetModalResult(mrOk);
    btnOK->SetDefault(true);
    btnAddToQueue = addButton("btnAddToQueue", "A&dd To Queue", Align::Right);
    // The same result as OK, so the caller cannot tell the two buttons apart by it; the difference
    // lies in the queue choice.
    btnAddToQueue->SetModalResult(mrOk);
    btnAddToQueue->GetBorderSpacing().left = 6;
    btnCreateSpecialQueue = addButton("btnCreateSpecialQueue", "\xE2\x96\xBE", Align::Right);
    // Undoes the minimum of 80 that addButton gives right-aligned buttons, so the arrow stays
    // narrow.
    btnCreateSpecialQueue->GetConstraints().minWidth = 0;
    btnCancel = addButton("btnCancel", "&Cancel", Align::Right);
    btnCancel->SetModalResult(mrCancel);
    btnCancel->SetCancel(true);
    btnCancel->GetBorderSpacing().left = 6;

    pnlOptions = &Add<Panel>();
    pnlOptions->SetName("pnlOptions");
    pnlOptions->SetBevelOuter(Bevel::None);
    pnlOptions->SetShowCaption(false);
    pnlOptions->SetAlign(Align::Top);
    pnlOptions->SetAutoSize(true);
    pnlOptions->GetBorderSpacing().top = 8;
    grpOptions = &pnlOptions->Add<GroupBox>();
    grpOptions->SetName("grpOptions");
    grpOptions->SetAlign(Align::Top);
    grpOptions->SetAutoSize(true);
    grpOptions->GetChildSizing().leftRightSpacing = 8;
    grpOptions->GetChildSizing().topBottomSpacing = 6;
    btnSaveOptions = &pnlOptions->Add<Button>();
    btnSaveOptions->SetName("btnSaveOptions");
    btnSaveOptions->SetCaption("Sa&ve these options as default");
    btnSaveOptions->SetAutoSize(true);
    btnSaveOptions->SetAnchorSide(Side::Top, grpOptions, AnchorTo::Far);
    btnSaveOptions->GetBorderSpacing().top = 6;

    TQueueButtons queue;
    MakeQueuePopup(
        *this, queue, [this](MenuItem& item) { mnuQueueNumberClick(item); }, [this] { mnuNewQueueClick(); });
    pmQueuePopup = queue.pmQueuePopup;
    mnuNewQueue = queue.mnuNewQueue;
    std::copy(std::begin(queue.mnuQueue), std::end(queue.mnuQueue), mnuQueue);
    btnCreateSpecialQueue->SetPopupMenu(pmQueuePopup);

    btnOK->onClick = [this](Control&) { btnOKClick(); };
    btnOptions->onClick = [this](Control&) { btnOptionsClick(); };
    btnSaveOptions->onClick = [this](Control&) { btnSaveOptionsClick(); };
    btnCreateSpecialQueue->onClick = [this](Control&) { btnCreateSpecialQueueClick(); };
    // Before the hot-key manager puts its handler in front of it.
    onKeyDown = [this](Control&, std::uint16_t& key, unsigned shift) { FormKeyDown(key, shift); };
    onShow = [this](Form&) { frmCopyDlgShow(); };
    // Has to come last, as it uses the buttons, the panels and the options group made above.
    FormCreate();
}

TfrmCopyDlg::~TfrmCopyDlg()
{
    // The manager may be absent by now, and a form whose registration failed has nothing to take
    // back.
    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan(); manager && m_registered)
        manager->UnRegisterForm(*this);
}

void TfrmCopyDlg::FormCreate()
{
    pnlSelector->SetVisible(CopyMoveSettings().fileOperationsShowCopyTabSelectPanel);
    btnOK->SetCaption(rsDlgOpStart.Str());
    CopyDialogQueue().Open();
    // Asked with an empty caption, so that only the addition comes back; CreateHandle appends it
    // to the button's own caption.
    m_queueButtonSuffix = CopyDialogQueue().QueueButtonCaption("");
    // Without an options class there is no frame, which is why the methods that use m_frame test
    // it first.
    if (m_optionsClass != nullptr)
    {
        m_frame = &m_optionsClass->Create(*this, m_fileSource);
        m_frame->SetParent(grpOptions);
        m_frame->SetAlign(Align::Top);
    }
    else
        btnOptions->SetVisible(false);
    pnlOptions->SetVisible(false);
    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan())
        m_registered = manager->RegisterForm(*this, kCategory) != nullptr;
    // With the keys "F2" the suffix grows by " (F2)"; without a shortcut no empty brackets appear.
    if (const std::string keys = AddToQueueShortcutText(kCategory); !keys.empty())
        m_queueButtonSuffix += " (" + keys + ")";
}

void TfrmCopyDlg::CreateHandle()
{
    TModalForm::CreateHandle();
    // After the translation of the captions, which would not know the number and the keys.
    if (!m_captionsDone)
    {
        m_captionsDone = true;
        btnAddToQueue->SetCaption(btnAddToQueue->Caption() + m_queueButtonSuffix);
        GiveQueueMenuButtonItsGlyph(*btnCreateSpecialQueue);
    }
}

void TfrmCopyDlg::frmCopyDlgShow()
{
    SetCaption(m_kind == TCopyMoveDlgType::Move ? rsDlgMv.Str() : rsDlgCp.Str());
    if (CopyMoveSettings().fileOperationsShowCopyTabSelectPanel)
        ShowTabsSelector();
    edtDst->SelectAll();
    // The whole text has just been selected, so the toggle command starts its cycle afresh.
    m_selectionCounter = 0;
    SetActiveControl(edtDst);
}

int32_t TfrmCopyDlg::GetQueueId() noexcept
{
    return CopyDialogQueue().Value();
}

void TfrmCopyDlg::SetQueueId(int32_t value) noexcept
{
    CopyDialogQueue().Set(value);
}

void TfrmCopyDlg::SetOperationOptions(filesources::TFileSourceOperation& operation)
{
    if (m_frame != nullptr)
        m_frame->SetOperationOptions(operation);
}

void TfrmCopyDlg::ShowTabsSelector()
{
    // The dialog may be shown again, so the old buttons go first. The list is cleared before the
    // early return below, since FormKeyDown would otherwise reach destroyed buttons.
    for (Button* button : m_tabButtons)
        DestroyComponent(*button);
    m_tabButtons.clear();
    m_notebook = s_notActiveNotebook ? s_notActiveNotebook() : nullptr;
    if (m_notebook == nullptr)
        return;
    std::vector<TTabPath> tabs;
    for (int i = 0; i < m_notebook->PageCount(); ++i)
        tabs.push_back({m_notebook->PageCaption(i), m_notebook->CurrentPath(i), m_notebook->FileViewVisible(i)});
    int right = 0;
    for (const TTabButton& tab : controls::TabButtons(tabs))
    {
        Button& button = pnlSelector->Add<Button>();
        button.SetCaption(tab.caption);
        button.SetAutoSize(true);
        button.SetShowHint(false);
        button.SetTag(tab.tabIndex);
        // The captured index is the tab's own, not the button's place in the row. This handler
        // also serves the digit keys, as FormKeyDown calls Click.
        button.onClick = [this, index = tab.tabIndex](Control&) { TabButtonClick(index); };
        // Any mouse button takes the path, not only a left click.
        button.onMouseDown = [this, index = tab.tabIndex](Control&, const MouseEvent&) { TabButtonClick(index); };
        m_tabButtons.push_back(&button);
        right += button.MeasureContent(0).width + pnlSelector->GetChildSizing().horizontalSpacing;
    }
    // The edit widens with the row of buttons and is not narrowed here: three buttons of 200 with
    // a spacing of 4 make 612, plus 200 is 812, above the minimum of 560. One button of 150 makes
    // 354 and changes nothing.
    if (right + kWidenBeyondTabButton > edtDst->GetConstraints().minWidth)
        edtDst->GetConstraints().minWidth = right + kWidenBeyondTabButton;
    RunLayout();
}

void TfrmCopyDlg::TabButtonClick(int tabIndex)
{
    // The path is read at the time of the click, and the bounds test covers a tab count that has
    // dropped since the buttons were made.
    if (m_notebook != nullptr && tabIndex < m_notebook->PageCount())
        edtDst->SetText(m_notebook->CurrentPath(tabIndex));
}

void TfrmCopyDlg::FormKeyDown(std::uint16_t& key, unsigned shift)
{
    // The virtual key codes of the top-row digits equal their characters; the numeric keypad has
    // other codes and is left alone.
    if (!CopyMoveSettings().fileOperationsShowCopyTabSelectPanel || key < '0' || key > '9')
        return;
    const int index = TabButtonForKey(static_cast<char>(key), static_cast<int>(m_tabButtons.size()),
                                      (shift & ShiftAlt) != 0, edtDst->Focused());
    // A digit that picks no button keeps its key value and goes on to the edit as typed text; only
    // a used one is set to 0.
    if (index < 0)
        return;
    m_tabButtons[static_cast<size_t>(index)]->Click();
    key = 0;
}

void TfrmCopyDlg::cm_ToggleSelectionInName(const commands::TCommandParams&)
{
    const std::string text = edtDst->Text();
    // The edit counts UTF-16 units, the selection rule code points. After a leading emoji the edit
    // is at 2 but the rule at 1. Both ends are converted and then subtracted, because a length
    // alone cannot be converted without knowing where it starts.
    const int start = CodePointPosition(text, edtDst->SelStart());
    const TTextSelection current{start, CodePointPosition(text, edtDst->SelStart() + edtDst->SelLength()) - start};
    if (const auto next = NextNameSelection(text, current, m_selectionCounter))
    {
        const int from = Utf16Position(text, next->start);
        edtDst->SetSelection(from, Utf16Position(text, next->start + next->length) - from);
    }
}

void TfrmCopyDlg::btnOKClick()
{
    // The button's modal result closes the dialog; this only informs the queue choice, before
    // ShowCopyMoveDialog reads it.
    CopyDialogQueue().Start();
}

void TfrmCopyDlg::btnCreateSpecialQueueClick()
{
    const Point below = btnCreateSpecialQueue->ClientToScreen({0, btnCreateSpecialQueue->Height()});
    pmQueuePopup->Popup(below, btnCreateSpecialQueue);
}

void TfrmCopyDlg::mnuNewQueueClick()
{
    // Tested before a new identifier is requested, so a fixed choice uses up no queue number and
    // the dialog stays open.
    if (CopyDialogQueue().Fixed())
        return;
    CopyDialogQueue().Set(filesources::OperationsManager().GetNewQueueIdentifier());
    SetModalResult(btnAddToQueue->ModalResult());
}

void TfrmCopyDlg::mnuQueueNumberClick(MenuItem& sender)
{
    // The item is recognised by its component name, not its caption, so renaming the menu items
    // would break the choice. An item that is not accepted leaves the dialog open.
    if (!CopyDialogQueue().Fixed() && CopyDialogQueue().PickMenuItem(sender.Name()))
        SetModalResult(btnAddToQueue->ModalResult());
}

void TfrmCopyDlg::cm_AddToQueue(const commands::TCommandParams& params)
{
    // The identifier is passed as a function, so the manager is asked only if the command calls
    // it.
    if (CopyDialogQueue().AddToQueueCommand(params,
                                            [] { return filesources::OperationsManager().GetNewQueueIdentifier(); }))
        SetModalResult(btnAddToQueue->ModalResult());
}

void TfrmCopyDlg::btnOptionsClick()
{
    ShowOptions(!pnlOptions->Visible());
}

void TfrmCopyDlg::ShowOptions(bool show)
{
    pnlOptions->SetVisible(show);
    UpdateSize();
}

void TfrmCopyDlg::UpdateSize()
{
    // The form sizes itself to what shows: with the options its height takes the panel in.
    RunLayout();
}

void TfrmCopyDlg::btnSaveOptionsClick()
{
    if (m_frame != nullptr)
        m_frame->SaveOptions();
}

filesources::TOperationHandle ShowCopyMoveDialog(const TCopyMoveDialogRequest& request,
                                                 filesources::TOperationsManager& manager)
{
    TfrmCopyDlg dialog(request.kind, request.fileSource, request.optionsClass);
    dialog.lblCopySrc->SetCaption(request.sourceText);
    dialog.edtDst->SetText(request.target);
    if (request.runAtOnce)
    {
        // Set after the constructor, because FormCreate opens the same shared choice. The queue
        // buttons are hidden as the queue is no longer the user's to pick.
        TfrmCopyDlg::SetQueueId(TQueueChoice::kFixedModal);
        dialog.btnAddToQueue->SetVisible(false);
        dialog.btnCreateSpecialQueue->SetVisible(false);
        dialog.btnOptions->SetVisible(false);
    }
    // The dialog is shown even if no creating function was given; OK then ends like Cancel, with
    // the invalid handle.
    if (dialog.ShowModal() != mrOk || !request.createOperation)
        return filesources::InvalidOperationHandle;
    std::unique_ptr<filesources::TFileSourceOperation> operation = request.createOperation(dialog.edtDst->Text());
    if (!operation)
        return filesources::InvalidOperationHandle;
    // Must come before the move in the next statement, which leaves this pointer empty.
    dialog.SetOperationOptions(*operation);
    return manager.AddOperationToQueue(std::move(operation), TfrmCopyDlg::GetQueueId(), false, true);
}

void RegisterCopyDlgCommands()
{
    // Makes the dialog's commands known under the category its hot keys use; it needs no open
    // dialog, since the command table is static.
    commands::RegisterCommandsForm(TfrmCopyDlg::kCommandClass, std::string(kCategory),
                                   commands::rsHotkeyCategoryCopyMoveDialog);
}

} // namespace controls
