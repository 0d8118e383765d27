// Scripts written by the tests and run through the real Lua 5.1 library with the program's tables;
// content modules served by scripts.
#include "filesources/plugins/WdxModule.h"
#include "filesources/plugins/lua/LuaScript.h"
#include "filesources/plugins/lua/LuaWdx.h"
#include "foundation/TestFolder.h"
#include "platform/framework/Application.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace lua
{
namespace
{

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// Runs scripts against recorded program services: commands, the active panel and error texts end
// up in members that the tests compare. The script itself answers through out.txt, which Run reads
// back.
class LuaScript : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Makes the test's own thread the main one, to which program functions called on a worker
        // are handed.
        rtl::SetMainThread();
        TLuaProgramServices services;
        // Reads the member when asked, so a test can still change m_libraryPath after SetUp.
        services.libraryPath = [this] { return m_libraryPath; };
        // Keeps the name and the first parameter only. Just cm_Refresh succeeds, so that scripts
        // see both answers.
        services.executeCommand = [this](const std::string& command, const std::vector<std::string>& params)
        {
            m_commands += command + "(" + (params.empty() ? "" : params.front()) + ")";
            return command == "cm_Refresh";
        };
        services.activePanel = [this] { return m_panel; };
        services.setActivePanel = [this](int panel) { m_panel = panel; };
        services.expandVar = [](std::string_view text) { return "[" + std::string(text) + "]"; };
        SetLuaProgramServices(std::move(services));
        // Collects the text in place of a box, which would hold up the test until somebody closed
        // it.
        SetLuaErrorBox([this](const std::string& text) { m_errors.push_back(text); });
    }
    // The services and the error box hold lambdas over this fixture, so they have to be replaced
    // before it is destroyed.
    void TearDown() override
    {
        SetLuaErrorBox({});
        SetLuaProgramServices({});
        UnloadLuaLib();
    }

    // Runs the script as `name` in the test folder with `folder` and the arguments after it; what it
    // wrote to out.txt.
    std::string Run(const std::string& script, std::vector<std::string> arguments = {},
                    const std::string& name = "test.lua")
    {
        const std::string fileName = m_folder / name;
        // The name may contain a folder, as the test with a name outside the code page uses.
        std::filesystem::create_directories(std::filesystem::path(testing_support::Wide(fileName)).parent_path());
        // Wraps the script so that it finds "folder" and the open file "out". A script that does
        // not compile never opens out.txt, and one that is stopped never reaches out:close().
        WriteFileBytes(fileName, "local folder = ...\nlocal out = io.open(folder .. 'out.txt', 'wb')\n" + script +
                                     "\nout:close()\n");
        // The folder takes the first place, so a test's own arguments start at the second: {"a",
        // "b"} makes three in all.
        arguments.insert(arguments.begin(), m_folder.Path());
        std::string error;
        m_ran = ExecuteScript(fileName, arguments, error);
        m_error = error;
        return ReadFileBytes(m_folder / "out.txt");
    }

    testing_support::TestFolder m_folder;
    // A bare name, not a path; the test of a wrong path replaces it.
    std::string m_libraryPath = "lua5.1.dll";
    std::string m_commands;
    int m_panel = 0;
    std::vector<std::string> m_errors;
    bool m_ran = false;
    std::string m_error;
};

