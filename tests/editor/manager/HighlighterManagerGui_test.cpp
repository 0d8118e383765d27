// Attaching a highlighter to the editor control: plain text leaves the control without one, and the
// default-text colours reach the control whichever highlighter comes, the global ones for a language
// that follows them.
#include "editor/highlighters/StockHighlighters.h"
#include "editor/manager/HighlighterManager.h"
#include "platform/framework/editor/SynEditFixture.h"

#include <gtest/gtest.h>

namespace editor::manager
{
namespace
{

using HighlighterManagerGui = framework::testing_support::SynEditFixture;

TEST_F(HighlighterManagerGui, AttachingGivesTheHighlighterAndItsDefaultTextColours)
{
    TdmHighl manager(false, {});
    framework::TSynCustomHighlighter* plain = manager.GetHighlighterByIndex(0);
    framework::TSynCustomHighlighter* cpp = manager.GetHighlighterByClass(highlighters::TSynCppSyn::StaticClassInfo());
    framework::TSynHighlighterAttributes* cppText = cpp->Attribute(cpp->AttrCount() - 1);
    cppText->SetBackground(0x00102030);
    cppText->SetForeground(0x00405060);
    // Tag 0: the language's own default text.
    cpp->SetTag(0);
    manager.SetHighlighter(*editor, cpp);
    EXPECT_EQ(editor->Highlighter(), cpp);
    EXPECT_EQ(editor->GetColor(), 0x00102030u);
    EXPECT_EQ(editor->GetFont().GetColor(), 0x00405060u);

    // Tag 1, as built: the global default text, which plain text carries.
    framework::TSynHighlighterAttributes* global = plain->Attribute(plain->AttrCount() - 1);
    global->SetBackground(0x00203040);
    cpp->SetTag(1);
    manager.SetHighlighter(*editor, cpp);
    EXPECT_EQ(editor->Highlighter(), cpp);
    EXPECT_EQ(editor->GetColor(), 0x00203040u);
    EXPECT_EQ(editor->GetFont().GetColor(), framework::kColorWindowText);
    global->SetBackground(framework::kColorWindow);

    manager.SetHighlighter(*editor, plain);
    EXPECT_EQ(editor->Highlighter(), nullptr);
    EXPECT_EQ(editor->GetColor(), framework::kColorWindow);
    EXPECT_EQ(editor->GetFont().GetColor(), framework::kColorWindowText);

    editor->SetText("#!/usr/bin/perl\nprint 1;\n");
    EXPECT_EQ(GetHighlighterLanguage(*manager.GetHighlighter(*editor, ".txt")), "Perl");
    editor->SetText("");
    EXPECT_EQ(manager.GetHighlighter(*editor, ".txt"), plain);
}

} // namespace
} // namespace editor::manager
