// The program's Lua functions in C++: a C++ exception must never meet Lua's long jump, which would skip
// its destructors. A body throws; its wrapper turns the exception into a Lua error once every C++
// object of the body is gone.
#pragma once

#include "filesources/plugins/lua/LuaLibrary.h"

#include <exception>
#include <string>
#include <string_view>

namespace lua
{

// Raised as a Lua error with the caller's position before the message.
struct LuaError
{
    std::string message;
};

inline void Push(lua_State* L, std::string_view text)
{
    Lua().lua_pushlstring(L, text.data(), text.size());
}

template <int (*Body)(lua_State*)> int Protected(lua_State* L)
{
    int results = 0;
    bool failed = false;
    try
    {
        results = Body(L);
    }
    catch (const LuaError& error)
    {
        Lua().luaL_where(L, 1);
        Push(L, error.message);
        Lua().lua_concat(L, 2);
        failed = true;
    }
    catch (const std::exception& error)
    {
        Push(L, error.what());
        failed = true;
    }
    if (failed)
        return Lua().lua_error(L);
    return results;
}

} // namespace lua
