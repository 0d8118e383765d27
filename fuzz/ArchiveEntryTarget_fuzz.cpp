// Any entry name, target folder and rename mask (three lines): the mapped target is refused, or lies
// below the folder with no empty, "." or ".." component and no device name in what was added.
#include "filesources/archives/ArchiveEntryTarget.h"
#include "foundation/PathUtils.h"
#include "platform/rtl/AsciiCase.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace
{

void Check(bool condition)
{
    // abort, unlike assert, also stops the run in a build with NDEBUG.
    if (!condition)
        std::abort();
}

// Windows ignores case, an extension and spaces before it in a device name, so "con .txt" is cut
// to "con " and then "con", which matches.
bool IsDevice(std::string_view part)
{
    std::string_view base = part.substr(0, part.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    for (const std::string_view device : {"CON", "NUL", "AUX", "PRN", "CONIN$", "CONOUT$"})
        if (rtl::EqualsIgnoringAsciiCase(base, device))
            return true;
    // COM1 to COM9 and LPT1 to LPT9 match; COM0 and COM10 do not.
    return base.size() == 4 &&
           (rtl::EqualsIgnoringAsciiCase(base.substr(0, 3), "COM") ||
            rtl::EqualsIgnoringAsciiCase(base.substr(0, 3), "LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t first = text.find('\n');
    // With no first line feed this is npos too, and the folder and mask keep their defaults.
    const size_t second = first == std::string_view::npos ? first : text.find('\n', first + 1);
    const std::string_view name = text.substr(0, first);
    std::string folder = "C:\\target\\";
    std::string mask = "*.*";
    // The prefix is there even for an empty second line, so substr(3) below cannot throw.
    if (first != std::string_view::npos)
        folder = "C:\\" +
                 std::string(text.substr(first + 1, second == std::string_view::npos ? second : second - first - 1));
    // Everything after the second line feed is the mask, further line feeds included.
    if (second != std::string_view::npos)
        mask = text.substr(second + 1);
    // The folder is the user's choice: only a plain one is meant.
    for (const char c : folder.substr(3))
        if (c == '.' || c == ':' || c == '/' || static_cast<unsigned char>(c) < 32)
            return 0;
    const foundation::NameAndExt masks = foundation::SplitMaskNameExt(mask);
    std::string target;
    if (!filesources::MapArchiveEntryTarget(name, folder, mask != "*.*", masks.name, masks.ext, target))
    {
        // A refusal must not leave a half-built path behind.
        Check(target.empty());
        return 0;
    }
    // "C:\a" gains a separator and "C:\" stays as it is, so "C:\ab" cannot pass as lying below
    // "C:\a".
    std::string base = folder;
    if (base.back() != '\\')
        base += '\\';
    // Strictly longer: the folder itself is no valid target.
    Check(target.size() > base.size() && target.compare(0, base.size(), base) == 0);
    const std::string_view added = std::string_view(target).substr(base.size());
    size_t start = 0;
    // The part after the last separator is checked too, so an added "a\" fails on its empty second
    // part.
    for (;;)
    {
        const size_t end = added.find('\\', start);
        const std::string_view part = added.substr(start, end == std::string_view::npos ? end : end - start);
        Check(!part.empty() && part != "." && part != ".." && !IsDevice(part));
        Check(part.find_first_of("/:*?\"<>|") == std::string_view::npos);
        // Win32 drops trailing dots and spaces, so "a." would land on "a". The check for empty
        // parts must come first, as back() needs a character.
        Check(part.back() != '.' && part.back() != ' ');
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return 0;
}
