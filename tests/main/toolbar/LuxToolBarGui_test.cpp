// The tool-bar control in a real window: executors by class, drop-down menus, item searches, moving
// buttons between bars, saving, and bars that show a list they don't own.
#include "foundation/AppName.h"
#include "main/toolbar/FakeFormCommands.h"
#include "main/toolbar/LuxToolBar.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Picture.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace toolbar
{
namespace
{

using framework::testing_support::GuiTestFixture;

// Each test gets a fresh form with two bars on it. The form creates and holds the bars, so the two
// pointers are only borrowed and are null until SetUp has run.
class LuxToolBarGui : public GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        form.SetClientSize(400, 120);
        bar = &form.Add<TLUXToolBar>();
        bar->SetAlign(framework::Align::Top);
        other = &form.Add<TLUXToolBar>();
        other->SetAlign(framework::Align::Top);
        form.Show();
    }

    // The reference is taken before the item moves into the bar. Moving the unique_ptr doesn't
    // move the item itself, so the reference holds for as long as the bar keeps it.
    TLUXNormalItem& AddNormal(TLUXToolBar& target, const std::string& id)
    {
        auto item = std::make_unique<TLUXNormalItem>();
        item->SetID(id);
        TLUXNormalItem& added = *item;
        target.AddButton(std::move(item));
        return added;
    }

    // A left click posted to the bar's window over the button (which has no window of its own) and
    // routed by the loop, as the user's.
    void ClickWithMouse(TLUXToolButton& button)
    {
        // The message needs coordinates relative to the bar's window, not to the button, hence the
        // way over the screen. The point 3,3 lies just inside the button's upper left corner.
        const framework::Point at = button.Parent()->ScreenToClient(button.ClientToScreen({3, 3}));
        ::PostMessageW(button.Parent()->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        ::PostMessageW(button.Parent()->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        // Posted messages only wait in the queue. Running them here means that the click has been
        // handled when the helper returns.
        framework::Application::Instance().ProcessMessages();
    }

    framework::Form form;
    TLUXToolBar* bar = nullptr;
    TLUXToolBar* other = nullptr;
};

TEST_F(LuxToolBarGui, TheMostDerivedExecutorRunsOnceAClickAndTheActionNever)
{
    test::FakeFormCommands commands;
    framework::Action& action = form.Make<framework::Action>();
    int actionRuns = 0;
    action.onExecute = [&](framework::Action&) { ++actionRuns; };
    commands.action = &action;
    std::vector<std::string> ran;
    // The base class is registered first on purpose of the check: a command item is a normal item
    // too, so picking the first executor that fits would record "normal" for it.
    bar->AddToolItemExecutor<TLUXNormalItem>([&](TLUXNormalItem&) { ran.push_back("normal"); });
    bar->AddToolItemExecutor<TLUXCommandItem>(
        [&](TLUXCommandItem& item)
        {
            ran.push_back("command");
            // Passes the click on to the item's command table, which is how cm_Copy gets into
            // commands.ran.
            ExecuteCommandItem(item);
        });

    auto command = std::make_unique<TLUXCommandItem>(&commands);
    command->SetCommand("cm_Copy");
    TLUXToolButton* commandButton = bar->AddButton(std::move(command));
    // A program item has no executor of its own here, so its click ends at the one of its base
    // class, TLUXNormalItem.
    TLUXToolButton* programButton = bar->AddButton(std::make_unique<TLUXProgramItem>());
    // The click helper works from the buttons' positions, so they must be laid out first.
    form.RunLayout();
    // The click is posted to the bar's window, which only stands for the user's click if the
    // button has no window itself.
    ASSERT_TRUE(commandButton->DrawnByParent());
    EXPECT_EQ(commandButton->GetAction(), &action);

    ClickWithMouse(*commandButton);
    EXPECT_EQ(ran, std::vector<std::string>{"command"});
    EXPECT_EQ(commands.ran, std::vector<std::string>{"cm_Copy"});
    // The action is attached to the button, yet the executor replaces it; running both would carry
    // out the command twice.
    EXPECT_EQ(actionRuns, 0);
    ClickWithMouse(*programButton);
    EXPECT_EQ(ran, (std::vector<std::string>{"command", "normal"}));
}

// The real mouse resting on a button shows its tool tip, also on the button of a command that cannot
// run now: a disabled button hears no mouse, the bar does.
TEST_F(LuxToolBarGui, AButtonUnderTheMouseShowsItsToolTipEvenWhenDisabled)
{
    test::FakeFormCommands commands;
    framework::Action& action = form.Make<framework::Action>();
    action.SetHint("Copy files");
    // The button takes its enabled state from the action, which the assertion further down
    // confirms before the mouse moves.
    action.SetEnabled(false);
    commands.action = &action;
    auto command = std::make_unique<TLUXCommandItem>(&commands);
    command->SetCommand("cm_Copy");
    TLUXToolButton* commandButton = bar->AddButton(std::move(command));
    form.RunLayout();
    ASSERT_TRUE(commandButton->DrawnByParent());
    ASSERT_FALSE(commandButton->IsEnabled());
    framework::Application& application = framework::Application::Instance();
    // A short pause keeps the test quick. The application object is shared by the tests, so the
    // value is set back below.
    application.hintPause = 50;
    std::vector<std::string> hints;
    // The callback holds a reference to a local vector and must be taken off again before this
    // function ends.
    application.onHint = [&](const std::string& hint) { hints.push_back(hint); };
    const framework::Point centre =
        commandButton->ClientToScreen({commandButton->Width() / 2, commandButton->Height() / 2});
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute mouse input counts from 0 to 65535 across the primary screen, whatever its
    // resolution. On a screen 1920 wide, x = 960 becomes 960 * 65535 / 1919 = 32784.
    input.mi.dx = static_cast<LONG>(centre.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1));
    input.mi.dy = static_cast<LONG>(centre.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof input);
    // The hint window appears from the message loop once the pause is over, so the test has to
    // keep pumping instead of sleeping.
    const bool shown = PumpUntil(
        []
        {
            HWND hint = ::FindWindowW(L"RavlenHint", nullptr);
            return hint && ::IsWindowVisible(hint);
        });
    // Undone before the checks, so that a failed expectation can't leave the callback or the short
    // pause to the next test.
    application.onHint = nullptr;
    application.hintPause = 500;
    application.CancelHint();
    EXPECT_TRUE(shown);
    EXPECT_EQ(hints, std::vector<std::string>{"Copy files"});
}

TEST_F(LuxToolBarGui, AMenuButtonWithoutExecutorDropsItsMenuBelowItself)
{
    auto menu = std::make_unique<TLUXMenuItem>();
    auto first = std::make_unique<TLUXNormalItem>();
    // A menu entry has a single line: the line break comes out as " | " in the caption checked
    // below.
    first->Text = "First\r\nline";
    menu->SubItems.Add(std::move(first));
    menu->SubItems.Add(std::make_unique<TLUXSeparatorItem>());
    auto inner = std::make_unique<TLUXMenuItem>();
    // Without a text the hint names the entry, and the trailing part made of dashes is dropped,
    // which leaves "Inner".
    inner->Hint = "Inner | ----";
    inner->SubItems.Add(std::make_unique<TLUXNormalItem>());
    menu->SubItems.Add(std::move(inner));
    // Pushes the menu button away from the bar's left edge. Otherwise a menu opened at the bar's
    // corner would pass for one opened at the button's.
    AddNormal(*bar, "before");
    TLUXToolButton* button = bar->AddButton(std::move(menu));
    form.RunLayout();

    RECT shown{};
    bool found = false;
    framework::Timer& timer = form.Make<framework::Timer>();
    timer.SetInterval(300);
    // Click() stays inside the menu's own message loop, which still delivers timer messages. The
    // handler is therefore the only place that can look at the open menu and close it; #32768 is
    // the system's window class for menus.
    timer.onTimer = [&](framework::Timer& t)
    {
        if (HWND popup = ::FindWindowW(L"#32768", nullptr); popup && ::IsWindowVisible(popup))
        {
            found = true;
            ::GetWindowRect(popup, &shown);
        }
        ::EndMenu();
        // One look is enough; a later tick would find no menu and nothing to end.
        t.SetEnabled(false);
    };
    // Has to run before the click, because the lines after Click() are reached only when the menu
    // has closed.
    timer.SetEnabled(true);
    button->Click();

    ASSERT_TRUE(found);
    // The lower left corner of the button in screen coordinates, the same system GetWindowRect
    // uses.
    const framework::Point corner = button->ClientToScreen({0, button->Height()});
    EXPECT_EQ(shown.left, corner.x);
    EXPECT_EQ(shown.top, corner.y);
    // The menu object outlives its display, so its entries can still be read after the popup is
    // gone.
    ASSERT_NE(bar->DropDownMenu(), nullptr);
    framework::MenuItem& items = bar->DropDownMenu()->Items();
    ASSERT_EQ(items.Count(), 3u);
    EXPECT_EQ(items.Items()[0]->Caption(), "First | line");
    EXPECT_TRUE(items.Items()[1]->IsSeparator());
    EXPECT_EQ(items.Items()[2]->Caption(), "Inner");
    EXPECT_EQ(items.Items()[2]->Count(), 1u);
}

TEST_F(LuxToolBarGui, ARadioBarKeepsOneButtonDown)
{
    bar->SetRadioToolBar(true);
    TLUXToolButton* first = bar->AddButton(std::make_unique<TLUXNormalItem>());
    TLUXToolButton* second = bar->AddButton(std::make_unique<TLUXNormalItem>());
    int clicks = 0;
    // Counts every click, also one on a button that is already down.
    bar->onToolButtonClick = [&](TLUXToolButton&) { ++clicks; };
    first->Click();
    EXPECT_TRUE(first->Down());
    second->Click();
    // The repeated click leaves the button down but is still reported, which makes three clicks in
    // all.
    second->Click();
    EXPECT_FALSE(first->Down());
    EXPECT_TRUE(second->Down()) << "a click puts a button down, never up";
    EXPECT_EQ(clicks, 3);
    // Clicks alone can't raise the last button of a radio bar; this call does.
    bar->UncheckAllButtons();
    EXPECT_FALSE(second->Down());
}

TEST_F(LuxToolBarGui, ClickItemFindsButtonsAndSubItems)
{
    std::vector<std::string> ran;
    bar->AddToolItemExecutor<TLUXNormalItem>([&](TLUXNormalItem& item) { ran.push_back(item.GetID()); });
    // Puts an item of another class in front, which the search by ID has to step over.
    bar->AddButton(std::make_unique<TLUXSeparatorItem>());
    AddNormal(*bar, "top");
    auto menu = std::make_unique<TLUXMenuItem>();
    menu->SetID("menu");
    auto sub = std::make_unique<TLUXNormalItem>();
    sub->SetID("sub");
    // This item has no button on the bar and can be reached only through the menu that holds it.
    menu->SubItems.Add(std::move(sub));
    bar->AddButton(std::move(menu));

    // Called in the opposite order to the bar's, so the record shows that each call ran the item
    // asked for. An unknown ID runs nothing and raises no error.
    bar->ClickItem("sub");
    bar->ClickItem("top");
    bar->ClickItem("none");
    EXPECT_EQ(ran, (std::vector<std::string>{"sub", "top"}));
}

TEST_F(LuxToolBarGui, ButtonsInsertMoveAndSave)
{
    AddNormal(*bar, "a");
    TLUXToolButton* foreign = other->AddButton(std::make_unique<TLUXNormalItem>());
    // The reference button sits on the other bar and gives no position here, so the new button
    // goes behind "a", at index 1.
    TLUXToolButton* b = bar->InsertButtonBefore(foreign, std::make_unique<TLUXNormalItem>());
    EXPECT_EQ(bar->GetButton(1), b) << "another bar's button appends";
    // The tag follows the button's index and is renumbered by each move.
    EXPECT_EQ(b->Tag(), 1);
    bar->MoveButton(1, 0);
    EXPECT_EQ(bar->GetButton(0), b);
    EXPECT_EQ(b->Tag(), 0);
    // The item list is reordered together with the buttons; if the two drifted apart, saving would
    // write another order than the one on screen.
    EXPECT_EQ(&bar->Items()[0], b->ToolItem());

    // After the move above "a" is at index 1. It goes in front of the foreign button, so the other
    // bar holds "a" and then foreign, while this one keeps only b.
    bar->MoveButtonToToolBar(bar->GetButton(1), *other, foreign);
    ASSERT_EQ(other->ButtonCount(), 2);
    EXPECT_EQ(static_cast<TLUXNormalItem*>(other->GetButton(0)->ToolItem())->GetID(), "a");
    EXPECT_EQ(bar->ButtonCount(), 1);
    EXPECT_EQ(bar->Items().Count(), 1u);
    // Lets anything the moves have left in the queue run while both bars and their buttons still
    // exist.
    framework::Application::Instance().ProcessMessages();

    foundation::TXmlConfig config;
    // The last argument asks for the path to be created when it isn't there.
    xml::Element* element = config.LocateNode(config.GetRootNode(), "Toolbars/Empty", true);
    TLUXToolBar& empty = form.Add<TLUXToolBar>();
    empty.SaveConfiguration(config, element);
    EXPECT_EQ(element->FirstChild(), nullptr) << "no buttons, no Row";
    other->SaveConfiguration(config, element);
    empty.LoadConfiguration(config, element, TLUXToolBarLoader(), false);
    EXPECT_EQ(empty.ButtonCount(), 2);
    xml::Element* rowless = config.LocateNode(config.GetRootNode(), "Toolbars/None", true);
    // With no row to read, the last argument decides alone: true leaves the two buttons in place,
    // false clears the bar.
    empty.LoadConfiguration(config, rowless, TLUXToolBarLoader(), true);
    EXPECT_EQ(empty.ButtonCount(), 2);
    empty.LoadConfiguration(config, rowless, TLUXToolBarLoader(), false);
    EXPECT_EQ(empty.ButtonCount(), 0);
}

// A 32-bit BMP of one colour (0xRRGGBB), written where the test can name it.
std::string WriteBmp(const std::string& name, int size, uint32_t rgb)
{
    wchar_t folder[MAX_PATH];
    ::GetTempPathW(MAX_PATH, folder);
    const std::string path = framework::Narrow(folder) + name;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = size;
    // A positive height stores the rows from bottom to top, which makes no difference in a picture
    // of one colour.
    info.biHeight = size;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    // Pixels of four bytes need no padding at the end of a row: a size of 24 gives 24 * 24 * 4 =
    // 2304 bytes.
    const uint32_t pixelBytes = static_cast<uint32_t>(size * size * 4);
    BITMAPFILEHEADER file{};
    // The letters "BM" as a little-endian word, the mark of a bitmap file.
    file.bfType = 0x4D42;
    // The pixels follow the two headers directly, at 14 + 40 = 54, since there is no colour table.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + pixelBytes;
    std::ofstream out(std::filesystem::path(framework::Widen(path)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    // Little-endian order writes 0xFF0000 as the bytes 00 00 FF 00, which is the blue, green, red,
    // unused order of the format.
    for (int i = 0; i < size * size; ++i)
        out.write(reinterpret_cast<const char*>(&rgb), 4);
    // The stream closes on return, so the file is complete when the caller opens it. Deleting it
    // is left to the caller.
    return path;
}

TEST_F(LuxToolBarGui, GlyphsComeFromTheCallbackElseFromThePictureFile)
{
    const std::string red = WriteBmp("ravlen-toolbar-red.bmp", 24, 0xFF0000);
    const framework::Bitmap picture = framework::LoadPictureFile(red);
    ASSERT_EQ(picture.Width(), 24);
    // The fourth byte is zero in the file, yet the loaded pixel is opaque.
    EXPECT_EQ(picture.Pixels()[0], 0xFFFF0000u);
    EXPECT_TRUE(framework::LoadPictureFile(red + ".missing").IsEmpty());

    std::vector<std::string> asked;
    // Only "drawn" gets a picture here. The empty bitmap for the others sends the bar on to the
    // file named in Icon. The static casts hold because every item added below is a normal one.
    bar->onLoadButtonGlyph = [&](TLUXToolItem& item, int size, framework::Color)
    {
        asked.push_back(static_cast<TLUXNormalItem&>(item).Icon + "@" + std::to_string(size));
        return static_cast<TLUXNormalItem&>(item).Icon == "drawn" ? framework::Bitmap(size, size) : framework::Bitmap();
    };
    auto fromFile = std::make_unique<TLUXNormalItem>();
    fromFile->Icon = red;
    auto missing = std::make_unique<TLUXNormalItem>();
    missing->Icon = red + ".missing";
    auto drawn = std::make_unique<TLUXNormalItem>();
    drawn->Icon = "drawn";
    EXPECT_GE(bar->AddButton(std::move(fromFile))->ImageIndex(), 0);
    // Neither the callback nor the file has a picture: -1 means that the button has no image.
    EXPECT_EQ(bar->AddButton(std::move(missing))->ImageIndex(), -1);
    EXPECT_GE(bar->AddButton(std::move(drawn))->ImageIndex(), 0);
    // Glyphs are asked for in real pixels: 16 at 96 dpi, scaled up with the bar's density.
    const std::string pixels = std::to_string(framework::ScaleByDpi(16, bar->Dpi(), 96));
    // The callback comes first and is asked once an item, also for those whose picture is then
    // read from a file.
    EXPECT_EQ(asked, (std::vector<std::string>{red + "@" + pixels, red + ".missing@" + pixels, "drawn@" + pixels}));

    framework::ImageList images(16, 16);
    // The picture is 24 pixels wide, the list holds images of 16; it is taken in all the same.
    const int index = images.AddBitmap(picture);
    EXPECT_TRUE(images.ReplaceBitmap(index, framework::Bitmap(16, 16)));
    // One past the last image: the replacement is refused and the list doesn't grow.
    EXPECT_FALSE(images.ReplaceBitmap(index + 1, picture));
    EXPECT_EQ(images.Count(), 1);
    ::DeleteFileW(framework::Widen(red).c_str());
}

// A button without a picture would be an empty square: it shows its text, or its hint when it has no
// text, even on a bar that shows no captions; a button with a picture keeps to its picture.
TEST_F(LuxToolBarGui, AButtonWithoutAPictureShowsItsText)
{
    const std::string red = WriteBmp("ravlen-toolbar-text.bmp", 24, 0xFF0000);
    // Switched off before any button exists, so a caption seen below comes from the missing
    // picture alone.
    bar->SetShowCaptions(false);
    const auto add = [&](std::string icon, std::string text, std::string hint)
    {
        auto item = std::make_unique<TLUXNormalItem>();
        item->Icon = std::move(icon);
        item->Text = std::move(text);
        item->Hint = std::move(hint);
        return bar->AddButton(std::move(item));
    };
    TLUXToolButton* pictured = add(red, "Pictured", "");
    TLUXToolButton* script = add("", "Run script", "");
    TLUXToolButton* hinted = add("", "", "Only a hint");
    // Lets pending messages run, so that captions and widths are settled before they are read.
    framework::Application::Instance().ProcessMessages();
    EXPECT_FALSE(pictured->ShowCaption());
    EXPECT_TRUE(script->ShowCaption());
    EXPECT_EQ(script->Text(), "Run script");
    EXPECT_TRUE(hinted->ShowCaption());
    EXPECT_EQ(hinted->Text(), "Only a hint");
    EXPECT_GT(script->Width(), pictured->Width()) << "room for the text";
    // Turning captions on and off again leaves the pictureless button readable.
    bar->SetShowCaptions(true);
    bar->SetShowCaptions(false);
    EXPECT_TRUE(script->ShowCaption());
    EXPECT_FALSE(pictured->ShowCaption());
    ::DeleteFileW(framework::Widen(red).c_str());
}

// Switching a bar from one borrowed list to another, or clearing it, leaves the lists whole.
TEST_F(LuxToolBarGui, ABorrowedListKeepsItsItems)
{
    // The lists belong to the test and die before the fixture's form does, so the bar mustn't hold
    // on to either at the end.
    TLUXToolBarItems first;
    first.Add(std::make_unique<TLUXNormalItem>());
    first.Add(std::make_unique<TLUXSeparatorItem>());
    TLUXToolBarItems second;
    second.Add(std::make_unique<TLUXNormalItem>());

    bar->UseItems(first);
    EXPECT_EQ(bar->ButtonCount(), 2);
    // Borrowing doesn't make the bar the items' owner.
    EXPECT_EQ(first[0].ToolOwner(), nullptr);
    bar->UseItems(second);
    EXPECT_EQ(first.Count(), 2u);
    EXPECT_EQ(bar->ButtonCount(), 1);
    // The button points at the item in the list itself, not at a copy, so the list has to stay
    // alive while it is shown.
    EXPECT_EQ(bar->GetButton(0)->ToolItem(), &second[0]);
    // Ends the loan without emptying the list. The next added item then goes into a list of the
    // bar's own.
    bar->Clear();
    EXPECT_EQ(second.Count(), 1u);
    EXPECT_EQ(bar->ButtonCount(), 0);
    AddNormal(*bar, "own");
    EXPECT_EQ(second.Count(), 1u) << "the bar has let the list go";
    EXPECT_TRUE(bar->OwnsItems());
}

} // namespace
} // namespace toolbar
