// The three bases of the program's windows: a form that stands alone, and a dialog shown modally
// that is modal only to the window it was opened from, so the other windows of the program stay
// usable (a viewer's search box does not block the main window).
#pragma once

#include "platform/framework/Form.h"

namespace controls
{

// Main window, viewer, editor and the other windows that stand on their own.
class TAloneForm : public framework::Form
{
public:
    TAloneForm();
};

// Modal to its owner's window only (or, without a windowed owner, to the window active when it
// opens). Descendants that work between messages replace ExecuteModal (the progress window).
class TModalDialog : public TAloneForm
{
public:
    TModalDialog();
    // Raises std::logic_error naming every reason when the form cannot be shown modally (already
    // visible, disabled, already modal); answers cancel at once while the application terminates.
    int ShowModal();
};

// The base of the message box and the small modal dialogs: a close box and no minimise or maximise
// box, whatever their border (a sizable one still resizes).
class TModalForm : public TModalDialog
{
public:
    TModalForm();
};

} // namespace controls
