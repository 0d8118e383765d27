// How operations that know no window ask the user: the answers a question can offer, the object
// that answers (TFileSourceOperationUI), and the one that asks with the message box.
#pragma once

#include "filesources/DialogServices.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

enum TFileSourceOperationUIResponse : uint8_t
{
    fsourInvalid = 0,
    fsourOk = 1,
    fsourNo = 2,
    fsourYes = 3,
    fsourCancel = 4,
    fsourNone = 5,
    fsourAppend = 6,
    fsourResume = 7,
    fsourCopyInto = 8,
    fsourCopyIntoAll = 9,
    fsourOverwrite = 10,
    fsourOverwriteAll = 11,
    fsourOverwriteOlder = 12,
    fsourOverwriteSmaller = 13,
    fsourOverwriteLarger = 14,
    fsourAutoRenameSource = 15,
    fsourAutoRenameTarget = 16,
    fsourRenameSource = 17,
    fsourSkip = 18,
    fsourSkipAll = 19,
    fsourIgnore = 20,
    fsourIgnoreAll = 21,
    fsourAll = 22,
    fsourRetry = 23,
    fsourAbort = 24,
    fsourRetryAdmin = 25,
    fsourUnlock = 26,
    fsouaCompare = 27, // an action, not an answer
};

constexpr int kFileSourceOperationUIResponseCount = fsouaCompare + 1;

// The responses that are actions: only fsouaCompare.
using TFileSourceOperationUIAction = TFileSourceOperationUIResponse;
using TFileSourceOperationUIActionHandler = std::function<void(TFileSourceOperationUIAction action)>;
using TFileSourceOperationUIResponses = std::vector<TFileSourceOperationUIResponse>;

TMyMsgButton ResponseToButton(TFileSourceOperationUIResponse response) noexcept;
// An action button answers nothing: fsourInvalid.
TFileSourceOperationUIResponse ButtonToResponse(TMyMsgButton button) noexcept;

// The fixed answer sets of file operations' error questions.
inline const TFileSourceOperationUIResponses& RetrySkipAbortResponses()
{
    static const TFileSourceOperationUIResponses s_responses{fsourRetry, fsourSkip, fsourSkipAll, fsourAbort};
    return s_responses;
}

class TFileSourceOperationUI
{
public:
    TFileSourceOperationUI() = default;
    TFileSourceOperationUI(const TFileSourceOperationUI&) = delete;
    TFileSourceOperationUI& operator=(const TFileSourceOperationUI&) = delete;
    virtual ~TFileSourceOperationUI() = default;

    // Always called in the main thread.
    virtual TFileSourceOperationUIResponse AskQuestion(const std::string& message, const std::string& question,
                                                       const TFileSourceOperationUIResponses& possibleResponses,
                                                       TFileSourceOperationUIResponse defaultOKResponse,
                                                       TFileSourceOperationUIResponse defaultCancelResponse,
                                                       const TFileSourceOperationUIActionHandler& actionHandler) = 0;
};

// Asks with the message box: one button a response, in the given order.
class TFileSourceOperationMessageBoxesUI : public TFileSourceOperationUI
{
public:
    TFileSourceOperationUIResponse AskQuestion(const std::string& message, const std::string& question,
                                               const TFileSourceOperationUIResponses& possibleResponses,
                                               TFileSourceOperationUIResponse defaultOKResponse,
                                               TFileSourceOperationUIResponse defaultCancelResponse,
                                               const TFileSourceOperationUIActionHandler& actionHandler) override;

private:
    void MsgBoxActionHandler(TMyMsgButton button);

    TFileSourceOperationUIActionHandler m_actionHandler;
};

// The frame of options that an operation kind contributes to its dialog. Frames are windows, which
// the file sources cannot see: an operation names its frame by a key, and the window layer registers
// the class for that key at start-up (a subclass of this one that makes the frame).
class TFileSourceOperationOptionsUIClass
{
public:
    TFileSourceOperationOptionsUIClass() = default;
    TFileSourceOperationOptionsUIClass(const TFileSourceOperationOptionsUIClass&) = delete;
    TFileSourceOperationOptionsUIClass& operator=(const TFileSourceOperationOptionsUIClass&) = delete;
    virtual ~TFileSourceOperationOptionsUIClass() = default;
};

// Main thread, start-up: the class must live as long as the program (null removes it).
void RegisterOptionsUIClass(std::string_view key, const TFileSourceOperationOptionsUIClass* uiClass);
// Null when none is registered for the key.
const TFileSourceOperationOptionsUIClass* FindOptionsUIClass(std::string_view key) noexcept;

} // namespace filesources
