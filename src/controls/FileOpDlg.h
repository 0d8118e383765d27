// The window that shows one running operation, or the head of one sequential queue: what it does,
// the file it is on, two bars, speed and time left, and buttons to pause, cancel, send it to the
// operations panel or open the operations viewer. It polls the operation's statistics copies every
// 100 ms and looks its item up again by handle on every use, since the manager may free the item
// between any two messages. Shown modally it runs the operation itself in the main thread. The unit
// also plays the end-of-operation sound.
#pragma once

#include "controls/LUXProgressBar.h"
#include "controls/OSForms.h"
#include "controls/ProgressTexts.h"
#include "filesources/EnumSet.h"
#include "filesources/Method.h"
#include "filesources/OperationsManager.h"
#include "platform/framework/ExtControls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace config
{
struct TMainSettings;
}

namespace framework
{
class Button;
class Label;
class Panel;
class Timer;
} // namespace framework

namespace filesources
{
class TFileSourceOperationMessageBoxesUI;
struct TFileSourceWipeOperationStatistics;
} // namespace filesources

namespace controls
{

using filesources::TOperationHandle;

enum TOperationProgressWindowEvent : uint8_t
{
    opwevOpened = 0,
    opwevClosed = 1,
};
using TOperationProgressWindowEvents = filesources::TEnumSet<TOperationProgressWindowEvent, 2>;
using TOperationProgressWindowEventNotify = filesources::TMethod<TOperationHandle, TOperationProgressWindowEvent>;

// TOperationProgressWindowOptions
constexpr unsigned opwoIfExistsBringToFront = 1;
constexpr unsigned opwoStartMinimized = 2;

// The pause button: its picture shows what a click does (start or pause); drawn, so that it follows
// the density and the system's text colour.
class TPauseStartButton : public framework::SpeedButton
{
public:
    TPauseStartButton();
    bool StartPicture() const noexcept { return m_startPicture; }
    void SetStartPicture(bool start);

protected:
    void Paint(framework::Canvas& canvas) override;

private:
    bool m_startPicture = false;
};

class TfrmFileOp : public TModalDialog
{
public:
    // Owned by the application. A handle that names no item closes the window at once.
    explicit TfrmFileOp(TOperationHandle operationHandle);
    ~TfrmFileOp() override;
    static TfrmFileOp& CreateForQueue(int32_t queueIdentifier);

    static void ShowFor(TOperationHandle operationHandle, unsigned options);
    static void ShowForQueue(int32_t queueIdentifier, unsigned options);
    static bool IsOpenedFor(TOperationHandle operationHandle);
    static bool IsOpenedForQueue(int32_t queueIdentifier);
    static void AddEventsListener(TOperationProgressWindowEvents events, TOperationProgressWindowEventNotify handler);
    static void RemoveEventsListener(TOperationProgressWindowEvents events,
                                     TOperationProgressWindowEventNotify handler);
    // The handle of the queue's first item, 0 when the queue is missing or empty.
    static TOperationHandle GetFirstOperationHandle(int32_t queueIdentifier);
    // The open window bound to the handle, or null.
    static TfrmFileOp* FindFor(TOperationHandle operationHandle);
    // The window progress windows stay above, so that a click on it hides none of them; null: none.
    // The main window sets itself while it lives.
    static void SetOwnerWindow(framework::Form* owner);

    // Without "To panel" and "View all"; runs the operation until it ends.
    int ShowModal();
    // Closes without the cancel question; the operation goes on.
    void CloseDialog();
    // Pauses, asks whether to cancel, then stops or resumes; true when the window may close.
    bool CancelOperation();

    TOperationHandle OperationHandle() const noexcept { return m_operationHandle; }
    int32_t QueueIdentifier() const noexcept { return m_queueIdentifier; }
    bool Bound() const noexcept { return m_operationHandle != filesources::InvalidOperationHandle; }
    // One update of the display, as the timer makes it every 100 ms.
    void UpdateTimerEvent();

