#include "digests/Crc32.h"
#include "filesources/OperationServices.h"
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "filesources/filesystem/FileSystemCombineOperation.h"
#include "filesources/filesystem/FileSystemSplitOperation.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <mutex>

namespace
{

using namespace copyenginetest;
using testing_support::ListFolder;
using testing_support::TestFolder;

std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

std::string Bytes(size_t size, uint32_t seed = 1)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// Bytes whose CRC-32 starts with four zero digits.
std::string BytesWithSmallCrc()
{
    for (uint32_t seed = 1;; ++seed)
    {
        const std::string bytes = Bytes(300, seed);
        if (digests::Crc32Update(bytes.data(), static_cast<uint32_t>(bytes.size()), 0) < 0x10000)
            return bytes;
    }
}

std::string Crc32Text(const std::string& bytes)
{
    char text[9];
    std::snprintf(text, sizeof(text), "%08X",
                  digests::Crc32Update(bytes.data(), static_cast<uint32_t>(bytes.size()), 0));
    return text;
}

// The calls a test changes: free space and faults in reading, creating and sizing.
struct TPartCalls
{
    static inline std::mutex lock;
    static inline std::vector<std::string> log;
    static inline std::function<int64_t()> freeSpace;                 // empty: plenty
    static inline std::function<bool(std::string_view)> refuseCreate; // empty: none
    static inline int readsBeforeFailure = -1;                        // -1: never
    static inline int64_t sizeDelta = 0;                              // added to the opened size

    static void Reset()
    {
        log.clear();
        freeSpace = {};
        refuseCreate = {};
        readsBeforeFailure = -1;
        sizeDelta = 0;
    }
    static bool QueryDiskSpace(std::string_view, int64_t& freeBytes, int64_t& totalBytes)
    {
        freeBytes = freeSpace ? freeSpace() : int64_t{1} << 40;
        totalBytes = int64_t{1} << 41;
        return true;
    }
    static HANDLE FileCreate(std::string_view name, uint32_t mode)
    {
        if (refuseCreate && refuseCreate(name))
        {
            ::SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        return DefaultFileSystemCalls().FileCreate(name, mode);
    }
    static bool FileRead(HANDLE handle, void* buffer, uint32_t size, uint32_t& read)
    {
        if (readsBeforeFailure == 0)
        {
            ::SetLastError(ERROR_CRC);
            return false;
        }
        if (readsBeforeFailure > 0)
            --readsBeforeFailure;
        return DefaultFileSystemCalls().FileRead(handle, buffer, size, read);
    }
    static int64_t FileSize(HANDLE handle) { return DefaultFileSystemCalls().FileSize(handle) + sizeDelta; }
    static size_t LogCount(const std::string& text)
    {
        std::lock_guard guard(lock);
        size_t n = 0;
        for (const std::string& line : log)
            n += line.find(text) != std::string::npos;
        return n;
    }
};

TFileSourceOperationUIResponse Answer(TFileSourceOperationUIResponse response)
{
    return response;
}

class SplitCombine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TPartCalls::Reset();
        TFileSystemCalls& calls = FileSystemCalls();
        calls.QueryDiskSpace = &TPartCalls::QueryDiskSpace;
        calls.FileCreate = &TPartCalls::FileCreate;
        calls.FileRead = &TPartCalls::FileRead;
        calls.FileSize = &TPartCalls::FileSize;
        SetOperationLogSink(
            [](rtl::TThread*, const std::string& text, TLogMessageType, bool, bool)
            {
                std::lock_guard guard(TPartCalls::lock);
                TPartCalls::log.push_back(text);
            });
        // Small blocks, so that a part takes several reads.
        g_copyEngineSettings.BufferSize = 4096;
        for (const std::string& dir : {src, parts, out})
            ASSERT_TRUE(foundation::ForceDirectories(dir));
    }
    void TearDown() override
    {
        SetOperationLogSink({});
        OperationSettings() = settings;
    }
    std::unique_ptr<TFileSystemSplitOperation> MakeSplit(const std::string& file, const std::string& to,
                                                         int64_t partSize, int32_t count, bool verification)
    {
        auto operation =
            std::make_unique<TFileSystemSplitOperation>(rtl::MakeRef<TLocalTestSource>(), FileFromDisk(file), to);
        operation->PartSize = partSize;
        operation->NumberOfParts = count;
        operation->VerificationMode = verification;
        return operation;
    }
    std::unique_ptr<TFileSystemCombineOperation> MakeCombine(const std::string& folder,
                                                             const std::vector<std::string>& names,
                                                             const std::string& target, bool numbered)
    {
        auto operation = std::make_unique<TFileSystemCombineOperation>(rtl::MakeRef<TLocalTestSource>(),
                                                                       FilesOf(folder, names), target);
        operation->FindPartsAutomatically = numbered;
        return operation;
    }
    void Split(const std::string& name, const std::string& bytes, int64_t partSize, int32_t count, bool verification)
    {
        WriteFileBytes(src + name, bytes);
        TScriptedUI ui;
        auto operation = MakeSplit(src + name, parts, partSize, count, verification);
        RunOperation(*operation, ui);
        EXPECT_TRUE(ui.asked.empty()) << ui.asked[0].message;
        EXPECT_EQ(operation->GetResult(), fsorFinished);
    }

