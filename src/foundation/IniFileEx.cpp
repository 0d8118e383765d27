#include "foundation/IniFileEx.h"

#include "foundation/FilePrimitives.h"
#include "foundation/SafeSave.h"
#include "foundation/StringListEx.h"
#include "platform/rtl/Exceptions.h"

namespace foundation
{

namespace
{

uint32_t ChooseMode(const std::string& fileName)
{
    if (!FileExists(fileName))
        return 0x21;
    return FileAccessible(fileName, 0x22) ? 0x22 : 0x40;
}

} // namespace

TIniFileEx::TIniFileEx(const std::string& fileName, rtl::TIniFileOptions options)
    : TIniFileEx(fileName, ChooseMode(fileName), options)
{
}

TIniFileEx::TIniFileEx(const std::string& fileName, uint32_t mode, rtl::TIniFileOptions options)
    : TMemIniFile(options)
    , m_readOnly((mode & kOpenAccessMask) == kOpenRead)
{
    if ((mode & kOpenAccessMask) != kOpenWrite && FileExists(fileName))
    {
        TStringListEx lines;
        lines.LoadFromFile(fileName);
        SetStrings(lines);
    }
    Rename(fileName, false);
    SetModified(false);
}

void TIniFileEx::UpdateFile()
{
    if (m_readOnly)
        return;
    rtl::TStringList lines;
    GetStrings(lines);
    const SafeSaveResult result = SafeSaveFile(FileName(), lines.Text());
    if (!result.Succeeded())
        throw rtl::EWriteError("Unable to write file \"" + FileName() + "\"" +
                               (result.message.empty() ? std::string() : "\r\n" + result.message));
    SetModified(false);
}

} // namespace foundation
