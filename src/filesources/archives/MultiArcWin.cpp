// "multiarc.ini" through the program's INI class, which saves by replacing the file whole, and the
// program look-up through the system's file attributes and environment.
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveUtil.h"
#include "foundation/EncodingConversion.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/IniFileEx.h"
#include "foundation/SystemCodePages.h"
#include "foundation/SystemText.h"
#include "platform/rtl/Streams.h"

#include <windows.h>

#include <optional>

namespace filesources
{

// The list is emptied before the file is looked for, so a missing file leaves an empty list rather
// than the old one. A true result from LoadFromIni leads to AutoConfigure and an immediate save.
void TMultiArcList::LoadFromFile(const std::string& fileName, const TArchiverLookup& lookup)
{
    Clear();
    if (!foundation::FileExists(fileName))
        return;
    // The object is still alive when SaveToFile opens the same name below; this share mode denies
    // other openers nothing.
    const foundation::TIniFileEx ini(fileName, rtl::fmOpenRead | rtl::fmShareDenyNone);
    if (LoadFromIni(ini))
    {
        AutoConfigure(lookup);
        SaveToFile(fileName);
    }
}

void TMultiArcList::SaveToFile(const std::string& fileName) const
{
    foundation::TIniFileEx ini(fileName, rtl::fmOpenWrite);
    SaveToIni(ini);
    ini.UpdateFile();
}

namespace detail
{

bool ArchiverFileExists(const std::string& path)
{
    return foundation::FileExists(path);
}

std::string ArchiverSearchPath()
{
    return foundation::GetEnvVar("PATH");
}

char ArchiverSearchPathSeparator()
{
    // A colon could not separate entries here, because it follows drive letters, as in
    // "C:\a;D:\b".
    return ';';
}

std::string ArchiverAnsiFileName(const std::string& path)
{
    bool lost = false;
    std::optional<std::string> ansi =
        foundation::SystemUtf16ToCodePage(foundation::SystemAnsiCodePage(), foundation::Utf8ToUtf16(path), lost);
    // A converted name counts only if no character was lost; otherwise it would name a different
    // file.
    if (ansi && !lost)
        return std::move(*ansi);
    // The short name holds only characters every code page has, where the volume keeps short names.
    const std::wstring wide = foundation::detail::WideFromUtf8(path);
    std::wstring shortName(MAX_PATH, L'\0');
    const DWORD length = ::GetShortPathNameW(wide.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
    // Zero means failure. When the buffer is too small the call returns the size it needs, so 300
    // against 260 is turned down too.
    if (length > 0 && length < shortName.size())
    {
        shortName.resize(length);
        ansi = foundation::SystemUtf16ToCodePage(foundation::SystemAnsiCodePage(),
                                                 foundation::Utf8ToUtf16(foundation::detail::Utf8FromWide(shortName)),
                                                 lost);
        if (ansi && !lost)
            return std::move(*ansi);
    }
    // Reached when neither the long nor the short name converts without loss.
    return foundation::Utf8ToSys(path);
}

} // namespace detail

} // namespace filesources
