// Shaders by name and the materials made from them: how the strip renderers (lines and trails) blend,
// their tint and optional texture.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Platform/Math/Vector.h"
#include "Platform/Render/DrawContext.h"
#include "Platform/Render/Texture.h"

namespace Match3::Platform {

class Shader {
public:
    // The built-in shaders: "Sprite/Default" and "Sprite/Unlit" (alpha blending of vertex colours
    // times texture), "Sprite/Additive". Null for any other name, so callers can try several.
    static std::shared_ptr<const Shader> Find(std::string_view name);

    Shader(std::string name, BlendMode blend) : _name(std::move(name)), _blend(blend) {}
    const std::string& Name() const { return _name; }
    BlendMode Blend() const { return _blend; }

private:
    std::string _name;
    BlendMode _blend;
};

class Material {
public:
    // Throws std::invalid_argument for a null shader.
    explicit Material(std::shared_ptr<const Shader> shader);

    const std::shared_ptr<const Shader>& GetShader() const { return _shader; }
    // Multiplies the vertex colours.
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    const TextureRef& MainTexture() const { return _texture; }
    void SetMainTexture(TextureRef texture) { _texture = std::move(texture); }

private:
    std::shared_ptr<const Shader> _shader;
    Color _color{};
    TextureRef _texture;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace Match3::Platform
