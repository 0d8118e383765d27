// Any bytes as each of the three header records a packer plug-in fills: the header built from them
// keeps to the fields (names no longer than their field, valid UTF-8), and no comment is read from an
// address the record holds.
#include "filesources/archives/WcxModule.h"

#include <cstdlib>
#include <cstring>

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsValidUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        i += length;
    }
    return true;
}

template <class Record> void Try(const uint8_t* data, size_t size, size_t nameLimit)
{
    auto record = std::make_unique<Record>();
    std::memset(record.get(), 0, sizeof(Record));
    std::memcpy(record.get(), data, std::min(size, sizeof(Record)));
    const std::unique_ptr<filesources::TWCXHeader> header = filesources::HeaderFromRecord(*record);
    Check(header->Cmt.empty());
    Check(header->FileName.size() <= nameLimit && header->ArcName.size() <= nameLimit);
    Check(IsValidUtf8(header->FileName));
    (void)header->DateTime();
    (void)header->Clone();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Try<filesources::wcx::THeaderData>(data, size, 260 * 4);
    Try<filesources::wcx::THeaderDataEx>(data, size, 1024 * 4);
    Try<filesources::wcx::THeaderDataExW>(data, size, 1024 * 3);
    if (size >= 4)
    {
        int32_t code = 0;
        std::memcpy(&code, data, sizeof code);
        Check(!filesources::GetErrorMsg(code).empty());
    }
    return 0;
}