    TRestoreCalls restore;
    TOperationSettings settings = OperationSettings();
    TestFolder folder;
    std::string src = folder / "src\\";
    std::string parts = folder / "parts\\";
    std::string out = folder / "out\\";
};

struct TRoundTrip
{
    const char* label;
    const char* name;
    std::string bytes;
    int64_t partSize;
    int32_t count;
    bool verification;
    const char* firstPart;
    const char* lastPart;
    const char* crcFile; // empty without verification
    const char* ansiName;
};

class SplitRoundTrip
    : public SplitCombine
    , public ::testing::WithParamInterface<TRoundTrip>
{
};

void PrintTo(const TRoundTrip& c, std::ostream* out)
{
    *out << c.label;
}

TEST_P(SplitRoundTrip, PartsJoinAgainByteForByte)
{
    const TRoundTrip& c = GetParam();
    Split(c.name, c.bytes, c.partSize, c.count, c.verification);

    std::vector<std::string> names = Sorted(ListFolder(parts));
    const size_t partCount = names.size() - (*c.crcFile ? 1 : 0);
    EXPECT_EQ(partCount, static_cast<size_t>(c.count));
    EXPECT_EQ(names.front(), c.firstPart);
    if (*c.crcFile)
    {
        ASSERT_NE(std::find(names.begin(), names.end(), c.crcFile), names.end());
        EXPECT_EQ(ReadFileBytes(parts + c.crcFile),
                  std::string("filename=") + c.ansiName + "\r\nfilenameutf8=" + c.name +
                      "\r\nsize=" + std::to_string(c.bytes.size()) + "\r\ncrc32=" + Crc32Text(c.bytes) + "\r\n");
        names.erase(std::find(names.begin(), names.end(), c.crcFile));
    }
    EXPECT_EQ(names.back(), c.lastPart);
    int64_t total = 0;
    for (const std::string& name : names)
    {
        const int64_t size = static_cast<int64_t>(ReadFileBytes(parts + name).size());
        EXPECT_EQ(size, name == names.back() ? static_cast<int64_t>(c.bytes.size()) - total : c.partSize) << name;
        total += size;
    }

    // With the verification file the numbered parts restore the name; without, the list gives the order.
    TScriptedUI ui;
    auto combine = c.verification ? MakeCombine(parts, {c.firstPart}, out + "chosen", true)
                                  : MakeCombine(parts, names, out + "chosen", false);
    RunOperation(*combine, ui);
    EXPECT_TRUE(ui.asked.empty()) << ui.asked[0].message;
    EXPECT_EQ(combine->GetResult(), fsorFinished);
    const std::string result = out + (c.verification ? c.name : "chosen");
    EXPECT_EQ(combine->ResultFile(), result);
    EXPECT_EQ(ReadFileBytes(result), c.bytes);
    EXPECT_EQ(ListFolder(out).size(), 1u) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitRoundTrip,
    ::testing::Values(
        TRoundTrip{"empty", "e.bin", "", 100, 1, true, "e.001", "e.001", "e.crc", "e.bin"},
        TRoundTrip{"one_byte", "o.bin", "x", 100, 1, false, "o.bin.001", "o.bin.001", "", ""},
        TRoundTrip{"dividing", "d.bin", Bytes(3 * 5000), 5000, 3, false, "d.bin.001", "d.bin.003", "", ""},
        TRoundTrip{"not_dividing", "n.bin", Bytes(10000), 4096, 3, true, "n.001", "n.003", "n.crc", "n.bin"},
        TRoundTrip{"many_parts", "m.bin", Bytes(1200 * 3 - 1), 3, 1200, false, "m.bin.0001", "m.bin.1200", "", ""},
        TRoundTrip{"upper_case", "ARCHIVE.ZIP", Bytes(7000), 3000, 3, true, "ARCHIVE.001", "ARCHIVE.003", "ARCHIVE.CRC",
                   "ARCHIVE.ZIP"},
        TRoundTrip{"mixed_case", "Archive.zip", Bytes(7000), 3000, 3, true, "Archive.001", "Archive.003", "Archive.crc",
                   "Archive.zip"},
        // Cyrillic is outside code page 1252.
        TRoundTrip{"outside_ansi", "\xD0\x96\xD1\x83k.bin", Bytes(5000), 4000, 2, true, "\xD0\x96\xD1\x83k.001",
                   "\xD0\x96\xD1\x83k.002", "\xD0\x96\xD1\x83k.crc", "__k.bin"},
        TRoundTrip{"small_crc", "z.bin", BytesWithSmallCrc(), 100, 3, true, "z.001", "z.003", "z.crc", "z.bin"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SplitCombine, AutomaticModeAsksForTheNextDiskWhenTheDriveIsFull)
{
    const std::string bytes = Bytes(300000);
    WriteFileBytes(src + "big.bin", bytes);
    // 200 KiB free first (a part of 136 KiB), then a full disk, then the next disk.
    static int query = 0;
    query = 0;
    TPartCalls::freeSpace = []
    {
        const int64_t answers[] = {200 * 1024, 100 * 1024, int64_t{1} << 40};
        return answers[std::min(query++, 2)];
    };
    TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return Answer(fsourOk); });
    auto operation = MakeSplit(src + "big.bin", parts, 0, 0, false);
    operation->AutomaticMode = true;
    RunOperation(*operation, ui);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].message,
              "Please insert next disk or something similar.\n\nIt is to allow writing this file:\n\"" + parts +
                  "big.bin.002\"\n\nNumber of bytes still to write: " + std::to_string(300000 - (200 - 64) * 1024));
    EXPECT_EQ(ui.asked[0].responses, (TFileSourceOperationUIResponses{fsourOk, fsourAbort}));
    EXPECT_EQ(ReadFileBytes(parts + "big.bin.001").size(), (200u - 64u) * 1024u);
    EXPECT_EQ(ReadFileBytes(parts + "big.bin.001") + ReadFileBytes(parts + "big.bin.002"), bytes);
    EXPECT_EQ(operation->RetrieveStatistics().TotalFiles, 2);
}

