// The one search and replace dialog of the editor, the differ and the viewer's code panel, and the
// three ways it is used: asking for a search and running it, running a stored one again, and asking
// for two texts and a set of choices only (the option pages' replace in their own items).
#pragma once

#include "config/Histories.h"
#include "controls/OSForms.h"
#include "editor/search/SearchReplaceRules.h"
#include "platform/framework/StdControls.h"

#include <string>

namespace framework
{
class TSynEdit;
}

namespace foundation
{
class TIniPropStorageEx;
}

namespace editor::search
{

// True from start-up until a search dialog is confirmed with a search text.
extern bool FirstTextSearch;

class TfrmEditSearchReplace : public controls::TModalForm
{
public:
    explicit TfrmEditSearchReplace(TSearchDialogMode mode);

    void FormCreate();
    void FormShow();
    void btnOKClick();
    // The replacement text into its history when the dialog closes with OK.
    void FormCloseQuery(bool& canClose);
    void lblReplaceWithChange();

    // The controls' states in and out.
    void SetState(const TSearchDialogState& state);
    TSearchDialogState State() const;
    void SetHistories(const config::THistoryList& search, const config::THistoryList& replace);
    config::THistoryList SearchHistory() const;
    config::THistoryList ReplaceHistory() const;

    framework::Label* lblSearchFor;
    framework::CheckBox* lblReplaceWith;
    framework::ComboBox* cbSearchText;
    framework::GroupBox* gbSearchOptions;
    framework::CheckBox* cbSearchCaseSensitive;
    framework::CheckBox* cbSearchWholeWords;
    framework::CheckBox* cbSearchSelectedOnly;
    framework::CheckBox* cbSearchFromCursor;
    framework::CheckBox* cbSearchRegExp;
    framework::CheckBox* cbMultiLine;
    framework::RadioGroup* rgSearchDirection;
    framework::ComboBox* cbReplaceText;
    framework::Panel* ButtonPanel;
    framework::Button* btnOK;
    framework::Button* btnCancel;

private:
    foundation::TIniPropStorageEx* m_storage = nullptr;
};

// Shows the dialog for `editor`; on OK stores the options, the histories, and with a search text runs
// the search (or the replace) once. `histories` holds the search and replace histories.
void ShowSearchReplaceDialog(framework::Form* owner, framework::TSynEdit& editor, TSearchDialogMode mode,
                             TEditSearchOptions& options, config::THistories& histories, bool findWordAtCursor);
// One search or replace with stored options; a miss collapses the selection and says so, an error
// (a bad regular expression) shows its message and changes nothing.
void DoSearchReplaceText(framework::TSynEdit& editor, bool replace, bool backwards, const TEditSearchOptions& options);
// Asks for two texts and the choices that `bitsIn` enables; true on OK when the search text is not
// empty and differs from the replacement.
bool GetSearchReplaceStrings(framework::Form* owner, std::uint32_t bitsIn, std::string& searchText,
                             std::string& replaceText, std::uint32_t& bitsOut, config::THistoryList& searchHistory,
                             config::THistoryList& replaceHistory);

} // namespace editor::search
