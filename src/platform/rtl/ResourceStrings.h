// The message catalogue: every user-visible text of the program is a resource string with an
// identifier ("unit.rsName") and its English text. A translation replaces the current text; readers
// on any thread always see either the English or the translated text whole.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace rtl
{

class ResourceString
{
public:
    // Registers the string in the process's catalogue. Declare resource strings as objects with static
    // storage duration (inline variables of the unit's header or namespace-scope objects).
    ResourceString(const char* identifier, const char* english);
    // A string that goes before the end of the run (a temporary made for one call) leaves the
    // catalogue, so that a later translation never reaches a destroyed object.
    ~ResourceString();
    ResourceString(const ResourceString&) = delete;
    ResourceString& operator=(const ResourceString&) = delete;

    const char* Identifier() const noexcept { return m_identifier; }
    const char* English() const noexcept { return m_english; }
    // The current text: the translation when one was accepted, else the English text.
    std::string_view Text() const noexcept { return *m_current.load(std::memory_order_acquire); }
    operator std::string_view() const noexcept { return Text(); }
    std::string Str() const { return std::string(Text()); }

    // Replaces the current text. A format string keeps its English text when the translation's
    // specifiers differ from it, so that a later Format cannot fail on it; the result says whether
    // the translation was taken.
    bool SetTranslation(std::string_view text);
    void ResetToEnglish() noexcept;

private:
    const char* m_identifier;
    const char* m_english;
    std::string m_englishText;
    std::atomic<const std::string*> m_current;
};

// The registered strings in registration order. Translations are loaded on the main thread before
// other threads start; registration happens during static initialisation.
std::vector<ResourceString*> RegisteredResourceStrings();
ResourceString* FindResourceString(std::string_view identifier);
// Every string back to its English text.
void ResetResourceStrings();

// Whether `translation` uses the same format specifiers as `english`: the same arguments with the
// same kinds (integer, floating point, text, pointer), in any order. A text that Format would reject
// counts as having the specifier "invalid", so a plain text with a lone '%' may be translated into
// another plain text.
bool FormatSpecifiersMatch(std::string_view english, std::string_view translation);

} // namespace rtl
