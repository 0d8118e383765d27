// Source lines of code addresses from DWARF line-number information (versions 2 to 5, 32- and 64-bit
// units), taken from a module's own debug sections (PE, ELF or Mach-O) or from its zlib-compressed
// companion file. Pure code over bytes: every length read from a file is checked against what is there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace foundation
{

// Random access to the bytes of an executable or companion file.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // False when fewer than `size` bytes are there.
    virtual bool Read(std::uint64_t offset, void* buffer, size_t size) = 0;
};

class MemoryByteSource final : public ByteSource
{
public:
    MemoryByteSource(const void* data, size_t size) noexcept
        : m_data(static_cast<const unsigned char*>(data))
        , m_size(size)
    {
    }
    std::uint64_t Size() const override { return m_size; }
    bool Read(std::uint64_t offset, void* buffer, size_t size) override;

private:
    const unsigned char* m_data;
    size_t m_size;
};

// The line information of one module: its ".debug_line" bytes, the ".debug_line_str" bytes that DWARF 5
// names point into (empty when absent), and the image base the addresses in them were linked for.
struct DebugLineData
{
    std::vector<unsigned char> line;
    std::vector<unsigned char> lineStrings;
    std::uint64_t linkBase = 0;
};

// Nothing in a module's line information is larger than this; a length above it is damage.
constexpr std::uint64_t kMaxDebugLineSize = std::uint64_t{512} << 20;

// Reads the companion form from the zlib stream at `offset`: the 8-byte length L of the line data, the
// 8-byte link-time base, L bytes of line data, and optionally (where older files simply end) an 8-byte
// length M and M bytes of line strings. False with `reason` set when the stream is damaged or short.
bool ReadCompressedLineData(ByteSource& source, std::uint64_t offset, DebugLineData& data, std::string& reason);

// Writes the companion form (the inverse of the above), for the tool that makes companion files.
std::vector<unsigned char> MakeCompressedLineData(const DebugLineData& data);

// Reads the debug-line sections of a PE, ELF or Mach-O file. False with one of the reasons "File not
// supported.", "Invalid header.", "The debug line info section not found." and the ELF and Mach-O ones.
bool LoadDebugLine(ByteSource& file, DebugLineData& data, std::string& reason);

struct SourcePosition
{
    std::string fileName; // empty when the address was not found
    int line = -1;
    int column = -1;
};

// How an address relates to the code it names: a return address points after its call, so the row
// before it is the call's; an instruction address (a fault) names its own row.
enum class AddressKind
{
    Return,
    Instruction,
};

// The source position of a link-time address: the row that covers it.
SourcePosition SearchLineInfo(const DebugLineData& data, std::uint64_t address, AddressKind kind = AddressKind::Return);

// A module name as the system gave it, made absolute against `folder` (with trailing backslash) unless it
// has a drive, a colon or a double backslash; "\.\" and "\..\" are collapsed.
std::string AbsoluteModulePath(const std::string& folder, const std::string& path);

} // namespace foundation
