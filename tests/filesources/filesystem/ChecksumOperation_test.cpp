/*
 * Runs the local file source's checksum operation on real files in a temporary folder, both
 * calculating and verifying. The fixture builds a small tree, Calculate and VerifyFiles configure
 * an operation obtained from Make, and Run drives it with a scripted user interface and hands back
 * the questions it asked. Several tests make a round trip: they write checksum files, compare
 * their exact bytes with digests of the same contents held in memory, and then feed those files to
 * a verification. File system calls, operation settings, the input query function and the hash
 * buffer size are shared state, so a test that changes one relies on it being put back.
 */
#include "digests/Hash.h"
#include "filesources/OperationServices.h"
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "filesources/filesystem/FileSystemCalcChecksumOperation.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "filesources/filesystem/FileSystemOperationHelper.h"
#include "foundation/FileProcedures.h"
#include "platform/rtl/StringList.h"

#include <windows.h>

#include <algorithm>

namespace
{

using namespace copyenginetest;
using digests::THashAlgorithm;
using testing_support::ListFolder;
using testing_support::TestFolder;

// Digests the bytes held in memory, so that an expectation does not depend on how the operation
// reads its files.
std::string Hash(THashAlgorithm algorithm, const std::string& bytes)
{
    return digests::HashBufferText(algorithm, bytes.data(), bytes.size());
}

// The line break follows each line, the last one too, as in the files the operation writes: {"x",
// "y"} with "\r\n" gives "x\r\ny\r\n", and an empty list gives an empty text.
std::string Joined(const std::vector<std::string>& lines, const char* lineBreak)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + lineBreak;
    return text;
}

// Takes its own copy to sort, which makes a comparison independent of the order in which a folder
// was listed.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// The sizes the listing sees of one file, off by `delta` from the disk's: a file that grew or shrank
// after it was listed.
struct TListedSize
{
    // Compared byte for byte with the path the engine passes, so it has to be the full path in the
    // same spelling. A file under another path keeps its true size.
    static inline std::string name;
    static inline int64_t delta = 0;
    static bool FileGetAttrEx(std::string_view file, foundation::TFileAttributeDataEx& data)
    {
        const bool ok = DefaultFileSystemCalls().FileGetAttrEx(file, data);
        // The sum is done in signed arithmetic so that a negative delta shrinks the size: 70003
        // bytes become 69003 with -1000 and 71003 with 1000. The file on disk is not touched, and
        // a failed call passes through unchanged.
        if (ok && file == name)
            data.size = static_cast<uint64_t>(static_cast<int64_t>(data.size) + delta);
        return ok;
    }
};

class ChecksumOperation : public ::testing::Test
{
protected:
    // The tree has a file at the top, one in sub and one in sub\deep, so recursion goes two levels
    // down, and an empty folder that yields no entry. A failed ASSERT here keeps the test body
    // from running.
    void SetUp() override
    {
        ASSERT_TRUE(foundation::ForceDirectories(src + "sub\\deep"));
        ASSERT_TRUE(foundation::ForceDirectories(src + "empty"));
        WriteFileBytes(src + "a.txt", a);
        WriteFileBytes(src + "sub\\b.bin", b);
        WriteFileBytes(src + "sub\\deep\\c.dat", c);
    }
    // Runs after a failed test too, so a query function that refers to a test's locals cannot be
    // called by a later test.
    void TearDown() override
    {
        SetInputQueryFunction({});
        OperationSettings() = settings;
    }

