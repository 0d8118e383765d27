/*
 * Turns bracketed references such as "[RV().GETFILESIZE{KILO}]" into text for one file, and builds
 * the menu that inserts them. A format text is cut at its brackets, each reference is split at its
 * delimiters, and its module picks the path: "RV" goes through FileFunctionList to an internal
 * function, "PLUGIN" to a hook or to variant properties the file already carries.
 * FillFileFunctionList has to run before "RV" references resolve or the menu shows internal
 * functions. The function tables are tied together by position alone, so their order is part of
 * the logic. The two plug-in hooks share one mutex, held only while a hook is stored or copied.
 */
#include "filesources/FileFunctions.h"

#include "filesources/DefaultFilePropertyFormatter.h"
#include "filesources/FileSource.h"
#include "filesources/FileSourceSettings.h"
#include "filesources/Services.h"
#include "foundation/SizeFormat.h"
#include "platform/rtl/DateTime.h"

#include <array>
#include <mutex>

namespace filesources
{

namespace
{

const TResourceString rsabbrevdisplaydir{"ulng.rsabbrevdisplaydir", "<DIR>"};
const TResourceString rsabbrevdisplaylink{"ulng.rsabbrevdisplaylink", "<LNK>"};
const TResourceString rssimplewordtrue{"ulng.rssimplewordtrue", "True"};
const TResourceString rssimplewordfalse{"ulng.rssimplewordfalse", "False"};
const TResourceString rsmnuplugins{"ulng.rsmnuplugins", "Plugins"};
const TResourceString rssimplewordfloat{"ulng.rssimplewordfloat", "float"};
const TResourceString rssizeunitbytes{"ulng.rsabbrevdisplaysizebyte", "B"};
const TResourceString rssizeunitkilo{"ulng.rsabbrevdisplaysizekilo", "K"};
const TResourceString rssizeunitmega{"ulng.rsabbrevdisplaysizemega", "M"};
const TResourceString rssizeunitgiga{"ulng.rsabbrevdisplaysizegiga", "G"};
const TResourceString rssizeunittera{"ulng.rsabbrevdisplaysizetera", "T"};
// Six labels in one string, cut at the semicolons by FillContentFieldMenu and paired by position
// with the last six size modifiers. A translation has to keep both the count and the order.
const TResourceString rsoptpersonalizedfilesizeformat{
    "ulng.rsoptpersonalizedfilesizeformat",
    "Personalized float;Personalized byte;Personalized kilobyte;Personalized megabyte;Personalized gigabyte;"
    "Personalized terabyte"};

// Pairs the name written in references with the caption shown to the user. The name is matched by
// the code and is not translated; the caption is a resource looked up when the list is filled.
struct FunctionEntry
{
    std::string_view name;
    TResourceString caption;
};

// The index of an entry is cast to TFileFunction, so a row has to sit at the value of its
// enumerator: GETFILESIZE is at index 2, which is fsfSize. Inserting or moving a row means
// changing the enum, FileFunctionToProperty and the switch in InternalFunction along with it.
const std::array<FunctionEntry, kFileFunctionCount> kFunctions = {{
    {"GETFILENAME", {"ulng.rsfuncname", "Name"}},
    {"GETFILEEXT", {"ulng.rsfuncext", "Extension"}},
    {"GETFILESIZE", {"ulng.rsfuncsize", "Size"}},
    {"GETFILEATTR", {"ulng.rsfuncattr", "Attributes"}},
    {"GETFILEPATH", {"ulng.rsfuncpath", "Path"}},
    {"GETFILEGROUP", {"ulng.rsfuncgroup", "Group"}},
    {"GETFILEOWNER", {"ulng.rsfuncowner", "Owner"}},
    {"GETFILETIME", {"ulng.rsfuncmtime", "Modification date/time"}},
    {"GETFILECREATIONTIME", {"ulng.rsfuncctime", "Creation date/time"}},
    {"GETFILELASTACCESSTIME", {"ulng.rsfuncatime", "Access date/time"}},
    {"GETFILECHANGETIME", {"ulng.rsfuncchtime", "Change date/time"}},
    {"GETFILELINKTO", {"ulng.rsfunclinkto", "Link to"}},
    {"GETFILENAMENOEXT", {"ulng.rsfuncnamenoext", "Name without extension"}},
    {"GETFILETYPE", {"ulng.rsfunctype", "Type"}},
    {"GETFILECOMMENT", {"ulng.rsfunccomment", "Comment"}},
    {"GETFILECOMPRESSEDSIZE", {"ulng.rsfunccompressedsize", "Compressed size"}},
}};

// In the order of TFileSizeFormat.
constexpr std::array<std::string_view, foundation::kFileSizeFormatCount> kSizeModifiers = {
    "FLOAT",     "BYTE",     "KILO",     "MEGA",     "GIGA",     "TERA",
    "PERSFLOAT", "PERSBYTE", "PERSKILO", "PERSMEGA", "PERSGIGA", "PERSTERA",
};

// Guards both hooks below. It is not recursive, so callers copy a hook under the lock and call it
// after release; a hook may then install another one without deadlocking, and a slow one doesn't
// block other threads.
std::mutex s_hooksLock;
TContentFieldValueFunction s_contentFieldValue;
TContentFieldMenuFunction s_contentFieldMenu;

// Changes only a to z, independent of the locale. Bytes of non-ASCII characters pass through
// untouched, so UTF-8 text in a reference stays intact.
std::string AsciiUpper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// The text between the first `open` (or the start, for 0) and the first `close` after it.
std::string Between(std::string_view text, char open, char close)
{
    // NUL serves as "no opening delimiter" and keeps the search at the start of the text.
    if (open != '\0')
    {
        const size_t start = text.find(open);
        if (start == std::string_view::npos)
            return {};
        // Dropping everything up to the opening delimiter makes the search for the closing one
        // start after it. For "RV().GETFILESIZE{KILO}" with '.' and '{', "GETFILESIZE{KILO}"
        // remains and the result is "GETFILESIZE".
        text.remove_prefix(start + 1);
    }
    const size_t end = text.find(close);
    if (end == std::string_view::npos)
        return {};
    return std::string(text.substr(0, end));
}

std::string DefaultText(const TFileProperty& property)
{
    return property.Format(DefaultFilePropertyFormatter());
}

bool IsDirectoryLike(const TFile& file)
{
    return file.IsDirectory() || file.IsLinkToDirectory();
}

// Expects a file for which IsDirectoryLike holds, since anything that isn't a link to a directory
// gets the directory marker.
std::string DirectoryMarker(const TFile& file)
{
    return LoadResString(file.IsLinkToDirectory() ? rsabbrevdisplaylink : rsabbrevdisplaydir);
}

// Adds the configured prefix and postfix to folders and links to folders, and only if the
// dirBrackets setting is on.
std::string FramedName(const TFile& file, const std::string& name)
{
    if (g_fileSourceSettings.dirBrackets && IsDirectoryLike(file))
        return g_fileSourceSettings.folderPrefix + name + g_fileSourceSettings.folderPostfix;
    return name;
}

// The checks run from special to general: directory marker, folder status codes, validity, then
// formatting. The modifier counts only in the last step, so a folder without a size shows its
// marker even with "KILO".
std::string SizeText(const TFile& file, const std::string& modifier)
{
    const TFileSizeProperty* size = file.GetSizeProperty();
    if (IsDirectoryLike(file) && (!size || size->GetValue() == 0))
        return DirectoryMarker(file);
    if (!size)
        return {};
    // Tested ahead of IsValid so that the status codes get their own text whatever that call
    // answers. Links to directories don't take this branch.
    if (file.IsDirectory() && size->GetValue() < 0)
    {
        // The markers of a folder whose size is being calculated or could not be.
        switch (size->GetValue())
        {
        case -1:
            return "0";
        case -2:
            return "??";
        case -3:
            return "--";
        case -4:
            return "0?";
        default:
            return {};
        }
    }
    if (!size->IsValid())
        return {};
    if (modifier.empty())
        return DefaultText(*size);
    // The position of the modifier is the format value: "KILO" is found at 2 and cast to the
    // TFileSizeFormat with that number. The comparison is exact, relying on the caller's
    // upper-casing, and an unknown modifier yields an empty text, not the default format.
    for (size_t i = 0; i < kSizeModifiers.size(); ++i)
        if (modifier == kSizeModifiers[i])
            return foundation::FormatFileSize(size->GetValue(), static_cast<foundation::TFileSizeFormat>(i),
                                              g_fileSourceSettings.fileSizeDigits);
    return {};
}

// A modifier is used directly as the date format. Through FormatFileFunction it arrives in upper
// case, including any literal letters in it.
std::string TimeText(const TFileDateTimeProperty* time, const std::string& modifier)
{
    if (!time || !time->IsValid())
        return {};
    if (modifier.empty())
        return DefaultText(*time);
    return rtl::FormatDateTime(modifier, time->GetValue());
}

// Reads only what the file holds at this moment; a property that is absent gives an empty text or,
// for the sizes of directories, the marker. Retrieval is the job of FormatFileFunction, which has
// to do it before calling here.
std::string InternalFunction(TFileFunction function, TFile& file, IFileSource& fileSource, const std::string& modifier)
{
    std::string name;
    std::string nameNoExt;
    std::string extension;
    // A display name supplied by the source replaces the real one in all three name functions, so
    // name, bare name and extension stay consistent with each other.
    const std::string displayName = fileSource.GetDisplayFileName(file);
    if (!displayName.empty())
    {
        name = displayName;
        TFile::SplitFileName(displayName, nameNoExt, extension);
    }
    else
    {
        name = file.GetName();
        nameNoExt = file.GetNameNoExt();
        extension = file.GetExtension();
    }
    switch (function)
    {
    case fsfName:
        return FramedName(file, name);
    case fsfExtension:
        return extension;
    case fsfSize:
        return SizeText(file, modifier);
    case fsfAttr:
        if (const TFileAttributesProperty* attributes = file.GetAttributesProperty())
        {
            // Octal makes sense for Unix mode bits only. Other attribute types, and any other
            // modifier, fall through to the default text.
            if (modifier == "OCTAL" && dynamic_cast<const TUnixFileAttributesProperty*>(attributes))
                return UnixModeToOctalText(attributes->GetAttributes());
            return DefaultText(*attributes);
        }
        return {};
    case fsfPath:
        return file.GetPath();
    case fsfGroup:
        if (const TFileOwnerProperty* owner = file.GetOwnerProperty())
            return owner->GroupStr;
        return {};
    case fsfOwner:
        if (const TFileOwnerProperty* owner = file.GetOwnerProperty())
            return owner->OwnerStr;
        return {};
    case fsfModificationTime:
        return TimeText(file.GetModificationTimeProperty(), modifier);
    case fsfCreationTime:
        return TimeText(file.GetCreationTimeProperty(), modifier);
    case fsfLastAccessTime:
        return TimeText(file.GetLastAccessTimeProperty(), modifier);
    case fsfChangeTime:
        return TimeText(file.GetChangeTimeProperty(), modifier);
    case fsfLinkTo:
        if (const TFileLinkProperty* link = file.GetLinkProperty())
            return link->GetLinkTo();
        return {};
    case fsfNameNoExtension:
        return FramedName(file, nameNoExt);
    case fsfType:
        if (const TFileTypeProperty* type = file.GetTypeProperty())
            return DefaultText(*type);
        return {};
    case fsfComment:
        if (const TFileCommentProperty* comment = file.GetCommentProperty())
            return DefaultText(*comment);
        return {};
    case fsfCompressedSize:
    {
        // Follows the same marker rule as SizeText, but ignores the modifier.
        const TFileCompressedSizeProperty* size = file.GetCompressedSizeProperty();
        if (IsDirectoryLike(file) && (!size || size->GetValue() == 0))
            return DirectoryMarker(file);
        if (size)
            return DefaultText(*size);
        return {};
    }
    default:
        return {};
    }
}

} // namespace

// Indexed by TFileFunction, with one extra empty entry at 16 so that fsfInvalid can be looked up
// too. The path needs no property, and group and owner share one.
const TFilePropertiesTypes FileFunctionToProperty[kFileFunctionCount + 1] = {
    {fpName},
    {fpName},
    {fpSize},
    {fpAttributes},
    {},
    {fpOwner},
    {fpOwner},
    {fpModificationTime},
    {fpCreationTime},
    {fpLastAccessTime},
    {fpChangeTime},
    {fpLink},
    {fpName},
    {fpType},
    {fpComment},
    {fpCompressedSize},
    {},
};

rtl::TStringList FileFunctionList;

// Appends in table order, because the index found by name is later used as the function number;
// sorting the list would break that. Captions are stored as loaded here, so a change of language
// shows after the next fill.
void FillFileFunctionList()
{
    FileFunctionList.Clear();
    FileFunctionList.SetCaseSensitive(false);
    for (const FunctionEntry& entry : kFunctions)
        FileFunctionList.Add(std::string(entry.name) + "=" + LoadResString(entry.caption));
}

std::string GetModName(std::string_view reference)
{
    return Between(reference, '\0', '(');
}

std::string GetModFunctionName(std::string_view reference)
{
    return Between(reference, '(', ')');
}

std::string GetModFunctionParams(std::string_view reference)
{
    return Between(reference, '.', '{');
}

std::string GetModFunctionResult(std::string_view reference)
{
    return Between(reference, '{', '}');
}

TFileFunction GetFileFunctionByName(std::string_view reference)
{
    const std::string module = AsciiUpper(GetModName(reference));
    if (module == "RV")
    {
        // A negative index means the name is not in the list, which is also the outcome before the
        // list is filled. The upper bound keeps the number inside the function tables.
        const int index = FileFunctionList.IndexOfName(AsciiUpper(GetModFunctionParams(reference)));
        return index >= 0 && index < kFileFunctionCount ? static_cast<TFileFunction>(index) : fsfInvalid;
    }
    // The plug-in and field names are not checked here; any "PLUGIN" reference counts as variant.
    if (module == "PLUGIN")
        return fsfVariant;
    return fsfInvalid;
}

// Takes a plain int since function numbers and variant property numbers share the one range. 2
// gives the size property, 16 the empty entry, and numbers in neither range an empty set.
TFilePropertiesTypes GetFilePropertyTypes(int fileFunction)
{
    if (fileFunction >= 0 && fileFunction <= fsfInvalid)
        return FileFunctionToProperty[fileFunction];
    if (fileFunction >= fpVariant && fileFunction <= 255)
        return {static_cast<TFilePropertyType>(fileFunction)};
    return {};
}

std::string FormatFileFunction(std::string_view reference, TFile& file, IFileSource& fileSource, bool retrieve)
{
    const std::string module = AsciiUpper(GetModName(reference));
    if (module == "RV")
    {
        const int index = FileFunctionList.IndexOfName(AsciiUpper(GetModFunctionParams(reference)));
        if (index < 0 || index >= kFileFunctionCount)
            return {};
        const auto function = static_cast<TFileFunction>(index);
        const TFilePropertiesTypes& needed = FileFunctionToProperty[function];
        // Has to come before InternalFunction, which doesn't fetch anything. If the source
        // declines, the text is built from whatever the file already carries.
        if (retrieve && fileSource.CanRetrieveProperties(file, needed))
            fileSource.RetrieveProperties(file, needed, {});
        return InternalFunction(function, file, fileSource, AsciiUpper(GetModFunctionResult(reference)));
    }
    if (module == "PLUGIN")
    {
        if (retrieve)
        {
            const TVariant value = GetVariantFileProperty(reference, file, fileSource);
            // Booleans are picked out first to show the translated words; other values go to the
            // general conversion.
            if (const auto* b = std::get_if<bool>(&value))
                return LoadResString(*b ? rssimplewordtrue : rssimplewordfalse);
            return VariantToText(value);
        }
        // Without retrieval the plug-in hook is not called. A variant property matches when its
        // name equals the whole reference, modifier included, ignoring case.
        for (size_t i = 0; i < file.GetVariantPropertiesCount(); ++i)
        {
            const auto* variant =
                dynamic_cast<const TFileVariantProperty*>(file.GetProperty(VariantPropertyType(static_cast<int>(i))));
            if (variant && rtl::CompareText(variant->GetName(), reference) == 0)
                return DefaultText(*variant);
        }
        return {};
    }
    return {};
}

// Only the input is scanned, never the inserted values, so a file name containing brackets is not
// expanded again. "a[]b" becomes "ab", as an empty reference adds nothing.
std::string FormatFileFunctions(std::string_view formatText, TFile& file, IFileSource& fileSource)
{
    std::string result;
    std::string_view rest = formatText;
    for (size_t open = rest.find('['); open != std::string_view::npos; open = rest.find('['))
    {
        result += rest.substr(0, open);
        rest.remove_prefix(open + 1);
        const size_t close = rest.find(']');
        if (close == std::string_view::npos)
            break;
        if (close > 0)
            result += FormatFileFunction(rest.substr(0, close), file, fileSource, true);
        rest.remove_prefix(close + 1);
    }
    result += rest;
    return result;
}

void SetContentFieldValueFunction(TContentFieldValueFunction function)
{
    std::lock_guard guard(s_hooksLock);
    s_contentFieldValue = std::move(function);
}

TVariant GetVariantFileProperty(std::string_view reference, const TFile& file, IFileSource& fileSource)
{
    if (AsciiUpper(GetModName(reference)) != "PLUGIN")
        return {};
    // Works on a copy, so a hook replaced by another thread in the meantime can still finish this
    // call.
    TContentFieldValueFunction function;
    {
        std::lock_guard guard(s_hooksLock);
        function = s_contentFieldValue;
    }
    if (!function)
        return {};
    return function(fileSource, file, AsciiUpper(GetModFunctionName(reference)),
                    AsciiUpper(GetModFunctionParams(reference)), AsciiUpper(GetModFunctionResult(reference)));
}

void SetContentFieldMenuFunction(TContentFieldMenuFunction function)
{
    std::lock_guard guard(s_hooksLock);
    s_contentFieldMenu = std::move(function);
}

// Discards earlier children of `root`, then adds the internal functions first. The hook fills
// either `root` itself, for a named file system, or a separate plug-ins node with an empty file
// system name.
void FillContentFieldMenu(TContentFieldMenuItem& root, std::string_view fileSystem)
{
    root.Items.clear();
    TContentFieldMenuItem internal{"RV", {}, 0, {}};
    for (int i = 0; i < FileFunctionList.Count(); ++i)
    {
        const std::string name = FileFunctionList.Names(i);
        TContentFieldMenuItem item{FileFunctionList.ValueFromIndex(i) + "  (" + name + ")", name, 0, {}};
        // Only attributes and size get modifier children. Each child keeps its modifier in Hint,
        // and ContentFieldInsertText takes the function name from the parent's Hint.
        if (name == "GETFILEATTR")
        {
            item.Items.push_back({"<Default>", {}, 3, {}});
            item.Items.push_back({"Octal", "OCTAL", 3, {}});
        }
        else if (name == "GETFILESIZE")
        {
            item.Items.push_back({"<Default>", {}, 3, {}});
            const std::array<std::string, 6> units = {
                LoadResString(rssimplewordfloat), LoadResString(rssizeunitbytes), LoadResString(rssizeunitkilo),
                LoadResString(rssizeunitmega),    LoadResString(rssizeunitgiga),  LoadResString(rssizeunittera),
            };
            for (size_t u = 0; u < units.size(); ++u)
                item.Items.push_back({units[u], std::string(kSizeModifiers[u]), 3, {}});
            std::string personalized = LoadResString(rsoptpersonalizedfilesizeformat);
            // Continues at index 6, where the personalized modifiers begin, taking one label per
            // round: the first label goes with PERSFLOAT, the second with PERSBYTE. If a
            // translation has too few labels, the remaining items get empty captions but keep
            // their modifiers.
            for (size_t u = units.size(); u < kSizeModifiers.size(); ++u)
            {
                const size_t semicolon = personalized.find(';');
                item.Items.push_back({personalized.substr(0, semicolon), std::string(kSizeModifiers[u]), 3, {}});
                personalized = semicolon == std::string::npos ? std::string() : personalized.substr(semicolon + 1);
            }
        }
        internal.Items.push_back(std::move(item));
    }
    root.Items.push_back(std::move(internal));

    TContentFieldMenuFunction function;
    {
        std::lock_guard guard(s_hooksLock);
        function = s_contentFieldMenu;
    }
    if (!fileSystem.empty() && rtl::CompareText(fileSystem, "<General>") != 0)
    {
        // A file-system plug-in adds its own fields at the top level.
        if (function)
            function(root, fileSystem);
        return;
    }
    TContentFieldMenuItem plugins{LoadResString(rsmnuplugins), {}, 0, {}};
    if (function)
        function(plugins, {});
    root.Items.push_back(std::move(plugins));
}

// Rebuilds the reference from the item and its ancestors, according to how deep the tag sits.
// "KILO" with tag 3 under GETFILESIZE gives "[RV().GETFILESIZE{KILO}]". A plug-in unit needs two
// levels, the field's Hint and the plug-in's Caption; a missing ancestor gives an empty text.
std::string ContentFieldInsertText(const TContentFieldMenuItem& item, const TContentFieldMenuItem* parent,
                                   const TContentFieldMenuItem* grandParent)
{
    switch (item.Tag)
    {
    case 0:
        return "[RV()." + item.Hint + "{}]";
    case 3:
        return parent ? "[RV()." + parent->Hint + "{" + item.Hint + "}]" : std::string();
    case 1:
        return parent ? "[Plugin(" + parent->Caption + ")." + item.Hint + "{}]" : std::string();
    case 2:
        return parent && grandParent ? "[Plugin(" + grandParent->Caption + ")." + parent->Hint + "{" + item.Hint + "}]"
                                     : std::string();
    default:
        return {};
    }
}

} // namespace filesources
