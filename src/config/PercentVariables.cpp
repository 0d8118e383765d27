/*
 * Builds the tree of menu entries for the percent variables from four constant tables: variables,
 * panel modifiers, list formats and examples. Each variable becomes a submenu with the bare
 * variable first and its combinations with the modifiers after it; list-file variables also get a
 * nested submenu for each list format. Inserted texts are joined in the order percent sign,
 * variable, format, modifier, while the captions fetch their descriptions from the resource
 * strings during the call. Flags on the rows place the separators within the tables' items.
 */
#include "config/PercentVariables.h"

#include "foundation/ResourceStrings.h"

namespace config
{

namespace
{

using foundation::ResourceString;

// Row flags: a separator follows the row's items; the variable names a list file (list formats apply).
constexpr unsigned kSeparatorAfter = 2;
// A bit of its own beside kSeparatorAfter, so one row can carry both, as "R" does with 4 | 2 = 6.
constexpr unsigned kListFile = 4;

// The tables below store the addresses of these objects and not their text, so Str() is called
// only while a menu is being built.
const ResourceString rsVarOnlyFilename{"ulng.rsVarOnlyFilename", "Only filename"};
const ResourceString rsVarPath{"ulng.rsVarPath", "Path, without ending delimiter"};
const ResourceString rsVarLastDirOfPath{"ulng.rsVarLastDirOfPath", "Last directory of file's path"};
const ResourceString rsVarFullPath{"ulng.rsVarFullPath", "Complete filename (path+filename)"};
const ResourceString rsVarFilenameNoExt{"ulng.rsVarFilenameNoExt", "Just filename, no extension"};
const ResourceString rsVarOnlyExtension{"ulng.rsVarOnlyExtension", "Only file extension"};
const ResourceString rsVarRelativePathAndFilename{"ulng.rsVarRelativePathAndFilename", "Filename with relative path"};
const ResourceString rsVarCurrentPath{"ulng.rsVarCurrentPath", "Path of panel"};
const ResourceString rsVarLastDirCurrentPath{"ulng.rsVarLastDirCurrentPath", "Last directory of panel's path"};
const ResourceString rsVarListFullFilename{"ulng.rsVarListFullFilename",
                                           "Temporary filename of list of complete filenames (path+filename)"};
const ResourceString rsVarListFilename{"ulng.rsVarListFilename", "Temporary filename of list of filenames"};
const ResourceString rsVarListRelativeFilename{"ulng.rsVarListRelativeFilename",
                                               "Temporary filename of list of filenames with relative path"};

const ResourceString rsVarSourcePanel{"ulng.rsVarSourcePanel", "Active panel (source)"};
const ResourceString rsVarTargetPanel{"ulng.rsVarTargetPanel", "Inactive panel (target)"};
const ResourceString rsVarLeftPanel{"ulng.rsVarLeftPanel", "Left panel"};
const ResourceString rsVarRightPanel{"ulng.rsVarRightPanel", "Right panel"};
const ResourceString rsVarBothPanelLeftToRight{"ulng.rsVarBothPanelLeftToRight", "Both panels, from left to right"};
const ResourceString rsVarBothPanelActiveToInactive{"ulng.rsVarBothPanelActiveToInactive",
                                                    "Both panels, from active to inactive"};

const ResourceString rsVarListInUTF8{"ulng.rsVarListInUTF8", "Filenames in list in UTF-8"};
const ResourceString rsVarListInUTF16{"ulng.rsVarListInUTF16", "Filenames in list in UTF-16 with BOM"};
const ResourceString rsVarListInUTF8Quoted{"ulng.rsVarListInUTF8Quoted",
                                           "Filenames in list in UTF-8, inside double quotes"};
const ResourceString rsVarListInUTF16Quoted{"ulng.rsVarListInUTF16Quoted",
                                            "Filenames in list in UTF-16 with BOM, inside double quotes"};

const ResourceString rsVarShowCommandPrior{"ulng.rsVarShowCommandPrior", "Show command prior execute"};
const ResourceString rsVarPercentSign{"ulng.rsVarPercentSign", "Return the percent sign"};
const ResourceString rsVarPercentChangeToPound{
    "ulng.rsVarPercentChangeToPound",
    "From here to the end of the line, the percent-variable indicator is the \"#\" sign"};
const ResourceString rsVarPoundChangeToPercent{
    "ulng.rsVarPoundChangeToPercent",
    "From here to the end of the line, the percent-variable indicator is back the \"%\" sign"};
const ResourceString rsVarWillNotBeQuoted{"ulng.rsVarWillNotBeQuoted", "Filenames will not be quoted from here"};
const ResourceString rsVarWillBeQuoted{"ulng.rsVarWillBeQuoted", "Filenames will be quoted from here (default)"};
const ResourceString rsVarWillNotHaveEndingDelimiter{"ulng.rsVarWillNotHaveEndingDelimiter",
                                                     "Paths will not have ending delimiter (default)"};
const ResourceString rsVarWillHaveEndingDelimiter{"ulng.rsVarWillHaveEndingDelimiter",
                                                  "Paths will have ending delimiter"};
const ResourceString rsVarWillDoneInTerminalClosed{"ulng.rsVarWillDoneInTerminalClosed",
                                                   "Command will be done in terminal, closed at the end"};
const ResourceString rsVarWillDoneInTerminalStayOpen{"ulng.rsVarWillDoneInTerminalStayOpen",
                                                     "Command will be done in terminal, remaining opened at the end"};
// Serves as the inserted text as well as part of the caption, so a translation changes what is
// typed into the edit.
const ResourceString rsVarSimpleMessage{"ulng.rsVarSimpleMessage", "%[Simple message]"};
const ResourceString rsVarSimpleShowMessage{"ulng.rsVarSimpleShowMessage", "Will show a simple message"};
// Also inserted as it stands, brackets and semicolon included.
const ResourceString rsVarPromptUserForParam{"ulng.rsVarPromptUserForParam",
                                             "%[Prompt user for param;Default value proposed]"};
const ResourceString rsVarInputParam{"ulng.rsVarInputParam",
                                     "Will request request user to enter a parameter with a default suggested value"};
const ResourceString rsVarPrependElement{"ulng.rsVarPrependElement", "Prepend each name with \"-a \" or what you want"};
const ResourceString rsVarEncloseElement{"ulng.rsVarEncloseElement", "Enclose each name in brackets or what you want"};
const ResourceString rsVarSecondElementRightPanel{"ulng.rsVarSecondElementRightPanel",
                                                  "Full path of second selected file in right panel"};

const ResourceString rsVarOtherExamples{"ulng.rsVarOtherExamples", "Other example of what's possible"};
const ResourceString rsVarHelpWith{"ulng.rsVarHelpWith", "Help with \"%\" variables"};

// One table row. For variables, modifiers and list formats `text` is a fragment without the
// percent sign; for examples it is the complete text to insert.
struct TRow
{
    const char* text; // null: the text is the translatable description of `textString`
    // Dereferenced without a null check, so every row must set it.
    const ResourceString* description;
    unsigned flags = 0;
    // Read only for example rows whose `text` is null, and it must be set there. The other tables
    // are joined from `text` directly, so their rows may not leave that null.
    const ResourceString* textString = nullptr;
};

// Case matters: "d" and "D", "f" and "F", "z" and "Z" are different variables. The row order is
// the menu order, and the flag on the last row sets the variables apart from the examples that
// follow.
const TRow kVariables[] = {
    {"f", &rsVarOnlyFilename},
    {"d", &rsVarPath},
    {"z", &rsVarLastDirOfPath},
    {"p", &rsVarFullPath},
    {"o", &rsVarFilenameNoExt},
    {"e", &rsVarOnlyExtension},
    {"v", &rsVarRelativePathAndFilename, kSeparatorAfter},
    {"D", &rsVarCurrentPath},
    {"Z", &rsVarLastDirCurrentPath, kSeparatorAfter},
    {"L", &rsVarListFullFilename, kListFile},
    {"F", &rsVarListFilename, kListFile},
    {"R", &rsVarListRelativeFilename, kListFile | kSeparatorAfter},
};

// Appended last, so "%f" leads to "%fs", "%ft", "%fl", "%fr", "%fb" and "%fp". A "p" is a variable
// directly after the percent sign and a modifier after a variable. The last row carries no
// separator flag because the list-format part adds its own separator in front.
const TRow kModifiers[] = {
    {"s", &rsVarSourcePanel},
    {"t", &rsVarTargetPanel, kSeparatorAfter},
    {"l", &rsVarLeftPanel},
    {"r", &rsVarRightPanel, kSeparatorAfter},
    {"b", &rsVarBothPanelLeftToRight},
    {"p", &rsVarBothPanelActiveToInactive},
};

// These go between variable and modifier: "%L" with "UQ" and "s" gives "%LUQs". They are combined
// only with variables flagged kListFile.
const TRow kListFormats[] = {
    {"U", &rsVarListInUTF8},
    {"W", &rsVarListInUTF16},
    {"UQ", &rsVarListInUTF8Quoted},
    {"WQ", &rsVarListInUTF16Quoted},
};

// Inserted whole and without modifiers, so each text brings its own indicator sign. The rows with
// a null text spell out their flags, even when 0, because `textString` comes after them in the
// initializer.
const TRow kExamples[] = {
    {"%?", &rsVarShowCommandPrior},
    {"%%", &rsVarPercentSign},
    {"%#", &rsVarPercentChangeToPound},
    {"#%", &rsVarPoundChangeToPercent, kSeparatorAfter},
    {"%\"0", &rsVarWillNotBeQuoted},
    {"%\"1", &rsVarWillBeQuoted},
    {"%/0", &rsVarWillNotHaveEndingDelimiter},
    {"%/1", &rsVarWillHaveEndingDelimiter},
    {"%t0", &rsVarWillDoneInTerminalClosed},
    {"%t1", &rsVarWillDoneInTerminalStayOpen, kSeparatorAfter},
    {nullptr, &rsVarSimpleShowMessage, 0, &rsVarSimpleMessage},
    {nullptr, &rsVarInputParam, kSeparatorAfter, &rsVarPromptUserForParam},
    {"%f{-a }", &rsVarPrependElement},
    {"%f{[}{]} ", &rsVarEncloseElement},
    {"%pr2", &rsVarSecondElementRightPanel},
};

// Fills the structure in member order, so a change to the order of its members must be repeated
// here. Without `text` the entry inserts nothing, which suits submenu titles and separators.
TVariableMenuEntry Item(std::string caption, std::string text = {})
{
    return {std::move(caption), std::move(text), false, {}};
}

TVariableMenuEntry Separator()
{
    // IsSeparator recognizes an entry by exactly this caption.
    return Item("-");
}

// The modifier items after `prefix` ("%L", "%LU"), a separator after each that asks for one.
void AddModifiers(std::vector<TVariableMenuEntry>& items, const std::string& prefix)
{
    // Six rows, two of them flagged, append eight entries in each call. With the prefix "%L" the
    // first is captioned "%Ls - ..." plus the description and inserts "%Ls".
    for (const TRow& modifier : kModifiers)
    {
        items.push_back(Item(prefix + modifier.text + " - ..." + modifier.description->Str(), prefix + modifier.text));
        if (modifier.flags & kSeparatorAfter)
            items.push_back(Separator());
    }
}

} // namespace

TVariableMenuEntry BuildPercentVariableMenuEntries()
{
    TVariableMenuEntry menu;
    for (const TRow& variable : kVariables)
    {
        const std::string name = std::string("%") + variable.text;
        const std::string caption = name + " - " + variable.description->Str();
        // `top` refers into menu.items, so nothing may be added to that vector until this submenu
        // is complete: growth could move the entries and leave the reference dangling.
        TVariableMenuEntry& top = menu.items.emplace_back(Item(caption));
        // The title above only opens the submenu, so the variable without a modifier is repeated
        // as its first item that can be chosen.
        top.items.push_back(Item(caption, name));
        top.items.push_back(Separator());
        AddModifiers(top.items, name);
        // For "%L" this adds the submenus "%LU", "%LW", "%LUQ" and "%LWQ", each with its bare name
        // first and then the modifiers, such as "%LUs".
        if (variable.flags & kListFile)
        {
            top.items.push_back(Separator());
            for (const TRow& format : kListFormats)
            {
                const std::string listName = name + format.text;
                // `sub` refers into top.items in the same way; only sub.items may grow until the
                // next format starts.
                TVariableMenuEntry& sub =
                    top.items.emplace_back(Item(listName + " - ..." + format.description->Str() + "..."));
                sub.items.push_back(Item(listName + " - " + format.description->Str(), listName));
                sub.items.push_back(Separator());
                AddModifiers(sub.items, listName);
            }
        }
        // Comes after the last use of `top`, because this push can invalidate it.
        if (variable.flags & kSeparatorAfter)
            menu.items.push_back(Separator());
    }
    // This reference too is used only until the next entry goes into menu.items.
    TVariableMenuEntry& examples = menu.items.emplace_back(Item(rsVarOtherExamples.Str()));
    for (const TRow& example : kExamples)
    {
        // The same string is shown and inserted: the caption "%? - Show command prior execute"
        // stands for the text "%?".
        const std::string text = example.text ? std::string(example.text) : example.textString->Str();
        examples.items.push_back(Item(text + " - " + example.description->Str(), text));
        if (example.flags & kSeparatorAfter)
            examples.items.push_back(Separator());
    }
    menu.items.push_back(Separator());
    TVariableMenuEntry& help = menu.items.emplace_back(Item(rsVarHelpWith.Str()));
    // The entry has no text to insert; this flag is what gives it a click action when the menu is
    // made.
    help.help = true;
    return menu;
}

} // namespace config
