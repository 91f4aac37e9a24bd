// Even spacing of a row's children.
#include "Platform/UI/RowLayout.h"

#include <vector>

#include "Platform/Scene/GameObject.h"
#include "Platform/UI/RectTransform.h"

namespace Match3::Platform {

// Hidden children and those without a RectTransform take up no share. Three shown children get
// their anchors at 1/6, 1/2 and 5/6 of the width. With none shown the loop is skipped, so n is not
// used as a divisor.
void RowLayout::Arrange() {
    std::vector<std::shared_ptr<RectTransform>> shown;
    for (const auto& child : GetTransform().Children()) {
        if (!child->ActiveSelf() || !child->IsAlive()) continue;
        if (auto rect = child->GetComponent<RectTransform>()) shown.push_back(std::move(rect));
    }
    const auto n = static_cast<float>(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i]->SetAnchor({(static_cast<float>(i) + 0.5f) / n, 0.5f});
        shown[i]->SetAnchoredPosition({});
    }
}

}  // namespace Match3::Platform
