#include "controls/FileOpsViewer.h"
#include "controls/OperationsFixture.h"
#include "platform/framework/Application.h"
#include "platform/framework/DragManager.h"
#include "platform/framework/Handles.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace controls
{
namespace
{

using namespace filesources;
using namespace framework;
using operations_testing::TSteeredCopy;

class OperationsViewerGui : public operations_testing::OperationsFixture
{
protected:
    void TearDown() override
    {
        if (TfrmViewOperations* viewer = TfrmViewOperations::Instance())
        {
            viewer->Close();
            PumpUntil([] { return TfrmViewOperations::Instance() == nullptr; });
        }
        OperationsFixture::TearDown();
    }

    static TfrmViewOperations& Viewer()
    {
        ShowOperationsViewer();
        TfrmViewOperations* viewer = TfrmViewOperations::Instance();
        EXPECT_NE(viewer, nullptr);
        viewer->tvOperations->SetFocus();
        return *viewer;
    }
    static TreeNode* NodeOf(TfrmViewOperations& viewer, TOperationHandle handle)
    {
        for (TreeNode* node = viewer.tvOperations->Items().First(); node; node = node->Next())
            if (auto* item = dynamic_cast<TViewOperationItem*>(viewer.ItemOf(node));
                item && item->OperationHandle() == handle)
                return node;
        return nullptr;
    }
    static TreeNode* QueueNode(TfrmViewOperations& viewer, int32_t queue)
    {
        for (TreeNode* node = viewer.tvOperations->Items().First(); node; node = node->Next())
            if (auto* item = dynamic_cast<TViewQueueItem*>(viewer.ItemOf(node));
                item && item->QueueIdentifier() == queue)
                return node;
        return nullptr;
    }
    static std::string TextOf(TfrmViewOperations& viewer, TreeNode* node)
    {
        TViewBaseItem* item = viewer.ItemOf(node);
        return item ? item->Text() : "<no item>";
    }
    // The height of one line of the tree's font, as the layout measures it.
    static int LineHeight(TreeView& tree)
    {
        WindowDc screen(nullptr);
        Canvas canvas(screen.Get(), tree.Dpi());
        canvas.SetFont(tree.GetFont());
        return canvas.MeasureText("Xg", TextWordBreak | TextNoPrefix, 1000).height;
    }
    // A row's own drawing, into a bitmap of its own, and the colour of one of its pixels.
    static COLORREF DrawnPixel(TfrmViewOperations& viewer, TreeNode& node, Point point)
    {
        const Rect row = viewer.tvOperations->NodeRect(node);
        Bitmap bitmap(row.Width(), row.Height());
        {
            Canvas canvas(bitmap.Dc(), viewer.tvOperations->Dpi());
            viewer.ItemOf(&node)->Draw(canvas, Rect::FromBounds(0, 0, row.Width(), row.Height()));
        }
        return ::GetPixel(bitmap.Dc(), point.x, point.y);
    }
    // Where the state icon of a row lies, relative to the row.
    static Point IconCentre(TfrmViewOperations& viewer, TreeNode& node)
    {
        const Rect row = viewer.tvOperations->NodeRect(node);
        return {row.Width() - 5 - 9, row.Height() / 2};
    }
    static void PostKey(Control& control, WORD key)
    {
        ::PostMessageW(control.Handle(), WM_KEYDOWN, key, 1);
        ::PostMessageW(control.Handle(), WM_KEYUP, key, 0xC0000001);
    }
    static void PostClick(Control& control, Point point)
    {
        const LPARAM at = MAKELPARAM(point.x, point.y);
        ::PostMessageW(control.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageW(control.Handle(), WM_LBUTTONUP, 0, at);
    }
    // The open pop-up menu's window, or null.
    static HWND OpenMenuWindow()
    {
        HWND menu = ::FindWindowW(L"#32768", nullptr);
        return menu && ::IsWindowVisible(menu) ? menu : nullptr;
    }
    // Runs `whileOpen` from inside the menu's loop once the menu shows, then the keys into the menu.
    static void ScriptMenu(std::function<void()> whileOpen, std::vector<WORD> keys)
    {
        auto deadline = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now() +
                                                                                std::chrono::seconds(10));
        auto step = std::make_shared<std::function<void()>>();
        *step = [step, deadline, whileOpen = std::move(whileOpen), keys = std::move(keys)]
        {
            HWND menu = OpenMenuWindow();
            if (!menu)
            {
                if (std::chrono::steady_clock::now() < *deadline)
                {
                    ::Sleep(5);
                    Application::Instance().QueueAsyncCall(*step);
                }
                else
                    ADD_FAILURE() << "the menu never opened";
                return;
            }
            if (whileOpen)
                whileOpen();
            for (WORD key : keys)
            {
                ::PostMessageW(menu, WM_KEYDOWN, key, 1);
                ::PostMessageW(menu, WM_KEYUP, key, 0xC0000001);
            }
        };
        Application::Instance().QueueAsyncCall(*step);
    }
};

TEST_F(OperationsViewerGui, TreeListsFreeOperationsFirstThenEachQueueWithTextsAndHeights)
{
    TSteeredCopy* first = nullptr;
    const TOperationHandle a = Add(FreeOperationsQueueId, &first);
    const TOperationHandle b = Add(FreeOperationsQueueId);
    const TOperationHandle c = Add(1);
    const TOperationHandle d = Add(1);
    ASSERT_TRUE(WaitForState(a, fsosRunning));
    first->SetProgress(0.45);
    first->Pause();
    ASSERT_TRUE(WaitForState(a, fsosPaused));
    Operation(c).SetProgress(0.3);
    Manager().GetQueueByIdentifier(1)->Pause();

    TfrmViewOperations& viewer = Viewer();
    viewer.OnUpdateTimer();
    TreeModel& model = viewer.tvOperations->Items();
    ASSERT_EQ(model.RootCount(), 3);
    EXPECT_EQ(&model.Root(0), NodeOf(viewer, a));
    EXPECT_EQ(&model.Root(1), NodeOf(viewer, b));
    EXPECT_EQ(&model.Root(2), QueueNode(viewer, 1));
    ASSERT_EQ(model.Root(2).Count(), 2);
    EXPECT_EQ(&model.Root(2).Item(0), NodeOf(viewer, c));
    EXPECT_EQ(&model.Root(2).Item(1), NodeOf(viewer, d));
    EXPECT_TRUE(model.Root(2).Expanded());

    EXPECT_EQ(TextOf(viewer, NodeOf(viewer, a)), std::to_string(a) + ": Copying - 45% [Paused]");
    EXPECT_EQ(TextOf(viewer, NodeOf(viewer, b)), std::to_string(b) + ": Copying");
    EXPECT_EQ(TextOf(viewer, QueueNode(viewer, 1)), "Queue #1 [Paused]");
    EXPECT_EQ(TextOf(viewer, NodeOf(viewer, c)).rfind(std::to_string(c) + ": Copying - 30%", 0), 0u)
        << TextOf(viewer, NodeOf(viewer, c));

    // Bar at least 16, icon at least 19, plus 4: free-queue rows have the icon, queued ones only a bar.
    const int line = LineHeight(*viewer.tvOperations);
    EXPECT_EQ(NodeOf(viewer, a)->Height(), std::max(line, 19) + 4);
    EXPECT_EQ(NodeOf(viewer, b)->Height(), std::max(line, 19) + 4);
    EXPECT_EQ(QueueNode(viewer, 1)->Height(), std::max(line, 19) + 4);
    EXPECT_EQ(NodeOf(viewer, c)->Height(), std::max(line, 16) + 4);
    EXPECT_EQ(NodeOf(viewer, d)->Height(), line + 4);

    // An item whose operation is gone keeps a thin, empty node until the tree is rebuilt.
    TreeView& tree = viewer.tvOperations->Add<TreeView>();
    TreeNode& node = tree.Items().Add(nullptr, {});
    TViewOperationItem gone(tree, node, InvalidOperationHandle);
    WindowDc screen(nullptr);
    Canvas canvas(screen.Get(), 96);
    gone.UpdateView(canvas);
    EXPECT_EQ(gone.Text(), "");
    EXPECT_EQ(node.Height(), 10);
}

TEST_F(OperationsViewerGui, ButtonsFollowTheSelection)
{
    TfrmViewOperations& viewer = Viewer();
    EXPECT_EQ(viewer.tvOperations->Items().RootCount(), 0);
    EXPECT_FALSE(viewer.btnStop->Enabled());
    EXPECT_FALSE(viewer.btnStartPause->Enabled());

    const TOperationHandle a = Add(FreeOperationsQueueId);
    const TOperationHandle c = Add(2);
    ASSERT_TRUE(WaitForState(a, fsosRunning));
    ASSERT_TRUE(WaitForState(c, fsosRunning));
    EXPECT_FALSE(viewer.btnStop->Enabled()) << "a rebuild leaves nothing selected";

    struct Case
    {
        const char* what;
        std::function<TreeNode*()> node;
        bool stop, startPause;
        std::string caption;
    };
    const Case cases[] = {
        {"running free operation", [&] { return NodeOf(viewer, a); }, true, true, "Pau&se"},
        {"queued operation", [&] { return NodeOf(viewer, c); }, true, false, "Pau&se"},
        {"running queue", [&] { return QueueNode(viewer, 2); }, true, true, "Pau&se"},
    };
    for (const Case& test : cases)
    {
        viewer.tvOperations->SetSelected(test.node());
        EXPECT_EQ(viewer.btnStop->Enabled(), test.stop) << test.what;
        EXPECT_EQ(viewer.btnStartPause->Enabled(), test.startPause) << test.what;
        EXPECT_EQ(viewer.btnStartPause->Caption(), test.caption) << test.what;
    }

    // The button pauses the selected queue; the next tick shows what a click would do now.
    viewer.btnStartPauseClick();
    EXPECT_TRUE(Manager().GetQueueByIdentifier(2)->Paused());
    viewer.OnUpdateTimer();
    EXPECT_EQ(viewer.btnStartPause->Caption(), "&Start");
    viewer.tvOperations->SetSelected(NodeOf(viewer, a));
    viewer.btnStartPauseClick();
    ASSERT_TRUE(WaitForState(a, fsosPaused));
    viewer.OnUpdateTimer();
    EXPECT_EQ(viewer.btnStartPause->Caption(), "&Start");
}

TEST_F(OperationsViewerGui, KeysAndIconClicksPauseAndStop)
{
    const TOperationHandle a = Add(FreeOperationsQueueId);
    const TOperationHandle b = Add(FreeOperationsQueueId);
    const TOperationHandle c = Add(1);
    ASSERT_TRUE(WaitForState(a, fsosRunning));
    ASSERT_TRUE(WaitForState(b, fsosRunning));
    ASSERT_TRUE(WaitForState(c, fsosRunning));
    TfrmViewOperations& viewer = Viewer();
    ASSERT_TRUE(PumpUntil([&] { return viewer.tvOperations->Focused(); }));

    // Space on a queue pauses it: blue bars and the paused suffix.
    TreeNode* queue = QueueNode(viewer, 1);
    EXPECT_EQ(DrawnPixel(viewer, *queue, IconCentre(viewer, *queue)), RGB(0, 200, 0));
    viewer.tvOperations->SetSelected(queue);
    PostKey(*viewer.tvOperations, VK_SPACE);
    ASSERT_TRUE(PumpUntil([] { return Manager().GetQueueByIdentifier(1)->Paused(); }));
    viewer.OnUpdateTimer();
    queue = QueueNode(viewer, 1);
    EXPECT_EQ(TextOf(viewer, queue), "Queue #1 [Paused]");
    const Point icon = IconCentre(viewer, *queue);
    EXPECT_EQ(DrawnPixel(viewer, *queue, {icon.x - 9 + 5, icon.y}), RGB(0, 0, 200)) << "the left bar";
    EXPECT_EQ(DrawnPixel(viewer, *queue, {icon.x - 9 + 12, icon.y}), RGB(0, 0, 200)) << "the right bar";

    // A left click inside the icon of a free-queue operation pauses and resumes it.
    TreeNode* node = NodeOf(viewer, b);
    const Rect row = viewer.tvOperations->NodeRect(*node);
    const Point inIcon = IconCentre(viewer, *node);
    PostClick(*viewer.tvOperations, {row.left + inIcon.x, row.top + inIcon.y});
    ASSERT_TRUE(WaitForState(b, fsosPaused));
    viewer.OnUpdateTimer();
    node = NodeOf(viewer, b);
    PostClick(*viewer.tvOperations, {row.left + inIcon.x, viewer.tvOperations->NodeRect(*node).top + inIcon.y});
    ASSERT_TRUE(WaitForState(b, fsosRunning));

    // Delete stops the selected operation, which then leaves the manager.
    viewer.tvOperations->SetSelected(NodeOf(viewer, a));
    PostKey(*viewer.tvOperations, VK_DELETE);
    EXPECT_TRUE(PumpUntil([&] { return Manager().GetItemByHandle(a) == nullptr; }));
    EXPECT_EQ(NodeOf(viewer, a), nullptr);
}

TEST_F(OperationsViewerGui, OperationMenuTicksItsQueueAndOffersTheWindowOnlyOutOfQueues)
{
    const TOperationHandle c = Add(3);
    const TOperationHandle free = Add(FreeOperationsQueueId);
    TfrmViewOperations& viewer = Viewer();
    for (const auto& [handle, queue] : {std::pair{c, 3}, std::pair{free, 0}})
    {
        auto* item = static_cast<TViewOperationItem*>(viewer.ItemOf(NodeOf(viewer, handle)));
        ASSERT_NE(item, nullptr);
        bool checkedWhileOpen = false;
        bool detachedEnabledWhileOpen = true;
        ScriptMenu(
            [&, queue = queue]
            {
                checkedWhileOpen = viewer.mnuQueueNumbers[queue]->Checked();
                detachedEnabledWhileOpen = viewer.mnuOperationShowDetached->Enabled();
            },
            {VK_ESCAPE, VK_ESCAPE});
        viewer.OnOperationItemContextMenu(*item, {10, 10});
        EXPECT_TRUE(checkedWhileOpen) << queue;
        for (int n = 0; n <= 5; ++n)
            EXPECT_EQ(viewer.mnuQueueNumbers[n]->Checked(), n == queue) << queue << " " << n;
        EXPECT_EQ(detachedEnabledWhileOpen, queue == 0);
        EXPECT_EQ(viewer.PopupOperationHandle(), handle);
        EXPECT_EQ(QueueOf(handle), queue) << "Escape moves nothing";
    }
}

// The menu's queue entries act on the operation the menu was opened for, even when a manager event
// rebuilt the tree while the menu was open.
TEST_F(OperationsViewerGui, QueueChosenInTheMenuMovesTheRightClickedOperationAfterARebuild)
{
    const TOperationHandle a = Add(FreeOperationsQueueId);
    TfrmViewOperations& viewer = Viewer();
    TreeNode* node = NodeOf(viewer, a);
    ASSERT_NE(node, nullptr);
    const Rect row = viewer.tvOperations->NodeRect(*node);
    TOperationHandle added = InvalidOperationHandle;
    // "Queue" > "Out of queue", "Queue 1", "Queue 2".
    ScriptMenu([&] { added = Add(FreeOperationsQueueId); }, {VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN});
    // The right click as the tree reports it.
    viewer.tvOperationsMouseDown({MouseButton::Right, 0, {row.left + 20, row.top + row.Height() / 2}, 1});
    ASSERT_NE(added, InvalidOperationHandle) << "the menu loop never ran the script";
    EXPECT_EQ(QueueOf(a), 2);
    EXPECT_EQ(QueueOf(added), FreeOperationsQueueId);
}

TEST_F(OperationsViewerGui, MenuEntriesMoveTheRememberedOperation)
{
    const TOperationHandle a = Add(2);
    const TOperationHandle b = Add(2);
    const TOperationHandle c = Add(2);
    TfrmViewOperations& viewer = Viewer();
    auto menuFor = [&](TOperationHandle handle)
    {
        ScriptMenu({}, {VK_ESCAPE, VK_ESCAPE});
        viewer.OnOperationItemContextMenu(*viewer.ItemOf(NodeOf(viewer, handle)), {10, 10});
    };
    const auto order = []
    {
        std::vector<TOperationHandle> handles;
        TOperationsManagerQueue* queue = Manager().GetQueueByIdentifier(2);
        for (int i = 0; queue && i < queue->GetCount(); ++i)
            handles.push_back(queue->GetItem(i)->Handle());
        return handles;
    };
    menuFor(c);
    // Another node selected meanwhile changes nothing of what the menu acts on.
    viewer.tvOperations->SetSelected(NodeOf(viewer, b));
    viewer.mnuPutFirstInQueueClick();
    EXPECT_EQ(order(), (std::vector<TOperationHandle>{c, a, b}));
    viewer.mnuPutLastInQueueClick();
    EXPECT_EQ(order(), (std::vector<TOperationHandle>{a, b, c}));
    viewer.mnuNewQueueClick();
    EXPECT_EQ(QueueOf(c), 1) << "the lowest free number";
    menuFor(a);
    viewer.mnuQueueNumberClick(*viewer.mnuQueueNumbers[0]);
    EXPECT_EQ(QueueOf(a), FreeOperationsQueueId);
    viewer.mnuCancelOperationClick();
    EXPECT_TRUE(PumpUntil([&] { return Manager().GetItemByHandle(a) == nullptr; }));
}

TEST_F(OperationsViewerGui, DropsMoveTheDraggedOperation)
{
    const TOperationHandle q1 = Add(1);
    const TOperationHandle q2a = Add(2);
    const TOperationHandle q2b = Add(2);
    const TOperationHandle q4 = Add(4);
    TfrmViewOperations& viewer = Viewer();
    TreeView& tree = *viewer.tvOperations;
    const auto pressOn = [&](TOperationHandle handle)
    {
        // Any button remembers the operation; the left one would also arm the real drag, and the right
        // one open the menu.
        const Rect row = tree.NodeRect(*NodeOf(viewer, handle));
        viewer.tvOperationsMouseDown({MouseButton::Middle, 0, {row.left + 30, row.top + 2}, 1});
        EXPECT_EQ(viewer.DraggedOperationHandle(), handle);
    };
    const auto rowOf = [&](TreeNode* node) { return tree.NodeRect(*node); };

    // On empty space: a new queue with the lowest free number.
    pressOn(q2b);
    viewer.tvOperationsDragDrop({20, tree.Items().TotalHeight() + 20});
    EXPECT_EQ(QueueOf(q2b), 3);

    // On an operation: before it in the upper half, after it in the lower half.
    pressOn(q4);
    Rect target = rowOf(NodeOf(viewer, q2a));
    viewer.tvOperationsDragDrop({target.left + 30, target.top + 2});
    ASSERT_EQ(QueueOf(q4), 2);
    EXPECT_EQ(Manager().GetQueueByIdentifier(2)->IndexOf(q4), 0);
    pressOn(q4);
    target = rowOf(NodeOf(viewer, q2a));
    viewer.tvOperationsDragDrop({target.left + 30, target.bottom - 2});
    EXPECT_EQ(Manager().GetQueueByIdentifier(2)->IndexOf(q4), 1);

    // On a queue: appended to it.
    pressOn(q1);
    target = rowOf(QueueNode(viewer, 3));
    viewer.tvOperationsDragDrop({target.left + 30, target.bottom - 2});
    EXPECT_EQ(QueueOf(q1), 3);
    EXPECT_EQ(Manager().GetQueueByIdentifier(3)->IndexOf(q1), 1);

    // In the upper half of the first node, a queue: out of queues, running at once.
    ASSERT_NE(dynamic_cast<TViewQueueItem*>(viewer.ItemOf(tree.Items().First())), nullptr);
    pressOn(q1);
    target = rowOf(tree.Items().First());
    viewer.tvOperationsDragDrop({target.left + 30, target.top + 2});
    EXPECT_EQ(QueueOf(q1), FreeOperationsQueueId);
    EXPECT_TRUE(WaitForState(q1, fsosRunning));

    // A drag of an operation that ended meanwhile moves nothing.
    pressOn(q2a);
    Operation(q2a).Stop();
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetItemByHandle(q2a) == nullptr; }));
    viewer.tvOperationsDragDrop({20, tree.Items().TotalHeight() + 20});
    EXPECT_EQ(QueueOf(q4), 2);
}

