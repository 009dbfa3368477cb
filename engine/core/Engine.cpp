#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>
#include <unordered_set>

#include "engine/core/Log.h"

namespace eng {

namespace {
Engine* gCurrent = nullptr;
// Rounds of releasing objects that hooks of the objects being released keep making.
constexpr int kMaxReleaseRounds = 8;

// A prefab that includes itself, directly or not, would recurse forever.
constexpr int kMaxPrefabDepth = 32;

// Every engine object is a game object or a component: asked by its exact class, which is
// cheaper than a dynamic_cast walking the bases, at every destruction.
bool isGameObject(const Object& o) {
  return typeid(o) == typeid(GameObject);
}

// Drops the entries `dying` answers for from a list in creation order. What is released is
// mostly what was made last (bullets, shells, bursts): the search for the oldest of the
// `count` to drop starts at the end and stops once all are found, so such a release looks at
// the newest few entries, not at every object and component there is.
template <class List, class Dying>
void eraseNewest(List& list, std::size_t count, const Dying& dying) {
  auto first = list.end();
  std::size_t found = 0;
  while (found < count && first != list.begin()) {
    --first;
    if (dying(*first)) ++found;
  }
  list.erase(std::remove_if(first, list.end(), dying), list.end());
}
}  // namespace

Engine::Engine() {
  if (gCurrent) throw std::logic_error("only one engine may live at a time");
  gCurrent = this;
}

Engine::~Engine() {
  // Tear down in a safe order: hooks of the remaining objects first, then timers, then systems
  // (which components may still talk to while they are destroyed). Objects that those hooks
  // make go in further rounds; whatever a hook keeps making past the last round is freed
  // without hooks, still before the systems its components know.
  for (int round = 0; round <= kMaxReleaseRounds && !objects_.empty(); ++round) {
    if (round == kMaxReleaseRounds) {
      for (const auto& o : objects_) {
        for (const auto& c : o->components()) c->awoken_ = c->enabledCalled_ = false;
      }
    }
    std::vector<GameObject*> all;
    for (GameObject* root : rootObjects()) collectSubtree(*root, all);
    releaseObjects(all);
  }
  scheduler_.clear();
  systemsByType_.clear();
  for (auto& list : systemsIn_) list.clear();
  while (!systems_.empty()) systems_.pop_back();
  gCurrent = nullptr;
}

Engine& Engine::current() {
  if (!gCurrent) throw std::logic_error("no engine is running");
  return *gCurrent;
}

Engine* Engine::currentOrNull() {
  return gCurrent;
}

void Engine::logFailure(std::string_view what, const std::exception* e) {
  Log::error(std::string(what) + " failed: " + (e ? e->what() : "unknown exception"));
}

void Engine::logHookFailure(const Component& c, std::string_view hook, const std::exception* e) {
  logFailure(c.typeName() + "." + std::string(hook), e);
}

// ---------------------------------------------------------------- objects

GameObject* Engine::adopt(std::unique_ptr<GameObject> object) {
  object->engine_ = this;
  GameObject* raw = object.get();
  objects_.push_back(std::move(object));
  return raw;
}

GameObject* Engine::createObject(const std::string& name, Transform* parent) {
  GameObject* o = adopt(std::make_unique<GameObject>(name));
  if (parent) o->transform().setParent(parent, false);
  runCreationHooks(*o);
  return o;
}

GameObject* Engine::instantiate(std::string_view resourcePath, Transform* parent) {
  GameObject* root = buildTree(resources_.json(resourcePath), parent, resourcePath);
  runCreationHooks(*root);
  return root;
}

GameObject* Engine::instantiate(std::string_view resourcePath, const glm::vec3& position,
                                float rotation, Transform* parent) {
  GameObject* root = buildTree(resources_.json(resourcePath), parent, resourcePath);
  root->transform().setPosition(position);
  root->transform().setRotation(rotation);
  runCreationHooks(*root);
  return root;
}

GameObject* Engine::instantiateJson(const Json& tree, Transform* parent,
                                    const std::string& origin) {
  GameObject* root = buildTree(tree, parent, origin);
  runCreationHooks(*root);
  return root;
}

GameObject* Engine::buildTree(const Json& tree, Transform* parent, std::string_view origin) {
  // The list keeps its storage from one template to the next (taken, in case reading a field
  // ever builds another).
  std::vector<PendingRead> reads = std::move(pendingReads_);
  reads.clear();
  const std::size_t firstNew = objects_.size();
  try {
    GameObject* root = build(tree, parent, reads, 0, nullptr);
    for (const auto& r : reads) {
      r.component->type()->readFields(r.component, *r.values, ReadContext{r.contextRoot});
    }
    pendingReads_ = std::move(reads);
    return root;
  } catch (const std::exception& e) {
    // Nothing of a broken template stays behind; no hook has run on it yet.
    std::vector<GameObject*> partial;
    for (std::size_t i = firstNew; i < objects_.size(); ++i) {
      if (!objects_[i]->transform().parent() || objects_[i]->transform().parent() == parent) {
        collectSubtree(*objects_[i], partial);
      }
    }
    releaseObjects(partial);
    throw ContentError(std::string(origin) + ": " + e.what());
  }
}

// Builds the object tree of one template node without running any hook: fields are read
// once the whole tree exists, so that references to later siblings resolve.
GameObject* Engine::build(const Json& node, Transform* parent, std::vector<PendingRead>& reads,
                          int depth, GameObject* templateRoot) {
  if (!node.is_object()) throw ContentError("an object node must be a JSON object");
  if (depth > kMaxPrefabDepth) throw ContentError("templates nest too deep (a cycle?)");

  GameObject* object = nullptr;
  GameObject* contextRoot = nullptr;  // what this node's references are relative to
  if (node.contains("prefab")) {
    const std::string& path = node["prefab"].get_ref<const std::string&>();
    const Json& inner = resources_.json(path);
    try {
      object = build(inner, parent, reads, depth + 1, nullptr);
    } catch (const ContentError& e) {
      throw ContentError(path + ": " + e.what());
    }
  } else {
    const auto name = node.find("name");
    object = adopt(std::make_unique<GameObject>(name != node.end() && name->is_string()
                                                    ? name->get_ref<const std::string&>()
                                                    : std::string("GameObject")));
    if (parent) object->transform().setParent(parent, false);
  }
  // References in a template are relative to the template's own root.
  contextRoot = templateRoot ? templateRoot : object;

  try {
    if (node.contains("name")) object->name = node["name"].get_ref<const std::string&>();
    if (node.contains("tag")) object->tag = node["tag"].get_ref<const std::string&>();
    if (node.contains("layer")) object->layer = node["layer"].get<int>();
    if (node.contains("active")) {
      object->active_ = node["active"].get<bool>();
      GameObject::hierarchyChanged();
    }
    Transform& t = object->transform();
    ReadContext none{};
    if (node.contains("position")) {
      glm::vec3 p = t.localPosition();
      FieldTraits<glm::vec3>::read(p, node["position"], none);
      t.setLocalPosition(p);
    }
    if (node.contains("rotation")) t.setLocalRotation(node["rotation"].get<float>());
    if (node.contains("scale")) {
      const Json& s = node["scale"];
      if (s.is_number()) {
        t.setLocalScale(glm::vec3(s.get<float>()));
      } else {
        glm::vec3 scale = t.localScale();
        FieldTraits<glm::vec3>::read(scale, s, none);
        if (s.is_array() && s.size() == 2) scale.z = 1.0f;
        t.setLocalScale(scale);
      }
    }
  } catch (const Json::exception& e) {
    throw ContentError("object \"" + object->name + "\": " + e.what());
  }

  if (node.contains("components")) {
    const Json& components = node["components"];
    if (components.is_array()) object->components_.reserve(components.size());
    for (const Json& c : components) {
      // Looked at in place: a copy of every type name would cost an allocation per component.
      const auto typeField = c.is_object() ? c.find("type") : c.end();
      const std::string_view typeName = typeField != c.end() && typeField->is_string()
                                            ? typeField->get_ref<const std::string&>()
                                            : std::string_view();
      const TypeInfo* type = TypeRegistry::find(typeName);
      if (!type || !type->isComponent()) {
        throw ContentError("object \"" + object->name + "\": unknown component type \"" +
                           std::string(typeName) + "\"");
      }
      Component* comp = object->attach(type->create(), type, type->updates);
      if (c.contains("enabled")) comp->enabled_ = c["enabled"].get<bool>();
      reads.push_back({comp, &c, contextRoot});
    }
  }
  // Field overrides on a nested template's components: {"set": {"Type": {...}}}, or on a
  // component further down the template: {"set": {"Child/Path/Type": {...}}}.
  if (node.contains("set")) {
    for (const auto& [key, values] : node["set"].items()) {
      const std::size_t slash = key.rfind('/');
      const std::string typeName = slash == std::string::npos ? key : key.substr(slash + 1);
      GameObject* target = object;
      if (slash != std::string::npos) {
        Transform* child = object->transform().find(std::string_view(key).substr(0, slash));
        target = child ? &child->gameObject() : nullptr;
      }
      const TypeInfo* type = TypeRegistry::find(typeName);
      Component* comp = type && target ? target->getComponent(*type) : nullptr;
      if (!comp) {
        throw ContentError("object \"" + object->name + "\": no component \"" + key + "\" to set");
      }
      reads.push_back({comp, &values, contextRoot});
    }
  }
  if (node.contains("children")) {
    for (const Json& child : node["children"]) {
      build(child, &object->transform(), reads, depth, contextRoot);
    }
  }
  return object;
}

GameObject* Engine::clone(GameObject& source, Transform* parent) {
  std::unordered_map<ObjectId, ObjectId, ObjectIdHash> map;
  std::vector<Component*> copies;
  std::function<GameObject*(GameObject&, Transform*)> copyTree = [&](GameObject& src,
                                                                     Transform* into) {
    GameObject* dst = adopt(std::make_unique<GameObject>(src.name));
    map[src.id()] = dst->id();
    dst->tag = src.tag;
    dst->layer = src.layer;
    dst->active_ = src.active_;
    GameObject::hierarchyChanged();
    dst->transform().setLocalPose(src.transform().localPosition(), src.transform().localRotation(),
                                  src.transform().localScale());
    if (into) dst->transform().setParent(into, false);
    for (const auto& c : src.components()) {
      if (c->destroyQueued_) continue;
      const TypeInfo* type = TypeRegistry::typeOf(*c);
      if (!type || !type->clone) {
        throw std::logic_error("component \"" + c->typeName() + "\" cannot be copied");
      }
      Component* copy = dst->attach(type->clone(*c), type, type->updates);
      copy->enabled_ = c->enabled_;
      map[c->id()] = copy->id();
      copies.push_back(copy);
    }
    for (Transform* child : src.transform().children()) {
      if (!child->gameObject().isDestroyQueued()) copyTree(child->gameObject(), &dst->transform());
    }
    return dst;
  };
  GameObject* root = copyTree(source, nullptr);
  if (parent) {
    root->transform().setParent(parent, false);
  } else {
    root->transform().setLocalPose(source.transform().position(), source.transform().rotation(),
                                   source.transform().lossyScale());
  }
  const auto remap = [&](ObjectId id) {
    auto it = map.find(id);
    return it == map.end() ? id : it->second;
  };
  for (Component* c : copies) {
    for (const TypeInfo* t = c->type(); t; t = t->base) {
      for (const FieldInfo& f : t->fields) {
        if (f.remap) f.remap(c, remap);
      }
    }
  }
  runCreationHooks(*root);
  return root;
}

std::vector<GameObject*> Engine::rootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_) {
    if (!o->transform().parent()) roots.push_back(o.get());
  }
  return roots;
}

