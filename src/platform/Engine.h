#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Scene.h"

namespace tess {

enum class HookPhase {
    BeforeUpdate, // after first-frame steps, before per-frame steps (UI input runs here)
    AfterFrame,   // after deferred destruction and scene switches
};

// The engine core: loaded scenes, the frame loop, timed tasks, destruction, cloning, the store of
// object templates and scene loading. All on the main thread.
class Engine {
  public:
    // Drops every scene, template, task and pending destruction; resets time. Hooks and registered
    // scene and template builders stay.
    static void Reset();

    static Scene& ActiveScene();
    static Scene& StoreScene();
    static std::vector<Scene*> Scenes();
    // Whether the scene is one of the loaded ones (the template store is not).
    static bool IsLoaded(const Scene* scene);

    // One frame: first-frame steps, UI hooks, per-frame steps, after-frame steps, timed tasks,
    // deferred destruction, then a pending scene switch.
    static void Frame(float dt);

    static void Destroy(Object* obj);
    static void DestroyImmediate(Object* obj);

    // Copies a subtree as a new top-level object of the active scene. References into the subtree
    // are remapped to the copies; the creation steps of its active components run before it
    // returns.
    static Object* Clone(const Object* tmpl);

    // Scenes are authored in code: a builder fills a new scene.
    static void RegisterScene(const std::string& name, std::function<void(Scene&)> build);
    static bool HasScene(const std::string& name);
    // Replaces all loaded scenes after the current frame.
    static void LoadScene(const std::string& name);
    // Replaces all loaded scenes now (front end start-up, tests).
    static bool LoadSceneNow(const std::string& name);

    // Object templates by resource path, built on first use.
    static void RegisterTemplate(const std::string& path, std::function<Object*()> build);
    static Object* LoadTemplate(const std::string& path);

    static void AddHook(HookPhase phase, std::function<void()> fn);

    // A notice from the front end about the app's life (see AppNotice.h): delivered at once as the
    // message op, without an argument, to every component of every active object of the loaded
    // scenes. A component that fails is logged and the others still hear it.
    static void Notify(std::string_view op);

    // Runs fn, logging an escaping exception with the object's name instead of passing it on.
    static void Guard(const Object* obj, const char* what, const std::function<void()>& fn);

    // Number of timed tasks waiting.
    static size_t TaskCount();
    // Number of live scene objects in loaded scenes (store templates excluded).
    static size_t ObjectCount();

  private:
    friend class Object;
    friend class Component;
    static bool LifecycleSuspended();
    static Scene& CreationScene();
    static void AwakeTree(Object* obj);
    static void StartTaskOn(Component* owner, Task task);
};

} // namespace tess
