/*
 * Edits on this page go to a preview first and reach the stored settings only through Save. The
 * kColorRows table ties each colour box to one field of a colour record, so creating, loading,
 * saving and previewing all loop over the same rows. The constructor builds the controls, Init
 * fills the sample tree, and Load copies the settings into the controls and m_font. After that,
 * colour changes pass through RefreshColorOfOurSampleClick and font changes through RefreshFont,
 * which work on the controls, m_preview and the sample.
 */
#include "options/pages/OptionsTreeViewMenuColor.h"

#include "options/OptionsWindow.h"
#include "options/pages/PageLayout.h"

#include <algorithm>
#include <array>
#include <string>

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorTreeViewMenuColors{"ulng.rsoptionseditortreeviewmenucolors",
                                                                   "Tree View Menu Colors"};
// The built-in texts depend on each other: "OU" occurs in "Fabulous", "Marvelous" and "Tremendous"
// but not in "Flat", "Limited" or "Simple". A changed search text must keep that split, or the
// sample no longer has both matching and non-matching entries.
const foundation::ResourceString rsStrPreviewSearchingLetters{"ulng.rsstrpreviewsearchingletters", "OU"};
const foundation::ResourceString rsStrPreviewJustPreview{"ulng.rsstrpreviewjustpreview", "Just preview"};
const foundation::ResourceString rsStrPreviewWordWithSearched1{"ulng.rsstrpreviewwordwithsearched1", "Fabulous"};
const foundation::ResourceString rsStrPreviewWordWithSearched2{"ulng.rsstrpreviewwordwithsearched2", "Marvelous"};
const foundation::ResourceString rsStrPreviewWordWithSearched3{"ulng.rsstrpreviewwordwithsearched3", "Tremendous"};
const foundation::ResourceString rsStrPreviewSideNote{"ulng.rsstrpreviewsidenote", "Side note"};
const foundation::ResourceString rsStrPreviewOthers{"ulng.rsstrpreviewothers", "Others"};
const foundation::ResourceString rsStrPreviewWordWithoutSearched1{"ulng.rsstrpreviewwordwithoutsearched1", "Flat"};
const foundation::ResourceString rsStrPreviewWordWithoutSearched2{"ulng.rsstrpreviewwordwithoutsearched2", "Limited"};
const foundation::ResourceString rsStrPreviewWordWithoutSearched3{"ulng.rsstrpreviewwordwithoutsearched3", "Simple"};

using ColorOf = config::TColor& (*)(config::TTreeViewMenuColors&);
// One line of the colour column: the box's control name, its label's text and the field it edits.
struct TColorRow
{
    const char* name;
    const char* caption;
    // Returns a reference into the record passed in, so the same accessor reads and writes, and
    // works on the theme's record as well as on m_preview.Colors.
    ColorOf color;
};
// Row i belongs to colorBoxes[i], whose size of 12 is fixed in the header. A row added here needs
// that array enlarged too, since the loops run to kColorRows.size(). Each name must start with a
// two-character prefix, which the constructor skips to name the label.
const std::array<TColorRow, 12> kColorRows = {{
    {"cbBackgroundColor",
     "Background color:", [](config::TTreeViewMenuColors& c) -> config::TColor& { return c.BackgroundColor; }},
    {"cbShortcutColor",
     "Shortcut color:", [](config::TTreeViewMenuColors& c) -> config::TColor& { return c.ShortcutColor; }},
    {"cbNormalTextColor",
     "Normal text color:", [](config::TTreeViewMenuColors& c) -> config::TColor& { return c.NormalTextColor; }},
    {"cbSecondaryTextColor",
     "Secondary text color:", [](config::TTreeViewMenuColors& c) -> config::TColor& { return c.SecondaryTextColor; }},
    {"cbFoundTextColor",
     "Found text color:", [](config::TTreeViewMenuColors& c) -> config::TColor& { return c.FoundTextColor; }},
    {"cbUnselectableTextColor", "Unselectable text color:",
     [](config::TTreeViewMenuColors& c) -> config::TColor& { return c.UnselectableTextColor; }},
    {"cbCursorColor", "Cursor color:", [](config::TTreeViewMenuColors& c) -> config::TColor& { return c.CursorColor; }},
    {"cbShortcutUnderCursor",
     "Shortcut under cursor:", [](config::TTreeViewMenuColors& c) -> config::TColor& { return c.ShortcutUnderCursor; }},
    {"cbNormalTextUnderCursor", "Normal text under cursor:",
     [](config::TTreeViewMenuColors& c) -> config::TColor& { return c.NormalTextUnderCursor; }},
    {"cbSecondaryTextUnderCursor", "Secondary text under cursor:",
     [](config::TTreeViewMenuColors& c) -> config::TColor& { return c.SecondaryTextUnderCursor; }},
    {"cbFoundTextUnderCursor", "Found text under cursor:",
     [](config::TTreeViewMenuColors& c) -> config::TColor& { return c.FoundTextUnderCursor; }},
    {"cbUnselectableUnderCursor", "Unselectable under cursor:",
     [](config::TTreeViewMenuColors& c) -> config::TColor& { return c.UnselectableUnderCursor; }},
}};

} // namespace

