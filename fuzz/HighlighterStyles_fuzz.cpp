// Bytes as "colors.json" (with "highlighters.json"'s arrays in it) or as "highlighters.xml" into the
// highlighter manager: nothing crashes, and whatever loads saves and loads back the same styles.
#include "editor/manager/HighlighterStyles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace
{

using editor::manager::THighlighters;

THighlighters& Styles()
{
    // The shipped schemes, so that scheme colours have something to land on.
    static THighlighters styles({RAVLEN_SOURCE_DIR "/resources/highlighters/", {}}, [] { return 0; });
    return styles;
}

json::Value SavedStyles(THighlighters& styles)
{
    json::Value root = json::Parse("{ Styles: [ { Name: \"Light\" }, { Name: \"Dark\" } ] }");
    styles.Save(root);
    return root;
}

std::string ReadAll(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Check(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    THighlighters& styles = Styles();
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
    {
        json::Value root;
        try
        {
            root = json::Parse(text);
        }
        catch (const json::EJSONParserError&)
        {
            return 0;
        }
        styles.Load(root);
        const json::Value first = SavedStyles(styles);
        styles.Load(first);
        Check(SavedStyles(styles) == first, "colors.json styles changed on the way back");
        return 0;
    }
    static const std::string folder = (std::filesystem::temp_directory_path() / "ravlen-hlstyles-fuzz").string();
    std::filesystem::create_directories(folder);
    const std::string input = folder + "/highlighters.xml", saved = folder + "/saved.xml",
                      again = folder + "/again.xml";
    std::ofstream(input, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    try
    {
        styles.LoadFromXml(input);
        styles.SaveToXml(saved);
        const json::Value colours = SavedStyles(styles);
        styles.LoadFromXml(saved);
        styles.SaveToXml(again);
        Check(ReadAll(saved) == ReadAll(again), "highlighters.xml changed on the way back");
        Check(SavedStyles(styles) == colours, "a version 2 file changed the colours");
    }
    catch (const rtl::Exception&)
    {
        // A file that cannot be written here says nothing of the parser.
    }
    return 0;
}
