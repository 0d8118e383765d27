/*
 * Asks how the chosen files are to be packed and queues the operations that do it. ShowPackDlg
 * opens the form, whose handlers keep the archive type, the file name's ending and the option
 * boxes in step with each other. On OK the choices are copied into a TPackJob, which asks for a
 * password or volume size where needed and creates one operation, or one per file, without the
 * form. The plug-in and archiver lists, settings, histories and hooks come from one shared set of
 * services, with the program's configured lists and operations manager as the fallback.
 */
#include "controls/PackDlg.h"

#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "config/Histories.h"
#include "controls/ArchiveDlgRules.h"
#include "controls/ShowMsg.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/OperationsManager.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/WcxModuleList.h"
#include "filesources/plugins/WcxApi.h"
#include "foundation/PathUtils.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace controls
{

using namespace framework;
using filesources::IFileSourceRef;
using filesources::TFiles;

namespace
{

const foundation::ResourceString rsMsgPasswordEnter{"ulng.rsmsgpasswordenter", "Please enter the password:"};
const foundation::ResourceString rsMsgPasswordVerify{"ulng.rsmsgpasswordverify",
                                                     "Please re-enter the password for verification:"};
const foundation::ResourceString rsMsgPasswordDiff{"ulng.rsmsgpassworddiff", "Passwords are different!"};
const foundation::ResourceString rsMsgVolumeSizeEnter{"ulng.rsmsgvolumesizeenter", "Please enter the volume size:"};
const foundation::ResourceString rsMsgArchiverCustomParams{"ulng.rsmsgarchivercustomparams",
                                                           "Additional parameters for archiver command-line:"};

// The first nine types offered become radio buttons; the rest go to the drop-down list.
constexpr int kRadioTypes = 9;
constexpr int kEditMinWidth = 480;

std::mutex s_servicesLock;
TArchiveDialogServices s_services;
bool s_servicesSet = false;

filesources::TWCXModuleList& Packers()
{
    const TArchiveDialogServices& services = ArchiveDialogServices();
    return services.packers ? *services.packers : filesources::ConfiguredPackerPlugins();
}

filesources::TMultiArcList& Archivers()
{
    const TArchiveDialogServices& services = ArchiveDialogServices();
    return services.archivers ? *services.archivers : filesources::ConfiguredArchivers;
}

// Catches the exception so that one bad entry does not keep the other packers from being offered.
int32_t FlagsOf(const filesources::TWCXModuleList& list, int32_t index)
{
    try
    {
        return list.GetFlags(index);
    }
    catch (const rtl::Exception&)
    {
        // An entry whose flags are no number can do nothing.
        return 0;
    }
}

// The first enabled packer plug-in entry of that extension; -1 for none.
int32_t FindPackerForType(std::string_view type)
{
    filesources::TWCXModuleList& list = Packers();
    // The order of the list decides between two entries for the same extension. The type is given
    // without a dot.
    for (int32_t i = 0; i < list.Count(); ++i)
        if (list.GetEnabled(i) && rtl::EqualsIgnoringAsciiCase(list.GetExt(i), type))
            return i;
    return -1;
}

// The parts between commas, with empty ones dropped: "7z,,zip" gives "7z" and "zip". Blanks are
// not trimmed.
std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= text.size())
    {
        // Without a further comma the word runs to the end of the text; start then becomes size +
        // 1, which ends the loop.
        const size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start)
            words.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return words;
}

// A relative name is taken from the base folder: "..\x.zip" against "C:\work" is joined to
// "C:\work\..\x.zip" before its dot segments are resolved.
std::string AbsoluteAgainst(const std::string& base, const std::string& name)
{
    if (foundation::ClassifyPath(name) == foundation::PathKind::Absolute)
        return name;
    return foundation::ResolveDotSegments(filesources::WithTrailingBackslash(base) + name);
}

// Without installed histories the answer is an empty list, and the dialogs just have nothing to
// propose.
std::vector<std::string> HistoryOf(config::HistoryKind kind)
{
    std::vector<std::string> texts;
    if (const config::THistories* histories = ArchiveDialogServices().histories)
        for (const config::THistoryItem& item : (*histories)[kind])
            texts.push_back(item.text);
    return texts;
}

