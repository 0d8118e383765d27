// The form of an absolute path relative to a folder, as relative symbolic links store it: the
// folders both share are dropped and every further folder of the base climbs back with "..".
#pragma once

#include <string>
#include <string_view>

namespace foundation
{

// `fileName` relative to `baseDirectory` (with or without a trailing delimiter), both absolute and
// compared as the file system compares names. Paths on different roots (drives, shares), or a path
// that isn't absolute, have no relative form: the file name comes back unchanged.
std::string CreateRelativePath(std::string_view fileName, std::string_view baseDirectory);

} // namespace foundation
