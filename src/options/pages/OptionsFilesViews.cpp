/*
 * Holds four options pages that carry values between the main settings and their controls. The
 * constructors only build and wire the controls, Init fills the combo lists, Load copies the
 * settings into the controls and Save copies them back. Init has to run before Load, since items
 * are selected by index and an empty list has none to select. The first page also shows live
 * examples of the date and size formats, worked out from what the controls hold without touching
 * the settings. Several combos are stored by item index, so the order of their texts is part of
 * what the settings mean.
 */
#include "options/pages/OptionsFilesViews.h"

#include "config/HelpPage.h"
#include "config/Language.h"
#include "foundation/StringUtils.h"
#include "foundation/TextSettings.h"
#include "options/OptionsWindow.h"
#include "options/pages/FilesViewsRules.h"
#include "options/pages/PageLayout.h"
#include "tools/search/FindDlg.h"

#include <algorithm>

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorFilesViews{"ulng.rsoptionseditorfilesviews", "Files views"};
const foundation::ResourceString rsOptionsEditorFilesViewsComplement{"ulng.rsoptionseditorfilesviewscomplement",
                                                                     "Files views extra"};
const foundation::ResourceString rsOptionsEditorBriefView{"ulng.rsoptionseditorbriefview", "Brief"};
const foundation::ResourceString rsOptionsEditorColumnsView{"ulng.rsoptionseditorcolumnsview", "Columns"};
// One string holds all the items of a combo, parted by semicolons, and Init cuts it up with
// SplitItems. A translation has to keep the number and order of the items and use no semicolon
// inside one, because the code knows an item only by its index. The other item lists below follow
// the same rule.
const foundation::ResourceString rsOptSortMethod{"ulng.rsoptsortmethod",
                                                 "Alphabetical, considering accents;Alphabetical with special "
                                                 "characters sort;Natural sorting: alphabetical and numbers;Natural "
                                                 "with special characters sort"};
const foundation::ResourceString rsOptSortCaseSens{
    "ulng.rsoptsortcasesens",
    "not case sensitive;according to locale settings (aAbBcC);first upper then lower case (ABCabc)"};
const foundation::ResourceString rsOptSortFolderMode{
    "ulng.rsoptsortfoldermode", "sort by name and show first;sort like files and show first;sort like files"};
const foundation::ResourceString rsOptNewFilesPosition{
    "ulng.rsoptnewfilesposition", "at the top of the file list;after directories (if directories are sorted before "
                                  "files);at sorted position;at the bottom of the file list"};
const foundation::ResourceString rsOptUpdatedFilesPosition{
    "ulng.rsoptupdatedfilesposition", "don't change position;use the same setting as for new files;to sorted position"};
// These items come last in the size format lists that Init builds, after the float item and the
// single-letter units. Their order here therefore decides which number is stored for each.
const foundation::ResourceString rsOptPersonalizedFileSizeFormat{
    "ulng.rsoptpersonalizedfilesizeformat", "Personalized float;Personalized byte;Personalized kilobyte;Personalized "
                                            "megabyte;Personalized gigabyte;Personalized terabyte"};
const foundation::ResourceString rsOptFloat{"ulng.rsoptfilesizefloat", "float"};
const foundation::ResourceString rsOptAutoSizeColumn{"ulng.rsoptautosizecolumn", "First;Last"};

// Presets only. The combo takes free text as well, and Init adds the stored format when it is not
// among these.
constexpr const char* kDateTimeFormats[] = {"yyyy/mm/dd hh:mm:ss", "yyyy/mm/dd hh:mm", "yy/mm/dd hh:mm",
                                            "dd/mm/yyyy hh:mm:ss", "dd/mm/yyyy hh:mm", "dd/mm/yy hh:mm",
                                            "dd/mm/yyyy",          "dd/mm/yy"};
// The size every size-format example shows.
constexpr int64_t kExampleSize = 1335875825;
constexpr int kUnitMaxLength = 10;
constexpr Color kIncorrectFormatColor = Rgb(255, 0, 0);

// Puts a label and its control side by side in a row. The label has a fixed width instead of
// sizing itself to its caption, so that the controls of successive rows line up. The label goes
// back through the reference parameter and the control as the result, and the focus link lets the
// label's access key reach the control.
template <class T>
T& AddLabelled(Panel& row, Label*& label, const char* labelName, const char* caption, const char* name, int width)
{
    label = &AddLeft<Label>(row, labelName, caption);
    label->SetLayout(VerticalAlignment::Center);
    label->SetAutoSize(false);
    label->SetWidth(180);
    T& control = AddLeft<T>(row, name);
    control.SetWidth(width);
    label->SetFocusControl(&control);
    return control;
}

