// The terminal control's state and behaviour without its window: the two screens, the caret and view,
// the attributes and modes, the receive path that feeds the shell's output through the parser into
// the screens, the control functions, and what keys, mouse buttons and size changes send or change.
// The window (VirtualTerminal) derives from it and answers the view hooks; tests and the fuzzer drive
// it natively.
//
// The shell's output is outside input: every number it sends is clamped before it moves the caret or
// a margin, and the arithmetic is done in 64 bits, so no sequence reaches a cell outside the screens.
//
// Rows of the shell's screen: the pseudo console addresses a screen of the visible rows, while the
// main buffer holds `Rows` with scroll-back above. The shell's absolute rows count from the screen's
// top row in the buffer, which moves down as line feeds push its top lines into the scroll-back. The
// caret stays on the screen's rows as on any terminal: no move, restore, reverse line feed or line
// operation reaches the scroll-back or the rows below the screen, and margins lie on the screen.
#pragma once

#include "controls/terminal/ComTermBuffer.h"
#include "controls/terminal/EscapeCodes.h"
#include "controls/terminal/PtyDevice.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace controls
{

enum class TTermEmulation
{
    teVT100orANSI = 0,
    teVT52 = 1,
    teNone = 2,
};

enum class TArrowKeys
{
    akTerminal = 0,
    akWindows = 1,
};

enum class TTermCaret
{
    tcBlock = 0,
    tcUnderline = 1,
    tcNone = 2,
};

// The keys KeyDown knows, by their Windows virtual-key numbers.
namespace termkeys
{
constexpr uint16_t kBack = 0x08, kTab = 0x09, kEscape = 0x1B, kPrior = 0x21, kNext = 0x22, kEnd = 0x23, kHome = 0x24,
                   kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kInsert = 0x2D, kDelete = 0x2E, kF1 = 0x70,
                   kF12 = 0x7B;
} // namespace termkeys

// Mouse buttons as the reports number them.
enum class TTermMouseButton
{
    Left = 0,
    Middle = 1,
    Right = 2,
    X1 = 3,
    X2 = 4,
};

class TComTerminal : protected ITermBufferOwner
{
public:
    static constexpr int kMinColumns = 2;
    static constexpr int kMaxColumns = 256;

    // `fontColor` and `backColor` are the colours that reset attributes take.
    TComTerminal(TColor fontColor, TColor backColor);
    virtual ~TComTerminal();
    TComTerminal(const TComTerminal&) = delete;
    TComTerminal& operator=(const TComTerminal&) = delete;

    // --- Link to the device -----------------------------------------------------------------------
    TCustomPtyDevice* PtyDevice() const noexcept { return m_device; }
    void SetPtyDevice(TCustomPtyDevice* device);
    bool Connected() const noexcept { return m_device && m_device->Connected(); }
    void SetConnected(bool value);

    // --- Properties -------------------------------------------------------------------------------
    TTermEmulation Emulation() const noexcept { return m_emulation; }
    void SetEmulation(TTermEmulation emulation);
    int Columns() const noexcept { return m_columns; }
    void SetColumns(int columns);
    int Rows() const noexcept { return m_rows; }
    void SetRows(int rows);
    int VisibleRows() const noexcept { return m_visibleRows; }
    TArrowKeys ArrowKeys() const noexcept { return m_arrowKeys; }
    void SetArrowKeys(TArrowKeys keys) noexcept { m_arrowKeys = keys; }
    bool WrapLines() const noexcept { return m_wrapLines; }
    void SetWrapLines(bool wrap);
    bool LocalEcho() const noexcept { return m_localEcho; }
    void SetLocalEcho(bool echo) noexcept { m_localEcho = echo; }
    bool SendLF() const noexcept { return m_sendLF; }
    void SetSendLF(bool value) noexcept { m_sendLF = value; }
    bool AppendLF() const noexcept { return m_appendLF; }
    void SetAppendLF(bool value) noexcept { m_appendLF = value; }
    bool Force7Bit() const noexcept { return m_force7Bit; }
    void SetForce7Bit(bool value) noexcept { m_force7Bit = value; }

    // --- State ------------------------------------------------------------------------------------
    TComTermBuffer& MainBuffer() noexcept { return m_mainBuffer; }
    TComTermBuffer& AlternateBuffer() noexcept { return m_alternateBuffer; }
    TComTermBuffer& CurrentBuffer() noexcept { return *m_buffer; }
    const TComTermBuffer& CurrentBuffer() const noexcept { return *m_buffer; }
    bool OnAlternateBuffer() const noexcept { return m_buffer == &m_alternateBuffer; }
    framework::Point CaretPos() const noexcept { return m_caret; }
    framework::Point Origin() const noexcept { return m_origin; }
    // The buffer rows where the shell's screen starts and ends; the caret never leaves them.
    int ScreenTop() const noexcept;
    int ScreenBottom() const noexcept;
    bool AppCursorKeys() const noexcept { return m_appCursorKeys; }
    bool LineDrawing() const noexcept { return m_lineDrawing; }
    bool FollowCaret() const noexcept { return m_followCaret; }
    void SetFollowCaret(bool follow) noexcept { m_followCaret = follow; }
    TColor CurrentFrontColor() const override { return m_attributes.front; }
    TColor CurrentBackColor() const override { return m_attributes.back; }
    TColor FontColor() const noexcept { return m_fontColor; }
    TColor BackColor() const noexcept { return m_controlColor; }
    // The font's or the control's colour changed: the current colour takes it.
    void SetFontColor(TColor color) noexcept;
    void SetBackColor(TColor color) noexcept;
    int CellWidth() const noexcept { return m_cellWidth; }
    int CellHeight() const noexcept { return m_cellHeight; }
    void SetCellSize(int width, int height) noexcept;

    static const std::array<TColor, 256>& Palette() noexcept;

    // --- Operations -------------------------------------------------------------------------------
    // One block of the shell's output, as the device delivers it.
    void ReceiveBuf(const char* buffer, size_t count);
    void SendChar(const TUTF8Char& ch);
    void SendCode(TEscapeCode code, const TEscapeParams* params);
    void SendCodeNoEcho(TEscapeCode code, const TEscapeParams* params);
    bool PerformCode(TEscapeCode code, const TEscapeParams* params);

    // A key pressed (a virtual-key number); sets `key` to 0 when it took it.
    void KeyDown(uint16_t& key);
    // A typed character (Enter is the carriage return).
    void KeyPressChar(const TUTF8Char& ch);
    // Mouse buttons in client pixels.
    void MouseButton(bool down, TTermMouseButton button, int x, int y);
    // The client area changed to this many pixels.
    void ClientResized(int width, int height);
    // Moves the view so that buffer row `position` + 1 is at the top.
    void ScrollVertically(int position);
    void ScrollHorizontally(int position);

    // Events.
    std::function<void(TComTerminal&, const TUTF8Char&)> onChar;
    std::function<void(TComTerminal&, std::unique_ptr<TEscapeCodes>&)> onGetEscapeCodes;
    std::function<void(TComTerminal&, std::string&)> onStrRecieved;
    std::function<void(TComTerminal&, TEscapeCode, const std::string&)> onUnhandledCode;
    std::function<void(TComTerminal&, const std::string&, bool)> onUnhandledMode;
    // The shell's output ended (it exited, or its pipe broke); the device stays connected until told.
    std::function<void(TComTerminal&)> onShellEnded;

protected:
    virtual void DoChar(const TUTF8Char& ch);
    virtual void DoGetEscapeCodes(std::unique_ptr<TEscapeCodes>& escapeCodes);
    virtual void DoStrRecieved(std::string& str);
    virtual void DoUnhandledCode(TEscapeCode code, const std::string& data);
    virtual void DoUnhandledMode(const std::string& mode, bool value);

    // View hooks for the window; the defaults do nothing. While a block is received, repaints are
    // gathered and asked for once at its end.
    bool DoubleBuffered() const override { return false; }
    virtual void RepaintCells(const TermCellRect&, bool) {}
    virtual void RepaintAll() {}
    virtual void UpdateScrollRanges() {}
    // The view origin moved by this many cells (0, 0: by some amount, while a block was received).
    virtual void ViewScrolled(int, int) {}
    virtual void CaretMoved() {}
    virtual void CaretVisible(bool) {}

private:
    void InvalidateCells(const TermCellRect& cells, bool erase) final;
    void Invalidate() final;
    void CreateEscapeCodes();
    void ReceiveText(std::string_view text);
    // Acts on the code the parser has just completed, then clears its parameters.
    void PerformReceivedCode();
    void PutChar(const TUTF8Char& ch);
    void PutPrintable(TUTF8Char ch);
    void LineFeed();
    template <class Operation> void OnScreenRegion(Operation operation);
    void SetScrollRegion(const TEscapeParams* params);
    void ClearScreen();
    void EraseScreen();
    void Follow();
    void MoveCaret(int64_t column, int64_t row);
    void MoveCaretToScreenRow(int64_t column, int64_t screenRow);
    void AddPending(int column, int row);
    void SelectGraphicRendition(const TEscapeParams* params);
    void SetMode(const TEscapeParams* params, bool value);
    void SwitchBuffer(bool alternate);
    void SetScreenTop(int row) noexcept;
    void ClampOrigin() noexcept;
    void ResizeBuffers();
    void Reply(TEscapeCode code, const TEscapeParams* params);
    void ResetAttributes() noexcept;

    TCustomPtyDevice* m_device = nullptr;
    TTermEmulation m_emulation = TTermEmulation::teVT100orANSI;
    int m_columns = 80;
    int m_rows = 100;
    int m_visibleRows = 25;
    TArrowKeys m_arrowKeys = TArrowKeys::akTerminal;
    bool m_wrapLines = true;
    bool m_localEcho = false;
    bool m_sendLF = false;
    bool m_appendLF = false;
    bool m_force7Bit = false;

    TComTermBuffer m_mainBuffer;
    TComTermBuffer m_alternateBuffer;
    TComTermBuffer* m_buffer;
    int m_mainScreenTop = 1; // the alternate screen always starts at row 1
    framework::Point m_caret{1, 1};
    framework::Point m_savedCaret{1, 1};
    framework::Point m_origin{1, 1};

    struct Attributes
    {
        TColor front = 0;
        TColor back = 0;
        bool inverse = false;
        bool bold = false;
        bool underline = false;
    };
    TColor m_fontColor;
    TColor m_controlColor;
    Attributes m_attributes;
    Attributes m_savedAttributes;

    bool m_appCursorKeys = false;
    bool m_lineDrawing = false;
    bool m_mouseButtonTracking = false;
    bool m_mouseExtended = false;
    bool m_followCaret = true;
    int m_cellWidth = 8;
    int m_cellHeight = 16;

    int m_receiving = 0; // nesting of ReceiveBuf (local echo receives inside a receive's reply)
    bool m_caretMoved = false;
    bool m_viewMoved = false;
    std::string m_partial;
    TermCellRect m_pending;
    bool m_pendingEmpty = true;
    bool m_repaintAll = false;

    std::unique_ptr<TEscapeCodes> m_escapeCodes;
    TEscapeParams m_params;
};

} // namespace controls
