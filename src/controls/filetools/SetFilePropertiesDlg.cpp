#include "controls/filetools/SetFilePropertiesDlg.h"

#include "controls/DialogButtons.h"
#include "foundation/ControlUtils.h"

#include <windows.h>

namespace controls
{

using namespace framework;

namespace
{

CheckState ToCheckState(TBoxState state)
{
    switch (state)
    {
    case TBoxState::Checked:
        return CheckState::Checked;
    case TBoxState::Grayed:
        return CheckState::Grayed;
    case TBoxState::Unchecked:
        break;
    }
    return CheckState::Unchecked;
}

TBoxState ToBoxState(CheckState state)
{
    switch (state)
    {
    case CheckState::Checked:
        return TBoxState::Checked;
    case CheckState::Grayed:
        return TBoxState::Grayed;
    case CheckState::Unchecked:
        break;
    }
    return TBoxState::Unchecked;
}

rtl::TDateTime LocalNow()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return rtl::EncodeDate(now.wYear, now.wMonth, now.wDay) +
           rtl::EncodeTime(now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
}

bool CtrlHeld()
{
    return ::GetKeyState(VK_CONTROL) < 0;
}

Panel& AddRow(Control& parent, int space)
{
    Panel& row = parent.Add<Panel>();
    row.SetBevelOuter(Bevel::None);
    row.SetShowCaption(false);
    row.SetAutoSize(true);
    row.SetAlign(Align::Top);
    row.GetBorderSpacing().top = space;
    return row;
}

// Controls in lines of `perLine`, each column as wide as its widest.
Panel& AddGrid(Control& parent, int perLine, int space)
{
    Panel& grid = parent.Add<Panel>();
    grid.SetBevelOuter(Bevel::None);
    grid.SetShowCaption(false);
    grid.SetAutoSize(true);
    grid.SetAlign(Align::Top);
    grid.GetBorderSpacing().top = space;
    grid.GetChildSizing().layout = ChildLayout::LeftToRightThenTopToBottom;
    grid.GetChildSizing().controlsPerLine = perLine;
    grid.GetChildSizing().horizontalSpacing = 16;
    grid.GetChildSizing().verticalSpacing = 4;
    return grid;
}

CheckBox& AddBox(Control& parent, const char* name, const char* caption)
{
    CheckBox& box = parent.Add<CheckBox>();
    box.SetName(name);
    box.SetCaption(caption);
    return box;
}

Label& AddLabel(Control& parent, const char* name, const char* caption)
{
    Label& label = parent.Add<Label>();
    label.SetName(name);
    label.SetCaption(caption);
    return label;
}

} // namespace

TfrmSetFileProperties::TfrmSetFileProperties(filesources::TFileSourceSetFilePropertyOperation& operation)
    : m_operation(operation)
    , m_state(OpenSetFilePropertiesState(operation))
{
    SetName("frmSetFileProperties");
    SetCaption("Change attributes");
    SetBorderStyle(BorderStyle::Dialog);
    SetBorderIcons(BorderIconSystemMenu);
    SetPosition(FormPosition::OwnerFormCenter);
    SetAutoSize(true);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    GetConstraints().minWidth = 420;

    AddOkCancelPanel(*this, btnOK, btnCancel);
    btnOK->onClick = [this](Control&) { btnOKClick(); };

    chkRecursive = &Add<CheckBox>();
    chkRecursive->SetName("chkRecursive");
    chkRecursive->SetCaption("Including subfolders");
    chkRecursive->SetAlign(Align::Bottom);
    chkRecursive->GetBorderSpacing().top = 6;

    BuildTimes();
    BuildWindowsAttributes();
    BuildUnixAttributes();
    ShowState();
}

void TfrmSetFileProperties::BuildTimes()
{
    gbTimeSamp = &Add<GroupBox>();
    gbTimeSamp->SetName("gbTimeSamp");
    gbTimeSamp->SetCaption("Timestamp properties");
    gbTimeSamp->SetAutoSize(true);
    gbTimeSamp->SetAlign(Align::Top);
    constexpr const char* kNames[3][4] = {
        {"chkCreationTime", "Created:", "ZVCreationDateTime", "btnCreationTime"},
        {"chkLastWriteTime", "Modified:", "ZVLastWriteDateTime", "btnLastWriteTime"},
        {"chkLastAccessTime", "Accessed:", "ZVLastAccessDateTime", "btnLastAccessTime"},
    };
    for (size_t i = 0; i < 3; ++i)
    {
        Panel& row = AddRow(*gbTimeSamp, i == 0 ? 2 : 4);
        chkTimes[i] = &AddBox(row, kNames[i][0], kNames[i][1]);
        chkTimes[i]->SetAlign(Align::Left);
        chkTimes[i]->SetAutoSize(false);
        chkTimes[i]->SetWidth(100);
        btnTimes[i] = &row.Add<Button>();
        btnTimes[i]->SetName(kNames[i][3]);
        btnTimes[i]->SetCaption("Now");
        btnTimes[i]->SetHint("The current date and time; with Ctrl for all three");
        btnTimes[i]->SetAlign(Align::Right);
        btnTimes[i]->SetBounds(0, 0, 50, 23);
        btnTimes[i]->GetBorderSpacing().left = 4;
        zvTimes[i] = &row.Add<DateTimePicker>();
        zvTimes[i]->SetName(kNames[i][2]);
        zvTimes[i]->SetKind(DateTimeKind::DateTime);
        zvTimes[i]->SetPreciseTime(true);
        zvTimes[i]->SetAlign(Align::Client);
        chkTimes[i]->onChange = [this, i](CheckBox&) { TimeBoxChanged(i); };
        btnTimes[i]->onClick = [this, i](Control&) { NowClicked(i); };
        zvTimes[i]->onChange = [this, i](DateTimePicker& picker)
        {
            if (m_updating)
                return;
            ReadBoxes();
            m_state.times[i].value = picker.Value();
            m_state.times[i].checked = true;
            ShowState();
        };
        zvTimes[i]->onClick = [this, i](Control&)
        {
            if (!CtrlHeld())
                return;
            ReadBoxes();
            SetOtherTimesLikeThis(m_state, static_cast<TTimeIndex>(i));
            ShowState();
            zvTimes[i]->SetFocus();
        };
    }
}

void TfrmSetFileProperties::BuildWindowsAttributes()
{
    gbWinAttributes = &Add<GroupBox>();
    gbWinAttributes->SetName("gbWinAttributes");
    gbWinAttributes->SetCaption("Attributes");
    gbWinAttributes->SetAutoSize(true);
    gbWinAttributes->SetAlign(Align::Top);
    gbWinAttributes->GetBorderSpacing().top = 6;
    Panel& grid = AddGrid(*gbWinAttributes, 2, 2);
    chkWindows[0] = &AddBox(grid, "chkReadOnly", "Read only");
    chkWindows[1] = &AddBox(grid, "chkHidden", "Hidden");
    chkWindows[3] = &AddBox(grid, "chkArchive", "Archive");
    chkWindows[2] = &AddBox(grid, "chkSystem", "System");
    lblAttrInfo = &AddLabel(*gbWinAttributes, "lblAttrInfo", "(gray field means unchanged value)");
    lblAttrInfo->SetAlign(Align::Top);
    lblAttrInfo->GetBorderSpacing().top = 4;
}

void TfrmSetFileProperties::BuildUnixAttributes()
{
    gbUnixAttributes = &Add<GroupBox>();
    gbUnixAttributes->SetName("gbUnixAttributes");
    gbUnixAttributes->SetCaption("Attributes");
    gbUnixAttributes->SetAutoSize(true);
    gbUnixAttributes->SetAlign(Align::Top);
    gbUnixAttributes->GetBorderSpacing().top = 6;
    constexpr const char* kBoxNames[12] = {"cbReadOwner",  "cbWriteOwner", "cbExecOwner", "cbReadGroup",
                                           "cbWriteGroup", "cbExecGroup",  "cbReadOther", "cbWriteOther",
                                           "cbExecOther",  "cbSuid",       "cbSgid",      "cbSticky"};
    constexpr const char* kRows[4] = {"Owner", "Group", "Other", "Bits:"};
    constexpr const char* kBits[3] = {"SUID", "SGID", "Sticky"};
    Panel& grid = AddGrid(*gbUnixAttributes, 4, 2);
    for (const char* column : {"", "Read", "Write", "Execute"})
        AddLabel(grid, "", column);
    for (size_t row = 0; row < 4; ++row)
    {
        AddLabel(grid, "", kRows[row]);
        for (size_t column = 0; column < 3; ++column)
        {
            const size_t index = row * 3 + column;
            cbUnix[index] = &AddBox(grid, kBoxNames[index], row == 3 ? kBits[column] : "");
            cbUnix[index]->onClick = [this, index](Control&)
            {
                if (m_updating)
                    return;
                ReadBoxes();
                ModeBoxesChanged(m_state, index);
                ShowState();
            };
        }
    }
    Panel& octalRow = AddGrid(*gbUnixAttributes, 4, 6);
    Label& octal = AddLabel(octalRow, "lblOctal", "Octal:");
    edtOctal = &octalRow.Add<Edit>();
    edtOctal->SetName("edtOctal");
    edtOctal->SetWidth(70);
    octal.SetFocusControl(edtOctal);
    edtOctal->onKeyPress = [](Control&, std::string& character)
    {
        const char32_t key = character.size() == 1 ? static_cast<unsigned char>(character[0]) : 0;
        if (!IsOctalFieldKey(key))
            character.clear();
    };
    edtOctal->onKeyUp = [this](Control&, std::uint16_t&, unsigned)
    {
        if (m_updating)
            return;
        OctalTextChanged(m_state, edtOctal->Text());
        ShowState();
    };
    AddLabel(octalRow, "lblText", "Text:");
    lblAttrText = &AddLabel(octalRow, "lblAttrText", "-----------");
    lblModeInfo = &AddLabel(*gbUnixAttributes, "lblModeInfo", "(gray field means unchanged value)");
    lblModeInfo->SetAlign(Align::Top);
    lblModeInfo->GetBorderSpacing().top = 4;
}

void TfrmSetFileProperties::ShowState()
{
    m_updating = true;
    gbWinAttributes->SetVisible(m_state.kind == TAttributesKind::Windows);
    gbUnixAttributes->SetVisible(m_state.kind == TAttributesKind::Unix);
    lblAttrInfo->SetVisible(m_state.allowGrayed);
    lblModeInfo->SetVisible(m_state.allowGrayed);
    for (size_t i = 0; i < chkWindows.size(); ++i)
    {
        chkWindows[i]->SetAllowGrayed(m_state.allowGrayed);
        chkWindows[i]->SetState(ToCheckState(m_state.windowsBoxes[i]));
    }
    for (size_t i = 0; i < cbUnix.size(); ++i)
    {
        cbUnix[i]->SetAllowGrayed(m_state.allowGrayed);
        cbUnix[i]->SetState(ToCheckState(m_state.unixBoxes[i]));
    }
    if (edtOctal->Text() != m_state.octalText)
        edtOctal->SetText(m_state.octalText);
    lblAttrText->SetCaption(m_state.modeText);
    for (size_t i = 0; i < m_state.times.size(); ++i)
    {
        const TTimeBox& time = m_state.times[i];
        chkTimes[i]->SetEnabled(time.enabled);
        zvTimes[i]->SetEnabled(time.enabled);
        btnTimes[i]->SetEnabled(time.enabled);
        chkTimes[i]->SetChecked(time.checked);
        if (time.value)
            zvTimes[i]->SetValue(*time.value);
        else
            zvTimes[i]->SetNull();
        foundation::SetEnabledLookColor(*zvTimes[i], time.checked);
    }
    chkRecursive->SetChecked(m_state.recursive);
    m_updating = false;
}

void TfrmSetFileProperties::ReadBoxes()
{
    for (size_t i = 0; i < chkWindows.size(); ++i)
        m_state.windowsBoxes[i] = ToBoxState(chkWindows[i]->State());
    for (size_t i = 0; i < cbUnix.size(); ++i)
        m_state.unixBoxes[i] = ToBoxState(cbUnix[i]->State());
    for (size_t i = 0; i < zvTimes.size(); ++i)
    {
        m_state.times[i].checked = chkTimes[i]->Checked();
        if (!zvTimes[i]->IsNull())
            m_state.times[i].value = zvTimes[i]->Value();
    }
    m_state.recursive = chkRecursive->Checked();
}

void TfrmSetFileProperties::TimeBoxChanged(size_t index)
{
    if (m_updating)
        return;
    m_state.times[index].checked = chkTimes[index]->Checked();
    foundation::SetEnabledLookColor(*zvTimes[index], m_state.times[index].checked);
    if (m_state.times[index].checked && Visible())
        zvTimes[index]->SetFocus();
}

void TfrmSetFileProperties::NowClicked(size_t index)
{
    const bool ctrl = CtrlHeld();
    // What the boxes show now is the user's, not yet in the state.
    ReadBoxes();
    SetTimeToNow(m_state, static_cast<TTimeIndex>(index), LocalNow(), ctrl);
    ShowState();
    if (ctrl)
        zvTimes[index]->SetFocus();
}

void TfrmSetFileProperties::btnOKClick()
{
    ReadBoxes();
    ApplySetFilePropertiesState(m_state, m_operation);
}

bool ShowChangeFilePropertiesDialog(filesources::TFileSourceSetFilePropertyOperation& operation)
{
    TfrmSetFileProperties dialog(operation);
    return dialog.ShowModal() == mrOk;
}

} // namespace controls
