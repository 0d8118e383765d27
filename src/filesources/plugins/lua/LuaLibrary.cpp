#include "filesources/plugins/lua/LuaLibrary.h"

#include "foundation/Environment.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace lua
{

namespace
{

struct Binding
{
    foundation::ModuleHandle library = nullptr;
    LuaEntryPoints entries;
    int version = 0;
    int registryIndex = 0;
    int upvalueBase = 0;
    size_t bufferSize = 0;
    std::string error;
};

Binding& State()
{
    static Binding s_binding;
    return s_binding;
}

struct NamedSlot
{
    const char* name;
    void** slot;
};

// Function pointers and data pointers have one size and form on this platform, so every slot is
// filled through the same untyped look-up.
template <class Pointer> void** SlotOf(Pointer& pointer)
{
    static_assert(sizeof(Pointer) == sizeof(void*));
    return reinterpret_cast<void**>(&pointer);
}

std::vector<NamedSlot> MainSlots(LuaEntryPoints& entries)
{
    return {
#define RAVLEN_LUA_NAMED(name, ...) {#name, SlotOf(entries.name)},
        RAVLEN_LUA_ENTRY_POINTS(RAVLEN_LUA_NAMED)
#undef RAVLEN_LUA_NAMED
    };
}

void* Find(foundation::ModuleHandle library, const char* name)
{
    try
    {
        return foundation::GetProcAddressChecked(library, name);
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

void Resolve(foundation::ModuleHandle library, void** slot, const char* name)
{
    *slot = Find(library, name);
}

#define RAVLEN_RESOLVE(entries, library, name) Resolve(library, SlotOf(entries.name), #name)

int VersionOf(const LuaEntryPoints& entries)
{
    if (!entries.lua_version)
        return 501;
    double number = 0;
    if (entries.lua_newuserdatauv)
        number = reinterpret_cast<lua_Number (*)(lua_State*)>(entries.lua_version)(nullptr);
    else if (const lua_Number* pointer =
                 reinterpret_cast<const lua_Number* (*)(lua_State*)>(entries.lua_version)(nullptr))
        number = *pointer;
    return static_cast<int>(number);
}

// What the program itself calls: a library without one of these would be called through null. Each
// line is satisfied by either of its names. Callers that come to need more entry points add them here.
constexpr std::array<std::array<const char*, 2>, 44> kRequired = {{
    {"luaL_newstate", nullptr},
    {"lua_close", nullptr},
    {"luaL_openlibs", "luaL_openselectedlibs"},
    {"luaL_loadstring", nullptr},
    {"luaL_loadfilex", "luaL_loadfile"},
    {"lua_pcallk", "lua_pcall"},
    {"lua_error", nullptr},
    {"luaL_where", nullptr},
    {"luaL_newmetatable", nullptr},
    {"luaL_argerror", nullptr},
    {"luaL_checklstring", nullptr},
    {"luaL_optlstring", nullptr},
    {"luaL_checkinteger", nullptr},
    {"luaL_optinteger", nullptr},
    {"lua_concat", nullptr},
    {"lua_gettop", nullptr},
    {"lua_settop", nullptr},
    {"lua_checkstack", nullptr},
    {"lua_pushvalue", nullptr},
    {"lua_type", nullptr},
    {"lua_typename", nullptr},
    {"lua_isnumber", nullptr},
    {"lua_tolstring", nullptr},
    {"lua_toboolean", nullptr},
    {"lua_touserdata", nullptr},
    {"lua_tonumberx", "lua_tonumber"},
    {"lua_tointegerx", "lua_tointeger"},
    {"lua_rawlen", "lua_objlen"},
    {"lua_rawequal", nullptr},
    {"lua_pushnil", nullptr},
    {"lua_pushnumber", nullptr},
    {"lua_pushinteger", nullptr},
    {"lua_pushlstring", nullptr},
    {"lua_pushfstring", nullptr},
    {"lua_pushboolean", nullptr},
    {"lua_pushcclosure", nullptr},
    {"lua_createtable", nullptr},
    {"lua_getfield", nullptr},
    {"lua_setfield", nullptr},
    {"lua_rawgeti", nullptr},
    {"lua_getmetatable", nullptr},
    {"lua_setmetatable", nullptr},
    {"lua_newuserdatauv", "lua_newuserdata"},
    {"lua_settable", nullptr},
}};

} // namespace

const LuaEntryPoints& Lua()
{
    return State().entries;
}

size_t LuaEntryPointCount()
{
    LuaEntryPoints scratch;
    // The versioned names: copy, remove, insert, replace, rotate, the four integer calls, and one of
    // the two that open the standard libraries.
    return MainSlots(scratch).size() + 10;
}

bool LoadLuaLib(const std::string& path)
{
    Binding& binding = State();
    if (binding.library)
        return true;
    binding.error.clear();
    foundation::ModuleHandle library = foundation::LoadLibraryWithSearchDirs(path);
    if (!library)
    {
        binding.error = "the library does not load";
        return false;
    }
    LuaEntryPoints entries;
    for (const NamedSlot& named : MainSlots(entries))
        Resolve(library, named.slot, named.name);
    const int version = VersionOf(entries);
    if (version > 501)
        RAVLEN_RESOLVE(entries, library, lua_copy);
    if (version < 503)
    {
        RAVLEN_RESOLVE(entries, library, lua_remove);
        RAVLEN_RESOLVE(entries, library, lua_insert);
        RAVLEN_RESOLVE(entries, library, lua_replace);
    }
    else
        RAVLEN_RESOLVE(entries, library, lua_rotate);
    RAVLEN_RESOLVE(entries, library, lua_pushinteger);
    RAVLEN_RESOLVE(entries, library, luaL_checkinteger);
    RAVLEN_RESOLVE(entries, library, luaL_optinteger);
    RAVLEN_RESOLVE(entries, library, lua_tointegerx);
    if (version > 504)
        RAVLEN_RESOLVE(entries, library, luaL_openselectedlibs);
    else
        RAVLEN_RESOLVE(entries, library, luaL_openlibs);

    for (const auto& names : kRequired)
    {
        const bool found = Find(library, names[0]) || (names[1] && Find(library, names[1]));
        if (!found)
        {
            binding.error =
                std::string("the library lacks ") + names[0] + (names[1] ? std::string(" and ") + names[1] : "");
            foundation::UnloadModule(library);
            return false;
        }
    }
    // Stack rotation is how 5.3 and later insert, remove and replace.
    if (version >= 503 && (!entries.lua_rotate || !entries.lua_copy))
    {
        binding.error = std::string("the library lacks ") + (entries.lua_rotate ? "lua_copy" : "lua_rotate");
        foundation::UnloadModule(library);
        return false;
    }
    if (version < 503 && (!entries.lua_insert || !entries.lua_remove || !entries.lua_replace))
    {
        binding.error = "the library lacks lua_insert, lua_remove or lua_replace";
        foundation::UnloadModule(library);
        return false;
    }

    binding.library = library;
    binding.entries = entries;
    binding.version = version;
    if (version < 502)
    {
        binding.registryIndex = -10000;
        binding.upvalueBase = -10002;
        binding.bufferSize = 1024;
    }
    else if (version <= 504)
    {
        binding.registryIndex = -1001000;
        binding.upvalueBase = -1001000;
        binding.bufferSize = 8192;
    }
    else
    {
        binding.registryIndex = -1073742823;
        binding.upvalueBase = -1073742823;
        binding.bufferSize = 1024;
    }
    return true;
}

void UnloadLuaLib()
{
    Binding& binding = State();
    foundation::UnloadModule(binding.library);
    binding.library = nullptr;
    binding.entries = {};
    binding.version = 0;
}

bool IsLuaLibLoaded()
{
    return State().library != nullptr;
}

int GetLuaVersion()
{
    return State().version;
}

const std::string& LuaLoadError()
{
    return State().error;
}

int LuaRegistryIndex()
{
    return State().registryIndex;
}

int lua_upvalueindex(int index)
{
    return State().upvalueBase - index;
}

size_t LuaBufferSize()
{
    return State().bufferSize;
}

void lua_pushstring(lua_State* L, std::string_view text)
{
    Lua().lua_pushlstring(L, text.data(), text.size());
}

lua_Number lua_tonumber(lua_State* L, int index)
{
    if (Lua().lua_tonumberx)
        return Lua().lua_tonumberx(L, index, nullptr);
    return Lua().lua_tonumber(L, index);
}

lua_Integer lua_tointeger(lua_State* L, int index)
{
    if (Lua().lua_tointegerx)
        return Lua().lua_tointegerx(L, index, nullptr);
    return Lua().lua_tointeger(L, index);
}

size_t lua_rawlen(lua_State* L, int index)
{
    return Lua().lua_rawlen ? Lua().lua_rawlen(L, index) : Lua().lua_objlen(L, index);
}

void lua_pushinteger(lua_State* L, lua_Integer value)
{
    Lua().lua_pushinteger(L, value);
}

lua_Integer luaL_checkinteger(lua_State* L, int index)
{
    return Lua().luaL_checkinteger(L, index);
}

lua_Integer luaL_optinteger(lua_State* L, int index, lua_Integer fallback)
{
    return Lua().luaL_optinteger(L, index, fallback);
}

void lua_setglobal(lua_State* L, const char* name)
{
    if (Lua().lua_setglobal)
        Lua().lua_setglobal(L, name);
    else
        Lua().lua_setfield(L, LUA_GLOBALSINDEX_51, name);
}

void lua_getglobal(lua_State* L, const char* name)
{
    if (Lua().lua_getglobal)
        Lua().lua_getglobal(L, name);
    else
        Lua().lua_getfield(L, LUA_GLOBALSINDEX_51, name);
}

void* lua_newuserdata(lua_State* L, size_t size)
{
    if (Lua().lua_newuserdatauv)
        return Lua().lua_newuserdatauv(L, size, 1);
    return Lua().lua_newuserdata(L, size);
}

int lua_pcall(lua_State* L, int arguments, int results, int handler)
{
    if (Lua().lua_pcallk)
        return Lua().lua_pcallk(L, arguments, results, handler, 0, nullptr);
    return Lua().lua_pcall(L, arguments, results, handler);
}

int luaL_loadfile(lua_State* L, const char* fileName)
{
    if (Lua().luaL_loadfilex)
        return Lua().luaL_loadfilex(L, fileName, nullptr);
    return Lua().luaL_loadfile(L, fileName);
}

int luaL_dofile(lua_State* L, const char* fileName)
{
    const int status = luaL_loadfile(L, fileName);
    return status != 0 ? status : lua_pcall(L, 0, 0, 0);
}

void luaL_getmetatable(lua_State* L, const char* name)
{
    Lua().lua_getfield(L, LuaRegistryIndex(), name);
}

void luaL_argcheck(lua_State* L, bool condition, int argument, const char* message)
{
    if (!condition)
        Lua().luaL_argerror(L, argument, message);
}

void lua_insert(lua_State* L, int index)
{
    if (Lua().lua_rotate)
        Lua().lua_rotate(L, index, 1);
    else
        Lua().lua_insert(L, index);
}

void lua_remove(lua_State* L, int index)
{
    if (Lua().lua_rotate)
    {
        Lua().lua_rotate(L, index, -1);
        lua_pop(L, 1);
    }
    else
        Lua().lua_remove(L, index);
}

void lua_replace(lua_State* L, int index)
{
    if (Lua().lua_rotate)
    {
        Lua().lua_copy(L, -1, index);
        lua_pop(L, 1);
    }
    else
        Lua().lua_replace(L, index);
}

void luaL_openlibs(lua_State* L)
{
    if (Lua().luaL_openselectedlibs)
        Lua().luaL_openselectedlibs(L, -1, 0);
    else
        Lua().luaL_openlibs(L);
}

const char* luaL_checkstring(lua_State* L, int index)
{
    return Lua().luaL_checklstring(L, index, nullptr);
}

const char* luaL_optstring(lua_State* L, int index, const char* fallback)
{
    return Lua().luaL_optlstring(L, index, fallback, nullptr);
}

std::string lua_tostring(lua_State* L, int index)
{
    size_t length = 0;
    const char* text = Lua().lua_tolstring(L, index, &length);
    return text ? std::string(text, length) : std::string();
}

char* luaL_prepbuffer(luaL_Buffer* buffer)
{
    if (Lua().luaL_prepbuffsize)
        return Lua().luaL_prepbuffsize(buffer, LuaBufferSize());
    return Lua().luaL_prepbuffer(buffer);
}

void luaL_addsize(luaL_Buffer* buffer, size_t n)
{
    if (GetLuaVersion() < 502)
    {
        char* position = nullptr;
        std::memcpy(&position, buffer->storage, sizeof(position));
        position += n;
        std::memcpy(buffer->storage, &position, sizeof(position));
        return;
    }
    // The length follows the pointer and the size.
    size_t length = 0;
    std::memcpy(&length, buffer->storage + 2 * sizeof(void*), sizeof(length));
    length += n;
    std::memcpy(buffer->storage + 2 * sizeof(void*), &length, sizeof(length));
}

} // namespace lua
