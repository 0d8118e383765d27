// Addresses come from typed paths, plug-in redirects and saved connections: parsing any text must
// give a record that encodes and parses back to itself, and the log form of an address never holds
// its password.
#include "filesources/UriParser.h"

#include <cstdlib>

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool SameRecord(const filesources::TURI& a, const filesources::TURI& b)
{
    return a.Protocol == b.Protocol && a.Username == b.Username && a.Password == b.Password && a.Host == b.Host &&
           a.Port == b.Port && a.Path == b.Path && a.Document == b.Document && a.Params == b.Params &&
           a.Bookmark == b.Bookmark && a.HasAuthority == b.HasAuthority;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace filesources;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const TURI uri = ParseURI(input);
    const std::string encoded = EncodeURI(uri);
    Check(SameRecord(ParseURI(encoded), uri));

    const TURI redacted = ParseURI(RemoveURIPassword(input));
    Check(redacted.Password.empty());
    TURI expected = uri;
    expected.Password.clear();
    Check(SameRecord(redacted, expected));
    return 0;
}
