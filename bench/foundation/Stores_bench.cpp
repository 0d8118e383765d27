// How long the XML and JSON stores take to write and read a large settings document, and how many
// path-addressed reads a second the XML store answers. A main configuration file holds a few thousand
// values; the document here holds 50,000.
#include "foundation/JsonConfig.h"
#include "foundation/XmlConfig.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace
{

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main()
{
    constexpr int kGroups = 500;
    constexpr int kValues = 100;

    foundation::TXmlConfig config;
    xml::Element* root = config.GetRootNode();
    for (int g = 0; g < kGroups; ++g)
    {
        xml::Element* group = config.AppendNode(root, "Group");
        config.WriteAttrInteger(group, "index", g);
        for (int v = 0; v < kValues; ++v)
            config.AppendValue(group, "Item", "C:\\Program Files\\Tool " + std::to_string(v) + " & <more>");
    }
    for (int v = 0; v < kValues; ++v)
        config.WriteInteger(root, "Settings/Section" + std::to_string(v % 10) + "/Value" + std::to_string(v), v);

    auto start = Clock::now();
    const std::string text = config.SaveToString();
    std::printf("XML write: %zu bytes in %.1f ms\n", text.size(), Milliseconds(start));

    foundation::TXmlConfig reread;
    start = Clock::now();
    reread.LoadFromString(text);
    std::printf("XML read:  %.1f ms\n", Milliseconds(start));

    constexpr int kReads = 1000000;
    int64_t sum = 0;
    start = Clock::now();
    for (int i = 0; i < kReads; ++i)
    {
        const int v = i % kValues;
        sum += reread.ReadInteger(reread.GetRootNode(),
                                  "Settings/Section" + std::to_string(v % 10) + "/Value" + std::to_string(v), 0);
    }
    const double readMs = Milliseconds(start);
    std::printf("XML ReadInteger by path: %.0f reads/s (checksum %lld)\n", kReads / (readMs / 1000.0),
                static_cast<long long>(sum));
    // Value v holds v: the reads cycle through 0 .. kValues - 1.
    int64_t expected = 0;
    for (int i = 0; i < kReads; ++i)
        expected += i % kValues;
    if (sum != expected)
    {
        std::printf("the values read back differ from those written: the timing is void\n");
        return 1;
    }

    foundation::TJsonConfig json;
    for (int g = 0; g < kGroups; ++g)
    {
        json::Value group = json::Value::MakeArray();
        for (int v = 0; v < kValues; ++v)
            group.AsArray().push_back(json::Value(static_cast<int64_t>(g * kValues + v)));
        json.Root().Set("Group" + std::to_string(g), std::move(group));
    }
    start = Clock::now();
    const std::string jsonText = json.SaveToString();
    std::printf("JSON write: %zu bytes in %.1f ms\n", jsonText.size(), Milliseconds(start));
    foundation::TJsonConfig jsonReread;
    start = Clock::now();
    jsonReread.LoadFromString(jsonText);
    std::printf("JSON read:  %.1f ms\n", Milliseconds(start));

    // One object of many members against an array of the same values: reading the object may cost a
    // little more (names, the repeated-name check), never a factor that grows with its size.
    constexpr int kMembers = 40000;
    std::string wide = "{";
    std::string flat = "[";
    for (int m = 0; m < kMembers; ++m)
    {
        wide += "\"member" + std::to_string(m) + "\":" + std::to_string(m) + ",";
        flat += "\"member" + std::to_string(m) + "\"," + std::to_string(m) + ",";
    }
    wide += "}";
    flat += "]";
    start = Clock::now();
    const json::Value wideValue = json::Parse(wide);
    const double wideMs = Milliseconds(start);
    start = Clock::now();
    const json::Value flatValue = json::Parse(flat);
    const double flatMs = Milliseconds(start);
    std::printf("JSON object of %d members: %.1f ms, array of the same names and values: %.1f ms, ratio %.2f\n",
                kMembers, wideMs, flatMs, wideMs / flatMs);
    return wideValue.AsObject().size() == kMembers && flatValue.AsArray().size() == 2 * kMembers ? 0 : 1;
}
