// Lua code with access to the program: the six tables of program functions ("SysUtils", "LazUtf8",
// "Char", "Clipbrd", "Dialogs", "RV"), the script's folder on the module search paths, and scripts run
// from files with arguments. Scripts run on the main thread with a fresh state per run; the content
// modules' states run on workers, so the functions that touch windows or the program always run on the
// main thread, handed over when called elsewhere.
#pragma once

#include "filesources/plugins/lua/LuaLibrary.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lua
{

// What the tables reach of the program; start-up fills it. Called on the main thread only.
struct TLuaProgramServices
{
    // The configured "Lua/PathToLibrary", unexpanded.
    std::function<std::string()> libraryPath;
    // Runs a command through the main window's command table; true when it ran.
    std::function<bool(const std::string& command, const std::vector<std::string>& params)> executeCommand;
    // 0 left, 1 right.
    std::function<int()> activePanel;
    std::function<void(int panel)> setActivePanel;
    // Shows the file's folder on the local file system in the active (or the other) panel, the cursor on it.
    std::function<void(const std::string& fileName, bool activePanel)> goToFile;
    // The %-parameters of external commands, with no panels or files given.
    std::function<std::string(std::string_view text)> expandVar;
};
void SetLuaProgramServices(TLuaProgramServices services);
TLuaProgramServices LuaProgramServices();
bool LuaProgramServicesInstalled();

// Loads the library from the configured path when it is not loaded yet; false when it can't be.
bool EnsureLuaLibLoaded();
// The configured library path as the user wrote it.
std::string ConfiguredLuaLibraryPath();

// Runs the script file with the arguments as "...". False with a message when the library cannot be
// loaded; false with an empty message after a load or run error, which was shown in an error box, or
// after the user stopped the script from the window that a long run shows (no box then).
bool ExecuteScript(const std::string& fileName, const std::vector<std::string>& arguments, std::string& errorMessage);

// Loads the file by its UTF-8 name with the chunk name "@" + the name: the library's own file opening
// knows only names of the system code page. Pushes the chunk, or the error text; 0 on success.
int LoadScriptFile(lua_State* L, const std::string& fileName);

// The program's tables, then the io and os functions over UTF-8 names; the standard libraries are open.
void RegisterLuaTables(lua_State* L);
// A new state with the standard libraries, the program's tables and the script's folder on the module
// search paths; null when the library gives none.
lua_State* NewProgramState(const std::string& scriptFileName);
// `folder` ends with a delimiter; it takes the place of the first ".\" in package.path and package.cpath.
void SetLuaPackagePath(lua_State* L, const std::string& folder);
// Protected call; a failure's text goes to the operation log as an error line, not to the log file.
bool LuaPCall(lua_State* L, int arguments, int results);
// What LuaPCall does with the error on the top of the stack after a failed call: pops it and logs it.
void ReportLuaError(lua_State* L);

// The error box of a failed script; tests replace it.
void SetLuaErrorBox(std::function<void(const std::string& text)> show);

} // namespace lua
