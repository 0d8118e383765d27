// The stock highlighters in the editor control, where Lexilla styles the whole text: the table of
// fragments and their attributes.
#include "editor/highlighters/Highlighters.h"
#include "editor/highlighters/StockCases.h"
#include "platform/framework/editor/SynEditFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace editor::highlighters
{
namespace
{

framework::TSynCustomHighlighterClass ClassNamed(std::string_view language, bool ex)
{
    for (framework::TSynCustomHighlighterClass classInfo : HighlighterClasses())
    {
        const bool isEx = classInfo->base && !classInfo->base->languageName.empty();
        if (classInfo->languageName == language && isEx == ex)
            return classInfo;
    }
    return nullptr;
}

using testing_support::Expect;
using testing_support::StockCase;

class StockTokensGui
    : public framework::testing_support::SynEditFixture
    , public ::testing::WithParamInterface<StockCase>
{
protected:
    // The stored name of the attribute at a byte of the text.
    std::string AttributeAtByte(const std::string& text, size_t at)
    {
        const size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
        const int line =
            static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
        const int column = static_cast<int>(at - (lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1)) + 1;
        std::string token;
        framework::TSynHighlighterAttributes* attribute = nullptr;
        if (!editor->GetHighlighterAttriAtRowCol({column, line}, token, attribute) || !attribute)
            return {};
        return attribute->StoredName();
    }
};

// Each fragment is found after the end of the one before it, and all its bytes have the attribute.
TEST_P(StockTokensGui, FragmentsGetTheirAttributes)
{
    const StockCase& c = GetParam();
    framework::TSynCustomHighlighterClass classInfo = ClassNamed(c.language, c.ex);
    ASSERT_TRUE(classInfo);
    auto highlighter = classInfo->create(nullptr);
    editor->SetText(c.text);
    editor->SetHighlighter(highlighter.get());
    size_t from = 0;
    for (const Expect& expect : c.expected)
    {
        const size_t at = c.text.find(expect.fragment, from);
        ASSERT_NE(at, std::string::npos) << expect.fragment;
        for (size_t i = at; i < at + std::string_view(expect.fragment).size(); ++i)
            EXPECT_EQ(AttributeAtByte(c.text, i), expect.attribute) << "'" << expect.fragment << "' at byte " << i - at;
        from = at + std::string_view(expect.fragment).size();
    }
    editor->SetHighlighter(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, StockTokensGui, ::testing::ValuesIn(testing_support::StockCases()));

// A NUL inside a Perl here-document once kept the lexer from ever ending.
TEST_F(StockTokensGui, NulBytesInAHereDocumentEndStyling)
{
    auto perl = ClassNamed("Perl", true)->create(nullptr);
    editor->SetText(std::string("print <<\"E\";\n$a\0b\nE\nprint 1;\n", 29));
    editor->SetHighlighter(perl.get());
    EXPECT_EQ(AttributeAtByte(editor->Text(), 26), "Number");
    editor->SetHighlighter(nullptr);
}

} // namespace
} // namespace editor::highlighters
