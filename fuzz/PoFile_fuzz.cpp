// Any bytes read as a .po file: the reader must not fail, every entry must be found again by its
// identifier or English text, and a translation accepted for a format string must format with the
// arguments that the English text formats with.
#include "config/PoFile.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/Format.h"

#include <cstdlib>
#include <exception>

namespace
{

bool Formats(std::string_view format)
{
    try
    {
        (void)rtl::Format(format, {1, "text", 2.5, 3, "more"});
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const config::TPOFile po(text);
    for (const config::PoEntry& entry : po.Entries())
    {
        if (po.Find(entry.identifier, entry.english) == nullptr && !entry.fuzzy && !entry.badFormat &&
            !entry.translation.empty())
            std::abort();
        if (foundation::FormatSpecifiersMatch(entry.english, entry.translation) && Formats(entry.english) &&
            !Formats(entry.translation))
            std::abort();
    }
    (void)config::NativeLanguageOfPoText(text);
    return 0;
}
