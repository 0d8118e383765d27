/*
 * Turns the description of a process start into the plain texts and numbers that CreateProcessW
 * takes, without calling the system. The functions share no state and can be called in any order;
 * BuildProcessCommandLine alone builds on another one, passing the program and each parameter
 * through QuoteProcessArgument. Options and priorities become bits through tables, the window
 * setting through a switch.
 */
#include "foundation/ProcessCommandLine.h"

namespace foundation
{

std::string QuoteProcessArgument(std::string_view argument)
{
    // A text that already holds a double quote is left alone, since another pair around it would
    // break up its own quoting: a b becomes "a b", but x="a b" stays as it is.
    if (argument.find(' ') != std::string_view::npos && argument.find('"') == std::string_view::npos)
        return "\"" + std::string(argument) + "\"";
    return std::string(argument);
}

std::string BuildProcessCommandLine(std::string_view executable, const std::vector<std::string>& parameters)
{
    std::string commandLine = QuoteProcessArgument(executable);
    for (const std::string& parameter : parameters)
    {
        commandLine += ' ';
        commandLine += QuoteProcessArgument(parameter);
    }
    return commandLine;
}

std::string BuildEnvironmentBlock(const std::vector<std::string>& entries)
{
    std::string block;
    // Without this exit the closing zero would make the block non-empty, and TProcessUtf8::Execute
    // would pass it on instead of the null pointer that lets the child inherit.
    if (entries.empty())
        return block;
    for (const std::string& entry : entries)
    {
        block += entry;
        block += '\0';
    }
    // The entries A=1 and B=2 give nine characters: A=1, zero, B=2, zero, and this zero, which
    // tells the system where the list stops.
    block += '\0';
    return block;
}

std::uint32_t ProcessCreationFlags(TProcessOptions options, TProcessPriority priority)
{
    struct OptionFlag
    {
        TProcessOption option;
        std::uint32_t flag;
    };
    // An option without a row adds no creation flag. Execute itself acts on poWaitOnExit,
    // poUsePipes and poStderrToOutPut.
    static constexpr OptionFlag kOptionFlags[] = {
        {poRunSuspended, 0x4},           // CREATE_SUSPENDED
        {poNoConsole, 0x8},              // DETACHED_PROCESS
        {poNewConsole, 0x10},            // CREATE_NEW_CONSOLE
        {poNewProcessGroup, 0x200},      // CREATE_NEW_PROCESS_GROUP
        {poDebugProcess, 0x1},           // DEBUG_PROCESS
        {poDebugOnlyThisProcess, 0x2},   // DEBUG_ONLY_THIS_PROCESS
        {poDefaultErrorMode, 0x4000000}, // CREATE_DEFAULT_ERROR_MODE
    };
    // Indexed by the value of TProcessPriority, so the rows must keep the order of that
    // enumeration.
    static constexpr std::uint32_t kPriorityClasses[] = {
        0x80,   // ppHigh: HIGH_PRIORITY_CLASS
        0x40,   // ppIdle: IDLE_PRIORITY_CLASS
        0x20,   // ppNormal: NORMAL_PRIORITY_CLASS
        0x100,  // ppRealTime: REALTIME_PRIORITY_CLASS
        0x4000, // ppBelowNormal: BELOW_NORMAL_PRIORITY_CLASS
        0x8000, // ppAboveNormal: ABOVE_NORMAL_PRIORITY_CLASS
    };
    std::uint32_t flags = 0;
    for (const OptionFlag& entry : kOptionFlags)
    {
        if (options.Contains(entry.option))
            flags |= entry.flag;
    }
    // The unsigned cast turns a negative value into a huge one, so a single comparison catches
    // everything outside the table and falls back to normal priority. poNewConsole and
    // poRunSuspended with ppNormal give 0x10 | 0x4 | 0x20 = 0x34.
    const auto index = static_cast<unsigned>(priority);
    flags |= index < std::size(kPriorityClasses) ? kPriorityClasses[index] : kPriorityClasses[ppNormal];
    return flags;
}

std::uint16_t ShowWindowCommand(TShowWindowOptions show)
{
    // The results are the system's SW_ numbers. swoNone and swoHIDE both give 0; what sets them
    // apart is the show-window flag, which ProcessStartupFlags leaves out for swoNone, so that the
    // 0 is then ignored.
    switch (show)
    {
    case swoNone:
    case swoHIDE:
        return 0;
    case swoMaximize:
    case swoShowMaximized:
        return 3;
    case swoMinimize:
        return 6;
    case swoRestore:
        return 9;
    case swoShow:
        return 5;
    case swoShowDefault:
        return 10;
    case swoShowMinimized:
        return 2;
    case swoshowMinNOActive:
        return 7;
    case swoShowNA:
        return 8;
    case swoShowNoActivate:
        return 4;
    case swoShowNormal:
        return 1;
    }
    return 0;
}

std::uint32_t ProcessStartupFlags(TStartupOptions startup, TShowWindowOptions show, bool usePipes,
                                  std::uint32_t fillAttribute)
{
    constexpr std::uint32_t kUseShowWindow = 0x1, kUseSize = 0x2, kUsePosition = 0x4, kUseCountChars = 0x8,
                            kUseFillAttribute = 0x10, kUseStdHandles = 0x100;
    std::uint32_t flags = 0;
    if (startup.Contains(suoUseSize))
        flags |= kUseSize;
    if (startup.Contains(suoUsePosition))
        flags |= kUsePosition;
    if (startup.Contains(suoUseCountChars))
        flags |= kUseCountChars;
    // A non-zero attribute switches its flag on by itself; the option is needed only to ask for
    // attribute 0, black on black.
    if (startup.Contains(suoUseFillAttribute) || fillAttribute != 0)
        flags |= kUseFillAttribute;
    if (show != swoNone)
        flags |= kUseShowWindow;
    if (usePipes)
        flags |= kUseStdHandles;
    return flags;
}

} // namespace foundation
