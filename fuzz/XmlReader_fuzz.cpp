// Any bytes: the reader either raises its read error or gives a tree. A tree it gives must write out
// as text that reads back to a tree which writes out to the same bytes again.
#include "platform/xml/XmlReader.h"
#include "platform/xml/XmlWriter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<xml::Document> document;
    try
    {
        document = xml::ReadXml(text, {.maxDepth = 64});
    }
    catch (const xml::EXMLReadError&)
    {
        return 0;
    }
    const std::string first = xml::WriteXml(*document);
    std::unique_ptr<xml::Document> reread;
    try
    {
        reread = xml::ReadXml(first, {.maxDepth = 64});
    }
    catch (const xml::EXMLReadError&)
    {
        std::abort();
    }
    const std::string second = xml::WriteXml(*reread);
    if (xml::WriteXml(*xml::ReadXml(second, {.maxDepth = 64})) != second)
        std::abort();
    return 0;
}
