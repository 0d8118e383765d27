// The texts the options filter searches: the language's catalogue when a translation is in use,
// else the catalogue template of the language folder, else the texts of the pages themselves (the
// template's own content), so that the filter works in an installation without language files.
#pragma once

#include "options/OptionsRules.h"

#include <string>
#include <vector>

namespace options
{

std::vector<TOptionsCatalogueEntry> LoadOptionsCatalogue();

// The catalogue template of the pages: every text of every registered page, made off-screen, as a
// .po entry "<class in lower case>.<component>.<property>", then every resource string.
std::string OptionsCatalogueTemplate();

} // namespace options
