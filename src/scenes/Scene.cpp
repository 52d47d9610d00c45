#include "scenes/Scene.h"

namespace scenes {

void Scene::dispose() {
  _clock.dispose();
  engine::Sprite::dispose();
}

} // namespace scenes
