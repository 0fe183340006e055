// Tries every kind of save once; used where the data folder cannot be written.
#pragma once

#include <string>
#include <vector>

#include "storage/data_folder.h"
#include "storage/saved_maps.h"
#include "storage/settings.h"
#include "test_maps.h"

namespace vandrel::test {

struct SaveAttempt {
    std::string what;
    bool succeeded = false;
};

// Every setting is changed to the other value, so both creating and removing a marker is tried
// when one of them exists beforehand.
inline std::vector<SaveAttempt> attemptEverySave() {
    PlaySettings now = loadSettings();
    std::vector<SaveAttempt> attempts;
    attempts.push_back({"fleet-buttons", saveSetting(Setting::FleetButtons, !now.fleetPresetButtons)});
    attempts.push_back({"fleet-bottom-bar", saveSetting(Setting::FleetBottomBar, now.fleetFloating)});
    attempts.push_back(
        {"fleet-hide-path-behind", saveSetting(Setting::HidePathBehind, !now.hidePathBehindShips)});
    attempts.push_back({"saveMap-generated", saveMap(generatedMap(5))});
    attempts.push_back({"saveMap-stored", saveMap(storedMap(6))});
    attempts.push_back({"touchFile", touchFile(DataFolder::path("campaign-v1-u1-l1"))});
    attempts.push_back(
        {"replaceFileAtomically", replaceFileAtomically(DataFolder::path("replays/a.vdr"), "VDR2\n")});
    createFileOnce(DataFolder::path("pilot.key"), "0123456789abcdef0123456789abcdef");
    attempts.push_back({"createFileOnce", vandrel::exists(DataFolder::path("pilot.key"))});
    return attempts;
}

}  // namespace vandrel::test
