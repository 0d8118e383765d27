// The highlighter classes of the program: registered once at start-up with the editor control's
// class registry, where the highlighter manager and the option pages find them by language.
#pragma once

namespace editor::highlighters
{

void RegisterHighlighterClasses();

} // namespace editor::highlighters
