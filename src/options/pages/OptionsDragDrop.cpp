/*
 * Shows the settings for dropping files and text into a panel, and lets the user drag clipboard
 * format names into order of preference. Init splits the translated names once, before Load uses
 * them to fill the list from the stored levels. From then on the list itself holds the order: a
 * drop rearranges its items, ExtraSignature folds them so that a changed order counts as a change,
 * and Save turns positions back into levels. A name is the sole link between a list row and its
 * format.
 */
#include "options/pages/OptionsDragDrop.h"

#include "options/OptionsPageRules.h"
#include "options/OptionsSignatures.h"
#include "options/OptionsWindow.h"
#include "options/pages/PageLayout.h"
#include "platform/framework/DragManager.h"

#include <algorithm>

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorDragAndDrop{"ulng.rsoptionseditordraganddrop", "Drag & drop"};
// One text holds the names of the formats, split at the semicolons by Init. A translation has to
// keep their order, since a name's position is the format number that Load and Save use as an
// index.
const foundation::ResourceString rsDragAndDropTextFormat{
    "ulng.rsdraganddroptextformat", "Rich Text Format;HTML Format;Unicode Format;Simple Text Format"};

} // namespace

const TOptionsEditorClass TfrmOptionsDragDrop::kClass{
    "TfrmOptionsDragDrop",         &rsOptionsEditorDragAndDrop, {}, 28, false, "/configuration.html#ConfigMouseDD",
    &MakePage<TfrmOptionsDragDrop>};

TfrmOptionsDragDrop::TfrmOptionsDragDrop()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    cbShowConfirmationDialog =
        &AddTop<CheckBox>(*this, "cbShowConfirmationDialog", "&Show confirmation dialog after drop");
    cbShowConfirmationDialog->GetBorderSpacing().top = 0;
    gbTextDragAndDropRelatedOptions =
        &AddGroup(*this, "gbTextDragAndDropRelatedOptions", "When drag && dropping text into panels:");
    lblMostDesiredTextFormat1 = &AddTop<Label>(*gbTextDragAndDropRelatedOptions, "lblMostDesiredTextFormat1",
                                               "Place the most desired format on top of list (use dag && drop):");
    lbMostDesiredTextFormat = &AddTop<ListBox>(*gbTextDragAndDropRelatedOptions, "lbMostDesiredTextFormat");
    lbMostDesiredTextFormat->SetHeight(80);
    lbMostDesiredTextFormat->GetConstraints().maxWidth = 300;
    lblMostDesiredTextFormat2 = &AddTop<Label>(*gbTextDragAndDropRelatedOptions, "lblMostDesiredTextFormat2",
                                               "(if the most desired is not present, we'll take second one and so on)");
    cbDragAndDropAskFormatEachTime =
        &AddTop<CheckBox>(*gbTextDragAndDropRelatedOptions, "cbDragAndDropAskFormatEachTime",
                          "From all the supported formats, ask which one to use every time");
    lblWarningForAskFormat =
        &AddTop<Label>(*gbTextDragAndDropRelatedOptions, "lblWarningForAskFormat",
                       "(will not work with some source application, so try to uncheck if problem)");
    lblWarningForAskFormat->GetBorderSpacing().left = 18;
    cbDragAndDropTextAutoFilename =
        &AddTop<CheckBox>(*gbTextDragAndDropRelatedOptions, "cbDragAndDropTextAutoFilename",
                          "When dropping text, generate filename automatically (otherwise will prompt the user)");
    cbDragAndDropSaveUnicodeTextInUFT8 =
        &AddTop<CheckBox>(*gbTextDragAndDropRelatedOptions, "cbDragAndDropSaveUnicodeTextInUFT8",
                          "When saving Unicode text, save it in UTF8 format (will be UTF16 otherwise)");

    // A drag starts after the mouse has moved past the threshold, so a plain click still just
    // selects. The selected item is the one carried, hence the test for a selection.
    lbMostDesiredTextFormat->onMouseDown = [](Control& list, const MouseEvent& event)
    {
        if (event.button == MouseButton::Left && static_cast<ListBox&>(list).ItemIndex() >= 0)
            list.BeginDrag(DragStart::AfterThreshold);
    };
    // Accepts a drag that began in this same list. Other drag sources are refused, because the
    // drop handler moves the list's own selected item and takes nothing from the source.
    lbMostDesiredTextFormat->onDragOver =
        [this](Control&, framework::DragObject& source, Point, DragState, bool& accept)
    { accept = source.Source() == lbMostDesiredTextFormat && lbMostDesiredTextFormat->ItemIndex() >= 0; };
    lbMostDesiredTextFormat->onDragDrop = [this](Control&, framework::DragObject&, Point point)
    { lbMostDesiredTextFormatDragDrop(point); };
}

