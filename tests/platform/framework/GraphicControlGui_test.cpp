// Graphic controls in a real window: they have no window of their own, their parent paints them and
// hands them the mouse over their rectangle.
#include "platform/framework/DragManager.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace framework
{
namespace
{

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kRed = 0x0000FF;
constexpr Color kBlue = 0xFF0000;

// A graphic control of one colour that logs what the mouse did to it.
class Swatch : public Control
{
public:
    Swatch(Color colour, std::string name, std::vector<std::string>& log)
        : m_colour(colour)
        , m_name(std::move(name))
        , m_log(log)
    {
        SetGraphic(true);
    }

protected:
    void Paint(Canvas& canvas) override { canvas.FillRect(ClientRect(), m_colour); }
    void OnMouseDown(const MouseEvent& event) override
    {
        m_log.push_back(m_name + " down " + Where(event.point) + (event.clickCount == 2 ? " double" : ""));
        Control::OnMouseDown(event);
    }
    void OnMouseUp(const MouseEvent& event) override
    {
        m_log.push_back(m_name + " up " + Where(event.point));
        Control::OnMouseUp(event);
    }
    void OnMouseMove(unsigned shift, Point point) override
    {
        m_log.push_back(m_name + " move " + Where(point));
        Control::OnMouseMove(shift, point);
    }
    void OnMouseEnter() override { m_log.push_back(m_name + " enter"); }
    void OnMouseLeave() override { m_log.push_back(m_name + " leave"); }

private:
    static std::string Where(Point point) { return std::to_string(point.x) + "," + std::to_string(point.y); }
    Color m_colour;
    std::string m_name;
    std::vector<std::string>& m_log;
};

class GraphicControlGui : public testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        form = std::make_unique<Form>();
        form->SetClientSize(300, 200);
        panel = &form->Add<Panel>();
        panel->SetAlign(Align::Client);
        panel->SetBevelOuter(Bevel::None);
        panel->SetColor(kWhite);
        red = &panel->Add<Swatch>(kRed, "red", log);
        red->SetBounds(10, 10, 40, 30);
        blue = &panel->Add<Swatch>(kBlue, "blue", log);
        blue->SetBounds(100, 10, 40, 30);
        form->Show();
        form->RunLayout();
        ::UpdateWindow(panel->Handle());
    }
    void TearDown() override
    {
        form.reset();
        GuiTestFixture::TearDown();
    }
    // The colour the panel's window shows at a point of its client area, once painted.
    COLORREF PixelAt(int x, int y) const
    {
        ::UpdateWindow(panel->Handle());
        HDC dc = ::GetDC(panel->Handle());
        const COLORREF pixel = ::GetPixel(dc, x, y);
        ::ReleaseDC(panel->Handle(), dc);
        return pixel;
    }
    // A mouse message as the panel's window receives it, through the message loop.
    void Mouse(UINT message, WPARAM keys, int x, int y) const
    {
        ::PostMessageW(panel->Handle(), message, keys, MAKELPARAM(x, y));
        Application::Instance().ProcessMessages();
    }
    std::unique_ptr<Form> form;
    Panel* panel = nullptr;
    Swatch* red = nullptr;
    Swatch* blue = nullptr;
    std::vector<std::string> log;
};

