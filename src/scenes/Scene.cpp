#include "scenes/Scene.h"

#include "ui/Up.h"

namespace scenes {

void Scene::updateUp() {
  if (up)
    up->updateUp();
}

void Scene::updateEnegry(int no) {
  if (up)
    up->updateEnegry(no);
}

void Scene::dispose() {
  _clock.dispose();
  engine::Sprite::dispose();
}

} // namespace scenes
