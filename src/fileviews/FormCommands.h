// The least of a command table that a file view needs until the program's command tables reach the
// views: commands run by name with "name=value" parameters. The command-table unit's TFormCommands
// takes its place; its results keep these values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fileviews
{

using TCommandParams = std::vector<std::string>;

enum TCommandExecResult
{
    cerSuccess = 0,  // the command ran
    cerDisabled = 1, // its action is disabled; nothing ran
    cerNotFound = 2, // no command of that name
};

class IFormCommands
{
public:
    virtual TCommandExecResult ExecuteCommand(std::string_view command, const TCommandParams& params) = 0;

protected:
    ~IFormCommands() = default;
};

// A view's own table; it publishes no command yet.
class TFormCommands : public IFormCommands
{
public:
    explicit TFormCommands(void* owner) noexcept
        : m_owner(owner)
    {
    }
    virtual ~TFormCommands() = default;

    TCommandExecResult ExecuteCommand(std::string_view, const TCommandParams&) override { return cerNotFound; }
    void* Owner() const noexcept { return m_owner; }

private:
    void* m_owner;
};

} // namespace fileviews
