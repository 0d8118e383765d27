/*
 * Builds the page's two colour columns and two sample views, and carries colours between the
 * stored theme and settings, the controls and the previews. The controls alone hold unsaved edits:
 * Load fills them, ShownValues reads them back, and both Save and the previews work from that
 * reading. A changed panel colour goes through a handler to RefreshPreviewPanel, which rebuilds
 * the column set and gives each view a copy. Path colours go straight to the labels in the views'
 * headers, and a new brightness only needs a repaint.
 */
#include "options/pages/OptionsFilePanelsColors.h"

#include "filesources/SampleForConfigFileSource.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewHeader.h"
#include "options/OptionsWindow.h"
#include "options/pages/PageLayout.h"

#include <memory>
#include <string>

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorFilePanels{"ulng.rsoptionseditorfilepanels", "File panels"};

// Two columns of colour rows side by side within the page's width at any resolution.
constexpr int kLabelWidth = 112;
constexpr int kPathLabelWidth = 104;
// Both the width a colour box starts with and, scaled, the most that the resize handler lets it
// grow back to.
constexpr int kBoxWidth = 150;

// The sample source's one folder.
constexpr const char* kPreviewPath = "\\\\Ravlen\\";

// Sizes itself to its content, so a column gets narrower when the colour boxes in it do. The
// resize handler of the body row relies on this.
Panel& AddColumn(Control& parent, Align align)
{
    Panel& column = parent.Add<Panel>();
    column.SetBevelOuter(Bevel::None);
    column.SetShowCaption(false);
    column.SetAlign(align);
    column.SetAutoSize(true);
    return column;
}

// The raw value, as the path labels take it; AsColor gives the same selection in the type the
// theme's colour groups store.
uint32_t Selected(const controls::TLUXColorBoxButton& box)
{
    return box.Selected();
}

config::TColor AsColor(const controls::TLUXColorBoxButton& box)
{
    return static_cast<config::TColor>(box.Selected());
}

} // namespace

// Keeps the address of the title string, which is defined above in this file, and the factory that
// makes the page. The constructor passes this same record to the base class.
const TOptionsEditorClass TfrmOptionsFilePanelsColors::kClass{"TfrmOptionsFilePanelsColors",
                                                              &rsOptionsEditorFilePanels,
                                                              {},
                                                              20,
                                                              false,
                                                              "/configuration.html#ConfigColorPanels",
                                                              &MakePage<TfrmOptionsFilePanelsColors>};