    // Names are relative to src. In a calculation targetPath is the folder, but the test of a
    // typed checksum passes the digest itself in targetPath, and VerifyFiles leaves both target
    // arguments empty.
    std::unique_ptr<TFileSystemCalcChecksumOperation> Make(const std::vector<std::string>& names,
                                                           const std::string& targetPath = {},
                                                           const std::string& targetMask = {})
    {
        auto operation = TFileSystemFileSource::GetSharedInstance()->CreateCalcChecksumOperation(
            *FilesOf(src, names), targetPath, targetMask);
        // Ownership passes from the base pointer to the derived one in steps: the cast only looks
        // at the object, release lets go of it without deleting it, and the returned pointer
        // becomes its owner.
        auto* checksum = dynamic_cast<TFileSystemCalcChecksumOperation*>(operation.get());
        EXPECT_NE(checksum, nullptr) << "the local source makes the checksum operation";
        operation.release();
        return std::unique_ptr<TFileSystemCalcChecksumOperation>(checksum);
    }
    // The two flags choose the layout: oneFile gives a single checksum file at the path in mask,
    // perDirectory gives one in each folder that has files, and neither gives one beside each
    // file. The layouts other than oneFile are used with an empty mask.
    std::unique_ptr<TFileSystemCalcChecksumOperation> Calculate(const std::vector<std::string>& names,
                                                                THashAlgorithm algorithm, bool oneFile,
                                                                bool perDirectory, bool unix,
                                                                const std::string& mask = {})
    {
        auto operation = Make(names, src, mask);
        operation->Algorithm = static_cast<int32_t>(algorithm);
        operation->OneFile = oneFile;
        operation->OneFilePerDirectory = perDirectory;
        // The style decides more than the line ends: the tests below also expect "sub/b.bin" in
        // place of "sub\b.bin" when it is LF.
        operation->LineBreakStyle =
            static_cast<int32_t>(unix ? rtl::TextLineBreakStyle::LF : rtl::TextLineBreakStyle::CRLF);
        return operation;
    }
    // Runs and expects the result; returns the questions asked.
    std::vector<TAsked> Run(TFileSourceCalcChecksumOperation& operation, TScriptedUI::TAnswer answer = {},
                            TFileSourceOperationResult expected = fsorFinished)
    {
        TScriptedUI ui(std::move(answer));
        RunOperation(operation, ui);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in
        // functions returning void.
        EXPECT_EQ(operation.GetResult(), expected);
        return ui.asked;
    }
    // The names are those of checksum files, not of the files they list. The result is copied out
    // because the operation that owns it ends with this function.
    TVerifyChecksumResult VerifyFiles(const std::vector<std::string>& checksumFiles, TScriptedUI::TAnswer answer = {})
    {
        auto operation = Make(checksumFiles);
        operation->SetMode(TFileSourceCalcChecksumOperation::Verify);
        Run(*operation, std::move(answer));
        return *operation->VerifyResult();
    }
    // The exact count matters: a checksum file whose lines were not understood would also report
    // nothing broken or missing. Indexing [0] in the messages is sound, since the streamed part is
    // evaluated only when the check fails, and then the list has an element.
    void ExpectAllGood(const std::vector<std::string>& checksumFiles, size_t count)
    {
        const TVerifyChecksumResult result = VerifyFiles(checksumFiles);
        EXPECT_EQ(result.Success.size(), count);
        EXPECT_TRUE(result.Broken.empty()) << result.Broken[0];
        EXPECT_TRUE(result.Missing.empty()) << result.Missing[0];
        EXPECT_TRUE(result.ReadError.empty()) << result.ReadError[0];
    }

    TRestoreCalls restore;
    // Copied when the fixture is constructed, before SetUp and the test body can change anything;
    // TearDown writes this copy back.
    TOperationSettings settings = OperationSettings();
    TestFolder folder;
    // Built from folder, which therefore has to be declared before it.
    std::string src = folder / "src\\";
    std::string a = "hello\n";
    // 70003 bytes, with a tail that differs from the rest, so a read that stops early or repeats a
    // block changes the digest.
    std::string b = std::string(70000, 'b') + "end";
    std::string c = "third file";
};

// Entries follow the order of the selection, and a selected folder contributes its files with
// paths relative to src. SFV puts the name before the digest, while the other formats tested here
// put the digest first.
TEST_F(ChecksumOperation, OneSfvForAllHasItsHeaderAndVerifiesGood)
{
    auto operation = Calculate({"a.txt", "sub"}, THashAlgorithm::HASH_SFV, true, false, false, src + "all.sfv");
    EXPECT_TRUE(Run(*operation).empty());
    EXPECT_EQ(ReadFileBytes(src + "all.sfv"),
              Joined({"; Generated by Ravlen 1.0", "; (Compatible: Ravlen)",
                      "a.txt " + Hash(THashAlgorithm::HASH_SFV, a), "sub\\b.bin " + Hash(THashAlgorithm::HASH_SFV, b),
                      "sub\\deep\\c.dat " + Hash(THashAlgorithm::HASH_SFV, c)},
                     "\r\n"));
    const TFileSourceCalcChecksumOperationStatistics statistics = operation->RetrieveStatistics();
    EXPECT_EQ(statistics.TotalFiles, 3);
    EXPECT_EQ(statistics.DoneFiles, 3);
    // 6 + 70003 + 10 = 70019 bytes, so each file is counted once and in full.
    EXPECT_EQ(statistics.DoneBytes, static_cast<int64_t>(a.size() + b.size() + c.size()));
    ExpectAllGood({"all.sfv"}, 3);
}

