/*
 * Keeps the single list of highlighter classes, registers them with the framework and tells
 * whether all of them are registered. Both functions walk HighlighterClasses, so a class added to
 * that list is registered and checked without further change.
 */
#include "editor/highlighters/Highlighters.h"

#include "editor/highlighters/StockHighlighters.h"
#include "editor/highlighters/SynHighlighterLFM.h"
#include "editor/highlighters/SynHighlighterLua.h"
#include "editor/highlighters/SynHighlighterYAML.h"

#include <algorithm>

namespace editor::highlighters
{

const std::vector<framework::TSynCustomHighlighterClass>& HighlighterClasses()
{
    // Built on the first call and shared by later ones, so callers may keep the reference. Being
    // local to the function, it does not depend on the order in which source files initialise
    // their globals. A plain class and its Ex form, such as TSynBatSyn and TSynBatSynEx, are
    // separate entries, and neither brings in the other.
    static const std::vector<framework::TSynCustomHighlighterClass> classes = {
        TSynXMLSyn::StaticClassInfo(),
        TSynHTMLSyn::StaticClassInfo(),
        TSynCssSyn::StaticClassInfo(),
        TSynIniSyn::StaticClassInfo(),
        TSynDiffSyn::StaticClassInfo(),
        TSynBatSyn::StaticClassInfo(),
        TSynPoSyn::StaticClassInfo(),
        TSynTeXSyn::StaticClassInfo(),
        TSynLFMSyn::StaticClassInfo(),
        TSynCppSyn::StaticClassInfo(),
        TSynJavaSyn::StaticClassInfo(),
        TSynPHPSyn::StaticClassInfo(),
        TSynSQLSyn::StaticClassInfo(),
        TSynPasSyn::StaticClassInfo(),
        TSynPerlSyn::StaticClassInfo(),
        TSynPythonSyn::StaticClassInfo(),
        TSynUNIXShellScriptSyn::StaticClassInfo(),
        TSynBatSynEx::StaticClassInfo(),
        TSynCppSynEx::StaticClassInfo(),
        TSynDiffSynEx::StaticClassInfo(),
        TSynHTMLSynEx::StaticClassInfo(),
        TSynIniSynEx::StaticClassInfo(),
        TSynPasSynEx::StaticClassInfo(),
        TSynPerlSynEx::StaticClassInfo(),
        TSynPoSynEx::StaticClassInfo(),
        TSynTeXSynEx::StaticClassInfo(),
        TSynUNIXShellScriptSynEx::StaticClassInfo(),
        TSynYAMLSyn::StaticClassInfo(),
        TSynLuaSyn::StaticClassInfo(),
    };
    return classes;
}

void RegisterHighlighterClasses()
{
    // Classes reach the registry in the order of the list.
    for (framework::TSynCustomHighlighterClass classInfo : HighlighterClasses())
        framework::TSynCustomHighlighter::RegisterClass(classInfo);
}

bool HighlighterClassesRegistered() noexcept
{
    const auto& registered = framework::TSynCustomHighlighter::RegisteredClasses();
    for (framework::TSynCustomHighlighterClass classInfo : HighlighterClasses())
    {
        // One missing class is enough for false. Registered classes outside the list are ignored,
        // and order plays no part.
        if (std::find(registered.begin(), registered.end(), classInfo) == registered.end())
            return false;
    }
    return true;
}

} // namespace editor::highlighters