// The first disk left with part 1; the next one holds a file of that name that is not ours.
TEST_F(SplitCombine, AnAbortOnTheNextDiskLeavesItsSameNamedFileAlone)
{
    WriteFileBytes(src + "big.bin", Bytes(300000));
    static int query = 0;
    query = 0;
    TPartCalls::freeSpace = []
    {
        const int64_t answers[] = {200 * 1024, 100 * 1024};
        return answers[std::min(query++, 1)];
    };
    const std::string away = folder / "first disk";
    TScriptedUI ui(
        [&](const TAsked&, const TFileSourceOperationUIActionHandler&)
        {
            EXPECT_TRUE(foundation::RenameFile(parts + "big.bin.001", away));
            WriteFileBytes(parts + "big.bin.001", "on the next disk");
            return Answer(fsourAbort);
        });
    auto operation = MakeSplit(src + "big.bin", parts, 0, 0, false);
    operation->AutomaticMode = true;
    RunOperation(*operation, ui);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(operation->GetResult(), fsorAborted);
    EXPECT_EQ(ReadFileBytes(parts + "big.bin.001"), "on the next disk");
}

TEST_F(SplitCombine, NotEnoughFreeSpaceOffersOnlyAbortBeforeAnythingIsWritten)
{
    WriteFileBytes(src + "f.bin", Bytes(10000));
    TPartCalls::freeSpace = [] { return int64_t{5000}; };
    TScriptedUI ui;
    auto operation = MakeSplit(src + "f.bin", parts, 4000, 3, true);
    RunOperation(*operation, ui);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].message, "No enough free space on target drive, Continue?");
    EXPECT_EQ(ui.asked[0].responses, (TFileSourceOperationUIResponses{fsourAbort}));
    EXPECT_EQ(operation->GetResult(), fsorAborted);
    EXPECT_TRUE(ListFolder(parts).empty());
}

