#include "platform/framework/Dialogs.h"

#include "platform/framework/Application.h"
#include "platform/framework/Control.h"
#include "platform/framework/Wide.h"

#include <commdlg.h>
#include <shobjidl.h>

#include <cstring>
#include <memory>

namespace framework
{

namespace
{

HWND OwnerWindow(Control* owner)
{
    if (HWND window = owner ? owner->TopLevelWindow() : nullptr)
        return window;
    return ::GetActiveWindow();
}

int OwnerDpi(HWND owner)
{
    const UINT dpi = owner ? ::GetDpiForWindow(owner) : 0;
    return dpi > 0 ? static_cast<int>(dpi) : Screen::Instance().PixelsPerInch();
}

struct ComReleaser
{
    void operator()(IUnknown* object) const noexcept { object->Release(); }
};
template <class T> using ComPtr = std::unique_ptr<T, ComReleaser>;

// CoInitializeEx for one call, undone when it succeeded.
class ComScope
{
public:
    ComScope() noexcept
        : m_result(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))
    {
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope()
    {
        if (SUCCEEDED(m_result))
            ::CoUninitialize();
    }

private:
    HRESULT m_result;
};

struct TaskMemFreer
{
    void operator()(wchar_t* memory) const noexcept { ::CoTaskMemFree(memory); }
};

} // namespace

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    const std::string& title = caption.empty() ? Application::Instance().Title() : caption;
    return ::MessageBoxW(::GetActiveWindow(), Widen(text).c_str(), Widen(title).c_str(), flags);
}

bool FileDialog::Execute(Control* owner)
{
    // The filter's "|" separators become the NULs the system wants.
    std::wstring filterText = Widen(filter);
    for (wchar_t& c : filterText)
        if (c == L'|')
            c = L'\0';
    filterText.append(2, L'\0');
    std::wstring buffer(32768, L'\0');
    const std::wstring initialName = Widen(fileName);
    initialName.copy(buffer.data(), std::min(initialName.size(), buffer.size() - 1));
    const std::wstring titleText = Widen(title);
    const std::wstring dir = Widen(initialDir);
    const std::wstring ext = Widen(defaultExt);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = OwnerWindow(owner);
    dialog.lpstrFilter = filter.empty() ? nullptr : filterText.c_str();
    dialog.nFilterIndex = static_cast<DWORD>(filterIndex);
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
    dialog.lpstrTitle = titleText.empty() ? nullptr : titleText.c_str();
    dialog.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (options & FileMustExist)
        dialog.Flags |= OFN_FILEMUSTEXIST;
    if (options & PathMustExist)
        dialog.Flags |= OFN_PATHMUSTEXIST;
    if (options & AllowMultiSelect)
        dialog.Flags |= OFN_ALLOWMULTISELECT;
    if (options & OverwritePrompt)
        dialog.Flags |= OFN_OVERWRITEPROMPT;
    if (options & NoChangeDirectory)
        dialog.Flags |= OFN_NOCHANGEDIR;
    if (options & ShowHidden)
        dialog.Flags |= OFN_FORCESHOWHIDDEN;
    const BOOL chosen = m_save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
    if (!chosen)
        return false;
    filterIndex = static_cast<int>(dialog.nFilterIndex);
    files.clear();
    // Several files: the folder, then the names, each ended by a NUL, and a final NUL.
    const wchar_t* first = buffer.c_str();
    const wchar_t* next = first + std::wcslen(first) + 1;
    if ((options & AllowMultiSelect) && *next)
    {
        std::wstring folder = first;
        if (!folder.empty() && folder.back() != L'\\')
            folder += L'\\';
        for (; *next; next += std::wcslen(next) + 1)
            files.push_back(Narrow(folder + next));
    }
    else
    {
        files.push_back(Narrow(first));
    }
    fileName = files.front();
    return true;
}

