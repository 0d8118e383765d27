// Where an entry lands: every name a hostile archive can hold maps below the folder or is refused.
#include "filesources/archives/ArchiveEntryTarget.h"
#include "foundation/PathUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace filesources
{
namespace
{

TEST(ArchiveEntryTarget, NamesMapBelowTheFolderOrAreRefused)
{
    struct Case
    {
        const char* name;
        const char* mask;     // "" none
        const char* expected; // "" refused
    };
    // A forbidden character becomes a percent sign and its hex code, so ":" turns into %3A. A
    // reserved device name has just its first letter encoded, as in %43ON, and so does a dot or
    // space ending a component. Any ".." is refused, even in "a/../b", which would stay below the
    // folder. The mask is applied before encoding: "con.*" makes con.txt, which then becomes
    // %63on.txt.
    const Case cases[] = {
        {"sub\\f.txt", "", "C:\\t\\sub\\f.txt"},
        {"a/b/c.txt", "", "C:\\t\\a\\b\\c.txt"},
        {"..\\evil", "", ""},
        {"a\\..\\..\\evil", "", ""},
        {"a/../b", "", ""},
        {"..", "", ""},
        {"", "", ""},
        {"\\abs\\x", "", "C:\\t\\abs\\x"},
        {"C:\\x", "", "C:\\t\\C%3A\\x"},
        {"\\\\server\\share\\x", "", "C:\\t\\server\\share\\x"},
        {"\\\\?\\C:\\x", "", "C:\\t\\%3F\\C%3A\\x"},
        {"a:b?", "", "C:\\t\\a%3Ab%3F"},
        {"s*<>|\"\x01", "", "C:\\t\\s%2A%3C%3E%7C%22%01"},
        {"CON", "", "C:\\t\\%43ON"},
        {"nul.txt", "", "C:\\t\\%6Eul.txt"},
        {"d\\Com1.tar.gz", "", "C:\\t\\d\\%43om1.tar.gz"},
        {"lpt9", "", "C:\\t\\%6Cpt9"},
        {"aux .txt", "", "C:\\t\\%61ux .txt"},
        {"COM0", "", "C:\\t\\COM0"},
        {"CONSOLE", "", "C:\\t\\CONSOLE"},
        {"x.", "", "C:\\t\\x%2E"},
        {"x ", "", "C:\\t\\x%20"},
        {"dir.\\f", "", "C:\\t\\dir%2E\\f"},
        {"readme.txt", "*.bak", "C:\\t\\readme.bak"},
        {"d\\readme.txt", "con.*", "C:\\t\\d\\%63on.txt"},
        {"readme.txt", "..", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string mask = c.mask;
        const foundation::NameAndExt masks = foundation::SplitMaskNameExt(mask);
        // Starts non-empty so that a refusal has to clear it; the last check expects an empty
        // target for every refused name.
        std::string target = "left over";
        const bool mapped = MapArchiveEntryTarget(c.name, "C:\\t", !mask.empty(), masks.name, masks.ext, target);
        EXPECT_EQ(mapped, *c.expected != '\0');
        EXPECT_EQ(target, c.expected);
    }
}

} // namespace
} // namespace filesources
