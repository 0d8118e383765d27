// The parts of the extension base that touch files and libraries through the system.
#include "filesources/plugins/Extension.h"
#include "filesources/plugins/PluginGuard.h"
#include "foundation/DebugLog.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"

#include <windows.h>

#include <memory>

namespace filesources
{

namespace
{

template <class Function> Function ExportOf(void* library, const char* name)
{
    if (library == nullptr)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name)));
}

} // namespace

bool ReadExtensionCatalogueFile(const std::string& fileName, std::string& text)
{
    if (!foundation::FileExists(fileName))
        return false;
    text = foundation::ReadFileToString(fileName);
    return true;
}

bool TRvxModule::CallExtensionInitialize()
{
    const auto initialize = ExportOf<TExtensionInitializeFunc>(m_libraryHandle, "ExtensionInitialize");
    if (initialize == nullptr)
        return false;
    // 64 KiB: too much for the stack of a thread that loads a module on the way.
    const auto record = std::make_unique<TExtensionStartupRecord>();
    InitializeExtension(*record);
    auto call = [&] { initialize(record.get()); };
    CallPluginGuarded(m_moduleFileName, "ExtensionInitialize", call);
    return true;
}

void TRvxModule::CallExtensionFinalize() noexcept
{
    const auto finalize = ExportOf<TExtensionFinalizeFunc>(m_libraryHandle, "ExtensionFinalize");
    if (finalize == nullptr)
        return;
    try
    {
        auto call = [&] { finalize(nullptr); };
        CallPluginGuarded(m_moduleFileName, "ExtensionFinalize", call);
    }
    catch (const std::exception& error)
    {
        // The module is going anyway; what went wrong is for the debug log.
        foundation::LogDebug(error.what());
    }
}

} // namespace filesources
