/*
 * Runs a message server in this process and sends to it from a helper program and from clients in
 * the same process. A server gets its id and size limits first and is then started; messages are
 * fetched by WaitForMessage or delivered to onMessage while the main thread runs CheckSynchronize.
 * The tests cover intact delivery, refusal by size, order, and who may own or reach a name.
 */
#include "platform/framework/SimpleIpc.h"
#include "platform/framework/Wide.h"
#include "platform/framework/Win32Error.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace framework
{
namespace
{

// The tests also give this type a fixed size of 4101 bytes; type and size are separate arguments
// that merely share a number.
constexpr std::int32_t kRecordType = 4101;

// The process id keeps two test runs at the same time apart, and the word keeps the tests within
// one run apart. A name already in use makes StartServer throw.
std::string UniqueId(const char* what)
{
    return std::string("ipc-test-") + what + "-" + std::to_string(::GetCurrentProcessId());
}

// Runs the helper beside this executable; its exit code, or -1 when it could not run or hung.
int RunHelper(const std::string& serverId, std::int32_t type, std::size_t size)
{
    wchar_t self[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self, length);
    // Cuts after the last backslash and keeps it, so the helper's file name can be appended
    // directly.
    folder.resize(folder.find_last_of(L'\\') + 1);
    std::wstring command = L"\"" + folder + L"framework_ipc_helper.exe\" \"" + Widen(serverId) + L"\" " +
                           std::to_wstring(type) + L" " + std::to_wstring(size);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    {
        ADD_FAILURE() << "the helper did not start: error " << ::GetLastError();
        return -1;
    }
    ::CloseHandle(process.hThread);
    // Stays -1 unless the helper ends in time, so a hang cannot be taken for one of its real exit
    // codes.
    DWORD code = static_cast<DWORD>(-1);
    if (::WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0)
    {
        ::GetExitCodeProcess(process.hProcess, &code);
    }
    else
    {
        ADD_FAILURE() << "the helper hung";
        ::TerminateProcess(process.hProcess, 9);
    }
    ::CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

// The same bytes the helper sends for this size; the formula must match on both sides. It wraps at
// 256: i = 1 gives 38 and i = 9 gives 286 - 256 = 30.
std::vector<std::uint8_t> HelperPayload(std::size_t size)
{
    std::vector<std::uint8_t> payload(size);
    for (std::size_t i = 0; i < size; ++i)
        payload[i] = static_cast<std::uint8_t>(i * 31 + 7);
    return payload;
}

std::vector<std::uint8_t> CurrentData(SimpleIpcServer& server)
{
    std::vector<std::uint8_t> data(static_cast<std::size_t>(server.MsgData().GetSize()));
    // An empty vector may have a null data pointer, so a message without content is not read at
    // all.
    if (!data.empty())
        server.MsgData().ReadBuffer(data.data(), data.size());
    return data;
}

TEST(SimpleIpc, MessageFromAnotherProcessArrivesIntact)
{
    SimpleIpcServer server;
    server.SetServerId(UniqueId("record"));
    server.SetMessageSize(kRecordType, 4101);
    server.StartServer();
    // Returns after the helper has exited, so the message has to be kept by the server until it is
    // fetched below.
    ASSERT_EQ(RunHelper(server.ServerId(), kRecordType, 4101), 0);
    ASSERT_TRUE(server.WaitForMessage(5000, SimpleIpcServer::ReadIt::Yes));
    EXPECT_EQ(server.MsgType(), kRecordType);
    EXPECT_EQ(CurrentData(server), HelperPayload(4101));
    // A timeout of 0 only looks: exactly one message came in.
    EXPECT_FALSE(server.WaitForMessage(0, SimpleIpcServer::ReadIt::No));
}

TEST(SimpleIpc, MessageOfWrongSizeIsRefusedAndTheServerGoesOn)
{
    SimpleIpcServer server;
    server.SetServerId(UniqueId("refuse"));
    server.SetMessageSize(kRecordType, 4101);
    server.SetMaxMessageSize(8192);
    server.StartServer();
    // One byte short of the size fixed for this type. The next call uses a type without a fixed
    // size and goes one byte over the general limit of 8192. This thread is blocked in RunHelper
    // meanwhile, so the refusal does not depend on it.
    EXPECT_EQ(RunHelper(server.ServerId(), kRecordType, 4100), 1);
    EXPECT_EQ(RunHelper(server.ServerId(), 1, 8193), 1);
    EXPECT_FALSE(server.WaitForMessage(0, SimpleIpcServer::ReadIt::No));

    // The same connection goes on after a refusal.
    SimpleIpcClient client;
    client.SetServerId(server.ServerId());
    const std::vector<std::uint8_t> empty;
    // Empty content breaks the fixed size of this type, but is a valid message for type 2, which
    // has none.
    EXPECT_FALSE(client.SendMessageBytes(kRecordType, empty));
    EXPECT_TRUE(client.SendMessageBytes(2, empty));
    ASSERT_TRUE(server.WaitForMessage(5000, SimpleIpcServer::ReadIt::Yes));
    EXPECT_EQ(server.MsgType(), 2);
    EXPECT_EQ(server.MsgData().GetSize(), 0);
}

TEST(SimpleIpc, MessagesReachOnMessageThroughTheMainThreadInOrder)
{
    rtl::SetMainThread();
    SimpleIpcServer server;
    server.SetServerId(UniqueId("events"));
    std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> received;
    server.onMessage = [&](SimpleIpcServer& s) { received.emplace_back(s.MsgType(), CurrentData(s)); };
    server.StartServer();

    SimpleIpcClient client;
    client.SetServerId(server.ServerId());
    rtl::TMemoryStream stream;
    const std::uint8_t bytes[] = {0, 255, 'a'};
    stream.WriteBuffer(bytes, sizeof(bytes));
    // Skips the leading 0, so the first message holds just 255 and 'a'.
    stream.SetPosition(1); // from the position on
    ASSERT_TRUE(client.SendMessageStream(5, stream));
    ASSERT_TRUE(client.SendMessageBytes(6, bytes));
    // Closed before anything was delivered; both messages must still arrive.
    client.Disconnect();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The handler runs inside CheckSynchronize on this thread, so the list needs no lock. The
    // deadline turns a lost message into a failed test instead of an endless loop.
    while (received.size() < 2 && std::chrono::steady_clock::now() < deadline)
        rtl::CheckSynchronize(std::chrono::milliseconds(100));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].first, 5);
    EXPECT_EQ(received[0].second, (std::vector<std::uint8_t>{255, 'a'}));
    EXPECT_EQ(received[1].first, 6);
    EXPECT_EQ(received[1].second, (std::vector<std::uint8_t>{0, 255, 'a'}));
}

TEST(SimpleIpc, NamesAreTakenOnceAndStoppedServersAreGone)
{
    SimpleIpcServer first;
    first.SetServerId(UniqueId("once"));
    first.StartServer();
    SimpleIpcServer second;
    second.SetServerId(first.ServerId());
    EXPECT_THROW(second.StartServer(), Win32Error);

    SimpleIpcClient client;
    client.SetServerId(first.ServerId());
    EXPECT_TRUE(client.ServerRunning());
    first.StopServer();
    EXPECT_FALSE(client.ServerRunning());
    EXPECT_THROW(client.Connect(), Win32Error);

    // A server that is not global listens under a name of its own process.
    SimpleIpcServer local;
    local.SetServerId(first.ServerId());
    // Same id as before, yet a client asking for the plain id does not find this server; it has to
    // use EffectiveServerId.
    local.SetGlobal(false);
    local.StartServer();
    EXPECT_FALSE(client.ServerRunning());
    client.SetServerId(local.EffectiveServerId());
    EXPECT_TRUE(client.ServerRunning());
}

TEST(SimpleIpc, PeersOfThisUserAndSessionAreTrusted)
{
    // This process stands in for a peer of the same user and session.
    EXPECT_TRUE(IpcPeerIsTrusted(::GetCurrentProcessId()));
    EXPECT_FALSE(IpcPeerIsTrusted(0xFFFFFFF0u)); // no such process
    // The pipe name has to contain the number of the current session. The lambda is called on the
    // spot because the system function hands the number back through a pointer.
    EXPECT_NE(IpcPipeNameForUser("x").find(std::to_string(
                  []
                  {
                      DWORD session = 0;
                      ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
                      return session;
                  }())),
              std::string::npos);
}

} // namespace
} // namespace framework
