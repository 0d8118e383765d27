/*
 * Builds the chooser window and keeps it in step with a TCommandChooserModel, which holds the
 * categories, lines and selection. List, sort and filter events change the model first; the
 * controls are then refilled from it, ShowCategories calling ShowCommands, which calls
 * ShowSelection. While code refills the lists, m_updating is set so that their handlers and the
 * filter's ignore the change. ShowMainCommandDlg gives the order of calls: FormCreate restores the
 * sort choices, AttemptToSetupForThisCommand fills the model with them, and the choice is read
 * after the modal loop ends.
 */
#include "main/commands/CommandChooserDlg.h"

#include "config/FormSessionStorage.h"
#include "config/HelpPage.h"
#include "controls/DialogButtons.h"
#include "controls/ShowMsg.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/IniPropStorageEx.h"
#include "main/commands/CommandTexts.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/Dialogs.h"
#include "platform/rtl/Format.h"

#include <windows.h>

namespace commands
{

using namespace framework;

namespace
{

// In design units at 96 DPI; the paint box is 8 wider than this, which leaves a gap between the
// icon and the text beside it.
constexpr int kIconSize = 32;
constexpr Color kHotkeyColor = 0x0000FF; // red, as a COLORREF

// One hook shared by every instance of the dialog. It is returned by reference so that
// SetClipboardHook can replace it and CopyLabel can test and call it.
std::function<void(const std::string&)>& ClipboardHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

// Splits the one translatable text at its semicolons: "A;B" gives "A" and "B". The position of an
// entry is the sort number handed to the model, so a translation must keep the order. A semicolon
// at the very end adds no empty entry, because the loop stops once the rest is empty.
std::vector<std::string> SortKinds()
{
    std::vector<std::string> kinds;
    std::string_view text = rsCmdKindOfSort.Text();
    while (!text.empty())
    {
        const size_t semicolon = text.find(';');
        kinds.emplace_back(text.substr(0, semicolon));
        text = semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
    }
    return kinds;
}

Label& AddLabel(Control& parent, const char* name, const char* caption, Align align)
{
    Label& label = parent.Add<Label>();
    label.SetName(name);
    label.SetCaption(caption);
    label.SetAlign(align);
    return label;
}

// Changes the bold bit alone and keeps the other style bits. An unchanged style returns early, so
// the repeated calls from MarkFocusedLabel do not set the font again for nothing.
void SetBold(Label& label, bool bold)
{
    Font font = label.GetFont();
    const unsigned style = bold ? font.Style() | FontBold : font.Style() & ~static_cast<unsigned>(FontBold);
    if (style == font.Style())
        return;
    font.SetStyle(style);
    label.SetFont(font);
}

} // namespace

// An empty function brings back the default behaviour, since CopyLabel tests the hook before
// calling it.
void TfrmMainCommandsDlg::SetClipboardHook(std::function<void(const std::string& text)> hook)
{
    ClipboardHook() = std::move(hook);
}

TfrmMainCommandsDlg::TfrmMainCommandsDlg(const IFormCommands& commands)
    : m_model(commands)
{
    // The form's name is also the prefix of the setting keys in FormCreate, so renaming it would
    // lose the saved sort choices.
    SetName("frmMainCommandsDlg");
    SetCaption("Select your internal command");
    SetBorderStyle(BorderStyle::Sizeable);
    SetBorderIcons(BorderIconSystemMenu);
    SetPosition(FormPosition::MainFormCenter);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    SetBounds(0, 0, 780, 520);
    GetConstraints().minWidth = 560;
    GetConstraints().minHeight = 380;

    ButtonPanel = &controls::AddOkCancelPanel(*this, btnOK, btnCancel);

    gbSelection = &Add<GroupBox>();
    gbSelection->SetName("gbSelection");
    gbSelection->SetCaption("Selection:");
    gbSelection->SetAlign(Align::Bottom);
    gbSelection->SetBounds(0, 0, 100, 104);
    gbSelection->GetBorderSpacing().top = 6;
    imgCommandIcon = &gbSelection->Add<PaintBox>();
    imgCommandIcon->SetName("imgCommandIcon");
    imgCommandIcon->SetAlign(Align::Left);
    imgCommandIcon->SetBounds(0, 0, kIconSize + 8, kIconSize);
    Panel& selectionLines = gbSelection->Add<Panel>();
    selectionLines.SetBevelOuter(Bevel::None);
    selectionLines.SetShowCaption(false);
    selectionLines.SetAlign(Align::Client);
    Panel& firstLine = selectionLines.Add<Panel>();
    firstLine.SetBevelOuter(Bevel::None);
    firstLine.SetShowCaption(false);
    firstLine.SetAlign(Align::Top);
    firstLine.SetAutoSize(true);
    lblSelectedCommandCategory = &AddLabel(firstLine, "lblSelectedCommandCategory", "", Align::Left);
    lblSelectedCommand = &AddLabel(firstLine, "lblSelectedCommand", "", Align::Left);
    lblSelectedCommand->GetBorderSpacing().left = 4;
    lblSelectedCommandHotkey = &AddLabel(firstLine, "lblSelectedCommandHotkey", "", Align::Left);
    lblSelectedCommandHotkey->GetBorderSpacing().left = 4;
    lblSelectedCommandHelp = &AddLabel(firstLine, "lblSelectedCommandHelp", "Help", Align::Right);
    lblSelectedCommandHelp->SetCursor(static_cast<int>(reinterpret_cast<intptr_t>(IDC_HAND)));
    lblSelectedCommandHint = &AddLabel(selectionLines, "lblSelectedCommandHint", "", Align::Top);
    lblSelectedCommandHint->GetBorderSpacing().top = 6;
    lblSelectedCommandHint->SetWordWrap(true);
    SetBold(*lblSelectedCommand, true);

    Panel& left = Add<Panel>();
    left.SetBevelOuter(Bevel::None);
    left.SetShowCaption(false);
    left.SetAlign(Align::Left);
    left.SetBounds(0, 0, 200, 100);
    left.GetBorderSpacing().right = 8;
    lblCategory = &AddLabel(left, "lblCategory", "&Categories:", Align::Top);
    cbSelectAllCategoryDefault = &left.Add<CheckBox>();
    cbSelectAllCategoryDefault->SetName("cbSelectAllCategoryDefault");
    cbSelectAllCategoryDefault->SetCaption("Select all categories by default");
    cbSelectAllCategoryDefault->SetAlign(Align::Bottom);
    cbSelectAllCategoryDefault->GetBorderSpacing().top = 4;
    cbCategorySortOrNot = &left.Add<ComboBox>();
    cbCategorySortOrNot->SetName("cbCategorySortOrNot");
    cbCategorySortOrNot->SetStyle(ComboStyle::DropDownList);
    cbCategorySortOrNot->SetAlign(Align::Bottom);
    cbCategorySortOrNot->GetBorderSpacing().top = 4;
    lbCategory = &left.Add<ListBox>();
    lbCategory->SetName("lbCategory");
    lbCategory->SetAlign(Align::Client);
    lbCategory->GetBorderSpacing().top = 2;
    lblCategory->SetFocusControl(lbCategory);

    Panel& right = Add<Panel>();
    right.SetBevelOuter(Bevel::None);
    right.SetShowCaption(false);
    right.SetAlign(Align::Client);
    Panel& filterRow = right.Add<Panel>();
    filterRow.SetBevelOuter(Bevel::None);
    filterRow.SetShowCaption(false);
    filterRow.SetAlign(Align::Top);
    filterRow.SetAutoSize(true);
    lblFilter = &AddLabel(filterRow, "lblFilter", "&Filter:", Align::Left);
    lblFilter->SetLayout(VerticalAlignment::Center);
    lblFilter->GetBorderSpacing().right = 6;
    lbledtFilter = &filterRow.Add<Edit>();
    lbledtFilter->SetName("lbledtFilter");
    lbledtFilter->SetAlign(Align::Client);
    lblFilter->SetFocusControl(lbledtFilter);
    pnlHeader = &right.Add<Panel>();
    pnlHeader->SetBevelOuter(Bevel::None);
    pnlHeader->SetShowCaption(false);
    pnlHeader->SetAlign(Align::Top);
    pnlHeader->SetBounds(0, 0, 100, 20);
    pnlHeader->GetBorderSpacing().top = 6;
    lblCommandName = &pnlHeader->Add<Label>();
    lblCommandName->SetName("lblCommandName");
    lblCommandName->SetCaption("Command &name:");
    lblCommandName->SetBounds(1, 2, 120, 16);
    lblHotKey = &pnlHeader->Add<Label>();
    lblHotKey->SetName("lblHotKey");
    lblHotKey->SetCaption("Hotkey:");
    lblHotKey->SetBounds(140, 2, 80, 16);
    lblHint = &pnlHeader->Add<Label>();
    lblHint->SetName("lblHint");
    lblHint->SetCaption("Hint:");
    lblHint->SetBounds(240, 2, 200, 16);
    cbCommandsSortOrNot = &right.Add<ComboBox>();
    cbCommandsSortOrNot->SetName("cbCommandsSortOrNot");
    cbCommandsSortOrNot->SetStyle(ComboStyle::DropDownList);
    cbCommandsSortOrNot->SetAlign(Align::Bottom);
    cbCommandsSortOrNot->GetBorderSpacing().top = 4;
    lbCommands = &right.Add<ListBox>();
    lbCommands->SetName("lbCommands");
    lbCommands->SetAlign(Align::Client);
    // The row height of 18 is repeated in FilterKeyDown, which works out the length of a page from
    // it; change both together.
    lbCommands->SetOwnerDraw(18);
    lblCommandName->SetFocusControl(lbCommands);

    // Both combo boxes get the same kinds of sort. They start at the first one, which holds until
    // FormCreate restores the saved choice.
    cbCategorySortOrNot->SetItems(SortKinds());
    cbCommandsSortOrNot->SetItems(SortKinds());
    cbCategorySortOrNot->SetItemIndex(0);
    cbCommandsSortOrNot->SetItemIndex(0);
    SetActiveControl(lbledtFilter);

    lbCategory->onSelectionChange = [this](ListBox&)
    {
        if (m_updating)
            return;
        // Selecting a category also drops the model's filter and reloads its lines; ShowCommands
        // then empties the filter box to match.
        m_model.SelectCategory(lbCategory->ItemIndex());
        ShowCommands();
    };
    lbCommands->onSelectionChange = [this](ListBox&)
    {
        if (m_updating)
            return;
        m_model.SelectLine(lbCommands->ItemIndex());
        ShowSelection();
    };
    lbCommands->onDrawItem = [this](ListBox&, int index, Canvas& canvas, const Rect& rect, ListItemState state)
    { DrawCommand(index, canvas, rect, state); };
    lbCommands->onDblClick = [this](Control&)
    {
        // A double click with no row selected must not close the dialog.
        if (lbCommands->ItemIndex() >= 0)
            SetModalResult(mrOk);
    };
    lbCommands->onKeyDown = [this](Control&, std::uint16_t& key, unsigned)
    {
        if (key == VK_RETURN)
        {
            // Zeroing the key marks it as handled, so nothing further acts on it. Enter closes
            // with OK even when no line is selected; Chosen then returns false, and so does
            // ShowMainCommandDlg.
            key = 0;
            SetModalResult(mrOk);
        }
        else if (key == VK_ESCAPE)
        {
            key = 0;
            SetModalResult(mrCancel);
        }
    };
    imgCommandIcon->onDblClick = [this](Control&)
    {
        if (lbCommands->ItemIndex() >= 0)
            SetModalResult(mrOk);
    };
    imgCommandIcon->onPaint = [this](Control&, Canvas& canvas)
    {
        // The background is painted before any early return, so the former icon is wiped when a
        // title line is selected or no icon is found.
        canvas.FillRect(Rect::FromBounds(0, 0, imgCommandIcon->Width(), imgCommandIcon->Height()), kColorBtnFace);
        const TChooserSelection selection = m_model.Selection();
        if (selection.command.empty() || fileviews::icons::PixMapManager == nullptr)
            return;
        // Theme icons are looked up by the command's name in lower case: cm_Copy asks for
        // "cm_copy". Only the letters A to Z are changed.
        std::string name = selection.command;
        for (char& c : name)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (const std::unique_ptr<Bitmap> icon = fileviews::icons::PixMapManager->GetThemeIcon(name, kIconSize))
            canvas.Draw(0, 0, *icon);
    };
    lbledtFilter->onChange = [this](Edit&) { FilterChanged(); };
    lbledtFilter->onKeyDown = [this](Control&, std::uint16_t& key, unsigned shift) { FilterKeyDown(key, shift); };
    cbCategorySortOrNot->onChange = [this](ComboBox&)
    {
        // The sort must be in the model before the refill, which reads it. FillCategories finds
        // the current category again by name, so it stays selected when its position moves.
        m_model.categorySort = cbCategorySortOrNot->ItemIndex();
        m_model.FillCategories(std::nullopt);
        ShowCategories();
    };
    cbCommandsSortOrNot->onChange = [this](ComboBox&)
    {
        // The refill shows the category's full list again, whatever was filtered, and tries to
        // stay on the same command. ShowCommands empties the filter box accordingly.
        m_model.commandSort = cbCommandsSortOrNot->ItemIndex();
        m_model.FillCommands(std::nullopt);
        ShowCommands();
    };
    cbSelectAllCategoryDefault->onChange = [this](CheckBox&)
    {
        // Ticking the box moves to the first category at once. Clearing it only records the
        // setting and leaves the current category alone.
        m_model.selectAllByDefault = cbSelectAllCategoryDefault->Checked();
        if (m_model.selectAllByDefault)
        {
            m_model.SelectCategory(0);
            ShowCategories();
        }
    };
    // The label pointer is captured by value, so each handler keeps its own label after the loop
    // variable has moved on.
    for (Label* label :
         {lblSelectedCommand, lblSelectedCommandHotkey, lblSelectedCommandCategory, lblSelectedCommandHint})
        label->onClick = [this, label](Control&) { CopyLabel(*label); };
    lblSelectedCommandHelp->onClick = [this](Control&)
    {
        // The command's name is the anchor within the help page, as in "/cmds.html#cm_Copy". A
        // title line yields an empty command and opens nothing.
        const TChooserSelection selection = m_model.Selection();
        if (!selection.command.empty())
            config::ShowHelpPage("/cmds.html#" + selection.command);
    };
    lblSelectedCommandHelp->onMouseEnter = [this](Control&)
    {
        Font font = lblSelectedCommandHelp->GetFont();
        font.SetColor(kHotkeyColor);
        lblSelectedCommandHelp->SetFont(font);
    };
    lblSelectedCommandHelp->onMouseLeave = [this](Control&)
    {
        Font font = lblSelectedCommandHelp->GetFont();
        font.SetColor(kColorDefault);
        lblSelectedCommandHelp->SetFont(font);
    };
    // Entering and leaving run the same method, which looks at the focus of all three controls
    // afresh, so the order of the two events does not matter.
    for (Control* control : std::initializer_list<Control*>{lbCategory, lbledtFilter, lbCommands})
    {
        control->onEnter = [this](Control&) { MarkFocusedLabel(); };
        control->onExit = [this](Control&) { MarkFocusedLabel(); };
    }
}

// Must run before AttemptToSetupForThisCommand, because the model's first fill depends on the sort
// kinds and the default-category flag restored here.
void TfrmMainCommandsDlg::FormCreate()
{
    m_storage = &config::CreateFormSessionStorage(*this, "TfrmMainCommandsDlg");
    m_storage->onRestoreProperties = [this](foundation::TIniPropStorageEx& storage)
    {
        // Only "1" selects the second sort; a missing or unknown value gives the first. A full key
        // reads "frmMainCommandsDlg_cbCategorySortOrNot_ItemIndex".
        const auto index = [&storage, this](const char* key)
        {
            const std::string value = storage.ReadString(Name() + key, "0");
            return value == "1" ? 1 : 0;
        };
        cbCategorySortOrNot->SetItemIndex(index("_cbCategorySortOrNot_ItemIndex"));
        cbCommandsSortOrNot->SetItemIndex(index("_cbCommandsSortOrNot_ItemIndex"));
        // "1" is accepted as well as "True", though saving writes only "True" or "False".
        const std::string all = storage.ReadString(Name() + "_cbSelectAllCategoryDefault_Checked", "False");
        cbSelectAllCategoryDefault->SetChecked(all == "True" || all == "1");
    };
    m_storage->onSaveProperties = [this](foundation::TIniPropStorageEx& storage)
    {
        storage.WriteString(Name() + "_cbCategorySortOrNot_ItemIndex",
                            std::to_string(cbCategorySortOrNot->ItemIndex()));
        storage.WriteString(Name() + "_cbCommandsSortOrNot_ItemIndex",
                            std::to_string(cbCommandsSortOrNot->ItemIndex()));
        storage.WriteString(Name() + "_cbSelectAllCategoryDefault_Checked",
                            cbSelectAllCategoryDefault->Checked() ? "True" : "False");
    };
    m_updating = true;
    m_storage->RestoreProperties();
    m_updating = false;
    // The controls are copied to the model here so that it agrees with them whatever events the
    // restore raised. A combo box without a selection reports -1, which becomes sort 0.
    m_model.categorySort = std::max(cbCategorySortOrNot->ItemIndex(), 0);
    m_model.commandSort = std::max(cbCommandsSortOrNot->ItemIndex(), 0);
    m_model.selectAllByDefault = cbSelectAllCategoryDefault->Checked();
}

// Returns true when FormCreate has not run, as there is then nothing to save.
bool TfrmMainCommandsDlg::SaveProperties()
{
    return m_storage == nullptr || m_storage->SaveProperties();
}

// The model settles category and line first; the controls are then filled from it. The last call
// gives the captions their first bold state, before any focus event arrives.
void TfrmMainCommandsDlg::AttemptToSetupForThisCommand(const std::string& command)
{
    m_model.SetupForCommand(command);
    ShowCategories();
    MarkFocusedLabel();
}

// Expects the model to be filled already. The flag is lowered before ShowCommands, which raises
// and lowers it itself: it is a plain bool, not a counter, so a nested use would clear it too
// early.
void TfrmMainCommandsDlg::ShowCategories()
{
    m_updating = true;
    lbCategory->SetItems(m_model.Categories());
    lbCategory->SetItemIndex(m_model.CategoryIndex());
    m_updating = false;
    ShowCommands();
}

void TfrmMainCommandsDlg::ShowCommands()
{
    m_updating = true;
    // Emptied while m_updating is set, so FilterChanged does not run and filter the fresh lines a
    // second time.
    if (!lbledtFilter->Text().empty())
        lbledtFilter->SetText("");
    lbCommands->SetItems(m_model.Lines());
    lbCommands->SetItemIndex(m_model.LineIndex());
    m_updating = false;
    // The columns depend on all lines of the category, so they are measured again whenever those
    // lines are replaced.
    PlaceColumns();
    ShowSelection();
}

void TfrmMainCommandsDlg::PlaceColumns()
{
    // A screen DC serves for measuring only. The inner block destroys the canvas before the DC it
    // draws on is released.
    HDC dc = ::GetDC(nullptr);
    {
        // Design units: the columns scale with the list as it is drawn.
        Canvas canvas(dc, 96);
        canvas.SetFont(lbCommands->GetFont());
        m_columns = m_model.Columns([&canvas](std::string_view text) { return canvas.TextWidth(text); });
    }
    ::ReleaseDC(nullptr, dc);
    // The header labels are moved to the same offsets DrawCommand uses for the row texts, plus one
    // unit, both scaled from 96 DPI.
    lblHotKey->SetLeft(Scale96(m_columns.hotkeyLeft + 1));
    lblHint->SetLeft(Scale96(m_columns.hintLeft + 1));
    lbCommands->Invalidate();
}

void TfrmMainCommandsDlg::ShowSelection()
{
    // For a title line or no line the model returns empty fields, which blanks the labels and
    // hides the help link.
    const TChooserSelection selection = m_model.Selection();
    lblSelectedCommand->SetCaption(selection.command);
    lblSelectedCommandHotkey->SetCaption(selection.hotkey);
    lblSelectedCommandCategory->SetCaption(selection.category);
    lblSelectedCommandHint->SetCaption(selection.hint);
    lblSelectedCommandHelp->SetVisible(!selection.command.empty());
    imgCommandIcon->Invalidate();
}

// Unlike ShowCommands, this leaves the filter box alone, since the user is typing in it. It also
// skips PlaceColumns: the widths come from the unfiltered lines, so the columns stay still while
// the list shrinks.
void TfrmMainCommandsDlg::FilterChanged()
{
    if (m_updating)
        return;
    m_model.SetFilter(lbledtFilter->Text());
    m_updating = true;
    lbCommands->SetItems(m_model.Lines());
    lbCommands->SetItemIndex(m_model.LineIndex());
    m_updating = false;
    ShowSelection();
}

// Lets the user walk the command list while the focus stays in the filter box.
void TfrmMainCommandsDlg::FilterKeyDown(std::uint16_t& key, unsigned shift)
{
    const bool ctrl = (shift & ShiftCtrl) != 0;
    std::optional<TChooserMove> move;
    switch (key)
    {
    case VK_UP:
        move = TChooserMove::LineUp;
        break;
    case VK_DOWN:
        move = TChooserMove::LineDown;
        break;
    case VK_PRIOR:
        move = TChooserMove::PageUp;
        break;
    case VK_NEXT:
        move = TChooserMove::PageDown;
        break;
    case VK_HOME:
        // Without Ctrl, Home and End are left to the edit box, where they move the caret.
        if (ctrl)
            move = TChooserMove::First;
        break;
    case VK_END:
        if (ctrl)
            move = TChooserMove::Last;
        break;
    default:
        break;
    }
    if (!move)
        return;
    // The visible rows make up a page: at 96 DPI a list 180 high holds 180 / 18 = 10 rows, and
    // Move then steps by 9. Both lower bounds of 1 guard against a division by zero and an empty
    // page.
    const int itemHeight = std::max(1, Scale96(18));
    m_model.Move(*move, std::max(1, lbCommands->ClientHeight() / itemHeight));
    m_updating = true;
    lbCommands->SetItemIndex(m_model.LineIndex());
    m_updating = false;
    ShowSelection();
    // Swallows the key so that the edit box does not move its caret as well.
    key = 0;
}

void TfrmMainCommandsDlg::DrawCommand(int index, Canvas& canvas, const Rect& rect, const ListItemState& state)
{
    // A row's index is used directly as an index into the model's shown lines, so the list box
    // must hold exactly Lines(), in the same order.
    if (index < 0 || index >= static_cast<int>(m_model.Lines().size()))
        return;
    const TCommandChooserModel::TLineFields fields = m_model.Fields(m_model.Lines()[static_cast<size_t>(index)]);
    const auto scaled = [this](int value) { return Scale96(value); };
    Font font = lbCommands->GetFont();
    if (fields.isCategoryTitle)
    {
        canvas.FillRect(rect, state.selected ? kColorHighlight : kColorBtnFace);
        font.SetStyle(FontBold | FontItalic);
        canvas.SetFont(font);
        // A clear brush keeps the text output from painting its own background over the row's
        // fill.
        canvas.SetBrushStyle(BrushStyle::Clear);
        canvas.SetTextColor(state.selected ? kColorHighlightText : kColorBtnText);
        canvas.TextOut(rect.left + 2, rect.top + 1,
                       "       " + std::string(rsSimpleWordCategory.Text()) + ": " + fields.command);
        return;
    }
    canvas.FillRect(rect, state.selected ? kColorHighlight : kColorWindow);
    canvas.SetFont(font);
    canvas.SetBrushStyle(BrushStyle::Clear);
    const Color text = state.selected ? kColorHighlightText : kColorWindowText;
    canvas.SetTextColor(text);
    canvas.TextOut(rect.left + 2, rect.top + 1, fields.command);
    // Red marks the hot key on normal rows only; a selected row uses the highlight text colour
    // throughout.
    canvas.SetTextColor(state.selected ? text : kHotkeyColor);
    canvas.TextOut(rect.left + scaled(m_columns.hotkeyLeft), rect.top + 1, fields.hotkey);
    canvas.SetTextColor(text);
    canvas.TextOut(rect.left + scaled(m_columns.hintLeft), rect.top + 1, fields.hint);
    if (state.focused)
        canvas.DrawFocusRect(rect);
}

void TfrmMainCommandsDlg::MarkFocusedLabel()
{
    SetBold(*lblCategory, lbCategory->Focused());
    SetBold(*lblFilter, lbledtFilter->Focused());
    SetBold(*lblCommandName, lbCommands->Focused());
}

// Copies the caption as displayed, decoration included: a hot key shown as "(F5)" is copied with
// its brackets. A hook replaces both the clipboard and the message box, so no modal message
// appears when one is set.
void TfrmMainCommandsDlg::CopyLabel(const Label& label)
{
    const std::string text = label.Caption();
    if (ClipboardHook())
    {
        ClipboardHook()(text);
        return;
    }
    framework::SetClipboardText(text);
    controls::MsgOK(rtl::Format(rsMsgThisIsNowInClipboard.Text(), {text}));
}

bool ShowMainCommandDlg(const IFormCommands& commands, const std::string& initial, std::string& chosen)
{
    // Cleared first, so a cancelled dialog leaves the result empty rather than holding the
    // caller's old text.
    chosen.clear();
    TfrmMainCommandsDlg dialog(commands);
    dialog.FormCreate();
    dialog.AttemptToSetupForThisCommand(initial);
    const int result = dialog.ShowModal();
    // The settings are saved on Cancel too. The dialog object still exists after ShowModal, so its
    // controls and model can be read here.
    dialog.SaveProperties();
    return result == mrOk && dialog.Model().Chosen(chosen);
}

} // namespace commands
