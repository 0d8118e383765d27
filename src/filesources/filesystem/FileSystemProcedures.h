// Gives foundation's whole-file routines the local file system: a folder tree goes through the delete
// operation, and a file that cannot be opened for lack of rights is opened through the elevated worker.
#pragma once

namespace filesources
{

// Start-up calls it once, before anything deletes a tree (the session's temporary folder at the end).
void InstallFileProcedureServices();

} // namespace filesources