bool SelectDirectoryDialog::Execute(Control* owner)
{
    ComScope com;
    IFileOpenDialog* raw = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&raw))))
        return false;
    ComPtr<IFileOpenDialog> dialog(raw);
    FILEOPENDIALOGOPTIONS flags = 0;
    dialog->GetOptions(&flags);
    dialog->SetOptions(flags | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    if (!title.empty())
        dialog->SetTitle(Widen(title).c_str());
    if (!directory.empty())
    {
        IShellItem* start = nullptr;
        if (SUCCEEDED(::SHCreateItemFromParsingName(Widen(directory).c_str(), nullptr, IID_PPV_ARGS(&start))))
        {
            ComPtr<IShellItem> folder(start);
            dialog->SetFolder(folder.get());
        }
    }
    if (FAILED(dialog->Show(OwnerWindow(owner))))
        return false;
    IShellItem* result = nullptr;
    if (FAILED(dialog->GetResult(&result)))
        return false;
    ComPtr<IShellItem> item(result);
    wchar_t* path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)))
        return false;
    std::unique_ptr<wchar_t, TaskMemFreer> owned(path);
    directory = Narrow(path);
    return true;
}

bool FontDialog::Execute(Control* owner)
{
    HWND window = OwnerWindow(owner);
    const int dpi = OwnerDpi(window);
    LOGFONTW logFont{};
    ::GetObjectW(font.Handle(dpi), sizeof(logFont), &logFont);
    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = window;
    dialog.lpLogFont = &logFont;
    dialog.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS | (noStyleChoice ? CF_NOSTYLESEL : CF_EFFECTS) |
                   (fixedPitchOnly ? CF_FIXEDPITCHONLY : 0);
    if (onShow)
    {
        dialog.Flags |= CF_ENABLEHOOK;
        dialog.lCustData = reinterpret_cast<LPARAM>(this);
        dialog.lpfnHook = [](HWND window, UINT message, WPARAM, LPARAM lParam) -> UINT_PTR
        {
            if (message == WM_INITDIALOG)
            {
                const auto* request = reinterpret_cast<const CHOOSEFONTW*>(lParam);
                reinterpret_cast<FontDialog*>(request->lCustData)->onShow(window, *request);
            }
            return 0;
        };
    }
    dialog.rgbColors = ColorToRgb(font.GetColor(), kColorWindowText);
    if (!::ChooseFontW(&dialog))
        return false;
    unsigned style = 0;
    if (logFont.lfWeight >= FW_BOLD)
        style |= FontBold;
    if (logFont.lfItalic)
        style |= FontItalic;
    if (logFont.lfUnderline)
        style |= FontUnderline;
    if (logFont.lfStrikeOut)
        style |= FontStrikeOut;
    Font chosen(Narrow(logFont.lfFaceName), dialog.iPointSize / 10, style);
    chosen.SetColor(static_cast<Color>(dialog.rgbColors));
    font = chosen;
    return true;
}

bool ColorDialog::Execute(Control* owner)
{
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = OwnerWindow(owner);
    dialog.rgbResult = ColorToRgb(color, kColorBlack);
    dialog.lpCustColors = customColors;
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!::ChooseColorW(&dialog))
        return false;
    color = static_cast<Color>(dialog.rgbResult);
    return true;
}

ClipboardScope::ClipboardScope(HWND owner) noexcept
{
    // Another program may hold it for a moment.
    for (int attempt = 0; attempt < 10 && !m_open; ++attempt)
    {
        m_open = ::OpenClipboard(owner) != FALSE;
        if (!m_open)
            ::Sleep(10);
    }
}

ClipboardScope::~ClipboardScope()
{
    if (m_open)
        ::CloseClipboard();
}

bool SetClipboardText(const std::string& text)
{
    const std::wstring wide = Widen(text);
    const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        return false;
    void* target = ::GlobalLock(memory);
    std::memcpy(target, wide.c_str(), bytes);
    ::GlobalUnlock(memory);
    ClipboardScope clipboard;
    if (!clipboard.IsOpen() || !::EmptyClipboard() || !::SetClipboardData(CF_UNICODETEXT, memory))
    {
        ::GlobalFree(memory);
        return false;
    }
    // The clipboard owns the memory from here on.
    return true;
}

std::string ClipboardText()
{
    ClipboardScope clipboard;
    if (!clipboard.IsOpen())
        return {};
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data)
        return {};
    const auto* text = static_cast<const wchar_t*>(::GlobalLock(data));
    if (!text)
        return {};
    const size_t limit = ::GlobalSize(data) / sizeof(wchar_t);
    const std::string result = Narrow(std::wstring_view(text, wcsnlen(text, limit)));
    ::GlobalUnlock(data);
    return result;
}

bool ClipboardHasText()
{
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
}

} // namespace framework
