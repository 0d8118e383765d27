// The two colour themes, "Light" and "Dark", and their part of colors.json. Which theme is current
// follows the system's window colour and is asked afresh at every call, so a change of the system
// theme reaches every painter at its next paint.
#pragma once

#include "config/WindowColor.h"
#include "foundation/XmlConfig.h"
#include "platform/json/Json.h"

#include <array>
#include <span>
#include <string_view>

namespace config
{

struct TLogColors
{
    TColor InfoColor, ErrorColor, SuccessColor;

    bool operator==(const TLogColors&) const = default;
};

struct TPathColors
{
    TColor ActiveColor, ActiveFontColor, InactiveColor, InactiveFontColor;

    bool operator==(const TPathColors&) const = default;
};

struct TViewerColors
{
    TColor ImageBackColor1, ImageBackColor2, BookBackgroundColor, BookFontColor;

    bool operator==(const TViewerColors&) const = default;
};

struct TDifferColors
{
    TColor AddedColor, DeletedColor, ModifiedColor, ModifiedBinaryColor;

    bool operator==(const TDifferColors&) const = default;
};

struct TSyncDirsColors
{
    TColor LeftColor, RightColor, UnknownColor, SelectedColor;

    bool operator==(const TSyncDirsColors&) const = default;
};

struct TFilePanelColors
{
    TColor CursorBorderColor, ForeColor, BackColor, BackColor2, MarkColor, CursorColor, CursorText, GridLine,
        InactiveCursorColor, InactiveMarkColor;

    bool operator==(const TFilePanelColors&) const = default;
};

struct TProgressColors
{
    TColor RunColor1, RunColor2, WaitColor1, WaitColor2, StopColor1, StopColor2;

    bool operator==(const TProgressColors&) const = default;
};

struct TFreeSpaceColors
{
    TColor ForeColor, BackColor, ThresholdForeColor;

    bool operator==(const TFreeSpaceColors&) const = default;
};

struct TTreeViewMenuColors
{
    TColor BackgroundColor, ShortcutColor, NormalTextColor, SecondaryTextColor, FoundTextColor, UnselectableTextColor,
        CursorColor, ShortcutUnderCursor, NormalTextUnderCursor, SecondaryTextUnderCursor, FoundTextUnderCursor,
        UnselectableUnderCursor;

    bool operator==(const TTreeViewMenuColors&) const = default;
};

class TColorTheme
{
public:
    TLogColors Log{};
    TPathColors Path{};
    TViewerColors Viewer{};
    TDifferColors Differ{};
    TSyncDirsColors SyncDirs{};
    TFilePanelColors FilePanel{};
    TProgressColors ProgressBar{};
    TFreeSpaceColors FreeSpaceIndicator{};
    TTreeViewMenuColors TreeViewMenu{};

    void Assign(const TColorTheme& other) { *this = other; }
    bool operator==(const TColorTheme&) const = default;
};

// One colour of a theme as colors.json names it.
struct ThemeColorKey
{
    std::string_view group;
    std::string_view member;
    TColor& (*get)(TColorTheme&);
};

// Every colour in the order of the groups as colors.json writes them, members in declared order.
std::span<const ThemeColorKey> ThemeColorKeys();

// 1 when the window colour is dark, else 0: the index into every per-theme pair of colours.
int32_t CurrentStyleIndex();

class TColorThemes
{
public:
    static constexpr std::array<std::string_view, 2> kThemeNames = {"Light", "Dark"};

    TColorThemes();

    void SetDefaults();

    static int32_t StyleIndex() { return CurrentStyleIndex(); }
    TColorTheme& Current() { return m_themes[static_cast<size_t>(StyleIndex())]; }
    TColorTheme& Theme(int32_t index) { return m_themes.at(static_cast<size_t>(index)); }
    // Exactly "Light" or "Dark"; null for anything else.
    TColorTheme* GetTheme(std::string_view name);

    TLogColors& LogColors() { return Current().Log; }
    TPathColors& PathColors() { return Current().Path; }
    TViewerColors& ViewerColors() { return Current().Viewer; }
    TDifferColors& DifferColors() { return Current().Differ; }
    TSyncDirsColors& SyncDirsColors() { return Current().SyncDirs; }
    TFilePanelColors& FilePanelColors() { return Current().FilePanel; }
    TProgressColors& ProgressColors() { return Current().ProgressBar; }
    TFreeSpaceColors& FreeSpaceColors() { return Current().FreeSpaceIndicator; }
    TTreeViewMenuColors& TreeViewMenuColors() { return Current().TreeViewMenu; }

    // The "Styles" array of the colors.json root object.
    void SaveToJson(json::Value& root) const;
    // Raises rtl::EInvalidCast for an element of "Styles" that is no object; the elements
    // before it have been applied. Wrong member types and missing members keep the current values.
    void LoadFromJson(const json::Value& root);
    // Colours of a main configuration of version 13 or older, into the current theme.
    void LoadLegacyXml(const foundation::TXmlConfig& config);

private:
    std::array<TColorTheme, 2> m_themes;
};

} // namespace config
