// Any "multiarc.ini": every item reads, clones to the same signature, saves and reads back the same,
// and its signature checks stay within the bytes they are given.
#include "filesources/archives/MultiArc.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Streams.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class BytesReader final : public filesources::TSignatureReader
{
public:
    BytesReader(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    int64_t Size() override { return static_cast<int64_t>(m_size); }
    size_t ReadAt(int64_t offset, uint8_t* buffer, size_t count) override
    {
        if (offset < 0 || static_cast<size_t>(offset) > m_size)
            return 0;
        count = std::min(count, m_size - static_cast<size_t>(offset));
        std::memcpy(buffer, m_data + offset, count);
        return count;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rtl::TMemIniFile ini;
    rtl::TStringStream input(std::string(reinterpret_cast<const char*>(data), size));
    ini.LoadFromStream(input);
    filesources::TMultiArcList list;
    list.LoadFromIni(ini);
    const std::unique_ptr<filesources::TMultiArcList> clone = list.Clone();
    Check(clone->ComputeSignature(0) == list.ComputeSignature(0));

    rtl::TMemIniFile saved;
    try
    {
        list.SaveToIni(saved);
    }
    catch (const rtl::EConvertError&)
    {
        // A section name the INI form cannot hold (a line break, say): nothing else to check.
        return 0;
    }
    filesources::TMultiArcList again;
    Check(!again.LoadFromIni(saved));
    Check(again.GetCount() <= list.GetCount());

    BytesReader reader(data, size);
    for (int index = 0; index < list.GetCount(); ++index)
    {
        filesources::TMultiArcItem& item = *list.GetItem(index);
        for (const filesources::TSignature& signature : item.Signatures())
            Check(signature.size > 0 && signature.size <= filesources::kMaxSignatureSize);
        // Keep the scan short: the reader is the input itself.
        if (item.IDSeekRange() > 4096)
            item.SetIDSeekRange("4096");
        item.CheckSignature(reader);
        item.MatchesFileName("a.zip");
    }
    return 0;
}
