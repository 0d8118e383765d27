/*
 * Runs a configurable tool bar that keeps two parallel lists, the tool items and the buttons that
 * show them, with equal positions belonging together. Inserting, removing and moving change both
 * lists, then Renumber refreshes the button tags and Relayout asks for a new arrangement. A click
 * travels from the button to ButtonClicked, which tries the registered executors, then the bar's
 * click handler, then a drop-down menu. Pictures go through PictureFor and LoadGlyph into one
 * shared image list. Buttons point at their items, so a button must go before its item is deleted.
 */
#include "main/toolbar/LuxToolBar.h"

#include "main/commands/IFormCommands.h"
#include "platform/framework/Application.h"
#include "platform/framework/Picture.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace toolbar
{

using framework::Bitmap;
using framework::Canvas;
using framework::Color;
using framework::Rect;

// Buttons

TLUXToolButton::TLUXToolButton(TLUXToolBar& bar, TLUXToolItem* item)
    : m_bar(bar)
    , m_toolItem(item)
{
    // The bar runs the item; the action only lends caption, state and group.
    SetRunsAction(false);
}

// The size is given in 96-dpi units, whatever the bitmap's own pixels; Paint scales it.
void TLUXToolButton::SetOverlay(Bitmap overlay, int size)
{
    m_overlay = std::move(overlay);
    m_overlaySize = size;
    Invalidate();
}

void TLUXToolButton::ActionChanged(framework::Action& action)
{
    // The base class may take picture and hint from the action. The picture is put back in each
    // case, the hint just when the item does not want the action's; a changed caption is left in
    // place.
    const int image = ImageIndex();
    const std::string hint = Hint();
    SpeedButton::ActionChanged(action);
    SetImageIndex(image);
    if (m_toolItem && !m_toolItem->UseActionHint())
        SetHint(hint);
}

void TLUXToolButton::Click()
{
    // On a radio bar the base click is bypassed: clicking a pressed button leaves it pressed
    // instead of releasing it, and onClick has to be called by hand.
    if (!m_bar.RadioToolBar())
    {
        SpeedButton::Click();
        return;
    }
    if (!Down())
        SetDown(true);
    if (onClick)
        onClick(*this);
}

void TLUXToolButton::Paint(Canvas& canvas)
{
    SpeedButton::Paint(canvas);
    if (m_overlay.IsEmpty() || m_overlaySize <= 0 || ImageIndex() < 0)
        return;
    // At the glyph's bottom-right corner, where SpeedButton centred the glyph.
    const Rect client = ClientRect();
    // The same arithmetic as the glyph's own placement. At 96 dpi, a client width of 100 with a
    // 16-pixel glyph and 40 pixels of text gives a total of 60, so the glyph starts at 20 and an
    // overlay of 8 at 28.
    const int glyph = m_bar.Scale96(m_bar.GlyphSize());
    const int size = m_bar.Scale96(m_overlaySize);
    const bool hasText = ShowCaption() && !Text().empty();
    const int textWidth = hasText ? canvas.MeasureText(Text(), framework::TextSingleLine).width : 0;
    const int total = glyph + (hasText ? Scale96(4) + textWidth : 0);
    const int glyphLeft = client.left + (client.Width() - total) / 2;
    const int glyphTop = client.top + (client.Height() - glyph) / 2;
    canvas.StretchDraw(Rect::FromBounds(glyphLeft + glyph - size, glyphTop + glyph - size, size, size), m_overlay);
}

int TLUXToolDivider::Style() const
{
    const auto* separator = dynamic_cast<const TLUXSeparatorItem*>(ToolItem());
    // An item that is not a separator counts as style 0, the one drawn with lines.
    return separator ? separator->Style : 0;
}

void TLUXToolDivider::Paint(Canvas& canvas)
{
    if (m_bar.ShowDividerAsButton())
    {
        TLUXToolButton::Paint(canvas);
        return;
    }
    const Rect client = ClientRect();
    canvas.FillRect(client, EffectiveColor());
    // Any other style stays an empty gap in the background colour.
    if (Style() != 0)
        return;
    // Across the row: two one-pixel lines in the shadow and highlight colours.
    if (m_bar.Vertical())
    {
        // For a height of 10 the lines lie 4 and 5 pixels below the top, each 2 pixels short of
        // both edges.
        const int y = client.top + client.Height() / 2 - 1;
        canvas.FillRect(Rect::FromBounds(client.left + 2, y, client.Width() - 4, 1), framework::kColorBtnShadow);
        canvas.FillRect(Rect::FromBounds(client.left + 2, y + 1, client.Width() - 4, 1), framework::kColorBtnHighlight);
    }
    else
    {
        const int x = client.left + client.Width() / 2 - 1;
        canvas.FillRect(Rect::FromBounds(x, client.top + 2, 1, client.Height() - 4), framework::kColorBtnShadow);
        canvas.FillRect(Rect::FromBounds(x + 1, client.top + 2, 1, client.Height() - 4), framework::kColorBtnHighlight);
    }
}

void TLUXToolLabel::Paint(Canvas& canvas)
{
    const Rect client = ClientRect();
    canvas.FillRect(client, EffectiveColor());
    canvas.SetTextColor(IsEnabled() ? framework::kColorBtnText : framework::kColorGrayText);
    // A label narrower than its two margins gets a text width of 0 instead of a negative one.
    const int margin = Scale96(8);
    canvas.TextRect(
        Rect::FromBounds(client.left + margin, client.top, std::max(0, client.Width() - 2 * margin), client.Height()),
        Text(), framework::TextSingleLine | framework::TextVCenter);
}

// The bar

TLUXToolBar::TLUXToolBar()
    : m_ownItems(std::make_unique<TLUXToolBarItems>())
    , m_items(m_ownItems.get())
    , m_images(Make<framework::ImageList>(16, 16))
{
    SetAutoSize(true);
}

TLUXToolBar::~TLUXToolBar()
{
    // The buttons point at the items: they go first, and a borrowed list keeps its items.
    for (TLUXToolButton* button : m_buttons)
        DestroyComponent(*button);
    m_buttons.clear();
}

TLUXToolButton& TLUXToolBar::CreateButton(TLUXToolItem& item)
{
    // Items of a borrowed list keep the owner they have; this bar must not claim them.
    if (OwnsItems())
        item.SetToolOwner(this);
    TLUXToolButton* button = nullptr;
    if (dynamic_cast<TLUXSeparatorItem*>(&item))
        button = &Make<TLUXToolDivider>(*this, &item);
    else if (dynamic_cast<TLUXLabelItem*>(&item))
        button = &Make<TLUXToolLabel>(*this, &item);
    else
    {
        button = &Make<TLUXToolButton>(*this, &item);
        button->SetShowHint(true);
        button->SetText(item.GetEffectiveText());
        button->SetHint(item.GetEffectiveHint());
        // With captions on, a button without text shows its hint instead of staying blank.
        if (m_showCaptions && button->Text().empty())
            button->SetText(button->Hint());
        if (item.Action)
        {
            button->SetAllowAllUp(true);
            button->SetAction(item.Action);
        }
    }
    if (dynamic_cast<TLUXLabelItem*>(&item))
        button->SetText(item.GetEffectiveText());
    button->SetFlat(m_flat);
    if (m_radio)
    {
        // One common group makes the buttons release each other. AllowAllUp is needed so that
        // UncheckAllButtons can leave none of them pressed.
        button->SetGroupIndex(1);
        button->SetAllowAllUp(true);
    }
    // After a change of density the buttons already in the bar are reloaded first. The new one is
    // not in m_buttons yet, so it needs its own LoadGlyph below.
    if (m_glyphDpi != Dpi())
        ReloadGlyphs(Dpi());
    LoadGlyph(*button);
    button->onClick = [this, button](framework::Control&) { ButtonClicked(*button); };
    // These handlers look up the bar's callback when the event happens, so it may be assigned
    // after the buttons were made.
    button->onMouseDown = [this, button](framework::Control&, const framework::MouseEvent& event)
    {
        if (onToolButtonMouseDown)
            onToolButtonMouseDown(*button, event);
    };
    button->onMouseUp = [this, button](framework::Control&, const framework::MouseEvent& event)
    {
        if (onToolButtonMouseUp)
            onToolButtonMouseUp(*button, event);
    };
    button->onMouseMove = [this, button](framework::Control&, unsigned shift, framework::Point point)
    {
        if (onToolButtonMouseMove)
            onToolButtonMouseMove(*button, shift, point, static_cast<int>(button->Tag()));
    };
    // Unlike the others, this handler is attached just when the bar's callback exists already, so
    // onToolButtonDragOver must be set before the buttons are created.
    if (onToolButtonDragOver)
        button->onDragOver = [this, button](framework::Control&, framework::DragObject& source, framework::Point point,
                                            framework::DragState state, bool& accept)
        { onToolButtonDragOver(*button, source, point, state, accept, static_cast<int>(button->Tag())); };
    button->onDragDrop = [this, button](framework::Control&, framework::DragObject& source, framework::Point point)
    {
        if (onToolButtonDragDrop)
            onToolButtonDragDrop(*button, source, point);
    };
    button->onEndDrag = [this, button](framework::Control&, framework::Control* target, framework::Point point)
    {
        if (onToolButtonEndDrag)
            onToolButtonEndDrag(*button, target, point);
    };
    // The parent comes last, so the button joins the bar fully set up.
    button->SetParent(this);
    return *button;
}

// The single way in for new items. It returns null for a null item and limits the index to the
// button count; the list then owns the item, and item and button end up at the same position.
TLUXToolButton* TLUXToolBar::InsertAt(size_t index, TToolItemPtr item)
{
    if (!item)
        return nullptr;
    index = std::min(index, m_buttons.size());
    // Taken before the move below, which leaves the pointer empty.
    TLUXToolItem& added = *item;
    m_items->Insert(index, std::move(item));
    TLUXToolButton& button = CreateButton(added);
    m_buttons.insert(m_buttons.begin() + static_cast<ptrdiff_t>(index), &button);
    Renumber();
    Relayout();
    return &button;
}

TLUXToolButton* TLUXToolBar::AddButton(TToolItemPtr item)
{
    return InsertAt(m_buttons.size(), std::move(item));
}

TLUXToolButton* TLUXToolBar::InsertButton(int index, TToolItemPtr item)
{
    // With five buttons, -3 becomes 0 and 99 becomes 5, which appends.
    return InsertAt(static_cast<size_t>(std::clamp(index, 0, ButtonCount())), std::move(item));
}

TLUXToolButton* TLUXToolBar::InsertButtonBefore(TLUXToolButton* before, TToolItemPtr item)
{
    // A null or unknown button is not found, which gives the end position, so the item is
    // appended.
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), before);
    return InsertAt(static_cast<size_t>(found - m_buttons.begin()), std::move(item));
}

