#include "FileViewsTestSupport.h"
#include "MainCtrlTestView.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/FilePrimitives.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using namespace fileviewstest;

// Records what the rename timer asks for instead of opening the editor.
class TRecordingView : public TMainCtrlTestView
{
public:
    using TMainCtrlTestView::TMainCtrlTestView;
    void cm_RenameOnly(const TCommandParams&) override { ++renameCalls; }
    int renameCalls = 0;
};

struct TMenuCall
{
    TFileView* view = nullptr;
    bool background = false;
    bool actionMenuOnly = false;
};

class FileViewWithMainCtrlGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        m_settings.listFilesInThread = false;
        SetFileViewSettings(&m_settings);
        filesources::TFileSourceUtilServices& services = filesources::FileSourceUtilServices();
        m_savedServices = services;
        services.canReadDirectory = [](const std::string& path) { return foundation::DirectoryExists(path); };
        services.sharedFileSystemSource = [] { return filesources::TFileSystemFileSource::GetSharedInstance(); };
        m_savedViewServices = FileViewServices();
        TFileViewServices viewServices = m_savedViewServices;
        viewServices.doContextMenu = [this](TFileView& view, framework::Point, bool background, bool actionMenuOnly) {
            m_menus.push_back({&view, background, actionMenuOnly});
        };
        viewServices.dropFiles = [this](std::unique_ptr<TDropParams> params) { m_drops.push_back(std::move(params)); };
        SetFileViewServices(viewServices);
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        m_root = std::string(temp) + "ravlen-mainctrl-" + std::to_string(::GetCurrentProcessId()) + "\\";
        std::filesystem::remove_all(m_root);
        for (const char* folder : {"one\\dir", "one\\sub", "two"})
            std::filesystem::create_directories(m_root + folder);
        for (const char* name : {"one\\a.txt", "one\\b.txt", "one\\c.txt", "one\\d.txt", "two\\x.txt"})
            std::ofstream(m_root + name) << name;
        m_form.SetBounds(0, 0, 800, 400);
        m_form.Show();
    }
    void TearDown() override
    {
        ::ReleaseCapture();
        m_form.Hide();
        SetFileViewServices(m_savedViewServices);
        filesources::FileSourceUtilServices() = m_savedServices;
        SetFileViewSettings(nullptr);
        GuiTestFixture::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    template <class View = TMainCtrlTestView> View& NewView(const std::string& folder, framework::Align align)
    {
        View& view = TFileView::CreateNew<View>(m_form, filesources::TFileSystemFileSource::GetSharedInstance(),
                                                m_root + folder + "\\", {vfNoWatch});
        view.SetAlign(align);
        view.SetWidth(390);
        view.SetSorting(Sorting({fsfName}, sdAscending));
        view.UpdateView();
        EXPECT_TRUE(PumpUntil([&] { return view.listsLoaded > 0 && !view.IsLoadingFileList(); }));
        m_form.RunLayout();
        Pump();
        return view;
    }
    static void Pump(int milliseconds = 50)
    {
        const DWORD end = ::GetTickCount() + milliseconds;
        PumpUntil([&] { return ::GetTickCount() >= end; });
    }
    static void Click(TMainCtrlTestView& view, const std::string& name)
    {
        SendLeftClick(view.ScreenPointOf(view.IndexOf(name)));
        Pump();
    }

    config::TMainSettings m_settings;
    filesources::TFileSourceUtilServices m_savedServices;
    TFileViewServices m_savedViewServices;
    std::vector<TMenuCall> m_menus;
    std::vector<std::unique_ptr<TDropParams>> m_drops;
    framework::Form m_form;
    std::string m_root;
};

TEST_F(FileViewWithMainCtrlGui, PlainClickClearsTheSelectionExceptOnASelectedFile)
{
    TMainCtrlTestView& view = NewView("one", framework::Align::Left);
    // "..", dir, sub, a..d.
    ASSERT_EQ(view.Files().Count(), 7);
    view.MarkFile(view.Files()[view.IndexOf("b.txt")], true);
    view.MarkFile(view.Files()[view.IndexOf("c.txt")], true);
    Click(view, "c.txt");
    EXPECT_EQ(view.Selection(), "----++-");
    EXPECT_EQ(view.ActiveName(), "c.txt");
    Click(view, "d.txt");
    EXPECT_EQ(view.Selection(), "-------");
    EXPECT_EQ(view.ActiveName(), "d.txt");
}

} // namespace
