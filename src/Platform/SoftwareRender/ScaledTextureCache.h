// Copies of textures stretched to the pixel size they are drawn at, so a picture drawn at a steady size
// is a plain copy instead of a stretch through a temporary surface every frame. The stretch is SDL's
// own bilinear one, done once, so the pixels are those SDL's scaled copy would produce. A size is kept
// from its second use on (sizes that change every frame, as in a scale animation, never displace the
// steady ones), and the cache holds at most a byte budget, dropping the least recently used first. Each
// copy is kept twice, as a texture and as pixels in memory, and counts twice against the budget.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

namespace Match3::Platform {

class Texture;

class ScaledTextureCache {
public:
    explicit ScaledTextureCache(std::size_t byteBudget = DefaultBudget) : _budget(byteBudget) {}
    ScaledTextureCache(const ScaledTextureCache&) = delete;
    ScaledTextureCache& operator=(const ScaledTextureCache&) = delete;
    ~ScaledTextureCache();

    static constexpr std::size_t DefaultBudget = std::size_t{64} << 20;

    // `source` (rows top first) of the texture stretched to width x height for `renderer`, or null when
    // the plain scaled copy should be used: not the software renderer, a first use of that size, a
    // point-filtered texture, a size the budget cannot hold, or a failure.
    // With `visible`, it also gets the rectangles of the copy that hold any pixel that is not fully
    // transparent (a blended copy of the rest would change nothing), and with `pixels` the copy's own
    // pixels (ARGB8888, to blend from directly); both stay valid until the next Find. Without
    // `makeTexture` (the caller blends from the pixels), the copy's texture is not made until a later
    // Find asks for it: null is returned then, with `pixels` set.
    SDL_Texture* Find(SDL_Renderer* renderer, const Texture& texture, const SDL_Rect& source, int width, int height,
                      const std::vector<SDL_Rect>** visible = nullptr, const SDL_Surface** pixels = nullptr,
                      bool makeTexture = true);

    // The side of the squares the visible rectangles are made of.
    static constexpr int VisibleTile = 32;

    // While on, a size is kept from its first use (the first frame of a scene, whose sizes are the
    // steady ones), not its second.
    void SetMakeAtFirstUse(bool on) { _makeAtFirstUse = on; }

    // Changes the byte budget, dropping copies until they fit.
    void SetBudget(std::size_t bytes);
    std::size_t Budget() const { return _budget; }

    // Frees every copy (the renderer is going away or changed).
    void Clear();
    std::size_t Bytes() const { return _bytes; }
    std::size_t Count() const { return _entries.size(); }

private:
    struct Key {
        std::uint64_t content;
        int x, y, w, h;
        int width, height;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        SDL_Texture* texture = nullptr;  // null: seen once, or not asked for yet
        SDL_Surface* pixels = nullptr;   // the same pixels in memory
        std::size_t bytes = 0;
        std::vector<SDL_Rect> visible;  // runs of tiles along each row of tiles
    };
    using Order = std::list<Entry>;  // most recently used first

    void Touch(Order::iterator it, Order& order);
    static void Free(const Entry& entry);
    static SDL_Texture* MakeTexture(SDL_Renderer* renderer, Entry& entry);
    void Evict();
    void Adopt(SDL_Renderer* renderer);

    std::size_t _budget;
    std::size_t _bytes = 0;
    SDL_Renderer* _renderer = nullptr;
    bool _software = false;
    bool _makeAtFirstUse = false;
    Order _entries;  // made copies
    Order _seen;     // sizes asked for once
    std::unordered_map<Key, Order::iterator, KeyHash> _index;
    std::unordered_map<Key, Order::iterator, KeyHash> _seenIndex;
};

}  // namespace Match3::Platform