void Engine::setDontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Only a root survives on its own; marking a child marks the tree it belongs to.
  object->transform().root()->gameObject().keepOnLoad_ = true;
}

// ---------------------------------------------------------------- lifecycle

void Engine::runCreationHooks(GameObject& root) {
  // The lists keep their storage from one call to the next; taken while the hooks run, so an
  // object made by a hook gets lists of its own.
  std::vector<GameObject*> tree = std::move(creationTree_);
  std::vector<ObjectId> ids = std::move(creationIds_);
  tree.clear();
  collectSubtree(root, tree);
  for (GameObject* o : tree) o->instantiated_ = true;
  for (GameObject* o : tree) {
    if (!o->activeInHierarchy()) continue;
    // Copy: a hook may add components.
    ids.clear();
    for (const auto& c : o->components()) ids.push_back(c->id());
    for (ObjectId id : ids) {
      auto* c = static_cast<Component*>(Object::find(id));
      if (!c) continue;
      awakeComponent(*c);
      if (c->enabled_ && o->activeInHierarchy()) enableComponent(*c);
    }
  }
  creationTree_ = std::move(tree);
  creationIds_ = std::move(ids);
}

void Engine::awakeComponent(Component& c) {
  if (c.awoken_ || c.destroyQueued_) return;
  c.awoken_ = true;
  guardHook(c, "awake", [&] { c.awake(); });
}

