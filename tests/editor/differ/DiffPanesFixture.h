// Two differ panes side by side on a shown form, filled with lines and tags as the differ's compare
// writes them, and the colours they show read back from the screen.
#pragma once

#include "editor/differ/PaneFill.h"
#include "editor/differ/SynDiffControls.h"
#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace editor::differ::testing_support
{

class DiffPanesFixture : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        form.SetBounds(60, 60, 720, 300);
        left = &form.Add<TSynDiffEdit>();
        right = &form.Add<TSynDiffEdit>();
        left->SetBounds(0, 0, 350, 260);
        right->SetBounds(360, 0, 350, 260);
        for (TSynDiffEdit* pane : {left, right})
            pane->SetFont(framework::Font("DejaVu Sans Mono", 10));
        left->SetModifiedFile(right);
        right->SetOriginalFile(left);
        form.Show();
        form.RunLayout();
        Settle();
    }
    static void Fill(TSynDiffEdit& pane, const std::vector<TaggedLine>& lines)
    {
        FillPane(pane, lines);
        Settle();
    }
    static int RowMiddle(TSynDiffEdit& pane, int line)
    {
        return pane.RowColumnToPixels({1, line}).y + pane.LineHeight() / 2;
    }
    static COLORREF PixelAt(TSynDiffEdit& pane, int x, int y)
    {
        pane.Invalidate();
        ::UpdateWindow(pane.Handle());
        Settle();
        HDC dc = ::GetDC(pane.Handle());
        const COLORREF color = ::GetPixel(dc, x, y);
        ::ReleaseDC(pane.Handle(), dc);
        return color;
    }
    // Whether any pixel of the text cells [fromColumn, toColumn) of a line has the colour.
    static bool TextHas(TSynDiffEdit& pane, int line, int fromColumn, int toColumn, COLORREF color)
    {
        const framework::Point from = pane.RowColumnToPixels({fromColumn, line});
        const framework::Point to = pane.RowColumnToPixels({toColumn, line});
        PixelAt(pane, 0, 0);
        HDC dc = ::GetDC(pane.Handle());
        bool found = false;
        for (int x = from.x; x < to.x && !found; ++x)
            for (int y = from.y; y < from.y + pane.LineHeight() && !found; ++y)
                found = ::GetPixel(dc, x, y) == color;
        ::ReleaseDC(pane.Handle(), dc);
        return found;
    }

    framework::Form form;
    TSynDiffEdit* left = nullptr;
    TSynDiffEdit* right = nullptr;
};

} // namespace editor::differ::testing_support
