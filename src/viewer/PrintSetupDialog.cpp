/*
 * Edits four print margins in a modal dialog, converting between the tenths of a millimetre the
 * caller holds and the millimetres shown. The constructor fills the spin edits from the given
 * rectangle, and Margins reads them back into one. ShowPrintSetup joins the two and copies the
 * result out after OK alone, so a cancelled dialog leaves the caller's rectangle as it was.
 */
#include "viewer/PrintSetupDialog.h"

#include "controls/DialogButtons.h"
#include "platform/framework/Layout.h"

#include <cmath>

namespace viewer
{

using namespace framework;

TfrmPrintSetup::TfrmPrintSetup(const foundation::TRect& margins)
{
    SetName("frmPrintSetup");
    SetCaption("Print configuration");
    SetBorderStyle(BorderStyle::Dialog);
    SetBorderIcons(BorderIconSystemMenu);
    SetPosition(FormPosition::MainFormCenter);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    SetBounds(0, 0, 300, 170);
    SetAutoSize(true);

    controls::AddOkCancelPanel(*this, btnOK, btnCancel);

    gbMargins = &Add<GroupBox>();
    gbMargins->SetName("gbMargins");
    gbMargins->SetCaption("Margins (mm)");
    gbMargins->SetAlign(Align::Top);
    gbMargins->SetAutoSize(true);
    gbMargins->GetChildSizing().leftRightSpacing = 8;
    gbMargins->GetChildSizing().topBottomSpacing = 6;
    gbMargins->GetChildSizing().horizontalSpacing = 6;
    gbMargins->GetChildSizing().verticalSpacing = 6;
    gbMargins->GetChildSizing().layout = ChildLayout::LeftToRightThenTopToBottom;
    gbMargins->GetChildSizing().controlsPerLine = 4;
    // Adds a label and its edit as neighbours, so with four controls per line two margins share a
    // row. Dividing by 10.0 keeps the fraction: 105 tenths show as 10.5.
    const auto margin = [this](const char* name, const char* caption, int32_t tenths)
    {
        Label& label = gbMargins->Add<Label>();
        label.SetCaption(caption);
        label.SetAutoSize(true);
        label.SetLayout(VerticalAlignment::Center);
        SpinEdit& edit = gbMargins->Add<SpinEdit>();
        edit.SetName(name);
        edit.SetDecimalPlaces(1);
        edit.SetRange(0, 1000);
        edit.SetIncrement(0.5);
        edit.SetValue(tenths / 10.0);
        edit.SetBounds(0, 0, 70, 23);
        label.SetFocusControl(&edit);
        return &edit;
    };
    seeLeft = margin("seeLeft", "&Left:", margins.Left);
    seeRight = margin("seeRight", "&Right:", margins.Right);
    seeTop = margin("seeTop", "&Top:", margins.Top);
    seeBottom = margin("seeBottom", "&Bottom:", margins.Bottom);
}

foundation::TRect TfrmPrintSetup::Margins() const
{
    // Rounding rather than truncating keeps a product that lands just below a whole number from
    // losing a tenth.
    const auto tenths = [](const SpinEdit& edit) { return static_cast<int32_t>(std::lround(edit.Value() * 10)); };
    // The rectangle's order is left, top, right, bottom, unlike the order on screen.
    return {tenths(*seeLeft), tenths(*seeTop), tenths(*seeRight), tenths(*seeBottom)};
}

bool ShowPrintSetup(foundation::TRect& margins)
{
    TfrmPrintSetup dialog(margins);
    if (dialog.ShowModal() != mrOk)
        return false;
    margins = dialog.Margins();
    return true;
}

} // namespace viewer
