#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Graphic;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace content::play {

// Dresses a label that code changes freely: a darker copy of its text drawn
// a little below it (the numbers float over a bright sky), and a backing
// picture that shows only while there is some text.
class TextEcho : public engine::Behaviour {
public:
    TextEcho() = default;
    TextEcho(const TextEcho& other) = default;

    engine::Ref<engine::Text> m_txtSource;
    engine::Ref<engine::Text> m_txtShadow;
    engine::Ref<engine::Graphic> m_backing;

    void LateUpdate() override { refresh(); }
    void refresh();
};

// A nine-slice bar whose width follows its own fill amount, so a gauge keeps
// its rounded ends while it drains (a filled image would squash them).
class GaugeWidth : public engine::Behaviour {
public:
    GaugeWidth() = default;
    GaugeWidth(const GaugeWidth& other) = default;

    engine::Ref<engine::Image> m_img;
    // The bar's width when full, and the narrowest it draws before it goes.
    float m_fFullWidth = 0.f;
    float m_fMinWidth = 0.f;

    void LateUpdate() override { refresh(); }
    void refresh();
};

}  // namespace content::play
