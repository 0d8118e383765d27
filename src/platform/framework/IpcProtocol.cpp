#include "platform/framework/IpcProtocol.h"

#include "platform/rtl/Utf8.h"

namespace framework
{
namespace
{

void PutWord(std::uint8_t* out, std::uint32_t value) noexcept
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetWord(const std::uint8_t* in) noexcept
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return value;
}

constexpr std::size_t kMaxPipeNameLength = 256;

} // namespace

std::array<std::uint8_t, kIpcHeaderSize> EncodeIpcHeader(const IpcMessageHeader& header) noexcept
{
    std::array<std::uint8_t, kIpcHeaderSize> bytes{};
    PutWord(bytes.data(), kIpcMagic);
    PutWord(bytes.data() + 4, static_cast<std::uint32_t>(header.type));
    PutWord(bytes.data() + 8, header.size);
    return bytes;
}

std::optional<IpcMessageHeader> DecodeIpcHeader(std::span<const std::uint8_t> bytes) noexcept
{
    if (bytes.size() != kIpcHeaderSize || GetWord(bytes.data()) != kIpcMagic)
        return std::nullopt;
    return IpcMessageHeader{static_cast<std::int32_t>(GetWord(bytes.data() + 4)), GetWord(bytes.data() + 8)};
}

bool IpcSizeRules::Accepts(const IpcMessageHeader& header) const noexcept
{
    if (header.size > m_maxSize)
        return false;
    const auto fixed = m_fixedSizes.find(header.type);
    return fixed == m_fixedSizes.end() || fixed->second == header.size;
}

std::string IpcPipeName(std::string_view identifier, std::uint32_t session, std::string_view userSid)
{
    std::string name = "\\\\.\\pipe\\Ravlen.Ipc." + std::to_string(session) + "." + std::string(userSid) + ".";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : identifier)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '\\' || c == '%' || byte == 0x7F)
        {
            name += '%';
            name += kHex[byte >> 4];
            name += kHex[byte & 0xF];
        }
        else
        {
            name += c;
        }
    }
    if (rtl::Utf8ToUtf16(name).size() > kMaxPipeNameLength)
        return {};
    return name;
}

} // namespace framework
