// The device a terminal control talks through: it runs the shell under a pseudo console, hands the
// shell's output to the control in the main thread and takes the control's input for the shell. The
// abstract device and the decisions the Windows one makes (shell, command lines, back end) are
// portable; TPtyDevice in PtyDeviceWin is the Windows side.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace controls
{

class TCustomPtyDevice
{
public:
    TCustomPtyDevice() = default;
    // Tells the control that holds the device, so that it lets go before the device is gone.
    virtual ~TCustomPtyDevice();
    TCustomPtyDevice(const TCustomPtyDevice&) = delete;
    TCustomPtyDevice& operator=(const TCustomPtyDevice&) = delete;

    bool Connected() const noexcept { return m_connected; }
    virtual void SetConnected(bool value) = 0;
    // Bytes written, -1 on failure.
    virtual int WriteStr(std::string_view str) = 0;
    virtual bool ChangeDir(const std::string& path) = 0;
    virtual bool SetSize(int columns, int rows) = 0;

    // Each block of output, in the main thread; the bytes are valid during the call only.
    std::function<void(TCustomPtyDevice& sender, const char* buffer, int count)> onRxBuf;
    // The removal notice: the device is being destroyed.
    std::function<void(TCustomPtyDevice& sender)> onRemoval;
    // The shell's output ended (it exited or the pipe broke) while the device was connected.
    std::function<void(TCustomPtyDevice& sender)> onShellEnded;

protected:
    // The derived destructor calls it first: the holder must drop the device while it is still whole.
    void NotifyRemoval();

    bool m_connected = false;

private:
    bool m_removalSent = false;
};

// The shell the device starts: the "ComSpec" value, or "cmd.exe" when that is empty.
std::string PtyShell(std::string_view comSpec);

// The command line that starts `shell` on the pseudo console. Where a child does not get the pseudo
// console's handles as its standard ones (Wine), the shell starts a second copy of itself with its
// standard streams opened on the console by name, so that what it prints reaches the console.
std::string PtyCommandLine(const std::string& shell, bool childOpensConsoleItself);

// The line that ChangeDir types: cd /D with the quoted path, escaped so that cmd expands no "%" or "!"
// in it, then the carriage return of the Enter key. No line feed: the shell's line editor would keep it
// as the first character of the user's next command. Empty for a path with a control character (it
// would type a second command).
std::string ChangeDirCommand(std::string_view path);

// Which pseudo console the device uses, chosen once from what the system offers.
enum class TPtyBackEnd
{
    None = 0,
    ConPty = 1,
    WinPty = 2,
};

// Looks a function up by name; null when missing.
using TPtyFunctionLookup = std::function<void*(const char* name)>;

// The names looked up in kernel32 and in winpty.dll for each back end.
extern const char* const kConPtyFunctions[6];
extern const char* const kWinPtyFunctions[16];

// The pseudo console when kernel32 has all its functions; else winpty when its library loaded with all
// its functions; else none. The exports are the capability: systems before 10 lack them, and a system
// that reports an older version than it is (Wine's default, a compatibility setting) still has a
// working pseudo console.
TPtyBackEnd ChoosePtyBackEnd(const TPtyFunctionLookup& kernel32, const TPtyFunctionLookup& winpty);

} // namespace controls
