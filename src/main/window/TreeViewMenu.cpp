#include "main/window/TreeViewMenu.h"

#include "config/SettingsUtils.h"
#include "fileviews/FileViewSettings.h"
#include "main/commands/MainCommands.h"
#include "main/toolbar/LuxToolBar.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/Text.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <optional>

namespace mainwindow
{

using namespace framework;

namespace
{

config::TMainSettings& TreeViewMenuSettings()
{
    static config::TMainSettings s_defaults;
    auto* main = dynamic_cast<TfrmMain*>(Application::Instance().MainForm());
    return main != nullptr ? main->EditSettings() : s_defaults;
}

const config::TTreeViewMenuColors& CurrentColors()
{
    static config::TColorThemes s_defaultThemes;
    config::TColorThemes* themes = fileviews::FileViewObjects().colorThemes;
    return (themes ? *themes : s_defaultThemes).TreeViewMenuColors();
}

Color ToColor(config::TColor color)
{
    return static_cast<Color>(color);
}

void RunMainCommand(std::string_view command)
{
    if (auto* main = dynamic_cast<TfrmMain*>(Application::Instance().MainForm()))
        main->Commands().ExecuteCommand(command, {});
}

// The text of the glyph-less option buttons, by the checked item.
struct OptionGlyphs
{
    const char* first;
    const char* second;
};

void FillMenuLevel(TTreeViewMenuGenericRoutineAndVarHolder& holder, TreeModel& tree, TreeNode* parent,
                   const MenuItem& level)
{
    for (MenuItem* item : level.Items())
    {
        if (!item->Visible() || !item->Enabled() || item->IsSeparator())
            continue;
        TreeNode& node = holder.AddTreeViewMenuItem(tree, parent, StripAccelerator(item->Caption()), {}, 0, item);
        if (item->Count() > 0)
            FillMenuLevel(holder, tree, &node, *item);
    }
}

void FillToolMenu(TTreeViewMenuGenericRoutineAndVarHolder& holder, TreeModel& tree, TreeNode* parent,
                  toolbar::TLUXMenuItem& menu)
{
    for (size_t index = 0; index < menu.SubItems.Count(); ++index)
    {
        toolbar::TLUXToolItem& item = menu.SubItems[index];
        if (auto* command = dynamic_cast<toolbar::TLUXCommandItem*>(&item))
            holder.AddTreeViewMenuItem(tree, parent, command->Hint, command->Command(), 2, &item);
        else if (auto* program = dynamic_cast<toolbar::TLUXProgramItem*>(&item))
            holder.AddTreeViewMenuItem(tree, parent, program->Hint, program->Command, 2, &item);
        else if (auto* subMenu = dynamic_cast<toolbar::TLUXMenuItem*>(&item); subMenu && subMenu->SubItems.Count() > 0)
            FillToolMenu(holder, tree, &holder.AddTreeViewMenuItem(tree, parent, subMenu->Hint, {}, 0, nullptr),
                         *subMenu);
    }
}

// The steps every choice shares: the form in its context, the filled tree, the search once, the
// modal run and the configuration buttons. Returns a copy of the chosen node's data object (the
// form frees the original), or nothing.
std::optional<TTreeMenuItem> RunTreeViewMenu(TTreeViewMenuMode mode, int left, int top, int width, int height,
                                             const std::function<void(TfrmTreeViewMenu&)>& fill,
                                             std::string* chosenText)
{
    TfrmTreeViewMenu form;
    form.SetContextMode(mode, left, top, width, height);
    form.tvMainMenu->Items().BeginUpdate();
    fill(form);
    form.tvMainMenu->Items().EndUpdate();
    form.edSearchingEntryChange();
    if (!form.CustomBounds())
        form.SetSizeToLargestElement();
    switch (form.ShowModal())
    {
    case mrOk:
        if (const TreeNode* node = form.tvMainMenu->Items().NodeAt(form.ResultIndex()))
        {
            if (chosenText)
                *chosenText = node->Text();
            if (const TTreeMenuItem* item = TreeMenuItemOf(*node))
                return *item;
        }
        break;
    case mrYes:
        RunMainCommand("cm_ConfigTreeViewMenus");
        break;
    case mrAll:
        RunMainCommand("cm_ConfigTreeViewMenusColors");
        break;
    default:
        break;
    }
    return std::nullopt;
}

} // namespace

void TTreeViewMenuGenericRoutineAndVarHolder::TreeViewMenuAdvancedCustomDrawItem(TreeView& tree, Canvas& canvas,
                                                                                 const TreeNodePaint& paint) const
{
    const TTreeMenuItem* item = TreeMenuItemOf(paint.node);
    if (item == nullptr)
        return;
    // Setting the colour repaints: only when it changed, or painting never ends.
    if (tree.GetColor() != ToColor(Colors.BackgroundColor))
        tree.SetColor(ToColor(Colors.BackgroundColor));
    Rect rect = paint.textRect;
    // As wide as the tree, less the node's indent and room for the scroll bar.
    rect.right = rect.left + tree.ClientWidth() - paint.textRect.left - 25;
    const bool underCursor = paint.selected;
    const Color background = ToColor(underCursor ? Colors.CursorColor : Colors.BackgroundColor);
    const Color shortcut = ToColor(underCursor ? Colors.ShortcutUnderCursor : Colors.ShortcutColor);
    const Color secondary = ToColor(underCursor ? Colors.SecondaryTextUnderCursor : Colors.SecondaryTextColor);
    const Color found = ToColor(underCursor ? Colors.FoundTextUnderCursor : Colors.FoundTextColor);
    const Color text = ToColor(IsSelectable(paint.node)
                                   ? (underCursor ? Colors.NormalTextUnderCursor : Colors.NormalTextColor)
                                   : (underCursor ? Colors.UnselectableUnderCursor : Colors.UnselectableTextColor));
    canvas.FillRect(rect, background);
    canvas.SetBrushStyle(BrushStyle::Clear);
    const Font base = tree.GetFont();
    const auto piece = [&](std::string_view value, Color color, unsigned style, int x, int y)
    {
        Font font = base;
        font.SetStyle(style);
        canvas.SetFont(font);
        canvas.SetTextColor(color);
        canvas.TextOut(x, y, value);
        return canvas.TextWidth(value);
    };
    int x = rect.left + 3;
    const int y = rect.top + 1;
    if (ShowShortcut && item->ShortcutLetter != ' ')
        x += piece("[" + std::string(1, item->ShortcutLetter) + "] ", shortcut, base.Style(), x, y);
    const std::string& caption = paint.node.Text();
    if (paint.node.Count() == 0 || BranchesSelectable || ShowWholeBranchIfMatch)
    {
        for (const TTreeViewMenuTextPiece& part : TextPieces(caption))
            x += part.found ? piece(part.text, found, base.Style() | FontBold | FontUnderline, x, y)
                            : piece(part.text, text, base.Style(), x, y);
    }
    else
    {
        x += piece(caption, text, base.Style(), x, y);
    }
    if (!item->SecondaryText.empty())
        piece(item->SecondaryText, secondary, base.Style() | FontItalic, x + 4, y + 2);
    canvas.SetFont(base);
}

TfrmTreeViewMenu::TfrmTreeViewMenu()
{
    SetName("frmTreeViewMenu");
    SetCaption("Tree View Menu");
    SetBorderStyle(BorderStyle::SizeToolWindow);
    SetBorderIcons(0);
    SetPosition(FormPosition::Designed);
    SetShowInTaskBar(false);
    SetKeyPreview(true);
    BuildControls();
    FormCreate();
    onCloseQuery = [this](Form&, bool&) { FormCloseQuery(); };
    onShow = [this](Form&)
    {
        edSearchingEntry->SetFocus();
        if (TreeViewMenuShownHook())
            TreeViewMenuShownHook()(*this);
    };
}

TfrmTreeViewMenu::~TfrmTreeViewMenu()
{
    // The tree's nodes point to the holder's data objects: they go first.
    if (tvMainMenu)
        tvMainMenu->Items().Clear();
}

void TfrmTreeViewMenu::BuildControls()
{
    const auto addMenu = [this](PopupMenu*& menu, const char* name)
    {
        menu = &Make<PopupMenu>();
        menu->SetName(name);
    };
    const auto addItem = [](PopupMenu& menu, MenuItem*& item, const char* name, const char* caption)
    {
        item = &menu.Add(caption);
        item->SetName(name);
        item->SetRadioItem(true);
    };
    addMenu(pmCaseSensitiveOrNot, "pmCaseSensitiveOrNot");
    addItem(*pmCaseSensitiveOrNot, pmiNotCaseSensitive, "pmiNotCaseSensitive", "Search is not case sensitive");
    addItem(*pmCaseSensitiveOrNot, pmiCaseSensitive, "pmiCaseSensitive", "Search is case sensitive");
    addMenu(pmShowWholeBranchIfMatchOrNot, "pmShowWholeBranchIfMatchOrNot");
    addItem(*pmShowWholeBranchIfMatchOrNot, pmiShowWholeBranchIfMatch, "pmiShowWholeBranchIfMatch",
            "If searched string is found in a branch name, show the whole branch even if elements don't match");
    addItem(*pmShowWholeBranchIfMatchOrNot, pmiNotShowWholeBranchIfMatch, "pmiNotShowWholeBranchIfMatch",
            "Don't show the branch content \"just\" because the searched string is found in the branche name");
    addMenu(pmIgnoreAccentsOrNot, "pmIgnoreAccentsOrNot");
    addItem(*pmIgnoreAccentsOrNot, pmiIgnoreAccents, "pmiIgnoreAccents", "Search ignore accents and ligatures");
    addItem(*pmIgnoreAccentsOrNot, pmiNotIgnoreAccents, "pmiNotIgnoreAccents",
            "Search is strict regarding accents and ligatures");
    addMenu(pmFullExpandOrNot, "pmFullExpandOrNot");
    addItem(*pmFullExpandOrNot, pmiFullExpand, "pmiFullExpand", "Full expand");
    addItem(*pmFullExpandOrNot, pmiFullCollapse, "pmiFullCollapse", "Full collapse");
    for (MenuItem* item : {pmiNotCaseSensitive, pmiCaseSensitive, pmiShowWholeBranchIfMatch,
                           pmiNotShowWholeBranchIfMatch, pmiIgnoreAccents, pmiNotIgnoreAccents})
        item->onClick = [this](MenuItem& clicked) { CheckOption(clicked); };
    pmiFullExpand->onClick = [this](MenuItem& clicked)
    {
        clicked.SetChecked(true);
        tvMainMenu->FullExpand();
        UpdateOptionButtons();
        SetShortcuts();
    };
    pmiFullCollapse->onClick = [this](MenuItem& clicked)
    {
        clicked.SetChecked(true);
        tvMainMenu->FullCollapse();
        UpdateOptionButtons();
        SetShortcuts();
    };

    pnlAll = &Add<Panel>();
    pnlAll->SetName("pnlAll");
    pnlAll->SetBevelOuter(Bevel::None);
    pnlAll->SetShowCaption(false);
    pnlAll->SetAlign(Align::Client);

    Panel& bars = pnlAll->Add<Panel>();
    bars.SetBevelOuter(Bevel::None);
    bars.SetShowCaption(false);
    bars.SetAlign(Align::Top);
    // A bar aligned to a side would stand its buttons in a column: the right one sits in a panel.
    Panel& closePanel = bars.Add<Panel>();
    closePanel.SetBevelOuter(Bevel::None);
    closePanel.SetShowCaption(false);
    closePanel.SetAlign(Align::Right);
    tbClose = &closePanel.Add<ToolBar>();
    tbClose->SetName("tbClose");
    tbClose->SetAlign(Align::Client);
    tbClose->SetWrapable(false);
    bars.SetBounds(0, 0, 0, tbClose->ButtonHeight() + 4);
    tbOptions = &bars.Add<ToolBar>();
    tbOptions->SetName("tbOptions");
    tbOptions->SetAlign(Align::Client);
    tbOptions->SetWrapable(false);
    const auto addButton = [](ToolBar& bar, ToolButton*& button, const char* name, const char* caption)
    {
        button = &bar.AddButton(caption);
        button->SetName(name);
        button->SetShowCaption(true);
    };
    addButton(*tbOptions, tbCaseSensitive, "tbCaseSensitive", "aa");
    addButton(*tbOptions, tbShowWholeBranchOrNot, "tbShowWholeBranchOrNot", "{}");
    addButton(*tbOptions, tbDivider, "tbDivider", "|");
    tbDivider->SetEnabled(false);
    addButton(*tbOptions, tbIgnoreAccents, "tbIgnoreAccents", "e=e");
    addButton(*tbOptions, tbFullExpandOrNot, "tbFullExpandOrNot", "+");
    addButton(*tbClose, tbConfigurationTreeViewMenus, "tbConfigurationTreeViewMenus", "...");
    tbConfigurationTreeViewMenus->SetHint("Configuration of Tree View Menu");
    addButton(*tbClose, tbConfigurationTreeViewMenusColors, "tbConfigurationTreeViewMenusColors", "#");
    tbConfigurationTreeViewMenusColors->SetHint("Configuration of Tree View Menu Colors");
    addButton(*tbClose, tbCancelAndQuit, "tbCancelAndQuit", "X");
    tbCancelAndQuit->SetHint("Close Tree View Menu");
    int closeWidth = 4;
    for (const ToolButton* button : tbClose->Buttons())
        closeWidth += button->MeasureContent(0).width;
    closePanel.SetBounds(0, 0, closeWidth, tbClose->ButtonHeight() + 4);
    tbCaseSensitive->SetPopupMenu(pmCaseSensitiveOrNot);
    tbShowWholeBranchOrNot->SetPopupMenu(pmShowWholeBranchIfMatchOrNot);
    tbIgnoreAccents->SetPopupMenu(pmIgnoreAccentsOrNot);
    tbFullExpandOrNot->SetPopupMenu(pmFullExpandOrNot);
    tbCaseSensitive->onClick = [this](Control&) { ToggleOption(*pmiNotCaseSensitive, *pmiCaseSensitive); };
    tbIgnoreAccents->onClick = [this](Control&) { ToggleOption(*pmiIgnoreAccents, *pmiNotIgnoreAccents); };
    tbShowWholeBranchOrNot->onClick = [this](Control&)
    { ToggleOption(*pmiShowWholeBranchIfMatch, *pmiNotShowWholeBranchIfMatch); };
    tbFullExpandOrNot->onClick = [this](Control&)
    { (pmiFullExpand->Checked() ? pmiFullCollapse : pmiFullExpand)->Click(); };
    tbConfigurationTreeViewMenus->onClick = [this](Control&) { CloseWithResult(-2); };
    tbConfigurationTreeViewMenusColors->onClick = [this](Control&) { CloseWithResult(-3); };
    tbCancelAndQuit->onClick = [this](Control&) { CloseWithResult(-1); };

    lblSearchingEntry = &pnlAll->Add<Label>();
    lblSearchingEntry->SetName("lblSearchingEntry");
    lblSearchingEntry->SetCaption("Select your hot directory:");
    lblSearchingEntry->SetShowAccelChar(false);
    lblSearchingEntry->SetAlign(Align::Top);
    lblSearchingEntry->GetBorderSpacing().around = 2;
    edSearchingEntry = &pnlAll->Add<Edit>();
    edSearchingEntry->SetName("edSearchingEntry");
    edSearchingEntry->SetAlign(Align::Top);
    edSearchingEntry->onChange = [this](Edit&) { edSearchingEntryChange(); };
    tvMainMenu = &pnlAll->Add<TreeView>();
    tvMainMenu->SetName("tvMainMenu");
    tvMainMenu->SetAlign(Align::Client);
    tvMainMenu->SetRowSelect(true);
    tvMainMenu->SetExpandOnDblClick(false);
    SetActiveControl(edSearchingEntry);
}

void TfrmTreeViewMenu::FormCreate()
{
    m_resultIndex = -1;
    m_customBounds = false;
    m_lastMousePos = {-1, -1};
    ApplyTreeFont();
    m_holder = std::make_unique<TTreeViewMenuGenericRoutineAndVarHolder>();
    RefreshColors();
    tvMainMenu->onDrawNode = [](TreeView&, Canvas&, TreeNodePaint& paint) { paint.drawText = false; };
    tvMainMenu->onAfterDrawNode = [this](TreeView& tree, Canvas& canvas, const TreeNodePaint& paint)
    { m_holder->TreeViewMenuAdvancedCustomDrawItem(tree, canvas, paint); };
    tvMainMenu->onChange = [this](TreeView&, TreeNode*) { SetShortcuts(); };
    tvMainMenu->onExpanded = [this](TreeView&, TreeNode&)
    {
        if (edSearchingEntry->Text().empty())
            SetShortcuts();
    };
    tvMainMenu->onCollapsed = tvMainMenu->onExpanded;
    tvMainMenu->onClick = [this](Control&)
    {
        if (TreeViewMenuSettings().treeViewMenuTreeViewMenuSingleClickExit)
            AttemptToExitWithCurrentSelection();
    };
    tvMainMenu->onDblClick = [this](Control&)
    {
        if (TreeViewMenuSettings().treeViewMenuTreeViewMenuDoubleClickExit)
            AttemptToExitWithCurrentSelection();
    };
    tvMainMenu->onMouseMove = [this](Control&, unsigned, Point point) { tvMainMenuMouseMove(point); };
    tvMainMenu->onMouseEnter = [this](Control&) { edSearchingEntry->SetFocus(); };
    tvMainMenu->onMouseWheel = [this](Control&, unsigned shift, int delta, Point)
    { return tvMainMenuMouseWheel(shift, delta); };
    tvMainMenu->onEnter = [this](Control&) { edSearchingEntry->SetFocus(); };
    edSearchingEntryChange();
}

void TfrmTreeViewMenu::ApplyTreeFont()
{
    config::ApplyFontOptions(TreeViewMenuSettings().fonts[config::rvfTreeViewMenu], m_treeFont);
    tvMainMenu->SetFont(m_treeFont);
}

void TfrmTreeViewMenu::RefreshColors()
{
    m_holder->Colors = CurrentColors();
    tvMainMenu->SetColor(ToColor(m_holder->Colors.BackgroundColor));
    Font font = tvMainMenu->GetFont();
    font.SetColor(ToColor(m_holder->Colors.NormalTextColor));
    tvMainMenu->SetFont(font);
    tvMainMenu->Invalidate();
}

void TfrmTreeViewMenu::SetContextMode(TTreeViewMenuMode mode, int left, int top, int width, int height)
{
    lblSearchingEntry->SetCaption(TreeViewMenuCaption(mode));
    m_holder->ContextMode = mode;
    const config::TTreeViewMenuContext& options = TreeViewMenuContextOptions(TreeViewMenuSettings(), mode);
    (options.caseSensitive ? pmiCaseSensitive : pmiNotCaseSensitive)->SetChecked(true);
    (options.ignoreAccents ? pmiIgnoreAccents : pmiNotIgnoreAccents)->SetChecked(true);
    (options.showWholeBranchIfMatch ? pmiShowWholeBranchIfMatch : pmiNotShowWholeBranchIfMatch)->SetChecked(true);
    pmiFullExpand->SetChecked(true);
    UpdateOptionButtons();
    m_holder->BranchesSelectable = mode == tvmFileOrDir;

    if (height > 0)
    {
        SetBounds(left, top, width, height);
        m_customBounds = true;
        return;
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const int formWidth = Scale96(400) + FrameSize().width;
    const int x = std::max<int>(work.left, std::min<int>(cursor.x, work.right - formWidth));
    const Size frame = FrameSize();
    if (cursor.y - work.top < work.bottom - cursor.y)
        SetBounds(x, cursor.y, formWidth - frame.width, work.bottom - cursor.y - frame.height);
    else
        SetBounds(x, work.top, formWidth - frame.width, cursor.y - work.top - frame.height);
}

void TfrmTreeViewMenu::SetSizeToLargestElement()
{
    TreeModel& tree = tvMainMenu->Items();
    HDC dc = ::GetDC(nullptr);
    int widest = 0;
    {
        Canvas canvas(dc, Dpi());
        for (int index = 0; index < tree.Count(); ++index)
        {
            const TreeNode& node = *tree.NodeAt(index);
            Font bold = m_treeFont;
            bold.SetStyle(m_treeFont.Style() | FontBold);
            canvas.SetFont(bold);
            int width = canvas.TextWidth("[w] " + node.Text());
            if (const TTreeMenuItem* item = TreeMenuItemOf(node); item && !item->SecondaryText.empty())
            {
                Font italic = m_treeFont;
                italic.SetStyle(m_treeFont.Style() | FontItalic);
                canvas.SetFont(italic);
                width += canvas.TextWidth(item->SecondaryText) + Scale96(8);
            }
            widest = std::max(widest, width + (node.Level() + 1) * Scale96(tvMainMenu->Indent()));
        }
    }
    ::ReleaseDC(nullptr, dc);
    const Rect bounds = GetBounds();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromPoint({bounds.left, bounds.top}, MONITOR_DEFAULTTONEAREST), &monitor);
    const int workWidth = monitor.rcWork.right - monitor.rcWork.left - FrameSize().width;
    const int width = std::clamp(widest + Scale96(40), Scale96(250), std::max(Scale96(250), workWidth));
    const int rows = static_cast<int>(tree.Rows().size());
    const int rowHeight = std::max(1, tree.DefaultRowHeight());
    // What the bars, the label, the search box and the tree's border take, as laid out now.
    RunLayout();
    const int chrome = ClientHeight() - tvMainMenu->ClientHeight();
    const int height = std::min(bounds.Height(), std::max(rows, 3) * rowHeight + chrome + Scale96(4));
    int left = bounds.left;
    if (left + width + FrameSize().width > monitor.rcWork.right)
        left = std::max<int>(monitor.rcWork.left, monitor.rcWork.right - width - FrameSize().width);
    // A form shown upwards from the cursor keeps its bottom edge there.
    const int top = bounds.top == monitor.rcWork.top && bounds.Height() > height ? bounds.bottom - height : bounds.top;
    SetBounds(left, top, width, height);
}

void TfrmTreeViewMenu::edSearchingEntryChange()
{
    const config::TTreeViewMenuContext options{pmiCaseSensitive->Checked(), pmiIgnoreAccents->Checked(),
                                               pmiShowWholeBranchIfMatch->Checked()};
    const std::string typed = edSearchingEntry->Text();
    m_holder->SetSearch(typed, options, TreeViewMenuSettings().treeViewMenuTreeViewMenuUseKeyboardShortcut);
    tbFullExpandOrNot->SetVisible(typed.empty());
    if (tvMainMenu->Items().First() == nullptr)
        return;
    TreeNode* selected = ApplyTreeViewMenuSearch(tvMainMenu->Items(), *m_holder);
    if (typed.empty())
    {
        pmiFullExpand->SetChecked(true);
        UpdateOptionButtons();
    }
    Select(selected);
    SetShortcuts();
    tvMainMenu->Invalidate();
}

void TfrmTreeViewMenu::SetShortcuts()
{
    TreeModel& tree = tvMainMenu->Items();
    const int rowHeight = std::max(1, tree.DefaultRowHeight());
    const TreeNode* top = tvMainMenu->TopItem();
    mainwindow::SetShortcuts(tree, *m_holder, top ? tree.RowOf(*top) : 0, tvMainMenu->ClientHeight() / rowHeight);
    tvMainMenu->Invalidate();
}

void TfrmTreeViewMenu::Select(TreeNode* node)
{
    if (node == nullptr)
    {
        tvMainMenu->SetSelected(nullptr);
        return;
    }
    tvMainMenu->SetSelected(node);
    tvMainMenu->MakeVisible(*node);
}

void TfrmTreeViewMenu::SelectNextVisibleItem()
{
    if (IsAtLeastOneItemVisibleAndSelectable(tvMainMenu->Items(), *m_holder))
        Select(StepVisibleItem(tvMainMenu->Items(), *m_holder, tvMainMenu->Selected(), TTreeViewMenuStep::Next));
}

void TfrmTreeViewMenu::SelectPreviousVisibleItem()
{
    if (IsAtLeastOneItemVisibleAndSelectable(tvMainMenu->Items(), *m_holder))
        Select(StepVisibleItem(tvMainMenu->Items(), *m_holder, tvMainMenu->Selected(), TTreeViewMenuStep::Previous));
}

void TfrmTreeViewMenu::SelectFirstVisibleItem()
{
    if (IsAtLeastOneItemVisibleAndSelectable(tvMainMenu->Items(), *m_holder))
        Select(StepVisibleItem(tvMainMenu->Items(), *m_holder, nullptr, TTreeViewMenuStep::First));
}

void TfrmTreeViewMenu::SelectLastVisibleItem()
{
    if (IsAtLeastOneItemVisibleAndSelectable(tvMainMenu->Items(), *m_holder))
        Select(StepVisibleItem(tvMainMenu->Items(), *m_holder, nullptr, TTreeViewMenuStep::Last));
}

bool TfrmTreeViewMenu::AttemptToExitWithCurrentSelection()
{
    const int choice = TreeViewMenuChoice(tvMainMenu->Selected(), *m_holder);
    if (choice < 0)
        return false;
    CloseWithResult(choice);
    return true;
}

bool TfrmTreeViewMenu::WasAbleToSelectShortCutLetter(char letter)
{
    TreeNode* node = FindShortcutNode(tvMainMenu->Items(), letter);
    if (node == nullptr)
        return false;
    Select(node);
    return true;
}

void TfrmTreeViewMenu::CloseWithResult(int resultIndex)
{
    m_resultIndex = resultIndex;
    SetModalResult(TreeViewMenuModalResult(resultIndex));
}

bool TfrmTreeViewMenu::OnKeyDown(std::uint16_t& key, unsigned shift)
{
    const std::string text = edSearchingEntry->Text();
    const bool searchFocused = edSearchingEntry->Focused();
    // The caret counts UTF-16 units.
    const size_t caret = searchFocused ? static_cast<size_t>(std::max(0, edSearchingEntry->SelStart())) : 0;
    bool consumed = true;
    switch (TreeViewMenuKeyAction(key, shift, searchFocused, caret, rtl::Utf8ToUtf16(text).size()))
    {
    case TTreeViewMenuKeyAction::SelectFirst:
        SelectFirstVisibleItem();
        break;
    case TTreeViewMenuKeyAction::SelectLast:
        SelectLastVisibleItem();
        break;
    case TTreeViewMenuKeyAction::SelectPrevious:
        SelectPreviousVisibleItem();
        break;
    case TTreeViewMenuKeyAction::SelectNext:
        SelectNextVisibleItem();
        break;
    case TTreeViewMenuKeyAction::Shortcut:
        consumed = WasAbleToSelectShortCutLetter(static_cast<char>(key));
        if (consumed && TreeViewMenuSettings().treeViewMenuTreeViewMenuShortcutExit)
            AttemptToExitWithCurrentSelection();
        break;
    case TTreeViewMenuKeyAction::Choose:
        consumed = AttemptToExitWithCurrentSelection();
        break;
    case TTreeViewMenuKeyAction::Cancel:
        CloseWithResult(-1);
        break;
    case TTreeViewMenuKeyAction::None:
        consumed = false;
        break;
    }
    if (consumed)
        key = 0;
    return consumed;
}

void TfrmTreeViewMenu::tvMainMenuMouseMove(Point point)
{
    // The first movement only records where the mouse is: the form may have opened under it.
    if (m_lastMousePos.x == -1 && m_lastMousePos.y == -1)
    {
        m_lastMousePos = point;
        return;
    }
    if (point.x == m_lastMousePos.x && point.y == m_lastMousePos.y)
        return;
    m_lastMousePos = point;
    if (TreeNode* node = tvMainMenu->NodeAt(point); node && node != tvMainMenu->Selected())
        tvMainMenu->SetSelected(node);
}

bool TfrmTreeViewMenu::tvMainMenuMouseWheel(unsigned shift, int delta)
{
    config::TMainSettings& settings = TreeViewMenuSettings();
    if (!settings.mouseZoomWithCtrlWheel || (shift & kKeyModifiers) != ShiftCtrl)
        return false;
    config::TRVFontOptions& font = settings.fonts[config::rvfTreeViewMenu];
    const int32_t size = font.size > 0 ? font.size : m_treeFont.PointSize() > 0 ? m_treeFont.PointSize() : 9;
    font.size = std::clamp<int32_t>(size + (delta > 0 ? 1 : -1), font.minValue, font.maxValue);
    ApplyTreeFont();
    RefreshColors();
    SetShortcuts();
    return true;
}

void TfrmTreeViewMenu::CheckOption(MenuItem& item)
{
    item.SetChecked(true);
    UpdateOptionButtons();
    edSearchingEntryChange();
}

void TfrmTreeViewMenu::ToggleOption(MenuItem& first, MenuItem& second)
{
    CheckOption(first.Checked() ? second : first);
}

void TfrmTreeViewMenu::UpdateOptionButton(ToolButton& button, const MenuItem& first, const MenuItem& second)
{
    const MenuItem& checked = first.Checked() ? first : second;
    button.SetHint(checked.Caption());
    button.Invalidate();
}

void TfrmTreeViewMenu::UpdateOptionButtons()
{
    UpdateOptionButton(*tbCaseSensitive, *pmiCaseSensitive, *pmiNotCaseSensitive);
    tbCaseSensitive->SetCaption(pmiCaseSensitive->Checked() ? "Aa" : "aa");
    UpdateOptionButton(*tbShowWholeBranchOrNot, *pmiShowWholeBranchIfMatch, *pmiNotShowWholeBranchIfMatch);
    tbShowWholeBranchOrNot->SetCaption(pmiShowWholeBranchIfMatch->Checked() ? "{+}" : "{}");
    UpdateOptionButton(*tbIgnoreAccents, *pmiIgnoreAccents, *pmiNotIgnoreAccents);
    tbIgnoreAccents->SetCaption(pmiIgnoreAccents->Checked() ? "\xC3\xA9=e"
                                                            : "\xC3\xA9\xE2\x89\xA0"
                                                              "e");
    UpdateOptionButton(*tbFullExpandOrNot, *pmiFullExpand, *pmiFullCollapse);
    tbFullExpandOrNot->SetCaption(pmiFullExpand->Checked() ? "-" : "+");
}

void TfrmTreeViewMenu::FormCloseQuery()
{
    if (!m_handlersDetached)
    {
        m_handlersDetached = true;
        tvMainMenu->onChange = nullptr;
        tvMainMenu->onExpanded = nullptr;
        tvMainMenu->onCollapsed = nullptr;
        tvMainMenu->onClick = nullptr;
        tvMainMenu->onDblClick = nullptr;
        tvMainMenu->onMouseMove = nullptr;
        tvMainMenu->onMouseEnter = nullptr;
        tvMainMenu->onMouseWheel = nullptr;
        tvMainMenu->onEnter = nullptr;
    }
    config::TTreeViewMenuContext& options = TreeViewMenuContextOptions(TreeViewMenuSettings(), m_holder->ContextMode);
    options.caseSensitive = pmiCaseSensitive->Checked();
    options.ignoreAccents = pmiIgnoreAccents->Checked();
    options.showWholeBranchIfMatch = pmiShowWholeBranchIfMatch->Checked();
}

void FillTreeFromMenu(TTreeViewMenuGenericRoutineAndVarHolder& holder, TreeModel& tree, Menu& menu)
{
    FillMenuLevel(holder, tree, nullptr, menu.Items());
}

void FillTreeFromToolBar(TTreeViewMenuGenericRoutineAndVarHolder& holder, TreeModel& tree,
                         toolbar::TLUXToolBar& toolBar)
{
    for (int index = 0; index < toolBar.ButtonCount(); ++index)
    {
        toolbar::TLUXToolButton* button = toolBar.GetButton(index);
        toolbar::TLUXToolItem* item = button->ToolItem();
        auto* normal = dynamic_cast<toolbar::TLUXNormalItem*>(item);
        const std::string text = normal ? normal->Hint : std::string();
        if (auto* command = dynamic_cast<toolbar::TLUXCommandItem*>(item))
            holder.AddTreeViewMenuItem(tree, nullptr, text, command->Command(), 1, button);
        else if (auto* program = dynamic_cast<toolbar::TLUXProgramItem*>(item))
            holder.AddTreeViewMenuItem(tree, nullptr, text, program->Command, 1, button);
        else if (auto* menu = dynamic_cast<toolbar::TLUXMenuItem*>(item); menu && menu->SubItems.Count() > 0)
            FillToolMenu(holder, tree, &holder.AddTreeViewMenuItem(tree, nullptr, text, {}, 0, nullptr), *menu);
    }
}

MenuItem* GetUserChoiceFromMenu(Menu& menu, TTreeViewMenuMode mode, int left, int top, int width, int height)
{
    const std::optional<TTreeMenuItem> chosen = RunTreeViewMenu(
        mode, left, top, width, height,
        [&menu](TfrmTreeViewMenu& form) { FillTreeFromMenu(form.Holder(), form.tvMainMenu->Items(), menu); }, nullptr);
    return chosen ? static_cast<MenuItem*>(chosen->Data) : nullptr;
}

std::string GetUserChoiceFromStrings(const rtl::TStringList& strings, TTreeViewMenuMode mode, int left, int top,
                                     int width, int height)
{
    if (strings.IsEmpty())
        return {};
    std::string text;
    RunTreeViewMenu(
        mode, left, top, width, height,
        [&strings](TfrmTreeViewMenu& form) { FillTreeFromStrings(form.Holder(), form.tvMainMenu->Items(), strings); },
        &text);
    return text;
}

void* GetUserChoiceFromLUXToolBar(toolbar::TLUXToolBar& toolBar, TTreeViewMenuMode mode, int& kind, int left, int top,
                                  int width, int height)
{
    kind = -1;
    const std::optional<TTreeMenuItem> chosen = RunTreeViewMenu(
        mode, left, top, width, height,
        [&toolBar](TfrmTreeViewMenu& form) { FillTreeFromToolBar(form.Holder(), form.tvMainMenu->Items(), toolBar); },
        nullptr);
    if (!chosen)
        return nullptr;
    kind = chosen->Kind;
    return chosen->Data;
}

void PopupMenuOrTreeViewMenu(PopupMenu& menu, bool useTreeViewMenu, TTreeViewMenuMode mode, Point screenPoint)
{
    if (!useTreeViewMenu)
    {
        menu.Popup(screenPoint);
        return;
    }
    if (menu.onPopup)
        menu.onPopup(menu);
    if (MenuItem* chosen = GetUserChoiceFromMenu(menu, mode))
        chosen->Click();
}

std::function<void(TfrmTreeViewMenu&)>& TreeViewMenuShownHook()
{
    static std::function<void(TfrmTreeViewMenu&)> s_hook;
    return s_hook;
}

} // namespace mainwindow