TEST_F(LuaScript, ScriptsSeeTheProgramsTables)
{
    struct Case
    {
        const char* script;
        std::vector<std::string> arguments;
        // Some expected texts need tracing. LazUtf8.Next gives byte positions, and the umlauts
        // take two bytes, hence 1, 3 and 5, while Length counts 3 characters. CurrentPanel(1)
        // returns the panel before the change, 0, and the next call returns 1. ExecuteCommand
        // without a name gives false. Property 0 of the file p.txt is its size, 5 bytes; an
        // unknown property or a missing file gives nil.
        const char* expected;
    } cases[] = {
        {"local _, a, b = ...; out:write(a, ',', b, ',', select('#', ...))", {"a", "b"}, "a,b,3"},
        {"out:write(tostring(SysUtils.FindFirst(folder .. '*.none')))", {}, "nil"},
        {"out:write(SysUtils.FileGetAttr(folder .. 'missing'))", {}, "-1"},
        {"out:write(LazUtf8.Length('ÄÖÜ'))", {}, "3"},
        {"for p, c in LazUtf8.Next('ÄÖÜ') do out:write(p, c) end", {}, "1Ä3Ö5Ü"},
        {"out:write(tostring(Char.IsUpper('Ä')), tostring(Char.IsUpper('ä')), tostring(Char.IsDigit('٣')))",
         {},
         "truefalsetrue"},
        {"out:write(Char.GetUnicodeCategory('aΣ', 2), tostring(Char.IsLetter(' ')))", {}, "0false"},
        {"out:write(tostring(RV.ExecuteCommand('cm_NoSuch')), tostring(RV.ExecuteCommand('cm_Refresh', 'x')),"
         " tostring(RV.ExecuteCommand()))",
         {},
         "falsetruefalse"},
        {"out:write(RV.CurrentPanel(1), RV.CurrentPanel())", {}, "01"},
        {"out:write(RV.ExpandVar('%p'), SysUtils.ExtractFileExt('a\\\\b.txt'), SysUtils.ExtractFileName('a\\\\b.txt'))",
         {},
         "[%p].txtb.txt"},
        {"out:write(tostring(SysUtils.MatchesMaskList('b.txt', '*.doc;*.txt')), SysUtils.PathDelim)", {}, "true\\"},
        {"local f = io.open(folder .. 'p.txt', 'wb'); f:write('12345'); f:close()\n"
         "out:write(SysUtils.GetFileProperty(folder .. 'p.txt', 0), type(SysUtils.GetFileProperty(folder .. 'p.txt', "
         "4)),"
         " tostring(SysUtils.GetFileProperty(folder .. 'p.txt', 10)), tostring(SysUtils.GetFileProperty(folder .. "
         "'none', 0)))",
         {},
         "5numbernilnil"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.script);
        // The case with CurrentPanel leaves 1 behind, and its "01" holds only when it starts from
        // 0.
        m_panel = 0;
        EXPECT_EQ(Run(test.script, test.arguments), test.expected);
        EXPECT_TRUE(m_ran);
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(m_errors.empty()) << m_errors.front();
        // Keeps the error of one failed case from failing those after it.
        m_errors.clear();
    }
    // Gathered over all the cases. The call without a command name does not appear, so it never
    // reached the service.
    EXPECT_EQ(m_commands, "cm_NoSuch()cm_Refresh(x)");
}

TEST_F(LuaScript, RequireFindsAModuleBesideTheScript)
{
    // Written to the folder that Run also puts test.lua into, which is where require has to look.
    WriteFileBytes(m_folder / "helper.lua", "return { answer = function() return 42 end }");
    EXPECT_EQ(Run("out:write(require('helper').answer())"), "42");
}

// The library opens files by names of the system code page only; the script is read by its own name.
TEST_F(LuaScript, AScriptNamedOutsideTheCodePageRuns)
{
    // The folder and the file name use two scripts, Japanese and Greek, that no single Windows
    // code page of one byte per character covers.
    EXPECT_EQ(Run("out:write('ran')", {}, "データ\\Σκριπτ.lua"), "ran");
    EXPECT_TRUE(m_ran);
}

TEST_F(LuaScript, ASyntaxErrorIsShownAndAnswersFalseWithoutMessage)
{
    // The parenthesis stays open, so the parser takes in the lines that Run appends and fails at
    // the end of the file, where a ')' is expected.
    Run("out:write(");
    EXPECT_FALSE(m_ran);
    // The box has already shown the error. An empty text tells the caller that there is nothing
    // left to report.
    EXPECT_EQ(m_error, "");
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors.front().find("test.lua"), std::string::npos) << m_errors.front();
    EXPECT_NE(m_errors.front().find("expected"), std::string::npos) << m_errors.front();
}

