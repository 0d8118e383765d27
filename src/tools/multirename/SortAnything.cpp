/*
 * Lets the user reorder a list of texts by drag and drop or with a sort button. Both ways copy the
 * list box into a TSortItems, texts with their selection flags, change that copy and write it back
 * whole. The dialog works on its own copy of the caller's list, which ShowSortAnything replaces
 * after OK.
 */
#include "tools/multirename/SortAnything.h"

#include "config/FormSessionStorage.h"
#include "foundation/IniPropStorageEx.h"
#include "tools/multirename/MultiRenameForms.h"
#include "tools/multirename/MultiRenameRanges.h"

#include <windows.h>

#include <windowsx.h>

#include <optional>

namespace multirename
{

using namespace framework;

namespace
{

TSortItems ItemsOf(const ListBox& list)
{
    TSortItems items{list.Items(), {}};
    for (size_t i = 0; i < items.items.size(); ++i)
        items.selected.push_back(list.Selected(static_cast<int>(i)));
    return items;
}

void ShowItems(ListBox& list, const TSortItems& items)
{
    list.SetItems(items.items);
    // The cleared flags are written too, so no selection stays behind at an old position.
    for (size_t i = 0; i < items.selected.size(); ++i)
        list.SetSelected(static_cast<int>(i), items.selected[i]);
}

} // namespace

TfrmSortAnything::TfrmSortAnything()
{
    ButtonPanel = &SetUpDialog(*this, "frmSortAnything", 8, true, btnOK, btnCancel);
    SetBounds(0, 0, 340, 360);
    btnSort = &ButtonPanel->Add<Button>();
    btnSort->SetName("btnSort");
    btnSort->SetCaption("&Sort");
    btnSort->SetAutoSize(true);
    btnSort->SetAlign(Align::Left);
    btnSort->GetConstraints().minWidth = 75;

    lblSortAnything = &AddLabel(*this, "lblSortAnything", "Drag and drop elements to sort them", Align::Top);
    lbSortAnything = &Add<ListBox>();
    lbSortAnything->SetName("lbSortAnything");
    lbSortAnything->SetMultiSelect(true);
    lbSortAnything->SetAlign(Align::Client);
    lbSortAnything->GetBorderSpacing().top = 4;
    lblSortAnything->SetFocusControl(lbSortAnything);
    SetActiveControl(lbSortAnything);

    btnSort->onClick = [this](Control&) { btnSortClick(); };
    lbSortAnything->onMouseDown = [this](Control&, const MouseEvent& event)
    {
        // Starts the drag for presses that the window procedure below lets through; the threshold
        // keeps a plain click a click.
        if (event.button == MouseButton::Left && lbSortAnything->ItemAtPos(event.point) >= 0)
            lbSortAnything->BeginDrag(DragStart::AfterThreshold);
    };
    // The list box would select only the pressed item: a press on the selection keeps it, so that all
    // the selected items can be dragged.
    lbSortAnything->windowProc = [this](Control&, UINT message, WPARAM keys, LPARAM at) -> std::optional<LRESULT>
    {
        // Ctrl and Shift presses go on to the list box, which needs them to extend or reduce the
        // selection.
        if (message != WM_LBUTTONDOWN || (keys & (MK_CONTROL | MK_SHIFT)) != 0)
            return std::nullopt;
        const int index = lbSortAnything->ItemAtPos({GET_X_LPARAM(at), GET_Y_LPARAM(at)});
        if (index < 0 || !lbSortAnything->Selected(index))
            return std::nullopt;
        // Returning 0 ends the message here, so the list box neither changes the selection nor
        // takes the focus; the focus is set by hand.
        lbSortAnything->SetFocus();
        lbSortAnything->BeginDrag(DragStart::AfterThreshold);
        return 0;
    };
    // Accepts everywhere; a drop that hits no item is turned away in lbSortAnythingDragDrop.
    lbSortAnything->onDragOver = [](Control&, framework::DragObject&, Point, DragState, bool& accept)
    { accept = true; };
    lbSortAnything->onDragDrop = [this](Control&, framework::DragObject&, Point point)
    { lbSortAnythingDragDrop(point); };
}

void TfrmSortAnything::FormCreate()
{
    m_storage = &config::CreateFormSessionStorage(*this, "TfrmSortAnything");
    m_storage->RestoreProperties();
}

bool TfrmSortAnything::SaveProperties()
{
    return m_storage == nullptr || m_storage->SaveProperties();
}

void TfrmSortAnything::btnSortClick()
{
    TSortItems items = ItemsOf(*lbSortAnything);
    SortItemsIgnoringCase(items);
    ShowItems(*lbSortAnything, items);
    // An empty list has no item 0 to move to.
    if (!items.items.empty())
        lbSortAnything->SetItemIndex(0);
}

void TfrmSortAnything::lbSortAnythingDragDrop(Point point)
{
    const int target = lbSortAnything->ItemAtPos(point);
    if (target < 0)
        return;
    TSortItems items = ItemsOf(*lbSortAnything);
    DropSortItems(items, target);
    ShowItems(*lbSortAnything, items);
}

int ShowSortAnything(Component* owner, const std::string& caption, std::vector<std::string>& list)
{
    TOwnedForm<TfrmSortAnything> dialog(owner);
    dialog->SetCaption(caption);
    dialog->FormCreate();
    dialog->lbSortAnything->SetItems(list);
    const int result = dialog->ShowModal();
    dialog->SaveProperties();
    // Any other result leaves `list` as it came, though the session storage was saved above either
    // way.
    if (result == mrOk)
        list = dialog->lbSortAnything->Items();
    return result;
}

} // namespace multirename
