// File sources and operations of our own for the tests of the file-source base and the manager.
#pragma once

#include "filesources/FileSource.h"
#include "filesources/FileSourceListOperation.h"

#include <mutex>
#include <string>
#include <vector>

namespace filesourcestest
{

using namespace filesources;

// Every destroyed test source appends its name here, so that tests see the order and that no source
// goes twice.
inline std::vector<std::string>& DestroyedSources()
{
    static std::vector<std::string> s_destroyed;
    return s_destroyed;
}

// Sources may end on any thread.
inline std::mutex& DestroyedSourcesLock()
{
    static std::mutex s_lock;
    return s_lock;
}

class TTestFileSource : public TFileSource
{
public:
    explicit TTestFileSource(std::string name = "test", std::string address = {},
                             TFileSourceOperationTypes operations = {})
        : TTestFileSource("TTestFileSource", std::move(name), std::move(address), operations)
    {
    }
    ~TTestFileSource() override
    {
        std::lock_guard lock(DestroyedSourcesLock());
        DestroyedSources().push_back(m_name);
    }

    std::string GetCurrentAddress() const override { return m_address; }
    TFileSourceOperationTypes GetOperationsTypes() const override { return m_operations; }
    TFilePropertiesTypes GetRetrievableFileProperties() const override { return m_retrievable; }
    std::unique_ptr<TFileSourceOperation> CreateListOperation(std::string_view path) override;

    using TFileSource::TryAcquireConnection;
    void OperationFinished(TFileSourceOperation& operation) override
    {
        finishedOperations.push_back(&operation);
        TFileSource::OperationFinished(operation);
    }

    const std::string& Name() const noexcept { return m_name; }
    int ChildCount() const { return GetChildFileSources() ? GetChildFileSources()->GetCount() : 0; }

    TFilePropertiesTypes m_retrievable;
    std::vector<TFileSourceOperation*> finishedOperations;

protected:
    TTestFileSource(std::string className, std::string name, std::string address, TFileSourceOperationTypes operations)
        : TFileSource(std::move(className))
        , m_name(std::move(name))
        , m_address(std::move(address))
        , m_operations(operations)
    {
    }

private:
    std::string m_name;
    std::string m_address;
    TFileSourceOperationTypes m_operations;
};

class TDerivedTestFileSource : public TTestFileSource
{
public:
    TDerivedTestFileSource(std::string name, std::string address)
        : TTestFileSource("TDerivedTestFileSource", std::move(name), std::move(address), {})
    {
    }
};

class TOtherTestFileSource : public TLocalFileSource
{
public:
    TOtherTestFileSource()
        : TLocalFileSource("TOtherTestFileSource")
    {
    }
};

// Lists two files and can be put in any state by the test.
class TTestOperation : public TFileSourceListOperation
{
public:
    explicit TTestOperation(std::string path = {}, const IFileSourceRef& source = nullptr)
        : TFileSourceListOperation(source, path)
    {
    }
    const char* ClassName() const noexcept override { return "TTestOperation"; }
    void SetState(TFileSourceOperationState state) { UpdateState(state); }
    size_t ListenerCount() const noexcept { return StateChangedListenerCount(); }

protected:
    void MainExecute() override
    {
        m_files = std::make_unique<TFiles>(m_path);
        for (const char* name : {"one", "two"})
        {
            auto file = std::make_unique<TFile>(m_path);
            file->SetName(name);
            m_files->Add(std::move(file));
        }
    }
};

inline std::unique_ptr<TFileSourceOperation> TTestFileSource::CreateListOperation(std::string_view path)
{
    return std::make_unique<TTestOperation>(std::string(path), IFileSourceRef(this));
}

} // namespace filesourcestest
