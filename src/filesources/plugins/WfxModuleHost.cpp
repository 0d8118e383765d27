// Native builds load no libraries: a configured file-system plug-in never loads there.
#include "filesources/plugins/WfxModule.h"

namespace filesources
{

void TWFXModuleList::ModuleDeleter::operator()(TWFXModule*) const noexcept {}

std::unique_ptr<TWFXModule, TWFXModuleList::ModuleDeleter> TWFXModuleList::NewLoadedModule(const std::string&)
{
    return nullptr;
}

bool TWFXModuleList::LoadModule(const std::string&, std::string&)
{
    return false;
}

} // namespace filesources
