// The native build reads and writes "multiarc.ini" through the plain INI class and looks programs
// up with POSIX calls.
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveUtil.h"
#include "foundation/EncodingConversion.h"
#include "platform/rtl/IniFile.h"

#include <sys/stat.h>

#include <cstdlib>

namespace filesources
{

void TMultiArcList::LoadFromFile(const std::string& fileName, const TArchiverLookup& lookup)
{
    Clear();
    if (!detail::ArchiverFileExists(fileName))
        return;
    const rtl::TMemIniFile ini(fileName);
    if (LoadFromIni(ini))
    {
        AutoConfigure(lookup);
        SaveToFile(fileName);
    }
}

void TMultiArcList::SaveToFile(const std::string& fileName) const
{
    rtl::TMemIniFile ini;
    ini.Rename(fileName, false);
    SaveToIni(ini);
    ini.UpdateFile();
}

namespace detail
{

bool ArchiverFileExists(const std::string& path)
{
    struct stat status
    {
    };
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string ArchiverSearchPath()
{
    const char* path = std::getenv("PATH");
    return path ? path : "";
}

char ArchiverSearchPathSeparator()
{
    return ':';
}

// No short names here.
std::string ArchiverAnsiFileName(const std::string& path)
{
    return foundation::Utf8ToSys(path);
}

} // namespace detail

} // namespace filesources