TEST_F(OperationsViewerGui, ALeftPressOnAnOperationDragsItThroughTheDragManager)
{
    const TOperationHandle a = Add(1);
    const TOperationHandle b = Add(2);
    TfrmViewOperations& viewer = Viewer();
    TreeView& tree = *viewer.tvOperations;
    const Rect from = tree.NodeRect(*NodeOf(viewer, a));
    const Rect to = tree.NodeRect(*NodeOf(viewer, b));
    const Point target = tree.ClientToScreen({to.left + 40, to.top + 2});
    if (DragManager::FindDragTarget(target) != &tree)
        GTEST_SKIP() << "Wine: the viewer is not the window under its own points on this display";
    DragManager& drags = DragManager::Instance();
    const auto send = [&](UINT message, WPARAM keys, Point point)
    { ::SendMessageW(tree.Handle(), message, keys, MAKELPARAM(point.x, point.y)); };
    send(WM_LBUTTONDOWN, MK_LBUTTON, {from.left + 40, from.top + 4});
    ASSERT_EQ(viewer.DraggedOperationHandle(), a);
    ASSERT_EQ(drags.DragSource(), &tree) << "the press arms a drag";
    // As the tree's window hears the mouse while the drag holds the capture.
    send(WM_MOUSEMOVE, MK_LBUTTON, {from.left + 40, from.bottom + 30});
    send(WM_MOUSEMOVE, MK_LBUTTON, {to.left + 40, to.top + 2});
    ASSERT_TRUE(drags.IsDragging());
    send(WM_LBUTTONUP, 0, {to.left + 40, to.top + 2});
    EXPECT_FALSE(drags.IsActive());
    EXPECT_EQ(QueueOf(a), 2);
    EXPECT_EQ(Manager().GetQueueByIdentifier(2)->IndexOf(a), 0) << "before the operation dropped on";
}

