#include "ui/UIGroup.h"

#include "platform/Engine.h"
#include "platform/Screen.h"
#include "ui/UIRoot.h"

#ifndef TESSERA_BANNER_AD_UNIT
#define TESSERA_BANNER_AD_UNIT "test-banner-0000000000"
#endif

namespace tess {
namespace {

CallbackList CopyList(const CallbackList& list) {
    return list ? std::make_shared<std::vector<Callback>>(*list) : nullptr;
}

// Runs the entries present when the walk starts. Each callback is copied out first: one that
// appends to the list may move the vector's storage while it runs.
void RunList(const CallbackList& list) {
    if (!list) return;
    CallbackList keep = list;
    const size_t n = keep->size();
    for (size_t i = 0; i < n && i < keep->size(); ++i) {
        Callback cb = (*keep)[i];
        if (cb) cb();
    }
}

float DelayOf(const Args& args) {
    return args.empty() ? 0.0f : ArgAs<float>(args, 0);
}

void ListField(FieldVisitor& v, const char* name, const CallbackList& list) {
    v.Record(name, list != nullptr, [&list](FieldVisitor& f) {
        int32_t count = static_cast<int32_t>(list->size());
        f.Field("count", count);
    });
}

} // namespace

UIGroup::UIGroup(const UIGroup& other)
    : ComponentOf<UIGroup>(other), cg(other.cg), anim(other.anim), onShow(CopyList(other.onShow)),
      onHide(CopyList(other.onHide)), show(other.show) {}

UIGroup::~UIGroup() = default;

void UIGroup::Awake() {
    ads::MobileAds::Initialize([](const ads::InitializationStatus&) {});
    RequestBanner();
    // Before fetching the fader: the reveal reads it only after its wait, at the next frame
    // soonest.
    UIRoot::Show(object(), 0.0f, {});
    cg = object()->GetComponent<Fader>();
    if (cg) {
        cg->opacity = 0;
        cg->interactable = false;
    }
    anim = object()->GetComponent<Animator>();
}

void UIGroup::RequestBanner() {
    bannerView = std::make_unique<ads::BannerView>(
        TESSERA_BANNER_AD_UNIT, ads::AdSize::AnchoredAdaptiveLandscape(Screen::width),
        ads::AdPosition::Bottom);
    bannerView->LoadAd(ads::AdRequest{});
}

void UIGroup::OnDestroy() {
    // Without this every window opened would leave its banner behind for the rest of the run.
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
}

void UIGroup::Show(const Args& args) {
    if (show) return;
    show = true;
    float delay = DelayOf(args);
    if (args.size() >= 2) onShow = ArgAs<CallbackList>(args, 1);
    StartTask(IShow(delay));
}

void UIGroup::Hide(const Args& args) {
    if (!show) return; // a callback list given with it is dropped
    show = false;
    float delay = DelayOf(args);
    if (args.size() >= 2) {
        CallbackList extra = ArgAs<CallbackList>(args, 1);
        if (!onHide) {
            onHide = CopyList(extra);
        } else if (extra) {
            onHide->insert(onHide->end(), extra->begin(), extra->end());
        }
    }
    StartTask(IHide(delay));
}

Task UIGroup::IShow(float delay) {
    co_await Wait(delay);
    if (!show) co_return;
    // Input first, so a control never looks ready while it still refuses taps.
    if (cg) cg->interactable = true;
    if (!anim) {
        if (cg) cg->opacity = 1;
    } else {
        anim->SetBool("show", true);
        anim->SetBool("hide", false);
    }
    // A local copy: a callback may destroy this group at once.
    CallbackList list = onShow;
    RunList(list);
}

Task UIGroup::IHide(float delay) {
    co_await Wait(delay);
    if (show) co_return;
    if (cg) cg->interactable = false;
    if (!anim) {
        if (cg) cg->opacity = 0;
    } else {
        anim->SetBool("show", false);
        anim->SetBool("hide", true);
    }
    CallbackList list = onHide;
    RunList(list);
}

void UIGroup::AddOnClose(Callback callBack) {
    if (!onHide) onHide = std::make_shared<std::vector<Callback>>();
    onHide->push_back(std::move(callBack));
}

void UIGroup::Remove() {
    Engine::Destroy(object());
}

bool UIGroup::OnMessage(std::string_view op, const Args* args) {
    static const Args kNone;
    if (op == "Show") {
        Show(args ? *args : kNone);
        return true;
    }
    if (op == "Hide") {
        Hide(args ? *args : kNone);
        return true;
    }
    if (op == "Remove") {
        Remove();
        return true;
    }
    return false;
}

void UIGroup::Fields(FieldVisitor& v) {
    v.Field("cg", cg);
    v.Field("anim", anim);
    ListField(v, "onShow", onShow);
    ListField(v, "onHide", onHide);
    v.Record("bannerView", bannerView != nullptr, [this](FieldVisitor& f) {
        bool loaded = bannerView->IsLoaded();
        bool visible = bannerView->IsVisible();
        f.Field("loaded", loaded);
        f.Field("visible", visible);
    });
    v.Field("show", show);
}

} // namespace tess
