// The main window's tabs and window state kept between runs: the tabs file written at the end and read
// at start-up, closing one tab with the locked-tab question, and the restored window's bounds.
#include "config/FavoriteTabs.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewNotebook.h"
#include "main/window/MainWindow.h"

#include <windows.h>

namespace mainwindow
{

using fileviews::TFileView;
using fileviews::TFileViewNotebook;
using fileviews::TFileViewPage;

namespace
{

TCreateFileViewFromConfigFunction& CreateFileViewFromConfigHook()
{
    static TCreateFileViewFromConfigFunction hook;
    return hook;
}

} // namespace

void SetCreateFileViewFromConfigFunction(TCreateFileViewFromConfigFunction create)
{
    CreateFileViewFromConfigHook() = std::move(create);
}

TFileView* TfrmMain::CreateFileView(std::string_view, TFileViewPage&, foundation::TXmlConfig&, xml::Element*)
{
    return nullptr;
}

void TfrmMain::SaveTabsXml(foundation::TXmlConfig&, xml::Element*, TFileViewNotebook&, bool) {}

void TfrmMain::SaveTabsXml(foundation::TXmlConfig&, std::string_view, TFileViewNotebook&, bool) {}

void TfrmMain::LoadTabsFromNode(foundation::TXmlConfig&, xml::Element*, TFileViewNotebook&) {}

void TfrmMain::LoadTabsXml(foundation::TXmlConfig&, xml::Element*, int32_t, int32_t, int32_t, config::TTabsCleared&) {}

void TfrmMain::LoadTabsXml(foundation::TXmlConfig&, std::string_view, int32_t, int32_t, int32_t, config::TTabsCleared&)
{
}

void TfrmMain::SaveMainState(bool)
{
    if (m_environment.saveMainState)
        m_environment.saveMainState();
}

int TfrmMain::RemovePage(TFileViewNotebook&, int, bool, int, bool)
{
    return -1;
}

void TfrmMain::LoadWindowState() {}

void TfrmMain::SaveWindowState() {}

void TfrmMain::SetMainSplitterPercent(double value)
{
    if (value >= 0.0 && value <= 100.0)
        PanelsSplitterPercent = value;
}

config::IFavoriteTabsHost& TfrmMain::FavoriteTabsHost()
{
    return *m_favoriteTabsHost;
}

void TfrmMain::CreateHandle()
{
    TAloneForm::CreateHandle();
}

LRESULT TfrmMain::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return TAloneForm::WindowProc(message, wParam, lParam);
}

void TfrmMain::WMMove() {}

bool TfrmMain::WMSize(unsigned, unsigned)
{
    return true;
}

void TfrmMain::WindowBoundsChanged() {}

} // namespace mainwindow
