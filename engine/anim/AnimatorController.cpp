#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <utility>

namespace eng {

namespace {

void checkKeys(const Json& object, std::initializer_list<std::string_view> allowed,
               const std::string& where) {
  if (!object.is_object()) throw ContentError(where + ": expected an object, got " + object.dump());
  for (const auto& [key, value] : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      throw ContentError(where + ": unknown key \"" + key + "\"");
    }
  }
}

const Json* member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::string readString(const Json& object, const char* key, const std::string& where,
                       bool required) {
  const Json* v = member(object, key);
  if (!v) {
    if (required) throw ContentError(where + ": \"" + key + "\" is missing");
    return {};
  }
  if (!v->is_string()) throw ContentError(where + ": \"" + key + "\" must be a text");
  return v->get<std::string>();
}

bool readBool(const Json& object, const char* key, bool fallback, const std::string& where) {
  const Json* v = member(object, key);
  if (!v) return fallback;
  if (!v->is_boolean()) throw ContentError(where + ": \"" + key + "\" must be true or false");
  return v->get<bool>();
}

float readNumber(const Json& object, const char* key, float fallback, const std::string& where) {
  const Json* v = member(object, key);
  if (!v) return fallback;
  if (!v->is_number()) throw ContentError(where + ": \"" + key + "\" must be a number");
  const double d = v->get<double>();
  if (!std::isfinite(d)) throw ContentError(where + ": \"" + key + "\" must be finite");
  return static_cast<float>(d);
}

float readTime(const Json& object, const std::string& where) {
  if (!member(object, "time")) throw ContentError(where + ": \"time\" is missing");
  const float t = readNumber(object, "time", 0.0f, where);
  if (t < 0.0f) throw ContentError(where + ": \"time\" must not be negative");
  return t;
}

// A key value: a number or bool for one-number properties; a list of `size` numbers, or one
// number for all of them, for the others.
AnimValue readValue(const Json& v, int size, const std::string& where) {
  AnimValue out{0.0f};
  if (v.is_boolean()) {
    out = AnimValue(v.get<bool>() ? 1.0f : 0.0f);
  } else if (v.is_number()) {
    out = AnimValue(v.get<float>());
  } else if (v.is_array()) {
    if (static_cast<int>(v.size()) != size) {
      throw ContentError(where + ": expected " + std::to_string(size) + " numbers, got " +
                         v.dump());
    }
    for (int i = 0; i < size; ++i) {
      if (!v[static_cast<std::size_t>(i)].is_number()) {
        throw ContentError(where + ": expected numbers, got " + v.dump());
      }
      out[i] = v[static_cast<std::size_t>(i)].get<float>();
    }
  } else {
    throw ContentError(where + ": expected a number or a list of numbers, got " + v.dump());
  }
  for (int i = 0; i < 4; ++i) {
    if (!std::isfinite(out[i])) throw ContentError(where + ": value must be finite");
  }
  return out;
}

std::string knownProperties() {
  std::string out;
  for (const auto& n : AnimProperties::names()) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

AnimTrack readTrack(const Json& j, const std::string& where) {
  checkKeys(j, {"path", "property", "keys"}, where);
  AnimTrack track;
  track.path = readString(j, "path", where, false);
  track.property = readString(j, "property", where, true);
  const AnimProperty* property = AnimProperties::find(track.property);
  if (!property) {
    throw ContentError(where + ": unknown property \"" + track.property +
                       "\" (known: " + knownProperties() + ")");
  }
  track.stepped = property->stepped;
  const Json* keys = member(j, "keys");
  if (!keys || !keys->is_array() || keys->empty()) {
    throw ContentError(where + ": \"keys\" must be a list of at least one key");
  }
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const std::string at = where + ": key " + std::to_string(i);
    const Json& k = (*keys)[i];
    checkKeys(k, {"time", "value"}, at);
    AnimKey key;
    key.time = readTime(k, at);
    if (!member(k, "value")) throw ContentError(at + ": \"value\" is missing");
    key.value = readValue(k["value"], property->size, at);
    if (!track.keys.empty() && key.time < track.keys.back().time) {
      throw ContentError(at + ": keys must be in time order");
    }
    track.keys.push_back(key);
  }
  return track;
}

std::shared_ptr<const AnimClip> readClip(const Json& j, const std::string& where,
                                         Resources& resources) {
  if (j.is_string()) {
    // A clip shared between controllers lives in a file of its own.
    const std::string path = j.get<std::string>();
    const Json* shared = nullptr;
    try {
      shared = &resources.json(path);
    } catch (const ContentError& e) {
      throw ContentError(where + ": clip: " + e.what());
    }
    return readClip(*shared, where + ": clip \"" + path + "\"", resources);
  }
  checkKeys(j, {"length", "loop", "tracks", "events"}, where);
  auto clip = std::make_shared<AnimClip>();
  clip->loop = readBool(j, "loop", false, where);
  float last = 0.0f;
  if (const Json* tracks = member(j, "tracks")) {
    if (!tracks->is_array()) throw ContentError(where + ": \"tracks\" must be a list");
    for (std::size_t i = 0; i < tracks->size(); ++i) {
      const std::string at = where + ": track " + std::to_string(i);
      AnimTrack track = readTrack((*tracks)[i], at);
      // Two tracks of one property would both write it every frame and the later would win
      // from the clip's start: its keys belong in the first.
      for (const AnimTrack& earlier : clip->tracks) {
        if (earlier.path == track.path && earlier.property == track.property) {
          throw ContentError(at + ": \"" + track.property + "\" of \"" + track.path +
                             "\" already has a track in this clip");
        }
      }
      clip->tracks.push_back(std::move(track));
      last = std::max(last, clip->tracks.back().keys.back().time);
    }
  }
  if (const Json* events = member(j, "events")) {
    if (!events->is_array()) throw ContentError(where + ": \"events\" must be a list");
    for (std::size_t i = 0; i < events->size(); ++i) {
      const std::string at = where + ": event " + std::to_string(i);
      const Json& e = (*events)[i];
      checkKeys(e, {"time", "operation", "component"}, at);
      AnimEvent event;
      event.time = readTime(e, at);
      event.operation = readString(e, "operation", at, true);
      if (event.operation.empty()) throw ContentError(at + ": \"operation\" is empty");
      event.component = readString(e, "component", at, false);
      if (!event.component.empty()) {
        const TypeInfo* type = TypeRegistry::find(event.component);
        if (!type || !type->isInstance) {
          throw ContentError(at + ": unknown component type \"" + event.component + "\"");
        }
      }
      last = std::max(last, event.time);
      clip->events.push_back(std::move(event));
    }
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  }
  clip->length = readNumber(j, "length", last, where);
  if (clip->length < last) {
    throw ContentError(where + ": \"length\" is shorter than its last key or event");
  }
  return clip;
}

AnimTransition readTransition(const Json& j, const std::string& where,
                              const std::map<std::string, int, std::less<>>& stateIndex,
                              const AnimatorController& controller, bool fromAnyState) {
  if (fromAnyState) {
    checkKeys(j, {"to", "conditions", "hasExitTime", "exitTime", "canTransitionToSelf"}, where);
  } else {
    checkKeys(j, {"to", "conditions", "hasExitTime", "exitTime"}, where);
  }
  AnimTransition t;
  const std::string to = readString(j, "to", where, true);
  auto it = stateIndex.find(to);
  if (it == stateIndex.end()) throw ContentError(where + ": unknown state \"" + to + "\"");
  t.target = it->second;
  t.hasExitTime = readBool(j, "hasExitTime", member(j, "exitTime") != nullptr, where);
  t.exitTime = readNumber(j, "exitTime", 1.0f, where);
  if (t.exitTime < 0.0f) throw ContentError(where + ": \"exitTime\" must not be negative");
  t.canTransitionToSelf = readBool(j, "canTransitionToSelf", false, where);
  if (const Json* conditions = member(j, "conditions")) {
    if (!conditions->is_array()) throw ContentError(where + ": \"conditions\" must be a list");
    for (std::size_t i = 0; i < conditions->size(); ++i) {
      const std::string at = where + ": condition " + std::to_string(i);
      const Json& c = (*conditions)[i];
      checkKeys(c, {"parameter", "equals"}, at);
      AnimCondition condition;
      condition.parameter = readString(c, "parameter", at, true);
      if (controller.findParameter(condition.parameter) < 0) {
        throw ContentError(at + ": unknown parameter \"" + condition.parameter + "\"");
      }
      condition.equals = readBool(c, "equals", true, at);
      t.conditions.push_back(std::move(condition));
    }
  }
  // Without either the transition would fire on every step and the state would never play.
  if (t.conditions.empty() && !t.hasExitTime) {
    throw ContentError(where + ": a transition needs conditions or an exit time");
  }
  return t;
}

AnimBehaviourSpec readBehaviour(const Json& j, const std::string& where) {
  if (!j.is_object()) throw ContentError(where + ": expected an object, got " + j.dump());
  AnimBehaviourSpec entry;
  entry.type = readString(j, "type", where, true);
  entry.registration = StateMachineBehaviour::find(entry.type);
  if (!entry.registration) {
    throw ContentError(where + ": unknown behaviour type \"" + entry.type + "\"");
  }
  entry.values = j;
  entry.values.erase("type");
  if (!entry.values.empty() && !entry.registration->fields) {
    throw ContentError(where + ": behaviour \"" + entry.type + "\" has no fields to set");
  }
  // Made once here so that a bad field value is reported with the controller, not later by
  // whichever animator happens to bind it first.
  try {
    entry.create();
  } catch (const ContentError& e) {
    throw ContentError(where + ": " + e.what());
  }
  return entry;
}

}  // namespace

