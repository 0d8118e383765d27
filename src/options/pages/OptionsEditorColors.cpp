/*
 * Edits the colours, styles and file extensions of the syntax highlighters on a private copy of
 * the manager's set, which Save copies back. Choosing a language rebuilds the element tree,
 * choosing an element fills the attribute controls, and a change in a control goes straight into
 * the element of the copy and then to the preview. Tree nodes point to records in m_nodes, which
 * in turn point into the copy, so they are rebuilt or cleared together. The flag
 * m_updatingControls tells the handlers that a change comes from the page and not from the user.
 */
#include "options/pages/OptionsEditorColors.h"

#include "config/SettingsUtils.h"
#include "editor/scheme/SynUniHighlighter.h"
#include "options/OptionsSignatures.h"
#include "options/OptionsWindow.h"
#include "options/pages/EditorColorsRules.h"
#include "options/pages/PageLayout.h"
#include "platform/rtl/AsciiCase.h"

#include <algorithm>
#include <string>
#include <vector>

namespace options
{

using namespace framework;
using namespace pages;
using editor::manager::TdmHighl;
using editor::scheme::TSynAttributes;
using editor::scheme::TSynRange;
using editor::scheme::TSynUniSyn;

namespace
{

const foundation::ResourceString rsOptionsEditorHighlighters{"ulng.rsoptionseditorhighlighters", "Highlighters"};

// The custom and default entries included here take the first two places of the list, which
// DefaultIndex and SetValue count on.
constexpr unsigned kElementColorBoxStyle = controls::cbStandardColors | controls::cbExtendedColors |
                                           controls::cbSystemColors | controls::cbIncludeDefault |
                                           controls::cbCustomColor | controls::cbPrettyNames;
// Bits of the mask that GetAttributeFeatures returns. They decide which controls an element shows
// and which parts of its sample are drawn, so their values have to agree with that function.
constexpr int kFeatureBackground = 1;
constexpr int kFeatureForeground = 2;
constexpr int kFeatureFrameColor = 4;
constexpr int kFeatureStyle = 8;
constexpr int kFeatureFrameStyle = 32;
constexpr int kFeatureFrameEdges = 64;
// Indexes into m_lastColors, and also the selector that ColorOf and SetColorOf take.
constexpr size_t kForeground = 0;
constexpr size_t kBackground = 1;
constexpr size_t kFrame = 2;

bool IsScheme(const TSynCustomHighlighter* highlighter)
{
    // Has to hold before a highlighter is cast to TSynUniSyn. A null pointer counts as no scheme.
    return highlighter && highlighter->InheritsFrom(TSynUniSyn::StaticClassInfo());
}

bool IsDefaultText(const TSynHighlighterAttributes& attribute)
{
    // Compares the stored name, while the tree shows and sorts by Caption().
    return attribute.StoredName() == "Default text";
}

void SetFilterOf(TSynCustomHighlighter& highlighter, const std::string& filter)
{
    // A scheme gets its filter through the method of TSynUniSyn itself, all others through the
    // base class.
    if (IsScheme(&highlighter))
        static_cast<TSynUniSyn&>(highlighter).SetDefaultFilter(filter);
    else
        highlighter.SetDefaultFilter(filter);
}

// Folds the values one after another into the seed, so their order is part of the result. The
// parent flags of scheme elements are not covered here; ExtraSignature adds them by the scheme's
// hash.
uint32_t AttributeSignature(const TSynHighlighterAttributes& attribute, uint32_t seed)
{
    for (const Color color : {attribute.Foreground(), attribute.Background(), attribute.FrameColor()})
        seed = Int32Signature(seed, static_cast<int32_t>(color));
    seed = Int32Signature(seed, static_cast<int32_t>(attribute.FrameStyle()));
    seed = Int32Signature(seed, static_cast<int32_t>(attribute.FrameEdges()));
    seed = Int32Signature(seed, static_cast<int32_t>(attribute.Style()));
    seed = Int32Signature(seed, static_cast<int32_t>(attribute.StyleMask()));
    return seed;
}

// Both colour setters of an attribute, by the box they belong to.
Color ColorOf(const TSynHighlighterAttributes& attribute, size_t which)
{
    // Whatever is neither foreground nor background is taken as the frame, here and in SetColorOf.
    return which == kForeground   ? attribute.Foreground()
           : which == kBackground ? attribute.Background()
                                  : attribute.FrameColor();
}

void SetColorOf(TSynHighlighterAttributes& attribute, size_t which, Color color)
{
    if (which == kForeground)
        attribute.SetForeground(color);
    else if (which == kBackground)
        attribute.SetBackground(color);
    else
        attribute.SetFrameColor(color);
}

} // namespace

// The colour box

TElementColorBox::TElementColorBox()
{
    SetStyle(kElementColorBoxStyle);
    SetDefaultColorColor(kColorWhite);
}

int TElementColorBox::DefaultIndex() const
{
    // The custom item comes first, the default one right after it.
    return (Style() & controls::cbCustomColor) ? 1 : 0;
}

Color TElementColorBox::Value() const
{
    // The default entry is recognised by its position and not by its colour, because it is drawn
    // in the same white that the listed "White" has.
    if (ItemIndex() == DefaultIndex())
        return kColorDefault;
    return Selected();
}

void TElementColorBox::SetValue(Color color)
{
    // A colour that is not a real one, such as kColorDefault, selects the default entry, so Value
    // gives kColorDefault back for it.
    if (!IsRealElementColor(color))
    {
        SetItemIndex(DefaultIndex());
        return;
    }
    // The default entry is drawn white: white itself is the listed "White", not it.
    const std::vector<controls::TColorItem>& items = ColorItems();
    // The search starts behind the default entry: with the custom entry present DefaultIndex is 1,
    // and the first item compared is number 2.
    for (size_t i = static_cast<size_t>(DefaultIndex()) + 1; i < items.size(); ++i)
        if (items[i].color == color)
        {
            SetItemIndex(static_cast<int>(i));
            return;
        }
    // A colour that is not among the listed ones is left to the colour box's own selection.
    SetSelected(color);
}

// The frame boxes

TFramePictureBox::TFramePictureBox(Kind kind)
    : m_kind(kind)
{
    SetStyle(ComboStyle::DropDownList);
}

void TFramePictureBox::FillCreateParams(CreateParams& params)
{
    // The base class sets its styles first and the two flags are added to them. CBS_OWNERDRAWFIXED
    // makes Windows ask for the height and the drawing of the items; CBS_HASSTRINGS lets the
    // control still keep their texts.
    ComboBox::FillCreateParams(params);
    params.style |= CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
}

bool TFramePictureBox::OnMeasureItem(MEASUREITEMSTRUCT& item)
{
    // The height is 16 pixels at 96 dpi and grows with the screen: at 144 dpi it is 24.
    item.itemHeight = static_cast<UINT>(MulDiv(16, Dpi(), 96));
    return true;
}

bool TFramePictureBox::OnDrawItem(DRAWITEMSTRUCT& item)
{
    Canvas canvas(item.hDC, Dpi());
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const Rect rect{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
    canvas.FillRect(rect, selected ? kColorHighlight : kColorWindow);
    // Windows passes -1 when there is no item to draw, as in a box without a selection. The
    // background is painted by then, and no picture may be chosen from that number.
    if (item.itemID == static_cast<UINT>(-1))
        return true;
    const Color pen = selected ? kColorHighlightText : kColorWindowText;
    const int index = static_cast<int>(item.itemID);
    if (m_kind == Kind::edges)
    {
        const Rect inner{rect.left + 5, rect.top + 3, rect.right - 5, rect.bottom - 3};
        // With a clear brush Rectangle draws just the outline and leaves the background,
        // highlighted or not, as it was filled.
        canvas.SetBrushStyle(BrushStyle::Clear);
        // A thin dotted outline stands for the text's box in each picture. The edges that the item
        // selects are then drawn over it in a thick solid pen.
        canvas.SetPen(kColorGray, 1, PenStyle::Dot);
        canvas.Rectangle(inner);
        canvas.SetPen(pen, 2, PenStyle::Solid);
        // The list's order differs from being the enum itself: FrameEdgesOfItem translates a
        // position to a value, and FrameEdgesItemOf goes the other way when the page selects an
        // item.
        switch (static_cast<TSynFrameEdges>(FrameEdgesOfItem(index)))
        {
        case TSynFrameEdges::sfeAround:
            canvas.Rectangle(inner);
            break;
        case TSynFrameEdges::sfeBottom:
            canvas.Line(inner.left, inner.bottom - 1, inner.right, inner.bottom - 1);
            break;
        case TSynFrameEdges::sfeLeft:
            canvas.Line(inner.left, inner.top, inner.left, inner.bottom);
            break;
        case TSynFrameEdges::sfeNone:
            break;
        }
        return true;
    }
    const int middle = (rect.top + rect.bottom) / 2;
    const int left = rect.left + 5;
    const int right = rect.right - 5;
    // Here the position is the enum value without translation, so the texts that Init sets have to
    // stand in the order of TSynFrameStyle.
    switch (static_cast<TSynFrameStyle>(index))
    {
    case TSynFrameStyle::slsSolid:
        canvas.SetPen(pen, 2, PenStyle::Solid);
        canvas.Line(left, middle, right, middle);
        break;
    case TSynFrameStyle::slsDashed:
        // GDI draws dashes and dots with a simple pen just at a width of one pixel. Two lines
        // below each other give the thickness that the solid pen has.
        canvas.SetPen(pen, 1, PenStyle::Dash);
        canvas.Line(left, middle, right, middle);
        canvas.Line(left, middle + 1, right, middle + 1);
        break;
    case TSynFrameStyle::slsDotted:
        canvas.SetPen(pen, 1, PenStyle::Dot);
        canvas.Line(left, middle, right, middle);
        canvas.Line(left, middle + 1, right, middle + 1);
        break;
    case TSynFrameStyle::slsWaved:
    {
        // Up and down every two pixels, as the editor draws a waved frame.
        canvas.SetPen(pen, 2, PenStyle::Solid);
        std::vector<POINT> points;
        // Even steps lie a pixel above the middle and odd ones a pixel below. With left 5 and
        // middle 8 the points are (5,7), (7,9), (9,7) and so on up to the right edge.
        for (int x = left, step = 0; x <= right; x += 2, ++step)
            points.push_back({x, middle + (step % 2 == 0 ? -1 : 1)});
        ::Polyline(canvas.Handle(), points.data(), static_cast<int>(points.size()));
        break;
    }
    }
    return true;
}

// The page

const TOptionsEditorClass TfrmOptionsEditorColors::kClass{"TfrmOptionsEditorColors",
                                                          &rsOptionsEditorHighlighters,
                                                          {},
                                                          21,
                                                          false,
                                                          "/configuration.html#ConfigHighlighters",
                                                          &MakePage<TfrmOptionsEditorColors>};

// Builds the language row, the preview at the bottom and between them the tree beside the
// attribute group. The handlers are set at the end, because they reach across controls that must
// all exist by then.
TfrmOptionsEditorColors::TfrmOptionsEditorColors()
    : TOptionsEditor(kClass)
{
    SetName("frmOptionsEditorColors");
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;

    Panel& top = AddRow(*this);
    cmbLanguage = &AddLeft<ComboBox>(top, "cmbLanguage");
    cmbLanguage->SetStyle(ComboStyle::DropDownList);
    cmbLanguage->SetWidth(200);
    cmbLanguage->SetDropDownCount(20);
    pnlFileExtensions = &top.Add<Panel>();
    pnlFileExtensions->SetName("pnlFileExtensions");
    pnlFileExtensions->SetBevelOuter(Bevel::None);
    pnlFileExtensions->SetShowCaption(false);
    // The extensions' panel fills what the language box leaves of the row, and inside it the edit
    // fills what the reset button leaves.
    pnlFileExtensions->SetAlign(Align::Client);
    btnResetMask = &pnlFileExtensions->Add<Button>();
    btnResetMask->SetName("btnResetMask");
    btnResetMask->SetCaption("R");
    btnResetMask->SetAlign(Align::Right);
    btnResetMask->SetWidth(25);
    btnResetMask->GetBorderSpacing().left = 2;
    btnResetMask->SetHint("Reset");
    btnResetMask->SetShowHint(true);
    edtFileExtensions = &pnlFileExtensions->Add<Edit>();
    edtFileExtensions->SetName("edtFileExtensions");
    edtFileExtensions->SetAlign(Align::Client);

    ColorPreview = &Add<TSynEdit>();
    ColorPreview->SetName("ColorPreview");
    ColorPreview->SetAlign(Align::Bottom);
    ColorPreview->SetHeight(150);
    ColorPreview->GetBorderSpacing().top = 6;

    Panel& body = AddRow(*this);
    // The body takes the space left over by the other rows, so its height must not follow its
    // contents.
    body.SetAutoSize(false);
    body.SetAlign(Align::Client);
    ColorElementTree = &body.Add<TreeView>();
    ColorElementTree->SetName("ColorElementTree");
    ColorElementTree->SetAlign(Align::Left);
    ColorElementTree->SetWidth(220);
    // Keeps the selected element marked while the focus is in the colour controls, which act on
    // that element.
    ColorElementTree->SetHideSelection(false);

    pnlElementAttributes = &body.Add<GroupBox>();
    pnlElementAttributes->SetName("pnlElementAttributes");
    pnlElementAttributes->SetCaption("Element Attributes");
    pnlElementAttributes->SetAlign(Align::Client);
    pnlElementAttributes->GetBorderSpacing().left = 8;
    pnlElementAttributes->GetChildSizing().leftRightSpacing = 8;
    pnlElementAttributes->GetChildSizing().topBottomSpacing = 6;
    // The two choices of a language's default text, as a pair of buttons of which one stays down.
    tbElementAttributes = &AddRow(*pnlElementAttributes);
    tbElementAttributes->SetName("tbElementAttributes");
    tbtnGlobal =
        &AddLeft<SpeedButton>(AddRow(*tbElementAttributes), "tbtnGlobal", "Use (and edit) &global scheme settings");
    tbtnLocal = &AddLeft<SpeedButton>(AddRow(*tbElementAttributes), "tbtnLocal", "Use &local scheme settings");
    for (SpeedButton* button : {tbtnGlobal, tbtnLocal})
    {
        button->SetAutoSize(true);
        button->SetGroupIndex(1);
        // Both buttons may be up at once. That is their state for elements other than a language's
        // default text.
        button->SetAllowAllUp(true);
    }

    // Builds one colour row: an optional label, the check box and the colour box. Label and check
    // box carry the same caption because they replace each other: ColorElementTreeChange shows the
    // label for the default element and the check box for the others.
    const auto colorRow = [this](const char* labelName, Label*& label, const char* boxName, CheckBox*& check,
                                 const char* colorName, TElementColorBox*& color, const char* caption)
    {
        Panel& row = AddRow(*pnlElementAttributes);
        if (labelName)
        {
            label = &AddLeft<Label>(row, labelName, caption);
            label->SetLayout(VerticalAlignment::Center);
            label->SetAutoSize(false);
        }
        check = &AddLeft<CheckBox>(row, boxName, caption);
        check->SetAutoSize(false);
        color = &row.Add<TElementColorBox>();
        color->SetName(colorName);
        color->SetAlign(Align::Left);
        color->SetWidth(170);
        FitRowWidths(row, {{color, 170}}, 80);
        // The frame row passes no label name, so its pointer still has the value the caller gave
        // it. That is why the pointers are set to null before the calls.
        if (label)
            label->SetFocusControl(color);
    };
    ForeGroundLabel = nullptr;
    BackGroundLabel = nullptr;
    Label* noLabel = nullptr;
    colorRow("ForeGroundLabel", ForeGroundLabel, "ForeGroundUseDefaultCheckBox", ForeGroundUseDefaultCheckBox,
             "ForegroundColorBox", ForegroundColorBox, "Fo&reground");
    colorRow("BackGroundLabel", BackGroundLabel, "BackGroundUseDefaultCheckBox", BackGroundUseDefaultCheckBox,
             "BackGroundColorBox", BackGroundColorBox, "Bac&kground");
    colorRow(nullptr, noLabel, "FrameColorUseDefaultCheckBox", FrameColorUseDefaultCheckBox, "FrameColorBox",
             FrameColorBox, "&Text-mark");
    Panel& frameRow = AddRow(*pnlElementAttributes);
    FrameEdgesBox = &AddLeft<TFramePictureBox>(frameRow, "FrameEdgesBox");
    FrameEdgesBox->SetKind(TFramePictureBox::Kind::edges);
    FrameEdgesBox->SetWidth(80);
    FrameStyleBox = &AddLeft<TFramePictureBox>(frameRow, "FrameStyleBox");
    FrameStyleBox->SetKind(TFramePictureBox::Kind::style);
    FrameStyleBox->SetWidth(80);
    Panel& styleRow = AddRow(*pnlElementAttributes);
    styleRow.GetBorderSpacing().top = 8;
    TextBoldCheckBox = &AddLeft<CheckBox>(styleRow, "TextBoldCheckBox", "&Bold");
    TextItalicCheckBox = &AddLeft<CheckBox>(styleRow, "TextItalicCheckBox", "&Italic");
    Panel& styleRow2 = AddRow(*pnlElementAttributes);
    TextUnderlineCheckBox = &AddLeft<CheckBox>(styleRow2, "TextUnderlineCheckBox", "&Underline");
    TextStrikeOutCheckBox = &AddLeft<CheckBox>(styleRow2, "TextStrikeOutCheckBox", "&Strike Out");
    // An equal least width puts the boxes of the two style rows below each other in columns.
    for (CheckBox* box : {TextBoldCheckBox, TextItalicCheckBox, TextUnderlineCheckBox, TextStrikeOutCheckBox})
        box->GetConstraints().minWidth = 110;

    cmbLanguage->onChange = [this](ComboBox&) { cmbLanguageChange(); };
    ColorElementTree->onChange = [this](TreeView&, TreeNode*) { ColorElementTreeChange(); };
    ColorElementTree->onDrawNode = [this](TreeView&, Canvas& canvas, TreeNodePaint& paint)
    { DrawElementNode(canvas, paint); };
    for (CheckBox* box : {ForeGroundUseDefaultCheckBox, BackGroundUseDefaultCheckBox, FrameColorUseDefaultCheckBox,
                          TextBoldCheckBox, TextItalicCheckBox, TextUnderlineCheckBox, TextStrikeOutCheckBox})
        box->onChange = [this](CheckBox& changed) { GeneralCheckBoxOnChange(changed); };
    // The list's type is spelled out because the boxes are of two different classes, from which no
    // common pointer type would be deduced.
    for (ComboBox* box : std::initializer_list<ComboBox*>{ForegroundColorBox, BackGroundColorBox, FrameColorBox,
                                                          FrameEdgesBox, FrameStyleBox})
        box->onChange = [this](ComboBox& changed) { ForegroundColorBoxChange(changed); };
    for (SpeedButton* button : {tbtnGlobal, tbtnLocal})
        button->onClick = [this](Control& sender) { tbtnGlobalClick(static_cast<SpeedButton&>(sender)); };
    edtFileExtensions->onChange = [this](Edit&) { edtFileExtensionsChange(); };
    btnResetMask->onClick = [this](Control&) { btnResetMaskClick(); };
}

TfrmOptionsEditorColors::~TfrmOptionsEditorColors()
{
    // The preview lets go of its highlighter while the copy that owns it still exists. The members
    // are destroyed after this body has run.
    ColorPreview->SetHighlighter(nullptr);
}

void TfrmOptionsEditorColors::Init()
{
    // The editor control makes its window at once, which must not be before the page has its parent.
    ColorPreview->SetReadOnly(true);
    Font font = ColorPreview->GetFont();
    config::ApplyFontOptions(OptionsSettings().fonts[config::rvfEditor], font);
    ColorPreview->SetFont(font);
    // The order of these texts matters: positions in the first list are translated by
    // FrameEdgesOfItem, those in the second are used as TSynFrameStyle directly.
    FrameEdgesBox->SetItems({"Around", "Bottom", "Left"});
    FrameStyleBox->SetItems({"slsSolid", "slsDashed", "slsDotted", "slsWaved"});
}

void TfrmOptionsEditorColors::Done()
{
    // Users go before what they use: first the preview leaves its highlighter, then the tree nodes
    // go before the records they point to. The copy goes last, since the remaining pointers lead
    // into it.
    ColorPreview->SetHighlighter(nullptr);
    ColorElementTree->Items().Clear();
    m_nodes.clear();
    m_currentHighlighter = nullptr;
    m_currentElement = nullptr;
    m_currentRange = nullptr;
    m_defaultElement = nullptr;
    m_highlighters.reset();
}

void TfrmOptionsEditorColors::Load()
{
    // Without a manager there is nothing to copy; the page stays empty, and the other methods
    // return early on their missing pointers.
    if (!editor::manager::dmHighl)
        return;
    // The first call clones the manager's set. Later ones, as after a change of theme, copy the
    // manager's values over the page's own set.
    if (m_highlighters)
        m_highlighters->Assign(*editor::manager::dmHighl);
    else
        m_highlighters = editor::manager::dmHighl->Clone();
    std::vector<std::string> names;
    for (const auto& entry : m_highlighters->SynHighlighterList.Entries())
        names.push_back(entry.name);
    m_updatingControls = true;
    cmbLanguage->SetItems(std::move(names));
    // Loading goes back to the first language, the plain text. The call below then rebuilds the
    // tree, so that its nodes point to the elements as they are after the copying.
    cmbLanguage->SetItemIndex(0);
    m_updatingControls = false;
    cmbLanguageChange();
}

TOptionsSaveFlags TfrmOptionsEditorColors::Save()
{
    // Takes over the whole set at once: colours, styles, filters and the choice between global and
    // local. Nothing is written when the page never got its copy.
    if (m_highlighters && editor::manager::dmHighl)
        editor::manager::dmHighl->Assign(*m_highlighters);
    return 0;
}

// The controls show one element of one language, so the signature is taken from the copy, where
// the edits to all languages are. Before anything is loaded the seed comes back unchanged.
uint32_t TfrmOptionsEditorColors::ExtraSignature(uint32_t seed)
{
    if (!m_highlighters)
        return seed;
    for (const auto& entry : m_highlighters->SynHighlighterList.Entries())
    {
        const TSynCustomHighlighter& highlighter = *entry.highlighter;
        seed = StringSignature(seed, highlighter.DefaultFilter());
        // The tag holds the choice between global (1) and local default text, so switching it
        // counts as a change.
        seed = Int64Signature(seed, static_cast<int64_t>(highlighter.Tag()));
        for (int i = 0; i < highlighter.AttrCount(); ++i)
            seed = AttributeSignature(*highlighter.Attribute(i), seed);
        // A scheme's parent flags are not in its attributes' values.
        if (IsScheme(&highlighter))
            seed =
                Int32Signature(seed, static_cast<int32_t>(static_cast<const TSynUniSyn&>(highlighter).GetHashCode()));
    }
    return seed;
}

LRESULT TfrmOptionsEditorColors::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Reads the manager's set again after a change of theme. The message still goes on to the base
    // class.
    if (message == TfrmOptions::kThemeChangedMessage)
        Load();
    return TOptionsEditor::WindowProc(message, wParam, lParam);
}

TSynHighlighterAttributes* TfrmOptionsEditorColors::EditedElement() const
{
    // With global settings in use the controls work on the default element of the plain text, and
    // the language's own default element is left as it is.
    return m_isEditingDefaults ? m_defaultElement : m_currentElement;
}

TfrmOptionsEditorColors::TElementNode* TfrmOptionsEditorColors::NodeElement(const TreeNode* node) const
{
    // The data of a node is the address of its record in m_nodes. A record must therefore stay
    // where it is while further ones are added, and it must outlive its node.
    return node ? static_cast<TElementNode*>(node->Data()) : nullptr;
}

TSynAttributes* TfrmOptionsEditorColors::SchemeElement() const
{
    const TElementNode* element = NodeElement(ColorElementTree->Selected());
    // Records of schemes carry a range and the others carry none, so the range tells whether the
    // cast is allowed.
    return element && element->range ? static_cast<TSynAttributes*>(element->attribute) : nullptr;
}

TSynAttributes* TfrmOptionsEditorColors::ParentRangeElement() const
{
    const TreeNode* node = ColorElementTree->Selected();
    const TElementNode* parent = node ? NodeElement(node->Parent()) : nullptr;
    // The node above a set, a key list or an inner range is that of the enclosing range, whose
    // attributes are the ones it can inherit. The root has no node above it and gives null.
    return parent && parent->range ? parent->range->Attributes() : nullptr;
}

// Adds a range with all that lies in it: first its sets, then the inner ranges by recursion, then
// its key lists. The texts are in the scheme's own order and are not sorted.
void TfrmOptionsEditorColors::AddRangeNode(TreeNode* parent, TSynRange& range)
{
    TreeModel& items = ColorElementTree->Items();
    // Sets and key lists hang below their range, whose colours they may take: they carry it.
    TreeNode& node = items.Add(parent, range.Name, &m_nodes.emplace_back(TElementNode{range.Attributes(), &range}));
    for (const auto& set : range.Sets)
        items.Add(&node, set->Name, &m_nodes.emplace_back(TElementNode{set->Attributes(), &range}));
    for (const auto& sub : range.Ranges)
        AddRangeNode(&node, *sub);
    for (const auto& keyList : range.KeyLists)
        items.Add(&node, keyList->Name, &m_nodes.emplace_back(TElementNode{keyList->Attributes(), &range}));
}

void TfrmOptionsEditorColors::cmbLanguageChange()
{
    const int index = cmbLanguage->ItemIndex();
    // Leaves the page as it is when nothing is selected, when no set is loaded, or when the index
    // lies beyond the set.
    if (index < 0 || !m_highlighters || index >= m_highlighters->SynHighlighterList.Count())
        return;
    m_currentHighlighter = m_highlighters->SynHighlighterList[index].highlighter;
    // The first entry is the plain text. It has no extensions to edit and serves as the source of
    // the global default colours.
    const bool plain = index == 0;
    const bool scheme = IsScheme(m_currentHighlighter);
    pnlFileExtensions->SetEnabled(!plain);
    edtFileExtensions->SetEnabled(!plain);
    // Setting the text must not look like typing, or edtFileExtensionsChange would write the
    // filter straight back to the highlighter.
    m_updatingControls = true;
    edtFileExtensions->SetText(FilterExtensionsOf(m_currentHighlighter->DefaultFilter()));
    m_updatingControls = false;
    ColorPreview->SetText(m_currentHighlighter->GetSampleSource());
    m_highlighters->SetHighlighter(*ColorPreview, m_currentHighlighter);
    // Only schemes have nested elements; for the others the tree is a flat list and needs no
    // buttons.
    ColorElementTree->SetShowButtons(scheme);
    ColorElementTree->SetShowRoot(scheme);
    // Resetting takes the filter of the highlighter's class, so it is offered for neither schemes
    // nor the plain text.
    btnResetMask->SetEnabled(!scheme && !plain);

    TreeModel& items = ColorElementTree->Items();
    items.BeginUpdate();
    // The selection and the nodes go before the records, since a node points to its record.
    // Clearing the current element and range drops the pointers into the language shown before.
    ColorElementTree->SetSelected(nullptr);
    items.Clear();
    m_nodes.clear();
    m_currentElement = nullptr;
    m_currentRange = nullptr;
    if (scheme)
    {
        // A scheme without a root range leaves the tree empty.
        if (TSynRange* root = static_cast<TSynUniSyn*>(m_currentHighlighter)->RootRange())
        {
            AddRangeNode(nullptr, *root);
            items.First()->Expand();
        }
    }
    else
    {
        std::vector<TSynHighlighterAttributes*> attributes;
        for (int i = 0; i < m_currentHighlighter->AttrCount(); ++i)
            attributes.push_back(m_currentHighlighter->Attribute(i));
        // The default text comes first and the rest follow by caption: Comment, Default text, Key
        // becomes Default text, Comment, Key. DrawElementNode relies on the default text being the
        // first node.
        std::stable_sort(attributes.begin(), attributes.end(),
                         [](const TSynHighlighterAttributes* left, const TSynHighlighterAttributes* right)
                         {
                             if (IsDefaultText(*left) != IsDefaultText(*right))
                                 return IsDefaultText(*left);
                             return left->Caption() < right->Caption();
                         });
        for (TSynHighlighterAttributes* attribute : attributes)
            items.Add(nullptr, attribute->Caption(), &m_nodes.emplace_back(TElementNode{attribute, nullptr}));
    }
    items.EndUpdate();
    if (TreeNode* first = items.First())
        ColorElementTree->SetSelected(first);
    // Called directly as well, so the controls are filled even when setting the selection raises
    // no change. With an empty tree it returns at once.
    ColorElementTreeChange();
}

// Brings all attribute controls in line with the selected node. It first settles which attribute
// is edited, the element's own or the shared default, then shows what that attribute supports, and
// refreshes the preview at the end.
void TfrmOptionsEditorColors::ColorElementTreeChange()
{
    if (m_updatingControls || !m_currentHighlighter)
        return;
    TreeNode* node = ColorElementTree->Selected();
    const TElementNode* element = NodeElement(node);
    if (!element)
        return;
    bool canUseGlobal = false;
    m_currentElement = element->attribute;
    if (element->range)
    {
        m_currentRange = element->range;
        // In a scheme the root range plays the part of the default text. It gets labels instead of
        // check boxes but no choice between global and local.
        m_isDefault = node->Parent() == nullptr;
    }
    else
    {
        m_currentRange = nullptr;
        m_isDefault = IsDefaultText(*element->attribute);
        // The plain text, index 0, is itself the global default and so has no choice to offer.
        canUseGlobal = m_isDefault && cmbLanguage->ItemIndex() > 0;
    }
    const TSynAttributes* scheme = SchemeElement();

    m_updatingControls = true;
    TSynCustomHighlighter* plainText = m_highlighters->GetHighlighterByIndex(0);
    // The last attribute of the plain text is taken as the global default. If there is none, the
    // pointer is null and editing stays with the language's own element.
    m_defaultElement =
        plainText && plainText->AttrCount() > 0 ? plainText->Attribute(plainText->AttrCount() - 1) : nullptr;
    // For a language at index 3 with tag 1, selecting its default text edits the plain text's
    // element. With tag 0, or with another element selected, it edits the element itself.
    m_isEditingDefaults = canUseGlobal && m_currentHighlighter->Tag() == 1 && m_defaultElement;

    tbtnGlobal->SetEnabled(canUseGlobal);
    tbtnLocal->SetEnabled(canUseGlobal);
    // For an element without the choice both buttons are raised, not just disabled.
    tbtnGlobal->SetDown(canUseGlobal && m_currentHighlighter->Tag() == 1);
    tbtnLocal->SetDown(canUseGlobal && m_currentHighlighter->Tag() != 1);

    // Not null here: the current element was set above, and defaults are edited just when the
    // default element exists. The latter also means that plainText can be dereferenced below.
    TSynHighlighterAttributes& edited = *EditedElement();
    const int features =
        editor::manager::GetAttributeFeatures(edited, m_isEditingDefaults ? *plainText : *m_currentHighlighter);

    // What the foreground and background rows need, so that one loop can fill both. parentFlag is
    // true when a scheme element takes that colour from the range above.
    struct ColorRow
    {
        int feature;
        size_t which;
        Label* label;
        CheckBox* check;
        TElementColorBox* box;
        bool parentFlag;
    };
    const ColorRow rows[] = {
        {kFeatureForeground, kForeground, ForeGroundLabel, ForeGroundUseDefaultCheckBox, ForegroundColorBox,
         scheme && scheme->ParentForeground},
        {kFeatureBackground, kBackground, BackGroundLabel, BackGroundUseDefaultCheckBox, BackGroundColorBox,
         scheme && scheme->ParentBackground},
    };
    for (const ColorRow& row : rows)
    {
        const bool shown = (features & row.feature) != 0;
        // The default element has nothing to fall back on, so its colour has a plain label. Other
        // elements get the check box that switches their own colour on or off.
        row.label->SetVisible(shown && m_isDefault);
        row.check->SetVisible(shown && !m_isDefault);
        row.box->SetVisible(shown);
        const Color color = ShownElementColor(ColorOf(edited, row.which));
        // The colour is set before the check box. Where SetChecked raises onChange, the handler
        // stores the colour box's value, and that must by then belong to the new element and not
        // to the one shown before.
        row.box->SetValue(color);
        // Remembers the colour to bring back when the box is ticked again. An element without a
        // real colour gets white as its starting value.
        m_lastColors[row.which] = IsRealElementColor(color) ? color : kColorWhite;
        // An inherited colour is shown in the colour box but leaves the check box unticked, even
        // though it is a real colour.
        row.check->SetChecked(IsRealElementColor(color) && !row.parentFlag);
    }

    // The frame has no label variant and no parent flag, so its check box is shown for the default
    // element too.
    const bool frame = (features & kFeatureFrameColor) != 0;
    FrameColorUseDefaultCheckBox->SetVisible(frame);
    FrameColorBox->SetVisible(frame);
    const Color frameColor = ShownElementColor(edited.FrameColor());
    FrameColorBox->SetValue(frameColor);
    m_lastColors[kFrame] = IsRealElementColor(frameColor) ? frameColor : kColorWhite;
    FrameColorUseDefaultCheckBox->SetChecked(IsRealElementColor(frameColor));
    FrameEdgesBox->SetVisible((features & kFeatureFrameEdges) != 0);
    FrameStyleBox->SetVisible((features & kFeatureFrameStyle) != 0);
    FrameStyleBox->SetItemIndex(static_cast<int>(edited.FrameStyle()));
    FrameEdgesBox->SetItemIndex(FrameEdgesItemOf(static_cast<int>(edited.FrameEdges())));
    // Edges and line style mean something just while the frame has a colour.
    FrameEdgesBox->SetEnabled(FrameColorUseDefaultCheckBox->Checked());
    FrameStyleBox->SetEnabled(FrameColorUseDefaultCheckBox->Checked());

    const bool styles = (features & kFeatureStyle) != 0;
    // The order of the boxes gives the bits of the font style: bold is bit 0, italic 1, underline
    // 2 and strike-out 3. GeneralCheckBoxOnChange uses the same order.
    const std::array<CheckBox*, 4> styleBoxes{TextBoldCheckBox, TextItalicCheckBox, TextUnderlineCheckBox,
                                              TextStrikeOutCheckBox};
    for (size_t bit = 0; bit < styleBoxes.size(); ++bit)
    {
        styleBoxes[bit]->SetVisible(styles);
        styleBoxes[bit]->SetChecked((edited.Style() & (1u << bit)) != 0);
    }

    m_updatingControls = false;
    // The widths are measured after the visibility is settled, because hidden labels and check
    // boxes do not count in them.
    pnlElementAttributesResize();
    pnlElementAttributes->Realign();
    UpdatePreview();
}

// Gives the leading controls of the colour rows one width, so that the colour boxes stand in a
// column. With visible widths of 70, 85 and 60 all five get 85; with none visible they get 40.
void TfrmOptionsEditorColors::pnlElementAttributesResize()
{
    int widest = 0;
    std::vector<Control*> leaders;
    for (Control* control :
         std::initializer_list<Control*>{ForeGroundLabel, ForeGroundUseDefaultCheckBox, BackGroundLabel,
                                         BackGroundUseDefaultCheckBox, FrameColorUseDefaultCheckBox})
    {
        leaders.push_back(control);
        if (control->Visible())
            widest = std::max(widest, control->MeasureContent(0).width);
    }
    for (Control* control : leaders)
        control->SetWidth(std::max(widest, 40));
}

// Serves the three colour check boxes and the four style boxes. A colour box is handled completely
// in the first part, which returns; the loop at the end is for the styles.
void TfrmOptionsEditorColors::GeneralCheckBoxOnChange(CheckBox& box)
{
    TSynHighlighterAttributes* edited = EditedElement();
    if (!edited || !m_currentHighlighter)
        return;
    // Null while the global default is edited and for highlighters that are no schemes. The parent
    // flags are then left alone.
    TSynAttributes* scheme = m_isEditingDefaults ? nullptr : SchemeElement();
    // Finds the colour that belongs to the check box. A null colour box means that one of the
    // style boxes was clicked.
    const auto colorBox = [&]() -> std::pair<size_t, TElementColorBox*>
    {
        if (&box == ForeGroundUseDefaultCheckBox)
            return {kForeground, ForegroundColorBox};
        if (&box == BackGroundUseDefaultCheckBox)
            return {kBackground, BackGroundColorBox};
        if (&box == FrameColorUseDefaultCheckBox)
            return {kFrame, FrameColorBox};
        return {0, nullptr};
    }();
    if (TElementColorBox* colors = colorBox.second)
    {
        const size_t which = colorBox.first;
        // Swapping the colour is for a click of the user. While the page itself fills the
        // controls, the colour box already shows the right value, and the code goes on to the
        // comparison below.
        if (!m_updatingControls)
        {
            m_updatingControls = true;
            if (box.Checked())
            {
                // Ticking brings back the last real colour and ends the inheritance. The frame has
                // no parent flag to clear.
                colors->SetValue(m_lastColors[which]);
                if (scheme && which == kForeground)
                    scheme->ParentForeground = false;
                if (scheme && which == kBackground)
                    scheme->ParentBackground = false;
            }
            else
            {
                // Unticking keeps the colour for later: a red foreground is remembered, the box
                // goes to the default entry, and the next tick gives red again.
                if (IsRealElementColor(colors->Value()))
                    m_lastColors[which] = colors->Value();
                const TSynAttributes* parent = ParentRangeElement();
                // An element inside a range then follows that range and shows its colour. The
                // root, a frame colour and elements outside schemes have nothing to inherit and
                // fall back to the default colour.
                if (scheme && parent && which != kFrame)
                {
                    (which == kForeground ? scheme->ParentForeground : scheme->ParentBackground) = true;
                    colors->SetValue(ShownElementColor(ColorOf(*parent, which)));
                }
                else
                    colors->SetValue(kColorDefault);
            }
            m_updatingControls = false;
        }
        const Color stored = StoredElementColor(colors->Value());
        // Written only when it differs, so filling the controls with an element's own colour does
        // not set it again.
        if (ColorOf(*edited, which) != stored)
            SetColorOf(*edited, which, stored);
        if (which == kFrame)
        {
            FrameEdgesBox->SetEnabled(box.Checked());
            FrameStyleBox->SetEnabled(box.Checked());
        }
        // The range is set for schemes alone. Its elements that follow their parent take over the
        // colour as it is now.
        if (m_currentRange && !m_isEditingDefaults)
            m_currentRange->ApplyParentColors();
        // The flags alone change no colour: the editors hear of them as of a colour.
        m_currentHighlighter->DefHighlightChange();
        UpdatePreview();
        ColorElementTree->Invalidate();
        return;
    }
    const std::array<CheckBox*, 4> styleBoxes{TextBoldCheckBox, TextItalicCheckBox, TextUnderlineCheckBox,
                                              TextStrikeOutCheckBox};
    for (size_t bit = 0; bit < styleBoxes.size(); ++bit)
    {
        if (styleBoxes[bit] != &box || m_updatingControls)
            continue;
        // The place of the box is the bit. With bold set (1), ticking underline (4) gives 5, and
        // unticking bold then leaves 4.
        const TFontStyles mask = 1u << bit;
        if (box.Checked() != ((edited->Style() & mask) != 0))
        {
            edited->SetStyle(box.Checked() ? edited->Style() | mask : edited->Style() & ~mask);
            // The bit enters the mask whether the style was switched on or off, so the mask also
            // records a style that was explicitly taken away.
            edited->SetStyleMask(edited->StyleMask() | mask);
            UpdatePreview();
            ColorElementTree->Invalidate();
        }
    }
}

void TfrmOptionsEditorColors::ForegroundColorBoxChange(Control& box)
{
    // Leaves out changes that the page makes while it fills the boxes; those the user makes go on
    // to SetColorOfBox.
    if (m_updatingControls)
        return;
    SetColorOfBox(box);
}

void TfrmOptionsEditorColors::SetColorOfBox(Control& box)
{
    TSynHighlighterAttributes* edited = EditedElement();
    if (!edited || !m_currentHighlighter)
        return;
    // Held during the whole update, because setting the check box below may call
    // GeneralCheckBoxOnChange, which must not swap the colour just picked.
    m_updatingControls = true;
    // Stores the picked colour and lets the check box follow it: picking the default entry unticks
    // the box and leaves the remembered colour as it was.
    const auto take = [&](size_t which, TElementColorBox& colors, CheckBox& check)
    {
        const Color shown = colors.Value();
        SetColorOf(*edited, which, StoredElementColor(shown));
        check.SetChecked(IsRealElementColor(shown));
        if (IsRealElementColor(shown))
            m_lastColors[which] = shown;
        if (TSynAttributes* scheme = m_isEditingDefaults ? nullptr : SchemeElement())
        {
            // A colour chosen is the element's own again.
            if (which == kForeground)
                scheme->ParentForeground = false;
            if (which == kBackground)
                scheme->ParentBackground = false;
        }
    };
    if (&box == ForegroundColorBox)
        take(kForeground, *ForegroundColorBox, *ForeGroundUseDefaultCheckBox);
    else if (&box == BackGroundColorBox)
        take(kBackground, *BackGroundColorBox, *BackGroundUseDefaultCheckBox);
    else if (&box == FrameColorBox)
    {
        take(kFrame, *FrameColorBox, *FrameColorUseDefaultCheckBox);
        FrameEdgesBox->SetEnabled(FrameColorUseDefaultCheckBox->Checked());
        FrameStyleBox->SetEnabled(FrameColorUseDefaultCheckBox->Checked());
    }
    else if (&box == FrameEdgesBox)
        edited->SetFrameEdges(static_cast<TSynFrameEdges>(FrameEdgesOfItem(FrameEdgesBox->ItemIndex())));
    else if (&box == FrameStyleBox && FrameStyleBox->ItemIndex() >= 0)
        edited->SetFrameStyle(static_cast<TSynFrameStyle>(FrameStyleBox->ItemIndex()));
    m_updatingControls = false;
    // Done after the element has its new colour, so that the elements following it receive that
    // one and not the previous.
    if (m_currentRange && !m_isEditingDefaults)
        m_currentRange->ApplyParentColors();
    UpdatePreview();
    ColorElementTree->Invalidate();
}

void TfrmOptionsEditorColors::tbtnGlobalClick(SpeedButton& sender)
{
    if (m_updatingControls || !m_currentHighlighter)
        return;
    // The two stand on rows of their own, so the group is kept here: one down puts the other up.
    if (sender.Down())
        (&sender == tbtnGlobal ? tbtnLocal : tbtnGlobal)->SetDown(false);
    // The state of the global button alone decides. A click that lifts it gives 0 and so switches
    // to local; a click that lifts the local button also gives 0, and the refresh below presses it
    // again.
    m_currentHighlighter->SetTag(tbtnGlobal->Down() ? 1 : 0);
    ColorElementTreeChange();
    ColorElementTree->Invalidate();
}

void TfrmOptionsEditorColors::edtFileExtensionsChange()
{
    if (m_updatingControls || !m_currentHighlighter)
        return;
    // The typed extensions are put together with the language's name into a full filter, the
    // reverse of what FilterExtensionsOf shows in the edit.
    SetFilterOf(
        *m_currentHighlighter,
        HighlighterFilterOf(editor::manager::GetHighlighterLanguage(*m_currentHighlighter), edtFileExtensions->Text()));
}

void TfrmOptionsEditorColors::btnResetMaskClick()
{
    if (!m_currentHighlighter)
        return;
    const std::string filter = m_currentHighlighter->DefaultFilterOfClass();
    SetFilterOf(*m_currentHighlighter, filter);
    // The filter has been set as the class gives it. Without the flag, the new text would make
    // edtFileExtensionsChange build it again from the extensions.
    m_updatingControls = true;
    edtFileExtensions->SetText(FilterExtensionsOf(filter));
    m_updatingControls = false;
}

void TfrmOptionsEditorColors::UpdatePreview()
{
    if (!m_highlighters || !m_currentHighlighter)
        return;
    // Hands the highlighter to the preview again, so that it picks up the changed attributes and,
    // where it applies, the global default.
    m_highlighters->SetHighlighter(*ColorPreview, m_currentHighlighter);
    ColorPreview->Invalidate();
    ++m_previewUpdates;
}

void TfrmOptionsEditorColors::DrawElementNode(Canvas& canvas, TreeNodePaint& paint)
{
    const TElementNode* element = NodeElement(&paint.node);
    // Leaving before the paint flags are touched keeps the tree's own drawing of the node.
    if (!element || !m_currentHighlighter)
        return;
    TSynHighlighterAttributes* attribute = element->attribute;
    const TSynCustomHighlighter* owner = m_currentHighlighter;
    // While the global default is edited, the first node, which is the default text, shows the
    // plain text's colours, as the controls do. The owner changes with it, because the features
    // are asked of the highlighter that has the attribute.
    if (m_isEditingDefaults && &paint.node == ColorElementTree->Items().First() && m_defaultElement)
    {
        attribute = m_defaultElement;
        owner = m_highlighters->GetHighlighterByIndex(0);
    }
    const int features = editor::manager::GetAttributeFeatures(*attribute, *owner);
    // From here on the node is drawn completely by this method: the background, then the name,
    // then the sample in front of it.
    paint.drawBackground = false;
    paint.drawText = false;

    const int sampleWidth = canvas.TextWidth(" abc  ");
    Rect rect = paint.textRect;
    // The sample stands before the name, so the row needs more room than the tree's text: a sample
    // of 30 and a name of 50 pixels give a width of 86.
    rect.right = rect.left + sampleWidth + canvas.TextWidth(paint.node.Text()) + 6;
    const Color back = paint.selected ? kColorHighlight : kColorWindow;
    canvas.FillRect(rect, back);
    canvas.SetTextColor(paint.selected ? kColorHighlightText : kColorWindowText);
    canvas.SetBrushStyle(BrushStyle::Clear);
    // TextNoPrefix prints an ampersand in an element's name as it is, instead of underlining the
    // next letter.
    canvas.TextRect({rect.left + sampleWidth, rect.top, rect.right, rect.bottom}, paint.node.Text(),
                    TextLeft | TextVCenter | TextSingleLine | TextNoPrefix);

    // Where the element has no colour of its own, the sample takes the preview's, and so looks as
    // the text does there.
    const Color previewBack = ColorPreview->EffectiveColor();
    const Color previewFore = ColorPreview->GetFont().GetColor();
    const Rect sample{rect.left + 2, rect.top + 2, rect.left + sampleWidth - 2, rect.bottom - 2};
    const Color sampleBack = (features & kFeatureBackground) && IsRealElementColor(attribute->Background())
                                 ? attribute->Background()
                                 : previewBack;
    canvas.FillRect(sample, sampleBack);
    if ((features & kFeatureFrameColor) && IsRealElementColor(attribute->FrameColor()))
        canvas.FrameRect(sample, attribute->FrameColor());
    if (features & kFeatureForeground)
    {
        // The tree's own font with the element's style and colour, so that the sample keeps the
        // size of the rows.
        Font font = ColorElementTree->GetFont();
        font.SetStyle(attribute->Style());
        font.SetColor(IsRealElementColor(attribute->Foreground()) ? attribute->Foreground() : previewFore);
        // Saved and restored around the sample, so that its font and colours do not carry over
        // into what is drawn next on the same canvas.
        const int saved = canvas.SaveState();
        canvas.SetFont(font);
        canvas.SetTextColor(font.GetColor());
        canvas.SetBrushStyle(BrushStyle::Clear);
        canvas.TextRect(sample, "abc", TextCenter | TextVCenter | TextSingleLine | TextNoPrefix);
        canvas.RestoreState(saved);
    }
}

} // namespace options
