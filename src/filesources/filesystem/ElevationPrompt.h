// The question before a call goes to the elevated worker: a small dialog with the system's shield,
// the text naming the object, and a tick box that makes the answer hold for all current objects.
#pragma once

#include "filesources/DialogServices.h"
#include "platform/framework/Form.h"
#include "platform/framework/StdControls.h"

#include <functional>
#include <string>

namespace filesources
{

class TfrmElevation final : public framework::Form
{
public:
    TfrmElevation();

    framework::Image* imgShield;
    framework::Label* lblText;
    framework::CheckBox* chkElevateAll;
    framework::Panel* ButtonPanel;
    framework::Button* btnOK;
    framework::Button* btnCancel;
    // Whether the user changed the tick box since the prompt opened.
    bool tickChanged = false;
};

// The answer to a closed prompt: OK gives msmbAll or msmbOK by the tick box; anything else gives
// msmbSkipAll only when the user set the tick himself. The box is ticked when the prompt opens, for
// the agreement: a Cancel pressed past it refuses this one object, never every later one.
TMyMsgButton ElevationAnswer(int modalResult, bool elevateAll, bool tickChanged) noexcept;

// Shows the prompt on the main thread; a calling worker thread waits for the answer.
TMyMsgButton ShowElevationForm(const std::string& title, const std::string& text);

// Makes the prompt the question of the elevation wrappers. Start-up calls it once the application
// is initialised.
void InstallElevationPrompt();

// Called on the main thread once the prompt shows (tests answer it, the screenshot photographs it).
void SetElevationPromptShownHook(std::function<void(TfrmElevation&)> hook);

} // namespace filesources