ComboBox& AddList(Control& parent, Label*& label, const char* labelName, const char* caption, const char* name)
{
    Panel& row = AddRow(parent);
    ComboBox& list = AddLabelled<ComboBox>(row, label, labelName, caption, name, 340);
    // With this style the user can pick an item but not type one, so the item index tells all
    // there is to know about the combo's state.
    list.SetStyle(ComboStyle::DropDownList);
    FitRowWidths(row, {{&list, 340}}, 120);
    return list;
}

// A stored value the list has no item for shows the built-in one, which OK then stores.
void ShowItem(ComboBox& list, int32_t value, int32_t builtIn)
{
    // For a list of three items with 1 built in, the value 2 selects item 2, while 3 or -1 selects
    // item 1. A list that has not been filled yet would send any value to the built-in one.
    const bool listed = value >= 0 && value < static_cast<int32_t>(list.Items().size());
    list.SetItemIndex(listed ? value : builtIn);
}

// The order byte, kilo, mega, giga, tera is shared with edUnits and with the pointer array in
// Save. The index alone ties a text to its unit, so the three must change together.
TUnitTexts SettingsUnits(const config::TMainSettings& settings)
{
    return {settings.personalizedByte, settings.personalizedKilo, settings.personalizedMega, settings.personalizedGiga,
            settings.personalizedTera};
}

} // namespace

const TOptionsEditorClass TfrmOptionsFilesViews::kClass{
    "TfrmOptionsFilesViews",          &rsOptionsEditorFilesViews,      {}, 29, false,
    "/configuration.html#ConfigView", &MakePage<TfrmOptionsFilesViews>};

