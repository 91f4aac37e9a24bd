// A clipped vertical scroll view: its object is the viewport (its rectangle clips what lies below it,
// in drawing and hit-testing) and one child is the content, pinned to the viewport's top and moved up
// by the scroll position. A drag that starts in the viewport scrolls it (and cancels the press of a
// button it started on); the mouse wheel scrolls it while the pointer is over it. The position stays
// within 0 (top) and the content's overhang.
#pragma once

#include <memory>

#include "Platform/Scene/Component.h"

namespace Match3::Platform {

class GameObject;

class ScrollView : public Component {
public:
    // Screen pixels a press must move before it becomes a drag.
    static constexpr float DragThreshold = 12.0f;
    // Reference units scrolled per wheel notch.
    static constexpr float WheelStep = 120.0f;

    // The content element (a child with a RectTransform); its height is its size's y in reference units.
    void SetContent(const std::shared_ptr<GameObject>& content);
    std::shared_ptr<GameObject> Content() const { return _content.lock(); }

    // Reference units the content is moved up: 0 shows its top.
    float Position() const { return _position; }
    void SetPosition(float position);
    // The largest position: how far the content is taller than the viewport, at least 0.
    float MaxPosition() const;
    bool Dragging() const { return _dragging; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Place();
    float ViewportHeight() const;

    std::weak_ptr<GameObject> _content;
    float _position = 0.0f;
    bool _tracking = false;  // a press began in the viewport and is held
    bool _dragging = false;
    float _pressY = 0.0f;
    float _pressPosition = 0.0f;
};

}  // namespace Match3::Platform