// Replaces the stored list as a whole, so the caller must pass the older entries along with the
// new one.
void StoreHistory(config::HistoryKind kind, const std::vector<std::string>& texts)
{
    config::THistories* histories = ArchiveDialogServices().histories;
    if (!histories)
        return;
    config::THistoryList& list = (*histories)[kind];
    list.clear();
    for (const std::string& text : texts)
        list.push_back({text, 0});
}

} // namespace

// The new set replaces the old one completely: a hook left unset goes back to its default and does
// not keep the earlier one.
void SetArchiveDialogServices(TArchiveDialogServices services)
{
    std::lock_guard lock(s_servicesLock);
    s_services = std::move(services);
    s_servicesSet = true;
}

const TArchiveDialogServices& ArchiveDialogServices()
{
    return s_services;
}

// Hooks alone are not enough: the services count as installed only when they also bring the
// settings.
bool ArchiveDialogServicesInstalled()
{
    return s_servicesSet && s_services.settings != nullptr;
}

// Takes the operation over; the caller must finish setting it up first.
void QueueArchiveOperation(std::unique_ptr<filesources::TFileSourceOperation> operation, int32_t queue)
{
    if (s_services.addOperation)
        s_services.addOperation(std::move(operation), queue);
    else
        filesources::OperationsManager().AddOperationToQueue(std::move(operation), queue, false, true);
}

void ShowArchiveDialogError(const std::string& text)
{
    if (s_services.showError)
        s_services.showError(text);
    else
        MsgError(text);
}

int32_t NewArchiveQueueIdentifier()
{
    return s_services.newQueueIdentifier ? s_services.newQueueIdentifier()
                                         : filesources::OperationsManager().GetNewQueueIdentifier();
}

void StackAtTop(Control& control, int space)
{
    control.SetAlign(Align::Top);
    control.GetBorderSpacing().top = space;
}

CheckBox* AddStackedCheckBox(Panel& panel, const char* name, const char* caption)
{
    CheckBox& check = panel.Add<CheckBox>();
    check.SetName(name);
    check.SetCaption(caption);
    StackAtTop(check, 2);
    return &check;
}

// The archivers match file names, not types, so the type is turned into a bare ending: "zip" is
// looked up as ".zip". The first enabled match wins, and null means none. The caller must not free
// the item.
filesources::TMultiArcItem* FindArchiverForType(std::string_view type)
{
    filesources::TMultiArcList& list = Archivers();
    const std::string name = "." + std::string(type);
    for (int i = 0; i < list.GetCount(); ++i)
    {
        filesources::TMultiArcItem* item = list.GetItem(i);
        if (item->Enabled && item->MatchesFileName(name))
            return item;
    }
    return nullptr;
}

// --- TfrmPackDlg ---------------------------------------------------------------------------------