int ChildWindowsOf(HWND window)
{
    int count = 0;
    ::EnumChildWindows(
        window,
        [](HWND, LPARAM raw) -> BOOL
        {
            ++*reinterpret_cast<int*>(raw);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST_F(GraphicControlGui, HasNoWindowAndIsPaintedByItsParentWhereverItIs)
{
    ASSERT_TRUE(red->DrawnByParent());
    EXPECT_EQ(red->Handle(), nullptr);
    EXPECT_EQ(ChildWindowsOf(panel->Handle()), 0);
    EXPECT_EQ(red->TopLevelWindow(), form->Handle());
    const Point corner = panel->ClientToScreen({10, 10});
    EXPECT_EQ(red->ClientToScreen({0, 0}), corner);
    EXPECT_EQ(red->ScreenToClient(corner), (Point{0, 0}));
    EXPECT_EQ(panel->GraphicChildAt({12, 12}), red);
    EXPECT_EQ(panel->GraphicChildAt({60, 12}), nullptr);

    EXPECT_EQ(PixelAt(30, 25), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(60, 25), RGB(255, 255, 255));
    red->Hide();
    EXPECT_EQ(PixelAt(30, 25), RGB(255, 255, 255));
    red->Show();
    EXPECT_EQ(PixelAt(30, 25), RGB(255, 0, 0));
    red->SetBounds(10, 100, 40, 30);
    red->Realign();
    EXPECT_EQ(PixelAt(30, 25), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(30, 115), RGB(255, 0, 0));

    // Overlapping siblings stack in their order; BringToFront and SendToBack change it.
    blue->SetBounds(20, 105, 40, 30);
    blue->Realign();
    EXPECT_EQ(PixelAt(30, 115), RGB(0, 0, 255));
    red->BringToFront();
    EXPECT_EQ(PixelAt(30, 115), RGB(255, 0, 0));
    EXPECT_EQ(panel->GraphicChildAt({30, 115}), red);
    red->SendToBack();
    EXPECT_EQ(PixelAt(30, 115), RGB(0, 0, 255));

    // Gone, it leaves its place to the parent.
    panel->DestroyComponent(*blue);
    blue = nullptr;
    EXPECT_EQ(PixelAt(55, 130), RGB(255, 255, 255));

    // On a system control nothing would paint it: there it gets a window.
    StatusBar& bar = form->Add<StatusBar>();
    std::vector<std::string> ignored;
    Swatch& onBar = bar.Add<Swatch>(kRed, "bar", ignored);
    EXPECT_FALSE(onBar.DrawnByParent());
    EXPECT_NE(onBar.Handle(), nullptr);
}

TEST_F(GraphicControlGui, TheMouseGoesToTheChildUnderItAndStaysWhileAButtonIsHeld)
{
    int clicks = 0;
    int doubles = 0;
    red->onClick = [&](Control&) { ++clicks; };
    red->onDblClick = [&](Control&) { ++doubles; };
    std::vector<std::string> panelLog;
    panel->onMouseDown = [&](Control&, const MouseEvent& event)
    { panelLog.push_back("down " + std::to_string(event.point.x)); };

    Mouse(WM_MOUSEMOVE, 0, 12, 15);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 12, 15);
    Mouse(WM_LBUTTONUP, 0, 12, 15);
    Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, 12, 15);
    Mouse(WM_LBUTTONUP, 0, 12, 15);
    EXPECT_EQ(clicks, 1) << "the second press of a double click is no click";
    EXPECT_EQ(doubles, 1);

    // Pressed on red and released over blue: red hears it all, blue nothing, and nobody clicks.
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 12, 15);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, 110, 15);
    Mouse(WM_LBUTTONUP, 0, 110, 15);
    EXPECT_EQ(clicks, 1);
    Mouse(WM_MOUSEMOVE, 0, 110, 15);
    Mouse(WM_MOUSEMOVE, 0, 200, 150);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 200, 150);
    Mouse(WM_LBUTTONUP, 0, 200, 150);
    EXPECT_EQ(
        log, (std::vector<std::string>{"red enter", "red move 2,5", "red down 2,5", "red up 2,5", "red down 2,5 double",
                                       "red up 2,5", "red down 2,5", "red leave", "red move 100,5", "red up 100,5",
                                       "blue enter", "blue move 10,5", "blue leave"}));
    EXPECT_EQ(panelLog, std::vector<std::string>{"down 200"});

    // A disabled child hears nothing, its parent does; its hint is still the one shown.
    log.clear();
    panelLog.clear();
    red->SetEnabled(false);
    red->SetHint("Red|The red one");
    std::vector<std::string> hints;
    Application::Instance().onHint = [&](const std::string& hint) { hints.push_back(hint); };
    Mouse(WM_MOUSEMOVE, 0, 12, 15);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 12, 15);
    Mouse(WM_LBUTTONUP, 0, 12, 15);
    Application::Instance().onHint = nullptr;
    Application::Instance().CancelHint();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(panelLog, std::vector<std::string>{"down 12"});
    EXPECT_EQ(hints, std::vector<std::string>{"The red one"});

    // The context popup of the child under the point, not the parent's.
    red->SetEnabled(true);
    bool redPopup = false;
    bool panelPopup = false;
    red->onContextPopup = [&](Control&, Point, bool& handled) { redPopup = handled = true; };
    panel->onContextPopup = [&](Control&, Point, bool& handled) { panelPopup = handled = true; };
    const Point onRed = red->ClientToScreen({5, 5});
    ::SendMessageW(panel->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel->Handle()),
                   MAKELPARAM(onRed.x, onRed.y));
    EXPECT_TRUE(redPopup);
    EXPECT_FALSE(panelPopup);
}

