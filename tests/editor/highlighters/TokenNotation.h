// Token sequences written as text for the highlighters' tables: each token as its kind's letter and
// its text in quotes, the bytes between tokens as "~", lines apart by a new line.
#pragma once

#include "editor/highlighters/HighlighterScan.h"

#include <map>
#include <string>
#include <vector>

namespace editor::highlighters::testing_support
{

inline std::string Notation(const std::vector<std::string>& lines, const std::vector<ScannedLine>& scanned,
                            const std::map<int, char>& letters)
{
    std::string out;
    for (size_t i = 0; i < scanned.size(); ++i)
    {
        if (i > 0)
            out += '\n';
        size_t at = 0;
        std::string line;
        const auto add = [&line](char letter, std::string_view text)
        {
            if (!line.empty())
                line += ' ';
            line += letter;
            line += '\'';
            line += text;
            line += '\'';
        };
        for (const Token& token : scanned[i].tokens)
        {
            if (static_cast<size_t>(token.position) > at)
                add('~', std::string_view(lines[i]).substr(at, static_cast<size_t>(token.position) - at));
            const auto letter = letters.find(token.kind);
            add(letter == letters.end() ? '?' : letter->second, token.text);
            at = static_cast<size_t>(token.position) + token.text.size();
        }
        if (at < lines[i].size())
            add('~', std::string_view(lines[i]).substr(at));
        out += line;
    }
    return out;
}

} // namespace editor::highlighters::testing_support
