// The criteria of one search as a plain record, and their prepared form: the name, folder, date,
// size and attribute tests that the find thread, templates used as masks and the copy filter apply to
// many files, and the content-plug-in conditions evaluated on one file.
#pragma once

#include "filesources/AttributeChecks.h"
#include "filesources/FileProperty.h"
#include "foundation/Masks.h"
#include "platform/rtl/DateTime.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{
class TFile;
class TWDXModule;
class TWDXModuleList;
} // namespace filesources

namespace search
{

using filesources::TWDXModule;
using filesources::TWDXModuleList;

// The open ends of a date-time range: year 1 and 31 December 9999, 23:59:59.999.
constexpr rtl::TDateTime kMinDateTime = -693593.99999999;
constexpr rtl::TDateTime kMaxDateTime = 2958465.99999999;
constexpr int64_t kMaxFileSize = INT64_MAX;

// Operator codes of a content-plug-in condition.
enum TPluginOperator : int32_t
{
    poEqualCase = 0,
    poNotEqualCase = 1,
    poMore = 2,
    poLess = 3,
    poMoreEqual = 4,
    poLessEqual = 5,
    poEqual = 6,
    poNotEqual = 7,
    poContainsCase = 8,
    poNotContainsCase = 9,
    poContains = 10,
    poNotContains = 11,
    poRegExpr = 12,
    poNotRegExpr = 13,
};

struct TPluginSearchRec
{
    std::string Plugin;
    std::string Field;
    std::string UnitName;
    int32_t FieldType = 0;
    int32_t Compare = 0;
    filesources::TVariant Value;
    friend bool operator==(const TPluginSearchRec&, const TPluginSearchRec&) = default;
};

// All criteria of one search; a value (copied whole). Never filled, every member is zero or empty.
struct TSearchTemplateRec
{
    std::string StartPath;
    std::string ExcludeDirectories;
    std::string FilesMasks;
    std::string ExcludeFiles;
    int32_t SearchDepth = 0;
    bool RegExp = false;
    bool IsPartialNameSearch = false;
    bool FollowSymLinks = false;
    std::string AttributesPattern;
    bool FindInArchives = false;
    bool IsDateFrom = false;
    bool IsDateTo = false;
    bool IsTimeFrom = false;
    bool IsTimeTo = false;
    rtl::TDateTime DateTimeFrom = 0;
    rtl::TDateTime DateTimeTo = 0;
    bool IsNotOlderThan = false;
    int32_t NotOlderThan = 0;
    int32_t NotOlderThanUnit = 0;
    bool IsFileSizeFrom = false;
    bool IsFileSizeTo = false;
    int64_t FileSizeFrom = 0;
    int64_t FileSizeTo = 0;
    int32_t FileSizeUnit = 0;
    bool IsFindText = false;
    std::string FindText;
    bool IsReplaceText = false;
    std::string ReplaceText;
    bool HexValue = false;
    bool CaseSensitive = false;
    bool NotContainingText = false;
    bool TextRegExp = false;
    std::string TextEncoding;
    bool OfficeXML = false;
    bool Duplicates = false;
    bool DuplicateName = false;
    bool DuplicateSize = false;
    bool DuplicateHash = false;
    bool DuplicateContent = false;
    std::string SearchPlugin;
    bool ContentPlugin = false;
    bool ContentPluginCombine = false;
    std::vector<TPluginSearchRec> ContentPlugins;
    friend bool operator==(const TSearchTemplateRec&, const TSearchTemplateRec&) = default;
};

// The prepared tests. The mask lists are compiled once here and only read afterwards, so one set of
// checks serves several threads.
struct TFindFileChecks
{
    std::string FilesMasks;
    std::string ExcludeFiles;
    std::string ExcludeDirectories;
    bool RegExp = false;
    rtl::TDateTime DateTimeFrom = 0;
    rtl::TDateTime DateTimeTo = 0;
    int64_t FileSizeFrom = 0;
    int64_t FileSizeTo = 0;
    filesources::TFindFileAttrsChecks Attributes;
    // A bound given as a time of day alone holds against the file's time of day, not its whole date.
    bool TimeOfDayFrom = false;
    bool TimeOfDayTo = false;

    // Compiled from the three mask texts by the conversions below; null until then.
    std::shared_ptr<const foundation::TMaskList> filesMaskList;
    std::shared_ptr<const foundation::TMaskList> excludeFileMaskList;
    std::shared_ptr<const foundation::TMaskList> excludeDirectoryMaskList;
};

// Record to checks: every conversion below in order, the date range as of `now`.
void SearchTemplateToChecks(const TSearchTemplateRec& record, TFindFileChecks& checks, rtl::TDateTime now);
void SearchTemplateToChecks(const TSearchTemplateRec& record, TFindFileChecks& checks);
void FileMasksToChecks(const TSearchTemplateRec& record, TFindFileChecks& checks);
void DateTimeRangeToChecks(const TSearchTemplateRec& record, TFindFileChecks& checks, rtl::TDateTime now);
void FileSizeRangeToChecks(const TSearchTemplateRec& record, TFindFileChecks& checks);
void AttributesPatternToChecks(const TSearchTemplateRec& record, TFindFileChecks& checks);
// Bytes for a size in a unit: 0 bytes, 1 KiB, 2 MiB, 3 GiB, 4 TiB; another unit counts as bytes. A
// product beyond the 64-bit range is held at its end.
int64_t ScaleFileSize(int64_t size, int32_t unit) noexcept;
// `now` moved back by `count` units (0 seconds to 6 years); before year 1 it is kMinDateTime.
rtl::TDateTime NotOlderThanStart(rtl::TDateTime now, int32_t count, int32_t unit) noexcept;

bool CheckFileName(const TFindFileChecks& checks, std::string_view name);
bool CheckDirectoryName(const TFindFileChecks& checks, std::string_view name);
bool CheckDirectoryNameEx(const TFindFileChecks& checks, std::string_view fullPath, std::string_view startPath);
bool CheckFileTime(const TFindFileChecks& checks, uint64_t fileTime);
bool CheckFileDateTime(const TFindFileChecks& checks, rtl::TDateTime dateTime) noexcept;
bool CheckFileSize(const TFindFileChecks& checks, int64_t size) noexcept;
bool CheckFileAttributes(const TFindFileChecks& checks, uint32_t attributes) noexcept;

// Every test of the record that a file object can answer; text criteria are not among them. Content
// conditions ask the program's content modules.
bool CheckFile(const TSearchTemplateRec& record, const TFindFileChecks& checks, const filesources::TFile& file);

// True when the conditions hold for the file: all of them or any one, as the record combines them. A
// module that is missing or not loaded, a file its detect string refuses or an empty value makes a
// condition false; no module is ever loaded here.
bool CheckContentPlugins(const TSearchTemplateRec& record, const filesources::TFile& file,
                         const TWDXModuleList* modules);
bool CheckContentPlugins(const TSearchTemplateRec& record, const filesources::TFile& file);
// A condition on a full-text field: the text read piece by piece, stopping at the first hit, at the
// host's caps, or when `stop` is set.
bool SearchFullTextField(TWDXModule& module, const TPluginSearchRec& condition, const std::string& fileName,
                         const std::atomic<bool>* stop = nullptr);

} // namespace search
