// The pages follow the window's width: after the window was made wider and then as it was, every
// page and every control on it fits in the page box again, none is left at the wider width; and the
// tree of pages shows every title whole. Both at 96 and at 144 pixels per inch, where the window
// opens at its default 800 x 600 scaled.
#include "options/OptionsWindowFixture.h"
#include "options/pages/PageLayout.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;

class OptionsAtDensity : public OptionsWindowFixture
{
protected:
    TfrmOptions& OpenAtDensity(mainwindow::TfrmMain& main, const std::string& page, int dpi)
    {
        TfrmOptions& window = RunOptionsCommand(main, {page});
        if (window.Dpi() != dpi)
        {
            RECT bounds{};
            ::GetWindowRect(window.Handle(), &bounds);
            RECT suggested{bounds.left, bounds.top, bounds.left + (bounds.right - bounds.left) * dpi / window.Dpi(),
                           bounds.top + (bounds.bottom - bounds.top) * dpi / window.Dpi()};
            ::SendMessageW(window.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
            Settle();
        }
        EXPECT_EQ(window.Dpi(), dpi);
        return window;
    }
};

// The pages go through in shards, each a test of its own: all of them in one ran near a test's time
// on a loaded machine.
constexpr int kShards = 4;

class OptionsPageWidthGui
    : public OptionsAtDensity
    , public ::testing::WithParamInterface<std::tuple<int, int>>
{
};

class OptionsTreeWidthGui
    : public OptionsAtDensity
    , public ::testing::WithParamInterface<int>
{
};

TEST_P(OptionsPageWidthGui, EveryPageFitsItsBoxAgainAfterTheWindowWasWider)
{
    StartConfiguration();
    mainwindow::TfrmMain& main = StartMainWindow();
    TfrmOptions& window = OpenAtDensity(main, "TfrmOptionsLanguage", std::get<0>(GetParam()));
    const Size size{window.ClientWidth(), window.ClientHeight()};
    int index = 0;
    for (const auto& view : window.Views())
    {
        if (view->editorClass->isEmpty || index++ % kShards != std::get<1>(GetParam()))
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
        // Nothing ends past the box, nor past the group or row it stands in (which would cut it off).
        const std::function<void(Control&, LONG)> fits = [&](Control& control, LONG limit)
        {
            if (!control.IsVisible() || !control.HandleAllocated())
                return;
            RECT rect{};
            ::GetWindowRect(control.Handle(), &rect);
            EXPECT_LE(rect.right, limit) << view->editorClass->name << ": " << control.Name() << " ends "
                                         << rect.right - limit << " px past its box"
                                         << " (in " << (control.Parent() ? control.Parent()->Name() : "") << " "
                                         << rect.left << ".." << rect.right << ")";
            RECT client{};
            ::GetClientRect(control.Handle(), &client);
            ::MapWindowPoints(control.Handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
            // A preview file view lays out its own insides (its status line may run on).
            if (dynamic_cast<pages::TPreviewHost*>(&control))
                return;
            for (Control* child : control.Controls())
                fits(*child, std::min(limit, client.right));
        };
        fits(*page, box.right);
    }
}

TEST_P(OptionsTreeWidthGui, TheTreeShowsEveryTitleWhole)
{
    StartConfiguration();
    mainwindow::TfrmMain& main = StartMainWindow();
    TfrmOptions& window = OpenAtDensity(main, "TfrmOptionsPluginsWFX", GetParam());
    window.tvTreeView->FullExpand();
    Settle();
    for (const auto& view : window.Views())
    {
        window.tvTreeView->MakeVisible(*view->treeNode);
        Settle();
        EXPECT_LE(window.tvTreeView->TextRect(*view->treeNode).right, window.tvTreeView->ClientWidth())
            << view->treeNode->Text();
    }
}

INSTANTIATE_TEST_SUITE_P(Densities, OptionsPageWidthGui,
                         ::testing::Combine(::testing::Values(96, 144), ::testing::Range(0, kShards)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::to_string(std::get<0>(info.param)) + "dpi_pages" +
                                    std::to_string(std::get<1>(info.param));
                         });
INSTANTIATE_TEST_SUITE_P(Densities, OptionsTreeWidthGui, ::testing::Values(96, 144),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "dpi"; });

} // namespace
} // namespace options
