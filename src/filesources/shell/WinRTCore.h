// The Windows Runtime's activation and string functions, loaded from the system folder on Windows 10
// and later, and `TWindowsString`, the owner of a runtime string. Tests put their own functions in.
#pragma once

#include <windows.h>

#include <hstring.h>
#include <inspectable.h>

#include <string>
#include <string_view>

namespace filesources::shell
{

struct TWinRTFunctions
{
    HRESULT(WINAPI* RoInitialize)(int type) = nullptr;
    void(WINAPI* RoUninitialize)() = nullptr;
    HRESULT(WINAPI* RoActivateInstance)(HSTRING className, IInspectable** instance) = nullptr;
    HRESULT(WINAPI* RoGetActivationFactory)(HSTRING className, REFIID interfaceId, void** factory) = nullptr;
    HRESULT(WINAPI* WindowsCreateString)(const wchar_t* text, UINT32 length, HSTRING* string) = nullptr;
    HRESULT(WINAPI* WindowsDeleteString)(HSTRING string) = nullptr;
    const wchar_t*(WINAPI* WindowsGetStringRawBuffer)(HSTRING string, UINT32* length) = nullptr;

    // Every function is there.
    bool Complete() const noexcept;
};

// The system's functions, loaded on first use (Windows 10 and later only); members stay null where a
// library or a function is missing. A test's table (null: the system's again) takes their place.
const TWinRTFunctions& WinRT();
void SetWinRTFunctions(const TWinRTFunctions* functions);

// Raises EOleSysError with the code and the system's message when the handle cannot be made.
class TWindowsString
{
public:
    explicit TWindowsString(std::string_view text);
    explicit TWindowsString(std::wstring_view text);
    ~TWindowsString();
    TWindowsString(const TWindowsString&) = delete;
    TWindowsString& operator=(const TWindowsString&) = delete;

    HSTRING Handle() const noexcept { return m_handle; }
    std::string ToString() const;

private:
    HSTRING m_handle = nullptr;
};

// RoActivateInstance on the class name; its result.
HRESULT ActivateInstance(const std::string& className, IInspectable** instance);
// RoGetActivationFactory for the interface, then the factory asked for the same interface; the result
// of the last call.
HRESULT GetActivationFactory(const std::string& className, REFIID interfaceId, void** factory);

} // namespace filesources::shell
