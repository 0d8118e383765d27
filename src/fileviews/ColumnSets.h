// Column sets: which columns a columns view shows and how (title, function text, width, alignment
// and, for sets with their own look, fonts and colours), the program's one list of them, its part
// of the main configuration ("ColumnsSets") and its per-theme colour records in colors.json.
#pragma once

#include "config/ColorThemes.h"
#include "config/ConfigChain.h"
#include "fileviews/FileSorting.h"
#include "foundation/ResourceStrings.h"
#include "foundation/XmlConfig.h"
#include "platform/json/Json.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace filesources
{
class IFileSource;
class TFile;
} // namespace filesources

namespace fileviews
{

inline const foundation::ResourceString rsColName{"ulng.rscolname", "Name"};
inline const foundation::ResourceString rsColExt{"ulng.rscolext", "Ext"};
inline const foundation::ResourceString rsColSize{"ulng.rscolsize", "Size"};
inline const foundation::ResourceString rsColDate{"ulng.rscoldate", "Date"};
inline const foundation::ResourceString rsColAttr{"ulng.rscolattr", "Attr"};

constexpr std::string_view kGeneralFileSystem = "<General>";

// What the sets fall back to besides the file-view settings: the colour themes (null: the built-in
// defaults), which theme is shown (null: the system's), and the screen resolution the widths are for.
struct TColumnSetEnvironment
{
    config::TColorThemes* colorThemes = nullptr;
    std::function<int32_t()> styleIndex;
    int32_t pixelsPerInch = 96;
};
void SetColumnSetEnvironment(TColumnSetEnvironment environment);
const TColumnSetEnvironment& ColumnSetEnvironment();

// A GUID in upper-case text without braces.
std::string NewUniqueID();
// "<-" 0, "->" 1, "=" 2; anything else 0.
int32_t StrToAlign(std::string_view text);
// The CRC-32 of the five default titles of the language in force, joined.
uint32_t DefaultTitleHash();
void SetDefaultTitleHash(uint32_t hash);
void UpdateDefaultTitleHash();

struct TFuncListEntry
{
    std::string text;
    bool isFunction = false; // a file-function text without its brackets; else literal text
};

class TPanelColumn
{
public:
    std::string Unique;
    std::string FuncString;
    std::string Title;
    std::vector<TFuncListEntry> FuncList;
    int32_t Width = 0;
    int32_t Align = 0;
    std::string FontName;
    int32_t FontSize = 0;
    int32_t FontStyle = 0;
    config::TColor TextColor = 0, Background = 0, Background2 = 0, MarkColor = 0, CursorColor = 0, CursorText = 0,
                   InactiveCursorColor = 0, InactiveMarkColor = 0;
    int32_t BorderFrameWidth = 0;
    bool UseInvertedSelection = false;
    bool UseInactiveSelColor = false;
    bool Overcolor = false;

    static std::unique_ptr<TPanelColumn> CreateNew();
    void SetUnique(std::string value);
    void SetFuncString(std::string value);
    std::string GetColumnResultString(filesources::TFile& file, filesources::IFileSource& fileSource) const;
};

// A column's font and colours as one bundle; a new one holds the panel-wide values.
struct TColPrm
{
    TColPrm();

    std::string FontName;
    int32_t FontSize = 0;
    int32_t FontStyle = 0;
    config::TColor TextColor = 0, Background = 0, Background2 = 0, MarkColor = 0, CursorColor = 0, CursorText = 0,
                   InactiveCursorColor = 0, InactiveMarkColor = 0;
    bool UseInvertedSelection = false;
    bool UseInactiveSelColor = false;
    bool Overcolor = false;
};

class TPanelColumnsClass
{
public:
    std::vector<std::unique_ptr<TPanelColumn>> Columns;
    std::string Unique;
    std::string Name;
    std::string FileSystem;
    bool CustomView = false;
    bool CursorBorder = false;
    config::TColor CursorBorderColor = 0;
    bool UseFrameCursor = false;

    void Clear() { Columns.clear(); }
    int GetCount() const { return static_cast<int>(Columns.size()); }
    TPanelColumn* GetColumnItem(int index) const;
    int Add(std::string title, std::string funcString, int32_t width, int32_t align);
    int AddItem(std::unique_ptr<TPanelColumn> column);
    void Delete(int index);
    void Exchange(int index1, int index2);
    void Assign(const TPanelColumnsClass* other);

    std::string GetColumnTitle(int index) const;
    std::string GetColumnFuncString(int index) const;
    int32_t GetColumnWidth(int index) const;
    int32_t GetColumnAlign(int index) const;
    std::string GetColumnAlignStr(int index) const;