// Whether the panel shows ink (anything not white) inside the rectangle.
bool InkWithin(HWND window, const Rect& rect)
{
    ::UpdateWindow(window);
    HDC dc = ::GetDC(window);
    bool ink = false;
    for (int y = rect.top; y < rect.bottom && !ink; ++y)
        for (int x = rect.left; x < rect.right && !ink; ++x)
            ink = ::GetPixel(dc, x, y) != RGB(255, 255, 255);
    ::ReleaseDC(window, dc);
    return ink;
}

// A label made graphic once its window exists loses it, paints its new text where it now reaches, and
// gets a window with its text again when made windowed.
TEST_F(GraphicControlGui, ALabelTurnsGraphicAndBackAndRepaintsItsText)
{
    Label& label = panel->Add<Label>();
    label.SetBounds(10, 150, 40, 15);
    label.SetCaption("ab");
    form->RunLayout();
    ASSERT_NE(label.Handle(), nullptr);
    label.SetGraphic(true);
    EXPECT_TRUE(label.DrawnByParent());
    EXPECT_EQ(ChildWindowsOf(panel->Handle()), 0);
    const int narrow = label.Width();
    EXPECT_TRUE(InkWithin(panel->Handle(), label.BoundsRect()));
    const Rect beyond = Rect::FromBounds(label.Left() + narrow + 2, label.Top(), 60, label.Height());
    EXPECT_FALSE(InkWithin(panel->Handle(), beyond));
    label.SetCaption("ab WWWWWWWWWWWW");
    form->RunLayout();
    EXPECT_GT(label.Width(), narrow + 60);
    EXPECT_TRUE(InkWithin(panel->Handle(), beyond));
    label.Hide();
    EXPECT_FALSE(InkWithin(panel->Handle(), label.BoundsRect()));
    label.Show();

    label.SetGraphic(false);
    ASSERT_NE(label.Handle(), nullptr);
    EXPECT_EQ(::GetParent(label.Handle()), panel->Handle());
    wchar_t text[64] = {};
    ::GetWindowTextW(label.Handle(), text, 64);
    EXPECT_STREQ(text, L"ab WWWWWWWWWWWW");
}

// The tool bar's drags: from a button onto another, both without windows.
TEST_F(GraphicControlGui, DragsStartAtOneAndDropOnAnother)
{
    red->onMouseDown = [](Control& control, const MouseEvent&) { control.BeginDrag(DragStart::AfterThreshold); };
    std::vector<std::string> drops;
    blue->onDragOver = [](Control&, DragObject&, Point, DragState, bool& accept) { accept = true; };
    blue->onDragDrop = [&](Control&, DragObject& source, Point point)
    { drops.push_back((source.Source() == red ? "red at " : "? at ") + std::to_string(point.x)); };
    Control* ended = nullptr;
    red->onEndDrag = [&](Control&, Control* target, Point) { ended = target; };
    if (DragManager::FindDragTarget(blue->ClientToScreen({5, 5})) != blue)
        GTEST_SKIP() << "Wine: the test form is not the window under its own points on this display";

    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 12, 15);
    ASSERT_TRUE(DragManager::Instance().IsActive());
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, 60, 15);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, 105, 15);
    Mouse(WM_LBUTTONUP, 0, 105, 15);
    EXPECT_EQ(drops, std::vector<std::string>{"red at 5"});
    EXPECT_EQ(ended, blue);
    EXPECT_FALSE(DragManager::Instance().IsActive());
}

} // namespace
} // namespace framework