void Engine::enableComponent(Component& c) {
  if (c.enabledCalled_ || c.destroyQueued_) return;
  c.enabledCalled_ = true;
  guardHook(c, "onEnable", [&] { c.onEnable(); });
}

void Engine::disableComponent(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  guardHook(c, "onDisable", [&] { c.onDisable(); });
}

void Engine::componentAttached(Component& c) {
  components_.push_back(&c);
  if (c.updates_) updating_.push_back(&c);
  unstarted_.push_back(c.id());
  unstartedJoined_ = true;
  GameObject& o = c.gameObject();
  // A component added to an object on its way out (by one of its own hooks) goes with it
  // without ever starting.
  if (o.instantiated_ && o.activeInHierarchy() && !o.destroyQueued_) {
    awakeComponent(c);
    if (c.enabled_) enableComponent(c);
  }
}

void Engine::enabledChanged(Component& c) {
  ++enableVersion_;
  GameObject& o = c.gameObject();
  if (!o.instantiated_ || !o.activeInHierarchy()) return;
  if (c.enabled_) {
    awakeComponent(c);
    enableComponent(c);
  } else {
    disableComponent(c);
  }
}

void Engine::activationChanged(GameObject& root, bool wasActive) {
  if (!root.instantiated_) return;
  const bool nowActive = root.activeInHierarchy();
  if (wasActive == nowActive) return;
  // Animations switch objects on and off all the time: the lists keep their storage from one
  // call to the next, taken while the hooks run so that a nested call makes its own.
  std::vector<GameObject*> tree = std::move(activationTree_);
  std::vector<ObjectId> ids = std::move(activationIds_);
  tree.clear();
  collectSubtree(root, tree);
  for (GameObject* o : tree) {
    // A child that is itself switched off was inactive before and stays so. The root is the
    // one whose switch just changed: its own components go with the change.
    if (o != &root && !o->active_) continue;
    ids.clear();
    for (const auto& c : o->components()) ids.push_back(c->id());
    for (ObjectId id : ids) {
      auto* c = static_cast<Component*>(Object::find(id));
      if (!c) continue;
      if (nowActive) {
        if (!o->activeInHierarchy()) break;
        awakeComponent(*c);
        if (c->enabled_) enableComponent(*c);
      } else {
        disableComponent(*c);
      }
    }
  }
  activationTree_ = std::move(tree);
  activationIds_ = std::move(ids);
}

