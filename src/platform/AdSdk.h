#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tess {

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
    ~BannerView();
    void LoadAd(const AdRequest& request);
    void Hide();
    void Show();
    void Destroy();
    bool IsVisible() const { return visible_ && !destroyed_; }
    bool IsLoaded() const { return loaded_; }
    AdSize size() const { return size_; }

  private:
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    bool visible_ = true, destroyed_ = false, loaded_ = false;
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
// Installs the drawing of banners and the interstitial card, and the tap that dismisses it.
void Install();
// Seconds an interstitial takes to load.
inline constexpr float kInterstitialLoadSeconds = 1.0f;

} // namespace ads
} // namespace tess
