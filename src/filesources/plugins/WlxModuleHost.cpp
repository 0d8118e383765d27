// Native builds load no libraries and have no windows: a configured lister plug-in never loads there.
#include "filesources/plugins/WlxModule.h"

namespace filesources
{

bool TWlxModule::LoadModule()
{
    return false;
}

void TWlxModule::UnloadModule() {}

bool TWlxModule::IsLoaded() const
{
    return false;
}

TWlxWindow TWlxModule::CallListLoad(TWlxWindow, const std::string&, int32_t)
{
    return nullptr;
}

int32_t TWlxModule::CallListLoadNext(TWlxWindow, const std::string&, int32_t)
{
    return 1;
}

void TWlxModule::CallListCloseWindow() {}

std::string TWlxModule::CallListGetDetectString()
{
    return {};
}

int32_t TWlxModule::CallListSearchText(const std::string&, int32_t)
{
    return 1;
}

int32_t TWlxModule::CallListSearchDialog(int32_t)
{
    return 1;
}

int32_t TWlxModule::CallListSendCommand(int32_t, int32_t)
{
    return 1;
}

int32_t TWlxModule::CallListPrint(const std::string&, const std::string&, int32_t, const TWlxRect&)
{
    return 1;
}

void* TWlxModule::CallListGetPreviewBitmap(const std::string&, int32_t, int32_t, const std::string&)
{
    return nullptr;
}

// Files are tested by path through the local file source, which only the Windows build has.
bool TWlxModule::FileMatchesDetectString(const std::string&, bool)
{
    return false;
}

void TWlxModule::SetFocus() {}
void TWlxModule::ResizeWindow(const TWlxRect&) {}
void TWlxModule::CallListSetDefaultParams() {}

} // namespace filesources