// Creates the controls first and connects their handlers last, so that setting widths, ranges and
// the like here runs none of them. No stored value is read yet and no view exists: both wait for
// Load.
TfrmOptionsFilePanelsColors::TfrmOptionsFilePanelsColors()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    Panel& body = AddRow(*this);
    Panel& left = AddColumn(body, Align::Left);
    cbTextColor = &AddColor(left, "cbTextColor", "T&ext Color:");
    cbBackColor = &AddColor(left, "cbBackColor", "Bac&kground:");
    cbBackColor2 = &AddColor(left, "cbBackColor2", "Backg&round 2:");
    cbMarkColor = &AddColor(left, "cbMarkColor", "&Mark Color:");
    cbCursorColor = &AddColor(left, "cbCursorColor", "C&ursor Color:");
    // The labels of this box and the two inactive ones are kept in members, since they are greyed
    // together with their boxes; the other labels stay enabled and need no pointer.
    cbCursorText = &AddColor(left, "cbCursorText", "Cursor Te&xt:", &lblCursorText);
    cbInactiveCursorColor = &AddColor(left, "cbInactiveCursorColor", "Inactive Cursor Color:", &lblInactiveCursorColor);
    cbInactiveMarkColor = &AddColor(left, "cbInactiveMarkColor", "Inactive Mark Color:", &lblInactiveMarkColor);
    Panel& borderRow = AddRow(left);
    borderRow.GetBorderSpacing().top = 2;
    // This row is put together by hand because a check box stands where AddColor would put a
    // label. The check box gets the fixed label width, which puts the colour box in line with
    // those above it.
    cbUseCursorBorder = &AddLeft<CheckBox>(borderRow, "cbUseCursorBorder", "Cursor border");
    cbUseCursorBorder->SetAutoSize(false);
    cbUseCursorBorder->SetWidth(kLabelWidth);
    cbCursorBorderColor = &borderRow.Add<controls::TLUXColorBoxButton>();
    cbCursorBorderColor->SetName("cbCursorBorderColor");
    cbCursorBorderColor->SetAlign(Align::Left);
    cbCursorBorderColor->SetWidth(kBoxWidth);
    cbCursorBorderColor->GetConstraints().maxWidth = kBoxWidth;
    cbCursorBorderColor->SetColorDialog(&optColorDialog);

    Panel& right = AddColumn(body, Align::Client);
    right.GetBorderSpacing().left = 10;
    cbbUseInvertedSelection = &AddTop<CheckBox>(right, "cbbUseInvertedSelection", "U&se Inverted Selection");
    cbbUseInactiveSelColor = &AddTop<CheckBox>(right, "cbbUseInactiveSelColor", "Use Inactive Sel Color");
    cbbUseFrameCursor = &AddTop<CheckBox>(right, "cbbUseFrameCursor", "Use &Frame Cursor");
    cbAllowOverColor = &AddTop<CheckBox>(right, "cbAllowOverColor", "Allow Overcolor");
    lblInactivePanelBrightness =
        &AddTop<Label>(right, "lblInactivePanelBrightness", "&Brightness level of inactive panel:");
    lblInactivePanelBrightness->GetBorderSpacing().top = 8;
    tbInactivePanelBrightness = &AddTop<TrackBar>(right, "tbInactivePanelBrightness");
    // Load clamps the stored brightness to these same limits; a change of the range has to be made
    // in both places.
    tbInactivePanelBrightness->SetRange(0, 100);
    tbInactivePanelBrightness->SetFrequency(10);
    tbInactivePanelBrightness->SetHeight(30);
    lblInactivePanelBrightness->SetFocusControl(tbInactivePanelBrightness);
    gbCurrentPath = &AddGroup(right, "gbCurrentPath", "Current Path");
    cbPathActiveText = &AddColor(*gbCurrentPath, "cbPathActiveText", "Text Color:", nullptr, kPathLabelWidth);
    cbPathActiveBack = &AddColor(*gbCurrentPath, "cbPathActiveBack", "Background:", nullptr, kPathLabelWidth);
    cbPathInactiveText =
        &AddColor(*gbCurrentPath, "cbPathInactiveText", "Inactive Text Color:", nullptr, kPathLabelWidth);
    cbPathInactiveBack =
        &AddColor(*gbCurrentPath, "cbPathInactiveBack", "Inactive Background:", nullptr, kPathLabelWidth);
    Panel& resetRow = AddRow(right);
    resetRow.GetBorderSpacing().top = 8;
    btnResetToRVDefault = &AddLeft<Button>(resetRow, "btnResetToRVDefault", "Reset to RV default");
    btnResetToRVDefault->SetAutoSize(true);
    // In a page narrower than the two columns want, the colour boxes of both give up width alike, so
    // that the right column stays whole; the columns follow their boxes.
    body.onResize = [this, &left, &right](Control& row)
    {
        // All thirteen boxes of both columns. A new colour box must be added here too, or it keeps
        // its width while the others shrink and its column stays too wide.
        const std::initializer_list<controls::TLUXColorBoxButton*> boxes{
            cbTextColor,      cbBackColor,           cbBackColor2,        cbMarkColor,         cbCursorColor,
            cbCursorText,     cbInactiveCursorColor, cbInactiveMarkColor, cbCursorBorderColor, cbPathActiveText,
            cbPathActiveBack, cbPathInactiveText,    cbPathInactiveBack};
        // One box can speak for all, since they start with the same width and are only ever
        // resized together below.
        const int current = cbTextColor->Width();
        const int wanted = LayoutEngine::PreferredSize(left).width + right.GetBorderSpacing().Left() +
                           LayoutEngine::PreferredSize(right).width;
        // Rounded down: a pixel too wide is a pixel cut off.
        const int spare = row.ClientWidth() - wanted;
        // A pixel taken from the box width counts twice, once in each column, so half of the
        // difference is enough. Integer division rounds towards zero, hence the extra -1 when
        // space is lacking: with current 150 and spare -31, (-31 - 1) / 2 is -16 and the boxes go
        // to 134, which frees 32 pixels, where -15 would free only 30. A spare of 5 adds 2. The
        // clamp then holds the result within the scaled limits.
        const int width =
            std::clamp(current + (spare >= 0 ? spare / 2 : (spare - 1) / 2), Scale96(90), Scale96(kBoxWidth));
        // A spare of 0 or 1, or boxes already at a limit, changes nothing, so no new arrangement
        // is asked for.
        if (width == current)
            return;
        for (controls::TLUXColorBoxButton* box : boxes)
        {
            // The limit moves before the width: when the page gets wider again, the old, smaller
            // maximum would still hold the box back.
            box->GetConstraints().maxWidth = width;
            box->SetWidth(width);
        }
        ArrangeNow(row);
    };

    lblPreview = &AddTop<Label>(*this, "lblPreview",
                                "Below is a preview. You may move cursor, select file and get immediately an actual "
                                "look and feel of the various settings.");
    lblPreview->GetBorderSpacing().top = 10;
    lblPreview->SetWordWrap(true);
    pnlPreviews = &Add<Panel>();
    pnlPreviews->SetName("pnlPreviews");
    pnlPreviews->SetBevelOuter(Bevel::None);
    pnlPreviews->SetShowCaption(false);
    pnlPreviews->SetAlign(Align::Client);
    pnlPreviews->GetBorderSpacing().top = 4;
    pnlPreviews->GetConstraints().minHeight = 170;
    pnlLeftPreview = &pnlPreviews->Add<TPreviewHost>();
    pnlLeftPreview->SetName("pnlLeftPreview");
    pnlLeftPreview->SetAlign(Align::Left);
    pnlLeftPreview->SetShowCaption(false);
    pnlLeftPreview->SetBevelOuter(Bevel::None);
    pnlLeftPreview->SetWidth(300);
    pnlRightPreview = &pnlPreviews->Add<TPreviewHost>();
    pnlRightPreview->SetName("pnlRightPreview");
    pnlRightPreview->SetAlign(Align::Client);
    pnlRightPreview->SetShowCaption(false);
    pnlRightPreview->SetBevelOuter(Bevel::None);
    // This gap goes with the - 2 in the handler below. Unscaled, a width of 604 gives the left
    // preview 604 / 2 - 2 = 300, and the gap of 4 leaves 300 for the right one.
    pnlRightPreview->GetBorderSpacing().left = 4;
    // The two previews share the width.
    pnlPreviews->onResize = [this](Control& previews) { pnlLeftPreview->SetWidth(previews.Width() / 2 - 2); };

    // The nine panel colours all lead to a rebuild of the column set. The four path colours are
    // connected separately further down, because they are no part of that set.
    for (controls::TLUXColorBoxButton* box :
         {cbTextColor, cbBackColor, cbBackColor2, cbMarkColor, cbCursorColor, cbCursorText, cbInactiveCursorColor,
          cbInactiveMarkColor, cbCursorBorderColor})
        box->ColorBox().onChange = [this](ComboBox&) { cbColorBoxChange(); };
    cbbUseInvertedSelection->onChange = [this](CheckBox&) { cbColorBoxChange(); };
    cbbUseFrameCursor->onChange = [this](CheckBox&) { cbbUseFrameCursorChange(); };
    cbUseCursorBorder->onChange = [this](CheckBox&) { cbUseCursorBorderChange(); };
    cbbUseInactiveSelColor->onChange = [this](CheckBox&) { cbbUseInactiveSelColorChange(); };
    // Shares the handler of the inactive selection box. That handler works out the enabled states
    // again, with the same result, and then refreshes the previews, which is what this box needs.
    cbAllowOverColor->onChange = [this](CheckBox&) { cbbUseInactiveSelColorChange(); };
    for (controls::TLUXColorBoxButton* box :
         {cbPathActiveText, cbPathActiveBack, cbPathInactiveText, cbPathInactiveBack})
        box->ColorBox().onChange = [this](ComboBox&) { cbPathColorChange(); };
    tbInactivePanelBrightness->onChange = [this](TrackBar&) { tbInactivePanelBrightnessChange(); };
    btnResetToRVDefault->onClick = [this](Control&) { btnResetToRVDefaultClick(); };
    pnlLeftPreview->onEnter = [this](Control&) { PreviewEnter(true); };
    pnlRightPreview->onEnter = [this](Control&) { PreviewEnter(false); };
}

