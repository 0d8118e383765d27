/*
 * Builds and runs the page on which the file colour rules are edited. Load clones the published
 * rules into m_rules, the change handlers alter those clones in place, and Save clones them once
 * more into a fresh list that replaces the configuration's. The list box mirrors m_rules index by
 * index, so a change to the vector is followed by ShowListItems and, when another rule may now be
 * selected, by lbCategoriesSelectionChange, which refills the edits. While the page fills its own
 * controls, m_filling mutes the handlers that would write the text back to a rule.
 */
#include "options/pages/OptionsFileTypesColors.h"

#include "config/ColorThemes.h"
#include "main/commands/MaskInputDlg.h"
#include "options/OptionsPageRules.h"
#include "options/OptionsWindow.h"
#include "options/pages/PageLayout.h"
#include "options/pages/PanelColorsRules.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/DragManager.h"

#include <string>
#include <utility>

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorFileTypes{"ulng.rsoptionseditorfiletypes", "File types"};

// Null when the options environment has no configuration, so callers test the result.
config::TColorThemes* Themes()
{
    config::TConfigChain* configuration = OptionsEnvironment().configuration;
    return configuration ? &configuration->objects.colorThemes : nullptr;
}

// Without a configuration the colours come from a default-constructed TColorThemes, so painting
// and new rules still have values to work with. The result is returned by value and so outlives
// that temporary.
config::TFilePanelColors PanelColors()
{
    config::TColorThemes* themes = Themes();
    return themes ? themes->FilePanelColors() : config::TColorThemes().FilePanelColors();
}

Label& AddEditLabel(Control& parent, const char* name, const char* caption)
{
    Label& label = AddTop<Label>(parent, name, caption);
    label.GetBorderSpacing().top = 6;
    return label;
}

} // namespace

const TOptionsEditorClass TfrmOptionsFileTypesColors::kClass{"TfrmOptionsFileTypesColors",
                                                             &rsOptionsEditorFileTypes,
                                                             {},
                                                             21,
                                                             false,
                                                             "/configuration.html#ConfigColorFiles",
                                                             &MakePage<TfrmOptionsFileTypesColors>};

