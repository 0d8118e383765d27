// The Windows set-up of the main window (activation, title, its window messages, shell change
// notification, the extra Network and Files menu items) and the helpers its commands call: the
// properties sheet of files, the network-drive dialogs, network names to the clipboard, shortcuts
// and the icon chooser. Main thread only.
#pragma once

#include "filesources/File.h"
#include "filesources/FileSource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace framework
{
class ActionList;
class Control;
class Form;
} // namespace framework

namespace foundation
{
struct TDrive;
} // namespace foundation

namespace controls
{

// What the main window's set-up needs of the subsystems above: the hooks the window, the icon
// manager and the virtual sources fill, and the system's answers a test replaces.
struct TMainFormServices
{
    framework::ActionList* actions = nullptr;  // actMapNetworkDrive, actCopyNetNamesToClip, actMakeDir
    std::function<bool()> isElevated;          // unset: the token's answer
    std::function<void()> registerVfsModules;  // the shell and network sources' entries
    std::function<void()> associationsChanged; // the icon manager reloads its file-type icons
    std::function<void()> monitorsChanged;
    std::function<void()> disconnectNetworkDrive; // unset: the system's dialog
    std::function<void()> createShortcut;
};

// Once, while the main window is made; the form must outlive the program's message loop.
void MainFormCreate(framework::Form& mainForm, TMainFormServices services = {});

// The process environment read again from the registry: the system's variables, then the user's
// (whose Path follows the system's).
void UpdateEnvironmentVariables();

// The system's properties sheet of local files (nothing for an empty list); raises with the
// system's message when the shell fails.
void ShowFilePropertiesDialog(const filesources::IFileSourceRef& fileSource, const filesources::TFiles& files);
// Makes the execute operation's "properties" verb show the sheet. Start-up calls it once.
void InstallFilePropertiesDialog();

// The network names of the files on the clipboard; nothing without files.
void CopyNetNamesToClip(const filesources::TFiles& files);

// The connect dialog; on success `chooseRoot` receives the new drive's root (never for a connection
// without a letter).
void MapNetworkDrive(const framework::Form& owner, const std::function<void(const std::string& root)>& chooseRoot);
void DisconnectNetworkDrive(const framework::Form& owner);

// The shortcut to the first file, named in an input query and asked before replacing a file; a
// warning when either panel is not the local file system.
void CreateShortcutForFiles(bool bothPanelsLocal, const filesources::TFiles& files, const std::string& targetFolder);

// The icon chooser: a "path,number" reference or a picture file; true when something was chosen.
// The dialogs are hooks so that the rules can be tested; an unset icon picker is the shell's, owned by
// the active window.
struct TOpenIconDialogs
{
    std::function<bool(std::string& fileName)> openPicture;
    std::function<bool(std::string& fileName, int32_t& iconIndex)> shellIconPicker;
    std::function<bool(const std::string& fileName)> isPortableExecutable;
};
bool ShowOpenIconDialog(std::string& fileName, const TOpenIconDialogs& dialogs);

// The shell's context menu with the program's own items, which the shell and network subsystem
// makes: shown at a screen point, it calls the close event when it closes.
class IShellContextMenu
{
public:
    virtual ~IShellContextMenu() = default;
    virtual void PopUp(int32_t x, int32_t y) = 0;
};
using TShellContextMenuFactory = std::function<std::unique_ptr<IShellContextMenu>(
    framework::Control* parent, std::unique_ptr<filesources::TFiles> files, bool background, int32_t menuKind,
    std::function<void()> closeEvent)>;
// The drive menu of a virtual drive ("wfx://" roots) at a screen point.
using TVirtualDriveMenu =
    std::function<void(const foundation::TDrive& drive, int32_t x, int32_t y, std::function<void()> closeEvent)>;
// Until the shell subsystem installs them, no menu is shown.
void SetShellContextMenuFactory(TShellContextMenuFactory factory, TVirtualDriveMenu virtualDriveMenu = {});
// The virtual drives' menu alone (the open connections' popup), as the main window offers it.
void SetVirtualDriveMenu(TVirtualDriveMenu virtualDriveMenu);
bool HasShellContextMenuFactory();

// Null files: the background menu. An empty list is freed and nothing is shown.
void ShowContextMenu(framework::Control* parent, std::unique_ptr<filesources::TFiles> files, int32_t x, int32_t y,
                     bool background, std::function<void()> closeEvent, int32_t menuKind = 0);
void ShowDriveContextMenu(framework::Control* parent, const foundation::TDrive& drive, int32_t x, int32_t y,
                          std::function<void()> closeEvent);
void ShowRecycleBinContextMenu(framework::Control* parent, int32_t x, int32_t y, std::function<void()> closeEvent);

} // namespace controls
