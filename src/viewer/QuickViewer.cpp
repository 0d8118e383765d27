#include "viewer/QuickViewer.h"

namespace viewer
{

TQuickViewer::TQuickViewer()
{
    m_control = &Add<TViewerControl>();
    m_control->SetAlign(framework::Align::Client);
    m_control->SetViewerMode(TViewerControlMode::vcmText);
    m_control->SetShowCaret(false);
    m_control->SetVisible(false);
}

void TQuickViewer::ShowText(const std::string& fileName)
{
    // Each file is detected afresh, as the viewer window does for the next file of a quick view.
    m_control->ResetEncoding();
    m_control->SetFileName(fileName);
    m_control->GoHome();
    m_control->HScrollHome();
    m_control->SetVisible(true);
}

void TQuickViewer::HideText()
{
    m_control->SetVisible(false);
    m_control->SetFileName({});
}

void InstallQuickViewer()
{
    fileviews::SetQuickViewerFactory(
        [](framework::Control& owner) -> fileviews::TfrmViewer&
        {
            TQuickViewer& viewer = owner.Add<TQuickViewer>();
            viewer.SetAlign(framework::Align::Client);
            return viewer;
        });
}

} // namespace viewer
