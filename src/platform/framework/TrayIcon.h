// The program's icon in the notification area: its image, hint, popup menu and clicks. A shown icon
// comes back by itself when the task bar is made again (after Explorer restarted).
#pragma once

#include "platform/framework/Canvas.h"
#include "platform/framework/Component.h"
#include "platform/framework/Control.h"

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace framework
{

class PopupMenu;

// The hint as the shell shows it: at most 127 UTF-16 units, never half a surrogate pair.
std::wstring TrayTipText(std::string_view hint);

class TrayIcon : public Component
{
public:
    TrayIcon();
    ~TrayIcon() override;

    // Without an image of its own the icon shows the application's.
    const Icon& GetIcon() const noexcept { return m_icon; }
    void SetIcon(Icon icon);
    const std::string& Hint() const noexcept { return m_hint; }
    void SetHint(std::string hint);
    // Opened by a right click, at the cursor.
    PopupMenu* GetPopupMenu() const noexcept { return m_popupMenu; }
    void SetPopupMenu(PopupMenu* menu) noexcept { m_popupMenu = menu; }

    bool Visible() const noexcept { return m_visible; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Whether the shell holds the icon now: a visible icon may have been refused (no notification area).
    bool Registered() const noexcept { return m_registered; }

    // A left click; a double click raises onClick for its first click and onDblClick for its second,
    // whose release is no click of its own.
    std::function<void(TrayIcon&)> onClick;
    std::function<void(TrayIcon&)> onDblClick;

    // The hidden window that the shell notifies, and the message it sends there.
    HWND Handle() const noexcept;
    static constexpr UINT kCallbackMessage = WM_APP + 0x5452;
    static constexpr UINT kIconId = 1;

private:
    class NotifyWindow;
    bool Notify(DWORD operation);
    void Update();
    void OnNotification(LPARAM event);
    void OnTaskbarCreated();

    Icon m_icon;
    std::string m_hint;
    PopupMenu* m_popupMenu = nullptr;
    bool m_visible = false;
    bool m_registered = false;
    bool m_doubleClickUp = false;
    NotifyWindow* m_window = nullptr;
};

} // namespace framework
