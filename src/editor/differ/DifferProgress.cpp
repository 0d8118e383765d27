/*
 * Lays out a label, a running bar and a button in one small dialog, and sends the button and the
 * close box through Cancelled to the owner's onCancel handler. Release ends that path: it sets
 * m_released, hides the window and leaves the deletion to a queued call.
 */
#include "editor/differ/DifferProgress.h"

#include "platform/framework/ExtControls.h"
#include "platform/framework/FrameworkTexts.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/ResourceStrings.h"
#include "platform/rtl/Thread.h"

#include <windows.h>

#include <algorithm>

namespace editor::differ
{
namespace
{

const rtl::ResourceString rsDiffComparing{"ulng.rsdiffcomparing", "Comparing..."};

} // namespace

TDifferProgressWindow::TDifferProgressWindow(const std::string& caption)
{
    using framework::AnchorTo;
    using framework::Side;
    SetCaption(caption);
    SetBorderStyle(framework::BorderStyle::Dialog);
    SetBorderIcons(0);
    SetPosition(framework::FormPosition::OwnerFormCenter);
    SetAutoSize(true);
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    m_label = &Add<framework::Label>();
    m_label->SetCaption(rsDiffComparing.Str());
    m_label->SetAutoSize(true);
    m_label->SetBounds(6, 6, 100, 15);
    m_bar = &Add<framework::ProgressBar>();
    m_bar->SetMarquee(true);
    m_bar->SetBounds(6, 30, 280, 18);
    m_bar->SetAnchorSide(Side::Top, m_label, AnchorTo::Far);
    m_bar->GetBorderSpacing().top = 6;
    // A quarter of the screen's width, but no less than 280: a width of 1920 gives 480, while 1024
    // gives 256 and so 280.
    m_bar->GetConstraints().minWidth = std::max(::GetSystemMetrics(SM_CXSCREEN) / 4, 280);
    m_cancel = &Add<framework::Button>();
    m_cancel->SetCaption(framework::rsMbCancel.Str());
    m_cancel->SetAutoSize(true);
    m_cancel->SetCancel(true);
    m_cancel->SetBounds(100, 70, 90, 25);
    m_cancel->SetAnchorSide(Side::Top, m_bar, AnchorTo::Far);
    m_cancel->GetBorderSpacing().top = 18;
    m_cancel->SetAnchorSide(Side::Right, m_bar, AnchorTo::Center);
    SetCancelButton(m_cancel);
    m_cancel->onClick = [this](framework::Control&) { Cancelled(); };
    // The close box is Cancel too, and never frees the window itself.
    onClose = [this](framework::Form&, framework::CloseAction& action)
    {
        action = framework::CloseAction::None;
        Cancelled();
    };
}

void TDifferProgressWindow::Cancelled()
{
    // The window outlives Release until the queued call runs, so the flag keeps a late click or
    // close from reaching the handler.
    if (!m_released && onCancel)
        onCancel();
}

void TDifferProgressWindow::ShowOver(framework::Form* owner)
{
    if (owner && owner->HandleAllocated())
        SetPopupParent(owner->Handle());
    Show();
}

void TDifferProgressWindow::Release(std::unique_ptr<TDifferProgressWindow> window)
{
    if (!window)
        return;
    // Not onCancel := none: the handler may be the caller, still running.
    window->m_released = true;
    window->Hide();
    // The unique_ptr gives up the window here; otherwise it would delete it on return, under a
    // handler that may still be running.
    TDifferProgressWindow* released = window.release();
    rtl::QueueAsyncCall([released] { delete released; });
}

} // namespace editor::differ