    std::string GetColumnFontName(int index) const;
    int32_t GetColumnFontSize(int index) const;
    int32_t GetColumnFontStyle(int index) const;
    foundation::TFontQuality GetColumnFontQuality(int index) const;
    config::TColor GetColumnTextColor(int index) const;
    config::TColor GetColumnBackground(int index) const;
    config::TColor GetColumnBackground2(int index) const;
    config::TColor GetColumnMarkColor(int index) const;
    config::TColor GetColumnCursorColor(int index) const;
    config::TColor GetColumnCursorText(int index) const;
    config::TColor GetColumnInactiveCursorColor(int index) const;
    config::TColor GetColumnInactiveMarkColor(int index) const;
    bool GetColumnUseInvertedSelection(int index) const;
    bool GetColumnUseInactiveSelColor(int index) const;
    bool GetColumnOvercolor(int index) const;
    int32_t GetColumnBorderFrameWidth(int index) const;
    bool GetCursorBorder() const;
    config::TColor GetCursorBorderColor() const;
    bool GetUseFrameCursor() const;

    void SetColumnTitle(int index, std::string value);
    void SetColumnWidth(int index, int32_t value);
    void SetColumnFontName(int index, std::string value);
    void SetColumnFontSize(int index, int32_t value);
    void SetColumnFontStyle(int index, int32_t value);
    void SetColumnTextColor(int index, config::TColor value);
    void SetColumnBackground(int index, config::TColor value);
    void SetColumnBackground2(int index, config::TColor value);
    void SetColumnMarkColor(int index, config::TColor value);
    void SetColumnCursorColor(int index, config::TColor value);
    void SetColumnCursorText(int index, config::TColor value);
    void SetColumnInactiveCursorColor(int index, config::TColor value);
    void SetColumnInactiveMarkColor(int index, config::TColor value);
    void SetColumnUseInvertedSelection(int index, bool value);
    void SetColumnUseInactiveSelColor(int index, bool value);
    void SetColumnOvercolor(int index, bool value);
    void SetUnique(std::string value);

    // Null past the end.
    std::unique_ptr<TColPrm> GetColumnPrm(int index) const;
    void SetColumnPrm(int index, const TColPrm& prm);

    // The functions of column `index` (which must exist): plug-in fields numbered 128 + n, n counting
    // them over the columns up to this one.
    TFileFunctions GetColumnFunctions(int index) const;
    // The texts of the plug-in fields over all columns, the n-th being the field numbered 128 + n.
    std::vector<std::string> GetVariantFileProperties() const;
    std::string GetColumnItemResultString(int index, filesources::TFile& file,
                                          filesources::IFileSource& fileSource) const;

    void AddDefaultColumns();
    void MakeDefault();

    // One "ColumnsSet"; `configVersion` is the main file's (legacy colours below 15).
    void Load(const foundation::TXmlConfig& config, const xml::Element* node, int32_t configVersion);
    void Save(foundation::TXmlConfig& config, xml::Element* node) const;
    void LoadColors(const json::Value& record);
    void SaveColors(json::Value& record) const;
    void MergeColors(json::Value& record) const;

    uint32_t GetSignature(uint32_t seed) const;

private:
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }
    bool Custom(int index) const { return CustomView && Valid(index); }
};

class TPanelColumnsList
{
public:
    TPanelColumnsList();

    int32_t StyleIndex = 0;
    // Index 0 "Light", 1 "Dark": one colour record per set.
    std::array<json::Value, 2> StyleColors;

    int Count() const { return static_cast<int>(m_sets.size()); }
    const std::string& NameAt(int index) const { return m_sets.at(static_cast<size_t>(index)).first; }
    TPanelColumnsClass* SetAt(int index) const { return m_sets.at(static_cast<size_t>(index)).second.get(); }
    // Case-insensitive; -1 when there is none.
    int IndexOf(std::string_view name) const;

    void Clear() { m_sets.clear(); }
    int Add(std::unique_ptr<TPanelColumnsClass> set);
    void Insert(int index, std::unique_ptr<TPanelColumnsClass> set);
    void Delete(int index);

    // The set at the index, else the first (made as the default set when the list is empty).
    TPanelColumnsClass* GetColumnSet(int index);
    TPanelColumnsClass* GetColumnSet(std::string_view name);
    // Null when a plug-in file system has no set of that name bound to it.
    TPanelColumnsClass* GetColumnSet(std::string_view name, std::string_view fileSystem);

    void Load(const foundation::TXmlConfig& config, const xml::Element* root);
    void Save(foundation::TXmlConfig& config, xml::Element* root);
    void LoadColors(const json::Value& root);
    void SaveColors(json::Value& root);
    void UpdateStyle();

    void StoreSetColors(const TPanelColumnsClass& set);
    void StoreStyleColors();
    void ApplyStyleColors();

private:
    std::vector<std::pair<std::string, std::unique_ptr<TPanelColumnsClass>>> m_sets;
};

// The program's list, made with the option objects.
TPanelColumnsList& ColumnSetList();

// Start-up, on the hooks the configuration chain is made with: ColumnSetList as the owner of
// "ColumnsSets" in the main file and of the column-set records in colors.json. The environment
// (the chain's colour themes, the screen resolution) is set before the chain loads.
void InstallColumnSets(config::ConfigChainHooks& hooks);

} // namespace fileviews
