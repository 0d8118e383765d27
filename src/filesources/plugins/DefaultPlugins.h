// The plug-ins that come with the program, registered on a fresh or older configuration, and the
// check of a library the user adds: only 64-bit Windows libraries load into this program.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

namespace filesources
{

class TWCXModuleList;

enum TBinaryType
{
    btUnknown,
    btPe32,
    btPe64,
    btElf32,
    btElf64,
    btMacho32,
    btMacho64,
};

// "Unknown", "Windows 32 bit", ...
std::string_view BinaryTypeName(TBinaryType type);

// The kind of executable file by its header. A file that can't be opened, that ends before the
// bytes read, or whose header offset lies past its end is btUnknown: the options page must not fail
// on whatever file the user picks.
TBinaryType GetBinaryType(const std::string& fileName);
// The same over bytes already open.
TBinaryType GetBinaryTypeOfStream(std::istream& in);

// The "64" variant beside the file is taken when it exists; true for a 64-bit Windows library. Else
// `showError` gets "This is not a valid plugin!" or the architecture message.
bool CheckPlugin(std::string& fileName, const std::function<void(const std::string& message)>& showError);

// The rows of the packer table for the plug-ins this program ships (the ZIP-family packer), by their
// rules: added when missing, flags reset, or flags and path reset.
void RegisterDefaultPackerPlugins(TWCXModuleList& list);
// The shipped ZIP-family packer's stored path.
std::string DefaultZipPackerPath();

} // namespace filesources
