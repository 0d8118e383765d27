// The strip's cell mapping and its keys at the ends of the rows, and the thumbnail thread handing its
// pictures to the main thread while that thread paints from the list.
#include "platform/rtl/MainThread.h"
#include "viewer/ViewerPreviewLogic.h"
#include "viewer/ViewerPreviewThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace viewer
{
namespace
{

TEST(ViewerPreviewLogic, ColumnsRowsAndCells)
{
    // 132 wide cells and their gap of 6: 400 pixels hold two, 100 keep what there was.
    EXPECT_EQ(PreviewColumns(400, 132, 1), 2);
    EXPECT_EQ(PreviewColumns(138, 132, 3), 1);
    EXPECT_EQ(PreviewColumns(100, 132, 3), 3);
    EXPECT_EQ(PreviewRows(7, 3), 3);
    EXPECT_EQ(PreviewRows(6, 3), 2);
    EXPECT_EQ(PreviewRows(0, 3), 0);

    // 7 files in 3 columns: the third row holds one.
    EXPECT_EQ(PreviewCellToIndex({0, 0}, 3, 3, 7), 0);
    EXPECT_EQ(PreviewCellToIndex({2, 1}, 3, 3, 7), 5);
    EXPECT_EQ(PreviewCellToIndex({0, 2}, 3, 3, 7), 6);
    EXPECT_EQ(PreviewCellToIndex({1, 2}, 3, 3, 7), -1) << "past the last file";
    EXPECT_EQ(PreviewCellToIndex({3, 0}, 3, 3, 7), -1) << "outside the grid";
    EXPECT_EQ(PreviewCellToIndex({0, -1}, 3, 3, 7), -1);
    EXPECT_EQ(PreviewIndexToCell(5, 3, 7), (TPreviewCell{2, 1}));
    EXPECT_EQ(PreviewIndexToCell(7, 3, 7), TPreviewCell{});
    EXPECT_EQ(PreviewIndexToCell(-1, 3, 7), TPreviewCell{});
    for (int index = 0; index < 7; ++index)
        EXPECT_EQ(PreviewCellToIndex(PreviewIndexToCell(index, 3, 7), 3, 3, 7), index);
}

TEST(ViewerPreviewLogic, KeysAtTheEdgesOfTheRows)
{
    struct Case
    {
        const char* what;
        TPreviewKey key;
        TPreviewCell at;
        int count;
        std::optional<TPreviewCell> target;
    };
    // Three columns; 7 files make rows of 3, 3 and 1, 6 files two full rows.
    const Case cases[] = {
        {"End: the last file", TPreviewKey::End, {0, 0}, 7, TPreviewCell{0, 2}},
        {"Home: the first cell", TPreviewKey::Home, {1, 2}, 8, TPreviewCell{0, 0}},
        {"Left in the first column goes up a row", TPreviewKey::Left, {0, 1}, 7, TPreviewCell{2, 0}},
        {"Left in the first row is the grid's", TPreviewKey::Left, {0, 0}, 7, std::nullopt},
        {"Left inside a row is the grid's", TPreviewKey::Left, {1, 1}, 7, std::nullopt},
        {"Right on the last of a full row: the next row", TPreviewKey::Right, {2, 0}, 7, TPreviewCell{0, 1}},
        {"Right on the last file of a full row stays", TPreviewKey::Right, {2, 1}, 6, TPreviewCell{2, 1}},
        {"Right on the last file of a short row stays", TPreviewKey::Right, {0, 2}, 7, TPreviewCell{0, 2}},
        {"Right inside a row is the grid's", TPreviewKey::Right, {0, 0}, 7, std::nullopt},
        {"Down onto no file: the last file", TPreviewKey::Down, {2, 1}, 7, TPreviewCell{0, 2}},
        {"Down below the last row: the last file", TPreviewKey::Down, {0, 2}, 7, TPreviewCell{0, 2}},
        {"Down onto a file is the grid's", TPreviewKey::Down, {0, 1}, 7, std::nullopt},
        {"other keys are the grid's", TPreviewKey::Other, {0, 0}, 7, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewKeyTarget(c.key, c.at, 3, PreviewRows(c.count, 3), c.count), c.target) << c.what;
}

struct FakePicture : TPreviewPicture
{
    explicit FakePicture(std::string name)
        : name(std::move(name))
    {
    }
    std::string name;
};

// Only the main thread writes the list; under the thread sanitizer a store from the worker while the
// loop below reads the list would be reported.
TEST(ViewerPreviewThread, PicturesReachTheListOnTheMainThreadInOrder)
{
    rtl::SetMainThread();
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back("picture" + std::to_string(i) + ".png");
    std::vector<std::unique_ptr<TPreviewPicture>> list(names.size());
    std::vector<size_t> order;
    int repaints = 0;
    std::atomic<int> made{0};
    const auto thread = std::make_unique<TThumbThread>(
        names,
        [&made](const std::string& name)
        {
            ++made;
            return std::make_unique<FakePicture>(name);
        },
        [&](const TThumbThread&, size_t index, const std::string& name, std::unique_ptr<TPreviewPicture> picture)
        {
            EXPECT_TRUE(rtl::IsMainThread());
            EXPECT_EQ(name, names[index]);
            order.push_back(index);
            list[index] = std::move(picture);
        },
        [&](const TThumbThread&) { ++repaints; });
    thread->Start();
    size_t painted = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (order.size() < names.size() || !thread->Finished())
    {
        rtl::CheckSynchronize(std::chrono::milliseconds(5));
        // What a paint of the grid reads.
        for (const auto& entry : list)
            painted += entry != nullptr ? 1 : 0;
        ASSERT_LT(std::chrono::steady_clock::now(), until);
    }
    rtl::CheckSynchronize();
    EXPECT_GT(painted, 0u);
    ASSERT_EQ(order.size(), names.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_EQ(repaints, 14 + 1) << "after files 0, 3, ..., 39 and at the end";
    EXPECT_EQ(static_cast<const FakePicture&>(*list[39]).name, names[39]);
    EXPECT_EQ(thread->Delivered(), names.size());
}

TEST(ViewerPreviewThread, StoppingDropsWhatIsNotDeliveredYet)
{
    rtl::SetMainThread();
    std::atomic<bool> release{false};
    int delivered = 0;
    auto thread = std::make_unique<TThumbThread>(
        std::vector<std::string>(50, "a.png"),
        [&release](const std::string& name) -> std::unique_ptr<TPreviewPicture>
        {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return std::make_unique<FakePicture>(name);
        },
        [&](const TThumbThread&, size_t, const std::string&, std::unique_ptr<TPreviewPicture>) { ++delivered; },
        [](const TThumbThread&) {});
    thread->Start();
    thread->Terminate();
    release = true;
    // Freed without a message loop having run: the pending calls and their pictures go with it.
    thread.reset();
    rtl::CheckSynchronize();
    EXPECT_LE(delivered, 1);
}

} // namespace
} // namespace viewer
