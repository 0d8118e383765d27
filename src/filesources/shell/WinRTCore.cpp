#include "filesources/shell/WinRTCore.h"

#include "filesources/shell/ShellUtil.h"
#include "foundation/WindowsInfo.h"
#include "platform/framework/Wide.h"

#include <mutex>

namespace filesources::shell
{
namespace
{

template <class Function> void Resolve(HMODULE library, const char* name, Function& function)
{
    function = library ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(library, name))) : nullptr;
}

// The libraries stay loaded for the process: runtime objects may live until its end.
TWinRTFunctions LoadSystemFunctions()
{
    TWinRTFunctions functions;
    if (foundation::WindowsVersion().major < 10)
        return functions;
    // From the system folder only: the program changes its current folder as the panels move.
    HMODULE core = ::LoadLibraryExW(L"api-ms-win-core-winrt-l1-1-0.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    HMODULE strings =
        ::LoadLibraryExW(L"api-ms-win-core-winrt-string-l1-1-0.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    Resolve(core, "RoInitialize", functions.RoInitialize);
    Resolve(core, "RoUninitialize", functions.RoUninitialize);
    Resolve(core, "RoActivateInstance", functions.RoActivateInstance);
    Resolve(core, "RoGetActivationFactory", functions.RoGetActivationFactory);
    Resolve(strings, "WindowsCreateString", functions.WindowsCreateString);
    Resolve(strings, "WindowsDeleteString", functions.WindowsDeleteString);
    Resolve(strings, "WindowsGetStringRawBuffer", functions.WindowsGetStringRawBuffer);
    return functions;
}

const TWinRTFunctions* g_testFunctions = nullptr;

} // namespace

bool TWinRTFunctions::Complete() const noexcept
{
    return RoInitialize && RoUninitialize && RoActivateInstance && RoGetActivationFactory && WindowsCreateString &&
           WindowsDeleteString && WindowsGetStringRawBuffer;
}

const TWinRTFunctions& WinRT()
{
    if (g_testFunctions)
        return *g_testFunctions;
    static const TWinRTFunctions s_functions = LoadSystemFunctions();
    return s_functions;
}

void SetWinRTFunctions(const TWinRTFunctions* functions)
{
    g_testFunctions = functions;
}

TWindowsString::TWindowsString(std::string_view text)
    : TWindowsString(std::wstring_view(framework::Widen(text)))
{
}

TWindowsString::TWindowsString(std::wstring_view text)
{
    const TWinRTFunctions& functions = WinRT();
    const HRESULT result = functions.WindowsCreateString
                               ? functions.WindowsCreateString(text.data(), static_cast<UINT32>(text.size()), &m_handle)
                               : E_NOTIMPL;
    if (FAILED(result))
        RaiseOleSysError(result);
}

TWindowsString::~TWindowsString()
{
    if (m_handle && WinRT().WindowsDeleteString)
        WinRT().WindowsDeleteString(m_handle);
}

std::string TWindowsString::ToString() const
{
    if (!WinRT().WindowsGetStringRawBuffer)
        return {};
    UINT32 length = 0;
    const wchar_t* text = WinRT().WindowsGetStringRawBuffer(m_handle, &length);
    return text ? framework::Narrow(std::wstring_view(text, length)) : std::string();
}

HRESULT ActivateInstance(const std::string& className, IInspectable** instance)
{
    if (!WinRT().RoActivateInstance)
        return E_NOTIMPL;
    const TWindowsString name(className);
    return WinRT().RoActivateInstance(name.Handle(), instance);
}

HRESULT GetActivationFactory(const std::string& className, REFIID interfaceId, void** factory)
{
    *factory = nullptr;
    if (!WinRT().RoGetActivationFactory)
        return E_NOTIMPL;
    const TWindowsString name(className);
    IUnknown* found = nullptr;
    HRESULT result = WinRT().RoGetActivationFactory(name.Handle(), interfaceId, reinterpret_cast<void**>(&found));
    if (SUCCEEDED(result) && found)
    {
        result = found->QueryInterface(interfaceId, factory);
        found->Release();
    }
    return result;
}

} // namespace filesources::shell
