/*
 * Splits what follows each path's root into views of the caller's strings, counts the leading
 * components that match, and joins the remainder into a relative path.
 */
#include "foundation/RelativePath.h"

#include "foundation/PathUtils.h"

#include <vector>

namespace foundation
{
namespace
{

std::vector<std::string_view> Components(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size())
    {
        // Empty pieces are dropped, so doubled or trailing delimiters of either kind don't disturb
        // the component count.
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

std::string CreateRelativePath(std::string_view fileName, std::string_view baseDirectory)
{
    const size_t fileRoot = RootLengthOf(fileName);
    const size_t baseRoot = RootLengthOf(baseDirectory);
    if (fileRoot == 0 || baseRoot == 0 ||
        !FileNamesEqual(fileName.substr(0, fileRoot), baseDirectory.substr(0, baseRoot)))
        return std::string(fileName);
    const std::vector<std::string_view> file = Components(fileName.substr(fileRoot));
    const std::vector<std::string_view> base = Components(baseDirectory.substr(baseRoot));
    size_t common = 0;
    while (common < file.size() && common < base.size() && FileNamesEqual(file[common], base[common]))
        ++common;
    // For C:\a\b\f.txt seen from C:\a\c, common is 1: one climb for "c", then "b\f.txt", giving
    // "..\b\f.txt".
    std::string result;
    for (size_t i = common; i < base.size(); ++i)
        result += "..\\";
    for (size_t i = common; i < file.size(); ++i)
    {
        result += file[i];
        if (i + 1 < file.size())
            result += '\\';
    }
    if (result.empty())
        return ".";
    // A delimiter is left over when the file is an ancestor of the base: C:\a from C:\a\b\c gives
    // "..\..\", cut to "..\..".
    if (result.back() == '\\')
        result.pop_back();
    return result;
}

} // namespace foundation
