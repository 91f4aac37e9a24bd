// Textured quads as particles draw them: one triangle list, four vertices of one colour per quad, each
// quad turned about its centre and showing its own part of the picture.
#pragma once

#include <SDL.h>

#include <cmath>
#include <vector>

#include "Platform/Render/DrawContext.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Render/Texture.h"

namespace Match3::Testing {

class TexturedQuads : public Platform::Renderer {
public:
    struct Quad {
        float x, y, halfW, halfH, degrees;
        SDL_FRect uv;
        SDL_Color tint;
    };
    // A square 2 × `half` wide showing the whole picture.
    static Quad Square(float x, float y, float half, float degrees, SDL_Color tint) {
        return {x, y, half, half, degrees, SDL_FRect{0.0f, 0.0f, 1.0f, 1.0f}, tint};
    }

    Platform::TextureRef picture;
    std::vector<Quad> quads;
    Platform::BlendMode blend = Platform::BlendMode::Alpha;

    void Draw(Platform::DrawContext& context) override {
        SDL_Texture* texture = context.Bind(*picture);
        auto& vertices = context.Vertices();
        auto& indices = context.Indices();
        vertices.clear();
        indices.clear();
        static constexpr float Corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Quad& q : quads) {
            const float c = std::cos(q.degrees * 0.0174533f);
            const float s = std::sin(q.degrees * 0.0174533f);
            const float u[4] = {q.uv.x, q.uv.x + q.uv.w, q.uv.x + q.uv.w, q.uv.x};
            const float v[4] = {q.uv.y + q.uv.h, q.uv.y + q.uv.h, q.uv.y, q.uv.y};
            const int base = static_cast<int>(vertices.size());
            for (int k = 0; k < 4; ++k) {
                const float dx = Corners[k][0] * q.halfW;
                const float dy = Corners[k][1] * q.halfH;
                vertices.push_back(SDL_Vertex{{q.x + dx * c - dy * s, q.y + dx * s + dy * c}, q.tint, {u[k], v[k]}});
            }
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        context.DrawTriangles(texture, vertices, indices, blend);
    }
};

}  // namespace Match3::Testing
