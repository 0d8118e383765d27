/*
 * Builds a repeatable list of invented files. The source makes the list operation, which seeds a
 * generator from the current day, draws each name and size from it, and fills file objects made by
 * the source's static CreateFile. The clock behind the day is one atomic pointer shared by all
 * lists, so it can be replaced while an operation thread reads it.
 */
#include "filesources/SampleForConfigFileSource.h"

#include "foundation/LocalClock.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <random>

namespace filesources
{
namespace
{

std::atomic<TSampleClock> s_clock{nullptr};

// The limit 12 used in MainExecute repeats the length of these three tables: a longer table needs
// a larger limit for its new entries to be drawn, and a shorter one would be indexed past its end.
constexpr std::array<const char*, 12> kFirstParts = {"config", "Step", "Prog", "setup", "Report", "Skip",
                                                     "Closer", "Face", "Win",  "Unix",  "App",    "Klopp"};
constexpr std::array<const char*, 12> kSecondParts = {"red", "new",    "fst",  "South", "slow", "Cheap",
                                                      "rv",  "config", "stop", "Batch", "Bash", "rgctvcvt"};
constexpr std::array<const char*, 12> kExtensions = {"bin",  "exe", "txt", "s19", "Rar", "zip",
                                                     "xlsx", "pdf", "cpp", "pas", "DPR", "tmp"};

rtl::TDateTime SampleNow()
{
    // Loaded once, so that the null test and the call use the same pointer even if the clock is
    // replaced in between.
    const TSampleClock clock = s_clock.load();
    return clock ? clock() : foundation::LocalNow();
}

} // namespace

void SetSampleForConfigClock(TSampleClock clock) noexcept
{
    s_clock.store(clock);
}

TSampleForConfigFileSource::TSampleForConfigFileSource()
    : TLocalFileSource("TSampleForConfigFileSource")
{
}

TFilePropertiesTypes TSampleForConfigFileSource::GetSupportedFileProperties() const
{
    return {fpName, fpSize};
}

std::unique_ptr<TFile> TSampleForConfigFileSource::CreateFile(std::string_view path)
{
    auto file = std::make_unique<TFile>(path);
    file->SetAttributesProperty(std::make_unique<TNtfsFileAttributesProperty>(0));
    file->SetSizeProperty(std::make_unique<TFileSizeProperty>(0));
    file->SetModificationTimeProperty(std::make_unique<TFileModificationDateTimeProperty>());
    file->SetCreationTimeProperty(std::make_unique<TFileCreationDateTimeProperty>());
    file->SetLastAccessTimeProperty(std::make_unique<TFileLastAccessDateTimeProperty>());
    file->SetLinkProperty(std::make_unique<TFileLinkProperty>());
    file->SetOwnerProperty(std::make_unique<TFileOwnerProperty>());
    file->SetTypeProperty(std::make_unique<TFileTypeProperty>());
    file->SetCommentProperty(std::make_unique<TFileCommentProperty>());
    return file;
}

std::unique_ptr<TFileSourceOperation> TSampleForConfigFileSource::CreateListOperation(std::string_view path)
{
    return std::make_unique<TSampleForConfigListOperation>(IFileSourceRef(this), path);
}

TSampleForConfigListOperation::TSampleForConfigListOperation(const IFileSourceRef& source, std::string_view path)
    : TFileSourceListOperation(source, path)
{
    m_files = std::make_unique<TFiles>(path);
}

void TSampleForConfigListOperation::MainExecute()
{
    m_files = std::make_unique<TFiles>(m_path);
    // A generator of its own, seeded by the day: reseeding a shared one would make every other user
    // of it repeat its numbers daily.
    std::mt19937 random(static_cast<uint32_t>(static_cast<int64_t>(std::floor(SampleNow()))));
    const auto below = [&random](uint32_t limit) { return random() % limit; };
    for (int i = 0; i < 30; ++i)
    {
        std::unique_ptr<TFile> file = TSampleForConfigFileSource::CreateFile("\\\\Ravlen\\");
        // The draws are separate statements because their order decides the names: draws 1, 3 and
        // 2 give "StepSouth.txt". Adding or reordering a draw changes the files that follow.
        // Nothing prevents a name from appearing twice.
        std::string name = kFirstParts[below(12)];
        name += kSecondParts[below(12)];
        name += '.';
        name += kExtensions[below(12)];
        file->SetName(name);
        // Sizes run from 5000 to 1004999.
        file->SetSize(5000 + static_cast<int64_t>(below(1000000)));
        m_files->Add(std::move(file));
    }
}

} // namespace filesources
