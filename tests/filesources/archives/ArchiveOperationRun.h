// What the archive operation tests share: a holder source for the archives, running an operation in
// the test's thread with scripted answers, and the operation log's lines.
#pragma once

#include "../OperationTestSupport.h"
#include "filesources/OperationServices.h"

#include <mutex>
#include <string>
#include <vector>

namespace archivestest
{

using namespace filesources;
using Answers = std::vector<TFileSourceOperationUIResponse>;

class THolder : public TLocalFileSource
{
public:
    THolder()
        : TLocalFileSource("THolder")
    {
    }
};

// Runs the operation here, answering its questions in order (none left: the first offered); the
// answer sets it asked with.
inline std::vector<TFileSourceOperationUIResponses> RunAnswering(TFileSourceOperation& operation,
                                                                 const Answers& answers = {})
{
    std::vector<TFileSourceOperationUIResponses> asked;
    size_t next = 0;
    operationstest::TScriptedUI ui(
        [&](const TFileSourceOperationUIResponses& responses)
        {
            asked.push_back(responses);
            return next < answers.size() ? answers[next++] : responses.front();
        });
    operation.AddUserInterface(&ui);
    operation.Execute();
    operation.RemoveUserInterface(&ui);
    return asked;
}

// The log's lines while it lives, "S " before a success line and "E " before an error line.
class TLogCapture
{
public:
    TLogCapture()
    {
        SetOperationLogSink(
            [this](rtl::TThread*, const std::string& text, TLogMessageType type, bool, bool)
            {
                const std::lock_guard lock(m_lock);
                m_lines.push_back((type == TLogMessageType::Error ? "E " : "S ") + text);
            });
    }
    ~TLogCapture() { SetOperationLogSink({}); }
    TLogCapture(const TLogCapture&) = delete;
    TLogCapture& operator=(const TLogCapture&) = delete;

    std::vector<std::string> Lines()
    {
        const std::lock_guard lock(m_lock);
        return m_lines;
    }
    void Clear()
    {
        const std::lock_guard lock(m_lock);
        m_lines.clear();
    }
    bool Has(const std::string& start)
    {
        for (const std::string& line : Lines())
            if (line.rfind(start, 0) == 0)
                return true;
        return false;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

} // namespace archivestest
