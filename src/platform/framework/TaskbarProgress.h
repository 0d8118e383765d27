// The progress a window shows on its task-bar button, over the shell's task-bar list. Tests put a
// fake in place of the shell's object, since what the task bar shows cannot be read back.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

namespace framework
{

class TaskbarProgress
{
public:
    virtual ~TaskbarProgress() = default;
    virtual void SetProgressValue(HWND window, std::uint64_t completed, std::uint64_t total) = 0;
};

// Makes the shell's task-bar list (initialised, with its third interface), or null where the system
// has none; main thread.
std::unique_ptr<TaskbarProgress> CreateTaskbarProgress();

// Replaces what CreateTaskbarProgress makes; null restores the shell's object.
using TaskbarProgressFactory = std::unique_ptr<TaskbarProgress> (*)();
void SetTaskbarProgressFactory(TaskbarProgressFactory factory) noexcept;

} // namespace framework
