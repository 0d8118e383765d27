// The references that column sets, file tool tips and the multi-rename tool write into their format
// texts, such as "[RV().GETFILESIZE{KILO}]": splitting a reference, evaluating it for one file of
// one source (sixteen internal functions over the file's properties, and content-plug-in fields),
// the property types a reference needs, and the model of the menu that inserts references.
#pragma once

#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "platform/rtl/StringList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

class IFileSource;

enum TFileFunction : uint8_t
{
    fsfName = 0,
    fsfExtension = 1,
    fsfSize = 2,
    fsfAttr = 3,
    fsfPath = 4,
    fsfGroup = 5,
    fsfOwner = 6,
    fsfModificationTime = 7,
    fsfCreationTime = 8,
    fsfLastAccessTime = 9,
    fsfChangeTime = 10,
    fsfLinkTo = 11,
    fsfNameNoExtension = 12,
    fsfType = 13,
    fsfComment = 14,
    fsfCompressedSize = 15,
    fsfInvalid = 16,
    fsfVariant = 128,
    fsfMaximum = 255,
};

constexpr int kFileFunctionCount = 16; // the internal ones, fsfName to fsfCompressedSize

// The property types each function up to fsfInvalid needs.
extern const TFilePropertiesTypes FileFunctionToProperty[kFileFunctionCount + 1];

// One line a function, in the order of TFileFunction: reference name "=" translated caption. The
// position of a name is its function. Rebuilt by FillFileFunctionList after every configuration load;
// read by any thread afterwards.
extern rtl::TStringList FileFunctionList;
void FillFileFunctionList();

// The parts of a reference "Module(Argument).Function{Modifier}", as written (not upper-cased); each
// is empty when its delimiters are missing.
std::string GetModName(std::string_view reference);
std::string GetModFunctionName(std::string_view reference);
std::string GetModFunctionParams(std::string_view reference);
std::string GetModFunctionResult(std::string_view reference);

// fsfVariant for a "PLUGIN" reference, the function of an "RV" reference, else fsfInvalid.
TFileFunction GetFileFunctionByName(std::string_view reference);

// For values below 128 the table entry, for others the set holding just that number.
TFilePropertiesTypes GetFilePropertyTypes(int fileFunction);

// The value of one reference (without its brackets) for `file`. With `retrieve` the source first
// retrieves what the reference needs (tool tips, multi-rename); without it only what the file carries
// counts (column drawing: properties come in the background). Unknown references give an empty text;
// errors of the retrieval and of plug-ins pass to the caller.
std::string FormatFileFunction(std::string_view reference, TFile& file, IFileSource& fileSource, bool retrieve);
// The format text with every bracketed reference replaced by its value (retrieving). A "[" without a
// "]" leaves the rest as it is; there is no escape for brackets.
std::string FormatFileFunctions(std::string_view formatText, TFile& file, IFileSource& fileSource);

// The value of a "PLUGIN" reference: the plug-in host decides which plug-in answers for the source and
// whether it accepts the file. Empty until the host is installed, and for other modules.
using TContentFieldValueFunction =
    std::function<TVariant(IFileSource& fileSource, const TFile& file, std::string_view pluginName,
                           std::string_view fieldName, std::string_view unitName)>;
void SetContentFieldValueFunction(TContentFieldValueFunction function);
TVariant GetVariantFileProperty(std::string_view reference, const TFile& file, IFileSource& fileSource);

// The insert menu as a tree that the window turns into menu items; items without children are the
// ones the user clicks. Tags: 0 an internal function, 3 its modifier, 1 a plug-in field, 2 its unit.
struct TContentFieldMenuItem
{
    std::string Caption;
    std::string Hint;
    int Tag = 0;
    std::vector<TContentFieldMenuItem> Items;
};

// The fields of the content plug-ins (or of the file-system plug-in `fileSystem`), added by the plug-in
// host; until it is installed the menu offers the internal functions only.
using TContentFieldMenuFunction = std::function<void(TContentFieldMenuItem& root, std::string_view fileSystem)>;
void SetContentFieldMenuFunction(TContentFieldMenuFunction function);
void FillContentFieldMenu(TContentFieldMenuItem& root, std::string_view fileSystem);

// The text a click on `item` inserts; `parent` and `grandParent` are its menu ancestors (null where
// there is none).
std::string ContentFieldInsertText(const TContentFieldMenuItem& item, const TContentFieldMenuItem* parent,
                                   const TContentFieldMenuItem* grandParent);

} // namespace filesources
