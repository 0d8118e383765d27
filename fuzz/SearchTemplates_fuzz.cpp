// Any bytes as the "SearchTemplates" element of the main file: the templates read, saved and read
// again are the same records.
#include "foundation/LocalClock.h"
#include "foundation/XmlConfig.h"
#include "tools/search/SearchTemplate.h"

#include <cstdlib>
#include <exception>

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// A missing upper date bound reads as now: one fixed now for both reads.
rtl::TDateTime FixedNow()
{
    return 45000.5;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    foundation::SetLocalClock(&FixedNow);
    foundation::TXmlConfig source;
    try
    {
        source.LoadFromString("<?xml version=\"1.0\"?><ravlen>" +
                              std::string(reinterpret_cast<const char*>(data), size) + "</ravlen>");
    }
    catch (const std::exception&)
    {
        return 0;
    }
    search::TSearchTemplateList first;
    first.LoadFromXml(source, source.GetRootNode());

    foundation::TXmlConfig saved;
    first.SaveToXml(saved, saved.GetRootNode());
    foundation::TXmlConfig reloaded;
    reloaded.LoadFromString(saved.SaveToString());
    search::TSearchTemplateList second;
    second.LoadFromXml(reloaded, reloaded.GetRootNode());

    Check(first.Count() == second.Count());
    for (int i = 0; i < first.Count(); ++i)
    {
        Check(first.GetTemplate(i)->GetTemplateName() == second.GetTemplate(i)->GetTemplateName());
        Check(first.GetTemplate(i)->SearchRecord() == second.GetTemplate(i)->SearchRecord());
    }
    return 0;
}
