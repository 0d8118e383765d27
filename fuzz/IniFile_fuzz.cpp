// Any bytes load as an INI file without failing, and what it writes reads back to the same text:
// rewriting a damaged file must settle at once and lose nothing more.
#include "platform/rtl/IniFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rtl::TMemIniFile ini;
    rtl::TStringStream input(std::string(reinterpret_cast<const char*>(data), size));
    ini.LoadFromStream(input);
    rtl::TStringStream first;
    ini.SaveToStream(first);

    rtl::TMemIniFile again;
    first.SetPosition(0);
    again.LoadFromStream(first);
    rtl::TStringStream second;
    again.SaveToStream(second);
    if (first.DataString() != second.DataString())
        std::abort();
    return 0;
}
