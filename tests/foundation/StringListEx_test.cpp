/*
 * Tests a string list at its two outer borders, files on disk and the user's locale. The file
 * tests save over longer, hidden and hard-linked files and load one that another handle holds open
 * for writing. The sorting tests show which texts count as duplicates and in which order a sorted
 * list keeps them. Checks that depend on how Wine behaves end in a skip there, after whatever
 * could be checked has been checked.
 */
#include "foundation/StringListEx.h"
#include "foundation/TestFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace
{

using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::Wide;
using testing_support::WriteFileBytes;

TEST(StringListExTest, SavingOverALongerFileLeavesNoOldBytes)
{
    TestFolder folder;
    const std::string name = folder / "list.txt";
    // Far longer than the 15 bytes saved below, so a save that does not cut the file would leave a
    // tail of "o".
    WriteFileBytes(name, std::string(5000, 'o'));
    foundation::TStringListEx list;
    list.Add("один");
    list.Add("two");
    list.SaveToFile(name);
    EXPECT_EQ(ReadFileBytes(name), "один\r\ntwo\r\n");

    const std::string created = folder / "new.txt";
    // The same list also saves to a name that does not exist yet, and the file is created.
    list.SaveToFile(created);
    EXPECT_EQ(ReadFileBytes(created), "один\r\ntwo\r\n");
}

TEST(StringListExTest, SavingInPlaceKeepsTheFileObject)
{
    TestFolder folder;
    const std::string name = folder / "kept.txt";
    const std::string link = folder / "link.txt";
    WriteFileBytes(name, "old content that is longer\r\n");
    // The second name is the probe: it shows the new text only if the save writes into the same
    // file and does not put another in its place.
    ASSERT_TRUE(::CreateHardLinkW(Wide(link).c_str(), Wide(name).c_str(), nullptr));
    WIN32_FILE_ATTRIBUTE_DATA before{};
    ASSERT_TRUE(::GetFileAttributesExW(Wide(name).c_str(), GetFileExInfoStandard, &before));
    // Windows denies opening a hidden file with CREATE_ALWAYS if the hidden attribute is not
    // passed along, so the save must cope with that as well.
    ASSERT_TRUE(::SetFileAttributesW(Wide(name).c_str(), FILE_ATTRIBUTE_HIDDEN));

    foundation::TStringListEx list;
    list.Add("new");
    list.SaveToFile(name);

    EXPECT_EQ(ReadFileBytes(link), "new\r\n") << "the hard link lost the new content";
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(::GetFileAttributesExW(Wide(name).c_str(), GetFileExInfoStandard, &data));
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
    // Comes after the checks that hold everywhere, so Wine skips only the creation time.
    if (testing_support::IsWine())
        GTEST_SKIP() << "Wine: the creation time it reports follows the last change of the file";
    EXPECT_EQ(data.ftCreationTime.dwHighDateTime, before.ftCreationTime.dwHighDateTime);
    EXPECT_EQ(data.ftCreationTime.dwLowDateTime, before.ftCreationTime.dwLowDateTime);
}

TEST(StringListExTest, LoadsWhileAnotherHandleWritesTheFile)
{
    TestFolder folder;
    const std::string name = folder / "busy.txt";
    WriteFileBytes(name, "a\nb\n");
    // The writer shares reading and writing, but that is only half: the loader must itself share
    // writing, or its open fails with a sharing violation.
    HANDLE writer = ::CreateFileW(Wide(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    foundation::TStringListEx list;
    list.LoadFromFile(name);
    ::CloseHandle(writer);
    // Lines that end in a bare LF are split too, and the final break adds no empty item.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1], "b");
}

// Returns the CSTR_ values of CompareStringW, not a negative, zero or positive number, so the
// caller compares with CSTR_EQUAL.
int LocaleCompare(const std::wstring& a, const std::wstring& b, DWORD flags)
{
    return ::CompareStringW(LOCALE_USER_DEFAULT, flags, a.data(), static_cast<int>(a.size()), b.data(),
                            static_cast<int>(b.size()));
}

TEST(StringListExTest, CaseSensitiveListKeepsTextsTheLocaleCallsEqualInByteOrder)
{
    // Pairs that differ only in what the locale comparison ignores; the first sorts first by UTF-16 bytes.
    const std::pair<std::string, std::string> pairs[] = {{"co-op", "coop"}, {"A\xCC\x8A", "\xC3\x85"}};
    // Counts the pairs that really tie in this locale. If there are none, the test skips instead
    // of passing without having checked anything.
    int tested = 0;
    for (const auto& [first, second] : pairs)
    {
        if (LocaleCompare(Wide(first), Wide(second), 0) != CSTR_EQUAL)
            continue;
        ++tested;
        foundation::TStringListEx list;
        list.SetCaseSensitive(true);
        list.SetSorted(true);
        // Added in reverse, so the expected order can only come from the sorting. In the first
        // pair "-" (0x2D) comes before "o" (0x6F) at the third character.
        list.Add(second);
        list.Add(first);
        ASSERT_EQ(list.Count(), 2) << first << " was taken for a duplicate";
        EXPECT_EQ(list[0], first);
        EXPECT_EQ(list[1], second);
        int index = -1;
        // Find must go past the text that ties in the locale and give the index of the exact one.
        EXPECT_TRUE(list.Find(second, index));
        EXPECT_EQ(index, 1);
    }
    if (tested == 0)
        GTEST_SKIP() << "Wine: the locale comparison tells these texts apart, so no tie is left to break";
}

TEST(StringListExTest, CaseInsensitiveListUsesTheLocale)
{
    foundation::TStringListEx list;
    list.SetSorted(true);
    list.Add("Ärger");
    list.Add("ärger");
    list.Add("apfel");
    list.Add("Zebra");
    // Four adds leave three items: "ärger" equals "Ärger" without case and is dropped, and the
    // spelling added first stays.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], "apfel");
    EXPECT_EQ(list[1], "Ärger"); // the locale puts Ä beside A, not after Z
    EXPECT_EQ(list[2], "Zebra");
}

} // namespace
