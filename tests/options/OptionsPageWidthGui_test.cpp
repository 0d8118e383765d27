// The pages follow the window's width: after the window was made wider and then as it was, every
// page and every control on it fits in the page box again, none is left at the wider width.
#include "options/OptionsWindowFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;

class OptionsPageWidthGui : public OptionsWindowFixture
{
};

TEST_F(OptionsPageWidthGui, EveryPageFitsItsBoxAgainAfterTheWindowWasWider)
{
    StartConfiguration();
    mainwindow::TfrmMain& main = StartMainWindow();
    TfrmOptions& window = RunOptionsCommand(main, {"TfrmOptionsLanguage"});
    const Size size{window.ClientWidth(), window.ClientHeight()};
    for (const auto& view : window.Views())
    {
        if (view->editorClass->isEmpty)
            continue;
        window.tvTreeView->SetSelected(view->treeNode);
        Settle();
        TOptionsEditor* page = window.CurrentEditor();
        ASSERT_NE(page, nullptr) << view->editorClass->name;
        window.SetClientSize(size.width + 60, size.height);
        ASSERT_TRUE(Reaches([&] { return window.ClientWidth() == size.width + 60; }));
        Settle();
        window.SetClientSize(size.width, size.height);
        ASSERT_TRUE(Reaches([&] { return window.ClientWidth() == size.width; }));
        Settle();

        RECT box{};
        ::GetClientRect(window.sboxOptionsEditor->Handle(), &box);
        ::MapWindowPoints(window.sboxOptionsEditor->Handle(), nullptr, reinterpret_cast<POINT*>(&box), 2);
        const std::function<void(Control&)> fits = [&](Control& control)
        {
            if (!control.IsVisible() || !control.HandleAllocated())
                return;
            RECT rect{};
            ::GetWindowRect(control.Handle(), &rect);
            EXPECT_LE(rect.right, box.right) << view->editorClass->name << ": " << control.Name() << " ends "
                                             << rect.right - box.right << " px past the box";
            for (Control* child : control.Controls())
                fits(*child);
        };
        fits(*page);
    }
}

} // namespace
} // namespace options
