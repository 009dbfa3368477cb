#include "engine/render/RenderModule.h"

#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

void installRenderModule(Engine& engine) {
  TypeRegistry::registerType<Renderer>("Renderer");
  TypeRegistry::registerType<SpriteRenderer>("SpriteRenderer");
  TypeRegistry::registerType<LineRenderer>("LineRenderer");
  TypeRegistry::registerType<ParticleBurst>("ParticleBurst");
  TypeRegistry::registerType<ParticleSystem>("ParticleSystem");
  TypeRegistry::registerType<Camera>("Camera");
  TypeRegistry::registerType<Light2D>("Light2D");
  // The device is opened by the app (or a test) once it knows whether to show a window.
  engine.addSystem(std::make_unique<RenderSystem>(engine));
}

}  // namespace eng