TEST_F(SplitCombine, AnIncompleteSplitDeletesOnlyThePartsItWrote)
{
    WriteFileBytes(src + "F", Bytes(10000));
    WriteFileBytes(parts + "F.003", "there before");
    WriteFileBytes(parts + "other", "keep");
    TPartCalls::readsBeforeFailure = 1; // the second part fails
    TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return Answer(fsourAbort); });
    auto operation = MakeSplit(src + "F", parts, 4096, 3, false);
    RunOperation(*operation, ui);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].message, "Error reading from file " + src + "F:");
    EXPECT_EQ(ui.asked[0].responses, (TFileSourceOperationUIResponses{fsourRetry, fsourSkip, fsourAbort}));
    EXPECT_EQ(operation->GetResult(), fsorAborted);
    EXPECT_EQ(Sorted(ListFolder(parts)), (std::vector<std::string>{"F.003", "other"}));
    EXPECT_EQ(ReadFileBytes(parts + "F.003"), "there before");
}

TEST_F(SplitCombine, AnExistingPartIsReplacedOnlyWhenTheUserSaysSo)
{
    const std::string bytes = Bytes(10000);
    const struct
    {
        TFileSourceOperationUIResponse answer;
        bool replaced;
    } cases[] = {{fsourAbort, false}, {fsourOverwrite, true}, {fsourOverwriteAll, true}};
    for (const auto& c : cases)
    {
        TestFolder here;
        const std::string to = here / "";
        WriteFileBytes(src + "F", bytes);
        WriteFileBytes(to + "F.002", "old two");
        WriteFileBytes(to + "F.003", "old three");
        TScriptedUI ui([&](const TAsked&, const TFileSourceOperationUIActionHandler&) { return c.answer; });
        auto operation = MakeSplit(src + "F", to, 4096, 3, false);
        RunOperation(*operation, ui);
        ASSERT_FALSE(ui.asked.empty());
        EXPECT_EQ(ui.asked[0].message, "File " + to + "F.002 exists, overwrite?");
        EXPECT_EQ(ui.asked[0].responses,
                  (TFileSourceOperationUIResponses{fsourOverwrite, fsourOverwriteAll, fsourAbort}));
        EXPECT_EQ(ui.asked.size(), c.answer == fsourOverwrite ? 2u : 1u);
        if (c.replaced)
        {
            EXPECT_EQ(ReadFileBytes(to + "F.001") + ReadFileBytes(to + "F.002") + ReadFileBytes(to + "F.003"), bytes);
        }
        else
        {
            EXPECT_EQ(Sorted(ListFolder(to)), (std::vector<std::string>{"F.002", "F.003"}));
            EXPECT_EQ(ReadFileBytes(to + "F.002"), "old two");
        }
    }
}

TEST_F(SplitCombine, AnExistingVerificationFileIsAskedForBeforeAnyPart)
{
    WriteFileBytes(src + "F.bin", Bytes(10000));
    WriteFileBytes(parts + "F.CRC", "mine");
    TScriptedUI ui([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return Answer(fsourAbort); });
    auto operation = MakeSplit(src + "F.bin", parts, 4096, 3, true);
    RunOperation(*operation, ui);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].message, "File " + parts + "F.CRC exists, overwrite?");
    EXPECT_EQ(ListFolder(parts), (std::vector<std::string>{"F.CRC"}));
    EXPECT_EQ(ReadFileBytes(parts + "F.CRC"), "mine");
}

TEST_F(SplitCombine, APartNamedLikeTheSourceIsRefusedFirst)
{
    // Without its extension "x.001" becomes x, whose first part is x.001 again.
    const std::string bytes = Bytes(5000);
    WriteFileBytes(src + "x.001", bytes);
    TScriptedUI ui;
    auto operation = MakeSplit(src + "x.001", src, 4096, 2, true);
    RunOperation(*operation, ui);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].message, "You can not copy/move a file \"" + src + "x.001\" to itself!");
    EXPECT_EQ(ui.asked[0].responses, (TFileSourceOperationUIResponses{fsourAbort}));
    EXPECT_EQ(ReadFileBytes(src + "x.001"), bytes);
    EXPECT_EQ(ListFolder(src), (std::vector<std::string>{"x.001"}));
}

