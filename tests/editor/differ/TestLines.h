// A line list with the differ pane's names over plain vectors, for the tag and alignment tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace editor::differ::testing_support
{

// The two vectors run in parallel: entry i of objects is the tag of entry i of texts, so whatever
// adds or removes a line must change both.
struct TestLines
{
    // Must stay declared before objects: the constructor moves the lines in here and then sizes
    // objects from texts.size(), and members are initialised in the order of declaration.
    std::vector<std::string> texts;
    std::vector<std::intptr_t> objects;

    TestLines() = default;
    explicit TestLines(std::vector<std::string> lines)
        : texts(std::move(lines))
        , objects(texts.size(), 0)
    {
    }
    int Count() const { return static_cast<int>(texts.size()); }
    std::string Get(int index) const { return texts.at(static_cast<size_t>(index)); }
    std::intptr_t Objects(int index) const { return objects.at(static_cast<size_t>(index)); }
    void SetObject(int index, std::intptr_t object) { objects.at(static_cast<size_t>(index)) = object; }
    void Set(int index, std::string_view text) { texts.at(static_cast<size_t>(index)) = std::string(text); }
    void Insert(int index, std::string_view text)
    {
        // An index equal to Count() appends; a larger or negative one is undefined, as iterators
        // are not checked like at().
        texts.insert(texts.begin() + index, std::string(text));
        objects.insert(objects.begin() + index, 0);
    }
    void Delete(int index)
    {
        texts.erase(texts.begin() + index);
        objects.erase(objects.begin() + index);
    }
    void Add(std::string text, std::intptr_t tag)
    {
        texts.push_back(std::move(text));
        objects.push_back(tag);
    }
};

} // namespace editor::differ::testing_support
