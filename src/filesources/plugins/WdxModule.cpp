/*
 * Turns what content plug-ins put in raw buffers into typed values or display text, and keeps the
 * list of modules that supply them. A module gets its field list through AddField, may then have
 * it translated, and answers a request by name by resolving field and unit to indexes under its
 * lock and passing those on. Stored condition texts go the other way, from text to typed value,
 * and raise an error when they do not convert. Modules come from a path, whose extension picks the
 * script factory or the library loader. Three kinds of lock share the work: one pair per module,
 * one for a list's entries, and one for the modules that a Replace took out while workers were
 * still counted as busy.
 */
#include "filesources/plugins/WdxModule.h"

#include "config/ConfigPaths.h"
#include "config/Crc32.h"
#include "config/GlobalSettings.h"
#include "filesources/plugins/PluginListUtil.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/DebugLog.h"
#include "foundation/EncodingConversion.h"
#include "foundation/PathVariables.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlConfig.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"
#include "platform/xml/XmlDom.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace filesources
{

namespace
{

const foundation::ResourceString rssimplewordtrue{"ulng.rssimplewordtrue", "True"};
const foundation::ResourceString rssimplewordfalse{"ulng.rssimplewordfalse", "False"};

// Holds a plain pointer: nothing here frees the list, so whoever sets it keeps it alive for as
// long as it may be read.
std::atomic<TWDXModuleList*> s_contentModules{nullptr};
// Guards s_luaFactory, which is set and copied but not called under it.
std::mutex s_factoryLock;
TWdxModuleFactory s_luaFactory;

// Cuts at each '|' and keeps empty parts, so that a part's position stays the unit index the
// plug-in knows: "a||b" gives "a", "" and "b", with "b" at 2. An empty text gives no units at all
// rather than one empty unit.
std::vector<std::string> SplitUnits(std::string_view units)
{
    std::vector<std::string> names;
    if (units.empty())
        return names;
    size_t start = 0;
    for (size_t bar = units.find('|'); bar != std::string_view::npos; bar = units.find('|', start))
    {
        names.emplace_back(units.substr(start, bar - start));
        start = bar + 1;
    }
    names.emplace_back(units.substr(start));
    return names;
}

std::u16string BoundedWideText(const void* buffer, size_t size)
{
    // Works on bytes because the plug-in's buffer need not be aligned for 16-bit reads. Each unit
    // is built low byte first: 0x41 0x04 becomes U+0441.
    const unsigned char* bytes = static_cast<const unsigned char*>(buffer);
    std::u16string text(WdxBufferWideLength(buffer, size), u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return text;
}

// Every ANSI code page keeps the ASCII range as it is, and plug-in texts mostly stay inside it.
std::string AnsiTextToUtf8(std::string_view text)
{
    // One byte from 0x80 up sends the whole text through the code page conversion; otherwise the
    // bytes already are UTF-8 and are copied as they stand.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return foundation::AnsiToUtf8(text);
    return std::string(text);
}

// Copies instead of casting the pointer, since the buffer may be unaligned for T. A buffer shorter
// than T fills only the first bytes and leaves the others zero, so nothing is read past `size`. T
// must be trivially copyable.
template <class T> T ReadValue(const void* buffer, size_t size)
{
    T value{};
    std::memcpy(&value, buffer, std::min(sizeof value, size));
    return value;
}

// Pads with zeros up to `width`, which need not be two, and does not cut longer numbers: 7 at
// width 2 gives "07", 987 at width 4 gives "0987", 2024 at width 2 stays "2024".
std::string TwoDigits(int value, int width)
{
    std::string text = std::to_string(value);
    if (text.size() < static_cast<size_t>(width))
        text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    return text;
}

// Being noreturn, it lets the callers go straight on to the use of a converted value without a
// return after the call.
[[noreturn]] void RaiseConvertError(std::string_view text)
{
    throw rtl::EConvertError("\"" + std::string(text) + "\" is not a valid value");
}

// The runs of digits of a text, in order.
std::vector<int> NumberGroups(std::string_view text)
{
    // Everything that is not a digit only separates, signs included: "05.03.2024 14:07" gives 5,
    // 3, 2024, 14, 7, whatever the separators are.
    std::vector<int> groups;
    size_t i = 0;
    while (i < text.size())
    {
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0)
        {
            ++i;
            continue;
        }
        int value = 0;
        size_t digits = 0;
        // Digits past the ninth are consumed but not added, which keeps the value within an int:
        // "12345678901" is one group of 123456789, not two groups.
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i, ++digits)
            if (digits < 9)
                value = value * 10 + (text[i] - '0');
        groups.push_back(value);
    }
    return groups;
}

// The order of day, month and year in the user's short date pattern.
std::string DateOrder(const rtl::TFormatSettings& settings)
{
    // Notes each of the three letters at its first appearance, so "yyyy-MM-dd" gives "ymd". The
    // result has exactly three different letters in any case, which ParseDate relies on when it
    // indexes it.
    std::string order;
    for (const char c : settings.shortDateFormat)
    {
        const char lower = rtl::AsciiLowerCase(c);
        if ((lower == 'd' || lower == 'm' || lower == 'y') && order.find(lower) == std::string::npos)
            order += lower;
    }
    // A pattern that lacks one of the three parts can't give an order, so day, month, year is
    // assumed.
    return order.size() == 3 ? order : "dmy";
}

// Looks for the user's PM mark anywhere in the text without regard to ASCII case. The test for an
// empty mark matters: an empty string is found in every text, and all times before noon would move
// to the afternoon.
bool IsPm(std::string_view text, const rtl::TFormatSettings& settings)
{
    const std::string lower = rtl::AsciiLowerCase(text);
    const std::string pm = rtl::AsciiLowerCase(settings.timePmString);
    return !pm.empty() && lower.find(pm) != std::string::npos;
}

// Reads three groups from `first` on in the user's order and ignores later ones, so a date field
// accepts "05.03.2024 14:07" and keeps the date. `text` serves the error message only. Fewer than
// three numbers, as in a date with the month spelled out, raise the error.
rtl::TDateTime ParseDate(const std::vector<int>& groups, size_t first, const rtl::TFormatSettings& settings,
                         std::string_view text)
{
    if (groups.size() < first + 3)
        RaiseConvertError(text);
    const std::string order = DateOrder(settings);
    int day = 0;
    int month = 0;
    int year = 0;
    // The conditional picks the variable to assign to: with the order "mdy" the groups 3, 5, 2024
    // go to month, day and year in turn.
    for (size_t i = 0; i < 3; ++i)
        (order[i] == 'd' ? day : order[i] == 'm' ? month : year) = groups[first + i];
    // Two-digit years fall between 1950 and 2049: 49 becomes 2049 and 50 becomes 1950.
    if (year < 100)
        year += year < 50 ? 2000 : 1900;
    rtl::TDateTime date = 0;
    if (!rtl::TryEncodeDate(year, month, day, date))
        RaiseConvertError(text);
    return date;
}

// Takes two to four groups from `first` on: hour and minute, then optional second and millisecond,
// which default to zero. More groups than that raise the error instead of being ignored as in
// ParseDate.
rtl::TDateTime ParseTime(const std::vector<int>& groups, size_t first, const rtl::TFormatSettings& settings,
                         std::string_view text)
{
    if (groups.size() < first + 2 || groups.size() > first + 4)
        RaiseConvertError(text);
    int hour = groups[first];
    // "2:07 PM" gives hour 14, while 12 with the PM mark stays 12. An hour already in 24-hour
    // notation is left alone even if the mark is there.
    if (IsPm(text, settings) && hour < 12)
        hour += 12;
    const int second = groups.size() > first + 2 ? groups[first + 2] : 0;
    const int millisecond = groups.size() > first + 3 ? groups[first + 3] : 0;
    rtl::TDateTime time = 0;
    if (!rtl::TryEncodeTime(hour, groups[first + 1], second, millisecond, time))
        RaiseConvertError(text);
    return time;
}

bool ReadWholeTextFile(const std::string& fileName, std::string& text)
{
    // The error_code overload makes an unreachable path count as no file instead of throwing.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::u8path(fileName);
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    // Binary mode keeps the bytes as they are on disk; their encoding is decided later, value by
    // value.
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return false;
    text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return true;
}

// The test is for the text as a whole: if any sequence in it is not valid UTF-8, all of it is
// taken as ANSI.
std::string ToUtf8IfNeeded(const std::string& text)
{
    return rtl::IsValidUtf8(text) ? text : foundation::AnsiToUtf8(text);
}

// Returns the extension with its dot. A dot before the last separator belongs to a directory, so
// "plug.d/info" has no extension.
std::string ExtensionOf(std::string_view fileName)
{
    const size_t slash = fileName.find_last_of("\\/");
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return std::string(fileName.substr(dot));
}

} // namespace

