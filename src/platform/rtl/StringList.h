// The string list: ordered UTF-8 lines with an optional object pointer each, name=value access,
// a sorted mode with a duplicates policy, and text with a chosen line-break style.
#pragma once

#include "platform/rtl/Streams.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rtl
{

// The order is the stored numbering: 0 LF, 1 CR LF, 2 CR.
enum class TextLineBreakStyle
{
    LF,
    CRLF,
    CR
};

std::string_view LineBreakText(TextLineBreakStyle style) noexcept;

enum class Duplicates
{
    Ignore, // adding a line that is there already returns the index of the one there
    Accept,
    Error // raises EListError
};

// Byte-wise and case-insensitive comparisons (negative, zero, positive), the list's defaults.
int CompareStr(std::string_view a, std::string_view b) noexcept;
// Compares code points after Unicode's simple lower-case mapping, so "ÄRGER" equals "ärger"; bytes that
// are not valid UTF-8 compare as themselves. The list, the INI file and other look-ups use it.
int CompareText(std::string_view a, std::string_view b) noexcept;

class TStringList
{
public:
    TStringList() = default;
    virtual ~TStringList() = default;
    TStringList(const TStringList&) = default;
    TStringList& operator=(const TStringList&) = default;

    int Count() const noexcept { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const noexcept { return m_items.empty(); }

    // Indexes outside 0..Count()-1 raise EListError.
    const std::string& operator[](int index) const { return Item(index).text; }
    const std::string& Strings(int index) const { return Item(index).text; }
    void SetString(int index, std::string text);
    void* Objects(int index) const { return Item(index).object; }
    void SetObject(int index, void* object) { Item(index).object = object; }

    // In a sorted list the line goes to its sorted place (after its equals) and the duplicates policy
    // applies; returns the line's index.
    int Add(std::string text) { return AddObject(std::move(text), nullptr); }
    int AddObject(std::string text, void* object);
    void AddStrings(const TStringList& other);
    // Not allowed on a sorted list (EListError).
    void Insert(int index, std::string text) { InsertObject(index, std::move(text), nullptr); }
    void InsertObject(int index, std::string text, void* object);
    void Delete(int index);
    void Clear() noexcept { m_items.clear(); }
    void Exchange(int first, int second);
    void Move(int from, int to);

    // Uses the list's comparison; binary search when sorted. -1 when absent.
    int IndexOf(std::string_view text) const;
    int IndexOfObject(const void* object) const noexcept;
    // Sorted lists only: whether `text` is there, and the index it has or would have (the first of
    // equal lines).
    bool Find(std::string_view text, int& index) const;

    // name=value lines. A line without the separator has an empty name, and its whole text is its value.
    char NameValueSeparator() const noexcept { return m_nameValueSeparator; }
    void SetNameValueSeparator(char separator) noexcept { m_nameValueSeparator = separator; }
    std::string Names(int index) const;
    std::string ValueFromIndex(int index) const;
    void SetValueFromIndex(int index, std::string_view value);
    // First line whose name equals `name` under the list's comparison; -1 when none.
    int IndexOfName(std::string_view name) const;
    std::string Values(std::string_view name) const;
    // Replaces the value of the first line with that name, appends "name=value" when none has it,
    // and deletes the line when the value is empty.
    void SetValues(std::string_view name, std::string_view value);

    bool Sorted() const noexcept { return m_sorted; }
    void SetSorted(bool sorted);
    Duplicates DuplicatesPolicy() const noexcept { return m_duplicates; }
    void SetDuplicates(Duplicates duplicates) noexcept { m_duplicates = duplicates; }
    bool CaseSensitive() const noexcept { return m_caseSensitive; }
    void SetCaseSensitive(bool caseSensitive);
    void Sort();
    // Sorts once by `compare` (a strict weak order given as negative/zero/positive); the list is
    // not sorted afterwards as far as Add and Find are concerned.
    void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);

    TextLineBreakStyle LineBreakStyle() const noexcept { return m_lineBreakStyle; }
    void SetLineBreakStyle(TextLineBreakStyle style) noexcept { m_lineBreakStyle = style; }
    std::string_view LineBreak() const noexcept { return LineBreakText(m_lineBreakStyle); }
    // Whether Text ends the last line with a break too (the default).
    bool TrailingLineBreak() const noexcept { return m_trailingLineBreak; }
    void SetTrailingLineBreak(bool trailing) noexcept { m_trailingLineBreak = trailing; }

    // Every line followed by the list's line break (the last one only when TrailingLineBreak).
    std::string Text() const;
    // Splits at CR LF, LF and CR alike, whatever the style; a final break ends the last line and adds
    // no empty one. Objects are cleared.
    void SetText(std::string_view text);

    // Reads the stream from its position to the end as Text; writes Text at the stream's position.
    virtual void LoadFromStream(TStream& stream);
    virtual void SaveToStream(TStream& stream) const;
    // Files by UTF-8 name (Windows build). Loading opens for reading with deny-none sharing; saving
    // creates the file.
    virtual void LoadFromFile(const std::string& fileName);
    virtual void SaveToFile(const std::string& fileName) const;

protected:
    // The comparison of sorting, searching and duplicate handling: CompareStr or CompareText by
    // CaseSensitive. Descendants give their own (a locale-aware one, say) and re-sort if needed.
    virtual int DoCompareText(std::string_view a, std::string_view b) const;

private:
    struct Line
    {
        std::string text;
        void* object = nullptr;
    };

    const Line& Item(int index) const;
    Line& Item(int index);
    void CheckInsertIndex(int index) const;
    size_t NameEnd(const std::string& line) const noexcept;

    std::vector<Line> m_items;
    TextLineBreakStyle m_lineBreakStyle = TextLineBreakStyle::CRLF;
    bool m_trailingLineBreak = true;
    char m_nameValueSeparator = '=';
    bool m_sorted = false;
    bool m_caseSensitive = false;
    Duplicates m_duplicates = Duplicates::Ignore;
};

} // namespace rtl
