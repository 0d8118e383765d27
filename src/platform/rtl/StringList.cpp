#include "platform/rtl/StringList.h"

#include "platform/rtl/Utf8.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>

namespace rtl
{

std::string_view LineBreakText(TextLineBreakStyle style) noexcept
{
    switch (style)
    {
    case TextLineBreakStyle::LF:
        return "\n";
    case TextLineBreakStyle::CR:
        return "\r";
    case TextLineBreakStyle::CRLF:
        break;
    }
    return "\r\n";
}

int CompareStr(std::string_view a, std::string_view b) noexcept
{
    const int result = a.compare(b);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int CompareText(std::string_view a, std::string_view b) noexcept
{
    // A key for one character: its lower-case code point, or the raw byte above the code-point range
    // when the bytes are not valid UTF-8.
    const auto next = [](std::string_view& text) -> char32_t
    {
        const unsigned char lead = static_cast<unsigned char>(text.front());
        if (lead < 0x80)
        {
            text.remove_prefix(1);
            return ToLower(lead);
        }
        const DecodedCodePoint decoded = DecodeUtf8(text);
        if (!decoded.valid)
        {
            text.remove_prefix(1);
            return 0x110000 + lead;
        }
        text.remove_prefix(decoded.length);
        // Final sigma folds with sigma: lower-casing alone turns capital sigma into the medial form.
        const char32_t lower = ToLower(decoded.codePoint);
        return lower == U'\u03C2' ? U'\u03C3' : lower;
    };
    while (!a.empty() && !b.empty())
    {
        const char32_t x = next(a);
        const char32_t y = next(b);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.empty() ? (b.empty() ? 0 : -1) : 1;
}

const TStringList::Line& TStringList::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError("List index (" + std::to_string(index) + ") out of bounds");
    return m_items[static_cast<size_t>(index)];
}

TStringList::Line& TStringList::Item(int index)
{
    return const_cast<Line&>(static_cast<const TStringList*>(this)->Item(index));
}

void TStringList::CheckInsertIndex(int index) const
{
    if (index < 0 || index > Count())
        throw EListError("List index (" + std::to_string(index) + ") out of bounds");
}

int TStringList::DoCompareText(std::string_view a, std::string_view b) const
{
    return m_caseSensitive ? CompareStr(a, b) : CompareText(a, b);
}

void TStringList::SetString(int index, std::string text)
{
    if (m_sorted)
        throw EListError("Operation not allowed on sorted list");
    Item(index).text = std::move(text);
}

int TStringList::AddObject(std::string text, void* object)
{
    if (!m_sorted)
    {
        m_items.push_back({std::move(text), object});
        return Count() - 1;
    }
    int index;
    if (Find(text, index))
    {
        if (m_duplicates == Duplicates::Ignore)
            return index;
        if (m_duplicates == Duplicates::Error)
            throw EListError("String list does not allow duplicates");
        // Accepted duplicates go after their equals, so equal lines keep the order they came in.
        while (index < Count() && DoCompareText(m_items[static_cast<size_t>(index)].text, text) == 0)
            ++index;
    }
    m_items.insert(m_items.begin() + index, Line{std::move(text), object});
    return index;
}

void TStringList::AddStrings(const TStringList& other)
{
    if (&other == this)
    {
        const TStringList copy(other);
        AddStrings(copy);
        return;
    }
    for (const Line& line : other.m_items)
        AddObject(line.text, line.object);
}

void TStringList::InsertObject(int index, std::string text, void* object)
{
    if (m_sorted)
        throw EListError("Operation not allowed on sorted list");
    CheckInsertIndex(index);
    m_items.insert(m_items.begin() + index, Line{std::move(text), object});
}

void TStringList::Delete(int index)
{
    Item(index);
    m_items.erase(m_items.begin() + index);
}

void TStringList::Exchange(int first, int second)
{
    if (m_sorted)
        throw EListError("Operation not allowed on sorted list");
    std::swap(Item(first), Item(second));
}

void TStringList::Move(int from, int to)
{
    if (m_sorted)
        throw EListError("Operation not allowed on sorted list");
    Item(to);
    Line line = std::move(Item(from));
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, std::move(line));
}

int TStringList::IndexOf(std::string_view text) const
{
    if (m_sorted)
    {
        int index;
        return Find(text, index) ? index : -1;
    }
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        if (DoCompareText(m_items[i].text, text) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int TStringList::IndexOfObject(const void* object) const noexcept
{
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        if (m_items[i].object == object)
            return static_cast<int>(i);
    }
    return -1;
}

bool TStringList::Find(std::string_view text, int& index) const
{
    if (!m_sorted)
        throw EListError("Find needs a sorted list");
    // The first line not less than `text`.
    size_t low = 0;
    size_t high = m_items.size();
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if (DoCompareText(m_items[middle].text, text) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    index = static_cast<int>(low);
    return low < m_items.size() && DoCompareText(m_items[low].text, text) == 0;
}

size_t TStringList::NameEnd(const std::string& line) const noexcept
{
    return line.find(m_nameValueSeparator);
}

std::string TStringList::Names(int index) const
{
    const std::string& line = Item(index).text;
    const size_t end = NameEnd(line);
    return end == std::string::npos ? std::string() : line.substr(0, end);
}

std::string TStringList::ValueFromIndex(int index) const
{
    const std::string& line = Item(index).text;
    const size_t end = NameEnd(line);
    return end == std::string::npos ? line : line.substr(end + 1);
}

void TStringList::SetValueFromIndex(int index, std::string_view value)
{
    std::string line = Names(index);
    line += m_nameValueSeparator;
    line += value;
    if (m_sorted)
    {
        void* object = Objects(index);
        Delete(index);
        AddObject(std::move(line), object);
        return;
    }
    SetString(index, std::move(line));
}

int TStringList::IndexOfName(std::string_view name) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        const std::string& line = m_items[i].text;
        const size_t end = NameEnd(line);
        if (end != std::string::npos && DoCompareText(std::string_view(line).substr(0, end), name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

std::string TStringList::Values(std::string_view name) const
{
    const int index = IndexOfName(name);
    return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStringList::SetValues(std::string_view name, std::string_view value)
{
    const int index = IndexOfName(name);
    if (value.empty())
    {
        if (index >= 0)
            Delete(index);
        return;
    }
    if (index >= 0)
    {
        SetValueFromIndex(index, value);
        return;
    }
    std::string line(name);
    line += m_nameValueSeparator;
    line += value;
    Add(std::move(line));
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted && !m_sorted)
    {
        m_sorted = true;
        Sort();
    }
    m_sorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == m_caseSensitive)
        return;
    m_caseSensitive = caseSensitive;
    if (m_sorted)
        Sort();
}

void TStringList::Sort()
{
    std::stable_sort(m_items.begin(), m_items.end(),
                     [this](const Line& a, const Line& b) { return DoCompareText(a.text, b.text) < 0; });
}

void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare)
{
    // Sort an index permutation, so that the comparison sees the list as it was.
    std::vector<int> order(m_items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Line> sorted;
    sorted.reserve(m_items.size());
    for (int index : order)
        sorted.push_back(std::move(m_items[static_cast<size_t>(index)]));
    m_items = std::move(sorted);
    m_sorted = false;
}

std::string TStringList::Text() const
{
    const std::string_view lineBreak = LineBreak();
    size_t size = 0;
    for (const Line& line : m_items)
        size += line.text.size() + lineBreak.size();
    std::string text;
    text.reserve(size);
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        text += m_items[i].text;
        if (m_trailingLineBreak || i + 1 < m_items.size())
            text += lineBreak;
    }
    return text;
}

void TStringList::SetText(std::string_view text)
{
    std::vector<Line> lines;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
        {
            lines.push_back({std::string(text.substr(start)), nullptr});
            break;
        }
        lines.push_back({std::string(text.substr(start, end - start)), nullptr});
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    if (!m_sorted)
    {
        m_items = std::move(lines);
        return;
    }
    m_items.clear();
    for (Line& line : lines)
        AddObject(std::move(line.text), nullptr);
}

void TStringList::LoadFromStream(TStream& stream)
{
    SetText(stream.ReadRest());
}

void TStringList::SaveToStream(TStream& stream) const
{
    stream.WriteString(Text());
}

void TStringList::LoadFromFile(const std::string& fileName)
{
    const std::unique_ptr<TStream> stream = OpenFileStream(fileName, fmOpenRead | fmShareDenyNone);
    LoadFromStream(*stream);
}

void TStringList::SaveToFile(const std::string& fileName) const
{
    const std::unique_ptr<TStream> stream = OpenFileStream(fileName, fmCreate);
    SaveToStream(*stream);
}

} // namespace rtl
