// The Lua engine is not linked in: whichever library the user points the program at (Lua 5.1 to 5.5,
// or one compatible with 5.1) is loaded at run time and reached only through entry points looked up
// by name. This binding owns that library, tells its version, and offers one set of calls that hides
// the differences between the versions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace lua
{

// Left without a body on purpose: its layout belongs to the library loaded at run time and differs
// between versions, so a state is handled by pointer alone and goes back to the library for every
// operation.
struct lua_State;
using lua_Number = double;
using lua_Integer = int64_t;
using lua_CFunction = int (*)(lua_State*);

// Type numbers, the same in every version.
constexpr int LUA_TNONE = -1;
// Zero, with the absent type one below it: `lua_isnoneornil` relies on this order when it tests
// for `<= 0`.
constexpr int LUA_TNIL = 0;
constexpr int LUA_TBOOLEAN = 1;
// A bare pointer held by value: the collector doesn't own what it points to, in contrast to the
// full userdata below. `lua_isuserdata` answers yes for both kinds.
constexpr int LUA_TLIGHTUSERDATA = 2;
// From 5.3 on, whole and floating numbers share this type, and `lua_isinteger` tells them apart.
constexpr int LUA_TNUMBER = 3;
// The type as stored. `lua_isstring` is wider and accepts numbers too, so code that must tell "5"
// from 5 has to compare `lua_type` with this constant.
constexpr int LUA_TSTRING = 4;
constexpr int LUA_TTABLE = 5;
// Covers functions written in Lua and in C alike; `lua_iscfunction` separates them.
constexpr int LUA_TFUNCTION = 6;
// A block of memory that the collector owns and frees, after calling the `__gc` of its metatable
// if there is one.
constexpr int LUA_TUSERDATA = 7;
// Passed as the number of results of a call to keep however many the function returns. It shares
// the value -1 with `LUA_TNONE`, but one is a count and the other a type, so they are not
// interchangeable.
constexpr int LUA_MULTRET = -1;
// The pseudo-index of the globals table, for 5.1 alone. Later versions keep that table in the
// registry, where this number has no such meaning, so check the version before using it.
constexpr int LUA_GLOBALSINDEX_51 = -10002;

// Room for the string buffer of every version: 5.1 keeps its position pointer first and its bytes
// inline; later versions keep a pointer, a size and a length, then their first bytes.
struct luaL_Buffer
{
    // 64 bytes for the leading fields plus 8192 for inline bytes make 8256, a multiple of 16, so
    // the alignment adds no padding. Don't copy or move a buffer once `luaL_buffinit` has seen it:
    // its pointer may lead into its own storage, and a copy would still point at the old place.
    alignas(16) unsigned char storage[64 + 8192];
};

// Every entry point looked up, in look-up order: the name, the slot's type. One table, not one
// statement a name.
#define RAVLEN_LUA_ENTRY_POINTS(X)                                                                                     \
    X(lua_newstate, void*)                                                                                             \
    X(lua_close, void (*)(lua_State*))                                                                                 \
    X(lua_newthread, void*)                                                                                            \
    X(lua_atpanic, lua_CFunction (*)(lua_State*, lua_CFunction))                                                       \
    X(luaL_buffinit, void (*)(lua_State*, luaL_Buffer*))                                                               \
    X(luaL_prepbuffer, char* (*)(luaL_Buffer*))                                                                        \
    X(luaL_addlstring, void (*)(luaL_Buffer*, const char*, size_t))                                                    \
    X(luaL_addstring, void (*)(luaL_Buffer*, const char*))                                                             \
    X(luaL_addvalue, void (*)(luaL_Buffer*))                                                                           \
    X(luaL_pushresult, void (*)(luaL_Buffer*))                                                                         \
    X(luaL_openlib, void*)                                                                                             \
    X(luaL_register, void*)                                                                                            \
    X(luaL_getmetafield, int (*)(lua_State*, int, const char*))                                                        \
    X(luaL_callmeta, int (*)(lua_State*, int, const char*))                                                            \
    X(luaL_typerror, void*)                                                                                            \
    X(luaL_argerror, int (*)(lua_State*, int, const char*))                                                            \
    X(luaL_checklstring, const char* (*)(lua_State*, int, size_t*))                                                    \
    X(luaL_optlstring, const char* (*)(lua_State*, int, const char*, size_t*))                                         \
    X(luaL_checknumber, lua_Number (*)(lua_State*, int))                                                               \
    X(luaL_optnumber, lua_Number (*)(lua_State*, int, lua_Number))                                                     \
    X(luaL_checkstack, void (*)(lua_State*, int, const char*))                                                         \
    X(luaL_checktype, void (*)(lua_State*, int, int))                                                                  \
    X(luaL_checkany, void (*)(lua_State*, int))                                                                        \
    X(luaL_newmetatable, int (*)(lua_State*, const char*))                                                             \
    X(luaL_checkudata, void* (*)(lua_State*, int, const char*))                                                        \
    X(luaL_where, void (*)(lua_State*, int))                                                                           \
    X(luaL_error, int (*)(lua_State*, const char*, ...))                                                               \
    X(luaL_checkoption, int (*)(lua_State*, int, const char*, const char* const*))                                     \
    X(luaL_ref, int (*)(lua_State*, int))                                                                              \
    X(luaL_unref, void (*)(lua_State*, int, int))                                                                      \
    X(luaL_loadfile, int (*)(lua_State*, const char*))                                                                 \
    X(luaL_loadbuffer, int (*)(lua_State*, const char*, size_t, const char*))                                          \
    X(luaL_loadstring, int (*)(lua_State*, const char*))                                                               \
    X(luaL_newstate, lua_State* (*)())                                                                                 \
    X(luaL_gsub, const char* (*)(lua_State*, const char*, const char*, const char*))                                   \
    X(luaL_findtable, void*)                                                                                           \
    X(luaL_execresult, int (*)(lua_State*, int))                                                                       \
    X(luaopen_base, lua_CFunction)                                                                                     \
    X(luaopen_table, lua_CFunction)                                                                                    \
    X(luaopen_io, lua_CFunction)                                                                                       \
    X(luaopen_os, lua_CFunction)                                                                                       \
    X(luaopen_string, lua_CFunction)                                                                                   \
    X(luaopen_math, lua_CFunction)                                                                                     \
    X(luaopen_debug, lua_CFunction)                                                                                    \
    X(luaopen_package, lua_CFunction)                                                                                  \
    X(lua_getstack, void*)                                                                                             \
    X(lua_getinfo, void*)                                                                                              \
    X(lua_getlocal, void*)                                                                                             \
    X(lua_setlocal, void*)                                                                                             \
    X(lua_getupvalue, void*)                                                                                           \
    X(lua_setupvalue, void*)                                                                                           \
    X(lua_sethook, void*)                                                                                              \
    X(lua_gethookmask, void*)                                                                                          \
    X(lua_gethookcount, void*)                                                                                         \
    X(lua_error, int (*)(lua_State*))                                                                                  \
    X(lua_next, int (*)(lua_State*, int))                                                                              \
    X(lua_concat, void (*)(lua_State*, int))                                                                           \
    X(lua_getallocf, void*)                                                                                            \
    X(lua_setallocf, void*)                                                                                            \
    X(lua_gc, void*)                                                                                                   \
    X(lua_yield, void*)                                                                                                \
    X(lua_status, int (*)(lua_State*))                                                                                 \
    X(lua_call, void (*)(lua_State*, int, int))                                                                        \
    X(lua_pcall, int (*)(lua_State*, int, int, int))                                                                   \
    X(lua_cpcall, void*)                                                                                               \
    X(lua_load, void*)                                                                                                 \
    X(lua_dump, void*)                                                                                                 \
    X(lua_settable, void (*)(lua_State*, int))                                                                         \
    X(lua_setfield, void (*)(lua_State*, int, const char*))                                                            \
    X(lua_rawset, void (*)(lua_State*, int))                                                                           \
    X(lua_rawseti, void (*)(lua_State*, int, lua_Integer))                                                             \
    X(lua_setmetatable, int (*)(lua_State*, int))                                                                      \
    X(lua_setfenv, void*)                                                                                              \
    X(lua_gettable, void (*)(lua_State*, int))                                                                         \
    X(lua_getfield, void (*)(lua_State*, int, const char*))                                                            \
    X(lua_rawget, void (*)(lua_State*, int))                                                                           \
    X(lua_rawgeti, void (*)(lua_State*, int, lua_Integer))                                                             \
    X(lua_createtable, void (*)(lua_State*, int, int))                                                                 \
    X(lua_newuserdata, void* (*)(lua_State*, size_t))                                                                  \
    X(lua_getmetatable, int (*)(lua_State*, int))                                                                      \
    X(lua_getfenv, void*)                                                                                              \
    X(lua_pushnil, void (*)(lua_State*))                                                                               \
    X(lua_pushnumber, void (*)(lua_State*, lua_Number))                                                                \
    X(lua_pushlstring, const char* (*)(lua_State*, const char*, size_t))                                               \
    X(lua_pushstring, const char* (*)(lua_State*, const char*))                                                        \
    X(lua_pushvfstring, void*)                                                                                         \
    X(lua_pushfstring, const char* (*)(lua_State*, const char*, ...))                                                  \
    X(lua_pushcclosure, void (*)(lua_State*, lua_CFunction, int))                                                      \
    X(lua_pushboolean, void (*)(lua_State*, int))                                                                      \
    X(lua_pushlightuserdata, void (*)(lua_State*, void*))                                                              \
    X(lua_pushthread, void*)                                                                                           \
    X(lua_isnumber, int (*)(lua_State*, int))                                                                          \
    X(lua_isstring, int (*)(lua_State*, int))                                                                          \
    X(lua_iscfunction, int (*)(lua_State*, int))                                                                       \
    X(lua_isinteger, int (*)(lua_State*, int))                                                                         \
    X(lua_isuserdata, int (*)(lua_State*, int))                                                                        \
    X(lua_type, int (*)(lua_State*, int))                                                                              \
    X(lua_typename, const char* (*)(lua_State*, int))                                                                  \
    X(lua_equal, void*)                                                                                                \
    X(lua_rawequal, int (*)(lua_State*, int, int))                                                                     \
    X(lua_lessthan, void*)                                                                                             \
    X(lua_tonumber, lua_Number (*)(lua_State*, int))                                                                   \
    X(lua_tointeger, lua_Integer (*)(lua_State*, int))                                                                 \
    X(lua_toboolean, int (*)(lua_State*, int))                                                                         \
    X(lua_tolstring, const char* (*)(lua_State*, int, size_t*))                                                        \
    X(lua_objlen, size_t (*)(lua_State*, int))                                                                         \
    X(lua_tocfunction, lua_CFunction (*)(lua_State*, int))                                                             \
    X(lua_touserdata, void* (*)(lua_State*, int))                                                                      \
    X(lua_tothread, void*)                                                                                             \
    X(lua_topointer, const void* (*)(lua_State*, int))                                                                 \
    X(lua_gettop, int (*)(lua_State*))                                                                                 \
    X(lua_settop, void (*)(lua_State*, int))                                                                           \
    X(lua_pushvalue, void (*)(lua_State*, int))                                                                        \
    X(lua_checkstack, int (*)(lua_State*, int))                                                                        \
    X(lua_xmove, void*)                                                                                                \
    X(lua_rawlen, size_t (*)(lua_State*, int))                                                                         \
    X(lua_pcallk, int (*)(lua_State*, int, int, int, intptr_t, void*))                                                 \
    X(lua_version, void*)                                                                                              \
    X(lua_tonumberx, lua_Number (*)(lua_State*, int, int*))                                                            \
    X(lua_setglobal, void (*)(lua_State*, const char*))                                                                \
    X(lua_getglobal, void (*)(lua_State*, const char*))                                                                \
    X(luaL_loadfilex, int (*)(lua_State*, const char*, const char*))                                                   \
    X(luaL_prepbuffsize, char* (*)(luaL_Buffer*, size_t))                                                              \
    X(lua_newuserdatauv, void* (*)(lua_State*, size_t, int))

// Looked up by version: 5.2 on (copy), below 5.3 (remove, insert, replace) or from 5.3 on (rotate),
// from 5.5 on (openselectedlibs) or below (openlibs).
#define RAVLEN_LUA_VERSIONED_ENTRY_POINTS(X)                                                                           \
    X(lua_copy, void (*)(lua_State*, int, int))                                                                        \
    X(lua_remove, void (*)(lua_State*, int))                                                                           \
    X(lua_insert, void (*)(lua_State*, int))                                                                           \
    X(lua_replace, void (*)(lua_State*, int))                                                                          \
    X(lua_rotate, void (*)(lua_State*, int, int))                                                                      \
    X(lua_pushinteger, void (*)(lua_State*, lua_Integer))                                                              \
    X(luaL_checkinteger, lua_Integer (*)(lua_State*, int))                                                             \
    X(luaL_optinteger, lua_Integer (*)(lua_State*, int, lua_Integer))                                                  \
    X(lua_tointegerx, lua_Integer (*)(lua_State*, int, int*))                                                          \
    X(luaL_openselectedlibs, void (*)(lua_State*, int, int))                                                           \
    X(luaL_openlibs, void (*)(lua_State*))

// One pointer for each name in the two lists above, null until it is resolved. A slot that some
// version lacks, such as `lua_rotate` before 5.3, must be tested or chosen by version before it is
// called. Slots typed `void*` can be tested for presence but need a cast to be called.
struct LuaEntryPoints
{
// A function pointer type can't simply be written before a member's name, so `type_identity_t`
// wraps it. `X(lua_gettop, int (*)(lua_State*))` becomes `std::type_identity_t<int
// (*)(lua_State*)> lua_gettop = nullptr;`.
#define RAVLEN_LUA_SLOT(name, ...) std::type_identity_t<__VA_ARGS__> name = nullptr;
    // Both lists expand into the same struct, so a name may stand in one of them only; a second
    // entry would declare the member twice and not compile. A new entry point needs just its line
    // in a list to get a slot here.
    RAVLEN_LUA_ENTRY_POINTS(RAVLEN_LUA_SLOT)
    RAVLEN_LUA_VERSIONED_ENTRY_POINTS(RAVLEN_LUA_SLOT)
#undef RAVLEN_LUA_SLOT
};

// The library's entry points; null slots for what it lacks. Read-only while a library is loaded.
const LuaEntryPoints& Lua();

// Loads the library (a bare name from the program's folder or the system folder only, never the
// current folder or PATH) and resolves its entry points. False when the library doesn't load, or
// lacks an entry point that the program calls: then `LuaLoadError` names the first one missing, and
// the binding stays unloaded so that the next use tries again.
bool LoadLuaLib(const std::string& path);
// Close every state first. `lua_close` and the finalisers of the standard libraries are code
// inside the library, so a state that outlives it can't be closed any more.
void UnloadLuaLib();
bool IsLuaLibLoaded();
// Major × 100 + minor: 501, 502, ... 0 while nothing is loaded.
int GetLuaVersion();
// Handed out by reference: take a copy if the text must outlast another attempt to load.
const std::string& LuaLoadError();
// The number of names the binding looks up.
size_t LuaEntryPointCount();

// The pseudo-indices and buffer size of the loaded version.
int LuaRegistryIndex();
// A function and not a constant, since the base differs: in 5.1 upvalue 1 is at -10003, one below
// the globals index, while later versions count down from their own registry index. Upvalues are
// numbered from 1, and the result has a meaning only inside the running C closure.
int lua_upvalueindex(int index);
size_t LuaBufferSize();

// The uniform calls: each named after the call of the Lua C interface it stands for.
inline void lua_pop(lua_State* L, int n)
{
    // A negative argument of `lua_settop` names the element that becomes the new top. With five
    // values and `n` = 2 it gets -3, which is the third value, so two are dropped; `n` = 0 gives
    // -1 and changes nothing.
    Lua().lua_settop(L, -n - 1);
}
// The C interface has this as a macro, so there is no entry point of that name to look up; it has
// to be built from one that the library exports.
inline void lua_newtable(lua_State* L)
{
    // The two zeros are size hints for the array and the record part, not limits: the table still
    // grows as it is filled.
    Lua().lua_createtable(L, 0, 0);
}
// Also a macro in the C interface. The function goes in as a plain pointer, so a C++ body should
// come wrapped in `Protected` if it can throw.
inline void lua_pushcfunction(lua_State* L, lua_CFunction function)
{
    // Zero upvalues, so nothing is popped. A function that needs state between its calls pushes
    // the values first and calls `lua_pushcclosure` itself with their number.
    Lua().lua_pushcclosure(L, function, 0);
}
inline bool lua_isfunction(lua_State* L, int index)
{
    // An index above the top reads as `LUA_TNONE`, so an argument the script left out gives false
    // and no error. The same holds for the table, nil and boolean tests below.
    return Lua().lua_type(L, index) == LUA_TFUNCTION;
}
// Tests the stored type alone: a userdata that can be indexed through its metatable is still not a
// table here.
inline bool lua_istable(lua_State* L, int index)
{
    return Lua().lua_type(L, index) == LUA_TTABLE;
}
// False for an argument that was left out, whose type is -1 and not 0. Use `lua_isnoneornil` where
// both should count as absent.
inline bool lua_isnil(lua_State* L, int index)
{
    return Lua().lua_type(L, index) == LUA_TNIL;
}
// Stricter than `lua_toboolean`, which turns any value into a truth value; call this first when a
// wrong type must be told from false.
inline bool lua_isboolean(lua_State* L, int index)
{
    return Lua().lua_type(L, index) == LUA_TBOOLEAN;
}
// Tells `f()` from `f(nil)`: in the first call index 1 lies above the top, in the second it holds
// a nil.
inline bool lua_isnone(lua_State* L, int index)
{
    return Lua().lua_type(L, index) == LUA_TNONE;
}
inline bool lua_isnoneornil(lua_State* L, int index)
{
    // Takes in -1 (nothing there) and 0 (nil); the first real type, boolean, is 1.
    return Lua().lua_type(L, index) <= 0;
}
// Takes a view, so the text needs no zero at its end and part of a longer string can be pushed as
// it is. Lua keeps its own copy, so the source may go away afterwards.
void lua_pushstring(lua_State* L, std::string_view text);
// 5.1 exports this by name, while later versions have `lua_tonumberx` behind a macro. Text that
// reads as a number is converted; anything else gives 0, so test the type where a real 0 must be
// recognised.
lua_Number lua_tonumber(lua_State* L, int index);
// As with `lua_tonumber`, a value that can't be converted gives 0, the same as a stored 0.
// `OptInteger` in LuaScript.cpp tests the type first for this reason.
lua_Integer lua_tointeger(lua_State* L, int index);
// The length without the `__len` metamethod; 5.1 exports it as `lua_objlen`. In a table with gaps,
// the result can be any position that is followed by a nil, so it suits plain lists.
size_t lua_rawlen(lua_State* L, int index);
// Before 5.3 a number is stored as a double, so whole values are exact only up to 2^53, that is
// 9007199254740992. Sizes and Unix times stay well below that.
void lua_pushinteger(lua_State* L, lua_Integer value);
// A wrong argument raises a Lua error by long jump, which skips destructors. Call it before the
// function has any C++ object that needs one.
lua_Integer luaL_checkinteger(lua_State* L, int index);
// The fallback stands for an absent or nil argument; another type that can't be converted still
// raises an error. `OptInteger` in LuaScript.cpp is more lenient and falls back for everything
// that isn't a number.
lua_Integer luaL_optinteger(lua_State* L, int index, lua_Integer fallback);
// Pops the value from the top of the stack, so push the value first.
void lua_setglobal(lua_State* L, const char* name);
// Pushes exactly one value, nil when there is no such global, so the caller has to pop it in
// either case.
void lua_getglobal(lua_State* L, const char* name);
// The block lands on the stack and belongs to the collector. It is raw memory: no constructor runs
// on it and no destructor when it is freed, so whatever it owns has to be released by a `__gc`
// function.
void* lua_newuserdata(lua_State* L, size_t size);
// Expects the function below its arguments and pops them all. Zero means success, with the results
// on the stack; otherwise a single error value is left there. `handler` is the stack index of a
// message handler, 0 for none.
int lua_pcall(lua_State* L, int arguments, int results, int handler);
// Compiles without running. Either way one value is pushed: the chunk as a function when the
// result is 0, otherwise the error message.
int luaL_loadfile(lua_State* L, const char* fileName);
// Loads the file and then calls it, so the result can stand for a syntax error or an error while
// running; zero means that both steps went well.
int luaL_dofile(lua_State* L, const char* fileName);
// Pushes what the registry holds under the name, which is nil until `luaL_newmetatable` has
// registered it. Register the type before the first object of it is made.
void luaL_getmetatable(lua_State* L, const char* name);
// Raises the error by long jump when the condition is false, so the care needed with
// `luaL_checkinteger` applies. As a function it has `condition` and `message` worked out before
// every call, also when the check passes.
void luaL_argcheck(lua_State* L, bool condition, int argument, const char* message);
// Moves the top value to `index` and shifts the rest up: a, b, c with index 1 becomes c, a, b.
// From 5.3 on this is a rotation by one.
void lua_insert(lua_State* L, int index);
void lua_remove(lua_State* L, int index);
// Pops the top value into `index` without shifting: a, b, c with index 1 becomes c, b. Unlike the
// two calls above it also works on an upvalue's pseudo-index, which `Utf8NextStep` in
// LuaScript.cpp uses.
void lua_replace(lua_State* L, int index);
// Creates the standard global tables, `package` among them. Run it on a new state before anything
// that changes or extends those tables.
void luaL_openlibs(lua_State* L);
// The pointer leads into memory owned by Lua and holds while the value stays on the stack, so copy
// the text before popping. A wrong type raises an error by long jump.
const char* luaL_checkstring(lua_State* L, int index);
// For an absent or nil argument the result is the `fallback` pointer itself, so that text has to
// live as long as the result is used.
const char* luaL_optstring(lua_State* L, int index, const char* fallback);
// The stack value as a string, embedded zero bytes kept; empty when it is not a string or number.
std::string lua_tostring(lua_State* L, int index);
// Gives room for at most `LuaBufferSize()` bytes. What is written there doesn't count as part of
// the text until `luaL_addsize` reports it.
char* luaL_prepbuffer(luaL_Buffer* buffer);
// Call it after writing into the room from `luaL_prepbuffer`, with no more than the bytes written.
// 5.1 moves its position pointer and later versions raise a length, which is why callers can't
// update the buffer themselves.
void luaL_addsize(luaL_Buffer* buffer, size_t n);

} // namespace lua
