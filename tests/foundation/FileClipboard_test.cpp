/*
 * Runs the cut, copy, paste and clear functions against the real Windows clipboard. Raw and
 * PlaceForeign play the part of another program: they open the clipboard themselves, so the code
 * under test must have closed it before they run. A paste either yields names and an operation, or
 * hands the target folder to the shell through a hook, which the fixture records in m_shellPastes.
 */
#include "foundation/DragDropBlocks.h"
#include "foundation/FileClipboard.h"
#include "foundation/TestFolder.h"
#include "platform/framework/Dialogs.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace foundation
{
namespace
{

using testing_support::TestFolder;
using testing_support::WriteFileBytes;

// Each test owns the clipboard; the shell paste is recorded, not run.
class FileClipboardGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last hook captures this fixture, so TearDown has to replace the hooks before the
        // object is destroyed.
        SetFileClipboardHooks({nullptr, [] { return std::string("C:\\panel\\"); },
                               [this](const std::string& folder) { m_shellPastes.push_back(folder); }});
        ClearClipboard();
    }
    void TearDown() override
    {
        ClearClipboard();
        SetFileClipboardHooks({});
    }
    // The raw bytes under `format`, read back as another program would.
    static std::vector<uint8_t> Raw(UINT format)
    {
        // Stays empty both when the clipboard can't be opened and when the format is absent.
        std::vector<uint8_t> bytes;
        if (!::OpenClipboard(nullptr))
            return bytes;
        if (HANDLE data = ::GetClipboardData(format))
        {
            const auto* source = static_cast<const uint8_t*>(::GlobalLock(data));
            // GlobalSize may report more than was asked for at allocation, so the callers compare
            // leading bytes or parse the block instead of testing for an exact size.
            bytes.assign(source, source + ::GlobalSize(data));
            ::GlobalUnlock(data);
        }
        ::CloseClipboard();
        return bytes;
    }
    // Places blocks as another program would.
    static void PlaceForeign(const std::vector<std::pair<UINT, std::vector<uint8_t>>>& blocks)
    {
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        for (const auto& [format, bytes] : blocks)
        {
            // SetClipboardData wants movable memory and takes ownership of it on success, which is
            // why nothing here frees the block.
            HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
            std::memcpy(::GlobalLock(memory), bytes.data(), bytes.size());
            ::GlobalUnlock(memory);
            ::SetClipboardData(format, memory);
        }
        ::CloseClipboard();
    }
    std::vector<std::string> m_shellPastes;
};

// Registering a name that is already known returns the same number, so these match the formats
// that other code registers under the same names.
const UINT kDropEffectFormat = ::RegisterClipboardFormatA("Preferred DropEffect");
const UINT kIdListFormat = ::RegisterClipboardFormatA("Shell IDList Array");

TEST_F(FileClipboardGui, CutFilesPasteAsCutWithTheirNames)
{
    TestFolder folder;
    WriteFileBytes(folder / "one.txt", "1");
    WriteFileBytes(folder / "two.txt", "2");
    const std::vector<std::string> names{folder / "one.txt", folder / "two.txt"};
    ASSERT_TRUE(CutFilesToClipboard(names));

    // The effect is a little-endian DWORD, so its low byte comes first. The size is tested before
    // indexing because Raw may return nothing.
    EXPECT_EQ(Raw(kDropEffectFormat).size() >= 4 ? Raw(kDropEffectFormat)[0] : 0, kDropEffectMove);
    EXPECT_EQ(TFileDropTarget::FileNamesFromHDrop(Raw(CF_HDROP)), names);
    const std::vector<uint8_t> idList = Raw(kIdListFormat);
    ASSERT_GE(idList.size(), 4u);
    // The shell's item list opens with a 32-bit count of its items, whose low byte is read here.
    EXPECT_EQ(idList[0], 2) << "two items in the shell's item list";

    // Starts with the opposite of the expected answer, so the check on Cut holds only if the paste
    // writes the operation.
    TClipboardOperation operation = TClipboardOperation::Copy;
    std::vector<std::string> pasted;
    ASSERT_TRUE(PasteFilesFromClipboard(operation, pasted));
    EXPECT_EQ(operation, TClipboardOperation::Cut);
    EXPECT_EQ(pasted, names);
    EXPECT_TRUE(m_shellPastes.empty());

    ASSERT_TRUE(CopyFilesToClipboard(names));
    ASSERT_TRUE(PasteFilesFromClipboard(operation, pasted));
    EXPECT_EQ(operation, TClipboardOperation::Copy);
}

TEST_F(FileClipboardGui, ForeignBlocksPasteByTheirContent)
{
    TestFolder folder;
    WriteFileBytes(folder / "a.txt", "a");
    TDragDropInfo info(kDropEffectCopy);
    info.Add(folder / "a.txt");
    // Copy or link, as the shell writes it: a copy.
    PlaceForeign({{kDropEffectFormat, {5, 0, 0, 0}}, {CF_HDROP, info.MakeHDropBlock()}});
    TClipboardOperation operation = TClipboardOperation::Cut;
    std::vector<std::string> pasted;
    ASSERT_TRUE(PasteFilesFromClipboard(operation, pasted));
    EXPECT_EQ(operation, TClipboardOperation::Copy);
    EXPECT_EQ(pasted, info.Files());
    EXPECT_TRUE(m_shellPastes.empty());

    // Virtual items of another program: the first name is no file here.
    TDragDropInfo missing(kDropEffectCopy);
    missing.Add(folder / "not-there.txt");
    missing.Add(folder / "a.txt");
    PlaceForeign({{CF_HDROP, missing.MakeHDropBlock()}});
    EXPECT_FALSE(PasteFilesFromClipboard(operation, pasted));
    // The list still held a.txt from the paste before, so a refused paste has to empty it. The
    // existing second name does not rescue the block.
    EXPECT_TRUE(pasted.empty());
    EXPECT_EQ(m_shellPastes, std::vector<std::string>{"C:\\panel\\"});

    ASSERT_TRUE(framework::SetClipboardText("just text"));
    EXPECT_FALSE(PasteFilesFromClipboard(operation, pasted));
    EXPECT_EQ(m_shellPastes.size(), 2u) << "text only goes to the shell too";
}

TEST_F(FileClipboardGui, EmptyListLeavesTheClipboardAndClearEmptiesIt)
{
    ASSERT_TRUE(PutTextOnClipboard("kept"));
    // An empty list must be turned down before the clipboard is emptied, or the text placed above
    // would be lost.
    EXPECT_FALSE(CutFilesToClipboard({}));
    EXPECT_EQ(framework::ClipboardText(), "kept");
    ClearClipboard();
    EXPECT_FALSE(framework::ClipboardHasText());
    ASSERT_TRUE(::OpenClipboard(nullptr));
    // Having no text would not rule out other formats, so the formats are counted as well.
    EXPECT_EQ(::CountClipboardFormats(), 0);
    ::CloseClipboard();
}

} // namespace
} // namespace foundation
