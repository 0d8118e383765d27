/*
 * Renames a list of files whose new names may be old names of others in the list. PlanRename turns
 * the items into one move each and touches no file; a move whose target another item still holds
 * goes to a temporary name first. RunRenamePlan then makes these moves and, in a second pass,
 * takes the files from temporary names to their final ones or back. The run needs the items as
 * PlanRename left them, in the same order, since moves[i] belongs to items[i].
 */
#include "tools/multirename/MultiRenamePlan.h"

#include "platform/rtl/Utf8Case.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace multirename
{
namespace
{

// Names that differ only in letter case count as the same file, so each set and map here is filled
// and searched through this key.
std::string Key(std::string_view path)
{
    return rtl::Utf8LowerCase(path);
}

// The name numbered " (k)" before its extension, as SplitNewName would split it.
std::string Numbered(const std::string& name, int k)
{
    const size_t dot = name.rfind('.');
    // A dot in first place starts no extension: "a.txt" becomes "a (1).txt", but ".profile"
    // becomes ".profile (1)".
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string suffix = " (" + std::to_string(k) + ")";
    return hasExtension ? name.substr(0, dot) + suffix + name.substr(dot) : name + suffix;
}

std::string NamePart(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// The texts are padded to eight characters, so what follows them lines up.
std::string_view RenameResultText(TRenameResult result) noexcept
{
    switch (result)
    {
    case TRenameResult::Success:
        return "OK      ";
    case TRenameResult::Failure:
        return "FAILED  ";
    case TRenameResult::Skipped:
        break;
    }
    return "SKIPPED ";
}

// A duplicate that is numbered gets its newName changed in items itself. On refusal the plan names
// the item at fault and holds no moves.
TRenamePlan PlanRename(std::vector<TRenameItem>& items, const TRenamePlanServices& services)
{
    TRenamePlan plan;
    // Refused before anything moves: an invalid name would take the file to another folder.
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].validNewName)
        {
            plan.result = TRenamePlanResult::InvalidName;
            plan.problemItem = static_cast<int>(i);
            plan.problemName = items[i].newName;
            return plan;
        }
    // By full path: files of one name in two folders don't meet.
    std::unordered_map<std::string, size_t> oldNames;
    for (size_t i = 0; i < items.size(); ++i)
        oldNames.emplace(Key(items[i].folder + items[i].oldName), i);
    std::unordered_set<std::string> newNames;
    std::unordered_set<std::string> temporaries;
    bool duplicatesConfirmed = false;
    for (size_t i = 0; i < items.size(); ++i)
    {
        TRenameItem& item = items[i];
        std::string full = item.folder + item.newName;
        if (newNames.contains(Key(full)))
        {
            // Asked at most once: after a yes, later duplicates are numbered without a question.
            // Without the service, duplicates are refused.
            if (!duplicatesConfirmed && !(services.confirmDuplicates && services.confirmDuplicates(full)))
            {
                plan.result = TRenamePlanResult::DuplicatesRefused;
                plan.problemItem = static_cast<int>(i);
                plan.problemName = full;
                plan.moves.clear();
                return plan;
            }
            duplicatesConfirmed = true;
            const std::string base = item.newName;
            for (int k = 1;; ++k)
            {
                // Numbers the name as first given, so a third "a.txt" becomes "a (2).txt" and not
                // "a (1) (2).txt".
                item.newName = Numbered(base, k);
                full = item.folder + item.newName;
                if (!newNames.contains(Key(full)))
                    break;
            }
        }
        newNames.insert(Key(full));
        TRenameMove move{full, item.newName, false};
        const auto holder = oldNames.find(Key(full));
        // Another item still has this name, as when "a" and "b" are swapped. An item that holds
        // the name itself, changing just its letter case, moves directly.
        if (holder != oldNames.end() && holder->second != i)
        {
            move.temporary = true;
            move.target.clear();
            for (int attempt = 0; attempt < 100 && move.target.empty(); ++attempt)
            {
                // The item's index ends the name, as in "17.3" for item 3. Without a random source
                // the attempt number is used, so each try still differs.
                const std::string candidate = item.folder +
                                              std::to_string(services.random ? services.random() : attempt) + "." +
                                              std::to_string(i);
                const std::string key = Key(candidate);
                if (!oldNames.contains(key) && !newNames.contains(key) && !temporaries.contains(key) &&
                    !(services.exists && services.exists(candidate)))
                    move.target = candidate;
            }
            if (move.target.empty())
            {
                plan.result = TRenamePlanResult::NoTemporaryName;
                plan.problemItem = static_cast<int>(i);
                plan.problemName = full;
                plan.moves.clear();
                return plan;
            }
            temporaries.insert(Key(move.target));
        }
        plan.moves.push_back(std::move(move));
    }
    return plan;
}

TRenameRunResult RunRenamePlan(const std::vector<TRenameItem>& items, const TRenamePlan& plan, IRenameFileSystem& fs)
{
    enum class TWhere
    {
        Old,
        New,
        Temporary,
    };
    TRenameRunResult run;
    // A plan that isn't ready is treated as empty: nothing is moved and the result stays empty.
    const size_t count = plan.result == TRenamePlanResult::Ready ? plan.moves.size() : 0;
    std::vector<TWhere> where(count, TWhere::Old);
    // Where each file is at the moment. It is updated after each successful move, since later
    // steps start from it and look in it for who holds a name.
    std::vector<std::string> current(count);
    for (size_t i = 0; i < count; ++i)
        current[i] = items[i].folder + items[i].oldName;
    const auto log = [&run](size_t item, const std::string& from, const std::string& to, TRenameResult result) {
        run.log.push_back({static_cast<int>(item), from, to, result});
    };

    for (size_t i = 0; i < count; ++i)
    {
        if (fs.Stopped())
        {
            run.aborted = true;
            break;
        }
        const TRenameMove& move = plan.moves[i];
        // Compared exactly and not by key, so a change of letter case alone is still carried out.
        if (move.target == current[i])
        {
            log(i, current[i], move.target, TRenameResult::Skipped);
            continue;
        }
        // Only a direct move to a new name passes true here; moves to, from or back out of
        // temporary names pass false.
        const TMoveOutcome outcome = fs.Move(current[i], move.target, !move.temporary);
        log(i, current[i], move.target,
            outcome == TMoveOutcome::Done     ? TRenameResult::Success
            : outcome == TMoveOutcome::Failed ? TRenameResult::Failure
                                              : TRenameResult::Skipped);
        if (outcome == TMoveOutcome::Done)
        {
            current[i] = move.target;
            where[i] = move.temporary ? TWhere::Temporary : TWhere::New;
        }
        if (outcome == TMoveOutcome::Abort)
        {
            run.aborted = true;
            break;
        }
    }

    // The second pass, also after a stop or a failure: a file at a temporary name goes to its new name
    // when nothing holds it, else back to its old name, which then holds for others in turn; never over
    // a file, so an entry whose name another file of the run still has is never destroyed. A move that
    // fails sends its file back and the rest is planned again.
    std::vector<bool> back(count, false);
    std::vector<bool> givenUp(count, false);
    const auto pending = [&](size_t i) { return where[i] == TWhere::Temporary && !givenUp[i]; };
    // Frees `path` by sending the file of the run that moved there back to its old name.
    std::function<bool(const std::string&, std::vector<bool>&)> makeFree;
    // Returns whether the path is free in the end. The file that took it first has its own old
    // name freed in the same way: if "z" moved to "a" and "y" to "z", then "y" goes back before
    // "z" does.
    makeFree = [&](const std::string& path, std::vector<bool>& visited)
    {
        for (size_t w = 0; w < count; ++w)
        {
            if (where[w] != TWhere::New || Key(current[w]) != Key(path))
                continue;
            // Meeting a file twice means the chain is a ring, which would otherwise recurse
            // without end.
            if (visited[w])
                return false;
            visited[w] = true;
            const std::string oldPath = items[w].folder + items[w].oldName;
            if (!makeFree(oldPath, visited))
                return false;
            const bool done = fs.Move(current[w], oldPath, false) == TMoveOutcome::Done;
            log(w, current[w], oldPath, done ? TRenameResult::Success : TRenameResult::Failure);
            if (!done)
                return false;
            current[w] = oldPath;
            where[w] = TWhere::Old;
            return true;
        }
        // A file of the run that is there without having moved to its new name can't be sent away,
        // so the path stays taken.
        for (size_t w = 0; w < count; ++w)
            if (Key(current[w]) == Key(path))
                return false;
        return !fs.Exists(path);
    };
    // Each further round follows a forward move that failed and marked one more file to go back.
    // Marks are never cleared, so the rounds come to an end.
    for (bool again = true; again;)
    {
        again = false;
        std::unordered_set<std::string> held;
        for (size_t i = 0; i < count; ++i)
            if (where[i] != TWhere::Temporary)
                held.insert(Key(current[i]));
            else if (back[i])
                held.insert(Key(items[i].folder + items[i].oldName));
        // Repeated because a file that goes back claims its old name, which may be another's
        // target. Say "z" is to become "a", "a" to become "b", and "b" failed to move: "a" must go
        // back, and then "z" must as well.
        for (bool changed = true; changed;)
        {
            changed = false;
            for (size_t i = 0; i < count; ++i)
            {
                if (!pending(i) || back[i])
                    continue;
                const std::string target = items[i].folder + plan.moves[i].finalName;
                // The held names cover the files of the run, including names reserved for a way
                // back; the file system is asked about the rest.
                if (held.contains(Key(target)) || fs.Exists(target))
                {
                    back[i] = true;
                    held.insert(Key(items[i].folder + items[i].oldName));
                    changed = true;
                }
            }
        }
        // The ways back first: their names are free, and they free nobody's target.
        for (const bool goingBack : {true, false})
            for (size_t i = 0; i < count && !again; ++i)
            {
                if (!pending(i) || back[i] != goingBack)
                    continue;
                const std::string target = items[i].folder + (goingBack ? items[i].oldName : plan.moves[i].finalName);
                const bool done = fs.Move(current[i], target, false) == TMoveOutcome::Done;
                log(i, current[i], target, done ? TRenameResult::Success : TRenameResult::Failure);
                if (done)
                {
                    current[i] = target;
                    where[i] = goingBack ? TWhere::Old : TWhere::New;
                }
                else if (goingBack)
                    givenUp[i] = true;
                else
                {
                    // Its old name may have been taken by a file that came before: that one goes back
                    // to its own old name first, and so on along the chain.
                    std::vector<bool> visited(count, false);
                    // The result isn't needed: the next round tries the way back in any case, and
                    // a failure there leaves the file at its temporary name.
                    makeFree(items[i].folder + items[i].oldName, visited);
                    back[i] = true;
                    again = true;
                }
            }
    }
    // One entry per move, in item order, with the name each file really ended up with, be it new,
    // old or temporary.
    for (size_t i = 0; i < count; ++i)
        run.finalNames.push_back(NamePart(current[i]));
    return run;
}

} // namespace multirename
