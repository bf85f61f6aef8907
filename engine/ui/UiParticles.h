#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ParticleSystem;

// Draws the particle system on its own object as part of the interface, in
// the canvas's order, so effects can play between interface elements. The
// system should simulate in local space: its particles are then in the
// element's own units (canvas units), sizes included.
class UiParticles : public Graphic {
public:
    UiParticles();
    UiParticles(const UiParticles& other) = default;

    const Texture* mainTexture() const override;
    void Awake() override;

protected:
    void OnPopulateMesh(VertexHelper& vh, const Rect& r, float pixelsPerUnit) override;
    // Particles move every frame.
    bool MeshOutdated(float) const override { return true; }

private:
    ParticleSystem* system() const;
};

}  // namespace engine
