#include "platform/framework/ShellTreeView.h"

#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <memory>
#include <type_traits>

namespace framework
{

namespace
{

struct FindCloser
{
    void operator()(HANDLE handle) const noexcept { ::FindClose(handle); }
};
using UniqueFind = std::unique_ptr<std::remove_pointer_t<HANDLE>, FindCloser>;

constexpr DWORD kHiddenAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

std::wstring SearchPattern(const std::string& folder)
{
    std::wstring pattern = rtl::Utf8ToWide(folder);
    if (pattern.empty() || pattern.back() != L'\\')
        pattern += L'\\';
    pattern += L'*';
    // Deep folders go past MAX_PATH.
    if (pattern.size() >= MAX_PATH && pattern.rfind(L"\\\\", 0) != 0)
        pattern.insert(0, L"\\\\?\\");
    return pattern;
}

bool IsDotName(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

// Calls `visit` for each folder inside `folder` until it returns false.
template <class Visit> void ForEachFolder(const std::string& folder, Visit visit)
{
    WIN32_FIND_DATAW data;
    UniqueFind find(::FindFirstFileExW(SearchPattern(folder).c_str(), FindExInfoBasic, &data,
                                       FindExSearchLimitToDirectories, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (find.get() == INVALID_HANDLE_VALUE)
    {
        find.release();
        return;
    }
    do
    {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsDotName(data.cFileName))
            if (!visit(data))
                return;
    } while (::FindNextFileW(find.get(), &data));
}

class SystemShellFolderSource final : public IShellFolderSource
{
public:
    std::vector<std::string> Roots() override
    {
        std::vector<std::string> roots;
        const DWORD mask = ::GetLogicalDrives();
        for (int letter = 0; letter < 26; ++letter)
            if (mask & (1u << letter))
                roots.push_back(std::string(1, static_cast<char>('A' + letter)) + ":\\");
        return roots;
    }

    std::vector<ShellFolderEntry> Folders(const std::string& path, bool includeHidden) override
    {
        std::vector<ShellFolderEntry> entries;
        ForEachFolder(path,
                      [&](const WIN32_FIND_DATAW& data)
                      {
                          ShellFolderEntry entry;
                          entry.name = rtl::WideToUtf8(data.cFileName);
                          entry.hidden = (data.dwFileAttributes & kHiddenAttributes) != 0;
                          if (includeHidden || !entry.hidden)
                              entries.push_back(std::move(entry));
                          return true;
                      });
        for (ShellFolderEntry& entry : entries)
            ForEachFolder(path + (path.ends_with('\\') ? "" : "\\") + entry.name,
                          [&](const WIN32_FIND_DATAW& data)
                          {
                              entry.hasSubfolders = includeHidden || !(data.dwFileAttributes & kHiddenAttributes);
                              return !entry.hasSubfolders;
                          });
        return entries;
    }
};

} // namespace

std::unique_ptr<IShellFolderSource> MakeSystemShellFolderSource()
{
    return std::make_unique<SystemShellFolderSource>();
}

ShellTreeView::ShellTreeView(std::unique_ptr<IShellFolderSource> source)
    : m_source(source ? std::move(source) : MakeSystemShellFolderSource())
    , m_filler(Items(), *m_source)
{
    m_filler.SetComparer([this](const std::string& a, const std::string& b) { return CompareNames(a, b); });
    m_filler.FillRoots();
}

ShellTreeView::~ShellTreeView() = default;

int ShellTreeView::CompareNames(const std::string& a, const std::string& b) const
{
    return ShellTreeFiller::CompareWithoutCase(a, b);
}

bool ShellTreeView::Expanding(TreeNode& node)
{
    m_filler.FillChildren(node);
    return TreeView::Expanding(node);
}

std::string ShellTreeView::Path() const
{
    const TreeNode* node = Selected();
    return node ? m_filler.PathOf(*node) : std::string();
}

bool ShellTreeView::SetPath(std::string_view path)
{
    TreeNode* node = m_filler.FindPath(path);
    if (!node)
        return false;
    MakeVisible(*node);
    SetSelected(node);
    return true;
}

void ShellTreeView::SetShowHidden(bool show)
{
    if (show == m_filler.ShowHidden())
        return;
    m_filler.SetShowHidden(show);
    Refresh();
}

void ShellTreeView::Refresh()
{
    const std::string keep = Path();
    Items().BeginUpdate();
    SetSelected(nullptr);
    m_filler.FillRoots();
    if (!keep.empty())
        SetPath(keep);
    Items().EndUpdate();
}

void ShellTreeView::SetFolderImageIndex(int index)
{
    m_filler.SetImageIndex(index);
    for (TreeNode* node = Items().First(); node; node = node->Next())
        node->SetImageIndex(index);
}

} // namespace framework
