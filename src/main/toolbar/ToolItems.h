// Tool items: the separators, buttons, labels and menus a tool bar shows, independent of any control.
// Each kind copies itself and lives in the XML store as one element; loaders make the kinds they
// know from element names, a serializer makes one item a document of its own, and an importer reads
// the older INI button-bar files.
#pragma once

#include "foundation/XmlConfig.h"
#include "main/commands/CommandParams.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework
{
class Action;
}
namespace commands
{
class IFormCommands;
}
namespace foundation
{
struct TDrive;
}

namespace toolbar
{

class TLUXToolItem;
class TLUXNormalItem;
class TLUXToolBarLoader;

inline constexpr std::string_view kIToolOwnerGuid = "{A7908D38-1E13-4E8D-8FA7-8830A2FF9290}";

// What an item asks of the bar that shows it; not reference counted.
class IToolOwner
{
public:
    // True when an executor ran the item.
    virtual bool ExecuteToolItem(TLUXToolItem& item) = 0;
    // The hot keys bound to the item as one text; empty when none.
    virtual std::string GetToolItemShortcutsHint(TLUXNormalItem& item) = 0;

protected:
    ~IToolOwner() = default;
};

class TLUXToolItem
{
public:
    virtual ~TLUXToolItem() = default;
    TLUXToolItem(const TLUXToolItem&) = delete;
    TLUXToolItem& operator=(const TLUXToolItem&) = delete;

    IToolOwner* ToolOwner() const noexcept { return m_toolOwner; }
    void* UserData = nullptr;
    framework::Action* Action = nullptr;

    virtual bool UseActionHint() { return true; }
    virtual void Assign(const TLUXToolItem& other) { UserData = other.UserData; }
    virtual bool CheckExecute(std::string_view) { return false; }
    virtual std::unique_ptr<TLUXToolItem> Clone() const = 0;
    virtual std::string_view ConfigNodeName() const = 0;
    virtual std::string GetEffectiveHint() = 0;
    virtual std::string GetEffectiveText() const = 0;
    virtual void Load(const foundation::TXmlConfig& config, const xml::Element* node,
                      const TLUXToolBarLoader& loader) = 0;
    virtual void Save(foundation::TXmlConfig& config, xml::Element* node) const = 0;
    virtual void SetToolOwner(IToolOwner* owner) { m_toolOwner = owner; }

    // Appends an element named by the item's kind to `parent` and saves the item into it.
    void SaveToParent(foundation::TXmlConfig& config, xml::Element* parent) const;

protected:
    TLUXToolItem() = default;

private:
    IToolOwner* m_toolOwner = nullptr;
};

using TToolItemPtr = std::unique_ptr<TLUXToolItem>;

// Style 0 a thin divider, 1 a gap of a button's size, 2 an invisible row break.
class TLUXSeparatorItem : public TLUXToolItem
{
public:
    int Style = 0;

    void Assign(const TLUXToolItem& other) override;
    TToolItemPtr Clone() const override;
    std::string_view ConfigNodeName() const override { return "Separator"; }
    std::string GetEffectiveHint() override { return {}; }
    std::string GetEffectiveText() const override { return {}; }
    void Load(const foundation::TXmlConfig& config, const xml::Element* node, const TLUXToolBarLoader& loader) override;
    void Save(foundation::TXmlConfig& config, xml::Element* node) const override;
};

class TLUXNormalItem : public TLUXToolItem
{
public:
    std::string Icon;
    std::string Text;
    std::string Hint;

    // Made on first use: a new GUID, or a random number when none can be made. Copies get their own.
    const std::string& GetID() const;
    void SetID(std::string id) { m_id = std::move(id); }

    bool UseActionHint() override { return m_shortcutsHintEmpty; }
    void Assign(const TLUXToolItem& other) override;
    bool CheckExecute(std::string_view id) override;
    TToolItemPtr Clone() const override;
    std::string_view ConfigNodeName() const override { return "Normal"; }
    std::string GetEffectiveHint() override;
    std::string GetEffectiveText() const override { return Text; }
    void Load(const foundation::TXmlConfig& config, const xml::Element* node, const TLUXToolBarLoader& loader) override;
    void Save(foundation::TXmlConfig& config, xml::Element* node) const override;
    virtual void SaveHint(foundation::TXmlConfig& config, xml::Element* node) const;
    virtual void SaveIcon(foundation::TXmlConfig& config, xml::Element* node) const;
    virtual void SaveText(foundation::TXmlConfig& config, xml::Element* node) const;

private:
    mutable std::string m_id;
    bool m_shortcutsHintEmpty = true;
};

// An ordered list that owns its items.
class TLUXToolBarItems
{
public:
    size_t Add(TToolItemPtr item);
    void Insert(size_t index, TToolItemPtr item);
    void Move(size_t from, size_t to);
    TToolItemPtr Remove(size_t index);
    void Delete(size_t index) { Remove(index); }
    void Clear() { m_items.clear(); }
    size_t Count() const noexcept { return m_items.size(); }
    TLUXToolItem& operator[](size_t index) const { return *m_items[index]; }
    // The index of `item`, or Count() when it is not in the list.
    size_t IndexOf(const TLUXToolItem* item) const noexcept;

private:
    std::vector<TToolItemPtr> m_items;
};

class TLUXMenuItem : public TLUXNormalItem
{
public:
    TLUXToolBarItems SubItems;

