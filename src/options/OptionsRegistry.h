// The registry of option pages: every page class as a node of an ordered tree, which the options
// window shows as its tree of pages. A page joins it by one line of the table in OptionsPages.cpp.
#pragma once

#include "foundation/ResourceStrings.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace framework
{
class Component;
}

namespace options
{

class TOptionsEditor;

// A page class as the registry and the window know it: what the class functions of a page answer,
// and how an instance is made.
struct TOptionsEditorClass
{
    std::string_view name{};
    const foundation::ResourceString* title = nullptr;
    // Put after the catalogue text (the plug-in pages' " (.WCX)").
    std::string_view titleSuffix{};
    int32_t iconIndex = 0;
    // A group node: no settings, never made.
    bool isEmpty = false;
    std::string_view helpKeyword{};
    // Makes the page owned by `owner`; null for a group.
    TOptionsEditor& (*create)(framework::Component& owner) = nullptr;

    std::string GetTitle() const;
};

class TOptionsEditorClassList;

class TOptionsEditorRec
{
public:
    explicit TOptionsEditorRec(const TOptionsEditorClass& editorClass);
    ~TOptionsEditorRec();

    const TOptionsEditorClass& EditorClass() const noexcept { return m_editorClass; }
    // Made empty on first use.
    TOptionsEditorClassList& Children();
    const TOptionsEditorClassList* ChildrenIfAny() const noexcept { return m_children.get(); }
    bool HasChildren() const noexcept;
    TOptionsEditorRec& Add(const TOptionsEditorClass& editorClass);

private:
    const TOptionsEditorClass& m_editorClass;
    std::unique_ptr<TOptionsEditorClassList> m_children;
};

class TOptionsEditorClassList
{
public:
    TOptionsEditorRec& Add(const TOptionsEditorClass& editorClass);
    // Drops the record (with its children).
    void Delete(size_t index);
    size_t Count() const noexcept { return m_items.size(); }
    TOptionsEditorRec& Item(size_t index) const { return *m_items.at(index); }

private:
    std::vector<std::unique_ptr<TOptionsEditorRec>> m_items;
};

// A page's place: "3.2.1" is a child of "3.2", itself a child of "3". Siblings keep the table's order.
struct TOptionsEditorPlace
{
    std::string_view tree;
    const TOptionsEditorClass* editorClass;
};

// Adds the places in order. A group that is left without a page below it is dropped, so that pages
// can join the table one by one. Raises std::logic_error for a place whose parent is missing.
void AddOptionsEditors(TOptionsEditorClassList& list, std::span<const TOptionsEditorPlace> places);

// The program's registry, filled by RegisterOptionsEditors on first use.
TOptionsEditorClassList& OptionsEditorClassList();
void RegisterOptionsEditors(TOptionsEditorClassList& list);

// Calls `visit` for every record, depth first in registry order.
template <class Visit> void ForEachOptionsEditor(const TOptionsEditorClassList& list, const Visit& visit)
{
    for (size_t i = 0; i < list.Count(); ++i)
    {
        const TOptionsEditorRec& rec = list.Item(i);
        visit(rec.EditorClass());
        if (rec.HasChildren())
            ForEachOptionsEditor(*rec.ChildrenIfAny(), visit);
    }
}

} // namespace options
