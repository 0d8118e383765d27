// File-system plug-ins as file sources, on our folder-mirroring plug-in: it shows a folder of the
// test and writes every call it gets into a log that the tests read.
#include "../OperationTestSupport.h"
#include "MirrorWfxFixture.h"
#include "config/ConfigChain.h"
#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/OperationServices.h"
#include "filesources/plugins/PluginDialogs.h"
#include "filesources/plugins/WfxPluginFileSource.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#undef CreateFile
#undef GetObject

namespace filesources
{
namespace
{

using testing_support::Wide;
using testing_support::WriteFileBytes;
using wfxtest::WfxSourceTest;

// Creating by root name a second time gives a source with the same plug-in number and the same
// module. The counts of 1 after two creations show that the second one did not initialise the
// plug-in again.
TEST_F(WfxSourceTest, TwoPanelsOnOneRootInitTheirPluginOnceAndShareItsModule)
{
    Install("mirror");
    const IWfxPluginFileSourceRef first = TWfxPluginFileSource::CreateByRootName(rootName);
    ASSERT_TRUE(first);
    const IWfxPluginFileSourceRef second = TWfxPluginFileSource::CreateByRootName(rootName);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->GetPluginNumber(), second->GetPluginNumber());
    EXPECT_EQ(first->GetWfxModule(), second->GetWfxModule());
    // The logged calls carry the plug-in number, so the counts below belong to this plug-in alone.
    // This variant exports both the ANSI and the wide form, and both get their start-up calls.
    const std::string number = std::to_string(first->GetPluginNumber());
    EXPECT_EQ(Count("FsInit " + number), 1) << "both forms, each once";
    EXPECT_EQ(Count("FsInitW " + number), 1);
    EXPECT_EQ(Count("FsSetCryptCallbackW " + number), 1);
    EXPECT_EQ(Count("FsSetCryptCallback " + number), 1);
    EXPECT_GE(Count("FsSetDefaultParams 272 2.0"), 1);
    EXPECT_EQ(first->GetCurrentAddress(), "wfx://" + rootName);
    EXPECT_EQ(first->GetFileSystem(), rootName);
    EXPECT_TRUE(first->GetObject()->IsSupportedPath("wfx://x"));
    EXPECT_FALSE(first->GetObject()->IsSupportedPath("WFX://x"));