// ";a.txt" is a valid name, but an SFV line that begins with ";" is a comment: the file goes through
// its folder, is found by the verification and is reported good, in both styles.
TEST_F(ChecksumOperation, AnSfvNameBeginningWithASemicolonIsVerified)
{
    WriteFileBytes(src + ";a.txt", a);
    // Each style writes to a name of its own; with a shared one the second round would find a file
    // in its way and ask about it.
    for (const bool unix : {false, true})
    {
        SCOPED_TRACE(unix);
        const std::string name = unix ? "semi-unix.sfv" : "semi-windows.sfv";
        auto operation = Calculate({";a.txt"}, THashAlgorithm::HASH_SFV, true, false, unix, src + name);
        EXPECT_TRUE(Run(*operation).empty());
        const std::string lines = ReadFileBytes(src + name);
        // The entry is searched for within the text because header lines come before it. The
        // expected form is ".\;a.txt" followed by the digest for Windows and "./;a.txt" for Unix,
        // so the line no longer starts with the semicolon.
        EXPECT_NE(lines.find(std::string(unix ? "./" : ".\\") + ";a.txt " + Hash(THashAlgorithm::HASH_SFV, a)),
                  std::string::npos)
            << lines;
        ExpectAllGood({name}, 1);
    }
}

// The selected folder holds no files, so there is no entry to write and no file may appear.
// ReadFileBytes gives "<missing>" for a file that is not there.
TEST_F(ChecksumOperation, AnSfvOfNothingButItsHeaderIsNotWritten)
{
    auto operation = Calculate({"empty"}, THashAlgorithm::HASH_SFV, true, false, false, src + "none.sfv");
    EXPECT_TRUE(Run(*operation).empty());
    EXPECT_EQ(ReadFileBytes(src + "none.sfv"), "<missing>");
}

// The entry holds the bare name even for nested files: sub\b.bin.md5 says "b.bin". The
// verification at the end shows that names are looked up from the checksum file's own folder and
// not from src.
TEST_F(ChecksumOperation, OneFileAFileInTheUnixStyle)
{
    auto operation = Calculate({"a.txt", "sub"}, THashAlgorithm::HASH_MD5, false, false, true);
    EXPECT_TRUE(Run(*operation).empty());
    EXPECT_EQ(ReadFileBytes(src + "a.txt.md5"), Hash(THashAlgorithm::HASH_MD5, a) + " *a.txt\n");
    EXPECT_EQ(ReadFileBytes(src + "sub\\b.bin.md5"), Hash(THashAlgorithm::HASH_MD5, b) + " *b.bin\n");
    EXPECT_EQ(ReadFileBytes(src + "sub\\deep\\c.dat.md5"), Hash(THashAlgorithm::HASH_MD5, c) + " *c.dat\n");
    ExpectAllGood({"a.txt.md5", "sub\\b.bin.md5", "sub\\deep\\c.dat.md5"}, 3);
}

// The selected a.txt lies directly in src, so its checksum file takes the name of that folder,
// src.sha256. Files in sub\deep get their own deep.sha256 and are not listed again in sub.sha256.
TEST_F(ChecksumOperation, OneFileAFolderNamedAfterIt)
{
    auto operation = Calculate({"a.txt", "sub"}, THashAlgorithm::HASH_SHA256, false, true, true);
    EXPECT_TRUE(Run(*operation).empty());
    EXPECT_EQ(ReadFileBytes(src + "src.sha256"), Hash(THashAlgorithm::HASH_SHA256, a) + " *a.txt\n");
    EXPECT_EQ(ReadFileBytes(src + "sub\\sub.sha256"), Hash(THashAlgorithm::HASH_SHA256, b) + " *b.bin\n");
    EXPECT_EQ(ReadFileBytes(src + "sub\\deep\\deep.sha256"), Hash(THashAlgorithm::HASH_SHA256, c) + " *c.dat\n");
    EXPECT_EQ(operation->RetrieveStatistics().DoneFiles, 3);
    ExpectAllGood({"src.sha256", "sub\\sub.sha256", "sub\\deep\\deep.sha256"}, 3);
}