// The pointers are null if the page was never loaded, hence the test for each view.
TfrmOptionsFilePanelsColors::~TfrmOptionsFilePanelsColors()
{
    // The views' workers end while the page still stands.
    for (fileviews::TColumnsFileView* view : m_previews)
        if (view)
            view->Close();
}

// Adds one row of label and colour box. The name must start with a prefix of two characters, which
// is cut off to name the label: "cbTextColor" gives "lblTextColor". A caller that has to grey the
// label later passes labelOut; with null the label is reachable only through its parent.
controls::TLUXColorBoxButton& TfrmOptionsFilePanelsColors::AddColor(Control& parent, const char* name,
                                                                    const char* caption, Label** labelOut,
                                                                    int labelWidth)
{
    Panel& row = AddRow(parent);
    row.GetBorderSpacing().top = 2;
    Label& label = AddLeft<Label>(row, (std::string("lbl") + (name + 2)).c_str(), caption);
    label.SetAutoSize(false);
    label.SetWidth(labelWidth);
    label.SetLayout(VerticalAlignment::Center);
    auto& box = row.Add<controls::TLUXColorBoxButton>();
    box.SetName(name);
    box.SetAlign(Align::Left);
    box.SetWidth(kBoxWidth);
    // The box grows to its longest colour name unless held.
    box.GetConstraints().maxWidth = kBoxWidth;
    // All boxes of the page are given the one dialog that the page holds as a member.
    box.SetColorDialog(&optColorDialog);
    // The label's access key has to lead to the combo box inside the colour button, not to the
    // button's outer control.
    label.SetFocusControl(&box.ColorBox());
    if (labelOut)
        *labelOut = &label;
    return box;
}

