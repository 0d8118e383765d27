// The viewer's find dialog: the text with its history, and the choices of a text search (case,
// hexadecimal bytes, a regular expression, backwards) with the rules that tie them together.
#pragma once

#include "config/Histories.h"
#include "controls/OSForms.h"
#include "platform/framework/StdControls.h"

#include <cstdint>

namespace viewer
{

// The flags a search text carries in the history.
constexpr int64_t kSearchFlagCaseSensitive = 1;
constexpr int64_t kSearchFlagRegExpr = 2;
constexpr int64_t kSearchFlagHexadecimal = 4;

class TfrmFindView : public controls::TModalForm
{
public:
    TfrmFindView();

    void SetHistory(const config::THistoryList& history);
    config::THistoryList History() const;
    // The history's flags of the current choices.
    int64_t Flags() const;

    void FormShow();
    void btnFindClick();
    void chkHexChange();
    void chkBackwardsChange();
    void chkRegExChange();
    void cbDataToFindKeyDown(std::uint16_t& key);

    framework::ComboBox* cbDataToFind = nullptr;
    framework::CheckBox* cbCaseSens = nullptr;
    framework::CheckBox* chkHex = nullptr;
    framework::CheckBox* cbRegExp = nullptr;
    framework::CheckBox* cbBackwards = nullptr;
    framework::Button* btnFind = nullptr;
    framework::Button* btnClose = nullptr;

private:
    bool m_caseSensitiveBeforeHex = false;
};

} // namespace viewer
