// The progress window of the differ's first compare: "Comparing..." with a running bar and Cancel.
// It never runs a modal loop of its own, so the compare goes on while it shows, and it is never freed
// while one of its own handlers runs: Release hides it at once and frees it from the asynchronous
// call queue.
#pragma once

#include "controls/OSForms.h"

#include <functional>
#include <memory>
#include <string>

namespace framework
{
class Button;
class Label;
class ProgressBar;
} // namespace framework

namespace editor::differ
{

class TDifferProgressWindow : public controls::TModalDialog
{
public:
    explicit TDifferProgressWindow(const std::string& caption);

    // Shows it centred over `owner` (when there is one) and returns at once.
    void ShowOver(framework::Form* owner);
    // The Cancel button; Escape presses it.
    std::function<void()> onCancel;
    framework::Button& CancelButton() const noexcept { return *m_cancel; }

    // Hides the window now and frees it once the calls running now, its own handlers among them,
    // have returned.
    static void Release(std::unique_ptr<TDifferProgressWindow> window);

private:
    void Cancelled();

    bool m_released = false;
    framework::Label* m_label = nullptr;
    framework::ProgressBar* m_bar = nullptr;
    framework::Button* m_cancel = nullptr;
};

} // namespace editor::differ
