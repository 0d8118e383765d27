#include "controls/LUXProgressBar.h"

#include "controls/ProgressTexts.h"
#include "platform/framework/Application.h"
#include "platform/framework/Canvas.h"
#include "platform/framework/Form.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <uxtheme.h>
#include <versionhelpers.h>
#include <vssym32.h>

namespace controls
{

using namespace framework;

namespace
{

// The system's major version, not the one a manifest lets the program see.
bool SystemDrawsBarText()
{
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    if (HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll"))
        if (auto query = reinterpret_cast<RtlGetVersionFunction>(
                reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion"))))
            if (query(&version) == 0)
                return version.dwMajorVersion >= 8 || (version.dwMajorVersion == 6 && version.dwMinorVersion >= 2);
    return ::IsWindows8OrGreater();
}

TBarTextSupport s_barTextSupport = nullptr;

} // namespace

void SetBarTextSupport(TBarTextSupport support) noexcept
{
    s_barTextSupport = support;
}

TLUXProgressBar::TLUXProgressBar()
    : m_textAllowed(s_barTextSupport ? s_barTextSupport() : SystemDrawsBarText())
    , m_taskbar(CreateTaskbarProgress())
{
    if (!m_textAllowed)
        m_barShowText = false;
}

TLUXProgressBar::~TLUXProgressBar() = default;

void TLUXProgressBar::HandleCreated()
{
    ProgressBar::HandleCreated();
    // The window was made at its size before it was ours, so no size message told us.
    if (Width() > 0 && Width() != Max())
        SetMax(Width());
    // A window other than the main form has its own button; the main form's is the program's.
    Form* form = ParentForm();
    Form* mainForm = Application::Instance().MainForm();
    m_taskbarWindow = form && form != mainForm ? form->Handle() : (mainForm ? mainForm->Handle() : nullptr);
}

void TLUXProgressBar::OnSize()
{
    ProgressBar::OnSize();
    // One step a pixel: the bar never moves by less than it can show, nor more often.
    if (Width() > 0 && Width() != Max())
        SetMax(Width());
}

void TLUXProgressBar::SetBarShowText(bool show)
{
    show = show && m_textAllowed;
    if (show == m_barShowText)
        return;
    m_barShowText = show;
    Invalidate();
}

void TLUXProgressBar::SetProgress(int64_t currentValue, int64_t maxValue, const std::string& barText)
{
    const int position = ProgressPosition(Max(), currentValue, maxValue);
    // Each change costs the system a repaint: send only what changed.
    if (position != Position())
        SetPosition(position);
    if (m_barShowText)
    {
        std::string text = ProgressBarText(currentValue, maxValue, barText);
        if (text != m_barText)
        {
            m_barText = std::move(text);
            Invalidate();
        }
    }
    if (m_showInTaskbar && m_taskbarWindow && m_taskbar)
        m_taskbar->SetProgressValue(m_taskbarWindow, static_cast<std::uint64_t>(Position()),
                                    static_cast<std::uint64_t>(Max()));
}

LRESULT TLUXProgressBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT || !m_barShowText || m_barText.empty())
        return ProgressBar::WindowProc(message, wParam, lParam);
    // The system paints the bar; the text goes over it in the same update.
    const LRESULT result = ProgressBar::WindowProc(message, wParam, lParam);
    HDC dc = ::GetDC(Handle());
    PaintText(dc);
    ::ReleaseDC(Handle(), dc);
    return result;
}

void TLUXProgressBar::PaintText(HDC dc)
{
    RECT rect;
    ::GetClientRect(Handle(), &rect);
    const std::wstring text = Widen(m_barText);
    HFONT font = GetFont().Handle(ParentForm() ? ParentForm()->CurrentDpi() : 96);
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    constexpr DWORD kFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    // Without themes the plain text drawing stands in: the text carries the sizes done and in all,
    // which the window shows nowhere else.
    HTHEME theme = ::IsThemeActive() ? ::OpenThemeData(Handle(), L"PROGRESS") : nullptr;
    if (theme)
    {
        ::DrawThemeText(theme, dc, PP_BAR, 0, text.c_str(), -1, kFlags, 0, &rect);
        ::CloseThemeData(theme);
    }
    else
    {
        ::DrawTextW(dc, text.c_str(), -1, &rect, kFlags);
    }
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
}

} // namespace controls
