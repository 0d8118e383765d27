/*
 * Loads real test plug-ins from disk and drives them through the module list, comparing values,
 * translations and log lines with what those libraries are built to give. Counters exported by a
 * library show which of its functions were really entered, which return values alone could not.
 * The fixture changes the program's language, configuration folder and number format, all global,
 * and puts them back afterwards. Several tests use a second thread, to stop a call in progress or
 * to fault away from the main thread. The last one goes through the column texts and the field
 * menu instead of calling a module directly.
 */
#include "TestData.h"
#include "TestWdx.h"
#include "config/ConfigChain.h"
#include "config/ConfigPaths.h"
#include "config/GlobalSettings.h"
#include "filesources/FileFunctions.h"
#include "filesources/OperationServices.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/plugins/PluginWdx.h"
#include "filesources/plugins/WdxHost.h"
#include "foundation/DateTimeUtils.h"
#include "foundation/RunningPrograms.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace filesources
{
namespace
{

// Finds the library beside the running test program: everything up to and including the last
// backslash of its path is kept, so "C:\\t\\tests.exe" leads to "C:\\t\\testplugins\\" and the
// name.
std::string TestPluginPath(const std::string& name)
{
    wchar_t exe[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::string path = rtl::Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(exe), length));
    return path.substr(0, path.rfind('\\') + 1) + "testplugins\\" + name;
}

// The test plug-in copied into a folder of its own with a language file beside it, under the German
// program language.
class PluginWdx : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's thread stands for the program's main thread, to which workers hand their calls.
        rtl::SetMainThread();
        // The globals are saved before the first of them is changed, as TearDown writes all three
        // back.
        m_savedPo = config::gPOFileName;
        m_savedConfigDir = config::ConfigDir;
        m_savedSettings = rtl::DefaultFormatSettings();
        config::gPOFileName = "ravlen.de.po";
        config::ConfigDir = m_folder.Path();
        rtl::TFormatSettings settings = m_savedSettings;
        // A decimal comma shows that numbers follow the program's format: 31.25 must come out as
        // "31,25".
        settings.decimalSeparator = ',';
        rtl::SetDefaultFormatSettings(settings);
        m_plugin = m_folder / "testwdx.wdx64";
        Copy("testwdx.wdx64", m_plugin);
        // German names; a units line with one unit too few, which is ignored.
        Write(m_folder / "testwdx.lng", "[DEU]\r\nInt32=Ganzzahl\r\nbytes|kilobytes=Bytes|Kilobytes\r\n"
                                        "Choice=Auswahl\r\nred|green|blue=rot|gr\xC3\xBCn\r\n[FRA]\r\nText=Texte\r\n");
    }
    void TearDown() override
    {
        // Unloads the libraries first, since Windows does not delete a loaded one and the test
        // folder holds the copy.
        m_list.Clear();
        config::gPOFileName = m_savedPo;
        config::ConfigDir = m_savedConfigDir;
        rtl::SetDefaultFormatSettings(m_savedSettings);
    }
    static void Copy(const std::string& name, const std::string& target)
    {
        // The names are UTF-8, and u8path keeps characters that the ANSI code page lacks.
        std::filesystem::copy_file(std::filesystem::u8path(TestPluginPath(name)), std::filesystem::u8path(target),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static void Write(const std::string& fileName, const std::string& text)
    {
        std::ofstream(std::filesystem::u8path(fileName), std::ios::binary) << text;
    }
    // Takes whatever m_plugin names, so a test can point it at another library first. A failed
    // load is reported but the module is still returned; the reference lasts until the list is
    // cleared.
    TWDXModule& LoadedPlugin()
    {
        const int32_t index = m_list.AddFromFile(m_plugin);
        TWDXModule* module = m_list.GetWdxModule(index);
        EXPECT_TRUE(m_list.LoadModuleByIndex(index));
        return *module;
    }
    // The reference leads to data reached through the library, so later calls show up in it
    // without asking again. It must not be read once the module is unloaded.
    const test_wdx::Counters& Counters(TWDXModule& module)
    {
        const auto counters = reinterpret_cast<test_wdx::TestWdxCountersFunc>(
            reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(module.LibraryHandle()), "TestWdxCounters")));
        return *counters();
    }

    ::testing_support::TestFolder m_folder;
    std::string m_plugin;
    TWDXModuleList m_list;
    std::string m_savedPo;
    std::string m_savedConfigDir;
    rtl::TFormatSettings m_savedSettings;
};