// The verification that follows has to find "sub/deep/c.dat" on a Windows path, so forward slashes
// must be accepted when reading as well.
TEST_F(ChecksumOperation, OneForAllInTheUnixStyleWritesSlashes)
{
    auto operation = Calculate({"sub"}, THashAlgorithm::HASH_SHA1, true, false, true, src + "all.sha");
    EXPECT_TRUE(Run(*operation).empty());
    EXPECT_EQ(ReadFileBytes(src + "all.sha"), Joined({Hash(THashAlgorithm::HASH_SHA1, b) + " *sub/b.bin",
                                                      Hash(THashAlgorithm::HASH_SHA1, c) + " *sub/deep/c.dat"},
                                                     "\n"));
    ExpectAllGood({"all.sha"}, 2);
}

TEST_F(ChecksumOperation, OverwriteAllAndSkipAllAskOnce)
{
    // This run only creates the three checksum files; their contents are then replaced so that a
    // skipped file can be told from a rewritten one.
    Run(*Calculate({"a.txt", "sub"}, THashAlgorithm::HASH_MD5, false, false, false));
    for (const char* name : {"a.txt.md5", "sub\\b.bin.md5", "sub\\deep\\c.dat.md5"})
        WriteFileBytes(src + name, "old");

    // Builds an answer that gives the same response to whatever is asked, so the number of
    // questions shows whether an "All" response was remembered.
    const auto answer = [](TFileSourceOperationUIResponse response)
    { return [response](const TAsked&, const TFileSourceOperationUIActionHandler&) { return response; }; };
    std::vector<TAsked> asked =
        Run(*Calculate({"a.txt", "sub"}, THashAlgorithm::HASH_MD5, false, false, false), answer(fsourSkipAll));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message.rfind("Overwrite:\r\n", 0), 0u) << asked[0].message;
    // The order of the responses is part of the expectation, not just which ones are offered.
    EXPECT_EQ(asked[0].responses, (TFileSourceOperationUIResponses{fsourOverwrite, fsourSkip, fsourRenameSource,
                                                                   fsourOverwriteAll, fsourSkipAll, fsourCancel}));
    EXPECT_EQ(ReadFileBytes(src + "sub\\b.bin.md5"), "old");

    asked = Run(*Calculate({"a.txt", "sub"}, THashAlgorithm::HASH_MD5, false, false, false), answer(fsourOverwriteAll));
    EXPECT_EQ(asked.size(), 1u);
    // Could not pass if a file still held "old", since that text has no checksum line to count as
    // a success.
    ExpectAllGood({"a.txt.md5", "sub\\b.bin.md5", "sub\\deep\\c.dat.md5"}, 3);

    asked = Run(*Calculate({"a.txt"}, THashAlgorithm::HASH_MD5, false, false, false), answer(fsourCancel), fsorAborted);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(ChecksumOperation, RenameTakesTheTypedName)
{
    WriteFileBytes(src + "all.md5", "old");
    std::vector<std::string> offered;
    // The function gets the current name in its last argument and writes the new one back through
    // it; returning true accepts it. It captures a local of this test, so it must not outlive the
    // test, which TearDown sees to.
    SetInputQueryFunction(
        [&offered](rtl::TThread*, const std::string&, const std::string& prompt, std::string& name)
        {
            EXPECT_EQ(prompt, "Filename:");
            offered.push_back(name);
            name = "typed.md5";
            return true;
        });
    const std::vector<TAsked> asked =
        Run(*Calculate({"a.txt"}, THashAlgorithm::HASH_MD5, true, false, false, src + "all.md5"),
            [](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourRenameSource; });
    EXPECT_EQ(asked.size(), 1u) << "a free name is not asked about";
    // The name is offered without its folder, and the typed one ends up in the same folder.
    EXPECT_EQ(offered, std::vector<std::string>{"all.md5"});
    EXPECT_EQ(ReadFileBytes(src + "all.md5"), "old");
    EXPECT_EQ(ReadFileBytes(src + "typed.md5"), Hash(THashAlgorithm::HASH_MD5, a) + " *a.txt\r\n");
}

