#pragma once

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class MainSceneController;
class UI_Main;
class UI_Title;

namespace content::main {

// The main screen's world camera: a hundred pixels a unit on the 1920-pixel
// reference height, so the world is laid out in the interface's own pixels.
inline constexpr float kCamSize = 9.6f;

// The world of the main screen: sky, sea and beach, the island with the
// character, the cloud, the coins.
MainSceneController* BuildMainWorld(engine::Camera* camera);
// The main screen's interface under the canvas.
UI_Main* BuildMainScreen(engine::Transform* canvas);
// The title of the first arrival.
UI_Title* BuildTitle(engine::Transform* canvas);

// "Main": the main scene.
void RegisterMainScene();

}  // namespace content::main
