#include "foundation/WindowsInfo.h"

#include "foundation/PathUtils.h"

namespace foundation
{

bool PackageVersion::AtLeast(uint16_t wantedMajor, uint16_t wantedMinor) const noexcept
{
    return known && (wantedMajor < major || (wantedMajor == major && minor >= wantedMinor));
}

TElevationState DecideElevationState(const ElevationInputs& inputs)
{
    if (inputs.osMajorVersion < 6)
        return esNoUac;
    if (!inputs.elevationType)
        return esCanElevate;
    switch (*inputs.elevationType)
    {
    case 2: // full: the process runs elevated
        return esElevated;
    case 3: // limited: a filtered administrator
        return esCanElevate;
    case 1: // default: no split token; whether elevation is on offer depends on the policy
        if (!inputs.enableLua)
            return esCanElevate;
        if (*inputs.enableLua == 0)
            return esNoUac;
        if (!inputs.consentPromptBehaviorUser)
            return esCanElevate;
        // 0: requests of standard users are refused without asking.
        return *inputs.consentPromptBehaviorUser == 0 ? esNoUac : esCanElevate;
    default:
        return esCanElevate;
    }
}

bool DecideRemoteSession(const RemoteSessionInputs& inputs)
{
    if (inputs.remoteSessionMetric)
        return true;
    if (inputs.osMajorVersion < 6 || !inputs.glassSessionId || !inputs.processSessionId)
        return false;
    return *inputs.glassSessionId != *inputs.processSessionId;
}

void AddOneDriveFolders(std::vector<std::string>& list, const std::string& knownFolder,
                        const std::string& consumerVariable, const std::string& commercialVariable,
                        const std::vector<std::string>& mountPoints)
{
    const auto addNew = [&list](const std::string& folder)
    {
        if (folder.empty())
            return;
        for (const std::string& present : list)
            if (FileNamesEqual(present, folder))
                return;
        list.push_back(folder);
    };
    addNew(knownFolder);
    addNew(consumerVariable);
    addNew(commercialVariable);
    for (const std::string& mountPoint : mountPoints)
        addNew(mountPoint);
}

std::u16string CombinePathValues(const std::optional<std::u16string>& machinePath,
                                 const std::optional<std::u16string>& userPath)
{
    std::u16string value;
    for (const auto* part : {&machinePath, &userPath})
    {
        if (!*part)
            continue;
        value += **part;
        if (value.empty() || value.back() != u';')
            value += u';';
    }
    return value;
}

std::string ShortcutLinkName(std::string_view linkName)
{
    const std::string_view name = linkName.substr(linkName.find_last_of("\\/") + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && name.size() - dot == 4)
    {
        std::string ext(name.substr(dot));
        for (char& c : ext)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (ext == ".lnk")
            return std::string(linkName);
    }
    return std::string(linkName) + ".lnk";
}

int RestoreShowCommand(int placementShowCommand)
{
    constexpr int kShowNormal = 1, kShowMinimized = 2, kShowMaximized = 3, kRestore = 9;
    if (placementShowCommand == kShowMinimized)
        return kRestore;
    if (placementShowCommand == kShowMaximized)
        return kShowMaximized;
    return kShowNormal;
}

} // namespace foundation
