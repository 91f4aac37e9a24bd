// The level a tool run plays: a packaged level by number, or a level file from a path. Either is
// read and checked through the level loader (and its cell codes) before anything plays, so a bad
// level fails with the loader's own message. A file is offered to the level scene under a level
// number in a private resource folder that mirrors the packaged one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "Grid/LevelData.h"
#include "Tools/ToolArguments.h"

namespace Match3::Platform {
class ResourceStore;
}

namespace Match3::Tools {

class LevelSource {
public:
    // Throws std::runtime_error (a missing, unreadable or mis-sized level) or std::invalid_argument
    // (an unknown cell code), with the loader's messages; a file is named by its own path.
    static LevelSource Open(const LevelChoice& choice);
    // A level file larger than this is refused unread (the largest board's file is a few dozen KiB).
    static constexpr std::uintmax_t MaxFileBytes = 4u << 20;

    // Moving hands the private folder over; only the last owner removes it.
    LevelSource(LevelSource&& other) noexcept;
    LevelSource& operator=(LevelSource&& other) noexcept;
    LevelSource(const LevelSource&) = delete;
    LevelSource& operator=(const LevelSource&) = delete;
    ~LevelSource();

    const Grid::LevelData& Data() const { return _data; }
    // The number the level scene is told to load.
    int SceneNumber() const { return _sceneNumber; }
    // The resource store to play with: the packaged one, or the private folder holding the file.
    std::shared_ptr<Platform::ResourceStore> Store() const { return _store; }

private:
    LevelSource() = default;
    void RemovePrivateRoot();

    Grid::LevelData _data;
    int _sceneNumber = 0;
    std::shared_ptr<Platform::ResourceStore> _store;
    std::optional<std::filesystem::path> _privateRoot;  // removed with the source
};

}  // namespace Match3::Tools
