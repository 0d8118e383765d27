// The multi-rename tool's mask language: one evaluation turns a file into its new name through the
// name and extension masks (ranges, counters, folder parts, GUIDs, variables, file functions and
// dates), a find-and-replace step and a letter-case step. The preview, the new-names editor and the
// rename run all call ComputeNewName, so they show and do the same. Everything the evaluation needs
// from outside (a GUID, the date formatter, file functions, the variable prompt, the regular-expression
// engine) comes in through TNewNameServices, so this unit needs no system call.
#pragma once

#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ResourceStrings.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace multirename
{

inline const rtl::ResourceString rsMsgErrRegExpSyntax{"ulng.rsmsgerrregexpsyntax",
                                                      "Syntax error in regular expression!"};
inline const rtl::ResourceString rsMulRenDefineVariableValue{"ulng.rsmulrendefinevariablevalue",
                                                             "Define variable value"};
inline const rtl::ResourceString rsMulRenEnterValueForVar{"ulng.rsmulrenentervalueforvar",
                                                          "Enter value for variable \"%s\""};

// The items of the two style combo boxes, in their order.
enum TMultiRenameCaseStyle : int
{
    mrcsNoChange = 0,
    mrcsUpperCase = 1,
    mrcsLowerCase = 2,
    mrcsFirstCharUpper = 3,
    mrcsFirstCharOfEveryWordUpper = 4,
};

// What one evaluation reads from the window and the settings at that moment.
struct TNewNameInputs
{
    std::string nameMask = "[N]";
    std::string extensionMask = "[E]";
    std::string startNumber = "1"; // edPoc
    std::string interval = "1";    // edInterval
    int width = 1;                 // the digits of the cmbxWidth item, "01" to "10"
    std::string findText;
    std::string replaceText;
    bool regExp = false;               // cbRegExp
    bool caseSensitive = false;        // cbCaseSens
    bool replaceInExtension = true;    // cbRepExt
    bool useSubstitution = false;      // cbUseSubs
    bool onlyFirst = false;            // cbOnlyFirst
    int nameStyle = mrcsNoChange;      // cbNameMaskStyle
    int extensionStyle = mrcsNoChange; // cmbExtensionStyle
    // When not empty, entry Index is the base name and the masks are not used.
    std::span<const std::string> loadedNames;
    // FileOperations/MultiRename/MulRenInvalidCharReplacement
    std::string invalidCharReplacement = ".";
};

// The window's one regular-expression engine, on UTF-16 text with the engine's own template syntax.
class TMultiRenameRegExpr
{
public:
    virtual ~TMultiRenameRegExpr() = default;
    // False, with the engine's message, for an expression it cannot compile.
    virtual bool SetExpression(std::u16string_view expression, bool caseInsensitive, std::string& error) = 0;
    // The subject with its first (or every) match replaced by the replacement, whose group references
    // are expanded when `substitute` is set and which is taken literally otherwise. False when the
    // engine fails on the way (a limit is hit).
    virtual bool Replace(std::u16string_view subject, std::u16string_view replacement, bool all, bool substitute,
                         std::u16string& result) = 0;
};

struct TNewNameServices
{
    // A new GUID in its text form with braces and upper-case digits; the system's when empty.
    std::function<std::string()> newGuid;
    // The file's time in a date-time format; nothing for a format that is invalid. When empty,
    // FormatMaskDateTime with the default format settings.
    std::function<std::optional<std::string>(std::string_view format, rtl::TDateTime time)> formatDateTime;
    // The value of a file function ("RV().GETFILENAMENOEXT{}", "Plugin(exif).Width{}") for the file,
    // fetching what it needs; empty texts when not given.
    std::function<std::string(std::string_view function, filesources::TFile& file)> formatFileFunction;
    // The input box: true for OK with `value` the answer.
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)> inputQuery;
    // Compiled when the find text or the case switch changes; without one, regular expressions fail.
    TMultiRenameRegExpr* regExpr = nullptr;
};

// The variables of one window: the answers of the current run and those kept for the window's life.
struct TMultiRenameVariables
{
    // On only while a rename run is prepared; a cancelled prompt turns it off, which stops the run.
    bool renaming = false;
    std::map<std::string, std::string> run;
    std::map<std::string, std::string> remembered;

    // Every variable is asked once a run.
    void BeginRun()
    {
        run.clear();
        renaming = true;
    }
};

// What ComputeNewName remembers between calls: the compiled expression, so that it is compiled once
// for all rows, and the variables.
struct TNewNameContext
{
    TNewNameServices services;
    TMultiRenameVariables variables;
    const TMultiRenameRegExpr* compiledBy = nullptr; // the engine that holds the compiled expression
    std::u16string compiledExpression;
    bool compiledCaseInsensitive = false;
    bool compileFailed = false;
};

struct TNewName
{
    std::string name;
    // The expression could not be compiled or run: the name is the error text, for every row.
    bool regExprFailed = false;
    // False for a name the rename must refuse: see IsValidNewName, and a counter beyond 64 bits.
    bool valid = true;
};

// The file-function formatter of the window's file source: it fetches what a function needs that the
// file lacks.
std::function<std::string(std::string_view function, filesources::TFile& file)> FileFunctionFormatter(
    filesources::IFileSourceRef fileSource);

// A name that stays in the folder it is given to: not empty, "." or "..", no separator, control or
// other character the file system refuses, no device name (with any extension) and no trailing blank
// or dot.
bool IsValidNewName(std::string_view name) noexcept;

// The new name (without folder) of the file at `index` of the window's list.
TNewName ComputeNewName(const TNewNameInputs& inputs, filesources::TFile& file, int64_t index,
                        TNewNameContext& context);

// The parts of one evaluation, each as its step describes it.

// The value of the characters of `source` that the range token (its letter included) names.
std::string CopyCharRange(std::string_view source, std::string_view token);
// Folder part n of a folder path ending in "\".
std::string FolderPart(std::string_view path, std::string_view number);
// The nine characters a name can't hold, each replaced by `replacement`.
std::string ReplaceInvalidChars(std::string_view text, std::string_view replacement);
std::string ApplyCaseStyle(std::string_view text, int style);
// The time in a date-time format of the run-time library; nothing when a quote is never closed.
std::optional<std::string> FormatMaskDateTime(std::string_view format, rtl::TDateTime time);
// The name split at its last ".", which starts the extension unless it is the first character; the
// extension keeps its dot.
void SplitNewName(std::string_view name, std::string& namePart, std::string& extension);

} // namespace multirename
