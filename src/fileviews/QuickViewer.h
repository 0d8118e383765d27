// The viewer as the quick view uses it: embedded without a border in the quick-view panel, told to
// show a file and then the next ones, and told when quick view ends. The program's viewer window
// installs its factory here; until then a stand-in shows a picture through the framework's decoder
// or the start of a file as text, reading only what it shows.
#pragma once

#include "platform/framework/Canvas.h"
#include "platform/framework/Control.h"

#include <functional>
#include <string>
#include <vector>

namespace fileviews
{

class TfrmViewer : public framework::Control
{
public:
    // The first file shown since the viewer was made (or since it showed nothing).
    virtual void LoadFile(const std::string& fileName) = 0;
    // Another file in the viewer that shows one already.
    virtual void LoadNextFile(const std::string& fileName) = 0;
    // Quick view ends; the viewer keeps its picture display settings.
    virtual void ExitQuickView() = 0;
};

// Makes the viewer in quick-view mode, owned by and placed in `owner`, without border, filling it.
using TQuickViewerFactory = std::function<TfrmViewer&(framework::Control& owner)>;
// Null returns to the stand-in.
void SetQuickViewerFactory(TQuickViewerFactory factory);
bool QuickViewerFactoryInstalled();
TfrmViewer& CreateQuickViewer(framework::Control& owner);

// The stand-in viewer.
class TQuickViewStandIn : public TfrmViewer
{
public:
    enum class Shows
    {
        Nothing,
        Picture,
        Text,
        Folder,
    };

    // Lines read from a text file at most, and bytes a line.
    static constexpr int kMaxLines = 200;
    static constexpr size_t kMaxLineBytes = 4096;

    TQuickViewStandIn();

    void LoadFile(const std::string& fileName) override;
    void LoadNextFile(const std::string& fileName) override;
    void ExitQuickView() override { m_quickView = false; }

    Shows What() const noexcept { return m_shows; }
    const std::string& FileName() const noexcept { return m_fileName; }
    const std::vector<std::string>& Lines() const noexcept { return m_lines; }
    const framework::Bitmap& Picture() const noexcept { return m_picture; }
    bool InQuickView() const noexcept { return m_quickView; }

protected:
    void Paint(framework::Canvas& canvas) override;
    // A text file: the stand-in keeps its first lines, a viewer shows the file itself.
    virtual void ShowText(const std::string& fileName);
    // Anything but a text is shown now.
    virtual void HideText() {}

private:
    void Show(const std::string& fileName);

    Shows m_shows = Shows::Nothing;
    std::string m_fileName;
    std::vector<std::string> m_lines;
    framework::Bitmap m_picture;
    bool m_quickView = true;
};

} // namespace fileviews
