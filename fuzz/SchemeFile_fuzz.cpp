// Any bytes as a scheme file of either format, and as the one-line text of a rule's colours: a read
// either raises the program's error or gives a scheme, and a scheme that was read writes out as text
// that reads back to a scheme which writes out the same bytes.
#include "editor/scheme/SynUniHighlighter.h"

#include <cstdlib>

namespace
{

std::string Written(const editor::scheme::TSynUniSyn& highlighter)
{
    rtl::TStringStream stream;
    highlighter.SaveToStream(stream);
    return stream.DataString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    editor::scheme::TSynAttributes attributes("fuzz");
    attributes.LoadFromString(bytes);
    editor::scheme::TSynAttributes reread("reread");
    reread.LoadFromString(attributes.ToString());
    if (reread.ToString() != attributes.ToString() || reread.GetHashCode() != attributes.GetHashCode())
        std::abort();

    editor::scheme::TSynUniSyn highlighter;
    try
    {
        rtl::TStringStream stream{std::string(bytes)};
        highlighter.LoadFromStream(stream);
    }
    catch (const rtl::Exception&)
    {
        return 0;
    }
    const std::string first = Written(highlighter);
    editor::scheme::TSynUniSyn copy;
    try
    {
        rtl::TStringStream stream(first);
        copy.LoadFromStream(stream);
    }
    catch (const rtl::Exception&)
    {
        std::abort();
    }
    if (Written(copy) != first)
        std::abort();
    return 0;
}
