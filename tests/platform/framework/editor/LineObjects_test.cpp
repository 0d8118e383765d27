// The objects of the editor's lines follow their lines as text with line breaks goes in and out.
#include "platform/framework/editor/LineObjects.h"

#include <gtest/gtest.h>

#include <vector>

namespace framework
{
namespace
{

std::vector<std::intptr_t> All(const LineObjects& objects)
{
    std::vector<std::intptr_t> all;
    for (int line = 0; line < objects.Count(); ++line)
        all.push_back(objects.Get(line));
    return all;
}

TEST(LineObjects, ObjectsMoveWithTheirLines)
{
    struct Case
    {
        const char* what;
        bool insert;
        int line;
        bool atLineStart;
        int lines;
        std::vector<std::intptr_t> expected;
    };
    // Lines 0..3 carry 10, 11, 12, 13.
    const Case cases[] = {
        {"Enter at a line's start pushes it down", true, 1, true, 1, {10, 0, 11, 12, 13}},
        {"Enter inside a line opens one below", true, 1, false, 1, {10, 11, 0, 12, 13}},
        {"two lines pasted at the end", true, 3, false, 2, {10, 11, 12, 13, 0, 0}},
        {"a whole line deleted", false, 1, true, 1, {10, 12, 13}},
        {"a line joined to the one above", false, 1, false, 1, {10, 11, 13}},
        {"lines from a start to the middle of another", false, 0, true, 2, {12, 13}},
        {"more lines than there are", false, 2, false, 9, {10, 11, 12}},
        {"everything", false, 0, true, 4, {0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LineObjects objects;
        objects.Reset(4);
        for (int line = 0; line < 4; ++line)
            objects.Set(line, 10 + line);
        if (c.insert)
            objects.Inserted(c.line, c.atLineStart, c.lines);
        else
            objects.Deleted(c.line, c.atLineStart, c.lines);
        EXPECT_EQ(All(objects), c.expected);
    }
}

TEST(LineObjects, UndoGivesDeletedLinesTheirObjectsBackAndRedoTakesThemAgain)
{
    using Cause = LineObjects::Cause;
    LineObjects objects;
    objects.Reset(5);
    for (int line = 0; line < 5; ++line)
        objects.Set(line, 10 + line);
    // Lines 1 and 2 deleted whole (from position 4), then line 4 joined to line 3 (at position 9).
    objects.Deleted(1, true, 2, Cause::Edit, 4);
    objects.Deleted(1, false, 1, Cause::Edit, 9);
    EXPECT_EQ(All(objects), (std::vector<std::intptr_t>{10, 13}));
    // Undo walks back: the join first, then the two lines.
    objects.Inserted(1, false, 1, Cause::Undo, 9);
    EXPECT_EQ(All(objects), (std::vector<std::intptr_t>{10, 13, 14}));
    objects.Inserted(1, true, 2, Cause::Undo, 4);
    EXPECT_EQ(All(objects), (std::vector<std::intptr_t>{10, 11, 12, 13, 14}));
    // Redo deletes them again, and a second undo brings them back again.
    objects.Deleted(1, true, 2, Cause::Redo, 4);
    EXPECT_EQ(All(objects), (std::vector<std::intptr_t>{10, 13, 14}));
    objects.Inserted(1, true, 2, Cause::Undo, 4);
    EXPECT_EQ(All(objects), (std::vector<std::intptr_t>{10, 11, 12, 13, 14}));
    // The undo of an insertion brings nothing back later, and an undo out of step restores nothing.
    objects.Inserted(0, true, 1, Cause::Edit, 0);
    objects.Deleted(0, true, 1, Cause::Undo, 0);
    objects.Deleted(2, true, 1, Cause::Edit, 8);
    objects.Inserted(2, true, 1, Cause::Undo, 99);
    EXPECT_EQ(All(objects), (std::vector<std::intptr_t>{10, 11, 0, 13, 14}));
    objects.Deleted(2, true, 1, Cause::Edit, 8);
    objects.ForgetHistory();
    objects.Inserted(2, true, 1, Cause::Undo, 8);
    EXPECT_EQ(All(objects), (std::vector<std::intptr_t>{10, 11, 0, 13, 14}));
}

TEST(LineObjects, LinesOutsideTheTextHaveNoObject)
{
    LineObjects objects;
    EXPECT_EQ(objects.Count(), 1) << "an empty text still has its one line";
    objects.Set(5, 7);
    objects.Set(-1, 7);
    EXPECT_EQ(objects.Get(5), 0);
    EXPECT_EQ(objects.Get(-1), 0);
    EXPECT_EQ(All(objects), (std::vector<std::intptr_t>{0}));
}

} // namespace
} // namespace framework
