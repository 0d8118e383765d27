/*
 * Shows the results of a finished hash benchmark, and makes the operation that leads to them. When
 * the operation from CreateBenchmarkOperation finishes, its handler takes the results out of it,
 * has the application make the window from them and shows it. The constructor copies the figures
 * into the grid as text and keeps neither the results nor the data size. Closing frees the window,
 * so a pointer to it must not be used after that.
 */
#include "controls/BenchmarkForm.h"

#include "filesources/filesystem/FileSystemFileSource.h"
#include "platform/framework/Application.h"
#include "platform/rtl/Format.h"

#include <cstdio>

namespace controls
{

using namespace framework;

namespace
{

std::function<void(TfrmBenchmark&)> s_shownHook;

std::string Decimals3(double value)
{
    // Room for 63 characters and the terminator; snprintf cuts off what is longer. 1234.5 becomes
    // "1234.500".
    char text[64];
    std::snprintf(text, sizeof(text), "%.3f", value);
    return text;
}

} // namespace

void SetBenchmarkShownHook(std::function<void(TfrmBenchmark&)> hook)
{
    s_shownHook = std::move(hook);
}

TfrmBenchmark::TfrmBenchmark(const std::vector<filesources::TBenchmarkResult>& results, int64_t dataSize)
{
    SetName("frmBenchmark");
    SetCaption("Benchmark");
    SetPosition(FormPosition::MainFormCenter);
    SetShowInTaskBar(true);
    SetBorderStyle(BorderStyle::Sizeable);
    SetClientSize(420, 520);
    GetChildSizing().leftRightSpacing = 6;
    GetChildSizing().topBottomSpacing = 6;

    lblBenchmarkSize = &Add<Label>();
    lblBenchmarkSize->SetName("lblBenchmarkSize");
    lblBenchmarkSize->SetAlign(Align::Top);
    lblBenchmarkSize->SetAlignment(Alignment::Center);
    // The integer division drops the remainder: 1572864 bytes show as 1 MB.
    lblBenchmarkSize->SetCaption(rtl::Format("Benchmark data size: %d MB", {static_cast<int64_t>(dataSize / 1048576)}));
    lblBenchmarkSize->GetBorderSpacing().bottom = 6;

    Panel& buttons = Add<Panel>();
    buttons.SetBevelOuter(Bevel::None);
    buttons.SetAlign(Align::Bottom);
    buttons.SetAutoSize(true);
    buttons.GetBorderSpacing().top = 6;
    btnClose = &buttons.Add<Button>();
    btnClose->SetName("btnClose");
    btnClose->SetCaption("&Close");
    btnClose->SetAutoSize(true);
    btnClose->GetConstraints().minWidth = 85;
    btnClose->SetAlign(Align::Right);
    btnClose->SetCancel(true);
    btnClose->onClick = [this](Control&) { Close(); };
    SetCancelButton(btnClose);

    stgResult = &Add<StringGrid>();
    stgResult->SetName("stgResult");
    stgResult->SetAlign(Align::Client);
    stgResult->SetOptions(GridFixedVertLine | GridFixedHorzLine | GridVertLine | GridHorzLine | GridRowSelect |
                          GridThumbTracking);
    stgResult->SetFixedCols(0);
    stgResult->SetColumns({{"Hash", 130, Alignment::Left, Alignment::Left, 1},
                           {"Time (ms)", 110, Alignment::Right, Alignment::Left, 0},
                           {"Speed (MB/s)", 130, Alignment::Right, Alignment::Left, 0}});
    stgResult->SetAutoFillColumns(true);
    // Row 0 holds the headings, so there is one row more than there are results and results[i]
    // goes to row i + 1. An empty list leaves the heading row alone.
    stgResult->SetRowCount(static_cast<int>(results.size()) + 1);
    stgResult->SetFixedRows(1);
    for (size_t i = 0; i < results.size(); ++i)
        stgResult->SetRowTexts(static_cast<int>(i) + 1,
                               {results[i].Hash, std::to_string(results[i].Time), Decimals3(results[i].Speed)});

    onClose = [this](Form&, CloseAction& action) { FormClose(action); };
}

void TfrmBenchmark::FormClose(CloseAction& action)
{
    // The finish handler keeps no pointer to the window, so closing it has to free it as well.
    action = CloseAction::Free;
}

std::unique_ptr<filesources::TBenchmarkOperation> CreateBenchmarkOperation(int64_t dataSize)
{
    // The finish handler set below captures nothing, so it depends on no object that could be gone
    // when the benchmark ends.
    auto operation = std::make_unique<filesources::TBenchmarkOperation>(
        filesources::IFileSourceRef(filesources::TFileSystemFileSource::GetSharedInstance().Get()), dataSize);
    // The application owns the window: the one that started the benchmark may be gone by its end.
    operation->onFinished = [](filesources::TBenchmarkOperation& finished)
    {
        TfrmBenchmark& form =
            Application::Instance().Make<TfrmBenchmark>(finished.ReleaseResults(), finished.DataSize());
        form.Show();
        // Called synchronously from the finish handler, after Show, so the hook gets a window that
        // is already up. An empty hook is skipped.
        if (s_shownHook)
            s_shownHook(form);
    };
    return operation;
}

} // namespace controls
