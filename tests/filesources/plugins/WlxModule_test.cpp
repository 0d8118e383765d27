/*
 * Checks that a list of lister modules survives the ways it is stored and copied. One list is
 * loaded from XML, saved to a second document and loaded again, and also assigned to a copy that
 * is then changed. Signatures serve to compare whole lists, so they must match after each round
 * trip.
 */
#include "filesources/plugins/WlxModule.h"
#include "foundation/XmlConfig.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

namespace filesources
{
namespace
{

TEST(WlxList, LoadSaveAssignAndSignature)
{
    foundation::TXmlConfig config;
    // The entries cover a disabled module, one without a path and one with neither an Enabled
    // attribute nor a detect string.
    config.LoadFromString("<?xml version=\"1.0\"?><Root><Plugins><WlxPlugins>"
                          "<WlxPlugin Enabled=\"False\"><Name>Pictures</Name><Path>%NAVIGATOR_PATH%\\p.wlx64</Path>"
                          "<DetectString>EXT=\"PNG\"</DetectString></WlxPlugin>"
                          "<WlxPlugin><Name>NoPath</Name></WlxPlugin>"
                          "<WlxPlugin><Name>Text</Name><Path>c:\\t.wlx64</Path></WlxPlugin>"
                          "</WlxPlugins></Plugins></Root>");
    const xml::Element* plugins = config.LocateNode(config.GetRootNode(), "Plugins", false);
    TWLXModuleList list;
    list.Load(config, plugins);
    // "NoPath" is dropped, so "Text" moves up to index 1; its missing attribute counts as enabled.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_FALSE(list.GetWlxModule(0)->Enabled);
    EXPECT_TRUE(list.GetWlxModule(1)->Enabled);
    EXPECT_EQ(list.GetWlxModule(0)->GetDetectStr(), "EXT=\"PNG\"");
    EXPECT_EQ(list.GetWlxModule(1)->GetDetectStr(), "");
    // Names are found regardless of case.
    EXPECT_EQ(list.IndexOfName("text"), 1);

    foundation::TXmlConfig saved;
    xml::Element* root = saved.LocateNode(saved.GetRootNode(), "Plugins", true);
    list.Save(saved, root);
    EXPECT_NE(saved.SaveToString().find("<WlxPlugin Enabled=\"False\">"), std::string::npos) << saved.SaveToString();
    TWLXModuleList again;
    again.Load(saved, root);
    EXPECT_EQ(again.ComputeSignature(3), list.ComputeSignature(3));
    TWLXModuleList copy;
    copy.Assign(list);
    EXPECT_FALSE(copy.GetWlxModule(0)->Enabled);
    EXPECT_EQ(copy.ComputeSignature(3), list.ComputeSignature(3));
    copy.GetWlxModule(0)->Enabled = true;
    EXPECT_NE(copy.ComputeSignature(3), list.ComputeSignature(3)) << "the Enabled flag counts";
    copy.Move(1, 0);
    EXPECT_EQ(copy.GetWlxModule(0)->Name, "Text");
    // An index past the end is ignored.
    copy.DeleteItem(7);
    EXPECT_EQ(copy.Count(), 2);
}

TEST(WlxList, AddFromFileNamesTheModuleUpToTheFirstDot)
{
    TWLXModuleList list;
    // "a.b.wlx64" has two dots; the name ends at the first, while FileName keeps the full path.
    const int32_t index = list.AddFromFile("C:\\plugins\\a.b.wlx64");
    EXPECT_EQ(list.GetWlxModule(index)->Name, "a");
    EXPECT_EQ(list.GetWlxModule(index)->FileName, "C:\\plugins\\a.b.wlx64");
}

} // namespace
} // namespace filesources
