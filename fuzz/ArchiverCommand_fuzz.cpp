// Any template with any values: the error level comes out, the expansion never crashes, and the line
// meant for the log never depends on the password.
#include "filesources/File.h"
#include "filesources/archives/MultiArchiveUtil.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The input's pieces between zero bytes.
std::string_view Take(std::string_view& rest)
{
    const size_t end = rest.find('\0');
    const std::string_view piece = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return piece;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string command(Take(rest));
    filesources::TArchiverCommandArgs args;
    args.archiveName = Take(rest);
    args.fileName = Take(rest);
    args.targetPath = Take(rest);
    args.volumeSize = Take(rest);
    args.customParams = Take(rest);
    args.password = Take(rest);
    args.names =
        args.fileName.size() % 2 ? filesources::ArchiverNames::LocalFiles : filesources::ArchiverNames::ArchiveEntries;
    const std::string archiver(Take(rest));
    // No list file is ever written: the list is empty of names and its file name is empty.
    filesources::ExtractErrorLevel(command);
    try
    {
        const filesources::TArchiverCommand result = filesources::FormatArchiverCommand(archiver, command, args);
        // The log line does not depend on the password at all, only on whether there is one.
        if (!args.password.empty())
        {
            filesources::TArchiverCommandArgs other = args;
            other.password = args.password == "x" ? "y" : "x";
            Check(filesources::FormatArchiverCommand(archiver, command, other).logLine == result.logLine);
        }
    }
    catch (const filesources::EArchiverCommandError&)
    {
        Check(args.fileName.find('"') != std::string::npos || args.archiveName.find('"') != std::string::npos ||
              args.targetPath.find('"') != std::string::npos || !args.fileName.empty());
    }
    return 0;
}
