// Any format lines and any listing: the first byte picks the parser, lines up to the first empty
// line are the format, the rest the archiver's output. No crash, no hang, and every size is -1 or a
// number of at least 0.
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveParser.h"

#include <cstdlib>
#include <string>
#include <vector>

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
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    filesources::TMultiArcItem archiver;
    size_t index = 0;
    for (; index < lines.size() && !lines[index].empty(); ++index)
        archiver.Format.push_back(lines[index]);
    archiver.FormMode = mode & 0x0F;
    archiver.SizeStripChars = (mode & 0x10) ? ",." : "";
    std::unique_ptr<filesources::TMultiArchiveParser> parser;
    if (mode & 0x20)
        parser = std::make_unique<filesources::TMultiArchiveDynamicParser>(archiver);
    else
        parser = std::make_unique<filesources::TMultiArchiveStaticParser>(archiver);
    parser->OnGetArchiveItem = [](std::unique_ptr<filesources::TArchiveItem> item)
    {
        Check(item->UnpSize >= -1);
        Check(item->PackSize >= -1);
    };
    parser->Prepare();
    for (++index; index < lines.size(); ++index)
        parser->AddLine(lines[index]);
    parser->ParseLines();
    return 0;
}
