/*
 * Composes the readable version texts from numbers and strings handed to it or stored in the
 * globals, without asking the system for anything. ComposeOSVersionText takes the Windows name
 * from VersionName and adds service pack and architecture, while ComposeVersionNumber formats the
 * program's own version. GetVersionText joins the finished pieces and so needs
 * GetVersionInformation to have filled the globals first.
 */
#include "main/startup/VersionInfo.h"

#include "foundation/AppName.h"

namespace startup
{

std::string ToolkitVersionText()
{
    return "Ravlen framework over Win32";
}

std::string CompilerVersionText()
{
#if defined(__clang__)
    // Clang is tested first because it defines __GNUC__ as well and would otherwise be reported as
    // GCC.
    return "Clang " __clang_version__;
#elif defined(__GNUC__)
    return "GCC " __VERSION__;
#else
    return "unknown";
#endif
}

namespace
{

std::string ServerRelease(uint32_t build)
{
    switch (build)
    {
    case 14393:
        return "2016";
    case 17763:
        return "2019";
    case 18363:
        return "1909";
    case 19041:
        return "2004";
    case 19042:
        return "20H2";
    case 20348:
        return "2022";
    default:
        // A build that is not listed still gets a usable text, for example "10.0.26100".
        return "10.0." + std::to_string(build);
    }
}

// What follows "Windows" for the version itself; empty for an unknown one.
std::string VersionName(const OsVersionRecord& os)
{
    const bool workstation = os.productType == 1;
    const bool server = os.productType == 3;
    // Folds both numbers into one switch key: 6.1 becomes 6001 and 10.0 becomes 10000.
    const uint32_t version = os.major * 1000 + os.minor;
    // The platform has to be told apart first, because Windows 95 and NT 4 both report version
    // 4.0, which is key 4000.
    if (os.platformId == 1)
    {
        switch (version)
        {
        case 4000:
            return " 95";
        case 4010:
            return " 98";
        case 4090:
            return " ME";
        default:
            return {};
        }
    }
    if (os.platformId != 2)
        return {};
    if (os.major == 3)
        return " NT 3.5";
    if (os.major == 4)
        return " NT 4";
    switch (version)
    {
    case 5000:
        return " 2000";
    case 5001:
        // The mask is compared as a whole: 0x0200 gives " XP Home", but 0x0300 gives plain " XP".
        return std::string(" XP") + (os.suiteMask == 0x0200 ? " Home" : os.suiteMask == 0 ? " Professional" : "");
    case 5002:
        if (workstation && os.processorArchitecture == 9)
            return " XP Professional x64";
        if (server)
            return os.suiteMask == 0x8000 ? " Home Server" : " Server 2003";
        return {};
    case 6000:
        if (workstation)
            return std::string(" Vista") + (os.suiteMask == 0 ? " Ultimate" : os.suiteMask == 0x0200 ? " Home" : "");
        return server ? " Server 2008" : "";
    case 6001:
        return workstation ? " 7" : server ? " Server 2008 R2" : "";
    case 6002:
        return workstation ? " 8" : server ? " Server 2012" : "";
    case 6003:
        return workstation ? " 8.1" : server ? " Server 2012 R2" : "";
    case 10000:
        if (workstation)
        {
            // Windows 11 still reports version 10.0; the build number alone tells it from Windows
            // 10.
            std::string text = os.build >= 22000 ? " 11" : " 10";
            if (os.suiteMask & 0x0200)
                text += " Home";
            std::optional<std::string> release;
            // From build 19042 on the display version is preferred, with the release id as
            // fallback. Build 22631 with "23H2" and the Home bit gives " 11 Home 23H2"; with
            // neither value the release is left out.
            if (os.build >= 19042 && os.displayVersion)
                release = os.displayVersion;
            else if (os.releaseId)
                release = os.releaseId;
            if (release)
                text += " " + *release;
            return text;
        }
        return server ? " Server " + ServerRelease(os.build) : "";
    default:
        return {};
    }
}

} // namespace

std::string ComposeOSVersionText(const std::optional<OsVersionRecord>& record)
{
    std::string text = "Windows";
    if (!record)
        return text;
    const std::string name = VersionName(*record);
    // An unknown system ends here, as in "Windows Build 9999", without service pack or
    // architecture.
    if (name.empty())
        return text + " Build " + std::to_string(record->build);
    text += name;
    if (record->servicePackMajor > 0)
    {
        // Service pack 1.0 is written " SP1" and 1.2 is written " SP1.2", so Windows 7 may read
        // "Windows 7 SP1 x86_64".
        text += " SP" + std::to_string(record->servicePackMajor);
        if (record->servicePackMinor > 0)
            text += "." + std::to_string(record->servicePackMinor);
    }
    switch (record->processorArchitecture)
    {
    case 9:
        return text + " x86_64";
    case 12:
        return text + " aarch64";
    default:
        return text + " i386";
    }
}

std::string ComposeVersionNumber(uint32_t major, uint32_t minor, uint32_t release, uint32_t fileFlags)
{
    // The release number is always written: "1.2.0", never "1.2." for a zero.
    std::string text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(release);
    // Flags 2 give " gamma" and 10 (2 plus 8) give " alpha"; 8 alone adds nothing.
    if (fileFlags & 2)
        text += (fileFlags & 8) ? " alpha" : " gamma";
    return text;
}

std::string GetVersionText()
{
    std::string text = std::string(foundation::kAppName) + "\r\n";
    text += "A two-panel file manager, built by its developers and translators\r\n";
    text += "Version: " + VersionNumber + "\r\n";
    text += std::string("Revision: ") + kRevisionText + "\r\n";
    text += std::string("Commit: ") + kCommitText + "\r\n";
    text += std::string("Build: ") + kBuildDate + "\r\n";
    text += "Toolkit: " + ToolkitVersionText() + "\r\n";
    text += "Compiler: " + CompilerVersionText() + "\r\n";
    text += std::string("Platform: ") + kTargetText + WidgetSetName + "\r\n";
    // The system line carries no line break, so the optional library line brings its own and the
    // text never ends in one.
    text += "System: " + OSVersionText;
    if (!WidgetSetLibraryVersion.empty())
        text += "\r\nWidgetset library: " + WidgetSetLibraryVersion;
    return text;
}

} // namespace startup
