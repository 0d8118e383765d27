#include "filesources/shell/FakeShell.h"
#include "filesources/shell/ShellFolder.h"
#include "filesources/shell/ShellUtil.h"
#include "foundation/Environment.h"
#include "foundation/TestFolder.h"
#include "foundation/WindowsInfo.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace filesources::shell
{
namespace
{

using shelltest::TFakeFolder;
using shelltest::TFakeQueryInfo;

class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override { m_com = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)); }
    void TearDown() override
    {
        SetDesktopFolderFunction(nullptr);
        if (m_com)
            ::CoUninitialize();
    }

    // The folder at `path` and the item of `name` in it, through the real desktop.
    static TComPtr<IShellFolder> BindFolder(const std::string& path)
    {
        TComPtr<IShellFolder> desktop;
        EXPECT_EQ(::SHGetDesktopFolder(desktop.Put()), S_OK);
        std::wstring wide = rtl::Utf8ToWide(path);
        PIDLIST_RELATIVE item = nullptr;
        EXPECT_EQ(desktop->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &item, nullptr), S_OK);
        const TUniqueItemIdList owner(item);
        TComPtr<IShellFolder> folder;
        EXPECT_EQ(desktop->BindToObject(item, nullptr, IID_IShellFolder, folder.PutVoid()), S_OK);
        return folder;
    }
    static TUniqueItemIdList ParseIn(IShellFolder* folder, const std::string& name)
    {
        std::wstring wide = rtl::Utf8ToWide(name);
        PIDLIST_RELATIVE item = nullptr;
        if (FAILED(folder->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &item, nullptr)))
            return nullptr;
        return TUniqueItemIdList(item);
    }

private:
    bool m_com = false;
};

TEST_F(ShellTest, EveryItemOfTheComputerFolderHasADisplayName)
{
    TComPtr<IShellFolder> desktop;
    ASSERT_EQ(::SHGetDesktopFolder(desktop.Put()), S_OK);
    PIDLIST_ABSOLUTE computerItem = nullptr;
    ASSERT_EQ(::SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computerItem), S_OK);
    const TUniqueItemIdList computerOwner(computerItem);
    EXPECT_FALSE(GetDisplayName(desktop.Get(), computerItem, SHGDN_INFOLDER).empty());
    TComPtr<IShellFolder> computer;
    ASSERT_EQ(desktop->BindToObject(computerItem, nullptr, IID_IShellFolder, computer.PutVoid()), S_OK);
    TComPtr<IEnumIDList> items;
    ASSERT_EQ(computer->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, items.Put()), S_OK);
    std::vector<std::string> names;
    PITEMID_CHILD item = nullptr;
    while (items->Next(1, &item, nullptr) == S_OK)
    {
        const TUniqueItemIdList owner(item);
        const std::string name = GetDisplayName(computer.Get(), item, SHGDN_INFOLDER);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(rtl::IsValidUtf8(name)) << name;
        names.push_back(name);
        EXPECT_TRUE(IsFolderItem(computer.Get(), item)) << name;
    }
    ASSERT_FALSE(names.empty());
    bool hasDriveC = false;
    for (const std::string& name : names)
        hasDriveC = hasDriveC || name.find("C:") != std::string::npos;
    EXPECT_TRUE(hasDriveC) << ::testing::PrintToString(names);
}

TEST_F(ShellTest, AnEmptyNameIsAskedOnceMoreWithNormalFlags)
{
    TFakeFolder folder;
    folder.displayNames = {{SHGDN_INFOLDER, std::wstring()}, {SHGDN_NORMAL, L"Normal name"}};
    const TUniqueItemIdList item(shelltest::MakeItem(L"x"));
    EXPECT_EQ(GetDisplayName(&folder, item.get(), SHGDN_INFOLDER), "Normal name");
    EXPECT_EQ(folder.nameRequests, (std::vector<SHGDNF>{SHGDN_INFOLDER, SHGDN_NORMAL}));

    // A failing call retries too; with flags 0 an empty name stays empty, asked once.
    folder.nameRequests.clear();
    EXPECT_EQ(GetDisplayName(&folder, item.get(), SHGDN_FORPARSING), "Normal name");
    EXPECT_EQ(folder.nameRequests, (std::vector<SHGDNF>{SHGDN_FORPARSING, SHGDN_NORMAL}));
    folder.displayNames[SHGDN_NORMAL].clear();
    folder.nameRequests.clear();
    EXPECT_EQ(GetDisplayName(&folder, item.get(), SHGDN_NORMAL), "");
    EXPECT_EQ(folder.nameRequests, (std::vector<SHGDNF>{SHGDN_NORMAL}));
    EXPECT_EQ(folder.references, 1u);
}