void TLUXToolBar::DestroyButton(TLUXToolButton& button)
{
    button.SetParent(nullptr);
    DestroyComponent(button);
}

void TLUXToolBar::RemoveButton(TLUXToolButton* button)
{
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), button);
    if (found != m_buttons.end())
        RemoveButtonAt(static_cast<int>(found - m_buttons.begin()));
}

void TLUXToolBar::RemoveButtonAt(int index)
{
    if (index < 0 || index >= ButtonCount())
        return;
    TLUXToolButton* button = m_buttons[static_cast<size_t>(index)];
    m_buttons.erase(m_buttons.begin() + index);
    // The item's position is looked up while the button still exists, and the item is deleted
    // after the button that points at it.
    const size_t itemIndex = m_items->IndexOf(button->ToolItem());
    DestroyButton(*button);
    m_items->Delete(itemIndex);
    Renumber();
    Relayout();
}

void TLUXToolBar::MoveButton(int from, int to)
{
    if (from < 0 || to < 0 || from >= ButtonCount() || to >= ButtonCount() || from == to)
        return;
    TLUXToolButton* button = m_buttons[static_cast<size_t>(from)];
    // The target is the position after removal: in A, B, C, D a move from 0 to 2 gives B, C, A, D.
    // The item list has to follow the same rule to stay parallel.
    m_buttons.erase(m_buttons.begin() + from);
    m_buttons.insert(m_buttons.begin() + to, button);
    m_items->Move(static_cast<size_t>(from), static_cast<size_t>(to));
    Renumber();
    Relayout();
}

