// The names and rules of the single-instance hand-over that need no system: the server names tried
// in turn, and the decision whether this process may run as a full instance.
#pragma once

#include <string>
#include <string_view>

namespace startup
{

// The next candidate: the trailing run of digits counted up by one as text (no leading zeros, no
// limit of width), or "2" appended when there is none. "" gives 2, abc9 abc10, x007 x8.
std::string NextServerName(std::string_view serverName);

// "Velmora" for an empty server name, else "Velmora-" and the name.
std::string InstanceNameFor(std::string_view appName, std::string_view serverName);

// True when neither the single-instance setting nor the client option asks for a hand-over, or when
// this process became the server.
inline bool MayRunAsFullInstance(bool onlyOneAppInstance, bool client, bool firstInstance)
{
    return !(onlyOneAppInstance || client) || firstInstance;
}

} // namespace startup
