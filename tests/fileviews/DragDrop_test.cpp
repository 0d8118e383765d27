/*
 * Checks which drop effect the modifier keys and the drag button give, and how a drag source and a
 * drop target created from nullptr behave. Such a pair refuses registration and drags, but still
 * keeps its last status and its drop handler.
 */
#include "fileviews/DragDrop.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace fileviews;
using namespace foundation;

TEST(DropEffect, KeysAndButtonsChooseTheEffect)
{
    struct Case
    {
        TShiftState shift;
        TDragMouseButton button;
        bool defaultIsCopy;
        TDragDropEffect expected;
    };
    // On a left drag, Shift or Ctrl alone swaps the default, so copy becomes move and move becomes
    // copy. Both together link, Alt alone asks, and Alt with either one gives no effect. With
    // ssRight in the shift state the result is move even though the default is copy.
    const std::vector<Case> cases = {
        {ssLeft, dmbLeft, true, ddeCopy},
        {ssLeft | ssShift, dmbLeft, true, ddeMove},
        {ssLeft | ssCtrl, dmbLeft, true, ddeMove},
        {ssLeft | ssShift | ssCtrl, dmbLeft, true, ddeLink},
        {ssLeft | ssAlt, dmbLeft, true, ddeAsk},
        {ssLeft, dmbLeft, false, ddeMove},
        {ssLeft | ssShift, dmbLeft, false, ddeCopy},
        {ssLeft | ssCtrl, dmbLeft, false, ddeCopy},
        {ssLeft | ssShift | ssAlt, dmbLeft, true, ddeNone},
        {ssLeft | ssCtrl | ssAlt, dmbLeft, true, ddeNone},
        {ssLeft | ssRight, dmbLeft, true, ddeMove},
        {ssRight, dmbLeft, true, ddeMove},
        {ssRight | ssShift, dmbLeft, true, ddeMove},
        {0, dmbRight, true, ddeAsk},
        {ssShift | ssCtrl, dmbRight, false, ddeAsk},
        {0, dmbMiddle, true, ddeAsk},
        {0, dmbOther, true, ddeNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDropEffectForShiftAndButton(c.shift, c.button, c.defaultIsCopy), c.expected)
            << "shift " << c.shift << " button " << c.button << " copy " << c.defaultIsCopy;
}

TEST(DragDropSource, TheNullSourceReportsAFailedDrag)
{
    const auto source = CreateDragDropSource(nullptr);
    // The status reads dsDropped before any drag has run, so it means something only after
    // DoDragDrop.
    EXPECT_EQ(source->GetLastStatus(), dsDropped);
    EXPECT_FALSE(source->RegisterEvents([] { return true; }, {}, [] { return true; }));
    EXPECT_FALSE(source->DoDragDrop({"C:\\a.txt"}, dmbLeft, {}));
    EXPECT_EQ(source->GetLastStatus(), dsFailed);
    const auto target = CreateDragDropTarget(nullptr);
    EXPECT_FALSE(target->RegisterEvents({}, {}, [](auto&, auto, auto) { return true; }, {}));
    // The handler is stored although RegisterEvents returned false, and it stays until
    // UnregisterEvents.
    EXPECT_TRUE(static_cast<bool>(target->GetDropEvent()));
    target->UnregisterEvents();
    EXPECT_FALSE(static_cast<bool>(target->GetDropEvent()));
    EXPECT_FALSE(IsExternalDragDropSupported());
}

} // namespace
