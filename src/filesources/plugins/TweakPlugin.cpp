/*
 * Keeps the edits of the packer page apart from the dialog. The model copies the whole list and
 * picks out the entries that share one library file. Adding, renaming and removing change the
 * items and the working copy together, whereas changed flags stay in the items until Apply.
 * Entries are found again by the opening path plus the extension, so the working copy keeps the
 * old path until Apply writes the new one into its result.
 */
#include "filesources/plugins/TweakPlugin.h"

#include "platform/rtl/AsciiCase.h"

namespace filesources
{

// The bits are distinct powers of two, so checked boxes combine by OR: the first three give 1 + 2
// + 4 = 7.
const std::array<TPackerFlagBox, 10> kPackerFlagBoxes{{
    {"cbPK_CAPS_NEW", "Can create new archi&ves", 1},
    {"cbPK_CAPS_MODIFY", "Can &modify existing archives", 2},
    {"cbPK_CAPS_MULTIPLE", "&Archive can contain multiple files", 4},
    {"cbPK_CAPS_DELETE", "Can de&lete files", 8},
    {"cbPK_CAPS_OPTIONS", "S&upports the options dialogbox", 16},
    {"cbPK_CAPS_MEMPACK", "Supports pac&king in memory", 32},
    {"cbPK_CAPS_BY_CONTENT", "De&tect archive type by content", 64},
    {"cbPK_CAPS_SEARCHTEXT", "Allow searchin&g for text in archives", 128},
    {"cbPK_CAPS_HIDE", "Sho&w as normal files (hide packer icon)", 256},
    {"cbPK_CAPS_ENCRYPT", "Supports e&ncryption", 512},
}};

TTweakPackerModel::TTweakPackerModel(const TWCXModuleList& list, int32_t index)
{
    m_working.Assign(list);
    // The model then has no items and the current item stays -1.
    if (index < 0 || index >= m_working.Count())
        return;
    m_openingPath = m_working.GetFileName(index);
    bool first = true;
    for (int32_t i = 0; i < m_working.Count(); ++i)
    {
        if (m_working.GetFileName(i) != m_openingPath)
            continue;
        if (first)
            m_enabled = m_working.GetEnabled(i);
        first = false;
        int32_t flags = 0;
        try
        {
            flags = m_working.GetFlags(i);
        }
        catch (const std::exception&)
        {
            // A damaged entry shows no flags.
        }
        m_items.push_back({m_working.GetExt(i), flags});
        // Positions among the items differ from those in the list: if entries 0 and 2 share the
        // library and `index` is 2, the current item is 1.
        if (i == index)
            m_current = static_cast<int32_t>(m_items.size()) - 1;
    }
    if (m_current < 0 && !m_items.empty())
        m_current = 0;
}

void TTweakPackerModel::SetFlags(int32_t item, int32_t flags)
{
    if (item >= 0 && item < static_cast<int32_t>(m_items.size()))
        m_items[static_cast<size_t>(item)].flags = flags;
}

void TTweakPackerModel::Add(const std::string& extension, int32_t flags)
{
    m_items.push_back({extension, flags});
    // Filed under the opening path, not a newly typed one, so that Find reaches it later.
    m_working.Add(extension, flags, m_enabled, m_openingPath);
    m_current = static_cast<int32_t>(m_items.size()) - 1;
}

bool TTweakPackerModel::Rename(int32_t item, const std::string& extension)
{
    if (item < 0 || item >= static_cast<int32_t>(m_items.size()))
        return false;
    // Looked up by the old extension, so this must precede the change of the item.
    const int32_t entry = m_working.Find(m_openingPath, m_items[static_cast<size_t>(item)].extension);
    if (entry < 0)
        return false;
    m_working.SetExt(entry, extension);
    m_items[static_cast<size_t>(item)].extension = extension;
    return true;
}

bool TTweakPackerModel::Remove(int32_t item)
{
    if (!CanRemove() || item < 0 || item >= static_cast<int32_t>(m_items.size()))
        return false;
    const int32_t entry = m_working.Find(m_openingPath, m_items[static_cast<size_t>(item)].extension);
    if (entry >= 0)
        m_working.Delete(entry);
    m_items.erase(m_items.begin() + item);
    // Removing item 2 of three gives min(2, 1) = 1, the new last one; removing item 0 keeps 0.
    m_current = std::min(item, static_cast<int32_t>(m_items.size()) - 1);
    return true;
}

void TTweakPackerModel::Apply(const std::string& path, TWCXModuleList& list) const
{
    // Works on a second copy, so the model is unchanged and `list` is replaced in one step at the
    // end.
    TWCXModuleList result;
    result.Assign(m_working);
    for (const Item& item : m_items)
    {
        const int32_t entry = result.Find(m_openingPath, item.extension);
        if (entry < 0)
            continue;
        result.SetFileName(entry, path);
        result.SetFlags(entry, item.flags);
    }
    list.Assign(result);
}

TTweakOtherShown TweakFieldsShown(TPluginKind kind)
{
    // Search plug-ins show a description, content and lister plug-ins a detect string, the
    // remaining kinds neither.
    return {kind == pkContent || kind == pkLister, kind == pkSearch};
}

} // namespace filesources
