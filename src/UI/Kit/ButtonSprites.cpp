// The button picture cache: one derived sprite per sheet kind, rebuilt when its sheet's texture changes.
#include "UI/Kit/ButtonSprites.h"

namespace Match3::UI {

namespace {

// Keeps one derived sprite per sheet kind for the life of the program. Both methods compare the
// cached texture with the given sheet's and cut a new sprite only when they differ; the sheet must
// not be null, as it is dereferenced unchecked.
struct Cache {
    Platform::SpriteRef modern;
    Platform::SpriteRef half;
};

Cache& Cached() {
    static Cache cache;
    return cache;
}

}  // namespace

Platform::SpriteRef ButtonSprites::Modern(const Platform::SpriteRef& sheet) {
    auto& cached = Cached().modern;
    if (!cached || cached->GetTexture() != sheet->GetTexture()) {
        const Platform::PixelRect r = sheet->Rect();
        // The fractions are relative to the sheet's own rectangle: a 1000 by 500 sheet gives a cut
        // 960 by 325, starting 20 and 80 in from its origin.
        cached = Platform::Sprite::Create(sheet->GetTexture(),
                                          {r.x + 0.02f * r.width, r.y + 0.16f * r.height, 0.96f * r.width, 0.65f * r.height},
                                          {0.5f, 0.5f}, Platform::Sprite::DefaultPixelsPerUnit, {130.0f, 50.0f, 130.0f, 50.0f});
    }
    return cached;
}

Platform::SpriteRef ButtonSprites::Half(const Platform::SpriteRef& sheet) {
    auto& cached = Cached().half;
    if (!cached || cached->GetTexture() != sheet->GetTexture()) {
        cached = Platform::Sprite::Create(sheet->GetTexture(), sheet->Rect(), {0.5f, 0.5f},
                                          Platform::Sprite::DefaultPixelsPerUnit, {66.0f, 40.0f, 9.0f, 40.0f});
    }
    return cached;
}

}  // namespace Match3::UI