TfrmOptionsFileTypesColors::TfrmOptionsFileTypesColors()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    // The doubled ampersand shows as a single one; alone it would mark the next letter as an
    // access key.
    lblCategories = &AddTop<Label>(*this, "lblCategories", "File types colors (sort by drag&&drop)");

    Panel& editors = Add<Panel>();
    editors.SetName("pnlEditors");
    editors.SetBevelOuter(Bevel::None);
    editors.SetShowCaption(false);
    editors.SetAlign(Align::Bottom);
    editors.SetAutoSize(true);
    Label& nameLabel = AddEditLabel(editors, "lblCategoryName", "Category &name:");
    edtCategoryName = &AddTop<Edit>(editors, "edtCategoryName");
    nameLabel.SetFocusControl(edtCategoryName);
    Label& maskLabel = AddEditLabel(editors, "lblCategoryMask", "Category &mask:");
    Panel& maskRow = AddRow(editors);
    btnSearchTemplate = &AddPathButton(maskRow, "btnSearchTemplate", "...");
    btnSearchTemplate->SetHint("Template...");
    edtCategoryMask = &maskRow.Add<Edit>();
    edtCategoryMask->SetName("edtCategoryMask");
    edtCategoryMask->SetAlign(Align::Client);
    maskLabel.SetFocusControl(edtCategoryMask);
    Label& attrLabel = AddEditLabel(editors, "lblCategoryAttr", "Category a&ttributes:");
    edtCategoryAttr = &AddTop<Edit>(editors, "edtCategoryAttr");
    attrLabel.SetFocusControl(edtCategoryAttr);
    Panel& colorRow = AddRow(editors);
    colorRow.GetBorderSpacing().top = 8;
    Label& colorLabel = AddLeft<Label>(colorRow, "lblCategoryColor", "Category co&lor:");
    colorLabel.SetLayout(VerticalAlignment::Center);
    cbCategoryColor = &colorRow.Add<controls::TLUXColorBoxButton>();
    cbCategoryColor->SetName("cbCategoryColor");
    cbCategoryColor->SetAlign(Align::Left);
    cbCategoryColor->SetWidth(200);
    cbCategoryColor->SetColorDialog(&m_colorDialog);
    colorLabel.SetFocusControl(&cbCategoryColor->ColorBox());
    btnDeleteCategory = &colorRow.Add<Button>();
    btnDeleteCategory->SetName("btnDeleteCategory");
    btnDeleteCategory->SetCaption("D&elete");
    btnDeleteCategory->SetAlign(Align::Right);
    btnDeleteCategory->SetWidth(90);
    btnAddCategory = &colorRow.Add<Button>();
    btnAddCategory->SetName("btnAddCategory");
    btnAddCategory->SetCaption("A&dd");
    btnAddCategory->SetAlign(Align::Right);
    btnAddCategory->SetWidth(90);
    btnAddCategory->GetBorderSpacing().right = 6;

    // Rows as high as the list's text; the style belongs to the window, so it is set before the list
    // has a parent to make its window in.
    lbCategories = &Make<ListBox>();
    {
        // The list has no window of its own yet, so the row height is measured on a screen canvas
        // with the list's font. "Wg" holds a tall letter and a descender, which covers the full
        // height of a line.
        WindowDc screen(nullptr);
        Canvas canvas(screen.Get(), 96);
        canvas.SetFont(lbCategories->GetFont());
        lbCategories->SetOwnerDraw(canvas.TextHeight("Wg"));
    }
    lbCategories->SetParent(this);
    lbCategories->SetName("lbCategories");
    lbCategories->SetAlign(Align::Client);
    lbCategories->GetBorderSpacing().top = 4;
    lbCategories->GetConstraints().minHeight = 120;

    lbCategories->onSelectionChange = [this](ListBox&) { lbCategoriesSelectionChange(); };
    // Paints one row: the background, then the rule's name in the rule's own colour. A selected
    // row takes the panels' cursor colours instead, so the rule's colour does not show there.
    lbCategories->onDrawItem = [this](ListBox&, int index, Canvas& canvas, const Rect& rect, ListItemState state)
    {
        const config::TFilePanelColors colors = PanelColors();
        const config::TMaskItem* rule = index >= 0 && index < static_cast<int>(m_rules.size())
                                            ? m_rules[static_cast<size_t>(index)].get()
                                            : nullptr;
        // A missing rule counts as the cursor row, which keeps the colour choice below from
        // dereferencing a null rule.
        const bool cursor = state.selected || rule == nullptr;
        canvas.FillRect(rect, static_cast<Color>(cursor ? colors.CursorColor : colors.BackColor));
        // The font first: it brings a text colour of its own.
        canvas.SetFont(lbCategories->GetFont());
        // With a clear brush the text is drawn straight over the background filled above, without
        // a box of its own.
        canvas.SetBrushStyle(BrushStyle::Clear);
        canvas.SetTextColor(static_cast<Color>(cursor ? colors.CursorText : rule->GetColor()));
        const std::string& text = lbCategories->Items()[static_cast<size_t>(index)];
        canvas.TextOut(rect.left + 2, rect.top, text);
    };
    lbCategories->onMouseDown = [](Control& list, const MouseEvent& event)
    {
        // A drop moves the selected rule, so a press with nothing selected starts no drag. The
        // threshold lets a plain click go on just selecting.
        if (event.button == MouseButton::Left && static_cast<ListBox&>(list).ItemIndex() >= 0)
            list.BeginDrag(DragStart::AfterThreshold);
    };
    // Only a drag that began in this very list is accepted, because the drop handler takes the
    // rule to move from the list's own selection.
    lbCategories->onDragOver = [this](Control&, framework::DragObject& source, Point, DragState, bool& accept)
    { accept = source.Source() == lbCategories && lbCategories->ItemIndex() >= 0; };
    lbCategories->onDragDrop = [this](Control&, framework::DragObject&, Point point) { lbCategoriesDragDrop(point); };
    edtCategoryName->onChange = [this](Edit&) { edtCategoryNameChange(); };
    edtCategoryMask->onChange = [this](Edit&) { edtCategoryMaskChange(); };
    edtCategoryAttr->onChange = [this](Edit&) { edtCategoryAttrChange(); };
    cbCategoryColor->ColorBox().onChange = [this](ComboBox&) { cbCategoryColorChange(); };
    btnSearchTemplate->onClick = [this](Control&) { btnSearchTemplateClick(); };
    btnAddCategory->onClick = [this](Control&) { btnAddCategoryClick(); };
    btnDeleteCategory->onClick = [this](Control&) { btnDeleteCategoryClick(); };
    // The template button stays as wide as the mask edit is high.
    edtCategoryMask->onResize = [this](Control& edit) { btnSearchTemplate->SetWidth(edit.Height()); };
    // The default mask question. It reads the file mask history anew at each call, so the dialog
    // offers what is stored at that moment; without a configuration the history is empty.
    askMask = [](std::string& mask)
    {
        std::vector<std::string> history;
        if (config::TConfigChain* configuration = OptionsEnvironment().configuration)
            for (const config::THistoryItem& item : configuration->objects.histories[config::HistoryKind::FileMask])
                history.push_back(item.text);
        return commands::ShowMaskInputDlg("Select mask", "Input mask:", history, mask);
    };
}

