#pragma once

namespace engine {

// Adds the interface's animatable properties to the clip and tween registry:
// "CanvasGroup.alpha", "Image.fillAmount", "Image.color.a", "Text.color.a",
// "RectTransform.anchoredPosition.x/y", "RectTransform.sizeDelta.x/y", and
// teaches the catch-all "alpha" to fade a canvas group, or else the object's
// images and texts, before handing over to whatever "alpha" did before.
// Runs once; interface objects call it when they are made.
void RegisterUiAnimationProperties();

}  // namespace engine
