#pragma once

#include "model/creatures/Gene.h"
#include "model/creatures/Skill.h"

#include <string>

// One slot of the skill bar: a basic or advanced skill, or an active gene, referred to (not copied); one
// record may lie in several slots.
struct DealtSkill {
  const Skill* skill = nullptr;
  const Gene* gene = nullptr;

  const std::string& action_type() const { return skill ? skill->action_type : gene->action_type; }
  const SkillActive& active() const { return skill ? skill->active : *gene->active; }
};
