/*
 * Takes the folder from the /proc/self/exe link, so without a readable /proc it is empty.
 */
#include "platform/own_folder.h"

#include <system_error>

namespace vandrel {

std::filesystem::path ownFolder() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return program.parent_path();
}

}  // namespace vandrel
