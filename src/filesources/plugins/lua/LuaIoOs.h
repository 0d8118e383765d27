// The file and process functions of Lua's "io" and "os" tables over UTF-8 names: the library's own
// go through the narrow C run-time, which cannot reach names outside the system code page. The
// results and error forms are those of Lua 5.2's io library; modes are checked before they reach the
// run-time, and positions are 64-bit.
#pragma once

#include "filesources/plugins/lua/LuaLibrary.h"

namespace lua
{

// Replaces the functions in a state whose standard libraries are open. The library's standard streams
// are taken over, so the library must use the program's C run-time.
void RegisterLuaIoOs(lua_State* L);

} // namespace lua
