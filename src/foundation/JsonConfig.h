// The JSON configuration store: one JSON document with an object at its top, moved between memory
// and a file in the program's layout. Callers read and change Root directly.
#pragma once

#include "platform/json/Json.h"

#include <string>
#include <string_view>

namespace foundation
{

class TJsonConfig
{
public:
    // Root is a new empty object.
    TJsonConfig();
    TJsonConfig(const TJsonConfig&) = delete;
    TJsonConfig& operator=(const TJsonConfig&) = delete;
    virtual ~TJsonConfig();

    json::Value& Root() noexcept { return m_root; }
    const json::Value& Root() const noexcept { return m_root; }

    // Replaces Root by the file's object. Raises EFOpenError when the file cannot be opened,
    // json::EJSONParserError for malformed text and EInvalidCast when the top level is no object;
    // Root then stays as it was.
    void LoadFromFile(const std::string& fileName);
    void LoadFromString(std::string_view text);
    // Writes Root through the safe save: a failure leaves the old file whole. Raises EWriteError.
    void SaveToFile(const std::string& fileName) const;
    std::string SaveToString() const;

private:
    json::Value m_root = json::Value::MakeObject();
};

} // namespace foundation
