// Our console archiver (testarc.exe) as a test's "multiarc.ini" describes it: the section written and
// loaded into ConfiguredArchivers, its fixed-column listing format, and what its "-rec:" file says.
#pragma once

#include "TestArchiver.h"
#include "filesources/archives/MultiArc.h"
#include "foundation/TestFolder.h"

#include <string>
#include <vector>

namespace archivestest
{

inline const std::string& TestArchiverFormat()
{
    static const std::string format =
        std::string(40, 'n') + " " + std::string(12, 'z') + " " + std::string(12, 'p') + " yyyy-tt-dd hh:mm";
    return format;
}

// Writes `iniFile` with one section "TESTARC" for our archiver (extension "tza", its listing format
// and markers), then `keys` ("Key=value"; a later key replaces an earlier one, "Key=" drops it), and
// loads it. The archiver's item.
inline const filesources::TMultiArcItem& ConfigureTestArchiver(const std::string& iniFile,
                                                               const std::vector<std::string>& keys)
{
    std::vector<std::string> lines = {"Archiver=" + testing_support::TestArchiverPath(),
                                      "Description=Test archiver",
                                      "Extension=tza",
                                      "Start=^-----",
                                      "End=^-----",
                                      "Format0=" + TestArchiverFormat()};
    for (const std::string& key : keys)
    {
        const std::string name = key.substr(0, key.find('=') + 1);
        bool replaced = false;
        for (std::string& line : lines)
            if (line.compare(0, name.size(), name) == 0)
                line = key, replaced = true;
        if (!replaced)
            lines.push_back(key);
    }
    std::string ini = "[MultiArc]\r\nFirstTime=0\r\n[TESTARC]\r\n";
    for (const std::string& line : lines)
        if (line.back() != '=')
            ini += line + "\r\n";
    testing_support::WriteFileBytes(iniFile, ini);
    filesources::ConfiguredArchivers.LoadFromFile(iniFile);
    return *filesources::ConfiguredArchivers.GetItem(0);
}

// The command lines a "-rec:" file recorded, in order.
inline std::vector<std::string> RecordedCommandLines(const std::string& recorded)
{
    std::vector<std::string> commands;
    for (size_t at = recorded.find("command line: "); at != std::string::npos;
         at = recorded.find("command line: ", at + 1))
        commands.push_back(recorded.substr(at + 14, recorded.find('\n', at) - at - 14));
    return commands;
}

} // namespace archivestest
