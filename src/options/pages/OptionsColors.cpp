/*
 * The colours of the current theme are edited through a table of bindings, each pairing a colour
 * box with a function that returns a reference to one colour of a given theme. The constructor
 * builds five panels, of which the category combo shows one at a time, and AddColor creates each
 * colour row together with its binding. Load and Save walk that table in opposite directions, so
 * neither names a single colour. The gradient choice is kept apart, in the main settings. The
 * sample bar is painted from the controls' unsaved values and keeps its percentage in its own tag.
 */
#include "options/pages/OptionsColors.h"

#include "options/OptionsWindow.h"
#include "options/pages/PageLayout.h"

#include <algorithm>
#include <string>

namespace options
{

using namespace framework;
using namespace pages;
using config::TColorTheme;

namespace
{

const foundation::ResourceString rsOptionsEditorColors{"ulng.rsoptionseditorcolors", "Colors"};
const foundation::ResourceString rsToolViewer{"ulng.rstoolviewer", "Viewer"};
const foundation::ResourceString rsToolDiffer{"ulng.rstooldiffer", "Differ"};
const foundation::ResourceString rsOptionsEditorLog{"ulng.rsoptionseditorlog", "Log"};
const foundation::ResourceString rsHotkeyCategorySyncDirs{"ulng.rshotkeycategorysyncdirs", "Synchronize Directories"};
const foundation::ResourceString rsDriveFreeSpaceIndicator{"ulng.rsdrivefreespaceindicator",
                                                           "Drive Free Space Indicator"};

// The percentage the sample shows until a click on it chooses another.
constexpr int kSampleStartPercent = 83;

// The font is changed in a local copy, so SetFont is needed to hand the bold style back to the
// label.
Label& AddHeading(Control& page, const char* name, const char* caption)
{
    Label& label = AddTop<Label>(page, name, caption);
    Font font = label.GetFont();
    font.SetStyle(FontBold);
    label.SetFont(font);
    label.GetBorderSpacing().top = 8;
    return label;
}

} // namespace

const TOptionsEditorClass TfrmOptionsColors::kClass{
    "TfrmOptionsColors",         &rsOptionsEditorColors, {}, 4, false, "/configuration.html#ConfigColors",
    &MakePage<TfrmOptionsColors>};

TfrmOptionsColors::TfrmOptionsColors()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    Panel& groupRow = AddRow(*this);
    Label& category = AddLeft<Label>(groupRow, "lblGroup", "Category:");
    category.SetLayout(VerticalAlignment::Center);
    cmbGroup = &AddLeft<ComboBox>(groupRow, "cmbGroup");
    cmbGroup->SetStyle(ComboStyle::DropDownList);
    cmbGroup->SetWidth(220);
    category.SetFocusControl(cmbGroup);
    // The order has to match the captions Init gives cmbGroup, because cmbGroupChange compares the
    // combo's index with the position in pages. The rows below use the same numbers: 0 viewer, 1
    // differ, 2 log, 3 directory synchronisation, 4 free-space indicator.
    for (const char* name : {"pgViewer", "pgDiffer", "pgLog", "pgSyncDirs", "pgDriveFreeInd"})
    {
        Panel& page = Add<Panel>();
        page.SetName(name);
        page.SetBevelOuter(Bevel::None);
        page.SetShowCaption(false);
        page.SetAlign(Align::Top);
        page.SetAutoSize(true);
        page.GetBorderSpacing().top = 8;
        pages.push_back(&page);
    }
    AddHeading(*pages[0], "lblBookMode", "Book Mode");
    // The lambda captures nothing and so converts to the plain function pointer AddColor takes. It
    // receives the theme as an argument instead of holding a colour's address, so it works on
    // whichever theme is current when Load or Save runs.
    cbBookText = &AddColor(*pages[0], "cbBookText",
                           "Text:", [](TColorTheme& t) -> config::TColor& { return t.Viewer.BookFontColor; });
    cbBookBackground =
        &AddColor(*pages[0], "cbBookBackground",
                  "Background:", [](TColorTheme& t) -> config::TColor& { return t.Viewer.BookBackgroundColor; });
    AddHeading(*pages[0], "lblImageMode", "Image Mode");
    cbImageBackground1 =
        &AddColor(*pages[0], "cbImageBackground1",
                  "Background 1:", [](TColorTheme& t) -> config::TColor& { return t.Viewer.ImageBackColor1; });
    cbImageBackground2 =
        &AddColor(*pages[0], "cbImageBackground2",
                  "Background 2:", [](TColorTheme& t) -> config::TColor& { return t.Viewer.ImageBackColor2; });
    // The extra flag is ORed into the default style so that the usual entries stay; no other box
    // on the page has its style changed here.
    cbImageBackground2->ColorBox().SetStyle(controls::kDefaultColorBoxStyle | controls::cbIncludeDefault);
    AddHeading(*pages[1], "lblTextMode", "Text Mode");
    cbAdded = &AddColor(*pages[1], "cbAdded",
                        "Added:", [](TColorTheme& t) -> config::TColor& { return t.Differ.AddedColor; });
    cbDeleted = &AddColor(*pages[1], "cbDeleted",
                          "Deleted:", [](TColorTheme& t) -> config::TColor& { return t.Differ.DeletedColor; });
    cbModified = &AddColor(*pages[1], "cbModified",
                           "Modified:", [](TColorTheme& t) -> config::TColor& { return t.Differ.ModifiedColor; });
    AddHeading(*pages[1], "lblBinaryMode", "Binary Mode");
    cbModifiedBinary =
        &AddColor(*pages[1], "cbModifiedBinary",
                  "Modified:", [](TColorTheme& t) -> config::TColor& { return t.Differ.ModifiedBinaryColor; });
    cbInformation = &AddColor(*pages[2], "cbInformation",
                              "Information:", [](TColorTheme& t) -> config::TColor& { return t.Log.InfoColor; });
    cbSuccess = &AddColor(*pages[2], "cbSuccess",
                          "Success:", [](TColorTheme& t) -> config::TColor& { return t.Log.SuccessColor; });
    cbError =
        &AddColor(*pages[2], "cbError", "Error:", [](TColorTheme& t) -> config::TColor& { return t.Log.ErrorColor; });
    cbLeft =
        &AddColor(*pages[3], "cbLeft", "Left:", [](TColorTheme& t) -> config::TColor& { return t.SyncDirs.LeftColor; });
    cbRight = &AddColor(*pages[3], "cbRight",
                        "Right:", [](TColorTheme& t) -> config::TColor& { return t.SyncDirs.RightColor; });
    cbUnknown = &AddColor(*pages[3], "cbUnknown",
                          "Unknown:", [](TColorTheme& t) -> config::TColor& { return t.SyncDirs.UnknownColor; });
    cbSelection = &AddColor(*pages[3], "cbSelection",
                            "Selection:", [](TColorTheme& t) -> config::TColor& { return t.SyncDirs.SelectedColor; });
    Panel& gradientRow = AddRow(*pages[4]);
    cbbUseGradientInd = &AddLeft<CheckBox>(gradientRow, "cbbUseGradientInd", "Use &Gradient Indicator");
    cbbUseGradientInd->SetAutoSize(true);
    pbxFakeDrive = &gradientRow.Add<PaintBox>();
    pbxFakeDrive->SetName("pbxFakeDrive");
    pbxFakeDrive->SetAlign(Align::Client);
    pbxFakeDrive->GetBorderSpacing().left = 12;
    pbxFakeDrive->GetConstraints().maxHeight = 18;
    // The tag is the only place where the sample's percentage is kept; the hint text is derived
    // from it.
    pbxFakeDrive->SetTag(kSampleStartPercent);
    pbxFakeDrive->SetShowHint(true);
    cbIndColor = &AddColor(*pages[4], "cbIndColor", "&Indicator Fore Color:",
                           [](TColorTheme& t) -> config::TColor& { return t.FreeSpaceIndicator.ForeColor; });
    cbIndThresholdColor =
        &AddColor(*pages[4], "cbIndThresholdColor", "Indicator &Threshold Color:",
                  [](TColorTheme& t) -> config::TColor& { return t.FreeSpaceIndicator.ThresholdForeColor; });
    cbIndBackColor = &AddColor(*pages[4], "cbIndBackColor", "In&dicator Back Color:",
                               [](TColorTheme& t) -> config::TColor& { return t.FreeSpaceIndicator.BackColor; });

