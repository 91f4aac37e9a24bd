// Render list registration of world renderers.
#include "Platform/Render/Renderer.h"

#include "Platform/Engine/Engine.h"
#include "Platform/Render/Graphics.h"
#include "Platform/Render/RenderList.h"
#include "Platform/Scene/Transform.h"

namespace Match3::Platform {

// Enters the component in the world render list when it is enabled and takes it out when disabled,
// holding the list weakly so that one already destroyed is skipped.
float Renderer::SortDepth() const { return GetTransform().Position().z; }

void Renderer::OnEnable() {
    const auto& list = GetEngine().GetGraphics().WorldRenderers();
    list->Add(*this, weak_from_this());
    _list = list;
}

void Renderer::OnDisable() {
    if (auto list = _list.lock()) list->Remove(*this);
    _list.reset();
}

}  // namespace Match3::Platform
