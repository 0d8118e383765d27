#include "fileviews/QuickViewer.h"

#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"
#include "platform/framework/Picture.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <array>

namespace fileviews
{

namespace
{

TQuickViewerFactory& Factory()
{
    static TQuickViewerFactory s_factory;
    return s_factory;
}

// The start of a file is all the stand-in shows of a text.
constexpr DWORD kMaxTextBytes = 64 * 1024;

bool IsPictureExtension(std::string extension)
{
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<std::string_view, 9> kExtensions = {"png", "jpg",  "jpeg", "bmp", "gif",
                                                                    "tif", "tiff", "ico",  "jfif"};
    return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

std::vector<std::string> ReadStartOfFile(const std::string& fileName)
{
    std::vector<std::string> lines;
    const HANDLE file = ::CreateFileW(rtl::Utf8ToWide(fileName).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lines;
    std::string bytes(kMaxTextBytes, '\0');
    DWORD read = 0;
    if (!::ReadFile(file, bytes.data(), kMaxTextBytes, &read, nullptr))
        read = 0;
    ::CloseHandle(file);
    bytes.resize(read);
    size_t start = 0;
    while (start < bytes.size() && static_cast<int>(lines.size()) < TQuickViewStandIn::kMaxLines)
    {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, std::min(end - start, TQuickViewStandIn::kMaxLineBytes));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace

void SetQuickViewerFactory(TQuickViewerFactory factory)
{
    Factory() = std::move(factory);
}

bool QuickViewerFactoryInstalled()
{
    return static_cast<bool>(Factory());
}

TfrmViewer& CreateQuickViewer(framework::Control& owner)
{
    if (Factory())
        return Factory()(owner);
    TQuickViewStandIn& viewer = owner.Add<TQuickViewStandIn>();
    viewer.SetAlign(framework::Align::Client);
    return viewer;
}

TQuickViewStandIn::TQuickViewStandIn()
{
    SetColor(framework::kColorWindow);
}

void TQuickViewStandIn::LoadFile(const std::string& fileName)
{
    Show(fileName);
}

void TQuickViewStandIn::LoadNextFile(const std::string& fileName)
{
    Show(fileName);
}

void TQuickViewStandIn::Show(const std::string& fileName)
{
    m_fileName = fileName;
    m_lines.clear();
    m_picture = framework::Bitmap();
    if (foundation::DirectoryExists(fileName))
    {
        m_shows = Shows::Folder;
        m_lines.push_back(fileName);
    }
    else if (IsPictureExtension(foundation::ExtractExtWithoutDot(fileName)) &&
             !(m_picture = framework::LoadPictureFile(fileName)).IsEmpty())
        m_shows = Shows::Picture;
    else
    {
        m_shows = Shows::Text;
        ShowText(fileName);
    }
    if (m_shows != Shows::Text)
        HideText();
    Invalidate();
}

void TQuickViewStandIn::ShowText(const std::string& fileName)
{
    m_lines = ReadStartOfFile(fileName);
}

void TQuickViewStandIn::Paint(framework::Canvas& canvas)
{
    const framework::Rect client = ClientRect();
    canvas.FillRect(client, framework::kColorWindow);
    if (m_shows == Shows::Picture)
    {
        // Fitted into the client area, never enlarged.
        const double scale = std::min({1.0, static_cast<double>(client.Width()) / m_picture.Width(),
                                       static_cast<double>(client.Height()) / m_picture.Height()});
        const int width = std::max(1, static_cast<int>(m_picture.Width() * scale));
        const int height = std::max(1, static_cast<int>(m_picture.Height() * scale));
        const int left = client.left + (client.Width() - width) / 2;
        const int top = client.top + (client.Height() - height) / 2;
        canvas.StretchDraw({left, top, left + width, top + height}, m_picture);
        return;
    }
    canvas.SetFont(GetFont());
    canvas.SetTextColor(framework::kColorWindowText);
    canvas.SetBrushStyle(framework::BrushStyle::Clear);
    const int lineHeight = std::max(1, canvas.TextHeight("Wg"));
    int y = client.top + 2;
    for (const std::string& line : m_lines)
    {
        if (y >= client.bottom)
            break;
        canvas.TextRect({client.left + 2, y, client.right, y + lineHeight}, line,
                        framework::TextSingleLine | framework::TextNoPrefix | framework::TextExpandTabs);
        y += lineHeight;
    }
    canvas.SetBrushStyle(framework::BrushStyle::Solid);
}

} // namespace fileviews
