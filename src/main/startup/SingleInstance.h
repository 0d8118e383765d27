// Whether this process runs as a full instance or hands its command line to one that already runs,
// and whether another instance still runs at shutdown. A named mutex says whether the executable
// runs at all; each instance listens under its own server name, through which a second start sends
// its parameter record. Only a process of our own executable may hand over, or be handed to.
#pragma once

#include "main/startup/CommandLine.h"
#include "platform/framework/SimpleIpc.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace startup
{

// The message type names the size of the record it carries.
constexpr std::int32_t kCommandLineMessageType = static_cast<std::int32_t>(kCommandLineParamsSize);

// Whether the process runs the same executable file as this one.
bool IsOwnExecutable(DWORD processId) noexcept;

class TUniqueInstance
{
public:
    TUniqueInstance(std::string instanceName, std::string serverName);
    ~TUniqueInstance();
    TUniqueInstance(const TUniqueInstance&) = delete;
    TUniqueInstance& operator=(const TUniqueInstance&) = delete;

    const std::string& InstanceName() const noexcept { return m_instanceName; }
    const std::string& ServerName() const noexcept { return m_serverName; }

    bool IsMutexPresent();
    bool IsRunInstance();
    // False when nothing reached the server (gone, refused, or not of our executable).
    bool SendParams(const TCommandLineParams& params);
    // Throws when the name is taken.
    void RunListen();
    void StopListen() noexcept;
    bool Listening() const noexcept { return m_server && m_server->Active(); }
    framework::SimpleIpcServer* Server() noexcept { return m_server.get(); }

    // Main thread, with a record that was exactly one record long.
    std::function<void(TUniqueInstance&, const TCommandLineParams&)> OnMessage;

private:
    void Receive(framework::SimpleIpcServer& server);

    HANDLE m_mutex = nullptr;
    std::string m_instanceName;
    std::string m_serverName;
    std::unique_ptr<framework::SimpleIpcServer> m_server;
    std::unique_ptr<framework::SimpleIpcClient> m_client;
};

inline std::unique_ptr<TUniqueInstance> UniqueInstance;
inline bool FirstInstance = false;

// The start-up decision: hand `params` over to a running instance, or listen under the first free
// name. A hand-over that fails makes this process a full instance after all, so no launch is lost.
void InitUniqueInstance(const std::string& instanceName, std::string serverName, const TCommandLineParams& params,
                        bool onlyOneAppInstance);
// With CommandLineParams and the application name.
void InitInstance(bool onlyOneAppInstance);
bool IsUniqueInstance();

// Every full instance keeps a marker file open in the shared temporary folder; the folder may go only
// when no other instance's marker is alive, whatever name that instance serves under.
void OpenInstanceMarker();
bool IsInstanceRunning();
// After the loop: deletes the shared temporary folder when this was the last instance, closes the
// marker, stops listening.
void FinishInstance();

} // namespace startup