// Null without a configuration; Load then shows an empty list and Save stores nothing.
config::TColorExt* TfrmOptionsFileTypesColors::FileColors() const
{
    config::TConfigChain* configuration = OptionsEnvironment().configuration;
    return configuration ? &configuration->objects.fileColors : nullptr;
}

// The clone behind the current row, or null when nothing is selected or the index lies outside
// m_rules. m_rules owns it, so the pointer must not be kept past a delete or a new Load.
config::TMaskItem* TfrmOptionsFileTypesColors::SelectedRule() const
{
    const int index = lbCategories->ItemIndex();
    return index >= 0 && index < static_cast<int>(m_rules.size()) ? m_rules[static_cast<size_t>(index)].get() : nullptr;
}

// Only the background is set here. The rows' other colours are read again in onDrawItem, so the
// repaint is enough to bring them up to date.
void TfrmOptionsFileTypesColors::UpdateListColor()
{
    lbCategories->SetColor(static_cast<Color>(PanelColors().BackColor));
    lbCategories->Invalidate();
}

// Rebuilds the whole list from m_rules and selects the given row, -1 meaning none. It does not
// refill the edits; callers that change which rule is selected do that afterwards through
// lbCategoriesSelectionChange.
void TfrmOptionsFileTypesColors::ShowListItems(int selected)
{
    std::vector<std::string> names;
    names.reserve(m_rules.size());
    for (const auto& rule : m_rules)
        names.push_back(rule->name);
    lbCategories->SetItems(std::move(names));
    lbCategories->SetItemIndex(selected);
}

void TfrmOptionsFileTypesColors::Load()
{
    m_rules.clear();
    UpdateListColor();
    if (config::TColorExt* colors = FileColors())
    {
        // The shared pointer keeps this list of rules alive while it is copied, even if another
        // one is published meanwhile.
        const std::shared_ptr<const config::TColorExt::Rules> rules = colors->Snapshot();
        for (const auto& rule : *rules)
            m_rules.push_back(rule->Clone(colors->SearchTemplates()));
    }
    // The first rule is selected, or none if there are no rules. The call after it fills or clears
    // the edits and sets which of them are enabled.
    ShowListItems(m_rules.empty() ? -1 : 0);
    lbCategoriesSelectionChange();
}

// Hands over clones and keeps m_rules, so editing can go on after a save without touching the
// published rules. Both paths return 0, raising no save flags.
TOptionsSaveFlags TfrmOptionsFileTypesColors::Save()
{
    config::TColorExt* colors = FileColors();
    if (!colors)
        return 0;
    // One new list published at once: the panels' workers see the old rules or the new ones.
    config::TColorExt edited(colors->SearchTemplates());
    // Adding in list order is what carries an order set by dragging into the stored rules.
    for (const auto& rule : m_rules)
        edited.Add(rule->Clone(colors->SearchTemplates()));
    colors->Assign(edited);
    return 0;
}

// The edits show one rule at a time and could not reveal a change in the others, so the signature
// is computed from all the edited rules in list order. SignatureFromControls returns false for the
// same page.
uint32_t TfrmOptionsFileTypesColors::ExtraSignature(uint32_t seed)
{
    std::vector<const config::TMaskItem*> rules;
    rules.reserve(m_rules.size());
    for (const auto& rule : m_rules)
        rules.push_back(rule.get());
    return FileTypesColorsSignature(seed, rules, config::CurrentStyleIndex());
}

void TfrmOptionsFileTypesColors::lbCategoriesSelectionChange()
{
    const config::TMaskItem* rule = SelectedRule();
    // Setting a control's text or colour can raise its change handler. With the flag up the
    // handlers return at once; otherwise filling the name would write to the rule and rebuild the
    // list halfway through.
    m_filling = true;
    if (rule == nullptr)
    {
        edtCategoryName->SetText({});
        edtCategoryMask->SetText({});
        edtCategoryAttr->SetText({});
        cbCategoryColor->SetSelected(static_cast<uint32_t>(PanelColors().ForeColor));
    }
    else
    {
        edtCategoryName->SetText(rule->name);
        edtCategoryMask->SetText(rule->Masks());
        edtCategoryAttr->SetText(rule->Attributes());
        cbCategoryColor->SetSelected(static_cast<uint32_t>(rule->GetColor()));
    }
    m_filling = false;
    const bool selected = rule != nullptr;
    // A mask that refers to a search template cannot be edited as text, nor can attributes be
    // given beside it. The template button stays enabled for any selected rule, so such a mask can
    // still be replaced.
    const bool plainMasks = selected && !config::IsMaskSearchTemplate(rule->Masks());
    edtCategoryName->SetEnabled(selected);
    cbCategoryColor->SetEnabled(selected);
    btnSearchTemplate->SetEnabled(selected);
    btnDeleteCategory->SetEnabled(selected);
    edtCategoryMask->SetEnabled(plainMasks);
    edtCategoryAttr->SetEnabled(plainMasks);
}

