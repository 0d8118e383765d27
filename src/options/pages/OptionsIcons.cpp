/*
 * Builds the page of icon settings and carries its values between the controls and the main
 * settings. The constructor creates the controls and hooks up their handlers, Init fills the
 * lists, Load selects in them and Save reads them back. Load finds its entries by searching those
 * lists, so it needs Init to have run. The size lists deal in positions within two tables, so one
 * and the same table must fill a list, select in it and turn its selection back into a size. Save
 * compares the state before and after to tell whether the program must restart.
 */
#include "options/pages/OptionsIcons.h"

#include "config/ConfigPaths.h"
#include "fileviews/icons/PixMapManager.h"
#include "foundation/UserFolders.h"
#include "options/OptionsWindow.h"
#include "options/pages/PageLayout.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <algorithm>
#include <array>

namespace options
{

using namespace framework;
using namespace pages;

namespace
{

const foundation::ResourceString rsOptionsEditorIcons{"ulng.rsoptionseditoricons", "Icons"};

// The order here is the order of the items in the size lists: item 1 of cbIconsSize is 24 pixels.
// Filling, selecting, saving and the previews all go through these tables, so a size added here
// reaches them together.
constexpr std::array<int32_t, 4> kFileSizes = {16, 24, 32, 48};
constexpr std::array<int32_t, 3> kSmallSizes = {16, 24, 32};

// Keeps the order of `sizes`, so that an item's index is also its index in the table; 16 becomes
// "16x16".
std::vector<std::string> SizeItems(std::span<const int32_t> sizes)
{
    std::vector<std::string> items;
    for (const int32_t size : sizes)
        items.push_back(std::to_string(size) + "x" + std::to_string(size));
    return items;
}

// Gives -1 for a size the table lacks, which stands for "no selection": 24 in kSmallSizes gives 1,
// 48 gives -1.
int IndexOfSize(std::span<const int32_t> sizes, int32_t size)
{
    const auto found = std::find(sizes.begin(), sizes.end(), size);
    return found == sizes.end() ? -1 : static_cast<int>(found - sizes.begin());
}

// The way back from IndexOfSize. An index outside the table returns `unchanged`, so a stored size
// that the list doesn't offer survives a save: with index -1 and `unchanged` 20 the result is 20.
int32_t SizeOfItem(std::span<const int32_t> sizes, int index, int32_t unchanged)
{
    return index >= 0 && index < static_cast<int>(sizes.size()) ? sizes[static_cast<size_t>(index)] : unchanged;
}

// A null bitmap replaces the picture with an empty one, so that the preview of an earlier choice
// doesn't stay on display.
void ShowPreview(Image& image, std::unique_ptr<Bitmap> bitmap)
{
    image.SetBitmap(bitmap ? std::move(*bitmap) : Bitmap());
}

} // namespace

// Themes are not sorted: they come folder by folder, and within a folder as the file system lists
// them. The position in the result becomes the item index in cmbIconTheme.
std::vector<std::string> ListIconThemes(const std::vector<std::string>& baseDirs)
{
    std::vector<std::string> themes;
    for (const std::string& base : baseDirs)
    {
        WIN32_FIND_DATAW found{};
        HANDLE search = ::FindFirstFileW(Widen(base + "\\*").c_str(), &found);
        // A base folder that is missing or can't be read is passed over, and the next one is still
        // searched. There is no search handle to close in this case.
        if (search == INVALID_HANDLE_VALUE)
            continue;
        do
        {
            const std::string name = Narrow(found.cFileName);
            // Inside a do-while, `continue` goes on to the loop's condition, so the next entry is
            // still fetched.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || name == "." || name == "..")
                continue;
            // A folder counts as a theme only when "index.theme" exists in it and is itself a
            // file. A name already found under an earlier base folder isn't added again; the
            // comparison is case-sensitive.
            const DWORD index = ::GetFileAttributesW(Widen(base + "\\" + name + "\\index.theme").c_str());
            if (index != INVALID_FILE_ATTRIBUTES && (index & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                std::find(themes.begin(), themes.end(), name) == themes.end())
                themes.push_back(name);
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    return themes;
}

const TOptionsEditorClass TfrmOptionsIcons::kClass{
    "TfrmOptionsIcons",         &rsOptionsEditorIcons, {}, 16, false, "/configuration.html#ConfigIcons",
    &MakePage<TfrmOptionsIcons>};

TfrmOptionsIcons::TfrmOptionsIcons()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 4;
    gbShowIconsMode = &AddGroup(*this, "gbShowIconsMode", " Show icons to the left of the filename ");
    gbShowIconsMode->GetBorderSpacing().top = 0;
    rbIconsShowNone = &AddTop<RadioButton>(*gbShowIconsMode, "rbIconsShowNone", "&No icons");
    rbIconsShowStandard = &AddTop<RadioButton>(*gbShowIconsMode, "rbIconsShowStandard", "Only &standard icons");
    rbIconsShowAll = &AddTop<RadioButton>(*gbShowIconsMode, "rbIconsShowAll", "A&ll");
    rbIconsShowAllAndExe =
        &AddTop<RadioButton>(*gbShowIconsMode, "rbIconsShowAllAndExe", "All associated + &EXE/LNK (slow)");
    cbIconsShowOverlay =
        &AddTop<CheckBox>(*gbShowIconsMode, "cbIconsShowOverlay", "Show o&verlay icons, e.g. for links");
    chkShowHiddenDimmed = &AddTop<CheckBox>(*gbShowIconsMode, "chkShowHiddenDimmed", "&Dimmed hidden files (slower)");

    gbDisableSpecialIcons = &AddGroup(*this, "gbDisableSpecialIcons", "Disable special icons");
    cbIconsExclude = &AddTop<CheckBox>(*gbDisableSpecialIcons, "cbIconsExclude",
                                       "For the following &paths and their subdirectories:");
    edtIconsExcludeDirs = &AddTop<Edit>(*gbDisableSpecialIcons, "edtIconsExcludeDirs");

    gbShowIcons = &AddGroup(*this, "gbShowIcons", "Show icons");
    cbIconsOnButtons = &AddTop<CheckBox>(*gbShowIcons, "cbIconsOnButtons", "Show icons on buttons");
    Panel& menuRow = AddRow(*gbShowIcons);
    cbIconsInMenus = &AddLeft<CheckBox>(menuRow, "cbIconsInMenus", "Show icons for actions in &menus");
    cbIconsInMenus->SetAutoSize(true);
    cbIconsInMenusSize = &AddLeft<ComboBox>(menuRow, "cbIconsInMenusSize");
    cbIconsInMenusSize->SetStyle(ComboStyle::DropDownList);
    cbIconsInMenusSize->SetWidth(80);

    gbIconsSize = &AddGroup(*this, "gbIconsSize", " Icon size ");
    // Builds one row of label, list and preview. The members are passed as references to pointers
    // because the row assigns them; both rows share the same widths, which keeps their lists and
    // previews aligned.
    const auto sizeRow = [this](Label*& label, const char* labelName, const char* caption, ComboBox*& list,
                                const char* listName, Image*& image, const char* imageName)
    {
        Panel& row = AddRow(*gbIconsSize);
        label = &AddLeft<Label>(row, labelName, caption);
        label->SetAutoSize(false);
        label->SetWidth(80);
        label->SetLayout(VerticalAlignment::Center);
        list = &AddLeft<ComboBox>(row, listName);
        list->SetStyle(ComboStyle::DropDownList);
        list->SetWidth(80);
        label->SetFocusControl(list);
        image = &AddLeft<Image>(row, imageName);
        // The largest size offered is 48, so a centred icon has at least (52 - 48) / 2 = 2 pixels
        // free on each side.
        image->SetBounds(0, 0, 52, 52);
        image->SetCenter(true);
        image->GetBorderSpacing().left = 12;
    };
    sizeRow(lblFilePanel, "lblFilePanel", "File panel:", cbIconsSize, "cbIconsSize", imgIconExample, "imgIconExample");
    sizeRow(lblDiskPanel, "lblDiskPanel", "Disk panel:", cbDiskIconsSize, "cbDiskIconsSize", imgDiskIconExample,
            "imgDiskIconExample");

    gbIconTheme = &AddGroup(*this, "gbIconTheme", "Icon theme");
    cmbIconTheme = &AddTop<ComboBox>(*gbIconTheme, "cmbIconTheme");
    cmbIconTheme->SetStyle(ComboStyle::DropDownList);

    // The four buttons share one handler, which looks only at rbIconsShowNone, so it doesn't
    // matter which of them reports the change.
    for (RadioButton* button : {rbIconsShowNone, rbIconsShowStandard, rbIconsShowAll, rbIconsShowAllAndExe})
        button->onChange = [this](RadioButton&) { rbIconsShowNoneChange(); };
    cbIconsExclude->onChange = [this](CheckBox&) { cbIconsExcludeChange(); };
    cbIconsSize->onChange = [this](ComboBox&) { cbIconsSizeChange(); };
    cbIconsInMenusSize->onChange = [this](ComboBox&) { cbIconsSizeChange(); };
    cbDiskIconsSize->onChange = [this](ComboBox&) { cbDiskIconsSizeChange(); };
}

void TfrmOptionsIcons::Init()
{
    cbIconsSize->SetItems(SizeItems(kFileSizes));
    cbDiskIconsSize->SetItems(SizeItems(kSmallSizes));
    cbIconsInMenusSize->SetItems(SizeItems(kSmallSizes));
    // The user's own theme folder is left out only when a configuration chain says that the
    // configuration lives in the program's folder. Without a chain it is searched, and it comes
    // before the program's folder.
    const config::TConfigChain* chain = OptionsEnvironment().configuration;
    std::vector<std::string> baseDirs;
    if (!(chain && chain->useConfigInProgramDir))
        baseDirs.push_back(foundation::GetUserDataDir() + "\\pixmaps");
    // Nothing is put between the two parts, so ExePath has to end with a backslash.
    baseDirs.push_back(config::ExePath + "pixmaps");
    cmbIconTheme->SetItems(ListIconThemes(baseDirs));
}

void TfrmOptionsIcons::Load()
{
    const config::TMainSettings& settings = OptionsSettings();
    // The position in this array is the stored mode: 0 no icons, 1 standard, 2 all, 3 all with
    // EXE/LNK. StateOfControls lists the buttons in the same order, and the two must stay alike.
    RadioButton* modes[] = {rbIconsShowNone, rbIconsShowStandard, rbIconsShowAll, rbIconsShowAllAndExe};
    for (int i = 0; i < 4; ++i)
        modes[i]->SetChecked(i == settings.iconsShowModeNext);
    const std::vector<std::string>& themes = cmbIconTheme->Items();
    const auto theme = std::find(themes.begin(), themes.end(), settings.iconsTheme);
    // A theme that is no longer installed gives -1, which StateOfControls takes as "keep the
    // stored name".
    cmbIconTheme->SetItemIndex(theme == themes.end() ? -1 : static_cast<int>(theme - themes.begin()));
    cbIconsShowOverlay->SetChecked(settings.iconsShowOverlays);
    chkShowHiddenDimmed->SetChecked(settings.iconsShowHiddenDimmed);
    cbIconsExclude->SetChecked(settings.iconsExclude);
    edtIconsExcludeDirs->SetText(settings.iconsExcludeDirs);
    cbIconsInMenus->SetChecked(settings.iconsShowInMenusEnabled);
    cbIconsSize->SetItemIndex(IndexOfSize(kFileSizes, settings.iconsSizeNext));
    cbDiskIconsSize->SetItemIndex(IndexOfSize(kSmallSizes, settings.iconsDiskSize));
    cbIconsInMenusSize->SetItemIndex(IndexOfSize(kSmallSizes, settings.iconsShowInMenusSizeNext));
    // The setting runs against the box: 0 means that buttons show icons, so 0 checks it.
    // StateOfControls turns it round again, writing 0 for checked and 1 for unchecked.
    cbIconsOnButtons->SetChecked(settings.iconsShowButtonGlyphs == 0);
    // The handlers are called directly so that the enabled states and the previews match the
    // loaded values, whether or not setting a control raises its change event. They have to come
    // after the controls are filled, since they read them.
    cbIconsExcludeChange();
    rbIconsShowNoneChange();
    cbIconsSizeChange();
    cbDiskIconsSizeChange();
}

// Starts from the stored state and replaces what the controls can express, so a size or theme
// without a selected item keeps its stored value.
TIconsRestartState TfrmOptionsIcons::StateOfControls(const TIconsRestartState& stored) const
{
    TIconsRestartState state = stored;
    const RadioButton* modes[] = {rbIconsShowNone, rbIconsShowStandard, rbIconsShowAll, rbIconsShowAllAndExe};
    // The mode doesn't fall back on the stored value: with no button checked it is 0, no icons.
    state.showMode = 0;
    for (int i = 0; i < 4; ++i)
        if (modes[i]->Checked())
        {
            state.showMode = i;
            break;
        }
    state.fileSize = SizeOfItem(kFileSizes, cbIconsSize->ItemIndex(), stored.fileSize);
    state.menuSize = SizeOfItem(kSmallSizes, cbIconsInMenusSize->ItemIndex(), stored.menuSize);
    state.menuIcons = cbIconsInMenus->Checked();
    state.buttonGlyphs = cbIconsOnButtons->Checked() ? 0 : 1;
    // A stored theme that is gone stays as it is rather than becoming none.
    if (cmbIconTheme->ItemIndex() >= 0)
        state.theme = cmbIconTheme->Items()[static_cast<size_t>(cmbIconTheme->ItemIndex())];
    return state;
}

TOptionsSaveFlags TfrmOptionsIcons::Save()
{
    config::TMainSettings& settings = OptionsSettings();
    // The stored values are copied before anything is written. The copy is both the fallback for
    // StateOfControls and the side that the new state is compared with.
    TIconsRestartState before;
    before.showMode = settings.iconsShowModeNext;
    before.fileSize = settings.iconsSizeNext;
    before.menuSize = settings.iconsShowInMenusSizeNext;
    before.menuIcons = settings.iconsShowInMenusEnabled;
    before.buttonGlyphs = settings.iconsShowButtonGlyphs;
    before.theme = settings.iconsTheme;
    const TIconsRestartState after = StateOfControls(before);
    const bool restart = IconsSaveNeedsRestart(before, after, settings.iconsShowInMenusSize);

    settings.iconsShowModeNext = after.showMode;
    settings.iconsSizeNext = after.fileSize;
    settings.iconsShowInMenusSizeNext = after.menuSize;
    settings.iconsShowInMenusEnabled = after.menuIcons;
    settings.iconsShowButtonGlyphs = after.buttonGlyphs;
    settings.iconsTheme = after.theme;
    // The settings from here on are not part of the compared state, so a change to them alone
    // doesn't ask for a restart.
    settings.iconsDiskSize = SizeOfItem(kSmallSizes, cbDiskIconsSize->ItemIndex(), settings.iconsDiskSize);
    settings.iconsShowOverlays = cbIconsShowOverlay->Checked();
    settings.iconsShowHiddenDimmed = chkShowHiddenDimmed->Checked();
    settings.iconsExclude = cbIconsExclude->Checked();
    settings.iconsExcludeDirs = edtIconsExcludeDirs->Text();
    return restart ? TOptionsSaveFlags{osfNeedsRestart} : 0;
}

// Only the enabled state changes. The disabled controls keep their values, and Save still stores
// them, so switching icons off and on again loses no choice.
void TfrmOptionsIcons::rbIconsShowNoneChange()
{
    const bool icons = !rbIconsShowNone->Checked();
    for (Control* control :
         std::initializer_list<Control*>{cbIconsSize, cbIconsShowOverlay, chkShowHiddenDimmed, gbDisableSpecialIcons})
        control->SetEnabled(icons);
}

// The paths stay in the field while it is disabled and are saved with the rest.
void TfrmOptionsIcons::cbIconsExcludeChange()
{
    edtIconsExcludeDirs->SetEnabled(cbIconsExclude->Checked());
}

// With no size selected the preview stays as it is. Otherwise the index is looked up in
// kFileSizes, the table that filled the list: item 3 asks for a folder icon of 48 pixels.
void TfrmOptionsIcons::cbIconsSizeChange()
{
    const int index = cbIconsSize->ItemIndex();
    if (index < 0)
        return;
    // The manager may be null; the preview is then emptied.
    auto* icons = fileviews::icons::PixMapManager;
    ShowPreview(*imgIconExample, icons ? icons->GetFolderIcon(kFileSizes[static_cast<size_t>(index)]) : nullptr);
}

// Works like cbIconsSizeChange, but this list was filled from kSmallSizes, so item 2 means 32
// pixels and 48 can't occur.
void TfrmOptionsIcons::cbDiskIconsSizeChange()
{
    const int index = cbDiskIconsSize->ItemIndex();
    if (index < 0)
        return;
    auto* icons = fileviews::icons::PixMapManager;
    ShowPreview(*imgDiskIconExample,
                icons ? icons->GetDefaultDriveIcon(kSmallSizes[static_cast<size_t>(index)]) : nullptr);
}

} // namespace options
