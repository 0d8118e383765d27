#include "editor/differ/DiffTokens.h"

#include "platform/rtl/Utf8.h"

#include <cstdint>

namespace editor::differ
{
namespace
{

struct Characters
{
    std::vector<int32_t> keys;
    std::vector<uint32_t> lengths; // bytes of each character in the line
};

// One key a character. A byte that begins no valid sequence is a character of its own whose key lies
// above every code point, so that it only ever equals the same byte, and its bytes stay the line's.
Characters SplitCharacters(std::string_view text)
{
    Characters characters;
    characters.keys.reserve(text.size());
    characters.lengths.reserve(text.size());
    for (size_t at = 0; at < text.size();)
    {
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(text.substr(at));
        if (decoded.valid)
        {
            characters.keys.push_back(static_cast<int32_t>(decoded.codePoint));
            characters.lengths.push_back(static_cast<uint32_t>(decoded.length));
            at += decoded.length;
        }
        else
        {
            characters.keys.push_back(0x110000 + static_cast<unsigned char>(text[at]));
            characters.lengths.push_back(1);
            ++at;
        }
    }
    return characters;
}

} // namespace

void SplitModifiedLine(std::string_view partnerLine, std::string_view text, TDiffSide side,
                       editor::diff::uDiffONP::TDiff& engine, std::vector<TDiffToken>& tokens)
{
    const Characters own = SplitCharacters(text);
    const Characters partner = SplitCharacters(partnerLine);
    const bool left = side == TDiffSide::Left;
    // The left line is always the first sequence, so both panes read one script the same way round.
    if (left)
        engine.Execute(own.keys, partner.keys);
    else
        engine.Execute(partner.keys, own.keys);
    const TDiffKind skipped = left ? TDiffKind::dkAdd : TDiffKind::dkDelete;
    size_t character = 0;
    size_t offset = 0;
    bool inRun = false;
    for (const editor::diff::TDiffEntry& entry : engine.AllEntries())
    {
        if (entry.Kind == skipped || character >= own.lengths.size())
            continue;
        const size_t length = own.lengths[character++];
        if (!inRun || tokens.back().kind != entry.Kind)
        {
            tokens.push_back({std::string(), entry.Kind});
            inRun = true;
        }
        tokens.back().text.append(text.substr(offset, length));
        offset += length;
    }
    // A script cut short (the engine could not allocate) leaves the rest of the line unchanged text.
    if (offset < text.size())
    {
        if (!inRun || tokens.back().kind != TDiffKind::dkEqual)
            tokens.push_back({std::string(), TDiffKind::dkEqual});
        tokens.back().text.append(text.substr(offset));
    }
}

} // namespace editor::differ
