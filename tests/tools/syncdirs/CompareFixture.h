// A folder tree in memory as a file source and a window stand-in, for comparisons without a disk or a
// window.
#pragma once

#include "filesources/File.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSource.h"
#include "platform/rtl/DateTime.h"
#include "tools/syncdirs/DirCompare.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace syncdirs
{

// Dates are counted in days, so a second is one part in 86400. kBase + 60 * kSecond is a minute
// later.
constexpr double kSecond = 1.0 / 86400;
// Entries that give no time share this one, so their dates agree exactly.
const double kBase = rtl::EncodeDate(2026, 6, 1);

// The tests fill this by position, {"f", false, 5} being a file of 5 bytes at kBase, so a new
// field belongs at the end.
struct Entry
{
    std::string name;
    bool folder = false;
    int64_t size = 0;
    double time = kBase;
};

// A tree in memory: folder paths (ending in '\') to their entries.
class TTreeSource : public filesources::TFileSource
{
public:
    explicit TTreeSource(std::map<std::string, std::vector<Entry>> tree)
        : filesources::TFileSource("TTreeSource")
        , m_tree(std::move(tree))
    {
    }
    // The path must equal a key of the map exactly, its final '\' included. An unknown folder
    // gives an empty list and no error, which is why a test may pass {} for a side that has
    // nothing.
    std::unique_ptr<filesources::TFiles> GetFiles(std::string_view path) override
    {
        // Counted before the lookup, so listing an unknown folder counts too.
        ++listings;
        auto files = std::make_unique<filesources::TFiles>(path);
        const auto found = m_tree.find(std::string(path));
        if (found == m_tree.end())
            return files;
        for (const Entry& entry : found->second)
        {
            auto file = std::make_unique<filesources::TFile>(path);
            file->SetName(entry.name);
            // 0x10 is the Windows directory bit and 0x20 the archive bit. The folder flag reaches
            // the comparison through these attributes.
            file->SetAttributesProperty(
                filesources::TNtfsFileAttributesProperty::CreateWithAttributes(entry.folder ? 0x10 : 0x20));
            file->SetSizeProperty(filesources::TFileSizeProperty::CreateWithSize(entry.size));
            file->SetModificationTimeProperty(
                std::make_unique<filesources::TFileModificationDateTimeProperty>(entry.time));
            files->Add(std::move(file));
        }
        return files;
    }
    int listings = 0;

private:
    std::map<std::string, std::vector<Entry>> m_tree;
};

// Answers the engine's questions from plain public fields and counts its notifications, so a test
// sets the former before a scan and reads the latter after it.
class TestView : public ISyncDirsView
{
public:
    bool IgnoreDate() const override { return ignoreDate; }
    bool Subdirs() const override { return subdirs; }
    bool ByContent() const override { return byContent; }
    bool Asymmetric() const override { return asymmetric; }
    bool OnlySelected() const override { return onlySelected; }
    std::string MaskText() const override { return mask; }
    const std::vector<std::string>& SelectedNames() const override { return selected; }
    void ProcessMessages() override
    {
        // Counted before the hook runs, so the hook sees the number of the call it is in and can
        // act on, say, the fourth one.
        ++pumps;
        if (pump)
            pump();
    }
    void SetStatusText(const std::string& text) override { status.push_back(text); }
    void UpdateList() override
    {
        ++updates;
        if (engine)
        {
            // The counters are copied before CountStatistics works them out anew. The copy shows
            // what the engine had kept up by itself, which the recount would hide.
            countersBeforeRecount.push_back(engine->CurrentCounters());
            engine->CountStatistics();
        }
    }
    void BeginCompare() override { ++begins; }
    void EndCompare() override { ++ends; }

    bool ignoreDate = false, subdirs = true, byContent = false, asymmetric = false, onlySelected = false;
    std::string mask = "*";
    std::vector<std::string> selected;
    std::function<void()> pump;
    std::vector<std::string> status;
    int pumps = 0, updates = 0, begins = 0, ends = 0;
    // Not owned. Left null, UpdateList just counts its calls.
    TDirCompare* engine = nullptr;
    std::vector<TDirCompare::Counters> countersBeforeRecount;
};

} // namespace syncdirs
