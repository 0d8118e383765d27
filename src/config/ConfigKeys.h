// The keys of the main configuration file as data: one entry a key, with its section, path, form,
// type, default and the setting it fills, so that reading, writing and the defaults run through one
// table and the defaults can be checked against the key lists in one place.
#pragma once

#include "config/Histories.h"
#include "config/SettingsUtils.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace config
{

// The settings that the keys fill. Further sections join as members and table entries.
struct TMainSettings
{
    std::string poFileName;

    // Behaviours
    bool goToRoot = false;
    bool showCurDirTitleBar = false;
    bool activeRight = false;
    std::string runInTerminalStayOpenCmd;
    std::string runInTerminalStayOpenParams;
    std::string runInTerminalCloseCmd;
    std::string runInTerminalCloseParams;
    std::string justRunTerminal;
    std::string justRunTermParams;
    bool onlyOneAppInstance = false;
    bool lynxLike = false;
    int32_t fileSizeFormat = 0;
    int32_t operationSizeFormat = 0;
    int32_t headerSizeFormat = 0;
    int32_t footerSizeFormat = 0;
    int32_t fileSizeDigits = 0;
    int32_t headerDigits = 0;
    int32_t footerDigits = 0;

    // Tools and Fonts: records read and written whole, by the tables below
    TExternalToolsOptions externalTools;
    TRVFontsOptions fonts;

    // Keyboard
    TKeyTypingActions keyTypingActions = {};

    // AutoRefresh
    int32_t autoRefreshOptions = 0;

    // History (attributes of the History and Configuration sections)
    THistorySettings history;
    int32_t dirHistoryCount = 0;

    // FavoriteTabsOptions
    bool favoriteTabsUseRestoreExtraOptions = false;
    int32_t whereToAdd = 1;
    bool gotoConfigAftReSav = false;
    int32_t defaultLeftGoTo = 0;
    int32_t defaultRightGoTo = 1;
    int32_t defaultKeep = 5;
    bool defaultSaveDirHistory = false;
};

enum class KeyForm
{
    Element,
    Attribute,
};

using KeyDefault = std::variant<bool, int32_t, std::string_view>;

struct ConfigKey
{
    std::string_view section; // element below the root, may hold "/"
    std::string_view path;    // relative to the section
    KeyForm form;
    KeyDefault defaultValue;
    // The setting: exactly one of these is set, matching the default's type.
    bool TMainSettings::*boolean = nullptr;
    int32_t TMainSettings::*integer = nullptr;
    std::string TMainSettings::*text = nullptr;
    bool THistorySettings::*historyBoolean = nullptr;
    int32_t THistorySettings::*historyInteger = nullptr;
    TKeyTypingActions TMainSettings::*typingActions = nullptr; // with the slot of `typingModifier`
    TKeyTypingModifier typingModifier = ktmNone;
    // For ordinals that index tables: the valid range a value read is clamped to.
    int32_t minimum = INT32_MIN;
    int32_t maximum = INT32_MAX;
};

std::span<const ConfigKey> MainConfigKeys();

// The elements of the Fonts section in the order they are written, with each font's defaults.
struct FontKey
{
    std::string_view element;
    TRVFont font;
    std::string_view usage;
    std::string_view defaultName;
    int32_t defaultSize;
    int32_t defaultStyle;
};
std::span<const FontKey> MainConfigFonts();
// The elements of the Tools section, by TExternalTool.
std::span<const std::string_view> MainConfigTools();
// The sections in the order a save creates and writes them.
std::span<const std::string_view> MainConfigSections();

} // namespace config
