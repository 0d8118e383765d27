#include "main/startup/CommandLine.h"

#include "foundation/DebugLog.h"
#include "foundation/FileClipboard.h"
#include "foundation/PathUtils.h"
#include "foundation/Quoting.h"

#include <algorithm>
#include <cstring>

namespace startup
{

std::string FieldText(const char (&field)[kCommandLineTextSize])
{
    const auto* end = std::find(field, field + kCommandLineTextSize, '\0');
    return std::string(field, end);
}

void SetFieldText(char (&field)[kCommandLineTextSize], std::string_view text)
{
    std::memset(field, 0, kCommandLineTextSize);
    if (!text.empty())
        std::memcpy(field, text.data(), std::min(text.size(), kCommandLineTextSize));
}

std::optional<TCommandLineParams> ReadCommandLineParams(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != kCommandLineParamsSize)
        return std::nullopt;
    TCommandLineParams params;
    std::memcpy(&params, bytes.data(), kCommandLineParamsSize);
    return params;
}

std::span<const std::uint8_t> CommandLineParamsBytes(const TCommandLineParams& params)
{
    return {reinterpret_cast<const std::uint8_t*>(&params), kCommandLineParamsSize};
}

std::optional<std::string> FileUriToFileName(std::string_view uri)
{
    const auto colon = uri.find(':');
    // "C:\x" has a one-letter "scheme": it is a drive path, not an address.
    if (colon == std::string_view::npos || colon < 2)
        return std::string(uri);
    std::string scheme(uri.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (scheme != "file")
        return std::nullopt;
    std::string_view rest = uri.substr(colon + 1);
    std::string path;
    if (rest.starts_with("///"))
    {
        rest.remove_prefix(3);
        // "file:///srv/x" without a drive keeps its root.
        if (!(rest.size() >= 2 && rest[1] == ':'))
            path = "\\";
    }
    else if (rest.starts_with("//"))
    {
        rest.remove_prefix(2);
        // An empty or "localhost" host is this machine; any other names a server.
        if (rest.starts_with("localhost/"))
            rest.remove_prefix(10);
        else if (!rest.starts_with("/"))
            path = "\\\\";
    }
    // "file:/C:/x", the form without a host: the drive follows the one slash.
    else if (rest.size() >= 3 && rest[0] == '/' && rest[2] == ':')
        rest.remove_prefix(1);
    std::string encoded(rest);
    std::replace(encoded.begin(), encoded.end(), '/', '\\');
    try
    {
        path += foundation::PercentDecode(encoded);
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> NormalizeCommandLinePath(std::string_view argument, std::string_view currentDir)
{
    std::string path = foundation::StripQuotes(argument);
    if (path.starts_with("file:"))
    {
        auto fileName = FileUriToFileName(path);
        if (!fileName)
            return std::nullopt;
        path = std::move(*fileName);
    }
    return foundation::MakeAbsolutePath(currentDir, path);
}

namespace
{

enum class Argument
{
    None,
    Required,
};

struct LongOption
{
    const char* name;
    Argument argument;
};

constexpr LongOption kLongOptions[] = {
    {"debug-log", Argument::Required},  {"config-dir", Argument::Required}, {"client", Argument::None},
    {"servername", Argument::Required}, {"no-splash", Argument::None},
};

// The letters of "L:l:R:r:P:p:TtCc".
std::optional<Argument> ShortOption(char letter)
{
    switch (letter)
    {
    case 'L':
    case 'l':
    case 'R':
    case 'r':
    case 'P':
    case 'p':
        return Argument::Required;
    case 'T':
    case 't':
    case 'C':
    case 'c':
        return Argument::None;
    default:
        return std::nullopt;
    }
}

class Parser
{
public:
    Parser(std::string_view currentDir)
        : m_currentDir(currentDir)
    {
    }

    ParsedCommandLine result;

    void SetPath(char (&field)[kCommandLineTextSize], std::string_view argument)
    {
        if (const auto path = NormalizeCommandLinePath(argument, m_currentDir))
            SetFieldText(field, *path);
        else
        {
            SetFieldText(field, {});
            foundation::LogDebug("Invalid file address on the command line: ", argument);
        }
    }

    void ApplyShort(char letter, const std::string& value)
    {
        auto& params = result.params;
        switch (letter)
        {
        case 'L':
        case 'l':
            SetPath(params.LeftPath, value);
            break;
        case 'R':
        case 'r':
            SetPath(params.RightPath, value);
            break;
        case 'P':
        case 'p':
            params.ActivePanelSpecified = 1;
            params.ActiveRight = (value == "R" || value == "r") ? 1 : 0;
            break;
        case 'T':
        case 't':
            params.NewTab = 1;
            break;
        default: // C, c
            params.Client = 1;
            params.NoSplash = 1;
            break;
        }
    }

    void ApplyLong(std::string_view name, const std::string& value)
    {
        auto& params = result.params;
        if (name == "config-dir")
            result.configDir = foundation::StripQuotes(value);
        else if (name == "client")
            params.Client = params.NoSplash = 1;
        else if (name == "servername")
            SetFieldText(params.ServerName, foundation::StripQuotes(value));
        else if (name == "no-splash")
            params.NoSplash = 1;
        // "debug-log" is read by the debug log itself.
    }

private:
    std::string m_currentDir;
};

void OptionError(std::string_view option)
{
    foundation::LogDebug("Error with opt : ", option);
}

} // namespace

ParsedCommandLine ParseCommandLineArgs(const std::vector<std::string>& arguments, std::string_view currentDir)
{
    Parser parser(currentDir);
    std::vector<std::string> plain;
    for (std::size_t index = 1; index < arguments.size(); ++index)
    {
        const std::string& word = arguments[index];
        if (word == "--")
        {
            plain.insert(plain.end(), arguments.begin() + std::ptrdiff_t(index) + 1, arguments.end());
            break;
        }
        if (word.starts_with("--"))
        {
            const std::string_view body = std::string_view(word).substr(2);
            const auto equals = body.find('=');
            const std::string_view name = body.substr(0, equals);
            const LongOption* found = nullptr;
            int matches = 0;
            for (const LongOption& option : kLongOptions)
            {
                if (name == option.name)
                {
                    found = &option;
                    matches = 1;
                    break;
                }
                if (std::string_view(option.name).starts_with(name))
                {
                    found = &option;
                    ++matches;
                }
            }
            if (matches != 1 || name.empty())
            {
                OptionError(word);
                continue;
            }
            std::string value;
            if (found->argument == Argument::None)
            {
                if (equals != std::string_view::npos)
                {
                    OptionError(word);
                    continue;
                }
            }
            else if (equals != std::string_view::npos)
                value = std::string(body.substr(equals + 1));
            else if (index + 1 < arguments.size())
                value = arguments[++index];
            else
            {
                OptionError(word);
                continue;
            }
            parser.ApplyLong(found->name, value);
            continue;
        }
        if (word.size() < 2 || word[0] != '-')
        {
            plain.push_back(word);
            continue;
        }
        // A group of short options; an option with an argument takes the rest of the word or the next.
        for (std::size_t at = 1; at < word.size(); ++at)
        {
            const char letter = word[at];
            const auto kind = ShortOption(letter);
            if (!kind)
            {
                OptionError(std::string_view(&letter, 1));
                continue;
            }
            if (*kind == Argument::None)
            {
                parser.ApplyShort(letter, {});
                continue;
            }
            if (at + 1 < word.size())
                parser.ApplyShort(letter, word.substr(at + 1));
            else if (index + 1 < arguments.size())
                parser.ApplyShort(letter, arguments[++index]);
            else
                OptionError(std::string_view(&letter, 1));
            break;
        }
    }

    auto& params = parser.result.params;
    if (plain.size() == 1)
        parser.SetPath(params.ActivePanelPath, plain[0]);
    else if (plain.size() == 2)
    {
        parser.SetPath(params.LeftPath, plain[0]);
        parser.SetPath(params.RightPath, plain[1]);
    }
    else if (plain.size() > 2 && foundation::IsDebugLogOn())
    {
        std::string line = "Non options : ";
        for (const std::string& argument : plain)
            line += argument + " ";
        foundation::LogDebug(line);
    }
    return parser.result;
}

} // namespace startup
