// The make-directory dialog: the name with the history of created names and the extended syntax, in
// which "<" starts a pattern whose bracketed parts become the current date and time.
#pragma once

#include "config/Histories.h"
#include "controls/OSForms.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/StdControls.h"

#include <string>

namespace foundation
{
class TIniPropStorageEx;
}

namespace controls
{

class TfrmMkDir : public TModalForm
{
public:
    explicit TfrmMkDir(config::THistoryList& history);

    // Sets up the storage of the auto-completion state in the window-position file and restores it.
    void FormCreate();
    void cbMkDirChange();
    void cbExtendedChange();
    void btnAutoCompleteClick();
    void RefreshExample();
    bool AutoComplete() const noexcept { return m_autoComplete; }
    // Writes the window properties; false when the file can't be written.
    bool SaveProperties();

    framework::Label* lblMakeDir;
    framework::ComboBox* cbMkDir;
    framework::SpeedButton* btnAutoComplete;
    framework::CheckBox* cbExtended;
    framework::Label* lblExample;
    framework::Panel* ButtonPanel;
    framework::Button* btnOK;
    framework::Button* btnCancel;

private:
    // Completes a typed beginning from the history, the completed part selected so typing replaces it.
    void CompleteFromHistory();

    config::THistoryList& m_history;
    foundation::TIniPropStorageEx* m_storage = nullptr;
    bool m_autoComplete = false;
    bool m_completing = false;
    std::string m_typed;
};

// True for OK, with `name` the directory to create; the history gets the name as typed. ".." opens
// the field empty.
bool ShowMkDir(config::THistoryList& history, std::string& name);

} // namespace controls
