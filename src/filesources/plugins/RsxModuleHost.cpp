// Native builds load no libraries: a configured search plug-in never loads there.
#include "filesources/plugins/RsxModule.h"

namespace filesources
{

bool TRsxModule::LoadModule()
{
    return false;
}

void TRsxModule::UnloadModule() {}
void TRsxModule::CallInit(TRsxAddFileProc, TRsxUpdateStatusProc) {}
void TRsxModule::CallStartSearch(const TRsxSearchRecord&) {}
void TRsxModule::CallStopSearch() {}
void TRsxModule::CallFinalize() {}

} // namespace filesources