void Engine::collectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform().children()) collectSubtree(child->gameObject(), out);
}

// ---------------------------------------------------------------- destruction

void Engine::destroy(GameObject* object, float delay) {
  if (!object) return;
  if (delay > 0.0f) {
    delayedDestroys_.push_back({object->id(), time_.time + delay});
    return;
  }
  if (object->destroyQueued_) return;
  object->destroyQueued_ = true;
  destroyQueue_.push_back(object->id());
}

void Engine::destroy(Component* component) {
  if (!component || component->destroyQueued_) return;
  component->destroyQueued_ = true;
  destroyQueue_.push_back(component->id());
}

void Engine::destroyImmediate(GameObject* object) {
  if (!object) return;
  std::vector<GameObject*> batch;
  collectSubtree(*object, batch);
  releaseObjects(batch);
}

void Engine::releaseObjects(const std::vector<GameObject*>& batch) {
  // The lists keep their storage from one call to the next (taken while the hooks run).
  ReleaseScratch scratch = std::move(releaseScratch_);
  scratch.ids.clear();
  scratch.dying.assign(batch.begin(), batch.end());
  std::sort(scratch.dying.begin(), scratch.dying.end());
  scratch.dyingComponents.clear();
  // Every hook of the batch runs before anything is freed, so an onDestroy may still look at
  // its parent or siblings going down with it.
  std::vector<ObjectId>& ids = scratch.ids;
  for (GameObject* o : batch) {
    o->destroyQueued_ = true;
    ids.push_back(o->id());
  }
  // The hooks walk a copy of each object's component list: a hook may add a component.
  std::vector<Component*>& own = scratch.own;
  const auto eachComponent = [&](ObjectId id, const auto& fn) {
    auto* o = static_cast<GameObject*>(Object::find(id));
    if (!o) return;
    own.clear();
    for (const auto& c : o->components()) own.push_back(c.get());
    for (Component* c : own) fn(*c);
  };
  for (ObjectId id : ids) eachComponent(id, [&](Component& c) { disableComponent(c); });
  for (ObjectId id : ids) {
    eachComponent(id, [&](Component& c) {
      if (c.awoken_) {
        c.awoken_ = false;
        guardHook(c, "onDestroy", [&] { c.onDestroy(); });
      }
    });
  }
  const auto dying = [&](const GameObject* o) {
    return std::binary_search(scratch.dying.begin(), scratch.dying.end(), o);
  };
  std::vector<const Component*>& dyingComponents = scratch.dyingComponents;
  for (GameObject* o : batch) {
    for (const auto& c : o->components()) dyingComponents.push_back(c.get());
    // A child that was re-parented out of the batch by a hook survives on its own.
    scratch.children.assign(o->transform().children().begin(), o->transform().children().end());
    for (Transform* child : scratch.children) {
      if (!dying(&child->gameObject())) child->setParent(nullptr, true);
    }
  }
  std::sort(dyingComponents.begin(), dyingComponents.end());
  const auto dyingComponent = [&](const Component* c) {
    return std::binary_search(dyingComponents.begin(), dyingComponents.end(), c);
  };
  const auto updatingCount =
      static_cast<std::size_t>(std::count_if(dyingComponents.begin(), dyingComponents.end(),
                                             [](const Component* c) { return c->updates_; }));
  eraseNewest(components_, dyingComponents.size(), dyingComponent);
  eraseNewest(updating_, updatingCount, dyingComponent);
  for (GameObject* o : batch) {
    if (Transform* p = o->transform().parent(); p && !dying(&p->gameObject())) {
      p->detachChild(&o->transform());
      o->transform().parent_ = nullptr;
    }
  }
  // Free children before parents so no transform points at freed memory.
  for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
    (*it)->transform().children_.clear();
    (*it)->transform().parent_ = nullptr;
  }
  GameObject::hierarchyChanged();
  eraseNewest(objects_, batch.size(),
              [&](const std::unique_ptr<GameObject>& o) { return dying(o.get()); });
  releaseScratch_ = std::move(scratch);
}

