// The window-position store: a form's session properties in a section of an INI file (session.ini),
// read and written with the UTF-8 INI rules of TIniFileEx. Keys carry the window's class name rather
// than its component name, and sizes come back right on a screen of another density. The key and size
// rules themselves are in ClassesEx.
#pragma once

#include "foundation/IniFileEx.h"
#include "platform/framework/Component.h"
#include "platform/framework/Form.h"

#include <functional>
#include <memory>
#include <string>

namespace foundation
{

class TIniPropStorageEx : public framework::Component
{
public:
    // `className` names the owner's class ("TfrmMain") in the keys.
    TIniPropStorageEx(framework::Form& owner, std::string className);
    ~TIniPropStorageEx() override;

    const std::string& IniFileName() const noexcept { return m_iniFileName; }
    void SetIniFileName(std::string fileName) { m_iniFileName = std::move(fileName); }
    const std::string& IniSection() const noexcept { return m_iniSection; }
    void SetIniSection(std::string section) { m_iniSection = std::move(section); }
    // The density the restored values were saved at.
    int StoredPixelsPerInch() const noexcept { return m_storedPixelsPerInch; }

    // The owner's session, then the density its values are in as "Screen_PixelsPerInch"; the file is
    // written. False when it can't be (the old file stays whole then).
    bool SaveProperties();
    // The stored density (the screen's when none is stored), then the owner's session from the stored
    // values. A file that can't be read restores nothing.
    void RestoreProperties();

    // Called while the file is open, after the owner's session is written or read, for the owner's
    // further properties (a check box's state, say) through WriteString and ReadString.
    std::function<void(TIniPropStorageEx&)> onSaveProperties;
    std::function<void(TIniPropStorageEx&)> onRestoreProperties;

    // Values of the open file by the owner's key name (e.g. "frmMain_Width"), adjusted as the rules say.
    std::string ReadString(const std::string& key, const std::string& fallback);
    void WriteString(const std::string& key, const std::string& value);

private:
    class OwnerSession;

    std::string KeyOfProperty(const std::string& property) const;
    bool OpenIni();

    framework::Form& m_owner;
    std::string m_className;
    std::string m_iniFileName;
    std::string m_iniSection;
    int m_storedPixelsPerInch = 96;
    std::unique_ptr<TIniFileEx> m_ini; // open during a save or a restore
};

} // namespace foundation
