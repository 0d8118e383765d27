// The verification result window (its lines, colours, keys and the copy of its text) and the hash
// benchmark with its window.
#include "controls/BenchmarkForm.h"
#include "controls/CheckSumRules.h"
#include "controls/CheckSumVerifyForm.h"
#include "controls/DialogScript.h"
#include "digests/Hash.h"
#include "filesources/OperationTestSupport.h"
#include "filesources/filesystem/FileSystemCalcChecksumOperation.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace controls
{
namespace
{

using namespace framework;

class CheckSumWindowsGui : public framework::testing_support::GuiTestFixture
{
protected:
    void TearDown() override
    {
        SetVerifyResultAppearance({});
        SetBenchmarkShownHook({});
        framework::testing_support::GuiTestFixture::TearDown();
    }
    static bool IsShown(Form* form)
    {
        const auto& forms = Screen::Instance().Forms();
        return std::find(forms.begin(), forms.end(), form) != forms.end() && form->Handle() &&
               ::IsWindowVisible(form->Handle());
    }
    static bool IsGone(Form* form)
    {
        const auto& forms = Screen::Instance().Forms();
        return std::find(forms.begin(), forms.end(), form) == forms.end();
    }
};

TEST_F(CheckSumWindowsGui, TheResultShowsItsLinesInTheirColoursAndClosesOnEnterAndEscape)
{
    constexpr Color kSuccess = Rgb(0, 128, 0);
    constexpr Color kError = Rgb(255, 0, 0);
    SetVerifyResultAppearance([] { return TVerifyResultAppearance{kSuccess, kError, Font("Courier New", 12)}; });
    filesources::TVerifyChecksumResult result;
    result.Success = {"a.txt"};
    result.Broken = {"sub\\b.bin"};
    result.Missing = {"gone.txt"};
    for (const WORD key : {VK_RETURN, VK_ESCAPE})
    {
        TfrmCheckSumVerify& form = ShowVerifyCheckSumResult(result);
        ASSERT_TRUE(PumpUntil([&] { return IsShown(&form); }));
        EXPECT_EQ(form.Caption(), "Verify checksum...");
        EXPECT_TRUE(form.ShowInTaskBar());
        EXPECT_EQ(form.ActiveControl(), form.seCheckSumVerify);
        const TextViewModel& lines = form.seCheckSumVerify->Lines();
        const std::vector<TVerifyResultLine> expected = VerifyResultLines(result);
        ASSERT_EQ(lines.LineCount(), static_cast<int>(expected.size()));
        for (int i = 0; i < lines.LineCount(); ++i)
        {
            EXPECT_EQ(lines.LineText(i), expected[static_cast<size_t>(i)].text);
            EXPECT_EQ(lines.LineTag(i), expected[static_cast<size_t>(i)].color);
        }
        EXPECT_EQ(lines.LineText(7), "Broken:");
        EXPECT_EQ(form.seCheckSumVerifySpecialLineColors(kVerifyLineNormal), kColorWindowText);
        EXPECT_EQ(form.seCheckSumVerifySpecialLineColors(kVerifyLineSuccess), kSuccess);
        EXPECT_EQ(form.seCheckSumVerifySpecialLineColors(kVerifyLineError), kError);
        EXPECT_EQ(form.seCheckSumVerifySpecialLineColors(Rgb(1, 2, 3)), Rgb(1, 2, 3));

        // Ctrl+A and Ctrl+C put the whole text on the clipboard.
        form.seCheckSumVerify->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return form.seCheckSumVerify->Focused(); }));
        SetClipboardText("before");
        testing_support::PostKey('A', true);
        testing_support::PostKey('C', true);
        ASSERT_TRUE(PumpUntil([] { return ClipboardText() != "before"; }));
        testing_support::ReleaseCtrl();
        std::string text;
        for (size_t i = 0; i < expected.size(); ++i)
            text += expected[i].text + (i + 1 < expected.size() ? "\r\n" : "");
        EXPECT_EQ(ClipboardText(), text);

        testing_support::PostKey(key);
        EXPECT_TRUE(PumpUntil([&] { return IsGone(&form); })) << "the window frees itself when closed";
    }
}

