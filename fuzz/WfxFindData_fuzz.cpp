// Any bytes as a plug-in's find data, wide and ANSI, and as a default view (contents, headers and
// widths, divided by NULs). Nothing may fail or read past a field: the names of a record filled to
// its end without a NUL stay within it, the entry becomes a file, and every column has a text.
#include "filesources/File.h"
#include "filesources/plugins/WfxModule.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace filesources;
    wfx::TFindDataW wide;
    std::memset(&wide, 0xFF, sizeof wide);
    std::memcpy(&wide, data, std::min(size, sizeof wide));
    const TWfxFindData fromWide = WfxFindDataFromWide(wide);
    if (fromWide.FileName.size() > 259 * 3 || fromWide.AlternateFileName.size() > 13 * 3)
        std::abort();
    (void)CreateFileFromWfxFindData("\\dir\\", fromWide);

    wfx::TFindDataA ansi;
    std::memset(&ansi, 0x80, sizeof ansi);
    std::memcpy(&ansi, data, std::min(size, sizeof ansi));
    (void)CreateFileFromWfxFindData("\\", WfxFindDataFromAnsi(ansi));

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t first = text.find('\0');
    const size_t second = first == std::string_view::npos ? first : text.find('\0', first + 1);
    const std::string_view contents = text.substr(0, first);
    const std::string_view headers =
        first == std::string_view::npos ? std::string_view() : text.substr(first + 1, second - first - 1);
    const std::string_view widths = second == std::string_view::npos ? std::string_view() : text.substr(second + 1);
    for (const std::string& item : ParseViewList(contents))
        (void)ConvertViewColumn(item);
    const TFileSourceFields fields = BuildWfxDefaultView(contents, headers, widths);
    for (const TFileSourceField& field : fields)
        if (field.Width < 0)
            std::abort();
    (void)SanitizeRootName(text);
    return 0;
}
