// The document of tests/data/foundation/layout.json, built through the object model.
#pragma once

#include "platform/json/Json.h"

namespace testing_support
{

inline json::Value LayoutDocument()
{
    using json::Value;
    Value root = Value::MakeObject();
    root.Set("Name", "Light");
    root.Set("Version", 1);
    Value styles = Value::MakeArray();
    Value dark = Value::MakeObject();
    dark.Set("Name", "Dark");
    Value colors = Value::MakeObject();
    colors.Set("Background", 16777215);
    colors.Set("Text color", static_cast<int64_t>(-2147483643));
    dark.Set("Colors", colors);
    styles.AsArray().push_back(dark);
    styles.AsArray().push_back(Value::MakeObject());
    root.Set("Styles", styles);
    root.Set("Empty", Value::MakeArray());
    root.Set("Ratio", 0.5);
    root.Set("Whole", 2.0);
    root.Set("On", true);
    root.Set("Nothing", nullptr);
    root.Set("Path", "C:\\x \"q\"\n\x01\xC3\xA9");
    return root;
}

} // namespace testing_support
