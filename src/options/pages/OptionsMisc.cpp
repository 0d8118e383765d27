/*
 * Builds the page of miscellaneous settings, fills it from the settings and writes it back. Init
 * has to run before Load, because Load looks up the stored encoding in the list that Init fills.
 * Most values sit in the main settings record, while the splash flag is a global that Save writes
 * to the early configuration at once when it has changed. Several combo boxes store a number
 * derived from the item position, so the order of their items must match the conversions in Load
 * and Save. Two free functions at the end let other code open the path menu or this page.
 */
#include "options/pages/OptionsMisc.h"

#include "config/ConfigPaths.h"
#include "config/GlobalSettings.h"
#include "config/SpecialDir.h"
#include "controls/MenuModelMenus.h"
#include "foundation/ConvEncoding.h"
#include "foundation/PathVariables.h"
#include "options/OptionsWindow.h"
#include "options/pages/PageLayout.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"

#include <windows.h>

#include <algorithm>

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorMiscellaneous{"ulng.rsoptionseditormiscellaneous", "Miscellaneous"};
const foundation::ResourceString rsFilterExecutableFiles{"ulng.rsfilterexecutablefiles", "Executables files"};
const foundation::ResourceString rsFilterAnyFiles{"ulng.rsfilteranyfiles", "Any files"};
const foundation::ResourceString rsFilterIniConfigFiles{"ulng.rsfilteriniconfigfiles", ".ini Config files"};
const foundation::ResourceString rsMsgLocateVNExecutable{"ulng.rsmsglocatevnexecutable",
                                                         "Locate VN executable file (vastonav.exe or vastonav64.exe)"};
const foundation::ResourceString rsMsgLocateVNConfigFile{"ulng.rsmsglocatevnconfigfile",
                                                         "Locate VN configuration file (winnav.ini)"};
const foundation::ResourceString rsSelectDir{"ulng.rsselectdir", "Select a directory"};
const foundation::ResourceString rsNoneEncoding{"ulng.rsnoneencoding", "none"};

// The limits bound the spin boxes and also decide in Load whether a stored size is usable.
constexpr int kThumbMin = 16;
constexpr int kThumbMax = 512;
constexpr int kThumbDefault = 128;

// Shared by width and height, so both accept the same range.
SpinEdit& AddThumbSize(Panel& row, const char* name)
{
    SpinEdit& edit = AddLeft<SpinEdit>(row, name);
    edit.SetRange(kThumbMin, kThumbMax);
    edit.SetWidth(60);
    return edit;
}

} // namespace

const TOptionsEditorClass TfrmOptionsMisc::kClass{
    "TfrmOptionsMisc",         &rsOptionsEditorMiscellaneous, {}, 14, false, "/configuration.html#ConfigMisc",
    &MakePage<TfrmOptionsMisc>};

