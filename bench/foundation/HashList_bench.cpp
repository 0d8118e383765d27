// Measures the hash list as it grows, as "Compare directories" builds it over a panel's names: 10,000,
// 50,000 and 200,000 adds of file names, a look-up of each in another case, and one walk by index (which
// puts the records in their order). The yardstick is a hash map of the lower-cased names doing the same;
// the growth is the time a name at 200,000 over that at 10,000 (1 is linear). Every look-up is checked.
#include "foundation/StringHashListUtf8.h"
#include "platform/rtl/Utf8Case.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main()
{
    bool wrong = false;
    double first = 0;
    double firstYardstick = 0;
    for (const int count : {10'000, 50'000, 200'000})
    {
        std::mt19937 random(3);
        std::vector<std::string> keys(static_cast<size_t>(count));
        std::vector<std::string> asked(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            const std::string stem = std::to_string(i) + "_" + std::to_string(random() % 1000);
            keys[static_cast<size_t>(i)] = "File_" + stem + ".TXT";
            asked[static_cast<size_t>(i)] = "file_" + stem + ".txt";
        }
        double ours = 1e9;
        double yardstick = 1e9;
        for (int round = 0; round < 3; ++round)
        {
            auto start = std::chrono::steady_clock::now();
            {
                foundation::TStringHashListUtf8 list(false);
                for (int i = 0; i < count; ++i)
                    list.Add(keys[static_cast<size_t>(i)], reinterpret_cast<void*>(static_cast<intptr_t>(i + 1)));
                for (int i = 0; i < count; ++i)
                    wrong |= list.DataOf(asked[static_cast<size_t>(i)]) !=
                             reinterpret_cast<void*>(static_cast<intptr_t>(i + 1));
                size_t walked = 0;
                for (int i = 0; i < list.Count(); ++i)
                    walked += list.Items(i).key.size();
                wrong |= list.Count() != count || walked == 0;
            }
            ours = std::min(ours, Seconds(start));

            start = std::chrono::steady_clock::now();
            {
                std::unordered_map<std::string, intptr_t> map;
                for (int i = 0; i < count; ++i)
                    map.emplace(rtl::Utf8LowerCase(keys[static_cast<size_t>(i)]), i + 1);
                for (int i = 0; i < count; ++i)
                {
                    const auto found = map.find(rtl::Utf8LowerCase(asked[static_cast<size_t>(i)]));
                    wrong |= found == map.end() || found->second != i + 1;
                }
                size_t walked = 0;
                for (const auto& [key, value] : map)
                    walked += key.size();
                wrong |= walked == 0;
            }
            yardstick = std::min(yardstick, Seconds(start));
        }
        if (count == 10'000)
        {
            first = ours / count;
            firstYardstick = yardstick / count;
        }
        std::printf("hash list %7d names: add, look up and walk %.3f s (%.0f ns a name), map %.3f s, ours / map "
                    "%.2f, growth a name from 10,000 %.2f (map %.2f)\n",
                    count, ours, ours * 1e9 / count, yardstick, ours / yardstick, ours / count / first,
                    yardstick / count / firstYardstick);
    }
    if (wrong)
    {
        std::printf("a look-up gave the wrong record: the timing is void\n");
        return 1;
    }
    return 0;
}