void TLUXToolBar::MoveButtonToToolBar(TLUXToolButton* button, TLUXToolBar& target, TLUXToolButton* targetButton)
{
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), button);
    if (found == m_buttons.end())
        return;
    const size_t index = static_cast<size_t>(found - m_buttons.begin());
    // If the lists disagree at this position nothing is moved, as Remove would otherwise take
    // another button's item.
    if (index >= m_items->Count() || &(*m_items)[index] != button->ToolItem())
        return;
    // Ownership of the item passes to the target, which makes its own button for it. The old entry
    // leaves both lists first, so the insert position is also right when the target is this same
    // bar.
    TToolItemPtr item = m_items->Remove(index);
    m_buttons.erase(found);
    target.InsertButtonBefore(targetButton, std::move(item));
    // The button may be the one whose event is running: it goes once that event is over.
    button->SetVisible(false);
    // The queued call holds the shared pointer, which keeps the button alive until the queue
    // reaches it.
    std::shared_ptr<framework::Component> released = ReleaseComponent(*button);
    framework::Application::Instance().QueueAsyncCall([released]() mutable { released.reset(); });
    Renumber();
    Relayout();
}

TLUXToolButton* TLUXToolBar::GetButton(int index) const
{
    return index >= 0 && index < ButtonCount() ? m_buttons[static_cast<size_t>(index)] : nullptr;
}

