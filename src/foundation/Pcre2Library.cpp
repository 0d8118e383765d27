/*
 * Loads the two PCRE2 libraries from the program's folder and fills one table of function pointers
 * for each. The first caller, through LoadPcreLibrary or a query, makes the single attempt under
 * the lock; later callers find its outcome. A failed check is thrown only to the caller that made
 * the attempt, so LoadPcreLibrary has to run before any query for the error to be reported.
 */
#include "foundation/Pcre2Library.h"

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>

namespace foundation
{

namespace
{

// Lets unique_ptr free the module; the deleter does not run for a null handle, so a failed load
// needs no special case.
struct LibraryCloser
{
    void operator()(HMODULE module) const noexcept { ::FreeLibrary(module); }
};
using UniqueLibrary = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryCloser>;

std::wstring ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A truncated name returns the full buffer size, so only a smaller length proves that the
        // path is complete; otherwise the buffer doubles and the call is repeated.
        if (length < path.size())
        {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // Keeps the trailing separator, so a file name can be appended directly. Without a separator,
    // npos + 1 wraps to 0 and the result is empty, which the caller treats as a failure.
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// Never through the current folder or PATH: the full name, and for its own imports the library's
// folder and System32 only.
UniqueLibrary LoadFromProgramFolder(const wchar_t* name)
{
    const std::wstring folder = ProgramFolder();
    if (folder.empty())
        return {};
    const std::wstring path = folder + name;
    return UniqueLibrary(
        ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32));
}

// Looks up exports by base name plus width suffix: "pcre2_match" with "_8" gives "pcre2_match_8".
// It borrows both the module and the suffix, so they must outlive it.
class ExportResolver
{
public:
    ExportResolver(HMODULE module, const char* suffix)
        : m_module(module)
        , m_suffix(suffix)
    {
    }

    template <typename Function> void operator()(Function& function, const char* baseName) const
    {
        const std::string name = std::string(baseName) + m_suffix;
        const FARPROC address = ::GetProcAddress(m_module, name.c_str());
        if (address == nullptr)
            throw pcre2::ELibraryError(name);
        function = reinterpret_cast<Function>(reinterpret_cast<void*>(address));
    }

private:
    HMODULE m_module;
    const char* m_suffix;
};

template <typename CodeUnit> void ResolveAll(pcre2::Api<CodeUnit>& api, const ExportResolver& resolve)
{
    // Resolved first because the Unicode check calls it. A throw here or below leaves the table
    // partly filled, so it may be used only after a normal return.
    resolve(api.config, "pcre2_config");
    uint32_t unicode = 0;
    if (api.config(pcre2::kConfigUnicode, &unicode) < 0 || unicode == 0)
        throw pcre2::ELibraryError("pcre2_config(PCRE2_CONFIG_UNICODE)");
    resolve(api.compile, "pcre2_compile");
    resolve(api.codeFree, "pcre2_code_free");
    resolve(api.getErrorMessage, "pcre2_get_error_message");
    resolve(api.match, "pcre2_match");
    resolve(api.getOvectorPointer, "pcre2_get_ovector_pointer");
    resolve(api.matchDataCreateFromPattern, "pcre2_match_data_create_from_pattern");
    resolve(api.matchDataFree, "pcre2_match_data_free");
    resolve(api.substitute, "pcre2_substitute");
    resolve(api.matchContextCreate, "pcre2_match_context_create");
    resolve(api.matchContextFree, "pcre2_match_context_free");
    resolve(api.setMatchLimit, "pcre2_set_match_limit");
    resolve(api.setDepthLimit, "pcre2_set_depth_limit");
    resolve(api.setHeapLimit, "pcre2_set_heap_limit");
    resolve(api.compileContextCreate, "pcre2_compile_context_create");
    resolve(api.compileContextFree, "pcre2_compile_context_free");
    resolve(api.setCharacterTables, "pcre2_set_character_tables");
    resolve(api.makeTables, "pcre2_maketables");
    resolve(api.makeTablesFree, "pcre2_maketables_free");
}

// Written once under the lock, then only read: the libraries stay loaded for the whole run.
struct LibraryState
{
    std::mutex lock;
    bool attempted = false;
    UniqueLibrary module8;
    UniqueLibrary module16;
    pcre2::Api<uint8_t> api8{};
    pcre2::Api<uint16_t> api16{};
    bool loaded8 = false;
    bool loaded16 = false;
};

LibraryState& State()
{
    static LibraryState state;
    return state;
}

template <typename CodeUnit>
bool LoadOne(const wchar_t* name, const char* suffix, UniqueLibrary& module, pcre2::Api<CodeUnit>& api)
{
    UniqueLibrary loaded = LoadFromProgramFolder(name);
    if (!loaded)
        return false;
    // If this throws, the local handle unloads the library again. The module is handed to the
    // state only once its table is complete.
    ResolveAll(api, ExportResolver(loaded.get(), suffix));
    module = std::move(loaded);
    return true;
}

void LoadLocked(LibraryState& state)
{
    if (state.attempted)
        return;
    // Set before loading, so an attempt that throws is not repeated.
    state.attempted = true;
    // A missing library only clears its own flag, and the other is still tried. An unusable one
    // throws: the 16-bit library is then not reached, or the callers' handlers also withdraw an
    // 8-bit one already loaded.
    state.loaded8 = LoadOne(L"libpcre2-8.dll", "_8", state.module8, state.api8);
    state.loaded16 = LoadOne(L"libpcre2-16.dll", "_16", state.module16, state.api16);
}

void TryLoad()
{
    LibraryState& state = State();
    std::lock_guard guard(state.lock);
    try
    {
        LoadLocked(state);
    }
    catch (const pcre2::ELibraryError&)
    {
        // Reported by LoadPcreLibrary at start-up; here an unusable library is an absent one.
        state.loaded8 = state.loaded16 = false;
    }
}

} // namespace

// Takes no ownership: the caller must keep the module loaded for as long as it uses the table.
void pcre2::ResolveApi(void* module, Api<uint8_t>& api)
{
    ResolveAll(api, ExportResolver(static_cast<HMODULE>(module), "_8"));
}

void pcre2::ResolveApi(void* module, Api<uint16_t>& api)
{
    ResolveAll(api, ExportResolver(static_cast<HMODULE>(module), "_16"));
}

void LoadPcreLibrary()
{
    LibraryState& state = State();
    std::lock_guard guard(state.lock);
    try
    {
        LoadLocked(state);
    }
    catch (...)
    {
        state.loaded8 = state.loaded16 = false;
        throw;
    }
}

bool IsPcreLoaded()
{
    return IsPcre2Loaded();
}

bool IsPcre2Loaded()
{
    TryLoad();
    return State().loaded8;
}

const pcre2::Api<uint8_t>* Pcre2Api8()
{
    TryLoad();
    // Read without the lock: TryLoad has just passed through it, and nothing changes the state
    // after the first attempt. The pointer stays valid because the table lives in the static
    // state.
    return State().loaded8 ? &State().api8 : nullptr;
}

const pcre2::Api<uint16_t>* Pcre2Api16()
{
    TryLoad();
    return State().loaded16 ? &State().api16 : nullptr;
}

} // namespace foundation
