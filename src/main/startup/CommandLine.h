// The program's command line: the fixed-size parameter record that start-up fills once and that a
// second start hands byte for byte to the running instance, and the option reader that fills it.
// Portable: the arguments and the current folder are passed in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace startup
{

constexpr std::size_t kCommandLineTextSize = 1024;

// A wire format: packed, Booleans one byte (0 or 1), texts UTF-8 padded with zero bytes and cut at
// 1024 bytes without a terminating zero. Booleans are bytes so that a record from another process
// can hold any value without undefined behaviour; nonzero reads as True.
#pragma pack(push, 1)
struct TCommandLineParams
{
    std::uint8_t NewTab;
    std::uint8_t NoSplash;
    std::uint8_t ActivePanelSpecified;
    std::uint8_t ActiveRight;
    char LeftPath[kCommandLineTextSize];
    char RightPath[kCommandLineTextSize];
    char ActivePanelPath[kCommandLineTextSize];
    std::uint8_t Client;
    char ServerName[kCommandLineTextSize];
};
#pragma pack(pop)

constexpr std::size_t kCommandLineParamsSize = 4101;
static_assert(sizeof(TCommandLineParams) == kCommandLineParamsSize);
static_assert(offsetof(TCommandLineParams, LeftPath) == 4);
static_assert(offsetof(TCommandLineParams, RightPath) == 1028);
static_assert(offsetof(TCommandLineParams, ActivePanelPath) == 2052);
static_assert(offsetof(TCommandLineParams, Client) == 3076);
static_assert(offsetof(TCommandLineParams, ServerName) == 3077);

// The process's record, filled by ParseCommandLine.
inline TCommandLineParams CommandLineParams{};

// The bytes up to the first zero, all 1024 when there is none.
std::string FieldText(const char (&field)[kCommandLineTextSize]);
void SetFieldText(char (&field)[kCommandLineTextSize], std::string_view text);

// A record from another process: exactly the bytes of one record, or nothing.
std::optional<TCommandLineParams> ReadCommandLineParams(std::span<const std::uint8_t> bytes);
std::span<const std::uint8_t> CommandLineParamsBytes(const TCommandLineParams& params);

// A "file:" address as a file name: "file:///C:/x" is C:\x, "file://srv/share" is \\srv\share,
// escapes decoded. Nothing for another scheme or a bad escape; a text without a scheme is a path.
std::optional<std::string> FileUriToFileName(std::string_view uri);

// One path argument made absolute against `currentDir` (which ends with '\'); nothing when a "file:"
// address cannot be decoded.
std::optional<std::string> NormalizeCommandLinePath(std::string_view argument, std::string_view currentDir);

struct ParsedCommandLine
{
    TCommandLineParams params{};
    // The "config-dir" option, quotes removed; empty when absent.
    std::string configDir;
};

// `arguments` has the program name first. Diagnostics go to the debug log.
ParsedCommandLine ParseCommandLineArgs(const std::vector<std::string>& arguments, std::string_view currentDir);

// Reads the process's UTF-8 arguments into CommandLineParams and the configuration's command-line
// folder. Called once by start-up.
void ParseCommandLine();

} // namespace startup