    framework::Panel* pnlClient = nullptr;
    framework::Panel* pnlQueue = nullptr;
    framework::Label* lblCurrentOperation = nullptr;
    framework::Label* lblCurrentOperationText = nullptr;
    framework::Panel* pnlFrom = nullptr;
    framework::Label* lblFrom = nullptr;
    framework::Label* lblFileNameFrom = nullptr;
    framework::Panel* pnlTo = nullptr;
    framework::Label* lblTo = nullptr;
    framework::Label* lblFileNameTo = nullptr;
    framework::Label* lblEstimated = nullptr;
    TLUXProgressBar* pbCurrent = nullptr;
    TLUXProgressBar* pbTotal = nullptr;
    framework::Panel* pnlButtons = nullptr;
    framework::Button* btnMinimizeToPanel = nullptr;
    framework::Button* btnViewOperations = nullptr;
    framework::Button* btnCancel = nullptr;
    TPauseStartButton* btnPauseStart = nullptr;
    framework::Label* lblFileCount = nullptr;

protected:
    void ExecuteModal() override;
    void DoClose(framework::CloseAction& action) override;

private:
    static void ShowExistingWindow(TfrmFileOp& window, unsigned options);
    static void ShowNewWindow(TfrmFileOp& window, unsigned options);

    void FormCreate();
    bool InitializeControls();
    void InitializeLayout(filesources::TFileSourceOperationType kind);
    void FinalizeControls();
    bool RegisterOpenedForm();
    void UnregisterOpenedForm();
    filesources::TOperationsManagerItem* Item() const;
    bool InSequentialQueue(const filesources::TOperationsManagerItem& item) const;
    void UpdateOperation(filesources::TOperationsManagerItem& item);
    void UpdatePauseStartButton(filesources::TOperationsManagerItem* item);
    void UpdateCaption(filesources::TOperationsManagerItem& item);
    void SetFileName(framework::Label& label, const std::string& path);
    void UpdateFileBytes(const filesources::TFileSourceWipeOperationStatistics& s, bool running, bool withFileName);
    void SetBarProgress(TLUXProgressBar& bar, int64_t done, int64_t total, bool running, std::string (*text)(int64_t));
    void SetProgressBytes(TLUXProgressBar& bar, int64_t done, int64_t total, bool running);
    void SetProgressCount(TLUXProgressBar& bar, int64_t done, int64_t total, bool running);
    void SetCurrentFileBytes(const std::string& file, int64_t done, int64_t total, bool running);
    void SetSpeedAndTime(bool running, rtl::TDateTime remaining, const std::string& speedText);
    void SetFileCount(int64_t done, int64_t total);
    void PauseStartClick();
    void CancelClick();
    void ViewOperationsClick();

    TOperationHandle m_operationHandle = filesources::InvalidOperationHandle;
    int32_t m_queueIdentifier = 0;
    framework::Timer* m_updateTimer = nullptr;
    std::unique_ptr<filesources::TFileSourceOperationMessageBoxesUI> m_userInterface;
    bool m_stopOnClose = false;
    bool m_closed = false; // closed before it was ever shown: never show it
};

// The manager's routines (Installed by InstallProgressWindows): a window for a newly queued item
// by "ProgressKind", and the modal window that runs a modal item.
void ShowOperationProgress(filesources::TOperationsManagerItem& item);
void ShowOperationProgressModal(filesources::TOperationsManagerItem& item);
// Plugs the windows into the program's operations manager and lets operations that run in the
// main thread keep the windows alive. Start-up calls it once, after InstallDialogs.
void InstallProgressWindows();

// "View all": opens the operations viewer on the operation (free queue) or the queue (sequential).
using TViewOperationsHook = std::function<void(TOperationHandle operationHandle, int32_t queueIdentifier)>;
void SetViewOperationsHook(TViewOperationsHook hook);

// The end-of-operation sound, for an item that leaves the manager.
void PlayOperationSound(filesources::TOperationsManagerItem& item);
// Plays it for every item that leaves the program's operations manager, with the settings of
// SetOperationSoundSettings (none until they are given). Start-up calls it once; a second call
// adds nothing.
void InstallOperationSounds();
bool PlaySoundFile(const std::string& fileName);
TOperationSoundSettings& OperationSoundSettings() noexcept;
// Takes "Duration" and the sound files of the "Sounds" node from loaded settings.
void SetOperationSoundSettings(const config::TMainSettings& settings);

} // namespace controls
