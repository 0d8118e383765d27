/*
 * Builds the find dialog and keeps its choices consistent. The constructor creates the controls
 * and wires their events to the methods below; showing the dialog prepares the text, and Find or
 * Enter stores the text with its flags in the combo box's list before closing with mrOk. The
 * caller moves the history in with SetHistory and out with History, where each item's object value
 * carries the search flags.
 */
#include "viewer/FindViewDialog.h"

#include "controls/DialogButtons.h"
#include "foundation/ControlUtils.h"
#include "platform/framework/Layout.h"

#include <windows.h>

namespace viewer
{

using namespace framework;

TfrmFindView::TfrmFindView()
{
    SetName("frmFindView");
    SetCaption("Find");
    SetBorderStyle(BorderStyle::Dialog);
    SetBorderIcons(BorderIconSystemMenu);
    SetPosition(FormPosition::MainFormCenter);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    SetBounds(0, 0, 420, 160);
    SetAutoSize(true);

    Panel& buttons = Add<Panel>();
    buttons.SetName("pnlButtons");
    buttons.SetBevelOuter(Bevel::None);
    buttons.SetShowCaption(false);
    buttons.SetAlign(Align::Bottom);
    buttons.SetAutoSize(true);
    buttons.GetBorderSpacing().top = 8;
    // Fills btnFind and btnClose, so it has to come before the lines that use them.
    controls::AddOkCancelButtons(buttons, btnFind, btnClose);
    btnFind->SetName("btnFind");
    btnFind->SetCaption("&Find");
    // With mrNone the button does not close the dialog by itself; btnFindClick sets the result
    // once the history is updated.
    btnFind->SetModalResult(mrNone);
    btnClose->SetName("btnClose");

    cbDataToFind = &Add<ComboBox>();
    cbDataToFind->SetName("cbDataToFind");
    cbDataToFind->SetAlign(Align::Top);
    cbDataToFind->GetConstraints().minWidth = 380;

    Panel& options = Add<Panel>();
    options.SetName("pnlOptions");
    options.SetBevelOuter(Bevel::None);
    options.SetShowCaption(false);
    options.SetAlign(Align::Top);
    options.SetAutoSize(true);
    options.GetBorderSpacing().top = 8;
    options.GetChildSizing().layout = ChildLayout::LeftToRightThenTopToBottom;
    options.GetChildSizing().controlsPerLine = 2;
    options.GetChildSizing().horizontalSpacing = 24;
    options.GetChildSizing().verticalSpacing = 4;
    // The reference to the local panel is good only during the constructor, which is the only
    // place that calls this.
    const auto option = [&options](const char* name, const char* caption)
    {
        CheckBox& box = options.Add<CheckBox>();
        box.SetName(name);
        box.SetCaption(caption);
        box.SetAutoSize(true);
        return &box;
    };
    cbCaseSens = option("cbCaseSens", "C&ase sensitive");
    chkHex = option("chkHex", "Hexadecimal");
    cbRegExp = option("cbRegExp", "&Regular expressions");
    cbBackwards = option("cbBackwards", "&Backwards");

    chkHex->onChange = [this](CheckBox&) { chkHexChange(); };
    cbBackwards->onChange = [this](CheckBox&) { chkBackwardsChange(); };
    cbRegExp->onChange = [this](CheckBox&) { chkRegExChange(); };
    btnFind->onClick = [this](Control&) { btnFindClick(); };
    cbDataToFind->onKeyDown = [this](Control&, std::uint16_t& key, unsigned) { cbDataToFindKeyDown(key); };
    onShow = [this](Form&) { FormShow(); };
}

// Replaces the list but keeps the text in the edit field, which is saved before and put back last.
// The flags go in after the items, since they are attached by index.
void TfrmFindView::SetHistory(const config::THistoryList& history)
{
    std::vector<std::string> texts;
    for (const config::THistoryItem& item : history)
        texts.push_back(item.text);
    const std::string typed = cbDataToFind->Text();
    cbDataToFind->SetItems(std::move(texts));
    for (size_t i = 0; i < history.size(); ++i)
        cbDataToFind->SetItemObject(static_cast<int>(i), static_cast<intptr_t>(history[i].tag));
    cbDataToFind->SetText(typed);
}

// The reverse of SetHistory: each text is paired with the flags stored as its item object, so a
// search added by btnFindClick comes out with its own flags.
config::THistoryList TfrmFindView::History() const
{
    config::THistoryList history;
    for (size_t i = 0; i < cbDataToFind->Items().size(); ++i)
        history.push_back(
            {cbDataToFind->Items()[i], static_cast<int64_t>(cbDataToFind->ItemObject(static_cast<int>(i)))});
    return history;
}

// The flags are combined as bits: case sensitive with a regular expression gives 1 | 2 = 3.
// Hexadecimal gives at least 5, because chkHexChange also checks the case box. The backwards
// choice has no flag and is not kept in the history.
int64_t TfrmFindView::Flags() const
{
    int64_t flags = 0;
    if (cbCaseSens->Checked())
        flags |= kSearchFlagCaseSensitive;
    if (cbRegExp->Checked())
        flags |= kSearchFlagRegExpr;
    if (chkHex->Checked())
        flags |= kSearchFlagHexadecimal;
    return flags;
}

void TfrmFindView::FormShow()
{
    // Each showing starts in the text, wherever the focus was when the dialog closed last.
    SetActiveControl(cbDataToFind);
    // An empty field is offered the first history text; a text already there wins.
    if (cbDataToFind->Text().empty() && !cbDataToFind->Items().empty())
        cbDataToFind->SetText(cbDataToFind->Items().front());
    // The combo box has no typed call for selecting its edit's text.
    if (cbDataToFind->HandleAllocated())
        ::SendMessageW(cbDataToFind->Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

// The history takes the flags as they are at this moment, so this must run while the boxes still
// show the choices of the search.
void TfrmFindView::btnFindClick()
{
    foundation::AddToHistoryList(cbDataToFind->Text(), *cbDataToFind, static_cast<intptr_t>(Flags()));
    SetModalResult(mrOk);
}

void TfrmFindView::chkHexChange()
{
    // Bytes have no case: the box is locked on and gets its state back afterwards.
    if (chkHex->Checked())
    {
        // Saved before the box is forced on; the other way round, the user's own choice would be
        // lost.
        m_caseSensitiveBeforeHex = cbCaseSens->Checked();
        cbCaseSens->SetChecked(true);
        cbCaseSens->SetEnabled(false);
    }
    else
    {
        cbCaseSens->SetChecked(m_caseSensitiveBeforeHex);
        cbCaseSens->SetEnabled(true);
    }
}

// Backwards and regular expressions exclude each other, and the box checked last wins. Unchecking
// the other one cannot loop, since both handlers act only on a checked box.
void TfrmFindView::chkBackwardsChange()
{
    if (cbBackwards->Checked())
        cbRegExp->SetChecked(false);
}

void TfrmFindView::chkRegExChange()
{
    if (cbRegExp->Checked())
        cbBackwards->SetChecked(false);
}

// Setting key to 0 marks it as handled. Down opens a closed list that has items; when the list is
// already open or empty, the key passes on to the combo box. Enter and Escape end the dialog from
// the text field whether or not the list is open.
void TfrmFindView::cbDataToFindKeyDown(std::uint16_t& key)
{
    switch (key)
    {
    case VK_DOWN:
        if (!cbDataToFind->Items().empty() && !cbDataToFind->DroppedDown())
        {
            cbDataToFind->SetDroppedDown(true);
            key = 0;
        }
        break;
    case VK_RETURN:
        key = 0;
        btnFindClick();
        break;
    case VK_ESCAPE:
        key = 0;
        SetModalResult(mrCancel);
        break;
    default:
        break;
    }
}

} // namespace viewer
