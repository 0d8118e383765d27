/*
 * Checks the start-up record handed to plug-ins and the translation function that works with it.
 * The record tests fill a record and read it back as raw bytes through RecordBytes, so a shifted
 * field shows up at its offset. The module tests write catalogues into a temporary plug-in folder,
 * set the program's global language and configuration folder to known values, let a TRvxModule
 * fill a record, and translate with the catalogue pointer found in it. The library name has to be
 * set before the module initialises a record, and the globals are put back after each test.
 */
#include "UniqueTempName.h"
#include "config/ConfigPaths.h"
#include "config/GlobalSettings.h"
#include "filesources/plugins/Extension.h"
#include "filesources/plugins/PluginDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace filesources
{
namespace
{

// The record as a plug-in sees it: bytes, read at the offsets of the published layout.
class RecordBytes
{
public:
    // Takes a snapshot of the record, so refilling the record later does not change bytes already
    // captured.
    explicit RecordBytes(const TExtensionStartupRecord& record)
        : m_bytes(sizeof(record), '\0')
    {
        std::memcpy(m_bytes.data(), &record, sizeof(record));
    }
    // Copies the value out with memcpy because the packed offsets are not aligned: the first
    // pointer lies at 32772, which is no multiple of 8, so reading through a cast pointer would be
    // undefined. T has to be trivially copyable.
    template <class T> T At(size_t offset) const
    {
        T value{};
        std::memcpy(&value, m_bytes.data() + offset, sizeof(T));
        return value;
    }
    const void* Address(size_t offset) const { return At<const void*>(offset); }
    // Gives the text up to its first zero byte. A field without a terminator comes back at its
    // full width, so a missing terminator shows up as extra characters in the comparison.
    std::string Text(size_t offset, size_t width) const
    {
        const std::string field = m_bytes.substr(offset, width);
        return field.substr(0, field.find('\0'));
    }
    // Searches for the first non-zero byte from offset on and accepts it when it lies past the
    // range. If the rest of the record is zero, find_first_not_of gives npos, the largest size_t,
    // which passes as well.
    bool ZeroFrom(size_t offset, size_t width) const
    {
        return m_bytes.find_first_not_of('\0', offset) >= offset + width;
    }
    size_t Size() const { return m_bytes.size(); }

private:
    std::string m_bytes;
};

// Turns a function's address into the pointer type that Address returns, so that the two can be
// compared.
template <class Function> const void* AddressOf(Function function)
{
    return reinterpret_cast<const void*>(function);
}

TEST(ExtensionRecord, HasThePublishedLayoutByteForByte)
{
    auto record = std::make_unique<TExtensionStartupRecord>();
    // Fills the memory with a non-zero pattern first, so a byte that FillExtensionStartupRecord
    // leaves alone stays 0xCC and fails the ZeroFrom checks below.
    std::memset(record.get(), 0xCC, sizeof(*record));
    const config::TPOFile catalogue;
    FillExtensionStartupRecord(*record, "C:\\plugins\\demo\\", "C:\\config\\", ".de", &catalogue);
    const RecordBytes bytes(*record);

    // The sizes add up without padding: 4 for the size field, twice 16384 for the folders, 14
    // slots of 8 bytes from 32772 to 32884, 16 for the language code and 32688 reserved give
    // 65588. The check is an ASSERT because the reads below rely on that size.
    ASSERT_EQ(bytes.Size(), 65588u);
    EXPECT_EQ(bytes.At<uint32_t>(0), 65588u);
    EXPECT_EQ(bytes.Text(4, 16384), "C:\\plugins\\demo\\");
    EXPECT_EQ(bytes.Text(16388, 16384), "C:\\config\\");
    EXPECT_EQ(bytes.Address(32772), AddressOf(&PluginInputBox));
    EXPECT_EQ(bytes.Address(32780), AddressOf(&PluginMessageBox));
    EXPECT_EQ(bytes.Address(32788), AddressOf(&DialogBoxFromFormText));
    EXPECT_EQ(bytes.Address(32796), AddressOf(&DialogBoxFromResource));
    EXPECT_EQ(bytes.Address(32804), AddressOf(&DialogBoxFromFormFile));
    EXPECT_EQ(bytes.Address(32812), AddressOf(&DialogBoxSendMessage));
    // The catalogue pointer is passed through unchanged; the record holds the address and not a
    // copy of the object.
    EXPECT_EQ(bytes.Address(32820), &catalogue);
    EXPECT_EQ(bytes.Address(32828), AddressOf(&ExtensionTranslateString));
    EXPECT_EQ(bytes.At<uint64_t>(32836), 5u);
    EXPECT_EQ(bytes.Address(32844), AddressOf(&PluginChoiceBox));
    EXPECT_EQ(bytes.Address(32852), AddressOf(&DialogBoxFromFormTextEx));
    EXPECT_EQ(bytes.Address(32860), AddressOf(&DialogBoxSetProperty));
    EXPECT_EQ(bytes.Address(32868), AddressOf(&DialogBoxGetProperty));
    EXPECT_EQ(bytes.Address(32876), AddressOf(&DialogBoxCreateControl));
    EXPECT_EQ(bytes.Text(32884, 16), ".de");
    // Every byte not written is zero: the rest of the texts and the reserved block.
    EXPECT_TRUE(bytes.ZeroFrom(4 + 16, 16384 - 16));
    // The folder text has 10 characters, so zeros have to start at its terminator, 10 bytes into
    // the field, and run to the field's end. The same reckoning gives 3 for ".de" in the next
    // check.
    EXPECT_TRUE(bytes.ZeroFrom(16388 + 10, 16384 - 10));
    EXPECT_TRUE(bytes.ZeroFrom(32884 + 3, 16 - 3));
    EXPECT_TRUE(bytes.ZeroFrom(32900, 32688));
}

// Covers two steps: ExtensionLanguageCode takes the part between the base name and ".po", dot
// included, and the fill stores it in a 16-byte field. A code that does not fit with its
// terminator is dropped whole and not cut, since a shortened code would name another language.
TEST(ExtensionRecord, LanguageCodeComesFromTheLanguageFileAndFitsOrStaysEmpty)
{
    struct Case
    {
        const char* languageFile;
        const char* code;
        // What the record holds afterwards; it differs from code just where the code is too long
        // for the field.
        const char* field;
    };
    const Case cases[] = {
        {"ravlen.de.po", ".de", ".de"},
        {"ravlen.pt_BR.po", ".pt_BR", ".pt_BR"},
        {"ravlen.pot", "", ""},
        {"", "", ""},
        {"ravlen.abcdefghijklmn.po", ".abcdefghijklmn", ".abcdefghijklmn"}, // 15 characters
        {"ravlen.abcdefghijklmno.po", ".abcdefghijklmno", ""},              // 16 characters
    };
    // One record serves all cases on purpose: the 15 characters of the fifth case are still in
    // memory when the sixth has to leave the field empty, so the ZeroFrom check would catch
    // leftovers.
    auto record = std::make_unique<TExtensionStartupRecord>();
    for (const Case& test : cases)
    {
        const std::string code = ExtensionLanguageCode(test.languageFile);
        EXPECT_EQ(code, test.code) << test.languageFile;
        FillExtensionStartupRecord(*record, "", "", code, nullptr);
        // With 15 characters the terminator takes the last byte of the field; with 16 there would
        // be no room for it.
        EXPECT_EQ(RecordBytes(*record).Text(32884, 16), test.field) << test.languageFile;
        EXPECT_TRUE(RecordBytes(*record).ZeroFrom(32884 + std::strlen(test.field), 16 - std::strlen(test.field)));
    }
}

// The last extension of the library is replaced by the language code and ".po". An earlier dot
// belongs to the name, so "demo.x.wcx64" keeps its ".x", and an empty code gives plain "demo.po".
TEST(ExtensionRecord, TranslationFileIsBesideTheLibraryInItsLanguageFolder)
{
    EXPECT_EQ(ExtensionTranslationFileName("C:\\plugins\\demo\\demo.wcx64", ".de"),
              "C:\\plugins\\demo\\language\\demo.de.po");
    EXPECT_EQ(ExtensionTranslationFileName("C:\\plugins\\demo\\demo.x.wcx64", ".de"),
              "C:\\plugins\\demo\\language\\demo.x.de.po");
    EXPECT_EQ(ExtensionTranslationFileName("C:\\plugins\\demo\\demo.wcx64", ""),
              "C:\\plugins\\demo\\language\\demo.po");
    EXPECT_EQ(ExtensionTranslationFileName("C:\\plugins\\demo\\demo.wcx64", ".pt_BR"),
              "C:\\plugins\\demo\\language\\demo.pt_BR.po");
}

// A folder field holds 16384 bytes, the last of them for the terminator. Longer text is cut, but
// at a UTF-8 character boundary, so a plug-in does not receive half a character.
TEST(ExtensionRecord, LongFoldersAreCutBetweenCharacters)
{
    auto record = std::make_unique<TExtensionStartupRecord>();
    // 16382 bytes, then a euro sign whose three bytes would end past the 16383 the field holds.
    const std::string split = std::string(16382, 'a') + "\xE2\x82\xAC" + "\\";
    // The longest text that still fits whole: 16383 bytes and the terminator.
    const std::string exact = std::string(16383, 'b');
    const std::string longer = std::string(20000, 'c');
    FillExtensionStartupRecord(*record, split, exact, "", nullptr);
    const RecordBytes bytes(*record);
    // The euro sign would occupy bytes 16382 to 16384 of the text and only one of them fits, so
    // the cut falls in front of it and 16382 bytes remain.
    EXPECT_EQ(bytes.Text(4, 16384), std::string(16382, 'a'));
    EXPECT_EQ(bytes.Text(16388, 16384), exact);
    FillExtensionStartupRecord(*record, longer, "", "", nullptr);
    EXPECT_EQ(RecordBytes(*record).Text(4, 16384), std::string(16383, 'c'));
    // The last byte of the field is the terminator even when the text had to be cut from 20000
    // bytes.
    EXPECT_EQ(RecordBytes(*record).At<uint8_t>(4 + 16383), 0u);
}

// A plug-in's folder with its language folder in a fresh temporary folder.
class PluginFolder
{
public:
    PluginFolder()
    {
        // A unique name keeps test processes that run at the same time out of each other's
        // folders.
        m_path = std::filesystem::temp_directory_path() / testing_support::UniqueTempName("ravlen-extension-");
        std::filesystem::create_directories(m_path / "language");
    }
    ~PluginFolder()
    {
        // The overload with an error code does not throw on a file-system error, which matters in
        // a destructor; a folder that cannot be removed is left behind.
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    std::string Library(const std::string& name) const { return (m_path / name).string(); }
    void WriteCatalogue(const std::string& name, const std::string& text) const
    {
        // Binary mode keeps the line ends as written. The stream is a temporary, so it is flushed
        // and closed before the function returns and the module can read the complete file.
        std::ofstream(m_path / "language" / name, std::ios::binary) << text;
    }
    // Appending an empty name gives the path a trailing separator, the form in which the record
    // reports the plug-in's folder.
    std::string Folder() const { return (m_path / "").string(); }

private:
    std::filesystem::path m_path;
};

// One entry for each way a lookup can go: found by identifier, marked fuzzy, marked badformat,
// made of three-byte characters, left untranslated, and without an identifier, so that just its
// text can find it. The escaped euro signs are 6 bytes long, which the cut cases of the buffer
// test rely on.
const char kCatalogue[] = "msgid \"\"\n"
                          "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                          "\n"
                          "#: demo.greeting\n"
                          "msgid \"Hello\"\n"
                          "msgstr \"Hallo\"\n"
                          "\n"
                          "#: demo.fuzzy\n"
                          "#, fuzzy\n"
                          "msgid \"Fuzzy\"\n"
                          "msgstr \"Flaumig\"\n"
                          "\n"
                          "#: demo.bad\n"
                          "#, badformat\n"
                          "msgid \"Files: %d\"\n"
                          "msgstr \"Dateien: %s\"\n"
                          "\n"
                          "#: demo.euro\n"
                          "msgid \"Price\"\n"
                          "msgstr \"\xE2\x82\xAC\xE2\x82\xAC\"\n"
                          "\n"
                          "#: demo.empty\n"
                          "msgid \"Not yet\"\n"
                          "msgstr \"\"\n"
                          "\n"
                          "msgid \"By text only\"\n"
                          "msgstr \"Nur nach Text\"\n";

// Fixture for the tests that need a real module. The language file and the configuration folder
// are process-wide globals that a module reads while it initialises, so they are set before each
// test and restored after it; otherwise the values would leak into other tests.
class ExtensionModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedLanguage = config::gPOFileName;
        m_savedConfig = config::ConfigDir;
        config::gPOFileName = "ravlen.de.po";
        config::ConfigDir = "C:\\config\\";
    }
    void TearDown() override
    {
        config::gPOFileName = m_savedLanguage;
        config::ConfigDir = m_savedConfig;
    }

    // The record of a module for the library `name` in the plug-in folder.
    std::unique_ptr<TExtensionStartupRecord> Initialize(TRvxModule& module, const std::string& name)
    {
        // Has to come before InitializeExtension, which derives the plug-in folder and the
        // catalogue's file name from the library's name.
        module.SetModuleFileName(m_folder.Library(name));
        auto record = std::make_unique<TExtensionStartupRecord>();
        module.InitializeExtension(*record);
        return record;
    }

    // Lives as long as the fixture, so it outlasts the modules that a test body creates.
    PluginFolder m_folder;

private:
    std::string m_savedLanguage;
    std::string m_savedConfig;
};

TEST_F(ExtensionModule, OpensTheCatalogueOfTheProgramLanguageWhenPresent)
{
    m_folder.WriteCatalogue("demo.x.de.po", kCatalogue);
    TRvxModule module;
    // The library has a second dot in its name, so this also checks that the module looks for
    // "demo.x.de.po" and not "demo.de.po".
    const auto record = Initialize(module, "demo.x.wcx64");
    ASSERT_NE(module.Translation(), nullptr);
    // Packed fields are read by value: a reference to one would be misaligned.
    const void* translation = record->Translation;
    EXPECT_EQ(translation, module.Translation());
    EXPECT_EQ(std::string(record->PluginFolder), m_folder.Folder());
    EXPECT_EQ(std::string(record->ConfigFolder), "C:\\config\\");
    EXPECT_EQ(std::string(record->LanguageCode), ".de");
    char output[32];
    // Calls through the pointer in the record, the way a plug-in would, and not the function by
    // its name. The result counts bytes without the terminator: 5 for "Hallo".
    const TExtensionTranslateStringFunc translate = record->TranslateString;
    EXPECT_EQ(translate(translation, "demo.greeting", "Hello", output, sizeof(output)), 5);
    EXPECT_STREQ(output, "Hallo");
}

TEST_F(ExtensionModule, UntranslatedProgramOpensTheBareCatalogue)
{
    // A language file without a code gives an empty LanguageCode, and the catalogue's name becomes
    // "demo.po".
    config::gPOFileName = "ravlen.pot";
    m_folder.WriteCatalogue("demo.po", kCatalogue);
    m_folder.WriteCatalogue("demo.de.po", "");
    TRvxModule module;
    const auto record = Initialize(module, "demo.wcx64");
    ASSERT_NE(module.Translation(), nullptr);
    EXPECT_EQ(std::string(record->LanguageCode), "");
    char output[32];
    EXPECT_EQ(ExtensionTranslateString(record->Translation, "demo.greeting", "Hello", output, sizeof(output)), 5);
}

TEST_F(ExtensionModule, WithoutCatalogueEveryTranslationIsEmpty)
{
    TRvxModule module;
    const auto record = Initialize(module, "demo.wcx64");
    EXPECT_EQ(module.Translation(), nullptr);
    const void* translation = record->Translation;
    EXPECT_EQ(translation, nullptr);
    // The old content shows that the call still writes: without a catalogue it stores an empty
    // string and returns 0, and does not hand back the untranslated text.
    char output[8] = "kept";
    EXPECT_EQ(ExtensionTranslateString(translation, "demo.greeting", "Hello", output, sizeof(output)), 0);
    EXPECT_STREQ(output, "");
}

TEST_F(ExtensionModule, CatalogueGoneWithItsModuleTranslatesNothing)
{
    m_folder.WriteCatalogue("demo.de.po", kCatalogue);
    auto module = std::make_unique<TRvxModule>();
    const auto record = Initialize(*module, "demo.wcx64");
    // Copied out now, because the second InitializeExtension overwrites the field in the same
    // record.
    const void* first = record->Translation;
    // A second start-up opens the catalogue again; the first one stays good for threads that hold it.
    module->InitializeExtension(*record);
    char output[16];
    EXPECT_EQ(ExtensionTranslateString(first, "demo.greeting", "Hello", output, sizeof(output)), 5);
    const void* second = record->Translation;
    module.reset();
    // The pointer now refers to a catalogue that is gone. The call has to notice that from the
    // pointer's value alone, without reading through it, and answer as it does for a null
    // catalogue.
    EXPECT_EQ(ExtensionTranslateString(first, "demo.greeting", "Hello", output, sizeof(output)), 0);
    EXPECT_EQ(ExtensionTranslateString(second, "demo.greeting", "Hello", output, sizeof(output)), 0);
    EXPECT_STREQ(output, "");
}

// Plug-in threads translate while the module that owns the catalogue goes: each answer is the
// translation or, once the catalogue is gone, empty; never a freed catalogue read.
TEST_F(ExtensionModule, ThreadsTranslateWhileTheCatalogueGoes)
{
    m_folder.WriteCatalogue("demo.de.po", kCatalogue);
    auto module = std::make_unique<TRvxModule>();
    // The record is a temporary that dies at the end of this statement; the pointer stays usable
    // because the module owns the catalogue.
    const void* catalogue = Initialize(*module, "demo.wcx64")->Translation;
    // Shared with the threads, hence atomic. Failures are counted and checked once after the join.
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::atomic<int> translated{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back(
            [&]
            {
                while (!stop)
                {
                    char output[16];
                    const int32_t length =
                        ExtensionTranslateString(catalogue, "demo.greeting", "Hello", output, sizeof(output));
                    const std::string text(output);
                    // Two outcomes are right: 5 with "Hallo", or 0 with an empty string. A mix,
                    // such as length 5 with other text, counts as wrong.
                    if (!((length == 5 && text == "Hallo") || (length == 0 && text.empty())))
                        ++wrong;
                    if (length == 5)
                        ++translated;
                }
            });
    // Waits until translations are really under way, so that the reset below hits running calls
    // and not threads that have yet to start.
    while (translated < 100)
        std::this_thread::yield();
    // The module goes before stop is set, so the threads keep calling with the pointer during and
    // after the removal.
    module.reset();
    stop = true;
    // The threads refer to locals of this test by reference, so they have to end before it
    // returns.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

// Checks the returned length, the text and the bytes around it for each kind of lookup and buffer
// size. OutLen is the whole size in bytes, terminator included; the result leaves the terminator
// out.
TEST_F(ExtensionModule, TranslateStringNeverWritesOutsideItsBuffer)
{
    m_folder.WriteCatalogue("demo.de.po", kCatalogue);
    TRvxModule module;
    const auto record = Initialize(module, "demo.wcx64");
    const void* catalogue = record->Translation;
    // A valid address that belongs to no catalogue; passing it shows that the pointer is checked
    // before it is used.
    const int notACatalogue = 0;

    struct Case
    {
        const char* name;
        const void* translation;
        const char* identifier;
        const char* untranslated;
        int32_t outLen;
        int32_t result;
        const char* output; // null: nothing written
    };
    // The lookup order shows in the cases: a matching identifier wins over a matching text, and an
    // entry that is fuzzy, badformat or empty yields the untranslated text. For the cuts, OutLen 6
    // leaves 5 bytes for two euro signs of 3 bytes each, so one fits and the result is 3; OutLen 3
    // leaves 2 bytes, so none fits.
    const Case cases[] = {
        {"null catalogue", nullptr, "demo.greeting", "Hello", 16, 0, ""},
        {"a pointer that is no catalogue", &notACatalogue, "demo.greeting", "Hello", 16, 0, ""},
        {"identifier", catalogue, "demo.greeting", "Hello", 16, 5, "Hallo"},
        {"identifier in capitals", catalogue, "DEMO.GREETING", "Hello", 16, 5, "Hallo"},
        {"identifier before text", catalogue, "demo.greeting", "By text only", 16, 5, "Hallo"},
        {"text when no identifier matches", catalogue, "demo.none", "By text only", 16, 13, "Nur nach Text"},
        {"text without identifier", catalogue, "", "By text only", 16, 13, "Nur nach Text"},
        {"fuzzy", catalogue, "demo.fuzzy", "Fuzzy", 16, 5, "Fuzzy"},
        {"badformat", catalogue, "demo.bad", "Files: %d", 16, 9, "Files: %d"},
        {"empty translation", catalogue, "demo.empty", "Not yet", 16, 7, "Not yet"},
        {"unknown", catalogue, "demo.none", "Other", 16, 5, "Other"},
        {"null texts", catalogue, nullptr, nullptr, 16, 0, ""},
        {"cut", catalogue, "demo.greeting", "Hello", 4, 3, "Hal"},
        {"OutLen 1", catalogue, "demo.greeting", "Hello", 1, 0, ""},
        {"OutLen 0", catalogue, "demo.greeting", "Hello", 0, 0, nullptr},
        {"OutLen -1", catalogue, "demo.greeting", "Hello", -1, 0, nullptr},
        {"OutLen 0, null catalogue", nullptr, "demo.greeting", "Hello", 0, 0, nullptr},
        {"two characters fit", catalogue, "demo.euro", "Price", 7, 6, "\xE2\x82\xAC\xE2\x82\xAC"},
        {"a three-byte character is not cut", catalogue, "demo.euro", "Price", 6, 3, "\xE2\x82\xAC"},
        {"nor at its first byte", catalogue, "demo.euro", "Price", 4, 3, "\xE2\x82\xAC"},
        {"no room for one", catalogue, "demo.euro", "Price", 3, 0, ""},
    };
    for (const Case& test : cases)
    {
        char buffer[32];
        // The filler makes each written byte visible, the terminator included.
        std::memset(buffer, '#', sizeof(buffer));
        // A negative OutLen leaves no room at all, so the untouched part then starts at the
        // buffer's first byte.
        const int32_t room = std::max(test.outLen, 0);
        EXPECT_EQ(ExtensionTranslateString(test.translation, test.identifier, test.untranslated, buffer, test.outLen),
                  test.result)
            << test.name;
        if (test.output == nullptr)
            EXPECT_EQ(std::string(buffer, sizeof(buffer)), std::string(sizeof(buffer), '#')) << test.name;
        else
            EXPECT_EQ(std::string(buffer), test.output) << test.name;
        // From OutLen on the filler has to be intact. With OutLen 4 and "Hal", bytes 0 to 3 may
        // change and the 28 after them may not.
        EXPECT_EQ(std::string(buffer + room, sizeof(buffer) - room), std::string(sizeof(buffer) - room, '#'))
            << test.name;
    }
    // A null buffer gives 0 even though OutLen claims 16 bytes.
    EXPECT_EQ(ExtensionTranslateString(catalogue, "demo.greeting", "Hello", nullptr, 16), 0);
}

} // namespace
} // namespace filesources
