/*
 * Moves the JSON document between memory and text; the file methods pass through these two string
 * methods.
 */
#include "foundation/JsonConfig.h"

#include "foundation/StoreErrors.h"

namespace foundation
{

TJsonConfig::TJsonConfig() = default;

TJsonConfig::~TJsonConfig() = default;

void TJsonConfig::LoadFromString(std::string_view text)
{
    // Parsed into a local first, so m_root changes only after the parse and the object test
    // succeed.
    json::Value value = json::Parse(text);
    if (!value.IsObject())
        throw EInvalidCast("Invalid type cast: the top-level JSON value is not an object");
    m_root = std::move(value);
}

std::string TJsonConfig::SaveToString() const
{
    return json::Format(m_root);
}

} // namespace foundation
