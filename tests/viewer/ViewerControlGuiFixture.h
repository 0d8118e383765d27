// The viewer control in a form of a window test, with files written for it and what it shows read back.
#pragma once

#include "platform/framework/Form.h"
#include "platform/framework/GuiTestFixture.h"
#include "viewer/ViewerControl.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace viewer::testing_support
{

// Puts one white viewer control of 400 by 200 pixels with a Courier New font on a shown form for
// each test. A test writes bytes with Write, hands the returned path to the control, and reads
// back pixels or line texts. The reading helpers force a paint first, so they see the control's
// present state. The paths gathered in m_files are the ones TearDown removes.
class ViewerControlGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        form.SetBounds(100, 100, 440, 240);
        viewer = &form.Add<TViewerControl>();
        viewer->SetBounds(10, 10, 400, 200);
        viewer->SetColor(framework::Rgb(255, 255, 255));
        viewer->SetFont(framework::Font("Courier New", 10));
        form.Show();
    }
    void TearDown() override
    {
        std::error_code error;
        // The error_code overload reports a failed removal without throwing, so the loop goes on
        // and the base TearDown still runs.
        for (const auto& path : m_files)
            std::filesystem::remove(path, error);
        GuiTestFixture::TearDown();
    }
    std::string Write(const std::string& bytes)
    {
        m_files.push_back(std::filesystem::temp_directory_path() /
                          ("viewer-control-" + std::to_string(::GetCurrentProcessId()) + "-" +
                           std::to_string(m_files.size()) + ".txt"));
        // The temporary stream is closed at the end of this statement, before the path is
        // returned. Binary mode keeps a line feed one byte long, so offsets in the file equal
        // those in the string.
        std::ofstream(m_files.back(), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return m_files.back().string();
    }
    COLORREF ScreenPixel(int x, int y)
    {
        viewer->Invalidate();
        ::UpdateWindow(viewer->Handle());
        HDC dc = ::GetDC(viewer->Handle());
        const COLORREF color = ::GetPixel(dc, x, y);
        ::ReleaseDC(viewer->Handle(), dc);
        return color;
    }
    // The pixels of a part of the control that are not the background.
    int InkedPixels(int left, int top, int right, int bottom)
    {
        viewer->Invalidate();
        ::UpdateWindow(viewer->Handle());
        HDC dc = ::GetDC(viewer->Handle());
        int inked = 0;
        // The right and bottom edges are excluded. GetPixel gives CLR_INVALID outside the visible
        // client area, which would count as ink, so the rectangle must lie inside it.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                inked += ::GetPixel(dc, x, y) != RGB(255, 255, 255) ? 1 : 0;
        ::ReleaseDC(viewer->Handle(), dc);
        return inked;
    }
    std::vector<std::string> Shown()
    {
        ScreenPixel(0, 0);
        std::vector<std::string> texts;
        for (const TViewerPaintLine& line : viewer->LayoutPage().lines)
            texts.push_back(line.text);
        return texts;
    }

    framework::Form form;
    TViewerControl* viewer = nullptr;
    std::vector<std::filesystem::path> m_files;
};

} // namespace viewer::testing_support
