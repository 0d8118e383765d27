/*
 * Builds the OK, Cancel and queue buttons that the operation dialogs share, and turns a click, a
 * menu pick or a command into a queue choice. The choice lives in ButtonFormQueue(), not in the
 * window: the constructor opens it, the handlers change it, and GetQueueIdentifier reads it once
 * the dialog has closed, so a caller should read it before another such dialog is constructed. The
 * queue paths end by giving the window the modal result of btnAddToQueue, which is the same mrOk
 * that OK gives.
 */
#include "controls/ButtonForm.h"

#include "controls/QueueChoice.h"
#include "filesources/OperationsManager.h"
#include "foundation/StringUtils.h"
#include "main/commands/CommandTexts.h"
#include "main/hotkeys/HotkeyManager.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <type_traits>

namespace controls
{

using namespace framework;

namespace
{

constexpr std::string_view kCategory = "Confirmation";
constexpr int kButtonMinWidth = 88;
constexpr int kButtonMinHeight = 34;

// AddToQueueShortcutText looks the hot key up by this same command name, so the two must change
// together.
const commands::TCommandMethodEntry kMethods[] = {
    {"cm_AddToQueue", commands::CommandMethod<&TfrmButtonForm::cm_AddToQueue>},
};

} // namespace

const commands::TCommandClass TfrmButtonForm::kCommandClass{"TfrmButtonForm", nullptr, kMethods};

// Fills in the menu members of `buttons` and leaves its two button pointers alone. The menu items
// keep the handlers, so what these capture has to live as long as the form.
void MakeQueuePopup(Form& form, TQueueButtons& buttons, std::function<void(MenuItem&)> onQueueNumber,
                    std::function<void()> onNewQueue)
{
    buttons.pmQueuePopup = &form.Make<PopupMenu>();
    buttons.pmQueuePopup->SetName("pmQueuePopup");
    buttons.mnuNewQueue = &buttons.pmQueuePopup->Add("New queue");
    buttons.mnuNewQueue->SetName("mnuNewQueue");
    buttons.mnuNewQueue->onClick = [onNewQueue = std::move(onNewQueue)](MenuItem&) { onNewQueue(); };
    for (int i = 0; i < 5; ++i)
    {
        // Indexes 0 to 4 become "mnuQueue1" to "mnuQueue5". The name matters beyond looks:
        // mnuQueueNumberClick hands it to PickMenuItem to tell which queue was picked.
        const std::string number = std::to_string(i + 1);
        buttons.mnuQueue[i] = &buttons.pmQueuePopup->Add("Queue " + number);
        buttons.mnuQueue[i]->SetName("mnuQueue" + number);
        buttons.mnuQueue[i]->onClick = onQueueNumber;
    }
}

namespace
{

bool FontHasGlyph(HDC dc, HFONT font, wchar_t character)
{
    // The former font is selected back before returning, because GDI does not delete a font
    // properly while a device context still holds it.
    const HGDIOBJ previous = ::SelectObject(dc, font);
    // 0xFFFF is the mark GetGlyphIndicesW gives for a character the font lacks. Starting from it
    // makes a call that writes nothing count as "missing" too.
    WORD index = 0xFFFF;
    const bool found =
        ::GetGlyphIndicesW(dc, &character, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR && index != 0xFFFF;
    ::SelectObject(dc, previous);
    return found;
}

} // namespace

void GiveQueueMenuButtonItsGlyph(Button& button)
{
    // Has to be the character in the caption of btnCreateSpecialQueue, or the test would look for
    // the wrong glyph.
    constexpr wchar_t kTriangle = 0x25BE;
    const int dpi = button.Dpi();
    // The unique_ptr deletes the device context on each way out of the function. If none could be
    // created, the button keeps its font.
    const std::unique_ptr<std::remove_pointer_t<HDC>, decltype(&::DeleteDC)> dc(::CreateCompatibleDC(nullptr),
                                                                                &::DeleteDC);
    if (!dc || FontHasGlyph(dc.get(), button.GetFont().Handle(dpi), kTriangle))
        return;
    for (const char* name : {"Segoe UI Symbol", "Segoe UI", "Arial Unicode MS", "Lucida Sans Unicode", "DejaVu Sans"})
    {
        // A copy of the button's font, so that size and style stay and the name alone changes. For
        // a name that is not installed GDI picks a substitute, and the glyph test then judges that
        // one. When no candidate has the glyph, the button's font stays as it was.
        Font font = button.GetFont();
        font.SetName(name);
        if (FontHasGlyph(dc.get(), font.Handle(dpi), kTriangle))
        {
            button.SetFont(font);
            return;
        }
    }
}

std::string AddToQueueShortcutText(std::string_view category)
{
    const hotkeys::THotKeyManager* manager = hotkeys::HotMan();
    const hotkeys::THMForm* form = manager != nullptr ? manager->Forms().Find(category) : nullptr;
    const hotkeys::THotkey* hotkey = form != nullptr ? form->Hotkeys.FindByCommand("cm_AddToQueue") : nullptr;
    return hotkey != nullptr ? foundation::JoinArrayWithSpaces(hotkey->Shortcuts) : std::string();
}

TfrmButtonForm::TfrmButtonForm(const filesources::IFileSourceRef& fileSource)
{
    m_formCommands = &Make<commands::TFormCommands>(*this, nullptr);
    SetName("frmButtonForm");
    SetBorderStyle(BorderStyle::Dialog);
    SetBorderIcons(BorderIconSystemMenu);
    SetPosition(FormPosition::MainFormCenter);
    SetAutoSize(true);
    GetChildSizing().leftRightSpacing = 6;
    GetChildSizing().topBottomSpacing = 6;

    pnlButtons = &Add<Panel>();
    pnlButtons->SetName("pnlButtons");
    pnlButtons->SetBevelOuter(Bevel::None);
    pnlButtons->SetShowCaption(false);
    pnlButtons->SetAlign(Align::Bottom);
    pnlButtons->SetAutoSize(true);
    pnlButtons->GetBorderSpacing().top = 4;

    pnlContent = &Add<Panel>();
    pnlContent->SetName("pnlContent");
    pnlContent->SetBevelOuter(Bevel::None);
    pnlContent->SetShowCaption(false);
    pnlContent->SetAlign(Align::Client);
    pnlContent->SetAutoSize(true);

    // Buttons of one alignment stack by their left edges: the queue pair at the left, OK, then Cancel.
    int left = 0;
    const auto addButton = [this, &left](const char* name, const char* caption, Align align)
    {
        Button& button = pnlButtons->Add<Button>();
        button.SetName(name);
        button.SetCaption(caption);
        button.SetAutoSize(true);
        button.SetAlign(align);
        // `left` runs through 100, 200, 300 and 400, so the order of the calls below decides the
        // order on screen; the alignment sets the final places.
        button.SetBounds(left += 100, 0, 90, 25);
        return &button;
    };
    btnAddToQueue = addButton("btnAddToQueue", "A&dd To Queue", Align::Left);
    // The same result as OK, so callers test for mrOk alone and learn the difference from the
    // queue identifier.
    btnAddToQueue->SetModalResult(mrOk);
    btnAddToQueue->GetConstraints().minWidth = kButtonMinWidth;
    btnAddToQueue->GetConstraints().minHeight = kButtonMinHeight;
    btnCreateSpecialQueue = addButton("btnCreateSpecialQueue", "\xE2\x96\xBE", Align::Left);
    btnCreateSpecialQueue->GetBorderSpacing().right = 12;
    btnOK = addButton("btnOK", "&OK", Align::Right);
    btnOK->SetModalResult(mrOk);
    btnOK->SetDefault(true);
    btnOK->GetConstraints().minWidth = kButtonMinWidth;
    btnOK->GetConstraints().minHeight = kButtonMinHeight;
    btnOK->GetBorderSpacing().left = 6;

    btnCancel = addButton("btnCancel", "&Cancel", Align::Right);
    btnCancel->SetModalResult(mrCancel);
    btnCancel->SetCancel(true);
    btnCancel->GetConstraints().minWidth = kButtonMinWidth;
    btnCancel->GetConstraints().minHeight = kButtonMinHeight;
    btnCancel->GetBorderSpacing().left = 6;
    // Needed just while the members are copied out of it; the handlers capture `this`, not this
    // local.
    TQueueButtons queue;
    MakeQueuePopup(
        *this, queue, [this](MenuItem& item) { mnuQueueNumberClick(item); }, [this] { mnuNewQueueClick(); });
    pmQueuePopup = queue.pmQueuePopup;
    mnuNewQueue = queue.mnuNewQueue;
    std::copy(std::begin(queue.mnuQueue), std::end(queue.mnuQueue), mnuQueue);
    btnCreateSpecialQueue->SetPopupMenu(pmQueuePopup);

    btnOK->onClick = [this](Control&) { btnOKClick(); };
    btnAddToQueue->onClick = [this](Control&) { btnAddToQueueClick(); };
    btnCreateSpecialQueue->onClick = [this](Control&) { btnCreateSpecialQueueClick(); };

    // An empty source reference gives false, so the queue buttons stay visible.
    const bool noBackground = fileSource && fileSource->GetProperties().Contains(filesources::fspNoBackground);
    ButtonFormQueue().Open(noBackground);
    if (noBackground)
    {
        btnAddToQueue->SetVisible(false);
        btnCreateSpecialQueue->SetVisible(false);
    }
    m_queueButtonSuffix = ButtonFormQueue().QueueButtonCaption("");

    // Remembers whether the registration succeeded, since the destructor may undo only one that
    // did. The destructor also asks for the manager again, as it may be gone by then.
    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan())
        m_registered = manager->RegisterForm(*this, kCategory) != nullptr;
    if (const std::string keys = AddToQueueShortcutText(kCategory); !keys.empty())
        m_queueButtonSuffix += " (" + keys + ")";
}

TfrmButtonForm::~TfrmButtonForm()
{
    if (hotkeys::THotKeyManager* manager = hotkeys::HotMan(); manager && m_registered)
        manager->UnRegisterForm(*this);
}

int32_t TfrmButtonForm::GetQueueIdentifier() noexcept
{
    return ButtonFormQueue().Value();
}

void TfrmButtonForm::CreateHandle()
{
    TModalForm::CreateHandle();
    // After the translation of the captions, which would not know the number and the keys.
    if (!m_captionsDone)
    {
        // A window handle can be created more than once, and without the flag each time would
        // append the suffix to the caption again.
        m_captionsDone = true;
        btnAddToQueue->SetCaption(btnAddToQueue->Caption() + m_queueButtonSuffix);
        GiveQueueMenuButtonItsGlyph(*btnCreateSpecialQueue);
    }
}

void TfrmButtonForm::ApplyLayout()
{
    TModalForm::ApplyLayout();
    // A long queue caption must not push the buttons into each other.
    if (!btnCreateSpecialQueue->Visible())
        return;
    // The gap between the queue pair and Cancel, negative when they overlap.
    const int space = btnCancel->Left() - btnCreateSpecialQueue->BoundsRect().right;
    const int limit = Scale96(15);
    // At 96 DPI a width of 400 with a gap of 5 asks for a minimum of 400 + 16 - 5 = 411, which
    // brings the gap to 16, above the limit of 15. The second condition keeps a minimum that is
    // already large enough from scheduling layouts without end.
    if (space <= limit && GetConstraints().minWidth < Width() + Scale96(16) - space)
    {
        GetConstraints().minWidth = Width() + Scale96(16) - space;
        ScheduleLayout();
    }
}

void TfrmButtonForm::btnOKClick()
{
    // The modal result comes from the button itself; the click just tells the queue choice that
    // the operation is to start.
    ButtonFormQueue().Start();
}

void TfrmButtonForm::btnAddToQueueClick()
{
    // Sets no queue: the value ButtonFormQueue() already holds is the one that counts.
    SetModalResult(btnAddToQueue->ModalResult());
}

void TfrmButtonForm::btnCreateSpecialQueueClick()
{
    // Zeroed, so that a failing GetCursorPos opens the menu at 0, 0 and not at a random place.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    pmQueuePopup->Popup({cursor.x, cursor.y}, btnCreateSpecialQueue);
}

void TfrmButtonForm::mnuNewQueueClick()
{
    // Stored before the modal result is set, because the caller reads the identifier once the
    // dialog has closed.
    ButtonFormQueue().Set(filesources::OperationsManager().GetNewQueueIdentifier());
    SetModalResult(btnAddToQueue->ModalResult());
}

void TfrmButtonForm::mnuQueueNumberClick(MenuItem& sender)
{
    // When the name is not accepted as a queue, the dialog stays open.
    if (ButtonFormQueue().PickMenuItem(sender.Name()))
        SetModalResult(btnAddToQueue->ModalResult());
}

void TfrmButtonForm::cm_AddToQueue(const commands::TCommandParams& params)
{
    // The new identifier is passed as a function, so that one is requested from the operations
    // manager just when the command calls for it.
    if (ButtonFormQueue().AddToQueueCommand(params,
                                            [] { return filesources::OperationsManager().GetNewQueueIdentifier(); }))
        SetModalResult(btnAddToQueue->ModalResult());
}

void RegisterButtonFormCommands()
{
    commands::RegisterCommandsForm(TfrmButtonForm::kCommandClass, std::string(kCategory), commands::rsMtConfirmation);
}

} // namespace controls
