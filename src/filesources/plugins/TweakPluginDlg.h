// The dialog that edits one configured plug-in (TweakPlugin.h has its rules), opened by the plug-in
// option pages.
#pragma once

#include "controls/OSForms.h"
#include "filesources/plugins/TweakPlugin.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <array>
#include <memory>

namespace filesources
{

class TfrmTweakPlugin : public controls::TModalForm
{
public:
    explicit TfrmTweakPlugin(TPluginKind kind);

    // Fills the page of the kind from entry `index` of its configured list.
    void Fill(int32_t index);
    // The edits back into the list of the kind.
    void Apply(int32_t index);

    void cbExtChange();
    void cbPackerFlagsClick();
    void btnDefaultClick();
    void btnAddClick();
    void btnChangeClick();
    void btnRemoveClick();

    framework::Panel* pgTweakPacker;
    framework::Panel* pgTweakOther;
    framework::Edit* fnePlugin1;
    framework::Button* btnRelativePlugin1;
    framework::ComboBox* cbExt;
    framework::Button* btnRemove;
    framework::Button* btnAdd;
    framework::Button* btnChange;
    framework::Label* lblFlags;
    framework::Label* lblFlagsValue;
    std::array<framework::CheckBox*, 10> cbFlags{};
    framework::Button* btnDefault;
    framework::Edit* fnePlugin2;
    framework::Button* btnRelativePlugin2;
    framework::Label* lblName;
    framework::Edit* edtName;
    framework::Label* lblDetectStr;
    framework::Edit* edtDetectStr;
    framework::Label* lblDescription;
    framework::Edit* edtDescription;
    framework::Button* btnOK;
    framework::Button* btnCancel;
    framework::PopupMenu* pmPathHelper;

private:
    void ShowFlags();
    void ShowPathHelper(framework::Edit& edit);
    // The library's own capability flags; 0 when it does not load.
    int32_t LibraryFlags();

    TPluginKind m_kind;
    std::unique_ptr<TTweakPackerModel> m_packer;
    // -1 while the check boxes are being set.
    int32_t m_flagsItem = -1;
};

// True after OK, when entry `index` of the kind's configured list holds the edits. The dialog's size
// is kept per kind in `widths` and `heights` (0: none stored yet).
bool ShowTweakPluginDlg(TPluginKind kind, int32_t index, std::array<int32_t, 5>& widths,
                        std::array<int32_t, 5>& heights);

} // namespace filesources
