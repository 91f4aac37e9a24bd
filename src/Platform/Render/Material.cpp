// The built-in shader table and material construction.
#include "Platform/Render/Material.h"

#include <array>
#include <stdexcept>

namespace Match3::Platform {

// Looks a shader up by exact name in a fixed table, and ties each material to a shader that must
// exist.
std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    // Built once on the first call, so repeated lookups of a name share one instance.
    static const std::array<std::shared_ptr<const Shader>, 3> builtIn{
        std::make_shared<const Shader>("Sprite/Default", BlendMode::Alpha),
        std::make_shared<const Shader>("Sprite/Unlit", BlendMode::Alpha),
        std::make_shared<const Shader>("Sprite/Additive", BlendMode::Additive),
    };
    for (const auto& shader : builtIn) {
        if (shader->Name() == name) return shader;
    }
    return nullptr;
}

Material::Material(std::shared_ptr<const Shader> shader) : _shader(std::move(shader)) {
    // Tests the member because the parameter has been moved from.
    if (!_shader) throw std::invalid_argument("A material needs a shader.");
}

}  // namespace Match3::Platform
