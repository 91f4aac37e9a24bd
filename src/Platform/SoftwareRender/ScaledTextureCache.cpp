// The bounded cache of pre-stretched textures.
#include "Platform/SoftwareRender/ScaledTextureCache.h"

#include <algorithm>

#include "Platform/Render/Texture.h"

namespace Match3::Platform {
namespace {

// Keeps pictures already stretched to the size they are drawn at and looks them up for the
// software renderer. A lookup first passes the cheap refusals, then tries the made copies. A miss
// is noted in a second list, and the stretch is done when the same key comes again, or at once in
// first-use mode. Each list has a hash index of iterators into it, so a list and its index must
// change together. The byte total covers made copies alone, and eviction drops them from the back
// until the total fits the budget. A change of renderer empties both lists.
constexpr std::size_t SeenLimit = 1024;

// Runs of tiles, row by row, that hold a pixel with some alpha; an ARGB8888 surface.
std::vector<SDL_Rect> VisibleRuns(const SDL_Surface& surface, int tile) {
    std::vector<SDL_Rect> runs;
    const auto* pixels = static_cast<const std::uint8_t*>(surface.pixels);
    const auto visible = [&](int tx, int ty, int tw, int th) {
        for (int y = ty; y < ty + th; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch);
            for (int x = tx; x < tx + tw; ++x) {
                if ((row[x] & 0xff000000u) != 0) return true;
            }
        }
        return false;
    };
    for (int ty = 0; ty < surface.h; ty += tile) {
        const int th = std::min(tile, surface.h - ty);
        int start = -1;
        for (int tx = 0; tx < surface.w; tx += tile) {
            const bool seen = visible(tx, ty, std::min(tile, surface.w - tx), th);
            if (seen && start < 0) start = tx;
            if (!seen && start >= 0) {
                runs.push_back(SDL_Rect{start, ty, tx - start, th});
                start = -1;
            }
        }
        // Closes a run still open at the right edge, with the true width instead of a multiple of
        // the tile: on a surface 100 wide with tiles of 32, visible tiles at 64 and 96 give one
        // run at 64 of width 36.
        if (start >= 0) runs.push_back(SDL_Rect{start, ty, surface.w - start, th});
    }
    return runs;
}

}  // namespace

std::size_t ScaledTextureCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>{}(k.content);
    for (const int v : {k.x, k.y, k.w, k.h, k.width, k.height}) {
        // The hash so far goes into each step, so the order of the fields matters and swapping x
        // and y normally gives another hash.
        h ^= std::hash<int>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}

ScaledTextureCache::~ScaledTextureCache() { Clear(); }

void ScaledTextureCache::Clear() {
    for (const Entry& entry : _entries) Free(entry);

    _entries.clear();
    _seen.clear();
    _index.clear();
    _seenIndex.clear();
    _bytes = 0;
}

void ScaledTextureCache::SetBudget(std::size_t bytes) {
    _budget = bytes;
    Evict();
}

void ScaledTextureCache::Free(const Entry& entry) {
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    if (entry.pixels != nullptr) SDL_FreeSurface(entry.pixels);
}

// Splicing relinks the node without copying it, so the iterators held by the index stay valid.
void ScaledTextureCache::Touch(Order::iterator it, Order& order) { order.splice(order.begin(), order, it); }

void ScaledTextureCache::Evict() {
    while (_bytes > _budget && !_entries.empty()) {
        const Entry& last = _entries.back();
        Free(last);
        _bytes -= last.bytes;
        // Must come before pop_back, which destroys the node this key is read from.
        _index.erase(last.key);
        _entries.pop_back();
    }
}

void ScaledTextureCache::Adopt(SDL_Renderer* renderer) {
    if (renderer == _renderer) return;
    // Textures of another renderer are not ours to free; the pixels are.
    for (const Entry& entry : _entries) {
        if (entry.pixels != nullptr) SDL_FreeSurface(entry.pixels);
    }
    _entries.clear();
    _seen.clear();
    _index.clear();
    _seenIndex.clear();
    _bytes = 0;
    _renderer = renderer;
    // A GPU stretches for free and by its own filter: the copies are for the software renderer.
    SDL_RendererInfo info{};
    // A failed query counts as not software, and Find then returns null for this renderer.
    _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// On failure the entry keeps its pixels and a null texture, so a later Find that wants the texture
// tries again.
SDL_Texture* ScaledTextureCache::MakeTexture(SDL_Renderer* renderer, Entry& entry) {
    SDL_Texture* copy =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, entry.pixels->w, entry.pixels->h);
    if (copy != nullptr) SDL_UpdateTexture(copy, nullptr, entry.pixels->pixels, entry.pixels->pitch);
    entry.texture = copy;
    return copy;
}

SDL_Texture* ScaledTextureCache::Find(SDL_Renderer* renderer, const Texture& texture, const SDL_Rect& source,
                                      int width, int height, const std::vector<SDL_Rect>** visible,
                                      const SDL_Surface** pixels, bool makeTexture) {
    // Tested before Adopt, so a null renderer never empties the cache.
    if (renderer == nullptr || width <= 0 || height <= 0 || texture.Filter() != FilterMode::Bilinear) return nullptr;
    Adopt(renderer);
    if (!_software) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 8;
    // One copy may take a quarter of the budget at most: with the default 64 MiB, 1024 x 2048
    // comes to exactly 16 MiB and still passes.
    if (bytes > _budget / 4) return nullptr;
    const Key key{texture.ContentId(), source.x, source.y, source.w, source.h, width, height};
    if (const auto found = _index.find(key); found != _index.end()) {
        Touch(found->second, _entries);
        Entry& entry = *found->second;
        if (entry.texture == nullptr && makeTexture && MakeTexture(renderer, entry) == nullptr) return nullptr;
        if (visible != nullptr) *visible = &entry.visible;
        if (pixels != nullptr) *pixels = entry.pixels;
        return entry.texture;
    }
    const auto seen = _seenIndex.find(key);
    if (seen != _seenIndex.end()) {
        // The note is dropped before the stretch is tried, so after a failed stretch the next
        // request counts as a first use again.
        _seen.erase(seen->second);
        _seenIndex.erase(seen);
    } else if (!_makeAtFirstUse) {
        _seen.push_front(Entry{key, nullptr, nullptr, 0, {}});
        _seenIndex.emplace(key, _seen.begin());
        if (_seen.size() > SeenLimit) {
            _seenIndex.erase(_seen.back().key);
            _seen.pop_back();
        }
        return nullptr;
    }

    SDL_Surface* stretched = texture.Stretch(source, width, height);
    if (stretched == nullptr) return nullptr;
    _entries.push_front(Entry{key, nullptr, stretched, bytes, VisibleRuns(*stretched, VisibleTile)});
    Entry& entry = _entries.front();
    _index.emplace(key, _entries.begin());
    _bytes += bytes;
    if (makeTexture && MakeTexture(renderer, entry) == nullptr) {
        // Kept for a caller that blends from the pixels; this one draws through SDL.
        Evict();
        return nullptr;
    }
    if (visible != nullptr) *visible = &entry.visible;
    if (pixels != nullptr) *pixels = entry.pixels;
    SDL_Texture* made = entry.texture;
    // Cannot drop the entry just made: it sits at the front and fits the budget alone, so the
    // pointers handed out above stay valid.
    Evict();
    return made;
}

}  // namespace Match3::Platform
