// The estate behind the home screen: a backdrop (the mansion, or the harbour after every six
// renovations) and up to six garden details cut from one decor picture. It follows the renovation
// count by itself, rebuilding when the count changes, and breathes slowly on real time, so it keeps
// moving under the pause menu.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "Economy/Catalogue.h"
#include "Platform/Math/Vector.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"

namespace Match3::Platform {
class GameObject;
class Image;
}  // namespace Match3::Platform

namespace Match3::UI {

class EstateArt : public Platform::Component {
public:
    static constexpr const char* MansionPicture = "Mendrel/EstateBackdrop";
    static constexpr const char* HarborPicture = "Mendrel/HarborBackdrop";
    static constexpr const char* DecorPicture = "Mendrel/EstateDecor";
    static constexpr int MaxDetails = 6;
    static constexpr int RenovationsPerVariant = Economy::Catalogue::RenovationsPerVariant;
    static constexpr float PopSeconds = 0.5f;

    // One garden detail: which decor strip it shows, where it rests in the layer and its size.
    struct Detail {
        int strip;
        Platform::Vec2 anchor;
        Platform::Vec2 size;
    };
    static const std::array<Detail, MaxDetails>& Details();

    // The harbour shows for stages 6-11, 18-23, ...; the mansion otherwise (negative stages too).
    static bool Harbor(int stage);
    // How many details a stage shows: none up to 0, at most six.
    static int DetailCount(int stage);

    // Builds the estate as the first (rearmost) child of `parent`.
    void Initialize(const std::shared_ptr<Platform::GameObject>& parent);

    // The renovation count the estate was last built for; -1 before it is built.
    int Stage() const { return stage; }
    std::shared_ptr<Platform::GameObject> Background() const { return background.lock(); }
    // The live detail elements, in table order.
    std::vector<std::shared_ptr<Platform::GameObject>> Parts() const;
    // Whether the decor picture was there to cut.
    bool HasDecor() const { return static_cast<bool>(decor[0]); }
    // Real seconds since the component was created.
    double Age() const { return age; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void ClearParts();
    void Cover(Platform::GameObject& back);

    std::weak_ptr<Platform::GameObject> background;
    std::weak_ptr<Platform::GameObject> layer;
    std::vector<std::weak_ptr<Platform::GameObject>> parts;
    std::vector<Platform::Vec2> positions;
    int stage = -1;
    std::array<Platform::SpriteRef, 4> decor{};
    double age = 0.0;
};

}  // namespace Match3::UI