TEST_F(ShellTest, StrRetTextIsCutToTheBufferAndReadInEveryForm)
{
    const std::wstring longName(300, L'n');
    STRRET text{};
    text.uType = STRRET_WSTR;
    text.pOleStr = shelltest::CoTaskString(longName);
    EXPECT_EQ(StrRetToString(text, nullptr), std::string(259, 'n'));
    // A pair that the cut would split is left out whole.
    const std::wstring pairAtTheCut = std::wstring(258, L'n') + L"\U0001F600" + L"tail";
    STRRET pair{};
    pair.uType = STRRET_WSTR;
    pair.pOleStr = shelltest::CoTaskString(pairAtTheCut);
    EXPECT_EQ(StrRetToString(pair, nullptr), std::string(258, 'n'));

    STRRET ansi{};
    ansi.uType = STRRET_CSTR;
    strcpy(ansi.cStr, "plain");
    EXPECT_EQ(StrRetToString(ansi, nullptr), "plain");

    const std::wstring unicode = L"\u00e9t\u00e9 \u65e5\u672c";
    STRRET wide{};
    wide.uType = STRRET_WSTR;
    wide.pOleStr = shelltest::CoTaskString(unicode);
    EXPECT_EQ(StrRetToString(wide, nullptr), "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC");

    STRRET broken{};
    broken.uType = 99;
    EXPECT_EQ(StrRetToString(broken, nullptr), "");
}

TEST_F(ShellTest, ItemFileNameFallsBackToTheDisplayNameUnlessItIsAString)
{
    TFakeFolder folder;
    folder.displayNames = {{SHGDN_INFOLDER, L"Shown name"}, {SHGDN_NORMAL, L"Normal name"}};
    const TUniqueItemIdList item(shelltest::MakeItem(L"x"));
    struct Case
    {
        const char* name;
        std::function<HRESULT(VARIANT&)> details;
        std::string expected;
    };
    const Case cases[] = {
        {"missing", nullptr, "Shown name"},
        {"failing", [](VARIANT&) { return E_INVALIDARG; }, "Shown name"},
        {"empty", [](VARIANT& value) { return value.vt = VT_EMPTY, S_OK; }, "Shown name"},
        {"number",
         [](VARIANT& value)
         {
             value.vt = VT_I4;
             value.lVal = 42;
             return S_OK;
         },
         "Shown name"},
        {"string",
         [](VARIANT& value)
         {
             value.vt = VT_BSTR;
             value.bstrVal = ::SysAllocString(L"file \u00e9.txt");
             return S_OK;
         },
         "file \xC3\xA9.txt"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        folder.details = c.details;
        EXPECT_EQ(GetItemFileName(&folder, item.get(), SHGDN_INFOLDER), c.expected);
    }
    folder.details = [](VARIANT& value)
    {
        value.vt = VT_I4;
        value.lVal = 7;
        return S_OK;
    };
    const PROPERTYKEY anyKey = {{0x41CF5AE0, 0xF75A, 0x4806, {0xBD, 0x87, 0x59, 0xC7, 0xD9, 0x24, 0x8E, 0xB9}}, 100};
    EXPECT_EQ(GetDetailsValue(&folder, item.get(), anyKey).Type(), VT_I4);
    folder.details = nullptr;
    EXPECT_EQ(GetDetailsValue(&folder, item.get(), anyKey).Type(), VT_EMPTY);
}

// An item the shell cannot describe is no folder: it is neither bound nor logged as one.
TEST_F(ShellTest, AnItemWhoseAttributesFailIsNoFolder)
{
    TFakeFolder folder;
    const TUniqueItemIdList item(shelltest::MakeItem(L"x"));
    folder.attributesResult = E_FAIL;
    folder.attributesValue = SFGAO_FOLDER;
    EXPECT_FALSE(IsFolderItem(&folder, item.get()));
    folder.attributesResult = S_OK;
    EXPECT_TRUE(IsFolderItem(&folder, item.get()));
    folder.attributesValue = SFGAO_FILESYSTEM;
    EXPECT_FALSE(IsFolderItem(&folder, item.get()));
}

TEST_F(ShellTest, RealFilesAndFoldersKeepTheirKindAndName)
{
    testing_support::TestFolder temp;
    ASSERT_TRUE(::CreateDirectoryW(rtl::Utf8ToWide(temp / "sub").c_str(), nullptr));
    testing_support::WriteFileBytes(temp / "a\xC3\xA9.txt", "x");
    const TComPtr<IShellFolder> folder = BindFolder(temp.Path());
    ASSERT_TRUE(folder);
    const TUniqueItemIdList sub = ParseIn(folder.Get(), "sub");
    const TUniqueItemIdList file = ParseIn(folder.Get(), "a\xC3\xA9.txt");
    ASSERT_TRUE(sub && file);
    EXPECT_TRUE(IsFolderItem(folder.Get(), sub.get()));
    EXPECT_FALSE(IsFolderItem(folder.Get(), file.get()));
    EXPECT_EQ(GetDisplayName(folder.Get(), file.get(), SHGDN_INFOLDER | SHGDN_FORPARSING), "a\xC3\xA9.txt");
    EXPECT_EQ(GetDisplayName(folder.Get(), file.get(), SHGDN_FORPARSING), temp / "a\xC3\xA9.txt");
}

TEST_F(ShellTest, KnownFolderPathOfTheDocuments)
{
    std::string path = "stale";
    ASSERT_TRUE(GetKnownFolderPath(FOLDERID_Documents, path));
    wchar_t expected[MAX_PATH] = {};
    ASSERT_EQ(::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, expected), S_OK);
    EXPECT_EQ(path, rtl::WideToUtf8(expected));
    const GUID unknown = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_FALSE(GetKnownFolderPath(unknown, path));
    EXPECT_EQ(path, "");
}

