/*
 * Checks how one set of calls is bound to Lua libraries of different versions. The real 5.1 and
 * 5.4 libraries run actual stack work, while the fakes for 5.2, 5.3 and 5.5 record which entry
 * point a call reached. The loaded library is state of the whole process: Lua(), the version and
 * the index functions all speak of the one loaded last. The fixture therefore unloads it after
 * each test, and the tests rely on starting without one.
 */
#include "filesources/plugins/lua/LuaLibrary.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace lua
{
namespace
{

// The folder of the test program, where scripts/deps puts the real libraries.
std::string ProgramFolder()
{
    wchar_t buffer[MAX_PATH];
    // The returned length sets the end of the text, so the buffer's terminator is not needed.
    const std::filesystem::path program(std::wstring(buffer, ::GetModuleFileNameW(nullptr, buffer, MAX_PATH)));
    const std::u8string text = program.parent_path().u8string();
    return std::string(text.begin(), text.end());
}

// The fakes lie in a folder of their own, so they have to be loaded by full path, unlike the real
// libraries.
std::string FakePath(const char* name)
{
    return ProgramFolder() + "\\testlua\\" + name;
}

class LuaBinding : public ::testing::Test
{
protected:
    // Also runs after a failed assertion, so a library never stays loaded for the next test.
    void TearDown() override { UnloadLuaLib(); }

    // The calls a fake library recorded.
    static std::string Recorded(const std::string& path)
    {
        // GetModuleHandleW adds no reference, so asking does not keep the library loaded. It finds
        // nothing after UnloadLuaLib, hence the record has to be read before.
        const HMODULE module = ::GetModuleHandleW(std::filesystem::path(path).wstring().c_str());
        if (!module)
            return "<not loaded>";
        const auto calls =
            reinterpret_cast<const char* (*)()>(reinterpret_cast<void*>(::GetProcAddress(module, "fake_calls")));
        // The returned string is a copy, which stays valid when the module goes.
        return calls ? calls() : "<no record>";
    }

    // A state that the fakes never look into.
    lua_State* const m_fakeState = reinterpret_cast<lua_State*>(0x1000);
};

TEST_F(LuaBinding, LooksUpEveryNameOfTheTable)
{
    // 124 names always, then copy, remove, insert, replace, rotate, the four integer calls and one of
    // the two that open the standard libraries.
    EXPECT_EQ(LuaEntryPointCount(), 134u);
    // Holds only while nothing has loaded a library yet; no test may leave one behind.
    EXPECT_FALSE(IsLuaLibLoaded());
    EXPECT_EQ(GetLuaVersion(), 0);
}

TEST_F(LuaBinding, Lua51TakesTheOldPseudoIndicesAndComposedCalls)
{
    ASSERT_TRUE(LoadLuaLib("lua5.1.dll")) << LuaLoadError();
    EXPECT_EQ(GetLuaVersion(), 501);
    EXPECT_EQ(LuaRegistryIndex(), -10000);
    // Upvalues count down from the globals at -10002, so the first is -10003.
    EXPECT_EQ(lua_upvalueindex(1), -10003);
    EXPECT_EQ(LuaBufferSize(), 1024u);

    lua_State* L = Lua().luaL_newstate();
    ASSERT_NE(L, nullptr);
    luaL_openlibs(L);
    lua_newtable(L);
    EXPECT_TRUE(lua_istable(L, -1));
    lua_pop(L, 1);
    EXPECT_EQ(Lua().lua_gettop(L), 0);
    // Index 1 lies above the top of an empty stack: no value at all, rather than nil.
    EXPECT_TRUE(lua_isnoneornil(L, 1));
    // Without lua_setglobal the globals are the table at -10002.
    EXPECT_EQ(Lua().lua_setglobal, nullptr);
    lua_pushinteger(L, 42);
    lua_setglobal(L, "answer");
    lua_getglobal(L, "answer");
    EXPECT_EQ(lua_tointeger(L, -1), 42);
    lua_pop(L, 1);

    luaL_Buffer buffer;
    Lua().luaL_buffinit(L, &buffer);
    // The bytes go straight into the buffer's memory, and luaL_addsize then tells how many were
    // written; without it the result would be empty. The layout of luaL_Buffer differs between 5.1
    // and 5.4, so both tests take these steps.
    char* room = luaL_prepbuffer(&buffer);
    std::memcpy(room, "abc", 3);
    luaL_addsize(&buffer, 3);
    Lua().luaL_pushresult(&buffer);
    EXPECT_EQ(lua_tostring(L, -1), "abc");
    Lua().lua_close(L);
}

TEST_F(LuaBinding, Lua54TellsItsVersionByNumberAndMovesTheStackByRotation)
{
    ASSERT_TRUE(LoadLuaLib("lua5.4.dll")) << LuaLoadError();
    EXPECT_EQ(GetLuaVersion(), 504);
    EXPECT_EQ(LuaRegistryIndex(), -1001000);
    EXPECT_EQ(LuaBufferSize(), 8192u);
    // In 5.4 lua_insert is a macro over lua_rotate and no export, so the calls below have to be
    // composed.
    EXPECT_EQ(Lua().lua_insert, nullptr);
    ASSERT_NE(Lua().lua_rotate, nullptr);

    lua_State* L = Lua().luaL_newstate();
    ASSERT_NE(L, nullptr);
    luaL_openlibs(L);
    // Joins the values from the bottom to the top, so "cab" has c at index 1.
    const auto stack = [L]
    {
        std::string text;
        for (int i = 1; i <= Lua().lua_gettop(L); ++i)
            text += lua_tostring(L, i);
        return text;
    };
    for (const char* value : {"a", "b", "c"})
        lua_pushstring(L, value);
    // Moves the top value to index 1 and the others up: a, b, c becomes c, a, b.
    lua_insert(L, 1);
    EXPECT_EQ(stack(), "cab");
    lua_remove(L, 2);
    EXPECT_EQ(stack(), "cb");
    lua_pushstring(L, "d");
    // Takes d off the top and puts it over the value at index 1, so c, b, d becomes d, b.
    lua_replace(L, 1);
    EXPECT_EQ(stack(), "db");
    Lua().lua_settop(L, 0);

    // A protected call through pcallk catches the error.
    ASSERT_EQ(Lua().luaL_loadstring(L, "error('boom')"), 0);
    // The nonzero status comes with the message on the stack, which has to be popped afterwards.
    EXPECT_NE(lua_pcall(L, 0, 0, 0), 0);
    EXPECT_NE(lua_tostring(L, -1).find("boom"), std::string::npos);
    lua_pop(L, 1);

    luaL_Buffer buffer;
    Lua().luaL_buffinit(L, &buffer);
    char* room = luaL_prepbuffer(&buffer);
    std::memcpy(room, "xyz", 3);
    luaL_addsize(&buffer, 3);
    Lua().luaL_pushresult(&buffer);
    EXPECT_EQ(lua_tostring(L, -1), "xyz");
    Lua().lua_close(L);
}

TEST_F(LuaBinding, OtherVersionsAreToldByTheirVersionCallAndDistinctEntryPoints)
{
    struct Case
    {
        const char* file;
        int version;
        int registryIndex;
        const char* afterInsert;
        const char* afterOpen;
    };
    // The registry index is the stack limit negated, less 1000: 1000000 gives -1001000, and half
    // of INT_MAX in 5.5, 1073741823, gives -1073742823. An insert at 2 is a rotation at 2 by 1
    // where lua_insert is gone. For 5.5 the -1 has all bits set and so selects all the standard
    // libraries.
    const Case cases[] = {
        {"lua52fake.dll", 502, -1001000, "lua_insert(2,0,0);", "luaL_openlibs(0,0,0);"},
        {"lua53fake.dll", 503, -1001000, "lua_rotate(2,1,0);", "luaL_openlibs(0,0,0);"},
        {"lua55fake.dll", 505, -1073742823, "lua_rotate(2,1,0);", "luaL_openselectedlibs(-1,0,0);"},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.file);
        const std::string path = FakePath(testCase.file);
        ASSERT_TRUE(LoadLuaLib(path)) << LuaLoadError();
        EXPECT_EQ(GetLuaVersion(), testCase.version);
        EXPECT_EQ(LuaRegistryIndex(), testCase.registryIndex);
        lua_insert(m_fakeState, 2);
        luaL_openlibs(m_fakeState);
        // Compares the whole record, so loading the library must not have called a recorded entry
        // point.
        EXPECT_EQ(Recorded(path), std::string(testCase.afterInsert) + testCase.afterOpen);
        UnloadLuaLib();
    }
}

TEST_F(LuaBinding, ALibraryLackingAnEntryPointTheProgramCallsDoesNotLoad)
{
    EXPECT_FALSE(LoadLuaLib(FakePath("lua53nopcallfake.dll")));
    // Names both, as either one would have served for the protected call.
    EXPECT_EQ(LuaLoadError(), "the library lacks lua_pcallk and lua_pcall");
    EXPECT_FALSE(IsLuaLibLoaded());
    // A refused library must also be released, not just reported as unloaded.
    EXPECT_EQ(::GetModuleHandleW(std::filesystem::path(FakePath("lua53nopcallfake.dll")).wstring().c_str()), nullptr);
}

TEST_F(LuaBinding, AWrongPathLeavesItUnloadedAndTheNextUseTriesAgain)
{
    EXPECT_FALSE(LoadLuaLib(ProgramFolder() + "\\no-such-lua.dll"));
    EXPECT_FALSE(IsLuaLibLoaded());
    // The table stays usable without a library; its pointers are null, so they can be tested but
    // not called.
    EXPECT_EQ(Lua().lua_pushnil, nullptr);
    EXPECT_TRUE(LoadLuaLib("lua5.1.dll")) << LuaLoadError();
    EXPECT_TRUE(IsLuaLibLoaded());
}

TEST_F(LuaBinding, ABareNameIsNeverTakenFromTheCurrentFolder)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ravlen-lua-planted";
    std::filesystem::create_directories(folder);
    // Copies a library that does load by its full path, so that a refusal below can only come from
    // where it lies.
    std::filesystem::copy_file(std::filesystem::path(FakePath("lua52fake.dll")), folder / "planted-lua.dll",
                               std::filesystem::copy_options::overwrite_existing);
    wchar_t old[MAX_PATH];
    ::GetCurrentDirectoryW(MAX_PATH, old);
    ::SetCurrentDirectoryW(folder.wstring().c_str());
    const bool loaded = LoadLuaLib("planted-lua.dll");
    ::SetCurrentDirectoryW(old);
    // Windows keeps a folder that is the current one, and a library that is loaded, from being
    // deleted. So the old folder is set back and the library unloaded before the removal, and the
    // result is checked last.
    UnloadLuaLib();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    EXPECT_FALSE(loaded);
}

} // namespace
} // namespace lua
