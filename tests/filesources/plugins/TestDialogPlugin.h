// The exports of our test plug-in for dialogs, shared by the plug-in and the tests that load it.
#pragma once

#include <cstdint>

namespace testdlg_plugin
{

// Shows a dialog through the record's functions: `flags` as DialogBoxFromFormTextEx takes them, with
// `data` the form text, the stream or the name of a form file. Answers the function's result.
using ShowFunc = intptr_t (*)(const void* data, uint32_t size, uint32_t flags);
// The same from a thread of the plug-in's own; Done answers 0 until it has ended, then 1.
using StartShowFunc = int32_t (*)(const void* data, uint32_t size, uint32_t flags);
using ShowDoneFunc = int32_t (*)();
// Every event the dialog procedure received, one "control message wParam" line each (an edit's
// change gives its text in place of the pointer), and the thread id it ran on.
using EventsFunc = int32_t (*)(char* buffer, int32_t size);
using ProcThreadFunc = uint32_t (*)();
// Sends a message to the dialog shown last, after it has closed.
using SendToLastFunc = intptr_t (*)(int32_t message);
// The result of the thread's show.
using ThreadResultFunc = intptr_t (*)();

} // namespace testdlg_plugin
