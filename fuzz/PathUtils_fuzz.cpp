// Path texts arrive from archives, plug-ins and users: every path routine must take any bytes without
// reading out of bounds, and the results must keep the promises the callers rely on.
#include "foundation/PathUtils.h"

#include <cstdlib>

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace foundation;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first byte splits the input into two texts for the routines that take two.
    const size_t split = size == 0 ? 0 : data[0] % size;
    const std::string_view first = input.substr(0, split), second = input.substr(split);

    const std::string resolved = ResolveDotSegments(input);
    Check(resolved.size() <= input.size());
    Check(resolved.find("\\..\\") == std::string::npos);

    Check(TrimPathParts(input).size() <= input.size());
    Check(ParentFolderOf(input).size() < std::max<size_t>(input.size(), 1));
    Check(StripTrailingDelimiter(input).size() + 1 >= input.size());
    Check(GetRootOfPath(input).size() <= input.size());
    Check(input.starts_with(ExtractDirPart(input)));
    Check(input.ends_with(ExtractNamePart(input)));
    Check(RemoveFileExt(input).size() <= input.size());
    LastPathComponent(input);
    ExtractNameWithoutExt(input);
    UnifyPathSeparators(input);
    EscapeInvalidFileNameChars(input);
    StripInvalidFileNameChars(input);
    ToLongPathUtf8(input);
    TempFileNamePrefix(input);

    std::string joined;
    for (const std::string& path : SplitPathList(input))
        AppendWithSeparator(joined, path, ";");
    StringArray prefixes;
    CollectPathPrefixes(input, prefixes);

    IsPathWithin(first, second, PathDepth::Direct, PathEquality::Allowed);
    IsPathWithin(first, second, PathDepth::Any, PathEquality::Excluded);
    Check(second.ends_with(StripBasePath(first, second)));
    const NameAndExt mask = SplitMaskNameExt(first);
    ApplyNameMask(second, mask.name, mask.ext);
    ApplyMaskPart(second, first);
    MakeAbsolutePath(first, second);

    // Splitting and joining must give the text back, less a trailing delimiter.
    const StringArray parts = SplitToArray(input, ';');
    std::string rejoined;
    for (size_t i = 0; i < parts.size(); ++i)
        rejoined += (i == 0 ? "" : ";") + parts[i];
    Check(rejoined == input || rejoined + ";" == input);
    const std::string broken = BreakTextIntoLines(input, 7);
    Check(broken.size() >= input.size());
    return 0;
}