void Engine::flushDestroyed() {
  if (delayedDestroys_.empty() && destroyQueue_.empty()) return;
  for (auto& d : delayedDestroys_) {
    if (d.due <= time_.time + 1e-9) {
      if (auto* o = static_cast<GameObject*>(Object::find(d.object))) destroy(o);
      d.object = {};
    }
  }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.object.isNull(); });

  // A destruction can queue more (an onDestroy that destroys something else): repeat until
  // the queue stays empty.
  // The lists keep their storage from one tick to the next.
  std::vector<ObjectId> queue = std::move(flushQueue_);
  std::vector<GameObject*> batch = std::move(flushBatch_);
  std::vector<GameObject*> subtree = std::move(flushSubtree_);
  while (!destroyQueue_.empty()) {
    queue.clear();
    queue.swap(destroyQueue_);
    batch.clear();
    const auto inBatch = [&](const GameObject* o) {
      return std::find(batch.begin(), batch.end(), o) != batch.end();
    };
    for (ObjectId id : queue) {
      Object* target = Object::find(id);
      if (target && isGameObject(*target)) {
        auto* o = static_cast<GameObject*>(target);
        subtree.clear();
        collectSubtree(*o, subtree);
        for (GameObject* s : subtree) {
          if (!inBatch(s)) batch.push_back(s);
        }
      }
    }
    // Lone components next (their objects stay).
    for (ObjectId id : queue) {
      Object* target = Object::find(id);
      if (!target || isGameObject(*target)) continue;
      auto* c = static_cast<Component*>(target);
      if (inBatch(&c->gameObject())) continue;
      disableComponent(*c);
      if (c->awoken_) {
        c->awoken_ = false;
        guardHook(*c, "onDestroy", [&] { c->onDestroy(); });
      }
      std::erase(components_, c);
      if (c->updates_) std::erase(updating_, c);
      auto& list = c->gameObject().components_;
      std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    if (!batch.empty()) releaseObjects(batch);
  }
  flushQueue_ = std::move(queue);
  flushBatch_ = std::move(batch);
  flushSubtree_ = std::move(subtree);
}

// ---------------------------------------------------------------- finding

GameObject* Engine::find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (o->name == name && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o->tag == tag && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> Engine::findObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
  }
  return out;
}

// ---------------------------------------------------------------- scenes

