// The calculate and verify dialog of the checksum operation. Calculating, it asks where the checksum
// file(s) go, whether one a file or one a folder, the line-break style and the algorithm; verifying,
// it takes one typed checksum and guesses its algorithm from the number of digits.
#pragma once

#include "controls/ButtonForm.h"
#include "digests/Hash.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/StringList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace controls
{

// Where the dialog keeps its check boxes and stored values: the section "TfrmCheckSumCalc" of
// session.ini unless a test puts a store of its own here (empty functions: the file).
using TCheckSumCalcValues = std::map<std::string, std::string>;
void SetCheckSumCalcStorage(std::function<TCheckSumCalcValues()> load,
                            std::function<void(const TCheckSumCalcValues&)> save);

class TfrmCheckSumCalc final : public TfrmButtonForm
{
public:
    explicit TfrmCheckSumCalc(bool calculateMode);
    ~TfrmCheckSumCalc() override;

    framework::Label* lblSaveTo;
    framework::Edit* edtSaveTo;
    framework::CheckBox* cbSeparateFile;
    framework::CheckBox* cbSeparateFolder;
    framework::CheckBox* cbOpenAfterJobIsComplete;
    framework::Label* lblFileFormat;
    framework::RadioButton* rbWindows;
    framework::RadioButton* rbUnix;
    framework::RadioGroup* rgHashAlgorithm;
    framework::CheckBox* cbHashAlgorithm;
    framework::ComboBox* cmbHashAlgorithm;

    void cbSeparateFileChange();
    void cbSeparateFolderChange();
    void rbFileFormatChange(framework::RadioButton& sender);
    void rgHashAlgorithmSelectionChanged();
    void cbHashAlgorithmChange();
    void cmbHashAlgorithmChange();
    void edtSaveToChange();

    void SelectHashAlgorithm(digests::THashAlgorithm algorithm);
    void LoadSettings();
    digests::THashAlgorithm HashAlgorithm() const noexcept { return m_algorithm; }
    bool CalculateMode() const noexcept { return m_calculateMode; }
    // The algorithms of the radio group's items and of the combo box's, by index.
    const std::vector<digests::THashAlgorithm>& RadioAlgorithms() const noexcept { return m_radioAlgorithms; }
    const std::vector<digests::THashAlgorithm>& ComboAlgorithms() const noexcept { return m_comboAlgorithms; }

    // Calculate mode: the base name the separate boxes come back to, and the stored values, which
    // only OK changes.
    std::string ProposedName;
    void StoreValues();

protected:
    void CreateHandle() override;

private:
    void UpdateSeparateOptions(framework::CheckBox& changed, framework::CheckBox& other);
    void ReplaceExtension();
    void RestoreStorage();
    void SaveStorage();

    bool m_calculateMode;
    digests::THashAlgorithm m_algorithm = digests::THashAlgorithm::HASH_BLAKE3;
    std::vector<digests::THashAlgorithm> m_radioAlgorithms;
    std::vector<digests::THashAlgorithm> m_comboAlgorithms;
    TCheckSumCalcValues m_values;
    bool m_storage = false;
    bool m_creatingHandle = false;
};

struct TCalcCheckSumChoice
{
    std::string fileName; // in: the proposed name without extension; out: the checksum file(s)
    bool separateFile = false;
    bool separateFolder = false;
    bool openAfter = false;
    digests::THashAlgorithm algorithm = digests::THashAlgorithm::HASH_BLAKE3;
    rtl::TextLineBreakStyle lineBreakStyle = rtl::TextLineBreakStyle::CRLF;
    int32_t queueIdentifier = 0;
};

// True when confirmed with OK.
bool ShowCalcCheckSum(TCalcCheckSumChoice& choice);
// True when confirmed with OK and the checksum has at least one hexadecimal digit.
bool ShowVerifyCheckSum(std::string& checksum, digests::THashAlgorithm& algorithm, int32_t& queueIdentifier);

} // namespace controls
