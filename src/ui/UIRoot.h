#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AdSdk.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Ui.h"
#include "platform/Value.h"
#include "ui/WindowName.h"

namespace tess {

// The window manager: windows are cloned by name from "Store/" templates under this root, handed
// their data, revealed, hidden and closed through their UIGroups. It also fits the canvas to the
// screen. The operations are static so that anyone can open windows without holding the root.
class UIRoot : public ComponentOf<UIRoot> {
  public:
    static constexpr const char* kTypeName = "UIRoot";

    bool clearOnStart = false;
    float minSize = 625;
    float maxSize = 700;
    Ref<RectNode> rt;                            // unset until initialised
    std::shared_ptr<ads::BannerView> bannerView; // only HideAd reads it

    // Canvas fit, shared by every root for the whole run.
    static inline float size = 0;                            // canvas units to screen pixels
    static inline int32_t width = 0, height = 0;             // root rectangle in canvas units
    static inline int32_t screenWidth = 0, screenHeight = 0; // screen at the last fit

    // The first active root of the loaded scenes, cached while it lives; none when there is none.
    static UIRoot* instance();
    // Lists the canvas fit for the scene dump.
    static void RegisterStatics();

    void Init();

    // Clones "Store/" + prefName under root (the window root when none); none when no template.
    static Object* Load(const std::string& prefName, Object* root = nullptr);
    static Object* Load(WindowName prefName, Object* root = nullptr);
    static Object* Load(const std::string& prefName, float delay);
    static Object* Load(const std::string& prefName, const Args& args);
    static Object* Load(WindowName prefName, const Args& args);
    static Object* Load(const std::string& prefName, float delay, const Args& args);
    static Object* Load(WindowName prefName, float delay, const Args& args);

    static void SetData(Object* obj, const Args& args);
    static void Show(Object* obj, float delay = 0, Callback onShow = {});
    static void Hide(Object* obj, float delay = 0, Callback onHide = {});
    static void Hide(const std::string& objName, float delay = 0, Callback onHide = {});
    static void Close(Object* obj, float delay = 0, Callback onClose = {});
    static void Close(const std::vector<std::string>& objNames);
    static void Close(const std::vector<WindowName>& objNames);
    static void CloseAll();
    static void CloseAllExceptFor(const std::vector<std::string>& objNames);
    static void CloseAllExceptFor(const std::vector<WindowName>& objNames);
    static void OnClose(Object* obj, Callback onClose);
    static void Clear();
    void HideAd();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    bool OnMessage(std::string_view op, const Args* args) override;
    void Fields(FieldVisitor& v) override;

  private:
    static UIRoot& Required();
    static std::vector<std::string> Names(const std::vector<WindowName>& names);
    static void CloseChildren(const std::vector<std::string>& names, bool chosenWhenListed);
};

} // namespace tess
