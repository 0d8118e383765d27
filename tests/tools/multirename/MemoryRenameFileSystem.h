// A folder tree in memory for the rename run: names compared without regard to letter case as on
// Windows, each file carrying the identity it started with, and faults put in at chosen moves.
#pragma once

#include "platform/rtl/Utf8Case.h"
#include "tools/multirename/MultiRenamePlan.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace multirename::testing_support
{

class TMemoryRenameFileSystem : public IRenameFileSystem
{
public:
    // Path (as spelt) -> identity, keyed by the lower-case path.
    std::map<std::string, std::pair<std::string, std::string>> files;
    std::set<int> failAtMove; // move numbers (from 0) that fail
    int abortAtMove = -1;     // this move answers Abort
    int stopBeforeMove = -1;  // Stopped() turns true before this first-pass move
    bool replaceWhenAsked = false;
    // Faults only until the first pass has ended by a stop or an abort (the fuzz target's setting).
    bool faultsOnlyBeforeStop = false;
    int moves = 0;
    int replacements = 0;

    void Add(const std::string& path, const std::string& identity)
    {
        files[rtl::Utf8LowerCase(path)] = {path, identity};
    }
    bool Exists(const std::string& path) override { return files.contains(rtl::Utf8LowerCase(path)); }
    TMoveOutcome Move(const std::string& from, const std::string& to, bool mayAskToReplace) override
    {
        const int number = moves++;
        if (!(faultsOnlyBeforeStop && m_stopped))
        {
            if (number == abortAtMove)
            {
                m_stopped = true;
                return TMoveOutcome::Abort;
            }
            if (failAtMove.contains(number))
                return TMoveOutcome::Failed;
        }
        const auto source = files.find(rtl::Utf8LowerCase(from));
        if (source == files.end())
            return TMoveOutcome::Failed;
        const bool caseOnly = rtl::Utf8LowerCase(from) == rtl::Utf8LowerCase(to);
        if (!caseOnly && Exists(to))
        {
            if (!mayAskToReplace)
                return TMoveOutcome::Failed;
            if (!replaceWhenAsked)
                return TMoveOutcome::Skipped;
            ++replacements;
        }
        const std::string identity = source->second.second;
        files.erase(source);
        Add(to, identity);
        return TMoveOutcome::Done;
    }
    bool Stopped() override
    {
        m_stopped = m_stopped || (stopBeforeMove >= 0 && moves >= stopBeforeMove);
        return stopBeforeMove >= 0 && moves >= stopBeforeMove;
    }

    // The identity at `path`, spelt as stored; empty when nothing is there.
    std::string At(const std::string& path) const
    {
        const auto found = files.find(rtl::Utf8LowerCase(path));
        return found == files.end() ? std::string() : found->second.second;
    }
    std::string Spelling(const std::string& path) const
    {
        const auto found = files.find(rtl::Utf8LowerCase(path));
        return found == files.end() ? std::string() : found->second.first;
    }

private:
    bool m_stopped = false;
};

} // namespace multirename::testing_support
