// The screen gallery: a table of named shots, each one function that drives the real game headless
// through pointer input and writes one PNG of a screen state. New screens add a row to the table.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Match3::Tools {

struct GalleryShot {
    std::string name;  // the file is <name>.png
    std::string what;  // one line for the listing
    std::function<void(const std::filesystem::path& file)> take;
};

// Every shot, in the order they are taken.
const std::vector<GalleryShot>& GalleryShots();

}  // namespace Match3::Tools
