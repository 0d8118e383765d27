// The viewer control without its window: the data of one view, its encoding and mode, and the layout
// of the bytes into text lines, book columns, character rows and dump rows, with the line starts that
// move the view. ViewerControl is a window over it; text is measured by what the window injects, so
// all of this runs and is tested natively.
#pragma once

#include "viewer/ViewerData.h"
#include "viewer/ViewerEncodings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace viewer
{

enum class TViewerControlMode : uint8_t
{
    vcmBin,  // rows of 80 bytes shown as characters
    vcmHex,  // dump rows of 16 bytes: offset, hex values, characters
    vcmText, // text lines cut at MaxTextWidth characters
    vcmWrap, // text lines wrapped at the visible width
    vcmBook, // text wrapped into ColCount page columns
    vcmDec   // dump rows of 15 bytes: offset, decimal values, characters
};

bool IsTextMode(TViewerControlMode mode) noexcept;

// Text widths in pixels of the control's font.
class IViewerTextMeasurer
{
public:
    virtual ~IViewerTextMeasurer() = default;
    virtual int TextWidth(std::string_view utf8) = 0;
    virtual int TextHeight(std::string_view utf8) = 0;
    // The narrowest glyph of the font (at least 1): it bounds how many characters a book column holds.
    virtual int NarrowestCharWidth() = 0;
};

// One dump layout: offset, values and the character column.
class TCustomCharsPresentation
{
public:
    using ValueText = std::function<std::string(uint8_t value, int width)>;
    TCustomCharsPresentation(int maxUnits, int charsPerUnit, int groupSize, ValueText chrToValueStr);
    // The columns follow the offset's digits.
    void SetOffsetDigits(int digits) noexcept;

    int MaxUnits;
    int CharsPerUnit;
    int OffsetDigits = 8;
    int StartOfData = 0;
    int EndOfData = 0;
    int StartOfChars = 0;
    int SeparatorWidth = 1;
    std::string SeparatorSpace = " ";
    char SeparatorChar = '|';
    int GroupSize;
    ValueText ChrToValueStr;
};

// One painted line: its text at a point, and the byte ranges of the text drawn as selected.
struct TViewerPaintLine
{
    int x = 0;
    int y = 0;
    std::string text;
    std::vector<std::pair<size_t, size_t>> selected;
};

// The keys the control handles, by their virtual-key numbers, and the modifiers held.
enum TViewerKey : uint16_t
{
    kViewerKeyPageUp = 0x21,
    kViewerKeyPageDown = 0x22,
    kViewerKeyEnd = 0x23,
    kViewerKeyHome = 0x24,
    kViewerKeyLeft = 0x25,
    kViewerKeyUp = 0x26,
    kViewerKeyRight = 0x27,
    kViewerKeyDown = 0x28
};
enum TViewerModifier : unsigned
{
    kViewerShift = 1,
    kViewerAlt = 2,
    kViewerCtrl = 4
};

// What a scroll bar asks for.
enum class TViewerScrollRequest : uint8_t
{
    LineBack,
    LineForward,
    PageBack,
    PageForward,
    ThumbTrack,    // the thumb is being dragged
    ThumbPosition, // the thumb was released
    Home,
    End,
    Other
};

// The position under a point and the part of the character the point is on.
struct TViewerHit
{
    int64_t position = -1; // -1: no position
    // 0 left of the line or past its end, 1 the left half of a character, 2 its right half, 3 the
    // separator after a dump value.
    int side = 0;
};

struct TViewerPage
{
    std::vector<TViewerPaintLine> lines;
    int caretX = -1; // -1: no caret point was placed
    int caretY = 0;
};

class TViewerCore
{
public:
    TViewerCore();
    virtual ~TViewerCore();
    TViewerCore(const TViewerCore&) = delete;
    TViewerCore& operator=(const TViewerCore&) = delete;

    // Data. AttachData takes what MapFile opened: the name is kept, an auto-detected encoding
    // resolved, and the view starts at the top.
    void AttachData(std::unique_ptr<IViewerData> data, std::string fileName);
    // The bytes of `text` become the data; the caller sets the mode and the encoding next.
    void SetText(std::string text);
    void UnMapFile();
    bool IsFileOpen() const noexcept { return m_data != nullptr; }
    std::optional<TViewerDataKind> DataKind() const noexcept;
    // The whole data in place when it is held in memory (read whole, mapped or a string), for readers
    // that walk all of it; null without data or when it is read through the cache.
    const uint8_t* GetDataAdr();
    int64_t FileSize() const noexcept { return m_fileSize; }
    const std::string& FileName() const noexcept { return m_fileName; }
    const std::string& LastError() const noexcept { return m_lastError; }
    void SetLastError(std::string error) { m_lastError = std::move(error); }

    // Mode and encoding.
    TViewerControlMode Mode() const noexcept { return m_mode; }
    void SetViewerMode(TViewerControlMode mode);
    TViewerEncoding Encoding() const noexcept { return m_encoding; }
    void SetEncoding(TViewerEncoding encoding);
    std::string_view GetEncodingName() const noexcept { return ViewerEncodingName(m_encoding); }
    // An unknown name changes nothing.
    void SetEncodingName(std::string_view name);
    static void GetSupportedEncodings(std::vector<std::string>& list) { viewer::GetSupportedEncodings(list); }
    void ResetEncoding() noexcept { m_encoding = TViewerEncoding::veAutoDetect; }
    TViewerEncoding DetectEncoding();
    // Sample → encoding name; unset, the program's own guesser.
    std::function<std::string(std::string_view sample)> onGuessEncoding;
    std::function<void()> onPositionChanged;

    // Layout settings: plain stores, the caller repaints.
    int ColCount() const noexcept { return m_colCount; }
    void SetColCount(int value) noexcept { m_colCount = value > 0 ? value : 1; }
    int MaxTextWidth() const noexcept { return m_maxTextWidth; }
    void SetMaxTextWidth(int value) noexcept;
    int TabSpaces() const noexcept { return m_tabSpaces; }
    void SetTabSpaces(int value) noexcept;
    int ExtraLineSpacing() const noexcept { return m_extraLineSpacing; }
    void SetExtraLineSpacing(int value) noexcept { m_extraLineSpacing = value; }
    int LeftMargin() const noexcept { return m_leftMargin; }
    void SetLeftMargin(int value) noexcept { m_leftMargin = value; }
    bool ShowCaret() const noexcept { return m_showCaret; }
    void SetShowCaret(bool value);
    // A finished mouse selection goes to the clipboard.
    bool AutoCopy() const noexcept { return m_autoCopy; }
    void SetAutoCopy(bool value) noexcept { m_autoCopy = value; }

    // The client area and the font's measures: TextHeight from "Wg", TextWidth the characters of a run
    // of "W" that fit the width (pixels per column in vcmBook). The window calls UpdateTextMetrics before
    // every paint.
    void SetMeasurer(IViewerTextMeasurer* measurer) noexcept { m_measurer = measurer; }
    void SetViewSize(int width, int height) noexcept;
    int ViewWidth() const noexcept { return m_clientWidth; }
    int ViewHeight() const noexcept { return m_clientHeight; }
    void UpdateTextMetrics();
    int TextWidth() const noexcept { return m_textWidth; }
    int TextHeight() const noexcept { return m_textHeight; }
    int MaxLineWidth() const noexcept { return m_maxLineWidth; }

    // Positions are byte offsets from the data start (behind the byte-order mark in the text modes).
    int64_t Position() const noexcept { return m_position; }
    int HPosition() const noexcept { return m_hPosition; }
    void SetHPosition(int value);
    int64_t LowLimit() const noexcept { return m_lowLimit; }
    int64_t HighLimit() const noexcept { return m_highLimit; }
    int BomLength() const noexcept { return m_bomLength; }
    const std::vector<int64_t>& LineList() const noexcept { return m_lineList; }
    int64_t SelectionStart() const noexcept { return m_selectionStart; }
    int64_t SelectionEnd() const noexcept { return m_selectionEnd; }
    void SetSelection(int64_t start, int64_t end) noexcept;
    int64_t CaretPos() const noexcept { return m_caretPos; }
    void SetCaretPos(int64_t value);
    // The scroll bars' positions, percentages.
    int VerticalScrollPosition() const noexcept { return m_vScrollPosition; }
    int HorizontalScrollPosition() const noexcept { return m_hScrollPosition; }

    // Scrolling; nothing happens without data, and the view moves only through SetPosition.
    bool Scroll(int lines);
    void PageUp();
    void PageDown();
    void GoHome();
    void GoEnd();
    int GetPercent();
    void SetPercent(int percent);
    void HScroll(int columns);
    void PageLeft();
    void PageRight();
    void HScrollHome();
    void HScrollEnd();
    // Nothing when `pos` is shown; otherwise it comes to the fifth line and into the columns shown.
    void MakeVisible(int64_t pos);
    bool IsVisible(int64_t pos);
    // The scroll bars' requests; `percent` is the thumb's position.
    void VerticalScrollRequest(TViewerScrollRequest request, int percent);
    void HorizontalScrollRequest(TViewerScrollRequest request, int percent);

    // Caret and keys.
    void CaretHome();
    void CaretEnd();
    // Whether the control took the key.
    bool KeyDown(uint16_t key, unsigned modifiers);

    // Selection and the clipboard.
    void SelectText(int64_t start, int64_t end);
    void SelectAll();
    // The selection as UTF-8, at most the characters that begin in its first 512 bytes.
    std::string GetSelectedText();
    // 1 byte to 1 MiB selected: the text; otherwise nothing.
    std::optional<std::string> SelectionForClipboard();
    // The selected bytes as the dump's values, each followed by the separator; only in vcmHex and vcmDec.
    std::optional<std::string> SelectionValuesForClipboard();
    void CopyToClipboard();
    void CopyToClipboardF();

    // The first match of UTF-8 `text` compared character by character in the current encoding, or -1.
    int64_t FindUtf8Text(int64_t start, std::string_view text, bool caseSensitive, bool backwards);
    // The character at or after `pos` (backward: before it) within `count` bytes whose code is in
    // `set` (`notIn`: is not); its position (backward: the one after it), or -1.
    int64_t FindAsciiSetForward(int64_t pos, int64_t count, std::string_view set, bool notIn);
    int64_t FindAsciiSetBackward(int64_t pos, int64_t count, std::string_view set, bool notIn);

    // The mouse, in client pixels over the painted lines.
    TViewerHit GetViewerPosition(int x, int y);
    // clickCount 2 selects the word of the first click's position, 3 its line's text.
    void MouseDown(int x, int y, int clickCount);
    void MouseMove(int x, int y);
    void MouseUp();
    bool Selecting() const noexcept { return m_selecting; }
    // Wheel notches: `lines` each, a page when `lines` is 0.
    void WheelScroll(int notches, int lines, bool horizontal);

    // Text access.
    uint32_t GetNextCharAsAscii(int64_t pos, int& length);
    uint32_t GetPrevCharAsAscii(int64_t pos, int& length);
    void GetNextCharAsUtf8(int64_t pos, std::string& text, int& length);
    std::string ConvertToUTF8(std::string_view bytes);
    std::string ConvertFromUTF8(std::string_view text);
    // The bytes of [pos, pos + length) that lie within the limits.
    std::string ReadBytes(int64_t pos, int64_t length);

    // Line layout.
    int64_t GetStartOfLine(int64_t pos);
    int64_t GetEndOfLine(int64_t pos);
    int64_t GetStartOfPrevLine(int64_t pos);
    int64_t GetStartOfNextLine(int64_t pos);
    int CalcLineWidth(int64_t& pos, int64_t limit, int64_t& lineLength);
    std::string TransformText(int64_t pos, int64_t length, int column);
    int GetLinesTillEnd(int64_t pos, bool& reachedEnd);
    int GetClientHeightInLines(bool whole) const noexcept;
    bool MovePosition(int64_t& pos, int lines);
    void AddLineInfo(int64_t position) { m_lineList.push_back(position); }
    std::string GetBinLineText(int64_t& pos);

    // The single way the first shown line changes; overrides call the base.
    virtual void SetPosition(int64_t value);
    // The dump row of the current presentation that starts at `pos`; `pos` moves past it.
    virtual void FormatCustomLine(std::string& line, int64_t& pos, int64_t highLimit);

    // What a paint shows, laid out from Position; LineList is refilled.
    TViewerPage LayoutPage();
    // The dump rows of a page, as the control's WriteCustom paints them.
    TViewerPage LayoutCustomRows();

    TCustomCharsPresentation& HexPresentation() noexcept { return m_hexPresentation; }
    TCustomCharsPresentation& DecPresentation() noexcept { return m_decPresentation; }
    TCustomCharsPresentation* CurrentPresentation() noexcept { return m_presentation; }

protected:
    // The view needs repainting.
    virtual void ViewChanged() {}
    // The window shows what changed at once (MakeVisible); here the painted lines are laid out anew.
    virtual void UpdateNow() { LayoutPage(); }
    // A scroll bar's stored position changed and the window's bar follows it.
    virtual void ScrollBarMoved(bool /*vertical*/) {}
    virtual void PutOnClipboard(const std::string& /*text*/) {}
    // ShowCaret changed.
    virtual void ShowCaretChanged() {}
    void SetPositionCore(int64_t value, bool force);
    // After a failed read the data are dropped and LastError says why; true while data are held.
    bool CheckData();
    void ClearLineList() noexcept { m_lineList.clear(); }
    // Lines in one page: the rows of the client area, times the columns in vcmBook.
    int PageLines() const noexcept;

private:
    int64_t DataOffset() const noexcept;
    int64_t DataOffsetFor(TViewerControlMode mode) const noexcept;
    const uint8_t* DataBytes(int64_t pos, size_t count);
    void ReReadFile();
    void UpdateLimits();
    void UpdateSelection();
    int64_t AlignToChar(int64_t pos, bool forward);
    int RowLength() const noexcept;
    int ScanBound() const noexcept;
    int64_t LayoutOrigin(int64_t pos);
    int CharPixelWidth(std::string_view bytes);
    bool DataEndsWithLineFeed();
    std::string CharColumnText(std::string_view bytes);
    TViewerPage LayoutText();
    TViewerPage LayoutBin();
    int64_t PastChar(int64_t pos);
    int64_t LineColumn(int64_t pos);
    void MoveBar(bool vertical);
    void SetHPositionCore(int value);
    TViewerHit TextHit(int64_t start, int64_t end, int x);
    TViewerHit CustomHit(int64_t start, int64_t end, int x);

    std::unique_ptr<IViewerData> m_data;
    IViewerTextMeasurer* m_measurer = nullptr;
    TViewerEncoding m_encoding = TViewerEncoding::veAutoDetect;
    TViewerControlMode m_mode = TViewerControlMode::vcmText;
    std::string m_fileName;
    int64_t m_fileSize = 0;
    int64_t m_position = 0;
    int m_hPosition = 0;
    int m_maxLineWidth = 0;
    int64_t m_lowLimit = 0;
    int64_t m_highLimit = 0;
    int m_bomLength = 0;
    std::vector<int64_t> m_lineList;
    int64_t m_selectionStart = 0;
    int64_t m_selectionEnd = 0;
    int64_t m_caretPos = 0;
    int m_textWidth = 0;
    int m_textHeight = 14;
    int m_narrowestCharWidth = 1;
    int m_vScrollPosition = 0;
    int m_hScrollPosition = 0;
    // False while a scroll bar's request is handled: the bar moves itself.
    bool m_positionMovesBars = true;
    int64_t m_visibleColumn = 0;
    int64_t m_anchor = 0;
    int m_anchorSide = 0;
    bool m_selecting = false;
    bool m_autoCopy = true;
    int m_colCount = 1;
    int m_tabSpaces = 8;
    int m_maxTextWidth = 1024;
    int m_extraLineSpacing = 0;
    int m_leftMargin = 4;
    bool m_showCaret = false;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    std::string m_lastError;
    TCustomCharsPresentation m_hexPresentation;
    TCustomCharsPresentation m_decPresentation;
    TCustomCharsPresentation* m_presentation = nullptr;
};

} // namespace viewer