// Builds the sorting, formatting and abbreviation groups and wires the handlers that keep the
// examples current. The combo lists stay empty until Init, and no setting is read here.
TfrmOptionsFilesViews::TfrmOptionsFilesViews()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;

    gbSorting = &AddGroup(*this, "gbSorting", "Sorting");
    cbSortMethod = &AddList(*gbSorting, lblSortMethod, "lblSortMethod", "&Sort method:", "cbSortMethod");
    cbCaseSensitivity =
        &AddList(*gbSorting, lblCaseSensitivity, "lblCaseSensitivity", "Case s&ensitivity:", "cbCaseSensitivity");
    cbSortFolderMode =
        &AddList(*gbSorting, lblSortFolderMode, "lblSortFolderMode", "So&rting directories:", "cbSortFolderMode");
    cbNewFilesPosition =
        &AddList(*gbSorting, lblNewFilesPosition, "lblNewFilesPosition", "&Insert new files:", "cbNewFilesPosition");
    cbUpdatedFilesPosition = &AddList(*gbSorting, lblUpdatedFilesPosition, "lblUpdatedFilesPosition",
                                      "&Move updated files:", "cbUpdatedFilesPosition");

    gbFormatting = &AddGroup(*this, "gbFormatting", "Formatting");
    Panel& dateRow = AddRow(*gbFormatting);
    cbDateTimeFormat = &AddLabelled<ComboBox>(dateRow, lblDateTimeFormat, "lblDateTimeFormat",
                                              "&Date and time format:", "cbDateTimeFormat", 226);
    // Unlike the lists above, this combo accepts typed text, so that a format outside the presets
    // can be entered. That is why its content has to be checked for an example and again on
    // saving.
    cbDateTimeFormat->SetStyle(ComboStyle::DropDown);
    lblDateTimeExample = &AddLeft<Label>(dateRow, "lblDateTimeExample", "Incorrect format");
    lblDateTimeExample->SetLayout(VerticalAlignment::Center);
    lblDateTimeExample->GetBorderSpacing().left = 6;
    // The label's first caption doubles as the message for a wrong format. It is kept here before
    // the first example overwrites it.
    m_incorrectFormat = lblDateTimeExample->Caption();
    FitRowWidths(dateRow, {{cbDateTimeFormat, 226}}, 100);
    struct SizeRow
    {
        const char* labelName;
        const char* caption;
        const char* name;
        const char* digitsName;
        const char* exampleName;
    };
    // The rows stand in the order file, header, footer, operation. Load and Save list the matching
    // settings in the same order and pair them by index, so a row added or moved here has to be
    // added or moved there too. The table also needs at least as many rows as cbSizeFormats has
    // elements, as the loop below runs over those.
    static constexpr SizeRow kSizeRows[] = {
        {"lblFileSizeFormat", "File si&ze format:", "cbFileSizeFormat", "speNumberOfDigitsFile", "lblFileSizeExample"},
        {"lblHeaderSizeFormat", "&Header format:", "cbHeaderSizeFormat", "speNumberOfDigitsHeader",
         "lblHeaderSizeExample"},
        {"lblFooterSizeFormat", "&Footer format:", "cbFooterSizeFormat", "speNumberOfDigitsFooter",
         "lblFooterSizeExample"},
        {"lblOperationSizeFormat", "O&peration size format:", "cbOperationSizeFormat", "speNumberOfDigitsOperation",
         "lblOperationSizeExample"},
    };
    for (size_t i = 0; i < cbSizeFormats.size(); ++i)
    {
        Panel& row = AddRow(*gbFormatting);
        cbSizeFormats[i] = &AddLabelled<ComboBox>(row, lblSizeFormats[i], kSizeRows[i].labelName, kSizeRows[i].caption,
                                                  kSizeRows[i].name, 170);
        cbSizeFormats[i]->SetStyle(ComboStyle::DropDownList);
        speSizeDigits[i] = &AddLeft<SpinEdit>(row, kSizeRows[i].digitsName);
        speSizeDigits[i]->SetRange(0, 3);
        speSizeDigits[i]->SetWidth(50);
        lblSizeExamples[i] = &AddLeft<Label>(row, kSizeRows[i].exampleName);
        lblSizeExamples[i]->SetLayout(VerticalAlignment::Center);
        lblSizeExamples[i]->GetBorderSpacing().left = 6;
        cbSizeFormats[i]->onChange = [this](ComboBox&) { RefreshOurExamples(); };
        speSizeDigits[i]->onChange = [this](SpinEdit&) { RefreshOurExamples(); };
    }

    gbPersonalizedAbbreviations = &AddGroup(*this, "gbPersonalizedAbbreviations", "Personalized abbreviations to use:");
    Panel& unitsRow = AddRow(*gbPersonalizedAbbreviations);
    static constexpr const char* kUnitNames[][3] = {{"lblByte", "&Byte:", "edByte"},
                                                    {"lblKilo", "&Kilobyte:", "edKilo"},
                                                    {"lblMega", "Megab&yte:", "edMega"},
                                                    {"lblGiga", "&Gigabyte:", "edGiga"},
                                                    {"lblTera", "&Terabyte:", "edTera"}};
    // A unit text can appear in any of the size examples, so a change in one edit refreshes them
    // all.
    for (size_t i = 0; i < edUnits.size(); ++i)
    {
        lblUnits[i] = &AddLeft<Label>(unitsRow, kUnitNames[i][0], kUnitNames[i][1]);
        lblUnits[i]->SetLayout(VerticalAlignment::Center);
        edUnits[i] = &AddLeft<Edit>(unitsRow, kUnitNames[i][2]);
        edUnits[i]->SetWidth(50);
        edUnits[i]->SetMaxLength(kUnitMaxLength);
        edUnits[i]->GetBorderSpacing().right = 12;
        lblUnits[i]->SetFocusControl(edUnits[i]);
        edUnits[i]->onChange = [this](Edit&) { RefreshOurExamples(); };
    }
    // The edits are listed by hand, so this line must follow if the number of units changes.
    FitRowWidths(unitsRow, {{edUnits[0], 50}, {edUnits[1], 50}, {edUnits[2], 50}, {edUnits[3], 50}, {edUnits[4], 50}},
                 28);
    Panel& defaultRow = AddRow(*gbPersonalizedAbbreviations);
    btnDefault = &AddLeft<Button>(defaultRow, "btnDefault", "De&fault");
    btnDefault->SetAutoSize(true);
    btnDefault->onClick = [this](Control&) { btnDefaultClick(); };

    cbDateTimeFormat->onChange = [this](ComboBox&) { cbDateTimeFormatChange(); };
}

// Fills the combos from their texts. Load selects by index and compares with the number of items,
// so it gives the right result only after this has run.
void TfrmOptionsFilesViews::Init()
{
    cbSortMethod->SetItems(SplitItems(rsOptSortMethod.Text()));
    cbCaseSensitivity->SetItems(SplitItems(rsOptSortCaseSens.Text()));
    cbSortFolderMode->SetItems(SplitItems(rsOptSortFolderMode.Text()));
    cbNewFilesPosition->SetItems(SplitItems(rsOptNewFilesPosition.Text()));
    cbUpdatedFilesPosition->SetItems(SplitItems(rsOptUpdatedFilesPosition.Text()));

    // The position in this list is the number stored for a size format: float is 0, the
    // single-letter units follow from 1, and with n of those the personalized items start at n +
    // 1. Putting an item in between would shift the meaning of the numbers already stored.
    std::vector<std::string> sizeFormats{rsOptFloat.Str()};
    for (const std::string& unit : config::SingleLetterUnitTexts())
        sizeFormats.push_back(unit);
    for (std::string& item : SplitItems(rsOptPersonalizedFileSizeFormat.Text()))
        sizeFormats.push_back(std::move(item));
    for (ComboBox* list : cbSizeFormats)
        list->SetItems(sizeFormats);

    std::vector<std::string> dateFormats(std::begin(kDateTimeFormats), std::end(kDateTimeFormats));
    const std::string& current = OptionsSettings().dateTimeFormat;
    // A stored format that is not a preset is offered first, so the user can return to it after
    // trying others. An empty one is not offered, and one equal to a preset is not listed twice.
    if (!current.empty() && std::find(dateFormats.begin(), dateFormats.end(), current) == dateFormats.end())
        dateFormats.insert(dateFormats.begin(), current);
    cbDateTimeFormat->SetItems(std::move(dateFormats));
}

