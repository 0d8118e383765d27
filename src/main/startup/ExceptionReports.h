// The program's crash handling: what start-up installs so that an exception nobody handled, in any
// thread, leaves an entry with its stack in the error file and asks the user whether to go on.
#pragma once

namespace startup
{

// Installs the handling and tells it where the program's versions, title, debug log and application
// state come from. Called once, early in start-up, before anything may throw.
void InstallExceptionReports();

} // namespace startup