const TOptionsEditorClass TfrmOptionsTreeViewMenuColor::kClass{"TfrmOptionsTreeViewMenuColor",
                                                               &rsOptionsEditorTreeViewMenuColors,
                                                               {},
                                                               40,
                                                               false,
                                                               "/configuration.html#ConfigTreeMenuColor",
                                                               &MakePage<TfrmOptionsTreeViewMenuColor>};

TfrmOptionsTreeViewMenuColor::TfrmOptionsTreeViewMenuColor()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    cbkUsageKeyboardShortcut =
        &AddTop<CheckBox>(*this, "cbkUsageKeyboardShortcut", "Use and display keyboard shortcut for choosing items");
    // The body row holds two panels: the colours and the font at the left, the sample in the
    // remaining width.
    Panel& body = AddRow(*this);
    Panel& column = body.Add<Panel>();
    column.SetBevelOuter(Bevel::None);
    column.SetShowCaption(false);
    column.SetAlign(Align::Left);
    column.SetAutoSize(true);
    for (size_t i = 0; i < kColorRows.size(); ++i)
    {
        Panel& row = AddRow(column);
        row.GetBorderSpacing().top = 2;
        // Adding 2 to the pointer skips "cb", so "cbCursorColor" gives the label name
        // "lblCursorColor".
        Label& label =
            AddLeft<Label>(row, (std::string("lbl") + (kColorRows[i].name + 2)).c_str(), kColorRows[i].caption);
        // One fixed width for all labels instead of auto-size lines the colour boxes up, however
        // long a caption is.
        label.SetAutoSize(false);
        label.SetWidth(160);
        label.SetLayout(VerticalAlignment::Center);
        auto& box = row.Add<controls::TLUXColorBoxButton>();
        box.SetName(kColorRows[i].name);
        box.SetAlign(Align::Left);
        box.SetWidth(150);
        label.SetFocusControl(&box.ColorBox());
        box.ColorBox().onChange = [this](ComboBox&) { RefreshColorOfOurSampleClick(); };
        colorBoxes[i] = &box;
    }
    gbFont = &AddGroup(column, "gbFont", "Font");
    Panel& fontRow = AddRow(*gbFont);
    sedFont = &fontRow.Add<SpinEdit>();
    sedFont->SetName("sedFont");
    sedFont->SetAlign(Align::Right);
    sedFont->SetWidth(55);
    btFont = &AddPathButton(fontRow, "btFont", "...");
    // AddPathButton gives its button a hint about choosing paths, which does not fit a font
    // button, so it is cleared.
    btFont->SetHint({});
    edFontName = &fontRow.Add<Edit>();
    edFontName->SetName("edFontName");
    edFontName->SetAlign(Align::Client);
    // The name box only displays the font: RefreshFont fills it, and a new name comes from the
    // font dialog.
    edFontName->SetReadOnly(true);
    edFontName->SetEnabled(false);

    Panel& previewColumn = body.Add<Panel>();
    previewColumn.SetBevelOuter(Bevel::None);
    previewColumn.SetShowCaption(false);
    previewColumn.SetAlign(Align::Client);
    previewColumn.GetBorderSpacing().left = 12;
    Label& previewLabel = AddTop<Label>(previewColumn, "lblPreview", "Tree View Menu Preview:");
    previewLabel.GetBorderSpacing().top = 2;
    TreeViewMenuSample = &previewColumn.Add<TreeView>();
    TreeViewMenuSample->SetName("TreeViewMenuSample");
    TreeViewMenuSample->SetAlign(Align::Client);
    TreeViewMenuSample->SetHint("Change color on left and you'll see here a preview of what your Tree View Menus will "
                                "look likes with this sample.");
    TreeViewMenuSample->SetShowHint(true);
    TreeViewMenuSample->SetExpandOnDblClick(false);
    // AddRow made the body a top-aligned row that sizes to its content; here it is turned into one
    // that fills the page below the check box.
    body.SetAutoSize(false);
    body.SetAlign(Align::Client);

    // These handlers use controls from both columns, so they are attached once all the member
    // pointers are set.
    cbkUsageKeyboardShortcut->onChange = [this](CheckBox&) { RefreshColorOfOurSampleClick(); };
    sedFont->onChange = [this](SpinEdit&) { sedFontChange(); };
    btFont->onClick = [this](Control&) { btFontClick(); };
    // The painter is looked up at each call and gets m_preview, so a changed colour or shortcut
    // flag shows at the next paint. With no painter set, the handler draws nothing.
    TreeViewMenuSample->onAfterDrawNode = [this](TreeView& tree, Canvas& canvas, const TreeNodePaint& paint)
    {
        if (const auto& draw = OptionsEnvironment().drawTreeViewMenuNode)
            draw(m_preview, tree, canvas, paint);
    };
    TreeViewMenuSample->onMouseWheel = [this](Control&, unsigned shift, int delta, Point)
    { return TreeViewMenuSampleMouseWheel(shift, delta > 0); };
}

