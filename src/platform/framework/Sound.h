// Playing a sound file without waiting for it. Tests replace the player: under Xvfb there is no audio,
// and what was played cannot be heard back.
#pragma once

#include <string>

namespace framework
{

// Plays the file (UTF-8 path) asynchronously, never the system's default sound in its place; true
// when playing began.
bool PlaySoundFile(const std::string& fileName);

using SoundPlayer = bool (*)(const std::string& fileName);
// Null restores the system's player.
void SetSoundPlayer(SoundPlayer player) noexcept;

} // namespace framework