// Shows how the typed format would look, or the kept message in red when DateTimeFormatExample
// gives no result. The colour is set in both cases, since the label would otherwise stay red after
// a wrong format has been corrected.
void TfrmOptionsFilesViews::cbDateTimeFormatChange()
{
    const std::optional<std::string> example = DateTimeFormatExample(cbDateTimeFormat->Text());
    Font font = lblDateTimeExample->GetFont();
    font.SetColor(example ? kColorDefault : kIncorrectFormatColor);
    lblDateTimeExample->SetFont(font);
    lblDateTimeExample->SetCaption(example ? *example : m_incorrectFormat);
}

// Works out all the size examples again from the controls. It runs on a change of format, digits
// or unit text, and once at the end of Load.
void TfrmOptionsFilesViews::RefreshOurExamples()
{
    TUnitTexts typed;
    for (size_t i = 0; i < edUnits.size(); ++i)
        typed[i] = edUnits[i]->Text();
    // The examples read what Save would store; the settings stay as they are until then.
    const foundation::TextSettings texts =
        WithPersonalizedUnits(foundation::g_textSettings, TransferUnitsToOfficialUnits(typed));
    // The same size serves for all rows. In a unit of 1024 cubed bytes, 1335875825 comes to about
    // 1.244, so each digit count from 0 to 3 would give a different text: 1, 1.2, 1.24 and 1.244.
    for (size_t i = 0; i < cbSizeFormats.size(); ++i)
        lblSizeExamples[i]->SetCaption(SizeFormatExample(kExampleSize, cbSizeFormats[i]->ItemIndex(),
                                                         static_cast<int>(speSizeDigits[i]->Value()), texts));
}

// Puts the built-in unit texts into the edits only. The settings keep the old ones until Save
// runs, so the step can still be dropped by not saving.
void TfrmOptionsFilesViews::btnDefaultClick()
{
    const std::array<std::string, 5> defaults = config::DefaultPersonalizedUnitTexts();
    for (size_t i = 0; i < edUnits.size(); ++i)
        edUnits[i]->SetText(defaults[i]);
}

void TfrmOptionsFilesViews::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    // Two stored flags share one combo: natural or alphabetical, each with or without the special
    // characters sort, which makes the four items. SortMethodIndex folds the flags into an index
    // and SortFlagsOf takes them apart again in Save.
    cbSortMethod->SetItemIndex(
        SortMethodIndex(settings.filesViewsSortingNaturalSorting, settings.filesViewsSortingSpecialSorting));
    // The last argument is the item shown for a value outside the list: here "not case sensitive",
    // then "sort like files and show first" for directories and "at sorted position" for new
    // files.
    ShowItem(*cbCaseSensitivity, settings.filesViewsSortingCaseSensitivity, 0);
    ShowItem(*cbSortFolderMode, settings.filesViewsSortingSortFolderMode, 1);
    ShowItem(*cbNewFilesPosition, settings.filesViewsSortingNewFilesPosition, 2);
    // The stored number is not the item index for this setting, so it is translated here and
    // translated back by UpdatedFilesValueOf in Save. ShowItem would select by the raw number.
    cbUpdatedFilesPosition->SetItemIndex(UpdatedFilesItemOf(settings.filesViewsSortingUpdatedFilesPosition));

    // Set as text, not by index, because the stored format may be one the user typed.
    cbDateTimeFormat->SetText(settings.dateTimeFormat);
    // Both arrays follow the row order of kSizeRows.
    const int32_t formats[] = {settings.fileSizeFormat, settings.headerSizeFormat, settings.footerSizeFormat,
                               settings.operationSizeFormat};
    const int32_t digits[] = {settings.fileSizeDigits, settings.headerDigits, settings.footerDigits,
                              settings.operationSizeDigits};
    for (size_t i = 0; i < cbSizeFormats.size(); ++i)
    {
        ShowItem(*cbSizeFormats[i], formats[i], foundation::fsfFloat);
        speSizeDigits[i]->SetValue(digits[i]);
    }
    // The stored units are turned into the form shown for editing; Save goes the other way with
    // TransferUnitsToOfficialUnits. A change to one conversion has to be matched in the other, or
    // units would alter with each load and save.
    const TUnitTexts typed = UnitsAsTyped(SettingsUnits(settings));
    for (size_t i = 0; i < edUnits.size(); ++i)
        edUnits[i]->SetText(typed[i]);
    // Refreshed explicitly, so the examples match the loaded values whether or not the setters
    // above raise onChange.
    cbDateTimeFormatChange();
    RefreshOurExamples();
}

