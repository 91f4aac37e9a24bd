// The mapping between world units and screen pixels of an orthographic camera looking down -z.
// Screen points are in pixels with the origin at the bottom-left, as the input layer reports them.
#pragma once

#include "Platform/Math/Vector.h"

namespace Match3::Platform {

struct OrthoView {
    Vec3 center{};            // the camera's world position
    float halfHeight = 5.0f;  // world units from the centre to the top edge
    int width = 1;            // screen pixels
    int height = 1;

    float Aspect() const { return static_cast<float>(width) / static_cast<float>(height); }
    float PixelsPerUnit() const { return static_cast<float>(height) / (2.0f * halfHeight); }

    // z of the result: the point's distance in front of the camera.
    Vec3 WorldToScreen(Vec3 world) const {
        const float ppu = PixelsPerUnit();
        return {(world.x - center.x) * ppu + static_cast<float>(width) * 0.5f,
                (world.y - center.y) * ppu + static_cast<float>(height) * 0.5f, world.z - center.z};
    }
    // screen.z: the distance in front of the camera the world point lies at.
    Vec3 ScreenToWorld(Vec3 screen) const {
        const float ppu = PixelsPerUnit();
        return {(screen.x - static_cast<float>(width) * 0.5f) / ppu + center.x,
                (screen.y - static_cast<float>(height) * 0.5f) / ppu + center.y, center.z + screen.z};
    }
};

}  // namespace Match3::Platform