// Handlers are attached at the end, once the controls they use exist. List contents that depend on
// the system or the language are left to Init.
TfrmOptionsMisc::TfrmOptionsMisc()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;

    chkShowSplashForm = &AddTop<CheckBox>(*this, "chkShowSplashForm", "Show &splash screen");
    chkShowWarningMessages =
        &AddTop<CheckBox>(*this, "chkShowWarningMessages", "Show &warning messages (\"OK\" button only)");
    chkGoToRoot = &AddTop<CheckBox>(*this, "chkGoToRoot", "Always &go to the root of a drive when changing drives");
    chkShowCurDirTitleBar =
        &AddTop<CheckBox>(*this, "chkShowCurDirTitleBar", "Show &current directory in the main window title bar");
    Panel& encodingRow = AddRow(*this);
    lblDefaultEncoding = &AddLeft<Label>(encodingRow, "lblDefaultEncoding", "&Default single-byte text encoding:");
    lblDefaultEncoding->SetLayout(VerticalAlignment::Center);
    cmbDefaultEncoding = &AddLeft<ComboBox>(encodingRow, "cmbDefaultEncoding");
    cmbDefaultEncoding->SetStyle(ComboStyle::DropDownList);
    cmbDefaultEncoding->SetWidth(150);
    lblDefaultEncoding->SetFocusControl(cmbDefaultEncoding);

    dividerThumbnails = &AddTop<Label>(*this, "dividerThumbnails", "Thumbnails");
    dividerThumbnails->GetBorderSpacing().top = 10;
    // The font is fetched as a copy, changed and set back; altering the copy alone would not make
    // the label bold.
    Font dividerFont = dividerThumbnails->GetFont();
    dividerFont.SetStyle(FontBold);
    dividerThumbnails->SetFont(dividerFont);
    chkThumbSave = &AddTop<CheckBox>(*this, "chkThumbSave", "&Save thumbnails in cache");
    Panel& thumbRow = AddRow(*this);
    lblThumbSize = &AddLeft<Label>(thumbRow, "lblThumbSize", "&Thumbnail size:");
    lblThumbSize->SetLayout(VerticalAlignment::Center);
    speThumbWidth = &AddThumbSize(thumbRow, "speThumbWidth");
    lblThumbSeparator = &AddLeft<Label>(thumbRow, "lblThumbSeparator", "X");
    lblThumbSeparator->SetLayout(VerticalAlignment::Center);
    speThumbHeight = &AddThumbSize(thumbRow, "speThumbHeight");
    lblThumbPixels = &AddLeft<Label>(thumbRow, "lblThumbPixels", "pixels");
    lblThumbPixels->SetLayout(VerticalAlignment::Center);
    lblThumbSize->SetFocusControl(speThumbWidth);
    Panel& compactRow = AddRow(*this);
    btnThumbCompactCache =
        &AddLeft<Button>(compactRow, "btnThumbCompactCache", "&Remove thumbnails for no longer existing files");
    btnThumbCompactCache->SetAutoSize(true);

    gbFileComments = &AddGroup(*this, "gbFileComments", "File comments (descript.ion)");
    Panel& descRow = AddRow(*gbFileComments);
    lblDescrDefaultEncoding = &AddLeft<Label>(descRow, "lblDescrDefaultEncoding", "Default encoding:");
    lblDescrDefaultEncoding->SetLayout(VerticalAlignment::Center);
    cmbDescDefaultEncoding = &AddLeft<ComboBox>(descRow, "cmbDescDefaultEncoding");
    cmbDescDefaultEncoding->SetStyle(ComboStyle::DropDownList);
    // The position is the stored number: 0 for OEM, 1 for ANSI, 2 for UTF8. Save writes the index
    // unchanged, so reordering the items would change what saved settings mean.
    cmbDescDefaultEncoding->SetItems({"OEM", "ANSI", "UTF8"});
    cmbDescDefaultEncoding->SetWidth(100);
    Panel& createRow = AddRow(*gbFileComments);
    chkDescCreateUnicode = &AddLeft<CheckBox>(createRow, "chkDescCreateUnicode", "Create new with the encoding:");
    chkDescCreateUnicode->SetAutoSize(true);
    cmbDescCreateEncoding = &AddLeft<ComboBox>(createRow, "cmbDescCreateEncoding");
    cmbDescCreateEncoding->SetStyle(ComboStyle::DropDownList);
    // Stored as position plus 3, giving 3 for UTF8BOM, 4 for UTF16LE and 5 for UTF16BE. Load and
    // Save each hold one half of this mapping and must change together with the items.
    cmbDescCreateEncoding->SetItems({"UTF8BOM", "UTF16LE", "UTF16BE"});
    cmbDescCreateEncoding->SetWidth(100);

    gbVNExportImport = &AddGroup(*this, "gbVNExportImport", "Regarding VN export/import:");
    // Adds a caption and an empty row beneath it. The label comes in as a reference to the member
    // pointer, which is filled here; the row goes back as a pointer so that one variable can serve
    // the three paths in turn.
    const auto pathRow = [this](Label*& label, const char* labelName, const char* caption)
    {
        label = &AddTop<Label>(*gbVNExportImport, labelName, caption);
        Panel& row = AddRow(*gbVNExportImport);
        row.GetBorderSpacing().top = 2;
        return &row;
    };
    const auto relativeButton = [](Panel& row, const char* name) { return &AddPathButton(row, name); };
    Panel* row = pathRow(lblVNExecutableFilename, "lblVNExecutableFilename", "VN executable:");
    btnRelativeVNExecutableFile = relativeButton(*row, "btnRelativeVNExecutableFile");
    fneVNExecutableFilename = &AddFileNameBox(*row, "fneVNExecutableFilename");
    row = pathRow(lblVNConfigFilename, "lblVNConfigFilename", "Configuration file:");
    // Made with the same helper as the path-menu buttons, then given its own caption, width and
    // hint.
    btnViewConfigFile = relativeButton(*row, "btnViewConfigFile");
    btnViewConfigFile->SetCaption("View");
    btnViewConfigFile->SetWidth(45);
    btnViewConfigFile->SetHint("View configuration file content");
    btnRelativeVNConfigFile = relativeButton(*row, "btnRelativeVNConfigFile");
    fneVNConfigFilename = &AddFileNameBox(*row, "fneVNConfigFilename");
    row = pathRow(lblOutputPathForToolbar, "lblOutputPathForToolbar", "Toolbar output path:");
    btnRelativeOutputPathForToolbar = relativeButton(*row, "btnRelativeOutputPathForToolbar");
    btnOutputPathForToolbar = relativeButton(*row, "btnOutputPathForToolbar");
    btnOutputPathForToolbar->SetCaption(">>");
    btnOutputPathForToolbar->SetHint({});
    // A plain edit, since this path is a folder and has its own browse button. It is therefore
    // named, aligned and sized by hand, where the two rows above use AddFileNameBox.
    edOutputPathForToolbar = &row->Add<Edit>();
    edOutputPathForToolbar->SetName("edOutputPathForToolbar");
    edOutputPathForToolbar->SetAlign(Align::Client);
    edOutputPathForToolbar->SetAutoSize(false);
    edOutputPathForToolbar->GetConstraints().minHeight = 23;
    lblVNExecutableFilename->SetFocusControl(fneVNExecutableFilename);
    lblVNConfigFilename->SetFocusControl(fneVNConfigFilename);
    lblOutputPathForToolbar->SetFocusControl(edOutputPathForToolbar);
    // One menu serves the three path boxes; ShowPathHelper aims it at the right one when it opens.
    pmPathHelper = &Make<PopupMenu>();
    pmPathHelper->SetName("pmPathHelper");

    chkDescCreateUnicode->onChange = [this](CheckBox&) { chkDescCreateUnicodeChange(); };
    btnThumbCompactCache->onClick = [](Control&)
    {
        // Without the hook the click has no effect. It is tested at click time, not when the page
        // is built.
        if (OptionsEnvironment().compactThumbnailCache)
            OptionsEnvironment().compactThumbnailCache();
    };
    btnViewConfigFile->onClick = [this](Control&) { btnViewConfigFileClick(); };
    btnOutputPathForToolbar->onClick = [this](Control&) { btnOutputPathForToolbarClick(); };
    btnRelativeVNExecutableFile->onClick = [this](Control&) { ShowPathHelper(*fneVNExecutableFilename, false); };
    btnRelativeVNConfigFile->onClick = [this](Control&) { ShowPathHelper(*fneVNConfigFilename, false); };
    // True asks for a folder, unlike the two file boxes above.
    btnRelativeOutputPathForToolbar->onClick = [this](Control&) { ShowPathHelper(*edOutputPathForToolbar, true); };
}

