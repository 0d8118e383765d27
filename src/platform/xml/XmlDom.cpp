/*
 * Implements the tree that XML is read into. An element owns its children through raw sibling
 * links: a node comes in as a unique_ptr, is released into the list by InsertBefore, and leaves as
 * a unique_ptr from RemoveChild or is deleted with its element. The other methods that add or
 * remove children go through these two, which keep the parent, sibling and first/last links in
 * step. Walking and freeing a tree use loops instead of recursion, so depth costs no stack.
 */
#include "platform/xml/XmlDom.h"

#include <cassert>
#include <stdexcept>

namespace xml
{

Element* Node::AsElement() noexcept
{
    return m_type == NodeType::Element ? static_cast<Element*>(this) : nullptr;
}

const Element* Node::AsElement() const noexcept
{
    return m_type == NodeType::Element ? static_cast<const Element*>(this) : nullptr;
}

std::string Node::TextContent() const
{
    if (m_type != NodeType::Element)
        return m_type == NodeType::Text ? static_cast<const Text*>(this)->Data() : std::string();
    // Walks the subtree through the parent links, so that no depth can exhaust the stack.
    std::string text;
    const Node* node = static_cast<const Element*>(this)->FirstChild();
    while (node)
    {
        if (node->m_type == NodeType::Text)
            text += static_cast<const Text*>(node)->Data();
        const Element* element = node->AsElement();
        // Goes down only when there is a child; an empty element falls through to the climb below
        // like a leaf.
        if (element && element->FirstChild())
        {
            node = element->FirstChild();
            continue;
        }
        // Climbs until some ancestor has a next sibling. Reaching the starting node ends the walk
        // before its own siblings could be visited.
        while (node && !node->m_next)
        {
            node = node->m_parent;
            if (node == this)
                node = nullptr;
        }
        if (node)
            node = node->m_next;
    }
    return text;
}

Element::Element(std::string name)
    : Node(NodeType::Element)
    , m_name(std::move(name))
{
}

Element::~Element()
{
    // Deep trees are freed without recursion: each element's children are moved to a work list
    // before the element itself goes.
    std::vector<Node*> pending;
    for (Node* child = m_first; child; child = child->m_next)
        pending.push_back(child);
    // The work list now owns the children, so the links are cleared.
    m_first = m_last = nullptr;
    while (!pending.empty())
    {
        Node* node = pending.back();
        pending.pop_back();
        if (Element* element = node->AsElement())
        {
            for (Node* child = element->m_first; child; child = child->m_next)
                pending.push_back(child);
            // With its links cleared, the element's own destructor finds nothing to free when
            // `delete` runs it, so destructors nest one level deep at most.
            element->m_first = element->m_last = nullptr;
        }
        delete node;
    }
}

Node* Element::AppendChild(std::unique_ptr<Node> child)
{
    return InsertBefore(std::move(child), nullptr);
}

Node* Element::InsertBefore(std::unique_ptr<Node> child, Node* reference)
{
    if (!child || child->m_parent)
        throw std::logic_error("xml: node already has a parent");
    // Checked before `release`, so that on a throw `child` still owns the node and frees it.
    if (reference && reference->m_parent != this)
        throw std::logic_error("xml: reference node is not a child");
    Node* node = child.release();
    node->m_parent = this;
    node->m_next = reference;
    // Both neighbours are read before either is relinked. A null reference means the end of the
    // list: the old last child becomes the previous one, and the new node becomes `m_last`.
    node->m_previous = reference ? reference->m_previous : m_last;
    (node->m_previous ? node->m_previous->m_next : m_first) = node;
    (reference ? reference->m_previous : m_last) = node;
    return node;
}

Element* Element::AppendElement(std::string name)
{
    return static_cast<Element*>(AppendChild(std::make_unique<Element>(std::move(name))));
}

Text* Element::AppendText(std::string data)
{
    return static_cast<Text*>(AppendChild(std::make_unique<Text>(std::move(data))));
}

std::unique_ptr<Node> Element::RemoveChild(Node* child)
{
    if (!child || child->m_parent != this)
        throw std::logic_error("xml: node is not a child");
    (child->m_previous ? child->m_previous->m_next : m_first) = child->m_next;
    (child->m_next ? child->m_next->m_previous : m_last) = child->m_previous;
    // Clearing the parent and sibling links lets the node be inserted again, here or in another
    // element.
    child->m_parent = nullptr;
    child->m_previous = child->m_next = nullptr;
    return std::unique_ptr<Node>(child);
}

void Element::RemoveChildren()
{
    // The returned unique_ptr is dropped at once, which deletes the child and its subtree.
    while (m_first)
        RemoveChild(m_first);
}

void Element::SetTextContent(std::string text)
{
    RemoveChildren();
    if (!text.empty())
        AppendText(std::move(text));
}

const std::string* Element::FindAttribute(std::string_view name) const noexcept
{
    // Names are compared exactly, case included. The returned pointer aims into the vector, so
    // adding or removing attributes can invalidate it.
    for (const Attribute& attribute : m_attributes)
        if (attribute.name == name)
            return &attribute.value;
    return nullptr;
}

void Element::SetAttribute(std::string_view name, std::string value)
{
    for (Attribute& attribute : m_attributes)
        if (attribute.name == name)
        {
            attribute.value = std::move(value);
            return;
        }
    m_attributes.push_back({std::string(name), std::move(value)});
}

void Element::AppendAttributes(std::span<const Attribute> attributes)
{
    m_attributes.insert(m_attributes.end(), attributes.begin(), attributes.end());
}

bool Element::RemoveAttribute(std::string_view name)
{
    for (auto it = m_attributes.begin(); it != m_attributes.end(); ++it)
        if (it->name == name)
        {
            // Erasing invalidates the iterator, so the method returns without going on.
            m_attributes.erase(it);
            return true;
        }
    return false;
}

Document::Document(std::unique_ptr<Element> root)
    : m_root(std::move(root))
{
    // Checked in debug builds only; callers must pass a root.
    assert(m_root);
}

namespace
{

bool IsNameStart(unsigned char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c) noexcept
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

} // namespace

bool IsValidName(std::string_view name) noexcept
{
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0])))
        return false;
    // Checking the first byte again is harmless, as every start byte is also a name byte.
    for (char c : name)
        if (!IsNameChar(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace xml
