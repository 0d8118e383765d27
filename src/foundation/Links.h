// Hard links, symbolic links and junctions: creating them, reading the target of any name-surrogate
// reparse point, and following chains of links to their final target. Names are UTF-8; failures
// answer false (or an empty text, or -1) and leave the cause as the thread's last system error.
#pragma once

#include "foundation/ReparseBuffer.h"

#include <windows.h>

#include <cstdint>
#include <string>

// <windows.h> maps these names onto its own functions (its W forms stay available). Included first
// here, it cannot bring them back later in the same source.
#undef CreateHardLink
#undef CreateSymbolicLink

namespace foundation
{

// Whether the process token lists the privilege to create symbolic links (enabled or not).
bool HasSymlinkPrivilege() noexcept;

// Never over an existing name; never to a folder (ERROR_DIRECTORY_NOT_SUPPORTED).
bool CreateHardLink(const std::string& existingName, const std::string& linkName);
// `target` absolute or relative to the link's folder (a relative target stays relative in the link);
// `targetAttributes` -1 when unknown. A folder target without the privilege becomes a junction to
// the full target path.
bool CreateSymbolicLink(const std::string& target, const std::string& linkName, int32_t targetAttributes = -1);
std::string ReadLinkTarget(const std::string& linkName);
// What the reparse point at `path` is; Damaged also when it has none or cannot be read.
ReparseKind ReadReparseKind(const std::string& path);
// Empty when a link in the chain is broken or the chain loops.
std::string ResolveLinkChain(const std::string& path);
int32_t LinkTargetAttr(const std::string& path);

// The UTF-16 layer: long paths as the system takes them.
bool CreateJunction(const std::wstring& target, const std::wstring& linkName);
bool ReadReparseTarget(const std::wstring& path, std::wstring& target);

} // namespace foundation
