// The queue choice of the operation dialogs: what each button, menu item and command leaves for the
// operation, and what the next dialog offers.
#include "controls/QueueChoice.h"
#include "filesources/OperationsManager.h"

#include <gtest/gtest.h>

namespace controls
{
namespace
{

TEST(QueueChoice, ButtonsAndMenuItemsSetTheQueueTheNextDialogOffers)
{
    struct Case
    {
        const char* what;
        int32_t before;
        // True means the act went as expected. Rows whose menu item must be refused negate the
        // result of PickMenuItem, so one EXPECT_TRUE serves the whole table.
        std::function<bool(TQueueChoice&)> act; // whether the dialog closes
        // The queue left for the operation at hand; nextOffered is the value after the next Open.
        // Start turns 3 into 0 for this operation, and the next dialog offers 1.
        int32_t after;
        int32_t nextOffered;
    };
    const Case cases[] = {
        {"Start", 3,
         [](TQueueChoice& q)
         {
             q.Start();
             return true;
         },
         0, 1},
        {"Start on a fixed modal queue", -1,
         [](TQueueChoice& q)
         {
             q.Start();
             return true;
         },
         -1, 1},
        {"Add To Queue keeps the number shown", 3, [](TQueueChoice&) { return true; }, 3, 3},
        {"Queue 4", 1, [](TQueueChoice& q) { return q.PickMenuItem("mnuQueue4"); }, 4, 4},
        {"Queue 5", 2, [](TQueueChoice& q) { return q.PickMenuItem("mnuQueue5"); }, 5, 5},
        {"a menu item without a digit", 2, [](TQueueChoice& q) { return !q.PickMenuItem("mnuNewQueue"); }, 2, 2},
        {"a short name", 2, [](TQueueChoice& q) { return !q.PickMenuItem("mnuQueue"); }, 2, 2},
    };
    for (const Case& c : cases)
    {
        TQueueChoice queue(c.before);
        EXPECT_TRUE(c.act(queue)) << c.what;
        EXPECT_EQ(queue.Value(), c.after) << c.what;
        // Opening again replaces 0 and the fixed -1 by 1, and keeps a queue number such as 4.
        queue.Open();
        EXPECT_EQ(queue.Value(), c.nextOffered) << c.what;
        EXPECT_EQ(queue.QueueButtonCaption("A&dd To Queue"), "A&dd To Queue #" + std::to_string(c.nextOffered))
            << c.what;
    }
}

TEST(QueueChoice, TheAddToQueueCommandReadsItsQueueId)
{
    struct Case
    {
        commands::TCommandParams params;
        int32_t before;
        bool closes;
        int32_t after;
        // Whether the callback for a new queue was called, which only a negative id should cause.
        bool newQueueAsked;
    };
    // A missing, empty or unreadable id gives queue 1 and not the 3 set before. When the queue is
    // fixed at -1, the command is refused and even a valid id changes nothing.
    const Case cases[] = {
        {{}, 3, true, 1, false},
        {{"queueid=x"}, 3, true, 1, false},
        {{"queueid="}, 3, true, 1, false},
        {{"QueueId=4"}, 3, true, 1, false}, // names compare exactly
        {{"queueid=0"}, 3, true, 0, false}, // at once, in the free queue
        {{"queueid=4"}, 1, true, 4, false},
        {{"other=2", "queueid=7"}, 1, true, 7, false},
        {{"queueid=-1"}, 1, true, 6, true},
        {{"queueid=-5"}, 1, true, 6, true},
        {{"queueid=4"}, -1, false, -1, false}, // fixed by a source without background operations
        {{}, -1, false, -1, false},
    };
    for (const Case& c : cases)
    {
        TQueueChoice queue(c.before);
        bool asked = false;
        // The callback stands in for making a new queue. No other row starts or ends with 6, so
        // finding 6 proves that its result was used.
        EXPECT_EQ(queue.AddToQueueCommand(c.params,
                                          [&]
                                          {
                                              asked = true;
                                              return 6;
                                          }),
                  c.closes)
            << ::testing::PrintToString(c.params);
        EXPECT_EQ(queue.Value(), c.after) << ::testing::PrintToString(c.params);
        EXPECT_EQ(asked, c.newQueueAsked) << ::testing::PrintToString(c.params);
    }
}

TEST(QueueChoice, ASourceWithoutBackgroundOperationsFixesTheModalQueueForOneDialog)
{
    TQueueChoice queue(4);
    queue.Open(true);
    EXPECT_EQ(queue.Value(), TQueueChoice::kFixedModal);
    // Start would turn an ordinary queue into 0, but the fixed one has to stay, or the operation
    // would run in the background.
    queue.Start();
    EXPECT_EQ(queue.Value(), filesources::ModalQueueId);
    // Open without the argument lifts the restriction and offers 1, not the 4 from before.
    queue.Open();
    EXPECT_EQ(queue.Value(), 1);
}

TEST(QueueChoice, TheTwoDialogFamiliesKeepTheirOwnValues)
{
    // Both functions hand out objects that outlive the call, so values set here would reach later
    // tests in the same process. The last two lines therefore put both back to 1; a failed EXPECT
    // does not skip them.
    ButtonFormQueue().Set(5);
    CopyDialogQueue().Set(2);
    EXPECT_EQ(ButtonFormQueue().Value(), 5);
    EXPECT_EQ(CopyDialogQueue().Value(), 2);
    ButtonFormQueue().Set(1);
    CopyDialogQueue().Set(1);
}

} // namespace
} // namespace controls
