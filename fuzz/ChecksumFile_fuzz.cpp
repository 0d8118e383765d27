// A checksum file from anywhere: whatever its bytes, the reader gives entries with a name and a path
// that differs from the name only in its separators and a leading ".\", never a crash; the first byte
// picks the extension. Every entry written again, as a hash-list line or an SFV line, reads back as
// itself: an SFV name never turns into a comment.
#include "filesources/filesystem/ChecksumFiles.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace filesources;
    static constexpr std::array<std::string_view, 6> kExtensions = {"sfv", "md5", "sha3", "SFV", "crc32", "unknown"};
    if (size == 0)
        return 0;
    const std::string_view extension = kExtensions[data[0] % kExtensions.size()];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (const TChecksumFileEntry& entry : ReadChecksumFile(bytes, extension))
    {
        if (entry.Name.empty() || entry.RelativePath.find('/') != std::string::npos ||
            entry.Name.find('\0') != std::string::npos || entry.Name.find_first_of("\r\n") != std::string::npos ||
            entry.Hash.find_first_of("\r\n") != std::string::npos)
            std::abort();
        std::string unified = entry.Name;
        std::replace(unified.begin(), unified.end(), '/', '\\');
        std::string_view folderOwn(unified);
        while (folderOwn.starts_with(".\\"))
            folderOwn.remove_prefix(2);
        if (folderOwn != entry.RelativePath)
            std::abort();
        // A hash-list line written from an entry reads back as the same entry.
        // Bytes after a byte-order mark are taken as they come; only valid text reads back the same.
        if (!rtl::IsValidUtf8(entry.RelativePath) || !rtl::IsValidUtf8(entry.Hash) ||
            entry.Hash.find(' ') != std::string::npos || entry.Hash.rfind("\xEF\xBB\xBF", 0) == 0 ||
            (!entry.Hash.empty() && (entry.Hash[0] == '#' || entry.Hash[0] == ';')))
            continue;
        const std::string line =
            FormatChecksumLine(digests::THashAlgorithm::HASH_MD5, entry.RelativePath, entry.Hash, false);
        const std::vector<TChecksumFileEntry> again = ReadChecksumFile(line, "md5");
        if (again.size() != 1 || again[0].RelativePath != entry.RelativePath || again[0].Hash != entry.Hash)
            std::abort();
        if (entry.RelativePath.empty())
            continue;
        // Behind its header, as the writer puts it.
        std::string sfv;
        for (const std::string& header : SfvHeaderLines())
            sfv += header + "\r\n";
        sfv += FormatChecksumLine(digests::THashAlgorithm::HASH_SFV, entry.RelativePath, "0a1b2c3d", false);
        const std::vector<TChecksumFileEntry> sfvAgain = ReadChecksumFile(sfv, "sfv");
        if (sfvAgain.size() != 1 || sfvAgain[0].RelativePath != entry.RelativePath)
            std::abort();
    }
    return 0;
}
