// The per-source-class interface through which views ask to be told of changes in the directories
// they show; the default watcher watches nothing.
#pragma once

namespace filesources
{

class TFileSourceWatcher
{
public:
    virtual ~TFileSourceWatcher() = default;
};

class TDefaultFileSourceWatcher : public TFileSourceWatcher
{
};

// The one default watcher of the program.
TFileSourceWatcher& DefaultFileSourceWatcher();

} // namespace filesources
