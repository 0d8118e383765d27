/*
 * Checks without any window how the tweak dialog's packer model gathers the extensions registered
 * for one library, edits them and writes them back. The model is built from a list and the index
 * of one entry; edits stay in the model until Apply is given the new path and the list. Entries of
 * another library in the same list must come through untouched. The last test checks which extra
 * fields each plug-in kind shows.
 */
#include "filesources/plugins/TweakPlugin.h"

#include <gtest/gtest.h>

namespace filesources
{
namespace
{

// A packer library registered for zip, tar and gz, and another library's entry between them.
void FillPackers(TWCXModuleList& list, bool enabled = true)
{
    // The indexes matter to the tests: zip 0, rar 1, tar 2, gz 3. List index 2 is thus model item
    // 1, because rar is skipped.
    list.Clear();
    list.Add("zip", 735, enabled, "C:\\old\\zip.wcx64");
    list.Add("rar", 4, true, "C:\\other\\rar.wcx64");
    list.Add("tar", 223, enabled, "C:\\old\\zip.wcx64");
    list.Add("gz", 91, enabled, "C:\\old\\zip.wcx64");
}

TEST(TweakPacker, ListsTheLibrarysExtensionsAndMovesThemAllOnApply)
{
    TWCXModuleList list;
    FillPackers(list);
    TTweakPackerModel model(list, 2);
    ASSERT_EQ(model.Items().size(), 3u);
    EXPECT_EQ(model.Items()[0].extension, "zip");
    EXPECT_EQ(model.Items()[2].extension, "gz");
    EXPECT_EQ(model.Current(), 1) << "entry 2 is tar, the second item";
    EXPECT_EQ(model.Items()[1].flags, 223);
    model.SetFlags(1, 95);
    model.Apply("C:\\new\\zip.wcx64", list);
    ASSERT_EQ(list.Count(), 4);
    for (int32_t i : {0, 2, 3})
        EXPECT_EQ(list.GetFileName(i), "C:\\new\\zip.wcx64") << i;
    EXPECT_EQ(list.GetFileName(1), "C:\\other\\rar.wcx64");
    EXPECT_EQ(list.GetFlags(2), 95);
    EXPECT_EQ(list.GetFlags(0), 735);
}

TEST(TweakPacker, TheLastExtensionStaysAndAddedOnesTakeTheLibrarysEnabledState)
{
    TWCXModuleList list;
    FillPackers(list, false);
    TTweakPackerModel model(list, 0);
    // The selection was on item 0 and follows the removal: position 2 no longer exists, so it
    // falls back to the new last item, 1.
    EXPECT_TRUE(model.Remove(2));
    EXPECT_EQ(model.Current(), 1) << "the removed one was last";
    EXPECT_TRUE(model.CanRemove());
    EXPECT_TRUE(model.Remove(0));
    EXPECT_FALSE(model.CanRemove());
    EXPECT_FALSE(model.Remove(0));
    ASSERT_EQ(model.Items().size(), 1u);
    EXPECT_EQ(model.Items()[0].extension, "tar");
    model.Add("tgz", 95);
    EXPECT_TRUE(model.Rename(0, "tape"));
    model.Apply("C:\\old\\zip.wcx64", list);
    // rar stays at 0, tar's entry becomes "tape" in place, "tgz" is appended, and the removed zip
    // and gz are gone from the list.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetExt(1), "tape");
    EXPECT_EQ(list.GetExt(2), "tgz");
    EXPECT_FALSE(list.GetEnabled(2)) << "added to a disabled library, added disabled";
}

TEST(TweakOther, FieldsShownByKind)
{
    EXPECT_FALSE(TweakFieldsShown(pkFileSystem).detectString);
    EXPECT_FALSE(TweakFieldsShown(pkFileSystem).description);
    EXPECT_TRUE(TweakFieldsShown(pkLister).detectString);
    EXPECT_TRUE(TweakFieldsShown(pkContent).detectString);
    EXPECT_TRUE(TweakFieldsShown(pkSearch).description);
}

} // namespace
} // namespace filesources