TfrmPackDlg::TfrmPackDlg(const IFileSourceRef& sourceFileSource, const IFileSourceRef& targetFileSource,
                         const TFiles& files, const std::string& targetFolder, const std::string& pathInArchive)
    : TfrmButtonForm(sourceFileSource)
    , m_targetFileSource(targetFileSource)
    , m_pathInArchive(pathInArchive)
{
    SetName("frmPackDlg");
    SetCaption("Pack files");
    SetPosition(FormPosition::OwnerFormCenter);

    const auto top = &StackAtTop;
    const auto box = [this](const char* name, const char* caption)
    { return AddStackedCheckBox(*pnlContent, name, caption); };
    // Top-aligned controls stack by their position: the order is set once all exist.
    cbCreateSeparateArchives = box("cbCreateSeparateArchives", "C&reate separate archives, one per selected file/dir");
    cbPutInTarFirst = box("cbPutInTarFirst", "P&ut in the TAR archive first");
    cbEncrypt = box("cbEncrypt", "Encr&ypt");
    cbCreateSFX = box("cbCreateSFX", "Create self e&xtracting archive");
    cbMoveToArchive = box("cbMoveToArchive", "Mo&ve to archive");
    cbMultivolume = box("cbMultivolume", "&Multiple disk archive");
    cbStoreDir = box("cbStoreDir", "Also &pack path names (only recursed)");

    Panel& otherRow = pnlContent->Add<Panel>();
    otherRow.SetName("pnlOtherPackers");
    otherRow.SetBevelOuter(Bevel::None);
    otherRow.SetShowCaption(false);
    otherRow.SetAutoSize(true);
    top(otherRow, 4);
    cbOtherPlugins = &otherRow.Add<CheckBox>();
    cbOtherPlugins->SetName("cbOtherPlugins");
    cbOtherPlugins->SetCaption("=>");
    cbOtherPlugins->SetAlign(Align::Left);
    cbPackerList = &otherRow.Add<ComboBox>();
    cbPackerList->SetName("cbPackerList");
    cbPackerList->SetStyle(ComboStyle::DropDownList);
    cbPackerList->SetAlign(Align::Left);
    cbPackerList->SetWidth(140);
    cbPackerList->GetBorderSpacing().left = 6;
    // The list can be used only while the box beside it is ticked; FormShow and the two change
    // handlers keep this so.
    cbPackerList->SetEnabled(false);
    btnConfig = &otherRow.Add<Button>();
    btnConfig->SetName("btnConfig");
    btnConfig->SetCaption("Con&figure");
    btnConfig->SetAlign(Align::Right);
    btnConfig->SetAutoSize(true);

    rgPacker = &pnlContent->Add<RadioGroup>();
    rgPacker->SetName("rgPacker");
    rgPacker->SetCaption("Packer");
    rgPacker->SetColumns(3);
    rgPacker->SetAutoSize(true);
    top(*rgPacker, 6);

    edtPackCmd = &pnlContent->Add<TDirectoryEdit>();
    edtPackCmd->SetName("edtPackCmd");
    edtPackCmd->GetConstraints().minWidth = kEditMinWidth;
    top(*edtPackCmd, 2);
    lblPrompt = &pnlContent->Add<Label>();
    lblPrompt->SetName("lblPrompt");
    lblPrompt->SetCaption("Pack file(s) to the file:");
    lblPrompt->SetFocusControl(edtPackCmd);
    top(*lblPrompt, 0);
    // The tops 0, 40, 80 and so on only fix the order, from the prompt down to the separate
    // archives box. A new control must be put in this list as well, or its place is left to
    // chance.
    int y = 0;
    for (Control* control : std::initializer_list<Control*>{lblPrompt, edtPackCmd, rgPacker, &otherRow, cbStoreDir,
                                                            cbMultivolume, cbMoveToArchive, cbCreateSFX, cbEncrypt,
                                                            cbPutInTarFirst, cbCreateSeparateArchives})
    {
        control->SetTop(y);
        y += 40;
    }

    // The handlers are attached after the controls have their first values, so building the form
    // runs none of them.
    rgPacker->onSelectionChanged = [this](RadioGroup&) { arbChange(); };
    cbOtherPlugins->onChange = [this](CheckBox&) { cbOtherPluginsChange(); };
    cbPackerList->onSelect = [this](ComboBox&) { cbOtherPluginsChange(); };
    cbPutInTarFirst->onChange = [this](CheckBox&) { cbPutInTarFirstChange(); };
    cbCreateSFX->onChange = [this](CheckBox&) { cbCreateSFXClick(); };
    cbCreateSeparateArchives->onChange = [this](CheckBox&) { cbCreateSeparateArchivesChange(); };
    btnConfig->onClick = [this](Control&) { btnConfigClick(); };
    edtPackCmd->onAcceptDirectory = [this](TDirectoryEdit&, std::string& directory)
    { return edtPackCmdAcceptDirectory(directory); };

    m_fileCount = files.GetCount();
    // The name in the edit must end with m_extension from the start, because ChangeExtension looks
    // for exactly that ending when it replaces it.
    m_extension = "." + m_type;
    m_archiveName = ProposeArchiveName(files);
    m_hasFolder = HasFolder(files);
    // The folder is joined as it is and so must end with a separator.
    edtPackCmd->SetText(targetFolder + m_archiveName + "." + m_type);
}

TfrmPackDlg::~TfrmPackDlg() = default;

