/*
 * Each scene adds itself to the application's registry as it is constructed, before any derived
 * part exists.
 */
#include "Scene.h"

#include "Application.h"

namespace tovi {

Scene::Scene(const std::string& name_) : name(name_) { Application::instance().registerScene(this); }

}  // namespace tovi
