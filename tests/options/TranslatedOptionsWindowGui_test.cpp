// The options window and every registered page under a complete marked translation: every text a
// user sees, the page titles in the tree and the caption bar included, comes from the language.
#include "config/ConfigPaths.h"
#include "controls/MarkedTranslation.h"
#include "options/OptionsWindow.h"
#include "options/pages/OptionsBehavior.h"
#include "options/pages/OptionsConfiguration.h"
#include "options/pages/PageLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace options
{
namespace
{

using namespace framework;
using namespace controls::translation_testing;

// The options window, the remembered page and the options catalogue outlive a single test. The
// base class brings in the marked language and this one clears up the rest, so a test that opens
// the window needs no cleanup of its own.
class TranslatedOptionsWindowGui : public MarkedTranslationFixture
{
protected:
    // The order runs from the user of the texts to their source: the window first, then the
    // catalogue, and the base class last, so no page is still open when the language goes.
    void TearDown() override
    {
        if (TfrmOptions* window = GetOptionsForm())
            Application::Instance().DestroyComponent(*window);
        ResetLastOptionsEditorClass();
        ReloadOptionsCatalogue();
        MarkedTranslationFixture::TearDown();
    }
};

// The location choices end in their folder, which is data: " - [C:\...]" after the marked caption.
// The choices of the two radio groups are one catalogue text split at ';', so the marks of the whole
// stand at its ends; the test below holds their items to that text.
// A page title's suffix is a file kind (" (.WCX)"), the same in every language.
std::string WithoutTitleSuffix(const std::string& text)
{
    std::string result = text;
    // Each suffix is tried against the text as the earlier ones left it. "Title (.WCX)" has 12
    // characters and the suffix 7, so the comparison starts at 5 and "Title" remains.
    ForEachOptionsEditor(OptionsEditorClassList(),
                         [&result](const TOptionsEditorClass& editorClass)
                         {
                             const std::string_view suffix = editorClass.titleSuffix;
                             // The length test has to precede the subtraction: with a suffix
                             // longer than the text the unsigned difference would wrap and compare
                             // would throw.
                             if (!suffix.empty() && result.size() >= suffix.size() &&
                                 result.compare(result.size() - suffix.size(), suffix.size(), suffix) == 0)
                                 result.erase(result.size() - suffix.size());
                         });
    return result;
}

// Takes a report with one finding to a line and returns the lines that still count as
// untranslated, or an empty text when each of them is excused.
std::string WithoutFoldersAndLists(const std::string& unmarked)
{
    std::string kept;
    size_t start = 0;
    while (start < unmarked.size())
    {
        const size_t end = unmarked.find('\n', start);
        const std::string line = unmarked.substr(start, end - start);
        // Moved on before the filters, whose continue would otherwise meet the same line again
        // without end.
        start = end == std::string::npos ? unmarked.size() : end + 1;
        // The quoted text starts three characters after the match and loses its closing quote: in
        // x: "Ab" the match is at 1 and the length is 7, so two characters are taken from 4.
        const size_t quote = line.find(": \"");
        if (quote != std::string::npos && line.back() == '"' &&
            IsMarkedOrHasNoWords(WithoutTitleSuffix(line.substr(quote + 3, line.size() - quote - 4))))
            continue;
        const size_t folder = line.find(" - [");
        if (folder != std::string::npos && quote != std::string::npos && line.back() == '"' &&
            IsMarkedOrHasNoWords(line.substr(quote + 3, folder - quote - 3)))
            continue;
        // The first five are compared with the catalogue item by item in the test below. A name
        // added here hides that control's lines whatever they say.
        static const char* const kLists[] = {"gbSortOrderConfigurationOption.?",
                                             "gpConfigurationTreeState.?",
                                             "rgpSearchItems.?",
                                             "rgpSearchCase.?",
                                             "cgpOptions.cgpOptions",
                                             "rgResultingFramePositionAfterCompare.?",
                                             "rgLaunchBehavior.?",
                                             "rgExitModifiedPreset.?",
                                             "rgWhereToAdd.?"};
        // A plain substring search: the '?' in the names is an ordinary character, not a wildcard.
        if (std::any_of(std::begin(kLists), std::end(kLists),
                        [&line](const char* list) { return line.find(list) != std::string::npos; }))
            continue;
        kept += line + "\n";
    }
    return kept;
}

// Findings are gathered in one string and compared at the end, so a failing run prints the whole
// list and not just the first text.
TEST_F(TranslatedOptionsWindowGui, EveryPageShowsOnlyTranslatedTexts)
{
    ReloadOptionsCatalogue();
    std::string unmarked;
    ForEachOptionsEditor(OptionsEditorClassList(),
                         [&](const TOptionsEditorClass& editorClass)
                         {
                             ShowOptionsByName(editorClass.name);
                             TfrmOptions& window = *GetOptionsForm();
                             // An EXPECT, so a page that does not appear in time is reported and
                             // the remaining pages are still visited.
                             EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(window.Handle()) != FALSE; }));
                             unmarked += WithoutFoldersAndLists(UnmarkedTexts(window));
                         });
    auto* page =
        dynamic_cast<TfrmOptionsConfiguration*>(GetOptionsForm()->FindEditor(TfrmOptionsConfiguration::kClass));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->gbSortOrderConfigurationOption->Items(),
              pages::SplitItems(foundation::FindResourceString("ulng.rsoptconfigsortorder")->Text()));
    EXPECT_EQ(page->gpConfigurationTreeState->Items(),
              pages::SplitItems(foundation::FindResourceString("ulng.rsoptconfigtreestate")->Text()));
    auto* quick =
        dynamic_cast<TfrmOptionsQuickSearchFilter*>(GetOptionsForm()->FindEditor(TfrmOptionsQuickSearchFilter::kClass));
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->rgpSearchItems->Items(),
              pages::SplitItems(foundation::FindResourceString("ulng.rsoptsearchitems")->Text()));
    EXPECT_EQ(quick->rgpSearchCase->Items(),
              pages::SplitItems(foundation::FindResourceString("ulng.rsoptsearchcase")->Text()));
    const std::vector<std::string> options =
        pages::SplitItems(foundation::FindResourceString("ulng.rsoptsearchopt")->Text());
    // The loop indexes the boxes by the catalogue's count, so a mismatch has to stop the test
    // here.
    ASSERT_EQ(quick->cgpOptionsItems.size(), options.size());
    for (size_t i = 0; i < options.size(); ++i)
        EXPECT_EQ(quick->cgpOptionsItems[i]->Caption(), options[i]);
    for (const auto& view : GetOptionsForm()->Views())
        if (!IsMarkedOrHasNoWords(WithoutTitleSuffix(view->treeNode->Text())))
            unmarked += "tree: \"" + view->treeNode->Text() + "\"\n";
    EXPECT_EQ(unmarked, "");
}

} // namespace
} // namespace options
