// A stand-in for a Lua library of another version (FAKE_LUA_VERSION 502, 503 or 505): it exports what
// tells the versions apart, in the form that version has, and every entry point the program needs as
// a stub. Each call is recorded, so a test can see which entry point a uniform call went through.
#include <cstdio>
#include <string>

// C linkage keeps the names undecorated, so GetProcAddress finds lua_rotate under exactly that
// text.
#define FAKE_EXPORT extern "C" __declspec(dllexport)

namespace
{
// Grows for as long as the module stays loaded, as nothing here empties it. A test that compares
// the whole text needs a freshly loaded library.
std::string g_calls;

// Arguments left out are written as 0, so lua_insert at index 2 gives "lua_insert(2,0,0);". Text
// beyond 127 characters is cut off.
void Record(const char* name, int a = 0, int b = 0, int c = 0)
{
    char text[128];
    std::snprintf(text, sizeof(text), "%s(%d,%d,%d);", name, a, b, c);
    g_calls += text;
}

#if FAKE_LUA_VERSION < 504
// In these versions lua_version returns a pointer, so the number needs an object that outlives the
// call.
const double g_version = FAKE_LUA_VERSION;
#endif
} // namespace

// The pointer leads into g_calls. A later recorded call or the unloading of the module can make it
// invalid, so a caller copies the text first.
FAKE_EXPORT const char* fake_calls()
{
    return g_calls.c_str();
}

#if FAKE_LUA_VERSION < 504
// Not recorded, so asking for the version leaves the record as it was.
FAKE_EXPORT const double* lua_version(void*)
{
    return &g_version;
}
#else
FAKE_EXPORT double lua_version(void*)
{
    return FAKE_LUA_VERSION;
}
FAKE_EXPORT void* lua_newuserdatauv(void*, size_t, int)
{
    Record("lua_newuserdatauv");
    return nullptr;
}
#endif

#if FAKE_LUA_VERSION < 503
// Only the 502 build has this and the next two. The later ones export lua_rotate instead, and a
// caller has to turn an insert at 2 into a rotation at 2 by 1.
FAKE_EXPORT void lua_insert(void*, int index)
{
    Record("lua_insert", index);
}
FAKE_EXPORT void lua_remove(void*, int index)
{
    Record("lua_remove", index);
}
FAKE_EXPORT void lua_replace(void*, int index)
{
    Record("lua_replace", index);
}
#else
FAKE_EXPORT void lua_rotate(void*, int index, int n)
{
    Record("lua_rotate", index, n);
}
#endif

FAKE_EXPORT void lua_copy(void*, int from, int to)
{
    Record("lua_copy", from, to);
}

FAKE_EXPORT void lua_settop(void*, int index)
{
    Record("lua_settop", index);
}

#if FAKE_LUA_VERSION > 504
FAKE_EXPORT void luaL_openselectedlibs(void*, int load, int preload)
{
    Record("luaL_openselectedlibs", load, preload);
}
#else
FAKE_EXPORT void luaL_openlibs(void*)
{
    Record("luaL_openlibs");
}
#endif

#ifndef FAKE_LUA_WITHOUT_PCALL
// With FAKE_LUA_WITHOUT_PCALL this is left out and no lua_pcall takes its place, so the library
// has no protected call at all. The 0 is the status of a call without error.
FAKE_EXPORT int lua_pcallk(void*, int arguments, int results, int handler, intptr_t, void*)
{
    Record("lua_pcallk", arguments, results, handler);
    return 0;
}
#endif

// Present, never called by the tests.
#define FAKE_STUB(name)                                                                                                \
    FAKE_EXPORT void name()                                                                                            \
    {                                                                                                                  \
        Record(#name);                                                                                                 \
    }
// Only the name has to resolve. The stubs return nothing, so a caller must not use a result.
FAKE_STUB(luaL_newstate)
FAKE_STUB(lua_close)
FAKE_STUB(luaL_loadstring)
FAKE_STUB(luaL_loadfilex)
FAKE_STUB(lua_error)
FAKE_STUB(luaL_where)
FAKE_STUB(luaL_newmetatable)
FAKE_STUB(luaL_argerror)
FAKE_STUB(luaL_checklstring)
FAKE_STUB(luaL_optlstring)
FAKE_STUB(luaL_checkinteger)
FAKE_STUB(luaL_optinteger)
FAKE_STUB(lua_concat)
FAKE_STUB(lua_gettop)
FAKE_STUB(lua_checkstack)
FAKE_STUB(lua_pushvalue)
FAKE_STUB(lua_type)
FAKE_STUB(lua_typename)
FAKE_STUB(lua_isnumber)
FAKE_STUB(lua_tolstring)
FAKE_STUB(lua_toboolean)
FAKE_STUB(lua_touserdata)
FAKE_STUB(lua_tonumberx)
FAKE_STUB(lua_tointegerx)
FAKE_STUB(lua_rawlen)
FAKE_STUB(lua_rawequal)
FAKE_STUB(lua_pushnil)
FAKE_STUB(lua_pushnumber)
FAKE_STUB(lua_pushinteger)
FAKE_STUB(lua_pushlstring)
FAKE_STUB(lua_pushfstring)
FAKE_STUB(lua_pushboolean)
FAKE_STUB(lua_pushcclosure)
FAKE_STUB(lua_createtable)
FAKE_STUB(lua_getfield)
FAKE_STUB(lua_setfield)
FAKE_STUB(lua_rawgeti)
FAKE_STUB(lua_getmetatable)
FAKE_STUB(lua_setmetatable)
FAKE_STUB(lua_newuserdata)
FAKE_STUB(lua_settable)
