/*
 * Edits the tree whose nodes point at hot-list entries, working out a parent and an index and
 * handing them to the tree's Insert, Move or Delete. Dropping, pasting, moving by key and keeping
 * a submenu's content all end in MoveNodeBefore or MoveNodeAfter, which correct the index for a
 * node that leaves the same parent. Neither checks whether the anchor lies inside the moved node,
 * so that has to be ruled out before the call. Work on several nodes runs between BeginUpdate and
 * EndUpdate, which have to stay paired on each way out.
 */
#include "options/pages/HotlistRules.h"

#include "platform/rtl/Utf8Case.h"

#include <algorithm>
#include <map>

namespace options::pages
{

using config::hdkChangePath;
using config::hdkSeparator;
using config::THotDir;
using framework::TreeModel;
using framework::TreeNode;

namespace
{

// Counts equal leading bytes: "c:\work" and "c:\windows" share 4.
size_t SharedLeadingCharacters(std::string_view a, std::string_view b)
{
    size_t count = 0;
    while (count < a.size() && count < b.size() && a[count] == b[count])
        ++count;
    return count;
}

std::string ExpandedLower(const THotDir& entry, const ExpandPathFunction& expand)
{
    return rtl::Utf8LowerCase(expand ? expand(entry.path) : entry.path);
}

} // namespace

TreeNode* TryToGetCloserHotDir(const TreeModel& tree, std::string_view path, const ExpandPathFunction& expand,
                               const TNameOrder& order, int& where)
{
    where = twAfter;
    // The searched path is put in lower case but not expanded, so it has to arrive in expanded
    // form to meet the entries' texts.
    const std::string key = rtl::Utf8LowerCase(path);
    struct Candidate
    {
        std::string text;
        TreeNode* node;
    };
    std::vector<Candidate> list;
    for (TreeNode* node = tree.First(); node != nullptr; node = node->Next())
    {
        const THotDir* entry = HotDirOf(*node);
        if (entry == nullptr || entry->kind != hdkChangePath)
            continue;
        std::string text = ExpandedLower(*entry, expand);
        if (text == key)
            return node;
        list.push_back({std::move(text), node});
    }
    // The searched path joins the list with a null node, which marks it after sorting. Added last,
    // it lands behind entries that the order treats as equal.
    list.push_back({key, nullptr});
    std::stable_sort(list.begin(), list.end(),
                     [&order](const Candidate& a, const Candidate& b) { return order.Compare(a.text, b.text) < 0; });
    const auto self = std::find_if(list.begin(), list.end(), [](const Candidate& c) { return c.node == nullptr; });
    const Candidate* before = self != list.begin() ? &*(self - 1) : nullptr;
    const Candidate* after = self + 1 != list.end() ? &*(self + 1) : nullptr;
    const size_t scoreBefore = before ? SharedLeadingCharacters(before->text, key) : 0;
    const size_t scoreAfter = after ? SharedLeadingCharacters(after->text, key) : 0;
    if (scoreBefore == 0 && scoreAfter == 0)
        return nullptr;
    // A tie goes to the neighbour after, which exists then because the scores are not both 0. For
    // "c:\work\b" between "c:\work\a" and "d:\x" the scores are 8 and 0, so the first is chosen
    // and `where` stays twAfter.
    const Candidate& chosen = scoreBefore > scoreAfter ? *before : *after;
    if (order.Compare(key, chosen.text) < 0)
        where = twBefore;
    return chosen.node;
}

TreeNode* NodeOfData(const TreeModel& tree, const void* data)
{
    if (data == nullptr)
        return nullptr;
    for (TreeNode* node = tree.First(); node != nullptr; node = node->Next())
        if (node->Data() == data)
            return node;
    return nullptr;
}

// Inserting at the anchor's own index pushes the anchor back, and one more lands right behind it.
// Values other than twBefore and twFirstChild count as after.
TreeNode& InsertTreeNode(TreeModel& tree, TreeNode* anchor, int where, std::string text, void* data)
{
    if (anchor == nullptr)
        return tree.Insert(nullptr, 0, std::move(text), data);
    switch (where)
    {
    case twBefore:
        return tree.Insert(anchor->Parent(), anchor->Index(), std::move(text), data);
    case twFirstChild:
        return tree.Insert(anchor, 0, std::move(text), data);
    default:
        return tree.Insert(anchor->Parent(), anchor->Index() + 1, std::move(text), data);
    }
}

void MoveNodeBefore(TreeModel& tree, TreeNode& node, TreeNode& anchor)
{
    if (&node == &anchor)
        return;
    // Move counts the place after taking the node out.
    int index = anchor.Index();
    // Among A B C D, moving A before D starts with 3. Taking A out shifts D to 2, so A goes to 2
    // and the order becomes B C A D.
    if (node.Parent() == anchor.Parent() && node.Index() < index)
        --index;
    tree.Move(node, anchor.Parent(), index);
}

void MoveNodeAfter(TreeModel& tree, TreeNode& node, TreeNode& anchor)
{
    if (&node == &anchor)
        return;
    // Among A B C D, moving A behind C starts with 3 and drops to 2, which again gives B C A D.
    // Moving D behind A keeps 1, as D leaves from behind the anchor.
    int index = anchor.Index() + 1;
    if (node.Parent() == anchor.Parent() && node.Index() < anchor.Index())
        --index;
    tree.Move(node, anchor.Parent(), index);
}

bool MoveNodesToDropTarget(TreeModel& tree, const std::vector<TreeNode*>& nodes, TreeNode& target)
{
    // A node cannot go next to itself or into its own content, so the target and its ancestors are
    // left out of the move.
    std::vector<TreeNode*> moving;
    for (TreeNode* node : nodes)
        if (node != &target && !node->IsAncestorOf(target))
            moving.push_back(node);
    if (moving.empty())
        return false;
    tree.BeginUpdate();
    // The direction is settled once, before a move changes the indexes, and by the last dragged
    // node even if that one stays. In front of the target the order keeps itself. Behind it
    // `previous` is needed: putting A and then B right behind the target would give B, A.
    if (target.AbsoluteIndex() < nodes.back()->AbsoluteIndex())
        for (TreeNode* node : moving)
            MoveNodeBefore(tree, *node, target);
    else
    {
        TreeNode* previous = &target;
        for (TreeNode* node : moving)
        {
            MoveNodeAfter(tree, *node, *previous);
            previous = node;
        }
    }
    tree.EndUpdate();
    return true;
}

TreeNode* PreviousShownNode(const TreeModel& tree, const TreeNode& node)
{
    const int row = tree.RowOf(node);
    return row > 0 ? tree.Rows()[static_cast<size_t>(row - 1)].node : nullptr;
}

TreeNode* NextShownNode(const TreeModel& tree, const TreeNode& node)
{
    const int row = tree.RowOf(node);
    const auto& rows = tree.Rows();
    return row >= 0 && static_cast<size_t>(row + 1) < rows.size() ? rows[static_cast<size_t>(row + 1)].node : nullptr;
}

// The row above may be the parent, which takes the node out of its branch, or the last row of an
// expanded branch, which takes it in.
bool MoveNodeUp(TreeModel& tree, TreeNode& node)
{
    TreeNode* target = PreviousShownNode(tree, node);
    if (target == nullptr)
        return false;
    MoveNodeBefore(tree, node, *target);
    return true;
}

bool MoveNodeDown(TreeModel& tree, TreeNode& node)
{
    // The node's own visible content is passed over, because a node cannot move behind its own
    // descendant. When nothing else follows, the target ends as null and the node stays.
    TreeNode* target = NextShownNode(tree, node);
    // Below an expanded branch the next row is its first child: the node goes into the branch.
    while (target != nullptr && node.IsAncestorOf(*target))
        target = NextShownNode(tree, *target);
    if (target == nullptr)
        return false;
    MoveNodeAfter(tree, node, *target);
    return true;
}

TTreeDeleteOutcome DeleteTreeNodes(TreeModel& tree, std::vector<TreeNode*> nodes, int mode,
                                   const std::function<TSubmenuDeleteAnswer(const TreeNode&)>& ask,
                                   const std::function<void()>& deleting)
{
    TTreeDeleteOutcome outcome;
    tree.BeginUpdate();
    while (!nodes.empty())
    {
        TreeNode& node = *nodes.front();
        bool keepElements = false;
        if (node.Count() > 0)
        {
            if (mode == tdmKeepElements)
                keepElements = true;
            else if (mode == tdmSelected)
            {
                // Without `ask` a submenu counts as cancelled, so its content is not deleted
                // unasked. Yes covers this node alone, while All changes `mode` and thereby
                // silences the question for the submenus that follow.
                switch (ask ? ask(node) : TSubmenuDeleteAnswer::Cancel)
                {
                case TSubmenuDeleteAnswer::All:
                    mode = tdmWithElements;
                    break;
                case TSubmenuDeleteAnswer::Yes:
                    break;
                case TSubmenuDeleteAnswer::No:
                    keepElements = true;
                    break;
                case TSubmenuDeleteAnswer::Cancel:
                    // Nodes deleted before the cancel stay deleted, and `outcome` still reports
                    // their number and the node to select.
                    outcome.cancelled = true;
                    tree.EndUpdate();
                    return outcome;
                }
            }
        }
        if (deleting)
            deleting();
        // Deleting the node would take its children along, so they leave first. Each first child
        // goes in front of the node in turn, which keeps their order.
        if (keepElements)
            while (TreeNode* child = node.FirstChild())
                MoveNodeBefore(tree, *child, node);
        // The successor is looked up while the node is still linked. After its children moved out,
        // a node without a next sibling yields the last of them as the previous one.
        TreeNode* next = node.NextSibling();
        if (next == nullptr)
            next = node.PrevSibling();
        if (next == nullptr)
            next = node.Parent();
        // Descendants vanish with the node, so their pointers have to leave the list before
        // Delete. Children that were moved out are no longer descendants, and selected ones among
        // them still get their turn.
        std::erase_if(nodes, [&node](const TreeNode* other) { return other == &node || node.IsAncestorOf(*other); });
        tree.Delete(node);
        outcome.select = next;
        ++outcome.deleted;
    }
    tree.EndUpdate();
    return outcome;
}

namespace
{

// Gives nodes that are sorted together the same number, counted from 1; 0 means not chosen and is
// what separators keep. The predicate is held by reference and has to outlive the object.
class GroupNumbering
{
public:
    explicit GroupNumbering(const std::function<bool(const TreeNode&)>& isSeparator)
        : m_isSeparator(isSeparator)
    {
    }

