// The native build reads catalogue files through the standard library, for the tests.
#include "filesources/plugins/Extension.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace filesources
{

bool ReadExtensionCatalogueFile(const std::string& fileName, std::string& text)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error))
        return false;
    std::ifstream stream(fileName, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return true;
}

} // namespace filesources
