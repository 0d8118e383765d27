/*
 * Turns a verification result into coloured text lines, and swaps the extension of a checksum file
 * name. VerifyResultLines uses two local lambdas that append to one vector, so the order of their
 * calls is the order of the lines. Colours stay codes here; the window that shows the lines maps
 * them to real ones.
 */
#include "controls/CheckSumRules.h"

#include "filesources/Services.h"
#include "foundation/PathUtils.h"

namespace controls
{

namespace
{

using filesources::TResourceString;

const TResourceString rschecksumverifygeneral{"ulng.rschecksumverifygeneral", "General:"};
const TResourceString rschecksumverifytotal{"ulng.rschecksumverifytotal", "Total:"};
const TResourceString rschecksumverifysuccess{"ulng.rschecksumverifysuccess", "Success:"};
const TResourceString rschecksumverifymissing{"ulng.rschecksumverifymissing", "Missing:"};
const TResourceString rschecksumverifybroken{"ulng.rschecksumverifybroken", "Broken:"};
const TResourceString rschecksumverifyreaderror{"ulng.rschecksumverifyreaderror", "Read error:"};

std::string Text(const TResourceString& text)
{
    return filesources::LoadResString(text);
}

} // namespace

std::vector<TVerifyResultLine> VerifyResultLines(const filesources::TVerifyChecksumResult& result)
{
    std::vector<TVerifyResultLine> lines;
    lines.push_back({Text(rschecksumverifygeneral), kVerifyLineNormal});
    const size_t total = result.Broken.size() + result.Success.size() + result.Missing.size() + result.ReadError.size();
    // A zero count keeps the normal colour, so an error colour means there is something to look
    // at: 3 good and 0 missing files give " Success: 3" with code 1 but " Missing: 0" with code 0.
    const auto count = [&lines](const TResourceString& caption, size_t value, std::uint32_t color) {
        lines.push_back({" " + Text(caption) + " " + std::to_string(value), value == 0 ? kVerifyLineNormal : color});
    };
    count(rschecksumverifytotal, total, kVerifyLineNormal);
    count(rschecksumverifysuccess, result.Success.size(), kVerifyLineSuccess);
    count(rschecksumverifymissing, result.Missing.size(), kVerifyLineError);
    count(rschecksumverifybroken, result.Broken.size(), kVerifyLineError);
    count(rschecksumverifyreaderror, result.ReadError.size(), kVerifyLineError);
    const auto section =
        [&lines](const TResourceString& caption, const std::vector<std::string>& names, std::uint32_t color)
    {
        // Returning before the first push also drops the blank separator line.
        if (names.empty())
            return;
        lines.push_back({"", color});
        lines.push_back({Text(caption), color});
        for (const std::string& name : names)
            lines.push_back({" " + name, color});
    };
    section(rschecksumverifybroken, result.Broken, kVerifyLineError);
    section(rschecksumverifyreaderror, result.ReadError, kVerifyLineError);
    section(rschecksumverifymissing, result.Missing, kVerifyLineError);
    section(rschecksumverifysuccess, result.Success, kVerifyLineSuccess);
    return lines;
}

std::string ReplaceChecksumExtension(std::string_view text, std::string_view extension)
{
    // The extension comes without its dot: "files.md5" and "sha256" give "files.sha256", while
    // ".sha256" would leave two dots.
    return foundation::RemoveFileExt(text) + "." + std::string(extension);
}

} // namespace controls
