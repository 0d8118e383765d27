// The differ's text compare against GNU diff on the same two files in the same run: pair A has
// 1,000,000 lines with 1,000 changed runs, pair B 100,000 lines with a fifth of them changed in short
// runs. Ours reads both files, splits and hashes their lines (LineHash) and runs the line engine, as
// diff reads its files; each is taken three times in turns and the best kept. Goal: at most 1.5 times
// `diff --minimal` on both pairs. Then the character engine on 10,000 changed line pairs of 200 code
// points against the line engine on the same values.
//
//   linediff_bench [folder for the files, default the temporary folder]
#include "editor/diff/DiffOND.h"
#include "editor/diff/DiffONP.h"
#include "foundation/LineHash.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// A line as source text has them: some lines repeat often (blank, braces), most are unique.
std::string MakeLine(std::mt19937& random, int serial)
{
    switch (random() % 10)
    {
    case 0:
        return "";
    case 1:
        return "    }";
    case 2:
        return "        return result;";
    default:
        return "    value" + std::to_string(serial) + " = Compute(" + std::to_string(random() % 100000) +
               ", \"some text of a line\");";
    }
}

struct FilePair
{
    std::string name;
    fs::path first;
    fs::path second;
};

// `runs` changed runs of 1 to maxRun lines: each replaces, inserts or deletes lines.
FilePair WritePair(const fs::path& folder, const std::string& name, int lines, int runs, int maxRun)
{
    std::mt19937 random(static_cast<unsigned>(lines + runs));
    std::vector<std::string> first;
    first.reserve(static_cast<size_t>(lines));
    for (int i = 0; i < lines; ++i)
        first.push_back(MakeLine(random, i));
    std::vector<char> changed(static_cast<size_t>(lines), 0);
    for (int r = 0; r < runs; ++r)
        changed[random() % static_cast<unsigned>(lines)] = static_cast<char>(1 + random() % 3);
    std::string text1;
    std::string text2;
    int serial = lines;
    for (int i = 0; i < lines; ++i)
    {
        text1 += first[static_cast<size_t>(i)];
        text1 += '\n';
        if (changed[static_cast<size_t>(i)] == 0)
        {
            text2 += first[static_cast<size_t>(i)];
            text2 += '\n';
            continue;
        }
        const int length = 1 + static_cast<int>(random() % static_cast<unsigned>(maxRun));
        if (changed[static_cast<size_t>(i)] != 2) // replaced or inserted lines
            for (int j = 0; j < length; ++j)
                text2 += MakeLine(random, ++serial) + "\n";
        if (changed[static_cast<size_t>(i)] == 3) // inserted before an unchanged line
            text2 += first[static_cast<size_t>(i)] + "\n";
        else // replaced or deleted: the next lines of the first file go too
            for (int j = 1; j < length && i + 1 < lines && changed[static_cast<size_t>(i + 1)] == 0; ++j)
            {
                ++i;
                text1 += first[static_cast<size_t>(i)];
                text1 += '\n';
            }
    }
    FilePair pair{name, folder / (name + "-1.txt"), folder / (name + "-2.txt")};
    std::ofstream(pair.first, std::ios::binary) << text1;
    std::ofstream(pair.second, std::ios::binary) << text2;
    return pair;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return std::move(out).str();
}

// One hash per line; lines end at CR LF, LF or CR, as the differ splits them.
std::vector<int32_t> HashLines(const fs::path& path)
{
    const std::string text = ReadFile(path);
    std::vector<int32_t> hashes;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        hashes.push_back(foundation::LineHash(std::string_view(text).substr(start, i - start), false, false));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        hashes.push_back(foundation::LineHash(std::string_view(text).substr(start), false, false));
    return hashes;
}

double Ours(const FilePair& pair, editor::diff::TDiffCounts& counts)
{
    const auto start = Clock::now();
    const std::vector<int32_t> first = HashLines(pair.first);
    const std::vector<int32_t> second = HashLines(pair.second);
    editor::diff::uDiffOND::TDiff diff;
    diff.Execute(first, second);
    counts = diff.Counts();
    return Seconds(start);
}

std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

double GnuDiff(const FilePair& pair, const char* options)
{
    const std::string command =
        std::string("diff ") + options + " " + Quoted(pair.first) + " " + Quoted(pair.second) + " >/dev/null";
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = Seconds(start);
    if (status == -1)
        std::printf("  could not run: %s\n", command.c_str());
    return seconds;
}

