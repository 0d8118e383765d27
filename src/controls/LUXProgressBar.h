// The progress bar of the program's windows: one step a pixel, a text written over the bar, and its
// progress mirrored on the task-bar button of the window that holds it.
#pragma once

#include "platform/framework/ExtControls.h"
#include "platform/framework/TaskbarProgress.h"

#include <cstdint>
#include <memory>
#include <string>

namespace controls
{

// Whether bars may show text: the system's answer is Windows 8 and later. Tests put their own in,
// since Wine reports Windows 7; null restores the system's.
using TBarTextSupport = bool (*)();
void SetBarTextSupport(TBarTextSupport support) noexcept;

class TLUXProgressBar : public framework::ProgressBar
{
public:
    TLUXProgressBar();
    ~TLUXProgressBar() override;

    // Position from CurrentValue of MaxValue; the text from BarText and the percentage (when the bar
    // shows text); the task-bar button follows when ShowInTaskbar holds.
    void SetProgress(int64_t currentValue, int64_t maxValue, const std::string& barText = {});

    bool ShowInTaskbar() const noexcept { return m_showInTaskbar; }
    void SetShowInTaskbar(bool show) noexcept { m_showInTaskbar = show; }
    bool BarShowText() const noexcept { return m_barShowText; }
    void SetBarShowText(bool show);
    const std::string& BarText() const noexcept { return m_barText; }

protected:
    void HandleCreated() override;
    void OnSize() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void PaintText(HDC dc);

    std::string m_barText;
    bool m_barShowText = true;
    bool m_showInTaskbar = false;
    bool m_textAllowed = true; // systems before 8 draw no text over a bar
    HWND m_taskbarWindow = nullptr;
    std::unique_ptr<framework::TaskbarProgress> m_taskbar;
};

} // namespace controls
