/*
 * Turns an archive entry's name into a path below the extraction folder, or refuses it. The name
 * is cleaned as a whole first, then split at '\', and each component is escaped by itself before
 * it is appended. A final containment test runs on the finished path, so it also covers what masks
 * and escaping produced.
 */
#include "filesources/archives/ArchiveEntryTarget.h"

#include "filesources/archives/WcxArchiveFileSource.h"
#include "foundation/PathUtils.h"

#include <cstdio>

namespace filesources
{
namespace
{

std::string Hex(unsigned char c)
{
    // Holds '%', two digits and the terminating null; the unsigned parameter keeps bytes above 7F
    // from widening to more digits.
    char text[4];
    std::snprintf(text, sizeof(text), "%%%02X", c);
    return text;
}

} // namespace

std::string EscapeArchiveNameComponent(std::string_view component)
{
    std::string escaped;
    if (foundation::IsReservedDeviceName(component))
    {
        // "CON" becomes "%43ON". The first character is taken off the rest, so this escape does
        // not pass through the escaping below.
        escaped = Hex(static_cast<unsigned char>(component.front()));
        component.remove_prefix(1);
    }
    for (const char c : foundation::EscapeInvalidFileNameChars(component))
        escaped += c == '\\' ? Hex('\\') : std::string(1, c);
    if (!escaped.empty() && (escaped.back() == '.' || escaped.back() == ' '))
    {
        // "name." becomes "name%2E"; escaping the last character is enough, since the name then
        // ends in a digit or letter.
        const char last = escaped.back();
        escaped.pop_back();
        escaped += Hex(static_cast<unsigned char>(last));
    }
    return escaped;
}

bool MapArchiveEntryTarget(std::string_view relativeName, std::string_view targetFolder, bool rename,
                           std::string_view nameMask, std::string_view extMask, std::string& target)
{
    target.clear();
    std::string cleaned;
    if (!CleanArchiveEntryName(relativeName, cleaned))
        return false;
    std::string mapped(targetFolder);
    if (!mapped.empty() && mapped.back() != '\\')
        mapped += '\\';
    const std::string folder = mapped;
    size_t start = 0;
    // For "a\b" the parts start at 0 and 2; after the last one start is size + 1, which ends the
    // loop.
    while (start <= cleaned.size())
    {
        size_t end = cleaned.find('\\', start);
        const bool last = end == std::string::npos;
        if (last)
            end = cleaned.size();
        std::string part = cleaned.substr(start, end - start);
        if (last && rename)
        {
            part = foundation::ApplyNameMask(part, nameMask, extMask);
            // The masks can produce an empty or dot name that the cleaning before them could not
            // see.
            if (part.empty() || part == "." || part == "..")
                return false;
        }
        mapped += EscapeArchiveNameComponent(part);
        if (!last)
            mapped += '\\';
        start = end + 1;
    }
    if (!foundation::IsPathWithin(folder, mapped, foundation::PathDepth::Any, foundation::PathEquality::Excluded))
        return false;
    // Assigned only after every check, so each refusal leaves the target empty.
    target = std::move(mapped);
    return true;
}

std::string ArchiveNamePart(const std::string& name)
{
    const size_t slash = name.rfind('\\');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string ArchiveFolderPart(const std::string& name)
{
    const size_t slash = name.rfind('\\');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

} // namespace filesources
