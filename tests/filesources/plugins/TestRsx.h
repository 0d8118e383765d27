// Our own search plug-in for the tests: it lists the start path's files on a thread of its own. With
// the mask "*wait*" it stops after the first file until the host asks it to stop; with "*inline*" it
// reports the first file inside StartSearch, on the caller's thread. Built from our own interface
// header only.
#pragma once

namespace test_rsx
{

// "TestRsxIniName": the settings file "Init" was given.
using TestRsxIniNameFunc = const char* (*)();
// "TestRsxCalls": the exports called since the last read, as "Init,StartSearch,...".
using TestRsxCallsFunc = const char* (*)();

} // namespace test_rsx
