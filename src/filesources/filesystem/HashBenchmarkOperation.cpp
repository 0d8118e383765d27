#include "filesources/filesystem/HashBenchmarkOperation.h"

#include "digests/Hash.h"
#include "digests/Isaac.h"
#include "filesources/filesystem/FileSystemCalcChecksumOperation.h"

#include <algorithm>
#include <chrono>

namespace filesources
{

namespace
{

constexpr double kMegabyte = 1048576.0;

double NowMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

TBenchmarkOperation::TBenchmarkOperation(const IFileSourceRef& fileSource, int64_t dataSize)
    : TFileSourceCalcChecksumOperation(fileSource, std::make_unique<TFiles>(), {}, {})
    , m_dataSize(dataSize)
{
    SetMode(Calculate);
    AddStateChangedListener({fsosStopped},
                            TFileSourceOperationStateChangedNotify::Bind<&TBenchmarkOperation::StateChanged>(this));
}

TBenchmarkOperation::~TBenchmarkOperation() = default;

void TBenchmarkOperation::Initialize()
{
    const int32_t bufferSize = HashBufferSize() > 0 ? HashBufferSize() : 8388608;
    m_buffer.resize(static_cast<size_t>(bufferSize));
    digests::TIsaacState generator{};
    digests::IsaacSeedInteger(generator,
                              static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    digests::IsaacFillBytes(generator, m_buffer.data(), m_buffer.size());
}

void TBenchmarkOperation::MainExecute()
{
    const int64_t buffer = static_cast<int64_t>(m_buffer.size());
    // Whole buffers only: a 3 MiB buffer hashes 255 MiB of the 256.
    const int64_t perAlgorithm = std::max<int64_t>(1, m_dataSize / buffer) * buffer;
    m_statistics = RetrieveStatistics();
    m_statistics.TotalFiles = static_cast<int64_t>(digests::kHashAlgorithmCount) - 1;
    m_statistics.TotalBytes = m_statistics.TotalFiles * perAlgorithm;
    m_results.clear();
    std::vector<double> exactTimes;
    for (size_t index = 0; index < digests::kHashAlgorithmCount; ++index)
    {
        const auto algorithm = static_cast<digests::THashAlgorithm>(index);
        if (algorithm == digests::THashAlgorithm::HASH_SFV)
            continue;
        m_statistics.CurrentFile = std::string(digests::HashAlgorithmNames[index]);
        m_statistics.CurrentFileTotalBytes = perAlgorithm;
        m_statistics.CurrentFileDoneBytes = 0;
        UpdateStatistics(m_statistics);
        const double start = NowMilliseconds();
        digests::THashContext context;
        digests::CreateHashContext(context, algorithm);
        for (int64_t fed = 0; fed < perAlgorithm; fed += buffer)
        {
            digests::UpdateHashContext(context, m_buffer.data(), static_cast<uint32_t>(buffer));
            m_statistics.CurrentFileDoneBytes += buffer;
            m_statistics.DoneBytes += buffer;
            UpdateStatistics(m_statistics);
            CheckOperationState();
        }
        std::string digest;
        digests::FinishHashContext(context, digest);
        const double elapsed = NowMilliseconds() - start;
        m_statistics.DoneFiles += 1;
        UpdateStatistics(m_statistics);
        const double seconds = std::max(elapsed, 1e-6) / 1000.0;
        m_results.push_back({m_statistics.CurrentFile, static_cast<int64_t>(elapsed),
                             static_cast<double>(m_dataSize) / kMegabyte / seconds});
        exactTimes.push_back(elapsed);
    }
    // By the exact times, so that results within one millisecond keep their true order.
    std::vector<size_t> order(m_results.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&exactTimes](size_t a, size_t b) { return exactTimes[a] < exactTimes[b]; });
    std::vector<TBenchmarkResult> sorted;
    for (const size_t i : order)
        sorted.push_back(m_results[i]);
    m_results = std::move(sorted);
}

void TBenchmarkOperation::StateChanged(TFileSourceOperation&, TFileSourceOperationState state)
{
    if (state == fsosStopped && GetResult() == fsorFinished && onFinished)
        onFinished(*this);
}

} // namespace filesources
