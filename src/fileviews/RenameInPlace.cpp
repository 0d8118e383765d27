#include "fileviews/RenameInPlace.h"

#include "filesources/FileProperty.h"

#include <algorithm>

namespace fileviews
{

namespace
{

constexpr uint32_t kErrorInvalidName = 123;
constexpr uint32_t kErrorBadDevice = 1200;

char FoldAscii(char c) noexcept
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The system takes the part before the first dot, without trailing blanks, for the device.
bool IsDeviceName(std::string_view name)
{
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    for (char& c : stem)
        c = FoldAscii(c);
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    if (stem.rfind("COM", 0) != 0 && stem.rfind("LPT", 0) != 0)
        return false;
    const std::string_view number = std::string_view(stem).substr(3);
    // The digits, and the superscripts one to three, which the system counts as digits here.
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

} // namespace

uint32_t ReservedFileNameError(std::string_view name)
{
    if (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        return kErrorInvalidName;
    if (IsDeviceName(name))
        return kErrorBadDevice;
    return 0;
}

void CheckNewFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        throw filesources::EInvalidFileProperty("Invalid file name \"" + std::string(name) + "\"");
    for (const char c : name)
    {
        const auto unit = static_cast<unsigned char>(c);
        if (unit < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos)
            throw filesources::EInvalidFileProperty("The file name \"" + std::string(name) +
                                                    "\" holds a character that is not allowed");
    }
    if (const uint32_t error = ReservedFileNameError(name))
        throw EReservedFileName("The file name \"" + std::string(name) + "\" is reserved by the system", error);
}

filesources::TRenameFileResult RenameFileInFileSource(const filesources::IFileSourceRef& fileSource,
                                                      const filesources::TFile& file, std::string_view newName,
                                                      bool interactive, bool reloadAfter)
{
    CheckNewFileName(newName);
    return filesources::RenameFileInSource(fileSource, file, newName, interactive, reloadAfter);
}

namespace
{

bool IsDelimiter(char16_t c) noexcept
{
    return TRenameSelection::kWordDelimiters.find(c) != std::u16string_view::npos;
}

// Positions below count from 1, as the editor's rules do; 0 is "none".
int32_t FirstDelimiterFrom(std::u16string_view text, int32_t from)
{
    for (int32_t p = std::max(from, 1); p <= static_cast<int32_t>(text.size()); ++p)
        if (IsDelimiter(text[p - 1]))
            return p;
    return 0;
}

int32_t LastDelimiterUpTo(std::u16string_view text, int32_t upTo)
{
    for (int32_t p = std::min(upTo, static_cast<int32_t>(text.size())); p >= 1; --p)
        if (IsDelimiter(text[p - 1]))
            return p;
    return 0;
}

// A run of delimiters counts as one.
int32_t SkipDelimiters(std::u16string_view text, int32_t p)
{
    const auto full = static_cast<int32_t>(text.size());
    while (p > 0 && p < full && IsDelimiter(text[p]))
        ++p;
    return p;
}

} // namespace

TRenameSelectionKind TRenameSelection::Open(std::u16string_view name, bool isDirectory, bool selectOnlyName)
{
    m_text = name;
    m_fullLength = static_cast<int32_t>(name.size());
    const size_t dot = name.rfind(u'.');
    m_extensionLength = dot == std::u16string_view::npos || dot == 0 ? 0 : static_cast<int32_t>(name.size() - dot);
    m_nameLength = m_fullLength - m_extensionLength;
    m_caretMoved = false;
    m_wordMode = m_extensionLength == 0;
    m_lastKind = !selectOnlyName || isDirectory ? rskWholeName : rskName;
    return m_lastKind;
}

TRenameSelectionKind TRenameSelection::Next(bool selectOnlyName)
{
    if (m_caretMoved)
        m_wordMode = true;
    TRenameSelectionKind kind;
    if (m_wordMode)
    {
        kind = m_caretMoved ? rskWordAtCaret : rskNextWord;
        m_caretMoved = false;
    }
    else if (m_lastKind == (selectOnlyName ? rskName : rskWholeName))
        kind = selectOnlyName ? rskWholeName : rskName;
    else
    {
        kind = rskExtension;
        m_wordMode = true;
    }
    m_lastKind = kind;
    return kind;
}

TTextSelection TRenameSelection::Select(TRenameSelectionKind kind, TTextSelection current, int32_t caret) const
{
    switch (kind)
    {
    case rskName:
        return {0, m_nameLength};
    case rskExtension:
        // The dot stays out; the editor would cut the longer length to its text anyway.
        return {std::min(m_nameLength + 1, m_fullLength), std::max(m_extensionLength - 1, 0)};
    case rskWholeName:
        return {0, m_fullLength};
    case rskWordAtCaret:
    {
        int32_t p = SkipDelimiters(m_text, LastDelimiterUpTo(m_text, caret));
        if (p >= m_fullLength)
            p = 0;
        int32_t e = FirstDelimiterFrom(m_text, std::max(p + 1, current.start + current.length + 1));
        if (e == 0)
            e = m_fullLength + 1;
        return {p, e - p - 1};
    }
    case rskNextWord:
    {
        const int32_t p = SkipDelimiters(m_text, FirstDelimiterFrom(m_text, current.start + current.length + 1));
        const int32_t start = p >= m_fullLength ? 0 : p;
        int32_t e = FirstDelimiterFrom(m_text, start + 1) - 1;
        if (e < 0)
            e = m_fullLength;
        return {start, e - start};
    }
    }
    return current;
}

} // namespace fileviews
