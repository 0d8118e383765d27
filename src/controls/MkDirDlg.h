// The make-directory dialog: the name with the history of created names and the extended syntax, in
// which "<" starts a pattern whose bracketed parts become the current date and time.
#pragma once

#include "config/Histories.h"
#include "controls/OSForms.h"
#include "platform/framework/StdControls.h"

#include <string>

namespace controls
{

class TfrmMkDir : public TModalForm
{
public:
    explicit TfrmMkDir(config::THistoryList& history);

    void cbMkDirChange();
    void cbExtendedChange();
    void RefreshExample();

    framework::Label* lblMakeDir;
    framework::ComboBox* cbMkDir;
    framework::CheckBox* cbExtended;
    framework::Label* lblExample;
    framework::Panel* ButtonPanel;
    framework::Button* btnOK;
    framework::Button* btnCancel;

private:
    config::THistoryList& m_history;
};

// True for OK, with `name` the directory to create; the history gets the name as typed. ".." opens
// the field empty.
bool ShowMkDir(config::THistoryList& history, std::string& name);

} // namespace controls
