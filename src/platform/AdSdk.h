#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tess {

struct DrawItem;

// The in-process stand-in of the mobile ad SDK: it serves placeholder adverts and downloads
// nothing.
namespace ads {

enum class AdapterState { NotReady = 0, Ready = 1 };
struct AdapterStatus {
    AdapterState state = AdapterState::NotReady;
    std::string description;
};
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
};

struct AdRequest {}; // the default request: no targeting, no extras

struct AdSize {
    int width = 0, height = 0; // pixels
    // Made by AnchoredAdaptiveLandscape: such a banner spans the screen's width, so its height
    // follows that width when the window is resized or the device turned.
    bool adaptive = false;
    // The anchored adaptive banner size for landscape at the given width.
    static AdSize AnchoredAdaptiveLandscape(int width);
};
enum class AdPosition { Bottom, Top };

class MobileAds {
  public:
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    // What the stand-in reports; tests may change it.
    static InitializationStatus& SimulatedStatus();
};

class BannerView {
  public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;
    ~BannerView();
    void LoadAd(const AdRequest& request);
    void Hide();
    void Show();
    void Destroy();
    bool IsVisible() const { return visible_ && !destroyed_; }
    bool IsLoaded() const { return loaded_; }
    // Its size now: an adaptive banner's as requested at the screen's present width.
    AdSize size() const;

  private:
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    bool visible_ = true, destroyed_ = false, loaded_ = false;
    unsigned long long loadOrder_ = 0; // the latest load is the one drawn
    friend void Draw(std::vector<DrawItem>& out);
    friend int BottomStripHeight();
};

class InterstitialAd {
  public:
    explicit InterstitialAd(std::string adUnitId);
    ~InterstitialAd();
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();

  private:
    std::string unit_;
    double loadedAt_ = -1; // game time at which loading finishes; -1 before a load
};

struct Counters {
    int bannersRequested = 0;
    int bannersAlive = 0;
    int interstitialsRequested = 0;
    int interstitialsShown = 0;
};
Counters& Stats();
// Whether a shown interstitial covers the screen (a tap dismisses it).
bool InterstitialShowing();
// Whether the card takes this frame's pointer input: while it shows, and in the frame of the tap
// that closes it (so that tap reaches nothing beneath).
bool InputCaptured();
// Pixels at the bottom of the screen that the banner takes while any bottom banner is alive
// (shown or loading): the tallest of them, or the one a window requests at this screen width,
// whichever is taller. 0 without banners; at most the screen's height.
int BottomStripHeight();
// Installs the drawing of banners and the interstitial card, and the tap that dismisses it;
// calling it again does nothing. It installs the UI first, so adverts draw over the canvas.
void Install();
// The visible banner and the interstitial card as draw items (the installed overlay).
void Draw(std::vector<DrawItem>& out);
// One frame of the card's tap handling (the installed hook).
void HandleTap();
// Seconds an interstitial takes to load.
inline constexpr float kInterstitialLoadSeconds = 1.0f;

} // namespace ads
} // namespace tess