TEST_F(CheckSumWindowsGui, TheMouseSelectsText)
{
    filesources::TVerifyChecksumResult result;
    result.Success = {"first.txt", "second.txt"};
    TfrmCheckSumVerify& form = ShowVerifyCheckSumResult(result);
    ASSERT_TRUE(PumpUntil([&] { return IsShown(&form); }));
    TextView& view = *form.seCheckSumVerify;
    const int height = view.LineHeight();
    const Point start{3, height * 8 + height / 2};  // before " first.txt"
    const Point end{2000, height * 9 + height / 2}; // past the end of " second.txt"
    ::SendMessageW(view.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
    ::SendMessageW(view.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end.x, end.y));
    ::SendMessageW(view.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
    EXPECT_EQ(view.Lines().SelectedText(), " first.txt\r\n second.txt");
    EXPECT_EQ(view.PositionAt({0, 0}), (TextPosition{0, 0}));
    form.Close();
    EXPECT_TRUE(PumpUntil([&] { return IsGone(&form); }));
}

TEST_F(CheckSumWindowsGui, TheBenchmarkGives23ResultsFastestFirstAndItsWindow)
{
    const int32_t saved = filesources::HashBufferSize();
    filesources::HashBufferSize() = 65536;
    TfrmBenchmark* shown = nullptr;
    SetBenchmarkShownHook([&shown](TfrmBenchmark& form) { shown = &form; });
    std::unique_ptr<filesources::TBenchmarkOperation> operation = CreateBenchmarkOperation(200000);
    std::vector<filesources::TBenchmarkResult> results;
    operation->onFinished = [previous = operation->onFinished, &results](filesources::TBenchmarkOperation& finished)
    {
        results = finished.Results();
        previous(finished);
    };
    {
        operationstest::TExecuteThread thread(*operation);
        thread.Start();
        ASSERT_TRUE(PumpUntil([&] { return shown != nullptr; }, 30));
        thread.WaitFor();
    }
    filesources::HashBufferSize() = saved;
    EXPECT_EQ(operation->GetResult(), filesources::fsorFinished);

    ASSERT_EQ(results.size(), 23u);
    for (size_t i = 1; i < results.size(); ++i)
        EXPECT_LE(results[i - 1].Time, results[i].Time) << results[i].Hash;
    std::vector<std::string> names;
    for (const filesources::TBenchmarkResult& result : results)
    {
        names.push_back(result.Hash);
        EXPECT_GT(result.Speed, 0) << result.Hash;
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), "sfv"), 0);
    for (const std::string_view name : digests::HashAlgorithmNames)
    {
        if (name == "sfv")
            continue;
        EXPECT_EQ(std::count(names.begin(), names.end(), std::string(name)), 1) << name;
    }
    // 200,000 bytes in buffers of 64 KiB: three whole buffers.
    EXPECT_EQ(operation->RetrieveStatistics().TotalBytes, 23 * 3 * 65536);
    EXPECT_EQ(operation->RetrieveStatistics().DoneBytes, 23 * 3 * 65536);

    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Caption(), "Benchmark");
    EXPECT_EQ(shown->stgResult->RowCount(), 24);
    EXPECT_EQ(shown->stgResult->Cell(0, 1), results[0].Hash);
    EXPECT_EQ(shown->stgResult->Cell(1, 1), std::to_string(results[0].Time));
    EXPECT_NE(shown->stgResult->Cell(2, 1).find('.'), std::string::npos);
    EXPECT_EQ(shown->stgResult->Cell(2, 1).size() - shown->stgResult->Cell(2, 1).find('.'), 4u);
    EXPECT_EQ(shown->lblBenchmarkSize->Caption(), "Benchmark data size: 0 MB");
    Form* form = shown;
    shown->Close();
    EXPECT_TRUE(PumpUntil([&] { return IsGone(form); }));
}

TEST_F(CheckSumWindowsGui, AStoppedBenchmarkShowsNoWindow)
{
    bool shown = false;
    SetBenchmarkShownHook([&shown](TfrmBenchmark&) { shown = true; });
    std::unique_ptr<filesources::TBenchmarkOperation> operation = CreateBenchmarkOperation();
    {
        operationstest::TExecuteThread thread(*operation);
        thread.Start();
        operation->Stop();
        thread.WaitFor();
    }
    PumpUntil([] { return false; }, 1);
    EXPECT_EQ(operation->GetResult(), filesources::fsorAborted);
    EXPECT_FALSE(shown);
}

} // namespace
} // namespace controls
