/*
 * Finds the source file, line and column of a code address from DWARF line-number data.
 * LoadDebugLine offers a module file to the PE, ELF and Mach-O readers in turn; the one that knows
 * the format notes its sections in FoundSections, and their bytes go into a DebugLineData, either
 * as they stand or inflated from the compressed form that MakeCompressedLineData writes.
 * SearchLineInfo then walks that data unit by unit: ReadUnitHeader decodes the tables and
 * SearchLineProgram runs the opcodes until a row covers the address. Unit headers hold views into
 * the DebugLineData, so it must stay unchanged during a search. Failed reads set a sticky flag, so
 * that a group of reads can be checked once at its end.
 */
#include "foundation/DebugLineInfo.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace foundation
{

namespace
{

// A bounded reader over bytes: a read past the end yields zeros and marks the cursor failed, so that a
// damaged unit ends instead of reading on.
class Cursor
{
public:
    // The bytes are borrowed and must outlive the cursor. A start position beyond the end is
    // pulled back to the end without marking a failure; the first read there fails.
    Cursor(const unsigned char* data, size_t size, size_t position = 0) noexcept
        : m_data(data)
        , m_size(size)
        , m_position(std::min(position, size))
    {
    }

    // Once false it stays false: even a later Seek to a good position doesn't clear it, so one
    // check after several reads covers them all.
    bool Ok() const noexcept { return m_ok; }
    size_t Position() const noexcept { return m_position; }
    size_t Remaining() const noexcept { return m_size - m_position; }
    // A position equal to the size is allowed and simply leaves nothing to read; one beyond it
    // fails the cursor and parks it at the end, which keeps Remaining() from wrapping below zero.
    void Seek(size_t position) noexcept
    {
        if (position > m_size)
        {
            m_ok = false;
            position = m_size;
        }
        m_position = position;
    }
    void Skip(std::uint64_t count) noexcept
    {
        // The 64-bit count is compared before it is narrowed, so a huge length from damaged data
        // can't wrap the position. Seeking to m_size + 1 is the way this class marks a failure.
        if (count > Remaining())
            Seek(m_size + 1);
        else
            m_position += static_cast<size_t>(count);
    }

    // Little-endian, whatever the byte order of the machine: the bytes 34 12 give 0x1234. `bytes`
    // must not exceed 8, or the shift would pass the width of the value. Zero bytes give 0 and
    // move nothing.
    std::uint64_t Unsigned(size_t bytes) noexcept
    {
        if (bytes > Remaining())
        {
            Seek(m_size + 1);
            return 0;
        }
        std::uint64_t value = 0;
        for (size_t i = 0; i < bytes; ++i)
            value |= std::uint64_t{m_data[m_position + i]} << (8 * i);
        m_position += bytes;
        return value;
    }
    std::uint8_t U8() noexcept { return static_cast<std::uint8_t>(Unsigned(1)); }
    std::uint16_t U16() noexcept { return static_cast<std::uint16_t>(Unsigned(2)); }
    std::uint32_t U32() noexcept { return static_cast<std::uint32_t>(Unsigned(4)); }
    std::uint64_t U64() noexcept { return Unsigned(8); }

    // Unsigned LEB128: seven bits a byte, lowest first, the top bit saying that more follow. The
    // bytes E5 8E 26 give 0x65 + (0x0E << 7) + (0x26 << 14) = 624485.
    std::uint64_t Uleb() noexcept
    {
        std::uint64_t value = 0;
        for (unsigned shift = 0;; shift += 7)
        {
            if (Remaining() == 0)
            {
                Seek(m_size + 1);
                return 0;
            }
            const unsigned char byte = m_data[m_position++];
            // Bits beyond the 64th are dropped, since such a shift is undefined, but their bytes
            // are still consumed so that the cursor ends up behind the number.
            if (shift < 64)
                value |= std::uint64_t{byte & 0x7Fu} << shift;
            if ((byte & 0x80) == 0)
                return value;
        }
    }

    // Signed LEB128: read like Uleb, then bit 6 of the last byte is spread upwards as the sign.
    // The single byte 7F gives -1; 80 7F gives 0x3F80 with the bits from 14 up set, which is -128.
    std::int64_t Sleb() noexcept
    {
        std::uint64_t value = 0;
        unsigned shift = 0;
        unsigned char byte = 0;
        do
        {
            if (Remaining() == 0)
            {
                Seek(m_size + 1);
                return 0;
            }
            byte = m_data[m_position++];
            if (shift < 64)
                value |= std::uint64_t{byte & 0x7Fu} << shift;
            shift += 7;
        } while (byte & 0x80);
        // With 64 or more bits read there is nothing left to fill, and the shift would be
        // undefined.
        if (shift < 64 && (byte & 0x40))
            value |= ~std::uint64_t{0} << shift;
        return static_cast<std::int64_t>(value);
    }

    // A zero-ended text; without its zero the cursor fails.
    std::string_view Text() noexcept
    {
        // The search stops at the end of the cursor's range, so a text can't run on into the next
        // unit. The view returned points into the underlying bytes, without a copy.
        const void* zero = std::memchr(m_data + m_position, 0, Remaining());
        if (!zero)
        {
            Seek(m_size + 1);
            return {};
        }
        const auto length = static_cast<size_t>(static_cast<const unsigned char*>(zero) - (m_data + m_position));
        std::string_view text(reinterpret_cast<const char*>(m_data + m_position), length);
        // The ending zero is stepped over too, so the next read starts right behind it.
        m_position += length + 1;
        return text;
    }

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_position;
    bool m_ok = true;
};

// Reads a text from a string table at an offset taken from the data. An offset outside the table
// and a text without its ending zero both give an empty view, which callers treat as an entry
// without a name.
std::string_view TextAt(const std::vector<unsigned char>& strings, std::uint64_t offset)
{
    if (offset >= strings.size())
        return {};
    Cursor cursor(strings.data(), strings.size(), static_cast<size_t>(offset));
    const std::string_view text = cursor.Text();
    return cursor.Ok() ? text : std::string_view{};
}

constexpr size_t kMaxNameLength = 255;

// Cuts a name to the limit without splitting a UTF-8 character.
std::string LimitName(std::string name)
{
    if (name.size() <= kMaxNameLength)
        return name;
    size_t cut = kMaxNameLength;
    // Bytes of the form 10xxxxxx continue a character. If a two-byte character sits at 254 and
    // 255, name[255] is such a byte, so the cut moves to 254 and the whole character goes.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    name.resize(cut);
    return name;
}

// True for a leading slash or backslash and for a colon in second place, as in "C:/src". Such a
// name is used without its directory.
bool IsAbsoluteName(std::string_view name)
{
    return !name.empty() && (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'));
}

struct FileEntry
{
    // A view into the line data or the line strings, not a copy; empty when the name could not be
    // read.
    std::string_view name;
    std::uint64_t directory = 0;
};

// The header of one line-number unit, with its directory and file tables.
struct UnitHeader
{
    // The search resumes here whatever happened inside the unit, so it is set before anything in
    // the header is judged.
    size_t end = 0;          // offset after the unit
    size_t programStart = 0; // offset of the first opcode
    unsigned version = 0;
    bool dwarf64 = false;
    std::uint8_t minimumInstructionLength = 1;
    bool defaultIsStatement = true;
    std::int8_t lineBase = 0;
    std::uint8_t lineRange = 1;
    std::uint8_t opcodeBase = 1;
    // Borrowed from the line data: opcodeBase - 1 operand counts, the one for opcode n at index n
    // - 1. Null when opcodeBase is 0, where no opcode counts as a standard one.
    const unsigned char* standardOpcodeLengths = nullptr;
    std::vector<std::string_view> directories;
    std::vector<FileEntry> files;

    // Turns a file register value into a path. In version 4, file 1 with directory 2 is files[0]
    // in directories[1]; in version 5 it is files[1] in directories[2]. An unknown file gives an
    // empty text, an unknown directory the bare name.
    std::string FileName(std::uint64_t index) const
    {
        // Up to version 4 files count from 1 and directory 0 is the unit's own folder, which the table
        // doesn't hold; from version 5 both count from 0 and entry 0 is that folder.
        const bool zeroBased = version >= 5;
        if (!zeroBased && index == 0)
            return {};
        const std::uint64_t fileSlot = zeroBased ? index : index - 1;
        if (fileSlot >= files.size())
            return {};
        const FileEntry& file = files[fileSlot];
        std::string name(file.name);
        if (IsAbsoluteName(file.name) || (!zeroBased && file.directory == 0))
            return LimitName(name);
        // The subtraction can't wrap: directory 0 of the older versions has already returned
        // above.
        const std::uint64_t directorySlot = zeroBased ? file.directory : file.directory - 1;
        if (directorySlot >= directories.size())
            return LimitName(name);
        std::string path(directories[directorySlot]);
        if (!path.empty() && path.back() != '/')
            path += '/';
        return LimitName(path + name);
    }
};

// Attribute encodings of the DWARF standard. The enum is unscoped over a 64-bit type so that codes
// read as LEB128 numbers can be switched on directly, unknown ones included.
enum Form : std::uint64_t
{
    kFormBlock2 = 0x03,
    kFormBlock4 = 0x04,
    kFormData2 = 0x05,
    kFormData4 = 0x06,
    kFormData8 = 0x07,
    kFormString = 0x08,
    kFormBlock = 0x09,
    kFormBlock1 = 0x0a,
    kFormData1 = 0x0b,
    kFormSdata = 0x0d,
    kFormStrp = 0x0e,
    kFormUdata = 0x0f,
    kFormStrx = 0x1a,
    kFormData16 = 0x1e,
    kFormLineStrp = 0x1f,
    kFormStrx1 = 0x25,
    kFormStrx2 = 0x26,
    kFormStrx3 = 0x27,
    kFormStrx4 = 0x28,
};

// The content codes whose values are kept. Values under other codes are still read, to get past
// them, and then dropped.
constexpr std::uint64_t kContentPath = 1;
constexpr std::uint64_t kContentDirectoryIndex = 2;

// Reads one attribute of a version-5 directory or file entry; false for a form that cannot appear there.
bool ReadEntryForm(Cursor& cursor, std::uint64_t form, const UnitHeader& header, const DebugLineData& data,
                   std::string_view& text, std::uint64_t& number)
{
    // Offsets into string sections are as wide as the unit's own length format, so the flag from
    // the unit header decides how much to consume here.
    const size_t offsetSize = header.dwarf64 ? 8 : 4;
    // Each form has to consume exactly its own bytes even when the value is of no use; otherwise
    // the following attributes and entries would be read from the wrong place. `text` and `number`
    // keep the caller's defaults where a form sets neither.
    switch (form)
    {
    case kFormString:
        text = cursor.Text();
        return true;
    case kFormLineStrp:
        text = TextAt(data.lineStrings, cursor.Unsigned(offsetSize));
        return true;
    case kFormStrp: // names in ".debug_str" are not read: the entry stays without a name
        cursor.Unsigned(offsetSize);
        return true;
    case kFormStrx:
    case kFormUdata:
        number = cursor.Uleb();
        return true;
    case kFormSdata:
        cursor.Sleb();
        return true;
    case kFormData1:
    case kFormStrx1:
        number = cursor.Unsigned(1);
        return true;
    case kFormData2:
    case kFormStrx2:
        number = cursor.Unsigned(2);
        return true;
    case kFormStrx3:
        number = cursor.Unsigned(3);
        return true;
    case kFormData4:
    case kFormStrx4:
        number = cursor.Unsigned(4);
        return true;
    case kFormData8:
        number = cursor.Unsigned(8);
        return true;
    case kFormData16:
        cursor.Skip(16);
        return true;
    case kFormBlock:
        // The length prefix is read first and the block behind it is passed over; a length beyond
        // the unit fails the cursor, which the caller checks after the attribute.
        cursor.Skip(cursor.Uleb());
        return true;
    case kFormBlock1:
        cursor.Skip(cursor.Unsigned(1));
        return true;
    case kFormBlock2:
        cursor.Skip(cursor.Unsigned(2));
        return true;
    case kFormBlock4:
        cursor.Skip(cursor.Unsigned(4));
        return true;
    default:
        // The size of an unknown form isn't known either, so the table can't be read any further.
        return false;
    }
}

// Reads a version-5 entry table (directories or files) into `visit(path, directory index)`.
template <typename Visit>
bool ReadEntryTable(Cursor& cursor, const UnitHeader& header, const DebugLineData& data, Visit visit)
{
    // The table opens with a description of its entries, as pairs of content code and form; after
    // it come the count and then the entries, which hold their values in that order.
    const std::uint8_t formatCount = cursor.U8();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> formats;
    for (unsigned i = 0; i < formatCount && cursor.Ok(); ++i)
    {
        // Read in a statement of its own because the order in which call arguments are evaluated
        // is not fixed, and the content code comes before the form.
        const std::uint64_t content = cursor.Uleb();
        formats.emplace_back(content, cursor.Uleb());
    }
    const std::uint64_t count = cursor.Uleb();
    // Every entry takes at least one byte when it has attributes; a count beyond that is damage.
    if (!cursor.Ok() || (formatCount > 0 && count > cursor.Remaining()) || (formatCount == 0 && count > 0))
        return false;
    for (std::uint64_t i = 0; i < count; ++i)
    {
        std::string_view path;
        std::uint64_t directory = 0;
        for (const auto& [content, form] : formats)
        {
            std::string_view text;
            std::uint64_t number = 0;
            if (!ReadEntryForm(cursor, form, header, data, text, number) || !cursor.Ok())
                return false;
            if (content == kContentPath)
                path = text;
            else if (content == kContentDirectoryIndex)
                directory = number;
        }
        // Called even for an entry without a path: files and directories are looked up by
        // position, so a dropped entry would shift those after it.
        visit(path, directory);
    }
    return true;
}

// Decodes the header at the cursor's position. No value means that not even the length could be
// read and the walk must end; a unit with a known length but unreadable contents comes back with
// programStart at its end, so its program is empty. The caller moves the cursor on to `end`.
std::optional<UnitHeader> ReadUnitHeader(Cursor& cursor, const DebugLineData& data)
{
    UnitHeader header;
    const size_t start = cursor.Position();
    std::uint64_t unitLength = cursor.U32();
    size_t lengthSize = 4;
    // This value marks the 64-bit format: the real length follows in 8 bytes, so the length field
    // takes 12 bytes in all.
    if (unitLength == 0xFFFFFFFF)
    {
        header.dwarf64 = true;
        unitLength = cursor.U64();
        lengthSize = 12;
    }
    if (!cursor.Ok())
        return std::nullopt;
    // A unit never reaches beyond the data; one that claims to is cut at its end.
    const size_t available = data.line.size() - start - lengthSize;
    // The length doesn't count its own field: a 32-bit unit at offset 0 with length 100 ends at
    // 104. As the end lies at least 4 bytes after the start, the walk over the units always
    // advances.
    header.end = start + lengthSize + static_cast<size_t>(std::min<std::uint64_t>(unitLength, available));

    // A second cursor that ends with the unit, so that a damaged table fails here instead of
    // reading the next unit's bytes as its own.
    Cursor unit(data.line.data(), header.end, cursor.Position());
    header.version = unit.U16();
    if (header.version >= 5)
    {
        unit.U8(); // address size: set-address operands carry their own length
        unit.U8(); // segment selector size
    }
    const std::uint64_t headerLength = header.dwarf64 ? unit.U64() : unit.U32();
    // The header length counts from this point, so the position is kept before the fields below
    // are read.
    const size_t afterHeaderLength = unit.Position();
    header.minimumInstructionLength = unit.U8();
    if (header.version >= 4)
        unit.U8(); // maximum operations per instruction: one on every machine we read
    header.defaultIsStatement = unit.U8() != 0;
    // The byte is a signed number: 0xFB means -5, the smallest line step of a special opcode.
    header.lineBase = static_cast<std::int8_t>(unit.U8());
    header.lineRange = unit.U8();
    header.opcodeBase = unit.U8();
    // A line range of 0 would be a division by zero in SearchLineProgram, and a header length
    // beyond the unit would put the program's start outside it.
    if (!unit.Ok() || header.version < 2 || header.version > 5 || header.lineRange == 0 ||
        headerLength > header.end - afterHeaderLength)
    {
        header.programStart = header.end; // a unit we cannot read is passed over
        return header;
    }
    // Taken from the stated length, not from where the table reading stops, so the program is
    // found even if the tables are damaged or followed by extra fields.
    header.programStart = afterHeaderLength + static_cast<size_t>(headerLength);

    if (header.opcodeBase > 0)
    {
        // An opcode base of 13 means 12 operand counts. They are checked as a block because
        // SearchLineProgram indexes them without a check of its own.
        if (unit.Remaining() < header.opcodeBase - 1u)
        {
            header.programStart = header.end;
            return header;
        }
        header.standardOpcodeLengths = data.line.data() + unit.Position();
        unit.Skip(header.opcodeBase - 1u);
    }

    bool tablesRead = true;
    if (header.version < 5)
    {
        // Before version 5 both tables are lists that end with an empty name. Text() also answers
        // empty when it fails, so either case leaves the loop and the cursor's flag tells them
        // apart afterwards.
        while (unit.Ok())
        {
            const std::string_view directory = unit.Text();
            if (directory.empty())
                break;
            header.directories.push_back(directory);
        }
        while (unit.Ok())
        {
            const std::string_view name = unit.Text();
            if (name.empty())
                break;
            FileEntry file{name, unit.Uleb()};
            unit.Uleb(); // modification time
            unit.Uleb(); // length
            header.files.push_back(file);
        }
        tablesRead = unit.Ok();
    }
    else
    {
        // The directories come first in the data and the files second; if the first table fails,
        // the second isn't tried, since its start is unknown.
        tablesRead =
            ReadEntryTable(unit, header, data,
                           [&](std::string_view path, std::uint64_t) { header.directories.push_back(path); }) &&
            ReadEntryTable(unit, header, data,
                           [&](std::string_view path, std::uint64_t directory) {
                               header.files.push_back({path, directory});
                           });
    }
    if (!tablesRead)
    {
        // The program can still be walked; its rows then have no file names.
        header.directories.clear();
        header.files.clear();
    }
    return header;
}

// The registers of the line program with the values the standard gives them at the start of a
// sequence; a fresh Row is therefore also the reset.
struct Row
{
    std::uint64_t address = 0;
    std::uint64_t file = 1;
    std::int64_t line = 1;
    std::uint64_t column = 0;
};

// A damaged program can drive the line register past any bound: it wraps, as the unsigned register it
// stands for does, instead of overflowing.
std::int64_t AdvanceLine(std::int64_t line, std::int64_t delta) noexcept
{
    // Added as unsigned numbers, where wrapping is defined; signed overflow would not be.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(line) + static_cast<std::uint64_t>(delta));
}

// Makes the public answer from a row. Line and column are forced into the range of int, so a
// wrapped negative line comes out as 0 and a huge one as INT32_MAX.
SourcePosition Position(const UnitHeader& header, const Row& row)
{
    SourcePosition position;
    position.fileName = header.FileName(row.file);
    position.line = static_cast<int>(std::clamp<std::int64_t>(row.line, 0, INT32_MAX));
    position.column = static_cast<int>(std::min<std::uint64_t>(row.column, INT32_MAX));
    return position;
}

// Runs the line program of one unit; answers the position when the unit covers `address`.
std::optional<SourcePosition> SearchLineProgram(const DebugLineData& data, const UnitHeader& header,
                                                std::uint64_t address)
{
    // Starts at the program and ends with the unit, so the loop below can't run into the next
    // header.
    Cursor cursor(data.line.data(), header.end, header.programStart);
    Row registers;
    // A row holds from its address up to the next row's, so a match is known only when the
    // following row arrives; the answer is then this one.
    Row previous;
    bool firstRowPending = true;
    bool skipSequence = false;
    const auto reset = [&]
    {
        registers = Row{};
        firstRowPending = true;
        skipSequence = false;
    };
    reset();

    while (cursor.Remaining() > 0)
    {
        const std::uint8_t opcode = cursor.U8();
        bool rowReady = false;
        bool endSequence = false;
        // A special opcode moves address and line together and adds a row. With opcode base 13,
        // line base -5 and line range 14, opcode 75 gives 62: the address advances by 62 / 14 = 4
        // instruction lengths and the line by -5 + 62 % 14 = 1.
        if (opcode >= header.opcodeBase)
        {
            const unsigned adjusted = opcode - header.opcodeBase;
            registers.address += std::uint64_t{adjusted / header.lineRange} * header.minimumInstructionLength;
            registers.line =
                AdvanceLine(registers.line, header.lineBase + static_cast<int>(adjusted % header.lineRange));
            rowReady = true;
        }
        else
        {
            switch (opcode)
            {
            case 0:
            {
                // Extended opcodes carry their length, which covers the sub-opcode byte as well; a
                // length of 0 would leave no sub-opcode to read.
                const std::uint64_t length = cursor.Uleb();
                if (length == 0 || length > cursor.Remaining())
                    return std::nullopt;
                // Kept before the operands are read: whatever a sub-opcode consumes, the cursor is
                // put here afterwards, so unknown ones need no decoding.
                const size_t next = cursor.Position() + static_cast<size_t>(length);
                switch (cursor.U8())
                {
                case 1:
                    rowReady = true;
                    endSequence = true;
                    break;
                case 2:
                    // The operand is what remains after the sub-opcode byte: a length of 9 means
                    // an 8-byte address, 5 a 4-byte one. Unsigned takes at most 8 bytes, hence the
                    // cap.
                    registers.address = cursor.Unsigned(std::min<size_t>(static_cast<size_t>(length - 1), 8));
                    break;
                default: // define file, discriminator and the vendors' own: not needed for a position
                    break;
                }
                cursor.Seek(next);
                break;
            }
            case 1:
                rowReady = true;
                break;
            case 2:
                registers.address += cursor.Uleb() * header.minimumInstructionLength;
                break;
            case 3:
                registers.line = AdvanceLine(registers.line, cursor.Sleb());
                break;
            case 4:
                registers.file = cursor.Uleb();
                break;
            case 5:
                registers.column = cursor.Uleb();
                break;
            case 8:
            {
                // Advances the address as special opcode 255 would, but changes no line and adds
                // no row: with base 13 and range 14 that is 242 / 14 = 17 instruction lengths.
                const unsigned adjusted = 255u - header.opcodeBase;
                registers.address += std::uint64_t{adjusted / header.lineRange} * header.minimumInstructionLength;
                break;
            }
            case 9:
                // The one advance that is not multiplied by the minimum instruction length; its
                // operand is a plain 16-bit number.
                registers.address += cursor.U16();
                break;
            case 6:  // negate is-statement
            case 7:  // basic block
            case 10: // prologue end
            case 11: // epilogue begin
                break;
            case 12: // instruction set
                cursor.Uleb();
                break;
            default:
                // Standard opcodes without a case of their own are stepped over by the operand
                // count in the header. The index is in range because the opcode is below
                // opcodeBase here.
                for (unsigned i = 0; i < header.standardOpcodeLengths[opcode - 1] && cursor.Ok(); ++i)
                    cursor.Uleb();
                break;
            }
        }
        // Checked before the row is used, since a failed read has put zeros into the registers.
        if (!cursor.Ok())
            return std::nullopt;
        if (!rowReady)
            continue;

        if (firstRowPending)
        {
            firstRowPending = false;
            // Sequences of a unit need not be in address order (each section of inline and template code
            // has its own): one that starts above the address is passed over, not the whole unit.
            skipSequence = address < registers.address;
            // No earlier row exists to answer with, so an address equal to the sequence's first
            // row takes that row itself. An end marker describes no code and can't be an answer.
            if (!skipSequence && address == registers.address && !endSequence)
                return Position(header, registers);
        }
        else if (!skipSequence && registers.address >= address)
            return Position(header, previous);
        // On reaching or passing the address the row before is the answer, even on equality: with
        // rows at 0x1000 and 0x1008, the address 0x1008 gives the row of 0x1000. That suits a
        // return address, which points just behind its call.
        previous = registers;
        // The end row closes the last range and is compared like the others above; after it the
        // registers start afresh, and the next row is again a first one.
        if (endSequence)
            reset();
    }
    return std::nullopt;
}

// Inflates from the stream into `out` until `wanted` bytes are there or the stream ends.
class Inflater
{
public:
    // The source is held by reference and must outlive this object. Successive Read calls continue
    // in the same stream.
    Inflater(ByteSource& source, std::uint64_t offset)
        : m_source(source)
        , m_offset(offset)
    {
        m_ok = inflateInit(&m_stream) == Z_OK;
    }
    // The zlib state belongs to this one z_stream and is released in the destructor; a copy would
    // release it a second time.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater()
    {
        // A damaged stream clears m_ok, but its state still has to be released; m_initialised
        // remembers that.
        if (m_ok || m_initialised)
            inflateEnd(&m_stream);
    }

    // Appends up to `wanted` bytes; false when the stream is damaged or ends early.
    bool Read(std::vector<unsigned char>& out, std::uint64_t wanted)
    {
        if (!m_ok)
            return false;
        m_initialised = true;
        const size_t start = out.size();
        while (out.size() - start < wanted)
        {
            // More input is fetched only when the last chunk is used up, so bytes left over from
            // one call serve the next.
            if (m_stream.avail_in == 0)
            {
                if (m_ended)
                    return false;
                // Worked out so that an offset beyond the end gives 0 instead of wrapping to a
                // huge number.
                const std::uint64_t left = m_source.Size() > m_offset ? m_source.Size() - m_offset : 0;
                const size_t chunk = static_cast<size_t>(std::min<std::uint64_t>(left, sizeof(m_input)));
                if (chunk == 0 || !m_source.Read(m_offset, m_input, chunk))
                    return false;
                m_offset += chunk;
                m_stream.next_in = m_input;
                m_stream.avail_in = static_cast<uInt>(chunk);
            }
            // Grown as data arrives: a length that the stream does not back allocates nothing.
            const size_t step =
                static_cast<size_t>(std::min<std::uint64_t>(wanted - (out.size() - start), std::uint64_t{1} << 20));
            const size_t before = out.size();
            // The output pointer is set after the resize, which may move the buffer.
            out.resize(before + step);
            m_stream.next_out = out.data() + before;
            m_stream.avail_out = static_cast<uInt>(step);
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            // Cut back to the bytes really produced, so on failure `out` holds only decoded data,
            // though possibly fewer bytes than wanted.
            out.resize(before + (step - m_stream.avail_out));
            // Z_BUF_ERROR only says that no progress was possible with the buffers given; the loop
            // goes on and fetches more input if it has run out. Other errors make this and later
            // reads fail.
            if (result == Z_STREAM_END)
                m_ended = true;
            else if (result != Z_OK && result != Z_BUF_ERROR)
                return m_ok = false;
            // The stream has ended with room left in the output, so the missing bytes will never
            // come.
            if (m_ended && m_stream.avail_out != 0 && out.size() - start < wanted)
                return false;
        }
        return true;
    }

private:
    ByteSource& m_source;
    std::uint64_t m_offset;
    // Zeroed because inflateInit looks at the input and allocator fields; null allocators make
    // zlib use its own.
    z_stream m_stream{};
    unsigned char m_input[16384];
    bool m_ok = false;
    bool m_initialised = false;
    bool m_ended = false;
};

std::uint64_t LittleEndian64(const unsigned char* bytes)
{
    std::uint64_t value = 0;
    // Starts with the highest byte, so the first byte in memory ends up lowest.
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

} // namespace

bool MemoryByteSource::Read(std::uint64_t offset, void* buffer, size_t size)
{
    // Compared by subtraction, since offset + size could wrap around for a large offset.
    if (offset > m_size || size > m_size - offset)
        return false;
    std::memcpy(buffer, m_data + offset, size);
    return true;
}

// The inflated stream holds the length of the line data (8 bytes), the link base (8 bytes) and the
// line data, then optionally the length of the line strings and the strings. The integers are
// little-endian.
bool ReadCompressedLineData(ByteSource& source, std::uint64_t offset, DebugLineData& data, std::string& reason)
{
    Inflater inflater(source, offset);
    std::vector<unsigned char> head;
    if (!inflater.Read(head, 16))
    {
        reason = "Crashed parsing the dwarf line info: the compressed line information is damaged";
        return false;
    }
    const std::uint64_t length = LittleEndian64(head.data());
    data.linkBase = LittleEndian64(head.data() + 8);
    data.line.clear();
    data.lineStrings.clear();
    // The limit is checked first, so a damaged length can't make the inflater fill memory.
    if (length > kMaxDebugLineSize || !inflater.Read(data.line, length))
    {
        reason = "Crashed parsing the dwarf line info: the compressed line information is damaged";
        data.line.clear();
        return false;
    }
    // Older files end here; newer ones carry the line strings that version-5 names point into.
    std::vector<unsigned char> tail;
    if (inflater.Read(tail, 8))
    {
        const std::uint64_t stringsLength = LittleEndian64(tail.data());
        // Damaged strings cost only the names that point into them; the line data is already
        // complete, so the call still succeeds.
        if (stringsLength > kMaxDebugLineSize || !inflater.Read(data.lineStrings, stringsLength))
            data.lineStrings.clear();
    }
    return true;
}

// Writes the layout that ReadCompressedLineData reads, so the two must change together. Without
// line strings nothing is added for them, not even a length of 0.
std::vector<unsigned char> MakeCompressedLineData(const DebugLineData& data)
{
    std::vector<unsigned char> plain;
    const auto append64 = [&](std::uint64_t value)
    {
        for (int i = 0; i < 8; ++i)
            plain.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    append64(data.line.size());
    append64(data.linkBase);
    plain.insert(plain.end(), data.line.begin(), data.line.end());
    if (!data.lineStrings.empty())
    {
        append64(data.lineStrings.size());
        plain.insert(plain.end(), data.lineStrings.begin(), data.lineStrings.end());
    }
    // Holds the capacity on the way into compress2 and the packed size on the way out, which is
    // why the buffer is cut afterwards.
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::vector<unsigned char> packed(size);
    compress2(packed.data(), &size, plain.data(), static_cast<uLong>(plain.size()), Z_BEST_COMPRESSION);
    packed.resize(size);
    return packed;
}

namespace
{

// NotThisFormat lets LoadDebugLine try the next reader; the other answers are final, since the
// file has been recognised.
enum class ReaderAnswer
{
    NotThisFormat,
    InvalidHeader,
    SectionNotFound,
    Found,
};

// A place in the file, in bytes. Offset 0 stands for "not found", which works because these file
// formats start with their own header there.
struct SectionPlace
{
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

struct FoundSections
{
    SectionPlace line;
    SectionPlace lineStrings;
    bool compressed = false;
    std::uint64_t linkBase = 0;
    std::string reason;
};

// Reads a little-endian number of at most 8 bytes. `ok` is sticky: once false, later calls return
// 0 without touching the source, so a header can be read field by field and checked once.
std::uint64_t ReadUnsigned(ByteSource& source, std::uint64_t offset, size_t bytes, bool& ok)
{
    unsigned char buffer[8] = {};
    if (!ok || !source.Read(offset, buffer, bytes))
    {
        ok = false;
        return 0;
    }
    std::uint64_t value = 0;
    for (size_t i = bytes; i-- > 0;)
        value = (value << 8) | buffer[i];
    return value;
}

// Reads a text of at most `maximum` bytes, ending at its first zero; a name that fills its whole
// field without a zero is kept complete. It has no error flag: an unreadable name is empty and so
// matches no section.
std::string ReadName(ByteSource& source, std::uint64_t offset, size_t maximum)
{
    std::string name(maximum, '\0');
    const std::uint64_t size = source.Size();
    if (offset >= size)
        return {};
    // Shortened near the end of the file, where asking for the full maximum would fail although
    // the name itself is there.
    name.resize(static_cast<size_t>(std::min<std::uint64_t>(maximum, size - offset)));
    if (!source.Read(offset, name.data(), name.size()))
        return {};
    name.resize(std::strlen(name.c_str()));
    return name;
}

// Collects the sections of interest for all the readers. The first line section found wins, so a
// plain one and a compressed one are never mixed.
void NoteSection(FoundSections& found, const std::string& name, std::uint64_t offset, std::uint64_t size)
{
    if (name == ".debug_line" && found.line.offset == 0 && !found.compressed)
        found.line = {offset, size};
    else if (name == ".zdebug_line" && found.line.offset == 0)
    {
        found.line = {offset, size};
        found.compressed = true;
    }
    else if (name == ".debug_line_str" && found.lineStrings.offset == 0)
        found.lineStrings = {offset, size};
}

// Until the optional header has been recognised, mismatches answer NotThisFormat and leave the
// file to the other readers; a failed read after that makes the header invalid.
ReaderAnswer ReadPe(ByteSource& source, FoundSections& found)
{
    bool ok = true;
    unsigned char dos[64];
    if (source.Size() < 64 || !source.Read(0, dos, sizeof(dos)) || dos[0] != 0x4D || dos[1] != 0x5A)
        return ReaderAnswer::NotThisFormat;
    const std::uint64_t peOffset = ReadUnsigned(source, 0x3C, 4, ok);
    unsigned char signature[4];
    // The 24 bytes are the signature and the file header behind it. The offset is a 32-bit value
    // held in 64 bits, so the sum can't wrap.
    if (!ok || peOffset + 24 > source.Size() || !source.Read(peOffset, signature, 4) ||
        std::memcmp(signature, "PE\0\0", 4) != 0)
        return ReaderAnswer::NotThisFormat;
    const std::uint64_t sectionCount = ReadUnsigned(source, peOffset + 6, 2, ok);
    const std::uint64_t symbolTable = ReadUnsigned(source, peOffset + 12, 4, ok);
    const std::uint64_t symbolCount = ReadUnsigned(source, peOffset + 16, 4, ok);
    const std::uint64_t optionalSize = ReadUnsigned(source, peOffset + 20, 2, ok);
    const std::uint64_t optional = peOffset + 24;
    const std::uint64_t magic = ReadUnsigned(source, optional, 2, ok);
    if (!ok)
        return ReaderAnswer::NotThisFormat;
    // The magic number tells 32-bit from 64-bit images, whose base address has a different place
    // and width. The two sizes are those of an optional header with all 16 data directories.
    if (magic == 0x10B && optionalSize == 224)
        found.linkBase = static_cast<std::uint64_t>(
            static_cast<std::int64_t>(static_cast<std::int32_t>(ReadUnsigned(source, optional + 28, 4, ok))));
    else if (magic == 0x20B && optionalSize == 240)
        found.linkBase = ReadUnsigned(source, optional + 24, 8, ok);
    else
        return ReaderAnswer::NotThisFormat;
    // The string table follows the symbol table directly, whose records take 18 bytes each.
    const std::uint64_t stringTable = symbolTable + 18 * symbolCount;
    std::uint64_t header = optional + optionalSize;
    for (std::uint64_t i = 0; i < sectionCount && ok; ++i, header += 40)
    {
        std::string name = ReadName(source, header, 8);
        const std::uint64_t virtualSize = ReadUnsigned(source, header + 8, 4, ok);
        const std::uint64_t rawSize = ReadUnsigned(source, header + 16, 4, ok);
        const std::uint64_t rawOffset = ReadUnsigned(source, header + 20, 4, ok);
        // The name field has only 8 bytes and ".debug_line" needs 11, so such names are stored as
        // a slash and a decimal offset into the string table: "/4" is the name 4 bytes into it.
        if (!name.empty() && name[0] == '/')
        {
            // At most 7 digits fit behind the slash, so the conversion can't overflow; the digit
            // check keeps it from throwing on other text.
            const std::string digits = name.substr(1);
            const bool number = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
            name = number ? ReadName(source, stringTable + std::stoull(digits), 256) : std::string();
        }
        // The raw size is rounded up to the file alignment; the virtual size is the section's own.
        NoteSection(found, name, rawOffset, virtualSize != 0 ? std::min(virtualSize, rawSize) : rawSize);
    }
    if (!ok)
        return ReaderAnswer::InvalidHeader;
    return found.line.offset > 0 ? ReaderAnswer::Found : ReaderAnswer::SectionNotFound;
}

// Sets no link base, so it stays 0 for this format.
ReaderAnswer ReadElf(ByteSource& source, FoundSections& found)
{
    unsigned char ident[16];
    if (source.Size() < 16 || !source.Read(0, ident, sizeof(ident)))
        return ReaderAnswer::NotThisFormat;
    if (std::memcmp(ident,
                    "\x7F"
                    "ELF",
                    4) != 0)
    {
        found.reason = "Invalid ELF magic header.";
        return ReaderAnswer::NotThisFormat;
    }
    if (ident[4] != 1 && ident[4] != 2)
        return ReaderAnswer::InvalidHeader;
    // The class byte of the identification decides the width of addresses and offsets, and with it
    // the place of nearly every field read below.
    const bool is64 = ident[4] == 2;
    bool ok = true;
    const size_t word = is64 ? 8 : 4;
    const std::uint64_t sectionTable = ReadUnsigned(source, is64 ? 0x28 : 0x20, word, ok);
    const std::uint64_t entrySize = ReadUnsigned(source, is64 ? 0x3A : 0x2E, 2, ok);
    const std::uint64_t entryCount = ReadUnsigned(source, is64 ? 0x3C : 0x30, 2, ok);
    const std::uint64_t namesIndex = ReadUnsigned(source, is64 ? 0x3E : 0x32, 2, ok);
    if (!ok)
    {
        found.reason = "Could not read the ELF header!";
        return ReaderAnswer::InvalidHeader;
    }
    const auto sectionOffset = [&](std::uint64_t header)
    { return ReadUnsigned(source, header + (is64 ? 24 : 16), word, ok); };
    const auto sectionSize = [&](std::uint64_t header)
    { return ReadUnsigned(source, header + (is64 ? 32 : 20), word, ok); };
    // The section names lie in a section of their own, whose index the header gives; its offset
    // must be known before a section can be named.
    const std::uint64_t names = sectionOffset(sectionTable + namesIndex * entrySize);
    if (!ok)
    {
        found.reason = "Could not read string section header";
        return ReaderAnswer::InvalidHeader;
    }
    for (std::uint64_t i = 0; i < entryCount; ++i)
    {
        const std::uint64_t header = sectionTable + i * entrySize;
        const std::uint64_t nameOffset = ReadUnsigned(source, header, 4, ok);
        const std::uint64_t flags = ReadUnsigned(source, header + 8, word, ok);
        const std::uint64_t offset = sectionOffset(header);
        const std::uint64_t size = sectionSize(header);
        if (!ok)
        {
            found.reason = "Could not read next section header";
            return ReaderAnswer::InvalidHeader;
        }
        constexpr std::uint64_t kCompressedSection = 0x800; // zlib inside the section: not ours to read
        // The 20 bytes are enough to tell apart the names NoteSection knows, the longest of which
        // has 15; a longer name comes back cut and matches none.
        if (size != 0 && (flags & kCompressedSection) == 0)
            NoteSection(found, ReadName(source, names + nameOffset, 20), offset, size);
    }
    return found.line.offset > 0 ? ReaderAnswer::Found : ReaderAnswer::SectionNotFound;
}

ReaderAnswer ReadMachO(ByteSource& source, FoundSections& found)
{
    bool ok = true;
    const std::uint64_t magic = ReadUnsigned(source, 0, 4, ok);
    bool is64;
    if (magic == 0xFEEDFACE || magic == 0xCEFAEDFE)
        is64 = false;
    else if (magic == 0xFEEDFACF || magic == 0xCFFAEDFE)
        is64 = true;
    else
        return ReaderAnswer::NotThisFormat;
    const std::uint64_t commandCount = ReadUnsigned(source, 16, 4, ok);
    if (!ok)
    {
        found.reason = "Could not read the Mach-O header!";
        return ReaderAnswer::InvalidHeader;
    }
    // The load commands start right behind the file header, which is 4 bytes longer in the 64-bit
    // format.
    std::uint64_t command = is64 ? 32 : 28;
    for (std::uint64_t i = 0; i < commandCount && command < source.Size(); ++i)
    {
        const std::uint64_t kind = ReadUnsigned(source, command, 4, ok);
        const std::uint64_t size = ReadUnsigned(source, command + 4, 4, ok);
        // A command includes its own 8 bytes of kind and size. A smaller size is damage, and a
        // size of 0 would keep the walk on the same command.
        if (!ok || size < 8)
        {
            found.reason = "Could not read next segment header";
            return ReaderAnswer::InvalidHeader;
        }
        if (kind == 0x1 || kind == 0x19)
        {
            const std::string segment = ReadName(source, command + 8, 16);
            const size_t word = is64 ? 8 : 4;
            const std::uint64_t fields = command + 24;
            const std::uint64_t sectionCount = ReadUnsigned(source, fields + 4 * word + 12, 4, ok);
            // The segment's address is the first field behind its name; for the code segment it is
            // the address the module was linked at.
            if (segment == "__TEXT")
                found.linkBase = ReadUnsigned(source, fields, word, ok);
            else if (segment == "__DWARF")
            {
                std::uint64_t section = fields + 4 * word + 16;
                const std::uint64_t sectionSize = is64 ? 80 : 68;
                for (std::uint64_t s = 0; s < sectionCount && ok && section < command + size;
                     ++s, section += sectionSize)
                {
                    const std::string name = ReadName(source, section, 16);
                    const std::uint64_t length = ReadUnsigned(source, section + 32 + word, word, ok);
                    const std::uint64_t offset = ReadUnsigned(source, section + 32 + 2 * word, 4, ok);
                    if (name == "__debug_line" && length != 0)
                        NoteSection(found, ".debug_line", offset, length);
                    else if (name == "__debug_line_str" && length != 0)
                        NoteSection(found, ".debug_line_str", offset, length);
                    else if (name == ".zdebug_line")
                        NoteSection(found, name, offset, length);
                }
            }
            if (!ok)
            {
                found.reason = "Could not read segment name";
                return ReaderAnswer::InvalidHeader;
            }
        }
        command += size;
    }
    return found.line.offset > 0 ? ReaderAnswer::Found : ReaderAnswer::SectionNotFound;
}

// Size and range are checked before the buffer grows, so a damaged header can't cause a huge
// allocation. On failure of the read itself `out` keeps its new size, and the callers clear it.
bool ReadSection(ByteSource& source, const SectionPlace& place, std::vector<unsigned char>& out)
{
    if (place.size > kMaxDebugLineSize || place.offset > source.Size() || place.size > source.Size() - place.offset)
        return false;
    out.resize(static_cast<size_t>(place.size));
    return source.Read(place.offset, out.data(), out.size());
}

} // namespace

// `data` is left alone until a line section has been found, then replaced as a whole; on failure
// `reason` holds the text to report. Missing or unreadable line strings are no failure.
bool LoadDebugLine(ByteSource& file, DebugLineData& data, std::string& reason)
{
    FoundSections found;
    ReaderAnswer answer = ReaderAnswer::NotThisFormat;
    for (auto* reader : {&ReadPe, &ReadElf, &ReadMachO})
    {
        // Started afresh for each reader, so nothing noted by one that refused the file reaches
        // the next.
        found = FoundSections{};
        answer = reader(file, found);
        if (answer != ReaderAnswer::NotThisFormat)
            break;
    }
    switch (answer)
    {
    case ReaderAnswer::NotThisFormat:
        reason = "File not supported.";
        return false;
    case ReaderAnswer::InvalidHeader:
        reason = found.reason.empty() ? "Invalid header." : found.reason;
        return false;
    case ReaderAnswer::SectionNotFound:
        reason = "The debug line info section not found.";
        return false;
    case ReaderAnswer::Found:
        break;
    }
    data = DebugLineData{};
    // The compressed form brings its own link base, which replaces the one from the module's
    // header, and marks its own end, so the section's size isn't needed.
    if (found.compressed)
        return ReadCompressedLineData(file, found.line.offset, data, reason);
    data.linkBase = found.linkBase;
    if (!ReadSection(file, found.line, data.line))
    {
        reason = "Crashed parsing the dwarf line info: the debug line section lies outside the file";
        data.line.clear();
        return false;
    }
    if (found.lineStrings.offset > 0 && !ReadSection(file, found.lineStrings, data.lineStrings))
        data.lineStrings.clear();
    return true;
}

// The address is compared with those in the line programs as it is; linkBase is not applied here,
// so the caller must pass an address in the module's link-time terms. An address that no unit
// covers gives a default SourcePosition.
SourcePosition SearchLineInfo(const DebugLineData& data, std::uint64_t address, AddressKind kind)
{
    // A faulting instruction is inside its own row: looking one byte on finds that row rather than the
    // one before it, the way a return address finds the row of its call.
    if (kind == AddressKind::Instruction)
        ++address;
    Cursor cursor(data.line.data(), data.line.size());
    while (cursor.Remaining() > 0)
    {
        const std::optional<UnitHeader> header = ReadUnitHeader(cursor, data);
        // Fewer bytes are left than a unit length takes, so there is nothing more to walk.
        if (!header)
            break;
        if (std::optional<SourcePosition> position = SearchLineProgram(data, *header, address))
            return *position;
        cursor.Seek(header->end);
    }
    return {};
}

// Resolves "\.\" and "\.." in a path relative to `folder`. No separator is added between the two,
// so `folder` has to end with one. A path with a colon or a double backslash counts as absolute
// and comes back unchanged.
std::string AbsoluteModulePath(const std::string& folder, const std::string& path)
{
    if (path.find("\\\\") != std::string::npos || path.find(':') != std::string::npos)
        return path;
    std::string result = folder + path;
    // Only the first two characters go, so one backslash remains between the neighbours: "a\.\b"
    // becomes "a\b".
    for (size_t at; (at = result.find("\\.\\")) != std::string::npos;)
        result.erase(at, 2);
    for (size_t at; (at = result.find("\\..")) != std::string::npos;)
    {
        // The part before the dots goes with them: in "C:\app\bin\..\x.dll" the text "\bin\.." is
        // erased, which leaves "C:\app\x.dll". With no earlier backslash only the dots and their
        // backslash go. Either way the text gets shorter, so the loop ends.
        const size_t before = at == 0 ? std::string::npos : result.rfind('\\', at - 1);
        if (before == std::string::npos)
            result.erase(at, 3);
        else
            result.erase(before, at + 3 - before);
    }
    return result;
}

} // namespace foundation