void TfrmOptionsFileTypesColors::edtCategoryNameChange()
{
    config::TMaskItem* rule = SelectedRule();
    if (m_filling || rule == nullptr)
        return;
    rule->name = edtCategoryName->Text();
    // The index is passed back in so that the same rule stays selected after the items are
    // replaced. The edits need no refill, as the name came from there.
    ShowListItems(lbCategories->ItemIndex());
}

void TfrmOptionsFileTypesColors::edtCategoryMaskChange()
{
    config::TMaskItem* rule = SelectedRule();
    if (m_filling || rule == nullptr)
        return;
    config::TColorExt* colors = FileColors();
    rule->SetMasks(edtCategoryMask->Text(), colors ? colors->SearchTemplates() : nullptr);
}

void TfrmOptionsFileTypesColors::edtCategoryAttrChange()
{
    config::TMaskItem* rule = SelectedRule();
    if (m_filling || rule == nullptr)
        return;
    rule->SetAttributes(edtCategoryAttr->Text());
}

void TfrmOptionsFileTypesColors::cbCategoryColorChange()
{
    config::TMaskItem* rule = SelectedRule();
    if (m_filling || rule == nullptr)
        return;
    rule->SetColor(static_cast<config::TColor>(cbCategoryColor->Selected()));
    // The items hold only names, so a repaint suffices. The selected row is painted in cursor
    // colours and shows the new colour only once another row is selected.
    lbCategories->Invalidate();
}

void TfrmOptionsFileTypesColors::btnSearchTemplateClick()
{
    std::string mask = edtCategoryMask->Text();
    if (!askMask || !askMask(mask))
        return;
    edtCategoryMask->SetText(mask);
    // Called directly so that the rule gets the mask whether or not SetText raises onChange; a
    // second run only sets the same text again.
    edtCategoryMaskChange();
    const bool plain = !config::IsMaskSearchTemplate(mask);
    // A search template leaves no room for separate attributes, so they are cleared both in the
    // edit and in the rule.
    if (!plain)
    {
        edtCategoryAttr->SetText({});
        edtCategoryAttrChange();
    }
    edtCategoryMask->SetEnabled(plain);
    edtCategoryAttr->SetEnabled(plain);
}

void TfrmOptionsFileTypesColors::btnAddCategoryClick()
{
    auto rule = std::make_unique<config::TMaskItem>();
    rule->name = "New";
    // "*" is a plain mask that refers to no search template, so none are passed.
    rule->SetMasks("*", nullptr);
    const config::TColor fore = PanelColors().ForeColor;
    rule->colors = {fore, fore};
    m_rules.push_back(std::move(rule));
    // The new rule is the last one: with three rules before, it becomes row 3 and is selected.
    ShowListItems(static_cast<int>(m_rules.size()) - 1);
    lbCategoriesSelectionChange();
    if (edtCategoryName->CanFocus())
        edtCategoryName->SetFocus();
}

void TfrmOptionsFileTypesColors::btnDeleteCategoryClick()
{
    const int index = lbCategories->ItemIndex();
    if (index < 0 || index >= static_cast<int>(m_rules.size()))
        return;
    m_rules.erase(m_rules.begin() + index);
    // After a delete the selection goes back to the first rule, not to a neighbour, or to none
    // when the list is empty.
    ShowListItems(m_rules.empty() ? -1 : 0);
    lbCategoriesSelectionChange();
}

void TfrmOptionsFileTypesColors::lbCategoriesDragDrop(Point point)
{
    const int from = lbCategories->ItemIndex();
    if (from < 0 || from >= static_cast<int>(m_rules.size()))
        return;
    const int to = lbCategories->ItemAtPos(point);
    MoveListItem(m_rules, from, to);
    const int count = static_cast<int>(m_rules.size());
    // Selects the row the rule was dropped on. With four rules, a drop on row 1 selects row 1, and
    // a drop below the items, where no row is found, selects row 3, the end.
    ShowListItems(to < 0 || to >= count ? count - 1 : to);
    lbCategoriesSelectionChange();
}

// The base class still receives each message, the theme change included.
LRESULT TfrmOptionsFileTypesColors::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The rules' colours follow the theme by themselves; the list's background is the panels'.
    if (message == TfrmOptions::kThemeChangedMessage)
        UpdateListColor();
    return TOptionsEditor::WindowProc(message, wParam, lParam);
}

} // namespace options