TEST_F(ChecksumOperation, VerifyingReportsBrokenMissingAndUnreadableFiles)
{
    Run(*Calculate({"a.txt", "sub"}, THashAlgorithm::HASH_SHA256, true, false, false, src + "all.sha256"));
    // Replaces the first byte and keeps the length, so the damage shows in the digest and not in
    // the size.
    WriteFileBytes(src + "sub\\b.bin", "x" + b.substr(1));
    ASSERT_TRUE(foundation::DeleteFile(src + "sub\\deep\\c.dat"));
    // A share mode of 0 makes other attempts to open the file fail until the handle is closed,
    // while the file still exists. That separates unreadable from missing.
    const HANDLE held = ::CreateFileW(foundation::ToLongPathUtf16(src + "a.txt").c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::vector<std::string> questions;
    const TVerifyChecksumResult result =
        VerifyFiles({"all.sha256"},
                    [&questions](const TAsked& asked, const TFileSourceOperationUIActionHandler&)
                    {
                        questions.push_back(asked.message);
                        // Skipping only this file lets the verification go on to the remaining
                        // entries.
                        return fsourSkip;
                    });
    ::CloseHandle(held);
    EXPECT_EQ(result.Broken, std::vector<std::string>{"sub\\b.bin"});
    EXPECT_EQ(result.Missing, std::vector<std::string>{"sub\\deep\\c.dat"});
    EXPECT_EQ(result.ReadError, std::vector<std::string>{"a.txt"});
    EXPECT_TRUE(result.Success.empty());
    // Broken and missing files go straight into the result; only the file that cannot be opened
    // leads to a question.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].rfind("Cannot open existing file " + src + "a.txt\r\n", 0), 0u) << questions[0];
}

TEST_F(ChecksumOperation, ATypedChecksumVerifiesOneFile)
{
    for (const auto& [typed, good] : {std::pair{Hash(THashAlgorithm::HASH_MD5, a), true},
                                      std::pair{std::string("D41D8CD98F00B204E9800998ECF8427E"), false}})
    {
        // The digest goes in as the target path, and a.txt is the file to check, not a list of
        // checksums.
        auto operation = Make({"a.txt"}, typed);
        operation->SetMode(TFileSourceCalcChecksumOperation::Verify);
        // A typed digest comes without a checksum file, so the test states the algorithm;
        // VerifyFiles does not set one.
        operation->Algorithm = static_cast<int32_t>(THashAlgorithm::HASH_MD5);
        Run(*operation);
        EXPECT_EQ(operation->VerifyResult()->Success.size(), good ? 1u : 0u);
        EXPECT_EQ(operation->VerifyResult()->Broken.size(), good ? 0u : 1u);
    }
    // Digits are compared without regard to case.
    std::string upper = Hash(THashAlgorithm::HASH_SHA1, a);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char ch) { return static_cast<char>(std::toupper(ch)); });
    auto operation = Make({"a.txt"}, upper);
    operation->SetMode(TFileSourceCalcChecksumOperation::Verify);
    operation->Algorithm = static_cast<int32_t>(THashAlgorithm::HASH_SHA1);
    Run(*operation);
    EXPECT_EQ(operation->VerifyResult()->Success, std::vector<std::string>{"a.txt"});
}

// A file is hashed as it is when read, not for the length the listing saw.
TEST_F(ChecksumOperation, AFileThatGrewOrShrankGetsTheChecksumOfWhatItHolds)
{
    FileSystemCalls().FileGetAttrEx = &TListedSize::FileGetAttrEx;
    TListedSize::name = src + "sub\\b.bin";
    for (const int64_t delta : {-1000, 1000})
    {
        TListedSize::delta = delta;
        auto operation = Calculate({"sub"}, THashAlgorithm::HASH_MD5, true, false, false, src + "all.md5");
        // The second round finds the all.md5 of the first and asks once whether to overwrite it,
        // hence at most one question and not none.
        EXPECT_TRUE(
            Run(*operation, [](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourOverwrite; })
                .size() <= 1u);
        // The same text is expected for both deltas, with the digest of all 70003 bytes of b.
        // Hashing only the listed 69003 bytes would give another one.
        EXPECT_EQ(ReadFileBytes(src + "all.md5"), Joined({Hash(THashAlgorithm::HASH_MD5, b) + " *sub\\b.bin",
                                                          Hash(THashAlgorithm::HASH_MD5, c) + " *sub\\deep\\c.dat"},
                                                         "\r\n"))
            << delta;
    }
}