TEST_F(OperationsViewerGui, SizePositionStateAndAlwaysOnTopReturnAfterAReopen)
{
    {
        TfrmViewOperations& viewer = Viewer();
        viewer.SetBounds(120, 90, 610, 330);
        viewer.cbAlwaysOnTop->SetChecked(true);
        ASSERT_TRUE(PumpUntil([&] { return (::GetWindowLongW(viewer.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }));
        viewer.Close();
        ASSERT_TRUE(PumpUntil([] { return TfrmViewOperations::Instance() == nullptr; }));
    }
    TfrmViewOperations& viewer = Viewer();
    EXPECT_EQ(viewer.Left(), 120);
    EXPECT_EQ(viewer.Top(), 90);
    EXPECT_EQ(viewer.Width(), 610);
    EXPECT_EQ(viewer.Height(), 330);
    EXPECT_EQ(viewer.GetWindowState(), WindowState::Normal);
    EXPECT_TRUE(viewer.cbAlwaysOnTop->Checked());
    EXPECT_NE(::GetWindowLongW(viewer.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    viewer.cbAlwaysOnTop->SetChecked(false);
    viewer.SetWindowState(WindowState::Maximized);
    viewer.Close();
    ASSERT_TRUE(PumpUntil([] { return TfrmViewOperations::Instance() == nullptr; }));
    TfrmViewOperations& again = Viewer();
    EXPECT_FALSE(again.cbAlwaysOnTop->Checked());
    EXPECT_EQ(again.GetWindowState(), WindowState::Maximized);
    EXPECT_EQ(::GetWindowLongW(again.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

TEST_F(OperationsViewerGui, ViewAllOfAProgressWindowSelectsItsOperationOrQueue)
{
    InstallOperationsViewer();
    OperationSettings().ProgressKind = 0;
    const TOperationHandle a = Add(FreeOperationsQueueId);
    const TOperationHandle c = Add(5);
    for (const auto& [handle, queue] : {std::pair{a, 0}, std::pair{c, 5}})
    {
        TfrmFileOp* window = TfrmFileOp::FindFor(handle);
        ASSERT_NE(window, nullptr);
        window->btnViewOperations->Click();
        TfrmViewOperations* viewer = TfrmViewOperations::Instance();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->tvOperations->Selected(), queue == 0 ? NodeOf(*viewer, a) : QueueNode(*viewer, 5));
    }
    SetViewOperationsHook({});
}

} // namespace
} // namespace controls
