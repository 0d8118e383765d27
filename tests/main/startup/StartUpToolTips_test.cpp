// The file tool tips of the running program: the hook start-up fills gives the shell's info tip, which
// the tool tips add after the program's own lines.
#include "config/ConfigKeys.h"
#include "config/FileAssociations.h"
#include "filesources/FileFunctions.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/shell/FakeShell.h"
#include "filesources/shell/ShellUtil.h"
#include "fileviews/FileViewToolTips.h"
#include "foundation/TestFolder.h"
#include "main/StartUpServices.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace startup
{
namespace
{

shelltest::TFakeFolder* g_desktop = nullptr;

HRESULT FakeDesktop(IShellFolder** folder)
{
    g_desktop->AddRef();
    *folder = g_desktop;
    return S_OK;
}

class StartUpToolTipsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_com = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        filesources::FillFileFunctionList();
        InstallProgramServices(m_settings, m_exts);
        auto item = std::make_unique<fileviews::THintItem>();
        item->Name = "Texts";
        item->Mask = "*.txt";
        item->Hint = "Name: [RV().GETFILENAME{}]";
        m_templates.AddHintItem(std::move(item));
    }
    void TearDown() override
    {
        filesources::shell::SetDesktopFolderFunction(nullptr);
        fileviews::SetShellInfoTipFunction(nullptr);
        if (m_com)
            ::CoUninitialize();
    }

    std::string Tip(const std::string& path, int32_t mode)
    {
        const auto source = filesources::TFileSystemFileSource::GetSharedInstance();
        const std::unique_ptr<filesources::TFile> file = filesources::TFileSystemFileSource::CreateFileFromDisk(path);
        return fileviews::GetFileInfoToolTip(*source.Get(), *file, mode, m_templates, nullptr);
    }

    config::TMainSettings m_settings;
    config::TExts m_exts;
    fileviews::TFileInfoToolTip m_templates;

private:
    bool m_com = false;
};

TEST_F(StartUpToolTipsTest, TheShellsInfoTipFollowsTheProgramsLines)
{
    ASSERT_TRUE(fileviews::ShellInfoTipFunction());
    testing_support::TestFolder temp;
    testing_support::WriteFileBytes(temp / "note.txt", "hello");

    const std::string real = Tip(temp / "note.txt", 0);
    if (testing_support::IsWine())
        EXPECT_EQ(real, "Name: note.txt") << "Wine's info tip is empty: the program's lines only";
    else
        EXPECT_EQ(real.rfind("Name: note.txt", 0), 0u) << real;

    shelltest::TFakeFolder desktop;
    shelltest::TFakeQueryInfo info;
    info.text = L"Type: Text Document";
    desktop.queryInfo = &info;
    g_desktop = &desktop;
    filesources::shell::SetDesktopFolderFunction(&FakeDesktop);
    EXPECT_EQ(Tip(temp / "note.txt", 0), "Name: note.txt\r\nType: Text Document");
    EXPECT_EQ(Tip(temp / "note.txt", 4), "Type: Text Document");
    EXPECT_EQ(desktop.parsed.at(0), testing_support::Wide(temp.Path()));
    EXPECT_EQ(desktop.parsed.at(1), L"note.txt");
    filesources::shell::SetDesktopFolderFunction(nullptr);
    g_desktop = nullptr;
}

} // namespace
} // namespace startup