TEST_F(LuaScript, AWrongLibraryPathNamesTheConfiguredPath)
{
    m_libraryPath = "%COMMANDER_PATH%\\nowhere\\lua5.1.dll";
    Run("out:write('ran')");
    EXPECT_FALSE(m_ran);
    // Quotes the path as configured, with the variable not expanded. Here the text goes to the
    // caller and no box appears, the reverse of a script error.
    EXPECT_EQ(m_error, "ERROR: Problem loading Lua library file \"%COMMANDER_PATH%\\nowhere\\lua5.1.dll\"");
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(LuaScript, RemoveDirectoryKeepsTheTargetOfALinkInside)
{
    std::filesystem::create_directories(testing_support::Wide(m_folder / "target"));
    WriteFileBytes(m_folder / "target\\kept.txt", "kept");
    std::filesystem::create_directories(testing_support::Wide(m_folder / "tree"));
    // Creating a link can be refused without the privilege or developer mode. A plain folder then
    // takes its place, and the test checks only that the tree is removed.
    ASSERT_TRUE(::CreateSymbolicLinkW(testing_support::Wide(m_folder / "tree\\link").c_str(),
                                      testing_support::Wide(m_folder / "target").c_str(),
                                      SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
                ::CreateDirectoryW(testing_support::Wide(m_folder / "tree\\link").c_str(), nullptr));
    EXPECT_EQ(Run("out:write(tostring(SysUtils.RemoveDirectory(folder .. 'tree')))"), "true");
    // The removal has to delete the link itself and not go through it, or kept.txt would be lost.
    EXPECT_EQ(ReadFileBytes(m_folder / "target\\kept.txt"), "kept");
}

// The folder of the test program, where the test plug-ins are built.
std::string TestPluginPath(const std::string& name)
{
    wchar_t buffer[MAX_PATH];
    const std::filesystem::path program(std::wstring(buffer, ::GetModuleFileNameW(nullptr, buffer, MAX_PATH)));
    const std::u8string text = (program.parent_path() / "testplugins" / name).u8string();
    return std::string(text.begin(), text.end());
}

TEST_F(LuaScript, GetPluginFieldReadsAContentPlugin)
{
    filesources::TWDXModuleList modules;
    ASSERT_GE(modules.AddFromFile(TestPluginPath("testwdx.wdx64")), 0);
    // The program keeps a pointer to this local list, so it has to be set back to null before the
    // list goes out of scope.
    filesources::SetContentModules(&modules);
    WriteFileBytes(m_folder / "a.txt", "a");
    // The same content under another extension, so that only the detect string can tell the two
    // files apart.
    WriteFileBytes(m_folder / "a.bin", "a");
    const std::string result =
        Run("local function f(...) return tostring(RV.GetPluginField(...)) .. ';' end\n"
            "local a = folder .. 'a.txt'\n"
            "out:write(f(a, 'TestWdx', 0, 0), f(a, 'testwdx', 2, 0), f(a, 'testwdx', 9, 0),"
            " f(a, 'testwdx', 5, 0), f(folder .. 'a.bin', 'testwdx', 0, 0), f(a, 'none', 0, 0))");
    filesources::SetContentModules(nullptr);
    // The date-time comes back as the Unix seconds of the plug-in's file time; a file the detect string
    // refuses and an unknown plug-in give nil.
    EXPECT_EQ(result, "-123456;31.25;1709578830;true;nil;nil;");
}

// A script that never ends, stopped from the window that it shows after a second, by Enter as a user
// would; the program goes on, and the next script runs as ever.
class LuaScriptStopGui : public LuaScript
{
protected:
    // The base comes first, as it marks the main thread before the application is initialized
    // there. The stop window needs the initialized application.
    void SetUp() override
    {
        LuaScript::SetUp();
        framework::Application::Instance().Initialize();
    }

    // The stop window of this process, once it shows.
    static HWND StopWindow()
    {
        HWND found = nullptr;
        ::EnumWindows(
            [](HWND window, LPARAM parameter) -> BOOL
            {
                DWORD process = 0;
                ::GetWindowThreadProcessId(window, &process);
                // InternalGetWindowText reads the caption without sending a message, so it does
                // not wait for the window's thread while that is busy with the script. The
                // comparison with the process id passes over a window of another program with the
                // same caption.
                wchar_t caption[32] = {};
                ::InternalGetWindowText(window, caption, 32);
                if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window) &&
                    std::wstring(caption) == L"Script")
                {
                    *reinterpret_cast<HWND*>(parameter) = window;
                    // FALSE ends the enumeration at the first match; otherwise found stays null.
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }
};

TEST_F(LuaScriptStopGui, AnEndlessScriptStopsFromItsWindowAndTheProgramGoesOn)
{
    // Both flush before looping, as they never reach out:close() and the test reads "started" from
    // the file. The second catches errors inside its loop, so it ends only if the stop raises its
    // error again and again.
    const char* const endless[] = {
        "out:write('started') out:flush() local n = 0 while true do n = n + 1 end",
        // The stop's error, caught, comes again at once.
        "out:write('started') out:flush() while true do pcall(function() while true do end end) end",
    };
    for (const char* script : endless)
    {
        SCOPED_TRACE(script);
        std::atomic<bool> shown{false}, inFront{false};
        // Run blocks this thread until the script ends, so the user's key press has to come from
        // another one.
        std::thread user(
            [&]
            {
                // Bounds the wait, so a window that never shows or never comes to the front fails
                // the test and does not hang it.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (std::chrono::steady_clock::now() < deadline)
                {
                    const HWND window = StopWindow();
                    // SendInput types into whatever window has the focus. Sent before the stop
                    // window is in front, Enter would go to another program.
                    if (window && ::GetForegroundWindow() == window)
                    {
                        shown = inFront = true;
                        // Stop has the focus: Enter presses it.
                        INPUT keys[2]{};
                        keys[0].type = keys[1].type = INPUT_KEYBOARD;
                        keys[0].ki.wVk = keys[1].ki.wVk = VK_RETURN;
                        // The second entry releases the key, so that Enter does not stay down for
                        // the next script.
                        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
                        ::SendInput(2, keys, sizeof(INPUT));
                        return;
                    }
                    shown = window != nullptr;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                // Whatever failed, the script ends, so that the test does.
                if (const HWND window = StopWindow())
                    ::PostMessageW(window, WM_CLOSE, 0, 0);
            });
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(Run(script), "started");
        const auto ran = std::chrono::steady_clock::now() - started;
        // The thread writes to shown and inFront, so it has to be finished before they are read
        // and before they go out of scope at the end of the pass.
        user.join();
        EXPECT_TRUE(shown) << "no stop window";
        EXPECT_TRUE(inFront) << "the stop window did not come to the front";
        // A stop by the user counts as not run, but leaves no message and no box.
        EXPECT_FALSE(m_ran);
        EXPECT_EQ(m_error, "");
        EXPECT_TRUE(m_errors.empty()) << "a box told the user what they did: " << m_errors.front();
        // The window shows only after a second of running, so a shorter time means that something
        // else ended the script.
        EXPECT_GE(ran, std::chrono::milliseconds(1000)) << "stopped before the second of running";
        EXPECT_EQ(StopWindow(), nullptr) << "the stop window stayed";
    }
    // A short script shows no window and runs to its end.
    EXPECT_EQ(Run("out:write('after')"), "after");
    EXPECT_TRUE(m_ran);
    EXPECT_TRUE(m_errors.empty());
}

// Adds content modules whose fields and values come from a script in the test folder. They run
// with the services that LuaScript sets up.
class LuaWdx : public LuaScript
{
protected:
    // Only prepares the module; the test calls LoadModule itself to check its answer. The file is
    // column.lua each time, so a test with two modules has to load the first before it makes the
    // second. The modules are locals of the tests and so are gone before TearDown unloads the
    // library.
    std::unique_ptr<TLuaWdx> Module(const std::string& script)
    {
        WriteFileBytes(m_folder / "column.lua", script);
        auto module = std::make_unique<TLuaWdx>();
        module->SetName("LUATEST");
        module->SetFileName(m_folder / "column.lua");
        return module;
    }
};

TEST_F(LuaWdx, FieldsEndAtTheFirstTypeOfZeroOrLess)
{
    // Fields are asked for from index 0 upwards. Indices 0 and 1 give F0 and F1 of type 8; index 2
    // returns nothing, which counts as a type of zero and ends the list at two.
    auto two = Module("function ContentGetSupportedField(i) if i < 2 then return 'F' .. i, '', 8 end end\n"
                      "function ContentGetValue(f, i) return f .. ':' .. i end");
    EXPECT_TRUE(two->LoadModule());
    ASSERT_EQ(two->FieldList().Count(), 2);
    EXPECT_EQ(two->FieldList().Get(1)->FieldName, "F1");
    EXPECT_EQ(two->CallContentGetValueByIndex("x.txt", 1, 0, 0), "x.txt:1");
    // Type 8 holds its value as a string.
    EXPECT_EQ(std::get<std::string>(two->CallContentGetValueVByIndex("x.txt", 0, 0, 0)), "x.txt:0");
    EXPECT_FALSE(two->LoadModule()) << "a second load keeps the first state";
    EXPECT_EQ(two->FieldList().Count(), 2);

    // A negative type ends the list as well, here before the first field.
    auto none = Module("function ContentGetSupportedField(i) return 'F', '', -1 end");
    EXPECT_TRUE(none->LoadModule());
    EXPECT_EQ(none->FieldList().Count(), 0);
}

TEST_F(LuaWdx, ValuesFollowTheDeclaredType)
{
    // Lua tables start at 1 and field indices at 0, hence t[i + 1]. The value function returns 0
    // for the flag and 12345 for the other two, so the declared type alone decides what becomes of
    // the same number.
    auto module =
        Module("local t = {{'Date', 4}, {'Size', 2}, {'Flag', 6}}\n"
               "function ContentGetSupportedField(i) local f = t[i + 1]; if f then return f[1], '', f[2] end end\n"
               "function ContentGetValue(f, i) if i == 2 then return 0 end return 12345 end\n"
               "function ContentGetDetectString() return 'EXT=\"TXT\"' end");
    EXPECT_TRUE(module->LoadModule());
    EXPECT_EQ(module->GetDetectStr(), "EXT=\"TXT\"");
    // A plain number is not taken as a value of type 4, so the field stays empty, and as text it
    // is "".
    EXPECT_TRUE(std::holds_alternative<std::monostate>(module->CallContentGetValueVByIndex("a", 0, 0, 0)));
    EXPECT_EQ(module->CallContentGetValueByIndex("a", 0, 0, 0), "");
    // Type 2 keeps the number as a 64-bit integer.
    EXPECT_EQ(std::get<int64_t>(module->CallContentGetValueVByIndex("a", 1, 0, 0)), 12345);
    EXPECT_EQ(std::get<bool>(module->CallContentGetValueVByIndex("a", 2, 0, 0)), true) << "0 is true in Lua";
}

TEST_F(LuaWdx, AFailingScriptStillCountsAsLoaded)
{
    auto module = Module("error('broken')");
    EXPECT_FALSE(module->LoadModule());
    // IsLoaded does not tell whether the script ran without error; only the result of LoadModule
    // does. Asking for a value afterwards has to be harmless and gives an empty one.
    EXPECT_TRUE(module->IsLoaded());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(module->CallContentGetValueVByIndex("a", 0, 0, 0)));
}

// A column asked on a worker: the program's functions run on the main thread, the script on the worker.
TEST_F(LuaWdx, ProgramFunctionsOfAWorkersCallRunOnTheMainThread)
{
    std::atomic<DWORD> panelThread{0};
    // Starts from the services of the fixture, so that replacing one function leaves the others in
    // place.
    TLuaProgramServices services = LuaProgramServices();
    services.activePanel = [&panelThread]
    {
        // Notes the thread that the program's function really runs on, to be compared with the
        // test's own at the end.
        panelThread = ::GetCurrentThreadId();
        return 1;
    };
    SetLuaProgramServices(services);
    auto module = Module("function ContentGetSupportedField(i) if i == 0 then return 'Size', '', 1 end end\n"
                         "function ContentGetValue(f, i) return RV.CurrentPanel() + 41 end");
    ASSERT_TRUE(module->LoadModule());
    std::atomic<bool> done{false};
    std::string value;
    std::thread worker(
        [&]
        {
            value = module->CallContentGetValueByIndex("a", 0, 0, 0);
            done = true;
        });
    // The worker's call waits for the main thread to run the program function, which happens
    // inside CheckSynchronize. Joining straight away would leave the two threads waiting for each
    // other.
    while (!done)
        rtl::CheckSynchronize(std::chrono::milliseconds(10));
    worker.join();
    // The panel service answers 1 and the script adds 41.
    EXPECT_EQ(value, "42");
    EXPECT_EQ(panelThread.load(), ::GetCurrentThreadId());
}

// A column whose script never returns ends when the program asks it to stop, and the next value is
// not stopped by a stop that came before it.
TEST_F(LuaWdx, AnEndlessValueEndsWhenAskedToStop)
{
    // Field 0 never returns and field 1 answers at once, so one module serves both halves of the
    // test.
    auto module = Module("function ContentGetSupportedField(i) if i < 2 then return 'F' .. i, '', 8 end end\n"
                         "function ContentGetValue(f, i) if i == 0 then while true do end end return 'done' end");
    ASSERT_TRUE(module->LoadModule());
    std::atomic<bool> done{false};
    // Differs from the expected "", so the check below also shows that the call returned and
    // stored its result.
    std::string value = "unset";
    std::thread worker(
        [&]
        {
            value = module->CallContentGetValueByIndex("a.txt", 0, 0, 0);
            done = true;
        });
    // Until the call has begun a stop finds nothing to stop; asked again until it ends.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done && std::chrono::steady_clock::now() < deadline)
    {
        // Called from this thread while the worker is still inside the script, so a stop must not
        // wait for the value to be finished.
        module->CallContentStopGetValue("a.txt");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(done.load()) << "the script was not stopped";
    worker.join();
    EXPECT_EQ(value, "");
    // The last stop may have come after the endless call had already ended. It must not carry over
    // to this value.
    EXPECT_EQ(module->CallContentGetValueByIndex("a.txt", 1, 0, 0), "done");
}

} // namespace
} // namespace lua
