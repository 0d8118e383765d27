// Process-level services: environment variables with UTF-8 names and values, the system's error
// texts, the file of a loaded module, loading dynamic libraries without searching the current folder,
// and a millisecond clock from the performance counter.
#pragma once

#include <cstdint>
#include <string>

namespace foundation
{

using ModuleHandle = void*;

// Empty for a variable that is missing or empty.
std::string GetEnvVar(const std::string& name);
bool SetEnvVar(const std::string& name, const std::string& value);
bool UnsetEnvVar(const std::string& name);
// The entry "name=value" at the 1-based `index` of the process environment (1 or below: the first);
// empty beyond the last.
std::string GetEnvironmentEntry(int index);
// "%NAME%" references replaced by their values; references to missing variables stay as they are.
std::string ExpandEnvironmentText(const std::string& text);

std::string GetSystemErrorText(uint32_t errorCode);
void SetLastOSError(uint32_t errorCode) noexcept;

// The module whose image holds `address` (null: the program itself); empty when unknown.
std::string GetModuleFileOfAddress(const void* address);

// Loads a plug-in library: no system message box for a missing drive or a broken library, the
// floating-point control state kept, and the libraries it loads itself found beside it. Returns null
// on failure with the loader's error as the last system error.
ModuleHandle LoadModuleQuietly(const std::string& fileName);
// Loads an optional library. A full path is loaded from there (its dependencies beside it); a bare
// file name only from the program folder or the system folder; never from the current folder or the
// Path.
ModuleHandle LoadLibraryWithSearchDirs(const std::string& name);
void UnloadModule(ModuleHandle module) noexcept;
// The address of an exported function; raises Exception whose message is the function's name when the
// library has none.
void* GetProcAddressChecked(ModuleHandle module, const char* functionName);

// The OEM-code-page text in UTF-8 (unchanged when it is not valid in that code page), in the shape of
// the callback that converts the console output of external archivers.
void OemTextToUtf8(std::string& result, const std::string& text);

// Whole milliseconds since an arbitrary start, from the performance counter.
uint64_t GetTickCountFine() noexcept;

} // namespace foundation
