// A way out of a script that runs too long: scripts run on the main thread, so one that never ends
// would freeze the program for good. A count hook keeps the program's windows drawn and, after a
// second of running, shows a small window whose Stop ends the script with a Lua error.
#pragma once

#include "filesources/plugins/lua/LuaLibrary.h"

#include <memory>
#include <string>

namespace lua
{

// The window's name, for those that look for it.
inline constexpr char kScriptStopFormName[] = "frmScriptStop";

// Watches the script run in `L` for as long as it lives; main thread only. Nested runs (a script that
// runs a script through a command) each have their own watch, the inner one in charge while it runs.
class TScriptStopWatch
{
public:
    TScriptStopWatch(lua_State* L, const std::string& scriptName);
    ~TScriptStopWatch();
    TScriptStopWatch(const TScriptStopWatch&) = delete;
    TScriptStopWatch& operator=(const TScriptStopWatch&) = delete;

    // Whether the user stopped the script (or the program is ending).
    bool Stopped() const noexcept;

    struct TState;

private:
    lua_State* m_state;
    std::unique_ptr<TState> m_watch;
    TState* m_outer;
};

} // namespace lua