TEST_F(SplitCombine, AVerificationFileThatCannotBeWrittenIsReported)
{
    WriteFileBytes(src + "F.bin", Bytes(5000));
    TPartCalls::refuseCreate = [](std::string_view name) { return name.ends_with(".CRC"); };
    TScriptedUI ui;
    auto operation = MakeSplit(src + "F.bin", parts, 4096, 2, true);
    RunOperation(*operation, ui);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].message, "Error: Cannot create file: " + parts + "F.CRC");

    OperationSettings().SkipFileOpError = true;
    TScriptedUI quiet;
    auto again = MakeSplit(src + "F.bin", out, 4096, 2, true);
    RunOperation(*again, quiet);
    EXPECT_TRUE(quiet.asked.empty());
    EXPECT_EQ(TPartCalls::LogCount("Error: Cannot create file: " + out + "F.CRC"), 1u);
}

// The plan of the parts holds for the size the listing saw; a file that changed fails the split
// instead of giving parts with the CRC of a prefix.
TEST_F(SplitCombine, ASourceOfAnotherSizeFailsTheSplit)
{
    const struct
    {
        const char* label;
        int64_t listed;   // added to the listed size
        int64_t opened;   // added to the size the opened file reports
        int64_t appended; // bytes added after listing
    } cases[] = {
        {"changed since listed", 0, 0, 100},
        {"ends early", 100, 100, 0},
        {"grows", -100, -100, 0},
    };
    for (const auto& c : cases)
    {
        TestFolder here;
        const std::string to = here / "";
        WriteFileBytes(src + "F.bin", Bytes(10000));
        auto file = FileFromDisk(src + "F.bin");
        file->SetSize(10000 + c.listed);
        if (c.appended)
            WriteFileBytes(src + "F.bin", Bytes(10000 + static_cast<size_t>(c.appended)));
        TPartCalls::sizeDelta = c.opened;
        auto operation =
            std::make_unique<TFileSystemSplitOperation>(rtl::MakeRef<TLocalTestSource>(), std::move(file), to);
        operation->PartSize = 4096;
        operation->NumberOfParts = 3;
        operation->VerificationMode = true;
        TScriptedUI ui;
        RunOperation(*operation, ui);
        ASSERT_EQ(ui.asked.size(), 1u) << c.label;
        EXPECT_EQ(ui.asked[0].message, "Error: Error reading from file: " + src + "F.bin") << c.label;
        EXPECT_TRUE(ListFolder(to).empty()) << c.label;
    }
}

TEST_F(SplitCombine, NumberedPartsAskForAMissingVerificationFileAndAMissingPart)
{
    const std::string bytes = Bytes(10000);
    Split("F.bin", bytes, 4096, 3, true);
    ASSERT_TRUE(foundation::DeleteFile(parts + "F.CRC"));
    const std::string third = ReadFileBytes(parts + "F.003");
    ASSERT_TRUE(foundation::DeleteFile(parts + "F.003"));
    WriteFileBytes(parts + "F.CRC", "filename=F.bin\r\nsize=10000\r\n");

    // The .crc is there this time; the third part comes "on the next disk".
    TScriptedUI ui(
        [&](const TAsked&, const TFileSourceOperationUIActionHandler&)
        {
            WriteFileBytes(parts + "F.003", third);
            return Answer(fsourRetry);
        });
    auto operation = MakeCombine(parts, {"F.002"}, out + "chosen", true);
    RunOperation(*operation, ui);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].message, "File \"" + parts + "F.003\" not found.\nPlease, make this file available. Retry?");
    EXPECT_EQ(ReadFileBytes(out + "F.bin"), bytes);

    // Without the .crc: Cancel keeps the caller's name and checks no CRC.
    ASSERT_TRUE(foundation::DeleteFile(parts + "F.CRC"));
    TScriptedUI cancel([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return Answer(fsourCancel); });
    auto again = MakeCombine(parts, {"F.001"}, out + "chosen", true);
    RunOperation(*again, cancel);
    ASSERT_EQ(cancel.asked.size(), 1u);
    EXPECT_NE(cancel.asked[0].message.find(parts + "F.CRC"), std::string::npos);
    EXPECT_EQ(cancel.asked[0].responses, (TFileSourceOperationUIResponses{fsourOk, fsourCancel}));
    EXPECT_EQ(ReadFileBytes(out + "chosen"), bytes);

    // Part 1 missing: asked before anything; Abort ends it.
    ASSERT_TRUE(foundation::DeleteFile(parts + "F.001"));
    TScriptedUI abort([](const TAsked&, const TFileSourceOperationUIActionHandler&) { return Answer(fsourAbort); });
    auto none = MakeCombine(parts, {"F.002"}, out + "none", true);
    RunOperation(*none, abort);
    ASSERT_EQ(abort.asked.size(), 1u);
    EXPECT_NE(abort.asked[0].message.find(parts + "F.001"), std::string::npos);
    EXPECT_EQ(none->GetResult(), fsorAborted);
    EXPECT_FALSE(foundation::FileExists(out + "none"));
}

