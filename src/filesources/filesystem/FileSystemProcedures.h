// Gives foundation's whole-file routines the local file system: a folder tree goes through the delete
// operation, and a file that cannot be opened for lack of rights is opened through the elevated worker.
#pragma once

namespace filesources
{

// Start-up calls it once, before anything deletes a tree (the session's temporary folder at the end);
// the other services (the error box of the dialogs) stay as they are.
void InstallFileProcedureServices();

} // namespace filesources
