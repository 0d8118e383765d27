/*
 * Gathers the texts that the options filter searches, and can make a .po template out of the
 * registered pages. LoadOptionsCatalogue tries its sources in turn and stops at the first that
 * yields text; each route ends in OptionsCatalogueEntries with the same list of class names. The
 * last route, OptionsCatalogueTemplate, writes .po text that is then parsed like a file, so both
 * kinds of source share one reader.
 */
#include "options/OptionsCatalogue.h"

#include "config/ConfigPaths.h"
#include "config/Language.h"
#include "foundation/FileProcedures.h"
#include "foundation/ResourceStrings.h"
#include "options/OptionsEditor.h"
#include "options/OptionsWindow.h"
#include "platform/framework/Translation.h"
#include "platform/rtl/Utf8Case.h"

#include <exception>

namespace options
{

namespace
{

std::string Quoted(std::string_view text)
{
    std::string result = "\"";
    for (const char ch : text)
    {
        switch (ch)
        {
        case '"':
            result += "\\\"";
            break;
        case '\\':
            result += "\\\\";
            break;
        case '\n':
            result += "\\n";
            break;
        default:
            result += ch;
        }
    }
    return result + "\"";
}

void AddEntry(std::string& text, std::string_view identifier, std::string_view english)
{
    text += "#: " + rtl::Utf8LowerCase(identifier) + "\nmsgid " + Quoted(english) + "\nmsgstr \"\"\n\n";
}

// The views own nothing: they are good only as long as the names in the class records.
std::vector<std::string_view> RegisteredClassNames()
{
    std::vector<std::string_view> names;
    ForEachOptionsEditor(OptionsEditorClassList(),
                         [&names](const TOptionsEditorClass& editorClass) { names.push_back(editorClass.name); });
    return names;
}

} // namespace

std::string OptionsCatalogueTemplate()
{
    std::string text = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    framework::Component holder;
    ForEachOptionsEditor(OptionsEditorClassList(),
                         [&](const TOptionsEditorClass& editorClass)
                         {
                             // A class without a create function has no page whose texts could be
                             // read.
                             if (editorClass.create == nullptr)
                                 return;
                             TOptionsEditor& page = editorClass.create(holder);
                             // The translation walk serves as a collector: the callback notes each
                             // text and hands the English back unchanged. A text without an
                             // identifier is left out, as its "#:" line would name nothing.
                             framework::TranslateComponentTexts(page, std::string(editorClass.name),
                                                                [&text](std::string_view id, std::string_view english)
                                                                {
                                                                    if (!id.empty())
                                                                        AddEntry(text, id, english);
                                                                    return std::string(english);
                                                                });
                             // Destroyed before the next class has its turn, so the holder never
                             // carries more than one page.
                             holder.DestroyComponent(page);
                         });
    for (const foundation::ResourceString* string : foundation::RegisteredResourceStrings())
        AddEntry(text, string->Identifier(), string->English());
    return text;
}

std::vector<TOptionsCatalogueEntry> LoadOptionsCatalogue()
{
    const std::vector<std::string_view> names = RegisteredClassNames();
    if (const config::TTranslator* translator = config::FormTranslator())
        return OptionsCatalogueEntries(translator->PoFile(), names);
    // A copy, so that filling in the default name leaves the setting itself empty.
    std::string poFileName = OptionsSettings().poFileName;
    if (poFileName.empty())
        poFileName = config::kEnglishLanguageFile;
    // An exception from reading or parsing ends here and, like an empty file, leads on to the
    // template below.
    try
    {
        const std::string bytes = foundation::ReadFileToString(config::LanguageDir + poFileName);
        if (!bytes.empty())
            return OptionsCatalogueEntries(config::TPOFile(bytes), names);
    }
    catch (const std::exception&)
    {
    }
    return OptionsCatalogueEntries(config::TPOFile(OptionsCatalogueTemplate()), names);
}

} // namespace options
