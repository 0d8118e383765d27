// The base of the library-backed plug-in modules (packer, file-system and content): the library, its
// path and the plug-in's own translation catalogue, and the extension start-up record through which a
// plug-in learns its folder, the configuration folder and language, the dialog functions and the
// function that translates its texts.
#pragma once

#include "config/PoFile.h"
#include "filesources/plugins/ExtensionApi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

// The language code of the program's language file "ravlen.<code>.po", dot included: ".de" for
// ravlen.de.po, ".pt_BR" for ravlen.pt_BR.po; empty for "ravlen.pot" or no file.
std::string ExtensionLanguageCode(std::string_view languageFileName);
// Beside the library, "language\" + the library's name without its last extension + the code + ".po".
std::string ExtensionTranslationFileName(std::string_view moduleFileName, std::string_view languageCode);

// Writes the whole record: zeros, then the size, both folders (each cut between characters to 16383
// bytes), every function address, the catalogue, the interface version and a language code of fewer
// than 16 bytes.
void FillExtensionStartupRecord(TExtensionStartupRecord& record, std::string_view pluginFolder,
                                std::string_view configFolder, std::string_view languageCode,
                                const config::TPOFile* translation) noexcept;

// The translation function of the record, any thread. A catalogue value that is not a live catalogue
// of a module counts as none, so a plug-in that passes back something else gets an empty text.
int32_t ExtensionTranslateString(const void* translation, const char* identifier, const char* untranslated,
                                 char* output, int32_t outLen) noexcept;

class TRvxModule
{
public:
    TRvxModule() = default;
    virtual ~TRvxModule();
    TRvxModule(const TRvxModule&) = delete;
    TRvxModule& operator=(const TRvxModule&) = delete;

    // Fills the caller's record and opens the plug-in's catalogue for the program's current language
    // (config::gPOFileName) from the "language" folder beside the library, when that file exists. The
    // configuration folder is config::ConfigDir.
    void InitializeExtension(TExtensionStartupRecord& record);
#ifdef _WIN32
    // When the loaded library exports "ExtensionInitialize": fills a record and calls it; the record
    // lives only during the call. False when there is no such export; raises EPluginFault when the
    // plug-in faulted in it.
    bool CallExtensionInitialize();
    // When the library is loaded and exports "ExtensionFinalize": calls it with a null pointer. A fault
    // in it goes to the debug log.
    void CallExtensionFinalize() noexcept;
#endif

    const std::string& ModuleFileName() const noexcept
    {
        return m_moduleFileName;
    }
    void SetModuleFileName(std::string fileName)
    {
        m_moduleFileName = std::move(fileName);
    }
    void* LibraryHandle() const noexcept
    {
        return m_libraryHandle;
    }
    void SetLibraryHandle(void* handle) noexcept
    {
        m_libraryHandle = handle;
    }
    // Null until a catalogue was opened.
    const config::TPOFile* Translation() const noexcept
    {
        return m_translation.get();
    }

private:
    struct CatalogueDeleter
    {
        void operator()(config::TPOFile* catalogue) const noexcept;
    };
    using Catalogue = std::unique_ptr<config::TPOFile, CatalogueDeleter>;

    Catalogue m_translation;
    // Catalogues handed out before a reload: a plug-in thread may still translate through them.
    std::vector<Catalogue> m_earlierTranslations;
    std::string m_moduleFileName;
    void* m_libraryHandle = nullptr;
};

// Reads a plug-in's catalogue file: false when the path names no file (a folder, nothing).
bool ReadExtensionCatalogueFile(const std::string& fileName, std::string& text);

} // namespace filesources
