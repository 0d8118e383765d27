// Native builds link the system's uchardet.
#include "foundation/CharsetDetector.h"

#include <uchardet/uchardet.h>

#include <memory>

namespace foundation::detail
{

std::optional<std::string> DetectorCharsetName(std::string_view text)
{
    // The deleter frees the detector on every return path.
    const std::unique_ptr<uchardet, decltype(&uchardet_delete)> detector(uchardet_new(), &uchardet_delete);
    if (!detector)
        return std::nullopt;
    // Refused data gives an empty name, because nullopt is kept for a detector that could not be
    // created.
    if (uchardet_handle_data(detector.get(), text.data(), text.size()) != 0)
        return std::string();
    // Ends the input so that the detector settles its answer before it is asked for.
    uchardet_data_end(detector.get());
    const char* name = uchardet_get_charset(detector.get());
    return std::string(name != nullptr ? name : "");
}

} // namespace foundation::detail
