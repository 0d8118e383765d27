// What a process start is made of, apart from the system call: the option sets, the command line built
// from a program and its parameters, the environment block and the flags of the start. Kept free of
// system headers so that it is checked natively; ProcessUtf8 hands the results to CreateProcessW.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace foundation
{

enum TProcessOption
{
    poRunSuspended,
    poWaitOnExit,
    poUsePipes,
    poStderrToOutPut,
    poNoConsole,
    poNewConsole,
    poDefaultErrorMode,
    poNewProcessGroup,
    poDebugProcess,
    poDebugOnlyThisProcess,
    poDetached,
    poPassInput,
    poRunIdle,
};

enum TProcessPriority
{
    ppHigh,
    ppIdle,
    ppNormal,
    ppRealTime,
    ppBelowNormal,
    ppAboveNormal,
};

enum TStartupOption
{
    suoUseShowWindow,
    suoUseSize,
    suoUsePosition,
    suoUseCountChars,
    suoUseFillAttribute,
};

enum TShowWindowOptions
{
    swoNone,
    swoHIDE,
    swoMaximize,
    swoMinimize,
    swoRestore,
    swoShow,
    swoShowDefault,
    swoShowMaximized,
    swoShowMinimized,
    swoshowMinNOActive,
    swoShowNA,
    swoShowNoActivate,
    swoShowNormal,
};

// A set of the values of one of the enumerations above.
template <typename Enum> class EnumSet
{
public:
    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<Enum> values)
    {
        for (Enum value : values)
            m_bits |= Bit(value);
    }
    constexpr bool Contains(Enum value) const { return (m_bits & Bit(value)) != 0; }
    constexpr void Include(Enum value) { m_bits |= Bit(value); }
    constexpr void Exclude(Enum value) { m_bits &= ~Bit(value); }

private:
    static constexpr std::uint32_t Bit(Enum value) { return std::uint32_t{1} << static_cast<unsigned>(value); }
    std::uint32_t m_bits = 0;
};

using TProcessOptions = EnumSet<TProcessOption>;
using TStartupOptions = EnumSet<TStartupOption>;

// The program goes in double quotes when it contains a blank and no double quote; likewise each parameter,
// which is appended after one blank. Parameters that carry their own quotes are the caller's business.
std::string QuoteProcessArgument(std::string_view argument);
std::string BuildProcessCommandLine(std::string_view executable, const std::vector<std::string>& parameters);

// Each "name=value" entry followed by one zero character, and one more zero at the end; empty when there
// are no entries (the child then inherits the program's environment).
std::string BuildEnvironmentBlock(const std::vector<std::string>& entries);

// The creation flags of CreateProcessW: those of the options and the priority class.
std::uint32_t ProcessCreationFlags(TProcessOptions options, TProcessPriority priority);

// The show command of the startup information.
std::uint16_t ShowWindowCommand(TShowWindowOptions show);

// The start flags of the startup information. The show-window flag follows `show` alone: swoNone clears
// it even when the startup options ask for it.
std::uint32_t ProcessStartupFlags(TStartupOptions startup, TShowWindowOptions show, bool usePipes,
                                  std::uint32_t fillAttribute);

} // namespace foundation
