/*
 * Translates the find-files window's criteria into the record that search plug-ins read, and
 * repairs the texts that come back. Outgoing texts are first made valid UTF-8 and then cut to the
 * size of their record fields, sizes are scaled to bytes, and BuildRsxSearchRecord fills the
 * record and decides on success.
 */
#include "tools/search/SearchPluginRecord.h"

#include "filesources/plugins/RsxModule.h"
#include "platform/rtl/Utf8.h"

#include <cstddef>
#include <cstring>

namespace search
{

namespace
{

// The layout the plug-ins read, byte for byte.
using filesources::TRsxSearchRecord;
// Any change of a field's size, order or packing stops the build here. The total is the last
// field, at 4282, padded to a multiple of 8.
static_assert(sizeof(TRsxSearchRecord) == 4288);
static_assert(offsetof(TRsxSearchRecord, startPath) == 0 && offsetof(TRsxSearchRecord, fileMask) == 1024);
static_assert(offsetof(TRsxSearchRecord, attributes) == 2048 && offsetof(TRsxSearchRecord, attribStr) == 2052);
static_assert(offsetof(TRsxSearchRecord, caseSens) == 2180 && offsetof(TRsxSearchRecord, isTimeTo) == 2184);
static_assert(offsetof(TRsxSearchRecord, dateTimeFrom) == 2192 && offsetof(TRsxSearchRecord, dateTimeTo) == 2200);
static_assert(offsetof(TRsxSearchRecord, isFileSizeFrom) == 2208 && offsetof(TRsxSearchRecord, fileSizeFrom) == 2216);
static_assert(offsetof(TRsxSearchRecord, fileSizeTo) == 2224 && offsetof(TRsxSearchRecord, isFindText) == 2232);
static_assert(offsetof(TRsxSearchRecord, findText) == 2233 && offsetof(TRsxSearchRecord, isReplaceText) == 3257);
static_assert(offsetof(TRsxSearchRecord, replaceText) == 3258 && offsetof(TRsxSearchRecord, notContainingText) == 4282);

// Valid text is copied unchanged; otherwise it is decoded and encoded again one code point at a
// time. The result can be longer than the input, since one broken byte turns into the three bytes
// of U+FFFD.
std::string ValidUtf8(std::string_view text)
{
    if (rtl::IsValidUtf8(text))
        return std::string(text);
    std::string valid;
    valid.reserve(text.size() + 8);
    while (!text.empty())
    {
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(text);
        rtl::AppendUtf8(valid, decoded.codePoint);
        text.remove_prefix(decoded.length);
    }
    return valid;
}

// Valid UTF-8 that leaves room for the field's terminating zero.
template <size_t N> std::string Fitting(const char (&)[N], std::string_view text)
{
    // The repair comes before the cut because it can lengthen the text.
    std::string valid = ValidUtf8(text);
    // A field of 1024 bytes takes up to 1023. A two-byte character starting at offset 1022 no
    // longer fits and is dropped whole, which leaves 1022 bytes.
    valid.resize(rtl::Utf8FitBytes(valid, N - 1));
    return valid;
}

} // namespace

bool BuildSearchPluginRecord(const TSearchTemplateRec& record, filesources::TRsxSearchRecord& out, std::string& error)
{
    // Serves Fitting for the array sizes alone; the contents of the record are not read.
    const filesources::TRsxSearchRecord& fields = out;
    filesources::TRsxSearchCriteria criteria;
    // Repaired but not cut, so that the full length reaches BuildRsxSearchRecord, which can refuse
    // it.
    criteria.startPath = ValidUtf8(record.StartPath);
    // The wrapped masks are cut as one text: a mask that fills the field loses its closing "*".
    criteria.fileMask =
        Fitting(fields.fileMask, record.IsPartialNameSearch ? "*" + record.FilesMasks + "*" : record.FilesMasks);
    criteria.attributePattern = Fitting(fields.attribStr, record.AttributesPattern);
    criteria.caseSensitive = record.CaseSensitive;
    criteria.isDateFrom = record.IsDateFrom;
    criteria.isDateTo = record.IsDateTo;
    criteria.isTimeFrom = record.IsTimeFrom;
    criteria.isTimeTo = record.IsTimeTo;
    criteria.dateTimeFrom = record.DateTimeFrom;
    criteria.dateTimeTo = record.DateTimeTo;
    criteria.isFileSizeFrom = record.IsFileSizeFrom;
    criteria.isFileSizeTo = record.IsFileSizeTo;
    // Both limits share the one unit of the record.
    criteria.fileSizeFrom = ScaleFileSize(record.FileSizeFrom, record.FileSizeUnit);
    criteria.fileSizeTo = ScaleFileSize(record.FileSizeTo, record.FileSizeUnit);
    criteria.findText = record.IsFindText;
    criteria.text = Fitting(fields.findText, record.FindText);
    criteria.replaceText = record.IsReplaceText;
    criteria.replacement = Fitting(fields.replaceText, record.ReplaceText);
    criteria.notContainingText = record.NotContainingText;
    return filesources::BuildRsxSearchRecord(criteria, out, error);
}

std::string PluginReportedText(const char* text)
{
    return text ? ValidUtf8(text) : std::string();
}

} // namespace search
