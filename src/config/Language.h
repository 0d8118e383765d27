// The program's language: the chosen .po file of the language folder translates the message
// catalogue, the window texts (through the translator that the forms ask) and, from the "lcl"
// folder, the texts of the window framework itself. Main thread, once at start.
#pragma once

#include "config/PoFile.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace config
{

constexpr const char* kEnglishLanguageFile = "ravlen.pot";
// Identifiers of the window framework's own texts begin with this.
constexpr std::string_view kFrameworkStringsPrefix = "lclstrconsts.";

// The user's default locale as language codes: "de" and "de_DE", "pt" and "pt_BR".
struct SystemLanguageCodes
{
    std::string language;
    std::string languageAndCountry;
};
SystemLanguageCodes GetSystemLanguageCodes();

// Translates window texts while a window is created: a string property with its identifier (the
// window's class, the component names and the property, joined by '.').
class TTranslator
{
public:
    // An unreadable file translates nothing.
    explicit TTranslator(const std::string& poFileName);
    explicit TTranslator(TPOFile poFile);

    std::string TranslateStringProperty(std::string_view identifier, std::string_view text) const;
    const TPOFile& PoFile() const noexcept { return m_poFile; }

private:
    TPOFile m_poFile;
};

// The translator that windows use (installed as the framework's text translator); null while the
// program runs untranslated.
const TTranslator* FormTranslator() noexcept;

// Loads the language of gPOFileName.
void LoadConfiguredLanguage();
// Chooses the file (the name, else the system's language, else English), sets gPOFileName to it and
// translates the catalogue and the framework's texts.
void LoadLanguageFile(const std::string& name);
void LoadLanguageFile(const std::string& name, const SystemLanguageCodes& system);
void TranslateLclStrings(const std::string& name, const SystemLanguageCodes& system);
// Puts the catalogue's current texts into the settings that hold them (the default name of a custom
// action, the size units); the language load does it last.
void ApplyLanguageTexts();
// The catalogue's unit texts as they read, without the blank the size formats put before them: the
// one-letter "B", "K", "M", "G", "T" and the default personalised "B", "KB", "MB", "GB", "TB".
std::array<std::string, 5> SingleLetterUnitTexts();
std::array<std::string, 5> DefaultPersonalizedUnitTexts();

// Translates the registered resource strings whose identifier begins with `prefix` (empty: all) by
// identifier, else by English text. A translation whose format specifiers differ from the English
// text is refused; returns the number of strings translated.
size_t TranslateResourceStrings(const TPOFile& poFile, std::string_view prefix = {});

// "X-Native-Language" of a .po file's header; "Unknown" when it has none or cannot be read.
std::string GetPoNativeLanguage(const std::string& fileName);

} // namespace config
