// A device that records what the terminal writes and the sizes it is told, and is connected at will.
#pragma once

#include "controls/terminal/PtyDevice.h"

#include <string>
#include <utility>
#include <vector>

namespace controls::fakes
{

class FakePtyDevice final : public TCustomPtyDevice
{
public:
    ~FakePtyDevice() override { NotifyRemoval(); }
    void SetConnected(bool value) override { m_connected = value; }
    int WriteStr(std::string_view str) override
    {
        if (!m_connected)
            return -1;
        sent.append(str);
        return static_cast<int>(str.size());
    }
    bool ChangeDir(const std::string&) override { return false; }
    bool SetSize(int columns, int rows) override
    {
        sizes.emplace_back(columns, rows);
        return m_connected;
    }
    // What the shell would write.
    void Receive(std::string_view bytes)
    {
        if (onRxBuf)
            onRxBuf(*this, bytes.data(), static_cast<int>(bytes.size()));
    }

    std::string sent;
    std::vector<std::pair<int, int>> sizes;
};

} // namespace controls::fakes
