// The multi-rename tool's small dialogs under a complete marked translation (tests/controls/
// MarkedTranslation.h): every text they show reaches a language file. Captions and samples are the
// caller's, so they come marked or without letters.
#include "config/ConfigPaths.h"
#include "controls/MarkedTranslation.h"
#include "foundation/TestFolder.h"
#include "tools/multirename/MultiRenameMask.h"
#include "tools/multirename/MultiRenameWait.h"
#include "tools/multirename/SelectPathRange.h"
#include "tools/multirename/SelectTextRange.h"
#include "tools/multirename/SortAnything.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace multirename
{
namespace
{

using namespace controls::translation_testing;

class TranslatedMultiRenameDialogsGui : public MarkedTranslationFixture
{
protected:
    void SetUp() override
    {
        MarkedTranslationFixture::SetUp();
        m_savedConfigDir = config::ConfigDir;
        config::ConfigDir = m_folder / "";
    }
    void TearDown() override
    {
        config::ConfigDir = m_savedConfigDir;
        MarkedTranslationFixture::TearDown();
    }

    ::testing_support::TestFolder m_folder;
    std::string m_savedConfigDir;
};

TEST_F(TranslatedMultiRenameDialogsGui, TheRangeSortAndWaitDialogs)
{
    std::string result;
    EXPECT_EQ(UnmarkedTextsOfDialog<TfrmSelectTextRange>(
                  [&] { EXPECT_FALSE(ShowSelectTextRange(nullptr, Marked("Name"), "123", "=", result)); }),
              "");
    EXPECT_EQ(UnmarkedTextsOfDialog<TfrmSelectPathRange>(
                  [&] { EXPECT_FALSE(ShowSelectPathRange(nullptr, Marked("Path"), "1:\\2\\", "=", result)); }),
              "");
    std::vector<std::string> list = {"1", "2"};
    EXPECT_EQ(UnmarkedTextsOfDialog<TfrmSortAnything>(
                  [&] { EXPECT_EQ(ShowSortAnything(nullptr, Marked("Sort"), list), framework::mrCancel); }),
              "");
    const std::string title = framework::Application::Instance().Title();
    framework::Application::Instance().SetTitle(Marked("Ravlen"));
    EXPECT_EQ(
        UnmarkedTextsOfDialog<TfrmMultiRenameWait>([&] { EXPECT_FALSE(ShowMultiRenameWaitForm("1.2", nullptr)); }), "");
    framework::Application::Instance().SetTitle(title);
}

// The texts the mask language gives are catalogue texts too.
TEST_F(TranslatedMultiRenameDialogsGui, TheMaskLanguageTexts)
{
    EXPECT_EQ(rsMsgErrRegExpSyntax.Str(), Marked("Syntax error in regular expression!"));
    EXPECT_EQ(rsMulRenDefineVariableValue.Str(), Marked("Define variable value"));
    EXPECT_EQ(rsMulRenEnterValueForVar.Str(), Marked("Enter value for variable \"%s\""));
}

} // namespace
} // namespace multirename
