// The tool-bar control: one button per tool item, kept in step with the item list, laid out in rows
// of equal height, with glyphs from callbacks, drop-down menus for menu items and executors that run
// clicked items by their class.
#pragma once

#include "main/toolbar/ToolBarLayout.h"
#include "main/toolbar/ToolItems.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/Menus.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace toolbar
{

class TLUXToolBar;

class TLUXToolButton : public framework::SpeedButton
{
public:
    TLUXToolButton(TLUXToolBar& bar, TLUXToolItem* item);
    TLUXToolItem* ToolItem() const noexcept { return m_toolItem; }
    void SetOverlay(framework::Bitmap overlay, int size);
    void ActionChanged(framework::Action& action) override;
    // On a radio bar a click puts the button down, never up.
    void Click() override;

protected:
    void Paint(framework::Canvas& canvas) override;
    TLUXToolBar& m_bar;

private:
    TLUXToolItem* m_toolItem;
    framework::Bitmap m_overlay;
    int m_overlaySize = 0;
};

class TLUXToolDivider : public TLUXToolButton
{
public:
    using TLUXToolButton::TLUXToolButton;
    int Style() const;

protected:
    void Paint(framework::Canvas& canvas) override;
};

class TLUXToolLabel : public TLUXToolButton
{
public:
    using TLUXToolButton::TLUXToolButton;

protected:
    void Paint(framework::Canvas& canvas) override;
};

class TLUXToolBar
    : public framework::Control
    , public IToolOwner
    , public IToolButtonSink
{
public:
    // A picture for the item at `size` pixels over `background`; an empty bitmap for none.
    using TLoadGlyph = std::function<framework::Bitmap(TLUXToolItem& item, int size, framework::Color background)>;

    TLUXToolBar();
    ~TLUXToolBar() override;

    // Buttons and items.
    TLUXToolButton* AddButton(TToolItemPtr item);
    void AppendItem(TToolItemPtr item) override { AddButton(std::move(item)); }
    TLUXToolButton* InsertButton(int index, TToolItemPtr item);
    // At the end when `before` is not on this bar.
    TLUXToolButton* InsertButtonBefore(TLUXToolButton* before, TToolItemPtr item);
    void RemoveButton(TLUXToolButton* button);
    void RemoveButtonAt(int index);
    void MoveButton(int from, int to);
    // Hands the button's item to `target` before `targetButton`; the button goes after this event.
    void MoveButtonToToolBar(TLUXToolButton* button, TLUXToolBar& target, TLUXToolButton* targetButton);
    TLUXToolButton* GetButton(int index) const;
    int ButtonCount() const noexcept { return static_cast<int>(m_buttons.size()); }
    // Frees the buttons; the items too when the bar owns them. A borrowed list keeps its items and
    // is let go, so the bar that showed it stands empty with a list of its own.
    void Clear();
    // Shows `items` without owning them.
    void UseItems(TLUXToolBarItems& items);
    TLUXToolBarItems& Items() const noexcept { return *m_items; }
    bool OwnsItems() const noexcept { return m_ownItems != nullptr; }
    void ClickItem(std::string_view id);
    void UncheckAllButtons();
    // Asks `onLoadButtonGlyph` again for the button's picture, e.g. once a slow one has arrived.
    void ReloadGlyph(TLUXToolButton& button) { LoadGlyph(button); }
    // The glyphs' size in pixels at the bar's density, as the glyph callbacks are asked for it.
    int ScaledGlyphSize() const;

    bool RadioToolBar() const noexcept { return m_radio; }
    void SetRadioToolBar(bool radio) { m_radio = radio; }
    bool Flat() const noexcept { return m_flat; }
    void SetFlat(bool flat);
    int GlyphSize() const noexcept { return m_glyphSize; }
    void SetGlyphSize(int size);
    int ButtonWidth() const noexcept { return m_buttonWidth; }
    int ButtonHeight() const noexcept { return m_buttonHeight; }
    void SetButtonSize(int width, int height);
    bool ShowDividerAsButton() const noexcept { return m_showDividerAsButton; }
    void SetShowDividerAsButton(bool show);
    bool ShowCaptions() const noexcept { return m_showCaptions; }
    void SetShowCaptions(bool show);
    bool Wrapable() const noexcept { return m_wrapable; }
    void SetWrapable(bool wrap);
    bool Vertical() const noexcept { return m_vertical; }
    void SetVertical(bool vertical);
    void BeginUpdate() { DisableAlign(); }
    void EndUpdate();

    // Runs `executor` for items of class T (and classes derived from it without an executor of their own).
    template <class T> void AddToolItemExecutor(std::function<void(T&)> executor)
    {
        static_assert(std::is_base_of_v<TLUXToolItem, T>);
        m_executors.push_back({ClassDepth<T>(), [](TLUXToolItem& item) { return dynamic_cast<T*>(&item) != nullptr; },
                               [executor = std::move(executor)](TLUXToolItem& item)
                               { executor(static_cast<T&>(item)); }});
    }
    bool ExecuteToolItem(TLUXToolItem& item) override;
    std::string GetToolItemShortcutsHint(TLUXNormalItem& item) override;

    void SaveConfiguration(foundation::TXmlConfig& config, xml::Element* element) const;
    void LoadConfiguration(const foundation::TXmlConfig& config, const xml::Element* element,
                           const TLUXToolBarLoader& loader, bool keepExisting);

    // The drop-down menu last opened (null before the first).
    framework::PopupMenu* DropDownMenu() const noexcept { return m_dropDown; }

    TLoadGlyph onLoadButtonGlyph;
    TLoadGlyph onLoadButtonOverlay;
    std::function<void(TLUXToolButton&)> onToolButtonClick;
    std::function<void(TLUXToolButton&, const framework::MouseEvent&)> onToolButtonMouseDown;
    std::function<void(TLUXToolButton&, const framework::MouseEvent&)> onToolButtonMouseUp;
    std::function<void(TLUXToolButton&, unsigned shift, framework::Point point, int index)> onToolButtonMouseMove;
    std::function<void(TLUXToolButton&, framework::DragObject& source, framework::Point point)> onToolButtonDragDrop;
    std::function<void(TLUXToolButton&, framework::DragObject& source, framework::Point point,
                       framework::DragState state, bool& accept, int index)>
        onToolButtonDragOver;
    std::function<void(TLUXToolButton&, framework::Control* target, framework::Point point)> onToolButtonEndDrag;
    std::function<std::string(TLUXToolBar&, TLUXNormalItem&)> onToolItemShortcutsHint;

    framework::Size MeasureContent(int widthLimit) const override;
    bool SizesToChildren() const override { return false; }
    bool ArrangeOwnChildren(const framework::Rect& client) override;
    // A denser monitor gets the glyphs loaded again at its size.
    void ScaleDesign(int toDpi, int fromDpi) override;

protected:
    void Paint(framework::Canvas& canvas) override;

private:
    struct Executor
    {
        int depth;
        std::function<bool(TLUXToolItem&)> matches;
        std::function<void(TLUXToolItem&)> run;
    };
    // How far down the item classes T stands, so that the most derived executor is found.
    template <class T> static constexpr int ClassDepth()
    {
        return std::is_base_of_v<TLUXNormalItem, T> + std::is_base_of_v<TLUXSeparatorItem, T> +
               std::is_base_of_v<TLUXMenuItem, T> + std::is_base_of_v<TLUXLabelItem, T> +
               std::is_base_of_v<TLUXCommandItem, T> + std::is_base_of_v<TLUXProgramItem, T> +
               std::is_base_of_v<TLUXDriveItem, T> + (IsKnownItemClass<T>() ? 0 : 1);
    }
    template <class T> static constexpr bool IsKnownItemClass()
    {
        return std::is_same_v<T, TLUXToolItem> || std::is_same_v<T, TLUXNormalItem> ||
               std::is_same_v<T, TLUXSeparatorItem> || std::is_same_v<T, TLUXMenuItem> ||
               std::is_same_v<T, TLUXLabelItem> || std::is_same_v<T, TLUXCommandItem> ||
               std::is_same_v<T, TLUXProgramItem> || std::is_same_v<T, TLUXDriveItem>;
    }

    TLUXToolButton& CreateButton(TLUXToolItem& item);
    TLUXToolButton* InsertAt(size_t index, TToolItemPtr item);
    void DestroyButton(TLUXToolButton& button);
    void Renumber();
    void LoadGlyph(TLUXToolButton& button);
    // Captions show when the bar shows them, on labels, and on buttons that have no picture.
    void UpdateShowCaption(TLUXToolButton& button);
    void ReloadGlyphs(int dpi);
    framework::Bitmap PictureFor(TLUXToolItem& item, int size, framework::Color background,
                                 const TLoadGlyph& callback) const;
    void ButtonClicked(TLUXToolButton& button);
    void DropDown(TLUXToolButton& button, TLUXMenuItem& menu);
    void FillMenu(framework::MenuItem& parent, TLUXMenuItem& menu, framework::ImageList& images);
    ToolBarLayoutResult ComputeLayout(int extent) const;
    void Relayout();

    std::unique_ptr<TLUXToolBarItems> m_ownItems;
    TLUXToolBarItems* m_items;
    std::vector<TLUXToolButton*> m_buttons;
    std::vector<Executor> m_executors;
    framework::ImageList& m_images;
    framework::PopupMenu* m_dropDown = nullptr;
    framework::ImageList* m_dropDownImages = nullptr;
    int m_glyphDpi = 96;
    bool m_radio = false;
    bool m_flat = true;
    bool m_showDividerAsButton = false;
    bool m_showCaptions = false;
    bool m_wrapable = true;
    bool m_vertical = false;
    int m_glyphSize = 16;
    int m_buttonWidth = 23;
    int m_buttonHeight = 22;
};

// The executor the main window registers for command items: the command with its parameters
// through the item's command table.
void ExecuteCommandItem(TLUXCommandItem& item);

} // namespace toolbar
