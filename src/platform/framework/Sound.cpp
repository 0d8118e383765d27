#include "platform/framework/Sound.h"

#include "platform/framework/Wide.h"

#include <windows.h>

#include <mmsystem.h>

namespace framework
{

namespace
{

SoundPlayer s_player = nullptr;

} // namespace

bool PlaySoundFile(const std::string& fileName)
{
    if (s_player)
        return s_player(fileName);
    const std::wstring wide = Widen(fileName);
    return ::PlaySoundW(wide.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT) != FALSE;
}

void SetSoundPlayer(SoundPlayer player) noexcept
{
    s_player = player;
}

} // namespace framework
