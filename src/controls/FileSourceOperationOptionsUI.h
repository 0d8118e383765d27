// The base of the option frames an operation kind contributes to its dialog (the copy/move dialog,
// the pack dialog), and the window layer's side of the frame classes the operations name.
#pragma once

#include "filesources/FileSource.h"
#include "filesources/FileSourceOperationUI.h"
#include "platform/framework/Form.h"

#include <memory>

namespace filesources
{
class TFileSourceOperation;
}

namespace controls
{

class TFileSourceOperationOptionsUI : public framework::Frame
{
public:
    // The base keeps nothing of the source; frames may read its settings.
    explicit TFileSourceOperationOptionsUI(const filesources::IFileSourceRef& fileSource);

    // Writes the shown choices into the settings as the new defaults.
    virtual void SaveOptions() = 0;
    // Copies the choices into an operation of a kind the frame knows, before it is queued; others
    // are left alone.
    virtual void SetOperationOptions(filesources::TFileSourceOperation& operation) = 0;
};

// A frame class as the window layer registers it for an operation's key.
class TOptionsUIClass : public filesources::TFileSourceOperationOptionsUIClass
{
public:
    // The frame, owned by `owner`.
    virtual TFileSourceOperationOptionsUI& Create(framework::Component& owner,
                                                  const filesources::IFileSourceRef& fileSource) const = 0;
};

template <class Frame> class TOptionsUIClassOf final : public TOptionsUIClass
{
public:
    TFileSourceOperationOptionsUI& Create(framework::Component& owner,
                                          const filesources::IFileSourceRef& fileSource) const override
    {
        return owner.Make<Frame>(fileSource);
    }
};

// The window layer's class behind what an operation names; null for none (or a class of another kind).
inline const TOptionsUIClass* AsOptionsUIClass(const filesources::TFileSourceOperationOptionsUIClass* uiClass)
{
    return dynamic_cast<const TOptionsUIClass*>(uiClass);
}

} // namespace controls
