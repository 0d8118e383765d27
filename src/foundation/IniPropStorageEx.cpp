#include "foundation/IniPropStorageEx.h"

#include "foundation/ClassesEx.h"
#include "platform/framework/Application.h"
#include "platform/rtl/Convert.h"

namespace foundation
{

namespace
{

constexpr const char* kPixelsPerInchKey = "Screen_PixelsPerInch";

} // namespace

// What the form reads and writes by property name ("Width"), through the storage's keys.
class TIniPropStorageEx::OwnerSession : public framework::SessionStorage
{
public:
    explicit OwnerSession(TIniPropStorageEx& storage)
        : m_storage(storage)
    {
    }
    bool ReadInteger(const std::string& property, int& value) override
    {
        const std::string text = m_storage.ReadString(m_storage.KeyOfProperty(property), {});
        int32_t number = 0;
        if (!rtl::TryStrToInt(text, number))
            return false;
        value = number;
        return true;
    }
    void WriteInteger(const std::string& property, int value) override
    {
        m_storage.WriteString(m_storage.KeyOfProperty(property), std::to_string(value));
    }

private:
    TIniPropStorageEx& m_storage;
};

TIniPropStorageEx::TIniPropStorageEx(framework::Form& owner, std::string className)
    : m_owner(owner)
    , m_className(std::move(className))
{
}

TIniPropStorageEx::~TIniPropStorageEx() = default;

std::string TIniPropStorageEx::KeyOfProperty(const std::string& property) const
{
    const std::string& component = m_owner.Name().empty() ? m_className : m_owner.Name();
    return component + "_" + property;
}

bool TIniPropStorageEx::OpenIni()
{
    try
    {
        m_ini = std::make_unique<TIniFileEx>(m_iniFileName);
        return true;
    }
    catch (const rtl::Exception&)
    {
        m_ini.reset();
        return false;
    }
}

std::string TIniPropStorageEx::ReadString(const std::string& key, const std::string& fallback)
{
    if (!m_ini)
        return fallback;
    const std::string adjusted = SessionKeyName(key, m_owner.Name(), m_className);
    // The window's own scaling starts from the density its values are in now: the design density
    // before its window exists, the monitor's afterwards.
    return RescaleSessionSize(adjusted, m_ini->ReadString(m_iniSection, adjusted, fallback), m_owner.CurrentDpi(),
                              m_storedPixelsPerInch);
}

void TIniPropStorageEx::WriteString(const std::string& key, const std::string& value)
{
    if (m_ini)
        m_ini->WriteString(m_iniSection, SessionKeyName(key, m_owner.Name(), m_className), value);
}

bool TIniPropStorageEx::SaveProperties()
{
    if (!OpenIni())
        return false;
    OwnerSession session(*this);
    m_owner.SetSessionStorage(&session);
    m_owner.SaveSession();
    m_owner.SetSessionStorage(nullptr);
    if (onSaveProperties)
        onSaveProperties(*this);
    // The form writes its values in the density of its monitor.
    m_ini->WriteInteger(m_iniSection, kPixelsPerInchKey, m_owner.CurrentDpi());
    bool saved = !m_ini->ReadOnly();
    try
    {
        m_ini->UpdateFile();
    }
    catch (const rtl::Exception&)
    {
        saved = false;
    }
    m_ini.reset();
    return saved;
}

void TIniPropStorageEx::RestoreProperties()
{
    if (!OpenIni())
        return;
    const int screen = framework::Screen::Instance().PixelsPerInch();
    m_storedPixelsPerInch = rtl::StrToIntDef(m_ini->ReadString(m_iniSection, kPixelsPerInchKey, {}), screen);
    OwnerSession session(*this);
    m_owner.SetSessionStorage(&session);
    m_owner.RestoreSession();
    m_owner.SetSessionStorage(nullptr);
    if (onRestoreProperties)
        onRestoreProperties(*this);
    m_ini.reset();
}

} // namespace foundation
