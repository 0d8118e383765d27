// What a line typed into the main window's command line does, and which keys typed in a panel go into
// the command line. The window answers the questions through ICommandLineHost, so the routing runs
// natively against fakes.
#pragma once

#include "config/SettingsUtils.h"
#include "foundation/Keyboard.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mainwindow
{

class ICommandLineHost
{
public:
    virtual ~ICommandLineHost() = default;
    // The active panel's source reaches its files directly (a local file system).
    virtual bool DirectAccess() const = 0;
    virtual std::string CurrentPath() const = 0;
    virtual std::string ExpandVariables(const std::string& text) const = 0;
    virtual std::string HomeFolder() const = 0;
    virtual bool FileExists(const std::string& path) const = 0;
    virtual void GoToRoot() = 0;
    virtual void GoToParent() = 0;
    // Opens the folder in the active panel, the cursor on `fileName` when it is not empty; returns the
    // panel's path afterwards.
    virtual std::string OpenFolder(const std::string& folder, const std::string& fileName) = 0;
    // The built-in terminal is on and has its pseudo console.
    virtual bool TerminalActive() const = 0;
    virtual void TerminalChangeDir(const std::string& path) = 0;
    virtual void TerminalWrite(const std::string& text) = 0;
    // The display names of the window's drives, in its list order.
    virtual std::vector<std::string> DriveDisplayNames() const = 0;
    virtual void OpenDrive(size_t index) = 0;
    // May throw; the message then goes to ShowCommandLineError.
    virtual void RunExternal(const std::string& program, const std::string& parameters, const std::string& path,
                             bool runInTerminal) = 0;
    virtual void ShowCommandLineError(const std::string& message) = 0;
    // Archives and plug-in sources get the line as their execute operation.
    virtual void ExecuteInSource(const std::string& line) = 0;
};

// Puts `line` first (an equal item moves up instead of doubling) and drops the last item over `maxItems`;
// a blank line is no history.
void PushCommandHistory(std::vector<std::string>& items, const std::string& line, int32_t maxItems);

// A blank line does nothing.
void ExecuteCommandLine(ICommandLineHost& host, const std::string& line, bool runInTerminal);

// Enter runs the command line only without Alt, Ctrl and Meta (AltGr holds Ctrl and Alt); `inTerminal`
// then tells Shift.
bool EnterRunsCommandLine(unsigned shift, bool& inTerminal) noexcept;

// The character a key gives with the wanted modifiers of those held (foundation::KeyToCharacter).
using KeyCharacterFunction = std::function<std::string(uint8_t key, foundation::TShiftState wanted)>;

// The text a key pressed with `shift` (framework bits) types into the command line by the typing
// actions; empty when it types nothing and stays with the panel.
std::string TypeShortcutCharacter(const config::TKeyTypingActions& actions, bool altGrLayout, unsigned shift,
                                  uint16_t key, bool commandLineEmpty, const KeyCharacterFunction& keyCharacter);

// Whether a character typed in a panel goes to the command line (the UTF-8 key press).
bool TypedCharacterGoesToCommandLine(const config::TKeyTypingActions& actions, bool altGrLayout, unsigned shift,
                                     const std::string& character);
// The plain key press: `commandLineHasText` is text other than blanks.
bool KeyPressGoesToCommandLine(const config::TKeyTypingActions& actions, unsigned shift, bool commandLineOn,
                               bool commandLineHasText, const std::string& character);

} // namespace mainwindow
