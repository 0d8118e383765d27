// The wire form of the simple IPC (SimpleIpc.h), without any system call: the header of a message,
// the size rules a server applies before it reads a payload, and the pipe name of a server.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace framework
{

// A message goes as a header (magic, type, payload size; little-endian 32-bit words) and then the
// payload. The server answers the header with one byte (ready or refused) and, once the payload has
// arrived, with one more (taken), so a client learns whether its message was delivered.
inline constexpr std::uint32_t kIpcMagic = 0x50495652; // "RVIP"
inline constexpr std::size_t kIpcHeaderSize = 12;
inline constexpr std::uint8_t kIpcReplyRefused = 0;
inline constexpr std::uint8_t kIpcReplyReady = 1;
inline constexpr std::uint8_t kIpcReplyTaken = 2;
// Large enough for any record the program hands between its instances.
inline constexpr std::size_t kIpcDefaultMaxMessageSize = 1024 * 1024;

struct IpcMessageHeader
{
    std::int32_t type = 0;
    std::uint32_t size = 0;
    friend bool operator==(const IpcMessageHeader&, const IpcMessageHeader&) = default;
};

std::array<std::uint8_t, kIpcHeaderSize> EncodeIpcHeader(const IpcMessageHeader& header) noexcept;
// Null when the bytes are not a header of ours (length or magic).
std::optional<IpcMessageHeader> DecodeIpcHeader(std::span<const std::uint8_t> bytes) noexcept;

// What a server accepts: nothing above the maximum size, and exactly the registered size for the
// types that have one (a record of fixed layout). Checked before the payload is read, so a hostile
// size never makes the server allocate.
class IpcSizeRules
{
public:
    void SetMaxMessageSize(std::size_t bytes) noexcept { m_maxSize = bytes; }
    std::size_t MaxMessageSize() const noexcept { return m_maxSize; }
    void SetMessageSize(std::int32_t type, std::size_t bytes) { m_fixedSizes[type] = bytes; }
    bool Accepts(const IpcMessageHeader& header) const noexcept;

private:
    std::size_t m_maxSize = kIpcDefaultMaxMessageSize;
    std::map<std::int32_t, std::size_t> m_fixedSizes;
};

// The pipe name of a server: the session and the user's SID are part of it, so servers of other
// sessions and users never share a name with ours (the peer check still guards against squatters).
// Backslashes, '%' and control characters of the identifier are written as %XX. Empty when the name
// would pass the system's limit of 256 characters.
std::string IpcPipeName(std::string_view identifier, std::uint32_t session, std::string_view userSid);

} // namespace framework
