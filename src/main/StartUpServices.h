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

// Before the icon manager: the icon themes learn "svg;svgz" and the vector reader is chosen (librsvg from
// `libraryFolder` when it loads, with its thumbnail provider first).
void InstallVectorImages(const std::string& libraryFolder);

struct TStartUpService
{
    std::string_view name;
    std::function<bool()> filled;
    // Why nothing fills it yet; empty for a service that must be filled.
    std::string_view notBuiltYet;
};

// Every service and hook start-up owns. A new member of a services record breaks the build here until
// it is listed.
std::vector<TStartUpService> StartUpServices();

// One debug-log line "Start-up left empty: <name>" for each service left empty, then "Start-up
// services checked: <count>".
void LogServicesLeftEmpty();

} // namespace startup
