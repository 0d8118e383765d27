#include "controls/OSForms.h"

#include "foundation/DebugLog.h"

#include <stdexcept>
#include <string>

namespace controls
{

namespace
{

// Larger windows than the system's coordinates hold make no sense; the framework's own limit is none.
constexpr int kMaximumFormSize = 32767;

} // namespace

TAloneForm::TAloneForm()
{
    GetConstraints().maxWidth = kMaximumFormSize;
    GetConstraints().maxHeight = kMaximumFormSize;
}

TModalDialog::TModalDialog()
{
    SetModalScope(framework::ModalScope::Owner);
}

TModalForm::TModalForm()
{
    // The framework's default icons suit a main window. A dialog minimised on its own leaves the window
    // under it disabled with no question in sight; maximised, it only spreads its few controls.
    SetBorderIcons(framework::BorderIconSystemMenu);
}

int TModalDialog::ShowModal()
{
    const bool visible = Visible();
    const bool enabled = Enabled();
    const bool modal = IsModal();
    if (visible || !enabled || modal)
    {
        foundation::LogDebug("TModalForm.ShowModal Visible=", visible, " Enabled=", enabled, " fsModal=", modal,
                             " MDIChild=", false);
        std::string message = "TCustomForm.ShowModal for " + Name() + " impossible, because";
        if (visible)
            message += " already visible (hint for designer forms: set Visible property to false)";
        if (!enabled)
            message += " not enabled";
        if (modal)
            message += " already modal";
        throw std::logic_error(message);
    }
    return Form::ShowModal();
}

} // namespace controls