TEST_F(SplitCombine, AMalformedNumberInTheVerificationFileStopsBeforeTheTargetIsCreated)
{
    Split("F.bin", Bytes(5000), 4096, 2, true);
    for (const char* line : {"size=-5", "size=5x", "crc32=12345678Z"})
    {
        WriteFileBytes(parts + "F.CRC", std::string("filenameutf8=F.bin\r\n") + line + "\r\n");
        TScriptedUI ui;
        auto operation = MakeCombine(parts, {"F.001"}, out + "chosen", true);
        RunOperation(*operation, ui);
        ASSERT_EQ(ui.asked.size(), 1u) << line;
        EXPECT_EQ(ui.asked[0].message.rfind("Error: " + parts + "F.CRC: line 2", 0), 0u) << ui.asked[0].message;
        EXPECT_TRUE(ListFolder(out).empty()) << line;
    }
}

TEST_F(SplitCombine, ANameFromTheVerificationFileNeverLeavesTheTargetFolder)
{
    const std::string bytes = Bytes(5000);
    Split("F.bin", bytes, 4096, 2, true);
    for (const char* line : {"filenameutf8=..\\x", "filenameutf8=C:\\x", "filenameutf8=a:b", "filename=..",
                             "filenameutf8=sub\\x", "filenameutf8=CON"})
    {
        TestFolder here;
        const std::string target = here / "inner\\";
        ASSERT_TRUE(foundation::ForceDirectories(target));
        WriteFileBytes(parts + "F.CRC", std::string(line) + "\r\nsize=5000\r\n");
        TScriptedUI ui;
        auto operation = MakeCombine(parts, {"F.001"}, target + "chosen", true);
        RunOperation(*operation, ui);
        EXPECT_TRUE(ui.asked.empty()) << line;
        EXPECT_EQ(ReadFileBytes(target + "chosen"), bytes) << line;
        EXPECT_EQ(ListFolder(target), (std::vector<std::string>{"chosen"})) << line;
        EXPECT_EQ(ListFolder(here / ""), (std::vector<std::string>{"inner"})) << line;
        EXPECT_EQ(TPartCalls::LogCount("is not a plain file name"), 1u) << line;
        TPartCalls::log.clear();
    }
    EXPECT_FALSE(foundation::FileExists("C:\\x"));
}

TEST_F(SplitCombine, ATargetThatIsOneOfThePartsIsRefusedFirst)
{
    const std::string bytes = Bytes(5000);
    Split("F.bin", bytes, 4096, 2, true);
    const std::string second = ReadFileBytes(parts + "F.002");
    // Chosen by the caller, and named by the verification file.
    TScriptedUI ui;
    auto listed = MakeCombine(parts, {"F.001", "F.002"}, parts + "F.002", false);
    RunOperation(*listed, ui);
    WriteFileBytes(parts + "F.CRC", "filenameutf8=f.001\r\nsize=5000\r\n");
    // The verification file sits beside the parts, so its name puts the target there too.
    auto numbered = MakeCombine(parts, {"F.001"}, parts + "chosen", true);
    RunOperation(*numbered, ui);
    ASSERT_EQ(ui.asked.size(), 2u);
    EXPECT_EQ(ui.asked[0].message, "You can not copy/move a file \"" + parts + "F.002\" to itself!");
    EXPECT_EQ(ui.asked[1].message, "You can not copy/move a file \"" + parts + "f.001\" to itself!");
    EXPECT_EQ(ReadFileBytes(parts + "F.002"), second);
    EXPECT_EQ(ReadFileBytes(parts + "F.001") + second, bytes);
    EXPECT_EQ(Sorted(ListFolder(parts)), (std::vector<std::string>{"F.001", "F.002", "F.CRC"}));
}

