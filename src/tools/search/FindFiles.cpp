/*
 * Turns a search template into ready-to-test checks, then tests files against them.
 * SearchTemplateToChecks runs first and fills a TFindFileChecks with compiled masks, date and size
 * bounds and attribute conditions. The Check functions then read that structure without changing
 * it. CheckFile joins them for one file and still needs the template, whose flags say which tests
 * were asked for. Plugin conditions skip the checks structure: CheckContentPlugins reads them from
 * the template and asks the loaded modules for values or full text.
 */
#include "tools/search/FindFiles.h"

#include "filesources/File.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/LocalClock.h"
#include "foundation/PathUtils.h"
#include "foundation/UnicodeUtils.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"
#include "tools/search/ContentPlugins.h"
#include "tools/search/SearchRegExpr.h"

#include <cmath>
#include <limits>

namespace search
{

namespace
{

// The end of a day as the date type counts it: the fraction of kMaxDateTime.
constexpr double kEndOfDay = 0.99999999;
// Half a millisecond, in days: two date-times closer than this are one moment.
constexpr double kDateTimeResolution = 0.5 / 86400000.0;

// The parts are views into text, so the caller's string must outlive them. Empty parts are kept:
// "a;;b" gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string_view> SplitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;)
    {
        const size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        // This test has to come before remove_prefix: npos + 1 wraps to 0, so nothing would be
        // removed and the loop would never end.
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

std::shared_ptr<const foundation::TMaskList> CompileMasks(const std::string& text)
{
    return std::make_shared<const foundation::TMaskList>(text, ";", 0);
}

double WholeDays(double dateTime) noexcept
{
    return std::trunc(dateTime);
}

double TimeOfDay(double dateTime) noexcept
{
    return std::fabs(dateTime - std::trunc(dateTime));
}

double EndOfDay(double dateTime)
{
    const double day = WholeDays(dateTime);
    return day < 0 ? day - kEndOfDay : day + kEndOfDay;
}

// Cuts the milliseconds off rather than rounding, so 10:15:30.750 becomes 10:15:30 and can equal a
// condition given in whole seconds.
rtl::TDateTime DropMilliseconds(rtl::TDateTime value)
{
    foundation::DateTimeFields fields = foundation::DecodeDateTime(value);
    fields.millisecond = 0;
    return foundation::EncodeDateTime(fields);
}

// -1, 0 or 1 by the kinds of the two values: numbers (Booleans among them) by value, texts byte by byte,
// mixed kinds by their texts.
int CompareVariants(const filesources::TVariant& a, const filesources::TVariant& b)
{
    // Returns false for a value that is not a number, which sends the whole comparison to the
    // texts, even if the other side is numeric.
    const auto number = [](const filesources::TVariant& value, double& result)
    {
        if (const auto* b = std::get_if<bool>(&value))
            result = *b ? 1 : 0;
        else if (const auto* i = std::get_if<int64_t>(&value))
            result = static_cast<double>(*i);
        else if (const auto* d = std::get_if<double>(&value))
            result = *d;
        else if (const auto* date = std::get_if<filesources::TVariantDate>(&value))
            result = date->value;
        else
            return false;
        return true;
    };
    const auto* ia = std::get_if<int64_t>(&a);
    const auto* ib = std::get_if<int64_t>(&b);
    // Two integers are compared before any conversion, because a double holds whole numbers
    // exactly only up to 2^53: 9007199254740993 and 9007199254740992 would come out equal.
    if (ia != nullptr && ib != nullptr)
        return *ia < *ib ? -1 : *ia > *ib ? 1 : 0;
    double na = 0;
    double nb = 0;
    if (number(a, na) && number(b, nb))
        return na < nb ? -1 : na > nb ? 1 : 0;
    const std::string ta = filesources::VariantToText(a);
    const std::string tb = filesources::VariantToText(b);
    return ta < tb ? -1 : ta > tb ? 1 : 0;
}

// Translates a three-way order of file value against wanted value into the answer for one
// operator. An operator outside these six gives false.
bool OrderHolds(int32_t compare, int order)
{
    switch (compare)
    {
    case poEqualCase:
        return order == 0;
    case poNotEqualCase:
        return order != 0;
    case poMore:
        return order > 0;
    case poLess:
        return order < 0;
    case poMoreEqual:
        return order >= 0;
    case poLessEqual:
        return order <= 0;
    default:
        return false;
    }
}

// Needs a wanted value stored as a double or an integer and fails on any other kind. Only the six
// ordering operators can hold here, since the answer comes from OrderHolds.
bool CompareDateTimes(const TPluginSearchRec& condition, rtl::TDateTime value)
{
    double wanted = 0;
    if (const auto* d = std::get_if<double>(&condition.Value))
        wanted = *d;
    else if (const auto* i = std::get_if<int64_t>(&condition.Value))
        wanted = static_cast<double>(*i);
    else
        return false;
    const double difference = DropMilliseconds(value) - wanted;
    // Decoding and encoding can leave a tiny rounding difference between equal moments, so
    // anything closer than half a millisecond counts as order 0 instead of less or more.
    const int order = std::fabs(difference) < kDateTimeResolution ? 0 : difference < 0 ? -1 : 1;
    return OrderHolds(condition.Compare, order);
}

// Picks the comparison in three steps: date-time fields by moment, ordering operators by
// CompareVariants, the rest by text. A date-time field whose value is neither a date nor a double
// falls through to the later steps.
bool CompareValue(const TPluginSearchRec& condition, const filesources::TVariant& value)
{
    if (IsDateTimeFieldType(condition.FieldType))
    {
        if (const auto* date = std::get_if<filesources::TVariantDate>(&value))
            return CompareDateTimes(condition, date->value);
        if (const auto* d = std::get_if<double>(&value))
            return CompareDateTimes(condition, *d);
    }
    // Relies on the ordering operators forming one unbroken run of enumerators. One moved outside
    // the run would reach the switch below and give false.
    if (condition.Compare >= poEqualCase && condition.Compare <= poLessEqual)
        return OrderHolds(condition.Compare, CompareVariants(value, condition.Value));
    const std::string text = filesources::VariantToText(value);
    const std::string wanted = filesources::VariantToText(condition.Value);
    switch (condition.Compare)
    {
    case poEqual:
        return rtl::CompareText(text, wanted) == 0;
    case poNotEqual:
        return rtl::CompareText(text, wanted) != 0;
    case poContainsCase:
        return text.find(wanted) != std::string::npos;
    case poNotContainsCase:
        return text.find(wanted) == std::string::npos;
    case poContains:
        return rtl::Utf8LowerCase(text).find(rtl::Utf8LowerCase(wanted)) != std::string::npos;
    case poNotContains:
        return rtl::Utf8LowerCase(text).find(rtl::Utf8LowerCase(wanted)) == std::string::npos;
    case poRegExpr:
        return RegExprMatches(wanted, text);
    case poNotRegExpr:
        return !RegExprMatches(wanted, text);
    default:
        return false;
    }
}

// A condition that cannot be evaluated is false whatever its operator. With no module list, a
// module that is absent or not loaded, a file its detect string turns down, or no value for the
// field, even poNotContains fails.
bool ConditionHolds(const TWDXModuleList* modules, const TPluginSearchRec& condition, const filesources::TFile& file)
{
    TWDXModule* module = modules != nullptr ? modules->GetWdxModuleByName(condition.Plugin) : nullptr;
    if (module == nullptr || !module->IsLoaded() || !module->FileMatchesDetectString(file))
        return false;
    const std::string fileName = file.GetFullPath();
    // Full text arrives in pieces through a callback, so it has its own search instead of being
    // fetched as one value.
    if (condition.FieldType == ft_fulltext || condition.FieldType == ft_fulltextw)
        return SearchFullTextField(*module, condition, fileName);
    const filesources::TVariant value = module->CallContentGetValueV(fileName, condition.Field, condition.UnitName, 0);
    if (std::holds_alternative<std::monostate>(value))
        return false;
    return CompareValue(condition, value);
}

} // namespace

void SearchTemplateToChecks(const TSearchTemplateRec& record, TFindFileChecks& checks, rtl::TDateTime now)
{
    // Starting from a fresh object drops bounds and compiled masks of an earlier template. The
    // exclusion texts must be copied before FileMasksToChecks runs, because it compiles them from
    // checks and not from the record.
    checks = TFindFileChecks();
    checks.ExcludeFiles = record.ExcludeFiles;
    checks.ExcludeDirectories = record.ExcludeDirectories;
    checks.RegExp = record.RegExp;
    FileMasksToChecks(record, checks);
    DateTimeRangeToChecks(record, checks, now);
    FileSizeRangeToChecks(record, checks);
    AttributesPatternToChecks(record, checks);
}

void SearchTemplateToChecks(const TSearchTemplateRec& record, TFindFileChecks& checks)
{
    // Local time is used because CheckFileTime also converts file times to local before comparing
    // them with these bounds.
    SearchTemplateToChecks(record, checks, foundation::LocalNow());
}

void FileMasksToChecks(const TSearchTemplateRec& record, TFindFileChecks& checks)
{
    std::string masks = record.FilesMasks;
    // Wraps plain parts in stars and leaves parts with their own wildcards alone: "foo;*.txt;"
    // becomes "*foo*;*.txt;*". An empty part turns into "*", which accepts every name.
    if (record.IsPartialNameSearch)
    {
        std::string joined;
        bool first = true;
        for (const std::string_view part : SplitAt(record.FilesMasks, ';'))
        {
            if (!first)
                joined += ';';
            first = false;
            if (part.empty())
                joined += '*';
            else if (part.find_first_of("*?") == std::string_view::npos)
                joined += "*" + std::string(part) + "*";
            else
                joined += part;
        }
        masks = std::move(joined);
    }
    // An empty expression already accepts every name, where "*" would be no expression at all.
    checks.FilesMasks = masks.empty() && !record.RegExp ? "*" : masks;
    // The lists are compiled once here so that testing a name needs no parsing. CheckFileName
    // prefers them to the texts, so changing a text later has no effect until its list is compiled
    // again.
    checks.filesMaskList = CompileMasks(checks.FilesMasks);
    checks.excludeFileMaskList = CompileMasks(checks.ExcludeFiles);
    checks.excludeDirectoryMaskList = CompileMasks(checks.ExcludeDirectories);
}

// Returns the earliest moment still accepted. Units 0 to 4 are seconds, minutes, hours, days and
// weeks, subtracted as fractions of a day; 5 and 6 are months and years, stepped on the calendar.
// An unknown unit returns now unchanged.
rtl::TDateTime NotOlderThanStart(rtl::TDateTime now, int32_t count, int32_t unit) noexcept
{
    double days = 0;
    switch (unit)
    {
    case 0:
        days = count / 86400.0;
        break;
    case 1:
        days = count / 1440.0;
        break;
    case 2:
        days = count / 24.0;
        break;
    case 3:
        days = count;
        break;
    case 4:
        days = count * 7.0;
        break;
    case 5:
    case 6:
    {
        // Calendar steps keep the day of month and the time; a day the month lacks becomes its last.
        foundation::DateTimeFields fields = foundation::DecodeDateTime(now);
        // Months are counted from year 0 with January as 0, in 64 bits so that count * 12 cannot
        // overflow. One month back from 31 March 2024 gives 24288 + 2 - 1 = 24289, which is year
        // 2024, month 2, and the day drops to 29.
        const int64_t months = int64_t{fields.year} * 12 + (fields.month - 1) - int64_t{count} * (unit == 5 ? 1 : 12);
        // Rounds down for negative totals too, where plain division would round towards zero: -1
        // gives year -1, not 0.
        const int64_t year = months >= 0 ? months / 12 : -((-months + 11) / 12);
        if (year < 1)
            return kMinDateTime;
        if (year > 9999)
            return kMaxDateTime;
        fields.year = static_cast<int>(year);
        fields.month = static_cast<int>(months - year * 12) + 1;
        fields.day = std::min(fields.day, foundation::DaysInMonth(fields.year, fields.month));
        return foundation::EncodeDateTime(fields);
    }
    default:
        return now;
    }
    const double start = now - days;
    // Keeps a very large count inside the supported date range instead of producing a date outside
    // it.
    return start < kMinDateTime ? kMinDateTime : start > kMaxDateTime ? kMaxDateTime : start;
}

void DateTimeRangeToChecks(const TSearchTemplateRec& record, TFindFileChecks& checks, rtl::TDateTime now)
{
    // A time without a date on the same side makes that bound a bare fraction of a day. These
    // flags tell CheckFileDateTime to compare it with the file's time of day; against a full date,
    // a lower bound of 0.75 would accept nearly everything. Each side is decided separately.
    checks.TimeOfDayFrom = !record.IsNotOlderThan && record.IsTimeFrom && !record.IsDateFrom;
    checks.TimeOfDayTo = !record.IsNotOlderThan && record.IsTimeTo && !record.IsDateTo;
    // A relative age overrides the explicit range: the date and time fields are ignored and the
    // upper end stays open.
    if (record.IsNotOlderThan)
    {
        checks.DateTimeFrom = NotOlderThanStart(now, record.NotOlderThan, record.NotOlderThanUnit);
        checks.DateTimeTo = kMaxDateTime;
        return;
    }
    if (record.IsDateFrom && record.IsTimeFrom)
        checks.DateTimeFrom = record.DateTimeFrom;
    else if (record.IsDateFrom)
        checks.DateTimeFrom = WholeDays(record.DateTimeFrom);
    else if (record.IsTimeFrom)
        checks.DateTimeFrom = TimeOfDay(record.DateTimeFrom);
    else
        checks.DateTimeFrom = kMinDateTime;

    // A date without a time includes its whole last day, so the bound moves to the end of that day
    // rather than its start.
    if (record.IsDateTo && record.IsTimeTo)
        checks.DateTimeTo = record.DateTimeTo;
    else if (record.IsDateTo)
        checks.DateTimeTo = EndOfDay(record.DateTimeTo);
    else if (record.IsTimeTo)
        checks.DateTimeTo = TimeOfDay(record.DateTimeTo);
    else
        checks.DateTimeTo = kMaxDateTime;
}

// Units 1 to 4 multiply by 1024 once to four times, so 3 in unit 2 is 3 * 1048576 = 3145728. Any
// other unit leaves the size as it is.
int64_t ScaleFileSize(int64_t size, int32_t unit) noexcept
{
    if (unit < 1 || unit > 4)
        return size;
    const int64_t factor = int64_t{1} << (10 * unit);
    // The limits are divided by the factor before anything is multiplied, since signed overflow is
    // undefined. Sizes too large or too small stop at the limit.
    if (size > kMaxFileSize / factor)
        return kMaxFileSize;
    if (size < std::numeric_limits<int64_t>::min() / factor)
        return std::numeric_limits<int64_t>::min();
    return size * factor;
}

void FileSizeRangeToChecks(const TSearchTemplateRec& record, TFindFileChecks& checks)
{
    checks.FileSizeFrom = record.IsFileSizeFrom ? ScaleFileSize(record.FileSizeFrom, record.FileSizeUnit) : 0;
    checks.FileSizeTo = record.IsFileSizeTo ? ScaleFileSize(record.FileSizeTo, record.FileSizeUnit) : kMaxFileSize;
}

void AttributesPatternToChecks(const TSearchTemplateRec& record, TFindFileChecks& checks)
{
    checks.Attributes = filesources::AttributesPatternToChecks(record.AttributesPattern);
}

// Exclusion wins over inclusion. In expression mode an empty expression is skipped, so an empty
// FilesMasks accepts all names and an empty ExcludeFiles rejects none. Otherwise a list that was
// not compiled is matched from its text.
bool CheckFileName(const TFindFileChecks& checks, std::string_view name)
{
    if (checks.RegExp)
    {
        if (!checks.FilesMasks.empty() && !RegExprMatches(checks.FilesMasks, name))
            return false;
        return checks.ExcludeFiles.empty() || !RegExprMatches(checks.ExcludeFiles, name);
    }
    const auto matches = [name](const std::shared_ptr<const foundation::TMaskList>& compiled, const std::string& text)
    { return compiled ? compiled->Matches(name) : foundation::MaskListMatches(name, text, ";", 0); };
    return matches(checks.filesMaskList, checks.FilesMasks) &&
           !matches(checks.excludeFileMaskList, checks.ExcludeFiles);
}

bool CheckDirectoryName(const TFindFileChecks& checks, std::string_view name)
{
    if (checks.excludeDirectoryMaskList)
        return !checks.excludeDirectoryMaskList->Matches(name);
    return !foundation::MaskListMatches(name, checks.ExcludeDirectories, ";", 0);
}

// Handles only exclusions that contain a path; plain names are left to CheckDirectoryName, so both
// must pass. Relative masks are matched against the path below startPath, absolute ones against
// the full path.
bool CheckDirectoryNameEx(const TFindFileChecks& checks, std::string_view fullPath, std::string_view startPath)
{
    std::string base(startPath);
    if (!base.empty() && base.back() != '\\' && base.back() != '/')
        base += '\\';
    for (const std::string_view mask : SplitAt(checks.ExcludeDirectories, ';'))
    {
        if (mask.empty())
            continue;
        switch (foundation::ClassifyPath(mask))
        {
        case foundation::PathKind::Name:
            break;
        case foundation::PathKind::Relative:
            if (foundation::MaskMatches(foundation::StripBasePath(base, fullPath), mask, 0))
                return false;
            break;
        case foundation::PathKind::Absolute:
            if (foundation::MaskMatches(fullPath, mask, 0))
                return false;
            break;
        }
    }
    return true;
}

bool CheckFileTime(const TFindFileChecks& checks, uint64_t fileTime)
{
    return CheckFileDateTime(checks, foundation::FileTimeToLocalDateTime(fileTime));
}

bool CheckFileDateTime(const TFindFileChecks& checks, rtl::TDateTime dateTime) noexcept
{
    const double timeOfDay = TimeOfDay(dateTime);
    return (checks.TimeOfDayFrom ? checks.DateTimeFrom <= timeOfDay : checks.DateTimeFrom <= dateTime) &&
           (checks.TimeOfDayTo ? timeOfDay <= checks.DateTimeTo : dateTime <= checks.DateTimeTo);
}

bool CheckFileSize(const TFindFileChecks& checks, int64_t size) noexcept
{
    return checks.FileSizeFrom <= size && size <= checks.FileSizeTo;
}

bool CheckFileAttributes(const TFindFileChecks& checks, uint32_t attributes) noexcept
{
    return filesources::CheckFileAttributes(checks.Attributes, attributes);
}

// A file without a name, time, size or attributes property skips the matching test instead of
// failing it. The record must be the one the checks were built from, as its flags decide whether
// the bounds are used.
bool CheckFile(const TSearchTemplateRec& record, const TFindFileChecks& checks, const filesources::TFile& file)
{
    const filesources::TFilePropertiesTypes& properties = file.GetAssignedProperties();
    if (properties.Contains(filesources::fpName))
    {
        // Only the last folder of the path is tested against the excluded directories, not the
        // folders above it.
        const std::string folder = foundation::ExtractNamePart(foundation::StripTrailingDelimiter(file.GetPath()));
        if (!CheckDirectoryName(checks, folder) || !CheckFileName(checks, file.GetName()))
            return false;
    }
    if (file.GetModificationTimeProperty() != nullptr &&
        (record.IsDateFrom || record.IsDateTo || record.IsTimeFrom || record.IsTimeTo || record.IsNotOlderThan) &&
        !CheckFileDateTime(checks, file.GetModificationTime()))
        return false;
    if (!file.IsDirectory() && !file.IsLinkToDirectory() && file.GetSizeProperty() != nullptr &&
        (record.IsFileSizeFrom || record.IsFileSizeTo) && !CheckFileSize(checks, file.GetSize()))
        return false;
    if (const filesources::TFileAttributesProperty* attributes = file.GetAttributesProperty())
    {
        // Attributes of another kind cannot be compared with the conditions, so such a file passes
        // only when no attribute condition is set.
        if (filesources::TFileAttributesProperty::IsOSAttributes(attributes))
        {
            if (!CheckFileAttributes(checks, attributes->GetAttributes()))
                return false;
        }
        else if (!checks.Attributes.empty())
            return false;
    }
    // Plugins come last, so a file already rejected never costs a call into a module.
    return !record.ContentPlugin || CheckContentPlugins(record, file);
}

bool CheckContentPlugins(const TSearchTemplateRec& record, const filesources::TFile& file,
                         const TWDXModuleList* modules)
{
    const bool all = record.ContentPluginCombine;
    const filesources::TContentModulesUse use;
    // The first result that differs from all settles the answer: one false ends an "and", one true
    // ends an "or". With no conditions the loop is skipped, giving true for "and" and false for
    // "or".
    for (const TPluginSearchRec& condition : record.ContentPlugins)
        if (ConditionHolds(modules, condition, file) != all)
            return !all;
    return all;
}

bool CheckContentPlugins(const TSearchTemplateRec& record, const filesources::TFile& file)
{
    return CheckContentPlugins(record, file, ContentModules());
}

bool SearchFullTextField(TWDXModule& module, const TPluginSearchRec& condition, const std::string& fileName,
                         const std::atomic<bool>* stop)
{
    const bool ignoreCase = condition.Compare == poContains || condition.Compare == poNotContains;
    const bool wantHit = condition.Compare == poContains || condition.Compare == poContainsCase;
    std::string needle = filesources::VariantToText(condition.Value);
    if (ignoreCase)
        needle = rtl::Utf8LowerCase(needle);
    bool found = false;
    std::string window;
    // Keeping the last needle.size() bytes catches a match across pieces. For "report" in "annual
    // rep" and "ort", the window shrinks to "al rep" and then grows to "al report", which matches.
    // The return value tells the reader whether more text is wanted.
    const auto onPiece = [&](const std::string& piece)
    {
        window += piece;
        foundation::MarkInvalidUtf8Bytes(window);
        found = (ignoreCase ? rtl::Utf8LowerCase(window) : window).find(needle) != std::string::npos;
        // What a needle split between two pieces needs of the earlier one.
        if (!found && window.size() > needle.size())
            window.erase(0, window.size() - needle.size());
        return !found;
    };
    filesources::ReadFullText(module, fileName, module.GetFieldIndex(condition.Field), onPiece, stop);
    // For the negative operators wantHit is false, so they hold when reading ended without a
    // match.
    return found == wantHit;
}

} // namespace search