TEST_F(ShellTest, CheckHResultRaisesOnlyForFailures)
{
    EXPECT_NO_THROW(CheckHResult(S_OK));
    EXPECT_NO_THROW(CheckHResult(S_FALSE));
    EXPECT_NO_THROW(CheckHResult(0x7FFFFFFF));
    const std::string text = foundation::GetSystemErrorText(static_cast<uint32_t>(E_ACCESSDENIED));
    EXPECT_EQ(text.find("System error"), std::string::npos) << "the system has no text for E_ACCESSDENIED";
    try
    {
        CheckHResult(E_ACCESSDENIED);
        ADD_FAILURE() << "no exception";
    }
    catch (const EOleError& error)
    {
        EXPECT_EQ(error.Message(), text);
        EXPECT_STREQ(error.ClassName(), "EOleError");
    }
    try
    {
        RaiseOleSysError(E_ACCESSDENIED);
    }
    catch (const EOleSysError& error)
    {
        EXPECT_EQ(error.Message(), text);
        EXPECT_EQ(error.ErrorCode(), E_ACCESSDENIED);
    }
}

TEST_F(ShellTest, LinkTargetFolderOnlyForLinksToFolders)
{
    testing_support::TestFolder temp;
    ASSERT_TRUE(::CreateDirectoryW(rtl::Utf8ToWide(temp / "target dir").c_str(), nullptr));
    testing_support::WriteFileBytes(temp / "target.txt", "x");
    foundation::CreateShortcut(temp / "target dir", temp / "to dir.lnk");
    foundation::CreateShortcut(temp / "target.txt", temp / "to file.lnk");

    std::string path;
    EXPECT_TRUE(GetLinkTargetFolder(temp / "to dir.lnk", path));
    EXPECT_EQ(path, temp / "target dir");
    path = "stale";
    EXPECT_FALSE(GetLinkTargetFolder(temp / "to file.lnk", path));
    EXPECT_EQ(path, "");
    path = "stale";
    EXPECT_FALSE(GetLinkTargetFolder(temp / "missing.lnk", path));
    EXPECT_EQ(path, "");
    testing_support::WriteFileBytes(temp / "damaged.lnk", "not a link at all");
    EXPECT_FALSE(GetLinkTargetFolder(temp / "damaged.lnk", path));
    EXPECT_EQ(path, "");
}

TEST_F(ShellTest, InfoTipIsEmptyWhereTheShellGivesNoneAndTheFoldersTextOtherwise)
{
    testing_support::TestFolder temp;
    testing_support::WriteFileBytes(temp / "note.txt", "hello");
    const std::string real = GetShellInfoTip(temp.Path(), "note.txt");
    if (testing_support::IsWine())
    {
        EXPECT_EQ(real, "") << "Wine's IQueryInfo gives no text";
    }
    EXPECT_EQ(GetShellInfoTip(temp.Path(), "missing.txt"), "");

    static TFakeFolder* s_folder = nullptr;
    TFakeFolder folder;
    TFakeQueryInfo info;
    info.text = L"Type: Text Document\nSize: 5 bytes \u00e9";
    folder.queryInfo = &info;
    s_folder = &folder;
    SetDesktopFolderFunction(
        [](IShellFolder** desktop)
        {
            s_folder->AddRef();
            *desktop = s_folder;
            return S_OK;
        });
    EXPECT_EQ(GetShellInfoTip("C:\\dir\\", "note.txt"), "Type: Text Document\nSize: 5 bytes \xC3\xA9");
    EXPECT_EQ(folder.parsed, (std::vector<std::wstring>{L"C:\\dir\\", L"note.txt"}));
    EXPECT_EQ(info.lastFlags, static_cast<DWORD>(QITIPF_USESLOWTIP));
    EXPECT_EQ(folder.references, 1u);
    EXPECT_EQ(info.references, 1u);
    folder.queryInfo = nullptr;
    EXPECT_EQ(GetShellInfoTip("C:\\dir\\", "note.txt"), "");
    s_folder = nullptr;
}