TEST_F(PluginWdx, LoadsFieldsTranslationsDetectStringAndDefaults)
{
    const int32_t index = m_list.AddFromFile(m_plugin);
    TWDXModule& module = *m_list.GetWdxModule(index);
    EXPECT_EQ(module.GetName(), "testwdx");
    // Proposed by the plug-in, its blanks and line break trimmed; the module unloaded again.
    EXPECT_EQ(module.GetDetectStr(), "EXT=\"TXT\" | EXT=\"DAT\"");
    EXPECT_FALSE(module.IsLoaded());

    ASSERT_TRUE(module.LoadModule());
    const TWdxFieldList& fields = module.FieldList();
    ASSERT_EQ(fields.Count(), test_wdx::kFieldCount);
    EXPECT_EQ(fields.Get(test_wdx::kInt32)->LocalizedName, "Ganzzahl");
    // The language file translates this field only under [FRA], so in German it keeps the
    // plug-in's own name.
    EXPECT_EQ(fields.Get(test_wdx::kText)->LocalizedName, "Text");
    EXPECT_EQ(fields.Get(test_wdx::kInt64)->LocalizedUnitNames, (std::vector<std::string>{"Bytes", "Kilobytes"}));
    EXPECT_EQ(fields.Get(test_wdx::kChoice)->LocalizedName, "Auswahl");
    EXPECT_EQ(fields.Get(test_wdx::kChoice)->LocalizedUnitNames, (std::vector<std::string>{"red", "green", "blue"}));
    EXPECT_EQ(fields.Get(test_wdx::kWideFullText)->FieldType, ft_fulltextw);

    const test_wdx::Counters& counters = Counters(module);
    EXPECT_EQ(counters.defaultParamsSize, 272);
    EXPECT_EQ(counters.defaultParamsVersionLow, 50);
    EXPECT_EQ(counters.defaultParamsVersionHigh, 1);
    // The plug-in gets the path as ANSI text, in the configuration folder the fixture has set.
    EXPECT_EQ(std::string(counters.defaultIniName), foundation::FileNameToAnsi(m_folder.Path() + "wdx.ini"));
    EXPECT_TRUE(module.CallContentGetDefaultSortOrder(test_wdx::kDateTime));
    EXPECT_FALSE(module.CallContentGetDefaultSortOrder(test_wdx::kText));
    EXPECT_EQ(module.CallContentGetSupportedFieldFlags(test_wdx::kText), 4);

    module.UnloadModule();
    EXPECT_FALSE(module.IsLoaded());
    // Once unloaded, a value request answers empty and does not load the library again.
    EXPECT_EQ(module.CallContentGetValueV(m_plugin, "Int32", "", 0), TVariant());
}

