/*
 * Runs one window in two modes: choosing how checksum files are created, and entering a checksum
 * to verify. The constructor splits the algorithms between a radio group and a drop-down list, and
 * cbHashAlgorithm tells which of the two counts. In calculate mode the handlers keep m_algorithm
 * and the extension in edtSaveTo in step, and m_values carries the settings from the storage
 * through the window and back in the destructor. ShowCalcCheckSum and ShowVerifyCheckSum construct
 * the window, attach the remaining handlers once its first values are set, and fill the caller's
 * variables after mrOk.
 */
#include "controls/CheckSumCalcForm.h"

#include "config/ConfigPaths.h"
#include "filesources/Services.h"
#include "filesources/filesystem/ChecksumFiles.h"
#include "foundation/IniFileEx.h"
#include "foundation/PathUtils.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <mutex>

namespace controls
{

using namespace framework;
using digests::THashAlgorithm;

namespace
{

const filesources::TResourceString rschecksumverifytitle{"ulng.rschecksumverifytitle", "Verify checksum"};
const filesources::TResourceString rschecksumverifytext{"ulng.rschecksumverifytext",
                                                        "Enter checksum and select algorithm:"};

constexpr const char* kSection = "TfrmCheckSumCalc";
// Matched by index with the `boxes` arrays in RestoreStorage and SaveStorage; a new order in one
// place alone would swap the stored states.
constexpr const char* kBoxKeys[] = {"cbOpenAfterJobIsComplete.Checked", "cbSeparateFile.Checked",
                                    "cbSeparateFolder.Checked"};
constexpr const char* kHashType = "Hash_Type";
constexpr const char* kHashFileFormat = "Hash_FileFormat";

// Row by row as they show: the radio group fills its three columns from top to bottom.
constexpr THashAlgorithm kRadioOrder[] = {
    THashAlgorithm::HASH_SFV,      THashAlgorithm::HASH_SHA224, THashAlgorithm::HASH_SHA3_224,
    THashAlgorithm::HASH_BLAKE3,   THashAlgorithm::HASH_SHA256, THashAlgorithm::HASH_SHA3_256,
    THashAlgorithm::HASH_XXH3_128, THashAlgorithm::HASH_SHA384, THashAlgorithm::HASH_SHA3_384,
    THashAlgorithm::HASH_SHA1,     THashAlgorithm::HASH_SHA512, THashAlgorithm::HASH_SHA3_512,
};
// The twelve entries above read as rows of this length, so a different column count needs the
// table laid out anew.
constexpr int kRadioColumns = 3;

// Guards the two functions below. They are copied under the lock and called outside it, so they
// may call SetCheckSumCalcStorage themselves.
std::mutex s_storageLock;
std::function<TCheckSumCalcValues()> s_load;
std::function<void(const TCheckSumCalcValues&)> s_save;

std::string SessionFile()
{
    return config::ConfigDir + "session.ini";
}

TCheckSumCalcValues LoadFromSession()
{
    TCheckSumCalcValues values;
    try
    {
        foundation::TIniFileEx ini(SessionFile());
        rtl::TStringList lines;
        ini.ReadSectionValues(kSection, lines);
        // Keeps the keys this window does not know as well; they stay in m_values and are written
        // back with the rest.
        for (int i = 0; i < lines.Count(); ++i)
            values[lines.Names(i)] = lines.ValueFromIndex(i);
    }
    catch (const rtl::Exception&)
    {
        // A session file that cannot be read gives the defaults.
    }
    return values;
}

void SaveToSession(const TCheckSumCalcValues& values)
{
    try
    {
        foundation::TIniFileEx ini(SessionFile());
        for (const auto& [key, value] : values)
            ini.WriteString(kSection, key, value);
        ini.UpdateFile();
    }
    catch (const rtl::Exception&)
    {
        // The window's state is a convenience: it is not worth a message.
    }
}

std::string_view AlgorithmName(THashAlgorithm algorithm)
{
    // Indexed by the enumeration value, so the table of names has to follow the order of
    // THashAlgorithm.
    return digests::HashAlgorithmNames[static_cast<size_t>(algorithm)];
}

std::string_view Extension(THashAlgorithm algorithm)
{
    // The remainder keeps the index below kHashAlgorithmCount: a value equal to the count reads
    // entry 0.
    return digests::ChecksumFileExtensions[static_cast<size_t>(algorithm) % digests::kHashAlgorithmCount];
}

int IndexIn(const std::vector<THashAlgorithm>& list, THashAlgorithm algorithm)
{
    const auto found = std::find(list.begin(), list.end(), algorithm);
    // The -1 for "not found" is what the callers test for with a comparison against 0.
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

} // namespace

void SetCheckSumCalcStorage(std::function<TCheckSumCalcValues()> load,
                            std::function<void(const TCheckSumCalcValues&)> save)
{
    // Both functions change under one lock. An empty one brings the session file back for its
    // direction, so loading and saving can be replaced independently.
    std::lock_guard lock(s_storageLock);
    s_load = std::move(load);
    s_save = std::move(save);
}

TfrmCheckSumCalc::TfrmCheckSumCalc(bool calculateMode)
    : m_calculateMode(calculateMode)
{
    SetName("frmCheckSumCalc");
    SetCaption("Calculate checksum...");
    SetPosition(FormPosition::OwnerFormCenter);

    const auto top = [](Control& control, int space)
    {
        control.SetAlign(Align::Top);
        control.GetBorderSpacing().top = space;
    };
    // Added bottom first: controls aligned to the top stack in the order they were placed.
    Panel& algorithmRow = pnlContent->Add<Panel>();
    algorithmRow.SetName("pnlAlgorithm");
    algorithmRow.SetBevelOuter(Bevel::None);
    algorithmRow.SetShowCaption(false);
    algorithmRow.SetAutoSize(true);
    top(algorithmRow, 4);
    cbHashAlgorithm = &algorithmRow.Add<CheckBox>();
    cbHashAlgorithm->SetName("cbHashAlgorithm");
    cbHashAlgorithm->SetCaption("=>");
    cbHashAlgorithm->SetAlign(Align::Left);
    cmbHashAlgorithm = &algorithmRow.Add<ComboBox>();
    cmbHashAlgorithm->SetName("cmbHashAlgorithm");
    cmbHashAlgorithm->SetStyle(ComboStyle::DropDownList);
    cmbHashAlgorithm->SetAlign(Align::Left);
    cmbHashAlgorithm->SetWidth(160);
    cmbHashAlgorithm->GetBorderSpacing().left = 6;
    // Usable once cbHashAlgorithm is ticked; cbHashAlgorithmChange switches it.
    cmbHashAlgorithm->SetEnabled(false);

    rgHashAlgorithm = &pnlContent->Add<RadioGroup>();
    rgHashAlgorithm->SetName("rgHashAlgorithm");
    rgHashAlgorithm->SetCaption("Algorithm");
    rgHashAlgorithm->SetColumns(kRadioColumns);
    rgHashAlgorithm->SetAutoSize(true);
    top(*rgHashAlgorithm, 6);

    Panel& formatRow = pnlContent->Add<Panel>();
    formatRow.SetName("pnlFileFormat");
    formatRow.SetBevelOuter(Bevel::None);
    formatRow.SetShowCaption(false);
    formatRow.SetAutoSize(true);
    top(formatRow, 6);
    lblFileFormat = &formatRow.Add<Label>();
    lblFileFormat->SetName("lblFileFormat");
    lblFileFormat->SetCaption("File &format");
    lblFileFormat->SetAlign(Align::Left);
    lblFileFormat->SetLayout(VerticalAlignment::Center);
    rbWindows = &formatRow.Add<RadioButton>();
    rbWindows->SetName("rbWindows");
    rbWindows->SetCaption("Windows");
    // The tags 0 here and 1 for Unix are what rbFileFormatChange copies to the label, StoreValues
    // writes and LoadSettings compares with.
    rbWindows->SetTag(0);
    rbWindows->SetAlign(Align::Left);
    rbWindows->GetBorderSpacing().left = 12;
    rbUnix = &formatRow.Add<RadioButton>();
    rbUnix->SetName("rbUnix");
    rbUnix->SetCaption("Unix");
    rbUnix->SetTag(1);
    rbUnix->SetAlign(Align::Left);
    rbUnix->GetBorderSpacing().left = 12;

    cbOpenAfterJobIsComplete = &pnlContent->Add<CheckBox>();
    cbOpenAfterJobIsComplete->SetName("cbOpenAfterJobIsComplete");
    cbOpenAfterJobIsComplete->SetCaption("Open checksum file after job is completed");
    top(*cbOpenAfterJobIsComplete, 2);
    cbSeparateFolder = &pnlContent->Add<CheckBox>();
    cbSeparateFolder->SetName("cbSeparateFolder");
    cbSeparateFolder->SetCaption("Create separate checksum file for each &directory");
    top(*cbSeparateFolder, 2);
    cbSeparateFile = &pnlContent->Add<CheckBox>();
    cbSeparateFile->SetName("cbSeparateFile");
    cbSeparateFile->SetCaption("C&reate separate checksum file for each file");
    top(*cbSeparateFile, 6);
    edtSaveTo = &pnlContent->Add<Edit>();
    edtSaveTo->SetName("edtSaveTo");
    edtSaveTo->GetConstraints().minWidth = 440;
    top(*edtSaveTo, 2);
    lblSaveTo = &pnlContent->Add<Label>();
    lblSaveTo->SetName("lblSaveTo");
    lblSaveTo->SetCaption("&Save checksum file(s) to:");
    lblSaveTo->SetFocusControl(edtSaveTo);
    top(*lblSaveTo, 0);
    // Top-aligned controls stack by their position: put them in reading order.
    int y = 0;
    for (Control* control : {static_cast<Control*>(lblSaveTo), static_cast<Control*>(edtSaveTo),
                             static_cast<Control*>(cbSeparateFile), static_cast<Control*>(cbSeparateFolder),
                             static_cast<Control*>(cbOpenAfterJobIsComplete), static_cast<Control*>(&formatRow),
                             static_cast<Control*>(rgHashAlgorithm), static_cast<Control*>(&algorithmRow)})
    {
        control->SetTop(y);
        // The step has no meaning as a distance; the positions just have to rise in this order.
        y += 40;
    }

    std::vector<std::string> radioItems;
    // Column by column, so that the rows read as the order above.
    for (int column = 0; column < kRadioColumns; ++column)
        for (size_t i = static_cast<size_t>(column); i < std::size(kRadioOrder); i += kRadioColumns)
        {
            // Filled in step with radioItems, so that an item index of the group is also the index
            // into this list. Column 0 takes entries 0, 3, 6 and 9 of kRadioOrder, which makes
            // HASH_BLAKE3 item 1.
            m_radioAlgorithms.push_back(kRadioOrder[i]);
            radioItems.emplace_back(AlgorithmName(kRadioOrder[i]));
        }
    rgHashAlgorithm->SetItems(radioItems);
    std::vector<std::string> comboItems;
    for (size_t i = 0; i < digests::kHashAlgorithmCount; ++i)
    {
        const auto algorithm = static_cast<THashAlgorithm>(i);
        // Needs the radio list to be complete: whatever is not in it goes to the drop-down, so an
        // algorithm missing from kRadioOrder still gets offered there.
        if (IndexIn(m_radioAlgorithms, algorithm) >= 0)
            continue;
        // HAVAL is offered for verifying only.
        if (m_calculateMode && algorithm == THashAlgorithm::HASH_HAVAL)
            continue;
        // Kept parallel to comboItems. A skipped algorithm shifts the later indexes, so a list
        // index must be translated through this list and never cast to THashAlgorithm.
        m_comboAlgorithms.push_back(algorithm);
        comboItems.emplace_back(AlgorithmName(algorithm));
    }
    cmbHashAlgorithm->SetItems(comboItems);

    cbSeparateFile->onChange = [this](CheckBox&) { cbSeparateFileChange(); };
    cbSeparateFolder->onChange = [this](CheckBox&) { cbSeparateFolderChange(); };
    cbOpenAfterJobIsComplete->onChange = [this](CheckBox&) { cbSeparateFileChange(); };
    rbWindows->onChange = [this](RadioButton& sender) { rbFileFormatChange(sender); };
    rbUnix->onChange = [this](RadioButton& sender) { rbFileFormatChange(sender); };
    rgHashAlgorithm->onSelectionChanged = [this](RadioGroup&) { rgHashAlgorithmSelectionChanged(); };
    cbHashAlgorithm->onChange = [this](CheckBox&) { cbHashAlgorithmChange(); };

    if (m_calculateMode)
    {
        // Tells the destructor to save. Verify mode leaves it unset, so its hidden boxes do not
        // overwrite the stored states.
        m_storage = true;
        RestoreStorage();
    }
    else
    {
        // Verify mode starts on the first entry of both lists and does not consult the storage.
        rgHashAlgorithm->SetItemIndex(0);
        cmbHashAlgorithm->SetItemIndex(0);
    }
}

void TfrmCheckSumCalc::CreateHandle()
{
    // The boxes' windows take their states as they are made, which reports them as changes: the
    // texts they would set are set already.
    m_creatingHandle = true;
    TfrmButtonForm::CreateHandle();
    m_creatingHandle = false;
    // After the window's texts were translated as those of the calculate mode.
    if (!m_calculateMode)
    {
        SetCaption(filesources::LoadResString(rschecksumverifytitle));
        lblSaveTo->SetCaption(filesources::LoadResString(rschecksumverifytext));
    }
}

TfrmCheckSumCalc::~TfrmCheckSumCalc()
{
    // Runs after Cancel too, so the states of the three boxes are kept either way. The algorithm
    // and file format in m_values change just through StoreValues, which ShowCalcCheckSum calls
    // after OK.
    if (m_storage)
        SaveStorage();
}

void TfrmCheckSumCalc::RestoreStorage()
{
    std::function<TCheckSumCalcValues()> load;
    {
        std::lock_guard lock(s_storageLock);
        load = s_load;
    }
    m_values = load ? load() : LoadFromSession();
    CheckBox* boxes[] = {cbOpenAfterJobIsComplete, cbSeparateFile, cbSeparateFolder};
    for (size_t i = 0; i < std::size(boxes); ++i)
    {
        const auto found = m_values.find(kBoxKeys[i]);
        // A missing key leaves the box as the constructor made it; a value other than "1" clears
        // it.
        if (found != m_values.end())
            boxes[i]->SetChecked(found->second == "1");
    }
}

void TfrmCheckSumCalc::SaveStorage()
{
    const CheckBox* boxes[] = {cbOpenAfterJobIsComplete, cbSeparateFile, cbSeparateFolder};
    // Writes over the box keys alone, so the algorithm and format that were loaded survive a
    // cancelled dialog.
    for (size_t i = 0; i < std::size(boxes); ++i)
        m_values[kBoxKeys[i]] = boxes[i]->Checked() ? "1" : "0";
    std::function<void(const TCheckSumCalcValues&)> save;
    {
        std::lock_guard lock(s_storageLock);
        save = s_save;
    }
    if (save)
        save(m_values);
    else
        SaveToSession(m_values);
}

void TfrmCheckSumCalc::StoreValues()
{
    // Stored by name, not by number, so the setting does not depend on the order of the
    // enumeration.
    m_values[kHashType] = std::string(AlgorithmName(m_algorithm));
    // The label's tag holds the format of the radio button ticked last: 0 for Windows, 1 for Unix.
    m_values[kHashFileFormat] = std::to_string(lblFileFormat->Tag());
}

void TfrmCheckSumCalc::LoadSettings()
{
    // -1 stands for "nothing usable stored". Text that is no number, and numbers other than 0 and
    // 1, end at the Windows choice as well.
    int32_t format = -1;
    if (const auto found = m_values.find(kHashFileFormat); found != m_values.end())
        if (!rtl::TryStrToInt(found->second, format))
            format = -1;
    if (format == 1)
        rbUnix->SetChecked(true);
    else if (format == 0)
        rbWindows->SetChecked(true);
    else
        // The system's own line break: CR LF on Windows.
        rbWindows->SetChecked(true);
    // Stays the choice when no name is stored or the stored one matches no entry exactly.
    THashAlgorithm algorithm = THashAlgorithm::HASH_BLAKE3;
    if (const auto found = m_values.find(kHashType); found != m_values.end())
        for (size_t i = 0; i < digests::kHashAlgorithmCount; ++i)
            if (digests::HashAlgorithmNames[i] == found->second)
            {
                algorithm = static_cast<THashAlgorithm>(i);
                break;
            }
    SelectHashAlgorithm(algorithm);
}

void TfrmCheckSumCalc::SelectHashAlgorithm(THashAlgorithm algorithm)
{
    // An algorithm found in neither list falls back to HASH_BLAKE3 in the radio group. That
    // happens to HASH_HAVAL in calculate mode, where the drop-down leaves it out.
    const int inRadio = IndexIn(m_radioAlgorithms, algorithm);
    const int inCombo = IndexIn(m_comboAlgorithms, algorithm);
    if (inRadio >= 0)
        rgHashAlgorithm->SetItemIndex(inRadio);
    else if (inCombo >= 0)
        cmbHashAlgorithm->SetItemIndex(inCombo);
    else
        rgHashAlgorithm->SetItemIndex(IndexIn(m_radioAlgorithms, THashAlgorithm::HASH_BLAKE3));
    // Comes after the list index is set, because ticking the box leads through
    // cbHashAlgorithmChange to cmbHashAlgorithmChange, which reads that index.
    cbHashAlgorithm->SetChecked(inRadio < 0 && inCombo >= 0);
}

void TfrmCheckSumCalc::ReplaceExtension()
{
    const std::string text = edtSaveTo->Text();
    edtSaveTo->SetText(foundation::RemoveFileExt(text) + "." + std::string(Extension(m_algorithm)));
}

void TfrmCheckSumCalc::rgHashAlgorithmSelectionChanged()
{
    const int index = rgHashAlgorithm->ItemIndex();
    // A negative index arrives when cbHashAlgorithmChange clears the group. It must not reach the
    // cast below, which would turn it into a huge index.
    if (index < 0 || m_creatingHandle)
        return;
    // Remembers the last radio choice, which cbHashAlgorithmChange brings back when its box is
    // unticked.
    rgHashAlgorithm->SetTag(index);
    m_algorithm = m_radioAlgorithms[static_cast<size_t>(index)];
    if (m_calculateMode)
        ReplaceExtension();
    // The change this reports disables the drop-down and finds a radio item selected, so it sets
    // nothing back and the two handlers do not chase each other.
    cbHashAlgorithm->SetChecked(false);
}

void TfrmCheckSumCalc::cbHashAlgorithmChange()
{
    if (m_creatingHandle)
        return;
    const bool ticked = cbHashAlgorithm->Checked();
    cmbHashAlgorithm->SetEnabled(ticked);
    if (ticked)
    {
        // An algorithm from the drop-down counts now, so no radio item may look selected. The tag
        // keeps the old one.
        rgHashAlgorithm->SetItemIndex(-1);
        if (m_calculateMode)
            cmbHashAlgorithmChange();
    }
    else if (rgHashAlgorithm->ItemIndex() < 0)
        rgHashAlgorithm->SetItemIndex(static_cast<int>(rgHashAlgorithm->Tag()));
}

void TfrmCheckSumCalc::cmbHashAlgorithmChange()
{
    const int index = cmbHashAlgorithm->ItemIndex();
    // In verify mode the edit field holds the checksum itself, so no extension may be put on it;
    // the algorithm is read from the controls after OK instead.
    if (!m_calculateMode || index < 0)
        return;
    m_algorithm = m_comboAlgorithms[static_cast<size_t>(index)];
    ReplaceExtension();
}

void TfrmCheckSumCalc::cbSeparateFileChange()
{
    UpdateSeparateOptions(*cbSeparateFile, *cbSeparateFolder);
}

void TfrmCheckSumCalc::cbSeparateFolderChange()
{
    UpdateSeparateOptions(*cbSeparateFolder, *cbSeparateFile);
}

void TfrmCheckSumCalc::UpdateSeparateOptions(CheckBox& changed, CheckBox& other)
{
    if (m_creatingHandle)
        return;
    const std::string extension(Extension(m_algorithm));
    // Ticking replaces the name by "*": "C:\a\list" plus an extension becomes "C:\a\*" plus the
    // extension. Unticking returns to ProposedName, so a name typed meanwhile is lost while its
    // folder stays.
    if (changed.Checked())
    {
        // Has to come before the text is set: unticking the other box can run this method for that
        // box, which writes the single file's name.
        other.SetChecked(false);
        edtSaveTo->SetText(foundation::ExtractDirPart(edtSaveTo->Text()) + "*." + extension);
    }
    else
        edtSaveTo->SetText(foundation::ExtractDirPart(edtSaveTo->Text()) + foundation::ExtractNamePart(ProposedName) +
                           "." + extension);
    // Opening the result makes sense for one single file. The box may stay ticked while disabled,
    // which is why ShowCalcCheckSum asks for both states.
    cbOpenAfterJobIsComplete->SetEnabled(!cbSeparateFile->Checked() && !cbSeparateFolder->Checked());
}

void TfrmCheckSumCalc::rbFileFormatChange(RadioButton& sender)
{
    // Both buttons report when the choice moves from one to the other. Ignoring the unticked one
    // makes the order of the two reports irrelevant.
    if (sender.Checked())
        lblFileFormat->SetTag(sender.Tag());
}

void TfrmCheckSumCalc::edtSaveToChange()
{
    if (m_calculateMode)
        return;
    THashAlgorithm guessed;
    // The number of hex digits is the only hint used. A length that yields no guess leaves the
    // selection as it was, so half-typed input does not reset it.
    if (filesources::GuessHashAlgorithmByLength(digests::ExtractHexDigits(edtSaveTo->Text()).size(), guessed))
    {
        SelectHashAlgorithm(guessed);
        // Set here as well, because cmbHashAlgorithmChange does nothing in verify mode and an
        // algorithm from the drop-down would not reach m_algorithm.
        m_algorithm = guessed;
    }
}

bool ShowCalcCheckSum(TCalcCheckSumChoice& choice)
{
    TfrmCheckSumCalc form(true);
    // UpdateSeparateOptions needs it to rebuild the single file's name, so it is set before the
    // user can reach the boxes.
    form.ProposedName = choice.fileName;
    form.cmbHashAlgorithm->SetItemIndex(0);
    // The final dot gives ReplaceExtension an empty extension to replace. Without it a name such
    // as "v1.2" would lose its ".2".
    form.edtSaveTo->SetText(choice.fileName + ".");
    // Attached after the first item was preset, so that presetting does not count as choosing an
    // algorithm.
    form.cmbHashAlgorithm->onChange = [&form](ComboBox&) { form.cmbHashAlgorithmChange(); };
    // Comes last before showing: selecting the stored algorithm rewrites the extension of the text
    // set above and may need the handler just attached.
    form.LoadSettings();
    // On Cancel `choice` stays untouched.
    if (form.ShowModal() != mrOk)
        return false;
    choice.fileName = form.edtSaveTo->Text();
    choice.separateFile = form.cbSeparateFile->Checked();
    choice.separateFolder = form.cbSeparateFolder->Checked();
    choice.lineBreakStyle = form.rbWindows->Checked() ? rtl::TextLineBreakStyle::CRLF : rtl::TextLineBreakStyle::LF;
    // Must happen while the form lives, since its destructor is what writes m_values to the
    // storage.
    form.StoreValues();
    choice.openAfter = form.cbOpenAfterJobIsComplete->Checked() && form.cbOpenAfterJobIsComplete->Enabled();
    choice.algorithm = form.HashAlgorithm();
    choice.queueIdentifier = TfrmButtonForm::GetQueueIdentifier();
    return true;
}

bool ShowVerifyCheckSum(std::string& checksum, THashAlgorithm& algorithm, int32_t& queueIdentifier)
{
    TfrmCheckSumCalc form(false);
    for (Control* control :
         {static_cast<Control*>(form.rbWindows), static_cast<Control*>(form.rbUnix),
          static_cast<Control*>(form.lblFileFormat), static_cast<Control*>(form.cbSeparateFile),
          static_cast<Control*>(form.cbSeparateFolder), static_cast<Control*>(form.cbOpenAfterJobIsComplete)})
        control->SetVisible(false);
    // The label's parent is the row that held the file format; hiding it as well keeps an empty
    // row from taking up space.
    form.lblFileFormat->Parent()->SetVisible(false);
    form.edtSaveTo->SetText({});
    // Attached after the text was emptied, so the guessing starts with what the user enters.
    form.edtSaveTo->onChange = [&form](Edit&) { form.edtSaveToChange(); };
    if (form.ShowModal() != mrOk)
        return false;
    checksum = digests::ExtractHexDigits(form.edtSaveTo->Text());
    // Reads the controls and not m_algorithm, which does not follow the drop-down in verify mode.
    if (form.cbHashAlgorithm->Checked())
    {
        const int index = form.cmbHashAlgorithm->ItemIndex();
        // With nothing selected the index is -1, and max makes that the first entry.
        algorithm = form.ComboAlgorithms()[static_cast<size_t>(std::max(index, 0))];
    }
    else
    {
        const int index = form.rgHashAlgorithm->ItemIndex();
        algorithm = form.RadioAlgorithms()[static_cast<size_t>(std::max(index, 0))];
    }
    queueIdentifier = TfrmButtonForm::GetQueueIdentifier();
    // OK without a hex digit in the field gives false like Cancel, but by then the three output
    // variables have been written, so a caller must go by the result.
    return !checksum.empty();
}

} // namespace controls
