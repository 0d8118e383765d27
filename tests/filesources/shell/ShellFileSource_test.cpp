/*
 * Tests a shell-backed file source mostly against a fake computer folder, so paths, listings and
 * operations are checked with no real device. A fixture builds a tree of fake nodes and installs a
 * factory that hands out one recording file operation. A typical test lists a folder, picks files
 * from that listing, creates an operation from them and executes it. It then compares the recorded
 * calls, the queued nodes and the operation's result with what it expects. The recording object is
 * shared by the operations of a test, so a test that runs several clears what it compares in
 * between. One last test leaves the fake tree out and lists the platform's own computer folder.
 */
#include "filesources/File.h"
#include "filesources/FileSourceManager.h"
#include "filesources/FileSourceOperationKinds.h"
#include "filesources/OperationServices.h"
#include "filesources/shell/FakeComputerFolder.h"
#include "filesources/shell/FakeShell.h"
#include "filesources/shell/ShellFileSource.h"
#include "filesources/shell/ShellFileSourceUtil.h"
#include "filesources/shell/ShellOperations.h"
#include "filesources/shell/ShellUtil.h"
#include "foundation/GuiMessageQueue.h"
#include "foundation/PathUtils.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <sherrors.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

namespace filesources::shell
{
namespace
{

using shelltest::TFakeComputer;
using shelltest::TFakeFileOperation;
using shelltest::TFakeNode;
using shelltest::TFakeValue;

std::string PathOf(PCIDLIST_ABSOLUTE item)
{
    wchar_t path[MAX_PATH] = {};
    if (!item || !::SHGetPathFromIDListW(item, path))
        return "<none>";
    return rtl::WideToUtf8(path);
}

// The local side of a copy in: only its files' full paths matter.
class TLocalStub final : public TFileSource
{
public:
    TLocalStub()
        : TFileSource("TLocalStub")
    {
    }
};

// Stands in for the user: it notes each question and answers at once with the default OK response,
// so an operation that asks can finish. Messages add up over the questions, while `responses`
// keeps those of the latest one.
class TRecordingUI final : public TFileSourceOperationUI
{
public:
    TFileSourceOperationUIResponse AskQuestion(const std::string& message, const std::string&,
                                               const TFileSourceOperationUIResponses& responses,
                                               TFileSourceOperationUIResponse defaultOK, TFileSourceOperationUIResponse,
                                               const TFileSourceOperationUIActionHandler&) override
    {
        messages.push_back(message);
        // The parameter hides the member of the same name, so `this->` is needed to store the
        // offered responses.
        this->responses = responses;
        return defaultOK;
    }
    std::vector<std::string> messages;
    TFileSourceOperationUIResponses responses;
};

// A phone with folders two names of which differ only in case, two folders of one name, a hidden
// folder, a file and a three-level tree; a drive; and an item of the control panel's kind.
class ShellFileSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before a source exists, so an operation started by a test gets the recorder
        // instead of the system's file operation.
        SetFileOperationFactory(
            [this](IFileOperation** operation)
            {
                ++m_fileOperationsMade;
                // A COM out pointer carries a reference that the receiver releases. The fixture's
                // object takes one more for each hand-out, to keep that count balanced.
                m_fileOperation.AddRef();
                *operation = &m_fileOperation;
                return S_OK;
            });

        // The order of these additions matters to some tests: "Twin" must resolve to the node
        // added first, and Camera is looked up as the second child of DCIM.
        drive = m_tree.AddDrive(L"C:", L"System");
        drive->capacity = TFakeValue::Integer(500'000'000'000);
        // A folder of the root that is neither a drive nor a device. The root listing has to leave
        // it out.
        m_tree.Add(*m_tree.computer, L"", L"Control Panel", L"::{26EE0668-A00A-44D7-9371-BEB064C98683}", SFGAO_FOLDER);
        phone = m_tree.AddDevice(L"Phone", L"R58M1");
        dcimUpper = m_tree.AddFolder(*phone, L"DCIM");
        dcimLower = m_tree.AddFolder(*phone, L"dcim");
        twinFirst = m_tree.AddFolder(*phone, L"Twin");
        twinSecond = m_tree.AddFolder(*phone, L"Twin");
        hidden = m_tree.AddFolder(*phone, L".thumbnails", SFGAO_HIDDEN);
        notes = m_tree.AddFile(*phone, L"notes.txt", 1200);
        // The fractions .5 and .25 are exact in a double, so the dates can be compared without
        // rounding.
        notes->modified = TFakeValue::Date(45000.5);
        notes->created = TFakeValue::Date(44000.25);
        photo = m_tree.AddFile(*dcimUpper, L"photo.jpg", 3000);
        TFakeNode* level1 = m_tree.AddFolder(*dcimUpper, L"Camera");
        m_tree.AddFile(*level1, L"a.jpg", 10);
        TFakeNode* level2 = m_tree.AddFolder(*level1, L"Burst");
        m_tree.AddFile(*level2, L"b.jpg", 20);
        TFakeNode* level3 = m_tree.AddFolder(*level2, L"Raw");
        m_tree.AddFile(*level3, L"c.dng", 30);
        // Hidden and three folders below DCIM, so a count that skips hidden items or stops early
        // comes out 40 bytes short.
        m_tree.AddFile(*level3, L"d.dng", 40, SFGAO_HIDDEN);

        m_source = IFileSourceRef(new TShellFileSource());
        // A second view of the object that m_source owns, for methods outside the general
        // interface. It takes no reference and is valid until TearDown resets m_source.
        m_shell = dynamic_cast<TShellFileSource*>(m_source.Get());
    }
    void TearDown() override
    {
        m_source.Reset();
        // The installed lambda captures this fixture. Replacing it with an empty factory keeps it
        // from being called after the fixture is gone.
        SetFileOperationFactory({});
    }

