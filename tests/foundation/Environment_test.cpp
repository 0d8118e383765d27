/*
 * Checks the wrappers round the Windows process environment: variables, expansion, error texts,
 * loading of libraries, OEM text and the fine tick count. Text goes in and out as UTF-8, and
 * several tests compare the result with a direct call of the wide system function. The loading
 * tests share a fixture that lays out test libraries in a temporary folder and puts the current
 * folder back afterwards. Variables, the current folder and the floating-point state belong to the
 * process or the thread, so what a test changes there is visible to later ones.
 */
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/StoreErrors.h"
#include "foundation/SystemText.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <xmmintrin.h>

namespace
{

using foundation::GetEnvVar;

TEST(Environment, VariablesTravelInUtf8)
{
    const std::string name = "RAVLEN_T\xC3\x89ST";
    const std::string value = "v\xC3\xA4rde \xE2\x82\xAC \xF0\x9F\x98\x80";
    ASSERT_TRUE(foundation::SetEnvVar(name, value));
    EXPECT_EQ(GetEnvVar(name), value);
    wchar_t wide[64];
    // Reading back through the wide function shows that real UTF-16 was stored. A wrapper that
    // wrongly stored the UTF-8 bytes one by one would still pass the round trip above.
    ASSERT_GT(::GetEnvironmentVariableW(L"RAVLEN_T\u00C9ST", wide, 64), 0u);
    EXPECT_EQ(std::wstring(wide), L"v\u00E4rde \u20AC \U0001F600");

    // Far longer than the other values, so that a short fixed buffer would show as a cut or empty
    // result.
    const std::string longValue(5000, 'x');
    ASSERT_TRUE(foundation::SetEnvVar("RAVLEN_LONG", longValue));
    EXPECT_EQ(GetEnvVar("RAVLEN_LONG"), longValue);

    ASSERT_TRUE(foundation::UnsetEnvVar(name));
    // A removed variable and one that never existed both read as empty text, so GetEnvVar cannot
    // tell them from an empty value.
    EXPECT_EQ(GetEnvVar(name), "");
    EXPECT_EQ(GetEnvVar("RAVLEN_NO_SUCH_VARIABLE"), "");
}

TEST(Environment, EntriesAndExpansion)
{
    const std::string first = foundation::GetEnvironmentEntry(1);
    EXPECT_NE(first.find('='), std::string::npos);
    // Entries are counted from 1; index 0 gives the first one too, and an index past the end gives
    // empty text.
    EXPECT_EQ(foundation::GetEnvironmentEntry(0), first);
    EXPECT_EQ(foundation::GetEnvironmentEntry(1000000), "");

    EXPECT_EQ(foundation::ExpandEnvironmentText("%TEMP%\\name"), GetEnvVar("TEMP") + "\\name");
    // A name that is not set stays in the text with its percent signs, as the system function
    // leaves it.
    EXPECT_EQ(foundation::ExpandEnvironmentText("a %RAVLEN_NO_SUCH_VARIABLE% b"), "a %RAVLEN_NO_SUCH_VARIABLE% b");
    ASSERT_TRUE(foundation::SetEnvVar("RAVLEN_X", "\xC3\xA9"));
    EXPECT_EQ(foundation::ExpandEnvironmentText("<%RAVLEN_X%>"), "<\xC3\xA9>");
}

TEST(Environment, SystemErrorsAndModules)
{
    const std::string text = foundation::GetSystemErrorText(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(text.empty());
    // The system's own message texts end with a line break, which must be gone here.
    EXPECT_NE(text.back(), '\n');
    foundation::SetLastOSError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    // A null address stands for the running program itself.
    const std::string self = foundation::GetModuleFileOfAddress(nullptr);
    EXPECT_TRUE(self.ends_with("foundation_test.exe")) << self;
    // Which system DLL holds the function can differ between systems, so just the extension is
    // checked.
    EXPECT_TRUE(foundation::GetModuleFileOfAddress(reinterpret_cast<const void*>(&::CreateFileW)).ends_with(".dll"));

    foundation::ModuleHandle kernel = ::GetModuleHandleW(L"kernel32.dll");
    EXPECT_NE(foundation::GetProcAddressChecked(kernel, "GetTickCount64"), nullptr);
    try
    {
        foundation::GetProcAddressChecked(kernel, "RavlenNoSuchExport");
        ADD_FAILURE() << "a missing export gives an address";
    }
    catch (const foundation::Exception& e)
    {
        EXPECT_STREQ(e.what(), "RavlenNoSuchExport");
    }
}

// Puts the plug-in and its companion side by side in a temporary folder, plus a copy of the
// companion under a name found nowhere else, which serves as the probe for searches in the current
// folder.
class LibraryLoading : public testing::Test
{
protected:
    LibraryLoading()
    {
        const std::string libraries =
            foundation::ParentFolderOf(foundation::GetModuleFileOfAddress(nullptr)) + "testlibs\\";
        for (const char* name : {"ravlen_test_companion.dll", "ravlen_test_plugin.dll"})
            ::CopyFileW(foundation::detail::WideFromUtf8(libraries + name).c_str(),
                        foundation::detail::WideFromUtf8(folder / name).c_str(), FALSE);
        ::CopyFileW(foundation::detail::WideFromUtf8(libraries + "ravlen_test_companion.dll").c_str(),
                    foundation::detail::WideFromUtf8(folder / "ravlen_cwd_probe.dll").c_str(), FALSE);
        wchar_t current[MAX_PATH];
        ::GetCurrentDirectoryW(MAX_PATH, current);
        m_previousFolder = current;
    }
    // The destructor's body runs before the members are destroyed, so the process has left the
    // temporary folder when `folder` goes away.
    ~LibraryLoading() override { ::SetCurrentDirectoryW(m_previousFolder.c_str()); }

    std::wstring CurrentFolder() const
    {
        wchar_t current[MAX_PATH];
        ::GetCurrentDirectoryW(MAX_PATH, current);
        return current;
    }

    testing_support::TestFolder folder;
    std::wstring m_previousFolder;
};

TEST_F(LibraryLoading, PluginFindsItsCompanionAndKeepsTheFloatingPointState)
{
    // The SSE control and status register, which holds rounding, exception masks and flags. It
    // belongs to the thread, and a library's start-up code can change it.
    const unsigned int mxcsr = _mm_getcsr();
    const std::wstring before = CurrentFolder();
    foundation::ModuleHandle plugin = foundation::LoadModuleQuietly(folder / "ravlen_test_plugin.dll");
    ASSERT_NE(plugin, nullptr) << ::GetLastError();
    EXPECT_EQ(_mm_getcsr(), mxcsr);
    EXPECT_EQ(CurrentFolder(), before);
    // The call proves that the plug-in works once loaded, with the companion found next to it and
    // not in the current folder.
    auto value = reinterpret_cast<int (*)()>(foundation::GetProcAddressChecked(plugin, "PluginValue"));
    EXPECT_EQ(value(), 43);
    foundation::UnloadModule(plugin);

    // The plug-in does change the state when loaded plainly.
    HMODULE plain = ::LoadLibraryExW(foundation::detail::WideFromUtf8(folder / "ravlen_test_plugin.dll").c_str(),
                                     nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(plain, nullptr);
    // Counter-check: without this difference the equality after LoadModuleQuietly would prove
    // nothing. The register is then set back so that later tests in this thread do not run with
    // the plug-in's state.
    EXPECT_NE(_mm_getcsr(), mxcsr);
    _mm_setcsr(mxcsr);
    ::FreeLibrary(plain);

    EXPECT_EQ(foundation::LoadModuleQuietly(folder / "missing.dll"), nullptr);
    // The reason for the failed load must outlast whatever LoadModuleQuietly restores before it
    // returns.
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(CurrentFolder(), before);
}

TEST_F(LibraryLoading, BareNamesAreNotSearchedInTheCurrentFolder)
{
    // From here on the probe lies in the current folder, where a plain load by bare name finds it
    // and the wrappers must not.
    ASSERT_TRUE(::SetCurrentDirectoryW(foundation::detail::WideFromUtf8(folder.Path()).c_str()));
    // The plain loader would take the library from the current folder.
    HMODULE plain = ::LoadLibraryW(L"ravlen_cwd_probe.dll");
    ASSERT_NE(plain, nullptr) << "the probe library is in place";
    ::FreeLibrary(plain);

    EXPECT_EQ(foundation::LoadLibraryWithSearchDirs("ravlen_cwd_probe.dll"), nullptr);
    EXPECT_EQ(foundation::LoadModuleQuietly("ravlen_cwd_probe.dll"), nullptr);
    foundation::ModuleHandle system = foundation::LoadLibraryWithSearchDirs("version.dll");
    EXPECT_NE(system, nullptr) << "system libraries load by bare name";
    foundation::UnloadModule(system);
    // A relative name with a folder part is taken from the program folder, not the current one.
    foundation::ModuleHandle relative = foundation::LoadModuleQuietly("testlibs\\ravlen_test_plugin.dll");
    EXPECT_NE(relative, nullptr) << ::GetLastError();
    // A successful load does not tell which folder was used, so the path of the module that holds
    // the export is compared.
    EXPECT_EQ(foundation::GetModuleFileOfAddress(foundation::GetProcAddressChecked(relative, "PluginValue")),
              foundation::ParentFolderOf(foundation::GetModuleFileOfAddress(nullptr)) +
                  "testlibs\\ravlen_test_plugin.dll");
    foundation::UnloadModule(relative);
    foundation::ModuleHandle full = foundation::LoadLibraryWithSearchDirs(folder / "ravlen_cwd_probe.dll");
    EXPECT_NE(full, nullptr) << "a full path loads";
    foundation::UnloadModule(full);
}

TEST(Environment, OemTextConvertsForConsoleOutput)
{
    if (::GetOEMCP() != 437)
        GTEST_SKIP() << "needs OEM code page 437, the system has " << ::GetOEMCP();
    std::string result;
    // In code page 437 the byte 82 is "é" and B0 is the light shade block, which take two and
    // three bytes in UTF-8.
    foundation::OemTextToUtf8(result, "caf\x82 \xB0");
    EXPECT_EQ(result, "caf\xC3\xA9 \xE2\x96\x91");
}

TEST(Environment, FineTickCountFollowsTheSystemClock)
{
    const uint64_t fineStart = foundation::GetTickCountFine();
    const uint64_t coarseStart = ::GetTickCount64();
    ::Sleep(200);
    const uint64_t fine = foundation::GetTickCountFine() - fineStart;
    const uint64_t coarse = ::GetTickCount64() - coarseStart;
    EXPECT_GE(fine, 150u);
    // Both values are unsigned, so the smaller is subtracted from the larger: 203 and 218 differ
    // by 15. The margin of 50 ms covers the coarse clock, which moves in steps of about 10 to 16
    // ms.
    EXPECT_LE(fine > coarse ? fine - coarse : coarse - fine, 50u);
}

} // namespace