// Null when the page has no configuration. Load then shows the default values and Save leaves out
// the colours, while the plain settings are still read and written.
config::TColorThemes* TfrmOptionsFilePanelsColors::Themes() const
{
    config::TConfigChain* configuration = OptionsEnvironment().configuration;
    return configuration ? &configuration->objects.colorThemes : nullptr;
}

namespace
{

// The colour boxes and the members of the two colour groups they show.
struct TPanelColorBox
{
    controls::TLUXColorBoxButton* TfrmOptionsFilePanelsColors::*box;
    config::TColor config::TFilePanelColors::*color;
};
// ShowValues, ShownValues and Save all walk this table, so a panel colour without a row is neither
// shown nor stored. A new one also needs its box created in the constructor and listed there for
// resizing and for the change handler.
constexpr TPanelColorBox kPanelColorBoxes[] = {
    {&TfrmOptionsFilePanelsColors::cbTextColor, &config::TFilePanelColors::ForeColor},
    {&TfrmOptionsFilePanelsColors::cbBackColor, &config::TFilePanelColors::BackColor},
    {&TfrmOptionsFilePanelsColors::cbBackColor2, &config::TFilePanelColors::BackColor2},
    {&TfrmOptionsFilePanelsColors::cbMarkColor, &config::TFilePanelColors::MarkColor},
    {&TfrmOptionsFilePanelsColors::cbCursorColor, &config::TFilePanelColors::CursorColor},
    {&TfrmOptionsFilePanelsColors::cbCursorText, &config::TFilePanelColors::CursorText},
    {&TfrmOptionsFilePanelsColors::cbInactiveCursorColor, &config::TFilePanelColors::InactiveCursorColor},
    {&TfrmOptionsFilePanelsColors::cbInactiveMarkColor, &config::TFilePanelColors::InactiveMarkColor},
    {&TfrmOptionsFilePanelsColors::cbCursorBorderColor, &config::TFilePanelColors::CursorBorderColor},
};
struct TPathColorBox
{
    controls::TLUXColorBoxButton* TfrmOptionsFilePanelsColors::*box;
    config::TColor config::TPathColors::*color;
};
// Save assigns the path group as a whole and not row by row. A member of that group without a row
// here would therefore be stored with the default that ShownValues starts from.
constexpr TPathColorBox kPathColorBoxes[] = {
    {&TfrmOptionsFilePanelsColors::cbPathActiveText, &config::TPathColors::ActiveFontColor},
    {&TfrmOptionsFilePanelsColors::cbPathActiveBack, &config::TPathColors::ActiveColor},
    {&TfrmOptionsFilePanelsColors::cbPathInactiveText, &config::TPathColors::InactiveFontColor},
    {&TfrmOptionsFilePanelsColors::cbPathInactiveBack, &config::TPathColors::InactiveColor},
};

} // namespace

