#include "filesources/filesystem/SplitFileNames.h"

#include "platform/rtl/Utf8Case.h"

#include <cstring>

namespace filesources
{

namespace
{

char LowerAscii(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameKey(std::string_view key, std::string_view lowerName) noexcept
{
    if (key.size() != lowerName.size())
        return false;
    for (size_t i = 0; i < key.size(); ++i)
        if (LowerAscii(key[i]) != lowerName[i])
            return false;
    return true;
}

bool ParseDecimal(std::string_view text, int64_t& value) noexcept
{
    if (text.empty())
        return false;
    uint64_t result = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (result > (static_cast<uint64_t>(INT64_MAX) - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    value = static_cast<int64_t>(result);
    return true;
}

bool ParseHex32(std::string_view text, uint32_t& value) noexcept
{
    if (text.empty())
        return false;
    uint64_t result = 0;
    for (char c : text)
    {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        result = result * 16 + static_cast<uint64_t>(digit);
        if (result > UINT32_MAX)
            return false;
    }
    value = static_cast<uint32_t>(result);
    return true;
}

bool IsDeviceName(std::string_view name) noexcept
{
    // The system maps a device name to the device whatever extension follows it, and ignores blanks
    // before the extension.
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$"})
        if (SameKey(base, device))
            return true;
    if (base.size() != 4)
        return false;
    const bool com = SameKey(base.substr(0, 3), "com");
    const bool lpt = SameKey(base.substr(0, 3), "lpt");
    return (com || lpt) && base[3] >= '0' && base[3] <= '9';
}

} // namespace

int PartNumberDigits(int64_t numberOfParts) noexcept
{
    int digits = 3;
    for (int64_t x = numberOfParts / 1000; x >= 1; x /= 10)
        ++digits;
    return digits;
}

std::string PartFileName(std::string_view base, int64_t number, int digits)
{
    std::string text = std::to_string(number);
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    std::string name(base);
    name += '.';
    name += text;
    return name;
}

std::string VerificationFileExtension(std::string_view nameNoExt)
{
    return rtl::Utf8UpperCase(nameNoExt) == nameNoExt ? "CRC" : "crc";
}

std::string FormatVerificationFile(std::string_view ansiName, std::string_view utf8Name, uint64_t size, uint32_t crc32)
{
    static const char kHex[] = "0123456789ABCDEF";
    char crc[9];
    for (int i = 0; i < 8; ++i)
        crc[i] = kHex[(crc32 >> (28 - 4 * i)) & 0xF];
    crc[8] = '\0';
    std::string text;
    text.append("filename=").append(ansiName).append("\r\n");
    text.append("filenameutf8=").append(utf8Name).append("\r\n");
    text.append("size=").append(std::to_string(size)).append("\r\n");
    text.append("crc32=").append(crc).append("\r\n");
    return text;
}

bool ParseVerificationFile(std::string_view bytes, TVerificationFileContents& contents, std::string& error)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    int lineNumber = 0;
    while (!bytes.empty())
    {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (SameKey(key, "filename") || SameKey(key, "filenameutf8"))
        {
            contents.Name = std::string(value);
            contents.NameIsAnsi = SameKey(key, "filename");
        }
        else if (SameKey(key, "size"))
        {
            int64_t size = 0;
            if (!ParseDecimal(value, size))
            {
                error = "line " + std::to_string(lineNumber) + ": invalid size \"" + std::string(value) + "\"";
                return false;
            }
            contents.Size = size;
        }
        else if (SameKey(key, "crc32"))
        {
            uint32_t crc = 0;
            if (!ParseHex32(value, crc))
            {
                error = "line " + std::to_string(lineNumber) + ": invalid CRC32 \"" + std::string(value) + "\"";
                return false;
            }
            contents.Crc32 = crc;
        }
    }
    return true;
}

bool IsPlainFileName(std::string_view name) noexcept
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32 || std::strchr("\"*/:<>?\\|", c) != nullptr)
            return false;
    // The system drops trailing blanks and dots, so such a name would reach another file.
    if (name.back() == ' ' || name.back() == '.')
        return false;
    return !IsDeviceName(name);
}

} // namespace filesources
