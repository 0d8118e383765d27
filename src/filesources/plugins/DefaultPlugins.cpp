/*
 * Tells from a file's first bytes what system and word size it was built for, accepts only 64-bit
 * Windows plugins, and enters the default packer rows in a module list. CheckPlugin first settles
 * the file name, then has the header read through GetBinaryType, which opens the file and leaves
 * the decision to the stream version. Registration is separate from that check: it merges a fixed
 * table into the list, row by row, and each row's rule says how much of an existing entry it may
 * overwrite.
 */
#include "filesources/plugins/DefaultPlugins.h"

#include "filesources/archives/WcxModuleList.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Format.h"

#include <array>
#include <filesystem>
#include <fstream>

namespace filesources
{

namespace
{

const foundation::ResourceString rsmsginvalidplugin{"ulng.rsmsginvalidplugin", "This is not a valid plugin!"};
const foundation::ResourceString rsmsginvalidpluginarchitecture{
    "ulng.rsmsginvalidpluginarchitecture",
    "This plugin is built for Ravlen for %s.%sIt can not work with Ravlen for %s!"};

// Indexed by the numeric value of TBinaryType, so the order must follow that enumeration.
constexpr std::array<std::string_view, 7> kBinaryTypeNames{
    "Unknown", "Windows 32 bit", "Windows 64 bit", "Unix 32 bit", "Unix 64 bit", "Mac OS X 32 bit", "Mac OS X 64 bit"};

// What happens to an extension that the list already has; a missing one is added under each rule.
enum class Rule
{
    // An existing entry stays as it is.
    WhenMissing,
    // The flags are replaced, but the entry keeps its packer path.
    ResetFlags,
    ResetFlagsAndPath,
};

struct PackerRow
{
    const char* extension;
    int32_t flags;
    Rule rule;
};

// The ZIP-family packer's rows of the default table, in its order.
constexpr PackerRow kZipFamilyRows[] = {
    {"zip", 735, Rule::ResetFlags},       {"jar", 990, Rule::WhenMissing},      {"tar", 223, Rule::ResetFlags},
    {"bz2", 91, Rule::ResetFlagsAndPath}, {"tbz", 95, Rule::ResetFlags},        {"gz", 91, Rule::ResetFlags},
    {"tgz", 95, Rule::ResetFlags},        {"lzma", 1, Rule::ResetFlagsAndPath}, {"tlz", 95, Rule::ResetFlags},
    {"xz", 91, Rule::WhenMissing},        {"br", 64, Rule::WhenMissing},        {"zst", 91, Rule::WhenMissing},
    {"txz", 95, Rule::WhenMissing},       {"zipx", 223, Rule::ResetFlags},
};

// Little-endian reads at fixed offsets; false when the file ends first.
class HeaderReader
{
public:
    explicit HeaderReader(std::istream& in)
        : m_in(in)
    {
    }
    // `size` may be 4 at most, the length of the buffer. A failed read leaves the stream failed,
    // so later reads return false too, and `value` is then 0.
    bool Read(uint64_t offset, size_t size, uint32_t& value)
    {
        value = 0;
        if (!m_in)
            return false;
        m_in.clear();
        m_in.seekg(static_cast<std::streamoff>(offset));
        std::array<unsigned char, 4> bytes{};
        if (!m_in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
            return false;
        // From the last byte down, so the first ends up lowest: 4D 5A gives 0x5A4D.
        for (size_t i = size; i-- > 0;)
            value = (value << 8) | bytes[i];
        return true;
    }

private:
    std::istream& m_in;
};

} // namespace

std::string_view BinaryTypeName(TBinaryType type)
{
    // A value outside the table throws std::out_of_range.
    return kBinaryTypeNames.at(static_cast<size_t>(type));
}

TBinaryType GetBinaryType(const std::string& fileName)
{
    std::error_code error;
    // The name is UTF-8; going through u8string keeps it from being read in the ANSI code page.
    const std::filesystem::path path(std::u8string(fileName.begin(), fileName.end()));
    // A folder or a missing file ends here as unknown; the error code form doesn't throw.
    if (!std::filesystem::is_regular_file(path, error))
        return btUnknown;
    std::ifstream in(path, std::ios::binary);
    return GetBinaryTypeOfStream(in);
}

TBinaryType GetBinaryTypeOfStream(std::istream& in)
{
    HeaderReader file(in);
    uint32_t value = 0;
    // `MZ`, the start of a DOS or Windows program. Offset 60 holds the position of the PE header.
    if (file.Read(0, 2, value) && value == 0x5A4D)
    {
        uint32_t headerOffset = 0;
        uint32_t signature = 0;
        uint32_t magic = 0;
        // The magic lies behind the 4-byte signature and the 20-byte file header: with a header at
        // 128 it is read at 152. The 64-bit sum can't wrap for an offset near 4 GB.
        if (file.Read(60, 4, headerOffset) && file.Read(headerOffset, 4, signature) && signature == 0x4550 &&
            file.Read(uint64_t{headerOffset} + 4 + 20, 2, magic))
        {
            if (magic == 0x10B)
                return btPe32;
            if (magic == 0x20B)
                return btPe64;
        }
        return btUnknown;
    }
    if (!file.Read(0, 4, value))
        return btUnknown;
    // The bytes 7F 45 4C 46, 0x7F and `ELF`; the byte at offset 4 gives the class.
    if (value == 0x464C457F)
    {
        uint32_t elfClass = 0;
        if (file.Read(4, 1, elfClass))
        {
            if (elfClass == 1)
                return btElf32;
            if (elfClass == 2)
                return btElf64;
        }
        return btUnknown;
    }
    // Both byte orders of the Mach-O magic are accepted, as the read is always little-endian.
    if (value == 0xFEEDFACE || value == 0xCEFAEDFE)
        return btMacho32;
    if (value == 0xFEEDFACF || value == 0xCFFAEDFE)
        return btMacho64;
    return btUnknown;
}

bool CheckPlugin(std::string& fileName, const std::function<void(const std::string& message)>& showError)
{
    std::error_code error;
    // `zip.wcx` becomes `zip.wcx64` when that file exists. The caller's string is changed, and
    // stays so even if the check below fails.
    if (!fileName.ends_with("64"))
    {
        const std::string wide = fileName + "64";
        if (std::filesystem::is_regular_file(std::filesystem::path(std::u8string(wide.begin(), wide.end())), error))
            fileName = wide;
    }
    const TBinaryType type = GetBinaryType(fileName);
    if (type == btPe64)
        return true;
    // The callback may be empty; the result is the same without it.
    if (showError)
        showError(type == btUnknown ? rsmsginvalidplugin.Str()
                                    : rtl::Format(rsmsginvalidpluginarchitecture.Text(),
                                                  {std::string(BinaryTypeName(type)), std::string("\r\n"),
                                                   std::string(BinaryTypeName(btPe64))}));
    return false;
}

std::string DefaultZipPackerPath()
{
    // The variable is stored unexpanded.
    return "%NAVIGATOR_PATH%\\plugins\\wcx\\zip\\zip.wcx64";
}

void RegisterDefaultPackerPlugins(TWCXModuleList& list)
{
    const std::string path = DefaultZipPackerPath();
    for (const PackerRow& row : kZipFamilyRows)
    {
        int32_t index = -1;
        // Stops at the first match, so a second entry with the same extension is left alone.
        for (int32_t i = 0; i < list.Count() && index < 0; ++i)
            if (rtl::EqualsIgnoringAsciiCase(list.GetExt(i), row.extension))
                index = i;
        if (index < 0)
        {
            // A new entry gets its flags and path right here, so the rule no longer matters.
            list.Add(row.extension, row.flags, true, path);
            continue;
        }
        if (row.rule == Rule::WhenMissing)
            continue;
        // An existing `zip` entry gets flags 735 and keeps its path, `bz2` gets 91 and the default
        // path, and `jar` never comes this far.
        list.SetFlags(index, row.flags);
        if (row.rule == Rule::ResetFlagsAndPath)
            list.SetFileName(index, path);
    }
}

} // namespace filesources
