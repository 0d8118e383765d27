// A small XML document object model: elements with ordered attributes, text and comments, enough
// for configuration files. Children are an intrusive list so that callers can walk siblings cheaply
// and nodes keep their addresses while the tree changes around them.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xml
{

enum class NodeType
{
    Element,
    Text,
    Comment,
};

class Element;

class Node
{
public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node() = default;

    NodeType Type() const noexcept { return m_type; }
    bool IsElement() const noexcept { return m_type == NodeType::Element; }
    Element* AsElement() noexcept;
    const Element* AsElement() const noexcept;

    Element* Parent() const noexcept { return m_parent; }
    Node* NextSibling() const noexcept { return m_next; }
    Node* PreviousSibling() const noexcept { return m_previous; }

    // All text below this node in document order (comments excluded); a text node's own data.
    std::string TextContent() const;

protected:
    explicit Node(NodeType type) noexcept
        : m_type(type)
    {
    }

private:
    friend class Element;

    NodeType m_type;
    Element* m_parent = nullptr;
    Node* m_previous = nullptr;
    Node* m_next = nullptr;
};

// Text and comment nodes: a node holding one piece of character data.
class CharacterData : public Node
{
public:
    const std::string& Data() const noexcept { return m_data; }
    void SetData(std::string data) { m_data = std::move(data); }
    void AppendData(std::string_view data) { m_data += data; }

protected:
    CharacterData(NodeType type, std::string data)
        : Node(type)
        , m_data(std::move(data))
    {
    }

private:
    std::string m_data;
};

class Text final : public CharacterData
{
public:
    explicit Text(std::string data)
        : CharacterData(NodeType::Text, std::move(data))
    {
    }
};

class Comment final : public CharacterData
{
public:
    explicit Comment(std::string data)
        : CharacterData(NodeType::Comment, std::move(data))
    {
    }
};

struct Attribute
{
    std::string name;
    std::string value;
};

class Element final : public Node
{
public:
    explicit Element(std::string name);
    ~Element() override;

    const std::string& Name() const noexcept { return m_name; }

    Node* FirstChild() const noexcept { return m_first; }
    Node* LastChild() const noexcept { return m_last; }
    bool HasChildren() const noexcept { return m_first != nullptr; }

    // Takes ownership of `child` (which must have no parent) and returns it.
    Node* AppendChild(std::unique_ptr<Node> child);
    Node* InsertBefore(std::unique_ptr<Node> child, Node* reference);
    Element* AppendElement(std::string name);
    Text* AppendText(std::string data);
    // Detaches `child` (a child of this element) and hands it back to the caller.
    std::unique_ptr<Node> RemoveChild(Node* child);
    void RemoveChildren();

    // Replaces every child by one text node (none for an empty text).
    void SetTextContent(std::string text);

    const std::vector<Attribute>& Attributes() const noexcept { return m_attributes; }
    const std::string* FindAttribute(std::string_view name) const noexcept;
    // Replaces the value of an existing attribute in place, else adds the attribute at the end.
    void SetAttribute(std::string_view name, std::string value);
    // Adds the attributes at the end without looking for equal names: for the reader, which has
    // checked that there are none.
    void AppendAttributes(std::span<const Attribute> attributes);
    bool RemoveAttribute(std::string_view name);
    void ClearAttributes() noexcept { m_attributes.clear(); }

private:
    std::string m_name;
    std::vector<Attribute> m_attributes;
    Node* m_first = nullptr;
    Node* m_last = nullptr;
};

class Document
{
public:
    explicit Document(std::unique_ptr<Element> root);

    Element* Root() const noexcept { return m_root.get(); }

private:
    std::unique_ptr<Element> m_root;
};

// True when `name` can stand as an element or attribute name: a letter, "_", ":" or any non-ASCII
// byte first, then also digits, "-" and ".". Non-ASCII bytes are taken as name characters unchecked.
bool IsValidName(std::string_view name) noexcept;

} // namespace xml