void TfrmOptionsDragDrop::Init()
{
    m_displayNames = SplitItems(rsDragAndDropTextFormat.Text());
    m_displayNames.resize(kTextDropFormats.size(), "???");
}

void TfrmOptionsDragDrop::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    cbShowConfirmationDialog->SetChecked(settings.fileOperationsShowDialogOnDragDrop);
    cbDragAndDropAskFormatEachTime->SetChecked(settings.fileOperationsDragAndDropAskFormatEachTime);
    cbDragAndDropTextAutoFilename->SetChecked(settings.fileOperationsDragAndDropTextAutoFilename);
    cbDragAndDropSaveUnicodeTextInUFT8->SetChecked(settings.fileOperationsDragAndDropSaveUnicodeTextInUFT8);
    std::vector<std::string> items;
    // Walks the format numbers from the most to the least desired and lists their names, so that
    // row 0 is the first choice.
    for (const int format : TextDropFormatOrder(TextDropLevels(settings)))
        items.push_back(m_displayNames[static_cast<size_t>(format)]);
    lbMostDesiredTextFormat->SetItems(std::move(items));
    lbMostDesiredTextFormat->SetItemIndex(-1);
}

TOptionsSaveFlags TfrmOptionsDragDrop::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    settings.fileOperationsShowDialogOnDragDrop = cbShowConfirmationDialog->Checked();
    settings.fileOperationsDragAndDropAskFormatEachTime = cbDragAndDropAskFormatEachTime->Checked();
    settings.fileOperationsDragAndDropTextAutoFilename = cbDragAndDropTextAutoFilename->Checked();
    settings.fileOperationsDragAndDropSaveUnicodeTextInUFT8 = cbDragAndDropSaveUnicodeTextInUFT8->Checked();
    // Starts from the stored levels, so a format whose name is not found in the list keeps the
    // level it had.
    std::array<int32_t, 4> levels = TextDropLevels(settings);
    const std::vector<std::string>& items = lbMostDesiredTextFormat->Items();
    for (size_t format = 0; format < levels.size(); ++format)
    {
        // The row of a name becomes the level of its format. With the rows HTML, Unicode, Rich
        // Text, Simple Text, format 0 (Rich Text) is found in row 2, and the levels come out as 2,
        // 0, 1, 3.
        const auto found = std::find(items.begin(), items.end(), m_displayNames[format]);
        if (found != items.end())
            levels[format] = static_cast<int32_t>(found - items.begin());
    }
    SetTextDropLevels(settings, levels);
    return 0;
}

bool TfrmOptionsDragDrop::SignatureFromControls()
{
    // Selecting a format is no change; the order is folded in ExtraSignature.
    lbMostDesiredTextFormat->SetItemIndex(-1);
    return true;
}

uint32_t TfrmOptionsDragDrop::ExtraSignature(uint32_t seed)
{
    // Each text is folded into the result of the one before, so the same names in another order
    // give another signature.
    for (const std::string& item : lbMostDesiredTextFormat->Items())
        seed = StringSignature(seed, item);
    return seed;
}

void TfrmOptionsDragDrop::lbMostDesiredTextFormatDragDrop(Point point)
{
    const int from = lbMostDesiredTextFormat->ItemIndex();
    if (from < 0)
        return;
    // Works on a copy, because SetItems replaces the whole list. The moved item has to be selected
    // again afterwards.
    std::vector<std::string> items = lbMostDesiredTextFormat->Items();
    const int to = lbMostDesiredTextFormat->ItemAtPos(point);
    MoveListItem(items, from, to);
    // Selects the item where it landed. A target outside the rows means the end: with four items
    // and a drop below them, the selection goes to row 3.
    const int at = to < 0 || to >= static_cast<int>(items.size()) ? static_cast<int>(items.size()) - 1 : to;
    lbMostDesiredTextFormat->SetItems(std::move(items));
    lbMostDesiredTextFormat->SetItemIndex(at);
}

} // namespace options
