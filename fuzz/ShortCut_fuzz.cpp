// Shortcut texts and captions come from configuration files and translations: parsing any bytes must
// not fail, a parsed shortcut must survive its own text, and accelerator helpers must stay in bounds.
#include "platform/framework/Text.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const framework::ShortCut parsed = framework::TextToShortCut(text);
    if (!parsed.IsEmpty())
    {
        const std::string name = framework::ShortCutToText(parsed);
        if (name.empty() || framework::TextToShortCut(name) != parsed)
            std::abort();
    }
    const std::string stripped = framework::StripAccelerator(text);
    if (stripped.size() > text.size())
        std::abort();
    (void)framework::AcceleratorOf(text);
    if (framework::StripAccelerator(framework::EscapeAmpersands(text)) != text)
        std::abort();
    return 0;
}
