// Decoding and composing every frame of a 300-frame 800 × 600 animation, beside Debian's ImageMagick
// doing the same (`convert in.gif -coalesce ppm:- > /dev/null`) on the same file in the same run:
// medians of rounds, and the ratio our time / convert's time (goal: at most 1.0). The animation is
// written here with a real LZW encoder: full frames of a moving pattern, as a screen recording has.
// Native release build: build/host-release/bin/gif_bench.
#include "viewer/gif/GifAnimation.h"
#include "viewer/gif/GifImageLoader.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

constexpr int kWidth = 800, kHeight = 600, kFrames = 300;

// Packs codes of varying width into bytes, lowest bits first, as GIF requires. Fewer than 8 bits
// stay behind between calls, so even a 12-bit code needs at most 19 bits of the 32-bit buffer.
class BitWriter
{
public:
    void Put(int code, int size)
    {
        m_buffer |= static_cast<std::uint32_t>(code) << m_bits;
        m_bits += size;
        // Putting 256 in 9 bits writes the byte 0x00 and keeps a single 1 bit. A following 5 in 9
        // bits makes the buffer 1 | 5 << 1 = 11, so 0x0B goes out and two bits remain.
        while (m_bits >= 8)
        {
            bytes.push_back(static_cast<std::uint8_t>(m_buffer));
            m_buffer >>= 8;
            m_bits -= 8;
        }
    }
    // Writes the last incomplete byte, filled up with zero bits. It belongs after the final code
    // only, because any later code would start on a new byte.
    void Flush()
    {
        if (m_bits > 0)
            bytes.push_back(static_cast<std::uint8_t>(m_buffer));
        m_bits = 0;
        m_buffer = 0;
    }
    std::vector<std::uint8_t> bytes;

private:
    std::uint32_t m_buffer = 0;
    int m_bits = 0;
};

// LZW with 8-bit pixels; each code goes out at the size the decoder will read it at.
std::vector<std::uint8_t> Encode(const std::vector<std::uint8_t>& pixels)
{
    // Codes 0 to 255 are the pixels themselves, so the first code free for a sequence is 258.
    constexpr int kClear = 256, kEnd = 257;
    // Indexed by prefix code * 256 + next pixel, which makes a lookup one array access. -1 means
    // that the sequence has no code yet.
    std::vector<std::int16_t> table(4096 * 256, -1);
    // Remembers which entries were filled, so that a reset clears a few thousand of them and not
    // all 1,048,576.
    std::vector<int> used;
    BitWriter out;
    // `next` and `size` follow the decoder's table, while encoderNext below follows the encoder's,
    // which is one entry ahead. The code width must come from the decoder's side, or the two would
    // disagree at each step up in width.
    int next = kClear + 2, size = 9;
    bool first = true;
    const auto emit = [&](int code)
    {
        out.Put(code, size);
        if (code == kClear)
        {
            size = 9;
            first = true;
            return;
        }
        // The first code after a clear has no predecessor, so the decoder adds no entry for it and
        // `next` stays where it is.
        if (first)
            first = false;
        else
        {
            // The decoder widens its codes once its next free entry needs another bit. With size 9
            // and next 511, this code fills entry 511, so the following code is written in 10
            // bits. GIF stops at 12.
            if (next == (1 << size) - 1 && size < 12)
                ++size;
            if (next < 4096)
                ++next;
        }
    };
    emit(kClear);
    int encoderNext = kClear + 2;
    // Reads the first pixel without a check, so the frame must not be empty.
    int prefix = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i)
    {
        const int key = prefix * 256 + pixels[i];
        if (table[static_cast<size_t>(key)] >= 0)
        {
            // The sequence is already known, so it grows by this pixel and nothing is written
            // until a pixel comes that does not fit.
            prefix = table[static_cast<size_t>(key)];
            continue;
        }
        emit(prefix);
        // Entries run up to 4094. After that the table is started anew, and the pair that did not
        // fit is not stored.
        if (encoderNext < 4095)
        {
            table[static_cast<size_t>(key)] = static_cast<std::int16_t>(encoderNext++);
            used.push_back(key);
        }
        else
        {
            // The clear code itself still goes out at the old width, and emit then returns to 9
            // bits. `next` is not reset by emit, so it is set below together with encoderNext.
            emit(kClear);
            for (int k : used)
                table[static_cast<size_t>(k)] = -1;
            used.clear();
            encoderNext = kClear + 2;
            next = kClear + 2;
        }
        prefix = pixels[i];
    }
    // The sequence gathered last is still unwritten when the pixels run out.
    emit(prefix);
    emit(kEnd);
    out.Flush();
    return out.bytes;
}

