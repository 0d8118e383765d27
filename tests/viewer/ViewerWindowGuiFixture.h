// The viewer window's tests: a configuration folder of their own, the viewer's settings installed,
// files written into a fresh folder, and every viewer window closed and the hooks reset afterwards.
#pragma once

#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "foundation/TestFolder.h"
#include "main/commands/ViewerHook.h"
#include "platform/framework/GuiTestFixture.h"
#include "viewer/ViewerWindow.h"

#include <string>
#include <vector>

namespace viewer::testing_support
{

class ViewerWindowGuiFixture : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        m_savedConfigDir = config::ConfigDir;
        config::ConfigDir = m_config.Path();
        SetViewerSettings(&settings);
    }
    void TearDown() override
    {
        for (framework::Form* form : framework::Screen::Instance().Forms())
            if (auto* window = dynamic_cast<TViewerWindow*>(form))
                window->Close();
        Settle();
        SetViewerSettings(nullptr);
        SetViewerListerPlugins(nullptr);
        fileviews::SetQuickViewerFactory(nullptr);
        commands::SetShowViewer(nullptr);
        config::ConfigDir = m_savedConfigDir;
        GuiTestFixture::TearDown();
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        ::testing_support::WriteFileBytes(folder / name, bytes);
        return folder / name;
    }

    ::testing_support::TestFolder folder;
    config::TMainSettings settings;

private:
    ::testing_support::TestFolder m_config;
    std::string m_savedConfigDir;
};

} // namespace viewer::testing_support
