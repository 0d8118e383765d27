// Turns a code address of a back trace into a line of text with the source file, line and column, read
// from the line information of the module that holds the address: its companion ".zdli" file, or the
// debug-line sections of the module's own file. Each lookup reads anew; nothing is cached.
#pragma once

#include "foundation/DebugLineInfo.h"

#include <memory>
#include <string>

namespace foundation
{

// The function that writes one back-trace line for an address; every back trace of the program goes
// through it. The plain one writes the address alone.
using BackTraceLineFunction = std::string (*)(const void* address);
BackTraceLineFunction BackTraceStrFunc() noexcept;
void SetBackTraceStrFunc(BackTraceLineFunction function) noexcept;
std::string PlainBackTraceLine(const void* address);

// Makes LineInfoBackTraceLine the back-trace function and records the program's folder.
void InstallLineInfoBackTrace();
// A further folder searched for companion files (after the one beside the module).
void AddDebugInfoFolder(const std::string& folder);

// "  $" + 16 hex digits, then " line L, column C of FILE" when found, then " in " + the module's name;
// at most 255 characters. An instruction address (where a fault happened) names its own row.
std::string LineInfoBackTraceLine(const void* address);
std::string LineInfoBackTraceLineAt(const void* address, AddressKind kind);

// True when the module's line information was found and read, whether or not it covers the address;
// `line` and `column` are -1 and `source` empty when it does not. The reason of a failure is kept for
// LineInfoLastError.
bool FindLineInfo(const void* address, std::string& module, std::string& source, int& line, int& column,
                  AddressKind kind = AddressKind::Return);
std::string LineInfoLastError();

// The module's file name with ".zdli" in place of its extension.
std::string ZdliFileName(const std::string& moduleName);

// A file opened for reading with sharing for all; null when it cannot be opened. The name is UTF-8.
std::unique_ptr<ByteSource> OpenFileByteSource(const std::string& fileName);

} // namespace foundation
