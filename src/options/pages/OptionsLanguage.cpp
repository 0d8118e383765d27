/*
 * Lists the translation files of the language folder and stores the file name of the chosen one.
 * The list's lines are the only link between the two: ListLanguageFiles composes them, and Load
 * and Save both recover the file name with LanguageFileOfLine, so the line format must change in
 * both functions together.
 */
#include "options/pages/OptionsLanguage.h"

#include "config/ConfigPaths.h"
#include "config/Language.h"
#include "foundation/DebugLog.h"
#include "foundation/DirectoryEnumeration.h"
#include "options/OptionsWindow.h"

#include <windows.h>

#include <algorithm>

namespace options
{

using namespace framework;

namespace
{

const foundation::ResourceString rsOptionsEditorLanguage{"ulng.rsoptionseditorlanguage", "Language"};

// Strips spaces only; tabs and other white space stay.
std::string Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

const TOptionsEditorClass TfrmOptionsLanguage::kClass{
    "TfrmOptionsLanguage",         &rsOptionsEditorLanguage, {}, 0, false, "/configuration.html#ConfigLang",
    &MakePage<TfrmOptionsLanguage>};

// The folder and the pattern are joined as they are, so `languageDir` must end with a path
// separator. The search is closed even when nothing was found, and the result is then empty.
std::vector<std::string> ListLanguageFiles(const std::string& languageDir)
{
    foundation::LogDebug("Language directory: ", languageDir);
    std::vector<std::string> lines;
    foundation::TSearchRecEx rec;
    if (foundation::FindFirst(languageDir + "*.po*", 0, rec) == 0)
    {
        do
        {
            if ((rec.Attr & FILE_ATTRIBUTE_DIRECTORY) == 0)
                lines.push_back(config::GetPoNativeLanguage(languageDir + rec.Name) + " = " + rec.Name);
        } while (foundation::FindNext(rec) == 0);
    }
    foundation::FindClose(rec);
    // Sorts whole lines, which start with the native name, so the order is by language and not by
    // file name.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// "Deutsch = de.po" gives "de.po". A line without "=" is taken whole as the file name.
std::string LanguageFileOfLine(const std::string& line)
{
    const size_t equals = line.find('=');
    return equals == std::string::npos ? Trimmed(line) : Trimmed(std::string_view(line).substr(equals + 1));
}

TfrmOptionsLanguage::TfrmOptionsLanguage()
    : TOptionsEditor(kClass)
{
    GetChildSizing().leftRightSpacing = 8;
    GetChildSizing().topBottomSpacing = 8;
    lngList = &Add<ListBox>();
    lngList->SetName("lngList");
    lngList->SetAlign(Align::Client);
    lngList->onDblClick = [](Control&)
    {
        if (TfrmOptions* window = GetOptionsForm())
            window->btnOK->Click();
    };
}

// When no file matches the stored name, no line is selected here, and a Save without a selection
// leaves the setting alone.
void TfrmOptionsLanguage::Load()
{
    const std::vector<std::string> lines = ListLanguageFiles(config::LanguageDir);
    lngList->SetItems(lines);
    const std::string& current = OptionsSettings().poFileName;
    for (size_t i = 0; i < lines.size(); ++i)
        if (LanguageFileOfLine(lines[i]) == current)
            lngList->SetItemIndex(static_cast<int>(i));
}

TOptionsSaveFlags TfrmOptionsLanguage::Save()
{
    const int index = lngList->ItemIndex();
    if (index < 0 || static_cast<size_t>(index) >= lngList->Items().size())
        return 0;
    const std::string chosen = LanguageFileOfLine(lngList->Items()[static_cast<size_t>(index)]);
    std::string& setting = OptionsSettings().poFileName;
    // `setting` refers to the stored value itself, so the comparison has to come before the
    // assignment.
    const TOptionsSaveFlags flags = chosen != setting ? TOptionsSaveFlags{osfNeedsRestart} : 0;
    setting = chosen;
    return flags;
}

} // namespace options
