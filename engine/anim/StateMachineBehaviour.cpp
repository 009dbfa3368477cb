/*
 * Holds the one table of behaviour types by name, which registerType fills through add and find
 * reads.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <map>

namespace eng {

namespace {

// Built on the first call, so a registration made during static initialisation still finds a live
// table.
std::map<std::string, StateMachineBehaviour::Registration, std::less<>>& registry() {
  static std::map<std::string, StateMachineBehaviour::Registration, std::less<>> types;
  return types;
}

}  // namespace

void StateMachineBehaviour::add(const std::string& name, Factory create, const TypeInfo* fields) {
  // Registering again (each test's set-up does) keeps the first registration.
  registry().try_emplace(name, Registration{std::move(create), fields});
}

const StateMachineBehaviour::Registration* StateMachineBehaviour::find(std::string_view name) {
  auto& r = registry();
  // Map nodes never move, so the returned pointer survives later registrations.
  auto it = r.find(name);
  return it == r.end() ? nullptr : &it->second;
}

}  // namespace eng
