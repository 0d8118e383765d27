// Runs the file-system copy and move operations against folders on disk with a scripted user: every
// question is recorded and answered by the test's function.
#pragma once

#include "filesources/CommandServices.h"
#include "filesources/FileSource.h"
#include "filesources/OperationTestSupport.h"
#include "filesources/filesystem/FileSystemCalls.h"
#include "filesources/filesystem/FileSystemCopyOperation.h"
#include "filesources/filesystem/FileSystemTreeBuilder.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/Interfaced.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace copyenginetest
{

using namespace filesources;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// Gives the operations under test a file source to work with; it differs from `TLocalFileSource`
// only in the name handed to the base constructor.
class TLocalTestSource : public TLocalFileSource
{
public:
    TLocalTestSource()
        : TLocalFileSource("TLocalTestSource")
    {
    }
};

// One question as the operation put it, copied so that a test can still inspect it after the run.
struct TAsked
{
    std::string message;
    std::string question;
    TFileSourceOperationUIResponses responses;
};

// `asked` has no lock, so a test reads it once `RunOperation` has returned, when the operation's
// thread has ended.
class TScriptedUI : public TFileSourceOperationUI
{
public:
    using TAnswer = std::function<TFileSourceOperationUIResponse(const TAsked& asked,
                                                                 const TFileSourceOperationUIActionHandler& action)>;
    // Without an answer function every question gets the operation's own `defaultOK`, which suits
    // tests that expect no question at all.
    explicit TScriptedUI(TAnswer answer = {})
        : m_answer(std::move(answer))
    {
    }
    TFileSourceOperationUIResponse AskQuestion(const std::string& message, const std::string& question,
                                               const TFileSourceOperationUIResponses& responses,
                                               TFileSourceOperationUIResponse defaultOK, TFileSourceOperationUIResponse,
                                               const TFileSourceOperationUIActionHandler& actionHandler) override
    {
        // Recorded before it is answered, so the answer function sees the current question already
        // counted in `asked`. The reference it receives holds only until the next question, since
        // the vector may then move its elements.
        asked.push_back({message, question, responses});
        return m_answer ? m_answer(asked.back(), actionHandler) : defaultOK;
    }
    // The questions whose message or question contains `text`.
    size_t Count(const std::string& text) const
    {
        size_t n = 0;
        // The comparison adds 0 or 1, so a question with `text` in both parts counts once. An
        // empty `text` matches every question.
        for (const TAsked& a : asked)
            n += a.message.find(text) != std::string::npos || a.question.find(text) != std::string::npos;
        return n;
    }
    std::vector<TAsked> asked;

private:
    TAnswer m_answer;
};

// The files of `folder` (names relative to it, with '\'), in the order given.
inline std::unique_ptr<TFiles> FilesOf(const std::string& folder, const std::vector<std::string>& names)
{
    // Paths are joined by plain concatenation, so `folder` has to end with its backslash: "src\"
    // and "a.bin" give "src\a.bin".
    auto files = std::make_unique<TFiles>(folder);
    for (const std::string& name : names)
        files->Add(FileFromDisk(folder + name));
    return files;
}

// Blocks until the operation has ended, so results, log and target folder can be checked right
// after the call.
inline void RunOperation(TFileSourceOperation& operation, TScriptedUI& ui)
{
    operation.AddUserInterface(&ui);
    {
        // The inner block destroys the thread before the interface is detached below.
        operationstest::TExecuteThread thread(operation);
        thread.Start();
        thread.WaitFor();
        EXPECT_FALSE(thread.failure) << "nothing but the stop may leave the operation";
    }
    operation.RemoveUserInterface(&ui);
}

// One source object serves as both source and target. Options such as `CheckFreeSpace` can still
// be changed on the result before it is run.
inline std::unique_ptr<TFileSystemCopyOperation> MakeCopy(const std::string& from,
                                                          const std::vector<std::string>& names, const std::string& to)
{
    IFileSourceRef source = rtl::MakeRef<TLocalTestSource>();
    auto operation = std::make_unique<TFileSystemCopyOperation>(source, source, FilesOf(from, names), to);
    operation->ReserveSpace = false;
    return operation;
}

inline std::unique_ptr<TFileSystemMoveOperation> MakeMove(const std::string& from,
                                                          const std::vector<std::string>& names, const std::string& to)
{
    IFileSourceRef source = rtl::MakeRef<TLocalTestSource>();
    auto operation = std::make_unique<TFileSystemMoveOperation>(source, FilesOf(from, names), to);
    operation->ReserveSpace = false;
    return operation;
}

// Puts the plain calls and settings back after a test changed them.
class TRestoreCalls
{
public:
    // Only the settings are saved, so the object must exist before a test changes them; a fixture
    // member is built before `SetUp` runs.
    TRestoreCalls()
        : m_settings(g_copyEngineSettings)
    {
    }
    ~TRestoreCalls()
    {
        // The call table goes back to the defaults, not to what it held at construction.
        FileSystemCalls() = DefaultFileSystemCalls();
        g_copyEngineSettings = m_settings;
    }

private:
    TCopyEngineSettings m_settings;
};

inline void SetFileTime(const std::string& name, int64_t secondsFromNow)
{
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER value{};
    value.LowPart = now.dwLowDateTime;
    value.HighPart = now.dwHighDateTime;
    // File times count units of 100 ns, 10,000,000 to a second: -60 moves the time back by
    // 600,000,000 units. The sum is unsigned, but wraparound makes negative offsets subtract
    // correctly.
    value.QuadPart += secondsFromNow * 10000000LL;
    // A failed assertion returns from this helper only; the calling test runs on.
    ASSERT_TRUE(foundation::FileSetTime(name, value.QuadPart, 0, 0));
}

} // namespace copyenginetest
