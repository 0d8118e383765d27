/*
 * Builds one dialog that serves three tasks: a new picture size, a JPEG quality, or a target
 * folder out of five. The constructor creates the panels for every mode and shows the one that
 * fits, Shown fills it or takes its starting values, and the caller reads the choice back through
 * Path and Quality or the size fields. The picture size has to be set before showing, because
 * Shown takes the proportion from the fields. The folder texts travel from m_settings in Shown and
 * back in DoClose.
 */
#include "viewer/ModViewDlg.h"

#include "config/ConfigKeys.h"
#include "controls/DialogButtons.h"
#include "main/datamodules/ComData.h"
#include "platform/framework/Dialogs.h"
#include "viewer/ModViewLogic.h"

#include <windows.h>

#include <cstdlib>

namespace viewer
{

using namespace framework;

namespace
{

// Gives access to the setting itself, so Shown can read and DoClose can write through the same
// table. The row counts from 0 and must stay below 5; it is not checked.
std::string* PathSetting(config::TMainSettings& settings, size_t row)
{
    std::string* const paths[] = {&settings.viewerCopyMovePath1, &settings.viewerCopyMovePath2,
                                  &settings.viewerCopyMovePath3, &settings.viewerCopyMovePath4,
                                  &settings.viewerCopyMovePath5};
    return paths[row];
}

// A whole number of digits only, else -1.
int FieldNumber(const Edit& edit)
{
    const std::string text = edit.Text();
    // At most nine digits keeps the value to 999999999, which fits an int, so atoi cannot
    // overflow. An empty field gives -1 and so differs from a typed 0.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::atoi(text.c_str());
}

// Panels start hidden and fill the client area, so they share the same place; the constructor then
// makes one of them visible.
Panel& AddPanel(Control& parent, const char* name)
{
    Panel& panel = parent.Add<Panel>();
    panel.SetName(name);
    panel.SetBevelOuter(Bevel::None);
    panel.SetShowCaption(false);
    panel.SetAlign(Align::Client);
    panel.SetVisible(false);
    return panel;
}

} // namespace

TfrmModView::TfrmModView(TModViewMode mode, config::TMainSettings& settings)
    : m_mode(mode)
    , m_settings(settings)
{
    SetName("frmModView");
    SetBorderStyle(BorderStyle::Dialog);
    SetBorderIcons(BorderIconSystemMenu);
    SetPosition(FormPosition::MainFormCenter);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    controls::AddOkCancelPanel(*this, btnOK, btnCancel);
    // All three panels are built whatever the mode, so methods such as SetPictureSize and Quality
    // find their controls in every mode.
    BuildSize();
    BuildQuality();
    BuildCopyMove();
    pnlSize->SetVisible(mode == TModViewMode::Size);
    pnlQuality->SetVisible(mode == TModViewMode::Quality);
    pnlCopyMoveFile->SetVisible(mode == TModViewMode::CopyMove);
    SetBounds(0, 0, mode == TModViewMode::CopyMove ? 460 : 300, mode == TModViewMode::CopyMove ? 230 : 150);
    onShow = [this](Form&) { Shown(); };
}

void TfrmModView::BuildSize()
{
    pnlSize = &AddPanel(*this, "pnlSize");
    const auto field = [this](const char* name, const char* caption, int top)
    {
        Label& label = pnlSize->Add<Label>();
        label.SetCaption(caption);
        label.SetBounds(8, top + 3, 60, 17);
        Edit& edit = pnlSize->Add<Edit>();
        edit.SetName(name);
        edit.SetBounds(72, top, 100, 23);
        edit.SetNumbersOnly(true);
        // Digits and backspace only; a pasted text is checked when OK takes it.
        edit.onKeyPress = [](Control&, std::string& character)
        {
            // Clearing the character drops the key. A character of several bytes is refused by its
            // length alone.
            if (character.size() != 1 || (character[0] != '\b' && (character[0] < '0' || character[0] > '9')))
                character.clear();
        };
        // Bound to the key and not to a text change: the text that KeepProportion writes into the
        // other field releases no key there, so the two fields do not keep recalculating each
        // other.
        edit.onKeyUp = [this](Control& typed, std::uint16_t&, unsigned) { KeepProportion(static_cast<Edit&>(typed)); };
        label.SetFocusControl(&edit);
        return &edit;
    };
    teWidth = field("teWidth", "Width :", 8);
    teHeight = field("teHeight", "Height :", 40);
    btnProportion = &pnlSize->Add<SpeedButton>();
    btnProportion->SetName("btnProportion");
    // A group of its own together with AllowAllUp makes this single button a toggle that can also
    // be released. It starts down, so the proportion is kept at first.
    btnProportion->SetGroupIndex(1);
    btnProportion->SetAllowAllUp(true);
    btnProportion->SetDown(true);
    btnProportion->SetBounds(182, 20, 32, 32);
    btnProportion->SetHint("Keep the proportion");
    btnProportion->SetShowCaption(true);
    btnProportion->SetCaption("=");
    // The caption follows the state: "=" while the sides are tied, "#" while they are free.
    btnProportion->onClick = [this](Control&) { btnProportion->SetCaption(btnProportion->Down() ? "=" : "#"); };
}

void TfrmModView::BuildQuality()
{
    pnlQuality = &AddPanel(*this, "pnlQuality");
    lblQuality = &pnlQuality->Add<Label>();
    lblQuality->SetName("lblQuality");
    lblQuality->SetCaption("Quality of compress to Jpg");
    lblQuality->SetBounds(8, 8, 260, 17);
    tbQuality = &pnlQuality->Add<TrackBar>();
    tbQuality->SetName("tbQuality");
    tbQuality->SetRange(1, 100);
    tbQuality->SetFrequency(10);
    tbQuality->SetBounds(8, 30, 190, 30);
    seQuality = &pnlQuality->Add<SpinEdit>();
    seQuality->SetName("seQuality");
    seQuality->SetRange(1, 100);
    seQuality->SetBounds(204, 32, 60, 23);
    // The bar and the number field mirror each other. Comparing first ends the exchange: moving
    // the bar to 80 sets the field to 80, whose handler finds the bar already at 80 and stops.
    tbQuality->onChange = [this](TrackBar& bar)
    {
        if (static_cast<int>(seQuality->Value()) != bar.Position())
            seQuality->SetValue(bar.Position());
    };
    seQuality->onChange = [this](SpinEdit& edit)
    {
        if (tbQuality->Position() != static_cast<int>(edit.Value()))
            tbQuality->SetPosition(static_cast<int>(edit.Value()));
    };
}

void TfrmModView::BuildCopyMove()
{
    pnlCopyMoveFile = &AddPanel(*this, "pnlCopyMoveFile");
    for (size_t row = 0; row < 5; ++row)
    {
        const int top = 6 + static_cast<int>(row) * 30;
        const std::string number = std::to_string(row + 1);
        Label& label = pnlCopyMoveFile->Add<Label>();
        label.SetCaption(number);
        label.SetBounds(8, top + 4, 12, 17);
        RadioButton& radio = pnlCopyMoveFile->Add<RadioButton>();
        radio.SetName("rbPath" + number);
        radio.SetBounds(24, top + 2, 20, 20);
        Edit& edit = pnlCopyMoveFile->Add<Edit>();
        edit.SetName("edtPath" + number);
        edit.SetAlignment(Alignment::Right);
        edit.SetBounds(48, top, 330, 23);
        Button& browse = pnlCopyMoveFile->Add<Button>();
        browse.SetName("btnPath" + number);
        browse.SetCaption("...");
        browse.SetBounds(384, top, 40, 23);
        // The row is captured by value, because the loop variable has moved on by the time of the
        // click. A cancelled folder dialog changes neither the path nor the chosen row; an
        // accepted one also selects its row.
        browse.onClick = [this, row](Control&)
        {
            SelectDirectoryDialog dialog;
            dialog.directory = edtPath[row]->Text();
            if (!dialog.Execute(this))
                return;
            edtPath[row]->SetText(dialog.directory);
            rbPath[row]->SetChecked(true);
        };
        // The digits choose their row and confirm; other keys leave no row chosen.
        radio.onKeyPress = [this](Control&, std::string& character)
        {
            // Rows count from 1 here and 0 means none: for a result of 3 the loop checks rbPath[2]
            // and unchecks the rest. With 0 every button is unchecked and the dialog stays open.
            const int chosen = character.size() == 1 ? CopyMoveRowOfKey(character[0]) : 0;
            for (size_t other = 0; other < 5; ++other)
                rbPath[other]->SetChecked(static_cast<int>(other) + 1 == chosen);
            character.clear();
            if (chosen != 0)
                SetModalResult(mrOk);
        };
        // The handlers above reach the controls through these arrays, and the key handler walks
        // all five, so they must be filled before any event can arrive.
        rbPath[row] = &radio;
        edtPath[row] = &edit;
        btnPath[row] = &browse;
    }
}

void TfrmModView::Shown()
{
    switch (m_mode)
    {
    case TModViewMode::Size:
        // An empty or unusable field counts as 0. These sizes stay fixed while the dialog is open,
        // so KeepProportion does not pile up rounding from one keystroke to the next.
        m_initialWidth = std::max(0, FieldNumber(*teWidth));
        m_initialHeight = std::max(0, FieldNumber(*teHeight));
        break;
    case TModViewMode::Quality:
        // Both controls are set, so they agree even when one of them already held the value.
        tbQuality->SetPosition(m_settings.viewerJpegQuality);
        seQuality->SetValue(m_settings.viewerJpegQuality);
        break;
    case TModViewMode::CopyMove:
        for (size_t row = 0; row < 5; ++row)
            edtPath[row]->SetText(*PathSetting(m_settings, row));
        if (rbPath[0]->CanFocus())
            rbPath[0]->SetFocus();
        break;
    }
}

// Call this before the dialog is shown; a later call changes the texts but not the proportion
// taken in Shown.
void TfrmModView::SetPictureSize(int width, int height)
{
    teWidth->SetText(std::to_string(width));
    teHeight->SetText(std::to_string(height));
}

// Rewrites the side that was not typed, as long as the button is down and the typed text is a
// number. Half-finished input such as an empty field leaves the other side alone.
void TfrmModView::KeepProportion(Edit& typed)
{
    if (!btnProportion->Down())
        return;
    const int value = FieldNumber(typed);
    if (value < 0)
        return;
    const bool width = &typed == teWidth;
    // The arguments are the typed value, the starting size of the opposite side and that of the
    // typed side, so they swap with the field. Without a result the other field keeps its text.
    const std::optional<int> other = width ? ProportionalSide(value, m_initialHeight, m_initialWidth)
                                           : ProportionalSide(value, m_initialWidth, m_initialHeight);
    if (other)
        (width ? teHeight : teWidth)->SetText(std::to_string(*other));
}

// Empty when no row is chosen, and also when the chosen row's field is empty.
std::string TfrmModView::Path() const
{
    for (size_t row = 0; row < 5; ++row)
        if (rbPath[row]->Checked())
            return edtPath[row]->Text();
    return {};
}

// Reading the number field is enough, since the track bar's handler passes its position on to it.
int TfrmModView::Quality() const
{
    return static_cast<int>(seQuality->Value());
}

// The modal result is not looked at, so edited folders are stored after Cancel as well as after
// OK.
void TfrmModView::DoClose(CloseAction& action)
{
    TModalForm::DoClose(action);
    // Only this mode shows the folders; the others leave them as they were.
    if (m_mode == TModViewMode::CopyMove)
        for (size_t row = 0; row < 5; ++row)
            *PathSetting(m_settings, row) = edtPath[row]->Text();
}

} // namespace viewer
