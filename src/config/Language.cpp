#include "config/Language.h"

#include "config/ConfigPaths.h"
#include "config/GlobalSettings.h"
#include "config/MainConfig.h"
#include "foundation/DebugLog.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/ResourceStrings.h"
#include "foundation/StringUtils.h"
#include "foundation/TextSettings.h"
#include "platform/framework/Translation.h"

#include <array>
#include <cctype>

namespace config
{

namespace
{

std::unique_ptr<TTranslator> s_formTranslator;

void LoadTranslation(const std::string& name, const SystemLanguageCodes& system);

using foundation::ResourceString;
const ResourceString rsMsgDefaultCustomActionName{"ulng.rsmsgdefaultcustomactionname", "Custom action"};
const ResourceString rsDefaultPersonalizedAbbrevByte{"ulng.rsdefaultpersonalizedabbrevbyte", "B"};
const ResourceString rsDefaultPersonalizedAbbrevKilo{"ulng.rsdefaultpersonalizedabbrevkilo", "KB"};
const ResourceString rsDefaultPersonalizedAbbrevMega{"ulng.rsdefaultpersonalizedabbrevmega", "MB"};
const ResourceString rsDefaultPersonalizedAbbrevGiga{"ulng.rsdefaultpersonalizedabbrevgiga", "GB"};
const ResourceString rsDefaultPersonalizedAbbrevTera{"ulng.rsdefaultpersonalizedabbrevtera", "TB"};
const ResourceString rsLegacyDisplaySizeSingleLetterKilo{"ulng.rslegacydisplaysizesingleletterkilo", "K"};
const ResourceString rsLegacyDisplaySizeSingleLetterMega{"ulng.rslegacydisplaysizesinglelettermega", "M"};
const ResourceString rsLegacyDisplaySizeSingleLetterGiga{"ulng.rslegacydisplaysizesinglelettergiga", "G"};
const ResourceString rsLegacyDisplaySizeSingleLetterTera{"ulng.rslegacydisplaysizesinglelettertera", "T"};
const ResourceString rsLegacyOperationByteSuffixLetter{"ulng.rslegacyoperationbytesuffixletter", "B"};

// A unit as the size formats append it: after a blank, without the blanks and control characters
// a translation may carry.
std::string UnitText(const ResourceString& unit)
{
    std::string_view text = unit.Text();
    while (!text.empty() && static_cast<unsigned char>(text.front()) < 33)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) < 33)
        text.remove_suffix(1);
    return " " + std::string(text);
}

void InstallFormTranslator(std::unique_ptr<TTranslator> translator)
{
    s_formTranslator = std::move(translator);
    if (!s_formTranslator)
    {
        framework::SetTextTranslator({});
        return;
    }
    framework::SetTextTranslator([](std::string_view identifier, std::string_view text)
                                 { return s_formTranslator->TranslateStringProperty(identifier, text); });
}

bool IsRightToLeftLanguage(std::string_view code)
{
    static constexpr std::array<std::string_view, 10> kCodes = {"ar", "dv", "fa", "he", "ks",
                                                                "ku", "ps", "sd", "ug", "ur"};
    const std::string_view language = code.substr(0, code.find('_'));
    for (std::string_view c : kCodes)
    {
        if (language == c)
            return true;
    }
    return false;
}

bool HasPrefixIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
    {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

} // namespace

TTranslator::TTranslator(const std::string& poFileName)
    : m_poFile(foundation::ReadFileToString(poFileName))
{
}

TTranslator::TTranslator(TPOFile poFile)
    : m_poFile(std::move(poFile))
{
}

std::string TTranslator::TranslateStringProperty(std::string_view identifier, std::string_view text) const
{
    return m_poFile.Translate(identifier, text);
}

const TTranslator* FormTranslator() noexcept
{
    return s_formTranslator.get();
}

size_t TranslateResourceStrings(const TPOFile& poFile, std::string_view prefix)
{
    size_t count = 0;
    for (foundation::ResourceString* string : foundation::RegisteredResourceStrings())
    {
        if (!prefix.empty() && !HasPrefixIgnoringCase(string->Identifier(), prefix))
            continue;
        const std::string* translation = poFile.Find(string->Identifier(), string->English());
        if (translation == nullptr)
            continue;
        if (string->SetTranslation(*translation))
            ++count;
        else
            foundation::LogDebug("Warning: translation of ", string->Identifier(),
                                 " ignored: its format specifiers differ from the English text.");
    }
    return count;
}

void ApplyLanguageTexts()
{
    gSystemDefaults.customActionName = rsMsgDefaultCustomActionName.Str();
    foundation::TextSettings& texts = foundation::g_textSettings;
    const ResourceString* legacy[] = {&rsLegacyDisplaySizeSingleLetterKilo, &rsLegacyDisplaySizeSingleLetterMega,
                                      &rsLegacyDisplaySizeSingleLetterGiga, &rsLegacyDisplaySizeSingleLetterTera};
    for (int i = 0; i < 4; ++i)
        texts.unitTexts[foundation::fsfKilo + i] = UnitText(*legacy[i]);
    const ResourceString* personalized[] = {&rsDefaultPersonalizedAbbrevByte, &rsDefaultPersonalizedAbbrevKilo,
                                            &rsDefaultPersonalizedAbbrevMega, &rsDefaultPersonalizedAbbrevGiga,
                                            &rsDefaultPersonalizedAbbrevTera};
    for (int i = 0; i < 5; ++i)
        texts.unitTexts[foundation::fsfPersonalizedByte + i] = UnitText(*personalized[i]);
    texts.operationByteSuffix = rsLegacyOperationByteSuffixLetter.Str();
}

