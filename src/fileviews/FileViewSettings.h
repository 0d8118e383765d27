// The settings the file views read: the configuration's, once start-up has handed them over, and
// until then (and in tests) the built-in defaults.
#pragma once

#include "config/ConfigKeys.h"

namespace fileviews
{

// Main thread only for writing; workers read the values while no configuration load runs.
const config::TMainSettings& FileViewSettings() noexcept;
// Null returns to the built-in defaults. The settings must outlive every view.
void SetFileViewSettings(const config::TMainSettings* settings) noexcept;

} // namespace fileviews
