// Random names (collisions, case variants, cycles) and failure points through the rename run: every
// file ends under exactly one of its names and nothing outside the run is touched.
#include "../tests/tools/multirename/MemoryRenameFileSystem.h"
#include "tools/multirename/MultiRenamePlan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using multirename::testing_support::TMemoryRenameFileSystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t at = 0;
    const auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    // A small alphabet makes collisions, case variants and cycles likely.
    const auto name = [&]
    {
        static const char letters[] = "aAbBc.";
        std::string text(1, letters[next() % 5]);
        for (int length = next() % 3; length > 0; --length)
            text += letters[next() % 6];
        return text;
    };
    TMemoryRenameFileSystem fs;
    fs.Add("C:\\d\\outside", "outside");
    fs.Add("C:\\e\\b", "outside2");
    std::vector<multirename::TRenameItem> items;
    std::vector<std::string> identities;
    const int count = 1 + next() % 8;
    for (int i = 0; i < count; ++i)
    {
        const std::string folder = next() % 4 == 0 ? "C:\\e\\" : "C:\\d\\";
        const std::string oldName = name();
        if (fs.Exists(folder + oldName))
            continue;
        identities.push_back(std::to_string(i));
        fs.Add(folder + oldName, identities.back());
        items.push_back({folder, oldName, next() % 7 == 0 ? "outside" : name(), true});
    }
    if (items.empty())
        return 0;
    const std::vector<multirename::TRenameItem> before = items;
    uint32_t random = next() % 4;
    const multirename::TRenamePlanServices services{[&fs](const std::string& path) { return fs.Exists(path); },
                                                    [&](const std::string&) { return (next() & 1) != 0; },
                                                    [&random] { return random++ % 6; }};
    const multirename::TRenamePlan plan = multirename::PlanRename(items, services);
    // Faults of the first pass, where the run can always put things right; the unit tests fail the
    // second pass's moves one at a time.
    const uint8_t faults = next();
    int firstPass = 0;
    for (size_t i = 0; i < plan.moves.size(); ++i)
        firstPass += plan.moves[i].target != before[i].folder + before[i].oldName ? 1 : 0;
    firstPass = std::max(firstPass, 1);
    for (int k = next() % 4; k > 0; --k)
        fs.failAtMove.insert(next() % firstPass);
    if (faults & 1)
        fs.abortAtMove = next() % firstPass;
    if (faults & 2)
        fs.stopBeforeMove = next() % firstPass;
    fs.replaceWhenAsked = (faults & 4) != 0;
    fs.faultsOnlyBeforeStop = true;
    const multirename::TRenameRunResult run = multirename::RunRenamePlan(items, plan, fs);
    // Only a file outside the run the user agreed to replace may go.
    if (fs.files.size() != items.size() + 2 - static_cast<size_t>(fs.replacements))
        std::abort();
    if (fs.replacements == 0 && (fs.At("C:\\d\\outside") != "outside" || fs.At("C:\\e\\b") != "outside2"))
        std::abort();
    if (plan.result != multirename::TRenamePlanResult::Ready)
    {
        if (fs.moves != 0)
            std::abort();
        return 0;
    }
    for (size_t i = 0; i < items.size(); ++i)
    {
        const std::string& final = run.finalNames[i];
        if (final != before[i].oldName && final != items[i].newName)
        {
            if (std::getenv("PLAN_DEBUG"))
            {
                for (size_t k = 0; k < items.size(); ++k)
                    std::fprintf(stderr, "%s%s -> %s (%s) final %s\n", items[k].folder.c_str(),
                                 before[k].oldName.c_str(), items[k].newName.c_str(), plan.moves[k].target.c_str(),
                                 run.finalNames[k].c_str());
                for (const auto& e : run.log)
                    std::fprintf(stderr, "%d %s -> %s %d\n", e.item, e.from.c_str(), e.to.c_str(), int(e.result));
            }
            std::abort();
        }
        if (fs.At(items[i].folder + final) != identities[i])
            std::abort();
    }
    return 0;
}
