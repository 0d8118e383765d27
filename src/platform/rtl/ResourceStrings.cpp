#include "platform/rtl/ResourceStrings.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <set>
#include <utility>

namespace rtl
{

namespace
{

struct Catalogue
{
    std::mutex lock;
    std::vector<ResourceString*> strings;
    // Translated texts stay alive for the whole run: a reader may still hold the previous one.
    std::deque<std::string> texts;
};

Catalogue& TheCatalogue()
{
    static Catalogue catalogue;
    return catalogue;
}

enum class ArgKind
{
    Integer,
    Float,
    Text,
    Pointer
};

using Signature = std::set<std::pair<size_t, ArgKind>>;

// The arguments that Format would take for `format`, mirroring its parser; false where it would raise
// on the format itself.
bool ReadSignature(std::string_view format, Signature& signature)
{
    size_t next = 0;
    size_t i = 0;
    const auto peek = [&] { return i < format.size() ? format[i] : '\0'; };
    const auto number = [&](int& value)
    {
        value = -1;
        if (peek() == '*')
        {
            ++i;
            signature.emplace(next++, ArgKind::Integer);
            value = 0;
            return true;
        }
        if (peek() < '0' || peek() > '9')
            return true;
        value = 0;
        while (peek() >= '0' && peek() <= '9')
        {
            value = value * 10 + (peek() - '0');
            if (value > 1'000'000)
                return false;
            ++i;
        }
        return true;
    };
    while (i < format.size())
    {
        const size_t percent = format.find('%', i);
        if (percent == std::string_view::npos)
            break;
        i = percent + 1;
        if (peek() == '%')
        {
            ++i;
            continue;
        }
        int width = -1;
        if (!number(width))
            return false;
        if (peek() == ':')
        {
            if (width < 0)
                return false;
            next = static_cast<size_t>(width);
            ++i;
            width = -1;
        }
        if (width < 0 && peek() == '-')
            ++i;
        if (width < 0 && !number(width))
            return false;
        if (peek() == '.')
        {
            ++i;
            int precision = -1;
            if (!number(precision))
                return false;
        }
        const char type = static_cast<char>(peek() | 0x20);
        if (peek() == '\0')
            return false;
        ++i;
        switch (type)
        {
        case 'd':
        case 'u':
        case 'x':
            signature.emplace(next++, ArgKind::Integer);
            break;
        case 'e':
        case 'f':
        case 'g':
        case 'n':
            signature.emplace(next++, ArgKind::Float);
            break;
        case 's':
            signature.emplace(next++, ArgKind::Text);
            break;
        case 'p':
            signature.emplace(next++, ArgKind::Pointer);
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

bool FormatSpecifiersMatch(std::string_view english, std::string_view translation)
{
    Signature a;
    Signature b;
    const bool englishValid = ReadSignature(english, a);
    const bool translationValid = ReadSignature(translation, b);
    if (!englishValid || !translationValid)
        return englishValid == translationValid && b.empty();
    return a == b;
}

ResourceString::ResourceString(const char* identifier, const char* english)
    : m_identifier(identifier)
    , m_english(english)
    , m_englishText(english)
    , m_current(&m_englishText)
{
    Catalogue& catalogue = TheCatalogue();
    const std::lock_guard guard(catalogue.lock);
    catalogue.strings.push_back(this);
}

ResourceString::~ResourceString()
{
    Catalogue& catalogue = TheCatalogue();
    const std::lock_guard guard(catalogue.lock);
    const auto found = std::find(catalogue.strings.rbegin(), catalogue.strings.rend(), this);
    if (found != catalogue.strings.rend())
        catalogue.strings.erase(std::next(found).base());
}

bool ResourceString::SetTranslation(std::string_view text)
{
    if (!FormatSpecifiersMatch(m_englishText, text))
        return false;
    Catalogue& catalogue = TheCatalogue();
    const std::lock_guard guard(catalogue.lock);
    m_current.store(&catalogue.texts.emplace_back(text), std::memory_order_release);
    return true;
}

void ResourceString::ResetToEnglish() noexcept
{
    m_current.store(&m_englishText, std::memory_order_release);
}

std::vector<ResourceString*> RegisteredResourceStrings()
{
    Catalogue& catalogue = TheCatalogue();
    const std::lock_guard guard(catalogue.lock);
    return catalogue.strings;
}

ResourceString* FindResourceString(std::string_view identifier)
{
    Catalogue& catalogue = TheCatalogue();
    const std::lock_guard guard(catalogue.lock);
    const auto found = std::find_if(catalogue.strings.begin(), catalogue.strings.end(),
                                    [&](const ResourceString* s) { return identifier == s->Identifier(); });
    return found == catalogue.strings.end() ? nullptr : *found;
}

void ResetResourceStrings()
{
    for (ResourceString* s : RegisteredResourceStrings())
        s->ResetToEnglish();
}

} // namespace rtl
