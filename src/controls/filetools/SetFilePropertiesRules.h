// The attributes-and-times dialog as state: its three-state attribute boxes of the Windows or the
// Unix kind, the mode's octal and letter texts, the three time boxes, and what OK writes into the
// set-file-property operation. The dialog only mirrors this state in its controls.
#pragma once

#include "filesources/FileSourceSetFilePropertyOperation.h"
#include "platform/rtl/DateTime.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace controls
{

enum class TBoxState : uint8_t
{
    Unchecked,
    Checked,
    Grayed, // the value stays as each file has it
};

enum class TAttributesKind : uint8_t
{
    None,
    Windows,
    Unix,
};

// Read only, hidden, system, archive.
inline constexpr std::array<uint32_t, 4> kWindowsAttributeBits{0x01, 0x02, 0x04, 0x20};
// Owner read, write, execute; group; other; then SUID, SGID, sticky.
inline constexpr std::array<uint32_t, 12> kUnixModeBits{0400, 0200, 0100, 040,   020,   010,
                                                        04,   02,   01,   04000, 02000, 01000};

enum TTimeIndex : uint8_t
{
    tiCreation = 0,
    tiLastWrite = 1,
    tiLastAccess = 2,
};

struct TTimeBox
{
    bool enabled = false;                // the operation can set this time and the file has it
    bool checked = false;                // the time changes
    std::optional<rtl::TDateTime> value; // none: the blank null date
};

struct TSetFilePropertiesState
{
    TAttributesKind kind = TAttributesKind::None;
    bool allowGrayed = false; // and the "unchanged" notes shown
    std::array<TBoxState, 4> windowsBoxes{TBoxState::Grayed, TBoxState::Grayed, TBoxState::Grayed, TBoxState::Grayed};
    std::array<TBoxState, 12> unixBoxes{};
    std::string octalText;
    std::string modeText;
    std::array<TTimeBox, 3> times{};
    bool recursive = false;
};

TSetFilePropertiesState OpenSetFilePropertiesState(const filesources::TFileSourceSetFilePropertyOperation& operation);
// OK: the include and exclude sets, the kept or dropped properties, recursion.
void ApplySetFilePropertiesState(const TSetFilePropertiesState& state,
                                 filesources::TFileSourceSetFilePropertyOperation& operation);

// A mode box was clicked (its new state already in the state): a grey box clears both texts, else
// they show the mode of the boxes, grey counting as clear.
void ModeBoxesChanged(TSetFilePropertiesState& state, size_t clickedBox);
// The octal text was edited: the letters and every mode box follow it.
void OctalTextChanged(TSetFilePropertiesState& state, std::string_view text);
// Only the digits 0 to 7, '.' and Backspace reach the octal field.
bool IsOctalFieldKey(char32_t key) noexcept;
// The nine letters of a mode: the usual ten-character text without its file-type character.
std::string ModeLetters(uint32_t mode);

// A "now" button: its time takes `now` and is ticked; with Ctrl the other two follow.
void SetTimeToNow(TSetFilePropertiesState& state, TTimeIndex index, rtl::TDateTime now, bool ctrl);
// The other two times take this one's value and are ticked.
void SetOtherTimesLikeThis(TSetFilePropertiesState& state, TTimeIndex index);

} // namespace controls
