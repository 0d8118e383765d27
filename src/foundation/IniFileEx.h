// The in-memory INI file read by UTF-8 name through TStringListEx. A file that may not be written is
// served read-only: values load, and UpdateFile writes nothing. Saving replaces the file as a whole
// (a temporary file renamed over it), since the INI files hold settings and passwords that a crash or
// a full disk must never leave half-written.
#pragma once

#include "platform/rtl/IniFile.h"

#include <cstdint>
#include <string>

namespace foundation
{

class TIniFileEx : public rtl::TMemIniFile
{
public:
    // Writable (the file is created at the first UpdateFile) when the file is missing or opens for
    // reading and writing; otherwise read-only.
    explicit TIniFileEx(const std::string& fileName, rtl::TIniFileOptions options = {});
    // Read-only when the mode's access is read. A write-only mode never reads the existing file.
    TIniFileEx(const std::string& fileName, uint32_t mode, rtl::TIniFileOptions options = {});

    bool ReadOnly() const noexcept { return m_readOnly; }

    // Nothing when read-only. Raises EWriteError when the file can't be replaced; the old file stays
    // whole then, and Modified stays set.
    void UpdateFile() override;

private:
    bool m_readOnly = false;
};

} // namespace foundation
