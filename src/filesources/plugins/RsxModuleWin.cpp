/*
 * Loads a search plug-in's library on Windows and passes calls on to its exports. LoadModule looks
 * the exports up, CallInit stores the number the plug-in answers with, and the later calls hand
 * that number back, so CallInit has to run before a search starts. Calls into the plug-in go
 * through CallPluginGuardedResult with the library's path and the export's name.
 */
#include "config/ConfigPaths.h"
#include "filesources/plugins/PluginGuard.h"
#include "filesources/plugins/RsxModule.h"
#include "foundation/Environment.h"
#include "foundation/PathVariables.h"

#include <windows.h>

#include <cstring>

namespace filesources
{

namespace
{

// A missing export leaves null in the slot, which is what the Call methods test before they call.
template <class Function> void Resolve(void* library, const char* name, Function& slot)
{
    slot = reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name)));
}

} // namespace

bool TRsxModule::LoadModule()
{
    if (m_library)
        return true;
    // The expanded path is kept for the guarded calls, so changing FileName while the library is
    // loaded doesn't affect them.
    const std::string path = foundation::ExpandFullPath(FileName);
    void* library = foundation::LoadModuleQuietly(path);
    if (!library)
        return false;
    m_library = library;
    m_libraryPath = path;
    Resolve(library, "StopSearch", m_stopSearch);
    Resolve(library, "StartSearch", m_startSearch);
    Resolve(library, "Init", m_init);
    Resolve(library, "Finalize", m_finalize);
    // Missing exports don't fail the load; the calls that need them simply do nothing.
    return true;
}

void TRsxModule::UnloadModule()
{
    if (!m_library)
        return;
    try
    {
        // Has to run before the library goes, since m_finalize points into its code.
        CallFinalize();
    }
    catch (const EPluginFault&)
    {
        // The library goes anyway.
    }
    foundation::UnloadModule(static_cast<foundation::ModuleHandle>(m_library));
    m_library = nullptr;
    // Cleared so that a later call returns early instead of jumping into code that is no longer
    // mapped.
    m_init = nullptr;
    m_startSearch = nullptr;
    m_stopSearch = nullptr;
    m_finalize = nullptr;
}

void TRsxModule::CallInit(TRsxAddFileProc addFile, TRsxUpdateStatusProc updateStatus)
{
    if (!m_init)
        return;
    TRsxDefaultParams params{};
    params.size = sizeof params;
    params.versionLow = kRsxVersionLow;
    params.versionHigh = kRsxVersionHigh;
    // UTF-8 as it is; a path the field can't hold whole is not passed at all rather than cut.
    const std::string iniName = config::ConfigDir + "rsx.ini";
    // The strict comparison keeps the last zero of params{} as the terminator: 259 bytes fit,
    // while 260 leave the name empty.
    if (iniName.size() < sizeof params.defaultIniName)
        std::memcpy(params.defaultIniName, iniName.data(), iniName.size());
    m_pluginNr = CallPluginGuardedResult(m_libraryPath, "Init", [&] { return m_init(&params, addFile, updateStatus); });
}

void TRsxModule::CallStartSearch(const TRsxSearchRecord& record)
{
    if (!m_startSearch)
        return;
    // The export takes a pointer it may write through, so it gets a copy and the caller's record
    // stays as it was.
    TRsxSearchRecord copy = record;
    CallPluginGuardedResult(m_libraryPath, "StartSearch", [&] { m_startSearch(m_pluginNr, &copy); });
}

void TRsxModule::CallStopSearch()
{
    if (m_stopSearch)
        CallPluginGuardedResult(m_libraryPath, "StopSearch", [&] { m_stopSearch(m_pluginNr); });
}

void TRsxModule::CallFinalize()
{
    if (m_finalize)
        CallPluginGuardedResult(m_libraryPath, "Finalize", [&] { m_finalize(m_pluginNr); });
}

} // namespace filesources
