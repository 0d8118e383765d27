// Window texts in the program's language. Before a form's window is first made, every caption, hint
// and item text of the form and of the components it owns goes through the installed translator
// once, with an identifier of the form's class name, the names of the components down to the one
// holding the text, and the property, joined by '.' ("TfrmMsg.btnOther.Caption", "TfrmOptions.cbSort.Items[2]").
// An unnamed component's texts have no identifier: the translator finds them by their text alone.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace framework
{

class Component;
class Form;

// Answers the text to show for (identifier, text); the text itself when it has no translation.
using TextTranslator = std::function<std::string(std::string_view identifier, std::string_view text)>;

// Main thread; an empty translator leaves forms as they are made.
void SetTextTranslator(TextTranslator translator);
const TextTranslator& GetTextTranslator() noexcept;

// The name of the form's own class without its namespaces ("TfrmMsg").
std::string FormClassName(const Form& form);
// Passes every text of the form through `translator` now.
void TranslateFormTexts(Form& form, const TextTranslator& translator);
// The same for a composite control made after its form's window (a frame shown on demand): its
// identifiers begin with `rootName`, the frame's own class, as if it were a form.
void TranslateComponentTexts(Component& root, const std::string& rootName, const TextTranslator& translator);

} // namespace framework
