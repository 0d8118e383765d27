// Measures the in-memory INI file as it grows: many sections of one key, loaded and each key read, and
// one section of many keys, loaded and each read, at 10,000, 50,000 and 200,000. The yardstick parses the
// same lines into a hash map and looks the same names up; the growth is the time a name at 200,000 over
// that at 10,000 (1 is linear). Every value read is checked.
#include "platform/rtl/IniFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>

namespace
{

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct Shape
{
    const char* name;
    bool sections; // n sections of one key, or one section of n keys
};

std::string SectionName(const Shape& shape, int i)
{
    return shape.sections ? "Archiver" + std::to_string(i) : std::string("Archivers");
}

std::string KeyName(const Shape& shape, int i)
{
    return shape.sections ? std::string("Extension") : "Key" + std::to_string(i);
}

// Seconds a name for ours and for the yardstick, best of three.
std::pair<double, double> Measure(const Shape& shape, int count, bool& wrong)
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        if (shape.sections || i == 0)
            text += "[" + SectionName(shape, i) + "]\r\n";
        text += KeyName(shape, i) + "=value" + std::to_string(i) + "\r\n";
    }
    double ours = 1e9;
    double yardstick = 1e9;
    for (int round = 0; round < 3; ++round)
    {
        auto start = std::chrono::steady_clock::now();
        {
            rtl::TMemIniFile ini;
            rtl::TStringStream stream(text);
            ini.LoadFromStream(stream);
            for (int i = 0; i < count; ++i)
            {
                // Asked in another case, as the program's readers do.
                std::string section = SectionName(shape, i);
                std::string key = KeyName(shape, i);
                std::transform(section.begin(), section.end(), section.begin(), ::toupper);
                std::transform(key.begin(), key.end(), key.begin(), ::tolower);
                if (ini.ReadString(section, key, "") != "value" + std::to_string(i))
                    wrong = true;
            }
        }
        ours = std::min(ours, Seconds(start));

        start = std::chrono::steady_clock::now();
        {
            // The same lines split and lower-cased into one map of "section\nkey", then the same look-ups.
            rtl::TStringList lines;
            rtl::TStringStream stream(text);
            lines.LoadFromStream(stream);
            std::unordered_map<std::string, std::string> map;
            std::string section;
            for (int i = 0; i < lines.Count(); ++i)
            {
                std::string line = lines[i];
                std::transform(line.begin(), line.end(), line.begin(), ::tolower);
                if (line.front() == '[')
                    section = line.substr(1, line.size() - 2);
                else
                {
                    const size_t equals = line.find('=');
                    map.emplace(section + "\n" + line.substr(0, equals), line.substr(equals + 1));
                }
            }
            for (int i = 0; i < count; ++i)
            {
                std::string name = SectionName(shape, i) + "\n" + KeyName(shape, i);
                std::transform(name.begin(), name.end(), name.begin(), ::tolower);
                const auto found = map.find(name);
                if (found == map.end() || found->second != "value" + std::to_string(i))
                    wrong = true;
            }
        }
        yardstick = std::min(yardstick, Seconds(start));
    }
    return {ours / count, yardstick / count};
}

} // namespace

int main()
{
    bool wrong = false;
    for (const Shape& shape : {Shape{"sections of one key", true}, Shape{"keys of one section", false}})
    {
        double first = 0;
        double firstYardstick = 0;
        for (const int count : {10'000, 50'000, 200'000})
        {
            const auto [ours, yardstick] = Measure(shape, count, wrong);
            if (count == 10'000)
            {
                first = ours;
                firstYardstick = yardstick;
            }
            std::printf("%-20s %7d: load and read %.3f s (%.0f ns a name), map %.3f s, ours / map %.2f, "
                        "growth a name from 10,000 %.2f (map %.2f)\n",
                        shape.name, count, ours * count, ours * 1e9, yardstick * count, ours / yardstick, ours / first,
                        yardstick / firstYardstick);
        }
    }
    if (wrong)
    {
        std::printf("a value read back wrong: the timing is void\n");
        return 1;
    }
    return 0;
}