    void Assign(const TLUXToolItem& other) override;
    bool CheckExecute(std::string_view id) override;
    TToolItemPtr Clone() const override;
    std::string_view ConfigNodeName() const override { return "Menu"; }
    void Load(const foundation::TXmlConfig& config, const xml::Element* node, const TLUXToolBarLoader& loader) override;
    void Save(foundation::TXmlConfig& config, xml::Element* node) const override;
    void SetToolOwner(IToolOwner* owner) override;
};

// Shown as a text label; stored as a normal item.
class TLUXLabelItem : public TLUXNormalItem
{
public:
    TToolItemPtr Clone() const override;
};

class TLUXCommandItem : public TLUXNormalItem
{
public:
    explicit TLUXCommandItem(commands::IFormCommands* formCommands) noexcept
        : m_formCommands(formCommands)
    {
    }

    const std::string& Command() const noexcept { return m_command; }
    // Binds the command's action when the name changes.
    void SetCommand(std::string_view command);
    commands::IFormCommands* FormCommands() const noexcept { return m_formCommands; }
    commands::TCommandParams Params;

    bool UseActionHint() override;
    void Assign(const TLUXToolItem& other) override;
    TToolItemPtr Clone() const override;
    std::string_view ConfigNodeName() const override { return "Command"; }
    void Load(const foundation::TXmlConfig& config, const xml::Element* node, const TLUXToolBarLoader& loader) override;
    void Save(foundation::TXmlConfig& config, xml::Element* node) const override;
    // An unchanged default hint is not stored, so that it follows the language.
    void SaveHint(foundation::TXmlConfig& config, xml::Element* node) const override;

private:
    std::string CommandHint() const;

    commands::IFormCommands* m_formCommands;
    std::string m_command;
};

class TLUXProgramItem : public TLUXNormalItem
{
public:
    std::string Command;
    std::string Params;
    std::string StartPath;

    void Assign(const TLUXToolItem& other) override;
    TToolItemPtr Clone() const override;
    std::string_view ConfigNodeName() const override { return "Program"; }
    void Load(const foundation::TXmlConfig& config, const xml::Element* node, const TLUXToolBarLoader& loader) override;
    void Save(foundation::TXmlConfig& config, xml::Element* node) const override;
};

class TLUXDriveItem : public TLUXNormalItem
{
public:
    // A record of the drives list; not owned and not saved.
    const foundation::TDrive* Drive = nullptr;

    void Assign(const TLUXToolItem& other) override;
    TToolItemPtr Clone() const override;
    std::string_view ConfigNodeName() const override { return "Drive"; }
};

// Takes each loaded item; ownership passes to it.
using TOnLoadToolItem = std::function<void(TToolItemPtr item)>;

// Knows the separator, normal and menu kinds.
class TLUXToolBarLoader
{
public:
    virtual ~TLUXToolBarLoader() = default;
    // A new empty item for the element's name; null for names of other kinds.
    virtual TToolItemPtr CreateItem(const xml::Element& element) const;
    // Loads each child of `parent` that names a known kind, in order, and hands it on.
    void Load(const foundation::TXmlConfig& config, const xml::Element* parent, const TOnLoadToolItem& onLoad) const;
};

// Also makes command items bound to one command table, program and drive items.
class TLUXToolBarExtendedLoader : public TLUXToolBarLoader
{
public:
    explicit TLUXToolBarExtendedLoader(commands::IFormCommands* formCommands) noexcept
        : m_formCommands(formCommands)
    {
    }
    TToolItemPtr CreateItem(const xml::Element& element) const override;

private:
    commands::IFormCommands* m_formCommands;
};

// One item as a document of its own (the clipboard's form).
class TLUXToolBarSerializer
{
public:
    static std::string Serialize(const TLUXToolItem& item);
    // The last item the document's root holds (null when none); a document of another program's
    // root or no XML at all gives null as well.
    static TToolItemPtr Deserialize(std::string_view text, const TLUXToolBarLoader& loader);
};

// Where the INI importer puts the buttons of a bar.
class IToolButtonSink
{
public:
    virtual void AppendItem(TToolItemPtr item) = 0;

protected:
    ~IToolButtonSink() = default;
};

class TLUXToolBarIniLoader;
// Sees each imported item with its "misk" text; may replace it, or import a sub-menu through the loader.
using TOnLoadIniItem = std::function<void(TLUXToolBarIniLoader& loader, TToolItemPtr& item, const std::string& misk)>;
// The whole file, or nothing when it cannot be read.
using TReadWholeFile = std::function<std::optional<std::string>(const std::string& fileName)>;

// Imports the INI button-bar files of older versions; nested imports stop at ten files.
class TLUXToolBarIniLoader
{
public:
    static constexpr int kMaxDepth = 10;

    TLUXToolBarIniLoader(commands::IFormCommands* formCommands, TReadWholeFile readFile)
        : m_formCommands(formCommands)
        , m_readFile(std::move(readFile))
    {
    }
    // Appends each button to `bar` and to `menu`'s sub-items (either may be null; with both the menu
    // gets a copy).
    void Load(const std::string& fileName, IToolButtonSink* bar, TLUXMenuItem* menu, const TOnLoadIniItem& onLoad);

private:
    commands::IFormCommands* m_formCommands;
    TReadWholeFile m_readFile;
    int m_depth = 0;
};

} // namespace toolbar
