// The language page: the language files of the language folder by their own names; choosing another
// takes effect at the next start.
#pragma once

#include "options/OptionsEditor.h"
#include "platform/framework/StdControls.h"

#include <string>
#include <vector>

namespace options
{

class TfrmOptionsLanguage : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsLanguage();

    framework::ListBox* lngList;

protected:
    void Load() override;
    TOptionsSaveFlags Save() override;
};

// "<native name> = <file name>" for every "*.po*" file of the folder, sorted.
std::vector<std::string> ListLanguageFiles(const std::string& languageDir);
// The file name of such a line: the part after "=", trimmed.
std::string LanguageFileOfLine(const std::string& line);

} // namespace options
