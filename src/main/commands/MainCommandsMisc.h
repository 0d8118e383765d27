// The texts and rules of the checksum, log, network, help, list and plug-in commands that the tests
// reach without a window.
#pragma once

#include "filesources/File.h"
#include "foundation/ResourceStrings.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace commands
{

inline const foundation::ResourceString rsMsgSelectOnlyCheckSumFiles{"ulng.rsmsgselectonlychecksumfiles",
                                                                     "Please select only checksum files!"};
inline const foundation::ResourceString rsMsgVerifyChecksum{"ulng.rsmsgverifychecksum",
                                                            "Do you want to verify selected checksums?"};
inline const foundation::ResourceString rsMsgPopUpHotDelete{"ulng.rsmsgpopuphotdelete", "&Delete %s"};
inline const foundation::ResourceString rsMsgInvalidFilename{"ulng.rsmsginvalidfilename", "Invalid filename"};
inline const foundation::ResourceString rsMsgFileNotFound{"ulng.rsmsgfilenotfound", "File \"%s\" not found."};
inline const foundation::ResourceString rsMsgCannotSaveFile{"ulng.rsmsgcannotsaveconfigfile",
                                                            "Cannot save the configuration file \"%s\"."};
inline const foundation::ResourceString rsFilterPluginFiles{"ulng.rsfilterpluginfiles", "Plugin files"};
inline const foundation::ResourceString rsFilterAnyFiles{"ulng.rsfilteranyfiles", "Any files"};

// The product's home page and the title its browser page gets.
inline constexpr const char* kHomePageAddress = "https://ravlen.org/";
inline constexpr const char* kHomePageTitle = "Ravlen Web Site";

// The checksum file's proposed name: the current path and the single entry's name, else the current
// folder's name, or "checksum" at a root.
std::string ProposeChecksumFileName(std::string_view currentPath, const filesources::TFiles& files);

// "Number of parameters: N", then for each element a line "Parameter #i: element ==> expanded"; line
// feeds only.
std::string DebugParametersText(const std::vector<std::string>& params,
                                const std::function<std::string(std::string_view)>& expand);

// The kind of a plug-in word: "wcx", ".wdx", "WFX64" and the like give the kind in capitals and its
// index (0 RSX, 1 WCX, 2 WDX, 3 WFX, 4 WLX); nothing for another word.
struct TPluginKind
{
    std::string name;
    int index = -1;
    bool operator==(const TPluginKind&) const = default;
};
std::optional<TPluginKind> PluginKindOf(std::string_view word);

// The non-blank lines of a list file; blank ones are what editors leave at its end.
std::vector<std::string> ListFileEntries(const std::vector<std::string>& lines);

} // namespace commands