    int Next() { return ++m_counter; }
    int Of(const TreeNode& node) const
    {
        const auto it = m_groups.find(&node);
        return it == m_groups.end() ? 0 : it->second;
    }

    // For A, B, separator, C started with group 1, A and B get 1 and C gets the next free number.
    // With `stopAtSeparator` C is not reached. Nested content gets numbers of its own, so it does
    // not mix with its parent's level.
    void Set(TreeNode* node, int group, bool recurse, bool stopAtSeparator)
    {
        for (; node != nullptr; node = node->NextSibling())
        {
            if (recurse && node->Count() > 0)
                Set(node->FirstChild(), Next(), true, false);
            if (m_isSeparator(*node))
            {
                if (stopAtSeparator)
                    return;
                group = Next();
                continue;
            }
            m_groups[node] = group;
        }
    }

private:
    const std::function<bool(const TreeNode&)>& m_isSeparator;
    std::map<const TreeNode*, int> m_groups;
    int m_counter = 0;
};

void SortSiblings(TreeModel& tree, TreeNode* parent, const GroupNumbering& groups, const TNameOrder& order)
{
    const int count = parent ? parent->Count() : tree.RootCount();
    std::vector<TreeNode*> siblings;
    for (int i = 0; i < count; ++i)
        siblings.push_back(parent ? &parent->Item(i) : &tree.Root(i));
    for (size_t start = 0; start < siblings.size();)
    {
        const int group = groups.Of(*siblings[start]);
        size_t end = start + 1;
        while (group != 0 && end < siblings.size() && groups.Of(*siblings[end]) == group)
            ++end;
        if (end - start > 1)
        {
            std::vector<TreeNode*> run(siblings.begin() + static_cast<ptrdiff_t>(start),
                                       siblings.begin() + static_cast<ptrdiff_t>(end));
            std::stable_sort(run.begin(), run.end(),
                             [&order](const TreeNode* a, const TreeNode* b)
                             { return order.Compare(a->Text(), b->Text()) < 0; });
            // Places below start + i are already settled and run[i] still sits at or behind its
            // goal, so taking it out shifts none of them.
            for (size_t i = 0; i < run.size(); ++i)
                tree.Move(*run[i], parent, static_cast<int>(start + i));
        }
        start = end;
    }
    // Branches are visited even when this level had no run, because a chosen run may lie deeper.
    for (int i = 0; i < count; ++i)
    {
        TreeNode& child = parent ? parent->Item(i) : tree.Root(i);
        if (child.Count() > 0)
            SortSiblings(tree, &child, groups, order);
    }
}

} // namespace

void SortTreeRuns(TreeModel& tree, const std::vector<TreeNode*>& selected, int scope,
                  const std::function<bool(const TreeNode&)>& isSeparator, const TNameOrder& order)
{
    GroupNumbering groups(isSeparator);
    switch (scope)
    {
    case tssGroup:
    case tssLevel:
        for (TreeNode* node : selected)
        {
            // Another selected node of the same run has already numbered this one, so the run is
            // not walked twice.
            if (groups.Of(*node) != 0)
                continue;
            TreeNode* start = node;
            if (scope == tssGroup)
                while (start->PrevSibling() != nullptr && !isSeparator(*start->PrevSibling()))
                    start = start->PrevSibling();
            else
                start = node->Parent() ? node->Parent()->FirstChild() : tree.First();
            groups.Set(start, groups.Next(), false, scope == tssGroup);
        }
        break;
    case tssSubmenu:
    case tssSubmenuDeep:
        for (TreeNode* node : selected)
            if (TreeNode* child = node->FirstChild(); child != nullptr && groups.Of(*child) == 0)
                groups.Set(child, groups.Next(), scope == tssSubmenuDeep, false);
        break;
    case tssEverything:
        groups.Set(tree.First(), groups.Next(), true, false);
        break;
    default:
        return;
    }
    tree.BeginUpdate();
    SortSiblings(tree, nullptr, groups, order);
    tree.EndUpdate();
}

void TTreeCutList::Cut(const std::vector<TreeNode*>& nodes)
{
    m_indexes.clear();
    for (const TreeNode* node : nodes)
        m_indexes.push_back(node->AbsoluteIndex());
}

std::vector<TreeNode*> TTreeCutList::Paste(TreeModel& tree, TreeNode& anchor)
{
    // The places are turned into nodes before the first move, since each move can shift the places
    // of the others.
    std::vector<TreeNode*> nodes;
    for (const int index : m_indexes)
        if (TreeNode* node = tree.NodeAt(index); node != nullptr)
            nodes.push_back(node);
    m_indexes.clear();
    std::vector<TreeNode*> moved;
    tree.BeginUpdate();
    for (TreeNode* node : nodes)
        if (node != &anchor && !node->IsAncestorOf(anchor))
        {
            MoveNodeBefore(tree, *node, anchor);
            moved.push_back(node);
        }
    tree.EndUpdate();
    return moved;
}

bool RenameHotDirNode(TreeNode& node, std::string_view text)
{
    THotDir* entry = HotDirOf(node);
    if (entry == nullptr || entry->kind == hdkSeparator || text.empty() || text.front() == '-')
        return false;
    // The entry and its node are renamed together, so that the tree shows the name that is stored.
    entry->name = text;
    node.SetText(std::string(text));
    return true;
}

int ReplaceInHotlist(config::TDirectoryHotlist& list, int fields, std::string_view search, std::string_view replace,
                     bool caseSensitive)
{
    int count = 0;
    for (size_t i = 0; i < list.Count(); ++i)
    {
        THotDir& entry = list.GetHotDir(i);
        if (entry.kind != hdkChangePath)
            continue;
        // An entry whose path and target both change counts twice.
        if ((fields & hrfPath) != 0 && ReplaceAll(entry.path, search, replace, caseSensitive))
            ++count;
        if ((fields & hrfTarget) != 0 && ReplaceAll(entry.target, search, replace, caseSensitive))
            ++count;
    }
    return count;
}

std::string HotDirNameOfPath(std::string_view path, bool escapeAmpersands)
{
    // One character is kept, so "\" survives and later yields "\". "C:\Work\" gives "Work" and
    // "C:\" gives "C:".
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/'))
        path.remove_suffix(1);
    const size_t slash = path.find_last_of("\\/");
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    if (name.empty() || name == "\\" || name == "/")
        name = "\\";
    if (!escapeAmpersands)
        return name;
    // "R&D" becomes "R&&D", which a menu shows with a single ampersand.
    std::string escaped;
    for (const char c : name)
    {
        escaped += c;
        if (c == '&')
            escaped += '&';
    }
    return escaped;
}

} // namespace options::pages
