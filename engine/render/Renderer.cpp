#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace eng {

Renderer::Renderer() {
  attachToSystem();
}

Renderer::Renderer(const Renderer& other)
    : Component(other),
      sortingLayer(other.sortingLayer),
      sortingOrder(other.sortingOrder),
      lit(other.lit),
      material(other.material) {
  // A copy is a new renderer: drawn after its source, and checked for visibility afresh.
  attachToSystem();
}

Renderer::~Renderer() {
  if (system_) system_->removeRenderer(this);
}

void Renderer::attachToSystem() {
  Engine* e = Engine::currentOrNull();
  system_ = e ? e->system<RenderSystem>() : nullptr;
  if (system_) {
    creationIndex_ = system_->nextCreationIndex();
    system_->addRenderer(this);
  }
}

void Renderer::reflect(TypeBuilder<Renderer>& t) {
  t.field("sortingLayer", &Renderer::sortingLayer)
      .field("sortingOrder", &Renderer::sortingOrder)
      .field("lit", &Renderer::lit)
      .field("material", &Renderer::material);
}

}  // namespace eng