// Null when the environment has no configuration. Callers must test for that; Load and Save then
// skip the colours but still handle the shortcut option and the font.
config::TColorThemes* TfrmOptionsTreeViewMenuColor::Themes() const
{
    config::TConfigChain* configuration = OptionsEnvironment().configuration;
    return configuration ? &configuration->objects.colorThemes : nullptr;
}

// Fills the sample with one plain entry and two branches of three children each, one with matching
// words and one without.
void TfrmOptionsTreeViewMenuColor::Init()
{
    // The preview state: "OU" searched, case and accents ignored, parents not selectable.
    config::TTreeViewMenuContext options;
    // The built-in "OU" is in capitals and the sample words have "ou", so a case-sensitive search
    // would find nothing in them.
    options.caseSensitive = false;
    options.ignoreAccents = true;
    options.showWholeBranchIfMatch = true;
    m_preview.SetSearch(rsStrPreviewSearchingLetters.Str(), options,
                        OptionsSettings().treeViewMenuTreeViewMenuUseKeyboardShortcut);
    m_preview.BranchesSelectable = false;
    if (config::TColorThemes* themes = Themes())
        m_preview.Colors = themes->TreeViewMenuColors();
    TreeModel& tree = TreeViewMenuSample->Items();
    m_preview.AddTreeViewMenuItem(tree, nullptr, rsStrPreviewJustPreview.Str(), {}, 0, nullptr);
    TreeNode& ravlen = m_preview.AddTreeViewMenuItem(tree, nullptr, "Ravlen", {}, 0, nullptr);
    // One letter for each word of the loop below; a fourth word would need a fourth letter, as the
    // index is not checked.
    const char letters[] = {'1', '2', '3'};
    int letter = 0;
    for (const foundation::ResourceString* word :
         {&rsStrPreviewWordWithSearched1, &rsStrPreviewWordWithSearched2, &rsStrPreviewWordWithSearched3})
    {
        TreeNode& node =
            m_preview.AddTreeViewMenuItem(tree, &ravlen, word->Str(), rsStrPreviewSideNote.Str(), 0, nullptr);
        // A letter is used up only when the node has a menu item, so the letters given out stay
        // consecutive.
        if (mainwindow::TTreeMenuItem* item = mainwindow::TreeMenuItemOf(node))
            item->ShortcutLetter = letters[letter++];
    }
    TreeNode& others = m_preview.AddTreeViewMenuItem(tree, nullptr, rsStrPreviewOthers.Str(), {}, 0, nullptr);
    for (const foundation::ResourceString* word :
         {&rsStrPreviewWordWithoutSearched1, &rsStrPreviewWordWithoutSearched2, &rsStrPreviewWordWithoutSearched3})
        m_preview.AddTreeViewMenuItem(tree, &others, word->Str(), {}, 0, nullptr);
    // Expanded after the last item is added, so the children of both branches are visible.
    TreeViewMenuSample->FullExpand();
    TreeViewMenuSample->SetSelected(tree.First());
}

void TfrmOptionsTreeViewMenuColor::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    cbkUsageKeyboardShortcut->SetChecked(settings.treeViewMenuTreeViewMenuUseKeyboardShortcut);
    if (config::TColorThemes* themes = Themes())
        for (size_t i = 0; i < kColorRows.size(); ++i)
            colorBoxes[i]->SetSelected(static_cast<uint32_t>(kColorRows[i].color(themes->TreeViewMenuColors())));
    // This is a working copy: the spin box, the font dialog and the wheel change m_font, and the
    // settings keep the old font until Save.
    m_font = settings.fonts[config::rvfTreeViewMenu];
    // The range first: its clamp of the old value must not reach the record.
    m_loading = true;
    // Say the box still holds 0, the minimum is 8 and the stored size is 12: the range moves the
    // box to 8, and without m_loading sedFontChange would put that 8 into m_font. RefreshFont then
    // sets the box to 12.
    sedFont->SetRange(m_font.minValue, m_font.maxValue);
    m_loading = false;
    RefreshFont();
    RefreshColorOfOurSampleClick();
}