    cmbGroup->onChange = [this](ComboBox&) { cmbGroupChange(); };
    cbbUseGradientInd->onChange = [this](CheckBox&) { cbbUseGradientIndChange(); };
    // The sample shows the boxes' present selection, so a change in one of these three has to
    // repaint it at once, before anything is saved.
    for (controls::TLUXColorBoxButton* box : {cbIndColor, cbIndThresholdColor, cbIndBackColor})
        box->ColorBox().onChange = [this](ComboBox&) { pbxFakeDrive->Invalidate(); };
    pbxFakeDrive->onPaint = [this](Control& sender, Canvas& canvas)
    {
        // The painting function comes from the environment and may be empty, in which case the
        // sample draws nothing. It is given the values now in the controls, which makes the sample
        // a preview of unsaved edits.
        if (const auto& paint = OptionsEnvironment().paintDriveFreeBar)
            paint(sender, canvas, cbbUseGradientInd->Checked(), static_cast<Color>(cbIndColor->Selected()),
                  static_cast<Color>(cbIndThresholdColor->Selected()), static_cast<Color>(cbIndBackColor->Selected()));
    };
    pbxFakeDrive->onMouseDown = [this](Control&, const MouseEvent& event) { pbxFakeDriveClick(event.point.x); };
}

// Adds a row with a caption and a colour box, and records both with the accessor in m_bindings.
// That entry is what makes Load and Save include the colour; a box created any other way would be
// left out.
controls::TLUXColorBoxButton& TfrmOptionsColors::AddColor(Control& page, const char* name, const char* caption,
                                                          config::TColor& (*color)(TColorTheme&))
{
    Panel& row = AddRow(page);
    // Skipping two characters drops the "cb" prefix, so "cbAdded" gives "lblAdded". A name
    // therefore has to start with a two-character prefix.
    Label& label = AddLeft<Label>(row, (std::string("lbl") + (name + 2)).c_str(), caption);
    label.SetLayout(VerticalAlignment::Center);
    // A fixed width instead of one that follows the caption lines the boxes up in a column.
    label.SetAutoSize(false);
    label.SetWidth(170);
    auto& box = row.Add<controls::TLUXColorBoxButton>();
    box.SetName(name);
    box.SetAlign(Align::Left);
    box.SetWidth(220);
    label.SetFocusControl(&box.ColorBox());
    m_bindings.push_back({&box, color, &label});
    return box;
}

