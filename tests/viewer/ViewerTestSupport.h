// Stand-ins for the viewer core's window: a measurer that gives every character the same width and
// counts its calls, and data that are made up on request, so a file of gigabytes costs no memory.
#pragma once

#include "viewer/ViewerCore.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace viewer::testing_support
{

class FixedWidthMeasurer : public IViewerTextMeasurer
{
public:
    static constexpr int kCharWidth = 8;
    static constexpr int kLineHeight = 16;

    int TextWidth(std::string_view utf8) override
    {
        ++calls;
        return kCharWidth * Characters(utf8);
    }
    int TextHeight(std::string_view) override { return kLineHeight; }
    int NarrowestCharWidth() override { return kCharWidth; }

    static int Characters(std::string_view utf8)
    {
        return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    }

    int calls = 0;
};

// Bytes computed from their offset; every request gets a fresh buffer of exactly its size, so the
// address sanitizer sees any read beyond what was asked for.
class GeneratedData : public IViewerData
{
public:
    GeneratedData(int64_t size, std::function<uint8_t(int64_t offset)> byteAt)
        : m_size(size)
        , m_byteAt(std::move(byteAt))
    {
    }

    TViewerDataKind Kind() const noexcept override { return TViewerDataKind::Mapped; }
    int64_t Size() const noexcept override { return m_size; }
    const uint8_t* Bytes(int64_t offset, size_t count) override
    {
        if (offset < 0 || offset > m_size || static_cast<uint64_t>(m_size - offset) < count)
        {
            outOfRange = true;
            return nullptr;
        }
        static const uint8_t kNothing = 0;
        if (count == 0)
            return &kNothing;
        bytesRead += static_cast<int64_t>(count);
        m_buffer = std::make_unique<uint8_t[]>(count);
        for (size_t index = 0; index < count; ++index)
            m_buffer[index] = m_byteAt(offset + static_cast<int64_t>(index));
        return m_buffer.get();
    }

    bool outOfRange = false;
    int64_t bytesRead = 0;

private:
    int64_t m_size;
    std::function<uint8_t(int64_t)> m_byteAt;
    std::unique_ptr<uint8_t[]> m_buffer;
};

} // namespace viewer::testing_support