// Fills the type controls and selects the type to start with. It has to run before the user sees
// the form: until then no type is offered and the option boxes do not yet fit one.
void TfrmPackDlg::FormShow()
{
    const config::TMainSettings* settings = ArchiveDialogServices().settings;
    const std::string lastUsed = settings ? settings->lastUsedPacker : std::string("zip");
    std::vector<std::string> radioItems, listItems;
    int radioSelected = -1, listSelected = -1;
    // Adds a type to the radio buttons while there is room, otherwise to the list, and notes where
    // the last used one landed. With eleven types, nine become buttons and two go to the list.
    const auto offer = [&](const std::string& type)
    {
        const bool chosen = rtl::EqualsIgnoringAsciiCase(type, lastUsed);
        if (m_typeCount < kRadioTypes)
        {
            if (chosen)
                radioSelected = m_typeCount;
            radioItems.push_back(type);
            ++m_typeCount;
        }
        else
        {
            if (chosen)
                listSelected = static_cast<int>(listItems.size());
            listItems.push_back(type);
        }
    };
    filesources::TWCXModuleList& packers = Packers();
    // Plug-ins come first and so get the buttons before the archivers. Those that cannot create a
    // new archive are left out.
    for (int32_t i = 0; i < packers.Count(); ++i)
        if (packers.GetEnabled(i) && (FlagsOf(packers, i) & filesources::wcx::kCapsNew))
            offer(packers.GetExt(i));
    filesources::TMultiArcList& archivers = Archivers();
    for (int i = 0; i < archivers.GetCount(); ++i)
    {
        const filesources::TMultiArcItem& item = *archivers.GetItem(i);
        // An archiver without an add command cannot pack. One entry may serve several extensions,
        // and each becomes a type of its own.
        if (item.Enabled && !item.Add.empty())
            for (const std::string& word : SplitWords(item.Extension()))
                offer(word);
    }

    // While this is set, arbChange and cbOtherPluginsChange return at once. Without it, filling
    // one control would clear the other, and a type would be selected before both are ready.
    m_inTypeChange = true;
    rgPacker->SetItems(radioItems);
    cbPackerList->SetItems(listItems);
    if (listSelected >= 0)
    {
        cbPackerList->SetItemIndex(listSelected);
        cbOtherPlugins->SetChecked(true);
    }
    else if (radioSelected >= 0)
        rgPacker->SetItemIndex(radioSelected);
    // The last used type may no longer be offered, for example when its packer was disabled; the
    // first button then stands in.
    if (!radioItems.empty() && rgPacker->ItemIndex() < 0 && !cbOtherPlugins->Checked())
        rgPacker->SetItemIndex(0);
    const bool hasList = !listItems.empty();
    cbOtherPlugins->SetVisible(hasList);
    cbPackerList->SetVisible(hasList);
    cbPackerList->SetEnabled(hasList && cbOtherPlugins->Checked());
    // An entry is chosen even while the list is disabled, so that ticking the box has a type to
    // select at once.
    if (hasList && cbPackerList->ItemIndex() < 0)
        cbPackerList->SetItemIndex(0);
    m_inTypeChange = false;

    // Selected once, after the guard is lifted, from whichever control holds the choice. With no
    // types at all, the type set at construction stays.
    if (cbOtherPlugins->Checked() && cbPackerList->ItemIndex() >= 0)
        SelectType(cbPackerList->Items()[static_cast<size_t>(cbPackerList->ItemIndex())]);
    else if (rgPacker->ItemIndex() >= 0)
        SelectType(radioItems[static_cast<size_t>(rgPacker->ItemIndex())]);
}

void TfrmPackDlg::arbChange()
{
    const int index = rgPacker->ItemIndex();
    // The index is -1 when cbOtherPluginsChange clears the group because the list has taken over.
    if (m_inTypeChange || index < 0)
        return;
    // Unticking the box would otherwise call cbOtherPluginsChange while the group's new type is
    // still being taken over.
    m_inTypeChange = true;
    cbOtherPlugins->SetChecked(false);
    cbPackerList->SetEnabled(false);
    m_inTypeChange = false;
    SelectType(rgPacker->Items()[static_cast<size_t>(index)]);
}

