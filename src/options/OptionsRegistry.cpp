/*
 * Builds the ordered tree of option pages from a flat table of dotted places. AddOptionsEditors
 * walks the table once and hangs each page under the record already placed at its parent's path,
 * so a parent must stand before its children in the table. When the last place is in, groups left
 * without pages are pruned from the bottom up.
 */
#include "options/OptionsRegistry.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace options
{

std::string TOptionsEditorClass::GetTitle() const
{
    return (title ? title->Str() : std::string(name)) + std::string(titleSuffix);
}

TOptionsEditorRec::TOptionsEditorRec(const TOptionsEditorClass& editorClass)
    : m_editorClass(editorClass)
{
}

TOptionsEditorRec::~TOptionsEditorRec() = default;

TOptionsEditorClassList& TOptionsEditorRec::Children()
{
    if (!m_children)
        m_children = std::make_unique<TOptionsEditorClassList>();
    return *m_children;
}

bool TOptionsEditorRec::HasChildren() const noexcept
{
    return m_children && m_children->Count() > 0;
}

TOptionsEditorRec& TOptionsEditorRec::Add(const TOptionsEditorClass& editorClass)
{
    return Children().Add(editorClass);
}

TOptionsEditorRec& TOptionsEditorClassList::Add(const TOptionsEditorClass& editorClass)
{
    // Records sit behind pointers, so the returned reference stays good when the vector grows;
    // AddOptionsEditors keeps such addresses while it goes on adding.
    m_items.push_back(std::make_unique<TOptionsEditorRec>(editorClass));
    return *m_items.back();
}

void TOptionsEditorClassList::Delete(size_t index)
{
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
}

namespace
{

// A group without pages below it shows nothing but an empty panel.
void DropEmptyGroups(TOptionsEditorClassList& list)
{
    // Runs backwards so that a deletion does not shift the indexes still to come. The children are
    // pruned first, so a group holding nothing but empty groups goes too.
    for (size_t i = list.Count(); i-- > 0;)
    {
        TOptionsEditorRec& rec = list.Item(i);
        if (rec.HasChildren())
            DropEmptyGroups(rec.Children());
        if (rec.EditorClass().isEmpty && !rec.HasChildren())
            list.Delete(i);
    }
}

} // namespace

void AddOptionsEditors(TOptionsEditorClassList& list, std::span<const TOptionsEditorPlace> places)
{
    std::map<std::string_view, TOptionsEditorRec*> placed;
    for (const TOptionsEditorPlace& place : places)
    {
        const size_t dot = place.tree.rfind('.');
        if (dot == std::string_view::npos)
        {
            placed[place.tree] = &list.Add(*place.editorClass);
            continue;
        }
        const auto parent = placed.find(place.tree.substr(0, dot));
        if (parent == placed.end())
            throw std::logic_error("The options page " + std::string(place.editorClass->name) + " at " +
                                   std::string(place.tree) + " has no parent page");
        placed[place.tree] = &parent->second->Add(*place.editorClass);
    }
    DropEmptyGroups(list);
}

} // namespace options