// The checksum file written is never an entry of its own: its checksum could never match.
TEST_F(ChecksumOperation, TheChecksumFileIsNeverItsOwnEntry)
{
    const auto overwrite = [](const TAsked&, const TFileSourceOperationUIActionHandler&) { return fsourOverwriteAll; };
    // One file for all among the selected files, left by an earlier run.
    WriteFileBytes(src + "all.md5", "earlier run");
    // all.md5 is selected and is also the target. Both roles meet in one file, and the expected
    // text has entries for the three others only.
    Run(*Calculate({"a.txt", "all.md5", "sub"}, THashAlgorithm::HASH_MD5, true, false, false, src + "all.md5"),
        overwrite);
    EXPECT_EQ(ReadFileBytes(src + "all.md5"),
              Joined({Hash(THashAlgorithm::HASH_MD5, a) + " *a.txt", Hash(THashAlgorithm::HASH_MD5, b) + " *sub\\b.bin",
                      Hash(THashAlgorithm::HASH_MD5, c) + " *sub\\deep\\c.dat"},
                     "\r\n"));
    ExpectAllGood({"all.md5"}, 3);

    // A folder's file from an earlier run.
    Run(*Calculate({"sub"}, THashAlgorithm::HASH_CRC32, false, true, false));
    // This time sub.crc32 already lies in the folder being hashed, where recursion would pick it
    // up like an ordinary file.
    Run(*Calculate({"sub"}, THashAlgorithm::HASH_CRC32, false, true, false), overwrite);
    EXPECT_EQ(ReadFileBytes(src + "sub\\sub.crc32"), Hash(THashAlgorithm::HASH_CRC32, b) + " *b.bin\r\n");
    ExpectAllGood({"sub\\sub.crc32", "sub\\deep\\deep.crc32"}, 2);
}

// A name with a wildcard names no file: the system's search would pick another one.
TEST_F(ChecksumOperation, ANameWithAWildcardIsMissing)
{
    // All three lines carry the correct digest of a.txt. If a search resolved "a?txt" or "a.*" to
    // a.txt, those lines would count as successes and not as missing.
    WriteFileBytes(src + "list.md5",
                   Joined({Hash(THashAlgorithm::HASH_MD5, a) + " *a?txt", Hash(THashAlgorithm::HASH_MD5, a) + " *a.*",
                           Hash(THashAlgorithm::HASH_MD5, a) + " *a.txt"},
                          "\r\n"));
    const TVerifyChecksumResult result = VerifyFiles({"list.md5"});
    EXPECT_EQ(result.Missing, (std::vector<std::string>{"a?txt", "a.*"}));
    EXPECT_EQ(result.Success, std::vector<std::string>{"a.txt"});
    EXPECT_THROW(TFileSystemFileSource::CreateFileFromDisk(src + "a?txt"), EFileNotFound);
    EXPECT_THROW(TFileSystemFileSource::CreateFileFromDisk(src + "*"), EFileNotFound);
}

TEST_F(ChecksumOperation, AnUnreadableChecksumFileIsAReadError)
{
    // a.txt is taken as a checksum file here. Its text has no checksum line, which is no error,
    // while the same file held open below is one.
    const TVerifyChecksumResult result = VerifyFiles({"a.txt"});
    EXPECT_TRUE(result.ReadError.empty()) << "a file of no checksum lines verifies nothing";
    const HANDLE held = ::CreateFileW(foundation::ToLongPathUtf16(src + "a.txt").c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const TVerifyChecksumResult unreadable = VerifyFiles({"a.txt"});
    ::CloseHandle(held);
    EXPECT_EQ(unreadable.ReadError, std::vector<std::string>{"a.txt"});
}

TEST_F(ChecksumOperation, ABufferSmallerThanTheFileHashesItWhole)
{
    const int32_t saved = HashBufferSize();
    // With 4096 bytes the 70003 bytes of b take 17 full blocks and a last one of 371, so the
    // digest has to be carried over from block to block.
    HashBufferSize() = 4096;
    Run(*Calculate({"sub"}, THashAlgorithm::HASH_BLAKE3, false, false, false));
    // Put back before the checks, because TearDown does not restore it.
    HashBufferSize() = saved;
    EXPECT_EQ(ReadFileBytes(src + "sub\\b.bin.blake3"), Hash(THashAlgorithm::HASH_BLAKE3, b) + " *b.bin\r\n");
    // The full listing also shows that no other file was left in the folder.
    EXPECT_EQ(Sorted(ListFolder(src + "sub\\")), (std::vector<std::string>{"b.bin", "b.bin.blake3", "deep"}));
}

} // namespace
