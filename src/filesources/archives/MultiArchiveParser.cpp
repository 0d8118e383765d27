#include "filesources/archives/MultiArchiveParser.h"

#include "filesources/FileProperty.h"
#include "filesources/archives/MultiArc.h"
#include "foundation/DateTimeUtils.h"
#include "platform/rtl/Convert.h"

#include <algorithm>
#include <limits>

namespace filesources
{

namespace
{

constexpr char kFormatLetters[] = "enzpytTdhHmsac";
enum Letter
{
    kExt,
    kName,
    kUnpSize,
    kPackSize,
    kYear,
    kMonth,
    kMonthName,
    kDay,
    kHour,
    kAmPm,
    kMinute,
    kSecond,
    kAttributes,
    kComment
};

std::string_view Trim(std::string_view text) noexcept
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

uint16_t DatePart(std::string_view text) noexcept
{
    int64_t value = 0;
    if (!rtl::TryStrToInt64(Trim(text), value) || value < 0 || value > std::numeric_limits<uint16_t>::max())
        return 0;
    return static_cast<uint16_t>(value);
}

uint16_t Year(std::string_view text) noexcept
{
    return static_cast<uint16_t>(foundation::ExpandTwoDigitYear(DatePart(text)));
}

bool IsDigits(std::string_view text) noexcept
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Absent (empty) fields pass.
bool InRange(std::string_view text, int low, int high) noexcept
{
    text = Trim(text);
    if (text.empty())
        return true;
    int64_t value = 0;
    return rtl::TryStrToInt64(text, value) && value >= low && value <= high;
}

} // namespace

bool IsDynamicFormat(const std::vector<std::string>& format)
{
    for (const std::string& line : format)
    {
        const size_t plus = line.find('+');
        if (plus != std::string::npos && plus + 1 < line.size())
            return true;
        if (line.find_first_of("$x=\\") != std::string::npos)
            return true;
    }
    return false;
}

TMultiArchiveParser::TMultiArchiveParser(const TMultiArcItem& archiver)
    : m_archiver(archiver)
{
}

std::string TMultiArchiveParser::ConvertName(std::string_view text) const
{
    std::string name(text);
    if (m_archiver.FormMode & kFormModeUnixPath)
        std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

uint32_t TMultiArchiveParser::ConvertAttributes(std::string_view text) const
{
    if (m_archiver.FormMode & kFormModeUnixAttributes)
        return UnixModeTextToWord(Trim(text));
    return AttributeLettersToWord(text);
}

int64_t TMultiArchiveParser::ConvertSize(std::string_view text) const
{
    std::string digits(Trim(text));
    for (char strip : m_archiver.SizeStripChars)
        digits.erase(std::remove(digits.begin(), digits.end(), strip), digits.end());
    // A negative size would pass for a real one further on.
    int64_t value = 0;
    return rtl::TryStrToInt64(digits, value) && value >= 0 ? value : -1;
}

void TMultiArchiveParser::FinishItem(std::unique_ptr<TArchiveItem> item)
{
    if ((item->Attributes & 0xA000) != 0 || (item->Attributes & 0x400) != 0)
    {
        const size_t arrow = item->FileName.find(" -> ");
        if (arrow != std::string::npos)
        {
            item->FileLink = item->FileName.substr(arrow + 4);
            item->FileName.resize(arrow);
        }
    }
    if (!item->FileExt.empty())
        item->FileName += "." + item->FileExt;
    if (OnGetArchiveItem)
        OnGetArchiveItem(std::move(item));
}

// -- The static parser ------------------------------------------------------------------------------

void TMultiArchiveStaticParser::Prepare()
{
    m_lineIndex = 0;
    m_item.reset();
    const std::vector<std::string>& format = m_archiver.Format;
    for (size_t letter = 0; letter < 14; ++letter)
    {
        Key& key = m_keys[letter];
        key = Key{};
        for (size_t index = 0; index < format.size(); ++index)
        {
            const std::string& line = format[index];
            const size_t at = line.find(kFormatLetters[letter]);
            if (at == std::string::npos)
                continue;
            size_t end = at;
            while (end < line.size() && line[end] == line[at])
                ++end;
            key.formatLine = static_cast<int>(index);
            key.position = at + 1;
            key.width = end - at;
            if (end + 1 == line.size() && line[end] == '+')
                key.width = std::string::npos;
            break;
        }
    }
}

std::string_view TMultiArchiveStaticParser::Column(const Key& key, std::string_view line) const
{
    // Each "*" before the column stands for one token of the output of any length: the column moves
    // right by that token's length beyond one.
    const std::string& format = m_archiver.Format[static_cast<size_t>(key.formatLine)];
    size_t start = key.position;
    size_t star = 0;
    size_t shift = 0;
    for (;;)
    {
        const size_t found = star < format.size() ? format.find('*', star) : std::string::npos;
        if (found == std::string::npos || found + 1 >= start)
            break;
        const size_t p = found + 1 + shift;
        star = p;
        size_t n = 0;
        while (p - 1 + n < line.size() && line[p - 1 + n] != ' ')
            ++n;
        shift = n > 0 ? n - 1 : 0;
        start += shift;
    }
    if (start - 1 >= line.size())
        return {};
    return line.substr(start - 1, key.width);
}

void TMultiArchiveStaticParser::AddLine(const std::string& line)
{
    if (m_archiver.Format.empty())
        return;
    if (m_lineIndex == 0)
        m_item = std::make_unique<TArchiveItem>();
    TArchiveItem& item = *m_item;
    for (size_t letter = 0; letter < 14; ++letter)
    {
        const Key& key = m_keys[letter];
        if (key.formatLine != static_cast<int>(m_lineIndex))
            continue;
        const std::string_view column = Column(key, line);
        switch (letter)
        {
        case kExt:
            item.FileExt = ConvertName(Trim(column));
            break;
        case kName:
            item.FileName = ConvertName(Trim(column));
            break;
        case kUnpSize:
            item.UnpSize = ConvertSize(column);
            break;
        case kPackSize:
            item.PackSize = ConvertSize(column);
            break;
        case kYear:
            item.Year = Year(column);
            break;
        case kMonth:
            item.Month = DatePart(column);
            break;
        case kMonthName:
            item.Month = static_cast<uint16_t>(foundation::ParseMonthName(column, 0));
            break;
        case kDay:
            item.Day = DatePart(column);
            break;
        case kHour:
            item.Hour = DatePart(column);
            break;
        case kAmPm:
            item.Hour = static_cast<uint16_t>(foundation::AdjustHourByAmPm(item.Hour, column));
            break;
        case kMinute:
            item.Minute = DatePart(column);
            break;
        case kSecond:
            item.Second = DatePart(column);
            break;
        case kAttributes:
            item.Attributes = ConvertAttributes(column);
            break;
        case kComment:
            item.Comment = std::string(Trim(column));
            break;
        }
    }
    if (++m_lineIndex >= m_archiver.Format.size())
    {
        m_lineIndex = 0;
        FinishItem(std::move(m_item));
    }
}

// -- The dynamic parser -----------------------------------------------------------------------------

void TMultiArchiveDynamicParser::Prepare()
{
    m_lines.clear();
    m_unmatched.clear();
}

void TMultiArchiveDynamicParser::AddLine(const std::string& line)
{
    m_lines.push_back(line);
}

void TMultiArchiveDynamicParser::ParseLines()
{
    size_t i = 0;
    while (i < m_lines.size())
    {
        const std::string& next = i + 1 < m_lines.size() ? m_lines[i + 1] : std::string();
        int result = 0;
        bool found = false;
        for (const std::string& format : m_archiver.Format)
        {
            result = Match(m_lines[i], next, format);
            if (result > 0 && FieldsValid())
            {
                FinishItem(FillItem());
                found = true;
                break;
            }
        }
        if (!found)
            m_unmatched.push_back(m_lines[i]);
        i += result >= 2 ? static_cast<size_t>(result) : 1;
    }
}

bool TMultiArchiveDynamicParser::IsSizeChar(char c) const
{
    return (c >= '0' && c <= '9') || m_archiver.SizeStripChars.find(c) != std::string::npos;
}

int TMultiArchiveDynamicParser::Match(const std::string& firstLine, const std::string& next, const std::string& format)
{
    m_fields = Fields{};
    if (firstLine.empty() || format.empty())
        return 0;
    const std::string* line = &firstLine;
    size_t l = 0;
    int result = 1;
    char previous = ' ';
    for (size_t f = 0; f < format.size(); ++f)
    {
        const char c = format[f];
        // A continuation mark may stand past the end of the line it joins.
        if (c != '+' && c != '\\' && l >= line->size())
            return 0;
        if (l >= line->size() && c != '\\')
            return result;
        std::string* field = nullptr;
        switch (c)
        {
        case 'n':
            field = &m_fields.name;
            break;
        case 'e':
            field = &m_fields.ext;
            break;
        case 'z':
            field = &m_fields.unpSize;
            break;
        case 'p':
            field = &m_fields.packSize;
            break;
        case 'y':
            field = &m_fields.year;
            break;
        case 't':
            field = &m_fields.month;
            break;
        case 'T':
            field = &m_fields.monthName;
            break;
        case 'd':
            field = &m_fields.day;
            break;
        case 'h':
            field = &m_fields.hour;
            break;
        case 'H':
            field = &m_fields.amPm;
            break;
        case 'm':
            field = &m_fields.minute;
            break;
        case 's':
            field = &m_fields.second;
            break;
        case 'a':
            field = &m_fields.attributes;
            break;
        case 'c':
            field = &m_fields.comment;
            break;
        default:
            break;
        }
        if (field)
        {
            field->push_back((*line)[l++]);
            previous = c;
            continue;
        }
        switch (c)
        {
        case 'x':
            if ((*line)[l] != ' ')
                return 0;
            ++l;
            break;
        case '$':
            while (l < line->size() && ((*line)[l] == ' ' || (*line)[l] == '\t'))
                ++l;
            break;
        case '*':
            while (l < line->size() && (*line)[l] != ' ')
                ++l;
            while (l < line->size() && (*line)[l] == ' ')
                ++l;
            break;
        case '+':
            if (previous == 'n' || previous == 'e')
            {
                std::string& target = previous == 'n' ? m_fields.name : m_fields.ext;
                size_t end = line->size();
                if (f + 1 < format.size())
                    end = std::min(line->find(' ', l), line->size());
                target.append(*line, l, end - l);
                l = end;
            }
            else if (previous == 'p' || previous == 'z')
            {
                std::string& target = previous == 'p' ? m_fields.packSize : m_fields.unpSize;
                while (l < line->size() && IsSizeChar((*line)[l]))
                    target.push_back((*line)[l++]);
            }
            else
                ++l;
            break;
        case '=':
            if (previous == 'p' || previous == 'z')
            {
                // The multiplier is the format's digits after "="; nothing of the line is consumed, so
                // the next format character meets the line where the size ended.
                std::string& target = previous == 'p' ? m_fields.packMultiplier : m_fields.unpMultiplier;
                while (f + 1 < format.size() && format[f + 1] >= '0' && format[f + 1] <= '9')
                    target.push_back(format[++f]);
            }
            else
                ++l;
            break;
        case '\\':
            line = &next;
            l = 0;
            result = 2;
            break;
        default:
            ++l;
            break;
        }
        if (c != '+')
            previous = c;
    }
    return result;
}

bool TMultiArchiveDynamicParser::FieldsValid() const
{
    const Fields& fields = m_fields;
    if (fields.name.empty())
        return false;
    if (!InRange(fields.day, 1, 31) || !InRange(fields.month, 1, 12) || !InRange(fields.hour, 0, 24) ||
        !InRange(fields.minute, 0, 59) || !InRange(fields.second, 0, 59))
        return false;
    const std::string_view amPm = Trim(fields.amPm);
    if (!amPm.empty() && std::string_view("APap").find(amPm.front()) == std::string_view::npos)
        return false;
    const std::string_view unpSize = Trim(fields.unpSize);
    if (!std::all_of(unpSize.begin(), unpSize.end(), [this](char c) { return IsSizeChar(c); }))
        return false;
    const std::string_view monthName = Trim(fields.monthName);
    if (!monthName.empty() && foundation::ParseMonthName(monthName, 0) == 0)
        return false;
    const std::string_view year = Trim(fields.year);
    if (!year.empty())
    {
        if (!IsDigits(year))
            return false;
        const int value = std::stoi(std::string(year.substr(0, 5)));
        const bool valid = (year.size() == 4 && value >= 1901 && value <= 2099) || year.size() == 2 ||
                           (year.size() == 3 && value >= 100 && value <= 110);
        if (!valid)
            return false;
    }
    return true;
}

std::unique_ptr<TArchiveItem> TMultiArchiveDynamicParser::FillItem() const
{
    const Fields& fields = m_fields;
    auto item = std::make_unique<TArchiveItem>();
    item->FileName = ConvertName(fields.name);
    item->FileExt = ConvertName(fields.ext);
    item->UnpSize = ConvertSize(fields.unpSize);
    item->PackSize = ConvertSize(fields.packSize);
    item->Year = Year(fields.year);
    item->Month = DatePart(fields.month);
    item->Day = DatePart(fields.day);
    item->Hour = DatePart(fields.hour);
    item->Minute = DatePart(fields.minute);
    item->Second = DatePart(fields.second);
    item->Attributes = ConvertAttributes(fields.attributes);
    item->Comment = fields.comment;
    if (!fields.monthName.empty())
        item->Month = static_cast<uint16_t>(foundation::ParseMonthName(fields.monthName, 0));
    if (!fields.amPm.empty())
        item->Hour = static_cast<uint16_t>(foundation::AdjustHourByAmPm(item->Hour, fields.amPm));
    // A product that overflows is no size.
    const auto multiply = [](int64_t& size, const std::string& multiplier)
    {
        int64_t factor = 0;
        if (size < 0 || multiplier.empty() || !rtl::TryStrToInt64(multiplier, factor))
            return;
        if (__builtin_mul_overflow(size, factor, &size))
            size = -1;
    };
    multiply(item->UnpSize, fields.unpMultiplier);
    multiply(item->PackSize, fields.packMultiplier);
    return item;
}

std::unique_ptr<TMultiArchiveParser> CreateArchiveParser(const TMultiArcItem& archiver)
{
    if (IsDynamicFormat(archiver.Format))
        return std::make_unique<TMultiArchiveDynamicParser>(archiver);
    return std::make_unique<TMultiArchiveStaticParser>(archiver);
}

// -- Splitting the output ---------------------------------------------------------------------------

void TOutputLineSplitter::Append(std::string_view bytes)
{
    if (m_skipLineFeed && !bytes.empty())
    {
        m_skipLineFeed = false;
        if (bytes.front() == '\n')
            bytes.remove_prefix(1);
    }
    m_buffer.append(bytes);
}

bool TOutputLineSplitter::NextLine(std::string& line)
{
    // Bytes already searched hold no end mark: a long line is searched once, not at every read.
    const size_t end = m_buffer.find_first_of("\r\n", std::max(m_start, m_searched));
    if (end == std::string::npos || end - m_start > kMaxOutputLine)
    {
        if (m_buffer.size() - m_start < kMaxOutputLine)
        {
            Compact();
            m_searched = m_buffer.size();
            return false;
        }
        line.assign(m_buffer, m_start, kMaxOutputLine);
        m_start += kMaxOutputLine;
        return true;
    }
    line.assign(m_buffer, m_start, end - m_start);
    m_start = end + 1;
    m_searched = m_start;
    if (m_buffer[end] == '\r')
    {
        if (m_start < m_buffer.size())
        {
            if (m_buffer[m_start] == '\n')
                ++m_start;
        }
        else
            m_skipLineFeed = true;
    }
    return true;
}

std::string TOutputLineSplitter::TakeRemainder()
{
    std::string rest = m_buffer.substr(m_start);
    m_buffer.clear();
    m_start = 0;
    m_searched = 0;
    return rest;
}

void TOutputLineSplitter::Compact()
{
    m_buffer.erase(0, m_start);
    m_searched -= std::min(m_searched, m_start);
    m_start = 0;
}

} // namespace filesources
