/*
 * Connects the manager to a live editor: picks a highlighter using its first line, and hands over
 * highlighter and default colours together.
 */
#include "editor/manager/HighlighterManager.h"
#include "platform/framework/editor/SynEdit.h"

namespace editor::manager
{

framework::TSynCustomHighlighter* TdmHighl::GetHighlighter(const framework::TSynEdit& editor,
                                                           std::string_view extension) const
{
    const int count = editor.Lines().Count();
    // An editor without lines passes hasLines as false, which skips the first-line tests; a
    // temporary string lives until the call returns.
    return GetHighlighter(extension, count > 0, count > 0 ? editor.Lines().Get(0) : std::string());
}

void TdmHighl::SetHighlighter(framework::TSynEdit& editor, framework::TSynCustomHighlighter* highlighter) const
{
    if (!highlighter)
        return;
    const bool plain = highlighter->InheritsFrom(TSynPlainTextHighlighter::StaticClassInfo());
    editor.SetHighlighter(plain ? nullptr : highlighter);
    // Tag 1: the highlighter follows the global default text, which plain text carries.
    const framework::TSynCustomHighlighter* colourSource = highlighter;
    if (highlighter->Tag() == 1 && !plain && SynHighlighterList.Count() > 0)
        colourSource = GetHighlighterByIndex(0);
    // Null leaves the editor's own colours in place.
    if (const framework::TSynHighlighterAttributes* colours = DefaultTextAttribute(*colourSource))
    {
        editor.SetColor(colours->Background());
        // Changes a copy of the font, so its other properties go back unaltered.
        framework::Font font = editor.GetFont();
        font.SetColor(colours->Foreground());
        editor.SetFont(font);
    }
}

} // namespace editor::manager
