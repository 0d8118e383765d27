// The file side of the JSON configuration store.
#include "foundation/JsonConfig.h"
#include "foundation/SafeSave.h"
#include "foundation/StoreErrors.h"

namespace foundation
{

void TJsonConfig::LoadFromFile(const std::string& fileName)
{
    // LoadFromString does the parsing and the object test, so both sources follow the same rules.
    LoadFromString(ReadWholeFile(fileName, FileSharing::DenyNone));
}

void TJsonConfig::SaveToFile(const std::string& fileName) const
{
    // The whole text is formatted before the save starts, so a formatting failure leaves the file
    // untouched.
    const SafeSaveResult result = SafeSaveFile(fileName, SaveToString());
    if (!result.Succeeded())
        throw EWriteError("Cannot save " + fileName + (result.message.empty() ? "" : ": " + result.message));
}

} // namespace foundation
