#include "game/tools/DesignerControls.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/LevelUI.h"

void DesignerControls::update() {
  LevelUI* ui = eng::engine().findObjectOfType<LevelUI>();
  if (!ui || ui == shownOn_.get()) return;
  eng::Transform* group = ui->transform().find("SettingPop/Panel/LevelJump");
  if (!group) return;
  group->gameObject().setActive(true);
  if (eng::Text* field = ui->Input.get()) field->text = std::to_string(level);
  shownOn_ = ui;
}

void DesignerControls::reflect(eng::TypeBuilder<DesignerControls>& t) {
  t.field("level", &DesignerControls::level);
}
