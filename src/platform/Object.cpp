/*
 * Keeps the object tree: who owns whom, which scene a node is in, where it stands in the world and
 * when its components wake. Each node is owned by its parent's child list or, at the top level, by
 * its scene's root list, and SetParent moves that ownership. World matrices are cached against a
 * global placement clock, while a second counter tells holders of derived lists that the tree has
 * changed. Code that activates, attaches or re-parents hands over to Engine for waking.
 */
#include "platform/Object.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace tess {

namespace {
uint64_t g_hierarchy = 1;
// Ticks once for every placement found changed; a world matrix made at tick t holds while no
// placement on its way up has changed after t.
uint64_t g_placementClock = 0;
} // namespace

uint64_t Object::HierarchyVersion() {
    return g_hierarchy;
}

void Object::HierarchyChanged() {
    ++g_hierarchy;
}

Object::Object(std::string n) : name(std::move(n)), life_(std::make_shared<int>(0)) {}
Object::~Object() {
    // Clearing both lists here, children first, destroys them while life_ still exists. Left to
    // member destruction, life_ would go first, being declared last, and a Ref to this object
    // would already test false.
    HierarchyChanged();
    children_.clear();
    components_.clear();
}

Object* Object::Create(const std::string& name, Object* parent) {
    Scene& scene = Engine::CreationScene();
    auto obj = std::make_unique<Object>(name);
    Object* raw = obj.get();
    raw->scene_ = &scene;
    // The object starts as a root even when a parent is given, because SetParent takes ownership
    // out of the list that holds the node now.
    scene.roots_.push_back(std::move(obj));
    HierarchyChanged();
    if (parent) raw->SetParent(parent, false);
    return raw;
}

// The placement fields are public and written directly, so a change is noticed only here, by
// comparing them with the copy local_ was made from. Each difference found takes a new clock tick.
uint64_t Object::LocalChange() const {
    const Placement now{{localPosition.x, localPosition.y, localPosition.z},
                        localRotation,
                        {localScale.x, localScale.y, localScale.z}};
    if (!localMade_ || std::memcmp(&now, &madeFrom_, sizeof now) != 0) {
        madeFrom_ = now;
        local_ = LocalMatrix();
        localMade_ = true;
        localChange_ = ++g_placementClock;
    }
    return localChange_;
}

uint64_t Object::PlacementChangeBelow(uint64_t parentChange) const {
    return std::max(LocalChange(), parentChange);
}

// Relies on local_ being fresh in this node and all its ancestors, so LocalChange must have run on
// each of them first. A matrix made at tick 5 is remade when change is 7; one made at tick 9 is
// kept.
const Affine& Object::WorldMatrixAt(uint64_t change) const {
    if (worldMade_ == 0 || worldMade_ < change) {
        // From the node up, in the order the product has always been taken, so the matrix is the
        // same to the last bit as one made from scratch.
        Affine m = local_;
        for (const Object* p = parent_; p; p = p->parent_)
            m = p->local_ * m;
        world_ = m;
        worldMade_ = g_placementClock;
    }
    return world_;
}

// Asking every node on the way up for its change also refreshes its local_, which WorldMatrixAt
// then multiplies.
Affine Object::WorldMatrix() const {
    uint64_t change = 0;
    for (const Object* o = this; o; o = o->parent_)
        change = std::max(change, o->LocalChange());
    return WorldMatrixAt(change);
}

void Object::SetWorldPosition(Vec3 p) {
    localPosition = parent_ ? parent_->WorldMatrix().Inverse().Apply(p) : p;
}

void Object::Translate(Vec3 delta) {
    Affine world = WorldMatrix();
    // The node's own axes, without their scale.
    float angle = std::atan2(world.b, world.a);
    float cs = std::cos(angle), sn = std::sin(angle);
    Vec3 worldDelta{cs * delta.x - sn * delta.y, sn * delta.x + cs * delta.y, delta.z};
    if (parent_) {
        // Turns the world step into the parent's space as a vector, without translation. Under a
        // parent scaled by 2, a world step of 1 becomes a local step of 0.5.
        Affine inv = parent_->WorldMatrix().Inverse();
        localPosition += inv.ApplyVector(worldDelta);
    } else {
        localPosition += worldDelta;
    }
}