void TLUXToolBar::Clear()
{
    // Buttons go before items because they point at them. A borrowed list is left untouched: the
    // bar lets go of it and starts an empty list of its own.
    for (TLUXToolButton* button : m_buttons)
        DestroyButton(*button);
    m_buttons.clear();
    if (OwnsItems())
        m_items->Clear();
    else
    {
        m_ownItems = std::make_unique<TLUXToolBarItems>();
        m_items = m_ownItems.get();
    }
    Relayout();
}

// Shows a list that belongs to someone else. The caller has to keep it alive until the bar is
// cleared, given another list or destroyed, since the buttons point into it.
void TLUXToolBar::UseItems(TLUXToolBarItems& items)
{
    BeginUpdate();
    Clear();
    // Must follow Clear, which still works on the old list and destroys the buttons that use it.
    m_ownItems.reset();
    m_items = &items;
    for (size_t i = 0; i < items.Count(); ++i)
        m_buttons.push_back(&CreateButton(items[i]));
    Renumber();
    EndUpdate();
}

// Clicks the first button whose item has the id. Items that do not match get the chance to run the
// id themselves through CheckExecute, and the first that accepts ends the search.
void TLUXToolBar::ClickItem(std::string_view id)
{
    for (TLUXToolButton* button : m_buttons)
    {
        auto* item = dynamic_cast<TLUXNormalItem*>(button->ToolItem());
        if (!item)
            continue;
        if (item->GetID() == id)
        {
            // The click may run a handler that changes m_buttons, so the loop must not go on after
            // it.
            button->Click();
            return;
        }
        if (item->CheckExecute(id))
            return;
    }
}

void TLUXToolBar::UncheckAllButtons()
{
    for (TLUXToolButton* button : m_buttons)
        button->SetDown(false);
}

void TLUXToolBar::SetFlat(bool flat)
{
    m_flat = flat;
    for (TLUXToolButton* button : m_buttons)
        button->SetFlat(flat);
}

void TLUXToolBar::SetGlyphSize(int size)
{
    if (size == m_glyphSize)
        return;
    m_glyphSize = size;
    // The update bracket holds back layout while the glyphs are exchanged one by one and ends in a
    // single pass.
    BeginUpdate();
    ReloadGlyphs(Dpi());
    EndUpdate();
}

void TLUXToolBar::SetButtonSize(int width, int height)
{
    // Stored in 96-dpi units and scaled in ComputeLayout, so they need no change when the density
    // does.
    m_buttonWidth = width;
    m_buttonHeight = height;
    Relayout();
}

void TLUXToolBar::SetShowDividerAsButton(bool show)
{
    m_showDividerAsButton = show;
    Relayout();
}

void TLUXToolBar::SetShowCaptions(bool show)
{
    m_showCaptions = show;
    for (TLUXToolButton* button : m_buttons)
        UpdateShowCaption(*button);
    Relayout();
}

void TLUXToolBar::SetWrapable(bool wrap)
{
    m_wrapable = wrap;
    Relayout();
}

void TLUXToolBar::SetVertical(bool vertical)
{
    m_vertical = vertical;
    Relayout();
}

void TLUXToolBar::EndUpdate()
{
    EnableAlign();
    // With nested updates alignment is still disabled here, and the layout waits for the outermost
    // EndUpdate.
    if (!IsAlignDisabled())
        Relayout();
}

// The tag holds the button's position, which the mouse-move and drag-over callbacks pass on as the
// index. It must run after each change of order, or they would report old positions.
void TLUXToolBar::Renumber()
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->SetTag(static_cast<std::intptr_t>(i));
}

