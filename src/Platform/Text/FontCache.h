// Open fonts by face, pixel size and outline, shared by every text drawn. A face whose file cannot be
// found logs one warning and gives no font, so its text is skipped.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>

struct _TTF_Font;
using TTF_Font = struct _TTF_Font;

namespace Match3::Platform {

// Display: the rounded face of titles and numbers.
enum class FontFace { Regular, Bold, Display };

class FontCache {
public:
    // Finds a font file by name; FindFontFile unless a test gives another.
    using Locator = std::function<std::optional<std::filesystem::path>(const std::string&)>;

    explicit FontCache(Locator locator = {});
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The cache every label uses.
    static FontCache& Shared();

    static constexpr int MaxPixelSize = 1024;
    static constexpr const char* RegularFile = "DejaVuSans.ttf";
    static constexpr const char* BoldFile = "DejaVuSans-Bold.ttf";
    static constexpr const char* DisplayFile = "Comfortaa-Bold.ttf";

    // The face at `pixelSize` (clamped to 1..MaxPixelSize) with an outline of `outline` pixels; null when
    // the face's file is missing or unreadable. A missing bold file falls back to a thickened regular face,
    // a missing display file to the bold face.
    std::shared_ptr<TTF_Font> Get(FontFace face, int pixelSize, int outline = 0);
    // Whether the face draws `codepoint` with a glyph of its own (not the missing-glyph box).
    bool HasGlyph(FontFace face, char32_t codepoint);

    // Closes every font and forgets the files found, so the next Get searches again.
    void Clear();

private:
    using Key = std::tuple<FontFace, int, int>;
    struct FaceFile {
        std::optional<std::string> path;
        bool synthesiseBold = false;
    };
    const FaceFile& File(FontFace face);
    void WarnOnce(const std::string& text);

    Locator _locate;
    bool _ttfReady = false;
    std::map<FontFace, FaceFile> _files;
    std::map<Key, std::shared_ptr<TTF_Font>> _fonts;
    std::set<std::string> _warned;
};

}  // namespace Match3::Platform
