// Waits for the end of its input, then prints PilotProfile::loadKey(true) for the data folder
// named by LOCALAPPDATA. Two of these released together race to create the key.
#include <unistd.h>

#include <iostream>

#include "storage/pilot_profile.h"

int main() {
    char ignored;
    while (::read(0, &ignored, 1) > 0) {
    }
    std::cout << vandrel::PilotProfile::loadKey(true);
    return 0;
}
