// The strip of operation boxes under the file panels: one box per sequential queue and one per
// operation of the free queue, each with a small bar and a text, for the work that has no progress
// window of its own. A click opens the progress window or the operations viewer, or pauses and
// resumes. The panel also gives every operation the manager receives a message-box interface, so that
// an operation without a window can still ask its questions.
//
// Any form holds it: the owner hands it the resize events of the strip it sits in (ParentResized)
// and repaints it on a timer of its own while operations exist. The boxes keep handles and queue
// identifiers only and look their items up again at every paint and click.
#pragma once

#include "filesources/OperationsManager.h"
#include "platform/framework/Control.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace config
{
class TColorThemes;
}

namespace filesources
{
class TFileSourceOperationMessageBoxesUI;
}

namespace controls
{

using filesources::TOperationHandle;
enum TOperationProgressWindowEvent : uint8_t;

class TOperationsPanel : public framework::Control
{
public:
    struct TOperationsPanelItem
    {
        int32_t width;
        TOperationHandle operationHandle; // 0 for a queue box
        int32_t queueIdentifier;
    };
    // Where a box lies in the client area, as painting and clicks lay it out.
    struct TBoxPlace
    {
        framework::Rect rect;
        TOperationsPanelItem box;
    };

    TOperationsPanel();
    ~TOperationsPanel() override;

    // The width of the strip the panel sits in.
    void ParentResized(framework::Control& sender);
    void UpdateView();
    void UpdateVisibility();

    int MaxItemWidth() const noexcept { return m_maxItemWidth; }
    const std::vector<TOperationsPanelItem>& QueueBoxes() const noexcept { return m_queueItems; }
    const std::vector<TOperationsPanelItem>& OperationBoxes() const noexcept { return m_operationItems; }
    std::vector<TBoxPlace> BoxPlaces() const;
    filesources::TFileSourceOperationMessageBoxesUI& UserInterface() const noexcept { return *m_userInterface; }
    // The colours of the bars; the built-in defaults until the settings' themes are given.
    void SetColorThemes(config::TColorThemes* themes) noexcept { m_colorThemes = themes; }

protected:
    void ParentChanged() override;
    void Paint(framework::Canvas& canvas) override;
    void OnMouseDown(const framework::MouseEvent& event) override;
    framework::Color DefaultColor() const override { return framework::kColorBtnFace; }

private:
    void OperationsManagerEvent(filesources::TOperationsManagerItem& item, filesources::TOperationManagerEvent event);
    void ProgressWindowEvent(TOperationHandle operationHandle, TOperationProgressWindowEvent event);
    bool AnyBoxWithoutWindow() const;
    void DrawBar(framework::Canvas& canvas, const framework::Rect& box, filesources::TFileSourceOperation& operation);
    void DrawBoxText(framework::Canvas& canvas, const framework::Rect& box, const std::string& text);

    std::vector<TOperationsPanelItem> m_queueItems;
    std::vector<TOperationsPanelItem> m_operationItems;
    int m_maxItemWidth = 150;
    int m_availableWidth = 0;
    std::unique_ptr<filesources::TFileSourceOperationMessageBoxesUI> m_userInterface;
    config::TColorThemes* m_colorThemes = nullptr;
};

} // namespace controls
