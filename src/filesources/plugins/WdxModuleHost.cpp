// Natively there are no plug-in libraries: a configured one keeps its entry and never loads.
#include "filesources/plugins/WdxModule.h"

namespace filesources
{

std::unique_ptr<TWDXModule> CreateLibraryWdxModule(const std::string&)
{
    return std::make_unique<TUnavailableWdx>();
}

} // namespace filesources