void Engine::loadScene(const std::string& name) {
  pendingScene_ = name;
}

void Engine::loadSceneNow(const std::string& name) {
  // Check the scene exists before tearing the old one down.
  const Json& scene = resources_.json("Scenes/" + name);
  resources_.noteLoad("scene", name);
  // An onDestroy of the old scene may make objects (a last burst, the next thrown bottle):
  // they belong to the old scene too, and go in the next round.
  for (int round = 0; round < kMaxReleaseRounds; ++round) {
    std::vector<GameObject*> doomed;
    for (GameObject* root : rootObjects()) {
      if (!root->keepOnLoad_) collectSubtree(*root, doomed);
    }
    if (doomed.empty()) break;
    releaseObjects(doomed);
  }
  flushDestroyed();
  // Whatever paused the old scene went with it.
  setPaused(false);
  // Named first: a system getting ready for the new scene may want to know which it is.
  sceneName_ = name;
  for (auto& s : systems_) {
    guard("scene change", [&] { s->sceneChanged(); });
  }
  sceneFailure_.clear();
  if (scene.contains("objects")) {
    for (const Json& node : scene["objects"]) {
      const bool made = guard("scene \"" + name + "\"", [&] {
        try {
          instantiateJson(node, nullptr, "Scenes/" + name);
        } catch (const std::exception& e) {
          if (sceneFailure_.empty()) sceneFailure_ = e.what();
          throw;
        }
      });
      if (!made && sceneFailure_.empty()) sceneFailure_ = "an object could not be made";
    }
  }
}

void Engine::changeScene() {
  if (pendingScene_.empty()) return;
  const std::string name = std::exchange(pendingScene_, {});
  const bool loaded = guard("loading scene \"" + name + "\"", [&] { loadSceneNow(name); });
  // Half a scene is no game: the run stops rather than play on without it.
  if (!loaded || !sceneFailure_.empty()) {
    Log::error("scene \"" + name + "\" cannot be played" +
               (sceneFailure_.empty() ? std::string() : ": " + sceneFailure_));
    requestQuit(2);
  }
}

// ---------------------------------------------------------------- timers

void Engine::invoke(Component* owner, const std::string& operation, float delay) {
  if (!owner) return;
  const ObjectId id = owner->id();
  scheduler_.invoke(id, operation, time_.time, delay, [this, id, operation] {
    if (auto* c = static_cast<Component*>(Object::find(id))) callOperation(*c, operation);
  });
}

void Engine::invoke(Component* owner, const std::string& name, float delay,
                    std::function<void()> fn) {
  if (!owner) return;
  scheduler_.invoke(owner->id(), name, time_.time, delay, std::move(fn));
}

void Engine::invokeRepeating(Component* owner, const std::string& operation, float delay,
                             float rate) {
  if (!owner) return;
  const ObjectId id = owner->id();
  scheduler_.invoke(
      id, operation, time_.time, delay,
      [this, id, operation] {
        if (auto* c = static_cast<Component*>(Object::find(id))) callOperation(*c, operation);
      },
      rate);
}

void Engine::cancelInvoke(Component* owner, const std::string& name) {
  if (owner) scheduler_.cancelInvoke(owner->id(), name);
}

void Engine::cancelInvoke(Component* owner) {
  if (owner) scheduler_.cancelInvokes(owner->id());
}

bool Engine::isInvoking(Component* owner, const std::string& name) const {
  return owner && scheduler_.isInvoking(owner->id(), name);
}

void Engine::startRoutine(Component* owner, const std::string& name, Routine routine) {
  if (!owner) return;
  scheduler_.startRoutine(owner->id(), name, std::move(routine), time_.time, time_.frameCount);
}

void Engine::stopRoutine(Component* owner, const std::string& name) {
  if (owner) scheduler_.stopRoutine(owner->id(), name);
}

void Engine::stopAllRoutines(Component* owner) {
  if (owner) scheduler_.stopRoutines(owner->id());
}

bool Engine::callOperation(Component& target, std::string_view operation) {
  const TypeInfo* type = TypeRegistry::typeOf(target);
  const auto* op = type ? type->operation(operation) : nullptr;
  if (!op) {
    Log::error("no operation \"" + std::string(operation) + "\" on " + target.typeName() +
               " of \"" + target.gameObject().name + "\"");
    return false;
  }
  return guardHook(target, operation, [&] { (*op)(&target); });
}

// ---------------------------------------------------------------- the frame

