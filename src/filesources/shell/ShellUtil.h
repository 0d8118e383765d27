// The shell calls that other subsystems take from here, so that each lives in one place: the system
// image lists and stock icons for the icon manager, a file's overlay icon and property value, the info
// tip of the file panels' tool tips, the icon picker, the folder a shell link points to, and
// CheckHResult, which turns a failed shell call into an exception with the system's message.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <cstdint>
#include <string>

namespace filesources::shell
{

// A failed shell or COM call; the message is the system's text for its code.
RTL_DECLARE_EXCEPTION(EOleError, rtl::Exception);

class EOleSysError : public EOleError
{
public:
    EOleSysError(std::string message, HRESULT errorCode)
        : EOleError(std::move(message))
        , m_errorCode(errorCode)
    {
    }
    const char* ClassName() const noexcept override { return "EOleSysError"; }
    HRESULT ErrorCode() const noexcept { return m_errorCode; }

private:
    HRESULT m_errorCode;
};

// Raises EOleError for a negative HRESULT; S_FALSE and every other success pass.
void CheckHResult(HRESULT result);
[[noreturn]] void RaiseOleError(HRESULT result);
[[noreturn]] void RaiseOleSysError(HRESULT result);

// The desktop folder that the routines parsing a folder's path start from: SHGetDesktopFolder unless
// a test puts a folder of its own there (null puts the system's back).
using TDesktopFolderFunction = HRESULT (*)(IShellFolder** folder);
void SetDesktopFolderFunction(TDesktopFolderFunction function);

// The system image list of a SHIL size (0 large, 1 small, 2 extra large, 3 system small, 4 jumbo),
// not owned by the caller; null when shell32 is not loaded or the call fails.
HIMAGELIST GetSystemImageList(int size);
// SHGetStockIconInfo with the record's size set; false where the system lacks it.
bool GetStockIconInfo(SHSTOCKICONID stockId, UINT flags, SHSTOCKICONINFO& info);
// The property of the file as an integer (an empty value is 0); -1 when the property store cannot be
// opened or the value cannot be read as a number.
int64_t GetShellPropertyValue(const std::string& path, const PROPERTYKEY& key);
// The shell's overlay of the file in the folder; -1 when it has none (an index of 0 counts as none
// from Windows 10 on).
int GetShellOverlayIconIndex(const std::string& folderPath, const std::string& fileName);
// What the shell shows on hovering the file; empty when any step fails.
std::string GetShellInfoTip(const std::string& folderPath, const std::string& fileName);
// The shell's icon picker on `path` with the first icon chosen; true with the chosen file and icon
// when confirmed, false when cancelled; true with nothing but the index (0) changed where the system
// has no picker.
bool PickIconFromFile(HWND owner, std::string& path, int32_t& iconIndex);
// The target of a ".lnk" file when that is a folder; false with an empty path otherwise.
bool GetLinkTargetFolder(const std::string& linkFile, std::string& path);

} // namespace filesources::shell
