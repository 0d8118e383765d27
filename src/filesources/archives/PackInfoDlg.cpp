/*
 * Builds the property dialog for one packed entry and turns the button that closes it into the
 * archive source's next action. ShowPackInfoDlg creates the form on the main thread, calls Fill
 * once and then runs it modally. The constructor lays out all rows and buttons. Fill then writes
 * texts, enables buttons and hides rows, so it depends on the label and edit pointers the
 * constructor has set. The modal result is the only thing that comes back out of the dialog.
 */
#include "filesources/archives/PackInfoDlg.h"

#include "controls/LUXCDEdit.h"
#include "filesources/archives/ArchiveFileSource.h"
#include "foundation/SizeFormat.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/MainThread.h"

#include <algorithm>
#include <limits>

namespace filesources
{

using namespace framework;

namespace
{

// Shared minimum width of the caption labels, so that the value fields beside them start in one
// column.
constexpr int kCaptionWidth = 110;

// The parent owns the new panel, so callers keep just the reference. Bevel and caption are off
// because the panel serves purely as a layout container that grows with its content.
Panel& AddPanel(Control& parent, Align align)
{
    Panel& panel = parent.Add<Panel>();
    panel.SetBevelOuter(Bevel::None);
    panel.SetShowCaption(false);
    panel.SetAlign(align);
    panel.SetAutoSize(true);
    return panel;
}

} // namespace

TfrmPackInfoDlg::TfrmPackInfoDlg()
{
    SetName("frmPackInfoDlg");
    SetCaption("Properties of packed file");
    SetBorderStyle(BorderStyle::Dialog);
    SetBorderIcons(BorderIconSystemMenu);
    SetPosition(FormPosition::MainFormCenter);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    SetBounds(0, 0, 440, 300);
    SetAutoSize(true);
    GetConstraints().minWidth = 440;

    // Rows stack from the top in the order they are made.
    const auto addRow = [this](const char* captionName, const char* caption, const char* valueName,
                               framework::Label*& captionLabel, controls::TLUXCDEdit*& value)
    {
        // The row's name comes from the caption's by skipping its first three characters:
        // "lblPackedFile" gives "pnlPackedFile". A caption name shorter than three characters
        // would read past its end.
        Panel& row = AddPanel(*this, Align::Top);
        row.SetName(std::string("pnl") + (captionName + 3));
        row.GetBorderSpacing().top = 2;
        captionLabel = &row.Add<framework::Label>();
        captionLabel->SetName(captionName);
        captionLabel->SetCaption(caption);
        captionLabel->SetAlign(Align::Left);
        captionLabel->SetAutoSize(true);
        captionLabel->GetConstraints().minWidth = kCaptionWidth;
        captionLabel->SetLayout(VerticalAlignment::Center);
        value = &row.Add<controls::TLUXCDEdit>();
        value->SetName(valueName);
        value->SetReadOnly(true);
        value->SetAutoSize(true);
        value->SetAlign(Align::Client);
        captionLabel->SetFocusControl(value);
    };
    // The call order is the order on screen. Each call also sets two member pointers, which Fill
    // and ShowRow use without a null check, so a row dropped here has to go there too.
    addRow("lblPackedFile", "File:", "edtPackedFile", lblFile, edtPackedFile);
    addRow("lblPacker", "Packer:", "lblPackedPacker", lblPacker, lblPackedPacker);
    addRow("lblOrgSize", "Original size:", "lblPackedOrgSize", lblOrgSize, lblPackedOrgSize);
    addRow("lblPackedSize", "Packed size:", "lblPackedPackedSize", lblPackedSize, lblPackedPackedSize);
    addRow("lblCompression", "Compression ratio:", "lblPackedCompression", lblCompression, lblPackedCompression);
    addRow("lblMethod", "Method:", "lblPackedMethod", lblMethod, lblPackedMethod);
    addRow("lblDate", "Date:", "lblPackedDate", lblDate, lblPackedDate);
    addRow("lblTime", "Time:", "lblPackedTime", lblTime, lblPackedTime);
    addRow("lblAttr", "Attributes:", "lblPackedAttr", lblAttr, lblPackedAttr);

    Panel& buttons = AddPanel(*this, Align::Top);
    buttons.SetName("pnlButtons");
    buttons.GetBorderSpacing().top = 12;
    int left = 0;
    // Captures the running `left` by reference, so each call moves on by 150: the buttons get 150,
    // 300 and 450 as their left edges and, at 140 wide, do not overlap. `result` becomes the modal
    // result that ShowPackInfoDlg later translates.
    const auto addButton = [&buttons, &left](const char* name, const char* caption, int result)
    {
        Button& button = buttons.Add<Button>();
        button.SetName(name);
        button.SetCaption(caption);
        button.SetAutoSize(true);
        button.SetAlign(Align::Right);
        button.SetBounds(left += 150, 0, 140, 25);
        button.SetModalResult(result);
        button.GetConstraints().minWidth = 75;
        button.GetBorderSpacing().left = 6;
        return &button;
    };
    btnUnpackAndExec = addButton("btnUnpackAndExec", "&Unpack and execute", mrOk);
    btnUnpackAllAndExec = addButton("btnUnpackAllAndExec", "Unpack &all and execute", mrAll);
    btnClose = addButton("btnClose", "&Close", mrCancel);
    // Close is default, cancel and initially focused button at once, so Enter or Esc pressed
    // straight away leaves without running anything.
    btnClose->SetDefault(true);
    btnClose->SetCancel(true);
    SetActiveControl(btnClose);
}

void TfrmPackInfoDlg::ShowRow(framework::Label& caption, controls::TLUXCDEdit& value, bool visible)
{
    caption.SetVisible(visible);
    value.SetVisible(visible);
    // The caption's parent is the panel made by addRow. Hiding it as well takes the row's spacing
    // out of the layout, not just its two controls.
    if (Control* row = caption.Parent())
        row->SetVisible(visible);
}

void TfrmPackInfoDlg::Fill(const IFileSourceRef& source, const TFile& file)
{
    const TFileSourceOperationTypes operations = source->GetOperationsTypes();
    // Both unpack buttons need the source to support copying out. Unpacking everything also needs
    // listing, since the other entries have to be found first.
    const bool copyOut = operations.Contains(fsoCopyOut);
    btnUnpackAndExec->SetEnabled(copyOut);
    btnUnpackAllAndExec->SetEnabled(copyOut && operations.Contains(fsoList));

    edtPackedFile->SetText(file.GetFullPath());
    std::string packer;
    // A source that is not an archive source leaves the packer text empty, and the row stays
    // visible.
    if (const auto* archive = dynamic_cast<const IArchiveFileSource*>(source.Get()))
        packer = archive->GetArchiverName();
    lblPackedPacker->SetText(packer);

    // The flags start false and stay so for a folder, which hides all three size rows below.
    bool sizeShown = false;
    bool packedShown = false;
    bool ratioShown = false;
    if (!file.IsDirectory())
    {
        const TFileSizeProperty* size = file.GetSizeProperty();
        const TFileCompressedSizeProperty* packed = file.GetCompressedSizeProperty();
        sizeShown = size != nullptr && size->IsValid();
        packedShown = packed != nullptr && packed->IsValid();
        if (sizeShown)
            lblPackedOrgSize->SetText(foundation::IntToStrGrouped(size->GetValue()));
        if (packedShown)
            lblPackedPackedSize->SetText(foundation::IntToStrGrouped(packed->GetValue()));
        // The order of the tests matters: sizeShown guards the pointer, and a size above 0 guards
        // the division that follows.
        ratioShown = sizeShown && size->GetValue() > 0 && packedShown;
        if (ratioShown)
        {
            // In 128 bits: a lying plug-in's sizes neither overflow the product nor the text.
            __extension__ using Wide = __int128;
            // The share saved, with the division cut towards zero. An original size of 1000 packed
            // to 250 gives 100 - 25 = 75%; 3 packed to 2 gives 100 - 66 = 34%. An entry that grew
            // from 1000 to 1500 shows -50%.
            const Wide ratio = 100 - static_cast<Wide>(packed->GetValue()) * 100 / size->GetValue();
            const Wide shown =
                std::clamp<Wide>(ratio, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
            lblPackedCompression->SetText(std::to_string(static_cast<int64_t>(shown)) + "%");
        }
    }
    ShowRow(*lblOrgSize, *lblPackedOrgSize, sizeShown);
    ShowRow(*lblPackedSize, *lblPackedPackedSize, packedShown);
    ShowRow(*lblCompression, *lblPackedCompression, ratioShown);
    // No value is ever set for the method, so its row is always hidden.
    ShowRow(*lblMethod, *lblPackedMethod, false);

    // Date and time are two renderings of one property, so both rows appear or neither does.
    // "ddddd" is the short date format and "tt" the long time format.
    const TFileModificationDateTimeProperty* time = file.GetModificationTimeProperty();
    const bool timeShown = time != nullptr && time->IsValid();
    if (timeShown)
    {
        lblPackedDate->SetText(rtl::FormatDateTime("ddddd", time->GetValue()));
        lblPackedTime->SetText(rtl::FormatDateTime("tt", time->GetValue()));
    }
    ShowRow(*lblDate, *lblPackedDate, timeShown);
    ShowRow(*lblTime, *lblPackedTime, timeShown);
    const TFileAttributesProperty* attributes = file.GetAttributesProperty();
    // Unlike the rows above, this one stays visible without a value and then shows an empty text.
    lblPackedAttr->SetText(attributes ? attributes->AsString() : std::string());

    // The first visible of these rows sets the sizes apart from the packer.
    bool spaced = false;
    // Runs after the ShowRow calls because it reads their visibility. The list goes from the
    // lowest row upwards: with both sizes and the ratio shown, the compression row gets 12 and the
    // others 2; for a folder the packer row gets it.
    for (framework::Label* caption : {lblMethod, lblCompression, lblPackedSize, lblOrgSize, lblPacker})
    {
        const bool first = !spaced && caption->Visible();
        caption->Parent()->GetBorderSpacing().top = first ? 12 : 2;
        spaced = spaced || first;
    }
}

TFileSourceExecuteOperationResult ShowPackInfoDlg(const IFileSourceRef& source, const TFile& file)
{
    int result = 0;
    // The lambda writes to `result` and reads the arguments by reference, which relies on
    // Synchronize returning only after it has run.
    rtl::Synchronize(
        [&]
        {
            TfrmPackInfoDlg dialog;
            dialog.Fill(source, file);
            result = dialog.ShowModal();
        });
    switch (result)
    {
    // These cases mirror the results given to the buttons in the constructor; a new button needs a
    // case here, or it ends as fseorDone.
    case mrOk:
        return fseorCopyOutAndRun;
    case mrAll:
        return fseorCopyOutAllAndRun;
    case mrCancel:
        return fseorNotRun;
    default:
        return fseorDone;
    }
}

} // namespace filesources
