// Any bytes: the lenient reader either raises its parser error or gives a value. A value it gives must
// format as text that parses back to an equal value and formats to the same bytes.
#include "platform/json/Json.h"

#include <cmath>
#include <cstdlib>

namespace
{
// NaN never equals itself and is written as null: such documents cannot compare equal.
bool HoldsNonFinite(const json::Value& value)
{
    switch (value.Type())
    {
    case json::ValueType::Float:
        return !std::isfinite(value.AsFloat());
    case json::ValueType::Array:
        for (const json::Value& item : value.AsArray())
            if (HoldsNonFinite(item))
                return true;
        return false;
    case json::ValueType::Object:
        for (const json::Member& member : value.AsObject())
            if (HoldsNonFinite(member.value))
                return true;
        return false;
    default:
        return false;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    json::Value value;
    try
    {
        value = json::Parse(text, {.maxDepth = 64});
    }
    catch (const json::EJSONParserError&)
    {
        return 0;
    }
    const std::string first = json::Format(value);
    json::Value reread;
    try
    {
        reread = json::Parse(first, {.maxDepth = 64});
    }
    catch (const json::EJSONParserError&)
    {
        std::abort();
    }
    if (!HoldsNonFinite(value) && !(reread == value))
        std::abort();
    if (json::Format(reread) != first)
        std::abort();
    return 0;
}