std::array<std::string, 5> SingleLetterUnitTexts()
{
    return {rsLegacyOperationByteSuffixLetter.Str(), rsLegacyDisplaySizeSingleLetterKilo.Str(),
            rsLegacyDisplaySizeSingleLetterMega.Str(), rsLegacyDisplaySizeSingleLetterGiga.Str(),
            rsLegacyDisplaySizeSingleLetterTera.Str()};
}

std::array<std::string, 5> DefaultPersonalizedUnitTexts()
{
    return {rsDefaultPersonalizedAbbrevByte.Str(), rsDefaultPersonalizedAbbrevKilo.Str(),
            rsDefaultPersonalizedAbbrevMega.Str(), rsDefaultPersonalizedAbbrevGiga.Str(),
            rsDefaultPersonalizedAbbrevTera.Str()};
}

void LoadConfiguredLanguage()
{
    LoadLanguageFile(gPOFileName);
}

void LoadLanguageFile(const std::string& name)
{
    LoadLanguageFile(name, GetSystemLanguageCodes());
}

void LoadLanguageFile(const std::string& name, const SystemLanguageCodes& system)
{
    LoadTranslation(name, system);
    ApplyLanguageTexts();
}

namespace
{

void LoadTranslation(const std::string& name, const SystemLanguageCodes& system)
{
    if (name.compare(0, 9, "ravlen.po") == 0)
    {
        gPOFileName = kEnglishLanguageFile;
        InstallFormTranslator(nullptr);
        return;
    }
    gPOFileName = name;
    if (!foundation::FileExists(LanguageDir + gPOFileName))
        gPOFileName = "ravlen." + system.language + ".po";
    if (!foundation::FileExists(LanguageDir + gPOFileName))
        gPOFileName = "ravlen." + system.languageAndCountry + ".po";
    if (!foundation::FileExists(LanguageDir + gPOFileName))
    {
        gPOFileName = kEnglishLanguageFile;
        InstallFormTranslator(nullptr);
        return;
    }
    const std::string fileName = LanguageDir + gPOFileName;
    foundation::LogDebug("Loading lng file: ", fileName);
    InstallFormTranslator(std::make_unique<TTranslator>(fileName));
    TranslateResourceStrings(s_formTranslator->PoFile());
    TranslateLclStrings(gPOFileName, system);
}

} // namespace

void TranslateLclStrings(const std::string& name, const SystemLanguageCodes& system)
{
    const std::string folder = LanguageDir + "lcl\\";
    const foundation::StringArray parts = foundation::SplitToArray(name, '.');
    if (parts.size() < 3)
        return;
    const std::string& code = parts[1];
    gBiDiMode = IsRightToLeftLanguage(code) ? BiDiMode::RightToLeftNoAlign : BiDiMode::LeftToRight;

    std::string fileName = folder + "lclstrconsts." + code + ".po";
    if (!foundation::FileExists(fileName))
        fileName = folder + "lclstrconsts." + system.languageAndCountry + ".po";
    if (!foundation::FileExists(fileName))
        fileName = folder + "lclstrconsts." + system.language + ".po";
    if (foundation::FileExists(fileName))
        TranslateResourceStrings(TPOFile(foundation::ReadFileToString(fileName)), kFrameworkStringsPrefix);
}

std::string GetPoNativeLanguage(const std::string& fileName)
{
    const HANDLE handle = foundation::FileOpen(fileName, foundation::kOpenRead | foundation::kShareAll);
    if (handle == INVALID_HANDLE_VALUE)
        return "Unknown";
    // The header sits at the top: 257 lines of a .po file hardly ever exceed 64 KiB.
    std::string head(65536, '\0');
    DWORD read = 0;
    const bool ok = ::ReadFile(handle, head.data(), static_cast<DWORD>(head.size()), &read, nullptr) != FALSE;
    ::CloseHandle(handle);
    if (!ok)
        return "Unknown";
    head.resize(read);
    return NativeLanguageOfPoText(head);
}

SystemLanguageCodes GetSystemLanguageCodes()
{
    const auto first2 = [](LCTYPE type, bool lower)
    {
        wchar_t buffer[16] = {};
        if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 16) == 0)
            return std::string();
        std::string result;
        for (int i = 0; i < 2 && buffer[i] != 0; ++i)
        {
            const auto ch = static_cast<char>(buffer[i] & 0x7F);
            result += static_cast<char>(lower ? std::tolower(static_cast<unsigned char>(ch))
                                              : std::toupper(static_cast<unsigned char>(ch)));
        }
        return result;
    };
    SystemLanguageCodes codes;
    codes.language = first2(LOCALE_SABBREVLANGNAME, true);
    codes.languageAndCountry = codes.language + "_" + first2(LOCALE_SABBREVCTRYNAME, false);
    return codes;
}

} // namespace config
