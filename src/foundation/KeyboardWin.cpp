// The system's keyboard: key states, swapped mouse buttons, ToUnicode and the AltGr flag of the
// layout library.
#include "foundation/Keyboard.h"

#include <windows.h>

#include <memory>

namespace foundation
{
namespace
{

// The head of the table a layout library's "KbdLayerDescriptor" returns, as far as the locale flags.
struct KeyboardTablesHead
{
    void* modifiers;
    void* vkToWchar;
    void* deadKeys;
    void* keyNames;
    void* keyNamesExtended;
    void* keyNamesDead;
    void* scanToVk;
    BYTE maxScanToVk;
    void* scanToVkE0;
    void* scanToVkE1;
    DWORD localeFlags;
};
constexpr DWORD kLocaleFlagAltGr = 1;
constexpr DWORD kTablesVersion = 1;
// Since Windows 10 1607: translate without touching the thread's pending dead key.
constexpr UINT kToUnicodeKeepState = 4;

struct ModuleFreer
{
    void operator()(HMODULE module) const noexcept { ::FreeLibrary(module); }
};
using UniqueModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFreer>;

struct KeyCloser
{
    void operator()(HKEY key) const noexcept { ::RegCloseKey(key); }
};
using UniqueKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

std::wstring LayoutFileName()
{
    wchar_t layoutName[KL_NAMELENGTH] = {};
    if (!::GetKeyboardLayoutNameW(layoutName))
        return {};
    const std::wstring keyPath = std::wstring(L"SYSTEM\\CurrentControlSet\\Control\\Keyboard Layouts\\") + layoutName;
    HKEY rawKey = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_QUERY_VALUE, &rawKey) != ERROR_SUCCESS)
        return {};
    const UniqueKey key(rawKey);
    wchar_t fileName[MAX_PATH] = {};
    DWORD size = sizeof(fileName) - sizeof(wchar_t);
    DWORD type = 0;
    if (::RegQueryValueExW(key.get(), L"Layout File", nullptr, &type, reinterpret_cast<BYTE*>(fileName), &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    return fileName;
}

class SystemLayout final : public IKeyboardLayout
{
public:
    uint16_t KeyState(uint8_t virtualKey) const override { return static_cast<uint16_t>(::GetKeyState(virtualKey)); }

    bool MouseButtonsSwapped() const override { return ::GetSystemMetrics(SM_SWAPBUTTON) != 0; }

    TKeyboardState KeyboardState() const override
    {
        TKeyboardState state{};
        if (!::GetKeyboardState(state.data()))
            state.fill(0);
        return state;
    }

    std::u16string ToUnicode(uint8_t virtualKey, const TKeyboardState& state) const override
    {
        wchar_t buffer[8] = {};
        const int count = ::ToUnicode(virtualKey, 0, state.data(), buffer, 8, kToUnicodeKeepState);
        if (count <= 0)
            return {};
        return std::u16string(reinterpret_cast<const char16_t*>(buffer), static_cast<size_t>(count));
    }

    // Without a window of the program in front, each ToUnicode asks the window system three times
    // for the focus and its window; this look at the layout's tables asks nothing.
    bool GivesCharacter(uint8_t virtualKey) const override
    {
        return ::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_CHAR) != 0;
    }

    bool DetectAltGr() const override
    {
        const std::wstring fileName = LayoutFileName();
        // Layout libraries live in the system folder; a name with a path is not taken.
        if (fileName.empty() || fileName.find_first_of(L"\\/:") != std::wstring::npos)
            return false;
        const UniqueModule module(::LoadLibraryExW(fileName.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
        if (!module)
            return false;
        using Descriptor = const KeyboardTablesHead*(WINAPI*)();
        const auto descriptor =
            reinterpret_cast<Descriptor>(reinterpret_cast<void*>(::GetProcAddress(module.get(), "KbdLayerDescriptor")));
        if (descriptor == nullptr)
            return false;
        const KeyboardTablesHead* tables = descriptor();
        return tables != nullptr && HIWORD(tables->localeFlags) == kTablesVersion &&
               (LOWORD(tables->localeFlags) & kLocaleFlagAltGr) != 0;
    }
};

} // namespace

IKeyboardLayout& SystemKeyboardLayout()
{
    static SystemLayout layout;
    return layout;
}

} // namespace foundation
