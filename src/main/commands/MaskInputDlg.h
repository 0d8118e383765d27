// The mask dialog: a file mask with its history, optional case and accent options and attribute
// filter, or a saved search template chosen instead (">" and its name).
#pragma once

#include "controls/OSForms.h"
#include "platform/framework/StdControls.h"

#include <functional>
#include <string>
#include <vector>

namespace foundation
{
class TIniPropStorageEx;
}

namespace commands
{

// What the dialog takes from the search tools and the settings; unset members give no templates,
// a hidden attribute row, and buttons that do nothing.
struct TMaskInputServices
{
    // The saved search templates' names in their stored order.
    std::function<std::vector<std::string>()> templateNames;
    // The "MarkShowWantedAttribute" setting.
    std::function<bool()> showWantedAttribute;
    // The template-definition window for `name` (empty: a new one); true with the name it saved.
    std::function<bool(std::string& name)> defineTemplate;
    // The attribute editor; true with the pattern it made.
    std::function<bool(std::string& pattern)> editAttributes;
};
void SetMaskInputServices(TMaskInputServices services);
const TMaskInputServices& MaskInputServices();

class TfrmMaskInputDlg : public controls::TModalForm
{
public:
    TfrmMaskInputDlg();

    // Attaches the window-position store and lists the templates.
    void FormCreate();
    void lbxSearchTemplateClick();
    void lbxSearchTemplateDblClick();
    void btnDefineTemplateClick();
    void btnAddAttributeClick();
    void btnAttrsHelpClick();
    bool SaveProperties();

    framework::Label* lblPrompt;
    framework::ComboBox* cmbMask;
    framework::CheckBox* chkCaseSensitive;
    framework::CheckBox* chkIgnoreAccentsAndLigatures;
    framework::Panel* pnlAttributes;
    framework::Label* lblAttributes;
    framework::Edit* edtAttrib;
    framework::Button* btnAddAttribute;
    framework::Button* btnAttrsHelp;
    framework::Label* lblSearchTemplate;
    framework::ListBox* lbxSearchTemplate;
    framework::Button* btnDefineTemplate;
    framework::Panel* ButtonPanel;
    framework::Button* btnOK;
    framework::Button* btnCancel;

private:
    foundation::TIniPropStorageEx* m_storage = nullptr;
};

// Mode 0 without the case, accent and attribute rows.
bool ShowMaskInputDlg(const std::string& caption, const std::string& prompt, std::vector<std::string>& history,
                      std::string& mask);
// Mode 1 shows the case and accent options; the attribute row only where "MarkShowWantedAttribute"
// is on. On OK a mask that names no template moves to the top of `history`.
bool ShowExtendedMaskInputDlg(const std::string& caption, const std::string& prompt, std::vector<std::string>& history,
                              std::string& mask, int mode, bool& caseSensitive, bool& ignoreAccents,
                              std::string& attributes);

} // namespace commands
