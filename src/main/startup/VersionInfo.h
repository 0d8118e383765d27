// The program's version and build details and a readable description of the operating system, as
// the debug log, the about window and the splash show them. The text is composed from plain records
// so that every system can be described in a test; VersionInfoWin reads the real ones.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace startup
{

inline std::string VersionNumber;
inline std::string WidgetSetName;
inline std::string OSVersionText;
inline std::string WidgetSetLibraryVersion;
inline std::string LegalNoticeText;

constexpr const char* kRevisionText = "Unknown";
// Stamped by the build (cmake/BuildStamp.cmake): `git rev-parse --short HEAD` or "Unknown", and the
// date as "2026/12/29".
extern const char* const kCommitText;
extern const char* const kBuildDate;
constexpr const char* kTargetText = "x86_64-Win64-";
constexpr const char* kWidgetSetName = "win32/win64";
std::string ToolkitVersionText();
std::string CompilerVersionText();

// The fields of the system's extended version record and processor information that the text uses.
struct OsVersionRecord
{
    uint32_t platformId = 2;
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
    uint8_t productType = 1; // 1 workstation, 3 server
    uint16_t suiteMask = 0;
    uint16_t servicePackMajor = 0;
    uint16_t servicePackMinor = 0;
    uint16_t processorArchitecture = 9;
    // The registry's "DisplayVersion" and "ReleaseId"; empty when they cannot be read.
    std::optional<std::string> displayVersion;
    std::optional<std::string> releaseId;
};

// "Windows" alone when no version record could be read.
std::string ComposeOSVersionText(const std::optional<OsVersionRecord>& record);

// The first three file-version numbers, and the suffix of a pre-release build (file flags 2, with the
// private-build flag 8 an alpha).
std::string ComposeVersionNumber(uint32_t major, uint32_t minor, uint32_t release, uint32_t fileFlags);

// Fills the five strings from the running program and system (Windows).
void GetVersionInformation();
// The multi-line text, lines separated by CR LF.
std::string GetVersionText();

} // namespace startup
