#include "foundation/Pcre2Library.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace
{

using namespace foundation;

std::wstring BesideTheTest(const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

TEST(Pcre2LibraryTest, LoadsBothWidthsFromTheProgramFolder)
{
    ASSERT_NO_THROW(LoadPcreLibrary());
    EXPECT_TRUE(IsPcreLoaded());
    EXPECT_TRUE(IsPcre2Loaded());
    ASSERT_NE(Pcre2Api8(), nullptr);
    ASSERT_NE(Pcre2Api16(), nullptr);
    uint32_t unicode = 0;
    EXPECT_GE(Pcre2Api16()->config(pcre2::kConfigUnicode, &unicode), 0);
    EXPECT_EQ(unicode, 1u);
    // Loaded by full path, so the module is the one beside the program.
    wchar_t loaded[MAX_PATH];
    const HMODULE module = ::GetModuleHandleW(L"libpcre2-8.dll");
    ASSERT_NE(module, nullptr);
    const DWORD length = ::GetModuleFileNameW(module, loaded, MAX_PATH);
    EXPECT_EQ(_wcsicmp(std::wstring(loaded, length).c_str(), BesideTheTest(L"libpcre2-8.dll").c_str()), 0);
}

TEST(Pcre2LibraryTest, AMissingExportIsNamed)
{
    // Another library of ours, loaded as if it were PCRE2: its first missing entry point is named.
    const std::wstring path = BesideTheTest(L"lua5.1.dll");
    const HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR);
    ASSERT_NE(module, nullptr);
    pcre2::Api<uint16_t> api{};
    try
    {
        pcre2::ResolveApi(module, api);
        ADD_FAILURE() << "no exception";
    }
    catch (const pcre2::ELibraryError& e)
    {
        EXPECT_STREQ(e.what(), "pcre2_config_16");
    }
    ::FreeLibrary(module);
}

} // namespace
