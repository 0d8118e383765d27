// The multi-rename tool's small dialogs under a complete marked translation (tests/controls/
// MarkedTranslation.h): every text they show reaches a language file. Captions and samples are the
// caller's, so they come marked or without letters.
#include "config/ConfigPaths.h"
#include "controls/MarkedTranslation.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "foundation/TestFolder.h"
#include "tools/multirename/MultiRename.h"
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

// Points the global configuration folder at a temporary one for the length of each test, so that
// whatever the dialogs read or store there stays apart from the user's own settings.
class TranslatedMultiRenameDialogsGui : public MarkedTranslationFixture
{
protected:
    void SetUp() override
    {
        MarkedTranslationFixture::SetUp();
        // The old value has to be saved before the next line overwrites it, as TearDown has no
        // other source for it.
        m_savedConfigDir = config::ConfigDir;
        config::ConfigDir = m_folder / "";
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the folder goes back first, then the base fixture
        // takes down the translation.
        config::ConfigDir = m_savedConfigDir;
        MarkedTranslationFixture::TearDown();
    }

    ::testing_support::TestFolder m_folder;
    std::string m_savedConfigDir;
};

TEST_F(TranslatedMultiRenameDialogsGui, TheRangeSortAndWaitDialogs)
{
    std::string result;
    // The helper is given the dialog's class and a call that shows it, and returns the texts that
    // lack the mark, so an empty result means that none was found. The dialog ends without being
    // accepted, hence the false result, and mrCancel for the sort dialog.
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
    // The title belongs to the one application object that other tests share. It is marked just
    // for the wait dialog and put back afterwards; the checks in between are EXPECTs, which don't
    // leave the test early.
    const std::string title = framework::Application::Instance().Title();
    framework::Application::Instance().SetTitle(Marked("Ravlen"));
    EXPECT_EQ(
        UnmarkedTextsOfDialog<TfrmMultiRenameWait>([&] { EXPECT_FALSE(ShowMultiRenameWaitForm("1.2", nullptr)); }), "");
    framework::Application::Instance().SetTitle(title);
}

TEST_F(TranslatedMultiRenameDialogsGui, TheMultiRenameWindow)
{
    auto files = std::make_unique<filesources::TFiles>(m_folder.Path());
    files->Add(filesources::TFileSystemFileSource::CreateFile(m_folder.Path()));
    // The entry is created from the temporary folder and then given a name without letters, so the
    // name can't be reported as untranslated.
    files->GetItem(0)->SetName("1.2");
    ShowMultiRenameForm(nullptr, files);
    Settle();
    TfrmMultiRename* window = nullptr;
    // The call that shows the window hands back no pointer, so the window is looked up by type
    // among the open forms.
    for (framework::Form* form : framework::Screen::Instance().Forms())
        if (auto* found = dynamic_cast<TfrmMultiRename*>(form))
            window = found;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(UnmarkedTexts(*window), "");
    // The grid's headers are drawn, not controls: catalogue texts.
    for (const auto& [col, english] :
         {std::pair{0, "Old File Name"}, std::pair{1, "New File Name"}, std::pair{2, "File Path"}})
        EXPECT_EQ(window->StringGrid->Cell(col, 0), Marked(english));
    window->Close();
    Settle();
}

// The texts the mask language gives are catalogue texts too.
TEST_F(TranslatedMultiRenameDialogsGui, TheMaskLanguageTexts)
{
    // The English texts are the lookup keys and must match the tool's wording to the letter,
    // placeholders included. Rewording one there means changing it here too.
    EXPECT_EQ(rsMsgErrRegExpSyntax.Str(), Marked("Syntax error in regular expression!"));
    EXPECT_EQ(rsMulRenDefineVariableValue.Str(), Marked("Define variable value"));
    EXPECT_EQ(rsMulRenEnterValueForVar.Str(), Marked("Enter value for variable \"%s\""));
    EXPECT_EQ(rsMulRenWrongLinesNumber.Str(), Marked("File contains wrong number of lines: %d, should be %d!"));
}

} // namespace
} // namespace multirename
