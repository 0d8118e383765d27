#include "platform/framework/FallbackText.h"

#include "platform/rtl/ThreadOwned.h"

#include <usp10.h>

#include <algorithm>
#include <vector>

namespace framework
{

namespace
{

// Latin, its extensions and the spacing modifiers: every user-interface font has them, so the
// names most folders hold are never looked up glyph by glyph.
constexpr wchar_t kFirstUnsureUnit = 0x0300;

bool SurelyCovered(std::wstring_view text) noexcept
{
    return std::all_of(text.begin(), text.end(), [](wchar_t unit) { return unit < kFirstUnsureUnit; });
}

// A Uniscribe analysis of one line, freed when it goes.
class LineAnalysis
{
public:
    LineAnalysis(HDC dc, std::wstring_view text)
    {
        const int length = static_cast<int>(text.size());
        if (FAILED(::ScriptStringAnalyse(dc, text.data(), length, length * 3 / 2 + 16, -1, SSA_GLYPHS | SSA_FALLBACK, 0,
                                         nullptr, nullptr, nullptr, nullptr, nullptr, &m_analysis)))
            m_analysis = nullptr;
    }
    LineAnalysis(const LineAnalysis&) = delete;
    LineAnalysis& operator=(const LineAnalysis&) = delete;
    ~LineAnalysis()
    {
        if (m_analysis)
            ::ScriptStringFree(&m_analysis);
    }
    explicit operator bool() const noexcept { return m_analysis != nullptr; }
    SCRIPT_STRING_ANALYSIS Get() const noexcept { return m_analysis; }
    int Width() const
    {
        const SIZE* size = ::ScriptString_pSize(m_analysis);
        return size ? size->cx : 0;
    }

private:
    SCRIPT_STRING_ANALYSIS m_analysis = nullptr;
};

} // namespace

bool FontHasGlyphs(HDC dc, std::wstring_view text)
{
    if (SurelyCovered(text))
        return true;
    struct TGlyphsTag;
    std::vector<WORD>& glyphs = rtl::ThreadOwned<std::vector<WORD>, TGlyphsTag>();
    glyphs.resize(text.size());
    if (::GetGlyphIndicesW(dc, text.data(), static_cast<int>(text.size()), glyphs.data(),
                           GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return false;
    return std::find(glyphs.begin(), glyphs.end(), WORD{0xFFFF}) == glyphs.end();
}

void DrawTextLine(HDC dc, int x, int y, UINT options, const RECT* clip, std::wstring_view text)
{
    if (FontHasGlyphs(dc, text))
    {
        ::ExtTextOutW(dc, x, y, options, clip, text.data(), static_cast<UINT>(text.size()), nullptr);
        return;
    }
    LineAnalysis line(dc, text);
    if (!line)
    {
        ::ExtTextOutW(dc, x, y, options, clip, text.data(), static_cast<UINT>(text.size()), nullptr);
        return;
    }
    // Uniscribe draws a run a font, each at the DC's alignment: the line is placed here, left and on
    // the selected font's baseline, so that the runs in other faces line up with it.
    const UINT align = ::GetTextAlign(dc);
    const UINT horizontal = align & (TA_LEFT | TA_RIGHT | TA_CENTER);
    if (horizontal == TA_RIGHT)
        x -= line.Width();
    else if (horizontal == TA_CENTER)
        x -= line.Width() / 2;
    if ((align & TA_BASELINE) != TA_BASELINE)
    {
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        y += (align & TA_BOTTOM) == TA_BOTTOM ? -metrics.tmDescent : metrics.tmAscent;
    }
    ::SetTextAlign(dc, (align & ~(TA_RIGHT | TA_CENTER | TA_BOTTOM)) | TA_LEFT | TA_BASELINE);
    ::ScriptStringOut(line.Get(), x, y, options & (ETO_CLIPPED | ETO_OPAQUE), clip, 0, 0, FALSE);
    ::SetTextAlign(dc, align);
}

SIZE TextLineExtent(HDC dc, std::wstring_view text)
{
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    if (!FontHasGlyphs(dc, text))
    {
        LineAnalysis line(dc, text);
        if (line)
            size.cx = line.Width();
    }
    return size;
}

} // namespace framework
