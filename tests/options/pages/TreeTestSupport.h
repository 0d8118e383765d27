// Looks at a tree model as the page tests do: the texts of its nodes in tree order, a node by its text.
#pragma once

#include "platform/framework/TreeModel.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace options::testing_support
{

inline std::vector<std::string> NodeTexts(const framework::TreeModel& tree)
{
    std::vector<std::string> texts;
    for (framework::TreeNode* node = tree.First(); node != nullptr; node = node->Next())
        texts.push_back(node->Text());
    return texts;
}

inline framework::TreeNode& NodeNamed(const framework::TreeModel& tree, std::string_view text)
{
    for (framework::TreeNode* node = tree.First(); node != nullptr; node = node->Next())
        if (node->Text() == text)
            return *node;
    throw std::logic_error("no node " + std::string(text));
}

} // namespace options::testing_support
