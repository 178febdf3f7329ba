// Steps that many GUI tests take: choosing a device or a navigation node, selecting rows,
// clicking a column header, each by sending the events the control itself would send; and
// a registry entry set for one test.
#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>
#include <wx/treebase.h>

#include "app/trovel_app.h"
#include "gui_test.h"
#include "sim_device_builder.h"

namespace trovel::test {

/// A media item of a simulated device's list: its texts, a path made from the title,
/// 4:05 long and `size` bytes.
simdev::Item Track(const std::string& title, const std::string& genre, const std::string& artist,
                   const std::string& album, uint64_t size = 5u << 20);
/// A camera-roll or photo item at `path` of `size` bytes.
simdev::Item Picture(const std::string& path, uint64_t size);

/// Chooses entry `entry` of the device chooser, as a choice in the chooser does.
void ChooseDevice(int entry);

/// The first navigation node, depth-first, labelled `label`; not ok when there is none.
wxTreeItemId FindNode(const std::string& label);

/// Selects the navigation node labelled `label`; a failure of the test when there is none.
testing::AssertionResult ChooseNode(const std::string& label);

/// Selects exactly `rows` of `list` and sends the selection change, carrying the selected
/// item as the toolkit does (none when several or no rows are selected).
void SelectRows(RkDataViewListCtrl* list, std::initializer_list<int> rows);

/// Sends a click on the header of `column` of `list`.
void ClickHeader(RkDataViewListCtrl* list, int column);

/// Sets one registry entry of the application for a scope; the entry gets back what it
/// held when the scope ends, also when a failed assertion ends the test early.
template <typename Window>
class ScopedRegistryEntry {
public:
    ScopedRegistryEntry(Window* TrovelApp::*entry, std::type_identity_t<Window>* window)
        : entry_(entry), saved_(wxGetApp().*entry) {
        wxGetApp().*entry_ = window;
    }
    ~ScopedRegistryEntry() { wxGetApp().*entry_ = saved_; }

    ScopedRegistryEntry(const ScopedRegistryEntry&) = delete;
    ScopedRegistryEntry& operator=(const ScopedRegistryEntry&) = delete;

private:
    Window* TrovelApp::*entry_;
    Window* saved_;
};

}  // namespace trovel::test
