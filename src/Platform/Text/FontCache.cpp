// Font opening through SDL_ttf, keyed by face, size and outline.
#include "Platform/Text/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "Platform/Diagnostics/Log.h"
#include "Platform/Text/FontLocator.h"

namespace Match3::Platform {

// Fonts are cheap to reopen; past this many sizes the cache starts over instead of growing.
constexpr std::size_t MaxOpenFonts = 96;

// An empty `locator`, the default argument, falls back to FindFontFile, so `_locate` is callable
// in every case.
FontCache::FontCache(Locator locator) : _locate(locator ? std::move(locator) : Locator(&FindFontFile)) {}

FontCache::~FontCache() {
    // The fonts must close before TTF_Quit, because their deleter calls TTF_CloseFont, which needs
    // the library still running.
    _fonts.clear();
    if (_ttfReady) TTF_Quit();
}

FontCache& FontCache::Shared() {
    static FontCache cache;
    return cache;
}

void FontCache::Clear() {
    // `_warned` and `_ttfReady` are kept: a face that is still missing after a clear is not logged
    // again, and SDL_ttf is not started twice.
    _fonts.clear();
    _files.clear();
}

void FontCache::WarnOnce(const std::string& text) {
    if (_warned.insert(text).second) Log::Warning(text);
}

// Failures are stored as well, as an entry without a path, so a missing file is searched for once
// until Clear. The returned reference points into a map node and stays valid while other faces are
// added, but not past Clear.
const FontCache::FaceFile& FontCache::File(FontFace face) {
    if (auto it = _files.find(face); it != _files.end()) return it->second;
    FaceFile file;
    if (face == FontFace::Display) {
        if (auto found = _locate(DisplayFile)) {
            file.path = found->string();
            return _files.emplace(face, std::move(file)).first->second;
        }
        WarnOnce(std::string("[Text] Font ") + DisplayFile + " not found; titles are drawn in the bold face.");
        // The recursive call also fills the Bold entry. Its copy carries `synthesiseBold`, so with
        // both the display and bold files missing, titles come out as thickened regular text.
        file = File(FontFace::Bold);
        return _files.emplace(face, std::move(file)).first->second;
    }
    const std::string name = face == FontFace::Bold ? BoldFile : RegularFile;
    if (auto found = _locate(name)) {
        file.path = found->string();
    } else if (face == FontFace::Bold) {
        if (auto regular = _locate(RegularFile)) {
            WarnOnce("[Text] Font " + name + " not found; bold text is drawn thickened from " + RegularFile + ".");
            file.path = regular->string();
            file.synthesiseBold = true;
        }
    }
    if (!file.path) WarnOnce("[Text] Font " + name + " not found; its text is not drawn.");
    return _files.emplace(face, std::move(file)).first->second;
}

std::shared_ptr<TTF_Font> FontCache::Get(FontFace face, int pixelSize, int outline) {
    // Clamping comes before the key is built, so sizes 1024 and 5000 share one entry.
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    outline = std::clamp(outline, 0, MaxPixelSize);
    const Key key{face, pixelSize, outline};
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;

    const FaceFile& file = File(face);
    if (!file.path) return nullptr;
    if (!_ttfReady) {
        if (TTF_Init() != 0) {
            WarnOnce(std::string("[Text] The font library could not start: ") + TTF_GetError());
            return nullptr;
        }
        _ttfReady = true;
    }
    // SDL_ttf sizes are points at 72 dpi, which makes them pixels.
    TTF_Font* raw = TTF_OpenFont(file.path->c_str(), pixelSize);
    if (raw == nullptr) {
        WarnOnce("[Text] Font " + *file.path + " could not be read: " + TTF_GetError());
        return nullptr;
    }
    if (file.synthesiseBold) TTF_SetFontStyle(raw, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(raw, outline);
    // Dropping the cache's references does not close fonts that callers still hold; each closes
    // with its last shared_ptr.
    if (_fonts.size() >= MaxOpenFonts) _fonts.clear();
    std::shared_ptr<TTF_Font> font(raw, [](TTF_Font* f) { TTF_CloseFont(f); });
    _fonts.emplace(key, font);
    return font;
}

bool FontCache::HasGlyph(FontFace face, char32_t codepoint) {
    // Any size serves, since the glyphs a face provides do not depend on it. When the display file
    // is missing this asks the fallback face, and with no font at all the answer is false.
    const auto font = Get(face, 16);
    return font && TTF_GlyphIsProvided32(font.get(), static_cast<Uint32>(codepoint)) != 0;
}

}  // namespace Match3::Platform
