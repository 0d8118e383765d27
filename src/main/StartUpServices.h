// The services and hooks of the views and panels that only the program's start-up can fill, and the
// list of every one start-up owns, so that one left empty shows in the debug log (and in the start-up
// test) instead of silently doing nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace config
{
struct TMainSettings;
struct THistories;
class TExts;
} // namespace config

namespace startup
{

// The runner of external commands, the mask, open and save dialogs, the marking settings, the search
// templates that ">name" masks name, whether the program is active, the quick view's file associations
// and the shell's info tips. Before the main
// window, which adds its own services to these. The mask dialog keeps its history in `histories`.
void InstallProgramServices(config::TMainSettings& settings, const config::TExts& exts,
                            config::THistories* histories = nullptr);

// Before the configuration loads: Lua's runner and the ".lua" content modules' factory, both on the
// configured library, which the saved content plug-ins' list needs as it loads.
void InstallScripting(const config::TMainSettings& settings);

// Before the icon manager: the icon themes learn "svg;svgz" and the vector reader is chosen (librsvg from
// `libraryFolder` when it loads, with its thumbnail provider first).
void InstallVectorImages(const std::string& libraryFolder);

struct TStartUpService
{
    std::string name;
    std::function<bool()> filled;
    // Why the program may leave it empty (the record's own default serves); empty for a service that
    // must be filled.
    std::string_view mayStayEmpty = {};
    // Set for a service that something needed before start-up installed it (a factory asked too early).
    std::function<bool()> neededBeforeInstalled = nullptr;
};

// Every service and hook start-up owns, and every member of the services records it fills ("record.
// member"). A new member of such a record breaks the build here until it is listed.
std::vector<TStartUpService> StartUpServices();

// One debug-log line "Start-up left empty: <name>" for each service left empty and "Start-up installed
// too late: <name>" for each one needed before it was installed, then "Start-up services checked:
// <count>".
void LogServicesLeftEmpty();

} // namespace startup