// Null when the environment has no configuration, so callers test the result first. The pointer
// leads into the configuration's own object and must not be deleted.
config::TColorThemes* TfrmOptionsColors::Themes() const
{
    config::TConfigChain* configuration = OptionsEnvironment().configuration;
    return configuration ? &configuration->objects.colorThemes : nullptr;
}

void TfrmOptionsColors::Init()
{
    cmbGroup->SetItems({rsToolViewer.Str(), rsToolDiffer.Str(), rsOptionsEditorLog.Str(),
                        rsHotkeyCategorySyncDirs.Str(), rsDriveFreeSpaceIndicator.Str()});
    cmbGroup->SetItemIndex(0);
    // Called directly so that four of the five panels are hidden from the start, whether or not
    // SetItemIndex raises onChange.
    cmbGroupChange();
}

void TfrmOptionsColors::Load()
{
    // Without a configuration the boxes keep what they show, while the gradient setting below is
    // still loaded.
    if (config::TColorThemes* themes = Themes())
        for (const TBinding& binding : m_bindings)
            binding.box->SetSelected(static_cast<uint32_t>(binding.color(themes->Current())));
    cbbUseGradientInd->SetChecked(OptionsSettings().colorsFreeSpaceIndicatorUseGradient);
    // Brings the enabled state of the three indicator colours in line with the loaded value and
    // repaints the sample.
    cbbUseGradientIndChange();
    // The tag is not reset here: the first load gives "83%", a later one the percentage last
    // clicked.
    pbxFakeDrive->SetHint(std::to_string(pbxFakeDrive->Tag()) + "%");
}

// The accessor returns a reference, so the function Load reads through serves here as the target
// of the assignment.
TOptionsSaveFlags TfrmOptionsColors::Save()
{
    // Only the current theme's values: the other theme keeps its own.
    if (config::TColorThemes* themes = Themes())
        for (const TBinding& binding : m_bindings)
            binding.color(themes->Current()) = static_cast<config::TColor>(binding.box->Selected());
    OptionsSettings().colorsFreeSpaceIndicatorUseGradient = cbbUseGradientInd->Checked();
    return 0;
}

// Shows the panel whose position equals the combo's index and hides the rest: index 2 leaves only
// the log colours. With nothing selected the index is negative, matches no position and hides them
// all. The cast keeps the comparison signed.
void TfrmOptionsColors::cmbGroupChange()
{
    const int index = cmbGroup->ItemIndex();
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i]->SetVisible(static_cast<int>(i) == index);
}

// The user's own indicator colours apply only without the gradient, so their boxes and labels are
// greyed out while it is on. The selected colours are kept and still saved.
void TfrmOptionsColors::cbbUseGradientIndChange()
{
    const bool own = !cbbUseGradientInd->Checked();
    // The three rows are found by comparing box pointers, because the label to grey out with each
    // box is reachable only through its binding.
    for (const TBinding& binding : m_bindings)
        if (binding.box == cbIndColor || binding.box == cbIndThresholdColor || binding.box == cbIndBackColor)
        {
            binding.box->SetEnabled(own);
            binding.label->SetEnabled(own);
        }
    pbxFakeDrive->Invalidate();
}

void TfrmOptionsColors::pbxFakeDriveClick(int x)
{
    // At least 1, so that a sample without any width does not cause a division by zero.
    const int width = std::max(1, pbxFakeDrive->Width());
    // Multiplying before dividing keeps the fraction that integer division would lose: x = 50 in a
    // width of 200 gives 5000 / 200 = 25, whereas 50 / 200 would give 0. The clamp keeps positions
    // outside the sample within 0 to 100.
    pbxFakeDrive->SetTag(std::clamp(x * 100 / width, 0, 100));
    pbxFakeDrive->SetHint(std::to_string(pbxFakeDrive->Tag()) + "%");
    pbxFakeDrive->Invalidate();
}

LRESULT TfrmOptionsColors::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // After a switch between light and dark the page shows the now current theme, edits dropped.
    if (message == TfrmOptions::kThemeChangedMessage)
        LoadConfig();
    // The theme message is passed on as well, so the base class sees every message.
    return TOptionsEditor::WindowProc(message, wParam, lParam);
}

} // namespace options
