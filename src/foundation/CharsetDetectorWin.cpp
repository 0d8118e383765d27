// "libuchardet.dll" beside the program, loaded on first use; without it the detector is absent.
#include "foundation/CharsetDetector.h"
#include "foundation/DebugLog.h"
#include "foundation/Environment.h"

#include <mutex>

namespace foundation::detail
{
namespace
{

// Never defined here: the library's handle is only passed around as a pointer.
struct Detector;

// The library's entry points, filled in by LoadedApi and called by DetectorCharsetName. The
// signatures must match the C exports exactly, since the cast in Resolve checks nothing.
struct DetectorApi
{
    Detector* (*create)() = nullptr;
    void (*destroy)(Detector*) = nullptr;
    int (*handleData)(Detector*, const char*, size_t) = nullptr;
    void (*dataEnd)(Detector*) = nullptr;
    const char* (*charset)(Detector*) = nullptr;
};

// Deduces the pointer type from the field it fills, so each call casts to that field's own
// signature.
template <typename Function> void Resolve(ModuleHandle module, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(GetProcAddressChecked(module, name));
}

// The library stays loaded for the life of the process once it was found complete.
const DetectorApi* LoadedApi()
{
    static std::once_flag once;
    static DetectorApi api;
    static bool loaded = false;
    // Runs once even when threads arrive together; the others wait for it to finish. A missing
    // library or export also counts as done, so later calls don't try again.
    std::call_once(once,
                   []
                   {
                       ModuleHandle module = LoadLibraryWithSearchDirs("libuchardet.dll");
                       if (module == nullptr)
                       {
                           LogDebug("The charset detector libuchardet.dll is not available");
                           return;
                       }
                       try
                       {
                           Resolve(module, api.create, "uchardet_new");
                           Resolve(module, api.destroy, "uchardet_delete");
                           Resolve(module, api.handleData, "uchardet_handle_data");
                           Resolve(module, api.dataEnd, "uchardet_data_end");
                           Resolve(module, api.charset, "uchardet_get_charset");
                           // Set only after all five lookups: an exception from one of them skips
                           // this line, and the half-filled table is never handed out.
                           loaded = true;
                       }
                       catch (const std::exception& e)
                       {
                           LogDebug("libuchardet.dll lacks the export ", e.what());
                           // Some pointers in the table may now refer to the unloaded module, but
                           // with the loaded flag still false no caller receives them.
                           UnloadModule(module);
                       }
                   });
    return loaded ? &api : nullptr;
}

} // namespace

std::optional<std::string> DetectorCharsetName(std::string_view text)
{
    const DetectorApi* api = LoadedApi();
    if (api == nullptr)
        return std::nullopt;
    Detector* detector = api->create();
    if (detector == nullptr)
        return std::nullopt;
    // Stays empty when the data is refused or no charset is reported, which callers can tell from
    // the nullopt of an absent detector.
    std::string name;
    if (api->handleData(detector, text.data(), text.size()) == 0)
    {
        api->dataEnd(detector);
        // The name is copied before destroy, because the returned text belongs to the detector.
        if (const char* found = api->charset(detector))
            name = found;
    }
    api->destroy(detector);
    return name;
}

} // namespace foundation::detail