// Picks the matching executor with the greatest depth; among equals the one registered later wins.
// With matching depths 1, 3 and 3 the third runs. False means none matched, and ButtonClicked goes
// on to its other choices.
bool TLUXToolBar::ExecuteToolItem(TLUXToolItem& item)
{
    const Executor* best = nullptr;
    for (const Executor& executor : m_executors)
        if (executor.matches(item) && (!best || executor.depth >= best->depth))
            best = &executor;
    if (!best)
        return false;
    best->run(item);
    return true;
}

std::string TLUXToolBar::GetToolItemShortcutsHint(TLUXNormalItem& item)
{
    return onToolItemShortcutsHint ? onToolItemShortcutsHint(*this, item) : std::string();
}

void TLUXToolBar::SaveConfiguration(foundation::TXmlConfig& config, xml::Element* element) const
{
    // An empty bar writes no "Row" node.
    if (m_buttons.empty())
        return;
    xml::Element* row = config.AppendNode(element, "Row");
    for (const TLUXToolButton* button : m_buttons)
        if (button->ToolItem())
            button->ToolItem()->SaveToParent(config, row);
}

void TLUXToolBar::LoadConfiguration(const foundation::TXmlConfig& config, const xml::Element* element,
                                    const TLUXToolBarLoader& loader, bool keepExisting)
{
    BeginUpdate();
    // With keepExisting the loaded items are appended. Without it the bar is cleared even if no
    // "Row" is found, and then stays empty.
    if (!keepExisting)
        Clear();
    if (const xml::Element* row = element ? config.LocateNode(element, "Row", false) : nullptr)
        loader.Load(config, row, [this](TToolItemPtr item) { AddButton(std::move(item)); });
    EndUpdate();
}

// Glyphs

int TLUXToolBar::ScaledGlyphSize() const
{
    // A glyph of 16 at 144 dpi becomes 24; 15 at 120 dpi is 18.75 and rounds to 19.
    return static_cast<int>(std::lround(m_glyphSize * static_cast<double>(m_glyphDpi) / 96.0));
}

void TLUXToolBar::ReloadGlyphs(int dpi)
{
    // The density is set first because LoadGlyph reads it through ScaledGlyphSize. Each button
    // then drops its picture index, so LoadGlyph adds a new picture instead of replacing one under
    // an old index.
    m_glyphDpi = dpi;
    m_images.SetSize(m_glyphSize, m_glyphSize);
    for (TLUXToolButton* button : m_buttons)
    {
        button->SetImages(nullptr, -1);
        LoadGlyph(*button);
    }
}

void TLUXToolBar::ScaleDesign(int toDpi, int fromDpi)
{
    Control::ScaleDesign(toDpi, fromDpi);
    ReloadGlyphs(toDpi);
}

// The callback goes first; if it gives nothing, the icon file of a normal item is loaded. Size and
// background reach the callback alone, so a file picture comes back as loaded. An empty bitmap
// means there is no picture.
Bitmap TLUXToolBar::PictureFor(TLUXToolItem& item, int size, Color background, const TLoadGlyph& callback) const
{
    Bitmap bitmap;
    if (callback)
        bitmap = callback(item, size, background);
    if (bitmap.IsEmpty())
        if (auto* normal = dynamic_cast<TLUXNormalItem*>(&item); normal && !normal->Icon.empty())
            bitmap = framework::LoadPictureFile(normal->Icon);
    return bitmap;
}

void TLUXToolBar::LoadGlyph(TLUXToolButton& button)
{
    TLUXToolItem* item = button.ToolItem();
    if (!item)
        return;
    // The list keeps the glyph at the form's density too, so a denser monitor shows it sharp. The
    // callbacks are asked for pixels at that density.
    const int pixels = ScaledGlyphSize();
    if (pixels != m_glyphSize)
        m_images.RegisterResolution(pixels);
    const Color face = framework::kColorBtnFace;
    // Separators get no picture and the callback is not asked about them.
    Bitmap bitmap =
        dynamic_cast<TLUXSeparatorItem*>(item) ? Bitmap() : PictureFor(*item, pixels, face, onLoadButtonGlyph);
    if (bitmap.IsEmpty())
    {
        UpdateShowCaption(button);
        return;
    }
    if (onLoadButtonOverlay)
    {
        // Two sizes are in play. For a glyph of 16 at 144 dpi the callback is asked for 24 / 2 =
        // 12 pixels, while the button stores 16 / 2 = 8, which Paint scales back to 12.
        Bitmap overlay = onLoadButtonOverlay(*item, pixels / 2, face);
        if (!overlay.IsEmpty())
            button.SetOverlay(std::move(overlay), m_glyphSize / 2);
    }
    // A button that has a picture reuses its slot, so repeated loads do not grow the list; if the
    // replacement is refused a new picture is added.
    if (button.ImageIndex() < 0 || !m_images.ReplaceBitmap(button.ImageIndex(), bitmap))
        button.SetImages(&m_images, m_images.AddBitmap(bitmap));
    else
        button.SetImages(&m_images, button.ImageIndex());
    UpdateShowCaption(button);
}