// The lines that `diff --minimal` deletes and adds: a shortest script has as many as ours.
std::pair<long, long> GnuDiffChanges(const FilePair& pair)
{
    const std::string command = "diff --minimal " + Quoted(pair.first) + " " + Quoted(pair.second);
    FILE* out = popen(command.c_str(), "r");
    std::pair<long, long> changes{0, 0};
    if (out == nullptr)
        return changes;
    char line[4096];
    bool lineStart = true;
    while (std::fgets(line, sizeof line, out) != nullptr)
    {
        if (lineStart)
        {
            changes.first += line[0] == '<';
            changes.second += line[0] == '>';
        }
        lineStart = std::string_view(line).ends_with('\n');
    }
    pclose(out);
    return changes;
}

// False when our script's counts differ from diff --minimal's.
bool CompareFiles(const FilePair& pair)
{
    double ours = 1e9;
    double minimal = 1e9;
    double plain = 1e9;
    editor::diff::TDiffCounts counts;
    for (int round = 0; round < 3; ++round)
    {
        ours = std::min(ours, Ours(pair, counts));
        minimal = std::min(minimal, GnuDiff(pair, "--minimal"));
        plain = std::min(plain, GnuDiff(pair, ""));
    }
    const auto [deleted, added] = GnuDiffChanges(pair);
    const bool same =
        deleted == counts.Deletes + counts.Modifies && added == counts.Adds + counts.Modifies && deleted + added > 0;
    std::printf("%s: %d matches, %d modified, %d added, %d deleted (diff --minimal: %ld lines out, %ld in%s)\n",
                pair.name.c_str(), counts.Matches, counts.Modifies, counts.Adds, counts.Deletes, deleted, added,
                same ? ", the same" : ", DIFFERENT");
    std::printf("  ours %.3f s, diff --minimal %.3f s, diff %.3f s: %.2f x diff --minimal (goal at most 1.5), "
                "%.2f x diff\n",
                ours, minimal, plain, ours / minimal, ours / plain);
    return same;
}

// Lines of 200 code points over letters and a space, each with a partner that differs in a few places.
// False when the engines find different numbers of matches (both are minimal), or none.
bool CompareCharacters()
{
    std::mt19937 random(200);
    std::vector<std::vector<int32_t>> lines1;
    std::vector<std::vector<int32_t>> lines2;
    for (int i = 0; i < 10000; ++i)
    {
        std::vector<int32_t> line(200);
        for (int32_t& c : line)
            c = random() % 6 == 0 ? ' ' : static_cast<int32_t>('a' + random() % 26);
        std::vector<int32_t> partner = line;
        for (int edits = 1 + static_cast<int>(random() % 8); edits > 0; --edits)
        {
            const size_t at = random() % partner.size();
            switch (random() % 3)
            {
            case 0:
                partner[at] = static_cast<int32_t>(0x430 + random() % 32); // a Cyrillic letter
                break;
            case 1:
                partner.insert(partner.begin() + static_cast<std::ptrdiff_t>(at), 'x');
                break;
            default:
                partner.erase(partner.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            }
        }
        lines1.push_back(std::move(line));
        lines2.push_back(std::move(partner));
    }
    auto run = [&](auto& engine)
    {
        long matches = 0;
        const auto start = Clock::now();
        for (size_t i = 0; i < lines1.size(); ++i)
        {
            engine.Execute(lines1[i], lines2[i]);
            matches += engine.Counts().Matches;
        }
        return std::make_pair(Seconds(start), matches);
    };
    editor::diff::uDiffONP::TDiff characters;
    editor::diff::uDiffOND::TDiff lines;
    double onp = 1e9;
    double ond = 1e9;
    long onpMatches = 0;
    long ondMatches = 0;
    for (int round = 0; round < 3; ++round)
    {
        const auto [onpSeconds, onpCount] = run(characters);
        const auto [ondSeconds, ondCount] = run(lines);
        onp = std::min(onp, onpSeconds);
        ond = std::min(ond, ondSeconds);
        onpMatches = onpCount;
        ondMatches = ondCount;
    }
    std::printf("character engine on 10,000 line pairs of 200 code points: %.3f s, line engine %.3f s: %.2f x the "
                "line engine (matches %ld and %ld)\n",
                onp, ond, onp / ond, onpMatches, ondMatches);
    return onpMatches > 0 && onpMatches == ondMatches;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path folder = (argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path()) /
                            ("ravlen-linediff-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const FilePair a = WritePair(folder, "A", 1'000'000, 1'000, 5);
    bool same = CompareFiles(a);
    const FilePair b = WritePair(folder, "B", 100'000, 17'500, 3);
    same = CompareFiles(b) && same;
    fs::remove_all(folder);
    same = CompareCharacters() && same;
    if (!same)
        std::printf("a script differs from its yardstick's: the timing is void\n");
    return same ? 0 : 1;
}
