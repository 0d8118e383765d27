/*
 * Checks the rules behind the make-directory dialog without opening it: trimming a typed name,
 * expanding date patterns, showing the example and keeping the history. Names and results are
 * plain strings, and the time is passed in, so the outcomes do not depend on the day of the run.
 */
#include "controls/MkDirRules.h"

#include <gtest/gtest.h>

namespace controls
{
namespace
{

TEST(MkDirRules, TrimsComponentsButKeepsDotComponents)
{
    // Each part between backslashes is trimmed on its own. The parts "." and ".." survive as path
    // steps, but "..." is nothing but trailing dots and ends up empty.
    const struct
    {
        const char* typed;
        const char* expected;
    } cases[] = {
        {" new folder .", "new folder"},
        {" a \\ b.\\c ", "a\\b\\c"},
        {"..\\new", "..\\new"},
        {" .. \\sibling", "..\\sibling"},
        {".\\x", ".\\x"},
        {"a\\..\\b", "a\\..\\b"},
        {"...", ""},
        {"..", ".."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimMkDirName(c.typed), c.expected) << c.typed;
}

TEST(MkDirRules, ExpandsBracketedDateFormats)
{
    const rtl::TDateTime now = rtl::EncodeDate(2026, 12, 27) + rtl::EncodeTime(6, 5, 0, 0);
    EXPECT_EQ(ExpandMkDirPattern("backup [yyyy]", now), "backup 2026");
    EXPECT_EQ(ExpandMkDirPattern("[yyyy]-[mm]-[dd] x", now), "2026-12-27 x");
    // A "]" before the first "[" stops the expansion; the rest stays literal.
    EXPECT_EQ(ExpandMkDirPattern("a]b[yyyy]", now), "a]b[yyyy]");
    EXPECT_EQ(ExpandMkDirPattern("[yyyy] c]d[", now), "2026 c]d[");
    EXPECT_EQ(ExpandMkDirPattern("plain", now), "plain");

    // A space before the "<" does not hide the pattern mark. Without the mark, or with the
    // extended syntax off, the example is one space.
    EXPECT_EQ(MkDirExample(" <backup [yyyy]", true, now), "backup 2026");
    EXPECT_EQ(MkDirExample("<backup [yyyy]", false, now), " ");
    EXPECT_EQ(MkDirExample("backup [yyyy]", true, now), " ");
}

TEST(MkDirRules, HistoryKeepsTwentyNewestFirst)
{
    config::THistoryList history;
    for (int i = 1; i <= 21; ++i)
        AddToMkDirHistory(history, "name" + std::to_string(i), false);
    ASSERT_EQ(history.size(), 20u);
    EXPECT_EQ(history.front().text, "name21");
    EXPECT_EQ(history.back().text, "name2"); // the oldest, name1, dropped

    // Matches "name5" regardless of case: the old entry moves to the front with its old spelling
    // and takes the new tag.
    AddToMkDirHistory(history, "NAME5", true);
    ASSERT_EQ(history.size(), 20u);
    EXPECT_EQ(history.front().text, "name5");
    EXPECT_EQ(history.front().tag, 1);
    EXPECT_EQ(history[1].text, "name21");
}

} // namespace
} // namespace controls
