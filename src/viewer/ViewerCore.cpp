/*
 * Turns a block of bytes, read as text or as rows of values, into pages of strings with pixel
 * coordinates that a caller can paint. AttachData stores the data, UpdateLimits derives the
 * addressable range from mode and encoding, and the layout and navigation code reads through
 * DataBytes, which refuses anything outside that range. Positions are byte offsets from the start
 * of that range, so the same byte has another offset once a text mode skips the byte order mark.
 * CalcLineWidth decides where text lines end for both scrolling and painting. LayoutPage refills
 * m_lineList, which the line searches consult before they scan, so a change of data or mode has to
 * clear it first.
 */
#include "viewer/ViewerCore.h"

#include "foundation/ConvEncoding.h"
#include "foundation/UnicodeUtils.h"

#include <algorithm>
#include <cstdio>

namespace viewer
{
namespace
{

using enum TViewerControlMode;

constexpr int kBinRowLength = 80;
constexpr int kSampleSize = 4096;
// The longest character any encoding steps over (a UTF-8 form of seven bytes).
constexpr int64_t kLongestChar = 7;

// A line may be cut after one of these characters, so the character stays at the end of the upper
// line. A tab is not among them and gives no place to cut.
bool IsBreakChar(uint32_t code) noexcept
{
    switch (code)
    {
    case ' ':
    case '!':
    case '(':
    case ')':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case ';':
    case '?':
    case '[':
    case '\\':
    case ']':
        return true;
    default:
        return false;
    }
}

bool IsContinuationByte(char c) noexcept
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte offset of the `count`-th character of UTF-8 `text` (its length when it has fewer).
size_t Utf8Offset(std::string_view text, size_t from, int64_t count) noexcept
{
    // The result is an offset into the whole of `text`, not a distance from `from`, and `from` has
    // to be the start of a character. In "aéb", two characters from 0 end at offset 3, because the
    // é takes two bytes.
    size_t offset = from;
    while (count > 0 && offset < text.size())
    {
        ++offset;
        while (offset < text.size() && IsContinuationByte(text[offset]))
            ++offset;
        --count;
    }
    return offset;
}

// Counts the bytes that begin a character, so "aé" is three bytes but two characters.
// TransformText's column argument needs this number rather than the byte size.
size_t Utf8Count(std::string_view text) noexcept
{
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

int HexDigits(int64_t value) noexcept
{
    int digits = 1;
    // The unsigned cast makes the division end for any input, and zero still yields one digit.
    // 0x100000000 is divided eight times and yields nine.
    for (auto rest = static_cast<uint64_t>(value); rest >= 16; rest /= 16)
        ++digits;
    return digits;
}

} // namespace

// These modes hide the byte order mark and break lines by content. The others start at the first
// byte of the data and use rows of fixed length, which is why the navigation methods branch on
// this test.
bool IsTextMode(TViewerControlMode mode) noexcept
{
    return mode == vcmText || mode == vcmWrap || mode == vcmBook;
}

TCustomCharsPresentation::TCustomCharsPresentation(int maxUnits, int charsPerUnit, int groupSize,
                                                   ValueText chrToValueStr)
    : MaxUnits(maxUnits)
    , CharsPerUnit(charsPerUnit)
    , GroupSize(groupSize)
    , ChrToValueStr(std::move(chrToValueStr))
{
    SetOffsetDigits(8);
}

void TCustomCharsPresentation::SetOffsetDigits(int digits) noexcept
{
    OffsetDigits = digits;
    // The two extra columns are the ": " that FormatCustomLine writes after the offset. With 8
    // digits and 16 values of two characters, the data starts at column 10, ends at 58 and the
    // characters start at 60. A change to the row format has to be made here as well, or the
    // selection and the caret land on the wrong columns.
    StartOfData = OffsetDigits + 2;
    EndOfData = OffsetDigits + (CharsPerUnit + 1) * MaxUnits + 2;
    StartOfChars = EndOfData + 2;
}

// Both presentations are built once and live as long as the core, so m_presentation can point at
// either without owning it. The formatters must return exactly the width given beside them, since
// columns are computed from it: 10 becomes "0A" in the hexadecimal one and 7 becomes "007" in the
// decimal one.
TViewerCore::TViewerCore()
    : m_hexPresentation(16, 2, 8,
                        [](uint8_t value, int)
                        {
                            char text[3];
                            std::snprintf(text, sizeof text, "%02X", value);
                            return std::string(text);
                        })
    , m_decPresentation(15, 3, 5,
                        [](uint8_t value, int width)
                        {
                            std::string text = std::to_string(value);
                            if (static_cast<int>(text.size()) < width)
                                text.insert(0, static_cast<size_t>(width) - text.size(), '0');
                            return text;
                        })
{
}

TViewerCore::~TViewerCore() = default;

// ---- Data ----

std::optional<TViewerDataKind> TViewerCore::DataKind() const noexcept
{
    if (!m_data)
        return std::nullopt;
    return m_data->Kind();
}

void TViewerCore::AttachData(std::unique_ptr<IViewerData> data, std::string fileName)
{
    // The old data goes first, since UnMapFile also resets the size, name and limits that are
    // filled in below. Null data therefore leaves an empty view with no error.
    UnMapFile();
    m_lastError.clear();
    if (!data)
        return;
    m_fileSize = data->Size();
    m_data = std::move(data);
    m_fileName = std::move(fileName);
    // Detection reads a sample through m_data and m_fileSize, so both have to be set by now.
    if (m_encoding == TViewerEncoding::veAutoDetect)
        m_encoding = DetectEncoding();
    ReReadFile();
    m_caretPos = m_lowLimit;
    // A source reports a failed read through Error, so the check comes after the reads made above.
    // On failure it drops the data again and keeps the message in m_lastError.
    CheckData();
}

void TViewerCore::SetText(std::string text)
{
    UnMapFile();
    m_lastError.clear();
    m_fileSize = static_cast<int64_t>(text.size());
    m_data = std::make_unique<TViewerMemoryData>(TViewerDataKind::Text, std::move(text));
}

void TViewerCore::UnMapFile()
{
    m_data.reset();
    m_fileName.clear();
    m_fileSize = 0;
    m_lineList.clear();
    // Without data SetPosition moves nothing, so the view is put back to the top here; the call
    // still lets an override follow.
    m_position = 0;
    m_hPosition = 0;
    SetPosition(0);
    m_lowLimit = 0;
    m_highLimit = 0;
    m_bomLength = 0;
    m_selectionStart = 0;
    m_selectionEnd = 0;
    m_selecting = false;
}

bool TViewerCore::CheckData()
{
    if (!m_data)
        return false;
    // The message is copied out before UnMapFile destroys the object that holds it, and is stored
    // afterwards. Callers must treat a false result as the data being gone.
    std::string error = m_data->Error();
    if (error.empty())
        return true;
    UnMapFile();
    m_lastError = std::move(error);
    ViewChanged();
    return false;
}

int64_t TViewerCore::DataOffsetFor(TViewerControlMode mode) const noexcept
{
    return IsTextMode(mode) ? m_bomLength : 0;
}

int64_t TViewerCore::DataOffset() const noexcept
{
    return DataOffsetFor(m_mode);
}

const uint8_t* TViewerCore::DataBytes(int64_t pos, size_t count)
{
    // The range test is written as a subtraction so that a huge count cannot overflow a sum. `pos`
    // is relative to the data start, and DataOffset adds the mark's length in text modes: position
    // 0 after a three-byte mark reads byte 3 of the file.
    if (!m_data || pos < m_lowLimit || pos > m_highLimit || static_cast<uint64_t>(m_highLimit - pos) < count)
        return nullptr;
    return m_data->Bytes(pos + DataOffset(), count);
}

const uint8_t* TViewerCore::GetDataAdr()
{
    // Data behind the cache is not offered as one block, hence null. Empty data gets the address
    // of a static byte instead, so null keeps meaning that no such block is available. The block
    // starts at the raw first byte, mark included.
    if (!m_data || m_data->Kind() == TViewerDataKind::Cached)
        return nullptr;
    static const uint8_t kNoBytes = 0;
    return m_data->Size() == 0 ? &kNoBytes : m_data->Bytes(0, static_cast<size_t>(m_data->Size()));
}

std::string TViewerCore::ReadBytes(int64_t pos, int64_t length)
{
    // Both ends are clamped, so a request that runs past the data returns the part that exists,
    // and a negative length counts as zero. An empty string can also mean a failed read, which
    // CheckData reports later.
    const int64_t from = std::clamp(pos, m_lowLimit, m_highLimit);
    const int64_t to = std::clamp(pos + std::max<int64_t>(length, 0), from, m_highLimit);
    const auto count = static_cast<size_t>(to - from);
    const uint8_t* bytes = DataBytes(from, count);
    if (!bytes)
        return {};
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

// ---- Mode and encoding ----

void TViewerCore::ReReadFile()
{
    m_selectionStart = 0;
    m_selectionEnd = 0;
    m_lineList.clear();
    // The limits depend on the encoding through the mark and the unit size, so they are recomputed
    // before ViewChanged announces the new state. The position is left as it was.
    UpdateLimits();
    ViewChanged();
}

void TViewerCore::UpdateLimits()
{
    if (m_encoding == TViewerEncoding::veAutoDetect)
        m_encoding = DetectEncoding();
    m_bomLength = 0;
    if (m_data)
    {
        const auto headSize = static_cast<size_t>(std::min<int64_t>(m_fileSize, 4));
        if (const uint8_t* head = m_data->Bytes(0, headSize))
            m_bomLength = GetBomLength(m_encoding, head, m_fileSize);
    }
    m_lowLimit = 0;
    if (IsTextMode(m_mode))
    {
        // A trailing part of a code unit is no character: the text ends before it, so every step
        // over the text makes progress.
        const int unit = ViewerUnitSize(m_encoding);
        // With a mark of 2 bytes and units of 2, a file of 9 bytes leaves 7 bytes of text, and the
        // limit becomes 6.
        m_highLimit = m_fileSize - m_bomLength;
        m_highLimit -= m_highLimit % unit;
    }
    else
        m_highLimit = m_fileSize;
    // Past 4 GiB the offsets need more than eight digits.
    const int digits = m_highLimit > 0xFFFFFFFFLL ? HexDigits(m_highLimit) : 8;
    m_hexPresentation.SetOffsetDigits(digits);
    m_decPresentation.SetOffsetDigits(digits);
}

void TViewerCore::SetEncoding(TViewerEncoding encoding)
{
    m_encoding = encoding == TViewerEncoding::veAutoDetect ? DetectEncoding() : encoding;
    ReReadFile();
    CheckData();
}

void TViewerCore::SetEncodingName(std::string_view name)
{
    // A name that is not recognised leaves the current encoding and the view untouched.
    if (const auto encoding = ViewerEncodingFromName(name))
        SetEncoding(*encoding);
}

TViewerEncoding TViewerCore::DetectEncoding()
{
    // Returning automatic without data keeps the question open, so UpdateLimits or a conversion
    // asks again once there is something to sample.
    if (!m_data)
        return TViewerEncoding::veAutoDetect;
    const auto size = static_cast<size_t>(std::min<int64_t>(m_fileSize, kSampleSize));
    const uint8_t* bytes = m_data->Bytes(0, size);
    // A failed read is handed on as an empty sample. The sample starts at the raw first byte, so
    // the detector also sees a byte order mark. A handler in onGuessEncoding replaces the built-in
    // detection entirely.
    const std::string_view sample = bytes ? std::string_view(reinterpret_cast<const char*>(bytes), size) : "";
    const std::string name = onGuessEncoding ? onGuessEncoding(sample) : foundation::DetectTextEncoding(sample);
    return ViewerEncodingFromGuess(name);
}

void TViewerCore::SetViewerMode(TViewerControlMode mode)
{
    m_lineList.clear();
    // The selection keeps addressing the same bytes when the data start moves over the mark.
    const int64_t shift = DataOffsetFor(m_mode) - DataOffsetFor(mode);
    m_selectionStart += shift;
    m_selectionEnd += shift;
    m_caretPos += shift;
    m_mode = mode;
    m_presentation = mode == vcmHex ? &m_hexPresentation : mode == vcmDec ? &m_decPresentation : nullptr;
    if (!m_data)
        return;
    m_hPosition = 0;
    UpdateLimits();
    UpdateSelection();
    // Forced, because the same offset can stand in the middle of a line under the new mode, and
    // the page has to be worked out again even when the number does not change.
    SetPositionCore(m_position, true);
    ViewChanged();
    CheckData();
}

int64_t TViewerCore::AlignToChar(int64_t pos, bool forward)
{
    // With units of 2, position 5 goes back to 4 or forward to 6. Encodings with one-byte units
    // other than the UTF-8 ones come back unchanged, even if their characters can take several
    // bytes.
    const int unit = ViewerUnitSize(m_encoding);
    if (unit > 1)
    {
        const int64_t rest = (pos - m_lowLimit) % unit;
        if (rest == 0)
            return pos;
        return forward ? std::min(pos - rest + unit, m_highLimit) : pos - rest;
    }
    if (m_encoding != TViewerEncoding::veUtf8 && m_encoding != TViewerEncoding::veUtf8bom)
        return pos;
    // The nearest valid sequence start, at most one character away.
    for (int64_t step = 0; step <= kLongestChar; ++step)
    {
        const int64_t candidate = forward ? pos + step : pos - step;
        // Reaching a limit ends the search, because both limits count as character boundaries.
        if (candidate <= m_lowLimit || candidate >= m_highLimit)
            return std::clamp(candidate, m_lowLimit, m_highLimit);
        const std::string bytes = ReadBytes(candidate, kLongestChar);
        size_t invalid = 0;
        const uint8_t lead = static_cast<uint8_t>(bytes.empty() ? 0 : bytes[0]);
        // A continuation byte cannot start a character, so it is passed over without decoding. A
        // lead byte counts only if the sequence after it is valid. If no candidate qualifies, the
        // position is returned as it came.
        if (!bytes.empty() && (lead & 0xC0) != 0x80)
        {
            foundation::Utf8SequenceLength(bytes.data(), bytes.size(), invalid);
            if (invalid == 0)
                return candidate;
        }
    }
    return pos;
}

void TViewerCore::UpdateSelection()
{
    auto within = [&](int64_t pos) { return pos >= m_lowLimit && pos <= m_highLimit; };
    if (within(m_selectionStart) && within(m_selectionEnd))
    {
        if (!IsTextMode(m_mode))
            return;
        // The start moves forward and the end back, so a selection shrinks to whole characters and
        // never takes in half of one. If the two cross, nothing whole was selected, and the code
        // below collapses the selection to the start of the data.
        m_caretPos = AlignToChar(std::clamp(m_caretPos, m_lowLimit, m_highLimit), false);
        m_selectionEnd = AlignToChar(m_selectionEnd, false);
        m_selectionStart = AlignToChar(m_selectionStart, true);
        if (m_selectionStart <= m_selectionEnd && within(m_selectionStart) && within(m_selectionEnd))
            return;
    }
    m_selectionStart = m_lowLimit;
    m_selectionEnd = m_lowLimit;
    m_caretPos = std::clamp(m_caretPos, m_lowLimit, m_highLimit);
}

// ---- Settings and metrics ----

void TViewerCore::SetMaxTextWidth(int value) noexcept
{
    // The lower bound keeps lines from becoming uselessly short, and the upper one limits how far
    // a line without breaks is scanned in vcmText.
    m_maxTextWidth = std::clamp(value, 80, 16384);
}

void TViewerCore::SetTabSpaces(int value) noexcept
{
    // At least 1, since the tab arithmetic divides by it.
    m_tabSpaces = std::clamp(value, 1, 32);
}

void TViewerCore::SetViewSize(int width, int height) noexcept
{
    m_clientWidth = std::max(width, 0);
    m_clientHeight = std::max(height, 0);
}

void TViewerCore::UpdateTextMetrics()
{
    if (!m_measurer)
        return;
    // m_textWidth changes its unit with the mode: pixels of one column in vcmBook, whole
    // characters otherwise. A book view 800 wide with two columns and a "W" of 10 gets (800 - 20)
    // / 2 = 390 pixels, while the other modes divide the width left of the margin by the width of
    // "W".
    m_textHeight = m_measurer->TextHeight("Wg") + m_extraLineSpacing;
    if (m_mode == vcmBook)
        m_textWidth = std::max(0, (m_clientWidth - m_measurer->TextWidth("W") * m_colCount) / m_colCount);
    else
    {
        // The characters of a run of "W" that fit, without measuring the run: one "W" tells.
        const int letter = std::max(1, m_measurer->TextWidth("W"));
        m_textWidth = std::clamp((m_clientWidth - m_leftMargin) / letter, 0, m_maxTextWidth);
    }
    m_narrowestCharWidth = std::max(1, m_measurer->NarrowestCharWidth());
}

void TViewerCore::SetSelection(int64_t start, int64_t end) noexcept
{
    m_selectionStart = start;
    m_selectionEnd = end;
}

void TViewerCore::SetHPosition(int value)
{
    SetHPositionCore(std::max(value, 0));
    MoveBar(false);
    ViewChanged();
}

void TViewerCore::SetHPositionCore(int value)
{
    // The scroll position is a percentage of the characters that do not fit: at 30 with a longest
    // line of 200 and room for 80, it is 30 * 100 / 120 = 25. The product is computed in 64 bits
    // so that a large value cannot overflow, and a view wide enough for its lines stays at 0.
    m_hPosition = value;
    const int range = m_maxLineWidth - m_textWidth;
    m_hScrollPosition =
        value > 0 && range > 0 ? static_cast<int>(std::min<int64_t>(int64_t{value} * 100 / range, 100)) : 0;
}

// ---- Text access ----

uint32_t TViewerCore::GetNextCharAsAscii(int64_t pos, int& length)
{
    // Callers have to test the length and not the code, because a zero byte in the data is a
    // character with code 0. A length of 0 means the end of the data or a failed read.
    length = 0;
    if (pos < m_lowLimit || pos >= m_highLimit)
        return 0;
    const auto available = static_cast<size_t>(std::min(m_highLimit - pos, kLongestChar));
    const uint8_t* bytes = DataBytes(pos, available);
    if (!bytes)
        return 0;
    const TViewerChar next = NextViewerChar(m_encoding, bytes, available);
    length = next.length;
    return next.code;
}

uint32_t TViewerCore::GetPrevCharAsAscii(int64_t pos, int& length)
{
    length = 0;
    if (pos <= m_lowLimit || pos > m_highLimit)
        return 0;
    // The decoder gets a pointer just past the bytes and looks back from there, at most seven
    // bytes and never below the low limit.
    const auto available = static_cast<size_t>(std::min(pos - m_lowLimit, kLongestChar));
    const uint8_t* bytes = DataBytes(pos - static_cast<int64_t>(available), available);
    if (!bytes)
        return 0;
    const TViewerChar previous = PrevViewerChar(m_encoding, bytes + available, available);
    length = previous.length;
    return previous.code;
}

void TViewerCore::GetNextCharAsUtf8(int64_t pos, std::string& text, int& length)
{
    text.clear();
    GetNextCharAsAscii(pos, length);
    // A character cut off by the end of the data yields no text, though its length is still
    // reported.
    if (length < 1 || pos + length > m_highLimit)
        return;
    text = ConvertToUTF8(ReadBytes(pos, length));
}

std::string TViewerCore::ConvertToUTF8(std::string_view bytes)
{
    if (!m_data)
        return {};
    if (m_encoding == TViewerEncoding::veAutoDetect)
        m_encoding = DetectEncoding();
    return ViewerBytesToUtf8(m_encoding, bytes);
}

std::string TViewerCore::ConvertFromUTF8(std::string_view text)
{
    if (!m_data)
        return {};
    if (m_encoding == TViewerEncoding::veAutoDetect)
        m_encoding = DetectEncoding();
    return ViewerUtf8ToBytes(m_encoding, text);
}

// ---- Line layout ----

std::string TViewerCore::TransformText(int64_t pos, int64_t length, int column)
{
    const std::string text = ConvertToUTF8(ReadBytes(pos, length));
    std::string result;
    result.reserve(text.size());
    // `column` is the column at which this piece begins, so a line converted in several pieces
    // keeps its tab stops. With stops at every 4, a tab at column 2 adds two spaces and one at
    // column 4 adds four.
    int64_t produced = column;
    const bool glyphs = IsGlyphEncoding(m_encoding);
    for (const char c : text)
    {
        const auto byte = static_cast<uint8_t>(c);
        if (byte == '\t')
        {
            const int64_t next = (produced / m_tabSpaces + 1) * m_tabSpaces;
            result.append(static_cast<size_t>(next - produced), ' ');
            produced = next;
            continue;
        }
        if (byte > 31)
            result += c;
        else if (glyphs)
            result += ControlCharPicture(byte);
        else
            result += ' ';
        // Columns advance per character, so the second and later bytes of a UTF-8 sequence add
        // nothing.
        if (!IsContinuationByte(c))
            ++produced;
    }
    return result;
}

int TViewerCore::ScanBound() const noexcept
{
    // The most characters one line can take, which also limits how far LayoutOrigin walks back. In
    // vcmBook the pixel width is divided by the narrowest character: 390 pixels at 3 each allow
    // 130.
    switch (m_mode)
    {
    case vcmWrap:
        return std::max(1, m_textWidth);
    case vcmBook:
        // However the glyphs vary, a column holds no more characters than this.
        return std::max(1, m_textWidth / m_narrowestCharWidth);
    default:
        return m_maxTextWidth;
    }
}

// Without a measurer a character counts as one pixel, so book lines still come to an end.
int TViewerCore::CharPixelWidth(std::string_view bytes)
{
    if (!m_measurer)
        return 1;
    std::string text = ViewerBytesToUtf8(m_encoding, bytes);
    // A control character is drawn as TransformText draws it.
    if (text.size() == 1 && static_cast<uint8_t>(text[0]) < 32)
        text = IsGlyphEncoding(m_encoding) ? std::string(ControlCharPicture(static_cast<uint8_t>(text[0]))) : " ";
    return m_measurer->TextWidth(text);
}

int TViewerCore::CalcLineWidth(int64_t& pos, int64_t limit, int64_t& lineLength)
{
    // Starts at `pos`, which has to be a line start, and moves it to the start of the next line.
    // `lineLength` receives the line's bytes without its break, and the result is the width in
    // columns with tabs expanded. An unmoved `pos` means that nothing could be read, and callers
    // looping over lines have to test for that.
    int width = 0;
    int pixels = 0;
    lineLength = 0;
    const int64_t start = pos;
    int64_t lastBreak = -1;
    int lastBreakWidth = 0;
    limit = std::min(limit, m_highLimit);
    const bool book = m_mode == vcmBook;
    const int bound = ScanBound();
    bool full = false;
    // The line's bytes are read in growing pieces and stepped over in place; a piece always holds a
    // whole character, so each step reads what GetNextCharAsAscii would.
    const uint8_t* piece = nullptr;
    // An ASCII byte is a character of its own in UTF-8 and in every code page.
    const bool asciiSteps = ViewerUnitSize(m_encoding) == 1;
    int64_t pieceStart = 0;
    int64_t pieceEnd = 0;
    int64_t pieceSize = 256;
    auto nextChar = [&](int64_t at, int& length) -> uint32_t
    {
        length = 0;
        if (at >= m_highLimit)
            return 0;
        if (!piece || at < pieceStart || (at + kLongestChar > pieceEnd && pieceEnd < m_highLimit))
        {
            // The first read takes 256 bytes, enough for a short line. Later ones grow to 1024,
            // 4096 and so on up to 64 KiB, so a long line costs few reads.
            if (piece && at >= pieceStart)
                pieceSize = std::min<int64_t>(pieceSize * 4, 64 * 1024); // a long line
            pieceEnd = std::min(m_highLimit, at + pieceSize);
            pieceStart = at;
            piece = DataBytes(at, static_cast<size_t>(pieceEnd - at));
            if (!piece)
                return 0;
        }
        const uint8_t* bytes = piece + (at - pieceStart);
        // Restricted to one-byte units, since in wider encodings a byte below 0x80 can be just
        // part of a unit.
        if (*bytes < 0x80 && asciiSteps)
        {
            length = 1;
            return *bytes;
        }
        const TViewerChar next =
            NextViewerChar(m_encoding, bytes, static_cast<size_t>(std::min(pieceEnd - at, kLongestChar)));
        length = next.length;
        return next.code;
    };
    while (pos < limit)
    {
        int length = 0;
        const uint32_t code = nextChar(pos, length);
        if (length == 0)
            break;
        if (code == '\n' || code == '\r')
        {
            lineLength = pos - start;
            pos += length;
            // CR LF counts as one break, but the LF is not taken beyond `limit`.
            // GetStartOfPrevLine relies on such a limit to stop the scan at its own position.
            if (code == '\r' && pos < limit)
            {
                int next = 0;
                if (nextChar(pos, next) == '\n')
                    pos += next;
            }
            return width;
        }
        if (code == '\t')
        {
            const int next = (width / m_tabSpaces + 1) * m_tabSpaces;
            if (book && m_measurer)
                pixels += (next - width) * m_measurer->TextWidth(" ");
            width = next;
        }
        else
        {
            ++width;
            // The line's width grows by each character's, so a line is measured once whatever its length.
            if (book)
                pixels += CharPixelWidth(std::string_view(reinterpret_cast<const char*>(piece) + (pos - pieceStart),
                                                          static_cast<size_t>(length)));
        }
        pos += length;
        lineLength = pos - start;
        if (IsBreakChar(code))
        {
            lastBreak = pos;
            lastBreakWidth = width;
        }
        // The character that reaches the bound is still part of the line, so even a very narrow
        // view advances by at least one character.
        if (book ? (pixels >= m_textWidth || width >= bound) : width >= bound)
        {
            full = true;
            break;
        }
    }
    if (!full)
        return width;
    // A full line that its line break follows at once ends with it, instead of leaving an empty line.
    int length = 0;
    const uint32_t next = GetNextCharAsAscii(pos, length);
    if (length > 0 && (next == '\n' || next == '\r'))
    {
        // The nested call starts on the break itself, so it consumes just that and returns. With a
        // bound of 4, "abcd" followed by CR LF is one line of length 4, and the next line starts
        // at 6.
        int64_t after = pos;
        int64_t ignored = 0;
        CalcLineWidth(after, limit, ignored);
        pos = after;
        return width;
    }
    // With a bound of 8, "hello world" fills up at "hello wo" and is cut back to the space, so
    // `pos` and `lineLength` become 6 and "world" opens the next line. A word longer than the
    // bound has no such place and is cut at the bound.
    if (lastBreak >= 0)
    {
        pos = lastBreak;
        width = lastBreakWidth;
        lineLength = pos - start;
    }
    return width;
}

int TViewerCore::RowLength() const noexcept
{
    if (m_mode == vcmBin)
        return kBinRowLength;
    return m_presentation ? m_presentation->MaxUnits : kBinRowLength;
}

int64_t TViewerCore::LayoutOrigin(int64_t pos)
{
    // Finds a place at or before `pos` from which lines can be scanned forward: the position after
    // the nearest earlier break, the start of the data, or the bound's number of characters back.
    // The work therefore depends on the line bound and not on the size of the file.
    if (pos <= m_lowLimit)
        return m_lowLimit;
    int length = 0;
    const uint32_t before = GetPrevCharAsAscii(pos, length);
    if (length == 0)
        return pos;
    int64_t scan = pos;
    if (before == '\n')
        return pos;
    if (before == '\r')
    {
        int next = 0;
        if (GetNextCharAsAscii(pos, next) != '\n' || next == 0)
            return pos;
        scan = pos - length; // inside a CR LF pair: the pair ends the line before
    }
    const int bound = ScanBound();
    for (int count = 0; scan > m_lowLimit;)
    {
        const uint32_t code = GetPrevCharAsAscii(scan, length);
        if (length == 0 || code == '\n' || code == '\r')
            return scan;
        scan -= length;
        if (++count >= bound)
            return scan;
    }
    return m_lowLimit;
}

int64_t TViewerCore::GetStartOfLine(int64_t pos)
{
    if (pos <= m_lowLimit)
        return m_lowLimit;
    pos = std::min(pos, m_highLimit);
    // The last recorded start is included, but positions after it are not, since the list does not
    // tell where that line ends.
    if (!m_lineList.empty() && pos >= m_lineList.front() && pos <= m_lineList.back())
        return *std::prev(std::upper_bound(m_lineList.begin(), m_lineList.end(), pos));
    if (!IsTextMode(m_mode))
        return pos - pos % RowLength();
    int64_t line = LayoutOrigin(AlignToChar(pos, false));
    for (;;)
    {
        int64_t next = line;
        int64_t length = 0;
        CalcLineWidth(next, m_highLimit, length);
        // A scan that stands still means a failed read, and returning here keeps the loop from
        // running forever.
        if (next <= line || next > pos)
            return line;
        // A position exactly on a boundary opens the line after it, except at the end of the data,
        // which belongs to the last line.
        if (next == pos)
            return pos < m_highLimit ? pos : line;
        line = next;
    }
}

int64_t TViewerCore::GetStartOfNextLine(int64_t pos)
{
    pos = std::clamp(pos, m_lowLimit, m_highLimit);
    // Here the last recorded start is excluded, because its successor is not in the list.
    if (!m_lineList.empty() && pos >= m_lineList.front() && pos < m_lineList.back())
        return *std::upper_bound(m_lineList.begin(), m_lineList.end(), pos);
    if (!IsTextMode(m_mode))
    {
        const int64_t row = pos - pos % RowLength();
        // On the last row the result is that same row. MovePosition takes an unchanged position as
        // the sign to stop.
        return row + RowLength() < m_highLimit ? row + RowLength() : row;
    }
    // Bounded like the line start, so a file without line breaks is never walked back to its start.
    int64_t line = LayoutOrigin(AlignToChar(pos, false));
    for (;;)
    {
        int64_t next = line;
        int64_t length = 0;
        CalcLineWidth(next, m_highLimit, length);
        if (next <= line || next >= m_highLimit)
            return line;
        if (next > pos)
            return next;
        line = next;
    }
}

int64_t TViewerCore::GetStartOfPrevLine(int64_t pos)
{
    if (pos <= m_lowLimit)
        return m_lowLimit;
    pos = std::min(pos, m_highLimit);
    // lower_bound finds the first start not below `pos`, so the entry before it lies strictly
    // earlier even when `pos` is itself a line start.
    if (!m_lineList.empty() && pos > m_lineList.front() && pos <= m_lineList.back())
        return *std::prev(std::lower_bound(m_lineList.begin(), m_lineList.end(), pos));
    if (!IsTextMode(m_mode))
    {
        const int64_t row = pos - pos % RowLength();
        return row >= RowLength() ? row - RowLength() : row;
    }
    pos = AlignToChar(pos, false);
    // Step back over the line break that ends the line before.
    int64_t scan = pos;
    int length = 0;
    const uint32_t before = GetPrevCharAsAscii(scan, length);
    if (length > 0 && (before == '\n' || before == '\r'))
    {
        scan -= length;
        if (before == '\n' && GetPrevCharAsAscii(scan, length) == '\r' && length > 0)
            scan -= length;
    }
    int64_t line = LayoutOrigin(scan);
    for (;;)
    {
        int64_t next = line;
        int64_t lineLength = 0;
        // The scan is limited to `pos`, so the line that reaches it is recognised as the one
        // before. For "ab", LF, "cd" and position 3, the break is stepped over, scanning begins at
        // 0 and arrives at 3, and the result is 0.
        CalcLineWidth(next, pos, lineLength);
        if (next <= line || next >= pos)
            return line;
        line = next;
    }
}

int64_t TViewerCore::GetEndOfLine(int64_t pos)
{
    if (!IsTextMode(m_mode))
        return pos - pos % RowLength() + RowLength();
    const int64_t start = GetStartOfLine(pos);
    int64_t next = start;
    int64_t length = 0;
    CalcLineWidth(next, m_highLimit, length);
    // A position inside the line break lies past the line's text, and the maximum keeps the result
    // from falling before it.
    return std::max(start + length, pos);
}

bool TViewerCore::MovePosition(int64_t& pos, int lines)
{
    const int64_t old = pos;
    for (int k = 0; k < std::abs(lines); ++k)
    {
        // Stops early at either end of the data, so asking for more lines than there are moves as
        // far as possible. The result tells whether anything moved.
        const int64_t next = lines > 0 ? GetStartOfNextLine(pos) : GetStartOfPrevLine(pos);
        if (next == pos)
            break;
        pos = next;
    }
    return pos != old;
}

int TViewerCore::GetClientHeightInLines(bool whole) const noexcept
{
    if (m_textHeight < 1)
        return 0;
    // A height of 105 with lines of 20 gives 5 whole lines, or 6 when the partly visible one
    // counts. Before the metrics are known the height is 0, and so is the result.
    return whole ? m_clientHeight / m_textHeight : (m_clientHeight + m_textHeight - 1) / m_textHeight;
}

int TViewerCore::PageLines() const noexcept
{
    return GetClientHeightInLines(true) * (m_mode == vcmBook ? m_colCount : 1);
}

bool TViewerCore::DataEndsWithLineFeed()
{
    int length = 0;
    return GetPrevCharAsAscii(m_highLimit, length) == '\n' && length > 0;
}

int TViewerCore::GetLinesTillEnd(int64_t pos, bool& reachedEnd)
{
    // Counting ends at one page, so a call near the top of a large file does not scan the rest of
    // it.
    const int most = PageLines();
    int count = 0;
    int64_t line = std::max(pos, m_lowLimit);
    while (count < most && line < m_highLimit)
    {
        if (IsTextMode(m_mode))
        {
            int64_t next = line;
            int64_t length = 0;
            CalcLineWidth(next, m_highLimit, length);
            line = next > line ? next : m_highLimit;
        }
        else
            line = line - line % RowLength() + RowLength();
        ++count;
    }
    reachedEnd = line >= m_highLimit;
    // The empty line after a final line feed holds no bytes, so the loop does not see it. It is
    // added here so that scrolling leaves room for it.
    if (reachedEnd && IsTextMode(m_mode) && DataEndsWithLineFeed())
        ++count;
    return count;
}

void TViewerCore::SetPosition(int64_t value)
{
    SetPositionCore(value, false);
}

void TViewerCore::SetPositionCore(int64_t value, bool force)
{
    if (!m_data)
        return;
    // An odd offset would split a two-byte unit, so 7 becomes 6.
    if (IsEvenEncoding(m_encoding) && value % 2 != 0)
        --value;
    const int page = PageLines();
    // A page at the top that is not full already shows everything, so there is nowhere to scroll
    // and any request goes back to the start.
    if (m_position == m_lowLimit && !m_lineList.empty() && static_cast<int>(m_lineList.size()) < page)
        value = m_lowLimit;
    else
        value = GetStartOfLine(value);
    if (value != m_position || force)
    {
        bool reachedEnd = false;
        // Near the end the page is moved up until it is full. With 20 lines to a page and 12 left
        // from the requested line, the position goes back 8 lines.
        const int shortfall = page - GetLinesTillEnd(value, reachedEnd);
        if (shortfall > 0)
            MovePosition(value, -shortfall);
        m_position = value;
        if (onPositionChanged)
            onPositionChanged();
        ViewChanged();
        // Once the last line is in view the bar is put at its end outright, since the position is
        // the top of the page and still lies before the end of the data.
        m_vScrollPosition = reachedEnd && value > 0 ? 100 : GetPercent();
    }
    MoveBar(true);
    CheckData();
}

// ---- Rows ----

std::string TViewerCore::CharColumnText(std::string_view bytes)
{
    // In multi-byte encodings a single byte need not be a character, so the raw bytes are shown
    // with everything outside ASCII as a dot. Other encodings are converted first, and just their
    // control characters become dots.
    const bool multiByte = IsMultiByteEncoding(m_encoding);
    std::string text = multiByte ? std::string(bytes) : ConvertToUTF8(bytes);
    for (char& c : text)
    {
        const auto byte = static_cast<uint8_t>(c);
        if (byte <= 31 || (multiByte && byte >= 128))
            c = '.';
    }
    return text;
}

std::string TViewerCore::GetBinLineText(int64_t& pos)
{
    const int64_t count = std::clamp<int64_t>(m_highLimit - pos, 0, kBinRowLength);
    const std::string bytes = ReadBytes(pos, count);
    // Advances by the bytes actually read, so a failed read leaves `pos` where it was and
    // LayoutBin stops instead of looping.
    pos += static_cast<int64_t>(bytes.size());
    return CharColumnText(bytes);
}

void TViewerCore::FormatCustomLine(std::string& line, int64_t& pos, int64_t highLimit)
{
    line.clear();
    const TCustomCharsPresentation* presentation = m_presentation;
    if (!presentation)
        return;
    // A caller may end the row earlier, but not past the data.
    highLimit = std::min(highLimit, m_highLimit);
    const int64_t count = std::clamp<int64_t>(highLimit - pos, 0, presentation->MaxUnits);
    const std::string bytes = ReadBytes(pos, count);
    char offset[24];
    std::snprintf(offset, sizeof offset, "%0*llX", presentation->OffsetDigits, static_cast<unsigned long long>(pos));
    line = offset;
    line += ": ";
    for (int index = 0; index < presentation->MaxUnits; ++index)
    {
        if (index < static_cast<int>(bytes.size()))
        {
            line += presentation->ChrToValueStr(static_cast<uint8_t>(bytes[static_cast<size_t>(index)]),
                                                presentation->CharsPerUnit);
            // With groups of 8 the group separator follows the eighth value of sixteen. The last
            // value gets the ordinary one, because the character column follows it and not another
            // group.
            const bool groupEnd = (index + 1) % presentation->GroupSize == 0 && index != presentation->MaxUnits - 1;
            if (groupEnd)
                line += presentation->SeparatorChar;
            else
                line += presentation->SeparatorSpace;
        }
        else
        {
            // A short last row is padded with blanks, so its characters still begin at
            // StartOfChars.
            line.append(static_cast<size_t>(presentation->CharsPerUnit), ' ');
            line += presentation->SeparatorSpace;
        }
    }
    line += "  ";
    line += CharColumnText(bytes);
    pos += static_cast<int64_t>(bytes.size());
}

// ---- Pages ----

TViewerPage TViewerCore::LayoutPage()
{
    // Cleared before laying out, so the searches cannot answer from the lines of the previous
    // page.
    m_lineList.clear();
    TViewerPage page;
    if (!m_data)
        return page;
    if (m_mode == vcmBin)
        page = LayoutBin();
    else if (IsTextMode(m_mode))
        page = LayoutText();
    else
        page = LayoutCustomRows();
    // A read can fail in the middle of a page. The data is then dropped, and an empty page is
    // returned instead of a partly filled one.
    if (!CheckData())
        return {};
    return page;
}

TViewerPage TViewerCore::LayoutText()
{
    TViewerPage page;
    auto measure = [&](std::string_view text) { return m_measurer ? m_measurer->TextWidth(text) : 0; };
    const bool book = m_mode == vcmBook;
    const int columns = book ? m_colCount : 1;
    const int columnWidth = book ? m_clientWidth / m_colCount : 0;
    // A book column holds whole rows: a line half hidden at its foot would be missing from the page,
    // since the next column goes on after it.
    const int rows = GetClientHeightInLines(book);
    int64_t pos = m_position;
    for (int column = 0; column < columns; ++column)
    {
        const int x = column * columnWidth + m_leftMargin;
        for (int row = 0; row < rows; ++row)
        {
            const int y = row * m_textHeight;
            // `pos` runs on from one column to the next, so a book page is a single sequence of
            // lines.
            if (pos >= m_highLimit)
            {
                if (pos == m_highLimit && m_showCaret && m_caretPos == m_highLimit && DataEndsWithLineFeed())
                {
                    page.caretX = x;
                    page.caretY = y;
                }
                break;
            }
            AddLineInfo(pos);
            const int64_t start = pos;
            int64_t length = 0;
            // Grows with the longest line met so far, which gives SetHPositionCore the range to
            // scroll over.
            m_maxLineWidth = std::max(m_maxLineWidth, CalcLineWidth(pos, m_highLimit, length));
            if (pos <= start)
                pos = m_highLimit; // no progress: a read failed
            // An empty line has no text to measure, so its caret goes straight to the left edge.
            // The test further down handles lines that have text.
            if (length == 0 && m_showCaret && m_caretPos == start)
            {
                page.caretX = x;
                page.caretY = y;
            }
            int64_t drawStart = start;
            const int64_t drawEnd = start + length;
            if (m_mode == vcmText)
            {
                // Horizontal scrolling skips whole characters and not bytes. A line shorter than
                // the scroll position ends up empty.
                for (int skipped = 0; skipped < m_hPosition && drawStart < drawEnd; ++skipped)
                {
                    int step = 0;
                    GetNextCharAsAscii(drawStart, step);
                    if (step == 0)
                        break;
                    drawStart += step;
                }
                drawStart = std::min(drawStart, drawEnd);
            }
            TViewerPaintLine line{x, y, {}, {}};
            // Clamped to the drawn part, so a selection that lies elsewhere or is scrolled out
            // gives an empty range and no highlight.
            const int64_t selectedFrom = std::clamp(m_selectionStart, drawStart, drawEnd);
            const int64_t selectedTo = std::clamp(m_selectionEnd, drawStart, drawEnd);
            if (selectedFrom < selectedTo)
            {
                // The line is converted in three pieces to learn where the selection falls in the
                // finished text, whose offsets differ from those in the data once tabs or
                // non-ASCII characters occur. Each later piece receives the column where the
                // previous one ended, so tabs come out as in an undivided line.
                const std::string before = TransformText(drawStart, selectedFrom - drawStart, 0);
                const auto beforeChars = static_cast<int>(Utf8Count(before));
                const std::string inside = TransformText(selectedFrom, selectedTo - selectedFrom, beforeChars);
                const std::string after =
                    TransformText(selectedTo, drawEnd - selectedTo, beforeChars + static_cast<int>(Utf8Count(inside)));
                line.text = before + inside + after;
                line.selected.emplace_back(before.size(), before.size() + inside.size());
            }
            else
                line.text = TransformText(drawStart, drawEnd - drawStart, 0);
            // A caret on the boundary between two wrapped lines matches both. The later line
            // overwrites the earlier, so the caret shows at the start of the lower one.
            if (m_showCaret && m_caretPos >= drawStart && m_caretPos <= drawEnd && length > 0)
            {
                page.caretX = x + measure(TransformText(drawStart, m_caretPos - drawStart, 0));
                page.caretY = y;
            }
            page.lines.push_back(std::move(line));
        }
    }
    return page;
}

TViewerPage TViewerCore::LayoutBin()
{
    TViewerPage page;
    const int rows = GetClientHeightInLines(false);
    int64_t pos = m_position;
    for (int row = 0; row < rows && pos < m_highLimit; ++row)
    {
        AddLineInfo(pos);
        const int64_t start = pos;
        TViewerPaintLine line{m_leftMargin, row * m_textHeight, GetBinLineText(pos), {}};
        if (pos <= start)
            break;
        const int64_t from = std::clamp(m_selectionStart, start, pos) - start;
        const int64_t to = std::clamp(m_selectionEnd, start, pos) - start;
        // The selection is counted in bytes, but the highlight needs offsets into UTF-8 text. A
        // byte shown as é takes two bytes there, so the character after it begins one offset later
        // than its index.
        if (from < to)
            line.selected.emplace_back(Utf8Offset(line.text, 0, from), Utf8Offset(line.text, 0, to));
        if (m_showCaret && m_caretPos >= start && m_caretPos <= pos && m_measurer)
        {
            page.caretX =
                line.x + m_measurer->TextWidth(line.text.substr(0, Utf8Offset(line.text, 0, m_caretPos - start)));
            page.caretY = line.y;
        }
        page.lines.push_back(std::move(line));
    }
    return page;
}

TViewerPage TViewerCore::LayoutCustomRows()
{
    TViewerPage page;
    if (!m_presentation || !m_data)
        return page;
    const TCustomCharsPresentation& presentation = *m_presentation;
    const int rows = GetClientHeightInLines(false);
    int64_t pos = m_position;
    for (int row = 0; row < rows && pos < m_highLimit; ++row)
    {
        AddLineInfo(pos);
        const int64_t start = pos;
        TViewerPaintLine line{m_leftMargin, row * m_textHeight, {}, {}};
        FormatCustomLine(line.text, pos, m_highLimit);
        if (pos <= start)
            break;
        const int64_t from = std::clamp(m_selectionStart, start, pos) - start;
        const int64_t to = std::clamp(m_selectionEnd, start, pos) - start;
        // One value and its separator. With hexadecimal values and a separator one wide the cell
        // is 3, so selecting the second and third values covers columns 13 to 18, and the
        // separator after the last one stays unmarked.
        const int cell = presentation.CharsPerUnit + presentation.SeparatorWidth;
        if (from < to)
        {
            // The values from the first selected one to the end of the last, and their characters.
            line.selected.emplace_back(
                static_cast<size_t>(presentation.StartOfData + from * cell),
                static_cast<size_t>(presentation.StartOfData + (to - 1) * cell + presentation.CharsPerUnit));
            const auto chars = static_cast<size_t>(presentation.StartOfChars);
            // The second piece marks the same bytes in the character column. It is counted in
            // characters from StartOfChars, because the text there may hold longer UTF-8
            // sequences.
            line.selected.emplace_back(Utf8Offset(line.text, chars, from), Utf8Offset(line.text, chars, to));
        }
        if (m_showCaret && m_caretPos >= start && m_caretPos <= pos && m_measurer)
        {
            // The caret stands in the character column and not among the values. Everything left
            // of it is measured as one string, offset and values included.
            const size_t offset =
                Utf8Offset(line.text, static_cast<size_t>(presentation.StartOfChars), m_caretPos - start);
            page.caretX = line.x + m_measurer->TextWidth(std::string_view(line.text).substr(0, offset));
            page.caretY = line.y;
        }
        page.lines.push_back(std::move(line));
    }
    return page;
}

} // namespace viewer
