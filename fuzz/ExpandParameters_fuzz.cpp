// The %-parameters of a command over a fixed snapshot of both panels: any text expands without
// reading past it, prompts are answered from the input itself, and a text without "%" and "#" comes
// back as it went in.
#include "filesources/FileProperty.h"
#include "filesources/shell/CommandParameters.h"

#include <cstdlib>
#include <string>

namespace
{

using namespace filesources;
using namespace filesources::shell;

std::unique_ptr<TFiles> Files(std::string_view path, std::initializer_list<const char*> names)
{
    auto files = std::make_unique<TFiles>(path);
    for (const char* name : names)
    {
        auto file = std::make_unique<TFile>(path);
        file->SetName(name);
        file->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(0x20));
        files->Add(std::move(file));
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The first byte picks the prompts' answers: cancel, or the rest of the input as the typed text.
    const bool cancel = size > 0 && (data[0] & 1);
    TCommandParameterServices services;
    services.takeSnapshot = []
    {
        TCommandSnapshot snapshot;
        snapshot.left.selection = Files("C:\\dir\\", {"a b.txt", "q\"t.txt", "50%PATH%.txt"});
        snapshot.left.path = "C:\\dir\\";
        snapshot.right.selection = Files("wfx://x\\", {"r.txt"});
        snapshot.right.path = "\\";
        snapshot.right.address = "wfx://x";
        return snapshot;
    };
    services.inputQuery = [cancel, &text](const std::string&, const std::string&, std::string& value)
    {
        value = text.substr(0, 16);
        return !cancel;
    };
    int made = 0;
    services.makeTempFileName = [&made](std::string_view base, std::string_view extension)
    { return "T:\\" + std::string(base) + "~" + std::to_string(++made) + std::string(extension); };
    services.writeFile = [](const std::string&, const std::string&) { return true; };
    SetCommandParameterServices(std::move(services));

    bool show = false, terminal = false, keep = false, aborted = false;
    const std::string result = ExpandParameters(text, nullptr, {&show, &terminal, &keep, &aborted});
    if (aborted && !result.empty())
        std::abort();
    if (text.find_first_of("%#") == std::string::npos && result != text)
        std::abort();
    SetCommandParameterServices({});
    return 0;
}
