#include "platform/framework/IpcProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace framework
{
namespace
{

TEST(IpcProtocol, HeaderRoundTripsAndForeignBytesAreRejected)
{
    for (const IpcMessageHeader header : {IpcMessageHeader{4101, 4101}, IpcMessageHeader{-1, 0xFFFFFFFFu}})
    {
        const auto bytes = EncodeIpcHeader(header);
        EXPECT_EQ(DecodeIpcHeader(bytes), header);
    }
    auto bytes = EncodeIpcHeader({7, 3});
    EXPECT_FALSE(DecodeIpcHeader(std::span(bytes).first(kIpcHeaderSize - 1)));
    bytes[0] ^= 1;
    EXPECT_FALSE(DecodeIpcHeader(bytes));
}

TEST(IpcProtocol, SizeRulesRefuseOversizeAndWrongFixedSize)
{
    IpcSizeRules rules;
    rules.SetMaxMessageSize(8192);
    rules.SetMessageSize(4101, 4101);
    struct Case
    {
        IpcMessageHeader header;
        bool accepted;
    } cases[] = {
        {{4101, 4101}, true}, {{4101, 4100}, false}, {{4101, 4102}, false}, {{4101, 0}, false},
        {{1, 0}, true},       {{1, 8192}, true},     {{1, 8193}, false},    {{1, 0xFFFFFFFFu}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules.Accepts(c.header), c.accepted) << c.header.type << " " << c.header.size;
}

TEST(IpcProtocol, PipeNameIsScopedAndEscaped)
{
    EXPECT_EQ(IpcPipeName("Velmora-2", 1, "S-1-5-21-1"), "\\\\.\\pipe\\Ravlen.Ipc.1.S-1-5-21-1.Velmora-2");
    // A backslash could not reach another pipe's name space, and "%" keeps the escaping unambiguous.
    EXPECT_EQ(IpcPipeName("a\\b%c\n", 0, "S"), "\\\\.\\pipe\\Ravlen.Ipc.0.S.a%5Cb%25c%0A");
    EXPECT_NE(IpcPipeName("x", 1, "S-1"), IpcPipeName("x", 2, "S-1"));
    EXPECT_NE(IpcPipeName("x", 1, "S-1"), IpcPipeName("x", 1, "S-2"));
    EXPECT_TRUE(IpcPipeName(std::string(300, 'n'), 1, "S-1").empty());
}

} // namespace
} // namespace framework
