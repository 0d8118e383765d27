// What the program asks about the running system: the elevation state, a remote session, WOW64, the
// Photos app's version, the OneDrive folders, the Path refresh and the program's own UTF-8 arguments.
// The decisions take their inputs as values and are pure; WindowsInfoWin.cpp gathers the inputs from
// tokens, the registry and the environment, and holds the services around windows, menus and services.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation
{

// 0: no user-account control applies; 1: the program runs elevated; 2: the control is on and the
// program could be elevated.
enum TElevationState : int
{
    esNoUac = 0,
    esElevated = 1,
    esCanElevate = 2,
};

struct PackageVersion
{
    bool known = false;
    uint16_t major = 0;
    uint16_t minor = 0;
    // Known, and at least major.minor.
    bool AtLeast(uint16_t wantedMajor, uint16_t wantedMinor) const noexcept;
};

// What the elevation state is decided from. An absent value could not be read.
struct ElevationInputs
{
    uint32_t osMajorVersion = 10;
    std::optional<int> elevationType; // TokenElevationType: 1 default, 2 full, 3 limited
    std::optional<uint32_t> enableLua;
    std::optional<uint32_t> consentPromptBehaviorUser;
};

// Whatever can't be read gives "could be elevated", so that callers keep offering elevation.
TElevationState DecideElevationState(const ElevationInputs& inputs);

struct RemoteSessionInputs
{
    bool remoteSessionMetric = false;
    uint32_t osMajorVersion = 10;
    std::optional<uint32_t> glassSessionId;
    std::optional<uint32_t> processSessionId;
};

bool DecideRemoteSession(const RemoteSessionInputs& inputs);

// Adds the folders that are not empty and not yet in the list (letter case ignored, as file names
// compare), in this order: the known folder, the two environment variables, the registry's mount points.
void AddOneDriveFolders(std::vector<std::string>& list, const std::string& knownFolder,
                        const std::string& consumerVariable, const std::string& commercialVariable,
                        const std::vector<std::string>& mountPoints);

// The machine's and then the user's Path, each followed by ';' unless it ends with one; a missing
// value adds nothing.
std::u16string CombinePathValues(const std::optional<std::u16string>& machinePath,
                                 const std::optional<std::u16string>& userPath);

// The link name with ".lnk" appended unless its extension already is that (letter case ignored).
std::string ShortcutLinkName(std::string_view linkName);

// The show command that brings a window back from its placement's show command: a minimised window is
// restored, a maximised one shown maximised, any other shown normally.
int RestoreShowCommand(int placementShowCommand);

// --- System services --------------------------------------------------------------------------------

TElevationState QueryElevationState();
// The system's own version (RtlGetVersion, which no compatibility shim changes), read once.
struct TWindowsVersion
{
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
};
TWindowsVersion WindowsVersion();
bool IsRemoteSession();
bool IsWow64();
// Under WOW64 they switch the calling thread's file-system redirection; otherwise true at once. Pairs
// on one thread.
bool DisableWow64Redirection(void*& previousState);
bool RevertWow64Redirection(void* previousState);

// The version of the first installed package of the family; false when there is none or the package
// functions are missing.
bool GetPackageVersion(const std::string& packageFamilyName, uint16_t& major, uint16_t& minor);
// The Photos app's version, read once.
PackageVersion PhotosAppVersion();
bool IsPhotosVersionAtLeast(uint16_t major, uint16_t minor);

void GetOneDriveFolders(std::vector<std::string>& list);
// Reloads the process's Path from the registry so that programs started afterwards see the new one.
void RefreshPathFromRegistry();

// The arguments of a UTF-16 command line split by the system's rules, slot 0 being `moduleFile`.
std::vector<std::string> SplitCommandLineUtf8(const std::wstring& commandLine, const std::string& moduleFile);
// Fills the argument table of ParamStrUtf8 from GetCommandLineW; called once by the main body.
void RebuildUtf8Arguments();

// Raises rtl::Exception with the system's text of a failing COM call.
void CreateShortcut(const std::string& target, const std::string& linkName);

// The first visible top-level window of the process that has no owner; null when there is none.
void* FindMainWindow(uint32_t processId);
// Shows the window as its placement says it was (restored from minimised, maximised, or normal) and
// brings it to the foreground.
void RestoreAndActivateWindow(void* window);
// The item's type bits (MFT_*); 0 when the item can't be read.
uint32_t GetMenuItemType(void* menu, uint32_t item, bool byPosition);
inline constexpr uint32_t kMenuItemText = 0;
inline constexpr uint32_t kMenuItemSeparator = 0x800; // MFT_SEPARATOR
// Inserts a text item (with its submenu and bitmap when given) or a separator before the position.
// Another type is a text item of that type.
bool InsertMenuItemEx(void* menu, void* subMenu, const std::wstring& caption, uint32_t position, uint32_t commandId,
                      uint32_t type, void* bitmap = nullptr);

bool RegReadString(void* rootKey, const std::wstring& keyPath, const std::wstring& valueName, std::wstring& text);
// The service's current state (1 stopped to 7 paused); 0 when it can't be queried.
uint32_t GetServiceState(const std::string& serviceName);
bool IsKeyDownInOwnWindow(int virtualKey);

} // namespace foundation
