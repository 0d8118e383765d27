#include "filesources/plugins/RsxModule.h"
#include "foundation/XmlConfig.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

#include <cstring>

namespace filesources
{
namespace
{

std::string Field(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

TEST(RsxRecord, PartialNameSearchWrapsTheMasksAndLeavesTheRestZero)
{
    TRsxSearchCriteria criteria;
    criteria.startPath = "C:\\Daten\\";
    criteria.fileMask = "a.txt;b.txt";
    criteria.partialName = true;
    criteria.isFileSizeFrom = true;
    criteria.fileSizeFrom = 42;
    criteria.findText = true;
    criteria.text = "Grüße";
    TRsxSearchRecord record;
    std::memset(&record, 0xAA, sizeof record);
    std::string error;
    ASSERT_TRUE(BuildRsxSearchRecord(criteria, record, error)) << error;
    EXPECT_EQ(Field(record.startPath, sizeof record.startPath), "C:\\Daten\\");
    EXPECT_EQ(Field(record.fileMask, sizeof record.fileMask), "*a.txt;b.txt*");
    EXPECT_EQ(record.attributes, 511);
    EXPECT_EQ(record.isFileSizeFrom, 1);
    EXPECT_EQ(record.isFileSizeTo, 0);
    EXPECT_EQ(record.fileSizeFrom, 42);
    EXPECT_EQ(record.isFindText, 1);
    EXPECT_EQ(Field(record.findText, sizeof record.findText), "Grüße");
    // Every byte past the texts' NULs and between the fields is zero.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    EXPECT_EQ(bytes[1023], 0);
    EXPECT_EQ(bytes[1024 + 13], 0);
    for (size_t offset : {2185u, 2191u, 2210u, 2215u, 4283u, 4287u})
        EXPECT_EQ(bytes[offset], 0) << offset;
}

// A field the record can't hold whole is refused with its name: a start path cut to fit would make
// the plug-in search another folder.
TEST(RsxRecord, AFieldThatDoesNotFitWholeIsRefused)
{
    struct Case
    {
        TRsxSearchCriteria criteria;
        bool accepted;
        const char* field;
    };
    TRsxSearchCriteria longPath;
    longPath.startPath = "C:\\" + std::string(1021, 'p');
    TRsxSearchCriteria fullPath;
    fullPath.startPath = "C:\\" + std::string(1020, 'p');
    TRsxSearchCriteria partial;
    partial.fileMask = std::string(1022, 'm');
    partial.partialName = true;
    TRsxSearchCriteria partialFits;
    partialFits.fileMask = std::string(1021, 'm');
    partialFits.partialName = true;
    TRsxSearchCriteria text;
    text.text = std::string(512, '\0') + std::string(512, 'x');
    const Case cases[] = {
        {longPath, false, "start path"}, {fullPath, true, ""},          {partial, false, "file mask"},
        {partialFits, true, ""},         {text, false, "text to find"},
    };
    for (const Case& test : cases)
    {
        TRsxSearchRecord record;
        std::string error;
        EXPECT_EQ(BuildRsxSearchRecord(test.criteria, record, error), test.accepted) << test.field;
        if (test.accepted)
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(test.field), std::string::npos) << error;
    }
}

TEST(RsxList, LoadSaveAssignAndSignature)
{
    foundation::TXmlConfig config;
    config.LoadFromString("<?xml version=\"1.0\"?><Root><Plugins><RsxPlugins>"
                          "<RsxPlugin><Name>Finder</Name><Path>%NAVIGATOR_PATH%\\f.rsx</Path>"
                          "<Description>Finds</Description></RsxPlugin>"
                          "<RsxPlugin><Name>NoPath</Name></RsxPlugin>"
                          "<RsxPlugin><Name>Bare</Name><Path>c:\\b.rsx</Path></RsxPlugin>"
                          "</RsxPlugins></Plugins></Root>");
    const xml::Element* plugins = config.LocateNode(config.GetRootNode(), "Plugins", false);
    TRSXModuleList list;
    list.Load(config, plugins);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.IndexOfName("FINDER"), 0);
    EXPECT_EQ(list.GetRsxModule(0)->Description, "Finds");
    EXPECT_EQ(list.GetRsxModule(1)->Description, "");
    EXPECT_FALSE(list.LoadModule("missing"));
    list.DeleteItem(5);
    EXPECT_EQ(list.Count(), 2);

    foundation::TXmlConfig saved;
    xml::Element* root = saved.LocateNode(saved.GetRootNode(), "Plugins", true);
    list.Save(saved, root);
    TRSXModuleList again;
    again.Load(saved, root);
    EXPECT_EQ(again.ComputeSignature(1), list.ComputeSignature(1));
    TRSXModuleList copy;
    copy.Assign(list);
    EXPECT_EQ(copy.ComputeSignature(1), list.ComputeSignature(1));
    copy.GetRsxModule(0)->Description = "Other";
    EXPECT_NE(copy.ComputeSignature(1), list.ComputeSignature(1));
    copy.Move(0, 1);
    EXPECT_EQ(copy.GetRsxModule(1)->Name, "Finder");
}

} // namespace
} // namespace filesources
