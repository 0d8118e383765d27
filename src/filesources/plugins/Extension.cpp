/*
 * Gives a plug-in its start-up record and translates its texts afterwards. InitializeExtension
 * derives the language code and catalogue path, opens and registers the catalogue, then has the
 * record filled with its address. The plug-in passes that address back to
 * ExtensionTranslateString, which looks it up in s_catalogues before using it. The set is shared
 * by all modules and guarded by s_cataloguesLock; a catalogue has to be in it before its address
 * is handed out and out of it before it is freed.
 */
#include "filesources/plugins/Extension.h"

#include "config/ConfigPaths.h"
#include "config/GlobalSettings.h"
#include "filesources/plugins/PluginDialogs.h"
#include "foundation/PathUtils.h"
#include "platform/rtl/Utf8.h"

#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <unordered_set>

namespace filesources
{

namespace
{

// The catalogues whose addresses plug-ins hold. A translation holds the lock shared while it reads, so
// a module can't free its catalogue under a plug-in thread that is translating.
std::shared_mutex s_cataloguesLock;
// Looked up by address alone, so a pointer from a plug-in that is not in the set is compared but
// not dereferenced.
std::unordered_set<const config::TPOFile*> s_catalogues;

void CopyField(char* field, size_t fieldSize, std::string_view text) noexcept
{
    CopyTextToPluginBuffer(text, field, static_cast<int32_t>(fieldSize));
}

} // namespace

std::string ExtensionLanguageCode(std::string_view languageFileName)
{
    const std::string extension = foundation::ExtractExtWithoutDot(
        foundation::ExtractNameWithoutExt(foundation::ExtractNamePart(languageFileName)));
    return extension.empty() ? std::string() : "." + extension;
}

// For "D:\tools\zip.wcx" and ".de" the result is "D:\tools\language\zip.de.po"; with an empty
// language code it ends in "zip.po".
std::string ExtensionTranslationFileName(std::string_view moduleFileName, std::string_view languageCode)
{
    // The folder keeps the delimiter the library's path was written with.
    const std::string folder = foundation::ExtractDirPart(moduleFileName);
    const char delimiter = !folder.empty() ? folder.back() : '\\';
    return folder + "language" + delimiter +
           foundation::ExtractNameWithoutExt(foundation::ExtractNamePart(moduleFileName)) + std::string(languageCode) +
           ".po";
}

void FillExtensionStartupRecord(TExtensionStartupRecord& record, std::string_view pluginFolder,
                                std::string_view configFolder, std::string_view languageCode,
                                const config::TPOFile* translation) noexcept
{
    // Leaves Reserved at zero, and LanguageCode empty when the code is too long to be copied
    // below.
    std::memset(&record, 0, sizeof(record));
    record.RecordSize = kExtensionStartupRecordSize;
    CopyField(record.PluginFolder, sizeof(record.PluginFolder), pluginFolder);
    CopyField(record.ConfigFolder, sizeof(record.ConfigFolder), configFolder);
    record.PluginInputBox = &PluginInputBox;
    record.PluginMessageBox = &PluginMessageBox;
    record.DialogBoxFromFormText = &DialogBoxFromFormText;
    record.DialogBoxFromResource = &DialogBoxFromResource;
    record.DialogBoxFromFormFile = &DialogBoxFromFormFile;
    record.DialogBoxSendMessage = &DialogBoxSendMessage;
    record.Translation = translation;
    record.TranslateString = &ExtensionTranslateString;
    record.InterfaceVersion = kExtensionInterfaceVersion;
    record.PluginChoiceBox = &PluginChoiceBox;
    record.DialogBoxFromFormTextEx = &DialogBoxFromFormTextEx;
    record.DialogBoxSetProperty = &DialogBoxSetProperty;
    record.DialogBoxGetProperty = &DialogBoxGetProperty;
    record.DialogBoxCreateControl = &DialogBoxCreateControl;
    // A longer code would lose its end; the plug-in then sees none rather than a wrong one.
    if (languageCode.size() < sizeof(record.LanguageCode))
        CopyField(record.LanguageCode, sizeof(record.LanguageCode), languageCode);
}

int32_t ExtensionTranslateString(const void* translation, const char* identifier, const char* untranslated,
                                 char* output, int32_t outLen) noexcept
{
    try
    {
        if (output == nullptr || outLen <= 0)
            return 0;
        std::string result;
        {
            const std::shared_lock lock(s_cataloguesLock);
            const auto catalogue = s_catalogues.find(static_cast<const config::TPOFile*>(translation));
            if (catalogue != s_catalogues.end())
            {
                // The source text stands in until a translation is found. A hit is copied while
                // the lock is held, since it points into the catalogue, which may be freed
                // afterwards.
                result = PluginText(untranslated);
                // Entries marked fuzzy or badformat, and empty translations, count as none.
                if (const std::string* found = (*catalogue)->Find(PluginText(identifier), result))
                    result = *found;
            }
        }
        // The plug-in's buffer is written outside the lock: a bad one must not leave it held.
        return CopyTextToPluginBuffer(result, output, outLen);
    }
    catch (...)
    {
        // An exception must not leave this noexcept function; on failure, such as lack of memory,
        // the plug-in gets an empty text.
        if (output != nullptr && outLen > 0)
            output[0] = '\0';
        return 0;
    }
}

void TRvxModule::CatalogueDeleter::operator()(config::TPOFile* catalogue) const noexcept
{
    {
        // Waits for translations in progress. Once the address is out of the set no new one can
        // reach the catalogue, so the delete needs no lock.
        const std::unique_lock lock(s_cataloguesLock);
        s_catalogues.erase(catalogue);
    }
    delete catalogue;
}

TRvxModule::~TRvxModule() = default;

void TRvxModule::InitializeExtension(TExtensionStartupRecord& record)
{
    const std::string languageCode = ExtensionLanguageCode(config::gPOFileName);
    std::string text;
    if (ReadExtensionCatalogueFile(ExtensionTranslationFileName(m_moduleFileName, languageCode), text))
    {
        // Owned before it is registered: if the insert throws, the deleter still frees it, and
        // erasing an address not in the set does nothing.
        Catalogue catalogue(new config::TPOFile(text));
        {
            const std::unique_lock lock(s_cataloguesLock);
            s_catalogues.insert(catalogue.get());
        }
        // A replaced catalogue stays registered, as a plug-in may still hold its address from an
        // earlier record; it is freed with the module.
        if (m_translation)
            m_earlierTranslations.push_back(std::move(m_translation));
        m_translation = std::move(catalogue);
    }
    FillExtensionStartupRecord(record, foundation::ExtractDirPart(m_moduleFileName), config::ConfigDir, languageCode,
                               m_translation.get());
}

} // namespace filesources