// An existing target is replaced only by a complete result.
TEST_F(SplitCombine, AFailedCombineLeavesTheOldTargetAsItWas)
{
    const std::string bytes = Bytes(10000);
    Split("F.bin", bytes, 4096, 3, true);
    const struct
    {
        const char* label;
        int readsBeforeFailure;
        const char* crcLine;
        std::vector<TFileSourceOperationUIResponse> answers;
        bool replaced;
    } cases[] = {
        // Two reads take the verification file, one the first part.
        {"read error skipped", 3, nullptr, {fsourOverwrite, fsourSkip, fsourAbort}, false},
        {"read error aborted", 3, nullptr, {fsourOverwrite, fsourAbort}, false},
        {"bad crc answered no", -1, "crc32=12345678", {fsourOverwrite, fsourNo}, false},
        {"bad crc kept", -1, "crc32=12345678", {fsourOverwrite, fsourYes}, true},
        {"overwrite", -1, nullptr, {fsourOverwrite}, true},
        {"abort", -1, nullptr, {fsourAbort}, false},
    };
    for (const auto& c : cases)
    {
        WriteFileBytes(out + "F.bin", "old file");
        WriteFileBytes(parts + "F.CRC", std::string("filenameutf8=F.bin\r\nsize=10000\r\n") +
                                            (c.crcLine ? c.crcLine : "crc32=" + Crc32Text(bytes)) + "\r\n");
        TPartCalls::readsBeforeFailure = c.readsBeforeFailure;
        size_t next = 0;
        TScriptedUI ui([&](const TAsked&, const TFileSourceOperationUIActionHandler&)
                       { return next < c.answers.size() ? c.answers[next++] : fsourAbort; });
        auto operation = MakeCombine(parts, {"F.001"}, out + "chosen", true);
        RunOperation(*operation, ui);
        EXPECT_EQ(next, c.answers.size()) << c.label;
        EXPECT_EQ(ReadFileBytes(out + "F.bin"), c.replaced ? bytes : "old file") << c.label;
        EXPECT_EQ(ListFolder(out), (std::vector<std::string>{"F.bin"})) << c.label;
    }
}

TEST_F(SplitCombine, AWrongLengthIsReportedAndNothingIsLeft)
{
    Split("F.bin", Bytes(5000), 4096, 2, true);
    WriteFileBytes(parts + "F.CRC", "filenameutf8=F.bin\r\nsize=4000\r\n");
    TScriptedUI ui;
    auto operation = MakeCombine(parts, {"F.001"}, out + "chosen", true);
    RunOperation(*operation, ui);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].message, "Error: Incorrect resulting filelength for file : \"" + out + "F.bin\"");
    EXPECT_TRUE(ListFolder(out).empty());
}

// Hand-picked parts that changed after they were counted (a download still running, a part replaced): the
// combine says which part and both sizes, keeps nothing and ends as failed.
TEST_F(SplitCombine, APartThatChangedSizeSinceTheListingFailsTheCombineAndSaysSo)
{
    Split("F.bin", Bytes(5000), 4096, 2, false);
    const std::string listed = ReadFileBytes(parts + "F.bin.002");
    for (const int64_t change : {+100, -100})
    {
        TPartCalls::Reset();
        WriteFileBytes(parts + "F.bin.002", listed);
        auto operation = MakeCombine(parts, {"F.bin.001", "F.bin.002"}, out + "chosen", false);
        // The part changes once the combine has counted the parts, as the target is created.
        TPartCalls::refuseCreate = [&](std::string_view)
        {
            WriteFileBytes(parts + "F.bin.002", change > 0 ? listed + Bytes(change) : listed.substr(0, 804));
            return false;
        };
        TScriptedUI ui;
        RunOperation(*operation, ui);
        const std::string said = "The size of " + parts + "F.bin.002 changed from 904 to " +
                                 std::to_string(904 + change) + " bytes since it was listed";
        ASSERT_EQ(ui.asked.size(), 1u) << change;
        EXPECT_NE(ui.asked[0].message.find("Error: Incorrect resulting filelength for file : \"" + out + "chosen\""),
                  std::string::npos)
            << ui.asked[0].message;
        EXPECT_NE(ui.asked[0].message.find(said), std::string::npos) << ui.asked[0].message;
        EXPECT_EQ(TPartCalls::LogCount(said), 1u) << change;
        EXPECT_EQ(operation->GetResult(), fsorAborted) << change;
        EXPECT_TRUE(ListFolder(out).empty()) << change;
    }
}

} // namespace
