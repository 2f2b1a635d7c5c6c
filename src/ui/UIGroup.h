#pragma once
#include <memory>

#include "platform/AdSdk.h"
#include "platform/Component.h"
#include "platform/Task.h"
#include "platform/Ui.h"
#include "platform/Value.h"

namespace tess {

// Makes a window, or a part of one, appear and disappear. Each request flips the `show` flag and
// starts a timed task; when its delay is over the task acts only if the flag still points its way,
// so the last accepted request wins.
class UIGroup : public ComponentOf<UIGroup> {
  public:
    static constexpr const char* kTypeName = "UIGroup";

    UIGroup() = default;
    // A copy gets its own callback lists and no banner: every created group requests its own.
    UIGroup(const UIGroup& other);
    ~UIGroup() override;

    Ref<Fader> cg;
    Ref<Animator> anim;
    CallbackList onShow; // run after every reveal
    CallbackList onHide; // run after every conceal; only ever grows
    std::unique_ptr<ads::BannerView> bannerView;
    bool show = false;

    // args: [delay (float)] or [delay, callback list].
    void Show(const Args& args);
    void Hide(const Args& args);
    void AddOnClose(Callback callBack);
    void Remove();

    void Awake() override;
    void OnDestroy() override;
    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;

  private:
    Task IShow(float delay);
    Task IHide(float delay);
    void RequestBanner();
};

} // namespace tess
