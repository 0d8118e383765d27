/*
 * Holds a highlighter's attributes, tells listeners when they change, and keeps the list of
 * registered highlighter classes. An attribute's setters call its `onChange` when a value really
 * differs; AddAttribute ties that to the highlighter's DefHighlightChange, which calls the
 * listeners. While an update is open the notices are only remembered, and the outermost EndUpdate
 * sends a single one. Classes are described by static records linked through `base` and are told
 * apart by address.
 */
#include "platform/framework/editor/SynHighlighter.h"

#include <algorithm>
#include <stdexcept>

namespace framework
{

TSynHighlighterAttributes::TSynHighlighterAttributes(std::string storedName, std::string caption)
    : m_storedName(std::move(storedName))
    , m_caption(std::move(caption))
{
}

void TSynHighlighterAttributes::Changed()
{
    if (onChange)
        onChange();
}

void TSynHighlighterAttributes::SetForeground(Color color)
{
    if (m_foreground != color)
    {
        m_foreground = color;
        Changed();
    }
}

void TSynHighlighterAttributes::SetBackground(Color color)
{
    if (m_background != color)
    {
        m_background = color;
        Changed();
    }
}

void TSynHighlighterAttributes::SetFrameColor(Color color)
{
    if (m_frameColor != color)
    {
        m_frameColor = color;
        Changed();
    }
}

void TSynHighlighterAttributes::SetFrameStyle(TSynFrameStyle style)
{
    if (m_frameStyle != style)
    {
        m_frameStyle = style;
        Changed();
    }
}

void TSynHighlighterAttributes::SetFrameEdges(TSynFrameEdges edges)
{
    if (m_frameEdges != edges)
    {
        m_frameEdges = edges;
        Changed();
    }
}

void TSynHighlighterAttributes::SetStyle(TFontStyles style)
{
    if (m_style != style)
    {
        m_style = style;
        Changed();
    }
}

void TSynHighlighterAttributes::SetStyleMask(TFontStyles mask)
{
    if (m_styleMask != mask)
    {
        m_styleMask = mask;
        Changed();
    }
}

// Writes the fields directly so that one notice follows instead of one a field, and sends it even
// if nothing differed. The stored name and `onChange` stay the target's own.
void TSynHighlighterAttributes::Assign(const TSynHighlighterAttributes& source)
{
    m_caption = source.m_caption;
    m_foreground = source.m_foreground;
    m_background = source.m_background;
    m_frameColor = source.m_frameColor;
    m_frameStyle = source.m_frameStyle;
    m_frameEdges = source.m_frameEdges;
    m_style = source.m_style;
    m_styleMask = source.m_styleMask;
    Changed();
}

// The highlighter

namespace
{

// Built on first use, so a class can register during static initialisation whatever the order of
// the source files.
std::vector<TSynCustomHighlighterClass>& Registry()
{
    static std::vector<TSynCustomHighlighterClass> classes;
    return classes;
}

} // namespace

TSynCustomHighlighter::TSynCustomHighlighter(void* owner)
    : m_owner(owner)
{
}

TSynCustomHighlighter::~TSynCustomHighlighter()
{
    // The editors that still show this highlighter let go of it.
    m_destroying = true;
    // An update still open would hold back this last notice. Any derived part of the object is
    // already gone when the listeners run, so they must not rely on it.
    m_updateCount = 0;
    DefHighlightChange();
}

TSynCustomHighlighterClass TSynCustomHighlighter::StaticClassInfo()
{
    static const TSynHighlighterClassInfo info{"", nullptr, nullptr};
    return &info;
}

TSynCustomHighlighterClass TSynCustomHighlighter::ClassInfo() const
{
    return StaticClassInfo();
}

// A class counts as inheriting from itself. The walk ends at the record without a base, and a null
// argument gives false.
bool TSynCustomHighlighter::InheritsFrom(TSynCustomHighlighterClass classInfo) const
{
    for (TSynCustomHighlighterClass at = ClassInfo(); at; at = at->base)
    {
        if (at == classInfo)
            return true;
    }
    return false;
}

std::string TSynCustomHighlighter::GetToken() const
{
    const char* token = nullptr;
    int length = 0;
    GetTokenEx(token, length);
    // A null pointer or a length of zero or less gives an empty string.
    return token && length > 0 ? std::string(token, static_cast<size_t>(length)) : std::string();
}

bool TSynCustomHighlighter::IsWordChar(char character)
{
    const auto byte = static_cast<unsigned char>(character);
    return byte >= 0x80 || byte == '_' || (byte >= '0' && byte <= '9') ||
           ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z');
}

std::string TSynCustomHighlighter::GetIdentChars() const
{
    std::string chars;
    // Starts at 1, which leaves out the NUL byte; the 128 bytes from 0x80 up are all included.
    for (int byte = 1; byte < 256; ++byte)
    {
        if (IsWordChar(static_cast<char>(byte)))
            chars += static_cast<char>(byte);
    }
    return chars;
}

bool TSynCustomHighlighter::IsKeyword(std::string_view) const
{
    return false;
}

TSynHighlighterAttributes* TSynCustomHighlighter::Attribute(int index) const
{
    if (index < 0 || index >= AttrCount())
        throw std::out_of_range("attribute index out of range");
    return m_attributes[static_cast<size_t>(index)].get();
}

// Compares addresses, not contents, so an equal copy of an attribute gives -1.
int TSynCustomHighlighter::AttributeIndex(const TSynHighlighterAttributes* attribute) const
{
    for (size_t i = 0; i < m_attributes.size(); ++i)
    {
        if (m_attributes[i].get() == attribute)
            return static_cast<int>(i);
    }
    return -1;
}

TSynHighlighterAttributes* TSynCustomHighlighter::AddAttribute(std::string storedName, std::string caption)
{
    auto attribute = std::make_unique<TSynHighlighterAttributes>(std::move(storedName), std::move(caption));
    attribute->onChange = [this] { DefHighlightChange(); };
    // The special attribute stays the last.
    const auto at = m_special ? m_attributes.end() - 1 : m_attributes.end();
    // With two attributes and the special one at index 2, a new one takes index 2 and the special
    // one moves to 3. Pointers to attributes stay good, because only the owning pointers move
    // within the list.
    return m_attributes.insert(at, std::move(attribute))->get();
}

TSynHighlighterAttributes* TSynCustomHighlighter::AddSpecialAttribute(std::string storedName, std::string caption)
{
    if (!m_special)
    {
        // `m_special` is still null during this call, so the attribute goes to the very end. Later
        // calls return the same attribute and ignore their names.
        m_special = AddAttribute(std::move(storedName), std::move(caption));
        DefHighlightChange();
    }
    return m_special;
}

void TSynCustomHighlighter::Assign(const TSynCustomHighlighter& source)
{
    BeginUpdate();
    m_defaultFilter = source.m_defaultFilter;
    m_tag = source.m_tag;
    // Attributes are paired by index, not by name: with 5 here and 3 in the source, the first 3
    // are copied and the other 2 keep their values.
    const int count = std::min(AttrCount(), source.AttrCount());
    for (int i = 0; i < count; ++i)
        Attribute(i)->Assign(*source.Attribute(i));
    // Marks a change even when there was no attribute to copy, so EndUpdate still sends its
    // notice.
    DefHighlightChange();
    EndUpdate();
}

void TSynCustomHighlighter::EndUpdate()
{
    // An EndUpdate without an open update does nothing. The flag is cleared before the notice goes
    // out, so an update that a listener opens starts afresh.
    if (m_updateCount > 0 && --m_updateCount == 0 && m_changedInUpdate)
    {
        m_changedInUpdate = false;
        DefHighlightChange();
    }
}

void TSynCustomHighlighter::DefHighlightChange()
{
    if (m_updateCount > 0)
    {
        m_changedInUpdate = true;
        return;
    }
    // A listener may detach itself while it hears the notice.
    const auto listeners = m_listeners;
    // Runs over the copy, so a listener removed during the round may still be called once in it,
    // and one added then waits for the next notice.
    for (const auto& [id, listener] : listeners)
        listener();
}

int TSynCustomHighlighter::AddChangeListener(ChangeListener listener)
{
    // The counter only goes up, so a removed listener's number is not handed to a later one.
    const int id = m_nextListener++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void TSynCustomHighlighter::RemoveChangeListener(int id)
{
    m_listeners.erase(id);
}

// Registering the same record twice has no effect. Only the pointer is kept, so the record must
// live as long as the list is used.
void TSynCustomHighlighter::RegisterClass(TSynCustomHighlighterClass classInfo)
{
    auto& classes = Registry();
    if (std::find(classes.begin(), classes.end(), classInfo) == classes.end())
        classes.push_back(classInfo);
}

// The live list in order of registration, not a copy; registering a class while walking it can
// invalidate the iterators.
const std::vector<TSynCustomHighlighterClass>& TSynCustomHighlighter::RegisteredClasses()
{
    return Registry();
}

} // namespace framework
