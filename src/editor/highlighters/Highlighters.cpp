#include "editor/highlighters/Highlighters.h"

#include "editor/highlighters/SynHighlighterLua.h"
#include "editor/highlighters/SynHighlighterYAML.h"

namespace editor::highlighters
{

void RegisterHighlighterClasses()
{
    framework::TSynCustomHighlighter::RegisterClass(TSynYAMLSyn::StaticClassInfo());
    framework::TSynCustomHighlighter::RegisterClass(TSynLuaSyn::StaticClassInfo());
}

} // namespace editor::highlighters
