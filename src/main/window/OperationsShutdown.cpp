#include "main/window/OperationsShutdown.h"

#include "controls/MsgForm.h"
#include "controls/ShowMsg.h"
#include "filesources/OperationsManager.h"
#include "platform/framework/Application.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

namespace mainwindow
{

namespace
{

constexpr unsigned kPollInterval = 50;

// The tag that answers Abort: a button's or an item of the "Other" menu's; -1 (the close box) when
// the box has none.
std::intptr_t AbortTag(const controls::TfrmMsg& box)
{
    const std::string& abort = controls::MsgBoxCaptions[filesources::msmbAbort];
    for (const framework::Button* button : box.buttons)
        if (button != box.btnOther && button->Caption() == abort)
            return button->Tag();
    if (box.mnuOther)
        for (const framework::MenuItem* item : box.mnuOther->Items().Items())
            if (item->Caption() == abort)
                return item->Tag();
    return -1;
}

template <class Visit> void ForEachOpenBox(Visit visit)
{
    // A visit may close a box, which leaves the list.
    const std::vector<framework::Form*> forms = framework::Screen::Instance().Forms();
    for (framework::Form* form : forms)
        if (auto* box = dynamic_cast<controls::TfrmMsg*>(form); box && box->IsModal())
            visit(*box);
}

} // namespace

void AnswerOpenQuestionsWithAbort()
{
    ForEachOpenBox(
        [](controls::TfrmMsg& box)
        {
            if (box.GetModalResult() == framework::mrNone)
                box.ButtonClick(AbortTag(box));
        });
}

bool AnsweredQuestionBelow()
{
    bool below = false;
    ForEachOpenBox([&below](controls::TfrmMsg& box) { below = below || box.GetModalResult() != framework::mrNone; });
    return below;
}

TOperationsShutdown::TOperationsShutdown(filesources::TOperationsManager& manager)
    : m_manager(manager)
{
    m_timer = &Make<framework::Timer>();
    m_timer->SetInterval(kPollInterval);
    m_timer->onTimer = [this](framework::Timer&) { Tick(); };
}

void TOperationsShutdown::StopAll()
{
    m_manager.StopAll();
    AnswerOpenQuestionsWithAbort();
}

void TOperationsShutdown::Start(std::function<void()> finished)
{
    m_finished = std::move(finished);
    StopAll();
    m_timer->SetEnabled(true);
    // Not from here: the caller may be a handler that expects to return before the program ends.
    framework::Application::Instance().QueueAsyncCall([this] { Tick(); }, this);
}

void TOperationsShutdown::Tick()
{
    if (!m_finished)
        return;
    AnswerOpenQuestionsWithAbort();
    if (m_manager.GetOperationsCount() > 0)
        return;
    m_timer->SetEnabled(false);
    const std::function<void()> finished = std::move(m_finished);
    m_finished = nullptr;
    finished();
}

bool TOperationsShutdown::StopAndWait()
{
    StopAll();
    framework::Application& application = framework::Application::Instance();
    // The timer answers boxes that open meanwhile, also inside their own loops.
    const bool wasEnabled = m_timer->Enabled();
    m_timer->SetEnabled(true);
    while (m_manager.GetOperationsCount() > 0 && !AnsweredQuestionBelow())
        if (!application.HandleMessage())
        {
            // The quit message belongs to the outer loop.
            ::PostQuitMessage(0);
            break;
        }
    m_timer->SetEnabled(wasEnabled);
    return m_manager.GetOperationsCount() == 0;
}

} // namespace mainwindow