// The accessors return references, so the colours are assigned straight into the theme's record.
// The result 0 sets no save flag.
TOptionsSaveFlags TfrmOptionsTreeViewMenuColor::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    settings.treeViewMenuTreeViewMenuUseKeyboardShortcut = cbkUsageKeyboardShortcut->Checked();
    if (config::TColorThemes* themes = Themes())
        for (size_t i = 0; i < kColorRows.size(); ++i)
            kColorRows[i].color(themes->TreeViewMenuColors()) = static_cast<config::TColor>(colorBoxes[i]->Selected());
    // The whole record goes back, usage and size limits included, which is why btFontClick takes
    // care to preserve those.
    settings.fonts[config::rvfTreeViewMenu] = m_font;
    return 0;
}

// Reads the check box and every colour box afresh instead of only the one that changed, so a
// single method can serve all their handlers.
void TfrmOptionsTreeViewMenuColor::RefreshColorOfOurSampleClick()
{
    m_preview.ShowShortcut = cbkUsageKeyboardShortcut->Checked();
    for (size_t i = 0; i < kColorRows.size(); ++i)
        kColorRows[i].color(m_preview.Colors) = static_cast<config::TColor>(colorBoxes[i]->Selected());
    // The background is also set on the tree control itself, not only in the colours handed to the
    // painter.
    TreeViewMenuSample->SetColor(static_cast<Color>(m_preview.Colors.BackgroundColor));
    // Needed for changes to the other colours or the shortcut flag, where SetColor above gets the
    // same value as before.
    TreeViewMenuSample->Invalidate();
}

// Shows m_font in the name box, the sample and the spin box. Each path that changes m_font must
// end here, or the controls and the record drift apart.
void TfrmOptionsTreeViewMenuColor::RefreshFont()
{
    Font font = edFontName->GetFont();
    config::ApplyFontOptions(m_font, font);
    edFontName->SetFont(font);
    TreeViewMenuSample->SetFont(font);
    if (edFontName->Text() != m_font.name)
        edFontName->SetText(m_font.name);
    // If this raises onChange, sedFontChange finds the box equal to m_font.size and returns, so
    // the two methods do not call each other endlessly. A wheel step from 10 to 11 sets the box to
    // 11, and 11 == 11 ends it.
    if (static_cast<int32_t>(sedFont->Value()) != m_font.size)
        sedFont->SetValue(m_font.size);
}

void TfrmOptionsTreeViewMenuColor::sedFontChange()
{
    if (m_loading)
        return;
    const int32_t size = static_cast<int32_t>(sedFont->Value());
    if (size == m_font.size)
        return;
    // With a range of 8 to 20, a value of 25 is stored as 20, and RefreshFont then writes 20 back
    // into the box.
    m_font.size = std::clamp(size, m_font.minValue, m_font.maxValue);
    RefreshFont();
}

void TfrmOptionsTreeViewMenuColor::btFontClick()
{
    Font font = edFontName->GetFont();
    config::ApplyFontOptions(m_font, font);
    m_fontDialog.font = font;
    // Cancelling leaves m_font as it was, since only the dialog's own font has been set so far.
    if (!m_fontDialog.Execute(this))
        return;
    // Usage and the size limits belong to the settings record, not to a chosen font, so they are
    // held aside while GetFontOptions fills m_font and then put back.
    const std::string usage = m_font.usage;
    const int32_t minimum = m_font.minValue;
    const int32_t maximum = m_font.maxValue;
    config::GetFontOptions(m_fontDialog.font, m_font);
    m_font.usage = usage;
    m_font.minValue = minimum;
    m_font.maxValue = maximum;
    // The size picked in the dialog may lie outside this record's limits.
    m_font.size = std::clamp(m_font.size, minimum, maximum);
    RefreshFont();
}

// Returns true whenever the wheel counts as a zoom, even if the size is already at its limit and
// stays there. Bits of shift other than Ctrl, Shift and Alt are masked out and do not matter.
bool TfrmOptionsTreeViewMenuColor::TreeViewMenuSampleMouseWheel(unsigned shift, bool up)
{
    // Ctrl alone: with Shift or Alt held too the wheel is not a zoom.
    if (!OptionsSettings().mouseZoomWithCtrlWheel || (shift & (ShiftCtrl | ShiftShift | ShiftAlt)) != ShiftCtrl)
        return false;
    if (!up && m_font.size > m_font.minValue)
        --m_font.size;
    else if (up && m_font.size < m_font.maxValue)
        ++m_font.size;
    RefreshFont();
    return true;
}

LRESULT TfrmOptionsTreeViewMenuColor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The boxes hold the previous theme's colours at this point; without a reload, Save would
    // write them into the new theme's record. The message still goes on to the base class, whose
    // result is returned.
    if (message == TfrmOptions::kThemeChangedMessage)
    {
        LoadConfig();
        RefreshColorOfOurSampleClick();
    }
    return TOptionsEditor::WindowProc(message, wParam, lParam);
}

} // namespace options