    // The same library under a path written another way is a module of its own.
    const std::string other = "mirror-other-" + std::to_string(wfxtest::NextRootNumber());
    // Turning the backslashes into slashes still names the same library for Windows, but the text
    // differs. Modules are told apart by that text, so this root gets a separate module and a
    // separate number.
    std::string shortPath = library;
    std::replace(shortPath.begin(), shortPath.end(), '\\', '/');
    ConfiguredFileSystemPlugins().Add(other, shortPath);
    const IWfxPluginFileSourceRef third = TWfxPluginFileSource::CreateByRootName(other);
    ASSERT_TRUE(third);
    EXPECT_NE(third->GetWfxModule(), first->GetWfxModule());
    EXPECT_NE(third->GetPluginNumber(), first->GetPluginNumber());
}

// With both forms exported the wide one is used, and with just one form that one is used. A set
// that mixes them is refused as a whole, not used in part.
TEST_F(WfxSourceTest, ExportSetsThatListInOneFormLoadAndAMixedOneIsRefused)
{
    const struct
    {
        const char* variant;
        bool loads;
        const char* findFirst;
        const char* findNext;
    } cases[] = {
        {"mirror", true, "FsFindFirstW", "FsFindNextW"},
        {"mirrorwide", true, "FsFindFirstW", "FsFindNextW"},
        {"mirroransi", true, "FsFindFirst", "FsFindNext"},
        {"mirrormixed", false, "", ""},
    };
    for (const auto& c : cases)
    {
        Install(c.variant);
        WriteFileBytes(root + "\\a.txt", "a");
        WriteFileBytes(root + "\\b.txt", "bb");
        ::DeleteFileW(Wide(log).c_str());
        if (!c.loads)
        {
            // The refusal shows in two places: loading the module directly gives null, while
            // making a source from the root name throws with the library's path in the message.
            EXPECT_EQ(ConfiguredFileSystemPlugins().LoadModule(library), nullptr) << c.variant;
            try
            {
                TWfxPluginFileSource::CreateByRootName(rootName);
                ADD_FAILURE() << c.variant << " made a source";
            }
            catch (const EFileSourceException& error)
            {
                EXPECT_EQ(error.Message(), "Cannot load WFX module " + library);
            }
            continue;
        }
        const IWfxPluginFileSourceRef source = TWfxPluginFileSource::CreateByRootName(rootName);
        ASSERT_TRUE(source) << c.variant;
        const std::unique_ptr<TFiles> files = source->GetFiles("\\");
        ASSERT_TRUE(files) << c.variant;
        EXPECT_EQ(Names(*files), (std::vector<std::string>{"..\\", "a.txt", "b.txt"})) << c.variant;
        // A listing never mixes the forms, even where the plug-in has both.
        const std::vector<std::string> calls = Calls();
        // Searching backwards from position 0 can match at the very start alone, so this tests for
        // a prefix without scanning the rest of the line.
        const auto isFind = [](const std::string& call) { return call.rfind("FsFind", 0) == 0; };
        std::vector<std::string> finds;
        // The name is cut at its first blank. A call logged without arguments has none, and then
        // the whole line is taken.
        for (const std::string& call : calls)
            if (isFind(call))
                finds.push_back(call.substr(0, call.find(' ')));
        // Two files make four calls: the first call brings a.txt, the next one b.txt, the third
        // finds nothing more, and the search is closed. The ".." entry costs no call.
        EXPECT_EQ(finds, (std::vector<std::string>{c.findFirst, c.findNext, c.findNext, "FsFindClose"})) << c.variant;
    }
}

// The two numbers after the path in a status call are the phase, 0 for the start and 1 for the
// end, and the kind of work, which is 1 for a listing.
TEST_F(WfxSourceTest, ListingBracketsItsWorkAndShowsUpFirstEverywhere)
{
    Install("mirror", "UnixModes=1\r\n");
    ::CreateDirectoryW(Wide(root + "\\sub").c_str(), nullptr);
    WriteFileBytes(root + "\\sub\\inner.bin", "12345");
    const IWfxPluginFileSourceRef source = TWfxPluginFileSource::CreateByRootName(rootName);
    ASSERT_TRUE(source);
    const std::unique_ptr<TFiles> top = source->GetFiles("\\");
    ASSERT_EQ(Names(*top), (std::vector<std::string>{"..\\", "sub\\"}));
    EXPECT_TRUE(dynamic_cast<const TUnixFileAttributesProperty*>((*top)[1]->GetAttributesProperty()));
    // The mask keeps the type bits of the Unix mode, and 0x4000 (octal 040000) is the directory
    // type.
    EXPECT_EQ((*top)[1]->GetAttributesProperty()->GetAttributes() & 0xF000, 0x4000u);
    // The ".." entry has the Windows word 0x30, directory plus archive, even when the plug-in's
    // own entries carry Unix modes.
    EXPECT_EQ((*top)[0]->GetAttributesProperty()->GetAttributes(), 0x30u);

    const std::unique_ptr<TFiles> sub = source->GetFiles("\\sub\\");
    ASSERT_EQ(Names(*sub), (std::vector<std::string>{"..\\", "inner.bin"}));
    EXPECT_EQ((*sub)[1]->GetFullPath(), "\\sub\\inner.bin");
    EXPECT_EQ((*sub)[1]->GetSize(), 5);
    EXPECT_EQ(Count("FsStatusInfoW \\sub 0 1"), 1) << "the path without its trailing delimiter";
    EXPECT_EQ(Count("FsStatusInfoW \\sub 1 1"), 1);
    EXPECT_EQ(Count("FsFindFirstW \\sub"), 1);
    // Cutting the delimiter here as well would leave the plug-in an empty path for the root.
    EXPECT_EQ(Count("FsStatusInfoW \\ 0 1"), 1) << "a lone delimiter stays";

    // A folder the plug-in cannot list holds only "..".
    EXPECT_EQ(Names(*source->GetFiles("\\missing\\")), (std::vector<std::string>{"..\\"}));

    TFiles selection("\\");
    // The selection gets a clone because the listing keeps its own entry, which is still needed
    // and owned there.
    selection.Add((*top)[1]->Clone());
    std::unique_ptr<TFiles> flat;
    int64_t count = 0, size = 0;
    // With these flags the selected folder itself is in the flat list and is counted: the folder
    // and one file make 2, with 5 bytes.
    source->FillAndCount(selection, true, false, flat, count, size);
    EXPECT_EQ(Names(*flat), (std::vector<std::string>{"sub\\", "inner.bin"}));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(size, 5);
    // With the flags swapped just the contents are left. The count of 1, not 3, shows that the
    // results of the earlier call are replaced and not added to.
    source->FillAndCount(selection, false, true, flat, count, size);
    EXPECT_EQ(Names(*flat), (std::vector<std::string>{"inner.bin"}));
    EXPECT_EQ(count, 1);
    std::unique_ptr<TFile> found;
    EXPECT_TRUE(source->FindFile("\\sub\\inner.bin", found));
    EXPECT_EQ(found->GetSize(), 5);
    // Names are compared exactly, although the Windows folder behind the plug-in would open either
    // spelling.
    EXPECT_FALSE(source->FindFile("\\sub\\INNER.bin", found)) << "exact case";
}

// A listing that never ends stops at the cap with the plug-in and the folder in the log, and the
// plug-in's search is closed.
TEST_F(WfxSourceTest, AListingThatNeverEndsIsCutAndTheLogNamesThePlugin)
{
    Install("mirror");
    ::CreateDirectoryW(Wide(root + "\\endless").c_str(), nullptr);
    WriteFileBytes(root + "\\endless\\seed.txt", "1");
    const IWfxPluginFileSourceRef source = TWfxPluginFileSource::CreateByRootName(rootName);
    ASSERT_TRUE(source);
    std::vector<std::string> lines;
    std::mutex linesLock;
    // The sink works on locals of this test by reference, so it has to be taken out again before
    // they go. The lock lets it be called from whichever thread writes the log.
    SetOperationLogSink(
        [&](rtl::TThread*, const std::string& text, TLogMessageType type, bool force, bool)
        {
            std::lock_guard guard(linesLock);
            // Just forced error lines are kept, so the count of one below means that the cut is
            // reported once and not per entry.
            if (type == TLogMessageType::Error && force)
                lines.push_back(text);
        });
    const std::unique_ptr<TFiles> files = source->GetFiles("\\endless\\");
    SetOperationLogSink({});
    ASSERT_TRUE(files);
    // The cap applies to what the plug-in delivers; the added ".." comes on top of it.
    EXPECT_EQ(files->GetCount(), kWfxMaxListEntries + 1) << "with \"..\"";
    ASSERT_EQ(lines.size(), 1u);
    // The part after the last backslash is the library's file name, so the log line may name the
    // plug-in with or without its folder.
    EXPECT_NE(lines[0].find(library.substr(library.rfind('\\') + 1)), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\\endless"), std::string::npos) << lines[0];
    // Leaving the loop early must still release the search handle in the plug-in.
    EXPECT_EQ(Count("FsFindClose"), 1);
}

// The columns go through the same conversion as the default view: the name and extension columns
// come first, so index 2 is the plug-in's first own column.
TEST_F(WfxSourceTest, DefaultViewAndCapabilitiesComeFromThePlugin)
{
    Install("mirror", "BackgroundFlags=1\r\n");
    const IWfxPluginFileSourceRef source = TWfxPluginFileSource::CreateByRootName(rootName);
    ASSERT_TRUE(source);
    TFileSourceFields columns;
    ASSERT_TRUE(source->GetDefaultView(columns));
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[2].Header, "Bytes");
    EXPECT_EQ(columns[2].Content, "[RV().GETFILESIZE{BYTE}]");
    // A right-justified column comes from a negative width, so the width 90 is what remains
    // without the sign.
    EXPECT_EQ(columns[2].Align, taRightJustify);
    EXPECT_EQ(columns[2].Width, 90);
    EXPECT_EQ(columns[3].Content, "[RV().GETFILETIME{}]");
    const TFileSourceProperties properties = source->GetProperties();
    EXPECT_TRUE(properties.Contains(fspOwnColumnSet));
    EXPECT_TRUE(properties.Contains(fspUsesConnections));
    // The flag value 1 allows downloads in the background, so copying out stays free while copying
    // in is barred.
    EXPECT_TRUE(properties.Contains(fspNoBackgroundCopyIn)) << "downloads only";
    EXPECT_FALSE(properties.Contains(fspNoBackgroundCopyOut));
    EXPECT_FALSE(properties.Contains(fspOwnIcons));

    // The value 5 is 1 plus 4. The added 4 leaves the choice to the user, and then neither
    // direction counts as a background copy, although the download bit is still set.
    Install("mirrorwide", "BackgroundFlags=5\r\n");
    const IWfxPluginFileSourceRef asks = TWfxPluginFileSource::CreateByRootName(rootName);
    ASSERT_TRUE(asks);
    EXPECT_TRUE(asks->GetProperties().Contains(fspNoBackgroundCopyIn)) << "the user chooses";
    EXPECT_TRUE(asks->GetProperties().Contains(fspNoBackgroundCopyOut));
}

int32_t AbortAtHalf(TFileSourceOperation& operation, const std::string*, const std::string*, int32_t percent)
{
    static_cast<operationstest::TProbeOperation&>(operation).SetProgress(percent / 100.0);
    return percent >= 50 ? 1 : 0;
}

// Both sources share one plug-in number, and the list has one callback entry per number. That
// entry must belong to the newer source and must survive the end of the older one.
TEST_F(WfxSourceTest, ANewerSourceKeepsItsProgressWhenAnOlderOneGoes)
{
    Install("mirror");
    WriteFileBytes(root + "\\big.bin", std::string(1 << 20, 'x'));
    IWfxPluginFileSourceRef older = TWfxPluginFileSource::CreateByRootName(rootName);
    const IWfxPluginFileSourceRef newer = TWfxPluginFileSource::CreateByRootName(rootName);
    ASSERT_TRUE(older && newer);
    const int32_t number = newer->GetPluginNumber();
    // This drops the test's reference to the older source. Its clean-up must not take away the
    // entry that the newer source has registered under the same number.
    older = nullptr;
    ASSERT_EQ(WfxOperationList().Get(number).get(), newer->GetCallbackData());

    // The copy runs on a thread of its own without a per-thread record, as a plug-in's thread would
    // call: the number's entry takes its progress, and its answer aborts it.
    operationstest::TProbeOperation copy;
    // The record keeps the address of the local operation, so it has to be cleared before that
    // operation goes out of scope.
    newer->GetCallbackData()->SetProgress({&copy, &AbortAtHalf});
    const std::string target = folder / "big.copy";
    int32_t result = -1;
    // Joining at once makes the result safe to read without a lock, and a thread object destroyed
    // while still joinable would end the program.
    std::thread([&] { result = newer->WfxCopyMove("\\big.bin", target, 0, nullptr, false, false); }).join();
    EXPECT_EQ(result, wfx::kFileUserAbort);
    EXPECT_GE(copy.GetProgress(), 0.5);
    // An aborted copy leaves no partial target file behind.
    EXPECT_EQ(::GetFileAttributesW(Wide(target).c_str()), INVALID_FILE_ATTRIBUTES);

    newer->GetCallbackData()->ClearProgress(copy);
    std::thread([&] { result = newer->WfxCopyMove("\\big.bin", target, 0, nullptr, false, false); }).join();
    EXPECT_EQ(result, wfx::kFileOk) << "nobody to ask: the plug-in goes on";
}

// An operation of a chosen kind that holds its connection until released.
class THeld : public TFileSourceOperation
{
public:
    // The release flag is kept by reference, so it must outlive the operation; the test declares
    // its flags before the operations.
    THeld(const IFileSourceRef& source, TFileSourceOperationType kind, std::atomic<bool>& release)
        : TFileSourceOperation(source)
        , m_kind(kind)
        , m_release(release)
    {
    }
    const char* ClassName() const noexcept override { return "THeld"; }
    TFileSourceOperationType GetID() const noexcept override { return m_kind; }
    // This is set at the start of the main part, so a true value means that the operation has been
    // given its connection.
    std::atomic<bool> ran{false};

protected:
    // The loop sleeps a millisecond at a time until another thread sets the flag, and the
    // connection stays taken for as long as it runs.
    void MainExecute() override
    {
        ran = true;
        while (!m_release)
            ::Sleep(1);
    }
    void UpdateStatisticsAtStartTime() override {}

private:
    TFileSourceOperationType m_kind;
    std::atomic<bool>& m_release;
};

// The two operations run on sources of different plug-ins, so any waiting between them comes from
// a connection shared beyond one source.
TEST_F(WfxSourceTest, ACopyAndAMoveInsideTakeTurnsWhileListingNeverWaits)
{
    Install("mirror");
    const IWfxPluginFileSourceRef first = TWfxPluginFileSource::CreateByRootName(rootName);
    Install("mirrorwide");
    const IWfxPluginFileSourceRef second = TWfxPluginFileSource::CreateByRootName(rootName);
    ASSERT_TRUE(first && second);
    // The copy is held until the test lets it go. The move is released from the start, so the
    // connection is the one thing that can hold it up.
    std::atomic<bool> releaseCopy{false}, releaseMove{true};
    THeld copy(IFileSourceRef(first.Get()), fsoCopy, releaseCopy);
    THeld move(IFileSourceRef(second.Get()), fsoMove, releaseMove);
    std::atomic<int> ended{0};
    std::thread copyThread(
        [&]
        {
            copy.Execute();
            ++ended;
        });
    // The move may start only after the copy is running. Otherwise it could get the connection
    // first and finish, and there would be no waiting to observe.
    ASSERT_TRUE(operationstest::WaitUntil([&] { return copy.ran.load(); }));
    std::thread moveThread(
        [&]
        {
            move.Execute();
            ++ended;
        });
    // Copy and move share one connection across every plug-in.
    ASSERT_TRUE(operationstest::WaitUntil([&] { return move.GetState() == fsosWaitingForConnection; }));
    // The waiting state comes before the main part, so the move must not have run yet.
    EXPECT_FALSE(move.ran);
    EXPECT_TRUE(first->GetFiles("\\")) << "a listing gets a connection of its own";
    // The end of the copy frees the connection, and the waiting move then gets its turn without
    // being started again.
    releaseCopy = true;
    EXPECT_TRUE(operationstest::WaitUntil([&] { return ended == 2; }));
    copyThread.join();
    moveThread.join();
    EXPECT_TRUE(move.ran);
    EXPECT_EQ(move.GetResult(), fsorFinished);
}

TEST_F(WfxSourceTest, APasswordRequestShowsAMaskedQueryTitledWithTheProgram)
{
    Install("mirror");
    const IWfxPluginFileSourceRef source = TWfxPluginFileSource::CreateByRootName(rootName);
    ASSERT_TRUE(source);
    std::string caption, prompt;
    bool masked = false;
    TPluginBoxServices services;
    // The replacement query stands in for the dialog: it records what it was asked, fills in the
    // value and returns true for "confirmed". It refers to locals of the test, so the services are
    // reset as soon as the call is over.
    services.inputQuery = [&](const std::string& c, const std::string& p, bool m, std::string& value)
    {
        caption = c;
        prompt = p;
        masked = m;
        value = "s3cret";
        return true;
    };
    SetPluginBoxServices(std::move(services));
    std::string name = "\\";
    // The command makes the plug-in ask back through its request callback during this very call,
    // so the query has been answered by the time the call returns.
    EXPECT_EQ(source->GetWfxModule()->ExecuteFile(nullptr, name, "quote request 2"), wfx::kExecOk);
    SetPluginBoxServices({});
    EXPECT_EQ(caption, "Ravlen");
    EXPECT_EQ(prompt, "Password:");
    EXPECT_TRUE(masked);
    // The log line proves the way back as well: the text given by the query reached the plug-in.
    EXPECT_EQ(Count("request 2 answered s3cret"), 1);
}

// A cut name could point at another file, so a name that does not fit fails before the plug-in is
// called. Both calls that pass a name in a buffer keep to this.
TEST_F(WfxSourceTest, ANameLongerThanTheBufferIsRefusedNotCut)
{
    Install("mirror");
    const IWfxPluginFileSourceRef source = TWfxPluginFileSource::CreateByRootName(rootName);
    ASSERT_TRUE(source);
    TWFXModule& module = *source->GetWfxModule();
    // The backslash and 299 letters make 300 characters, too many for a buffer of 259 and the NUL.
    const std::string longName = "\\" + std::string(299, 'n');
    std::string name = longName;
    EXPECT_EQ(module.ExecuteFile(nullptr, name, "open"), wfx::kExecError);
    // The name is passed by reference and may be changed by the call, but a refusal has to leave
    // it as it was.
    EXPECT_EQ(name, longName);
    EXPECT_EQ(Count("FsExecuteFileW"), 0) << "the plug-in never saw a shortened name";
    EXPECT_FALSE(module.GetLocalName(name));
    EXPECT_EQ(Count("FsGetLocalNameW"), 0);

    // 259 characters and the NUL fit.
    std::string fits = "\\" + std::string(258, 'f');
    EXPECT_EQ(module.ExecuteFile(nullptr, fits, "open"), wfx::kExecYourself);
    EXPECT_EQ(Count("FsExecuteFileW " + fits + " open"), 1);
}

TEST_F(WfxSourceTest, AddressesFindTheirSourceAndUnknownRootsAreReported)
{
    Install("mirror");
    config::ConfigChainHooks hooks;
    InstallFileSystemPlugins(hooks);
    EXPECT_TRUE(FileSystemPluginsInstalled());
    EXPECT_TRUE(static_cast<bool>(hooks.owners.plugins[3].load));
    std::vector<std::string> errors;
    // The handler is shared by the whole program and writes into a local list, so it is cleared at
    // the end of the test.
    FileSourceUtilServices().showError = [&](const std::string& text) { errors.push_back(text); };

    std::string path = "wfx://" + rootName + "/sub/";
    // The path goes in as a full address and comes back as the path inside the source, with the
    // scheme and root removed and the slashes turned into backslashes.
    const IFileSourceRef found = FindFileSourceForPath(path, nullptr);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetCurrentAddress(), "wfx://" + rootName);
    EXPECT_EQ(path, "\\sub\\");
    std::string again = "wfx://" + rootName + "/";
    // The comparison is by pointer: a second lookup must give the very same object, which the
    // reference above keeps alive.
    EXPECT_EQ(FindFileSourceForPath(again, nullptr).Get(), found.Get()) << "the open source is reused";

    std::string unknown = "wfx://nobody-has-this/";
    // An unknown root gives an empty reference and one message, not an exception, and the name in
    // the message is the root without its slash.
    EXPECT_FALSE(FindFileSourceForPath(unknown, nullptr));
    EXPECT_EQ(errors, (std::vector<std::string>{"Cannot find Wfx module nobody-has-this"}));
    FileSourceUtilServices().showError = {};
}

} // namespace
} // namespace filesources
