/*
 * Runs small Lua chunks against the io and os functions that RegisterLuaIoOs puts into a state,
 * once over lua5.1.dll and once over lua5.4.dll, and compares what they return as text. The
 * fixture loads the library, opens the standard libraries, registers the functions and hands the
 * path of a temporary folder to the scripts as the global "folder". The tests pass their chunks to
 * Run and at times look at the result through the Windows API as well. The chunks of one test
 * share a state and a folder, so files and globals of an earlier chunk are still there for a later
 * one.
 */
#include "filesources/plugins/lua/LuaIoOs.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lua
{
namespace
{

using testing_support::Wide;

// The same io and os tests over each real library.
class LuaIoOs : public ::testing::TestWithParam<const char*>
{
protected:
    // The order matters: the state comes from the loaded library, and RegisterLuaIoOs has to
    // follow luaL_openlibs, which would otherwise put the stock io and os functions in place
    // afterwards.
    void SetUp() override
    {
        ASSERT_TRUE(LoadLuaLib(GetParam())) << LuaLoadError();
        m_state = Lua().luaL_newstate();
        ASSERT_NE(m_state, nullptr);
        luaL_openlibs(m_state);
        RegisterLuaIoOs(m_state);
        lua_pushstring(m_state, m_folder.Path());
        lua_setglobal(m_state, "folder");
    }
    // Closing the state runs code of the library, so it has to come before the unloading. The
    // state is null when SetUp stopped at a failed assertion.
    void TearDown() override
    {
        if (m_state)
            Lua().lua_close(m_state);
        UnloadLuaLib();
    }

    // Runs the chunk; its first result as a string, or "error: " and the message.
    std::string Run(const std::string& chunk)
    {
        lua_State* L = m_state;
        // Drops what the chunk before left, so that index -1 below belongs to this one.
        Lua().lua_settop(L, 0);
        // A chunk that does not compile is not called. Either failure leaves its message on top of
        // the stack. Exactly one result is asked for, so a chunk that returns nothing gives nil
        // and further results are cut off.
        if (Lua().luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0)
            return "error: " + lua_tostring(L, -1);
        // A number comes back as its text: os.execute giving 3 is compared with "3".
        return lua_isnil(L, -1) ? "nil" : lua_tostring(L, -1);
    }

    // Destroyed after TearDown, so the folder outlives the state whose scripts opened files in it.
    testing_support::TestFolder m_folder;
    lua_State* m_state = nullptr;
};

TEST_P(LuaIoOs, FilesByNamesOutsideTheCodePage)
{
    EXPECT_EQ(Run("local f = assert(io.open(folder .. 'Ωmega 中.txt', 'wb')); f:write('hello ', 42); f:close()\n"
                  "local g = assert(io.open(folder .. 'Ωmega 中.txt')); local text = g:read('a'); g:close()\n"
                  "return text"),
              "hello 42");
    // Asks Windows for the name itself. Two calls of io.open that garble the name in the same way
    // would agree with each other and still pass the check above.
    EXPECT_NE(::GetFileAttributesW(Wide(m_folder / "Ωmega 中.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    // Code 2 is ENOENT, the C runtime's number for a missing file or folder.
    EXPECT_EQ(Run("local f, message, code = io.open(folder .. 'missing\\\\x.txt'); return tostring(f) .. ' ' .. "
                  "tostring(code) .. ' ' .. tostring(message:find('x.txt', 1, true) ~= nil)"),
              "nil 2 true");
}

TEST_P(LuaIoOs, ReadsWritesSeeksAndClosesAsTheReferenceSays)
{
    struct Case
    {
        const char* chunk;
        const char* result;
    };
    // The l.txt case reads "12 rest" in pieces: 'n' takes 12, 'l' the remaining " rest" without
    // its line end, 'L' "line2" with it, and 'a' all that is left. On the second pass 'n' finds
    // nothing and gives nil, which ends the loop after one entry. 2^40 has to be written as plain
    // digits, without exponent or ".0", in both libraries. Seventeen formats are accepted and
    // eighteen refused.
    const std::vector<Case> cases = {
        {"local ok, message = pcall(io.open, folder .. 'a.txt', 'rw+x'); return tostring(ok) .. ' ' .. "
         "tostring(message:find('invalid mode') ~= nil)",
         "false true"},
        {"local f = assert(io.open(folder .. 'n.txt', 'w')); f:write(2^40); f:close()\n"
         "return io.open(folder .. 'n.txt'):read('a')",
         "1099511627776"},
        {"local f = assert(io.open(folder .. 's.txt', 'w+')); f:write('abcdef'); f:seek('set', 2)\n"
         "local here = f:seek(); local c = f:read(1); f:close(); return here .. c",
         "2c"},
        {"local f = assert(io.open(folder .. 'l.txt', 'w')); f:write('12 rest\\nline2\\nline3\\nend'); f:close()\n"
         "local out = {}\n"
         "for n, l, L, a in io.lines(folder .. 'l.txt', 'n', 'l', 'L', 'a') do\n"
         "  out[#out + 1] = tostring(n == 12) .. '|' .. l .. '|' .. L .. '|' .. a end\n"
         "return table.concat(out, ';')",
         "true| rest|line2\n|line3\nend"},
        {"local formats = {} for i = 1, 18 do formats[i] = 'l' end\n"
         "local ok, message = pcall(io.lines, folder .. 'l.txt', (table.unpack or unpack)(formats))\n"
         "return tostring(ok) .. ' ' .. tostring(message:find('too many options') ~= nil)",
         "false true"},
        {"local formats = {} for i = 1, 17 do formats[i] = 'l' end\n"
         "local f = io.open(folder .. 'l.txt', 'w'); f:write('x'); f:close()\n"
         "local it = io.lines(folder .. 'l.txt', (table.unpack or unpack)(formats)); return (it())",
         "x"},
        {"local ok, message = io.stdout:close(); return tostring(ok) .. ' ' .. message",
         "nil cannot close standard file"},
        {"local f = io.open(folder .. 't.txt', 'w'); local before = io.type(f); f:close()\n"
         "return before .. ' ' .. io.type(f) .. ' ' .. tostring(io.type(42)) .. ' ' .. tostring(f)",
         "file closed file nil file (closed)"},
        {"local f = io.open(folder .. 'c.txt', 'w'); f:close(); local ok, message = pcall(f.read, f)\n"
         "return message:match('attempt to use a closed file') or message",
         "attempt to use a closed file"},
        {"local f = io.open(folder .. 'i.txt', 'w'); f:write('first\\nsecond\\n'); f:close()\n"
         "io.input(folder .. 'i.txt'); local a = io.read(); local b = io.read('L'); io.input():close()\n"
         "return a .. '|' .. b",
         "first|second\n"},
        {"local old = io.output(); io.output(folder .. 'o.txt'); io.write('to ', 'output'); io.close()\n"
         "io.output(old); return io.open(folder .. 'o.txt'):read('a')",
         "to output"},
        {"local ok, message = pcall(io.input, folder .. 'nowhere\\\\x'); return message:match('cannot open file') or "
         "message",
         "cannot open file"},
    };
    // Goes on after a failed case, as EXPECT_EQ does not leave the test. The trace names the chunk
    // that failed.
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.chunk);
        EXPECT_EQ(Run(testCase.chunk), testCase.result);
    }
}

TEST_P(LuaIoOs, PositionsBeyondTwoGibibytes)
{
    // 3 * 2^30 is 3221225472, beyond the 2147483647 that a signed 32-bit offset can hold. The one
    // byte written there makes the size 3221225473. The format %.0f prints a float and an integer
    // alike, so both libraries give the same text.
    EXPECT_EQ(Run("local f = assert(io.open(folder .. 'big.bin', 'w+b'))\n"
                  "local at = f:seek('set', 3 * 2^30); f:write('x')\n"
                  "local size = f:seek('end'); f:seek('set', 3 * 2^30); local c = f:read(1); f:close()\n"
                  "return string.format('%.0f %.0f %s', at, size, c)"),
              "3221225472 3221225473 x");
}

TEST_P(LuaIoOs, RemovesRenamesAndReadsTheEnvironment)
{
    ::SetEnvironmentVariableW(L"RAVLEN_LUA_TEST", L"Ωmega");
    // This folder gets a file, so the first attempt to remove it must fail.
    ASSERT_TRUE(::CreateDirectoryW(Wide(m_folder / "full").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(Wide(m_folder / "other").c_str(), nullptr));
    testing_support::WriteFileBytes(m_folder / "full\\a.txt", "a");
    struct Case
    {
        const char* chunk;
        const char* result;
    };
    // The order counts: removing "full" fails while a.txt is in it, the rename moves that file to
    // "other", and the same removal then succeeds. A file that was never there counts as removed.
    // In "0x0nil" the setting returns 0, the value reads x, the unsetting returns 0 and the last
    // reading gives nil.
    const std::vector<Case> cases = {
        {"return tostring(os.remove(folder .. 'never-there.txt'))", "true"},
        {"local ok, message, code = os.remove(folder .. 'full')\n"
         "return tostring(ok) .. ' ' .. tostring(message:find('full', 1, true) ~= nil) .. ' ' .. type(code)",
         "nil true number"},
        {"return tostring(os.rename(folder .. 'full\\\\a.txt', folder .. 'other\\\\b.txt')) .. ' ' .. "
         "io.open(folder .. 'other\\\\b.txt'):read('a')",
         "true a"},
        {"return tostring(os.remove(folder .. 'full'))", "true"},
        {"return os.getenv('RAVLEN_LUA_TEST')", "Ωmega"},
        {"return tostring(os.getenv('RAVLEN_LUA_NEVER_SET'))", "nil"},
        {"return os.setenv('RAVLEN_LUA_SET', 'x') .. os.getenv('RAVLEN_LUA_SET') .. os.unsetenv('RAVLEN_LUA_SET') .. "
         "tostring(os.getenv('RAVLEN_LUA_SET'))",
         "0x0nil"},
        {"local name = os.tmpname(); return tostring(#name > 0 and io.open(name, 'w') ~= nil)", "true"},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.chunk);
        EXPECT_EQ(Run(testCase.chunk), testCase.result);
    }
}

TEST_P(LuaIoOs, ACommandsOutputAndStatus)
{
    // Reading with 'l' must give the bare x, without any part of the Windows line end.
    EXPECT_EQ(Run("local f = assert(io.popen('cmd /c echo x')); local line = f:read('l')\n"
                  "local ok = f:close(); return line .. ' ' .. tostring(ok)"),
              "x true");
    // The exit code is the first result over both libraries, whereas the stock os.execute of 5.4
    // returns nil, "exit" and 3.
    EXPECT_EQ(Run("return os.execute('cmd /c exit 3')"), "3");
}

// The character at index 5 follows "lua5.", so "lua5.1.dll" has '1' there and is named Lua51.
// Another library in the list would need a name of its own, as all but '1' become Lua54.
INSTANTIATE_TEST_SUITE_P(EachLibrary, LuaIoOs, ::testing::Values("lua5.1.dll", "lua5.4.dll"),
                         [](const auto& info) { return std::string(info.param[5] == '1' ? "Lua51" : "Lua54"); });

} // namespace
} // namespace lua
