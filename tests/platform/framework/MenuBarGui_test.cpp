// Items at the right end of a form's menu bar whose captions change while the bar is shown.
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace framework
{
namespace
{

class MenuBarGui : public testing_support::GuiTestFixture
{
protected:
    // The bar's items as the window has them: caption and whether it stands at the right end.
    static std::vector<std::pair<std::wstring, bool>> NativeBar(const Form& form)
    {
        std::vector<std::pair<std::wstring, bool>> items;
        HMENU bar = ::GetMenu(form.Handle());
        for (int i = 0; bar && i < ::GetMenuItemCount(bar); ++i)
        {
            wchar_t text[64] = {};
            MENUITEMINFOW info{};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_FTYPE | MIIM_STRING;
            info.dwTypeData = text;
            info.cch = 63;
            ::GetMenuItemInfoW(bar, static_cast<UINT>(i), TRUE, &info);
            items.emplace_back(text, (info.fType & MFT_RIGHTJUSTIFY) != 0);
        }
        return items;
    }
};

TEST_F(MenuBarGui, RightJustifiedItemsComeAndGoAndTheirCaptionsChangeInPlace)
{
    Form form;
    MainMenu& menu = form.Make<MainMenu>();
    menu.Add("&File").Add("E&xit");
    MenuItem& progress = menu.Add("");
    progress.SetRightJustify(true);
    MenuItem& stop = menu.Add("Cancel");
    for (MenuItem* item : {&progress, &stop})
        item->SetVisible(false);
    form.SetMenu(&menu);
    form.Show();
    using Bar = std::vector<std::pair<std::wstring, bool>>;
    EXPECT_EQ(NativeBar(form), (Bar{{L"&File", false}}));

    for (MenuItem* item : {&progress, &stop})
        item->SetVisible(true);
    progress.SetCaption("0 %");
    EXPECT_EQ(NativeBar(form), (Bar{{L"&File", false}, {L"0 %", true}, {L"Cancel", false}}));

    // A caption changing while shown leaves the bar in place: a menu the user has open stays open.
    const HMENU shown = ::GetMenu(form.Handle());
    progress.SetCaption("40 %");
    EXPECT_EQ(::GetMenu(form.Handle()), shown);
    EXPECT_EQ(NativeBar(form), (Bar{{L"&File", false}, {L"40 %", true}, {L"Cancel", false}}));

    // Off the form the items keep their state and come back with it.
    form.SetMenu(nullptr);
    progress.SetCaption("75 %");
    form.SetMenu(&menu);
    EXPECT_EQ(NativeBar(form), (Bar{{L"&File", false}, {L"75 %", true}, {L"Cancel", false}}));

    for (MenuItem* item : {&progress, &stop})
        item->SetVisible(false);
    EXPECT_EQ(NativeBar(form), (Bar{{L"&File", false}}));
}

void Keys(std::initializer_list<std::pair<WORD, bool>> keys)
{
    for (const auto& [key, up] : keys)
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ::SendInput(1, &input, sizeof(INPUT));
    }
}

TEST_F(MenuBarGui, AltReleasedAfterAChordAHandlerTookOpensNoMenuAndAltAloneDoes)
{
    Form form;
    MainMenu& menu = form.Make<MainMenu>();
    menu.Add("&File").Add("E&xit");
    form.SetMenu(&menu);
    // As the drives popup does: the chord shows a control and gives it the focus, which then gets the
    // release of F1 and of Alt.
    Edit& first = form.Add<Edit>();
    Edit& popup = form.Add<Edit>();
    popup.SetBounds(0, 40, 100, 20);
    int taken = 0;
    form.SetKeyPreview(true);
    form.onKeyDown = [&](Control&, std::uint16_t& key, unsigned shift)
    {
        if (key == VK_F1 && (shift & ShiftAlt))
        {
            ++taken;
            popup.SetFocus();
            key = 0;
        }
    };
    form.Show();
    first.SetFocus();
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            ::SetForegroundWindow(form.Handle());
            return ::GetForegroundWindow() == form.Handle();
        }));
    // Alt+F1 as a hot key: the system saw no key between Alt's press and release.
    EXPECT_FALSE(
        testing_support::MenuLoopRuns(form.Handle(),
                                      [] {
                                          Keys({{VK_MENU, false}, {VK_F1, false}, {VK_F1, true}, {VK_MENU, true}});
                                      }));
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(testing_support::MenuLoopRuns(form.Handle(), [] { Keys({{VK_MENU, false}, {VK_MENU, true}}); }));
}

TEST_F(MenuBarGui, AutomaticAcceleratorsGoToCaptionsWithoutOne)
{
    Form form;
    MainMenu& menu = form.Make<MainMenu>();
    menu.SetAutoHotkeys(true);
    MenuItem& file = menu.Add("File");
    menu.Add("&Options");
    file.Add("Open");
    file.Add("Other");
    form.SetMenu(&menu);
    form.Show();
    using Bar = std::vector<std::pair<std::wstring, bool>>;
    EXPECT_EQ(NativeBar(form), (Bar{{L"&File", false}, {L"&Options", false}}));
    HMENU items = ::GetSubMenu(::GetMenu(form.Handle()), 0);
    ASSERT_TRUE(items);
    wchar_t text[32] = {};
    ::GetMenuStringW(items, 1, text, 32, MF_BYPOSITION);
    EXPECT_STREQ(text, L"O&ther");
    // What the program keeps is the caption as given.
    EXPECT_EQ(file.Caption(), "File");
    EXPECT_EQ(file.ShownCaption(), "&File");
}

// Windows keeps the window's frame and takes a bar's rows from the client; a form keeps the client
// size it was given, also when the bar wraps into more rows than the frame counted.
TEST_F(MenuBarGui, TheClientKeepsItsSizeWhenTheBarComesGoesOrWraps)
{
    Form form;
    form.SetBounds(40, 40, 600, 300);
    MainMenu& menu = form.Make<MainMenu>();
    for (const char* caption : {"Left Panel", "Right Panel", "File Operations", "Configuration", "Miscellaneous",
                                "Navigation", "Window", "Command Line"})
        menu.Add(caption).Add("Item");
    form.Show();
    const auto client = [&form]
    {
        RECT rect{};
        ::GetClientRect(form.Handle(), &rect);
        return std::pair{rect.right, rect.bottom};
    };
    ASSERT_EQ(client(), (std::pair<LONG, LONG>{600, 300}));

    form.SetMenu(&menu);
    Settle();
    EXPECT_EQ(client(), (std::pair<LONG, LONG>{600, 300})) << "the bar came";
    // Narrow enough that the bar takes two rows or more.
    form.SetBounds(40, 40, 250, 300);
    Settle();
    EXPECT_EQ(client(), (std::pair<LONG, LONG>{250, 300})) << "the bar wraps";
    EXPECT_EQ(form.Height(), 300);
    form.SetMenu(nullptr);
    Settle();
    EXPECT_EQ(client(), (std::pair<LONG, LONG>{250, 300})) << "the bar went";
}

} // namespace
} // namespace framework
