#include "filesources/UriParser.h"

#include <cstdint>

namespace filesources
{

namespace
{

bool IsSchemeStart(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool IsSchemeChar(char ch)
{
    return IsSchemeStart(ch) || (ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.';
}

// The length of the scheme before its ':', 0 when the text does not start with one.
size_t SchemeLength(std::string_view text)
{
    if (text.empty() || !IsSchemeStart(text[0]))
        return 0;
    size_t at = 1;
    while (at < text.size() && IsSchemeChar(text[at]))
        ++at;
    return at < text.size() && text[at] == ':' ? at : 0;
}

bool ParsePort(std::string_view text, uint16_t& port)
{
    if (text.empty() || text.size() > 5)
        return false;
    uint32_t value = 0;
    for (char ch : text)
    {
        if (ch < '0' || ch > '9')
            return false;
        value = value * 10 + static_cast<uint32_t>(ch - '0');
    }
    if (value == 0 || value > 65535)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

struct TAuthoritySpan
{
    size_t begin = 0; // of the text after "//"
    size_t end = 0;   // the first '/', '?', '#' or the end
};

// Where the authority of `text` lies; false when there is none.
bool FindAuthority(std::string_view text, TAuthoritySpan& span)
{
    const size_t scheme = SchemeLength(text);
    const size_t start = scheme == 0 ? 0 : scheme + 1;
    if (text.substr(start, 2) != "//")
        return false;
    span.begin = start + 2;
    span.end = text.find_first_of("/?#", span.begin);
    if (span.end == std::string_view::npos)
        span.end = text.size();
    return true;
}

} // namespace

TURI ParseURI(std::string_view text)
{
    TURI uri;
    if (const size_t hash = text.find('#'); hash != std::string_view::npos)
    {
        uri.Bookmark = text.substr(hash + 1);
        text = text.substr(0, hash);
    }
    if (const size_t question = text.find('?'); question != std::string_view::npos)
    {
        uri.Params = text.substr(question + 1);
        text = text.substr(0, question);
    }
    if (const size_t scheme = SchemeLength(text); scheme != 0)
    {
        for (char ch : text.substr(0, scheme))
            uri.Protocol += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + ('a' - 'A')) : ch;
        text = text.substr(scheme + 1);
    }
    if (text.substr(0, 2) == "//")
    {
        uri.HasAuthority = true;
        text = text.substr(2);
        size_t end = text.find('/');
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view authority = text.substr(0, end);
        text = text.substr(end);
        if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        {
            const std::string_view userInfo = authority.substr(0, at);
            authority = authority.substr(at + 1);
            const size_t colon = userInfo.find(':');
            uri.Username = userInfo.substr(0, colon);
            if (colon != std::string_view::npos && !uri.Username.empty())
                uri.Password = userInfo.substr(colon + 1);
        }
        if (const size_t colon = authority.rfind(':'); colon != std::string_view::npos)
        {
            // Anything but a real port stays in the host, so that the host reads back as it was.
            if (ParsePort(authority.substr(colon + 1), uri.Port))
                authority = authority.substr(0, colon);
        }
        uri.Host = authority;
    }
    const size_t slash = text.rfind('/');
    const size_t documentStart = slash == std::string_view::npos ? 0 : slash + 1;
    uri.Path = text.substr(0, documentStart);
    uri.Document = text.substr(documentStart);
    return uri;
}

std::string RemoveURIPassword(std::string_view text)
{
    TAuthoritySpan span;
    if (!FindAuthority(text, span))
        return std::string(text);
    const std::string_view authority = text.substr(span.begin, span.end - span.begin);
    const size_t at = authority.rfind('@');
    if (at == std::string_view::npos)
        return std::string(text);
    const size_t colon = authority.substr(0, at).find(':');
    if (colon == std::string_view::npos)
        return std::string(text);
    std::string result(text.substr(0, span.begin));
    // A password without a user name drops the whole user part, as the parser reads it.
    if (colon != 0)
        result += std::string(authority.substr(0, colon)) + '@';
    result += text.substr(span.begin + at + 1);
    return result;
}

} // namespace filesources
