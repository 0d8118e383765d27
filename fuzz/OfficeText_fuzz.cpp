// Office documents over any bytes. The first byte picks the walk (0 .docx, 1 .xlsx, 2 OpenDocument)
// over the rest as a zip archive, whose every entry is read as well; or (3) the number formatter, with
// the rest as a format string, a zero byte and a number's text.
#include "platform/rtl/Convert.h"
#include "platform/rtl/FormatSettings.h"
#include "viewer/NumberFormats.h"
#include "viewer/OfficeXml.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int mode = data[0] % 4;
    if (mode == 3)
    {
        const size_t zero = rest.find('\0');
        const std::string format = rest.substr(0, zero);
        double value = 0;
        if (zero != std::string::npos)
            rtl::TryStrToFloat(rest.substr(zero + 1), value, rtl::InvariantFormatSettings());
        rtl::TFormatSettings settings = rtl::InvariantFormatSettings();
        settings.decimalSeparator = ',';
        settings.thousandSeparator = '.';
        const viewer::TsNumFormatParams params(format);
        viewer::FormatNumber(value, params, rtl::InvariantFormatSettings());
        viewer::FormatNumber(-value, params, settings);
        return 0;
    }
    viewer::TZipReader zip;
    if (!zip.Open(std::make_unique<rtl::TStringStream>(rest)))
        return 0;
    std::string bytes;
    for (const viewer::TZipEntry& entry : zip.Entries())
        if (zip.Read(entry, bytes) && bytes.size() != entry.uncompressedSize)
            std::abort();
    std::string text;
    const bool loaded = mode == 0   ? viewer::LoadFromDocx(zip, text)
                        : mode == 1 ? viewer::LoadFromXlsx(zip, text)
                                    : viewer::LoadFromOdf(zip, text);
    if (loaded == text.empty() || text.size() > viewer::kMaxOfficeTextSize)
        std::abort();
    return 0;
}