TEST_F(ShellTest, SystemImageListsAndStockIcons)
{
    EXPECT_NE(GetSystemImageList(SHIL_SMALL), nullptr);
    EXPECT_NE(GetSystemImageList(SHIL_LARGE), nullptr);
    SHSTOCKICONINFO info{};
    ASSERT_TRUE(GetStockIconInfo(SIID_FOLDER, SHGSI_SYSICONINDEX, info));
    EXPECT_EQ(info.cbSize, sizeof(info));
    SHSTOCKICONINFO icon{};
    ASSERT_TRUE(GetStockIconInfo(SIID_FOLDER, SHGSI_ICON | SHGSI_SMALLICON, icon));
    if (testing_support::IsWine() && info.iSysImageIndex < 0 && icon.hIcon == nullptr)
        GTEST_SKIP() << "Wine: SHGetStockIconInfo answers S_OK with no system image index (-1) and no icon";
    EXPECT_GE(info.iSysImageIndex, 0);
    EXPECT_NE(icon.hIcon, nullptr);
    if (icon.hIcon)
        ::DestroyIcon(icon.hIcon);
}

TEST_F(ShellTest, PropertyValueAndOverlayOfARealFile)
{
    testing_support::TestFolder temp;
    testing_support::WriteFileBytes(temp / "five.txt", "12345");
    const PROPERTYKEY sizeKey = {{0xB725F130, 0x47EF, 0x101A, {0xA5, 0xF1, 0x02, 0x60, 0x8C, 0x9E, 0xEB, 0xAC}}, 12};
    EXPECT_EQ(GetShellPropertyValue(temp / "missing.txt", sizeKey), -1);
    EXPECT_EQ(GetShellOverlayIconIndex(temp.Path(), "missing.txt"), -1);
    EXPECT_EQ(GetShellOverlayIconIndex(temp / "no folder", "five.txt"), -1);
    const int64_t size = GetShellPropertyValue(temp / "five.txt", sizeKey);
    if (testing_support::IsWine() && size == -1)
        GTEST_SKIP() << "Wine: SHGetPropertyStoreFromParsingName gives no property store for a file";
    EXPECT_EQ(size, 5);
}

TEST_F(ShellTest, DataObjectOfTheWrapperIsTheSubstitute)
{
    testing_support::TestFolder temp;
    testing_support::WriteFileBytes(temp / "a.txt", "x");
    const TComPtr<IShellFolder> real = BindFolder(temp.Path());
    ASSERT_TRUE(real);
    const TUniqueItemIdList item = ParseIn(real.Get(), "a.txt");
    ASSERT_TRUE(item);
    PCUITEMID_CHILD child = item.get();
    TComPtr<IDataObject> substitute;
    ASSERT_EQ(real->GetUIObjectOf(nullptr, 1, &child, IID_IDataObject, nullptr, substitute.PutVoid()), S_OK);

    IShellFolder* wrapper = new TShellFolder(real.Get(), substitute.Get());
    TComPtr<IDataObject> given;
    ASSERT_EQ(wrapper->GetUIObjectOf(nullptr, 1, &child, IID_IDataObject, nullptr, given.PutVoid()), S_OK);
    EXPECT_EQ(given.Get(), substitute.Get());
    // Everything else is the wrapped folder's.
    STRRET name{};
    ASSERT_EQ(wrapper->GetDisplayNameOf(child, SHGDN_INFOLDER | SHGDN_FORPARSING, &name), S_OK);
    EXPECT_EQ(StrRetToString(name, child), "a.txt");
    EXPECT_EQ(wrapper->AddRef(), 2u);
    EXPECT_EQ(wrapper->Release(), 1u);
    EXPECT_EQ(wrapper->Release(), 0u);
}

} // namespace
} // namespace filesources::shell