TOptionsSaveFlags TfrmOptionsFilesViews::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    // With no item selected the index is -1, and both flags keep their stored values.
    if (cbSortMethod->ItemIndex() >= 0)
    {
        const TSortFlags flags = SortFlagsOf(cbSortMethod->ItemIndex());
        settings.filesViewsSortingNaturalSorting = flags.natural;
        settings.filesViewsSortingSpecialSorting = flags.special;
    }
    // Stores the index only when an item is selected. Without the test a combo with no selection
    // would write -1 over a usable setting.
    const auto store = [](const ComboBox& list, int32_t& value)
    {
        if (list.ItemIndex() >= 0)
            value = list.ItemIndex();
    };
    store(*cbCaseSensitivity, settings.filesViewsSortingCaseSensitivity);
    store(*cbSortFolderMode, settings.filesViewsSortingSortFolderMode);
    store(*cbNewFilesPosition, settings.filesViewsSortingNewFilesPosition);
    settings.filesViewsSortingUpdatedFilesPosition =
        UpdatedFilesValueOf(cbUpdatedFilesPosition->ItemIndex(), settings.filesViewsSortingUpdatedFilesPosition);

    // The combo takes free text, so its content is not stored as typed. It goes through
    // GetValidDateTimeFormat together with the format stored so far.
    settings.dateTimeFormat = config::GetValidDateTimeFormat(cbDateTimeFormat->Text(), settings.dateTimeFormat);
    // Pointers to the settings, in the row order that Load uses, so each row is written to the
    // fields it was read from: row 2, the footer, goes to footerSizeFormat and footerDigits.
    int32_t* formats[] = {&settings.fileSizeFormat, &settings.headerSizeFormat, &settings.footerSizeFormat,
                          &settings.operationSizeFormat};
    int32_t* digits[] = {&settings.fileSizeDigits, &settings.headerDigits, &settings.footerDigits,
                         &settings.operationSizeDigits};
    for (size_t i = 0; i < cbSizeFormats.size(); ++i)
    {
        store(*cbSizeFormats[i], *formats[i]);
        *digits[i] = static_cast<int32_t>(speSizeDigits[i]->Value());
    }
    TUnitTexts typed;
    for (size_t i = 0; i < edUnits.size(); ++i)
        typed[i] = edUnits[i]->Text();
    // RefreshOurExamples applies the same conversion, so the units stored here are those the
    // examples were showing.
    const TUnitTexts official = TransferUnitsToOfficialUnits(typed);
    std::string* units[] = {&settings.personalizedByte, &settings.personalizedKilo, &settings.personalizedMega,
                            &settings.personalizedGiga, &settings.personalizedTera};
    for (size_t i = 0; i < official.size(); ++i)
        *units[i] = official[i];
    return 0;
}

const TOptionsEditorClass TfrmOptionsFilesViewsComplement::kClass{
    "TfrmOptionsFilesViewsComplement",  &rsOptionsEditorFilesViewsComplement,      {}, 29, false,
    "/configuration.html#ConfigViewEx", &MakePage<TfrmOptionsFilesViewsComplement>};

