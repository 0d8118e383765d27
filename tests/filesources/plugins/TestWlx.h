// Our own lister plug-in for the tests: its window is an edit holding the name it was given. Built
// once with every export and once with "ListLoad" alone (TEST_WLX_ANSI_ONLY: no wide exports and no
// "ListCloseWindow"). Built from our own interface header only.
#pragma once

#include <cstdint>

namespace test_wlx
{

// "TestWlxReceived": "A:" and the bytes "ListLoad" got, or "W:" and the UTF-8 of what "ListLoadW" got.
using TestWlxReceivedFunc = const char* (*)();
// "TestWlxSendCommand": the edit sends its parent a WM_COMMAND with the identifier 77.
using TestWlxSendCommandFunc = void (*)();
// "TestWlxProcAtClose": 1 when "ListCloseWindow" found the edit's own procedure back in place.
using TestWlxProcAtCloseFunc = int32_t (*)();

} // namespace test_wlx
