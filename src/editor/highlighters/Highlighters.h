// The highlighter classes of the program: registered once at start-up with the editor control's
// class registry, where the highlighter manager and the option pages find them by language.
#pragma once

#include "platform/framework/editor/SynHighlighter.h"

#include <vector>

namespace editor::highlighters
{

// Every class: the stock ones with their program variants, the form files', YAML and Lua.
const std::vector<framework::TSynCustomHighlighterClass>& HighlighterClasses();
void RegisterHighlighterClasses();
// Whether start-up has registered them.
bool HighlighterClassesRegistered() noexcept;

} // namespace editor::highlighters
