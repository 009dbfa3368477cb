#include "engine/ui/UiModule.h"

#include "engine/anim/AnimProperty.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FlowlightShader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScriptedPress.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace eng {

namespace {

// Animation tracks reach widgets by property name. A canvas group's alpha comes first: when an
// object carries both, fading the group is what a screen animation means.
void addAnimProperties() {
  AnimProperties::add("alpha", {1, false, [](GameObject& target) -> AnimSetter {
                                  Ref<CanvasGroup> g = target.getComponent<CanvasGroup>();
                                  if (!g) return {};
                                  return [g](const AnimValue& v) {
                                    if (CanvasGroup* c = g.get()) c->alpha = v.x;
                                  };
                                }});
  AnimProperties::add("alpha", {1, false, [](GameObject& target) -> AnimSetter {
                                  Ref<Graphic> g = target.getComponent<Graphic>();
                                  if (!g) return {};
                                  return [g](const AnimValue& v) {
                                    if (Graphic* c = g.get()) c->color.a = v.x;
                                  };
                                }});
  AnimProperties::add("color", {4, false, [](GameObject& target) -> AnimSetter {
                                  Ref<Graphic> g = target.getComponent<Graphic>();
                                  if (!g) return {};
                                  return [g](const AnimValue& v) {
                                    if (Graphic* c = g.get()) c->color = {v.x, v.y, v.z, v.w};
                                  };
                                }});
  AnimProperties::add("fillAmount", {1, false, [](GameObject& target) -> AnimSetter {
                                       Ref<Image> i = target.getComponent<Image>();
                                       if (!i) return {};
                                       return [i](const AnimValue& v) {
                                         if (Image* c = i.get()) c->fillAmount = v.x;
                                       };
                                     }});
}

}  // namespace

void installUiModule(Engine& engine) {
  TypeRegistry::registerType<SpriteRect>("SpriteRect");
  TypeRegistry::registerType<Canvas>("Canvas");
  TypeRegistry::registerType<UiRect>("UiRect");
  TypeRegistry::registerType<CanvasGroup>("CanvasGroup");
  TypeRegistry::registerType<Graphic>("Graphic");
  TypeRegistry::registerType<Image>("Image");
  TypeRegistry::registerType<Text>("Text");
  TypeRegistry::registerType<Button>("Button");
  TypeRegistry::registerType<ScriptedPress>("ScriptedPress");
  // After the input system, so touches reach the widgets in the tick they arrive.
  engine.addSystem(std::make_unique<UiSystem>(engine));
  if (auto* render = engine.system<RenderSystem>()) registerUiShaders(*render);
  static const bool animReady = (addAnimProperties(), true);
  (void)animReady;
}

}  // namespace eng