// Sets the controls and nothing else: which of them are enabled, and the previews, are left to the
// caller. Both callers raise m_updating around it, so that a half-filled page does not rebuild the
// previews with a mix of old and new colours.
void TfrmOptionsFilePanelsColors::ShowValues(const TFilePanelsColorsValues& values)
{
    for (const TPanelColorBox& binding : kPanelColorBoxes)
        (this->*binding.box)->SetSelected(static_cast<uint32_t>(values.panel.*binding.color));
    for (const TPathColorBox& binding : kPathColorBoxes)
        (this->*binding.box)->SetSelected(static_cast<uint32_t>(values.path.*binding.color));
    cbUseCursorBorder->SetChecked(values.useCursorBorder);
    cbbUseInvertedSelection->SetChecked(values.useInvertedSelection);
    cbbUseInactiveSelColor->SetChecked(values.useInactiveSelColor);
    cbbUseFrameCursor->SetChecked(values.useFrameCursor);
    cbAllowOverColor->SetChecked(values.allowOverColor);
    tbInactivePanelBrightness->SetPosition(values.inactivePanelBrightness);
}

// Reads greyed controls as well. A cursor border colour that is disabled at the moment is still
// returned, and so it survives a Save and is there again when the border is switched back on.
TFilePanelsColorsValues TfrmOptionsFilePanelsColors::ShownValues() const
{
    TFilePanelsColorsValues values;
    for (const TPanelColorBox& binding : kPanelColorBoxes)
        values.panel.*binding.color = AsColor(*(this->*binding.box));
    for (const TPathColorBox& binding : kPathColorBoxes)
        values.path.*binding.color = AsColor(*(this->*binding.box));
    values.useCursorBorder = cbUseCursorBorder->Checked();
    values.useInvertedSelection = cbbUseInvertedSelection->Checked();
    values.useInactiveSelColor = cbbUseInactiveSelColor->Checked();
    values.useFrameCursor = cbbUseFrameCursor->Checked();
    values.allowOverColor = cbAllowOverColor->Checked();
    values.inactivePanelBrightness = tbInactivePanelBrightness->Position();
    return values;
}

// The order matters: values first, then the enabled states that depend on them, then the views.
// The handlers called on the way skip their refresh while m_updating is set, so the column set is
// built once, at the end, when everything is in place.
void TfrmOptionsFilePanelsColors::Load()
{
    m_updating = true;
    const config::TMainSettings& settings = OptionsSettings();
    TFilePanelsColorsValues values;
    if (config::TColorThemes* themes = Themes())
    {
        values.panel = themes->FilePanelColors();
        values.path = themes->PathColors();
    }
    values.useCursorBorder = settings.colorsUseCursorBorder;
    values.useInvertedSelection = settings.colorsUseInvertedSelection;
    values.useInactiveSelColor = settings.colorsUseInactiveSelColor;
    values.useFrameCursor = settings.colorsUseFrameCursor;
    values.allowOverColor = settings.colorsAllowOverColor;
    // A stored value outside the track bar's range is pulled to the nearest end, 130 to 100 for
    // instance, and the next Save writes it back like that.
    values.inactivePanelBrightness = std::clamp(settings.colorsInactivePanelBrightness, 0, 100);
    ShowValues(values);
    cbbUseFrameCursorChange();
    cbbUseInactiveSelColorChange();
    CreatePreviews();
    cbPathColorChange();
    m_updating = false;
    RefreshPreviewPanel();
}

TOptionsSaveFlags TfrmOptionsFilePanelsColors::Save()
{
    const TFilePanelsColorsValues values = ShownValues();
    // Only the current theme's groups: the other theme keeps its own. The grid line is not the page's.
    if (config::TColorThemes* themes = Themes())
    {
        config::TFilePanelColors& panel = themes->FilePanelColors();
        // Copied member by member because the group holds more than the page shows; assigning the
        // whole group would overwrite the rest with defaults.
        for (const TPanelColorBox& binding : kPanelColorBoxes)
            panel.*binding.color = values.panel.*binding.color;
        themes->PathColors() = values.path;
    }
    config::TMainSettings& settings = OptionsSettings();
    settings.colorsUseCursorBorder = values.useCursorBorder;
    settings.colorsUseInvertedSelection = values.useInvertedSelection;
    settings.colorsUseInactiveSelColor = values.useInactiveSelColor;
    settings.colorsUseFrameCursor = values.useFrameCursor;
    settings.colorsAllowOverColor = values.allowOverColor;
    settings.colorsInactivePanelBrightness = values.inactivePanelBrightness;
    return 0;
}

