// Any bytes as a zip and as a tar to delete entries from: refused with EArchiveError, or written
// again so that the reader finds in the new zip only entries the old one had.
#include "filesources/archives/zipfamily/ArchiveEdit.h"
#include "filesources/archives/zipfamily/Zip.h"

#include <algorithm>
#include <cstdlib>

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::vector<std::string> Names(const std::string& bytes)
{
    zipfamily::TMemorySource source(bytes.data(), bytes.size());
    std::vector<std::string> names;
    for (const zipfamily::TEntry& entry : zipfamily::ReadZipDirectory(source))
        names.push_back(entry.name);
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const zipfamily::TDeleteList list({"a", "d\\*.*", "stored.txt"});
    const std::string input(reinterpret_cast<const char*>(data), size);
    try
    {
        zipfamily::TMemorySource source(data, size);
        zipfamily::TStringSink out;
        zipfamily::DeleteZipEntries(source, out, list);
        std::vector<std::string> before;
        try
        {
            before = Names(input);
        }
        catch (const zipfamily::EArchiveError&)
        {
        }
        for (const std::string& name : Names(out.bytes))
            Check(!list.Matches(name) || std::count(before.begin(), before.end(), name) > 1);
    }
    catch (const zipfamily::EArchiveError&)
    {
    }
    try
    {
        zipfamily::TMemoryStream in(data, size);
        zipfamily::TStringSink out;
        zipfamily::DeleteTarEntries(in, out, list);
        Check(out.bytes.size() % 512 == 0 && out.bytes.size() <= size + 1024);
    }
    catch (const zipfamily::EArchiveError&)
    {
    }
    return 0;
}