// Builds a column of independent check boxes and a group for marking files. The boxes need no
// handlers, as none depends on another; only the two attribute buttons act before Save.
TfrmOptionsFilesViewsComplement::TfrmOptionsFilesViewsComplement()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    cbSpaceMovesDown = &AddTop<CheckBox>(
        *this, "cbSpaceMovesDown", "&When selecting files with <SPACEBAR>, move down to next file (as with <INSERT>)");
    cbDirBrackets = &AddTop<CheckBox>(*this, "cbDirBrackets", "S&how square brackets around directories");
    cbShowSystemFiles = &AddTop<CheckBox>(*this, "cbShowSystemFiles", "Show s&ystem and hidden files");
    cbListFilesInThread = &AddTop<CheckBox>(*this, "cbListFilesInThread", "Load &file list in separate thread");
    cbLoadIconsSeparately = &AddTop<CheckBox>(*this, "cbLoadIconsSeparately", "Load icons af&ter file list");
    cbDelayLoadingTabs =
        &AddTop<CheckBox>(*this, "cbDelayLoadingTabs", "Do&n't load file list until a tab is activated");
    cbHighlightUpdatedFiles = &AddTop<CheckBox>(*this, "cbHighlightUpdatedFiles", "Hi&ghlight new and updated files");
    cbInplaceRename =
        &AddTop<CheckBox>(*this, "cbInplaceRename", "Enable inplace &renaming when clicking twice on a name");
    cbDblClickToParent =
        &AddTop<CheckBox>(*this, "cbDblClickToParent",
                          "Enable changing to &parent folder when double-clicking on empty part of file view");

    gbMark = &AddGroup(*this, "gbMark", "Marking/Unmarking entries");
    chkMarkMaskFilterWindows = &AddTop<CheckBox>(
        *gbMark, "chkMarkMaskFilterWindows",
        "Windows style filter when marking files (\"*.*\" also select files without extension, etc.)");
    chkMarkMaskShowAttribute = &AddTop<CheckBox>(*gbMark, "chkMarkMaskShowAttribute",
                                                 "Use an independent attribute filter in mask input dialog each time");
    lblDefaultAttribute = &AddTop<Label>(*gbMark, "lblDefaultAttribute", "Default attribute mask value to use:");
    Panel& row = AddRow(*gbMark);
    btnAttrsHelp = &AddPathButton(row, "btnAttrsHelp", "?");
    btnAttrsHelp->SetHint({});
    btnAddAttribute = &AddPathButton(row, "btnAddAttribute", "&Add", 50);
    btnAddAttribute->SetHint({});
    // The edit comes after the two buttons and, with Align::Client, takes the width they leave in
    // the row.
    edtDefaultAttribute = &row.Add<Edit>();
    edtDefaultAttribute->SetName("edtDefaultAttribute");
    edtDefaultAttribute->SetAlign(Align::Client);
    lblDefaultAttribute->SetFocusControl(edtDefaultAttribute);
    btnAddAttribute->onClick = [this](Control&) { btnAddAttributeClick(); };
    btnAttrsHelp->onClick = [this](Control&) { btnAttrsHelpClick(); };
}

// Copies each setting to the control that Save reads it back from. The pairs must stay the same on
// both sides: a box that Save reads but Load does not set would overwrite the user's setting with
// its initial state.
void TfrmOptionsFilesViewsComplement::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    cbSpaceMovesDown->SetChecked(settings.miscellaneousSpaceMovesDown);
    cbDirBrackets->SetChecked(settings.miscellaneousDirBrackets);
    cbShowSystemFiles->SetChecked(settings.showSystemFiles);
    cbListFilesInThread->SetChecked(settings.listFilesInThread);
    cbLoadIconsSeparately->SetChecked(settings.loadIconsSeparately);
    cbDelayLoadingTabs->SetChecked(settings.delayLoadingTabs);
    cbHighlightUpdatedFiles->SetChecked(settings.highlightUpdatedFiles);
    cbInplaceRename->SetChecked(settings.miscellaneousInplaceRename);
    cbDblClickToParent->SetChecked(settings.miscellaneousDblClickToParent);
    chkMarkMaskFilterWindows->SetChecked(settings.markMaskFilterWindows);
    chkMarkMaskShowAttribute->SetChecked(settings.markShowWantedAttribute);
    edtDefaultAttribute->SetText(settings.markDefaultWantedAttribute);
}

TOptionsSaveFlags TfrmOptionsFilesViewsComplement::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    settings.miscellaneousSpaceMovesDown = cbSpaceMovesDown->Checked();
    settings.miscellaneousDirBrackets = cbDirBrackets->Checked();
    settings.showSystemFiles = cbShowSystemFiles->Checked();
    settings.listFilesInThread = cbListFilesInThread->Checked();
    settings.loadIconsSeparately = cbLoadIconsSeparately->Checked();
    settings.delayLoadingTabs = cbDelayLoadingTabs->Checked();
    settings.highlightUpdatedFiles = cbHighlightUpdatedFiles->Checked();
    settings.miscellaneousInplaceRename = cbInplaceRename->Checked();
    settings.miscellaneousDblClickToParent = cbDblClickToParent->Checked();
    settings.markMaskFilterWindows = chkMarkMaskFilterWindows->Checked();
    settings.markShowWantedAttribute = chkMarkMaskShowAttribute->Checked();
    // The attribute text is stored just as typed, with no check of its form here.
    settings.markDefaultWantedAttribute = edtDefaultAttribute->Text();
    return 0;
}

// Adds text to the default attributes. When the selection starts at 0, as in an edit the user has
// not entered yet, the text goes to the end; otherwise it replaces the selection or goes in at the
// caret. Adding "d+" to "r+h+" gives "r+h+d+" with the caret at 0, and "r+d+h+" with the caret
// after "r+".
void TfrmOptionsFilesViewsComplement::InsertAttributeText(const std::string& text)
{
    if (edtDefaultAttribute->SelStart() == 0)
        edtDefaultAttribute->SetText(edtDefaultAttribute->Text() + text);
    else
        edtDefaultAttribute->SetSelText(text);
}

