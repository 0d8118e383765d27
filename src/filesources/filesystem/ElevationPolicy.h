// When a failed file-system call may be repeated with administrator rights: whether the process
// already has them, which errors rights could cure, the calling thread's remembered answer and the
// question to the user. The elevation wrappers (Elevation.h) ask here; the prompt window plugs in
// through SetElevationPrompt.
#pragma once

#include "filesources/DialogServices.h"
#include "filesources/Services.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

extern const TResourceString rselevationrequired;
extern const TResourceString rselevationrequireddelete;
extern const TResourceString rselevationrequiredopen;
extern const TResourceString rselevationrequiredcopy;
extern const TResourceString rselevationrequiredcreate;
extern const TResourceString rselevationrequiredrename;
extern const TResourceString rselevationrequiredhardlink;
extern const TResourceString rselevationrequiredsymlink;
extern const TResourceString rselevationrequiredgetattributes;
extern const TResourceString rselevationrequiredsetattributes;

// True when the process runs elevated or user-account control does not apply: then no call is ever
// repeated. Start-up sets it once, before any wrapper runs; until then it is true, so the wrappers
// behave exactly like the plain calls.
bool IsElevated() noexcept;
void SetIsElevated(bool elevated) noexcept;

// The errors that administrator rights could cure: access denied, not all privileges assigned,
// invalid owner, privilege not held.
bool IsElevationError(uint32_t errorCode) noexcept;
// False in an elevated process; else IsElevationError.
bool ElevationRequired(uint32_t errorCode) noexcept;

// Exchanges the calling thread's remembered answer with `state`. A window with file actions keeps its
// own and swaps it in around each action, so "for all objects" lasts as long as the window.
void SwapElevationState(int32_t& state) noexcept;

// Shows the question and answers msmbOK, msmbSkip, msmbSkipAll or msmbAll. The prompt runs on the main
// thread; a worker thread waits for it. Installed by the window that asks; without one the answer is
// msmbSkip.
using TElevationPrompt = std::function<TMyMsgButton(const std::string& title, const std::string& text)>;
void SetElevationPrompt(TElevationPrompt prompt);
TMyMsgButton ShowElevationPrompt(const std::string& title, const std::string& text);

// Whether the failed call may go to the elevated worker: the thread's remembered answer, else the
// user's. `errorText` (the failed call's system error text) becomes the prompt's title. Answers for
// all objects are remembered for the calling thread.
bool RequestElevation(const TResourceString& operationText, std::string_view path, const std::string& errorText);

// The folders ForceDirectoriesUAC checks and creates, outermost first: every prefix before a
// delimiter, starting at the end of the share of a network path ("\\server\share" is the first) or
// after a leading delimiter. Empty for an empty path.
std::vector<std::string> ForceDirectoriesSteps(std::string_view path);

} // namespace filesources