    // The folder a path leads to, as its node; null when FindFolder fails, with its code in `result`.
    TFakeNode* FolderNode(const std::string& path, HRESULT& result)
    {
        TComPtr<IShellFolder2> folder;
        result = m_shell->FindFolder(path, folder.Put());
        if (FAILED(result))
            return nullptr;
        PIDLIST_ABSOLUTE list = nullptr;
        EXPECT_EQ(GetIDListFromObject(folder.Get(), &list), S_OK);
        // Frees the list when the function returns, which is after NodeOf has used it. The
        // returned node belongs to the tree, not to the list.
        const TUniqueItemIdList owner(list);
        return m_tree.NodeOf(list);
    }
    // Runs the listing synchronously and takes the files out of the operation, so they outlive it.
    // The cast relies on CreateListOperation making a TFileSourceListOperation.
    std::unique_ptr<TFiles> List(const std::string& path)
    {
        std::unique_ptr<TFileSourceOperation> operation = m_source->CreateListOperation(path);
        operation->Execute();
        return static_cast<TFileSourceListOperation&>(*operation).ReleaseFiles();
    }
    // Compares names exactly and returns the first match, so "Twin" gives the first of the two.
    // The pointer is borrowed from `files`; null means there is no such name.
    TFile* Find(const TFiles& files, const std::string& name)
    {
        for (int i = 0; i < files.GetCount(); ++i)
            if (files.GetItem(i)->GetName() == name)
                return files.GetItem(i);
        return nullptr;
    }
    // The files of `folder` as a panel lists them, only those named.
    std::unique_ptr<TFiles> Selection(const std::string& folder, const std::vector<std::string>& names)
    {
        std::unique_ptr<TFiles> listed = List(folder);
        auto selected = std::make_unique<TFiles>(folder);
        for (const std::string& name : names)
        {
            TFile* file = Find(*listed, name);
            // A missing name fails the test but does not stop it, hence the null check before the
            // clone.
            EXPECT_NE(file, nullptr) << name;
            if (file)
                selected->Add(file->Clone());
        }
        // The selection holds clones because `listed` is destroyed with its files on return. Its
        // order is that of `names`, which the tests on queued items rely on.
        return selected;
    }
    // Turns the queued item lists back into nodes, so tests compare identity. Names could not tell
    // the two Twin folders apart.
    std::vector<TFakeNode*> QueuedNodes()
    {
        std::vector<TFakeNode*> nodes;
        for (const TUniqueItemIdList& item : m_fileOperation.queuedItems)
            nodes.push_back(m_tree.NodeOf(item.get()));
        return nodes;
    }

