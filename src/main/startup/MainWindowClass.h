// The main window's own window class and the names that mark it as ours for other programs: a
// top-level "DualPanelMainWindow" without the property "WinControlRV" belongs to somebody else.
// The main window (main/window/MainWindow.h) asks for the class and the property.
#pragma once

#include "platform/framework/Form.h"

namespace startup
{

constexpr wchar_t kMainWindowClassName[] = L"DualPanelMainWindow";
constexpr wchar_t kWindowControlProperty[] = L"WinControlRV";
constexpr char kWindowInfoAtomText[] = "WindowInfoRV";

// Adds the global atom "WindowInfoRV"; the framework registers the main window's class itself on
// first use, and only TfrmMain asks for it.
void InstallMainWindowClassHook();
// Deletes the atom again.
void RemoveMainWindowClassHook();

// The hidden placeholder that is the application's main form; never shown.
class TfrmHackForm : public framework::Form
{
};

} // namespace startup
