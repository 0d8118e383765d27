// The terminal's escape-sequence parsers: they split the bytes a shell writes into characters to show
// and control functions to perform, and encode the control functions the terminal sends (keys, mouse,
// replies). One parser for VT100 and ANSI (xterm-style) sequences, one for VT52.
//
// The shell's output is outside input: a sequence that never ends is cut off as unknown once it is
// longer than kMaxSequenceLength, so it costs bounded memory and the text after it still shows.
#pragma once

#include "controls/terminal/TermCharacter.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace controls
{

enum class TEscapeResult
{
    erChar,    // an ordinary character, now in Character()
    erCode,    // a complete sequence, now in Code(), Params() and Data()
    erNothing, // the character was taken into an unfinished sequence
};

enum class TEscapeCode : uint8_t
{
    ecUnknown,
    ecNotCompleted,
    ecCursorUp,
    ecCursorDown,
    ecCursorLeft,
    ecCursorRight,
    ecCursorHome,
    ecCursorEnd,
    ecCursorMove,
    ecCursorMoveX,
    ecCursorMoveY,
    ecReverseLineFeed,
    ecAppCursorLeft,
    ecAppCursorRight,
    ecAppCursorUp,
    ecAppCursorDown,
    ecAppCursorHome,
    ecAppCursorEnd,
    ecCursorNextLine,
    ecCursorPrevLine,
    ecInsertKey,
    ecDeleteKey,
    ecPageUpKey,
    ecPageDownKey,
    ecMouseDown,
    ecMouseUp,
    ecEraseLineLeft,
    ecEraseLineRight,
    ecEraseScreenRight,
    ecEraseScreenLeft,
    ecEraseLine,
    ecEraseScreen,
    ecEraseChar,
    ecDeleteChar,
    ecSetTab,
    ecClearTab,
    ecClearAllTabs,
    ecIdentify,
    ecIdentResponse,
    ecQueryDevice,
    ecReportDeviceOK,
    ecReportDeviceFailure,
    ecQueryCursorPos,
    ecReportCursorPos,
    ecAttributes,
    ecSetMode,
    ecResetMode,
    ecReset,
    ecCharSet,
    ecSoftReset,
    ecSaveCaretAndAttr,
    ecRestoreCaretAndAttr,
    ecSaveCaret,
    ecRestoreCaret,
    ecTest,
    ecFuncKey,
    ecSetTextParams,
    ecScrollRegion,
    ecDeleteLine,
    ecInsertLine,
    ecKeypadApp,
    ecKeypadNum,
    ecScrollUp,
    ecScrollDown,
};
constexpr int kEscapeCodeCount = static_cast<int>(TEscapeCode::ecScrollDown) + 1;

// A sequence's parameters: each one's text and its number, read once when it is added. The first
// kInlineCount are kept in the object itself and the texts in one buffer that keeps its room, so a code
// costs no allocation; a longer list (a hostile sequence) goes on in an overflow.
class TEscapeParams
{
public:
    static constexpr int kInlineCount = 16;

    int Count() const noexcept { return m_count; }
    bool IsEmpty() const noexcept { return m_count == 0; }
    void Clear() noexcept;
    void Add(std::string_view text);
    // Clears the list and adds the pieces of `text` between its ";", the empty ones dropped.
    void AssignSplit(std::string_view text);
    std::string_view operator[](int index) const noexcept;
    // Parameter `index` (from 0) as a decimal number; 1 when it is no decimal number in the 32-bit range.
    int Number(int index) const noexcept { return Entry(index).number; }

private:
    struct TParam
    {
        uint32_t offset;
        uint32_t length;
        int number;
    };
    void Append(const TParam& param);
    const TParam& Entry(int index) const noexcept
    {
        return index < kInlineCount ? m_inline[static_cast<size_t>(index)]
                                    : m_overflow[static_cast<size_t>(index - kInlineCount)];
    }

    std::array<TParam, kInlineCount> m_inline{};
    std::vector<TParam> m_overflow;
    std::string m_text;
    int m_count = 0;
};

class TEscapeCodes
{
public:
    // Longest sequence (after the ESC, in bytes) that is still waited for.
    static constexpr size_t kMaxSequenceLength = 4096;

    TEscapeCodes() = default;
    virtual ~TEscapeCodes() = default;
    TEscapeCodes(const TEscapeCodes&) = delete;
    TEscapeCodes& operator=(const TEscapeCodes&) = delete;

    // Outside a sequence, where `text` starts with a whole control sequence (ESC "[" up to its final
    // letter, within kMaxSequenceLength), decodes it as ProcessChar would character by character and
    // answers its length in bytes: the code is then in Code(), Params() and Data() as after erCode. 0
    // otherwise, and nothing is taken.
    virtual size_t TakeCode(std::string_view /*text*/) { return 0; }
    // Feeds one UTF-8 character. After erCode the caller reads Code(), Params() and Data() and clears
    // Params() once it has acted on them.
    virtual TEscapeResult ProcessChar(const TUTF8Char& ch) = 0;
    // Outside a sequence, how many bytes at the start of `text` are whole characters that ProcessChar
    // would each answer erChar for without a control among them (0 inside a sequence): the caller shows
    // such a run itself, without a call a character.
    size_t PlainRun(std::string_view text) const noexcept;
    // Inside a sequence, takes the whole characters at the start of `text` that can only extend it (none
    // ends it or makes it too long) and answers how many bytes they are: 0 where the next character is
    // for ProcessChar.
    virtual size_t TakeSequenceRun(std::string_view /*text*/) { return 0; }
    // The bytes to send for `code`; without `params` every parameter counts as 1. Empty for a code
    // that has no encoding.
    virtual std::string EscCodeToStr(TEscapeCode code, const TEscapeParams* params) const = 0;

    // Parameter `num` (from 1) as a decimal number; 1 without `params`, when there are fewer, and when
    // the text is no decimal number in the 32-bit range.
    static int GetParam(int num, const TEscapeParams* params) noexcept;

    const TUTF8Char& Character() const noexcept { return m_character; }
    TEscapeCode Code() const noexcept { return m_code; }
    // The sequence after its ESC as collected (the first kMaxSequenceLength bytes or so of one cut off).
    const std::string& Data() const noexcept { return m_data; }
    TEscapeParams& Params() noexcept { return m_params; }
    const TEscapeParams& Params() const noexcept { return m_params; }

protected:
    // Outside a sequence: takes `ch` as an ordinary character or as the ESC that opens a sequence,
    // sets `result` and answers true. Inside one: appends `ch` to the sequence and answers false.
    bool TakeOutsideSequence(const TUTF8Char& ch, TEscapeResult& result);
    void EndSequence() noexcept { m_inSequence = false; }

    TUTF8Char m_character;
    TEscapeCode m_code = TEscapeCode::ecUnknown;
    std::string m_data;
    TEscapeParams m_params;
    bool m_inSequence = false;
    int m_sequenceChars = 0; // characters of the open sequence after its ESC
};

class TEscapeCodesVT100 final : public TEscapeCodes
{
public:
    TEscapeResult ProcessChar(const TUTF8Char& ch) override;
    size_t TakeSequenceRun(std::string_view text) override;
    size_t TakeCode(std::string_view text) override;
    std::string EscCodeToStr(TEscapeCode code, const TEscapeParams* params) const override;

private:
    TEscapeCode DecodeEscape();
    TEscapeCode DecodeControlSequence(const TUTF8Char& last);
    TEscapeCode DecodeOsCommand(const TUTF8Char& last) const;

    bool m_controlSequence = false;
    bool m_osCommand = false;
};

class TEscapeCodesVT52 final : public TEscapeCodes
{
public:
    TEscapeResult ProcessChar(const TUTF8Char& ch) override;
    std::string EscCodeToStr(TEscapeCode code, const TEscapeParams* params) const override;

private:
    TEscapeCode Decode(const TUTF8Char& last);

    char32_t m_row = 0; // the first character after "Y"
};

} // namespace controls
