/*
 * Checks the pure rules that turn the values of a plug-in's installation file into a plan, without
 * touching the disk. PlanPluginInstall either refuses the values or fills a plan with the kind,
 * the folder name, the library path and the extensions. The tables pair accepted spellings and
 * their normal form with values that would lead out of the plug-in's own folder. The last test
 * covers the helpers for names: the options page of a kind, the installation file's name and what
 * counts as a plain file name.
 */
#include "filesources/archives/PluginInstallRules.h"
#include "filesources/filesystem/SplitFileNames.h"

#include <gtest/gtest.h>

namespace archivestest
{
namespace
{

using namespace filesources;

TEST(PluginInstallRulesTest, PlansOnlyTheFourKindsAPlainFolderAndALibraryInsideIt)
{
    struct Case
    {
        // In the order file, type, default extension, default folder.
        TPluginInstallInfo info;
        bool accepted;
        const char* typeName;
        const char* folderName;
        const char* file;
    };
    // The accepted rows show the normal form: the kind in lower case, '/' turned into '\', and the
    // last part of the default folder as folder name, so "a/b/c" gives "c". With no default folder
    // the library's base name is used: "bin/x64/c.wdx" gives "c". The refused library rows have
    // the valid folder "x", so that only the library path can be the reason.
    const std::vector<Case> cases = {
        {{"zip.wcx", "wcx", "zip", ""}, true, "wcx", "zip", "zip.wcx"},
        {{"fs.wfx", "WFX", "", ""}, true, "wfx", "fs", "fs.wfx"},
        {{"bin/x64/c.wdx", "Wdx", "", ""}, true, "wdx", "c", "bin\\x64\\c.wdx"},
        {{"l.wlx", "wlx", "", "..\\..\\viewer"}, true, "wlx", "viewer", "l.wlx"},
        {{"l.wlx", "wlx", "", "a/b/c"}, true, "wlx", "c", "l.wlx"},
        // The kind is a folder name: "..\.." would put the plug-in outside plugins\.
        {{"p.wcx", "..\\..", "zip", ""}, false, "", "", ""},
        {{"p.wcx", "", "zip", ""}, false, "", "", ""},
        {{"p.wcx", "wcx64", "zip", ""}, false, "", "", ""},
        // The folder is always one child of plugins\<kind>\.
        {{"p.wcx", "wcx", "zip", ".."}, false, "", "", ""},
        {{"p.wcx", "wcx", "zip", "name\\.."}, false, "", "", ""},
        {{"p.wcx", "wcx", "zip", "name\\"}, false, "", "", ""},
        {{"p.wcx", "wcx", "zip", "."}, false, "", "", ""},
        {{"p.wcx", "wcx", "zip", "a:b"}, false, "", "", ""},
        {{"p.wcx", "wcx", "zip", "nul"}, false, "", "", ""},
        {{".wcx", "wcx", "zip", ""}, false, "", "", ""},
        // The library stays inside the folder.
        {{"..\\x.dll", "wcx", "zip", "x"}, false, "", "", ""},
        {{"sub\\..\\..\\x.dll", "wcx", "zip", "x"}, false, "", "", ""},
        {{"C:\\x.dll", "wcx", "zip", "x"}, false, "", "", ""},
        {{"C:x.dll", "wcx", "zip", "x"}, false, "", "", ""},
        {{"\\x.dll", "wcx", "zip", "x"}, false, "", "", ""},
        {{"\\\\server\\share\\x.dll", "wcx", "zip", "x"}, false, "", "", ""},
        {{"", "wcx", "zip", "x"}, false, "", "", ""},
        // A packer must name an extension.
        {{"p.wcx", "wcx", "", ""}, false, "", "", ""},
        {{"p.wcx", "wcx", ",", ""}, false, "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.info.type + " " + c.info.file + " " + c.info.defaultDir);
        TPluginInstallPlan plan;
        // ASSERT, because a plan that was wrongly refused isn't worth comparing.
        ASSERT_EQ(PlanPluginInstall(c.info, plan), c.accepted);
        if (!c.accepted)
            continue;
        EXPECT_EQ(plan.typeName, c.typeName);
        EXPECT_EQ(plan.folderName, c.folderName);
        EXPECT_EQ(plan.file, c.file);
    }
}

TEST(PluginInstallRulesTest, ExtensionsAreSplitAtCommasWithTheirBlanksKept)
{
    // Used for both calls on purpose: the second must come back without extensions although the
    // first left two in it.
    TPluginInstallPlan plan;
    ASSERT_TRUE(PlanPluginInstall({"z.wcx", "wcx", "zip, 7z", ""}, plan));
    EXPECT_EQ(plan.extensions, (std::vector<std::string>{"zip", " 7z"}));
    // Only the packer kind takes extensions; for "wdx" the value "zip" is accepted and ignored.
    ASSERT_TRUE(PlanPluginInstall({"z.wdx", "wdx", "zip", ""}, plan));
    EXPECT_TRUE(plan.extensions.empty());
}

TEST(PluginInstallRulesTest, NamesPagesAndTheInstallationFile)
{
    EXPECT_EQ(PluginOptionsPageName(TPluginType::Wcx), "TfrmOptionsPluginsWCX");
    EXPECT_EQ(PluginOptionsPageName(TPluginType::Wlx), "TfrmOptionsPluginsWLX");
    EXPECT_TRUE(IsPluginInstallFileName("PLUGINST.INF"));
    EXPECT_TRUE(IsPluginInstallFileName("pluginst.inf"));
    // The name has to match as a whole, in either case, so an installation file in a subfolder
    // doesn't count.
    EXPECT_FALSE(IsPluginInstallFileName("sub\\pluginst.inf"));
    for (const char* name : {"a.dll", "readme", "x y.txt", "\xC3\xA4.txt"})
        EXPECT_TRUE(IsPlainFileName(name)) << name;
    // Besides separators and wildcards this covers names that Windows treats specially: it drops a
    // trailing dot or blank, and "com1.txt" stands for a device.
    for (const char* name : {"", ".", "..", "..\\evil", "a/b", "C:", "x.", "x ", "com1.txt", "a\tb", "a*"})
        EXPECT_FALSE(IsPlainFileName(name)) << name;
}

} // namespace
} // namespace archivestest
