// The elevated worker and the master's side of it. A program that runs without administrator rights
// starts a second instance of its own executable with them ("--service" and its process id), which
// repeats the file calls that failed here. The worker serves only its master: the process that
// started it, running the same image, whose handle it holds from its start; it ends when the master
// asks or ends. The master talks only to a pipe that the worker it started serves.
#pragma once

#include "filesources/filesystem/Elevation.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace filesources
{

// Start-up, first thing in the program: when the command line is "--service <pid>", runs the worker
// for that master and answers its exit code; otherwise nothing.
std::optional<int> RunElevatedWorkerIfRequested();
// The worker for master `masterProcessId`, on the calling thread, until the master stops it or ends.
int RunElevatedWorker(DWORD masterProcessId);

// Start-up of the master when the process is not elevated: the master's pipe and the worker provider
// of the elevation wrappers. False (and the wrappers stay plain) when elevated, or when the pipe's
// name is taken.
bool StartElevationMaster();
// The end of the master: asks a running worker to end (waiting seconds at most) and closes the pipe.
void StopElevationMaster();

// The calling thread's proxy, with a worker started when none is connected (the system asks the user
// first). Null while no master runs.
IElevatedWorker* GetWorkerProxy();
// Starts the worker process; true when one was started.
bool StartElevatedWorker();
// The worker this process started, 0 when none lives.
DWORD ElevatedWorkerProcessId();

// The text unchanged without blanks or when it holds a double quote already; else between quotes.
std::string QuoteParameter(const std::string& text);
// Starts `program` through the shell's "runas" verb, hidden; the process handle, or null when the
// user declined or the start failed. An empty directory is the current one.
HANDLE RunElevated(const std::string& program, const std::vector<std::string>& parameters,
                   const std::string& directory);

} // namespace filesources
