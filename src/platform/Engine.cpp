/*
 * Keeps scenes, tasks, builders and hooks in one shared state and advances them once per Frame
 * call. Steps, hooks and tasks may create or destroy objects at any moment, so the walks that run
 * them hold Ref handles and test each one before use. Destroy and LoadScene merely record a
 * request that Frame carries out near its end, while DestroyImmediate and LoadSceneNow act at
 * once. Clone and the scene and template builders raise a counter that holds back creation steps,
 * so AwakeTree meets finished trees.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <utility>

#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Time.h"

namespace tess {
namespace {

// A suspended coroutine owned by the task list: the handle must be destroyed before its entry is
// dropped. Once owner resolves to null, Frame destroys the coroutine instead of resuming it.
struct TaskEntry {
    Task::Handle handle;
    Ref<Component> owner;
};

struct State {
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> store;
    // Handles, because destroying one object in a batch can take others in that batch with it.
    std::vector<Ref<Object>> pendingDestroy;
    std::vector<TaskEntry> tasks;
    std::map<std::string, std::function<void(Scene&)>> sceneBuilders;
    std::map<std::string, std::function<Object*()>> templateBuilders;
    std::map<std::string, Ref<Object>> templates;
    std::vector<std::pair<HookPhase, std::function<void()>>> hooks;
    std::string pendingScene;
    bool scenePending = false;
    // A counter, since the sections nest: a Clone inside a scene build goes from 1 to 2 and back
    // to 1, so its own AwakeTree call does nothing and the walk after the build wakes the copy.
    int suspend = 0;
    int storeBuild = 0;
};

State& S() {
    // Built on the first call, so a registration made during static initialisation finds it ready.
    static State s;
    return s;
}

void DestroyTasks(std::vector<TaskEntry>& tasks) {
    // A handle is null between the end of its task and the sweep that closes Frame's task phase.
    for (auto& t : tasks)
        if (t.handle) t.handle.destroy();
    tasks.clear();
}

// Originals of a cloned subtree (objects and components) and their copies, sorted by original.
using CopyMap = std::vector<std::pair<const void*, void*>>;

// Binary search, so the map must already be sorted by original. Null means the original lies
// outside the cloned subtree.
void* CopyOf(const CopyMap& map, const void* original) {
    auto it = std::lower_bound(map.begin(), map.end(), original,
                               [](const auto& e, const void* p) { return e.first < p; });
    return it != map.end() && it->first == original ? it->second : nullptr;
}

// Remaps handles that point into the cloned subtree to their copies.
class RemapVisitor : public FieldVisitor {
  public:
    explicit RemapVisitor(const CopyMap& m) : map_(m) {}
    // Plain values, textures and materials stay as CloneComponent left them; handles alone can
    // point into the subtree.
    void Field(const char*, int32_t&) override {}
    void Field(const char*, float&) override {}
    void Field(const char*, bool&) override {}
    void Field(const char*, std::string&) override {}
    void Field(const char*, Vec2&) override {}
    void Field(const char*, Vec3&) override {}
    void Field(const char*, Rect&) override {}
    void Field(const char*, Texture*&) override {}
    void Field(const char*, Material*&) override {}
    void Field(const char*, std::vector<int32_t>&) override {}
    void Field(const char*, std::vector<bool>&) override {}
    void Field(const char*, std::vector<Texture*>&) override {}
    // A handle to something outside the subtree is left alone. If A refers to its child B, the
    // copy of A ends up referring to the copy of B, but a reference to an unrelated object still
    // leads to that object.
    void Field(const char*, RefBase& r) override {
        if (Object* o = r.RawObject()) {
            if (void* copy = CopyOf(map_, o)) r.ResetToObject(static_cast<Object*>(copy));
        } else if (Component* c = r.RawComponent()) {
            if (void* copy = CopyOf(map_, c)) r.ResetToComponent(static_cast<Component*>(copy));
        }
    }
    void RefList(const char*, size_t n, const std::function<RefBase&(size_t)>& at) override {
        for (size_t i = 0; i < n; ++i)
            Field("", at(i));
    }
    // An absent record is skipped because its callback would dereference a null pointer.
    void Record(const char*, bool present, const std::function<void(FieldVisitor&)>& f) override {
        if (present) f(*this);
    }

  private:
    // Held by reference: the map must outlive the visitor and stay sorted while it is in use.
    const CopyMap& map_;
};

// Copies one node and its components; the recursion in Clone supplies the children. Entries are
// added in visiting order, so CopyOf can't be used until Clone has sorted them.
void CopyTree(const Object* src, Object* obj, CopyMap& map, std::vector<Component*>& copies) {
    map.emplace_back(src, obj);
    obj->layer = src->layer;
    obj->localPosition = src->localPosition;
    obj->localRotation = src->localRotation;
    obj->localScale = src->localScale;
    for (auto& c : src->Components()) {
        auto copy = c->CloneComponent();
        // The raw pointers are taken before the move below empties copy.
        map.emplace_back(c.get(), copy.get());
        copies.push_back(copy.get());
        obj->AddComponentPtr(std::move(copy)); // lifecycle is suspended during the copy
    }
}

// Below an active node a child is active in the hierarchy when it is active itself.
void CollectActive(Object* o, std::vector<Ref<Component>>& out) {
    // A node's own components come before those of its children, which sets the order in which
    // steps run.
    for (auto& c : o->Components())
        if (c->HasFrameSteps()) out.emplace_back(c.get());
    for (size_t i = 0; i < o->ChildCount(); ++i)
        if (Object* k = o->Child(i); k->activeSelf()) CollectActive(k, out);
}

// Checks the ancestors once at the top, so the walk below needs just each node's own flag.
void CollectComponents(Object* o, std::vector<Ref<Component>>& out) {
    if (o->activeInHierarchy()) CollectActive(o, out);
}

// The components with frame steps on active objects of the loaded scenes, in the order of the
// hierarchy, enabled or not (that is a field anyone may set, so it is read every frame). Walked
// again only when the hierarchy has changed: a board of 2,500 pieces has a few dozen such
// components among tens of thousands.
struct StepList {
    uint64_t version = 0;
    std::vector<Ref<Component>> all;
};

// The reference leads to a static list that a later call may refill, so Frame copies from it
// before running any step.
const std::vector<Ref<Component>>&
ComponentsWithSteps(const std::vector<std::unique_ptr<Scene>>& scenes) {
    static StepList steps;
    if (steps.version != Object::HierarchyVersion()) {
        steps.all.clear();
        for (auto& sc : scenes)
            for (size_t i = 0; i < sc->RootCount(); ++i)
                CollectComponents(sc->Root(i), steps.all);
        steps.version = Object::HierarchyVersion();
    }
    return steps.all;
}

// Asked again before each step, because an earlier step in the same pass may have destroyed,
// disabled or hidden the component.
bool Runnable(const Ref<Component>& r) {
    Component* c = r.Get();
    return c && c->enabled && c->object()->activeInHierarchy();
}

} // namespace

// Both limits must be reached before Frame resumes the task. At time 2.0 in frame 10, a wait of
// 0.5 seconds sets 2.5 and frame 11; a zero or negative wait sets 2.0 and frame 11, so it still
// lasts until the next frame.
void Wait::await_suspend(Task::Handle h) const noexcept {
    h.promise().wakeTime = Time::time + (seconds > 0 ? seconds : 0);
    h.promise().wakeFrame = Time::frameCount + 1;
}

void Engine::Reset() {
    State& s = S();
    // Tasks go first, while their owners still exist, since destroying a coroutine runs the
    // destructors of its locals.
    DestroyTasks(s.tasks);
    s.pendingDestroy.clear();
    // Released directly, without the destroyed-step pass that DestroyImmediate makes.
    s.scenes.clear();
    s.store.reset();
    s.templates.clear();
    s.scenePending = false;
    s.suspend = 0;
    s.storeBuild = 0;
    Time::deltaTime = 0;
    Time::time = 0;
    Time::frameCount = 0;
}

Scene& Engine::ActiveScene() {
    State& s = S();
    // Makes an empty scene on demand, so callers get a scene even before anything was loaded.
    if (s.scenes.empty()) s.scenes.push_back(std::make_unique<Scene>("Untitled"));
    return *s.scenes.front();
}

// Kept apart from the scenes list, so the walks of Frame, Notify and ObjectCount don't reach
// templates.
Scene& Engine::StoreScene() {
    State& s = S();
    if (!s.store) s.store = std::make_unique<Scene>("Store", true);
    return *s.store;
}

// Gathers the listeners before delivering anything, so a handler can change the hierarchy without
// upsetting the walk. An inactive node hides its whole subtree. An object destroyed by an earlier
// listener is skipped, but one merely hidden by it still gets the message.
void Engine::Notify(std::string_view op) {
    std::vector<Ref<Object>> listeners;
    std::function<void(Object*)> walk = [&](Object* o) {
        if (!o->activeSelf()) return;
        listeners.emplace_back(o);
        for (size_t i = 0; i < o->ChildCount(); ++i)
            walk(o->Child(i));
    };
    for (auto& sc : S().scenes)
        for (size_t i = 0; i < sc->RootCount(); ++i)
            walk(sc->Root(i));
    // Guard needs a terminated string, which a string_view doesn't promise.
    const std::string what(op);
    for (const Ref<Object>& r : listeners)
        if (Object* o = r.Get()) Guard(o, what.c_str(), [&] { o->SendMessage(op); });
}

std::vector<Scene*> Engine::Scenes() {
    std::vector<Scene*> out;
    for (auto& sc : S().scenes)
        out.push_back(sc.get());
    return out;
}

bool Engine::IsLoaded(const Scene* scene) {
    for (auto& sc : S().scenes)
        if (sc.get() == scene) return true;
    return false;
}

// While a template builder runs, the store is chosen even if a scene builder asked for the
// template.
Scene& Engine::CreationScene() {
    return S().storeBuild > 0 ? StoreScene() : ActiveScene();
}
bool Engine::LifecycleSuspended() {
    return S().suspend > 0 || S().storeBuild > 0;
}

// Wakes parents before children, and each component at most once through awoken_, so repeated
// calls on the same tree are fine. Inactive nodes keep their flag unset and are woken by a later
// call made once they are active.
void Engine::AwakeTree(Object* obj) {
    if (LifecycleSuspended() || !obj->scene() || obj->scene()->isStore) return;
    if (!obj->activeInHierarchy()) return;
    // Nothing left to wake below (a node moved or shown again): no handles to build.
    auto pending = [](auto& self, const Object* o) -> bool {
        for (auto& c : o->Components())
            if (!c->awoken_) return true;
        for (size_t i = 0; i < o->ChildCount(); ++i)
            if (const Object* k = o->Child(i); k->activeSelf() && self(self, k)) return true;
        return false;
    };
    if (!pending(pending, obj)) return;
    // Handles, since a creation step may add or destroy what comes after it. Each level of the
    // walk (a creation step may start a walk of its own) keeps its lists for the next node it
    // visits: a clone of a piece visits a dozen nodes, and a board builds hundreds of clones.
    struct Lists {
        std::vector<Ref<Component>> components;
        std::vector<Ref<Object>> kids;
    };
    // A deque, because adding a level at the back leaves references to the existing levels valid,
    // and outer calls still hold theirs. The first call takes levels[0] and raises depth to 1, so
    // a walk nested in it takes levels[1].
    thread_local std::deque<Lists> levels;
    thread_local size_t depth = 0;
    if (levels.size() <= depth) levels.emplace_back();
    Lists& lists = levels[depth];
    struct Level {
        Lists& l;
        size_t& d;
        // Runs on each way out, including the early return below, so the level is free for the
        // next node. Clearing a vector keeps its capacity, which is what makes the reuse pay.
        ~Level() {
            l.components.clear();
            l.kids.clear();
            --d;
        }
    } level{lists, ++depth};
    // A creation step may destroy obj itself; this handle tells afterwards whether it still
    // exists.
    Ref<Object> keep(obj);
    for (auto& c : obj->Components())
        if (!c->awoken_) lists.components.emplace_back(c.get());
    for (auto& r : lists.components) {
        Component* c = r.Get();
        // An earlier creation step may have destroyed or hidden this component, or already woken
        // it through a nested walk.
        if (!c || c->awoken_ || !c->object()->activeInHierarchy()) continue;
        // Set before the call, so a walk started from inside Awake doesn't run it a second time. A
        // step that throws isn't tried again either.
        c->awoken_ = true;
        Guard(c->object(), "creation step", [c] { c->Awake(); });
    }
    if (!keep) return;
    // Listed after the components have run, so children they added are included.
    for (size_t i = 0; i < obj->ChildCount(); ++i)
        lists.kids.emplace_back(obj->Child(i));
    for (auto& k : lists.kids)
        if (Object* o = k.Get()) AwakeTree(o);
}

void Engine::Guard(const Object* obj, const char* what, const std::function<void()>& fn) {
    // Copied before the call, since fn may destroy obj and the name is needed for the log.
    std::string name = obj ? obj->name : std::string("?");
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Write("Exception in " + std::string(what) + " of '" + name + "': " + e.what());
    } catch (...) {
        Log::Write("Exception in " + std::string(what) + " of '" + name + "'");
    }
}

void Engine::Frame(float dt) {
    State& s = S();
    // Time moves before any step runs, so the whole frame sees the same values.
    Time::deltaTime = dt;
    Time::time += dt;
    Time::frameCount += 1;
    // What pictures decoded on workers had to say joins the log here, on the main thread.
    Log::WriteHeld();

    // The frame's own list: what is enabled as it begins runs, whatever the steps change.
    std::vector<Ref<Component>> list;
    {
        const std::vector<Ref<Component>>& all = ComponentsWithSteps(s.scenes);
        list.reserve(all.size());
        for (const Ref<Component>& r : all)
            if (Component* c = r.Get(); c && c->enabled) list.push_back(r);
    }

    for (auto& r : list) {
        if (!Runnable(r)) continue;
        Component* c = r.Get();
        // A component that was disabled at first gets its first-frame step in the first frame that
        // begins with it enabled.
        if (!c->awoken_ || c->started_) continue;
        c->started_ = true;
        Guard(c->object(), "first-frame step", [c] { c->Start(); });
    }
    for (auto& h : s.hooks)
        if (h.first == HookPhase::BeforeUpdate) Guard(nullptr, "input", h.second);
    for (auto& r : list) {
        if (!Runnable(r)) continue;
        Component* c = r.Get();
        // One that missed the first-frame pass, such as one not yet awoken, waits for a later
        // frame.
        if (!c->started_) continue;
        Guard(c->object(), "per-frame step", [c] { c->Update(); });
    }
    // A separate pass, so after-frame steps see the results of every per-frame step.
    for (auto& r : list) {
        if (!Runnable(r)) continue;
        Component* c = r.Get();
        if (!c->started_) continue;
        Guard(c->object(), "after-frame step", [c] { c->LateUpdate(); });
    }

    // Timed tasks: only those waiting before this phase began are looked at.
    size_t count = s.tasks.size();
    for (size_t i = 0; i < count; ++i) {
        TaskEntry& t = s.tasks[i];
        if (!t.handle) continue;
        Component* owner = t.owner.Get();
        // The owner is gone, so nothing may resume this task. The entry is emptied but stays in
        // place, which keeps the indices steady during the loop.
        if (!owner) {
            t.handle.destroy();
            t.handle = {};
            continue;
        }
        auto& p = t.handle.promise();
        // The small allowance absorbs rounding in the summed frame times: at 2.4999995 a task due
        // at 2.5 is resumed now, not a frame late.
        if (Time::frameCount < p.wakeFrame || Time::time + 1e-6 < p.wakeTime) continue;
        // Handle and name are copied first, because the resume may reallocate the task list or
        // destroy the owner.
        Task::Handle h = t.handle;
        std::string name = owner->object()->name;
        h.resume();
        // The vector may have grown during the resume; index again.
        TaskEntry& again = s.tasks[i];
        // The error lives in the promise, so it must be read before the coroutine is destroyed
        // below.
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                Log::Write("Exception in timed task of '" + name + "': " + e.what());
            } catch (...) {
                Log::Write("Exception in timed task of '" + name + "'");
            }
        }
        if (h.done()) {
            h.destroy();
            again.handle = {};
        }
    }
    // Emptied entries are swept once the loop is over; erasing inside it would shift the ones
    // still to come.
    s.tasks.erase(std::remove_if(s.tasks.begin(), s.tasks.end(), [](auto& t) { return !t.handle; }),
                  s.tasks.end());

    // Deferred destruction; destroying may schedule more, so loop until settled.
    while (!s.pendingDestroy.empty()) {
        // Taken out first, because a destroyed step may call Destroy and append to pendingDestroy
        // during the loop.
        auto batch = std::move(s.pendingDestroy);
        s.pendingDestroy.clear();
        for (auto& r : batch)
            if (Object* o = r.Get()) DestroyImmediate(o);
    }

    if (s.scenePending) {
        // Cleared before loading, so a LoadScene call made by the builder is kept for the next
        // frame.
        s.scenePending = false;
        LoadSceneNow(s.pendingScene);
    }
    for (auto& h : s.hooks)
        if (h.first == HookPhase::AfterFrame) Guard(nullptr, "after frame", h.second);
}

void Engine::Destroy(Object* obj) {
    // The flag makes repeated requests for one object count once.
    if (!obj || obj->destroyPending_) return;
    obj->destroyPending_ = true;
    S().pendingDestroy.emplace_back(obj);
}

void Engine::DestroyImmediate(Object* obj) {
    if (!obj) return;
    Ref<Object> keep(obj);
    // Destroyed steps first, subtree depth first, while everything still exists.
    std::vector<Ref<Component>> comps;
    // Components that never awoke are left out, so a destroyed step runs only where a creation
    // step was begun.
    auto collect = [&](auto& self, Object* o) -> void {
        for (auto& c : o->Components())
            if (c->awoken_) comps.emplace_back(c.get());
        for (size_t i = 0; i < o->ChildCount(); ++i)
            self(self, o->Child(i));
    };
    collect(collect, obj);
    for (auto& r : comps)
        if (Component* c = r.Get()) Guard(c->object(), "destroyed step", [c] { c->OnDestroy(); });
    // A destroyed step may itself have destroyed obj, in which case nothing is left to unlink.
    if (!keep) return;
    auto& list = obj->parent_ ? obj->parent_->children_ : obj->scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [obj](auto& u) { return u.get() == obj; });
    if (it != list.end()) {
        // Moved out and erased from the list before it dies, so code run by its destructor finds
        // the list consistent.
        std::unique_ptr<Object> dead = std::move(*it);
        list.erase(it);
        dead.reset();
    }
}

// Copies the tree, remaps its handles, attaches it to the scene and then wakes it, in that order.
// A null template gives null.
Object* Engine::Clone(const Object* tmpl) {
    if (!tmpl) return nullptr;
    State& s = S();
    CopyMap map;
    std::vector<Component*> copies;
    map.reserve(32);
    copies.reserve(16);
    s.suspend++;
    auto copy = [&](auto& self, const Object* src) -> std::unique_ptr<Object> {
        auto obj = std::make_unique<Object>(src->name);
        obj->components_.reserve(src->Components().size());
        CopyTree(src, obj.get(), map, copies);
        obj->active_ = src->activeSelf();
        obj->children_.reserve(src->ChildCount());
        for (size_t i = 0; i < src->ChildCount(); ++i) {
            auto child = self(self, src->Child(i));
            // Links are set by hand here; the single HierarchyChanged call below announces the
            // whole tree.
            child->parent_ = obj.get();
            obj->children_.push_back(std::move(child));
        }
        return obj;
    };
    std::unique_ptr<Object> root = copy(copy, tmpl);
    // Remapping waits until the whole tree is copied, as a handle may point to a node that comes
    // later in it. CopyOf also needs this sort.
    std::sort(map.begin(), map.end());
    RemapVisitor remap(map);
    for (Component* c : copies)
        c->Fields(remap);
    Scene& scene = ActiveScene();
    root->SetSceneRecursive(&scene);
    Object* raw = root.get();
    scene.roots_.push_back(std::move(root));
    Object::HierarchyChanged();
    // Must come before AwakeTree, which returns at once while the counter is above zero.
    s.suspend--;
    AwakeTree(raw);
    return raw;
}

void Engine::RegisterScene(const std::string& name, std::function<void(Scene&)> build) {
    S().sceneBuilders[name] = std::move(build);
}

bool Engine::HasScene(const std::string& name) {
    return S().sceneBuilders.count(name) > 0;
}

// The name isn't checked until the switch. Of several calls in one frame, the last wins.
void Engine::LoadScene(const std::string& name) {
    S().pendingScene = name;
    S().scenePending = true;
}

// An unknown name is logged and leaves the loaded scenes untouched.
bool Engine::LoadSceneNow(const std::string& name) {
    State& s = S();
    auto it = s.sceneBuilders.find(name);
    if (it == s.sceneBuilders.end()) {
        Log::Write("Scene '" + name + "' couldn't be loaded: no such scene");
        return false;
    }
    for (auto& sc : s.scenes) {
        // Goes through DestroyImmediate so destroyed steps run, and reads the count anew each time
        // because those steps may change the roots.
        while (sc->RootCount() > 0)
            DestroyImmediate(sc->Root(sc->RootCount() - 1));
    }
    s.scenes.clear();
    s.scenes.push_back(std::make_unique<Scene>(name));
    Scene& scene = *s.scenes.front();
    // Creation steps wait for the whole scene. A builder that throws is logged, and whatever it
    // had built stays and is woken.
    s.suspend++;
    Guard(nullptr, "scene build", [&] { it->second(scene); });
    s.suspend--;
    for (Object* root : scene.Roots())
        AwakeTree(root);
    return true;
}

void Engine::RegisterTemplate(const std::string& path, std::function<Object*()> build) {
    S().templateBuilders[path] = std::move(build);
    // Forgets the cached object, so the next LoadTemplate uses the new builder.
    S().templates.erase(path);
}

Object* Engine::LoadTemplate(const std::string& path) {
    State& s = S();
    auto found = s.templates.find(path);
    // A cached template that has since been destroyed fails this test and is built again.
    if (found != s.templates.end() && found->second) return found->second.Get();
    auto it = s.templateBuilders.find(path);
    if (it == s.templateBuilders.end()) return nullptr;
    s.storeBuild++;
    Object* obj = nullptr;
    // Unlike a scene builder's, this exception goes on to the caller. The counter must be restored
    // first, or later objects would keep landing in the store with their creation steps held back.
    try {
        obj = it->second();
    } catch (...) {
        s.storeBuild--;
        throw;
    }
    s.storeBuild--;
    s.templates[path] = Ref<Object>(obj);
    return obj;
}

void Engine::AddHook(HookPhase phase, std::function<void()> fn) {
    S().hooks.emplace_back(phase, std::move(fn));
}

// Asked from inside the task phase, this can include finished entries that haven't been swept yet.
size_t Engine::TaskCount() {
    return S().tasks.size();
}

// Inactive objects count too.
size_t Engine::ObjectCount() {
    size_t n = 0;
    std::function<void(Object*)> count = [&](Object* o) {
        ++n;
        for (size_t i = 0; i < o->ChildCount(); ++i)
            count(o->Child(i));
    };
    for (auto& sc : S().scenes)
        for (size_t i = 0; i < sc->RootCount(); ++i)
            count(sc->Root(i));
    return n;
}

void Engine::StartTaskOn(Component* owner, Task task) {
    Object* obj = owner->object();
    if (!obj || !obj->activeInHierarchy()) {
        Log::Write("Coroutine couldn't be started because the game object '" +
                   (obj ? obj->name : std::string("?")) + "' is inactive!");
        return;
    }
    // From here on the coroutine belongs to this function, which must either destroy it or put it
    // in the task list.
    Task::Handle h = task.Release();
    if (!h) return;
    std::string name = obj->name;
    h.resume(); // runs up to the first wait at once
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            Log::Write("Exception in timed task of '" + name + "': " + e.what());
        } catch (...) {
            Log::Write("Exception in timed task of '" + name + "'");
        }
    }
    // A task that finishes without waiting never enters the list.
    if (h.done()) {
        h.destroy();
        return;
    }
    // When called from a task that Frame is resuming, this may reallocate the list, which is why
    // Frame indexes it again.
    S().tasks.push_back({h, Ref<Component>(owner)});
}

Scene::~Scene() {
    // Roots go one at a time from the back.
    while (!roots_.empty())
        roots_.pop_back();
}

std::vector<Object*> Scene::Roots() const {
    std::vector<Object*> out;
    for (auto& r : roots_)
        out.push_back(r.get());
    return out;
}

namespace {

// The first of the siblings (in order), or of their descendants, whose path (Object::Path) from
// their part on is path's rest from `from`. Only the nodes whose own part begins that rest are
// walked: a board of thousands of pieces is not walked whole, nor each piece's siblings counted
// for every piece, to find a window.
Object* FindAmong(size_t count, const std::function<Object*(size_t)>& sibling,
                  const std::string& path, size_t from) {
    struct Seen {
        int same = -1; // siblings of that name, counted when first needed
        int mine = 0;  // those of them passed so far
    };
    std::map<std::string, Seen> names;
    for (size_t i = 0; i < count; ++i) {
        Object* o = sibling(i);
        const std::string& name = o->name;
        // A cheap test on the bare name first, so namesakes are counted only for names that can
        // match. from is at most the path's length, which compare accepts.
        if (path.compare(from, name.size(), name) != 0) continue;
        Seen& seen = names[name];
        if (seen.same < 0) {
            seen.same = 0;
            for (size_t k = 0; k < count; ++k)
                seen.same += sibling(k)->name == name;
        }
        std::string part = name;
        // An index is added only among namesakes. With two siblings called Row and the path
        // Row[1]/Ok, the first gives Row[0] and fails; the second gives Row[1], ends at 6 on the
        // slash, and the search goes on below it from 7.
        if (seen.same > 1) {
            // Appended piece by piece: g++ 12 at -O3 warns falsely on a joined temporary here.
            part += '[';
            part += std::to_string(seen.mine);
            part += ']';
        }
        ++seen.mine;
        if (path.compare(from, part.size(), part) != 0) continue;
        const size_t end = from + part.size();
        if (end == path.size()) return o;
        // The part was just the start of a longer name: Win matches the beginning of Window/Ok,
        // but the next character is d.
        if (path[end] != '/') continue;
        if (Object* f = FindAmong(
                o->ChildCount(), [o](size_t k) { return o->Child(k); }, path, end + 1))
            return f;
    }
    return nullptr;
}

} // namespace

// Finds inactive objects as well, and gives null when nothing matches.
Object* Scene::FindPath(const std::string& path) const {
    return FindAmong(
        roots_.size(), [this](size_t i) { return roots_[i].get(); }, path, 0);
}

} // namespace tess
