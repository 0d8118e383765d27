// The highlighters' colours once per application theme: the light and the dark style, filled from the
// built-in defaults and the shipped schemes' "highlighters.json", exchanged with "colors.json", kept
// apart from each other across theme switches, and the tags and filters of "highlighters.xml".
#pragma once

#include "editor/manager/HighlighterManager.h"
#include "platform/json/Json.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace foundation
{
class TXmlConfig;
}

namespace config
{
struct ConfigChainHooks;
}

namespace editor::manager
{

class THighlighters
{
public:
    // Makes dmHighl over the folders; the style index comes from the colour themes unless given.
    explicit THighlighters(THighlighterFolders folders = SystemHighlighterFolders(),
                           std::function<int()> styleIndex = {});

    int CurrentStyle = 0;
    // "Light" and "Dark": each an object with the "Highlighters" and "UniHighlighters" arrays.
    std::array<json::Value, 2> ThemeStyles;

    // The root object of "colors.json".
    void Load(const json::Value& root);
    void Save(json::Value& root);
    // After a change of the application's theme.
    void UpdateStyle();
    void LoadFromXml(const std::string& fileName);
    void SaveToXml(const std::string& fileName);

    void ApplyStyle();
    void StoreStyle();

private:
    void LoadDefaults(const std::string& programDir);
    void TakeStyleArrays(std::string_view key, json::Value& object);

    std::function<int()> m_styleIndex;
};

inline std::unique_ptr<THighlighters> gHighlighters;

// The built-in "Styles" of the 19 highlighters other than plain text, as JSON text.
std::string_view HighlightersResource();
// "$BBBBBBBB|$FFFFFFFF|$CCCCCCCC|frame style|frame edges|style|style mask".
std::string AttributeValueText(const framework::TSynHighlighterAttributes& attribute);
// Sets what the seven pieces give; false (nothing set) unless there are exactly seven non-empty ones.
bool ApplyAttributeValueText(framework::TSynHighlighterAttributes& attribute, std::string_view text);

// Writes the document to its file name, the old file whole when that fails; raises on failure.
void SaveXmlFile(foundation::TXmlConfig& config);

// Fills the configuration's colors.json and highlighters.xml hooks, making gHighlighters on the first
// load; start-up calls it with the other owners.
void InstallHighlighterStyles(config::ConfigChainHooks& hooks);
bool HighlighterStylesInstalled() noexcept;

} // namespace editor::manager