// GIF stores 16-bit numbers low byte first: 800, which is 0x0320, becomes 0x20, 0x03.
void Word(std::vector<std::uint8_t>& b, int v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

std::vector<std::uint8_t> MakeAnimation()
{
    std::vector<std::uint8_t> gif{'G', 'I', 'F', '8', '9', 'a'};
    Word(gif, kWidth);
    Word(gif, kHeight);
    // 0xF7 announces a global colour table of 256 entries, so exactly 768 bytes of colours must
    // follow. The two zeros are the background index and the aspect ratio.
    gif.insert(gif.end(), {0xF7, 0, 0});
    for (int i = 0; i < 256; ++i)
        gif.insert(gif.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                               static_cast<std::uint8_t>((i * 7) & 0xFF)});
    std::vector<std::uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    for (int t = 0; t < kFrames; ++t)
    {
        // The time t shifts the pattern, so no frame can be skipped as a copy. The pixel at 0, 0
        // is 0 in frame 0 and (12 / 12 ^ 0) * 5 = 5 in frame 4. Larger sums wrap at 256.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] =
                    static_cast<std::uint8_t>((((x + 3 * t) / 12) ^ ((y + t) / 10)) * 5 + (x * y + t) / 4096);
        // The graphic control block: 0x04 leaves the frame in place after showing and uses no
        // transparency, and the delay of 4 means 40 ms.
        gif.insert(gif.end(), {0x21, 0xF9, 4, 0x04, 4, 0, 0, 0});
        gif.push_back(0x2C);
        Word(gif, 0);
        Word(gif, 0);
        Word(gif, kWidth);
        Word(gif, kHeight);
        gif.push_back(0);
        // The pixel width of the LZW data. It must agree with Encode, whose clear code is 1 << 8
        // and whose codes start at 9 bits.
        gif.push_back(8);
        const std::vector<std::uint8_t> data = Encode(pixels);
        // GIF carries the data in blocks of at most 255 bytes, each after its length: 600 bytes go
        // out as 255, 255 and 90. The zero written after the loop ends the frame's data.
        for (size_t at = 0; at < data.size(); at += 255)
        {
            const size_t n = std::min<size_t>(255, data.size() - at);
            gif.push_back(static_cast<std::uint8_t>(n));
            gif.insert(gif.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                       data.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        gif.push_back(0);
    }
    gif.push_back(0x3B);
    return gif;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sorts its own copy, so the caller keeps the order of the rounds. The list must not be empty;
// three values give the one at index 1.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ravlen-gif-bench";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "in.gif";
    const std::vector<std::uint8_t> gif = MakeAnimation();
    // The stream is a temporary, destroyed at the end of the statement, so the file is complete
    // and closed before convert opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
    std::ofstream(folder / "policy.xml") << "<policymap>\n"
                                            "  <policy domain=\"resource\" name=\"memory\" value=\"4GiB\"/>\n"
                                            "  <policy domain=\"resource\" name=\"map\" value=\"4GiB\"/>\n"
                                            "  <policy domain=\"resource\" name=\"disk\" value=\"8GiB\"/>\n"
                                            "</policymap>\n";
    std::printf("animation: %d frames of %d x %d, %zu bytes\n", kFrames, kWidth, kHeight, gif.size());

    std::vector<double> ours, theirs;
    std::uint64_t checksum = 0;
    for (int round = 0; round < 3; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        viewer::TGIFImageLoader loader;
        loader.LoadFromBytes(gif);
        viewer::GifAnimation animation(loader, [](const viewer::TFastBitmap&) { return nullptr; });
        animation.AfterLoad();
        for (int frame = 0; frame < loader.FrameCount(); ++frame)
        {
            animation.ComposeFrame(frame);
            // Uses a pixel of each composed frame, so the work has a visible result. The frame
            // number serves as both coordinates and stays below 300, inside the picture.
            checksum += animation.Screen().GetPixel(frame, frame);
        }
        ours.push_back(Seconds(start));
        if (loader.FrameCount() != kFrames || loader.ErrorCount() != 0)
        {
            std::printf("decoding failed: %d frames, %d errors\n", loader.FrameCount(), loader.ErrorCount());
            return 1;
        }

        // Debian's policy gives ImageMagick too little memory and disk for 300 composed frames of this
        // size; a policy of the run's own lifts those limits for it alone.
        const std::string command = "MAGICK_CONFIGURE_PATH='" + folder.string() + "' convert '" + file.string() +
                                    "' -coalesce ppm:- > /dev/null";
        const auto convertStart = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
        {
            std::printf("convert failed: %s\n", command.c_str());
            std::filesystem::remove_all(folder);
            return 1;
        }
        theirs.push_back(Seconds(convertStart));
    }
    const double our = Median(ours), their = Median(theirs);
    std::printf("decode and compose every frame: ours %.3f s, convert -coalesce %.3f s, ratio %.2f (goal <= 1.0)"
                " [%llu]\n",
                our, their, our / their, static_cast<unsigned long long>(checksum % 1000));
    std::filesystem::remove_all(folder);
    // 0 means the goal was met, 2 that it was missed; 1 is kept for a decoding or convert that
    // failed.
    return our <= their ? 0 : 2;
}
