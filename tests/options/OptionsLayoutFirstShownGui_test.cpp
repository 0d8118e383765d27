// Every page from a fresh configuration is laid out when it is first shown: the bounds of its controls
// then are those it has after the window has been laid out again (the file associations' columns and
// buttons, the colour previews).
#include "options/OptionsWindowFixture.h"
#include "options/pages/OptionsFilePanelsColors.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;

class OptionsLayoutFirstShownGui : public OptionsWindowFixture
{
protected:
    // Where every shown control of the page stands on the screen, by its path of names and places.
    static std::map<std::string, Rect> ShownBounds(Control& page)
    {
        std::map<std::string, Rect> bounds;
        const std::function<void(Control&, const std::string&)> walk = [&](Control& control, const std::string& path)
        {
            const std::vector<Control*> children = control.Controls();
            for (size_t i = 0; i < children.size(); ++i)
            {
                Control& child = *children[i];
                if (!child.IsVisible() || !child.HandleAllocated())
                    continue;
                const std::string name = path + "/" + (child.Name().empty() ? std::to_string(i) : child.Name());
                RECT rect{};
                ::GetWindowRect(child.Handle(), &rect);
                bounds[name] = {rect.left, rect.top, rect.right, rect.bottom};
                walk(child, name);
            }
        };
        walk(page, page.Name());
        return bounds;
    }
};

TEST_F(OptionsLayoutFirstShownGui, EveryPageStandsAsAfterARelayout)
{
    StartConfiguration();
    mainwindow::TfrmMain& main = StartMainWindow();
    TfrmOptions& window = RunOptionsCommand(main, {"TfrmOptionsLanguage"});
    for (const auto& view : window.Views())
    {
        if (view->editorClass->isEmpty)
            continue;
        window.tvTreeView->SetSelected(view->treeNode);
        Settle();
        TOptionsEditor* page = window.CurrentEditor();
        ASSERT_NE(page, nullptr) << view->editorClass->name;
        const std::map<std::string, Rect> first = ShownBounds(*page);
        // The previews fill their halves when first shown.
        if (view->editorClass->name == "TfrmOptionsFilePanelsColors")
        {
            auto& colors = dynamic_cast<TfrmOptionsFilePanelsColors&>(*page);
            for (Panel* preview : {colors.pnlLeftPreview, colors.pnlRightPreview})
            {
                ASSERT_FALSE(preview->Controls().empty());
                EXPECT_EQ(preview->Controls().front()->Width(), preview->ClientWidth()) << preview->Name();
                EXPECT_EQ(preview->Controls().front()->Height(), preview->ClientHeight()) << preview->Name();
            }
            EXPECT_NEAR(colors.pnlLeftPreview->Width(), colors.pnlRightPreview->Width(), 8);
        }
        // The window lays the page out again at the same size.
        window.Realign();
        Settle();
        const std::map<std::string, Rect> again = ShownBounds(*page);
        for (const auto& [name, rect] : again)
        {
            const auto found = first.find(name);
            if (found == first.end())
                ADD_FAILURE() << name << " shows only after the relayout";
            else if (found->second != rect)
                ADD_FAILURE() << name << ": " << found->second.Width() << "x" << found->second.Height() << " at "
                              << found->second.left << "," << found->second.top << " first, " << rect.Width() << "x"
                              << rect.Height() << " at " << rect.left << "," << rect.top << " after";
        }
    }
}

} // namespace
} // namespace options
