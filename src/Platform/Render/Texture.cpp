// Texture pixels, lazy upload to the renderer and PNG loading through the resource store.
#include "Platform/Render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "Platform/Diagnostics/Log.h"
#include "Platform/Render/RenderDevice.h"
#include "Platform/Storage/ResourceStore.h"

namespace Match3::Platform {
namespace {

// Out-of-range channels are clamped, then rounded to the nearest step: 0.5 gives 127.5, which
// rounds up to 128, and GetPixel reads that back as about 0.502 rather than 0.5.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

float ToFloat(std::uint8_t channel) { return static_cast<float>(channel) / 255.0f; }

// Loaded pictures are shared while in use, and a missing one is reported once: the resource layer's
// process-wide memory, keyed by file (sharing) and by root + path (warnings).
struct PictureCache {
    // Weak, so the cache never keeps a picture alive: once its last holder lets go, the next Load
    // reads the file again.
    std::map<std::filesystem::path, std::weak_ptr<Texture>> loaded;
    std::set<std::string> warned;
    std::uint64_t reads = 0;
    std::vector<std::weak_ptr<Texture>> made;  // by Create, pruned as they expire
    std::size_t pruneAt = 64;                  // the size of `made` that prunes it next
};

PictureCache& Cache() {
    static PictureCache cache;
    return cache;
}

void WarnOnce(const std::string& key, const std::string& text) {
    if (Cache().warned.insert(key).second) Log::Warning(text);
}

// Starts at 1, so 0 is never handed out first. Relaxed order is enough because the ids need only
// be distinct; no other data is published through the counter.
std::uint64_t NextContentId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Texture::Texture(int width, int height) : _width(width), _height(height), _contentId(NextContentId()) {
    if (width < 1 || height < 1 || width > MaxSize || height > MaxSize) {
        throw std::invalid_argument("A texture must be 1 to " + std::to_string(MaxSize) + " pixels on each side, not " +
                                    std::to_string(width) + " x " + std::to_string(height) + ".");
    }
    // Four bytes a pixel, so 2 x 3 takes 24. The length never changes afterwards, which Offset,
    // SetRgba and the conversion to ARGB rely on.
    _pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

Texture::~Texture() { ReleaseGpu(); }

// Unlike a direct construction, this lists the texture in the cache, which is how BindLoaded finds
// it.
std::shared_ptr<Texture> Texture::Create(int width, int height) {
    auto texture = std::make_shared<Texture>(width, height);
    auto& cache = Cache();
    // Pruned when the list has doubled since the last pruning, so a Create costs O(1) on average.
    if (cache.made.size() >= cache.pruneAt) {
        std::erase_if(cache.made, [](const auto& weak) { return weak.expired(); });
        // With 40 survivors the next pruning comes at 80 entries; with 10 it stays at 64, so short
        // lists are not swept over and over.
        cache.pruneAt = std::max<std::size_t>(64, 2 * cache.made.size());
    }
    cache.made.push_back(texture);
    return texture;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    const ResourceStore& store = ResourceStore::Current();
    const auto file = store.FindPicture(path);
    if (!file) {
        // The root is part of the key, so the same path missing under another root is reported
        // again.
        WarnOnce(store.Root().string() + "|" + path, "[Texture] Picture not found: " + path);
        return nullptr;
    }
    auto& loaded = Cache().loaded;
    // The lookup adds an empty entry for a new file, and lock() then gives null. If the read below
    // fails, that entry stays until the sweep after a later successful read.
    if (auto shared = loaded[*file].lock()) return shared;
    auto texture = FromFile(*file);
    if (!texture) return nullptr;
    loaded[*file] = texture;
    ++Cache().reads;
    // Runs only after a real file read, so a shared hit costs just the lookup. The new entry
    // survives because `texture` still holds it.
    std::erase_if(loaded, [](const auto& entry) { return entry.second.expired(); });
    return texture;
}

std::uint64_t Texture::LoadedCount() { return Cache().reads; }

void Texture::BindLoaded(const std::shared_ptr<RenderDevice>& device) {
    for (const auto& entry : Cache().loaded) {
        // The locked pointer keeps the picture alive while it is bound; expired entries are passed
        // over.
        if (const auto texture = entry.second.lock()) texture->Bind(device);
    }
    for (const auto& weak : Cache().made) {
        if (const auto texture = weak.lock()) texture->Bind(device);
    }
}

// Does no sharing itself: two direct calls for one file give two textures. Load adds the sharing
// on top.
std::shared_ptr<Texture> Texture::FromFile(const std::filesystem::path& file) {
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (raw == nullptr) {
        WarnOnce(file.string(), "[Texture] Could not read picture " + file.string() + ": " + IMG_GetError());
        return nullptr;
    }
    // RGBA32 names the byte order in memory (R, G, B, A) on any processor, which is the layout of
    // _pixels.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (rgba == nullptr) {
        WarnOnce(file.string(), "[Texture] Could not convert picture " + file.string() + ": " + SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<Texture> texture;
    // Tested before constructing, since the constructor would throw for such a size and `rgba`
    // would not be freed.
    if (rgba->w >= 1 && rgba->h >= 1 && rgba->w <= MaxSize && rgba->h <= MaxSize) {
        texture = std::make_shared<Texture>(rgba->w, rgba->h);
        const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
        const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
        // Copied row by row because a surface's pitch may include padding: with width 3 and pitch
        // 16, row 2 is read from byte 32 but stored at byte 24.
        for (int row = 0; row < rgba->h; ++row) {
            std::copy_n(source + static_cast<std::size_t>(row) * static_cast<std::size_t>(rgba->pitch), rowBytes,
                        texture->_pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(row)));
        }
    } else {
        WarnOnce(file.string(), "[Texture] Picture " + file.string() + " has an unsupported size.");
    }
    SDL_FreeSurface(rgba);
    // In the renderer's order from the load on, so the first frame that draws it converts nothing.
    if (texture) texture->ArgbPixels();
    return texture;
}

// Turns the bottom-up y into a top-down row. In a 4 x 3 texture, (1, 0) lies in stored row 2, at
// byte (2 * 4 + 1) * 4 = 36. Callers check the range first.
std::size_t Texture::Offset(int x, int y) const {
    const int row = _height - 1 - y;
    return (static_cast<std::size_t>(row) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4;
}

void Texture::ToRgba(Color color, std::uint8_t* bytes) {
    bytes[0] = ToByte(color.r);
    bytes[1] = ToByte(color.g);
    bytes[2] = ToByte(color.b);
    bytes[3] = ToByte(color.a);
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    // Only the converted copy becomes stale here. The upload flag and the content id wait for
    // Apply, so many writes followed by one Apply cost a single conversion.
    _argbCurrent = false;
    ToRgba(color, _pixels.data() + Offset(x, y));
}

void Texture::SetRgba(std::vector<std::uint8_t> rgba) {
    // Checked before anything is changed, so a throw leaves the picture as it was.
    if (rgba.size() != _pixels.size()) {
        throw std::invalid_argument("A " + std::to_string(_width) + " x " + std::to_string(_height) +
                                    " texture takes " + std::to_string(_pixels.size()) + " bytes, not " +
                                    std::to_string(rgba.size()) + ".");
    }
    _pixels = std::move(rgba);
    _argbCurrent = false;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0.0f, 0.0f, 0.0f, 0.0f};
    const std::size_t at = Offset(x, y);
    return {ToFloat(_pixels[at]), ToFloat(_pixels[at + 1]), ToFloat(_pixels[at + 2]), ToFloat(_pixels[at + 3])};
}

void Texture::Fill(Color color) {
    const std::uint8_t bytes[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    _argbCurrent = false;
    for (std::size_t at = 0; at < _pixels.size(); at += 4) std::copy_n(bytes, 4, _pixels.begin() + static_cast<std::ptrdiff_t>(at));
}

void Texture::Apply() {
    // Only marks the upload as due; the next Bind carries it out, as no device is at hand here.
    _dirty = true;
    _contentId = NextContentId();
    // Converted now, while the picture is made, rather than in the first frame that draws it.
    ArgbPixels();
}

void Texture::SetFilter(FilterMode filter) {
    // Setting the same filter keeps the content id, so it does not pass for a change of picture.
    if (filter == _filter) return;
    _filter = filter;
    _filterDirty = true;
    _contentId = NextContentId();
}

// Converts only after a write. The buffer gets its size on the first call and keeps it, so later
// calls refill the same memory. Rows are packed, width * 4 bytes each.
const std::uint8_t* Texture::ArgbPixels() const {
    if (!_argbCurrent) {
        _argb.resize(_pixels.size());
        SDL_ConvertPixels(_width, _height, SDL_PIXELFORMAT_RGBA32, _pixels.data(), _width * 4, SDL_PIXELFORMAT_ARGB8888,
                          _argb.data(), _width * 4);
        _argbCurrent = true;
    }
    return _argb.data();
}

SDL_Surface* Texture::Stretch(const SDL_Rect& source, int width, int height) const {
    if (width <= 0 || height <= 0) return nullptr;
    // The pixels in the order Bind uploads them, seen in place (the stretch only reads them), stretched
    // by the routine SDL's scaled copy uses.
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(ArgbPixels()), _width, _height,
                                                            32, _width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = whole != nullptr && stretched != nullptr;
    // The stretch needs two 32-bit surfaces of the same format, hence ARGB8888 for both.
    if (ok) ok = SDL_SoftStretchLinear(whole, &source, stretched, nullptr) == 0;
    // Frees only the surface header: the pixels belong to _argb.
    if (whole != nullptr) SDL_FreeSurface(whole);
    if (!ok && stretched != nullptr) {
        SDL_FreeSurface(stretched);
        stretched = nullptr;
    }
    return stretched;
}

void Texture::ReleaseGpu() {
    // An expired device means the renderer is gone and took its textures with it.
    if (_gpu != nullptr && !_device.expired()) SDL_DestroyTexture(_gpu);
    _gpu = nullptr;
    _device.reset();
}

SDL_Texture* Texture::Bind(const std::shared_ptr<RenderDevice>& device) {
    if (!device || device->renderer == nullptr) return nullptr;
    if (_device.lock() != device) {
        // Must come before _device is replaced, because ReleaseGpu asks the old device whether the
        // old texture still exists.
        ReleaseGpu();
        // Recorded before the creation is tried, so a failure is remembered for this device and
        // later calls stop at the _failed test; a different device gets a new try.
        _device = device;
        _failed = false;
        _gpu = SDL_CreateTexture(device->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, _width, _height);
        if (_gpu == nullptr) {
            _failed = true;
            Log::Error("[Texture] Could not create a " + std::to_string(_width) + " x " + std::to_string(_height) +
                       " texture: " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(_gpu, SDL_BLENDMODE_BLEND);
        // A new SDL texture has neither pixels nor filter yet, so both are sent again even if the
        // previous device had them.
        _dirty = true;
        _filterDirty = true;
    }
    if (_failed) return nullptr;
    if (_filterDirty) {
        SDL_SetTextureScaleMode(_gpu, _filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        _filterDirty = false;
    }
    if (_dirty) {
        // The renderer's native order; the software renderer blends it without a slow generic path.
        SDL_UpdateTexture(_gpu, nullptr, ArgbPixels(), _width * 4);
        _dirty = false;
    }
    return _gpu;
}

}  // namespace Match3::Platform