// Makes the two views on the first Load only. A later Load keeps them, along with whichever of
// them is active, and just gives them new colours.
void TfrmOptionsFilePanelsColors::CreatePreviews()
{
    if (m_previews[0])
        return;
    // Both views show the same sample source.
    const filesources::IFileSourceRef source(new filesources::TSampleForConfigFileSource());
    Panel* hosts[] = {pnlLeftPreview, pnlRightPreview};
    for (size_t i = 0; i < m_previews.size(); ++i)
    {
        fileviews::TColumnsFileView& view = fileviews::CreateColumnsFileView(*hosts[i], source, kPreviewPath);
        view.SetAlign(Align::Client);
        view.SetPreview(true);
        m_previews[i] = &view;
    }
    m_previews[0]->SetActive(true, false);
    m_previews[1]->SetActive(false, false);
    m_previews[0]->SetOnAdjustColor([](Color color) { return color; });
    // The function reads the track bar each time it is called, not once here, so it follows the
    // slider without being set again.
    m_previews[1]->SetOnAdjustColor([this](Color color) { return JustForConfigDim(color); });
}

uint32_t TfrmOptionsFilePanelsColors::JustForConfigDim(uint32_t color) const
{
    // The qualifier is needed: without it the name would find this one-parameter member instead of
    // the function in pages that takes the level too.
    return pages::JustForConfigDim(color, tbInactivePanelBrightness->Position());
}

// Builds the column set from what the controls show, saved or not, and hands it to the views. Only
// the font comes from the stored settings, as this page has no control for it. Before the views
// exist, it still fills m_columnSet and the loop over the views does nothing.
void TfrmOptionsFilePanelsColors::RefreshPreviewPanel()
{
    const config::TRVFontOptions& font = OptionsSettings().fonts[config::rvfMain];
    fileviews::TColPrm prm;
    prm.FontName = font.name;
    prm.FontSize = font.size;
    prm.FontStyle = font.style;
    const TFilePanelsColorsValues values = ShownValues();
    prm.Overcolor = values.allowOverColor;
    prm.UseInvertedSelection = values.useInvertedSelection;
    prm.UseInactiveSelColor = values.useInactiveSelColor;
    prm.TextColor = values.panel.ForeColor;
    prm.Background = values.panel.BackColor;
    prm.Background2 = values.panel.BackColor2;
    prm.MarkColor = values.panel.MarkColor;
    prm.CursorColor = values.panel.CursorColor;
    prm.CursorText = values.panel.CursorText;
    prm.InactiveCursorColor = values.panel.InactiveCursorColor;
    prm.InactiveMarkColor = values.panel.InactiveMarkColor;

    // The set is reused from one refresh to the next; without clearing it, each change would add
    // three more columns.
    m_columnSet.Clear();
    m_columnSet.Add(fileviews::rsColName.Str(), "[RV().GETFILENAMENOEXT{}]", 200, 0);
    m_columnSet.Add(fileviews::rsColExt.Str(), "[RV().GETFILEEXT{}]", 70, 0);
    m_columnSet.Add(fileviews::rsColSize.Str(), "[RV().GETFILESIZE{}]", 90, 1);
    m_columnSet.CustomView = true;
    for (int i = 0; i < m_columnSet.GetCount(); ++i)
        m_columnSet.SetColumnPrm(i, prm);
    m_columnSet.UseFrameCursor = values.useFrameCursor;
    m_columnSet.CursorBorder = values.useCursorBorder;
    m_columnSet.CursorBorderColor = values.panel.CursorBorderColor;
    m_columnSet.Name = "JustForSetup";
    for (fileviews::TColumnsFileView* view : m_previews)
        if (view)
        {
            // A view takes over the set it is given, so each gets a copy of its own and
            // m_columnSet stays with the page.
            auto copy = std::make_unique<fileviews::TPanelColumnsClass>();
            copy->Assign(&m_columnSet);
            view->SetPrivateColumnSet(std::move(copy));
        }
    // The views' own colour update takes the stored path colours: the page's go back on top.
    cbPathColorChange();
}

