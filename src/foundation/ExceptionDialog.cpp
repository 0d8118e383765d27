#include "foundation/Exceptions.h"
#include "platform/framework/FrameworkTexts.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace foundation
{

namespace
{

constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kIconId = 100;
constexpr WORD kTextId = 101;

// A dialog template in memory: built of plain controls, it needs neither resources nor the program's
// framework, so it can be shown from any thread and with the program's state in doubt.
class TemplateWriter
{
public:
    void Word(WORD value) { m_words.push_back(value); }
    void Dword(DWORD value)
    {
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    void Text(const std::wstring& text)
    {
        for (wchar_t c : text)
            Word(static_cast<WORD>(c));
        Word(0);
    }
    void AlignDword()
    {
        if (m_words.size() % 2)
            Word(0);
    }
    void Item(DWORD style, WORD id, WORD classAtom, const std::wstring& text)
    {
        AlignDword();
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        for (int i = 0; i < 4; ++i)
            Word(0); // placed when the dialog starts
        Word(id);
        Word(0xFFFF);
        Word(classAtom);
        Text(text);
        Word(0);
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    std::vector<WORD> m_words;
};

struct DialogTexts
{
    std::wstring text;
};

// Sizes the text and the buttons in the dialog's own font and centres the result on the screen.
void Arrange(HWND dialog, const std::wstring& text)
{
    RECT units{7, 7, 50, 14};
    ::MapDialogRect(dialog, &units);
    const int margin = units.left;
    const int buttonHeight = units.bottom;
    const int iconSize = ::GetSystemMetrics(SM_CXICON);

    HMONITOR monitor = ::MonitorFromWindow(dialog, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ::GetMonitorInfoW(monitor, &info);
    const RECT work = info.rcWork;

    HWND textWindow = ::GetDlgItem(dialog, kTextId);
    HDC dc = ::GetDC(dialog);
    HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0)));
    RECT textRect{0, 0, std::max<LONG>(200, (work.right - work.left) / 2), 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | DT_EDITCONTROL);
    int buttonWidth = units.right;
    for (int id : {IDIGNORE, IDABORT})
    {
        wchar_t caption[256] = {};
        ::GetDlgItemTextW(dialog, id, caption, 256);
        RECT captionRect{};
        ::DrawTextW(dc, caption, -1, &captionRect, DT_CALCRECT | DT_SINGLELINE);
        buttonWidth = std::max<int>(buttonWidth, captionRect.right + 2 * margin);
    }
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(dialog, dc);

    const int textWidth = textRect.right;
    const int textHeight = std::max<int>(textRect.bottom, iconSize);
    const int buttonsWidth = 2 * buttonWidth + margin;
    const int clientWidth = std::max(margin + iconSize + margin + textWidth, buttonsWidth) + 2 * margin;
    const int buttonsTop = margin + textHeight + 2 * margin;
    const int clientHeight = buttonsTop + buttonHeight + margin;

    ::MoveWindow(::GetDlgItem(dialog, kIconId), 2 * margin, margin, iconSize, iconSize, FALSE);
    ::MoveWindow(textWindow, 3 * margin + iconSize, margin, textWidth, textHeight, FALSE);
    int left = clientWidth - margin - buttonsWidth;
    for (int id : {IDIGNORE, IDABORT})
    {
        ::MoveWindow(::GetDlgItem(dialog, id), left, buttonsTop, buttonWidth, buttonHeight, FALSE);
        left += buttonWidth + margin;
    }

    RECT frame{0, 0, clientWidth, clientHeight};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongW(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    ::MoveWindow(dialog, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, width, height, TRUE);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        const auto* texts = reinterpret_cast<const DialogTexts*>(lParam);
        ::SendDlgItemMessageW(dialog, kIconId, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_ERROR)),
                              0);
        Arrange(dialog, texts->text);
        ::SetForegroundWindow(dialog);
        ::SetFocus(::GetDlgItem(dialog, IDIGNORE));
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case IDIGNORE:
        case IDABORT:
        case IDCANCEL: // Esc and the close box go on, as Ignore does
            ::EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

} // namespace

bool AskIgnoreOrAbort(const std::string& caption, const std::string& text)
{
    DialogTexts texts{rtl::Utf8ToWide(text)};
    TemplateWriter writer;
    writer.Dword(DS_SETFONT | DS_MODALFRAME | DS_NOIDLEMSG | DS_SETFOREGROUND | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    writer.Dword(WS_EX_TOPMOST);
    writer.Word(4); // items
    for (int i = 0; i < 4; ++i)
        writer.Word(0);
    writer.Word(0); // no menu
    writer.Word(0); // the standard class
    writer.Text(rtl::Utf8ToWide(caption));
    writer.Word(8);
    writer.Text(L"MS Shell Dlg");
    writer.Item(SS_ICON, kIconId, kStaticClass, L"");
    writer.Item(SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, kTextId, kStaticClass, texts.text);
    writer.Item(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDIGNORE, kButtonClass,
                rtl::Utf8ToWide(framework::rsMbIgnore.Str()));
    writer.Item(BS_PUSHBUTTON | WS_TABSTOP, IDABORT, kButtonClass, rtl::Utf8ToWide(framework::rsMbAbort.Str()));

    // Modal to every window of this thread, as a task-modal system box is.
    std::vector<HWND> disabled;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM raw) -> BOOL
        {
            if (::IsWindowVisible(window) && ::IsWindowEnabled(window))
                reinterpret_cast<std::vector<HWND>*>(raw)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&disabled));
    for (HWND window : disabled)
        ::EnableWindow(window, FALSE);
    ::MessageBeep(MB_ICONERROR);
    const INT_PTR answer = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), writer.Get(), nullptr, &DialogProc,
                                                     reinterpret_cast<LPARAM>(&texts));
    for (HWND window : disabled)
        ::EnableWindow(window, TRUE);
    return answer != IDABORT;
}

} // namespace foundation
