/*
 * Checks how a list of dropped full names becomes one file list: the list takes its path from the
 * first name, yet a file from another folder keeps its own. The tests write real files under a
 * temporary folder, because size and existence come from the disk.
 */
#include "fileviews/FileViewDrop.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using namespace fileviews;

class FileViewDrop : public testing::Test
{
protected:
    void SetUp() override
    {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "ravlen-drop-" + std::to_string(::GetCurrentProcessId()) + "\\";
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder + "first");
        std::filesystem::create_directories(m_folder + "second");
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    void Write(const std::string& relative, const std::string& content)
    {
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before a test reads its size.
        std::ofstream(m_folder + relative, std::ios::binary) << content;
    }
    std::string m_folder;
};

TEST_F(FileViewDrop, NamesFromTwoFoldersStayTheFilesTheyName)
{
    // The first folder holds a file named like the one dropped from the second.
    Write("first\\a.txt", "1");
    Write("first\\same.txt", "22");
    Write("second\\same.txt", "4444");
    const auto files = CreateDroppedFiles({m_folder + "first\\a.txt", m_folder + "second\\same.txt"});
    ASSERT_EQ(files->GetCount(), 2);
    EXPECT_EQ(files->GetPath(), m_folder + "first\\");
    EXPECT_EQ((*files)[0]->GetFullPath(), m_folder + "first\\a.txt");
    EXPECT_EQ((*files)[1]->GetFullPath(), m_folder + "second\\same.txt");
    // Size 4 belongs to second\same.txt; looking the name up under the list's own path would give
    // 2.
    EXPECT_EQ((*files)[1]->GetSize(), 4);
}

TEST_F(FileViewDrop, AVanishedNameRaises)
{
    Write("first\\a.txt", "1");
    // One missing name fails the whole call, although the first file exists.
    EXPECT_THROW(CreateDroppedFiles({m_folder + "first\\a.txt", m_folder + "second\\gone.txt"}),
                 filesources::EFileNotFound);
    EXPECT_EQ(CreateDroppedFiles({})->GetCount(), 0);
}

} // namespace
