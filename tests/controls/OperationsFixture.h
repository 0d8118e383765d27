// The fixture of the operations viewer's and panel's tests: the program's real manager with fake
// operations the test steers (progress, pause, finish), the dialogs and progress windows installed,
// a configuration folder of its own for session.ini, and everything ended and freed afterwards.
#pragma once

#include "config/ConfigPaths.h"
#include "controls/FakeOperation.h"
#include "controls/FileOpDlg.h"
#include "controls/ShowMsg.h"
#include "filesources/OperationServices.h"
#include "filesources/OperationsManager.h"
#include "foundation/TestFolder.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace controls::operations_testing
{

using namespace filesources;

class TSteeredCopy : public progress_testing::TFakeOperation<TFileSourceCopyOperationStatistics>
{
public:
    explicit TSteeredCopy(std::string description = "Copying")
        : TFakeOperation(fsoCopy, std::move(description))
    {
    }
    using TFileSourceOperation::SetProgress;
};

class OperationsFixture : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        InstallDialogs();
        InstallProgressWindows();
        // No progress window opens unless a test asks for one.
        OperationSettings().ProgressKind = 2;
        m_oldConfigDir = config::ConfigDir;
        config::ConfigDir = m_folder.Path();
    }
    void TearDown() override
    {
        EndAll();
        config::ConfigDir = m_oldConfigDir;
        OperationSettings().ProgressKind = 0;
        GuiTestFixture::TearDown();
    }

    static TOperationsManager& Manager() { return OperationsManager(); }

    TOperationHandle Add(int32_t queue, TSteeredCopy** operation = nullptr, bool showProgress = true,
                         std::string description = "Copying")
    {
        auto owned = std::make_unique<TSteeredCopy>(std::move(description));
        if (operation)
            *operation = owned.get();
        const TOperationHandle handle = Manager().AddOperationToQueue(std::move(owned), queue, false, showProgress);
        m_handles.push_back(handle);
        return handle;
    }
    static TSteeredCopy& Operation(TOperationHandle handle)
    {
        return static_cast<TSteeredCopy&>(Manager().GetItemByHandle(handle)->Operation());
    }
    static int32_t QueueOf(TOperationHandle handle)
    {
        TOperationsManagerItem* item = Manager().GetItemByHandle(handle);
        return item && item->Queue() ? item->Queue()->Identifier() : -100;
    }
    static bool WaitForState(TOperationHandle handle, TFileSourceOperationState state)
    {
        return PumpUntil(
            [&]
            {
                TOperationsManagerItem* item = Manager().GetItemByHandle(handle);
                return item && item->Operation().GetState() == state;
            });
    }
    // Finishes every operation still there, waits for the manager to let them go and for the
    // windows they had to close.
    void EndAll()
    {
        for (TOperationHandle handle : m_handles)
            if (TOperationsManagerItem* item = Manager().GetItemByHandle(handle))
            {
                item->Queue()->UnPause();
                static_cast<TSteeredCopy&>(item->Operation()).finish = true;
                item->Operation().Start();
            }
        EXPECT_TRUE(PumpUntil([] { return OperationsManager().GetOperationsCount() == 0; }));
        for (TOperationHandle handle : m_handles)
            EXPECT_TRUE(PumpUntil([handle] { return !TfrmFileOp::IsOpenedFor(handle); })) << handle;
        m_handles.clear();
        // Closed windows are freed by queued calls.
        for (int i = 0; i < 20; ++i)
        {
            framework::Application::Instance().ProcessMessages();
            ::Sleep(5);
        }
    }

    std::vector<TOperationHandle> m_handles;
    ::testing_support::TestFolder m_folder;
    std::string m_oldConfigDir;
};

} // namespace controls::operations_testing