void TfrmOptionsMisc::Init()
{
    // The baseline Save compares with, to tell whether the splash setting needs writing.
    m_splashAtInit = config::gSplashForm;
    // The translated "none" takes index 0, and both Load and Save rely on it being there.
    std::vector<std::string> encodings{rsNoneEncoding.Str()};
    for (const std::string& encoding : foundation::ListTextEncodings())
        if (foundation::IsSingleByteEncoding(encoding))
            encodings.push_back(encoding);
    cmbDefaultEncoding->SetItems(std::move(encodings));
    // Filters are pairs of description and mask joined by bars: first the programs, then any file.
    fneVNExecutableFilename->filter = rsFilterExecutableFiles.Str() + "|*.exe|" + rsFilterAnyFiles.Str() + "|*";
    fneVNConfigFilename->filter = rsFilterIniConfigFiles.Str() + "|*.ini|" + rsFilterAnyFiles.Str() + "|*";
}

void TfrmOptionsMisc::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    chkShowSplashForm->SetChecked(config::gSplashForm);
    chkShowWarningMessages->SetChecked(settings.miscellaneousShowWarningMessages);
    chkGoToRoot->SetChecked(settings.goToRoot);
    chkShowCurDirTitleBar->SetChecked(settings.showCurDirTitleBar);
    const std::vector<std::string>& encodings = cmbDefaultEncoding->Items();
    // Both sides are normalized before comparing, so a different spelling of the same encoding
    // name can still match.
    const std::string wanted = foundation::NormalizeEncodingName(settings.miscellaneousDefaultTextEncoding);
    int encoding = 0;
    // Starts at 1 to skip the "none" entry, whose text depends on the language. A name that
    // matches nothing leaves the index at 0, so the page shows "none".
    for (size_t i = 1; i < encodings.size(); ++i)
        if (foundation::NormalizeEncodingName(encodings[i]) == wanted)
            encoding = static_cast<int>(i);
    cmbDefaultEncoding->SetItemIndex(encoding);

    chkThumbSave->SetChecked(settings.thumbnailsSave);
    // A size outside 16 to 512 is replaced by the default, not moved to the nearest limit: 8 and
    // 600 both become 128, while 16 and 512 are kept.
    const auto thumbSize = [](int32_t value) { return value < kThumbMin || value > kThumbMax ? kThumbDefault : value; };
    speThumbWidth->SetValue(thumbSize(settings.thumbnailsWidth));
    speThumbHeight->SetValue(thumbSize(settings.thumbnailsHeight));
    const int32_t descDefault = settings.descriptionDefaultEncoding;
    // Any value other than 0 or 1 shows as UTF8, so an unknown number still selects an item.
    cmbDescDefaultEncoding->SetItemIndex(descDefault == 0 || descDefault == 1 ? descDefault : 2);
    const int32_t descCreate = settings.descriptionCreateNewEncoding;
    // Undoes the offset of 3 used by Save: 4 selects item 1 and 5 selects item 2. The value 3 and
    // any unknown number select item 0, UTF8BOM.
    cmbDescCreateEncoding->SetItemIndex(descCreate == 4 ? 1 : descCreate == 5 ? 2 : 0);
    chkDescCreateUnicode->SetChecked(settings.descriptionCreateNewUnicode);
    // Brings the encoding box in line with the tick just loaded, whether or not a change event was
    // raised.
    chkDescCreateUnicodeChange();

    gbVNExportImport->Show();
    fneVNExecutableFilename->dialogTitle = rsMsgLocateVNExecutable.Str();
    fneVNConfigFilename->dialogTitle = rsMsgLocateVNConfigFile.Str();
    fneVNExecutableFilename->SetFileName(settings.qZSectionQZExecutableFilename);
    fneVNConfigFilename->SetFileName(settings.qZSectionQZConfigFilename);
    edOutputPathForToolbar->SetText(settings.qZSectionQZToolbarPath);
}

