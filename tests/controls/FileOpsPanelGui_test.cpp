/*
 * Drives the operations panel inside a real host form and checks what it lists, paints and does
 * with the mouse. The fixture builds the form and the panel before each test. Tests then add
 * operations through the inherited fixture and read the panel's boxes, the pixels of a bitmap it
 * painted, or the windows it opened. Operations run on while a test looks at them, so states are
 * waited for, and posted input takes effect only while messages are pumped. Teardown ends the
 * operations while the panel still exists, then destroys the form.
 */
#include "config/ColorThemes.h"
#include "controls/DialogScript.h"
#include "controls/FileOpsPanel.h"
#include "controls/FileOpsViewer.h"
#include "controls/OperationsFixture.h"
#include "filesources/FileSourceOperationUI.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace controls
{
namespace
{

using namespace filesources;
using namespace framework;
using operations_testing::TSteeredCopy;

// Tests compare pixels with this colour exactly: it is both the first row of a stopped bar and the
// hatching beside it.
constexpr COLORREF kStop1 = RGB(200, 20, 20);
constexpr COLORREF kStop2 = RGB(120, 0, 0);

// A form that holds the panel in a strip along its bottom, as the main window will.
class THostForm : public Form
{
public:
    explicit THostForm(int designDpi = 96)
    {
        SetDesignDpi(designDpi);
        SetBounds(100, 100, 700, 200);
        strip = &Add<Panel>();
        strip->SetBevelOuter(Bevel::None);
        strip->SetAlign(Align::Bottom);
        strip->SetBounds(0, 150, 700, 50);
    }
    // Kept apart from the constructor so that a test can fill in the theme colours before the
    // panel is given them. The strip already has its size by then, so the first ParentResized is
    // called by hand; later ones come through onResize.
    void AddPanel()
    {
        panel = &strip->Add<TOperationsPanel>();
        panel->SetColorThemes(&themes);
        strip->onResize = [this](Control& sender) { panel->ParentResized(sender); };
        panel->ParentResized(*strip);
    }
    Panel* strip = nullptr;
    TOperationsPanel* panel = nullptr;
    config::TColorThemes themes;
};

class OperationsPanelGui : public operations_testing::OperationsFixture
{
protected:
    void SetUp() override
    {
        OperationsFixture::SetUp();
        m_host = &Application::Instance().Make<THostForm>();
        m_host->themes.ProgressColors().StopColor1 = static_cast<config::TColor>(kStop1);
        m_host->themes.ProgressColors().StopColor2 = static_cast<config::TColor>(kStop2);
        m_host->AddPanel();
        m_host->Show();
    }
    void TearDown() override
    {
        // The viewer is closed before the operations it may be showing are ended.
        if (TfrmViewOperations* viewer = TfrmViewOperations::Instance())
            viewer->Close();
        EndAll();
        // Null when a test has already destroyed the form itself.
        if (m_host)
            Application::Instance().DestroyComponent(*m_host);
        OperationsFixture::TearDown();
    }
    TOperationsPanel& ThePanel() { return *m_host->panel; }

    // The panel's own painting into a bitmap of the client's size.
    Bitmap Painted()
    {
        // Perform calls the panel's message handling directly, so the picture is complete on
        // return and doesn't depend on what covers the form on screen.
        const Rect client = ThePanel().ClientRect();
        Bitmap bitmap(client.Width(), client.Height());
        ThePanel().Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(bitmap.Dc()), PRF_CLIENT);
        return bitmap;
    }
    // Both parts must match: a single operation is found by its handle, a queue's box by
    // InvalidOperationHandle and the queue's number. A missing box marks the test as failed but
    // lets it go on with an empty place.
    TOperationsPanel::TBoxPlace PlaceOf(TOperationHandle handle, int32_t queue = FreeOperationsQueueId)
    {
        for (const TOperationsPanel::TBoxPlace& place : ThePanel().BoxPlaces())
            if (place.box.operationHandle == handle && place.box.queueIdentifier == queue)
                return place;
        ADD_FAILURE() << "no box for " << handle << " in " << queue;
        return {};
    }
    // Takes client coordinates and returns before the panel has seen the click, so the caller has
    // to pump messages until the effect shows.
    void PostButton(UINT down, UINT up, Point point)
    {
        const LPARAM at = MAKELPARAM(point.x, point.y);
        ::PostMessageW(ThePanel().Handle(), down, 0, at);
        ::PostMessageW(ThePanel().Handle(), up, 0, at);
    }

    THostForm* m_host = nullptr;
};

TEST_F(OperationsPanelGui, BoxesAreCutAtTheMaximumWidthScaledToTheForm)
{
    // Far wider than the limit in any usual font, while "Cp" stays below it, so one box is cut and
    // the other keeps its own width.
    const std::string longText(120, 'W');
    Add(FreeOperationsQueueId, nullptr, true, longText);
    Add(FreeOperationsQueueId, nullptr, true, "Cp");
    ASSERT_EQ(ThePanel().OperationBoxes().size(), 2u);
    EXPECT_EQ(ThePanel().MaxItemWidth(), 150);
    EXPECT_EQ(ThePanel().OperationBoxes()[0].width, 150);
    EXPECT_LT(ThePanel().OperationBoxes()[1].width, 150);

    // A form designed at 64 pixels per inch and shown at 96 is scaled as one designed at 96 is at 144.
    THostForm& dense = Application::Instance().Make<THostForm>(64);
    dense.HandleNeeded();
    ASSERT_EQ(dense.CurrentDpi(), 96);
    dense.AddPanel();
    // 150 * 96 / 64 = 225.
    EXPECT_EQ(dense.panel->MaxItemWidth(), 225);
    // This panel was made after both operations were added, so it has to pick up those already
    // there.
    ASSERT_EQ(dense.panel->OperationBoxes().size(), 2u);
    EXPECT_EQ(dense.panel->OperationBoxes()[0].width, 225);
    Application::Instance().DestroyComponent(dense);
}

TEST_F(OperationsPanelGui, BoxesOfWindowedOperationsShowAndAreOutlinedInTheMenuHighlight)
{
    const TOperationHandle a = Add(FreeOperationsQueueId);
    const TOperationHandle b = Add(FreeOperationsQueueId);
    const TOperationHandle c = Add(4);
    Add(4);
    TfrmFileOp::ShowFor(a, 0);
    ASSERT_TRUE(TfrmFileOp::IsOpenedFor(a));
    // The two operations in queue 4 share one box, which carries no operation handle.
    ASSERT_EQ(ThePanel().QueueBoxes().size(), 1u);
    EXPECT_EQ(ThePanel().QueueBoxes()[0].queueIdentifier, 4);
    EXPECT_EQ(ThePanel().QueueBoxes()[0].operationHandle, InvalidOperationHandle);
    ASSERT_EQ(ThePanel().OperationBoxes().size(), 2u);
    EXPECT_TRUE(ThePanel().Visible()) << "the other copy has no window";

    Bitmap bitmap = Painted();
    const TOperationsPanel::TBoxPlace windowed = PlaceOf(a);
    const TOperationsPanel::TBoxPlace plain = PlaceOf(b);
    // Halfway down the left edge lies on the outline, clear of the corners. The same row is used
    // for the second box, so both must stand side by side.
    const int y = windowed.rect.top + windowed.rect.Height() / 2;
    EXPECT_EQ(::GetPixel(bitmap.Dc(), windowed.rect.left, y), ::GetSysColor(COLOR_MENUHILIGHT));
    EXPECT_EQ(::GetPixel(bitmap.Dc(), plain.rect.left, y),
              static_cast<COLORREF>(LightenColor(::GetSysColor(COLOR_3DDKSHADOW), 40)));
    // Queue boxes come first.
    EXPECT_LT(PlaceOf(InvalidOperationHandle, 4).rect.left, windowed.rect.left);
    (void)c;
}

TEST_F(OperationsPanelGui, AnOperationWithoutBoxStillAsksThroughThePanel)
{
    TSteeredCopy* operation = nullptr;
    const TOperationHandle a = Add(FreeOperationsQueueId, &operation, false);
    ASSERT_TRUE(WaitForState(a, fsosRunning));
    EXPECT_TRUE(ThePanel().OperationBoxes().empty());
    EXPECT_FALSE(ThePanel().Visible());

    testing_support::DialogScript script;
    script.OnBox("Go on?", [](TfrmMsg& box) { testing_support::PostClick(*testing_support::ButtonOf(box, msmbOK)); });
    script.Start();
    // Set only once the script is running, so that an answer is ready when the box appears.
    operation->ask = true;
    EXPECT_TRUE(PumpUntil([&] { return operation->asked.load(); }));
    EXPECT_TRUE(script.Finished());
}

// A panel that goes while its operations go on leaves none of them its interface: a question after
// it waits for the next interface instead of calling into a freed one.
TEST_F(OperationsPanelGui, APanelThatGoesTakesItsInterfaceFromTheOperations)
{
    TSteeredCopy* operation = nullptr;
    const TOperationHandle a = Add(FreeOperationsQueueId, &operation, false);
    ASSERT_TRUE(WaitForState(a, fsosRunning));
    Application::Instance().DestroyComponent(*m_host);
    // Keeps TearDown from destroying the form a second time.
    m_host = nullptr;
    operation->ask = true;
    // Reaching this state shows that the question was raised and found no interface to answer it.
    ASSERT_TRUE(WaitForState(a, fsosWaitingForFeedback));

    TFileSourceOperationMessageBoxesUI later;
    testing_support::DialogScript script;
    script.OnBox("Go on?", [](TfrmMsg& box) { testing_support::PostClick(*testing_support::ButtonOf(box, msmbOK)); });
    script.Start();
    operation->AddUserInterface(&later);
    EXPECT_TRUE(PumpUntil([&] { return operation->asked.load(); }));
    // The interface is a local object, so the operation must let go of it before the test returns.
    // The check above is an EXPECT, so this line is reached even when it fails.
    operation->RemoveUserInterface(&later);
}

TEST_F(OperationsPanelGui, PausedAtThirtyPercentShowsAStopColouredBarAndAHatchedRest)
{
    TSteeredCopy* operation = nullptr;
    const TOperationHandle a = Add(FreeOperationsQueueId, &operation);
    ASSERT_TRUE(WaitForState(a, fsosRunning));
    operation->SetProgress(0.3);
    operation->Pause();
    ASSERT_TRUE(WaitForState(a, fsosPaused));
    Bitmap bitmap = Painted();
    // Leaves out the one pixel outline.
    const Rect inside = PlaceOf(a).rect.Inflate(-1, -1);
    // With 101 pixels inside, 30.3 rounds to 30, so the bar covers columns 0 to 29.
    const int barEnd = inside.left + static_cast<int>(std::lround(inside.Width() * 0.3));
    // The gradient starts at the top in the first stop colour, all across the bar.
    for (int x = inside.left; x < barEnd; ++x)
        ASSERT_EQ(::GetPixel(bitmap.Dc(), x, inside.top), kStop1) << x;
    // The rest is hatched in the same colour, with the panel's own background between the lines.
    int hatched = 0;
    int other = 0;
    // Starts one column late, so a rounding difference at the bar's end doesn't count.
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = barEnd + 1; x < inside.right; ++x)
            (::GetPixel(bitmap.Dc(), x, y) == kStop1 ? hatched : other)++;
    // For a rest of 70 by 18 pixels more than 126 must be hatched. Together with the next check
    // this rules out both an empty and a solidly filled rest.
    EXPECT_GT(hatched, (inside.right - barEnd) * inside.Height() / 10);
    EXPECT_GT(other, hatched);

    // Running, nothing is hatched.
    operation->Start();
    ASSERT_TRUE(WaitForState(a, fsosRunning));
    bitmap = Painted();
    hatched = 0;
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = barEnd + 1; x < inside.right; ++x)
            hatched += ::GetPixel(bitmap.Dc(), x, y) == kStop1;
    EXPECT_EQ(hatched, 0);
}

