// A picture in memory, written pixel by pixel or loaded from a packaged PNG, uploaded to the renderer
// lazily. Pixel (0, 0) is the bottom-left texel; rows count upward.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Math/Vector.h"

struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace Match3::Platform {

struct RenderDevice;

enum class FilterMode { Point, Bilinear };

class Texture {
public:
    // A texture of transparent black pixels; throws std::invalid_argument for a size outside 1..MaxSize.
    Texture(int width, int height);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    static constexpr int MaxSize = 16384;

    static std::shared_ptr<Texture> Create(int width, int height);
    // The packaged picture "<path>.png" from the current resource store, shared while anyone holds it.
    // A missing or unreadable picture gives null and logs one warning per path.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // How many pictures Load has read from their files so far.
    static std::uint64_t LoadedCount();
    // Binds every picture read by Load or made by Create and still held to `device`, so that none is
    // first uploaded in a frame that draws it.
    static void BindLoaded(const std::shared_ptr<RenderDevice>& device);
    // Reads a PNG file directly; null (and a logged warning) when it cannot be read.
    static std::shared_ptr<Texture> FromFile(const std::filesystem::path& file);

    int Width() const { return _width; }
    int Height() const { return _height; }

    // Writes outside the texture are ignored, reads outside it give transparent black.
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
    void Fill(Color color);
    // Replaces every pixel: `rgba` holds Width() x Height() pixels as RGBA bytes, top row first (the
    // order the texture keeps them in); throws std::invalid_argument for another size.
    void SetRgba(std::vector<std::uint8_t> rgba);
    // The four RGBA bytes SetPixel stores for `color`.
    static void ToRgba(Color color, std::uint8_t* bytes);
    // Makes the writes since the last upload visible from the next drawn frame on.
    void Apply();
    // Names what the texture shows: a new id for every texture and after every Apply or filter change,
    // never reused, so draws of equal ids and rectangles put the same pixels down.
    std::uint64_t ContentId() const { return _contentId; }

    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode filter);

    // The SDL texture for this device, created or refreshed as needed; null when it cannot be made.
    SDL_Texture* Bind(const std::shared_ptr<RenderDevice>& device);
    // The pixels in ARGB8888 order, top row first, as the renderer takes them: converted when a picture
    // is read from its file and at each Apply, and kept.
    const std::uint8_t* ArgbPixels() const;
    // `source` (rows top first) stretched bilinearly to width x height as a new ARGB8888 surface the
    // caller frees, exactly as SDL stretches it when copying to that size; null on failure.
    SDL_Surface* Stretch(const SDL_Rect& source, int width, int height) const;

private:
    std::size_t Offset(int x, int y) const;
    void ReleaseGpu();

    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;  // RGBA bytes, top row first as SDL stores them
    mutable std::vector<std::uint8_t> _argb;  // the same in ARGB8888 order while _argbCurrent
    mutable bool _argbCurrent = false;
    FilterMode _filter = FilterMode::Bilinear;
    std::uint64_t _contentId;
    bool _dirty = true;
    bool _filterDirty = true;
    bool _failed = false;  // creation failed for the current device; not retried every frame
    SDL_Texture* _gpu = nullptr;
    std::weak_ptr<RenderDevice> _device;  // the device _gpu belongs to
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace Match3::Platform