TOptionsSaveFlags TfrmOptionsMisc::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    settings.miscellaneousShowWarningMessages = chkShowWarningMessages->Checked();
    settings.goToRoot = chkGoToRoot->Checked();
    settings.showCurDirTitleBar = chkShowCurDirTitleBar->Checked();
    const int encoding = cmbDefaultEncoding->ItemIndex();
    // Index 0, or -1 for no selection, stores the fixed word "none" instead of the translated
    // caption, so the setting does not depend on the interface language.
    settings.miscellaneousDefaultTextEncoding =
        encoding > 0 ? foundation::NormalizeEncodingName(cmbDefaultEncoding->Items()[static_cast<size_t>(encoding)])
                     : std::string("none");
    settings.thumbnailsSave = chkThumbSave->Checked();
    settings.thumbnailsWidth = static_cast<int32_t>(speThumbWidth->Value());
    settings.thumbnailsHeight = static_cast<int32_t>(speThumbHeight->Value());
    // With nothing selected the index is -1; the stored value is then kept rather than
    // overwritten.
    if (cmbDescDefaultEncoding->ItemIndex() >= 0)
        settings.descriptionDefaultEncoding = cmbDescDefaultEncoding->ItemIndex();
    settings.descriptionCreateNewUnicode = chkDescCreateUnicode->Checked();
    // Checked before adding 3, since -1 would otherwise be stored as 2. Choosing UTF16LE, item 1,
    // stores 4.
    if (cmbDescCreateEncoding->ItemIndex() >= 0)
        settings.descriptionCreateNewEncoding = cmbDescCreateEncoding->ItemIndex() + 3;
    settings.qZSectionQZExecutableFilename = fneVNExecutableFilename->FileName();
    settings.qZSectionQZConfigFilename = fneVNConfigFilename->FileName();
    settings.qZSectionQZToolbarPath = edOutputPathForToolbar->Text();
    // The splash flag is outside the main settings and is saved through its own call, so that
    // write is made only after a real change.
    if (chkShowSplashForm->Checked() != m_splashAtInit)
    {
        config::gSplashForm = chkShowSplashForm->Checked();
        config::SaveEarlyConfig();
        // Moves the baseline forward, so another Save on the same open page does not write the
        // early configuration again.
        m_splashAtInit = config::gSplashForm;
    }
    return 0;
}