TEST_F(OperationsPanelGui, ClicksPauseAQueueOpenTheWindowAndTheViewer)
{
    const TOperationHandle c = Add(3);
    const TOperationHandle a = Add(FreeOperationsQueueId);
    ASSERT_TRUE(WaitForState(c, fsosRunning));
    const Rect queueBox = PlaceOf(InvalidOperationHandle, 3).rect;
    const Point middleOfQueue{queueBox.left + 5, queueBox.top + 5};
    PostButton(WM_MBUTTONDOWN, WM_MBUTTONUP, middleOfQueue);
    // The same click pauses and resumes, so the first must have worked before the second is
    // posted.
    ASSERT_TRUE(PumpUntil([] { return Manager().GetQueueByIdentifier(3)->Paused(); }));
    PostButton(WM_MBUTTONDOWN, WM_MBUTTONUP, middleOfQueue);
    ASSERT_TRUE(PumpUntil([] { return !Manager().GetQueueByIdentifier(3)->Paused(); }));
    EXPECT_TRUE(WaitForState(c, fsosRunning));

    const Rect box = PlaceOf(a).rect;
    PostButton(WM_LBUTTONDOWN, WM_LBUTTONUP, {box.left + 5, box.top + 5});
    EXPECT_TRUE(PumpUntil([&] { return TfrmFileOp::IsOpenedFor(a); }));
    // Uses the place found before the left click, so the box has to stay where it was once its
    // window is open.
    PostButton(WM_RBUTTONDOWN, WM_RBUTTONUP, {box.left + 5, box.top + 5});
    ASSERT_TRUE(PumpUntil([] { return TfrmViewOperations::Instance() != nullptr; }));
    TfrmViewOperations& viewer = *TfrmViewOperations::Instance();
    // The cast gives null if the selected row is not an operation's, for instance when nothing
    // fitting was selected.
    auto* selected = dynamic_cast<TViewOperationItem*>(viewer.ItemOf(viewer.tvOperations->Selected()));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->OperationHandle(), a);
}

TEST_F(OperationsPanelGui, PanelHidesWhenEveryOperationHasAWindow)
{
    // Set before the operations are added: their windows are expected right after Add, with no
    // call to ShowFor.
    OperationSettings().ProgressKind = 0;
    const TOperationHandle a = Add(FreeOperationsQueueId);
    const TOperationHandle c = Add(2);
    ASSERT_TRUE(TfrmFileOp::IsOpenedFor(a));
    ASSERT_TRUE(TfrmFileOp::IsOpenedForQueue(2));
    EXPECT_FALSE(ThePanel().Visible());
    // One operation without a window is enough to bring the panel back, though queue 2 still has
    // its own.
    TfrmFileOp::FindFor(a)->CloseDialog();
    EXPECT_TRUE(PumpUntil([&] { return ThePanel().Visible(); }));
    (void)c;
}

} // namespace
} // namespace controls
