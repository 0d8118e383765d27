/*
 * Holds the portable part of the pseudo console device: the removal notice, the command lines
 * typed or started, and the choice of back end. The choice tests the two name tables against
 * lookup functions passed in, so nothing here calls the system itself.
 */
#include "controls/terminal/PtyDevice.h"

#include "foundation/RunningPrograms.h"

#include <algorithm>

namespace controls
{

TCustomPtyDevice::~TCustomPtyDevice()
{
    // Covers a derived class that has not sent the notice; by now its part of the object is gone,
    // so the holder must not call the device's virtual methods.
    NotifyRemoval();
}

void TCustomPtyDevice::NotifyRemoval()
{
    if (m_removalSent)
        return;
    // Set before the call, so that a handler that leads back here does not get a second notice.
    m_removalSent = true;
    if (onRemoval)
        onRemoval(*this);
}

std::string PtyShell(std::string_view comSpec)
{
    return comSpec.empty() ? std::string("cmd.exe") : std::string(comSpec);
}

std::string PtyCommandLine(const std::string& shell, bool childOpensConsoleItself)
{
    if (!childOpensConsoleItself)
        return shell;
    // front() is read only once a space is found, so an empty shell is no problem. A shell already
    // in quotes is left as it is.
    const std::string quoted = shell.find(' ') != std::string::npos && shell.front() != '"' ? '"' + shell + '"' : shell;
    return quoted + " /D /C " + quoted + " <CONIN$ >CONOUT$ 2>CONOUT$";
}

std::string ChangeDirCommand(std::string_view path)
{
    // A double quote is refused too, as it would close the quoted path early. The cast keeps UTF-8
    // bytes from 0x80 up from counting as negative and so as below 32.
    if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 32 || c == '"'; }))
        return {};
    return "cd /D " + foundation::EscapeForCmd('"' + std::string(path) + '"') + "\r";
}

// The first three handle the pseudo console itself; the attribute-list functions attach it to the
// process being started.
const char* const kConPtyFunctions[6] = {"CreatePseudoConsole",           "ClosePseudoConsole",
                                         "ResizePseudoConsole",           "UpdateProcThreadAttribute",
                                         "DeleteProcThreadAttributeList", "InitializeProcThreadAttributeList"};

const char* const kWinPtyFunctions[16] = {"winpty_config_new",
                                          "winpty_config_free",
                                          "winpty_config_set_initial_size",
                                          "winpty_config_set_mouse_mode",
                                          "winpty_open",
                                          "winpty_free",
                                          "winpty_error_code",
                                          "winpty_error_msg",
                                          "winpty_error_free",
                                          "winpty_spawn_config_new",
                                          "winpty_spawn_config_free",
                                          "winpty_spawn",
                                          "winpty_set_size",
                                          "winpty_conin_name",
                                          "winpty_conout_name",
                                          "winpty_conerr_name"};

namespace
{

template <size_t N> bool HasAll(const char* const (&names)[N], const TPtyFunctionLookup& lookup)
{
    // The lookup is tested first because calling an empty std::function throws; an empty one
    // simply means the back end is not there.
    return lookup && std::all_of(std::begin(names), std::end(names), [&](const char* name) { return lookup(name); });
}

} // namespace

TPtyBackEnd ChoosePtyBackEnd(const TPtyFunctionLookup& kernel32, const TPtyFunctionLookup& winpty)
{
    // A missing function is never called through a null pointer: a back end counts only when whole.
    if (HasAll(kConPtyFunctions, kernel32))
        return TPtyBackEnd::ConPty;
    if (HasAll(kWinPtyFunctions, winpty))
        return TPtyBackEnd::WinPty;
    return TPtyBackEnd::None;
}

} // namespace controls