void TfrmOptionsMisc::chkDescCreateUnicodeChange()
{
    // The encoding choice matters only while its box is ticked; unticking disables it but keeps
    // the selection.
    cmbDescCreateEncoding->SetEnabled(chkDescCreateUnicode->Checked());
}

void TfrmOptionsMisc::btnOutputPathForToolbarClick()
{
    SelectDirectoryDialog dialog;
    dialog.title = rsSelectDir.Str();
    dialog.directory = edOutputPathForToolbar->Text();
    // Starts browsing at the path in the box, or at the active panel's folder when the box is
    // empty and the hook is set.
    if (dialog.directory.empty() && OptionsEnvironment().activePanelPath)
        dialog.directory = OptionsEnvironment().activePanelPath();
    // A cancelled dialog leaves the text as it was.
    if (dialog.Execute(this))
        edOutputPathForToolbar->SetText(dialog.directory);
}

void TfrmOptionsMisc::btnViewConfigFileClick()
{
    if (OptionsEnvironment().viewFile)
        OptionsEnvironment().viewFile(foundation::ExpandFullPath(fneVNConfigFilename->FileName()));
}

void TfrmOptionsMisc::ShowPathHelper(Control& edit, bool folder)
{
    ShowPathHelperMenu(*pmPathHelper, edit, folder, *this);
}

void ShowPathHelperMenu(PopupMenu& menu, Control& edit, bool folder, Control& owner)
{
    // The namespace must be spelled out: this function has the same name and parameters, and an
    // unqualified call would come back to itself.
    controls::ShowPathHelperMenu(menu, edit, folder, owner);
}

void ShowMiscOptionsPage()
{
    IOptionsHost* host = ShowOptionsByName(TfrmOptionsMisc::kClass.name);
    // Lets pending window messages run before the focus is set, so that the page can settle after
    // the window opens.
    Application::Instance().ProcessMessages();
    if (host == nullptr)
        return;
    // The page may be missing or unable to take the focus yet; in either case the options window
    // stays open and the focus is left where it is.
    if (TOptionsEditor* page = host->FindEditor(TfrmOptionsMisc::kClass); page && page->CanFocus())
        page->SetFocus();
}

} // namespace options
