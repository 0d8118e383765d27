// The archive dialogs' rules without their windows: extensions with and without the tar step, the
// tar rule of one-file packers, the proposed names and the unpack target beside the archive.
#include "controls/ArchiveDlgRules.h"

#include <gtest/gtest.h>

namespace controls
{
namespace
{

// Each case is one call to a pure function, so order doesn't matter. The dot in front is optional
// on input and present in every result.
TEST(ArchiveDlgRules, ExtensionsTakeTheTarStepInFrontOnce)
{
    struct Case
    {
        const char* text;
        bool tarFirst;
        const char* expected;
    };
    // "gz" and ".gz" both give ".tar.gz", so the dot is added just when needed. ".TAR.gz" comes
    // back unchanged: the tar step is recognised in either case and the typed spelling is kept.
    const Case cases[] = {
        {"zip", false, ".zip"},       {"gz", true, ".tar.gz"},      {".gz", true, ".tar.gz"},
        {".tar.gz", true, ".tar.gz"}, {".TAR.gz", true, ".TAR.gz"}, {".exe", false, ".exe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackExtensionFor(c.text, c.tarFirst), c.expected) << c.text;
    EXPECT_EQ(ReplaceNameEnding("C:\\out\\a.none", ".none", ".zip"), "C:\\out\\a.zip");
    // A name the user typed with another ending is left as typed.
    EXPECT_EQ(ReplaceNameEnding("C:\\out\\a.7z", ".zip", ".gz"), "C:\\out\\a.7z");
}

TEST(ArchiveDlgRules, TheTarRuleOfOneFilePackers)
{
    struct Case
    {
        // The first four fields are the arguments of ApplyTarRule, the last four the states
        // expected back.
        bool oneFileOnly, hasFolder;
        int count;
        const char* type;
        bool tarChecked, tarEnabled, separateChecked, touchesSeparate;
    };
    // For one-file packers, two items with a folder lock the tar box ticked, one plain file leaves
    // it free and unticked, and three files tick it but let the user untick it. The tar types
    // themselves can't be put in a tar again.
    const Case cases[] = {
        {true, true, 2, "gz", true, false, false, false},    {true, false, 1, "gz", false, true, true, true},
        {true, false, 3, "gz", true, true, false, true},     {false, true, 3, "zip", false, true, false, true},
        {false, false, 1, "tar", false, false, false, true}, {false, false, 1, "tar.lz", false, false, false, true},
    };
    for (const Case& c : cases)
    {
        const TTarRuleStates states = ApplyTarRule(c.oneFileOnly, c.hasFolder, c.count, c.type);
        // Type and count together differ in every row, so a message ending in "gz3" names the
        // failing row.
        EXPECT_EQ(states.putInTarChecked, c.tarChecked) << c.type << c.count;
        EXPECT_EQ(states.putInTarEnabled, c.tarEnabled) << c.type << c.count;
        EXPECT_EQ(states.separateChecked, c.separateChecked) << c.type << c.count;
        EXPECT_EQ(states.touchesSeparate, c.touchesSeparate) << c.type << c.count;
    }
}

TEST(ArchiveDlgRules, ProposedNamesAndUnpackTargets)
{
    filesources::TFiles one("C:\\data\\");
    auto notes = std::make_unique<filesources::TFile>("C:\\data\\");
    notes->SetName("notes.txt");
    // The list takes ownership here, so notes is null afterwards.
    one.Add(std::move(notes));
    EXPECT_EQ(ProposeArchiveName(one), "notes");
    filesources::TFiles none("D:\\");
    // With no file to take a name from, the fixed name is used.
    EXPECT_EQ(ProposeArchiveName(none), "archive");

    EXPECT_EQ(AbsoluteUnpackPath("sub", "C:\\data\\x.zip"), "C:\\data\\sub\\");
    EXPECT_EQ(AbsoluteUnpackPath("..\\up\\", "C:\\data\\x.zip"), "C:\\up\\");
    EXPECT_EQ(AbsoluteUnpackPath("D:\\to", "C:\\data\\x.zip"), "D:\\to\\");
    // A target that starts at the root isn't joined to the archive's folder, nor given its drive;
    // it just gains the closing backslash.
    EXPECT_EQ(AbsoluteUnpackPath("\\to", "C:\\data\\x.zip"), "\\to\\");
}

} // namespace
} // namespace controls
