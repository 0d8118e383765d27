// A one-line edit for typing a path that offers the names of a directory's entries as the user
// types: through the shell's auto-completion where it attaches to the edit, else in a drop-down list
// of its own below the edit. Enter and Escape reach the owner (the address bar takes or cancels a path).
#pragma once

#include "controls/LUXPathEditRules.h"
#include "platform/framework/Form.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <functional>
#include <vector>

namespace controls
{

class TLUXPathEdit : public framework::Edit
{
public:
    TLUXPathEdit();
    ~TLUXPathEdit() override;

    TObjectTypes ObjectTypes() const noexcept { return m_objectTypes; }
    void SetObjectTypes(TObjectTypes value);
    TFileSortType FileSortType() const noexcept { return m_fileSortType; }
    // Showing or hiding forgets the listed directory: it is listed again when next completed.
    void SetVisible(bool visible) override;
    void SetFileSortType(TFileSortType value) { m_fileSortType = value; }

    std::function<void(framework::Control&)> OnKeyESCAPE;
    std::function<void(framework::Control&)> OnKeyRETURN;

    // True while the own drop-down completes (the shell's completion could not be attached).
    bool OwnCompletion() const noexcept { return m_ownCompletion; }
    bool DropDownShown() const noexcept;
    // The drop-down's window and list (null while it is hidden), and how often a directory was listed.
    HWND DropDownHandle() const noexcept;
    framework::ListBox& ListBox() noexcept { return *m_listBox; }
    int ListingCount() const noexcept { return m_listings; }

    // The shell's SHAutoComplete; tests put one in that fails, as Wine's succeeds without completing.
    using TAutoCompleteFunction = HRESULT (*)(HWND window, DWORD flags);
    static void SetAutoCompleteFunction(TAutoCompleteFunction function) noexcept;

protected:
    void HandleCreated() override;
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnExit() override;

private:
    class TDropDown;

    void AttachShellCompletion();
    void AutoComplete(const std::string& text);
    void ListDirectory(const std::string& directory);
    void ShowDropDown();
    void HideDropDown();
    void MoveSelection(bool down);
    void PutValue(const std::string& value);
    void ListBoxClick(int index);
    static LRESULT CALLBACK FormWatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR data) noexcept;

    TObjectTypes m_objectTypes = otFolders | otNonFolders;
    TFileSortType m_fileSortType = TFileSortType::fstFoldersFirst;
    bool m_ownCompletion = true;
    std::vector<TPathCandidate> m_candidates;
    std::string m_lastDirectory;
    framework::ListBox* m_listBox;
    TDropDown* m_dropDown = nullptr;
    HWND m_watchedForm = nullptr; // while the drop-down shows
    std::uint16_t m_lastKey = 0;
    int m_listings = 0;
};

} // namespace controls
