#include "main/window/CommandLineLogic.h"

#include "config/TextHelpers.h"
#include "foundation/PathUtils.h"
#include "foundation/Quoting.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <exception>

namespace mainwindow
{
namespace
{

constexpr unsigned kTypingMask =
    config::kShiftAlt | config::kShiftCtrl | config::kShiftMeta | config::kShiftSuper | config::kShiftHyper;
constexpr std::array<unsigned, 3> kStateSets{0, config::kShiftAlt, config::kShiftCtrl | config::kShiftAlt};
constexpr uint16_t kVkSpace = 0x20;

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool AltGrTypesPlain(const config::TKeyTypingActions& actions, bool altGrLayout, unsigned masked) noexcept
{
    return altGrLayout && masked == (config::kShiftCtrl | config::kShiftAlt) && actions[config::ktmCtrlAlt] == 0 &&
           actions[config::ktmNone] == 1;
}

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

// Left with the panel: controls, blanks and the selection keys.
bool IsPanelCharacter(const std::string& character)
{
    if (character.size() != 1)
        return false;
    const auto c = static_cast<unsigned char>(character[0]);
    return c < 33 || c == '*' || c == '+' || c == '-';
}

// "wfx://name\dir", "smb://host": an address that names its own source, wherever the panel is.
bool NamesItsOwnSource(const std::string& line)
{
    const std::string typed =
        foundation::UnquoteTrimmed(std::string_view(line).substr(std::min<size_t>(3, line.size())));
    const size_t scheme = typed.find("://");
    if (scheme == std::string::npos || scheme < 2)
        return false;
    return std::all_of(typed.begin(), typed.begin() + static_cast<std::ptrdiff_t>(scheme),
                       [](char c)
                       {
                           const auto u = static_cast<unsigned char>(c);
                           return std::isalnum(u) != 0 || c == '+' || c == '-' || c == '.';
                       });
}

void ChangeFolder(ICommandLineHost& host, const std::string& line)
{
    const std::string expanded = host.ExpandVariables(line);
    std::string target;
    std::string fileName;
    if (expanded.size() <= 2)
        target = host.HomeFolder();
    else
    {
        const std::string typed = foundation::UnquoteTrimmed(std::string_view(expanded).substr(3));
        if (typed == "\\")
        {
            host.GoToRoot();
            return;
        }
        if (typed == "..")
        {
            host.GoToParent();
            return;
        }
        std::string base = host.CurrentPath();
        if (!base.empty() && base.back() != '\\' && base.back() != '/')
            base += '\\';
        target = foundation::ResolveDotSegments(foundation::MakeAbsolutePath(base, typed));
        if (host.FileExists(target))
        {
            fileName = foundation::ExtractNamePart(target);
            target = foundation::ExtractDirPart(target);
        }
    }
    const std::string reached = host.OpenFolder(target, fileName);
    const std::string wanted = foundation::StripTrailingDelimiter(target);
    if (config::SameTextAscii(foundation::StripTrailingDelimiter(reached), wanted) && host.TerminalActive())
        host.TerminalChangeDir(wanted);
}

} // namespace

void PushCommandHistory(std::vector<std::string>& items, const std::string& line, int32_t maxItems)
{
    if (IsBlank(line))
        return;
    std::erase(items, line);
    items.insert(items.begin(), line);
    if (maxItems >= 0 && items.size() > static_cast<size_t>(maxItems))
        items.pop_back();
}

namespace
{

// "Z:", "Z:\folder", "vfs:\", "name://...": a place named by its drive or its kind of source, never a
// path of the current source that holds a colon further on.
bool StartsWithDriveOrScheme(std::string_view target)
{
    const size_t colon = target.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(target[0])))
        return false;
    for (size_t i = 1; i < colon; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(target[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    if (colon == 1)
        return true;
    return colon + 1 < target.size() && (target[colon + 1] == '\\' || target[colon + 1] == '/');
}

} // namespace

void ExecuteCommandLine(ICommandLineHost& host, const std::string& line, bool runInTerminal)
{
    // Enter on an empty command line would start no program but report an error for it.
    if (IsBlank(line))
        return;
    const std::string lower = LowerAscii(line);
    const bool changeFolder = lower.starts_with("cd ") || lower == "cd";
    // A plug-in's panel takes its own commands, but not a folder named with its drive or an address of
    // another source ("cd Z:\folder", "cd vfs:\", "cd wfx://other"): those are reached from any panel.
    const bool namesAPlace = changeFolder && line.size() > 3 &&
                             (NamesItsOwnSource(host.ExpandVariables(line)) ||
                              StartsWithDriveOrScheme(foundation::UnquoteTrimmed(std::string_view(line).substr(3))));
    if (!host.DirectAccess() && !namesAPlace)
    {
        host.ExecuteInSource(line);
        return;
    }
    if (changeFolder)
    {
        ChangeFolder(host, line);
        return;
    }
    std::string rest = line;
    if (line.size() == 2 && line[1] == ':')
    {
        const std::vector<std::string> names = host.DriveDisplayNames();
        const std::string letter = lower.substr(0, 1);
        for (size_t i = 0; i < names.size(); ++i)
            if (LowerAscii(names[i]) == letter)
            {
                host.OpenDrive(i);
                break;
            }
        rest.clear();
    }
    if (rest.empty())
        return;
    if (host.TerminalActive())
    {
        host.TerminalWrite(host.ExpandVariables(rest) + "\r\n");
        return;
    }
    try
    {
        const foundation::ProgramAndArgs split =
            foundation::SplitProgramAndArgs(rest, [&host](const std::string& path) { return host.FileExists(path); });
        host.RunExternal(split.program, split.parameters, host.CurrentPath(), runInTerminal);
    }
    catch (const std::exception& error)
    {
        host.ShowCommandLineError(std::string("Error in command line") + ": " + error.what());
    }
}

bool EnterRunsCommandLine(unsigned shift, bool& inTerminal) noexcept
{
    if ((shift & (config::kShiftAlt | config::kShiftCtrl | config::kShiftMeta)) != 0)
        return false;
    inTerminal = (shift & config::kShiftShift) != 0;
    return true;
}

std::string TypeShortcutCharacter(const config::TKeyTypingActions& actions, bool altGrLayout, unsigned shift,
                                  uint16_t key, bool commandLineEmpty, const KeyCharacterFunction& keyCharacter)
{
    if (key == 0 || key > 0xFF)
        return {};
    const unsigned masked = shift & kTypingMask;
    for (size_t state = 0; state < kStateSets.size(); ++state)
    {
        if (actions[state] != 1)
            continue;
        const unsigned set = kStateSets[state];
        const bool viaAltGr = state == config::ktmNone && AltGrTypesPlain(actions, altGrLayout, masked);
        if (!((set != 0 && set == masked) || viaAltGr))
            continue;
        if (key == kVkSpace && commandLineEmpty)
            return {};
        foundation::TShiftState wanted = foundation::ssShift | foundation::ssCaps;
        const unsigned others = masked & ~set;
        if (others & config::kShiftAlt)
            wanted |= foundation::ssAlt;
        if (others & config::kShiftCtrl)
            wanted |= foundation::ssCtrl;
        if (viaAltGr)
            wanted |= foundation::ssAltGr;
        std::string character = keyCharacter(static_cast<uint8_t>(key), wanted);
        if (character.empty() || (character.size() == 1 && static_cast<unsigned char>(character[0]) < 32))
            return {};
        return character;
    }
    return {};
}

bool TypedCharacterGoesToCommandLine(const config::TKeyTypingActions& actions, bool altGrLayout, unsigned shift,
                                     const std::string& character)
{
    if (character.empty() || IsPanelCharacter(character))
        return false;
    return actions[config::ktmNone] == 1 || AltGrTypesPlain(actions, altGrLayout, shift & kTypingMask);
}

bool KeyPressGoesToCommandLine(const config::TKeyTypingActions& actions, unsigned shift, bool commandLineOn,
                               bool commandLineHasText, const std::string& character)
{
    if (!commandLineOn || character.empty() || config::GetKeyTypingAction(actions, shift) != 1)
        return false;
    return !IsPanelCharacter(character) || commandLineHasText;
}

} // namespace mainwindow