// Serves both the box and a new choice in the list. Ticked, the list's entry becomes the type and
// the radio group is cleared; unticked, the choice goes back to the group.
void TfrmPackDlg::cbOtherPluginsChange()
{
    if (m_inTypeChange)
        return;
    if (cbOtherPlugins->Checked())
    {
        cbPackerList->SetEnabled(true);
        m_inTypeChange = true;
        rgPacker->SetItemIndex(-1);
        m_inTypeChange = false;
        const int index = cbPackerList->ItemIndex();
        if (index >= 0)
            SelectType(cbPackerList->Items()[static_cast<size_t>(index)]);
        return;
    }
    cbPackerList->SetEnabled(false);
    // No guard here: the change of index calls arbChange, and that selects the type.
    if (rgPacker->ItemIndex() < 0 && !rgPacker->Items().empty())
        rgPacker->SetItemIndex(0);
}

// The order matters: UpdateControls settles the tar box, which ChangeExtension then reads to build
// the ending. The extra parameters were typed for the previous type's archiver and must not reach
// the next one.
void TfrmPackDlg::SelectType(const std::string& type)
{
    m_type = type;
    UpdateControls(true);
    ChangeExtension(type);
    m_customParams.clear();
}

// Passes the form's state to the free function of the same name and shows its answer. oneFileOnly
// says that the format holds a single file.
void TfrmPackDlg::ApplyTarRule(bool oneFileOnly)
{
    const TTarRuleStates states = controls::ApplyTarRule(oneFileOnly, m_hasFolder, m_fileCount, m_type);
    cbPutInTarFirst->SetChecked(states.putInTarChecked);
    // Changing this box runs its own handler, which writes the name anew with the current
    // m_extension. The ending therefore still matches when ChangeExtension runs afterwards.
    cbPutInTarFirst->SetEnabled(states.putInTarEnabled);
    if (states.touchesSeparate)
        cbCreateSeparateArchives->SetChecked(states.separateChecked);
}

// Sets the option boxes to what the current type can do. Reset is for a new type and clears the
// self-extracting box; cbCreateSFXClick passes false, because the box's state then decides which
// command is examined.
void TfrmPackDlg::UpdateControls(bool reset)
{
    // The tar box is set here as the type wants it: its own handler would change the extension twice.
    cbPutInTarFirst->onChange = nullptr;
    // The earlier value is kept and put back at the end: called from cbCreateSFXClick, this must
    // not lift the guard that the handler still needs.
    const bool wasInSfx = m_inSfxClick;
    m_inSfxClick = true;
    if (reset)
        cbCreateSFX->SetChecked(false);
    // A plug-in goes before an archiver for the same type. When neither is found, the boxes stay
    // as they are, apart from the reset.
    const int32_t packer = FindPackerForType(m_type);
    if (packer >= 0)
    {
        const int32_t flags = FlagsOf(Packers(), packer);
        btnConfig->SetEnabled((flags & filesources::wcx::kCapsOptions) != 0);
        cbEncrypt->SetEnabled((flags & filesources::wcx::kCapsEncrypt) != 0);
        // A disabled box must not stay ticked: Choices reads the ticks without asking whether the
        // box is enabled.
        if (!cbEncrypt->Enabled())
            cbEncrypt->SetChecked(false);
        ApplyTarRule((flags & filesources::wcx::kCapsMultiple) == 0);
        m_pluginPacker = true;
        cbStoreDir->SetEnabled(true);
        cbMultivolume->SetChecked(false);
        cbMultivolume->SetEnabled(false);
        // A packer plug-in writes its own format whatever the name says: an ".exe" would not run.
        cbCreateSFX->SetChecked(false);
        cbCreateSFX->SetEnabled(false);
    }
    else if (const filesources::TMultiArcItem* archiver = FindArchiverForType(m_type))
    {
        cbCreateSeparateArchives->SetChecked(false);
        cbCreateSFX->SetEnabled(!archiver->AddSelfExtract.empty());
        if (!cbCreateSFX->Enabled())
            cbCreateSFX->SetChecked(false);
        // The boxes follow the command that will run, so ticking the self-extracting box can
        // change which options are offered. A command with "%V" but no "%W" allows volumes and
        // clears the encrypt box.
        const std::string& command =
            cbCreateSFX->Enabled() && cbCreateSFX->Checked() ? archiver->AddSelfExtract : archiver->Add;
        btnConfig->SetEnabled(command.find("%S") != std::string::npos);
        cbMultivolume->SetEnabled(command.find("%V") != std::string::npos);
        if (!cbMultivolume->Enabled())
            cbMultivolume->SetChecked(false);
        cbEncrypt->SetEnabled(command.find("%W") != std::string::npos);
        if (!cbEncrypt->Enabled())
            cbEncrypt->SetChecked(false);
        ApplyTarRule((archiver->Flags & 1) != 0);
        m_pluginPacker = false;
        // Ticked and locked: with an archiver the path names are part of the packing flags,
        // whatever was chosen for a plug-in before.
        cbStoreDir->SetChecked(true);
        cbStoreDir->SetEnabled(false);
    }
    m_inSfxClick = wasInSfx;
    cbPutInTarFirst->onChange = [this](CheckBox&) { cbPutInTarFirstChange(); };
}