AnimValue AnimTrack::sample(float time) const {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimKey& k) { return t < k.time; });
  auto prev = next - 1;
  if (stepped) return prev->value;
  const float span = next->time - prev->time;
  const float f = span > 0.0f ? (time - prev->time) / span : 1.0f;
  return prev->value + (next->value - prev->value) * f;
}

std::unique_ptr<StateMachineBehaviour> AnimBehaviourSpec::create() const {
  auto behaviour = registration->create();
  if (registration->fields && !values.empty()) {
    registration->fields->readFields(behaviour.get(), values, ReadContext{});
  }
  return behaviour;
}

float AnimState::cycleLength() const {
  return clip && clip->length > 0.0f ? clip->length : 1.0f;
}

int AnimatorController::findState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::findParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].first == name) return static_cast<int>(i);
  }
  return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::parse(const Json& data,
                                                                    const std::string& origin,
                                                                    Resources& resources) {
  auto c = std::make_shared<AnimatorController>();
  c->origin_ = origin;
  checkKeys(data, {"parameters", "defaultState", "states", "anyState"}, origin);

  if (const Json* params = member(data, "parameters")) {
    if (!params->is_object()) {
      throw ContentError(origin + ": \"parameters\" must map names to true or false");
    }
    for (const auto& [name, value] : params->items()) {
      if (!value.is_boolean()) {
        throw ContentError(origin + ": parameter \"" + name + "\" must default to true or false");
      }
      c->parameters_.emplace_back(name, value.get<bool>());
    }
  }

  const Json* states = member(data, "states");
  if (!states || !states->is_array() || states->empty()) {
    throw ContentError(origin + ": \"states\" must be a list of at least one state");
  }
  // Names first, so that transitions can point forward.
  std::map<std::string, int, std::less<>> stateIndex;
  for (std::size_t i = 0; i < states->size(); ++i) {
    const std::string where = origin + ": state " + std::to_string(i);
    const Json& s = (*states)[i];
    checkKeys(s, {"name", "speed", "clip", "transitions", "behaviours"}, where);
    const std::string name = readString(s, "name", where, true);
    if (name.empty()) throw ContentError(where + ": \"name\" is empty");
    if (!stateIndex.emplace(name, static_cast<int>(i)).second) {
      throw ContentError(origin + ": two states are called \"" + name + "\"");
    }
    AnimState state;
    state.name = name;
    c->states_.push_back(std::move(state));
  }
  for (std::size_t i = 0; i < states->size(); ++i) {
    const Json& s = (*states)[i];
    AnimState& state = c->states_[i];
    const std::string where = origin + ": state \"" + state.name + "\"";
    state.speed = readNumber(s, "speed", 1.0f, where);
    if (state.speed < 0.0f) throw ContentError(where + ": \"speed\" must not be negative");
    if (const Json* clip = member(s, "clip"); clip && !clip->is_null()) {
      state.clip = readClip(*clip, where, resources);
    }
    if (const Json* list = member(s, "transitions")) {
      if (!list->is_array()) throw ContentError(where + ": \"transitions\" must be a list");
      for (std::size_t k = 0; k < list->size(); ++k) {
        state.transitions.push_back(readTransition(
            (*list)[k], where + ": transition " + std::to_string(k), stateIndex, *c, false));
      }
    }
    if (const Json* list = member(s, "behaviours")) {
      if (!list->is_array()) throw ContentError(where + ": \"behaviours\" must be a list");
      for (std::size_t k = 0; k < list->size(); ++k) {
        state.behaviours.push_back(
            readBehaviour((*list)[k], where + ": behaviour " + std::to_string(k)));
      }
    }
  }

  if (const Json* list = member(data, "anyState")) {
    if (!list->is_array()) throw ContentError(origin + ": \"anyState\" must be a list");
    for (std::size_t k = 0; k < list->size(); ++k) {
      c->anyState_.push_back(readTransition((*list)[k],
                                            origin + ": any-state transition " + std::to_string(k),
                                            stateIndex, *c, true));
    }
  }

  const std::string first = readString(data, "defaultState", origin, false);
  if (!first.empty()) {
    c->defaultState_ = c->findState(first);
    if (c->defaultState_ < 0) {
      throw ContentError(origin + ": unknown default state \"" + first + "\"");
    }
  }
  return c;
}

}  // namespace eng
