// The multi-rename window in a real window over real files: a counter mask and F9 rename them and
// write the log, a swap goes through temporary names, and a rename the file system refuses is logged
// "FAILED  " and keeps its name.
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/TestFolder.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Wide.h"
#include "tools/multirename/MultiRename.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace multirename
{
namespace
{

// The open multi-rename window; it is not modal.
TfrmMultiRename* OpenWindow()
{
    for (framework::Form* form : framework::Screen::Instance().Forms())
        if (auto* window = dynamic_cast<TfrmMultiRename*>(form);
            window && window->Handle() && ::IsWindowVisible(window->Handle()))
            return window;
    return nullptr;
}

class MultiRenameGui : public framework::testing_support::GuiTestFixture
{
protected:
    void TearDown() override
    {
        filesources::FileSystemCalls() = filesources::DefaultFileSystemCalls();
        if (TfrmMultiRename* form = OpenWindow())
            form->Close();
        Settle();
        GuiTestFixture::TearDown();
    }

    TfrmMultiRename& Open(const std::vector<std::string>& names)
    {
        auto files = std::make_unique<filesources::TFiles>(m_folder.Path());
        for (const std::string& name : names)
        {
            std::ofstream(std::filesystem::path(framework::Widen(m_folder / name))) << name;
            files->Add(filesources::TFileSystemFileSource::CreateFileFromDisk(m_folder / name));
        }
        ShowMultiRenameForm(filesources::TFileSystemFileSource::GetSharedInstance(), files);
        EXPECT_EQ(files, nullptr);
        TfrmMultiRename* form = OpenWindow();
        if (form == nullptr)
            throw std::runtime_error("the multi-rename window did not open");
        Settle();
        return *form;
    }

    // Which name's content is at `name`; empty when there is no such file.
    std::string ContentOf(const std::string& name) const
    {
        std::ifstream in(std::filesystem::path(framework::Widen(m_folder / name)), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void PressF9(TfrmMultiRename& form)
    {
        form.StringGrid->SetFocus();
        ::PostMessageW(form.StringGrid->Handle(), WM_KEYDOWN, VK_F9, 1);
        ::PostMessageW(form.StringGrid->Handle(), WM_KEYUP, VK_F9, 0xC0000001);
    }

    ::testing_support::TestFolder m_folder;
};

TEST_F(MultiRenameGui, ACounterMaskAndF9RenameTheFilesAndWriteTheLog)
{
    TfrmMultiRename& form = Open({"photo1.jpg", "photo2.jpg", "photo3.jpg"});
    form.cbName->SetText("2026_[C]");
    form.cmbxWidth->SetItemIndex(2);
    form.cbLog->SetChecked(true);
    form.fneRenameLogFileFilename->SetText(m_folder / "logs\\rename.log");
    form.RefreshPreview();
    EXPECT_EQ(form.StringGrid->Cell(1, 1), "2026_001.jpg");
    PressF9(form);
    ASSERT_TRUE(PumpUntil([&] { return ContentOf("2026_003.jpg") == "photo3.jpg"; }));
    EXPECT_EQ(ContentOf("2026_001.jpg"), "photo1.jpg");
    EXPECT_EQ(form.Files().GetItem(0)->GetName(), "2026_001.jpg");
    // The grid shows the new names as the old ones now.
    EXPECT_EQ(form.StringGrid->Cell(0, 1), "2026_001.jpg");
    const std::string log = ContentOf("logs\\rename.log");
    EXPECT_NE(log.find("OK      photo1.jpg -> 2026_001.jpg\r\n"), std::string::npos) << log;
}

TEST_F(MultiRenameGui, ASwapOfRealFilesGoesThroughTemporaryNames)
{
    TfrmMultiRename& form = Open({"a.txt", "b.txt"});
    ASSERT_TRUE(form.SetLoadedNames({"b.txt", "a.txt"}));
    form.cbLog->SetChecked(true);
    form.fneRenameLogFileFilename->SetText(m_folder / "swap.log");
    form.cm_Rename();
    EXPECT_EQ(ContentOf("b.txt"), "a.txt");
    EXPECT_EQ(ContentOf("a.txt"), "b.txt");
    EXPECT_EQ(form.LastLogLines().size(), 4u);
    size_t count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(framework::Widen(m_folder.Path()))))
        count += entry.path().extension() != ".log" ? 1 : 0;
    EXPECT_EQ(count, 2u);
}

bool FailingRename(std::string_view oldName, std::string_view newName)
{
    if (oldName.ends_with("two.txt"))
    {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return filesources::DefaultFileSystemCalls().RenameFile(oldName, newName);
}

TEST_F(MultiRenameGui, ARenameTheFileSystemRefusesIsLoggedAndKeepsItsName)
{
    TfrmMultiRename& form = Open({"one.txt", "two.txt"});
    filesources::FileSystemCalls().RenameFile = &FailingRename;
    form.cbName->SetText("[N]_new");
    form.cbLog->SetChecked(true);
    form.fneRenameLogFileFilename->SetText(m_folder / "fail.log");
    form.cm_Rename();
    EXPECT_EQ(ContentOf("one_new.txt"), "one.txt");
    EXPECT_EQ(ContentOf("two.txt"), "two.txt");
    ASSERT_EQ(form.LastLogLines().size(), 2u);
    EXPECT_EQ(form.LastLogLines()[1], "FAILED  two.txt -> two_new.txt");
    EXPECT_EQ(form.Files().GetItem(1)->GetName(), "two.txt");
}

} // namespace
} // namespace multirename