// Swaps the ending in the edit and remembers the new one. Both must change together, or the next
// call would look for an ending that the name no longer has. Callers pass a type such as "zip" as
// well as an ending such as ".exe".
void TfrmPackDlg::ChangeExtension(const std::string& text)
{
    const std::string next = PackExtensionFor(text, cbPutInTarFirst->Checked());
    edtPackCmd->SetText(ReplaceNameEnding(edtPackCmd->Text(), m_extension, next));
    m_extension = next;
}

// Ticked, the current ending is passed on and PackExtensionFor sees the tick. Unticked, the first
// four characters are cut off: ".tar.gz" becomes ".gz".
void TfrmPackDlg::cbPutInTarFirstChange()
{
    if (cbPutInTarFirst->Checked())
        ChangeExtension(m_extension);
    else if (m_extension.size() >= 4 && rtl::EqualsIgnoringAsciiCase(m_extension.substr(0, 4), ".tar"))
        ChangeExtension(m_extension.substr(4));
}

void TfrmPackDlg::cbCreateSFXClick()
{
    if (m_inSfxClick)
        return;
    // UpdateControls changes this same box; the guard keeps that from coming back here.
    m_inSfxClick = true;
    const bool checked = cbCreateSFX->Checked();
    // The ending is ".exe" while m_type stays the archiver's type, which is why the job gets both.
    // Unticking returns to the type's own ending.
    ChangeExtension(checked ? std::string(".exe") : "." + m_type);
    UpdateControls(false);
    cbCreateSFX->SetChecked(checked);
    m_inSfxClick = false;
}

// With "C:\out\files.zip" a tick shows "C:\out\*.*.zip", and removing it brings back the name
// proposed at the start, not one typed since. The folder is kept either way.
void TfrmPackDlg::cbCreateSeparateArchivesChange()
{
    const std::string folder = foundation::ExtractDirPart(edtPackCmd->Text());
    edtPackCmd->SetText(folder + (cbCreateSeparateArchives->Checked() ? std::string("*.*") : m_archiveName) +
                        m_extension);
}

// The picker returns only a folder, so the archive name already in the edit is added to it again.
bool TfrmPackDlg::edtPackCmdAcceptDirectory(std::string& directory)
{
    directory = filesources::WithTrailingBackslash(directory) + foundation::ExtractNamePart(edtPackCmd->Text());
    return true;
}

