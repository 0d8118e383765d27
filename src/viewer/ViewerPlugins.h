// The viewer's share of the configured lister plug-ins: the copy a new viewer window takes.
#pragma once

#include <memory>

namespace filesources
{
class TWLXModuleList;
}

namespace viewer
{

// The plug-ins SetViewerListerPlugins named, copied with their enabled flags; empty without them.
std::unique_ptr<filesources::TWLXModuleList> CopyConfiguredListerPlugins();

} // namespace viewer
