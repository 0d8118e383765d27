// The hand-over between processes: this test executable plays both ends. A child started with
// RAVLEN_STARTUP_CHILD set runs one step against the parent's server and reports by its exit code;
// a copy of this executable under another name plays a foreign program.
#include "main/startup/SingleInstance.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{

using namespace startup;

std::wstring SelfPath()
{
    wchar_t self[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::wstring(self, length);
}

// The child's exit code, or -1 when it could not run or hung.
int RunChild(const std::wstring& exe, const std::string& step)
{
    std::wstring command =
        L"\"" + exe + L"\" --gtest_also_run_disabled_tests --gtest_filter=SingleInstanceChild.DISABLED_Step";
    ::SetEnvironmentVariableW(L"RAVLEN_STARTUP_CHILD", framework::Widen(step).c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // Under a full parallel run Wine has refused to start a process now and then, before it ran
    // anything (as the harness sees with whole test processes, which it starts again): such a refusal
    // is logged and tried again; what the child does once it runs is never repeated.
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 3 && !started; ++attempt)
    {
        started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                                   &startup, &process);
        if (!started)
        {
            std::fprintf(stderr, "CreateProcessW of the child failed with error %lu\n", ::GetLastError());
            ::Sleep(200);
        }
    }
    ::SetEnvironmentVariableW(L"RAVLEN_STARTUP_CHILD", nullptr);
    if (!started)
        return -1;
    ::CloseHandle(process.hThread);
    DWORD code = static_cast<DWORD>(-1);
    if (::WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(process.hProcess, &code);
    else
        ::TerminateProcess(process.hProcess, 9);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

// This executable under its own file name in another folder: the same mutex name, another program.
std::wstring ForeignCopy(const char* what)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (std::string("startup-foreign-") + what + "-" + std::to_string(::GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path self(SelfPath());
    const std::filesystem::path copy = folder / self.filename();
    std::filesystem::copy_file(self, copy, std::filesystem::copy_options::overwrite_existing);
    return copy.wstring();
}

void RemoveForeignCopy(const std::wstring& copy)
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(copy).parent_path(), ignored);
}

TCommandLineParams SampleRecord()
{
    TCommandLineParams params{};
    params.NewTab = 1;
    params.ActiveRight = 1;
    SetFieldText(params.LeftPath, "C:\\left");
    SetFieldText(params.RightPath, std::string(1024, 'r'));
    SetFieldText(params.ServerName, "x");
    return params;
}

std::string ServerFor(const char* what)
{
    return std::string("startup-test-") + what + "-" + std::to_string(::GetCurrentProcessId());
}

class SingleInstanceHandOver : public testing::Test
{
protected:
    void TearDown() override { UniqueInstance.reset(); }

    // Listens as the instance of `serverName` and collects what arrives.
    void Listen(const std::string& serverName)
    {
        UniqueInstance = std::make_unique<TUniqueInstance>("Velmora", serverName);
        // The program's mutex exists while an instance runs.
        UniqueInstance->IsMutexPresent();
        UniqueInstance->RunListen();
        UniqueInstance->OnMessage = [this](TUniqueInstance&, const TCommandLineParams& params)
        { received.push_back(params); };
    }
    bool Receive(unsigned timeoutMs)
    {
        return UniqueInstance->Server()->WaitForMessage(timeoutMs, framework::SimpleIpcServer::ReadIt::Yes);
    }

    std::vector<TCommandLineParams> received;
};

TEST_F(SingleInstanceHandOver, RecordOfTheSameExecutableArrivesByteForByte)
{
    const std::string name = ServerFor("same");
    Listen(name);
    ASSERT_EQ(RunChild(SelfPath(), "send:" + name), 0);
    ASSERT_TRUE(Receive(5000));
    ASSERT_EQ(received.size(), 1u);
    const TCommandLineParams expected = SampleRecord();
    EXPECT_EQ(std::memcmp(&received[0], &expected, sizeof expected), 0);
}

TEST_F(SingleInstanceHandOver, ForeignExecutableIsRefusedAndTheServerGoesOn)
{
    const std::wstring foreign = ForeignCopy("refused");
    const std::string name = ServerFor("foreign");
    Listen(name);
    // A raw send past the program's own checks: the server drops the connection unread.
    EXPECT_EQ(RunChild(foreign, "raw:" + name), 1);
    // A foreign program's client does not see our server either.
    EXPECT_EQ(RunChild(foreign, "running:" + name), 1);
    EXPECT_FALSE(Receive(300));
    EXPECT_TRUE(received.empty());
    ASSERT_EQ(RunChild(SelfPath(), "send:" + name), 0);
    EXPECT_TRUE(Receive(5000));
    EXPECT_EQ(received.size(), 1u);
    RemoveForeignCopy(foreign);
}

TEST_F(SingleInstanceHandOver, ClientFacingAForeignServerBecomesAFullInstance)
{
    const std::wstring foreign = ForeignCopy("client");
    const std::string name = ServerFor("client");
    Listen(name);
    // The child asks for a hand-over (single instance on); nobody of its own program answers, so it
    // listens itself under the next name.
    EXPECT_EQ(RunChild(foreign, "init:" + name), 2);
    EXPECT_FALSE(Receive(300));
    RemoveForeignCopy(foreign);
}

TEST_F(SingleInstanceHandOver, HandOverThatFailsLeavesAFullInstance)
{
    // Nobody listens: a client becomes a full instance under the name it asked for.
    const std::string name = ServerFor("nobody");
    TCommandLineParams params{};
    params.Client = 1;
    SetFieldText(params.ServerName, name);
    CommandLineParams = params;
    InitUniqueInstance("Velmora", name, params, true);
    EXPECT_TRUE(FirstInstance);
    EXPECT_TRUE(IsUniqueInstance());
    EXPECT_TRUE(UniqueInstance->Listening());
    EXPECT_EQ(UniqueInstance->InstanceName(), "Velmora-" + name);
    CommandLineParams = {};
}

TEST_F(SingleInstanceHandOver, TakenNamesAreSkipped)
{
    const std::string name = ServerFor("taken") + "7";
    Listen(name);
    auto first = std::move(UniqueInstance);
    InitUniqueInstance("Velmora", name, {}, false);
    EXPECT_TRUE(FirstInstance);
    EXPECT_EQ(UniqueInstance->InstanceName(), "Velmora-" + ServerFor("taken") + "8");
    UniqueInstance.reset();
    first.reset();
}

// The child's side; it runs only when started by the tests above.
TEST(SingleInstanceChild, DISABLED_Step)
{
    const char* step = std::getenv("RAVLEN_STARTUP_CHILD");
    if (!step)
        GTEST_SKIP() << "started only as a child";
    const std::string text(step);
    const auto colon = text.find(':');
    const std::string what = text.substr(0, colon);
    const std::string name = text.substr(colon + 1);
    int code = 3;
    if (what == "send")
    {
        TUniqueInstance instance("Velmora", name);
        code = instance.SendParams(SampleRecord()) ? 0 : 1;
    }
    else if (what == "raw")
    {
        framework::SimpleIpcClient client;
        client.SetServerId("Velmora-" + name);
        try
        {
            const TCommandLineParams params = SampleRecord();
            code = client.SendMessageBytes(kCommandLineMessageType, CommandLineParamsBytes(params)) ? 0 : 1;
        }
        catch (const std::exception&)
        {
            code = 1;
        }
    }
    else if (what == "running")
    {
        TUniqueInstance instance("Velmora", name);
        code = instance.IsRunInstance() ? 0 : 1;
    }
    else if (what == "init")
    {
        TCommandLineParams params{};
        params.Client = 1;
        CommandLineParams = params;
        InitUniqueInstance("Velmora", name, params, true);
        code =
            FirstInstance && UniqueInstance->Listening() && UniqueInstance->InstanceName() != "Velmora-" + name ? 2 : 4;
        UniqueInstance.reset();
    }
    std::fflush(stdout);
    ::ExitProcess(static_cast<UINT>(code));
}

} // namespace
