#include "foundation/LineInfo.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace foundation
{
namespace
{

__attribute__((noinline)) void* ReturnAddress()
{
    return __builtin_return_address(0);
}

// This test program's own DWARF 5 line tables, read from its PE sections through the module lookup.
TEST(LineInfoTest, NamesTheSourceLineOfACall)
{
    // clang-format off
    const int line = __LINE__; void* const address = ReturnAddress();
    // clang-format on
    std::string module, source;
    int foundLine = 0, column = 0;
    ASSERT_TRUE(FindLineInfo(address, module, source, foundLine, column)) << LineInfoLastError();
    EXPECT_EQ(foundLine, line);
    EXPECT_NE(source.find("LineInfo_test.cpp"), std::string::npos) << source;
    EXPECT_NE(module.find("foundation_test.exe"), std::string::npos) << module;

    const std::string text = LineInfoBackTraceLine(address);
    EXPECT_EQ(
        text.rfind("  $" + PlainBackTraceLine(address).substr(3) + " line " + std::to_string(line) + ", column ", 0),
        0u)
        << text;
    EXPECT_NE(text.find(" in " + module), std::string::npos) << text;
}

TEST(LineInfoTest, AddressOutsideAnyModuleKeepsItsAddressAndInPart)
{
    void* const nowhere = reinterpret_cast<void*>(0x10);
    std::string module, source;
    int line = 0, column = 0;
    EXPECT_FALSE(FindLineInfo(nowhere, module, source, line, column));
    EXPECT_EQ(line, -1);
    EXPECT_EQ(LineInfoBackTraceLine(nowhere), "  $0000000000000010 in ");

    // Memory that no module holds: the region answers, but it has no file.
    void* heap = ::VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    EXPECT_EQ(LineInfoBackTraceLine(heap), PlainBackTraceLine(heap) + " in ");
    ::VirtualFree(heap, 0, MEM_RELEASE);
}

TEST(LineInfoTest, InstalledFunctionServesEveryBackTrace)
{
    InstallLineInfoBackTrace();
    EXPECT_EQ(BackTraceStrFunc(), &LineInfoBackTraceLine);
    SetBackTraceStrFunc(nullptr);
    EXPECT_EQ(BackTraceStrFunc(), &PlainBackTraceLine);
    EXPECT_EQ(ZdliFileName("C:\\a.b\\prog.exe"), "C:\\a.b\\prog.zdli");
    EXPECT_EQ(ZdliFileName("C:\\a.b\\prog"), "C:\\a.b\\prog.zdli");
}

} // namespace
} // namespace foundation
