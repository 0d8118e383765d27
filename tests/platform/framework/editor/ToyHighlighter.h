// A small highlighter of our own for the editor control's tests, demo and benchmark: key words,
// strings within a line, and block comments "/* */" that run across lines (the range says whether a
// line starts inside one). It counts its SetLine calls.
#pragma once

#include "platform/framework/editor/SynHighlighter.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace framework::testing_support
{

class ToyHighlighter : public TSynCustomHighlighter
{
public:
    ToyHighlighter()
    {
        comment = AddAttribute("Comment", "Comment");
        comment->SetForeground(Rgb(0x00, 0x80, 0x00));
        comment->SetStyle(2);
        identifier = AddAttribute("Identifier", "Identifier");
        keyword = AddAttribute("Keyword", "Keyword");
        keyword->SetForeground(Rgb(0x00, 0x00, 0xC0));
        keyword->SetStyle(1);
        string = AddAttribute("String", "String");
        string->SetForeground(Rgb(0xB0, 0x30, 0x00));
        string->SetFrameColor(Rgb(0xB0, 0x30, 0x00));
        string->SetFrameEdges(TSynFrameEdges::sfeBottom);
        space = AddAttribute("Space", "Whitespace");
        symbol = AddAttribute("Symbol", "Symbol");
        symbol->SetForeground(Rgb(0x80, 0x00, 0x80));
    }

    void SetLine(std::string_view line, int) override
    {
        ++setLineCalls;
        m_line = line;
        m_end = 0;
        Next();
    }
    void Next() override
    {
        m_start = m_end;
        if (m_start >= m_line.size())
            return;
        const auto at = [this](size_t i) { return i < m_line.size() ? m_line[i] : '\0'; };
        size_t i = m_start;
        if (m_inComment || (at(i) == '/' && at(i + 1) == '*'))
        {
            if (!m_inComment)
                i += 2;
            m_inComment = true;
            while (i < m_line.size() && !(at(i) == '*' && at(i + 1) == '/'))
                ++i;
            if (i < m_line.size())
            {
                i += 2;
                m_inComment = false;
            }
            m_attribute = comment;
        }
        else if (at(i) == '"')
        {
            ++i;
            while (i < m_line.size() && at(i) != '"')
                ++i;
            i = std::min(i + 1, m_line.size());
            m_attribute = string;
        }
        else if (at(i) == ' ' || at(i) == '\t')
        {
            while (at(i) == ' ' || at(i) == '\t')
                ++i;
            m_attribute = space;
        }
        else if (IsWordChar(at(i)))
        {
            while (i < m_line.size() && IsWordChar(at(i)))
                ++i;
            m_attribute = IsKeyword(m_line.substr(m_start, i - m_start)) ? keyword : identifier;
        }
        else
        {
            ++i;
            m_attribute = symbol;
        }
        m_end = i;
    }
    bool GetEol() const override { return m_start >= m_line.size(); }
    void GetTokenEx(const char*& token, int& length) const override
    {
        token = m_line.data() + m_start;
        length = static_cast<int>(m_end - m_start);
    }
    TSynHighlighterAttributes* GetTokenAttribute() const override { return GetEol() ? nullptr : m_attribute; }
    int GetTokenKind() const override { return AttributeIndex(m_attribute); }
    int GetTokenPos() const override { return static_cast<int>(m_start); }
    std::intptr_t GetRange() const override { return m_inComment ? 1 : 0; }
    void SetRange(std::intptr_t range) override { m_inComment = range != 0; }
    void ResetRange() override { m_inComment = false; }
    TSynHighlighterAttributes* GetDefaultAttribute(int index) const override
    {
        switch (index)
        {
        case SYN_ATTR_COMMENT:
            return comment;
        case SYN_ATTR_IDENTIFIER:
            return identifier;
        case SYN_ATTR_KEYWORD:
            return keyword;
        case SYN_ATTR_STRING:
            return string;
        case SYN_ATTR_WHITESPACE:
            return space;
        case SYN_ATTR_SYMBOL:
            return symbol;
        default:
            return nullptr;
        }
    }
    bool IsKeyword(std::string_view word) const override
    {
        return word == "int" || word == "if" || word == "while" || word == "return";
    }
    TSynCustomHighlighterClass ClassInfo() const override { return StaticClassInfo(); }
    static TSynCustomHighlighterClass StaticClassInfo()
    {
        static const TSynHighlighterClassInfo info{"Toy", TSynCustomHighlighter::StaticClassInfo(), nullptr};
        return &info;
    }
    std::string GetSampleSource() const override { return "int x = \"text\"; /* note */\n"; }

    TSynHighlighterAttributes* comment;
    TSynHighlighterAttributes* identifier;
    TSynHighlighterAttributes* keyword;
    TSynHighlighterAttributes* string;
    TSynHighlighterAttributes* space;
    TSynHighlighterAttributes* symbol;
    long long setLineCalls = 0;

private:
    std::string_view m_line;
    size_t m_start = 0;
    size_t m_end = 0;
    bool m_inComment = false;
    TSynHighlighterAttributes* m_attribute = nullptr;
};

} // namespace framework::testing_support
