// The highlighters page in the real window over the program's own highlighters and shipped schemes:
// the global default text, colours ticked off and on, a scheme's ranges with their parent flags, the
// sample following each change, and what OK, Cancel and the title bar do with the page's copy.
#include "config/ConfigPaths.h"
#include "editor/manager/HighlighterStyles.h"
#include "editor/scheme/SynUniHighlighter.h"
#include "options/pages/EditorColorsRules.h"
#include "options/pages/OptionsEditorColors.h"
#include "options/pages/OptionsPageFixture.h"

#include <windows.h>

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <string>

namespace options
{
namespace
{

using namespace framework;
using namespace testing_support;
using controls::testing_support::PostClick;
using editor::manager::dmHighl;
using editor::manager::gHighlighters;

// Several checks tell a changed colour from an untouched one by comparing with these, so neither
// may be a colour the C++ highlighter already uses.
constexpr Color kRed = Rgb(0xC0, 0x10, 0x10);
constexpr Color kGreen = Rgb(0x10, 0xA0, 0x30);

std::string ProgramFolder()
{
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::string folder;
    for (const wchar_t* c = exe; *c; ++c)
        folder += static_cast<char>(*c);
    // The last backslash is kept so that a folder name can be appended directly: for "C:\t\x.exe"
    // it is found at 4, and the first five characters give "C:\t\".
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// Fixture for the highlighters page. It points the program at the shipped schemes, starts the
// configuration with the highlighters' hooks, and offers helpers that act on the page as a user
// would. The highlighters are global, so they are renewed at each start and dropped after each
// test.
class OptionsEditorColorsGui : public OptionsPageFixture
{
protected:
    void SetUp() override
    {
        OptionsPageFixture::SetUp();
        // The folder is a global of the whole program; it is remembered here and put back in
        // TearDown so that other tests find it unchanged.
        m_savedHighlightersDir = config::HighlightersDir;
        // The schemes the build puts beside the program.
        config::HighlightersDir = ProgramFolder() + "highlighters\\";
    }
    void TearDown() override
    {
        // The base fixture tears down its part first and the global highlighters go after it, so
        // they still exist during that teardown.
        OptionsPageFixture::TearDown();
        gHighlighters.reset();
        dmHighl.reset();
        config::HighlightersDir = m_savedHighlightersDir;
    }

    // The configuration with the highlighters' files, as the program's start installs them.
    config::TConfigChain& StartWithHighlighters()
    {
        // Dropping the highlighters first makes a second call in one test behave like a restart of
        // the program: they are built anew from the files the first run saved.
        gHighlighters.reset();
        dmHighl.reset();
        config::ConfigChainHooks hooks;
        // The hooks have to be filled before the configuration starts, because the start runs them
        // and they are moved into it.
        editor::manager::InstallHighlighterStyles(hooks);
        config::TConfigChain& chain = StartConfiguration(std::move(hooks));
        // The pointer was reset above, so a value here proves that the hooks ran.
        EXPECT_NE(dmHighl, nullptr);
        return chain;
    }

    static int LanguageIndex(TfrmOptionsEditorColors& page, const std::string& name)
    {
        return page.cmbLanguage->IndexOf(name);
    }
    static void ChooseLanguage(TfrmOptionsEditorColors& page, const std::string& name)
    {
        const int index = LanguageIndex(page, name);
        // A failed ASSERT_ leaves this helper but not the calling test, which then goes on with
        // the language chosen before.
        ASSERT_GE(index, 0) << name;
        page.cmbLanguage->SetItemIndex(index);
        // The change handler is called by hand, as the box would call it for a user's choice.
        page.cmbLanguageChange();
    }
    // Finds an attribute's node by selecting one node after another and asking the page which
    // element it shows. The node found stays selected, and callers count on that: a following Pick
    // changes this element. Without a match the result is null and the last node stays selected.
    static TreeNode* NodeOf(TfrmOptionsEditorColors& page, const TSynHighlighterAttributes* attribute)
    {
        for (TreeNode* node = page.ColorElementTree->Items().First(); node; node = node->Next())
        {
            page.ColorElementTree->SetSelected(node);
            if (page.CurrentElement() == attribute)
                return node;
        }
        return nullptr;
    }
    // The colour a box's user picks: the box shows it and tells the page.
    static void Pick(TfrmOptionsEditorColors& page, TElementColorBox& box, Color color)
    {
        // The value goes into the box first, since the handler is told just which box changed. In
        // spite of its name the handler also serves the background, the frame and the two lists
        // for the frame's edges and style.
        box.SetValue(color);
        page.ForegroundColorBoxChange(box);
    }
    static void Toggle(TfrmOptionsEditorColors& page, CheckBox& box, bool checked)
    {
        // SetChecked raises the box's change as the click does.
        box.SetChecked(checked);
        (void)page;
    }
    // The keyword "static" of the C++ sample and the foreground Scintilla paints it in.
    static COLORREF KeywordForeground(TfrmOptionsEditorColors& page)
    {
        const std::string text = page.ColorPreview->Text();
        const size_t at = text.find("static");
        EXPECT_NE(at, std::string::npos);
        // The sample may not be styled yet, as Scintilla styles text when it needs to show it.
        // Colouring from 0 to -1 styles the whole text before the style is read.
        HWND preview = page.ColorPreview->Handle();
        ::SendMessageW(preview, SCI_COLOURISE, 0, -1);
        // Scintilla keeps colours by style number, not by character, so the style at the keyword
        // is read first and then that style's foreground.
        const LRESULT style = ::SendMessageW(preview, SCI_GETSTYLEAT, at, 0);
        return static_cast<COLORREF>(::SendMessageW(preview, SCI_STYLEGETFORE, static_cast<WPARAM>(style), 0));
    }
    TSynHighlighterAttributes* KeywordAttribute(TfrmOptionsEditorColors& page)
    {
        std::string token;
        TSynHighlighterAttributes* attribute = nullptr;
        EXPECT_TRUE(page.ColorPreview->GetHighlighterAttriAtRowCol({1, 5}, token, attribute));
        // The position is tied to the text of the C++ sample. If the sample changes, this check
        // fails here instead of letting a test edit some other element.
        EXPECT_EQ(token, "static");
        return attribute;
    }

    std::string m_savedHighlightersDir;
};

TEST_F(OptionsEditorColorsGui, GlobalDefaultTextIsEditedThroughPlainTextOnlyAndPlainTextHasNoChoice)
{
    StartWithHighlighters();
    TfrmOptions& window = Open("TfrmOptionsEditorColors");
    auto& page = PageOf<TfrmOptionsEditorColors>(window);
    ASSERT_NE(page.Highlighters(), nullptr);
    // A page just opened stands on the first language, which is plain text, with its default text
    // selected.
    EXPECT_EQ(page.cmbLanguage->ItemIndex(), 0);
    EXPECT_EQ(page.cmbLanguage->Items().front(), "Plain text");
    EXPECT_EQ(page.CurrentElement()->StoredName(), "Default text");
    // Plain text is itself the source of the global default text, so there is nothing to choose
    // between and both buttons are off.
    EXPECT_FALSE(page.tbtnGlobal->IsEnabled());
    EXPECT_FALSE(page.tbtnLocal->IsEnabled());
    EXPECT_FALSE(page.edtFileExtensions->IsEnabled());
    EXPECT_TRUE(page.ForeGroundLabel->Visible()) << "default text: a label, not a box to untick";
    EXPECT_FALSE(page.ForeGroundUseDefaultCheckBox->Visible());
    EXPECT_FALSE(page.FrameColorBox->Visible()) << "default text has only its two colours";

    ChooseLanguage(page, "C++");
    TSynCustomHighlighter& cpp = *page.CurrentHighlighter();
    // Two different attributes are compared from here on: the default text of plain text, which
    // languages can share, and the C++ highlighter's own. Both are called "Default text", so the
    // names cannot tell them apart.
    TSynHighlighterAttributes* plainDefault = page.DefaultElement();
    ASSERT_NE(plainDefault, nullptr);
    EXPECT_EQ(page.ColorElementTree->Items().First()->Text(), "Default text") << "listed first";
    ASSERT_EQ(page.CurrentElement()->StoredName(), "Default text");
    TSynHighlighterAttributes& ownDefault = *page.CurrentElement();
    EXPECT_TRUE(page.tbtnGlobal->IsEnabled());
    EXPECT_TRUE(page.tbtnLocal->IsEnabled());
    // The highlighter's tag holds the choice: 1 for the global default text, 0 for its own.
    EXPECT_EQ(page.tbtnGlobal->Down(), cpp.Tag() == 1);

    // The button is put down and its handler then called, which together stand for a click. The
    // handler gets the button as its argument, so both buttons can use the same one.
    page.tbtnGlobal->SetDown(true);
    page.tbtnGlobalClick(*page.tbtnGlobal);
    EXPECT_EQ(cpp.Tag(), 1);
    EXPECT_TRUE(page.IsEditingDefaults());
    EXPECT_FALSE(page.tbtnLocal->Down());
    // Remembered before the edit, to show afterwards that the colour went into the global default
    // text and not into the language's own.
    const Color ownBefore = ownDefault.Background();
    Pick(page, *page.BackGroundColorBox, kRed);
    EXPECT_EQ(plainDefault->Background(), kRed);
    EXPECT_EQ(ownDefault.Background(), ownBefore) << "the language's own default text stays";
    EXPECT_EQ(page.ColorPreview->GetColor(), kRed) << "the sample follows the global default text";

    page.tbtnLocal->SetDown(true);
    page.tbtnGlobalClick(*page.tbtnLocal);
    // Going back to the own default text sets the tag to 0 and brings back the untouched colour,
    // though the global one is red now.
    EXPECT_EQ(cpp.Tag(), 0);
    EXPECT_FALSE(page.IsEditingDefaults());
    // Without a stored background there is no colour to expect from the sample, and the value is
    // then compared with itself.
    EXPECT_EQ(page.ColorPreview->GetColor(), ownBefore == kColorNone ? page.ColorPreview->GetColor() : ownBefore);
    // The box shows a stored "none" as its default entry, so the stored colour is converted before
    // comparing.
    EXPECT_EQ(page.BackGroundColorBox->Value(), ShownElementColor(ownBefore));
    window.btnCancel->Click();
}

TEST_F(OptionsEditorColorsGui, UntickingAColourStoresNoneTickingRestoresItAndTheSampleRepaints)
{
    StartWithHighlighters();
    TfrmOptions& window = Open("TfrmOptionsEditorColors");
    auto& page = PageOf<TfrmOptionsEditorColors>(window);
    ChooseLanguage(page, "C++");
    TSynHighlighterAttributes* keyword = KeywordAttribute(page);
    ASSERT_NE(keyword, nullptr);
    // More than a check: the search leaves the keyword's node selected, which the edits below
    // need.
    ASSERT_NE(NodeOf(page, keyword), nullptr);
    EXPECT_TRUE(page.ForeGroundUseDefaultCheckBox->Visible());
    EXPECT_TRUE(page.FrameColorBox->Visible()) << "an ordinary element offers a frame";

    // The count is taken before the change, so any rise afterwards shows that the change reached
    // the sample, however many updates it took.
    const int updates = page.PreviewUpdates();
    Pick(page, *page.ForegroundColorBox, kGreen);
    EXPECT_EQ(keyword->Foreground(), kGreen);
    EXPECT_TRUE(page.ForeGroundUseDefaultCheckBox->Checked());
    EXPECT_GT(page.PreviewUpdates(), updates);
    // The attribute holding the colour is not enough; this reads what Scintilla paints. It answers
    // in plain RGB, hence the conversion.
    EXPECT_EQ(KeywordForeground(page), ColorToRgb(kGreen)) << "the sample shows the keyword's new colour";

    // Unticking stores "none" in the attribute while the box shows its default entry. The page
    // remembers green, so ticking again brings it back without a new choice.
    Toggle(page, *page.ForeGroundUseDefaultCheckBox, false);
    EXPECT_EQ(keyword->Foreground(), kColorNone) << "no colour stored";
    EXPECT_EQ(page.ForegroundColorBox->Value(), kColorDefault);
    Toggle(page, *page.ForeGroundUseDefaultCheckBox, true);
    EXPECT_EQ(keyword->Foreground(), kGreen) << "the last colour again";
    EXPECT_EQ(page.ForegroundColorBox->Value(), kGreen);
    // White is a colour of its own, though the default entry is drawn white.
    Pick(page, *page.ForegroundColorBox, kColorWhite);
    // A stored white must stay white and keep the box ticked; taking it for the default entry
    // would lose the user's choice.
    EXPECT_EQ(keyword->Foreground(), kColorWhite);
    EXPECT_TRUE(page.ForeGroundUseDefaultCheckBox->Checked());
    Pick(page, *page.ForegroundColorBox, kGreen);

    // The frame's boxes follow its check box; an edge item stores the edges it names.
    Toggle(page, *page.FrameColorUseDefaultCheckBox, false);
    EXPECT_FALSE(page.FrameEdgesBox->IsEnabled());
    // Choosing a frame colour ticks the check box by itself, and with it the edges can be chosen
    // again.
    Pick(page, *page.FrameColorBox, kRed);
    EXPECT_TRUE(page.FrameColorUseDefaultCheckBox->Checked());
    EXPECT_TRUE(page.FrameEdgesBox->IsEnabled());
    // Items are chosen by their place in the list: 1 is the bottom edge here and 3 the waved style
    // below. A new order of the items would change what is stored.
    page.FrameEdgesBox->SetItemIndex(1);
    page.ForegroundColorBoxChange(*page.FrameEdgesBox);
    EXPECT_EQ(keyword->FrameEdges(), TSynFrameEdges::sfeBottom);
    page.FrameStyleBox->SetItemIndex(3);
    page.ForegroundColorBoxChange(*page.FrameStyleBox);
    EXPECT_EQ(keyword->FrameStyle(), TSynFrameStyle::slsWaved);
    // Bold is the lowest bit of the style. The test flips whatever it finds, so it holds whether
    // or not the keyword is bold to begin with.
    const bool bold = (keyword->Style() & 1u) != 0;
    Toggle(page, *page.TextBoldCheckBox, !bold);
    EXPECT_EQ((keyword->Style() & 1u) != 0, !bold);
    window.btnCancel->Click();
}

TEST_F(OptionsEditorColorsGui, ASchemeShowsItsRangesAsATreeAndTheParentFlagsFollowTheBoxes)
{
    StartWithHighlighters();
    TfrmOptions& window = Open("TfrmOptionsEditorColors");
    auto& page = PageOf<TfrmOptionsEditorColors>(window);
    int scheme = -1;
    // A scheme is recognised by its class and not by a name, and the last one found is used. The
    // same index serves the language box and the highlighter list, so the two must keep the same
    // order.
    for (int i = 0; i < static_cast<int>(page.cmbLanguage->Items().size()); ++i)
        if (page.Highlighters()->SynHighlighterList[i].highlighter->InheritsFrom(
                editor::scheme::TSynUniSyn::StaticClassInfo()))
            scheme = i;
    // A failure here points to the scheme files not being found beside the program, not to the
    // page.
    ASSERT_GE(scheme, 0) << "the shipped schemes are beside the program";
    page.cmbLanguage->SetItemIndex(scheme);
    page.cmbLanguageChange();
    EXPECT_TRUE(page.ColorElementTree->ShowButtons());
    EXPECT_FALSE(page.btnResetMask->IsEnabled());
    TreeNode* root = page.ColorElementTree->Items().First();
    ASSERT_NE(root, nullptr);
    // The tree has the main range as its single root, already expanded, with the parts of the
    // scheme below it.
    EXPECT_EQ(root->NextSibling(), nullptr) << "one main range";
    EXPECT_TRUE(root->Expanded());
    ASSERT_GT(root->Count(), 0);
    EXPECT_NE(page.CurrentRange(), nullptr);
    EXPECT_TRUE(page.ForeGroundLabel->Visible()) << "the main range is the default text";
    EXPECT_FALSE(page.FrameColorBox->Visible()) << "a scheme's elements have no frame";
    EXPECT_TRUE(page.TextBoldCheckBox->Visible());
    // A reference to the main range's attributes, kept because the selection moves on to a child
    // whose colours are compared with them.
    auto& rootAttributes = *page.CurrentRange()->Attributes();

    page.ColorElementTree->SetSelected(&root->Item(0));
    // The cast is right because a scheme is selected; its elements are of this type and have the
    // parent flags. It must not be used on the elements of a language such as C++.
    auto* child = static_cast<editor::scheme::TSynAttributes*>(page.CurrentElement());
    EXPECT_TRUE(page.ForeGroundUseDefaultCheckBox->Visible());
    Pick(page, *page.ForegroundColorBox, kGreen);
    // The check box and the flag are opposites: a colour of its own means ticked and flag off,
    // taking the parent's means unticked and flag on.
    EXPECT_FALSE(child->ParentForeground);
    Toggle(page, *page.ForeGroundUseDefaultCheckBox, false);
    EXPECT_TRUE(child->ParentForeground);
    EXPECT_EQ(child->Foreground(), rootAttributes.Foreground()) << "the range's colour taken";

    page.ColorElementTree->SetSelected(root);
    // The child's flag is still set from the step before, so the red picked for the range reaches
    // the child without it being selected.
    Pick(page, *page.ForegroundColorBox, kRed);
    EXPECT_EQ(child->Foreground(), kRed) << "passed on to what takes its parent's colours";

    page.ColorElementTree->SetSelected(&root->Item(0));
    EXPECT_FALSE(page.ForeGroundUseDefaultCheckBox->Checked()) << "the flag shows as unticked";
    // Ticking keeps the red the child was just showing and makes it its own. The green picked for
    // it earlier does not come back.
    Toggle(page, *page.ForeGroundUseDefaultCheckBox, true);
    EXPECT_FALSE(child->ParentForeground);
    EXPECT_EQ(child->Foreground(), kRed) << "the colour it showed when chosen is its own now";
    window.btnCancel->Click();
}

TEST_F(OptionsEditorColorsGui, OkHandsTheCopyOverCancelLeavesTheFilesAndTheTitleBarAsks)
{
    {
        // The first run writes the files and the second reads them, so the state compared below is
        // one the program saved itself. Otherwise an OK without changes could differ merely
        // because the files were new.
        StartWithHighlighters().SaveConfiguration();
    }
    StartWithHighlighters();
    const std::string folder = ConfigFolder();
    // File names with their contents, read before any window opens; each later step is compared
    // with this one state.
    const std::map<std::string, std::string> before = FolderFiles(folder);
    // Both files must be there, since at() throws for a name that is missing.
    ASSERT_TRUE(before.count("highlighters.xml"));
    ASSERT_TRUE(before.count("colors.json"));

    // OK without a change writes every file as it was.
    {
        TfrmOptions& window = Open("TfrmOptionsEditorColors");
        Ok(window);
        for (const char* name : {"highlighters.xml", "colors.json"})
            EXPECT_EQ(FolderFiles(folder).at(name), before.at(name)) << name;
    }
    // Cancel drops every change without a question.
    {
        TfrmOptions& window = Open("TfrmOptionsEditorColors");
        auto& page = PageOf<TfrmOptionsEditorColors>(window);
        ChooseLanguage(page, "C++");
        ASSERT_NE(NodeOf(page, KeywordAttribute(page)), nullptr);
        Pick(page, *page.ForegroundColorBox, kGreen);
        // The answerer accepts any text, so a question that should not come would be answered and
        // counted instead of leaving the test stuck behind an open box.
        const BoxAnswerer boxes([](const std::string&) { return true; }, filesources::msmbYes);
        PostClick(*window.btnCancel);
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        Settle();
        EXPECT_EQ(boxes.Answered(), 0);
        for (const char* name : {"highlighters.xml", "colors.json"})
            EXPECT_EQ(FolderFiles(folder).at(name), before.at(name)) << name;
    }
    // Looking through the languages and elements changes nothing: the title bar closes without a word.
    {
        TfrmOptions& window = Open("TfrmOptionsEditorColors");
        auto& page = PageOf<TfrmOptionsEditorColors>(window);
        // Showing an element also fills the boxes, and their change events must not count as
        // edits. Visiting each language and each node would bring such a mistake to light as a
        // question on closing.
        for (int i = 0; i < static_cast<int>(page.cmbLanguage->Items().size()); ++i)
        {
            page.cmbLanguage->SetItemIndex(i);
            page.cmbLanguageChange();
            for (TreeNode* node = page.ColorElementTree->Items().First(); node; node = node->Next())
                page.ColorElementTree->SetSelected(node);
        }
        const BoxAnswerer boxes([](const std::string&) { return true; }, filesources::msmbNo);
        ::PostMessageW(window.Handle(), WM_CLOSE, 0, 0);
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        Settle();
        EXPECT_EQ(boxes.Answered(), 0);
    }
    // The title bar asks after a change; No leaves the program's highlighters as they were.
    TSynCustomHighlighter* programCpp = dmHighl->GetHighlighterByIndex(dmHighl->SynHighlighterList.IndexOf("C++"));
    {
        TfrmOptions& window = Open("TfrmOptionsEditorColors");
        auto& page = PageOf<TfrmOptionsEditorColors>(window);
        ChooseLanguage(page, "C++");
        TSynHighlighterAttributes* keyword = KeywordAttribute(page);
        ASSERT_NE(NodeOf(page, keyword), nullptr);
        // The page works on a copy, so its keyword is not the program's. The index is the link
        // between them and can still be used after the window has closed.
        const int keywordIndex = page.CurrentHighlighter()->AttributeIndex(keyword);
        Pick(page, *page.ForegroundColorBox, kGreen);
        // The text must name the page in quotes, so the one answer counted below is the question
        // about this page and no other box.
        const BoxAnswerer boxes([](const std::string& text)
                                { return text.find("\"Highlighters\"") != std::string::npos; },
                                filesources::msmbNo);
        ::PostMessageW(window.Handle(), WM_CLOSE, 0, 0);
        ASSERT_TRUE(Reaches([] { return GetOptionsForm() == nullptr; }));
        Settle();
        EXPECT_EQ(boxes.Answered(), 1);
        EXPECT_NE(programCpp->Attribute(keywordIndex)->Foreground(), kGreen) << "No keeps the program's colours";
    }
    // OK: the program's highlighters take the copy, an editor over them shows it, the files hold it.
    TSynEdit& editor = m_main->Add<TSynEdit>();
    // The editor is set up before the change and not attached again later. It therefore shows that
    // OK changes the program's highlighter in place, so that editors already using it follow.
    editor.SetText("static int x;\n");
    dmHighl->SetHighlighter(editor, programCpp);
    // The window handle is needed for the Scintilla messages below and is made before OK, so the
    // colours have a live editor to reach.
    editor.HandleNeeded();
    {
        TfrmOptions& window = Open("TfrmOptionsEditorColors");
        auto& page = PageOf<TfrmOptionsEditorColors>(window);
        ChooseLanguage(page, "C++");
        TSynHighlighterAttributes* keyword = KeywordAttribute(page);
        ASSERT_NE(NodeOf(page, keyword), nullptr);
        Pick(page, *page.ForegroundColorBox, kGreen);
        // Besides the colour, the file mask is changed: the two are checked in different files
        // below, the mask in "highlighters.xml" and the colour in "colors.json".
        page.edtFileExtensions->SetText("*.cxx;*.hxx");
        Ok(window);
    }
    std::string token;
    TSynHighlighterAttributes* shown = nullptr;
    ASSERT_TRUE(editor.GetHighlighterAttriAtRowCol({1, 1}, token, shown));
    // First the attribute the editor reports, then the colour Scintilla paints at position 0, the
    // "s" of "static". Either could be right while the other is out of date.
    EXPECT_EQ(shown->Foreground(), kGreen);
    ::SendMessageW(editor.Handle(), SCI_COLOURISE, 0, -1);
    const LRESULT style = ::SendMessageW(editor.Handle(), SCI_GETSTYLEAT, 0, 0);
    EXPECT_EQ(static_cast<COLORREF>(::SendMessageW(editor.Handle(), SCI_STYLEGETFORE, static_cast<WPARAM>(style), 0)),
              ColorToRgb(kGreen));
    // The filter is built from the language's name and the mask, which appears twice: once in
    // brackets for reading and once behind the bar as the pattern itself.
    EXPECT_EQ(programCpp->DefaultFilter(), "C++ (*.cxx;*.hxx)|*.cxx;*.hxx");
    const std::map<std::string, std::string> after = FolderFiles(folder);
    EXPECT_NE(after.at("highlighters.xml").find("C++ (*.cxx;*.hxx)|*.cxx;*.hxx"), std::string::npos);
    EXPECT_NE(after.at("colors.json"), before.at("colors.json")) << "the keyword's colour is in the theme's style";
    // The editor belongs to the main window and outlives the test body. It lets go of the
    // highlighter here, before TearDown drops the highlighters.
    editor.SetHighlighter(nullptr);
}

TEST_F(OptionsEditorColorsGui, DamagedHighlighterSettingsOpenThePageAndOkKeepsThemSound)
{
    {
        // A first run saves a sound file, which is then damaged in one place, so everything else
        // in it stays valid.
        StartWithHighlighters().SaveConfiguration();
    }
    const std::string file = ConfigFolder() + "highlighters.xml";
    std::string text = ::testing_support::ReadFileBytes(file);
    const size_t tag = text.find("Tag=\"");
    ASSERT_NE(tag, std::string::npos) << text;
    // Seven characters are replaced: the five of Tag=" and then one digit and the closing quote.
    // The tag must therefore have a single digit, as 0 and 1 do.
    text.replace(tag, 7, "Tag=\"banana\"");
    ::testing_support::WriteFileBytes(file, text);
    // The second start reads the damaged file; getting past it is already part of what is tested.
    StartWithHighlighters();
    TfrmOptions& window = Open("TfrmOptionsEditorColors");
    auto& page = PageOf<TfrmOptionsEditorColors>(window);
    // Each language is visited, so it does not matter which of them the damaged tag belongs to:
    // every one must still show an element.
    for (int i = 0; i < static_cast<int>(page.cmbLanguage->Items().size()); ++i)
    {
        page.cmbLanguage->SetItemIndex(i);
        page.cmbLanguageChange();
        EXPECT_NE(page.CurrentElement(), nullptr) << page.cmbLanguage->Items()[static_cast<size_t>(i)];
    }
    Ok(window);
    const std::string saved = ::testing_support::ReadFileBytes(file);
    // OK writes the settings anew, and the text that is no number must be gone. Which value took
    // its place is not checked.
    EXPECT_EQ(saved.find("banana"), std::string::npos);
}

} // namespace
} // namespace options
