// The hash benchmark: the same pseudo-random buffer fed to every algorithm (SFV, which is CRC-32 again,
// left out) for a fixed amount of data, timed, the results sorted fastest first.
#pragma once

#include "filesources/FileSourceOperationKinds.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace filesources
{

struct TBenchmarkResult
{
    std::string Hash; // the algorithm's name
    int64_t Time = 0; // milliseconds
    double Speed = 0; // megabytes a second
};

class TBenchmarkOperation : public TFileSourceCalcChecksumOperation
{
public:
    // 256 MiB an algorithm, rounded down to whole buffers of "HashBufferSize".
    static constexpr int64_t kDataSize = 268435456;

    // `dataSize` (less in tests) is what each algorithm hashes; speeds are given for it.
    explicit TBenchmarkOperation(const IFileSourceRef& fileSource, int64_t dataSize = kDataSize);
    ~TBenchmarkOperation() override;

    const char* ClassName() const noexcept override { return "TBenchmarkOperation"; }

    // Main thread, once the operation stopped having finished (an aborted one shows nothing).
    std::function<void(TBenchmarkOperation&)> onFinished;

    // Fastest first, once finished.
    const std::vector<TBenchmarkResult>& Results() const noexcept { return m_results; }
    std::vector<TBenchmarkResult> ReleaseResults() noexcept { return std::move(m_results); }
    int64_t DataSize() const noexcept { return m_dataSize; }

protected:
    void Initialize() override;
    void MainExecute() override;

private:
    void StateChanged(TFileSourceOperation& operation, TFileSourceOperationState state);

    int64_t m_dataSize;
    std::vector<uint8_t> m_buffer;
    std::vector<TBenchmarkResult> m_results;
    TFileSourceCalcChecksumOperationStatistics m_statistics;
};

} // namespace filesources