void TLUXToolBar::UpdateShowCaption(TLUXToolButton& button)
{
    TLUXToolItem* item = button.ToolItem();
    const bool label = dynamic_cast<TLUXLabelItem*>(item) != nullptr;
    const bool divider = dynamic_cast<TLUXSeparatorItem*>(item) != nullptr;
    // A button without a picture would be an empty square: its text (or its hint) says what it is.
    const bool pictureless = !label && !divider && button.ImageIndex() < 0;
    // The text taken from the hint stays on the button, even if it gets a picture later.
    if (pictureless && button.Text().empty())
        button.SetText(button.Hint());
    button.SetShowCaption(m_showCaptions || label || pictureless);
}

// Clicks and menus

void TLUXToolBar::ButtonClicked(TLUXToolButton& button)
{
    // The order matters: a menu item opens its menu only when no executor matched and the bar has
    // no click handler. A button without an item can still reach that handler.
    TLUXToolItem* item = button.ToolItem();
    if (item && ExecuteToolItem(*item))
        return;
    if (onToolButtonClick)
    {
        onToolButtonClick(button);
        return;
    }
    if (auto* menu = dynamic_cast<TLUXMenuItem*>(item))
        DropDown(button, *menu);
}

namespace
{

// Turns a text or hint of several lines into a one-line menu caption, with " | " where the lines
// met.
std::string MenuCaption(TLUXToolItem& item)
{
    std::string text = item.GetEffectiveText();
    if (text.empty())
        text = item.GetEffectiveHint();
    std::string caption;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\r' || text[i] == '\n')
        {
            // CR LF counts as one break, so "Open\r\nFile" becomes "Open | File" with a single
            // bar.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            caption += " | ";
        }
        else
            caption += text[i];
    }
    // A rule line between two texts would be left as dashes: "A | ---- | B" becomes "A | B".
    constexpr std::string_view kRule = " | ----";
    for (size_t found = caption.find(kRule); found != std::string::npos; found = caption.find(kRule))
        caption.erase(found, kRule.size());
    return caption;
}

} // namespace

// Adds one menu entry per sub-item and calls itself for nested menus, with one image list shared
// by the whole tree.
void TLUXToolBar::FillMenu(framework::MenuItem& parent, TLUXMenuItem& menu, framework::ImageList& images)
{
    for (size_t i = 0; i < menu.SubItems.Count(); ++i)
    {
        TLUXToolItem& sub = menu.SubItems[i];
        if (dynamic_cast<TLUXSeparatorItem*>(&sub))
        {
            parent.AddSeparator();
            continue;
        }
        // The handler keeps a reference to the sub-item, so the items must outlive the menu's use.
        framework::MenuItem& entry =
            parent.Add(MenuCaption(sub), [this, &sub](framework::MenuItem&) { ExecuteToolItem(sub); });
        // A label still gets an entry, but no picture is looked up for it.
        if (dynamic_cast<TLUXNormalItem*>(&sub))
        {
            const int pixels = framework::ScaleByDpi(16, Dpi(), 96);
            Bitmap glyph = PictureFor(sub, pixels, framework::kColorMenu, onLoadButtonGlyph);
            if (!glyph.IsEmpty())
                entry.SetImageIndex(images.AddBitmap(glyph));
        }
        if (auto* subMenu = dynamic_cast<TLUXMenuItem*>(&sub))
            FillMenu(entry, *subMenu, images);
    }
}