void TfrmPackDlg::btnConfigClick()
{
    filesources::TWCXModuleList& packers = Packers();
    // The plug-in is looked up by the ending in the edit, the archiver further down by the
    // selected type.
    const std::string extension = foundation::ExtractExtWithoutDot(edtPackCmd->Text());
    for (int32_t i = 0; i < packers.Count(); ++i)
    {
        if (!packers.GetEnabled(i) || !rtl::EqualsIgnoringAsciiCase(packers.GetExt(i), extension))
            continue;
        if (filesources::TWcxModule* module = packers.LoadModule(packers.GetFileName(i)))
            module->ShowConfiguration(Handle());
        // The first enabled plug-in for the ending settles the matter, even when its module did
        // not load; the archivers are not tried then.
        return;
    }
    filesources::TMultiArcItem* archiver = FindArchiverForType(m_type);
    if (!archiver)
        return;
    std::string value = m_customParams;
    // Cancelling keeps the parameters entered before. The archiver's own history goes into the
    // dialog, and so the archiver list is written to its file afterwards.
    if (!ShowInputComboBox(Caption(), std::string(rsMsgArchiverCustomParams.Text()), archiver->AskHistory, value))
        return;
    m_customParams = value;
    const std::string& fileName = ArchiveDialogServices().multiArcFileName;
    try
    {
        Archivers().SaveToFile(fileName.empty() ? config::ConfigDir + "multiarc.ini" : fileName);
    }
    catch (const rtl::Exception& error)
    {
        // A failed save is only reported; the parameters still apply to this packing.
        MsgError(error.Message());
    }
}

// Copies everything the job needs, since the form and its controls are destroyed before packing
// starts.
TPackChoices TfrmPackDlg::Choices() const
{
    TPackChoices choices;
    choices.targetFileSource = m_targetFileSource;
    choices.archiveName = edtPackCmd->Text();
    choices.extension = m_extension;
    choices.archiveType = m_type;
    choices.pathInArchive = m_pathInArchive;
    choices.separateArchives = cbCreateSeparateArchives->Checked();
    choices.pluginPacker = m_pluginPacker;
    choices.moveToArchive = cbMoveToArchive->Checked();
    choices.storeDir = cbStoreDir->Checked();
    choices.encrypt = cbEncrypt->Checked();
    choices.multivolume = cbMultivolume->Checked();
    choices.tarFirst = cbPutInTarFirst->Checked();
    choices.customParams = m_customParams;
    choices.queueIdentifier = GetQueueIdentifier();
    return choices;
}

// --- TPackJob ------------------------------------------------------------------------------------

TPackJob::TPackJob(TPackChoices choices)
    : m_choices(std::move(choices))
{
    // The three questions are hooks with the real dialogs as defaults, and a caller can replace
    // them before Pack runs.
    askPassword = [](const std::string& prompt, std::string& value)
    { return ShowInputQuery("Pack files", prompt, true, value); };
    askVolumeSize = [](std::string& value)
    {
        std::vector<std::string> history = HistoryOf(config::HistoryKind::VolumeSize);
        // The history is stored only when a size was accepted; cancelling leaves it untouched and
        // stops the packing.
        if (!ShowInputComboBox("Pack files", std::string(rsMsgVolumeSizeEnter.Text()), history, value))
            return false;
        StoreHistory(config::HistoryKind::VolumeSize, history);
        return true;
    };
    showMessage = [](const std::string& text) { MsgError(text); };
}

// Asks for the password twice until both entries agree; two empty entries agree as well. False
// means that the user cancelled one of the questions, and nothing may be packed.
bool TPackJob::AskArchiverAnswers(std::string& password, std::string& volumeSize)
{
    if (m_choices.encrypt)
        for (;;)
        {
            std::string first, second;
            if (!askPassword(std::string(rsMsgPasswordEnter.Text()), first) ||
                !askPassword(std::string(rsMsgPasswordVerify.Text()), second))
                return false;
            if (first == second)
            {
                password = first;
                break;
            }
            showMessage(std::string(rsMsgPasswordDiff.Text()));
        }
    if (m_choices.multivolume && !askVolumeSize(volumeSize))
        return false;
    return true;
}

