// Opening and checking a level for the tool.
#include "Tools/LevelSource.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include <stdlib.h>

#include "Data/LevelLoader.h"
#include "Grid/CellTypeParser.h"
#include "Platform/Data/JsonMapper.h"
#include "Platform/Storage/ResourceStore.h"
#include "Platform/Storage/TextFile.h"
#include "Tools/MatchReach.h"

namespace Match3::Tools {
namespace {

namespace fs = std::filesystem;

// Every code of the grid through the level codes' parser. "rand" is skipped rather than parsed, so
// the check draws nothing from the cube stream that the seeded run is about to use.
void CheckCodes(const Grid::LevelData& data) {
    for (const auto& code : *data.grid) {
        if (code != "rand") Grid::CellTypeParser::ParseFixed(code);
    }
}

// A level no move can ever change would play without end; it is refused like a broken file.
void CheckPlayable(const Grid::LevelData& data, const LevelChoice& choice) {
    if (const auto why = WhyNoMatchCanForm(data)) {
        const std::string name = choice.number ? "Level " + std::to_string(*choice.number) : "Level file " + choice.file;
        throw std::runtime_error(name + " cannot be played: " + *why);
    }
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

fs::path MakePrivateRoot() {
    std::string pattern = (fs::temp_directory_path() / "mendrel-tool-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder under " + fs::temp_directory_path().string());
    }
    return fs::path(pattern);
}

// The packaged resources, seen through links, with Levels/level_NN replaced by the given text.
void Mirror(const fs::path& packaged, const fs::path& root, const std::string& levelPath, const std::string& text) {
    std::error_code ignored;
    if (fs::is_directory(packaged)) {
        for (const auto& entry : fs::directory_iterator(packaged, ignored)) {
            if (entry.path().filename() == "Levels") continue;
            fs::create_symlink(entry.path(), root / entry.path().filename(), ignored);
        }
        for (const auto& entry : fs::directory_iterator(packaged / "Levels", ignored)) {
            fs::create_symlink(entry.path(), root / "Levels" / entry.path().filename(), ignored);
        }
    }
    fs::create_directories(root / "Levels");
    const fs::path target = root / (levelPath + ".json");
    fs::remove(target, ignored);
    std::ofstream out(target, std::ios::binary);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + target.string());
}

}  // namespace

LevelSource::LevelSource(LevelSource&& other) noexcept
    : _data(std::move(other._data)),
      _sceneNumber(other._sceneNumber),
      _store(std::move(other._store)),
      _privateRoot(std::exchange(other._privateRoot, std::nullopt)) {}

LevelSource& LevelSource::operator=(LevelSource&& other) noexcept {
    if (this != &other) {
        RemovePrivateRoot();
        _data = std::move(other._data);
        _sceneNumber = other._sceneNumber;
        _store = std::move(other._store);
        _privateRoot = std::exchange(other._privateRoot, std::nullopt);
    }
    return *this;
}

LevelSource::~LevelSource() { RemovePrivateRoot(); }

void LevelSource::RemovePrivateRoot() {
    if (!_privateRoot) return;
    std::error_code ignored;
    fs::remove_all(*_privateRoot, ignored);
    _privateRoot.reset();
}

LevelSource LevelSource::Open(const LevelChoice& choice) {
    LevelSource source;
    auto packaged = std::make_shared<Platform::ResourceStore>(Platform::ResourceStore::Current().Root());
    if (choice.number) {
        source._data = Data::LevelLoader::Load(*choice.number);
        source._sceneNumber = *choice.number;
        source._store = packaged;
        CheckCodes(source._data);
        CheckPlayable(source._data, choice);
        return source;
    }

    std::string reason;
    const auto read = Platform::ReadTextFile(choice.file, MaxFileBytes, reason);
    if (!read) {
        std::error_code ignored;
        if (!fs::exists(choice.file, ignored)) throw std::runtime_error("Level file not found at " + choice.file);
        throw std::runtime_error("Level file could not be read at " + choice.file + ": " + reason);
    }
    const std::string& text = *read;

    // The loader's messages name "Resources/<path>.json" and the number asked for; for a file that is
    // the file's own path and its own level_number.
    const auto peek = Platform::JsonMapper::FromJson<Grid::LevelData>(text);
    const int number = peek ? peek->level_number : 0;
    const std::string placeholder = "tool-level";
    try {
        source._data = Data::LevelLoader::Parse(text, number, placeholder);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(Replace(error.what(), Data::LevelLoader::FileName(placeholder), choice.file));
    }
    CheckCodes(source._data);
    CheckPlayable(source._data, choice);

    source._sceneNumber = number > 0 ? number : 1;
    source._privateRoot = MakePrivateRoot();
    Mirror(packaged->Root(), *source._privateRoot, Data::LevelLoader::ResourcePath(source._sceneNumber), text);
    source._store = std::make_shared<Platform::ResourceStore>(*source._privateRoot);
    return source;
}

}  // namespace Match3::Tools
