// The storage tests' helper process, working on the data folder named by LOCALAPPDATA.
//   storage_probe writer         saves maps and settings without end, one "." after each step
//   storage_probe create-once P  waits for the end of its input, then createFileOnce (P, its
//                                own random key) and prints what P holds
//   storage_probe try-saves      prints its user id, then one "<what> <0|1>" line per save
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "save_attempts.h"
#include "storage/data_folder.h"
#include "storage/saved_maps.h"
#include "storage/settings.h"
#include "test_maps.h"

namespace {

using namespace vandrel;

int writeForever() {
    const std::vector<MapSpec> maps = test::writerMaps();
    std::mt19937 rng(std::random_device{}());
    const std::filesystem::path folder = DataFolder::path("maps");
    while (true) {
        const MapSpec& map = maps[rng() % maps.size()];
        const std::filesystem::path file = folder / (mapFileName(map) + ".vndmap");
        switch (rng() % 4) {
            case 0: saveMap(map); break;
            // Writing over an existing file is the case a plain rewrite would tear.
            case 1: replaceFileAtomically(file, map.code() + "\n", mapFileName(map)); break;
            case 2: removeFile(file); break;
            case 3: saveSetting(Setting(rng() % 3), rng() % 2 == 0); break;
        }
        if (::write(1, ".", 1) != 1) return 1;
    }
}

int createOnce(const std::filesystem::path& path) {
    char ignored;
    while (::read(0, &ignored, 1) > 0) {
    }
    const char* hex = "0123456789abcdef";
    std::random_device random;
    std::string key;
    for (int i = 0; i < 32; ++i) key += hex[random() % 16];
    createFileOnce(path, key);
    std::ifstream in(path, std::ios::binary);
    std::stringstream held;
    held << in.rdbuf();
    std::cout << held.str();
    return 0;
}

int trySaves() {
    std::cout << "uid " << ::geteuid() << "\n";
    for (const test::SaveAttempt& attempt : test::attemptEverySave())
        std::cout << attempt.what << " " << (attempt.succeeded ? 1 : 0) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "writer") return writeForever();
    if (mode == "create-once" && argc == 3) return createOnce(argv[2]);
    if (mode == "try-saves") return trySaves();
    std::fprintf(stderr, "usage: storage_probe writer | create-once PATH | try-saves\n");
    return 2;
}