// Lets the user put together an attribute text in a modal dialog and inserts it into the edit. The
// dialog is not given the present text, since its result is added to that text and does not
// replace it.
void TfrmOptionsFilesViewsComplement::btnAddAttributeClick()
{
    search::TfrmAttributesEdit editor;
    editor.Reset();
    std::string chosen;
    // The dialog hands its text over through this callback, which keeps it in a local until
    // ShowModal returns. It reaches the edit only if the result is mrOk, so cancelling changes
    // nothing.
    editor.onOk = [&chosen](const std::string& text) { chosen = text; };
    if (editor.ShowModal() == mrOk)
        InsertAttributeText(chosen);
}

void TfrmOptionsFilesViewsComplement::btnAttrsHelpClick()
{
    config::ShowHelpPage("/findfiles.html#attributes");
}

const TOptionsEditorClass TfrmOptionsBriefView::kClass{
    "TfrmOptionsBriefView",         &rsOptionsEditorBriefView, {}, 35, false, "/configuration.html#ConfigViewBrief",
    &MakePage<TfrmOptionsBriefView>};

TfrmOptionsBriefView::TfrmOptionsBriefView()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    gbShowFileExt = &AddGroup(*this, "gbShowFileExt", "Show file extensions");
    // These two buttons share a parent and need no handler to exclude each other, unlike the three
    // size choices below, which sit in different rows.
    rbDirectly = &AddTop<RadioButton>(*gbShowFileExt, "rbDirectly", "di&rectly after filename");
    rbAligned = &AddTop<RadioButton>(*gbShowFileExt, "rbAligned", "ali&gned (with Tab)");

    gbColumnsSize = &AddGroup(*this, "gbColumnsSize", "Columns size");
    rbUseAutoSize = &AddTop<RadioButton>(*gbColumnsSize, "rbUseAutoSize", "Auto");
    Panel& widthRow = AddRow(*gbColumnsSize);
    rbUseFixedWidth = &AddLeft<RadioButton>(widthRow, "rbUseFixedWidth", "Fixed columns width");
    rbUseFixedWidth->SetWidth(170);
    speUseFixedWidth = &AddLeft<SpinEdit>(widthRow, "speUseFixedWidth");
    speUseFixedWidth->SetRange(1, 1000);
    speUseFixedWidth->SetWidth(70);
    Panel& countRow = AddRow(*gbColumnsSize);
    rbUseFixedCount = &AddLeft<RadioButton>(countRow, "rbUseFixedCount", "Fixed columns count");
    rbUseFixedCount->SetWidth(170);
    speUseFixedCount = &AddLeft<SpinEdit>(countRow, "speUseFixedCount");
    speUseFixedCount->SetRange(1, 1000);
    speUseFixedCount->SetWidth(70);
    // Rows part the three choices, so they exclude each other by hand.
    for (RadioButton* button : {rbUseAutoSize, rbUseFixedWidth, rbUseFixedCount})
        button->onChange = [this](RadioButton& checked)
        {
            // Unchecking the other buttons can raise this handler for them in turn. They arrive
            // here unchecked and return, which ends the chain; without the test, they would clear
            // the button just chosen.
            if (!checked.Checked())
                return;
            for (RadioButton* other : {rbUseAutoSize, rbUseFixedWidth, rbUseFixedCount})
                if (other != &checked)
                    other->SetChecked(false);
        };
}

void TfrmOptionsBriefView::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    // Both buttons are set from the one flag, so exactly one of them is asked to be checked. Save
    // then needs to read only rbAligned.
    rbAligned->SetChecked(settings.filesViewsBriefViewFileExtAligned);
    rbDirectly->SetChecked(!settings.filesViewsBriefViewFileExtAligned);
    // 0 means a fixed width and 1 a fixed count; any other value shows as automatic. Save writes 2
    // for automatic, so a stored 5 becomes 2 once the page is saved.
    const int32_t autoSize = settings.filesViewsBriefViewColumnsAutoSize;
    rbUseFixedWidth->SetChecked(autoSize == 0);
    rbUseFixedCount->SetChecked(autoSize == 1);
    rbUseAutoSize->SetChecked(autoSize != 0 && autoSize != 1);
    // Both numbers are loaded and saved whatever mode is chosen, so changing the mode does not
    // lose the number of the other one.
    speUseFixedWidth->SetValue(settings.filesViewsBriefViewColumnsFixedWidth);
    speUseFixedCount->SetValue(settings.filesViewsBriefViewColumnsFixedCount);
}

TOptionsSaveFlags TfrmOptionsBriefView::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    settings.filesViewsBriefViewFileExtAligned = rbAligned->Checked();
    // If neither fixed choice is checked, the result is 2, automatic, so a state with no button
    // checked still stores a usable value.
    settings.filesViewsBriefViewColumnsAutoSize = rbUseFixedWidth->Checked() ? 0 : rbUseFixedCount->Checked() ? 1 : 2;
    settings.filesViewsBriefViewColumnsFixedWidth = static_cast<int32_t>(speUseFixedWidth->Value());
    settings.filesViewsBriefViewColumnsFixedCount = static_cast<int32_t>(speUseFixedCount->Value());
    return 0;
}

