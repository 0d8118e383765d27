// The other process of the IPC tests: sends one message to a server and tells by its exit code how
// it went. Arguments: server identifier, message type, payload size (the bytes follow IpcTestByte).
#include "platform/framework/SimpleIpc.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4)
        return 3;
    try
    {
        framework::SimpleIpcClient client;
        client.SetServerId(framework::Narrow(argv[1]));
        if (!client.ServerRunning())
            return 2;
        const auto type = static_cast<std::int32_t>(std::wcstol(argv[2], nullptr, 10));
        std::vector<std::uint8_t> payload(std::wcstoul(argv[3], nullptr, 10));
        for (std::size_t i = 0; i < payload.size(); ++i)
            payload[i] = static_cast<std::uint8_t>(i * 31 + 7);
        return client.SendMessageBytes(type, payload) ? 0 : 1;
    }
    catch (const std::exception&)
    {
        return 3;
    }
}