// The common end of the handlers for panel colours and looks, and the one place where m_updating
// holds a refresh back.
void TfrmOptionsFilePanelsColors::cbColorBoxChange()
{
    if (!m_updating)
        RefreshPreviewPanel();
}

// A frame cursor rules out the cursor border and the cursor text colour. The border check box must
// get its enabled state before cbUseCursorBorderChange runs, since that reads it to decide on the
// border colour; the refresh comes from there too.
void TfrmOptionsFilePanelsColors::cbbUseFrameCursorChange()
{
    const bool noFrame = !cbbUseFrameCursor->Checked();
    cbUseCursorBorder->SetEnabled(noFrame);
    lblCursorText->SetEnabled(noFrame);
    cbCursorText->SetEnabled(noFrame);
    cbUseCursorBorderChange();
}

void TfrmOptionsFilePanelsColors::cbUseCursorBorderChange()
{
    // Being checked is not enough: with the frame cursor on, the check box may still be checked
    // but is greyed, and its colour is greyed with it.
    cbCursorBorderColor->SetEnabled(cbUseCursorBorder->Checked() && cbUseCursorBorder->IsEnabled());
    cbColorBoxChange();
}

// The two inactive colours can be edited only while the page is told to use them; their values are
// kept when they are greyed.
void TfrmOptionsFilePanelsColors::cbbUseInactiveSelColorChange()
{
    const bool own = cbbUseInactiveSelColor->Checked() && cbbUseInactiveSelColor->IsEnabled();
    for (Control* control : std::initializer_list<Control*>{lblInactiveCursorColor, cbInactiveCursorColor,
                                                            lblInactiveMarkColor, cbInactiveMarkColor})
        control->SetEnabled(own);
    cbColorBoxChange();
}

// Writes the path colours into both header labels of each view. It does not look at m_updating, as
// it rebuilds nothing, and it passes over views that do not exist yet or have no header.
void TfrmOptionsFilePanelsColors::cbPathColorChange()
{
    for (fileviews::TColumnsFileView* view : m_previews)
    {
        fileviews::TFileViewHeader* header = view ? fileviews::HeaderOf(*view) : nullptr;
        if (!header)
            continue;
        for (fileviews::TPathLabel* label : {&header->PathLabel(), &header->AddressLabel()})
        {
            // The slots go in pairs, background before text: 0 and 1 for the active state, 2 and 3
            // for the inactive one.
            label->SetColor(0, Selected(*cbPathActiveBack));
            label->SetColor(1, Selected(*cbPathActiveText));
            label->SetColor(2, Selected(*cbPathInactiveBack));
            label->SetColor(3, Selected(*cbPathInactiveText));
        }
    }
}

// A repaint is enough, because the dimmed view works out its colours from the slider's position
// while painting.
void TfrmOptionsFilePanelsColors::tbInactivePanelBrightnessChange()
{
    for (fileviews::TColumnsFileView* view : m_previews)
        if (view)
            view->Grid().Invalidate();
}

// Swaps the active state and the colour function together, so that one view is always plain and
// the other dimmed. Entering a host before both views exist does nothing.
void TfrmOptionsFilePanelsColors::PreviewEnter(bool left)
{
    fileviews::TColumnsFileView* entered = m_previews[left ? 0 : 1];
    fileviews::TColumnsFileView* other = m_previews[left ? 1 : 0];
    if (!entered || !other)
        return;
    entered->SetActive(true, false);
    other->SetActive(false, false);
    entered->SetOnAdjustColor([](Color color) { return color; });
    other->SetOnAdjustColor([this](Color color) { return JustForConfigDim(color); });
}

// Changes only the controls and the previews; the theme and the settings keep their values until
// Save. The flag is lowered before the handlers are called, because they have to refresh the
// previews here, unlike in Load.
void TfrmOptionsFilePanelsColors::btnResetToRVDefaultClick()
{
    m_updating = true;
    ShowValues(RVDefaultFilePanelsColors());
    m_updating = false;
    cbPathColorChange();
    cbbUseFrameCursorChange();
    cbbUseInactiveSelColorChange();
}

LRESULT TfrmOptionsFilePanelsColors::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // After a switch between light and dark the page shows the now current theme, edits dropped.
    if (message == TfrmOptions::kThemeChangedMessage)
        LoadConfig();
    return TOptionsEditor::WindowProc(message, wParam, lParam);
}

} // namespace options