    // Declared before the scope that refers to it. Members are destroyed in reverse order, so the
    // lines outlive m_scope, and in the same way m_tree outlives m_namespace.
    std::vector<std::string> m_lines;
    shelltest::TShellOperationScope m_scope{m_lines};
    TFakeComputer m_tree;
    shelltest::TFakeNamespaceScope m_namespace{m_tree};
    TFakeFileOperation m_fileOperation;
    // Counts factory calls, which shows whether an operation used one file operation and whether a
    // refused request made none at all.
    int m_fileOperationsMade = 0;

public:
    // Public because the path test forms pointers to these members through the fixture's name.
    // From a test class derived from it, C++ does not allow that for protected members.
    TFakeNode* drive = nullptr;
    TFakeNode* phone = nullptr;
    TFakeNode* dcimUpper = nullptr;
    TFakeNode* dcimLower = nullptr;
    TFakeNode* twinFirst = nullptr;
    TFakeNode* twinSecond = nullptr;
    TFakeNode* hidden = nullptr;
    TFakeNode* notes = nullptr;
    TFakeNode* photo = nullptr;

protected:
    IFileSourceRef m_source;
    TShellFileSource* m_shell = nullptr;
    testing_support::TestFolder m_temp;
};

// Names are matched by exact case, runs of backslashes count as one, a final backslash is
// optional, and the first of two equal names wins. A file in the place of a folder fails with
// another code than a missing name.
TEST_F(ShellFileSourceTest, PathsFindTheFolderTheyName)
{
    struct TCase
    {
        std::string path;
        // Null has a second meaning: together with S_OK it stands for the computer folder, which
        // is not a member of the fixture.
        TFakeNode* ShellFileSourceTest::*expected; // null member: the walk fails
        HRESULT result;
    };
    TFakeNode* ShellFileSourceTest::*none = nullptr;
    const TCase cases[] = {
        {"\\\\\\Computer\\", nullptr, S_OK},
        {"\\\\\\Computer", nullptr, S_OK},
        {"\\\\\\\\Computer\\\\Phone\\\\\\DCIM\\\\", &ShellFileSourceTest::dcimUpper, S_OK},
        {"\\\\\\Computer\\Phone\\dcim\\", &ShellFileSourceTest::dcimLower, S_OK},
        {"\\\\\\Computer\\Phone\\Twin\\", &ShellFileSourceTest::twinFirst, S_OK},
        {"\\\\\\Computer\\Phone\\.thumbnails", &ShellFileSourceTest::hidden, S_OK},
        {"\\\\\\Computer\\Phone\\Dcim\\", none, STG_E_PATHNOTFOUND},
        {"\\\\\\Arbeitsplatz\\Phone\\DCIM\\", none, STG_E_PATHNOTFOUND},
        {"\\\\\\Computer\\Phone\\missing\\DCIM\\", none, STG_E_PATHNOTFOUND},
        {"\\\\\\", none, STG_E_PATHNOTFOUND},
        {"\\\\\\Computer\\Phone\\notes.txt\\", none, shelltest::kNotAFolder},
    };
    for (const TCase& c : cases)
    {
        // Starts as a code that no case expects, so a result that was never written cannot pass.
        HRESULT result = E_UNEXPECTED;
        TFakeNode* found = FolderNode(c.path, result);
        EXPECT_EQ(result, c.result) << c.path;
        // A failing case expects no node, a success with a member expects that member's node, and
        // a success without one expects the root. For "\\\Computer" the member is null and the
        // result S_OK, so m_tree.computer is expected.
        TFakeNode* expected = c.result != S_OK ? nullptr : c.expected ? this->*c.expected : m_tree.computer;
        EXPECT_EQ(found, expected) << c.path;
    }
    // The last case walks through the computer folder, so the flags recorded there are those of a
    // path walk, not of a listing.
    EXPECT_EQ(m_tree.computer->lastEnumFlags, kShellFindFlags);
    EXPECT_EQ(kShellFindFlags, 0x8E0u);
}

// Existence follows the same exact-case rule as the path walk, for files, folders and drives
// alike. A missing parent gives false instead of an error.
TEST_F(ShellFileSourceTest, EntriesExistByTheirExactNames)
{
    const std::pair<std::string, bool> cases[] = {
        {"\\\\\\Computer\\Phone\\notes.txt", true},        {"\\\\\\Computer\\Phone\\NOTES.txt", false},
        {"\\\\\\Computer\\Phone\\.thumbnails\\", true},    {"\\\\\\Computer\\Phone\\DCIM\\photo.jpg", true},
        {"\\\\\\Computer\\Phone\\Gone\\photo.jpg", false}, {"\\\\\\Computer\\C:", true},
    };
    for (const auto& [path, exists] : cases)
        EXPECT_EQ(m_source->FileSystemEntryExists(path), exists) << path;

    // FindObject hands the item list over to the caller, so it goes straight into an owner that
    // frees it.
    PIDLIST_ABSOLUTE item = nullptr;
    ASSERT_EQ(m_shell->FindObject("\\\\\\Computer\\Phone\\DCIM\\photo.jpg", &item), S_OK);
    const TUniqueItemIdList owner(item);
    EXPECT_EQ(m_tree.NodeOf(item), photo);
}

TEST_F(ShellFileSourceTest, NewFolderOnlyUnderAParentThatExists)
{
    EXPECT_FALSE(m_source->CreateDirectory("\\\\\\Computer\\Phone\\Gone\\New"));
    // The parent is looked up first, so with "Gone" missing not even a file operation is created.
    EXPECT_EQ(m_fileOperationsMade, 0);

    EXPECT_TRUE(m_source->CreateDirectory("\\\\\\Computer\\Phone\\DCIM\\New\\"));
    // No Advise here: unlike the operations that can be executed, this direct call registers no
    // progress sink. The trailing backslash of the path must not become part of the new name.
    EXPECT_EQ(m_fileOperation.calls, (std::vector<std::string>{"NewItem", "PerformOperations"}));
    EXPECT_EQ(m_fileOperation.newNames, std::vector<std::wstring>{L"New"});
    EXPECT_EQ(m_fileOperation.newItemAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(m_tree.NodeOf(m_fileOperation.destination.get()), dcimUpper);

    // Here the parent exists and the shell run itself fails. That too must come back as false.
    m_fileOperation.performResult = E_ACCESSDENIED;
    EXPECT_FALSE(m_source->CreateDirectory("\\\\\\Computer\\Phone\\DCIM\\Other"));
}

TEST_F(ShellFileSourceTest, TheRootListsDrivesAsFilesAndDevicesAsFolders)
{
    const std::unique_ptr<TFiles> files = List(m_source->GetRootDir({}));
    // The root is enumerated with other flags than a device folder: no SHCONTF_NONFOLDERS and no
    // SHCONTF_INCLUDEHIDDEN.
    EXPECT_EQ(m_tree.computer->lastEnumFlags, static_cast<SHCONTF>(SHCONTF_FOLDERS | SHCONTF_STORAGE));
    ASSERT_EQ(files->GetCount(), 2) << "the control panel's item is not listed";

    const TFile& c = *Find(*files, "C:");
    // A drive is listed as a file with a link to "C:\", so executing it can lead to the drive
    // instead of entering it inside this source.
    EXPECT_FALSE(c.IsDirectory());
    EXPECT_EQ(c.GetAttributes(), 0x10040u | FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(c.GetSize(), 500'000'000'000);
    EXPECT_EQ(c.GetLinkProperty()->GetLinkTo(), "C:\\");
    EXPECT_FALSE(c.GetModificationTimeProperty()->IsValid());

    const TFile& device = *Find(*files, "Phone");
    EXPECT_TRUE(device.IsDirectory());
    EXPECT_EQ(device.GetAttributes(), 0x10040u | FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(device.GetSize(), 0);
    EXPECT_EQ(device.GetPath(), "\\\\\\Computer\\");
    // The link property carries the shell item itself, and later operations can name the exact
    // object by it. The reference cast throws if the property is of another type.
    EXPECT_EQ(m_tree.NodeOf(dynamic_cast<const TFileShellProperty&>(*device.GetLinkProperty()).Item()), phone);
}

TEST_F(ShellFileSourceTest, DeviceFolderItemsCarryTheirShellAttributes)
{
    // Its only attribute is SFGAO_STREAM and its size is a text, so neither attributes nor a
    // numeric size can be derived from it.
    TFakeNode* plain = m_tree.Add(*phone, L"plain.bin", L"plain.bin", L"plain.bin", SFGAO_STREAM);
    plain->size = TFakeValue::Text(L"12 KB");
    TFakeNode* odd = m_tree.AddFolder(*phone, L"Odd");
    odd->size = TFakeValue::Text(L"none");
    TFakeNode* hiddenFile = m_tree.AddFile(*phone, L".nomedia", 0, SFGAO_HIDDEN);
    TFakeNode* unknown = m_tree.AddFile(*phone, L"locked", 5);
    // The attribute query itself fails for this file. It must still be listed, with attributes 0.
    unknown->attributesResult = E_ACCESSDENIED;

    const std::unique_ptr<TFiles> files = List("\\\\\\Computer\\Phone\\");
    EXPECT_EQ(phone->lastEnumFlags, static_cast<SHCONTF>(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN));
    // Six children come from the fixture, counting both Twin folders and the hidden one, and four
    // are added above.
    ASSERT_EQ(files->GetCount(), 10);

    struct TCase
    {
        std::string name;
        uint32_t attributes;
    };
    // FILE_ATTRIBUTE_DIRECTORY adds 0x10 to the common 0x10040 and FILE_ATTRIBUTE_HIDDEN adds 0x2.
    // The hidden folder therefore has 0x10040 + 0x10 + 0x2 = 0x10052, and the hidden file 0x10042.
    const TCase cases[] = {
        {"DCIM", 0x10050},     {".thumbnails", 0x10052}, {"notes.txt", 0x10040},
        {".nomedia", 0x10042}, {"plain.bin", 0},         {"locked", 0},
    };
    for (const TCase& c : cases)
    {
        const TFile* file = Find(*files, c.name);
        ASSERT_NE(file, nullptr) << c.name;
        EXPECT_EQ(file->GetAttributes(), c.attributes) << c.name;
    }
    EXPECT_EQ(hiddenFile->parent, phone);

    const TFile& text = *Find(*files, "notes.txt");
    EXPECT_EQ(text.GetSize(), 1200);
    EXPECT_DOUBLE_EQ(text.GetModificationTime(), 45000.5);
    EXPECT_DOUBLE_EQ(text.GetCreationTime(), 44000.25);
    EXPECT_EQ(text.GetLinkProperty()->GetLinkTo(), "notes.txt");
    EXPECT_FALSE(Find(*files, "plain.bin")->GetSizeProperty()->IsValid());
    EXPECT_FALSE(Find(*files, "plain.bin")->GetModificationTimeProperty()->IsValid());
    // An unreadable size is treated differently by kind: the folder gets a valid size of 0, while
    // for the file plain.bin the size stays invalid.
    EXPECT_TRUE(Find(*files, "Odd")->GetSizeProperty()->IsValid());
    EXPECT_EQ(Find(*files, "Odd")->GetSize(), 0);
}

TEST_F(ShellFileSourceTest, AFolderThatVanishedListsEmpty)
{
    m_tree.Remove(*dcimUpper);
    const std::unique_ptr<TFiles> files = List("\\\\\\Computer\\Phone\\DCIM\\");
    // The caller still gets a list, so a panel can show an empty folder. Nothing is thrown or
    // logged either.
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->GetCount(), 0);
    EXPECT_TRUE(m_lines.empty());
}

TEST_F(ShellFileSourceTest, TwelvePortableDevicesGetPseudoDriveLetters)
{
    // A USB stick with a letter is a file-system folder, whatever its parsing name says.
    TFakeNode* stick = m_tree.AddDrive(L"E:", L"Stick");
    // The name is shaped like a device's on purpose. If it alone decided, the stick would take one
    // of the letters.
    stick->parsingName = L"\\\\?\\usb#vid_0781&pid_5567#stick";
    // With the fixture's phone this makes 13 devices for 12 letters. The last one listed must be
    // "Phone 12", and "Phone 13" is dropped.
    for (int i = 2; i <= 13; ++i)
        m_tree.AddDevice(L"Phone " + std::to_wstring(i), L"S" + std::to_wstring(i));

    struct TCase
    {
        bool upperCase;
        std::vector<std::string> letters;
    };
    const TCase cases[] = {
        {true,
         {"\u00D9", "\u00DA", "\u00DB", "\u00DC", "\u0168", "\u016A", "\u016C", "\u016E", "\u0170", "\u0172", "\u0214",
          "\u0216"}},
        {false,
         {"\u00F9", "\u00FA", "\u00FB", "\u00FC", "\u0169", "\u016B", "\u016D", "\u016F", "\u0171", "\u0173", "\u0215",
          "\u0217"}},
    };
    for (const TCase& c : cases)
    {
        const std::vector<std::unique_ptr<foundation::TDrive>> drives =
            TShellFileSource::ListPortableDevices(c.upperCase);
        ASSERT_EQ(drives.size(), 12u);
        for (size_t i = 0; i < drives.size(); ++i)
            EXPECT_EQ(drives[i]->DisplayName, c.letters[i]) << i;
        const foundation::TDrive& first = *drives.front();
        EXPECT_EQ(first.VolumeLabel, "Phone");
        // The path ends without a backslash, unlike the paths of listed files.
        EXPECT_EQ(first.Path, "\\\\\\Computer\\Phone");
        EXPECT_EQ(first.SourceId, rtl::WideToUtf8(phone->parsingName));
        EXPECT_EQ(first.DriveType, foundation::dtSpecial);
        EXPECT_TRUE(first.MediaPresent);
        EXPECT_TRUE(first.Mounted);
        EXPECT_EQ(drives.back()->VolumeLabel, "Phone 12");
    }
}

TEST_F(ShellFileSourceTest, TheRootNameIsReadAgainAndPathsCompareExactly)
{
    EXPECT_EQ(m_source->GetRootDir({}), "\\\\\\Computer\\");
    EXPECT_TRUE(m_source->IsPathAtRoot("\\\\\\Computer\\"));
    EXPECT_TRUE(m_shell->IsSupportedPath("\\\\\\Computer\\Phone\\"));
    EXPECT_FALSE(m_shell->IsSupportedPath("\\\\\\computer\\Phone\\"));
    EXPECT_FALSE(m_shell->IsSupportedPath("C:\\Computer\\"));
    // The display name is changed behind a living source. The new name must hold at once and the
    // old one stop matching, so it cannot be remembered from construction.
    m_tree.computer->displayName = L"Dieser PC";
    EXPECT_EQ(TShellFileSource::GetRootName(), "Dieser PC");
    EXPECT_TRUE(m_shell->IsSupportedPath("\\\\\\Dieser PC\\"));
    EXPECT_FALSE(m_shell->IsSupportedPath("\\\\\\Computer\\"));
    EXPECT_EQ(m_source->GetOperationsTypes(), TFileSourceOperationTypes::FromBits(0x3A2D));
    EXPECT_EQ(m_source->GetProperties(), TFileSourceProperties{fspVirtual});
    EXPECT_TRUE(m_source->IsInterface<IVirtualFileSource>());

    // With the namespace failing, reading the name and constructing a source both throw, but a
    // path check on the existing source answers false.
    m_tree.namespaceResult = E_FAIL;
    EXPECT_THROW(TShellFileSource::GetRootName(), EOleError);
    EXPECT_THROW(IFileSourceRef(new TShellFileSource()), EOleSysError);
    EXPECT_FALSE(m_shell->IsSupportedPath("\\\\\\Dieser PC\\"));
}

TEST_F(ShellFileSourceTest, CopyOutIsOneShellRunIntoTheLocalFolder)
{
    const std::unique_ptr<TFiles> files = Selection("\\\\\\Computer\\Phone\\DCIM\\", {"photo.jpg", "Camera"});
    const IFileSourceRef local(new TLocalStub());
    std::unique_ptr<TFileSourceOperation> operation = m_source->CreateCopyOutOperation(local, *files, m_temp.Path());
    ASSERT_NE(dynamic_cast<TShellCopyOutOperation*>(operation.get()), nullptr);
    operation->Execute();
    EXPECT_EQ(operation->GetResult(), fsorFinished);
    EXPECT_EQ(m_fileOperationsMade, 1);
    // The full sequence is compared, so both files must go in one CopyItems call, with the sink
    // attached before the run and removed after it.
    EXPECT_EQ(m_fileOperation.calls,
              (std::vector<std::string>{"Advise", "CopyItems", "PerformOperations", "Unadvise 77"}));
    EXPECT_EQ(m_fileOperation.flags, kShellCopyOperationFlags);
    // photo.jpg was added to DCIM before Camera, so Camera is children[1]. The order is that of
    // the selection.
    EXPECT_EQ(QueuedNodes(), (std::vector<TFakeNode*>{photo, dcimUpper->children[1]}));
    // The path read back from an item has no trailing backslash, so the one of the temporary
    // folder is stripped before comparing.
    EXPECT_EQ(PathOf(m_fileOperation.destination.get()), foundation::StripTrailingDelimiter(m_temp.Path()));
}

TEST_F(ShellFileSourceTest, CopyOutToAFolderThatIsNotThereFailsInPreparation)
{
    const std::unique_ptr<TFiles> files = Selection("\\\\\\Computer\\Phone\\DCIM\\", {"photo.jpg"});
    const IFileSourceRef local(new TLocalStub());
    std::unique_ptr<TFileSourceOperation> operation =
        m_source->CreateCopyOutOperation(local, *files, m_temp / "missing\\");
    try
    {
        operation->Execute();
        // FAIL records the failure and returns from the test, so the handler below is not entered
        // for it.
        FAIL() << "the copy ran";
    }
    catch (const EOleSysError& error)
    {
        EXPECT_TRUE(FAILED(error.ErrorCode()));
        EXPECT_FALSE(error.Message().empty());
    }
    // The target is resolved before anything is queued, so the failure leaves no trace in the
    // recorder.
    EXPECT_TRUE(m_fileOperation.calls.empty());
}

TEST_F(ShellFileSourceTest, CopyInTakesTheLocalFilesByTheirPaths)
{
    testing_support::WriteFileBytes(m_temp / "one.txt", "1");
    testing_support::WriteFileBytes(m_temp / "two.txt", "22");
    TFiles files(m_temp.Path());
    for (const char* name : {"one.txt", "two.txt"})
    {
        // The folder and the name are given separately. The source has to join them to reach the
        // files just written.
        auto file = std::make_unique<TFile>(m_temp.Path());
        file->SetName(name);
        files.Add(std::move(file));
    }
    const IFileSourceRef local(new TLocalStub());
    std::unique_ptr<TFileSourceOperation> operation =
        m_source->CreateCopyInOperation(local, files, "\\\\\\Computer\\Phone\\dcim\\");
    operation->Execute();
    EXPECT_EQ(operation->GetResult(), fsorFinished);
    EXPECT_EQ(m_fileOperation.calls,
              (std::vector<std::string>{"Advise", "CopyItems", "PerformOperations", "Unadvise 77"}));
    ASSERT_EQ(m_fileOperation.queuedItems.size(), 2u);
    EXPECT_EQ(PathOf(m_fileOperation.queuedItems[0].get()), m_temp / "one.txt");
    EXPECT_EQ(PathOf(m_fileOperation.queuedItems[1].get()), m_temp / "two.txt");
    // "dcim" must lead to the lower-case folder even though DCIM comes first on the phone.
    EXPECT_EQ(m_tree.NodeOf(m_fileOperation.destination.get()), dcimLower);
}

// Copy inside the source is not offered, so between two shell panels it is a copy out into a
// temporary folder and a copy in from there.
TEST_F(ShellFileSourceTest, ACopyBetweenShellPanelsGoesOutAndIn)
{
    const IFileSourceRef other(new TShellFileSource());
    const std::unique_ptr<TFiles> files = Selection("\\\\\\Computer\\Phone\\DCIM\\", {"photo.jpg"});
    // The answer must be the same whether the target is this very source or another instance of
    // its kind.
    for (const IFileSourceRef& target : {m_source, other})
    {
        TFileSourceConsultParams params;
        params.OperationType = fsoCopy;
        params.Files = files.get();
        params.SourceFileSource = m_source;
        params.TargetFileSource = target;
        params.TargetPath = "\\\\\\Computer\\Phone\\dcim\\";
        m_source->GetProcessor()->ConsultBeforeOperate(params);
        EXPECT_EQ(params.Result, fcrSupported);
        EXPECT_EQ(params.ResultOperationType, fsoCopyOut);
        EXPECT_TRUE(params.ThroughTemporaryCopy);
    }
}

TEST_F(ShellFileSourceTest, MoveAndDeleteAreOneShellRunEach)
{
    const std::unique_ptr<TFiles> files = Selection("\\\\\\Computer\\Phone\\", {"notes.txt", ".thumbnails"});
    std::unique_ptr<TFileSourceOperation> move = m_source->CreateMoveOperation(*files, "\\\\\\Computer\\Phone\\Twin\\");
    move->Execute();
    EXPECT_EQ(move->GetResult(), fsorFinished);
    EXPECT_EQ(m_fileOperation.calls,
              (std::vector<std::string>{"Advise", "MoveItems", "PerformOperations", "Unadvise 77"}));
    EXPECT_EQ(QueuedNodes(), (std::vector<TFakeNode*>{notes, hidden}));
    // Two folders answer to this path, and the move must go to the first, as the path walk does.
    EXPECT_EQ(m_tree.NodeOf(m_fileOperation.destination.get()), twinFirst);

    // The recorder keeps adding to its lists, so they are emptied before the delete. Otherwise the
    // move's calls and items would be compared as well.
    m_fileOperation.calls.clear();
    m_fileOperation.queuedItems.clear();
    std::unique_ptr<TFileSourceOperation> remove = m_source->CreateDeleteOperation(*files);
    remove->Execute();
    EXPECT_EQ(remove->GetResult(), fsorFinished);
    EXPECT_EQ(m_fileOperation.calls,
              (std::vector<std::string>{"Advise", "DeleteItems", "PerformOperations", "Unadvise 77"}));
    EXPECT_EQ(m_fileOperation.flags, kShellDeleteOperationFlags);
    EXPECT_EQ(QueuedNodes(), (std::vector<TFakeNode*>{notes, hidden}));
    // One file operation for the move and one for the delete, whatever the number of files.
    EXPECT_EQ(m_fileOperationsMade, 2);
}

TEST_F(ShellFileSourceTest, NewFolderIsLoggedAndAFailureAskedWithOk)
{
    std::unique_ptr<TFileSourceOperation> made =
        m_source->CreateCreateDirectoryOperation("\\\\\\Computer\\Phone\\DCIM\\", "Holidays");
    made->Execute();
    EXPECT_EQ(m_lines, std::vector<std::string>{"Done: Create directory \\\\\\Computer\\Phone\\DCIM\\Holidays"});

    m_lines.clear();
    TRecordingUI ui;
    std::unique_ptr<TFileSourceOperation> failed =
        m_source->CreateCreateDirectoryOperation("\\\\\\Computer\\Phone\\Gone\\", "Holidays");
    failed->AddUserInterface(&ui);
    failed->Execute();
    failed->RemoveUserInterface(&ui);
    // A failure that was put to the user still ends as finished, not aborted. The log line and the
    // question are what tell it from a success.
    EXPECT_EQ(failed->GetResult(), fsorFinished);
    EXPECT_EQ(m_lines, std::vector<std::string>{"Error: Create directory \\\\\\Computer\\Phone\\Gone\\Holidays"});
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Can not create directory \\\\\\Computer\\Phone\\Gone\\Holidays!"});
    EXPECT_EQ(ui.responses, TFileSourceOperationUIResponses{fsourOk});
}

TEST_F(ShellFileSourceTest, RenameSkipsTheSameNameAndEndsQuietlyWhenCancelled)
{
    struct TCase
    {
        std::string newName;
        HRESULT performResult;
        std::vector<std::string> calls;
        TFileSourceOperationResult result;
    };
    // An equal name queues nothing, a change of case alone is a real rename, and a cancel in the
    // shell ends as aborted. The sink is attached and removed in each case.
    const TCase cases[] = {
        {"notes.txt", S_OK, {"Advise", "Unadvise 77"}, fsorFinished},
        {"NOTES.txt", S_OK, {"Advise", "RenameItem", "PerformOperations", "Unadvise 77"}, fsorFinished},
        {"other.txt",
         COPYENGINE_E_USER_CANCELLED,
         {"Advise", "RenameItem", "PerformOperations", "Unadvise 77"},
         fsorAborted},
    };
    const std::unique_ptr<TFiles> files = Selection("\\\\\\Computer\\Phone\\", {"notes.txt"});
    for (const TCase& c : cases)
    {
        m_fileOperation.calls.clear();
        m_fileOperation.performResult = c.performResult;
        TFileProperties properties;
        properties[fpName] = TFileNameProperty::CreateWithName(c.newName);
        std::unique_ptr<TFileSourceOperation> rename = m_source->CreateSetFilePropertyOperation(*files, properties);
        TRecordingUI ui;
        rename->AddUserInterface(&ui);
        rename->Execute();
        // `ui` is declared after the operation and so is destroyed first. Taking it off before
        // that leaves the operation without a pointer to it.
        rename->RemoveUserInterface(&ui);
        EXPECT_EQ(m_fileOperation.calls, c.calls) << c.newName;
        EXPECT_EQ(rename->GetResult(), c.result) << c.newName;
        EXPECT_TRUE(ui.messages.empty()) << c.newName;
        // Two calls mean just Advise and Unadvise: no rename was queued, so there is no new name
        // to compare.
        if (c.calls.size() > 2)
        {
            EXPECT_EQ(m_fileOperation.newNames, std::vector<std::wstring>{rtl::Utf8ToWide(c.newName)});
        }
    }
}

TEST_F(ShellFileSourceTest, CountingWalksEveryLevelAndAnUnreachableFolderCountsItself)
{
    std::unique_ptr<TFiles> files = Selection("\\\\\\Computer\\Phone\\", {"DCIM", "notes.txt"});
    // A folder entry whose path does not exist. Counting cannot enter it, yet must add it as one
    // directory and carry on.
    std::unique_ptr<TFile> gone = TShellFileSource::CreateFile("\\\\\\Computer\\Phone\\Gone\\");
    gone->SetName("Lost");
    gone->SetAttributes(FILE_ATTRIBUTE_DIRECTORY);
    files->Add(std::move(gone));

    std::unique_ptr<TFileSourceOperation> operation = m_source->CreateCalcStatisticsOperation(*files);
    operation->Execute();
    ASSERT_EQ(operation->GetResult(), fsorFinished);
    const TFileSourceCalcStatisticsOperationStatistics statistics =
        static_cast<TFileSourceCalcStatisticsOperation&>(*operation).RetrieveStatistics();
    // DCIM, Camera, Burst, Raw and Lost; photo, a, b, c, d and notes.
    EXPECT_EQ(statistics.Directories, 5);
    EXPECT_EQ(statistics.Files, 6);
    // The total is 4300. It includes the hidden d.dng, and the folders add nothing.
    EXPECT_EQ(statistics.Size, 3000 + 10 + 20 + 30 + 40 + 1200);
    // Only notes.txt was given a modification date, so it is both the oldest and the newest. Files
    // without a date must not pull the oldest down to zero.
    EXPECT_DOUBLE_EQ(statistics.OldestFile, 45000.5);
    EXPECT_DOUBLE_EQ(statistics.NewestFile, 45000.5);
}

TEST_F(ShellFileSourceTest, ExecutingADriveAtTheRootGoesToTheDrive)
{
    const std::unique_ptr<TFiles> root = List("\\\\\\Computer\\");
    std::unique_ptr<TFileSourceOperation> operation =
        m_source->CreateExecuteOperation(*Find(*root, "C:"), "\\\\\\Computer\\", "open");
    operation->Execute();
    auto& execute = static_cast<TFileSourceExecuteOperation&>(*operation);
    // The source opens nothing itself: it returns the link target as text and asks the caller to
    // change to that path.
    EXPECT_EQ(execute.ExecuteResult, fseorChangePath);
    EXPECT_EQ(execute.ResultText, "C:\\");
}

TEST_F(ShellFileSourceTest, PropertiesOfAnItemWithoutAContextMenuFail)
{
    const std::unique_ptr<TFiles> files = List("\\\\\\Computer\\Phone\\");
    std::unique_ptr<TFileSourceOperation> operation =
        m_source->CreateExecuteOperation(*Find(*files, "notes.txt"), "\\\\\\Computer\\Phone\\", "properties");
    operation->Execute();
    // The failure comes back as the execute result, not as an exception, so the caller can go on.
    EXPECT_EQ(static_cast<TFileSourceExecuteOperation&>(*operation).ExecuteResult, fseorFailed);
}

// Wine's own computer folder: its drives are files of the root that lead to the drives themselves.
TEST(ShellFileSourceLiveTest, TheComputerFolderListsTheDrivesAsFiles)
{
    std::vector<std::string> lines;
    // No fake namespace is installed here, so the source works on the platform's computer folder.
    // The inner block releases the source before this scope ends.
    const shelltest::TShellOperationScope scope(lines);
    {
        const IFileSourceRef source(new TShellFileSource());
        std::unique_ptr<TFileSourceOperation> operation = source->CreateListOperation(source->GetRootDir({}));
        operation->Execute();
        const std::unique_ptr<TFiles> files = static_cast<TFileSourceListOperation&>(*operation).ReleaseFiles();
        std::vector<std::string> drives;
        for (int i = 0; i < files->GetCount(); ++i)
        {
            const TFile& file = *files->GetItem(i);
            // Drives are recognised by their link target, because display names can vary between
            // systems.
            if (file.GetLinkProperty()->GetLinkTo() == "C:\\" || file.GetLinkProperty()->GetLinkTo() == "Z:\\")
            {
                EXPECT_FALSE(file.IsDirectory()) << file.GetName();
                drives.push_back(file.GetLinkProperty()->GetLinkTo());
            }
        }
        EXPECT_EQ(drives.size(), 2u);
    }
}

} // namespace
} // namespace filesources::shell
