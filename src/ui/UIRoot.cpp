/*
 * Opens, shows, hides and closes windows, and scales the root to the screen. Load clones a
 * template under a parent, restores its authored rectangle and names it so that the by-name calls
 * can find it. Show and Hide pass requests on to the UIGroups on the object and below it, while
 * Close adds the window's removal to its own group's hide callbacks. The canvas fit is split over
 * a frame: Update computes the shared size, width and height, then LateUpdate applies them to the
 * root.
 */
#include "ui/UIRoot.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Statics.h"
#include "ui/UIGroup.h"
#include "util/Lib.h"

namespace tess {
namespace {

Ref<UIRoot>& Cached() {
    static Ref<UIRoot> cached;
    return cached;
}

bool Near(Vec2 a, Vec2 b) {
    return (a - b).Length() < 1e-5f;
}

CallbackList ListOf(std::vector<Callback> callbacks) {
    return std::make_shared<std::vector<Callback>>(std::move(callbacks));
}

} // namespace

// The scenes are searched only while the cached reference is empty. A search that finds nothing is
// not remembered, so the next call searches again.
UIRoot* UIRoot::instance() {
    Ref<UIRoot>& cached = Cached();
    if (!cached) {
        cached = nullptr;
        for (Scene* scene : Engine::Scenes()) {
            for (Object* top : scene->Roots()) {
                if (UIRoot* found = top->GetComponentInChildren<UIRoot>()) {
                    cached = found;
                    return found;
                }
            }
        }
    }
    return cached.Get();
}

UIRoot& UIRoot::Required() {
    UIRoot* root = instance();
    if (!root) throw std::runtime_error("no window root (UIRoot) in the loaded scenes");
    return *root;
}

void UIRoot::RegisterStatics() {
    Statics::Register("UIRoot", [](FieldVisitor& v) {
        v.Field("size", UIRoot::size);
        v.Field("width", UIRoot::width);
        v.Field("height", UIRoot::height);
        v.Field("screenWidth", UIRoot::screenWidth);
        v.Field("screenHeight", UIRoot::screenHeight);
    });
}

void UIRoot::Awake() {
    Init();
}

void UIRoot::Init() {
    // A set rt marks the work as done, so the clearing does not repeat and remove windows opened
    // since.
    if (rt) return;
    rt = object()->GetComponent<RectNode>();
    if (clearOnStart) Lib::RemoveObjects(object());
}

Object* UIRoot::Load(const std::string& prefName, Object* root) {
    UIRoot& self = Required();
    if (!root) root = self.object();
    // Init may clear the root's children, so it has to run before the new window can become one of
    // them, even if Awake has not come yet.
    self.Init();
    Object* tmpl = Engine::LoadTemplate("Store/" + prefName);
    if (!tmpl) {
        Log::Write("Root: Не найден объект для добавления: " + prefName);
        return nullptr;
    }
    // The clone's groups mark themselves shown and start their reveals inside Clone.
    Object* clone = Engine::Clone(tmpl);
    RectNode* rect = clone->GetComponent<RectNode>();
    Vec3 position;
    Vec2 offsetMin, offsetMax;
    // Read before SetParent, so the authored values can be written back after the move.
    if (rect) {
        position = rect->anchoredPosition;
        offsetMin = rect->offsetMin();
        offsetMax = rect->offsetMax();
    }
    clone->SetParent(root, true);
    clone->localScale = {1, 1, 1};
    if (rect) {
        if (Near(rect->anchorMin, {0, 0}) && Near(rect->anchorMax, {1, 1})) {
            // A window stretched over its parent keeps its authored margins.
            rect->anchoredPosition = {0, 0, 0};
            rect->SetOffsetMin(offsetMin);
            rect->SetOffsetMax(offsetMax);
        } else {
            rect->anchoredPosition = position;
        }
    }
    // Hide and CloseChildren match windows by this name.
    clone->name = prefName;
    return clone;
}

Object* UIRoot::Load(WindowName prefName, Object* root) {
    return Load(WindowNameText(prefName), root);
}

Object* UIRoot::Load(const std::string& prefName, float delay) {
    Object* window = Load(prefName, static_cast<Object*>(nullptr));
    if (window) Show(window, delay, {});
    return window;
}

Object* UIRoot::Load(const std::string& prefName, const Args& args) {
    return Load(prefName, 0.0f, args);
}

Object* UIRoot::Load(WindowName prefName, const Args& args) {
    return Load(WindowNameText(prefName), 0.0f, args);
}

Object* UIRoot::Load(const std::string& prefName, float delay, const Args& args) {
    Object* window = Load(prefName, static_cast<Object*>(nullptr));
    if (!window) return nullptr;
    // The reveals wait until the next frame at the soonest, so SetData is sent before they act.
    Show(window, delay, {});
    SetData(window, args);
    return window;
}

Object* UIRoot::Load(WindowName prefName, float delay, const Args& args) {
    return Load(WindowNameText(prefName), delay, args);
}

void UIRoot::SetData(Object* obj, const Args& args) {
    obj->SendMessage("SetData", args);
}

void UIRoot::Show(Object* obj, float delay, Callback onShow) {
    UIGroup* own = obj->GetComponent<UIGroup>();
    // Only the object's own group gets the callback, so it does not run again for each group
    // below. An empty one is skipped when the list runs.
    if (own) own->Show({delay, ListOf({std::move(onShow)})});
    // Inactive parts too: they are marked shown now and stay so until they are hidden.
    for (UIGroup* group : obj->GetComponentsInChildren<UIGroup>(true))
        if (group != own) group->Show({delay});
}

void UIRoot::Hide(Object* obj, float delay, Callback onHide) {
    UIGroup* own = obj->GetComponent<UIGroup>();
    if (own) own->Hide({delay, ListOf({std::move(onHide)})});
    // Inactive parts are passed over here, unlike in Show.
    for (UIGroup* group : obj->GetComponentsInChildren<UIGroup>(false))
        if (group != own) group->Hide({delay});
}

void UIRoot::Hide(const std::string& objName, float delay, Callback onHide) {
    if (Object* child = Required().object()->Find(objName)) Hide(child, delay, std::move(onHide));
}

void UIRoot::Close(Object* obj, float delay, Callback onClose) {
    UIGroup* own = obj->GetComponent<UIGroup>();
    if (!own) {
        // Nothing to fade: such a child goes at the end of the frame, once.
        if (obj->IsDestroyPending()) return;
        Engine::Destroy(obj);
        if (onClose) onClose();
        return;
    }
    Ref<UIGroup> group(own);
    Callback remove = [group] {
        if (group) group->Remove();
    };
    // UIGroup appends these to its hide list, so callbacks added earlier through OnClose run
    // first, then the removal, then onClose. If the group is already hidden, Hide returns before
    // taking the list, and a second Close adds nothing.
    own->Hide({delay, ListOf({std::move(remove), std::move(onClose)})});
}

std::vector<std::string> UIRoot::Names(const std::vector<WindowName>& names) {
    std::vector<std::string> out;
    out.reserve(names.size());
    for (WindowName n : names)
        out.push_back(WindowNameText(n));
    return out;
}

// A child is closed when its being listed equals chosenWhenListed. With names {"Win_Board"}, true
// closes Win_Board and false closes the others; CloseAll passes an empty list with false, which
// closes every child, since none is listed.
void UIRoot::CloseChildren(const std::vector<std::string>& names, bool chosenWhenListed) {
    for (Object* child : Required().object()->Children()) {
        bool listed = std::find(names.begin(), names.end(), child->name) != names.end();
        if (listed == chosenWhenListed) Close(child, 0.0f, {});
    }
}

void UIRoot::Close(const std::vector<std::string>& objNames) {
    CloseChildren(objNames, true);
}
void UIRoot::Close(const std::vector<WindowName>& objNames) {
    Close(Names(objNames));
}
void UIRoot::CloseAll() {
    CloseChildren({}, false);
}
void UIRoot::CloseAllExceptFor(const std::vector<std::string>& objNames) {
    CloseChildren(objNames, false);
}
void UIRoot::CloseAllExceptFor(const std::vector<WindowName>& objNames) {
    CloseAllExceptFor(Names(objNames));
}

void UIRoot::OnClose(Object* obj, Callback onClose) {
    // The callback joins the group's hide list, so a plain Hide runs it as well as Close.
    if (UIGroup* own = obj->GetComponent<UIGroup>()) own->AddOnClose(std::move(onClose));
}

void UIRoot::Clear() {
    Lib::RemoveObjects(Required().object());
}

void UIRoot::HideAd() {
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView->Hide();
}

void UIRoot::Update() {
    // The recorded screen size must stay the old one until LateUpdate; recording it here would
    // make LateUpdate return before applying the new fit.
    if (Screen::width == screenWidth && Screen::height == screenHeight) return;
    size = 1;
    width = Screen::width;
    height = Screen::height;
    float longer = static_cast<float>(std::max(Screen::width, Screen::height));
    // The longer side becomes maxSize canvas units: 1400 by 1050 pixels with maxSize 700 gives
    // size 2 and a canvas of 700 by 525. A longer side from minSize to maxSize keeps size 1, as
    // does a larger screen whose dpi is 10 or less.
    if (minSize > longer || (maxSize < longer && Screen::dpi > 10)) {
        size = longer / maxSize;
    } else {
        return;
    }
    width = static_cast<int32_t>(static_cast<float>(Screen::width) / size);
    height = static_cast<int32_t>(static_cast<float>(Screen::height) / size);
}

void UIRoot::LateUpdate() {
    if (Screen::width == screenWidth && Screen::height == screenHeight) return;
    screenWidth = Screen::width;
    screenHeight = Screen::height;
    // Odd sides lose one unit, so half of each is a whole number: 700 by 525 becomes 700 by 524.
    if (width % 2 != 0) width -= 1;
    if (height % 2 != 0) height -= 1;
    if (rt) rt->SetSize({static_cast<float>(width), static_cast<float>(height)});
    object()->localScale = {size, size, 1};
}

bool UIRoot::OnMessage(std::string_view op, const Args*) {
    if (op == "HideAd") {
        HideAd();
        return true;
    }
    if (op == "CloseAll") {
        CloseAll();
        return true;
    }
    if (op == "Clear") {
        Clear();
        return true;
    }
    return false;
}

void UIRoot::Fields(FieldVisitor& v) {
    v.Field("clearOnStart", clearOnStart);
    v.Field("minSize", minSize);
    v.Field("maxSize", maxSize);
    v.Field("rt", rt);
    v.Record("bannerView", bannerView != nullptr, [this](FieldVisitor& f) {
        bool visible = bannerView->IsVisible();
        f.Field("visible", visible);
    });
}

} // namespace tess
