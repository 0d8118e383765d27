// The main window's decisions about the operations' progress and the log that need no window: the
// menu-bar caption of the total progress, when the progress timer runs, and a log line's colour.
#pragma once

#include "config/ColorThemes.h"
#include "platform/framework/Color.h"

#include <string>

namespace mainwindow
{

// The total progress (a fraction 0..1) as whole percent with " %" after it: 0.995 shows "100 %".
std::string AllProgressCaption(double progress);

// The timer refreshes the strip of operations and the menu-bar caption: it runs only while one of
// them is shown and there is an operation to show.
bool ProgressTimerWanted(bool panelOfOperations, bool progressInMenuBar, int operationsCount) noexcept;

// The text colour of a log line by its message type (information, success, error); the window's
// text colour for a type that is none of them.
framework::Color LogLineColor(const config::TLogColors& colors, int type) noexcept;

} // namespace mainwindow
