// Scanning lines through a highlighter as the editor does, for the highlighters' tests: the tokens of
// each line with the range it ends in, checks that every token moves on and that the tokens tile the
// line, and the lines of a real file read in place.
#pragma once

#include "platform/framework/editor/SynHighlighter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace editor::highlighters::testing_support
{

struct Token
{
    int kind = 0;
    std::string text;
    int position = 0;
    bool operator==(const Token& other) const = default;
};

struct ScannedLine
{
    std::vector<Token> tokens;
    std::intptr_t range = 0;
    bool operator==(const ScannedLine& other) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Token& token)
{
    return out << token.kind << "@" << token.position << "'" << token.text << "'";
}

// One line from the highlighter's current range. A Next that does not move on fails the test and
// ends the line rather than loop for ever.
inline ScannedLine ScanLine(framework::TSynCustomHighlighter& highlighter, std::string_view line, int number = 0)
{
    ScannedLine scanned;
    highlighter.SetLine(line, number);
    int end = 0;
    size_t steps = 0;
    while (!highlighter.GetEol())
    {
        const char* token = nullptr;
        int length = 0;
        highlighter.GetTokenEx(token, length);
        const int position = highlighter.GetTokenPos();
        if (length <= 0 || position < end || static_cast<size_t>(position + length) > line.size() ||
            ++steps > line.size())
        {
            ADD_FAILURE() << "a token that does not move on at " << position << " (length " << length << ")";
            break;
        }
        scanned.tokens.push_back(
            {highlighter.GetTokenKind(), std::string(token, static_cast<size_t>(length)), position});
        end = position + length;
        highlighter.Next();
    }
    scanned.range = highlighter.GetRange();
    return scanned;
}

// Lines from the start of a text, each from the range the line before ended in.
inline std::vector<ScannedLine> ScanLines(framework::TSynCustomHighlighter& highlighter,
                                          const std::vector<std::string>& lines, std::intptr_t range = 0)
{
    highlighter.SetRange(range);
    std::vector<ScannedLine> scanned;
    for (size_t i = 0; i < lines.size(); ++i)
        scanned.push_back(ScanLine(highlighter, lines[i], static_cast<int>(i)));
    return scanned;
}

// The gaps a line's tokens leave, as (position, text); `allowed` says which gap is fine.
inline std::string Gaps(const ScannedLine& scanned, std::string_view line,
                        const std::function<bool(std::string_view gap)>& allowed = {})
{
    std::string gaps;
    size_t at = 0;
    const auto gap = [&](size_t to)
    {
        if (to > at && !(allowed && allowed(line.substr(at, to - at))))
            gaps += std::to_string(at) + ":'" + std::string(line.substr(at, to - at)) + "' ";
    };
    for (const Token& token : scanned.tokens)
    {
        gap(static_cast<size_t>(token.position));
        at = static_cast<size_t>(token.position) + token.text.size();
    }
    gap(line.size());
    return gaps;
}

// A text's lines as the editor cuts them: at CR LF, CR and LF alike.
inline std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\r' || text[i] == '\n')
        {
            lines.emplace_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Files below `folder` (when it exists) whose extension is one of `extensions`, at most `limit`.
inline std::vector<std::filesystem::path> FindFiles(const std::filesystem::path& folder,
                                                    const std::vector<std::string>& extensions, size_t limit)
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return found;
    auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, options, error);
         !error && it != std::filesystem::recursive_directory_iterator() && found.size() < limit; it.increment(error))
    {
        if (!it->is_regular_file(error))
            continue;
        const std::string extension = it->path().extension().string();
        for (const std::string& wanted : extensions)
        {
            if (extension == wanted)
                found.push_back(it->path());
        }
    }
    return found;
}

// The unpacked sources of scripts/deps.
inline std::filesystem::path DepsSourceFolder()
{
    if (const char* cache = std::getenv("RAVLEN_DEPS_CACHE"))
        return std::filesystem::path(cache) / "src";
    if (const char* cache = std::getenv("XDG_CACHE_HOME"))
        return std::filesystem::path(cache) / "ravlen-deps" / "src";
    if (const char* home = std::getenv("HOME"))
        return std::filesystem::path(home) / ".cache" / "ravlen-deps" / "src";
#ifdef RAVLEN_DEPS_SOURCE_DIR
    return RAVLEN_DEPS_SOURCE_DIR;
#else
    return {};
#endif
}

// A whole text scanned from the top, then every line again by a second highlighter from the range
// kept for the line before: both give the same tokens and ranges. `gapAllowed` says which bytes
// may lie between tokens. Returns the scan from the top.
inline std::vector<ScannedLine> CheckText(framework::TSynCustomHighlighter& fromTop,
                                          framework::TSynCustomHighlighter& fromKept, const std::string& text,
                                          const std::string& name,
                                          const std::function<bool(std::string_view gap)>& gapAllowed = {})
{
    const std::vector<std::string> lines = SplitLines(text);
    const std::vector<ScannedLine> scanned = ScanLines(fromTop, lines);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const std::string gaps = Gaps(scanned[i], lines[i], gapAllowed);
        if (!gaps.empty())
        {
            ADD_FAILURE() << name << ":" << i + 1 << " has bytes in no token: " << gaps;
            break;
        }
        fromKept.SetRange(i == 0 ? 0 : scanned[i - 1].range);
        if (ScanLine(fromKept, lines[i], static_cast<int>(i)) != scanned[i])
        {
            ADD_FAILURE() << name << ":" << i + 1 << " scans otherwise from its kept range";
            break;
        }
    }
    return scanned;
}

} // namespace editor::highlighters::testing_support
