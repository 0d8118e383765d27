#include "platform/framework/TrayIcon.h"

#include "platform/framework/Application.h"
#include "platform/framework/Menus.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <exception>

namespace framework
{
namespace
{

// The message Explorer broadcasts to every top-level window when it made the task bar again.
UINT TaskbarCreatedMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

} // namespace

std::wstring TrayTipText(std::string_view hint)
{
    constexpr std::size_t kMaxUnits = 127; // szTip holds 128 with the terminating zero
    std::wstring text = Widen(hint);
    if (text.size() > kMaxUnits)
    {
        std::size_t length = kMaxUnits;
        if (text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
            --length;
        text.resize(length);
    }
    return text;
}

// A top-level window that is never shown: the shell notifies it, menus are opened for it, and unlike
// a message-only window it hears the TaskbarCreated broadcast.
class TrayIcon::NotifyWindow : public Control
{
public:
    explicit NotifyWindow(TrayIcon& icon)
        : m_icon(icon)
    {
        SetVisible(false);
    }

protected:
    void FillCreateParams(CreateParams& params) override
    {
        params.className = L"RavlenTrayIcon";
        params.style = WS_POPUP;
        params.exStyle = WS_EX_TOOLWINDOW;
    }
    void HandleCreated() override
    {
        // An elevated process hears the broadcast of a non-elevated Explorer only when it lets it in.
        ::ChangeWindowMessageFilterEx(Handle(), TaskbarCreatedMessage(), MSGFLT_ALLOW, nullptr);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kCallbackMessage && wParam == kIconId)
        {
            m_icon.OnNotification(lParam);
            return 0;
        }
        if (message == TaskbarCreatedMessage() && message != 0)
        {
            m_icon.OnTaskbarCreated();
            return 0;
        }
        return Control::WindowProc(message, wParam, lParam);
    }

private:
    TrayIcon& m_icon;
};

TrayIcon::TrayIcon()
    : m_window(&Make<NotifyWindow>(*this))
{
}

TrayIcon::~TrayIcon()
{
    if (m_registered)
        Notify(NIM_DELETE);
}

HWND TrayIcon::Handle() const noexcept
{
    return m_window->Handle();
}

void TrayIcon::SetIcon(Icon icon)
{
    m_icon = std::move(icon);
    Update();
}

void TrayIcon::SetHint(std::string hint)
{
    m_hint = std::move(hint);
    Update();
}

void TrayIcon::SetVisible(bool visible)
{
    if (visible == m_visible && visible == m_registered)
        return;
    m_visible = visible;
    if (visible)
    {
        m_window->HandleNeeded();
        m_registered = Notify(NIM_ADD);
    }
    else if (m_registered)
    {
        Notify(NIM_DELETE);
        m_registered = false;
    }
}

void TrayIcon::Update()
{
    // The shell may have lost the icon (Explorer went away): then it is added again.
    if (m_visible && !(m_registered && Notify(NIM_MODIFY)))
        m_registered = Notify(NIM_ADD);
}

bool TrayIcon::Notify(DWORD operation)
{
    if (!m_window->HandleAllocated())
        return false;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = m_window->Handle();
    data.uID = kIconId;
    if (operation != NIM_DELETE)
    {
        const int dpi = static_cast<int>(::GetDpiForSystem());
        const int size = ::GetSystemMetricsForDpi(SM_CXSMICON, dpi > 0 ? static_cast<UINT>(dpi) : 96);
        HICON icon = m_icon.Handle(size);
        if (!icon)
            icon = Application::Instance().GetIcon().Handle(size);
        if (!icon)
            icon = ::LoadIconW(nullptr, IDI_APPLICATION);
        data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        data.uCallbackMessage = kCallbackMessage;
        data.hIcon = icon;
        const std::wstring tip = TrayTipText(m_hint);
        std::copy(tip.begin(), tip.end(), data.szTip);
    }
    return ::Shell_NotifyIconW(operation, &data) != FALSE;
}

void TrayIcon::OnNotification(LPARAM event)
{
    switch (static_cast<UINT>(event))
    {
    case WM_LBUTTONUP:
        if (m_doubleClickUp)
            m_doubleClickUp = false;
        else if (onClick)
            onClick(*this);
        break;
    case WM_LBUTTONDBLCLK:
        m_doubleClickUp = true;
        if (onDblClick)
            onDblClick(*this);
        break;
    case WM_RBUTTONUP:
        if (m_popupMenu)
        {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            // Without the foreground the menu would not close when the user clicks elsewhere, and
            // without the posted message it would not open a second time.
            ::SetForegroundWindow(Handle());
            m_popupMenu->Popup({cursor.x, cursor.y}, m_window);
            ::PostMessageW(Handle(), WM_NULL, 0, 0);
        }
        break;
    default:
        break;
    }
}

void TrayIcon::OnTaskbarCreated()
{
    if (!m_visible)
        return;
    // A new task bar holds none of the old icons; one that kept ours takes it as a change.
    m_registered = Notify(NIM_ADD) || Notify(NIM_MODIFY);
}

} // namespace framework