void TLUXToolBar::DropDown(TLUXToolButton& button, TLUXMenuItem& menu)
{
    // The menu and its pictures stay alive after Popup returns and go when the next one is opened.
    // The menu goes first because it refers to the image list.
    if (m_dropDown)
        DestroyComponent(*m_dropDown);
    if (m_dropDownImages)
        DestroyComponent(*m_dropDownImages);
    m_dropDown = &Make<framework::PopupMenu>();
    m_dropDownImages = &Make<framework::ImageList>(16, 16);
    const int pixels = framework::ScaleByDpi(16, Dpi(), 96);
    if (pixels != 16)
        m_dropDownImages->RegisterResolution(pixels);
    m_dropDown->SetImages(m_dropDownImages);
    FillMenu(m_dropDown->Items(), menu, *m_dropDownImages);
    // The button's bottom-left corner, in screen coordinates.
    const framework::Point corner = button.ClientToScreen({0, button.Height()});
    m_dropDown->Popup(corner, &button);
}

// Layout

ToolBarLayoutResult TLUXToolBar::ComputeLayout(int extent) const
{
    // One record per button in the same order, because ArrangeOwnChildren takes the rectangles by
    // button position.
    std::vector<ToolLayoutButton> buttons;
    buttons.reserve(m_buttons.size());
    const int glyph = Scale96(m_glyphSize);
    for (const TLUXToolButton* button : m_buttons)
    {
        ToolLayoutButton layout;
        if (const auto* divider = dynamic_cast<const TLUXToolDivider*>(button))
        {
            layout.kind = ToolLayoutKind::Divider;
            layout.dividerStyle = divider->Style();
        }
        else
        {
            const bool hasGlyph = button->ImageIndex() >= 0;
            layout.glyphWidth = hasGlyph ? glyph : 0;
            // At 96 dpi a glyph of 16 asks for 23 by 22 pixels; without a glyph the size comes
            // from the caption.
            layout.preferredWidth = hasGlyph ? glyph + Scale96(7) : 0;
            layout.preferredHeight = hasGlyph ? glyph + Scale96(6) : 0;
            if (button->ShowCaption() && !button->Text().empty())
            {
                const framework::Size text = button->MeasureContent(-1);
                const int glyphPart = hasGlyph ? glyph + Scale96(4) : 0;
                // The measured width includes the padding and the glyph with its gap, which are
                // taken off again. At 96 dpi a width of 68 with a 16-pixel glyph leaves 68 - 8 -
                // 20 = 40, and at least 1 remains.
                layout.captionWidth = std::max(1, text.width - Scale96(8) - glyphPart);
                layout.captionHeight = text.height - Scale96(8);
            }
        }
        buttons.push_back(layout);
    }
    ToolBarLayoutOptions options;
    // Button sizes are scaled here, whereas the extent arrives in real pixels and is passed on as
    // it is.
    options.buttonWidth = Scale96(m_buttonWidth);
    options.buttonHeight = Scale96(m_buttonHeight);
    options.wrap = m_wrapable;
    options.vertical = m_vertical;
    options.showDividerAsButton = m_showDividerAsButton;
    options.extent = extent;
    options.dpi = Dpi();
    return LayoutToolBar(buttons, options);
}

framework::Size TLUXToolBar::MeasureContent(int widthLimit) const
{
    // The length along which buttons run: the height of a vertical bar, otherwise the width limit
    // if positive, or else the current width.
    const int extent = m_vertical ? Height() : (widthLimit > 0 ? widthLimit : Width());
    const ToolBarLayoutResult layout = ComputeLayout(extent);
    return {layout.width, layout.height};
}

bool TLUXToolBar::ArrangeOwnChildren(const Rect& client)
{
    const ToolBarLayoutResult layout = ComputeLayout(m_vertical ? client.Height() : client.Width());
    for (size_t i = 0; i < m_buttons.size(); ++i)
    {
        const ToolLayoutRect& r = layout.rects[i];
        // The rectangles start at zero, so the client area's origin is added.
        m_buttons[i]->SetLayoutBounds(Rect::FromBounds(client.left + r.left, client.top + r.top, r.width, r.height));
    }
    return true;
}

void TLUXToolBar::Relayout()
{
    // During an update the request is dropped, and EndUpdate makes up for it.
    if (!IsAlignDisabled())
        LayoutChanged();
}

void TLUXToolBar::Paint(Canvas& canvas)
{
    canvas.FillRect(ClientRect(), EffectiveColor());
}

void ExecuteCommandItem(TLUXCommandItem& item)
{
    // An item without form commands does nothing.
    if (item.FormCommands())
        item.FormCommands()->ExecuteCommand(item.Command(), item.Params);
}

} // namespace toolbar