// Turns the choices into options and creates the operations. Files may be other than those the
// dialog was opened with, as a preparation step can pass its own source and list.
void TPackJob::Pack(const IFileSourceRef& sourceFileSource, const TFiles& files)
{
    filesources::TArchivePackOptions options;
    // The questions are for archivers only. Cancelling returns before anything is queued and
    // before the last used packer is stored.
    if (!m_choices.pluginPacker && !AskArchiverAnswers(options.password, options.volumeSize))
        return;
    // One bit for each choice: path names with encryption give 2 + 4 = 6, moving with path names 1
    // + 2 = 3.
    options.packingFlags =
        (m_choices.moveToArchive ? 1 : 0) | (m_choices.storeDir ? 2 : 0) | (m_choices.encrypt ? 4 : 0);
    options.tarBefore = m_choices.tarFirst;
    options.customParams = m_choices.customParams;
    // A name typed without a folder lands beside the files being packed.
    const std::string archiveFileName = AbsoluteAgainst(files.GetPath(), m_choices.archiveName);
    if (m_choices.separateArchives)
    {
        int32_t queue = m_choices.queueIdentifier;
        // Several archives from the free queue would all run at once; one new queue makes them in turn.
        if (files.GetCount() >= 2 && queue == filesources::FreeOperationsQueueId)
            queue = NewArchiveQueueIdentifier();
        // Only the folder of the typed name is used here; the "*.*" shown in the edit never
        // becomes a file name.
        const std::string folder = foundation::ExtractDirPart(archiveFileName);
        for (const filesources::TFile* entry : files)
        {
            // Each archive gets a list of its own with a copy of the entry, because the original
            // stays with the caller's list. "notes.txt" packed as zip into "C:\out\" becomes
            // "C:\out\notes.txt.zip".
            TFiles one(files.GetPath());
            one.Add(entry->Clone());
            CreateOperation(sourceFileSource, one, folder + entry->GetName() + m_choices.extension, queue, options);
        }
    }
    else
        CreateOperation(sourceFileSource, files, archiveFileName, m_choices.queueIdentifier, options);
    if (config::TMainSettings* settings = ArchiveDialogServices().settings)
        settings->lastUsedPacker = m_choices.archiveType;
}

// Opens the target archive as a file source and queues a copy into it. Without a target, an
// archive source or an operation it returns quietly and queues nothing; with separate archives the
// remaining files still get their turn.
void TPackJob::CreateOperation(const IFileSourceRef& sourceFileSource, const TFiles& files,
                               const std::string& archiveFileName, int32_t queue,
                               const filesources::TArchivePackOptions& options)
{
    const IFileSourceRef& target = m_choices.targetFileSource;
    if (!target)
        return;
    std::unique_ptr<filesources::TFile> archiveFile =
        target->CreateFileObject(foundation::ExtractDirPart(archiveFileName));
    archiveFile->SetName(foundation::ExtractNamePart(archiveFileName));
    // The type is passed beside the name because the two can differ: a self-extracting archive is
    // named ".exe" but is still made by the archiver of its type.
    const filesources::IArchiveFileSourceRef archive =
        filesources::GetArchiveFileSource(target, *archiveFile, m_choices.archiveType, false, true);
    if (!archive)
        return;
    std::unique_ptr<filesources::TFileSourceOperation> operation =
        archive->CreateCopyInOperation(sourceFileSource, files, m_choices.pathInArchive);
    if (!operation)
        return;
    // The options must be applied before queuing, which gives the operation away.
    filesources::ApplyArchivePackOptions(*operation, options);
    QueueArchiveOperation(std::move(operation), queue);
}

void ShowPackDlg(const IFileSourceRef& sourceFileSource, const IFileSourceRef& targetFileSource, const TFiles& files,
                 const std::string& targetFolder, const std::string& pathInArchive, const TPackPreparation& prepare)
{
    // Declared outside the block so that the choices outlive the form, which is gone before any
    // preparation or password question starts.
    std::shared_ptr<TPackJob> job;
    {
        TfrmPackDlg form(sourceFileSource, targetFileSource, files, targetFolder, pathInArchive);
        form.FormShow();
        form.SetActiveControl(form.edtPackCmd);
        if (form.ShowModal() != mrOk)
            return;
        job = std::make_shared<TPackJob>(form.Choices());
    }
    // The callback shares ownership of the job, so it still works if the preparation keeps it and
    // calls it after this function has returned.
    const auto pack = [job](const IFileSourceRef& source, const TFiles& localFiles) { job->Pack(source, localFiles); };
    if (prepare)
        prepare(sourceFileSource, files, pack);
    else
        pack(sourceFileSource, files);
}

} // namespace controls