std::string_view WdxBufferText(const void* buffer, size_t size)
{
    const char* text = static_cast<const char*>(buffer);
    // The search stops at `size`, so a plug-in that filled the buffer to the brim without a NUL
    // gives a text of the full size. The view points into the buffer and must not outlive it.
    const void* nul = std::memchr(text, 0, size);
    return {text, nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - text) : size};
}

size_t WdxBufferWideLength(const void* buffer, size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(buffer);
    size_t units = 0;
    // A pair is read only if both its bytes lie inside the buffer, so an odd last byte is left
    // out: 5 bytes without a NUL give 2 units. Both bytes must be zero to end the text, as plain
    // Latin letters have one zero byte each.
    for (; 2 * units + 1 < size; ++units)
        if (bytes[2 * units] == 0 && bytes[2 * units + 1] == 0)
            break;
    return units;
}

int32_t TWdxField::GetUnitIndex(std::string_view unitName) const
{
    for (size_t i = 0; i < UnitNames.size(); ++i)
        if (rtl::EqualsIgnoringAsciiCase(UnitNames[i], unitName))
            return static_cast<int32_t>(i);
    // For an ordinary field an unknown or empty unit name falls back to the first unit, index 0.
    // For a multiple-choice field that would silently mean the first choice, hence -1.
    return FieldType == ft_multiplechoice ? -1 : 0;
}

