// The stock highlighters: each a thin highlighter over the Lexilla lexer of its language, with its
// attributes in a fixed order under stable stored names (the lexer's styles mapped onto them, several
// styles to one attribute where the language needs no finer split), default colours for the light and
// the dark style, a default filter, identifier characters, key word lists and a sample. The classes
// ending in "Ex" are the program's own variants of some of them (other samples, filters or names).
#pragma once

#include "platform/framework/editor/SynHighlighterLexilla.h"

#include <string>
#include <string_view>
#include <vector>

namespace editor::highlighters
{

// One attribute of a stock highlighter: its stored name, the lexer styles it stands for and its
// default colours in the light and the dark style.
struct TStockAttribute
{
    const char* storedName;
    std::vector<int> styles;
    framework::Color light;
    framework::Color dark;
    framework::TFontStyles style = 0;
};

struct TStockLanguage
{
    const char* lexer;
    std::vector<TStockAttribute> attributes;
    // The attribute that takes the lexer's other styles.
    const char* fallback;
    // The attributes SynEdit's default kinds give: comment, identifier, key word, string, space, symbol.
    std::vector<const char*> defaults;
    std::vector<std::pair<int, const char*>> keywords;
    std::vector<std::pair<const char*, const char*>> properties;
    const char* identChars;
    const char* filter;
};

class TSynStockHighlighter : public framework::TSynLexillaHighlighter
{
public:
    TSynStockHighlighter(const TStockLanguage& language, void* owner);

    framework::TSynCustomHighlighterClass ClassInfo() const override;
    static framework::TSynCustomHighlighterClass StaticClassInfo();

    framework::TSynHighlighterAttributes* GetDefaultAttribute(int index) const override;
    std::string GetIdentChars() const override { return m_language.identChars; }
    std::string DefaultFilterOfClass() const override { return m_language.filter; }
    // The default colours and styles of the light or the dark style.
    void ApplyDefaultStyle(bool dark);
    // The attribute with that stored name, null when there is none.
    framework::TSynHighlighterAttributes* AttributeNamed(std::string_view storedName) const;
    const TStockLanguage& Language() const noexcept { return m_language; }

private:
    const TStockLanguage& m_language;
};

// A class with its own registry entry over one language table.
#define RAVLEN_STOCK_HIGHLIGHTER(Class, Base)                                                                          \
    class Class : public Base                                                                                          \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit Class(void* owner = nullptr);                                                                         \
        framework::TSynCustomHighlighterClass ClassInfo() const override;                                              \
        static framework::TSynCustomHighlighterClass StaticClassInfo();                                                \
        std::string GetSampleSource() const override;                                                                  \
                                                                                                                       \
    protected:                                                                                                         \
        Class(const TStockLanguage& language, void* owner);                                                            \
    };

RAVLEN_STOCK_HIGHLIGHTER(TSynXMLSyn, TSynStockHighlighter)
RAVLEN_STOCK_HIGHLIGHTER(TSynHTMLSyn, TSynStockHighlighter)
RAVLEN_STOCK_HIGHLIGHTER(TSynCssSyn, TSynStockHighlighter)
RAVLEN_STOCK_HIGHLIGHTER(TSynIniSyn, TSynStockHighlighter)
RAVLEN_STOCK_HIGHLIGHTER(TSynDiffSyn, TSynStockHighlighter)
RAVLEN_STOCK_HIGHLIGHTER(TSynBatSyn, TSynStockHighlighter)
RAVLEN_STOCK_HIGHLIGHTER(TSynPoSyn, TSynStockHighlighter)
RAVLEN_STOCK_HIGHLIGHTER(TSynTeXSyn, TSynStockHighlighter)
RAVLEN_STOCK_HIGHLIGHTER(TSynCppSyn, TSynStockHighlighter)
RAVLEN_STOCK_HIGHLIGHTER(TSynJavaSyn, TSynStockHighlighter)
RAVLEN_STOCK_HIGHLIGHTER(TSynPHPSyn, TSynStockHighlighter)
RAVLEN_STOCK_HIGHLIGHTER(TSynSQLSyn, TSynStockHighlighter)
RAVLEN_STOCK_HIGHLIGHTER(TSynPasSyn, TSynStockHighlighter)
RAVLEN_STOCK_HIGHLIGHTER(TSynPerlSyn, TSynStockHighlighter)
RAVLEN_STOCK_HIGHLIGHTER(TSynPythonSyn, TSynStockHighlighter)
RAVLEN_STOCK_HIGHLIGHTER(TSynUNIXShellScriptSyn, TSynStockHighlighter)

RAVLEN_STOCK_HIGHLIGHTER(TSynBatSynEx, TSynBatSyn)
RAVLEN_STOCK_HIGHLIGHTER(TSynCppSynEx, TSynCppSyn)
RAVLEN_STOCK_HIGHLIGHTER(TSynDiffSynEx, TSynDiffSyn)
RAVLEN_STOCK_HIGHLIGHTER(TSynHTMLSynEx, TSynHTMLSyn)
RAVLEN_STOCK_HIGHLIGHTER(TSynIniSynEx, TSynIniSyn)
RAVLEN_STOCK_HIGHLIGHTER(TSynPasSynEx, TSynPasSyn)
RAVLEN_STOCK_HIGHLIGHTER(TSynPerlSynEx, TSynPerlSyn)
RAVLEN_STOCK_HIGHLIGHTER(TSynPoSynEx, TSynPoSyn)
RAVLEN_STOCK_HIGHLIGHTER(TSynTeXSynEx, TSynTeXSyn)
RAVLEN_STOCK_HIGHLIGHTER(TSynUNIXShellScriptSynEx, TSynUNIXShellScriptSyn)

#undef RAVLEN_STOCK_HIGHLIGHTER

} // namespace editor::highlighters
