#include "viewer/ViewerSearchProgress.h"

#include "platform/framework/Application.h"

namespace viewer
{

using namespace framework;

namespace
{

constexpr auto kShowAfter = std::chrono::seconds(1);

} // namespace

TfrmViewerSearchProgress::TfrmViewerSearchProgress(HWND owner)
    : m_owner(owner)
{
    SetName("frmViewerSearchProgress");
    SetCaption("Search");
    SetBorderStyle(BorderStyle::Dialog);
    SetBorderIcons(0);
    SetPosition(FormPosition::MainFormCenter);
    SetShowInTaskBar(false);
    SetPopupParent(owner);
    GetChildSizing().leftRightSpacing = 12;
    GetChildSizing().topBottomSpacing = 10;
    SetBounds(0, 0, 320, 110);

    lblSearching = &Add<Label>();
    lblSearching->SetName("lblSearching");
    lblSearching->SetCaption("Searching...");
    lblSearching->SetAlign(Align::Top);
    lblSearching->SetAutoSize(true);
    pbSearch = &Add<ProgressBar>();
    pbSearch->SetName("pbSearch");
    pbSearch->SetAlign(Align::Top);
    pbSearch->SetBounds(0, 0, 296, 18);
    pbSearch->SetRange(0, 1000);
    btnCancel = &Add<Button>();
    btnCancel->SetName("btnCancel");
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    // Centred under the bar, at a button's usual size.
    btnCancel->SetBounds(115, 64, 90, 26);
    btnCancel->onClick = [this](Control&) { m_cancelled = true; };
}

TfrmViewerSearchProgress::~TfrmViewerSearchProgress()
{
    if (m_ownerDisabled)
        ::EnableWindow(m_owner, TRUE);
}

bool TfrmViewerSearchProgress::Step(int64_t done, int64_t total)
{
    if (!Visible())
    {
        if (std::chrono::steady_clock::now() - m_started < kShowAfter)
            return true;
        if (m_owner != nullptr && ::IsWindowEnabled(m_owner))
        {
            ::EnableWindow(m_owner, FALSE);
            m_ownerDisabled = true;
        }
        Show();
    }
    pbSearch->SetPosition(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
    Application::Instance().ProcessMessages();
    return !m_cancelled;
}

} // namespace viewer
