// A second start's command line and the record it hands over are outside input: parsing any words
// never reads or writes past the record's fields, a record read back is the bytes given, and the
// next server name always differs from the one before.
#include "main/startup/CommandLine.h"
#include "main/startup/InstanceNames.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto params = startup::ReadCommandLineParams(bytes))
    {
        Check(size == startup::kCommandLineParamsSize);
        Check(std::memcmp(startup::CommandLineParamsBytes(*params).data(), data, size) == 0);
        Check(startup::FieldText(params->ServerName).size() <= startup::kCommandLineTextSize);
    }
    else
        Check(size != startup::kCommandLineParamsSize);

    // Words split at zero bytes.
    std::vector<std::string> words{"ravlen.exe"};
    std::string word;
    for (const std::uint8_t byte : bytes)
    {
        if (byte == 0)
            words.push_back(std::exchange(word, {}));
        else
            word += char(byte);
    }
    words.push_back(word);
    const auto parsed = startup::ParseCommandLineArgs(words, "C:\\current\\");
    for (const auto* field :
         {&parsed.params.LeftPath, &parsed.params.RightPath, &parsed.params.ActivePanelPath, &parsed.params.ServerName})
        Check(startup::FieldText(*field).size() <= startup::kCommandLineTextSize);
    for (const std::uint8_t flag : {parsed.params.NewTab, parsed.params.NoSplash, parsed.params.ActivePanelSpecified,
                                    parsed.params.ActiveRight, parsed.params.Client})
        Check(flag <= 1);

    const std::string_view text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 256));
    Check(startup::NextServerName(text) != text);
    (void)startup::FileUriToFileName(text);
    return 0;
}
