// Reading an external archiver's listing: fixed columns described by letters (the static parser) or
// patterns with skips, repeats and continuation lines (the dynamic parser), each line turned into an
// archive entry. Both take any text: numbers that don't read become -1 (sizes) or 0 (dates).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

class TMultiArcItem;

struct TArchiveItem
{
    std::string FileName;
    std::string FileExt;
    std::string FileLink;
    std::string Comment;
    int64_t PackSize = -1;
    int64_t UnpSize = -1;
    uint16_t Year = 0;
    uint16_t Month = 0;
    uint16_t Day = 0;
    uint16_t Hour = 0;
    uint16_t Minute = 0;
    uint16_t Second = 0;
    uint32_t Attributes = 0;

    std::unique_ptr<TArchiveItem> Clone() const { return std::make_unique<TArchiveItem>(*this); }
};

// The receiver owns the entry.
using TOnGetArchiveItem = std::function<void(std::unique_ptr<TArchiveItem> item)>;

// Whether the format lines need the dynamic parser: a "+" before a line's last character, or any of
// "$", "x", "=", "\".
bool IsDynamicFormat(const std::vector<std::string>& format);

class TMultiArchiveParser
{
public:
    // The archiver item outlives the parser.
    explicit TMultiArchiveParser(const TMultiArcItem& archiver);
    virtual ~TMultiArchiveParser() = default;
    TMultiArchiveParser(const TMultiArchiveParser&) = delete;
    TMultiArchiveParser& operator=(const TMultiArchiveParser&) = delete;

    virtual const char* ClassName() const noexcept = 0;
    virtual void Prepare() = 0;
    // After the archiver has ended.
    virtual void ParseLines() {}
    virtual void AddLine(const std::string& line) = 0;

    TOnGetArchiveItem OnGetArchiveItem;

protected:
    std::string ConvertName(std::string_view text) const;
    uint32_t ConvertAttributes(std::string_view text) const;
    int64_t ConvertSize(std::string_view text) const;
    // Splits a link target off the name, appends the extension, hands the entry on.
    void FinishItem(std::unique_ptr<TArchiveItem> item);

    const TMultiArcItem& m_archiver;
};

class TMultiArchiveStaticParser final : public TMultiArchiveParser
{
public:
    using TMultiArchiveParser::TMultiArchiveParser;
    const char* ClassName() const noexcept override { return "TMultiArchiveStaticParser"; }
    void Prepare() override;
    void AddLine(const std::string& line) override;

private:
    struct Key
    {
        int formatLine = -1;
        size_t position = 0; // 1-based
        size_t width = 0;    // npos: to the end of the line
    };
    std::string_view Column(const Key& key, std::string_view line) const;

    Key m_keys[14];
    size_t m_lineIndex = 0;
    std::unique_ptr<TArchiveItem> m_item;
};

class TMultiArchiveDynamicParser final : public TMultiArchiveParser
{
public:
    using TMultiArchiveParser::TMultiArchiveParser;
    const char* ClassName() const noexcept override { return "TMultiArchiveDynamicParser"; }
    void Prepare() override;
    void AddLine(const std::string& line) override;
    void ParseLines() override;

    const std::vector<std::string>& UnmatchedLines() const noexcept { return m_unmatched; }

private:
    struct Fields
    {
        std::string unpMultiplier, packMultiplier, name, ext, day, month, monthName, year, hour, amPm, minute, second,
            unpSize, packSize, attributes, comment;
    };
    // 0: no match; 1: the line matched; 2: it matched together with the next one.
    int Match(const std::string& line, const std::string& next, const std::string& format);
    bool FieldsValid() const;
    bool IsSizeChar(char c) const;
    std::unique_ptr<TArchiveItem> FillItem() const;

    std::vector<std::string> m_lines;
    std::vector<std::string> m_unmatched;
    Fields m_fields;
};

// The static parser, or the dynamic one when the archiver's format lines need it.
std::unique_ptr<TMultiArchiveParser> CreateArchiveParser(const TMultiArcItem& archiver);

// An archiver's output cut into lines as it arrives: a line ends at CR, LF or CR LF (a CR LF split
// between two reads counts once), and a line without an end is cut at kMaxOutputLine bytes, so
// endless output costs bounded memory.
class TOutputLineSplitter
{
public:
    static constexpr size_t kMaxOutputLine = 1 << 20;

    void Append(std::string_view bytes);
    // The next complete line, false when none is complete yet.
    bool NextLine(std::string& line);
    // Bytes after the last complete line.
    std::string_view Remainder() const noexcept { return std::string_view(m_buffer).substr(m_start); }
    std::string TakeRemainder();

private:
    void Compact();

    std::string m_buffer;
    size_t m_start = 0;
    size_t m_searched = 0;
    bool m_skipLineFeed = false;
};

} // namespace filesources
