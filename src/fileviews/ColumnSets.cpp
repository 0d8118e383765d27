/*
 * Keeps the column sets of the file panels: what each column shows, how wide it is and how it
 * looks, with loading, saving and colours per theme. A column's text is parsed once into literal
 * and function parts, which are later formatted for a file. Sets travel through the XML
 * configuration, while from version 15 on their colours travel through JSON records matched by the
 * Unique ids of set and column. The list holds one colour array for each of two themes; the sets
 * themselves carry the colours of the theme in StyleIndex, so these are stored before a theme
 * switch and applied after it.
 */
#include "fileviews/ColumnSets.h"

#include "config/Crc32.h"
#include "config/FavoriteTabs.h"
#include "config/MainConfig.h"
#include "config/TextHelpers.h"
#include "filesources/FileFunctions.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/DebugLog.h"
#include "foundation/TextUtils.h"

#include <cmath>

namespace fileviews
{

using config::TColor;
using filesources::TFileFunction;

namespace
{

// Read at the time of each call, so a new environment reaches later calls, while colours and
// widths already copied into columns stay as they are.
TColumnSetEnvironment s_environment;
// Checksum of the default column titles as last loaded or computed; a set whose titles give the
// same value is taken to have unedited titles.
uint32_t s_defaultTitleHash = 0;
// The version of the main file being loaded, for the set loader.
int32_t s_configVersion = config::kConfigVersion;

const config::TRVFontOptions& MainFont()
{
    return FileViewSettings().fonts[config::rvfMain];
}

// The environment's callback wins when it is set; otherwise the style comes from TColorThemes.
int32_t CurrentStyle()
{
    return s_environment.styleIndex ? s_environment.styleIndex() : config::TColorThemes::StyleIndex();
}

// Style 1 selects theme 1 and any other style theme 0, the same mapping the list uses for its two
// colour arrays. Without themes in the environment a default set of them, built on first use,
// stands in.
const config::TFilePanelColors& PanelColors()
{
    static config::TColorThemes s_defaults;
    config::TColorThemes& themes = s_environment.colorThemes != nullptr ? *s_environment.colorThemes : s_defaults;
    return themes.Theme(CurrentStyle() == 1 ? 1 : 0).FilePanel;
}

// The order matters: AddDefaultColumns pairs these with its functions by position, and Load puts
// them back by position.
std::array<std::string, 5> DefaultTitles()
{
    return {rsColName.Str(), rsColExt.Str(), rsColSize.Str(), rsColDate.Str(), rsColAttr.Str()};
}

// Round half away from zero; a resolution of 0 or less saved by a damaged file leaves the width as
// it is rather than dividing by it.
int32_t ScaleWidth(int32_t width, int32_t currentPpi, int32_t savedPpi)
{
    if (savedPpi <= 0 || savedPpi == currentPpi)
        return width;
    // A width of 100 saved at 96 pixels per inch becomes 150 at 144. The product is taken in
    // double, so it cannot overflow 32 bits before the division.
    return static_cast<int32_t>(std::llround(static_cast<double>(width) * currentPpi / savedPpi));
}

// Writes the keys that LoadColors reads back by name; a key changed here must change there too.
// The title goes along but is not read back.
void ColorsToJson(json::Value& object, const TPanelColumn& column)
{
    object.Set("Unique", column.Unique);
    object.Set("Title", column.Title);
    object.Set("TextColor", column.TextColor);
    object.Set("Background", column.Background);
    object.Set("Background2", column.Background2);
    object.Set("MarkColor", column.MarkColor);
    object.Set("CursorColor", column.CursorColor);
    object.Set("CursorText", column.CursorText);
    object.Set("InactiveCursorColor", column.InactiveCursorColor);
    object.Set("InactiveMarkColor", column.InactiveMarkColor);
}

// A missing key or a value that is not an integer gives the fallback, so a damaged entry costs one
// colour and not the whole record.
TColor JsonColor(const json::Value& object, std::string_view key, TColor fallback)
{
    const json::Value* value = object.Find(key);
    if (value == nullptr || value->Type() != json::ValueType::Integer)
        return fallback;
    return static_cast<TColor>(value->AsInteger());
}

std::string JsonText(const json::Value& object, std::string_view key)
{
    const json::Value* value = object.Find(key);
    return value != nullptr && value->Type() == json::ValueType::String ? value->AsString() : std::string();
}

// Returns the first match by exact text; a record without "Unique" compares as empty text. The
// pointer leads into the array, so use it before anything is added to or erased from that array.
json::Value* FindRecord(json::Value& array, std::string_view unique)
{
    if (!array.IsArray())
        return nullptr;
    for (json::Value& record : array.AsArray())
        if (record.IsObject() && JsonText(record, "Unique") == unique)
            return &record;
    return nullptr;
}

// Null stands for both a missing "Columns" and one of another type. SaveColors then puts a new
// array in its place, while MergeColors leaves the record's columns alone.
json::Value* ColumnsArray(json::Value& record)
{
    json::Value* columns = record.Find("Columns");
    return columns != nullptr && columns->IsArray() ? columns : nullptr;
}

} // namespace

void SetColumnSetEnvironment(TColumnSetEnvironment environment)
{
    s_environment = std::move(environment);
}

const TColumnSetEnvironment& ColumnSetEnvironment()
{
    return s_environment;
}

// Ids are compared as exact text when colour records are looked up, so new ones get a single form:
// no braces around them and hex digits in upper case.
std::string NewUniqueID()
{
    foundation::Guid guid{};
    foundation::NewGuid(guid);
    std::string text = config::GuidToString(guid);
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, text.size() - 2);
    for (char& c : text)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The reverse of GetColumnAlignStr. Text other than the two tested here, "<-" included, means 0.
int32_t StrToAlign(std::string_view text)
{
    if (text == "->")
        return 1;
    if (text == "=")
        return 2;
    return 0;
}

uint32_t DefaultTitleHash()
{
    return s_defaultTitleHash;
}

void SetDefaultTitleHash(uint32_t hash)
{
    s_defaultTitleHash = hash;
}

// The checksum runs on from title to title, starting at 0. Load does the same over a set's own
// titles, and the two must stay alike or default titles are no longer recognised.
void UpdateDefaultTitleHash()
{
    uint32_t crc = 0;
    for (const std::string& title : DefaultTitles())
        crc = config::UpdateCrc32(crc, title);
    s_defaultTitleHash = crc;
}

// TPanelColumn

std::unique_ptr<TPanelColumn> TPanelColumn::CreateNew()
{
    auto column = std::make_unique<TPanelColumn>();
    column->Unique = NewUniqueID();
    return column;
}

// An empty id is replaced by a new one, since the id is what ties a column to its colour record.
void TPanelColumn::SetUnique(std::string value)
{
    Unique = value.empty() ? NewUniqueID() : std::move(value);
}

// Splits the text at its brackets: "Size: [F] b" gives the literal "Size: ", the function "F" and
// the literal " b". Empty brackets and empty stretches between them add no entry.
void TPanelColumn::SetFuncString(std::string value)
{
    FuncList.clear();
    FuncString = std::move(value);
    // The view looks into the member and not into the argument, which has been moved from;
    // FuncString must therefore not change while the loop runs.
    std::string_view rest = FuncString;
    for (size_t open = rest.find('['); open != std::string_view::npos; open = rest.find('['))
    {
        if (open > 0)
            FuncList.push_back({std::string(rest.substr(0, open)), false});
        rest.remove_prefix(open + 1);
        const size_t close = rest.find(']');
        // An opening bracket that is never closed is dropped and what follows it becomes a
        // literal: "x[ab" gives the literals "x" and "ab".
        if (close == std::string_view::npos)
            break;
        if (close > 0)
            FuncList.push_back({std::string(rest.substr(0, close)), true});
        rest.remove_prefix(close + 1);
    }
    if (!rest.empty())
        FuncList.push_back({std::string(rest), false});
}

// Joins the parts in their order: literals go in unchanged and functions are formatted for this
// file. A column without parts gives an empty string.
std::string TPanelColumn::GetColumnResultString(filesources::TFile& file, filesources::IFileSource& fileSource) const
{
    std::string result;
    for (const TFuncListEntry& entry : FuncList)
        result += entry.isFunction ? filesources::FormatFileFunction(entry.text, file, fileSource, false) : entry.text;
    return result;
}

// TColPrm

TColPrm::TColPrm()
{
    // Starts a bundle as a copy of the panel-wide look at this moment. Settings changed later do
    // not reach a bundle that already exists.
    const config::TRVFontOptions& font = MainFont();
    FontName = font.name;
    FontSize = font.size;
    FontStyle = font.style;
    const config::TFilePanelColors& colors = PanelColors();
    TextColor = colors.ForeColor;
    Background = colors.BackColor;
    Background2 = colors.BackColor2;
    MarkColor = colors.MarkColor;
    CursorColor = colors.CursorColor;
    CursorText = colors.CursorText;
    InactiveCursorColor = colors.InactiveCursorColor;
    InactiveMarkColor = colors.InactiveMarkColor;
    const config::TMainSettings& settings = FileViewSettings();
    UseInvertedSelection = settings.colorsUseInvertedSelection;
    UseInactiveSelColor = settings.colorsUseInactiveSelColor;
    Overcolor = settings.colorsAllowOverColor;
}

// TPanelColumnsClass

TPanelColumn* TPanelColumnsClass::GetColumnItem(int index) const
{
    // Returns null for an invalid index. The set keeps ownership, so the pointer lasts only until
    // the column is deleted or the set is cleared.
    return Valid(index) ? Columns[static_cast<size_t>(index)].get() : nullptr;
}

// The width is stored as given; scaling it to the screen is up to the caller, as AddDefaultColumns
// does.
int TPanelColumnsClass::Add(std::string title, std::string funcString, int32_t width, int32_t align)
{
    std::unique_ptr<TPanelColumn> column = TPanelColumn::CreateNew();
    column->Title = std::move(title);
    column->SetFuncString(std::move(funcString));
    column->Width = width;
    column->Align = align;
    // The column has to be in the set first, because SetColumnPrm finds it by its index.
    const int index = AddItem(std::move(column));
    // A new bundle holds the panel-wide font, theme colours and flags.
    SetColumnPrm(index, TColPrm());
    return index;
}

int TPanelColumnsClass::AddItem(std::unique_ptr<TPanelColumn> column)
{
    Columns.push_back(std::move(column));
    return GetCount() - 1;
}

void TPanelColumnsClass::Delete(int index)
{
    if (Valid(index))
        Columns.erase(Columns.begin() + index);
}

void TPanelColumnsClass::Exchange(int index1, int index2)
{
    // Unlike the setters, which ignore a wrong index, at() throws std::out_of_range here. Both
    // positions are checked before the swap, so a failure changes nothing.
    std::swap(Columns.at(static_cast<size_t>(index1)), Columns.at(static_cast<size_t>(index2)));
}

// Makes a deep copy, ids included, so the copy answers to the same colour records as its source.
// The old columns go first, which is why the source must be another set; a null source leaves this
// one just cleared.
void TPanelColumnsClass::Assign(const TPanelColumnsClass* other)
{
    Clear();
    if (other == nullptr)
        return;
    Name = other->Name;
    Unique = other->Unique;
    FileSystem = other->FileSystem;
    CustomView = other->CustomView;
    CursorBorder = other->CursorBorder;
    CursorBorderColor = other->CursorBorderColor;
    UseFrameCursor = other->UseFrameCursor;
    for (const std::unique_ptr<TPanelColumn>& source : other->Columns)
    {
        auto column = std::make_unique<TPanelColumn>();
        column->Unique = source->Unique;
        column->Title = source->Title;
        // Goes through the setter so that the list of parts is built again along with the text.
        column->SetFuncString(source->FuncString);
        column->Width = source->Width;
        column->Align = source->Align;
        column->FontName = source->FontName;
        column->FontSize = source->FontSize;
        column->FontStyle = source->FontStyle;
        column->TextColor = source->TextColor;
        column->Background = source->Background;
        column->Background2 = source->Background2;
        column->MarkColor = source->MarkColor;
        column->CursorColor = source->CursorColor;
        column->CursorText = source->CursorText;
        column->InactiveCursorColor = source->InactiveCursorColor;
        column->InactiveMarkColor = source->InactiveMarkColor;
        column->UseInvertedSelection = source->UseInvertedSelection;
        column->UseInactiveSelColor = source->UseInactiveSelColor;
        column->Overcolor = source->Overcolor;
        Columns.push_back(std::move(column));
    }
}

std::string TPanelColumnsClass::GetColumnTitle(int index) const
{
    return Valid(index) ? Columns[static_cast<size_t>(index)]->Title : std::string();
}

std::string TPanelColumnsClass::GetColumnFuncString(int index) const
{
    return Valid(index) ? Columns[static_cast<size_t>(index)]->FuncString : std::string();
}

int32_t TPanelColumnsClass::GetColumnWidth(int index) const
{
    return Valid(index) ? Columns[static_cast<size_t>(index)]->Width : 0;
}

int32_t TPanelColumnsClass::GetColumnAlign(int index) const
{
    return Valid(index) ? Columns[static_cast<size_t>(index)]->Align : 0;
}

// The reverse of StrToAlign for 0, 1 and 2. An alignment outside these gives an empty string, as a
// wrong index does.
std::string TPanelColumnsClass::GetColumnAlignStr(int index) const
{
    if (!Valid(index))
        return {};
    switch (Columns[static_cast<size_t>(index)]->Align)
    {
    case 0:
        return "<-";
    case 1:
        return "->";
    case 2:
        return "=";
    default:
        return {};
    }
}

// Generates the getters of a column's look. The stored field counts only when Custom(index) holds;
// otherwise the panel-wide value is read afresh on each call, so a changed setting or theme shows
// without any column being touched.
#define RV_LOOK_GETTER(Type, Getter, Field, Fallback)                                                                  \
    Type TPanelColumnsClass::Getter(int index) const                                                                   \
    {                                                                                                                  \
        return Custom(index) ? Columns[static_cast<size_t>(index)]->Field : (Fallback);                                \
    }

RV_LOOK_GETTER(std::string, GetColumnFontName, FontName, MainFont().name)
RV_LOOK_GETTER(int32_t, GetColumnFontSize, FontSize, MainFont().size)
RV_LOOK_GETTER(int32_t, GetColumnFontStyle, FontStyle, MainFont().style)
RV_LOOK_GETTER(TColor, GetColumnTextColor, TextColor, PanelColors().ForeColor)
RV_LOOK_GETTER(TColor, GetColumnBackground, Background, PanelColors().BackColor)
RV_LOOK_GETTER(TColor, GetColumnBackground2, Background2, PanelColors().BackColor2)
RV_LOOK_GETTER(TColor, GetColumnMarkColor, MarkColor, PanelColors().MarkColor)
RV_LOOK_GETTER(TColor, GetColumnCursorColor, CursorColor, PanelColors().CursorColor)
RV_LOOK_GETTER(TColor, GetColumnCursorText, CursorText, PanelColors().CursorText)
RV_LOOK_GETTER(TColor, GetColumnInactiveCursorColor, InactiveCursorColor, PanelColors().InactiveCursorColor)
RV_LOOK_GETTER(TColor, GetColumnInactiveMarkColor, InactiveMarkColor, PanelColors().InactiveMarkColor)
RV_LOOK_GETTER(bool, GetColumnUseInvertedSelection, UseInvertedSelection, FileViewSettings().colorsUseInvertedSelection)
RV_LOOK_GETTER(bool, GetColumnUseInactiveSelColor, UseInactiveSelColor, FileViewSettings().colorsUseInactiveSelColor)
RV_LOOK_GETTER(bool, GetColumnOvercolor, Overcolor, FileViewSettings().colorsAllowOverColor)
RV_LOOK_GETTER(int32_t, GetColumnBorderFrameWidth, BorderFrameWidth, FileViewSettings().colorsGBorderFrameWidth)
#undef RV_LOOK_GETTER

foundation::TFontQuality TPanelColumnsClass::GetColumnFontQuality(int) const
{
    // The quality is not kept per column: the index is ignored and the panel font's quality
    // applies to the whole set.
    return MainFont().quality;
}

bool TPanelColumnsClass::GetCursorBorder() const
{
    // The cursor frame belongs to the set and not to a column, so CustomView alone decides here
    // and in the two getters below.
    return CustomView ? CursorBorder : FileViewSettings().colorsUseCursorBorder;
}

TColor TPanelColumnsClass::GetCursorBorderColor() const
{
    return CustomView ? CursorBorderColor : PanelColors().CursorBorderColor;
}

bool TPanelColumnsClass::GetUseFrameCursor() const
{
    return CustomView ? UseFrameCursor : FileViewSettings().colorsUseFrameCursor;
}

// Generates setters that write the stored field whether or not the set has a custom view. A look
// set while CustomView is off is thus kept, but the look getters do not return it until the flag
// is on. A wrong index is ignored.
#define RV_SETTER(Setter, Type, Field)                                                                                 \
    void TPanelColumnsClass::Setter(int index, Type value)                                                             \
    {                                                                                                                  \
        if (Valid(index))                                                                                              \
            Columns[static_cast<size_t>(index)]->Field = std::move(value);                                             \
    }

RV_SETTER(SetColumnTitle, std::string, Title)
RV_SETTER(SetColumnWidth, int32_t, Width)
RV_SETTER(SetColumnFontName, std::string, FontName)
RV_SETTER(SetColumnFontSize, int32_t, FontSize)
RV_SETTER(SetColumnFontStyle, int32_t, FontStyle)
RV_SETTER(SetColumnTextColor, TColor, TextColor)
RV_SETTER(SetColumnBackground, TColor, Background)
RV_SETTER(SetColumnBackground2, TColor, Background2)
RV_SETTER(SetColumnMarkColor, TColor, MarkColor)
RV_SETTER(SetColumnCursorColor, TColor, CursorColor)
RV_SETTER(SetColumnCursorText, TColor, CursorText)
RV_SETTER(SetColumnInactiveCursorColor, TColor, InactiveCursorColor)
RV_SETTER(SetColumnInactiveMarkColor, TColor, InactiveMarkColor)
RV_SETTER(SetColumnUseInvertedSelection, bool, UseInvertedSelection)
RV_SETTER(SetColumnUseInactiveSelColor, bool, UseInactiveSelColor)
RV_SETTER(SetColumnOvercolor, bool, Overcolor)
#undef RV_SETTER

void TPanelColumnsClass::SetUnique(std::string value)
{
    // Gives a set without an id a new one, as for a column; the list finds the set's colour
    // records by it.
    Unique = value.empty() ? NewUniqueID() : std::move(value);
}

// Reads through the getters, so for a set without a custom view the bundle holds the panel-wide
// look and not the stored fields. The caller owns the result, which is null for a wrong index.
std::unique_ptr<TColPrm> TPanelColumnsClass::GetColumnPrm(int index) const
{
    if (!Valid(index))
        return nullptr;
    auto prm = std::make_unique<TColPrm>();
    prm->FontName = GetColumnFontName(index);
    prm->FontSize = GetColumnFontSize(index);
    prm->FontStyle = GetColumnFontStyle(index);
    prm->TextColor = GetColumnTextColor(index);
    prm->Background = GetColumnBackground(index);
    prm->Background2 = GetColumnBackground2(index);
    prm->MarkColor = GetColumnMarkColor(index);
    prm->CursorColor = GetColumnCursorColor(index);
    prm->CursorText = GetColumnCursorText(index);
    prm->InactiveCursorColor = GetColumnInactiveCursorColor(index);
    prm->InactiveMarkColor = GetColumnInactiveMarkColor(index);
    prm->UseInvertedSelection = GetColumnUseInvertedSelection(index);
    prm->UseInactiveSelColor = GetColumnUseInactiveSelColor(index);
    prm->Overcolor = GetColumnOvercolor(index);
    return prm;
}

// Writes the stored fields directly, whatever CustomView says. Passing back a bundle from
// GetColumnPrm while CustomView is off therefore replaces the stored look with the panel-wide one.
void TPanelColumnsClass::SetColumnPrm(int index, const TColPrm& prm)
{
    TPanelColumn* column = GetColumnItem(index);
    if (column == nullptr)
        return;
    column->FontName = prm.FontName;
    column->FontSize = prm.FontSize;
    column->FontStyle = prm.FontStyle;
    column->TextColor = prm.TextColor;
    column->Background = prm.Background;
    column->Background2 = prm.Background2;
    column->MarkColor = prm.MarkColor;
    column->CursorColor = prm.CursorColor;
    column->CursorText = prm.CursorText;
    column->InactiveCursorColor = prm.InactiveCursorColor;
    column->InactiveMarkColor = prm.InactiveMarkColor;
    column->UseInvertedSelection = prm.UseInvertedSelection;
    column->UseInactiveSelColor = prm.UseInactiveSelColor;
    column->Overcolor = prm.Overcolor;
}

TFileFunctions TPanelColumnsClass::GetColumnFunctions(int index) const
{
    // Callers check the index; a wrong one is a list-index error, as for any list.
    static_cast<void>(Columns.at(static_cast<size_t>(index)));
    // Variant functions are numbered across the whole set, so the walk has to begin at the first
    // column. If column 0 has one variant and column 1 has two, asking for column 1 gives
    // fsfVariant + 1 and fsfVariant + 2.
    int variants = 0;
    TFileFunctions result;
    for (int i = 0; i <= index; ++i)
        for (const TFuncListEntry& entry : Columns[static_cast<size_t>(i)]->FuncList)
        {
            if (!entry.isFunction)
                continue;
            TFileFunction function = filesources::GetFileFunctionByName(entry.text);
            // The count goes up for variants only, and the number is capped at fsfMaximum, so
            // variants beyond the range share that last value.
            if (function == filesources::fsfVariant)
                function = static_cast<TFileFunction>(
                    std::min(filesources::fsfVariant + variants++, static_cast<int>(filesources::fsfMaximum)));
            // Earlier columns are walked for their variants alone; only the requested column adds
            // functions, and names that are not recognised are left out.
            if (i == index && function != filesources::fsfInvalid)
                result.push_back(function);
        }
    return result;
}

// Visits parts in the same order as GetColumnFunctions, so entry n here belongs to fsfVariant + n
// as long as the cap is not reached. Repeated names are kept, as dropping one would shift the
// numbers after it.
std::vector<std::string> TPanelColumnsClass::GetVariantFileProperties() const
{
    std::vector<std::string> result;
    for (const std::unique_ptr<TPanelColumn>& column : Columns)
        for (const TFuncListEntry& entry : column->FuncList)
            if (entry.isFunction && filesources::GetFileFunctionByName(entry.text) == filesources::fsfVariant)
                result.push_back(entry.text);
    return result;
}

std::string TPanelColumnsClass::GetColumnItemResultString(int index, filesources::TFile& file,
                                                          filesources::IFileSource& fileSource) const
{
    // A wrong index gives an empty text, so a caller may ask for a column that is no longer there.
    const TPanelColumn* column = GetColumnItem(index);
    return column != nullptr ? column->GetColumnResultString(file, fileSource) : std::string();
}

void TPanelColumnsClass::AddDefaultColumns()
{
    // Columns are appended and not replaced, so the set should be empty at this point; Load calls
    // this only when it has found no columns.
    Name = "Default";
    FileSystem = std::string(kGeneralFileSystem);
    const std::array<std::string, 5> titles = DefaultTitles();
    // The widths are for 96 pixels per inch, as a stored set's are scaled from its own resolution.
    const auto width = [](int32_t at96) { return ScaleWidth(at96, s_environment.pixelsPerInch, 96); };
    // At 144 pixels per inch the width of 250 becomes 375. The brackets make SetFuncString take
    // the whole text as one function.
    Add(titles[0], "[RV().GETFILENAMENOEXT{}]", width(250), 0);
    Add(titles[1], "[RV().GETFILEEXT{}]", width(50), 0);
    Add(titles[2], "[RV().GETFILESIZE{}]", width(70), 1);
    Add(titles[3], "[RV().GETFILETIME{}]", width(140), 1);
    Add(titles[4], "[RV().GETFILEATTR{}]", width(100), 0);
    // The titles now in use become the reference, so a set saved with them is recognised at the
    // next load.
    UpdateDefaultTitleHash();
}

// Builds a complete standard set with a new id and the panel's cursor settings. Load's fallback
// for a set without columns uses AddDefaultColumns alone and so keeps the id and flags it has
// read.
void TPanelColumnsClass::MakeDefault()
{
    AddDefaultColumns();
    Unique = NewUniqueID();
    CustomView = false;
    CursorBorder = FileViewSettings().colorsUseCursorBorder;
    CursorBorderColor = PanelColors().CursorBorderColor;
    UseFrameCursor = FileViewSettings().colorsUseFrameCursor;
}

void TPanelColumnsClass::Load(const foundation::TXmlConfig& config, const xml::Element* node, int32_t configVersion)
{
    const config::TMainSettings& settings = FileViewSettings();
    const config::TFilePanelColors& colors = PanelColors();
    const config::TRVFontOptions& font = MainFont();
    const int32_t currentPpi = s_environment.pixelsPerInch;
    // Before version 15 the colours stood in the XML next to the columns; from then on the XML is
    // not asked for them.
    const bool legacyColors = configVersion < 15;

    SetUnique(config.ReadString(node, "Unique", ""));
    CustomView = config.ReadBool(node, "CustomView", false);
    FileSystem = config.ReadString(node, "FileSystem", kGeneralFileSystem);
    // Without a saved resolution the current one is assumed, which leaves the widths unscaled.
    const int32_t savedPpi = config.ReadInteger(node, "PixelsPerInch", currentPpi);
    CursorBorder = config.ReadAttrBool(node, "CursorBorder/Enabled", settings.colorsUseCursorBorder);
    UseFrameCursor = config.ReadAttrBool(node, "UseFrameCursor", settings.colorsUseFrameCursor);
    // Until colors.json gives their own (a rebuilt one has none), the colours are the panel's, which
    // the options show and store.
    CursorBorderColor = legacyColors ? config.ReadInteger(node, "CursorBorder/Color", colors.CursorBorderColor)
                                     : colors.CursorBorderColor;

    // The columns are dropped only now, after the set's own values have been read; those values do
    // not depend on the columns.
    Clear();
    if (const xml::Element* columns = config.LocateNode(node, "Columns", false))
        for (const xml::Node* child = columns->FirstChild(); child != nullptr; child = child->NextSibling())
        {
            const xml::Element* item = child->AsElement();
            // Text, comments and elements of another name between the columns are passed over.
            if (item == nullptr || item->Name() != "Column")
                continue;
            auto column = std::make_unique<TPanelColumn>();
            column->Title = config.ReadString(item, "Title", "");
            column->SetUnique(config.ReadString(item, "Unique", ""));
            column->SetFuncString(config.ReadString(item, "FuncString", ""));
            // The default of 50 is scaled like a stored width: with a set saved at 96 and a screen
            // at 144 it becomes 75.
            column->Width = ScaleWidth(config.ReadInteger(item, "Width", 50), currentPpi, savedPpi);
            column->Align = config.ReadInteger(item, "Align", 0);
            // ReadFont needs somewhere to put the quality, but the value is not kept, since the
            // quality is panel-wide.
            foundation::TFontQuality quality = foundation::fqDefault;
            config.ReadFont(item, "Font", column->FontName, column->FontSize, column->FontStyle, quality, font.name,
                            font.size, font.style, foundation::fqDefault);
            // The panel's colours go in first and stay unless an old file, just below, or a colour
            // record applied later replaces them.
            column->TextColor = colors.ForeColor;
            column->Background = colors.BackColor;
            column->Background2 = colors.BackColor2;
            column->MarkColor = colors.MarkColor;
            column->CursorColor = colors.CursorColor;
            column->CursorText = colors.CursorText;
            column->InactiveCursorColor = colors.InactiveCursorColor;
            column->InactiveMarkColor = colors.InactiveMarkColor;
            if (legacyColors)
            {
                column->TextColor = config.ReadInteger(item, "TextColor", colors.ForeColor);
                column->Background = config.ReadInteger(item, "Background", colors.BackColor);
                column->Background2 = config.ReadInteger(item, "Background2", colors.BackColor2);
                column->MarkColor = config.ReadInteger(item, "MarkColor", colors.MarkColor);
                column->CursorColor = config.ReadInteger(item, "CursorColor", colors.CursorColor);
                column->CursorText = config.ReadInteger(item, "CursorText", colors.CursorText);
                column->InactiveCursorColor =
                    config.ReadInteger(item, "InactiveCursorColor", colors.InactiveCursorColor);
                column->InactiveMarkColor = config.ReadInteger(item, "InactiveMarkColor", colors.InactiveMarkColor);
            }
            column->UseInvertedSelection =
                config.ReadBool(item, "UseInvertedSelection", settings.colorsUseInvertedSelection);
            column->UseInactiveSelColor =
                config.ReadBool(item, "UseInactiveSelColor", settings.colorsUseInactiveSelColor);
            // A missing flag reads as true here, whereas a new TColPrm takes the panel-wide
            // setting.
            column->Overcolor = config.ReadBool(item, "Overcolor", true);
            Columns.push_back(std::move(column));
        }

    // Returning here skips the title check: the columns just added already carry the current
    // titles, and the hash has been updated.
    if (Columns.empty())
    {
        AddDefaultColumns();
        return;
    }
    uint32_t crc = 0;
    for (const std::unique_ptr<TPanelColumn>& column : Columns)
        crc = config::UpdateCrc32(crc, column->Title);
    // Equal checksums mean the titles are still the defaults from the time of saving, so they take
    // on the present default texts, for example after a change of language. One renamed column
    // changes the checksum, and then the titles stay as the user wrote them.
    if (crc == s_defaultTitleHash)
    {
        const std::array<std::string, 5> titles = DefaultTitles();
        for (size_t i = 0; i < titles.size() && i < Columns.size(); ++i)
            Columns[i]->Title = titles[i];
        UpdateDefaultTitleHash();
    }
}

// Writes no colours, as those go out through SaveColors, and no name, which the list writes from
// its own key.
void TPanelColumnsClass::Save(foundation::TXmlConfig& config, xml::Element* node) const
{
    config.AppendValue(node, "Unique", Unique);
    config.AppendBool(node, "CustomView", CustomView);
    config.AppendValue(node, "FileSystem", FileSystem);
    // Load has already scaled the widths to this resolution, so it is the one to be saved with
    // them; any other would scale them a second time at the next load.
    config.AppendInteger(node, "PixelsPerInch", s_environment.pixelsPerInch);
    config.WriteAttrBool(node, "CursorBorder/Enabled", CursorBorder);
    config.WriteAttrBool(node, "UseFrameCursor", UseFrameCursor);
    xml::Element* columns = config.AppendNode(node, "Columns");
    for (const std::unique_ptr<TPanelColumn>& column : Columns)
    {
        xml::Element* item = config.AppendNode(columns, "Column");
        config.AppendValue(item, "Title", column->Title);
        config.AppendValue(item, "Unique", column->Unique);
        config.AppendValue(item, "FuncString", column->FuncString);
        config.AppendInteger(item, "Width", column->Width);
        config.AppendInteger(item, "Align", column->Align);
        // Fixed at the default because a column has no quality of its own.
        config.WriteFont(item, "Font", column->FontName, column->FontSize, column->FontStyle, foundation::fqDefault);
        config.AppendBool(item, "UseInvertedSelection", column->UseInvertedSelection);
        config.AppendBool(item, "UseInactiveSelColor", column->UseInactiveSelColor);
        config.AppendBool(item, "Overcolor", column->Overcolor);
    }
}

// Matches records to columns by id, so their order is free. A column without a record keeps its
// colours, but a key missing from a matched record falls back to the panel's colour and not to the
// column's earlier one.
void TPanelColumnsClass::LoadColors(const json::Value& record)
{
    const config::TFilePanelColors& colors = PanelColors();
    CursorBorderColor = JsonColor(record, "CursorBorderColor", colors.CursorBorderColor);
    const json::Value* array = record.Find("Columns");
    // The cursor border colour has been taken by now, so a record without columns still has that
    // effect.
    if (array == nullptr || !array->IsArray())
        return;
    for (const std::unique_ptr<TPanelColumn>& column : Columns)
        for (const json::Value& item : array->AsArray())
        {
            if (!item.IsObject() || JsonText(item, "Unique") != column->Unique)
                continue;
            column->TextColor = JsonColor(item, "TextColor", colors.ForeColor);
            column->Background = JsonColor(item, "Background", colors.BackColor);
            column->Background2 = JsonColor(item, "Background2", colors.BackColor2);
            column->MarkColor = JsonColor(item, "MarkColor", colors.MarkColor);
            column->CursorColor = JsonColor(item, "CursorColor", colors.CursorColor);
            column->CursorText = JsonColor(item, "CursorText", colors.CursorText);
            column->InactiveCursorColor = JsonColor(item, "InactiveCursorColor", colors.InactiveCursorColor);
            column->InactiveMarkColor = JsonColor(item, "InactiveMarkColor", colors.InactiveMarkColor);
            // The first record with the id wins; later duplicates are not looked at.
            break;
        }
}

void TPanelColumnsClass::SaveColors(json::Value& record) const
{
    record.Set("Unique", Unique);
    record.Set("Name", Name);
    record.Set("CursorBorderColor", CursorBorderColor);
    json::Value* array = ColumnsArray(record);
    if (array == nullptr)
        array = &record.Set("Columns", json::Value::MakeArray());
    // Emptying the array first makes the record mirror the set: deleted columns disappear from it
    // and the order follows the set.
    array->AsArray().clear();
    for (const std::unique_ptr<TPanelColumn>& column : Columns)
    {
        json::Value item = json::Value::MakeObject();
        ColorsToJson(item, *column);
        array->AsArray().push_back(std::move(item));
    }
}

// Adapts the record of the theme not in use to a changed list of columns. New columns enter with
// their present colours, records of deleted ones go, and existing ones are left alone, because the
// set's colours belong to the current theme.
void TPanelColumnsClass::MergeColors(json::Value& record) const
{
    record.Set("Name", Name);
    json::Value* array = ColumnsArray(record);
    if (array == nullptr)
        return;
    json::Value::Array& items = array->AsArray();
    // The looked-up pointer is only tested for null and not kept, as adding an item may move the
    // others.
    for (const std::unique_ptr<TPanelColumn>& column : Columns)
        if (FindRecord(*array, column->Unique) == nullptr)
        {
            json::Value item = json::Value::MakeObject();
            ColorsToJson(item, *column);
            items.push_back(std::move(item));
        }
    // Runs backwards so that an erase does not shift the items still to be visited. The test comes
    // before the decrement takes effect, so the unsigned index ends properly at 0 and an empty
    // array is skipped.
    for (size_t i = items.size(); i-- > 0;)
    {
        // An item that is not an object counts as having an empty id, so it is removed unless a
        // column's id is empty too.
        const std::string unique = items[i].IsObject() ? JsonText(items[i], "Unique") : std::string();
        bool matched = false;
        for (const std::unique_ptr<TPanelColumn>& column : Columns)
            matched = matched || column->Unique == unique;
        if (!matched)
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Folds the set into the running checksum from `seed`, so several sets can be chained by passing
// the result on. The order of the steps is part of the value. Ids and the file system are left
// out, so changing only those goes unnoticed.
uint32_t TPanelColumnsClass::GetSignature(uint32_t seed) const
{
    uint32_t crc = seed;
    for (const std::unique_ptr<TPanelColumn>& column : Columns)
    {
        crc = config::UpdateCrc32(crc, column->Title);
        for (const TFuncListEntry& entry : column->FuncList)
            crc = config::UpdateCrc32(crc, entry.text);
        crc = config::UpdateCrc32Int32(crc, column->Width);
        crc = config::UpdateCrc32Int32(crc, column->Align);
        // Without a custom view the stored look has no effect on the display, so it must not
        // change the signature either.
        if (CustomView)
        {
            crc = config::UpdateCrc32(crc, column->FontName);
            crc = config::UpdateCrc32Int32(crc, column->FontSize);
            crc = config::UpdateCrc32Int32(crc, column->FontStyle);
            for (TColor color :
                 {column->TextColor, column->Background, column->Background2, column->MarkColor, column->CursorColor,
                  column->CursorText, column->InactiveCursorColor, column->InactiveMarkColor})
                crc = config::UpdateCrc32Int32(crc, color);
            crc = config::UpdateCrc32Byte(crc, column->UseInvertedSelection);
            crc = config::UpdateCrc32Byte(crc, column->UseInactiveSelColor);
            crc = config::UpdateCrc32Byte(crc, column->Overcolor);
        }
    }
    crc = config::UpdateCrc32(crc, Name);
    crc = config::UpdateCrc32Byte(crc, CustomView);
    crc = config::UpdateCrc32Byte(crc, CursorBorder);
    crc = config::UpdateCrc32Int32(crc, CursorBorderColor);
    crc = config::UpdateCrc32Byte(crc, UseFrameCursor);
    return crc;
}

// TPanelColumnsList

TPanelColumnsList::TPanelColumnsList()
    : StyleIndex(CurrentStyle())
    , StyleColors{json::Value::MakeArray(), json::Value::MakeArray()}
{
}

// Gives the first match, or -1, which GetColumnSet by index turns into its fallback.
int TPanelColumnsList::IndexOf(std::string_view name) const
{
    for (size_t i = 0; i < m_sets.size(); ++i)
        if (config::SameTextAscii(m_sets[i].first, name))
            return static_cast<int>(i);
    return -1;
}

int TPanelColumnsList::Add(std::unique_ptr<TPanelColumnsClass> set)
{
    // The reference is taken before the pointer moves into the list. It stays valid because the
    // set itself lives on the heap and does not move with the list's entries.
    TPanelColumnsClass& added = *set;
    m_sets.emplace_back(added.Name, std::move(set));
    // Gives the new set a colour record in both themes, so that a later switch finds one to apply.
    StoreSetColors(added);
    return Count() - 1;
}

void TPanelColumnsList::Insert(int index, std::unique_ptr<TPanelColumnsClass> set)
{
    TPanelColumnsClass& added = *set;
    // An index outside the list is brought to the nearest end: in a list of 4 sets, -3 inserts at
    // 0 and 9 appends at 4.
    const size_t at = std::min(static_cast<size_t>(std::max(index, 0)), m_sets.size());
    m_sets.emplace(m_sets.begin() + static_cast<std::ptrdiff_t>(at), added.Name, std::move(set));
    StoreSetColors(added);
}

// Removes the set but not its colour records. Those of the current theme go when StoreStyleColors
// next rebuilds the array.
void TPanelColumnsList::Delete(int index)
{
    if (index >= 0 && index < Count())
        m_sets.erase(m_sets.begin() + index);
}

// An index outside the list gives the first set, and an empty list first gets a default one. A
// mere lookup can therefore add a set and its colour records.
TPanelColumnsClass* TPanelColumnsList::GetColumnSet(int index)
{
    if (index >= 0 && index < Count())
        return SetAt(index);
    if (m_sets.empty())
    {
        auto set = std::make_unique<TPanelColumnsClass>();
        set->MakeDefault();
        Add(std::move(set));
    }
    return SetAt(0);
}

TPanelColumnsClass* TPanelColumnsList::GetColumnSet(std::string_view name)
{
    // An unknown name arrives as -1 and ends at the first set, so a caller that must know whether
    // the name exists should ask IndexOf.
    return GetColumnSet(IndexOf(name));
}

TPanelColumnsClass* TPanelColumnsList::GetColumnSet(std::string_view name, std::string_view fileSystem)
{
    // Without a particular file system the search goes by name alone and has the fallback to the
    // first set.
    if (fileSystem.empty() || config::SameTextAscii(fileSystem, kGeneralFileSystem))
        return GetColumnSet(name);
    for (const auto& [key, set] : m_sets)
        if (config::SameTextAscii(key, name) && config::SameTextAscii(set->FileSystem, fileSystem))
            return set.get();
    // There is no fallback for a particular file system: unless name and file system both match,
    // the result is null and the caller has to check for it.
    return nullptr;
}

void TPanelColumnsList::Load(const foundation::TXmlConfig& config, const xml::Element* root)
{
    Clear();
    s_configVersion = config.ReadAttrInteger(root, "ConfigVersion", config::kConfigVersion);
    if (const xml::Element* sets = config.LocateNode(root, "ColumnsSets", false))
    {
        // Has to be read before the sets, since each of them compares its titles with this value
        // as it loads.
        s_defaultTitleHash = static_cast<uint32_t>(config.ReadAttrInt64(sets, "DefaultTitleHash", 0));
        for (const xml::Node* child = sets->FirstChild(); child != nullptr; child = child->NextSibling())
        {
            const xml::Element* node = child->AsElement();
            if (node == nullptr || node->Name() != "ColumnsSet")
                continue;
            std::string name;
            // A set without a name cannot be looked up, so it is logged and skipped while the rest
            // still load.
            if (!config.TryReadString(node, "Name", name))
            {
                foundation::LogDebug("Invalid entry in configuration: ", config.BuildNodePath(node), ".");
                continue;
            }
            auto set = std::make_unique<TPanelColumnsClass>();
            set->Name = name;
            TPanelColumnsClass& loaded = *set;
            // Goes in directly and not through Add, so no colour records are stored yet: the set
            // holds only provisional colours until LoadColors applies the theme's, or old colours
            // are gathered below.
            m_sets.emplace_back(name, std::move(set));
            loaded.Load(config, node, s_configVersion);
        }
    }
    // An old file knows a single group of colours. They are stored for the current theme and
    // copied to the other, so both begin alike.
    if (s_configVersion < 15)
    {
        StoreStyleColors();
        StyleColors[StyleIndex == 1 ? 0 : 1] = StyleColors[StyleIndex == 1 ? 1 : 0];
    }
}

void TPanelColumnsList::Save(foundation::TXmlConfig& config, xml::Element* root)
{
    xml::Element* sets = config.LocateNode(root, "ColumnsSets", true);
    // Emptied first, so that sets deleted since the last save do not survive in the file.
    config.EmptyNode(sets);
    config.WriteAttrInt64(sets, "DefaultTitleHash", s_defaultTitleHash);
    for (const auto& [name, set] : m_sets)
    {
        xml::Element* node = config.AppendNode(sets, "ColumnsSet");
        config.AppendValue(node, "Name", name);
        set->Save(config, node);
    }
}

// Rebuilds the array of the theme in StyleIndex from the sets' present colours. It must run while
// StyleIndex still names the theme those colours belong to. Records of sets no longer in the list
// are dropped on the way.
void TPanelColumnsList::StoreStyleColors()
{
    json::Value& array = StyleColors[StyleIndex == 1 ? 1 : 0];
    array = json::Value::MakeArray();
    for (const auto& entry : m_sets)
    {
        json::Value record = json::Value::MakeObject();
        entry.second->SaveColors(record);
        array.AsArray().push_back(std::move(record));
    }
}

// Brings the stored colours of the theme in StyleIndex into the sets. A set without a record there
// keeps the colours it has.
void TPanelColumnsList::ApplyStyleColors()
{
    json::Value& array = StyleColors[StyleIndex == 1 ? 1 : 0];
    for (const auto& entry : m_sets)
        if (const json::Value* record = FindRecord(array, entry.second->Unique))
            entry.second->LoadColors(*record);
}

// Updates both themes after a set is added. The current theme's record is written anew, while the
// other's is only merged so that its own colours survive. Where a theme has no record yet, it
// starts with the set's present colours.
void TPanelColumnsList::StoreSetColors(const TPanelColumnsClass& set)
{
    const size_t current = StyleIndex == 1 ? 1 : 0;
    for (size_t theme : {current, 1 - current})
    {
        json::Value& array = StyleColors[theme];
        if (!array.IsArray())
            array = json::Value::MakeArray();
        json::Value* record = FindRecord(array, set.Unique);
        // The lookup is repeated for each theme, and the pointer is used before anything is added
        // to that array.
        if (record != nullptr && theme == current)
        {
            *record = json::Value::MakeObject();
            set.SaveColors(*record);
        }
        else if (record != nullptr)
            set.MergeColors(*record);
        else
        {
            json::Value added = json::Value::MakeObject();
            set.SaveColors(added);
            array.AsArray().push_back(std::move(added));
        }
    }
}

// The order is essential: the colours are stored under the old index, then the index changes, then
// the new theme's are applied. Changing the index first would write the old theme's colours over
// the new theme's.
void TPanelColumnsList::UpdateStyle()
{
    const int32_t style = CurrentStyle();
    if (style == StyleIndex)
        return;
    StoreStyleColors();
    StyleIndex = style;
    ApplyStyleColors();
}

// Takes the arrays of the two known themes by name and then applies the current one. It works on
// the sets already in the list, so those must be loaded first. A theme not in the file keeps the
// array held in memory.
void TPanelColumnsList::LoadColors(const json::Value& root)
{
    const json::Value* styles = root.Find("Styles");
    if (styles == nullptr || !styles->IsArray())
        return;
    for (const json::Value& style : styles->AsArray())
    {
        if (!style.IsObject())
            continue;
        const std::string name = JsonText(style, "Name");
        const json::Value* sets = style.Find("ColumnSets");
        if (sets == nullptr || !sets->IsArray())
            continue;
        if (name == config::TColorThemes::kThemeNames[0])
            StyleColors[0] = *sets;
        else if (name == config::TColorThemes::kThemeNames[1])
            StyleColors[1] = *sets;
    }
    ApplyStyleColors();
}

void TPanelColumnsList::SaveColors(json::Value& root)
{
    // Changes made to the sets since the last store live only in the sets, so they are gathered
    // before the arrays are written.
    StoreStyleColors();
    json::Value* styles = root.Find("Styles");
    // Writes only into style entries that already exist; without a "Styles" array nothing goes
    // out, though the arrays in memory have been refreshed.
    if (styles == nullptr || !styles->IsArray())
        return;
    for (json::Value& style : styles->AsArray())
    {
        if (!style.IsObject())
            continue;
        const std::string name = JsonText(style, "Name");
        if (name == config::TColorThemes::kThemeNames[0])
            style.Set("ColumnSets", StyleColors[0]);
        else if (name == config::TColorThemes::kThemeNames[1])
            style.Set("ColumnSets", StyleColors[1]);
    }
}

// The list is built on the first call and its constructor reads the current style, so the
// environment should be set before that; a style that changes later is picked up by UpdateStyle.
TPanelColumnsList& ColumnSetList()
{
    static TPanelColumnsList s_list;
    return s_list;
}

// Connects the list to the loading and saving of the configuration. The hooks hold no reference
// and fetch the list when they run, so installing them does not build it.
void InstallColumnSets(config::ConfigChainHooks& hooks)
{
    hooks.owners.columnsSets.load = [](const foundation::TXmlConfig& config, const xml::Element* root)
    { ColumnSetList().Load(config, root); };
    hooks.owners.columnsSets.save = [](foundation::TXmlConfig& config, xml::Element* root)
    { ColumnSetList().Save(config, root); };
    hooks.loadThemeColors = [](const json::Value& root) { ColumnSetList().LoadColors(root); };
    hooks.saveThemeColors = [](json::Value& root) { ColumnSetList().SaveColors(root); };
}

} // namespace fileviews
