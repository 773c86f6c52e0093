// The pictures of the demonstration installation: the company logo, the
// screens' backgrounds and the button icons, drawn here so that the demo
// needs no binary files. Icons are drawn on magenta (255, 0, 255), which the
// screen shows as the button's own face.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace ludramek::demo {

// Writes every picture into `folder` (created when missing) as BMP files.
// Returns the names of the pictures that could not be written.
std::vector<std::string> writeDemoPictures(const std::filesystem::path& folder);

} // namespace ludramek::demo
