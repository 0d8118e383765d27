// Splitting a command line typed by the user or read from a configuration: never reads past the
// input, never loses or invents text, and fails only with the quoting error. The natural comparison
// of two file names taken from the same input must be antisymmetric.
#include "foundation/Quoting.h"
#include "foundation/TextCompare.h"

#include <cstdlib>

namespace
{

std::optional<int> NoLocale(std::string_view, std::string_view, foundation::CollationOptions)
{
    return std::nullopt;
}

void CheckSplit(std::string_view line, bool exists)
{
    try
    {
        const foundation::ProgramAndArgs split =
            foundation::SplitProgramAndArgs(line, [exists](const std::string&) { return exists; });
        if (split.program.size() + split.parameters.size() > line.size())
            std::abort();
        if (line.empty() || line.front() != '"')
        {
            if (line.substr(0, split.program.size()) != split.program)
                std::abort();
        }
        else if (split.program.find('"') != std::string::npos)
        {
            std::abort();
        }
        if (line.substr(line.size() - split.parameters.size()) != split.parameters)
            std::abort();
    }
    catch (const foundation::EInvalidQuoting&)
    {
        if (line.empty() || line.front() != '"' || line.find('"', 1) != std::string_view::npos)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckSplit(text, false);
    CheckSplit(text, true);

    const size_t cut = text.find('\0');
    const std::string_view a = text.substr(0, cut);
    const std::string_view b = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    for (int flags = 0; flags < 4; ++flags)
        for (int mode = 0; mode < 3; ++mode)
        {
            const auto sensitivity = static_cast<foundation::CaseSensitivity>(mode);
            const int forward = foundation::CompareTextByOptions(a, b, flags & 1, flags & 2, sensitivity, NoLocale);
            const int backward = foundation::CompareTextByOptions(b, a, flags & 1, flags & 2, sensitivity, NoLocale);
            if ((forward > 0) != (backward < 0) || (forward == 0) != (backward == 0))
                std::abort();
            if (foundation::CompareTextByOptions(a, a, flags & 1, flags & 2, sensitivity, NoLocale) != 0)
                std::abort();
        }
    return 0;
}