void Engine::stepSystems(Phase phase) {
  for (System* s : systemsIn_[static_cast<int>(phase)]) {
    guard("engine system", [&] { s->step(phase); });
  }
}

void Engine::updateComponents() {
  // Components created during this pass start on the next tick. The list's storage is kept
  // from one tick to the next (and taken, so a nested tick cannot share it).
  std::vector<ObjectId> ids = std::move(updateIds_);
  ids.clear();
  for (Component* c : updating_) ids.push_back(c->id());
  // Only a component that never started can start, and most started long ago: the pass goes
  // through those that wait. The list is taken for it; components made meanwhile join a new
  // one, after those still waiting (inactive or disabled).
  if (unstartedJoined_ || scannedHierarchy_ != GameObject::hierarchyVersion() ||
      scannedEnable_ != enableVersion_) {
    // Taken before the starts: one that switches something makes the next tick look again.
    unstartedJoined_ = false;
    scannedHierarchy_ = GameObject::hierarchyVersion();
    scannedEnable_ = enableVersion_;
    std::vector<ObjectId> waiting;
    waiting.swap(unstarted_);
    for (ObjectId id : waiting) {
      auto* c = static_cast<Component*>(Object::find(id));
      if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      guardHook(*c, "start", [&] { c->start(); });
    }
    std::erase_if(waiting, [](ObjectId id) {
      const auto* c = static_cast<const Component*>(Object::find(id));
      return !c || c->started_;
    });
    waiting.insert(waiting.end(), unstarted_.begin(), unstarted_.end());
    unstarted_.swap(waiting);
  }
  for (ObjectId id : ids) {
    auto* c = static_cast<Component*>(Object::find(id));
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    guardHook(*c, "update", [&] { c->update(); });
  }
  updateIds_ = std::move(ids);
}

void Engine::tick() {
  // A window hears of a focus change between two ticks; a script's focus lines land at the
  // same place, so the tick after a loss starts paused in either.
  stepSystems(Phase::Arrivals);
  inTick_ = true;
  ++time_.frameCount;
  // A button of this tick's input may pause or resume, which holds for the rest of the tick:
  // the tick that opens a pause panel moves nothing. Game time counts the ticks that began
  // running, so the tick of a pause adds one and the tick of the resume none, and a delayed
  // call falls due after as many running ticks as without the pause.
  if (!paused_) time_.time += 1.0 / time_.targetFrameRate;
  stepSystems(Phase::Input);
  if (!paused_) {
    stepSystems(Phase::Physics);
    stepSystems(Phase::Contacts);
    updateComponents();
    stepSystems(Phase::Update);
    scheduler_.run(time_.time, time_.frameCount);
    stepSystems(Phase::Timers);
    stepSystems(Phase::Tweens);
    stepSystems(Phase::Animators);
  }
  stepSystems(Phase::Late);
  flushDestroyed();
  changeScene();
  inTick_ = false;
}

void Engine::runTicks(int count) {
  for (int i = 0; i < count && !quit_; ++i) tick();
}

void Engine::runShutdownHooks() {
  for (auto& hook : shutdownHooks_) guard("shutdown", hook);
}

void Engine::runPauseHooks() {
  for (auto& hook : pauseHooks_) guard("pause", hook);
}

void Engine::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  for (auto& s : systems_) {
    guard("pause", [&] { s->pausedChanged(paused); });
  }
}

void Engine::focusChanged(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  std::vector<ObjectId> ids;
  ids.reserve(components_.size());
  for (Component* c : components_) ids.push_back(c->id());
  for (ObjectId id : ids) {
    auto* c = static_cast<Component*>(Object::find(id));
    if (!c || !c->isActiveAndEnabled()) continue;
    guardHook(*c, "onApplicationFocus", [&] { c->onApplicationFocus(focused); });
  }
  for (auto& listener : focusListeners_) guard("focus", [&] { listener(focused); });
  if (!focused) runPauseHooks();
}

bool Engine::backPressed() {
  std::vector<ObjectId> ids;
  ids.reserve(components_.size());
  for (Component* c : components_) ids.push_back(c->id());
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    auto* c = static_cast<Component*>(Object::find(*it));
    if (!c || !c->isActiveAndEnabled()) continue;
    bool taken = false;
    guardHook(*c, "onBackKey", [&] { taken = c->onBackKey(); });
    if (taken) return true;
  }
  return false;
}

}  // namespace eng
