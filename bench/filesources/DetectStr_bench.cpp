// Detect strings over 200,000 files held in memory, as a content or lister host asks them before it
// offers a plug-in a file: extension terms alone, and extension terms with bytes of the head (read
// from memory, so only the parser is timed). Yardstick: the mask list that makes the extension
// decision directly, over the same names in the same run. Prints medians of rounds and the ratio
// detect time / mask time (lower is better).
#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "filesources/plugins/DetectStr.h"
#include "foundation/Masks.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace filesources;

namespace
{

constexpr size_t kFiles = 200000;
constexpr int kRounds = 7;

std::vector<std::unique_ptr<TFile>> MakeFiles()
{
    static const char* const kExtensions[] = {".jpg", ".JPEG", ".png", ".txt", ".doc", ".zip", "", ".tar.gz"};
    std::vector<std::unique_ptr<TFile>> files;
    uint32_t state = 2024;
    for (size_t i = 0; i < kFiles; ++i)
    {
        state = state * 1103515245 + 12345;
        auto file = std::make_unique<TFile>();
        file->SetFullPath("C:\\photos\\IMG_" + std::to_string(i) + kExtensions[(state >> 8) % std::size(kExtensions)]);
        file->SetProperty(fpSize, TFileSizeProperty::CreateWithSize(static_cast<int64_t>(state % 100000)));
        files.push_back(std::move(file));
    }
    return files;
}

template <class Body> double MedianSeconds(Body body, size_t& matches)
{
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round)
    {
        matches = 0;
        const auto start = std::chrono::steady_clock::now();
        body(matches);
        rounds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

// False when the detect string and the mask list it stands beside find different files (every head
// read is a JPEG's, so each expression matches exactly the names its masks match).
bool Measure(const std::vector<std::unique_ptr<TFile>>& files, const char* expression, const char* masks)
{
    TParserControl parser;
    parser.SetHeadReader(
        [](const std::string&, uint8_t* buffer, int32_t size)
        {
            static const uint8_t kJpegHead[] = {0xFF, 0xD8, 0xFF, 0xE0, 'J', 'F', 'I', 'F'};
            std::memcpy(buffer, kJpegHead, sizeof(kJpegHead));
            return std::min<int32_t>(size, sizeof(kJpegHead));
        });
    parser.SetDetectStr(expression);
    const foundation::TMaskList list(masks, ";", 0);
    size_t detected = 0;
    size_t masked = 0;
    const double detectSeconds = MedianSeconds(
        [&](size_t& matches)
        {
            for (const auto& file : files)
                matches += parser.TestFile(*file) ? 1 : 0;
        },
        detected);
    const double maskSeconds = MedianSeconds(
        [&](size_t& matches)
        {
            for (const auto& file : files)
                matches += list.Matches(file->GetName()) ? 1 : 0;
        },
        masked);
    std::printf("%-60s %7.0f ns a file, mask list %5.0f ns, ratio %.2f (%zu and %zu matches)\n", expression,
                detectSeconds * 1e9 / files.size(), maskSeconds * 1e9 / files.size(), detectSeconds / maskSeconds,
                detected, masked);
    if (detected != masked || detected == 0)
    {
        std::printf("%zu detected where the masks match %zu: the timing is void\n", detected, masked);
        return false;
    }
    return true;
}

} // namespace

int main()
{
    const auto files = MakeFiles();
    bool right = Measure(files, R"((EXT="JPG") | (EXT="JPEG"))", "*.jpg;*.jpeg");
    right = Measure(files, R"((EXT="JPG") | (EXT="JPEG") | (EXT="PNG"))", "*.jpg;*.jpeg;*.png") && right;
    right = Measure(files, R"(EXT="JPG" & [0]=255 & [1]=216 & FIND("JFIF"))", "*.jpg") && right;
    return right ? 0 : 1;
}
