/*
 * Pins down what happens when a component is destroyed, using notifiers whose callbacks write to a
 * local list or counter. The inner scopes matter: they run the destructors before the expectations
 * read the results. What the callbacks capture is declared outside those scopes, so it is still
 * alive when they fire.
 */
#include "platform/framework/Actions.h"
#include "platform/framework/Component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace framework
{
namespace
{

TEST(ComponentTest, EveryObserverHearsOfADestroyedComponentOnce)
{
    std::vector<std::string> heard;
    FreeNotifier first, second;
    first.onFreeNotification = [&](Component& gone) { heard.push_back("first " + gone.Name()); };
    second.onFreeNotification = [&](Component& gone) { heard.push_back("second " + gone.Name()); };
    {
        Component watched;
        watched.SetName("form");
        watched.FreeNotification(first);
        watched.FreeNotification(second);
        watched.FreeNotification(first); // once only
    }
    // Sorted because the order in which observers are told is left open here.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"first form", "second form"}));

    // A removed observer hears nothing; a destroyed one is forgotten by what it watched.
    heard.clear();
    {
        Component watched;
        watched.FreeNotification(first);
        watched.RemoveFreeNotification(first);
        auto gone = std::make_unique<FreeNotifier>();
        gone->onFreeNotification = [&](Component&) { heard.push_back("freed observer"); };
        watched.FreeNotification(*gone);
        // Destroyed before what it watches, so a pointer left behind in watched would be followed
        // when the scope ends.
        gone.reset();
    }
    EXPECT_TRUE(heard.empty());
}

TEST(ActionListTest, FindsIgnoringAsciiCaseAndFreesItsActions)
{
    FreeNotifier notifier;
    int destroyed = 0;
    notifier.onFreeNotification = [&](Component&) { ++destroyed; };
    {
        ActionList list;
        Action& copy = list.Add("actCopy");
        list.Add("actCopyToClipboard").FreeNotification(notifier);
        copy.FreeNotification(notifier);
        EXPECT_EQ(list.FindIgnoringCase("ACTCOPY"), &copy);
        EXPECT_EQ(list.FindIgnoringCase("actcopy"), &copy);
        EXPECT_EQ(list.Find("actcopy"), nullptr);
        // The whole name has to match: a common start of both names finds nothing.
        EXPECT_EQ(list.FindIgnoringCase("actCop"), nullptr);
    }
    EXPECT_EQ(destroyed, 2);
}

} // namespace
} // namespace framework