const TOptionsEditorClass TfrmOptionsColumnsView::kClass{
    "TfrmOptionsColumnsView",         &rsOptionsEditorColumnsView, {}, 13, false, "/configuration.html#ConfigViewFull",
    &MakePage<TfrmOptionsColumnsView>};

// Builds the column options. The combo is filled in Init, and only two of the check boxes get
// handlers, because only those two depend on each other.
TfrmOptionsColumnsView::TfrmOptionsColumnsView()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    chkAutoFillColumns = &AddTop<CheckBox>(*this, "chkAutoFillColumns", "A&uto fill columns");
    Panel& row = AddRow(*this);
    lblAutoSizeColumn = &AddLeft<Label>(row, "lblAutoSizeColumn", "Auto si&ze column:");
    lblAutoSizeColumn->SetLayout(VerticalAlignment::Center);
    cmbAutoSizeColumn = &AddLeft<ComboBox>(row, "cmbAutoSizeColumn");
    cmbAutoSizeColumn->SetStyle(ComboStyle::DropDownList);
    cmbAutoSizeColumn->SetWidth(120);
    lblAutoSizeColumn->SetFocusControl(cmbAutoSizeColumn);
    cbGridVertLine = &AddTop<CheckBox>(*this, "cbGridVertLine", "&Vertical lines");
    cbGridHorzLine = &AddTop<CheckBox>(*this, "cbGridHorzLine", "&Horizontal lines");
    cbCutTextToColWidth = &AddTop<CheckBox>(*this, "cbCutTextToColWidth", "Cut &text to column width");
    cbExtendCellWidth =
        &AddTop<CheckBox>(*this, "cbExtendCellWidth", "&Extend cell width if text is not fitting into column");
    cbColumnsTitleLikeValues =
        &AddTop<CheckBox>(*this, "cbColumnsTitleLikeValues", "Column titles alignment &like values");
    // Vertical lines and extended cells exclude each other. Each handler clears the other box only
    // when its own has become checked, so both may be off. Clearing a box can raise that box's
    // handler, but it finds the box unchecked and does nothing, so the two cannot call each other
    // without end.
    cbGridVertLine->onChange = [this](CheckBox&) { cbGridVertLineChange(); };
    cbExtendCellWidth->onChange = [this](CheckBox&) { cbExtendCellWidthChange(); };
}

void TfrmOptionsColumnsView::Init()
{
    cmbAutoSizeColumn->SetItems(SplitItems(rsOptAutoSizeColumn.Text()));
}

void TfrmOptionsColumnsView::cbGridVertLineChange()
{
    if (cbGridVertLine->Checked())
        cbExtendCellWidth->SetChecked(false);
}

void TfrmOptionsColumnsView::cbExtendCellWidthChange()
{
    if (cbExtendCellWidth->Checked())
        cbGridVertLine->SetChecked(false);
}

void TfrmOptionsColumnsView::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    chkAutoFillColumns->SetChecked(settings.autoFillColumns);
    // A stored value other than 0 or 1 shows as item 1, "Last".
    ShowItem(*cmbAutoSizeColumn, settings.autoSizeColumn, 1);
    cbGridVertLine->SetChecked(settings.miscellaneousGridVertLine);
    cbGridHorzLine->SetChecked(settings.miscellaneousGridHorzLine);
    cbCutTextToColWidth->SetChecked(settings.cutTextToColumnWidth);
    // Set after cbGridVertLine, so the order matters if the settings have both options on: when
    // SetChecked raises onChange, the later one wins and the vertical lines are unchecked.
    cbExtendCellWidth->SetChecked(settings.extendCellWidth);
    cbColumnsTitleLikeValues->SetChecked(settings.columnsTitleLikeValues);
}

TOptionsSaveFlags TfrmOptionsColumnsView::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    settings.autoFillColumns = chkAutoFillColumns->Checked();
    // A combo with no selection keeps the stored column instead of writing -1.
    if (cmbAutoSizeColumn->ItemIndex() >= 0)
        settings.autoSizeColumn = cmbAutoSizeColumn->ItemIndex();
    settings.miscellaneousGridVertLine = cbGridVertLine->Checked();
    settings.miscellaneousGridHorzLine = cbGridHorzLine->Checked();
    settings.cutTextToColumnWidth = cbCutTextToColWidth->Checked();
    settings.extendCellWidth = cbExtendCellWidth->Checked();
    settings.columnsTitleLikeValues = cbColumnsTitleLikeValues->Checked();
    return 0;
}

} // namespace options
