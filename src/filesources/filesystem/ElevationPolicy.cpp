/*
 * Decides whether a failed call may be repeated with administrator rights. ElevationRequired tests
 * the error code against the process-wide flag, and RequestElevation then settles whether to go
 * on, from the answer kept in ElevationState or by asking through the installed prompt. The flag
 * and the prompt are shared by all threads, so one is atomic and the other is guarded by a mutex.
 * ForceDirectoriesSteps stands apart: it only cuts a path into prefixes and touches no disk.
 */
#include "filesources/filesystem/ElevationPolicy.h"

#include "filesources/OperationServices.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace filesources
{

const TResourceString rselevationrequired{"ulng.rselevationrequired", "You need to provide administrator permission"};
const TResourceString rselevationrequireddelete{"ulng.rselevationrequireddelete", "to delete this object:"};
const TResourceString rselevationrequiredopen{"ulng.rselevationrequiredopen", "to open this object:"};
const TResourceString rselevationrequiredcopy{"ulng.rselevationrequiredcopy", "to copy this object:"};
const TResourceString rselevationrequiredcreate{"ulng.rselevationrequiredcreate", "to create this object:"};
const TResourceString rselevationrequiredrename{"ulng.rselevationrequiredrename", "to rename this object:"};
const TResourceString rselevationrequiredhardlink{"ulng.rselevationrequiredhardlink", "to create this hard link:"};
const TResourceString rselevationrequiredsymlink{"ulng.rselevationrequiredsymlink", "to create this symbolic link:"};
const TResourceString rselevationrequiredgetattributes{"ulng.rselevationrequiredgetattributes",
                                                       "to get attributes of this object:"};
const TResourceString rselevationrequiredsetattributes{"ulng.rselevationrequiredsetattributes",
                                                       "to set attributes of this object:"};

namespace
{

std::atomic<bool> s_isElevated{true};
std::mutex s_promptLock;
TElevationPrompt s_prompt;

constexpr int32_t kStateElevateAll = 1;
constexpr int32_t kStateSkipAll = 2;

} // namespace

bool IsElevated() noexcept
{
    return s_isElevated.load();
}

void SetIsElevated(bool elevated) noexcept
{
    s_isElevated.store(elevated);
}

bool IsElevationError(uint32_t errorCode) noexcept
{
    return errorCode == 5 || errorCode == 1300 || errorCode == 1307 || errorCode == 1314;
}

bool ElevationRequired(uint32_t errorCode) noexcept
{
    return !IsElevated() && IsElevationError(errorCode);
}

void SwapElevationState(int32_t& state) noexcept
{
    std::swap(ElevationState(), state);
}

void SetElevationPrompt(TElevationPrompt prompt)
{
    const std::lock_guard lock(s_promptLock);
    s_prompt = std::move(prompt);
}

TMyMsgButton ShowElevationPrompt(const std::string& title, const std::string& text)
{
    TElevationPrompt prompt;
    {
        // Only the copy is made under the lock. The prompt may stay open for long, and holding the
        // mutex meanwhile would block SetElevationPrompt, or deadlock if the prompt itself called
        // it.
        const std::lock_guard lock(s_promptLock);
        prompt = s_prompt;
    }
    return prompt ? prompt(title, text) : msmbSkip;
}

bool RequestElevation(const TResourceString& operationText, std::string_view path, const std::string& errorText)
{
    // Any state but these two asks.
    int32_t& state = ElevationState();
    // `state` is a reference, so the assignments below outlast this call and the next request
    // returns here without a prompt.
    if (state == kStateElevateAll)
        return true;
    if (state == kStateSkipAll)
        return false;
    // Gives three lines: the general sentence, the operation, and the path, such as "to delete
    // this object:" followed by the object's name.
    const std::string text =
        LoadResString(rselevationrequired) + "\r\n" + LoadResString(operationText) + "\r\n" + std::string(path);
    switch (ShowElevationPrompt(errorText, text))
    {
    case msmbOK:
        return true;
    case msmbAll:
        state = kStateElevateAll;
        return true;
    case msmbSkipAll:
        state = kStateSkipAll;
        return false;
    // A plain skip refuses this object only; the state stays as it was, so the next object asks
    // again.
    default:
        return false;
    }
}

std::vector<std::string> ForceDirectoriesSteps(std::string_view path)
{
    std::vector<std::string> steps;
    if (path.empty())
        return steps;
    std::string full(path);
    // The closing delimiter makes the loop yield the full path as its last step: "C:\a\b" gives
    // "C:", "C:\a" and "C:\a\b".
    if (full.back() != '\\')
        full += '\\';
    size_t start = 0;
    if (full.size() > 2 && full[0] == '\\' && full[1] == '\\')
    {
        // The delimiter that ends the share name: the second one after the leading pair.
        const size_t afterServer = full.find('\\', 2);
        // For "\\server\share\dir" the search stops at index 14, so "\\server" is never a step. A
        // server without a share gives no steps at all.
        start = afterServer == std::string::npos ? full.size() : full.find('\\', afterServer + 1);
        if (start == std::string::npos)
            start = full.size();
    }
    else if (full[0] == '\\')
    {
        // Skips the root delimiter, whose prefix would be empty: "\a\b" gives "\a" and "\a\b".
        start = 1;
    }
    for (size_t i = start; i < full.size(); ++i)
    {
        if (full[i] == '\\' && i > 0)
            steps.push_back(full.substr(0, i));
    }
    return steps;
}

} // namespace filesources