std::vector<Object*> Object::Children() const {
    std::vector<Object*> out;
    out.reserve(children_.size());
    for (auto& c : children_)
        out.push_back(c.get());
    return out;
}

int Object::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Object::SetParent(Object* newParent, bool worldStays) {
    if (newParent == parent_) return;
    // A node placed below itself would form an ownership cycle cut off from the scene, so such a
    // request is ignored.
    for (Object* p = newParent; p; p = p->parent_)
        if (p == this) return; // never under itself
    // Must be read before parent_ changes, since it is the placement that worldStays restores.
    Affine world = WorldMatrix();
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& u) { return u.get() == this; });
    // Ownership is taken out before the erase; otherwise erasing the entry would destroy this
    // object.
    std::unique_ptr<Object> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    // Stamped by hand because LocalChange compares only placement fields, which a new parent
    // leaves as they were. Descendants see the tick through the maximum along their way up.
    localChange_ = ++g_placementClock; // the way up is another one now
    HierarchyChanged();
    if (newParent) {
        newParent->children_.push_back(std::move(self));
        if (newParent->scene_ != scene_) SetSceneRecursive(newParent->scene_);
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    if (worldStays) {
        Affine local = newParent ? newParent->WorldMatrix().Inverse() * world : world;
        localPosition = {local.tx, local.ty, local.tz};
        float sx = std::sqrt(local.a * local.a + local.b * local.b);
        float det = local.a * local.d - local.b * local.c;
        // The determinant gives sy its sign, so a mirrored placement survives. Axes (-2, 0) and
        // (0, 3) give sx 2, det -6 and sy -3, with a rotation of 180 degrees.
        float sy = sx != 0 ? det / sx : std::sqrt(local.c * local.c + local.d * local.d);
        localRotation = std::atan2(local.b, local.a) * 180.0f / 3.14159265358979f;
        // Drops the round-off that the matrix product and atan2 leave on an unrotated node.
        if (std::fabs(localRotation) < 1e-4f) localRotation = 0;
        localScale = {sx, sy, local.sz};
    }
    if (activeInHierarchy()) Engine::AwakeTree(this);
}

void Object::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_)
        c->SetSceneRecursive(s);
}

Object* Object::Find(std::string_view childName) const {
    for (auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void Object::SetActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    HierarchyChanged();
    // Switching on a node below an inactive ancestor wakes nothing yet.
    if (on && activeInHierarchy()) Engine::AwakeTree(this);
}

std::string Object::Path() const {
    std::string part = name;
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    // Counts same-named siblings and this node's place among them: the second of three nodes named
    // Coin becomes Coin[1], while a single one stays Coin.
    int same = 0, mine = 0;
    for (auto& s : siblings) {
        if (s->name == name) {
            if (s.get() == this) mine = same;
            ++same;
        }
    }
    // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) on "[" + std::to_string(...).
    if (same > 1) {
        part += '[';
        part += std::to_string(mine);
        part += ']';
    }
    return parent_ ? parent_->Path() + "/" + part : part;
}

Component* Object::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    components_.push_back(std::move(c));
    HierarchyChanged();
    if (activeInHierarchy() && !Engine::LifecycleSuspended() && scene_ && !scene_->isStore) {
        // Set before the call, so the component already counts as awoken while its own Awake runs.
        raw->awoken_ = true;
        Engine::Guard(this, "creation step", [raw] { raw->Awake(); });
    }
    return raw;
}

int Object::SendMessage(std::string_view op) {
    Ref<Object> self(this);
    std::vector<Ref<Component>> list;
    for (auto& c : components_)
        list.emplace_back(c.get());
    int taken = 0;
    for (auto& r : list)
        if (Component* c = r.Get()) taken += c->OnMessage(op, nullptr) ? 1 : 0;
    return taken;
}

int Object::SendMessage(std::string_view op, const Args& args) {
    // The handles are gathered first because a handler may add or destroy components. Added ones
    // are not called in this round, and destroyed ones yield null and are skipped.
    std::vector<Ref<Component>> list;
    for (auto& c : components_)
        list.emplace_back(c.get());
    int taken = 0;
    for (auto& r : list)
        if (Component* c = r.Get()) taken += c->OnMessage(op, &args) ? 1 : 0;
    return taken;
}

} // namespace tess
