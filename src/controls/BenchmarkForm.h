// The hash benchmark's window: each algorithm's time and speed, fastest first. The benchmark is an
// operation like any other; the window opens when it finished, never after a stop.
#pragma once

#include "controls/OSForms.h"
#include "filesources/filesystem/HashBenchmarkOperation.h"
#include "platform/framework/Grids.h"
#include "platform/framework/StdControls.h"

#include <memory>
#include <vector>

namespace controls
{

class TfrmBenchmark final : public TAloneForm
{
public:
    TfrmBenchmark(const std::vector<filesources::TBenchmarkResult>& results, int64_t dataSize);

    framework::Label* lblBenchmarkSize;
    framework::StringGrid* stgResult;
    framework::Button* btnClose;

    void FormClose(framework::CloseAction& action);
};

// The benchmark, ready to be queued (the command shows its progress); when it finished, its window
// opens centred on the main window and the results go to it.
std::unique_ptr<filesources::TBenchmarkOperation> CreateBenchmarkOperation(
    int64_t dataSize = filesources::TBenchmarkOperation::kDataSize);

// Called once the window shows (tests, the screenshot).
void SetBenchmarkShownHook(std::function<void(TfrmBenchmark&)> hook);

} // namespace controls
