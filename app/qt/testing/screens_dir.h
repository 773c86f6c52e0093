// Where the Qt host's tests leave their pictures of the screens: the folder
// LUDRAMEK_SCREENS_DIR names when it is set at run time, else <build>/screens.
#pragma once
#include <cstdlib>
#include <filesystem>

namespace ludramek::qt {

inline std::filesystem::path screensDir() {
    const char* chosen = std::getenv("LUDRAMEK_SCREENS_DIR");
    std::filesystem::path d = chosen && *chosen ? std::filesystem::path(chosen)
                                                : std::filesystem::path(LUDRAMEK_BUILD_SCREENS_DIR);
    std::filesystem::create_directories(d);
    return d;
}

} // namespace ludramek::qt
