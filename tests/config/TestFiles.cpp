/*
 * Helpers for the configuration tests: a template lookup without regard to case, a switch for dark
 * mode and a fixture reader.
 */
#include "TestData.h"
#include "config/ConfigFakes.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace config::test
{

// One leading ">" is dropped and A to Z are lowered, so keys must be stored in lower case: ">Docs"
// finds "docs".
const ISearchTemplate* FakeTemplateList::TemplateByName(std::string_view name) const
{
    std::string key(name);
    if (!key.empty() && key.front() == '>')
        key.erase(0, 1);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const auto found = templates.find(key);
    return found == templates.end() ? nullptr : &found->second;
}

ScopedDarkMode::ScopedDarkMode(bool dark)
    : m_state(std::make_shared<std::atomic<bool>>(dark))
{
    // The query shares ownership of the flag, so a copy of it stays usable.
    SetWindowColorDarkQuery([state = m_state] { return state->load(); });
}

ScopedDarkMode::~ScopedDarkMode()
{
    SetWindowColorDarkQuery({});
}

std::string ReadFixture(const std::string& name)
{
    std::ifstream stream(testing_support::TestDataDirectory() + "/config/" + name, std::ios::binary);
    if (!stream)
        throw std::runtime_error("missing fixture " + name);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

} // namespace config::test
