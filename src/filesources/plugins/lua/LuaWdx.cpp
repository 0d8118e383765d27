/*
 * Runs the content functions of a Lua script under one lock per module. LoadModule creates the
 * state, runs the script and then asks it for its fields; later calls look up a global function,
 * push arguments, make a protected call and convert what is left on the stack to a C++ value.
 * Value calls go through PushValue, which registers the state as running for the length of the
 * call. A stop request from another thread can't wait for the module lock, so it goes through the
 * process-wide lists in TStops and a Lua hook that raises an error inside the script. UnloadModule
 * gives the script a last call before it closes the state.
 */
#include "filesources/plugins/lua/LuaWdx.h"

#include "config/ConfigPaths.h"
#include "filesources/plugins/lua/LuaScript.h"
#include "foundation/DebugLog.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace lua
{

namespace
{

std::atomic<bool> s_installed{false};

// The stack as it was found, whatever a call leaves on it.
class StackGuard
{
public:
    explicit StackGuard(lua_State* L)
        : m_state(L)
        , m_top(Lua().lua_gettop(L))
    {
    }
    // Values above the recorded height are gone after this, so whatever a caller returns must be
    // copied out first; a return expression is evaluated before the guard's destructor runs.
    ~StackGuard() { Lua().lua_settop(m_state, m_top); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

private:
    lua_State* m_state;
    int m_top;
};

// How a value call of a script is stopped: the state's hook, set from the stopping thread (which Lua
// allows), raises an error inside the script at its next instruction. A state is in `running` while
// a value call runs in it; the stopper sets the hook only then and under the lock that the call's
// end takes too, so the state is alive while it does.
constexpr int kHookCall = 1;
constexpr int kHookReturn = 2;
// Bit 4, the line hook, is left out: the three masks together make 1 + 2 + 8 = 11.
constexpr int kHookCount = 8;

// Shared by the modules' states, which are told apart by address. A stop moves a state from
// `stopping` to `stopped` when the hook fires, and the end of the call takes it out of all three
// lists.
struct TStops
{
    std::mutex lock;
    std::vector<lua_State*> running;
    std::vector<lua_State*> stopping;
    std::vector<lua_State*> stopped; // the hook raised its error in the running call
};

TStops& Stops()
{
    // Allocated on first use and not freed, so a worker that ends a call while the program's
    // statics are being destroyed still finds the lock and the lists.
    static TStops* s_stops = new TStops;
    return *s_stops;
}

using THook = void (*)(lua_State*, void*);
using TSetHook = void (*)(lua_State*, THook, int, int);

// Null when the library lacks the function. InterruptRunningCall checks for that before it puts a
// state in `stopping`, so the hook and the end of a call, which act on such an entry, may call the
// result unchecked.
TSetHook SetHook()
{
    return reinterpret_cast<TSetHook>(Lua().lua_sethook);
}

void StopHook(lua_State* L, void*)
{
    {
        TStops& stops = Stops();
        std::lock_guard guard(stops.lock);
        const auto found = std::find(stops.stopping.begin(), stops.stopping.end(), L);
        if (found == stops.stopping.end())
            return;
        stops.stopping.erase(found);
        stops.stopped.push_back(L);
    }
    // Without this the hook would go on firing at each instruction, in later calls of the same
    // state too.
    SetHook()(L, nullptr, 0, 0);
    lua_pushstring(L, std::string("stopped by the program"));
    Lua().lua_error(L);
}

// A value call of the script from its start to its end; a stop asked for before it began is dropped.
class RunningCall
{
public:
    explicit RunningCall(lua_State* L)
        : m_state(L)
    {
        TStops& stops = Stops();
        std::lock_guard guard(stops.lock);
        std::erase(stops.stopping, L);
        std::erase(stops.stopped, L);
        stops.running.push_back(L);
    }
    ~RunningCall()
    {
        // Taking the lock here makes a stopper that has found the state in `running` finish with
        // it before the call can end and the state be closed.
        TStops& stops = Stops();
        std::lock_guard guard(stops.lock);
        std::erase(stops.running, m_state);
        // An entry is still here when the script caught the error with its own pcall and the call
        // went on to succeed.
        std::erase(stops.stopped, m_state);
        // The stop came too late for the hook to fire. The hook is removed with the entry, so that
        // it does not reach into the next call.
        if (std::erase(stops.stopping, m_state) > 0)
            SetHook()(m_state, nullptr, 0, 0);
    }
    RunningCall(const RunningCall&) = delete;
    RunningCall& operator=(const RunningCall&) = delete;

    // The protected call; a call that was stopped fails without a message, since nothing went wrong
    // in the script (and the program, which may be waiting for it, is not asked to show one).
    bool Call(int arguments, int results)
    {
        if (lua_pcall(m_state, arguments, results, 0) == 0)
            return true;
        bool stopped = false;
        {
            TStops& stops = Stops();
            std::lock_guard guard(stops.lock);
            // The entry tells a stop from a real script error, whatever the error's text is.
            stopped = std::erase(stops.stopped, m_state) > 0;
        }
        // Both branches pop the error value, so the stack has the same height after either kind of
        // failure.
        if (stopped)
            Lua().lua_settop(m_state, -2);
        else
            ReportLuaError(m_state);
        return false;
    }

private:
    lua_State* m_state;
};

// True when a value call runs in the state and now ends at its next instruction.
bool InterruptRunningCall(lua_State* L)
{
    if (L == nullptr || Lua().lua_sethook == nullptr)
        return false;
    TStops& stops = Stops();
    std::lock_guard guard(stops.lock);
    // The state is only compared by address until it is found here; a call that has already ended,
    // or a lock held for something other than a value call, leaves nothing to interrupt.
    if (std::find(stops.running.begin(), stops.running.end(), L) == stops.running.end())
        return false;
    if (std::find(stops.stopping.begin(), stops.stopping.end(), L) == stops.stopping.end())
        stops.stopping.push_back(L);
    // A count of 1 makes the hook fire at the next Lua instruction. A script inside a C function
    // goes on until that function returns or calls back into Lua.
    SetHook()(L, &StopHook, kHookCall | kHookReturn | kHookCount, 1);
    return true;
}

// The value is handed over as raw bytes with its size, so T must be the type that `fieldType`
// stands for: int32_t for ft_numeric_32, double for ft_numeric_floating.
template <class T> filesources::TVariant ValueOf(int32_t fieldType, T value)
{
    return filesources::WdxValueToVariant(fieldType, &value, sizeof value);
}

template <class T> std::string TextOf(int32_t fieldType, T value)
{
    return filesources::WdxValueToText(fieldType, &value, sizeof value);
}

} // namespace

TLuaWdx::TLuaWdx()
{
    // The result is not needed here: without a library LoadModule returns false.
    EnsureLuaLibLoaded();
}

TLuaWdx::~TLuaWdx()
{
    UnloadModule();
}

std::string TLuaWdx::GetName() const
{
    return m_name;
}

std::string TLuaWdx::GetFileName() const
{
    return m_fileName;
}

void TLuaWdx::SetName(std::string name)
{
    m_name = std::move(name);
}

void TLuaWdx::SetFileName(std::string fileName)
{
    // Takes effect at the next load, since the variables in the name are expanded and the file is
    // read only there.
    m_fileName = std::move(fileName);
}

bool TLuaWdx::IsLoaded() const
{
    // Takes no module lock, so the answer does not wait for a running value call.
    return IsLuaLibLoaded() && m_state != nullptr;
}

bool TLuaWdx::LoadModule()
{
    // The CallContent functions below lock m_lock again on this thread, so it has to be a
    // recursive lock. Holding it throughout keeps value calls out until the fields are known.
    std::lock_guard guard(m_lock);
    if (!IsLuaLibLoaded() || m_state != nullptr)
        return false;
    const std::string script = foundation::ExpandFullPath(foundation::ExpandVariables(m_fileName));
    lua_State* L = NewProgramState(script);
    if (!L)
        return false;
    m_state = L;
    // A plain lua_pcall rather than LuaPCall: the error stays on the stack for the debug log below
    // and does not go to the operation log.
    bool ran = LoadScriptFile(L, script) == 0 && lua_pcall(L, 0, 0, 0) == 0;
    if (!ran)
    {
        foundation::LogDebug("TLuaWdx.DoScript: " + lua_tostring(L, -1));
        Lua().lua_settop(L, 0);
    }
    // These run after a failed script too, since the functions it defined before the error can
    // still be called. Parameters come before fields, so the script has them when it is asked for
    // its fields.
    CallContentSetDefaultParams();
    CallContentGetSupportedField();
    // A detect string that is already set wins over the script's own.
    if (GetDetectStr().empty())
        SetDetectStr(CallContentGetDetectString());
    return ran;
}

void TLuaWdx::UnloadModule()
{
    std::lock_guard guard(m_lock);
    if (!m_state)
        return;
    // Must come before lua_close, while the script's globals still exist.
    if (PushFunction("ContentPluginUnloading"))
        LuaPCall(m_state, 0, 0);
    Lua().lua_close(m_state);
    m_state = nullptr;
}

bool TLuaWdx::PushFunction(const char* name)
{
    if (!m_state || !IsLuaLibLoaded())
        return false;
    lua_getglobal(m_state, name);
    if (lua_isfunction(m_state, -1))
        return true;
    lua_pop(m_state, 1);
    return false;
}

void TLuaWdx::CallContentSetDefaultParams()
{
    std::lock_guard guard(m_lock);
    if (!PushFunction("ContentSetDefaultParams"))
        return;
    StackGuard stack(m_state);
    // The folder and the name are joined as they are, so ConfigDir has to end with a delimiter.
    lua_pushstring(m_state, config::ConfigDir + "wdx.ini");
    lua_pushinteger(m_state, 1);
    lua_pushinteger(m_state, 50);
    LuaPCall(m_state, 3, 0);
}

void TLuaWdx::CallContentGetSupportedField()
{
    std::lock_guard guard(m_lock);
    ClearFields();
    for (int32_t index = 0; index < filesources::kWdxMaxFields; ++index)
    {
        if (!PushFunction("ContentGetSupportedField"))
            break;
        // The height before the function was pushed. With an empty stack the function makes it 1
        // and top is 0; the three results raise it to 3, and lua_settop brings it back to 0 for
        // the next index.
        const int top = Lua().lua_gettop(m_state) - 1;
        lua_pushinteger(m_state, index);
        lua_Integer type = 0;
        std::string name;
        std::string units;
        if (LuaPCall(m_state, 1, 3))
        {
            name = lua_tostring(m_state, -3);
            units = lua_tostring(m_state, -2);
            type = Lua().lua_type(m_state, -1) == LUA_TNUMBER ? lua_tointeger(m_state, -1) : 0;
        }
        Lua().lua_settop(m_state, top);
        foundation::LogDebug("WDX:CallGetSupFields:" + std::to_string(type));
        // A failed call, a type that is not a number and a type of 0 or less all end the list; the
        // fields added so far stay.
        if (type <= 0)
            break;
        AddField(std::move(name), std::move(units), static_cast<int32_t>(type));
    }
    TranslateFieldNames();
}

void TLuaWdx::CallContentStopGetValue(const std::string& fileName)
{
    // Takes no lock, like a library's: the state is busy with the value being stopped. A Lua state is
    // not safe to enter twice, so a call running in it is interrupted instead of the script asked.
    std::unique_lock guard(m_lock, std::try_to_lock);
    // Another thread holds the lock, perhaps for a value call. When the lock is free, no call is
    // running and the script's own ContentStopGetValue can be entered.
    if (!guard.owns_lock())
    {
        InterruptRunningCall(m_state);
        return;
    }
    if (!PushFunction("ContentStopGetValue"))
        return;
    StackGuard stack(m_state);
    lua_pushstring(m_state, fileName);
    LuaPCall(m_state, 1, 0);
}

bool TLuaWdx::CallContentGetDefaultSortOrder(int32_t fieldIndex)
{
    std::lock_guard guard(m_lock);
    if (!PushFunction("ContentGetDefaultSortOrder"))
        return false;
    StackGuard stack(m_state);
    lua_pushinteger(m_state, fieldIndex);
    // Only the number -1 gives true; 1, nil and the string "-1" give false, the string because
    // lua_type reports it as a string.
    return LuaPCall(m_state, 1, 1) && Lua().lua_type(m_state, -1) == LUA_TNUMBER && lua_tointeger(m_state, -1) == -1;
}

std::string TLuaWdx::CallContentGetDetectString()
{
    std::lock_guard guard(m_lock);
    if (!PushFunction("ContentGetDetectString"))
        return {};
    StackGuard stack(m_state);
    return LuaPCall(m_state, 0, 1) ? lua_tostring(m_state, -1) : std::string();
}

int32_t TLuaWdx::CallContentGetSupportedFieldFlags(int32_t fieldIndex)
{
    std::lock_guard guard(m_lock);
    if (!PushFunction("ContentGetSupportedFieldFlags"))
        return 0;
    StackGuard stack(m_state);
    lua_pushinteger(m_state, fieldIndex);
    return LuaPCall(m_state, 1, 1) ? static_cast<int32_t>(lua_tointeger(m_state, -1)) : 0;
}

// The caller holds m_lock and has a StackGuard in place, which removes the value once it has been
// converted.
bool TLuaWdx::PushValue(const std::string& fileName, int32_t fieldIndex, int32_t unitIndex, int32_t flags)
{
    if (!PushFunction("ContentGetValue"))
        return false;
    const int top = Lua().lua_gettop(m_state) - 1;
    lua_pushstring(m_state, fileName);
    lua_pushinteger(m_state, fieldIndex);
    lua_pushinteger(m_state, unitIndex);
    lua_pushinteger(m_state, flags);
    bool called = false;
    {
        RunningCall running(m_state);
        called = running.Call(4, 1);
    }
    if (called && !lua_isnil(m_state, -1))
        return true;
    Lua().lua_settop(m_state, top);
    return false;
}

int32_t TLuaWdx::FieldTypeOf(int32_t fieldIndex) const
{
    const filesources::TWdxField* field = FieldList().Get(fieldIndex);
    // 0 for an index without a field; the switches of the callers then reach their default and
    // return an empty value, though the script has already been called.
    return field ? field->FieldType : 0;
}

filesources::TVariant TLuaWdx::CallContentGetValueVByIndex(const std::string& fileName, int32_t fieldIndex,
                                                           int32_t unitIndex, int32_t flags)
{
    std::lock_guard guard(m_lock);
    if (!m_state)
        return {};
    StackGuard stack(m_state);
    if (!PushValue(fileName, fieldIndex, unitIndex, flags))
        return {};
    lua_State* L = m_state;
    switch (const int32_t type = FieldTypeOf(fieldIndex))
    {
    case filesources::ft_numeric_32:
        // Where lua_Integer has 64 bits, only the low 32 are kept: 4294967297 becomes 1.
        return ValueOf(type, static_cast<int32_t>(lua_tointeger(L, -1)));
    case filesources::ft_numeric_64:
        return ValueOf(type, static_cast<int64_t>(lua_tointeger(L, -1)));
    case filesources::ft_numeric_floating:
        return ValueOf(type, static_cast<double>(lua_tonumber(L, -1)));
    case filesources::ft_boolean:
        // Lua's own rule of truth: only false and nil are false, so a script that returns 0 gives
        // true here. A nil does not get this far, as PushValue treats it as no value.
        return Lua().lua_toboolean(L, -1) != 0;
    case filesources::ft_multiplechoice:
    case filesources::ft_string:
    case filesources::ft_fulltext:
        return lua_tostring(L, -1);
    case filesources::ft_datetime:
        return ValueOf(type, static_cast<uint64_t>(lua_tointeger(L, -1)));
    default:
        return {};
    }
}

std::string TLuaWdx::CallContentGetValueByIndex(const std::string& fileName, int32_t fieldIndex, int32_t unitIndex,
                                                int32_t flags)
{
    std::lock_guard guard(m_lock);
    if (!m_state)
        return {};
    StackGuard stack(m_state);
    if (!PushValue(fileName, fieldIndex, unitIndex, flags))
        return {};
    lua_State* L = m_state;
    switch (const int32_t type = FieldTypeOf(fieldIndex))
    {
    case filesources::ft_numeric_32:
        return std::to_string(static_cast<int32_t>(lua_tointeger(L, -1)));
    case filesources::ft_numeric_64:
        return std::to_string(lua_tointeger(L, -1));
    case filesources::ft_numeric_floating:
        return TextOf(type, static_cast<double>(lua_tonumber(L, -1)));
    case filesources::ft_boolean:
        // Passed on as an int32_t of 0 or 1, so four bytes rather than the one of a C++ bool.
        return TextOf(type, static_cast<int32_t>(Lua().lua_toboolean(L, -1) != 0));
    case filesources::ft_multiplechoice:
    case filesources::ft_string:
    case filesources::ft_fulltext:
        return lua_tostring(L, -1);
    case filesources::ft_datetime:
        return TextOf(type, static_cast<uint64_t>(lua_tointeger(L, -1)));
    default:
        return {};
    }
}

std::string TLuaWdx::CallContentGetText(const std::string& fileName, int32_t fieldIndex, int32_t& offset)
{
    std::lock_guard guard(m_lock);
    if (!m_state)
        return {};
    StackGuard stack(m_state);
    // The offset travels in the place of the unit index. When there is no value it stays unchanged
    // and the text is empty.
    if (!PushValue(fileName, fieldIndex, offset, 0))
        return {};
    std::string text = lua_tostring(m_state, -1);
    // Counts bytes, not characters: a piece of 500 bytes read at offset 1000 moves the offset to
    // 1500.
    offset += static_cast<int32_t>(text.size());
    return text;
}

std::unique_ptr<filesources::TWDXModule> TLuaWdx::NewOfSameKind() const
{
    // The new module has no name, file or state yet; those need SetName, SetFileName and
    // LoadModule.
    return std::make_unique<TLuaWdx>();
}

void InstallLuaWdx()
{
    filesources::SetLuaWdxFactory([](const std::string&) { return std::make_unique<TLuaWdx>(); });
    // Set after the factory, so a true answer from LuaWdxInstalled means that the factory is in
    // place.
    s_installed = true;
}

bool LuaWdxInstalled()
{
    return s_installed;
}

} // namespace lua