const TWdxField* TWdxFieldList::Get(int32_t index) const noexcept
{
    return index >= 0 && index < Count() ? m_fields[static_cast<size_t>(index)].get() : nullptr;
}

int32_t TWdxFieldList::IndexOf(std::string_view name) const
{
    // Columns ask by name for every file: the plain comparison first, which finds the usual names.
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (rtl::EqualsIgnoringAsciiCase(m_fields[i]->FieldName, name))
            return static_cast<int32_t>(i);
    // The second pass catches names that differ in case outside ASCII. It runs in full for each
    // name the module does not have, so misses cost more than hits.
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (rtl::CompareText(m_fields[i]->FieldName, name) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

// Chooses the conversion by the type code the plug-in returned, which may be a status rather than
// a type: codes without a case give an empty variant. Integers of both widths come out as int64_t,
// so readers of the variant meet one integer type.
TVariant WdxValueToVariant(int32_t fieldType, const void* buffer, size_t size)
{
    switch (fieldType)
    {
    case ft_numeric_32:
        return int64_t{ReadValue<int32_t>(buffer, size)};
    case ft_numeric_64:
        return ReadValue<int64_t>(buffer, size);
    case ft_numeric_floating:
        return ReadValue<double>(buffer, size);
    case ft_date:
    {
        const TWdxDate date = ReadValue<TWdxDate>(buffer, size);
        rtl::TDateTime value = 0;
        // A plug-in can hand over a date the calendar does not have, such as 31 February; it
        // becomes an empty value, not an error.
        if (!rtl::TryEncodeDate(date.year, date.month, date.day, value))
            return {};
        return TVariantDate{value, TVariantDate::Kind::Date};
    }
    case ft_time:
    {
        const TWdxTime time = ReadValue<TWdxTime>(buffer, size);
        rtl::TDateTime value = 0;
        if (!rtl::TryEncodeTime(time.hour, time.minute, time.second, 0, value))
            return {};
        return TVariantDate{value, TVariantDate::Kind::Time};
    }
    case ft_boolean:
        return ReadValue<uint8_t>(buffer, size) != 0;
    case ft_multiplechoice:
    case ft_string:
    case ft_fulltext:
        return AnsiTextToUtf8(WdxBufferText(buffer, size));
    case ft_datetime:
        return TVariantDate{foundation::FileTimeToLocalDateTime(ReadValue<uint64_t>(buffer, size)),
                            TVariantDate::Kind::DateTime};
    case ft_stringw:
    case ft_fulltextw:
        return rtl::Utf16ToUtf8(BoundedWideText(buffer, size));
    default:
        return {};
    }
}

// The display form of the same buffers. Dates and times are put together digit by digit in a fixed
// form, independent of the user's settings and without a check against the calendar: day 5, month
// 3, year 2024 gives "05.03.2024". Date-times and floating numbers do follow the user's format
// settings.
std::string WdxValueToText(int32_t fieldType, const void* buffer, size_t size)
{
    switch (fieldType)
    {
    case ft_numeric_32:
        return std::to_string(ReadValue<int32_t>(buffer, size));
    case ft_numeric_64:
        return std::to_string(ReadValue<int64_t>(buffer, size));
    case ft_numeric_floating:
        return rtl::FloatToStr(ReadValue<double>(buffer, size), rtl::DefaultFormatSettings());
    case ft_date:
    {
        const TWdxDate date = ReadValue<TWdxDate>(buffer, size);
        return TwoDigits(date.day, 2) + "." + TwoDigits(date.month, 2) + "." + TwoDigits(date.year, 4);
    }
    case ft_time:
    {
        const TWdxTime time = ReadValue<TWdxTime>(buffer, size);
        return TwoDigits(time.hour, 2) + ":" + TwoDigits(time.minute, 2) + ":" + TwoDigits(time.second, 2);
    }
    case ft_boolean:
        return std::string(ReadValue<uint32_t>(buffer, size) != 0 ? rssimplewordtrue.Text() : rssimplewordfalse.Text());
    case ft_multiplechoice:
    case ft_string:
    case ft_fulltext:
    case ft_stringw:
    case ft_fulltextw:
        // The get can't throw here: for these five codes WdxValueToVariant returns a string on
        // every path.
        return std::get<std::string>(WdxValueToVariant(fieldType, buffer, size));
    case ft_datetime:
        return rtl::FormatDateTime("c", foundation::FileTimeToLocalDateTime(ReadValue<uint64_t>(buffer, size)));
    default:
        return {};
    }
}

// The inverse direction, for texts kept in a configuration or typed by the user, in which dates
// follow the user's order rather than the fixed form of WdxValueToText.
TVariant StrToVariantByFieldType(std::string_view text, int32_t fieldType)
{
    const rtl::TFormatSettings& settings = rtl::DefaultFormatSettings();
    switch (fieldType)
    {
    case ft_numeric_32:
    {
        int32_t value = 0;
        if (!rtl::TryStrToInt(text, value))
            RaiseConvertError(text);
        return int64_t{value};
    }
    case ft_numeric_64:
    {
        int64_t value = 0;
        if (!rtl::TryStrToInt64(text, value))
            RaiseConvertError(text);
        return value;
    }
    case ft_numeric_floating:
    {
        double value = 0;
        if (!rtl::TryStrToFloat(text, value, settings))
            RaiseConvertError(text);
        return value;
    }
    case ft_date:
        return ParseDate(NumberGroups(text), 0, settings, text);
    case ft_time:
        return ParseTime(NumberGroups(text), 0, settings, text);
    case ft_datetime:
    {
        // Date and time are split by count alone: three groups are a date, five to seven a date
        // and a time. Four groups, as in "05.03.2024 14", raise the error because a time needs at
        // least an hour and a minute. The sum works because the day number is the whole part and
        // the time its fraction.
        const std::vector<int> groups = NumberGroups(text);
        const rtl::TDateTime date = ParseDate(groups, 0, settings, text);
        return groups.size() == 3 ? date : date + ParseTime(groups, 3, settings, text);
    }
    case ft_boolean:
        // Any other text is false, so unlike the numbers and dates this case raises no error.
        return rtl::EqualsIgnoringAsciiCase(text, "true") || text == rssimplewordtrue.Text();
    case ft_multiplechoice:
    case ft_string:
    case ft_fulltext:
    case ft_stringw:
    case ft_fulltextw:
        return std::string(text);
    default:
        return {};
    }
}

// Codes are compared exactly, case included. An empty code matches no row and comes back empty,
// which TranslateFieldNames takes as a sign to leave the names alone.
std::string LanguageCodeToLngSection(std::string_view languageCode)
{
    static constexpr std::pair<std::string_view, std::string_view> kSections[] = {
        {"be", "BEL"}, {"bg", "BUL"},       {"ca", "CAT"}, {"zh_CN", "CHN"}, {"cs", "CZ"},  {"da", "DAN"},
        {"de", "DEU"}, {"nl", "DUT"},       {"el", "ELL"}, {"es", "ESP"},    {"hr", "HR"},  {"hu", "HUN"},
        {"it", "ITA"}, {"ja", "JPN"},       {"ko", "KOR"}, {"nb", "NOR"},    {"nn", "NOR"}, {"pl", "POL"},
        {"pt", "POR"}, {"pt_BR", "PTG"},    {"fr", "FRA"}, {"ro", "ROM"},    {"ru", "RUS"}, {"sk", "SK"},
        {"sr", "SRB"}, {"sr@latin", "SRL"}, {"sl", "SVN"}, {"sv", "SWE"},    {"tr", "TUR"}, {"zh_TW", "TW"},
        {"uk", "UKR"},
    };
    for (const auto& [code, section] : kSections)
        if (code == languageCode)
            return std::string(section);
    return std::string(languageCode);
}

std::string LanguageCodeOfPoFile(std::string_view poFileName)
{
    const size_t slash = poFileName.find_last_of("\\/");
    if (slash != std::string_view::npos)
        poFileName.remove_prefix(slash + 1);
    // The code is what stands between the first two dots after the directory: in "ravlen.de.po"
    // the dots are at 6 and 9, so two characters are taken from 7. "ravlen.po" has one dot and
    // gives no code.
    const size_t first = poFileName.find('.');
    if (first == std::string_view::npos)
        return {};
    const size_t second = poFileName.find('.', first + 1);
    if (second == std::string_view::npos)
        return {};
    return std::string(poFileName.substr(first + 1, second - first - 1));
}

TWDXModule::TWDXModule() = default;

TWDXModule::~TWDXModule() = default;

std::string TWDXModule::GetDetectStr() const
{
    // Not the module's lock: saving the configuration must not wait for a value being fetched.
    std::lock_guard guard(m_detectLock);
    return m_parser.DetectStr();
}

void TWDXModule::SetDetectStr(std::string_view detectString)
{
    std::lock_guard guard(m_detectLock);
    m_parser.SetDetectStr(detectString);
}

int32_t TWDXModule::GetFieldIndex(std::string_view fieldName) const
{
    return m_fieldList.IndexOf(fieldName);
}

bool TWDXModule::FileMatchesDetectString(const TFile& file)
{
    // The module's lock comes first so that a wait for a running value request is spent without
    // m_detectLock. In the opposite order GetDetectStr would have to wait for the plug-in too.
    std::lock_guard guard(m_lock);
    std::lock_guard detect(m_detectLock);
    return m_parser.TestFile(file);
}

bool TWDXModule::FindFieldAndUnit(std::string_view fieldName, std::string_view unitName, int32_t& fieldIndex,
                                  int32_t& unitIndex) const
{
    // The look-up is virtual, so a built-in module also finds its fields by localized name here.
    // When it fails, fieldIndex is -1 and unitIndex keeps its old value.
    fieldIndex = GetFieldIndex(fieldName);
    const TWdxField* field = m_fieldList.Get(fieldIndex);
    if (field == nullptr)
        return false;
    unitIndex = field->GetUnitIndex(unitName);
    return true;
}

TVariant TWDXModule::CallContentGetValueV(const std::string& fileName, const std::string& fieldName,
                                          const std::string& unitName, int32_t flags)
{
    // Another thread may be loading the module, and with it the field list, right now.
    std::lock_guard guard(m_lock);
    int32_t fieldIndex = 0;
    int32_t unitIndex = 0;
    if (!FindFieldAndUnit(fieldName, unitName, fieldIndex, unitIndex))
        return {};
    return CallContentGetValueVByIndex(fileName, fieldIndex, unitIndex, flags);
}

std::string TWDXModule::CallContentGetValue(const std::string& fileName, const std::string& fieldName,
                                            const std::string& unitName, int32_t flags)
{
    std::lock_guard guard(m_lock);
    int32_t fieldIndex = 0;
    int32_t unitIndex = 0;
    if (!FindFieldAndUnit(fieldName, unitName, fieldIndex, unitIndex))
        return {};
    return CallContentGetValueByIndex(fileName, fieldIndex, unitIndex, flags);
}

void TWDXModule::AddField(std::string name, std::string units, int32_t fieldType)
{
    auto field = std::make_unique<TWdxField>();
    // The name is copied here and moved on the next line, and the units are split before their
    // text is moved; swapping either order would read a moved-from string. Until a translation is
    // applied, localized names equal the plug-in's own.
    field->FieldName = name;
    field->LocalizedName = std::move(name);
    field->UnitNames = SplitUnits(units);
    field->LocalizedUnitNames = field->UnitNames;
    // Kept unsplit because the whole text is the key under which the ".lng" file lists the
    // translated units.
    field->UnitsText = std::move(units);
    field->FieldType = fieldType;
    m_fieldList.Add(std::move(field));
}

// Works on the fields already added, so it has to run after the field list is built. A missing
// ".lng" file or an unknown language leaves the original names in place without an error.
void TWDXModule::TranslateFieldNames()
{
    // The library was loaded from its expanded path; a module without a library expands its own.
    std::string fileName = ModuleFileName().empty() ? foundation::ExpandVariables(GetFileName()) : ModuleFileName();
    const std::string extension = ExtensionOf(fileName);
    // Cuts the extension by length and puts the new one there: "plugins/info.wdx" becomes
    // "plugins/info.lng", and a name without extension simply gains one.
    fileName.resize(fileName.size() - extension.size());
    fileName += ".lng";
    std::string content;
    if (!ReadWholeTextFile(fileName, content))
        return;
    const std::string section = LanguageCodeToLngSection(LanguageCodeOfPoFile(config::gPOFileName));
    if (section.empty())
        return;
    rtl::TStringStream stream(content);
    rtl::TMemIniFile ini;
    ini.LoadFromStream(stream);
    for (int32_t i = 0; i < m_fieldList.Count(); ++i)
    {
        // The list hands out const fields, though the objects it owns are not const themselves, so
        // writing through the cast is allowed.
        TWdxField& field = const_cast<TWdxField&>(*m_fieldList.Get(i));
        // The original name is both the key and the default, so an entry the file lacks leaves the
        // field readable.
        field.LocalizedName = ToUtf8IfNeeded(ini.ReadString(section, field.FieldName, field.FieldName));
        if (field.UnitsText.empty())
            continue;
        std::vector<std::string> units =
            SplitUnits(ToUtf8IfNeeded(ini.ReadString(section, field.UnitsText, field.UnitsText)));
        // Localized units are matched to the plug-in's by position. A translation with another
        // number of parts, say "bytes|KB" for "bytes|KB|MB", would shift or lose indexes and is
        // dropped whole.
        if (units.size() == field.UnitNames.size())
            field.LocalizedUnitNames = std::move(units);
    }
}

bool ReadFullText(TWDXModule& module, const std::string& fileName, int32_t fieldIndex,
                  const std::function<bool(const std::string& piece)>& onPiece, const std::atomic<bool>* stop)
{
    // The plug-in's module moves this offset on with each piece, and the loop only watches it. The
    // cap of 64 MiB is 67108864, which fits an int32_t.
    int32_t offset = 0;
    for (;;)
    {
        const int32_t before = offset;
        const std::string piece = module.CallContentGetText(fileName, fieldIndex, offset);
        // An empty piece is the one way to a true result. A file whose first piece is empty
        // therefore also counts as read to its end, without a call to `onPiece`.
        if (piece.empty())
            return true;
        // The piece is handed over before the checks, so the last one before a cut still reaches
        // the caller, and `stop` takes effect only between pieces.
        const bool goOn = onPiece(piece);
        // A plug-in that answers without moving on, or that never ends, would be read for ever.
        const bool stuck = offset <= before || offset >= kWdxMaxFullTextOffset;
        if (stuck)
            foundation::LogDebug("WDX: full text of \"", fileName, "\" cut at offset ", std::to_string(offset));
        if (!goOn || stuck || (stop != nullptr && stop->load(std::memory_order_relaxed)))
        {
            // Unit index -1 asks for release of the text begun, so this must happen on each early
            // exit; the returned value means nothing and is dropped.
            module.CallContentGetValueByIndex(fileName, fieldIndex, -1, 0);
            return false;
        }
    }
}

std::string TEmbeddedWDX::GetFileName() const
{
    return config::ExeFileName;
}

// Field names take precedence: a text that is one field's name and another's localized name finds
// the former. The localized comparison is exact, case included.
int32_t TEmbeddedWDX::GetFieldIndex(std::string_view fieldName) const
{
    const int32_t index = m_fieldList.IndexOf(fieldName);
    if (index >= 0)
        return index;
    for (int32_t i = 0; i < m_fieldList.Count(); ++i)
        if (m_fieldList.Get(i)->LocalizedName == fieldName)
            return i;
    return -1;
}

// Hides the base's AddField, whose second argument is the units. Both take the same parameter
// types, so a call on the wrong class compiles and mistakes a caption for units.
void TEmbeddedWDX::AddField(std::string name, std::string localizedName, int32_t fieldType)
{
    auto field = std::make_unique<TWdxField>();
    field->FieldName = std::move(name);
    field->LocalizedName = std::move(localizedName);
    field->FieldType = fieldType;
    m_fieldList.Add(std::move(field));
}

std::unique_ptr<TWDXModule> CreateWdxModule(const std::string& fileName)
{
    if (rtl::EqualsIgnoringAsciiCase(ExtensionOf(fileName), ".lua"))
    {
        TWdxModuleFactory factory;
        {
            std::lock_guard guard(s_factoryLock);
            // The factory is copied and then called without the lock, so a slow script host holds
            // nobody up, and one that calls SetLuaWdxFactory itself does not deadlock.
            factory = s_luaFactory;
        }
        if (factory)
            if (std::unique_ptr<TWDXModule> module = factory(fileName))
                return module;
        // Reached both with no factory set and with one that returned null, so a script path gives
        // a module object in either case and its entry survives a save.
        return std::make_unique<TUnavailableWdx>();
    }
    return CreateLibraryWdxModule(fileName);
}

void SetLuaWdxFactory(TWdxModuleFactory factory)
{
    std::lock_guard guard(s_factoryLock);
    s_luaFactory = std::move(factory);
}

TWDXModuleList::~TWDXModuleList() = default;

// Clear frees the old modules at once, without the waiting that Replace does, so this is for a
// list no worker is calling into.
void TWDXModuleList::Load(const foundation::TXmlConfig& config, const xml::Element* node)
{
    Clear();
    ForEachPluginEntry(config, node, "WdxPlugins", "WdxPlugin",
                       [&](const std::string& name, const std::string& path, const xml::Element* plugin)
                       { Add(name, path, config.ReadString(plugin, "DetectString", "")); });
}

void TWDXModuleList::Save(foundation::TXmlConfig& config, xml::Element* node) const
{
    xml::Element* plugins = config.LocateNode(node, "WdxPlugins", true);
    // Entries are written anew each time; without emptying the node, deleted modules would remain
    // and the others would double.
    config.EmptyNode(plugins);
    for (const Entry& entry : m_modules)
    {
        if (entry.module->IsBuiltIn())
            continue;
        xml::Element* plugin = config.AppendNode(plugins, "WdxPlugin");
        config.AppendValue(plugin, "Name", entry.module->GetName());
        config.AppendValue(plugin, "Path", entry.module->GetFileName());
        config.AppendValue(plugin, "DetectString", entry.module->GetDetectStr());
    }
}

// Creates the entry without loading the module, and does not look for a name already present: of
// two equal names, look-ups return the first.
int32_t TWDXModuleList::Add(const std::string& name, const std::string& fileName, const std::string& detectString)
{
    std::unique_ptr<TWDXModule> module = CreateWdxModule(fileName);
    module->SetName(name);
    module->SetDetectStr(detectString);
    module->SetFileName(fileName);
    return AddModule(std::move(module));
}

int32_t TWDXModuleList::AddFromFile(const std::string& fileName)
{
    std::string_view base = fileName;
    const size_t slash = base.find_last_of("\\/");
    if (slash != std::string_view::npos)
        base.remove_prefix(slash + 1);
    // For "info.x64.wdx" the name is "info"; without a dot, find returns npos and substr takes the
    // whole name.
    const std::string name(base.substr(0, base.find('.')));
    std::unique_ptr<TWDXModule> module = CreateWdxModule(fileName);
    module->SetName(name);
    module->SetFileName(fileName);
    // The raw pointer stays valid after the move, as only the ownership goes to the list and the
    // object stays where it is. It also holds if the vector grows.
    TWDXModule* added = module.get();
    const int32_t index = AddModule(std::move(module));
    // Only a loaded plug-in can be asked for its detect string, and it is unloaded again right
    // after. If loading fails, the entry stays in the list and its index is returned all the same.
    if (added->LoadModule())
    {
        added->SetDetectStr(added->CallContentGetDetectString());
        added->UnloadModule();
    }
    return index;
}

int32_t TWDXModuleList::AddModule(std::unique_ptr<TWDXModule> module)
{
    // The look-up name is taken once, here, so the module must have its name before it is added; a
    // later SetName on the module does not change it. It must also be read before the module is
    // moved on the next line.
    std::string name = rtl::Utf8UpperCase(module->GetName());
    m_modules.push_back({std::move(name), std::move(module)});
    return Count() - 1;
}

// Makes fresh, unloaded modules instead of sharing the others, so the two lists can be edited,
// loaded and freed apart. Entries are pushed directly to keep the look-up name as it is in the
// source, built-in modules included.
void TWDXModuleList::Assign(const TWDXModuleList& other)
{
    Clear();
    for (const Entry& entry : other.m_modules)
    {
        std::unique_ptr<TWDXModule> module = entry.module->NewOfSameKind();
        module->SetName(entry.module->GetName());
        module->SetFileName(entry.module->GetFileName());
        module->SetDetectStr(entry.module->GetDetectStr());
        m_modules.push_back({entry.name, std::move(module)});
    }
}

namespace
{

// Whole lists of modules that a Replace took out, freed when the last use ends.
struct TRetiredModules
{
    // Guards both members below.
    std::mutex lock;
    // Counts all living TContentModulesUse objects, including those begun after a Replace. Retired
    // modules thus wait for a moment with none: if A runs, a Replace happens, B begins and A ends,
    // the count is 1 and they are freed only when B ends.
    int uses = 0;
    std::vector<std::unique_ptr<TWDXModule>> modules;
};

TRetiredModules& RetiredModules()
{
    static TRetiredModules s_retired;
    return s_retired;
}

} // namespace

TContentModulesUse::TContentModulesUse()
{
    TRetiredModules& retired = RetiredModules();
    std::lock_guard guard(retired.lock);
    ++retired.uses;
}

TContentModulesUse::~TContentModulesUse()
{
    TRetiredModules& retired = RetiredModules();
    // Declared outside the inner block so that the modules swapped into it are destroyed after the
    // lock is released, on the thread of whichever worker ended last.
    std::vector<std::unique_ptr<TWDXModule>> free;
    {
        std::lock_guard guard(retired.lock);
        if (--retired.uses == 0)
            free.swap(retired.modules);
    }
    // Unloading runs the plug-ins' own code: never under the lock.
}

size_t RetiredContentModuleCount()
{
    TRetiredModules& retired = RetiredModules();
    std::lock_guard guard(retired.lock);
    return retired.modules.size();
}

void TWDXModuleList::Replace(const TWDXModuleList& other)
{
    // The copies are made before any lock is taken, so look-ups go on in the old entries meanwhile
    // and wait only for two swaps.
    TWDXModuleList fresh;
    fresh.Assign(other);
    std::vector<Entry> old;
    {
        std::unique_lock guard(m_entriesLock);
        old.swap(m_modules);
        m_modules.swap(fresh.m_modules);
    }
    TRetiredModules& retired = RetiredModules();
    // The count is checked after the swap, and this order matters: a use begun before the check is
    // counted, and one begun after it can find only the new entries. Checked first, a worker could
    // start in between and be left with a pointer into freed modules.
    std::unique_lock guard(retired.lock);
    if (retired.uses == 0)
    {
        guard.unlock();
        return; // `old` goes here, with nobody inside its modules
    }
    for (Entry& entry : old)
        retired.modules.push_back(std::move(entry.module));
}

// Frees the module at once; an index out of range is ignored.
void TWDXModuleList::DeleteItem(int32_t index)
{
    if (index >= 0 && index < Count())
        m_modules.erase(m_modules.begin() + index);
}

void TWDXModuleList::Move(int32_t from, int32_t to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    Entry entry = std::move(m_modules[static_cast<size_t>(from)]);
    m_modules.erase(m_modules.begin() + from);
    // `to` is the position in the finished list: Move(0, 2) on A B C D erases A and inserts it at
    // 2 of B C D, giving B C A D. For the last position the insertion point is the end of the
    // shortened vector, which is valid.
    m_modules.insert(m_modules.begin() + to, std::move(entry));
}

void TWDXModuleList::Clear() noexcept
{
    m_modules.clear();
}

int32_t TWDXModuleList::IndexOfName(std::string_view name) const
{
    std::shared_lock guard(m_entriesLock);
    for (size_t i = 0; i < m_modules.size(); ++i)
        if (rtl::CompareText(m_modules[i].name, name) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

TWDXModule* TWDXModuleList::GetWdxModule(int32_t index) const noexcept
{
    return index >= 0 && index < Count() ? m_modules[static_cast<size_t>(index)].module.get() : nullptr;
}

// The lock covers the search only, not the use of the pointer returned. A worker that may run
// alongside a Replace must hold a TContentModulesUse from before this call until it is done with
// the module.
TWDXModule* TWDXModuleList::GetWdxModuleByName(std::string_view name) const
{
    std::shared_lock guard(m_entriesLock);
    for (const Entry& entry : m_modules)
        if (rtl::CompareText(entry.name, name) == 0)
            return entry.module.get();
    return nullptr;
}

bool TWDXModuleList::IsLoaded(std::string_view name) const
{
    const TWDXModule* module = GetWdxModuleByName(name);
    return module != nullptr && module->IsLoaded();
}

bool TWDXModuleList::LoadModule(std::string_view name)
{
    TWDXModule* module = GetWdxModuleByName(name);
    return module != nullptr && module->LoadModule();
}

bool TWDXModuleList::LoadModuleByIndex(int32_t index)
{
    TWDXModule* module = GetWdxModule(index);
    return module != nullptr && module->LoadModule();
}

// Feeds each result in as the next seed, so the order of the modules counts as well as their
// names, paths and detect strings. An empty list returns the seed unchanged.
uint32_t TWDXModuleList::ComputeSignature(uint32_t seed) const
{
    for (const Entry& entry : m_modules)
    {
        seed = config::StringSignature(seed, entry.module->GetName());
        seed = config::StringSignature(seed, entry.module->GetFileName());
        seed = config::StringSignature(seed, entry.module->GetDetectStr());
    }
    return seed;
}

void SetContentModules(TWDXModuleList* modules) noexcept
{
    // Release here pairs with acquire in ContentModules: a thread that sees the pointer also sees
    // the list as it was filled before this call.
    s_contentModules.store(modules, std::memory_order_release);
}

TWDXModuleList* ContentModules() noexcept
{
    return s_contentModules.load(std::memory_order_acquire);
}

} // namespace filesources