TEST_F(PluginWdx, EveryTypeComesThroughTheWideFormOnly)
{
    TWDXModule& module = LoadedPlugin();
    const std::string file = m_folder / "notes.txt";
    // Worked out from the same file time the plug-in returns, so the expected text holds in every
    // time zone.
    const rtl::TDateTime local = foundation::FileTimeToLocalDateTime(test_wdx::kDateTimeValue);
    // Each field is read twice, as a typed value and as text. Names and units match in any case:
    // 4096 bytes asked in "KILOBYTES" give 4, while the unknown unit "megabytes" leaves 4096.
    // "NoNul" fills the whole value buffer without an end mark, so reading has to stop at the
    // buffer's size.
    struct Case
    {
        const char* field;
        const char* unit;
        // Can be empty while the text is not: 31 February is no real date, so it has no typed
        // value, yet its digits are still shown.
        TVariant variant;
        std::string text;
    } cases[] = {
        {"Int32", "", int64_t{-123456}, "-123456"},
        {"INT64", "KILOBYTES", int64_t{4}, "4"},
        {"Int64", "bytes", int64_t{4096}, "4096"},
        {"Int64", "megabytes", int64_t{4096}, "4096"},
        {"Float", "", 31.25, "31,25"},
        {"Date", "", TVariant(), "31.02.2024"},
        {"Time", "", TVariantDate{rtl::EncodeTime(13, 14, 15, 0), TVariantDate::Kind::Time}, "13:14:15"},
        {"Boolean", "", true, "True"},
        {"Choice", "", std::string("green"), "green"},
        {"Text", "", std::string("notes.txt"), "notes.txt"},
        {"DateTime", "", TVariantDate{local, TVariantDate::Kind::DateTime}, rtl::FormatDateTime("c", local)},
        {"WideText", "", std::string("Grüße 日本"), "Grüße 日本"},
        {"Empty", "", TVariant(), ""},
        {"NoNul", "", std::string(kWdxValueSize, 'N'), std::string(kWdxValueSize, 'N')},
        {"NoSuchField", "", TVariant(), ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(module.CallContentGetValueV(file, c.field, c.unit, 0), c.variant) << c.field;
        EXPECT_EQ(module.CallContentGetValue(file, c.field, c.unit, 0), c.text) << c.field;
    }
    // The ANSI and the wide full text must both arrive as the same UTF-8 text, put together from
    // the pieces handed to the callback.
    for (const int32_t field : {int32_t{test_wdx::kFullText}, int32_t{test_wdx::kWideFullText}})
    {
        std::string text;
        EXPECT_TRUE(
            ReadFullText(module, file, field, [&](const std::string& piece) { return !(text += piece).empty(); }));
        EXPECT_EQ(text, test_wdx::kFullTextValue) << field;
    }
    const test_wdx::Counters& counters = Counters(module);
    EXPECT_EQ(counters.ansiValueCalls, 0);
    // Fourteen of the fifteen cases name a field the plug-in has, each read twice, which makes 28
    // calls; the full texts above add more.
    EXPECT_GT(counters.wideValueCalls, 2 * 14);
}

TEST_F(PluginWdx, StopReachesThePluginWhileAnotherThreadWaitsInside)
{
    TWDXModule& module = LoadedPlugin();
    const test_wdx::Counters& counters = Counters(module);
    TVariant value;
    // The thread stays inside the plug-in's function. It writes value, which is therefore read
    // only after the join.
    std::thread waiter([&] { value = module.CallContentGetValueV(m_folder / "a.txt", "Blocking", "", 0); });
    // Bounds the wait, so a call that never reaches the plug-in fails the check below and does not
    // spin for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (counters.blockedCalls == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(counters.blockedCalls, 1);
    // Called while the other thread is still inside the module. A stop that first waited for that
    // call to return would come too late to end it.
    module.CallContentStopGetValue(m_folder / "a.txt");
    waiter.join();
    EXPECT_EQ(value, TVariant(std::string("stopped")));
    EXPECT_EQ(counters.stopCalls, 1);
}

TEST_F(PluginWdx, AFieldListWithoutEndStopsAtItsCap)
{
    m_plugin = m_folder / "endless.wdx64";
    Copy("endlesswdx.wdx64", m_plugin);
    TWDXModule& module = LoadedPlugin();
    // Stops the test here on a wrong count, because the next line uses the last index. Names count
    // from 0, so "Field4095" is the 4096th field.
    ASSERT_EQ(module.FieldList().Count(), kWdxMaxFields);
    EXPECT_EQ(module.FieldList().Get(kWdxMaxFields - 1)->FieldName, "Field4095");
}

// A plug-in that faulted may hold what it held: it is not called again, and the log says so once.
TEST_F(PluginWdx, AModuleThatFaultedIsNotCalledAgainAndSaysSoOnce)
{
    // Used where it was built: a library that faulted stays loaded, and a copy could not be deleted.
    m_plugin = TestPluginPath("faultwdx.wdx64");
    std::vector<std::string> lines;
    // The sink may be called from another thread than the test's.
    std::mutex linesLock;
    SetOperationLogSink(
        [&](rtl::TThread*, const std::string& text, TLogMessageType type, bool force, bool)
        {
            std::lock_guard guard(linesLock);
            if (type == TLogMessageType::Error && force)
                lines.push_back(text);
        });
    // HasFaulted belongs to TPluginWDX, the type the cast relies on the list having made for this
    // library.
    auto& module = static_cast<TPluginWDX&>(LoadedPlugin());
    const test_wdx::Counters& counters = Counters(module);
    // Six value requests, of which only the very first enters the plug-in: it faults there, and
    // the other five are answered empty without a call. That is why wideValueCalls ends at 1.
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
    {
        EXPECT_EQ(module.CallContentGetValueV(m_folder / name, "Text", "", 0), TVariant()) << name;
        EXPECT_EQ(module.CallContentGetValue(m_folder / name, "Text", "", 0), "") << name;
    }
    // The stop and the sort order are held back as well, so stopCalls stays 0.
    module.CallContentStopGetValue(m_folder / "a.txt");
    EXPECT_FALSE(module.CallContentGetDefaultSortOrder(test_wdx::kDateTime));
    // The sink refers to this test's locals, so it is removed before they go.
    SetOperationLogSink({});
    EXPECT_TRUE(module.HasFaulted());
    EXPECT_EQ(counters.wideValueCalls, 1);
    EXPECT_EQ(counters.stopCalls, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"faultwdx\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("ContentGetValueW"), std::string::npos) << lines[0];
    // Loading it again would only meet the same state.
    module.UnloadModule();
    EXPECT_FALSE(module.LoadModule());
}

// The program's log shows its window through the main thread. A fault on a worker, under the module's
// lock, must not wait for the main thread, which may itself be waiting for that lock (the options page
// takes every module's): the line comes once the main thread serves its calls.
TEST_F(PluginWdx, AFaultOnAWorkerDoesNotWaitForTheMainThread)
{
    m_plugin = TestPluginPath("faultwdx.wdx64");
    std::vector<std::string> lines;
    SetOperationLogSink(
        [&](rtl::TThread*, const std::string& text, TLogMessageType, bool force, bool)
        {
            // Behaves like a log that needs the main thread: on a worker it blocks until the main
            // thread serves its calls. A module that logged straight from the worker would hang
            // here and never set done.
            if (force && !rtl::IsMainThread())
                rtl::Synchronize([] {});
            lines.push_back(text);
        });
    auto& module = static_cast<TPluginWDX&>(LoadedPlugin());
    std::atomic<bool> done{false};
    std::thread worker(
        [&]
        {
            module.CallContentGetValueV(m_folder / "a.txt", "Text", "", 0);
            done = true;
        });
    // Waiting without serving calls, as a main thread blocked on the module's lock does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Only sleeps and never calls CheckSynchronize, so the worker can finish in this loop only if
    // it does not need this thread.
    while (!done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(done) << "the worker waited for the main thread";
    // Needed only after a failed check: serving the calls frees a worker that did wait, so the
    // join returns and the test ends as failed instead of hanging.
    while (!done)
        rtl::CheckSynchronize(std::chrono::milliseconds(10));
    worker.join();
    EXPECT_TRUE(module.HasFaulted());
    // Delivers the line that was put off for the main thread. This has to come before the sink is
    // removed, or the line would be missing from the count.
    rtl::CheckSynchronize(std::chrono::milliseconds(10));
    SetOperationLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"faultwdx\""), std::string::npos) << lines[0];
}

TEST_F(PluginWdx, AMissingLibraryLeavesTheModuleUnloaded)
{
    const int32_t index = m_list.Add("gone", m_folder / "gone.wdx64", "");
    EXPECT_FALSE(m_list.LoadModuleByIndex(index));
    // The failed load leaves the entry in the list but not loaded, and a value request on it
    // answers empty.
    EXPECT_FALSE(m_list.IsLoaded("GONE"));
    EXPECT_EQ(m_list.GetWdxModule(index)->CallContentGetValueV("x", "Int32", "", 0), TVariant());
}

// What a column set's "[Plugin(NAME).Field{Unit}]" shows once start-up has installed the host: the
// named module's value for files its detect string accepts, loaded on the first request.
TEST_F(PluginWdx, ColumnsShowFieldsOfTheInstalledModules)
{
    config::ConfigChainHooks hooks;
    InstallContentPlugins(hooks);
    // This list is the program's shared one, not the fixture's m_list, so the test has to empty it
    // itself.
    TWDXModuleList& modules = ConfiguredContentModules();
    ASSERT_EQ(ContentModules(), &modules);
    ASSERT_NE(modules.GetWdxModuleByName("<EXIF>"), nullptr);
    modules.AddFromFile(m_plugin);
    std::string fixture = testing_support::TestDataPath("filesources/plugins/camera.jpg");
    std::replace(fixture.begin(), fixture.end(), '/', '\\');
    std::filesystem::copy_file(std::filesystem::u8path(fixture), std::filesystem::u8path(m_folder / "camera.jpg"));
    Write(m_folder / "notes.txt", "notes");
    // The plug-in's detect string accepts TXT and DAT only, so this file must get no value from
    // it.
    Write(m_folder / "other.bin", "other");
    const IFileSystemFileSourceRef source = TFileSystemFileSource::GetSharedInstance();
    const auto show = [&](const char* name, const char* format)
    { return FormatFileFunctions(format, *TFileSystemFileSource::CreateFileFromDisk(m_folder / name), *source); };
    // Module names match in any case. Kilobytes turn 4096 into 4, and the image module gives an
    // empty text for a file that is no picture.
    EXPECT_EQ(show("notes.txt", "[Plugin(TESTWDX).Text{}]|[Plugin(testwdx).Int64{kilobytes}]|[Plugin(<Exif>).Width{}]"),
              "notes.txt|4|");
    // Both halves are empty for different reasons: the detect string refuses .bin, and no module
    // is called "Missing".
    EXPECT_EQ(show("other.bin", "[Plugin(TESTWDX).Text{}]|[Plugin(Missing).Text{}]"), "|");
    EXPECT_EQ(show("camera.jpg", "[Plugin(<Exif>).Width{}]x[Plugin(<Exif>).Height{}] [Plugin(<Exif>).Manufacturer{}]"),
              "4000x3000 Canon Inc.");
    TContentFieldMenuItem menu;
    FillContentFieldMenu(menu, {});
    ASSERT_EQ(menu.Items.size(), 2u);
    const TContentFieldMenuItem& plugins = menu.Items[1];
    ASSERT_EQ(plugins.Items.size(), 2u);
    EXPECT_EQ(plugins.Items[0].Caption, "<Exif>");
    const TContentFieldMenuItem& wdx = plugins.Items[1];
    EXPECT_EQ(wdx.Caption, "testwdx");
    // Full texts are no column; multiple choices have no units to pick.
    EXPECT_EQ(wdx.Items.size(), static_cast<size_t>(test_wdx::kFieldCount - 2));
    // Indexing the menu by field number works only while no field that is left out comes before
    // this one.
    EXPECT_EQ(wdx.Items[test_wdx::kInt64].Items.size(), 2u);
    // The text to insert is put together from the unit, the field above it and the plug-in above
    // that.
    EXPECT_EQ(ContentFieldInsertText(wdx.Items[test_wdx::kInt64].Items[1], &wdx.Items[test_wdx::kInt64], &wdx),
              "[Plugin(testwdx).Int64{kilobytes}]");
    EXPECT_TRUE(wdx.Items[test_wdx::kChoice].Items.empty());

    // The installed functions and the list pointer outlive the test, so they are taken back before
    // the modules are cleared. Clearing also unloads the plug-in copy, which lets the test folder
    // be deleted.
    SetContentFieldValueFunction({});
    SetContentFieldMenuFunction({});
    SetContentModules(nullptr);
    modules.Clear();
}

} // namespace
} // namespace filesources
