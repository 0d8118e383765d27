/*
 * Checks the decisions behind a drag and drop, from the gesture to the plan. A drop effect or a
 * chosen menu item becomes an operation number, and the same numbering is the first of the facts
 * from which PlanDropOperation makes its plan. The other tests cover which paths count as
 * temporary, which differs for files dropped from outside, and whether a tab accepts the files at
 * all. The tests are tables of plain values and share no state.
 */
#include "main/window/DropsLogic.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

// An empty result means that no operation follows from the gesture alone. That holds for none and
// ask, and also for numbers outside the range such as 5 and -1. The link effect yields a symlink;
// a hard link is reached through its menu item.
TEST(DropsLogic, EffectsAndMenuItemsChooseTheirOperation)
{
    // Effects: 0 none, 1 copy, 2 move, 3 link, 4 ask; operations: 0 copy, 1 move, 2 symlink, 3 hard link.
    const std::vector<std::pair<int32_t, std::optional<int32_t>>> effects{
        {0, std::nullopt}, {1, 0}, {2, 1}, {3, 2}, {4, std::nullopt}, {5, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [effect, operation] : effects)
        EXPECT_EQ(DropOperationOfEffect(effect), operation) << effect;

    const std::vector<std::pair<std::string, std::optional<int32_t>>> items{
        {"miCopy", 0},     {"miMove", 1}, {"miSymLink", 2}, {"miHardLink", 3}, {"miCancel", std::nullopt},
        {"", std::nullopt}};
    for (const auto& [name, operation] : items)
        EXPECT_EQ(DropOperationOfMenuItem(name), operation) << name;

    // The menu order is not the operation numbering: the hard-link item stands at index 2 but
    // means operation 3. Items must therefore be resolved by name and not by position.
    std::vector<std::string> captions;
    for (const TDropMenuItem& item : kDropMenuItems)
        captions.emplace_back(item.caption);
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Copy...", "Move...", "Create link...", "Create symlink...", "-", "Cancel"}));
    // The hard-link item is the one called "Create link...".
    EXPECT_EQ(kDropMenuItems[2].name, "miHardLink");
}

TEST(DropsLogic, TheDropPlanFollowsTheSourceTheTemporaryFolderAndTheLinkRules)
{
    using P = TDropPlan;
    struct Case
    {
        const char* what;
        TDropFacts facts;
        // A link needs a local target, and its source must be local or come from outside the
        // program. So the external link from the temporary folder is allowed although its source
        // is not marked local, while a link out of an archive is not supported.
        P::TKind kind;
        // The dialog setting, the last fact, acts in one of two ways: an ordinary transfer passes
        // it to showDialog, a temporary transfer turns it into confirm and shows no dialog.
        bool move, confirm, showDialog;
        // Ordinary transfers expect queue 0, temporary ones -1.
        int32_t queue;
        // In transfers these two are opposites that follow the external fact: a drop from outside
        // is read from the local file system and leaves the source selection alone, an internal
        // one clears it.
        bool fromLocal, clearSelection;
    };
    // Facts: operation, target source, external, in temp, source local, target local, dialog setting.
    const Case cases[] = {
        {"no target source",
         {0, false, false, false, true, true, true},
         P::dpNotSupported,
         false,
         false,
         false,
         0,
         false,
         false},
        {"internal copy", {0, true, false, false, true, true, true}, P::dpTransfer, false, false, true, 0, false, true},
        {"internal move, no dialog",
         {1, true, false, false, false, false, false},
         P::dpTransfer,
         true,
         false,
         false,
         0,
         false,
         true},
        {"external copy", {0, true, true, false, false, true, true}, P::dpTransfer, false, false, true, 0, true, false},
        {"external move from temp",
         {1, true, true, true, false, true, true},
         P::dpTemporaryTransfer,
         true,
         true,
         false,
         -1,
         true,
         false},
        {"external copy from temp, no question",
         {0, true, true, true, false, true, false},
         P::dpTemporaryTransfer,
         false,
         false,
         false,
         -1,
         true,
         false},
        // A drag inside the program of files in the temporary folder is a plain copy.
        {"internal copy from temp",
         {0, true, false, true, true, true, true},
         P::dpTransfer,
         false,
         false,
         true,
         0,
         false,
         true},
        {"external link from temp",
         {2, true, true, true, false, true, true},
         P::dpLink,
         false,
         false,
         false,
         0,
         false,
         false},
        {"local hard link", {3, true, false, false, true, true, true}, P::dpLink, false, false, false, 0, false, false},
        {"link from an archive",
         {2, true, false, false, false, true, true},
         P::dpNotSupported,
         false,
         false,
         false,
         0,
         false,
         false},
        {"link into an archive",
         {3, true, true, false, false, false, true},
         P::dpNotSupported,
         false,
         false,
         false,
         0,
         false,
         false},
        {"unknown operation",
         {7, true, false, false, true, true, true},
         P::dpNotSupported,
         false,
         false,
         false,
         0,
         false,
         false},
    };
    for (const Case& c : cases)
    {
        const TDropPlan plan = PlanDropOperation(c.facts);
        EXPECT_EQ(plan.kind, c.kind) << c.what;
        // The remaining fields are compared for transfers alone; for links and unsupported drops
        // their values in the table are fillers.
        if (plan.kind != P::dpTransfer && plan.kind != P::dpTemporaryTransfer)
            continue;
        EXPECT_EQ(plan.move, c.move) << c.what;
        EXPECT_EQ(plan.confirm, c.confirm) << c.what;
        EXPECT_EQ(plan.showDialog, c.showDialog) << c.what;
        EXPECT_EQ(plan.queueIdentifier, c.queue) << c.what;
        EXPECT_EQ(plan.fromLocalFileSystem, c.fromLocal) << c.what;
        EXPECT_EQ(plan.clearSourceSelection, c.clearSelection) << c.what;
    }
}

TEST(DropsLogic, TheTemporaryFolderHoldsItsTreeAndItselfOnly)
{
    const std::string temp = "C:\\Users\\me\\AppData\\Local\\Temp\\";
    EXPECT_TRUE(IsInTemporaryFolder(temp, temp + "a.txt"));
    EXPECT_TRUE(IsInTemporaryFolder(temp, temp + "x\\y\\a.txt"));
    // The folder itself counts even without its closing backslash and in another case, but
    // Temporary, which merely begins with the same letters, does not.
    EXPECT_TRUE(IsInTemporaryFolder(temp, "c:\\users\\ME\\AppData\\Local\\Temp"));
    EXPECT_FALSE(IsInTemporaryFolder(temp, "C:\\Users\\me\\AppData\\Local\\Temporary\\a.txt"));
    EXPECT_FALSE(IsInTemporaryFolder(temp, "C:\\Users\\me\\a.txt"));
    // An empty folder is a prefix of any path, so a bare prefix test would wrongly say yes here.
    EXPECT_FALSE(IsInTemporaryFolder("", "C:\\a.txt"));
    EXPECT_EQ(ProposedLinkName("D:\\target\\", "a.txt"), "D:\\target\\a.txt");
}

TEST(DropsLogic, ATabTakesFilesUnlessItIsTheSourceOrLockedAwayFromItsPath)
{
    struct Case
    {
        TDropTab tab;
        bool takes;
    };
    const Case cases[] = {
        {{false, false, 0, "", "C:\\a\\"}, false},
        {{true, false, 0, "", "C:\\a\\"}, true},
        {{true, true, 0, "", "C:\\a\\"}, false},
        {{true, false, 1, "C:\\a\\", "C:\\a\\"}, true},
        {{true, false, 1, "C:\\a\\", "C:\\a\\b\\"}, false},
        {{true, false, 2, "C:\\a\\", "C:\\b\\"}, false},
        {{true, false, 3, "C:\\b\\", "C:\\b\\"}, true},
        {{true, true, 1, "C:\\a\\", "C:\\a\\"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabTakesDroppedFiles(c.tab), c.takes)
            << c.tab.found << c.tab.isDragSource << c.tab.lockState << " " << c.tab.lockPath << " " << c.tab.viewPath;
}

} // namespace
} // namespace mainwindow
