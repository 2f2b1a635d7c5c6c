/*
 * Keeps the simulated adverts' state and turns it into draw items. Banners enter one shared State
 * when constructed and leave it on Destroy; loading gives a banner an order number, and Draw picks
 * the visible loaded one with the highest. An interstitial has to be loaded and its load time has
 * to pass before Show raises the card. The card belongs to the shared State, not to the advert
 * object, so it stays up until HandleTap lowers it. InputCaptured reads that same state to hold
 * back the pointer.
 */
#include "platform/AdSdk.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/Text.h"
#include "platform/Texture.h"
#include "platform/Time.h"
#include "platform/UiTree.h"

namespace tess::ads {
namespace {

struct State {
    std::vector<BannerView*> banners; // alive, not destroyed
    unsigned long long loads = 0;
    bool cardShowing = false;
    bool cardPressed = false; // the tap that closes the card began while it showed
    long long shownFrame = -1, closedFrame = -1;
};

State& S() {
    static State s;
    // Engine::Reset starts the frame count again: a card from before it belongs to a world that
    // is gone, and must not swallow the taps of the next one.
    if (Time::frameCount < s.shownFrame) {
        s.cardShowing = false;
        s.cardPressed = false;
        s.shownFrame = -1;
    }
    // The restarted count would reach the old number again, and InputCaptured would then hold back
    // the pointer in that frame for no tap at all.
    if (Time::frameCount < s.closedFrame) s.closedFrame = -1;
    return s;
}

// Captions rendered once per text and pixel size.
const Texture* Caption(const std::string& text, int pixelSize) {
    static std::map<std::pair<std::string, int>, std::unique_ptr<Texture>> cache;
    TextRasterizer* raster = TextRasterizer::Get();
    // Returning before the cache is touched means captions appear as soon as a rasterizer is
    // installed.
    if (!raster || pixelSize <= 0) return nullptr;
    auto key = std::make_pair(text, pixelSize);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second.get();
    if (cache.size() > 16) cache.clear(); // the screen was resized many times; start over
    std::unique_ptr<Texture> t(raster->Render(text, pixelSize, false, 0, TextAlign::Center));
    return (cache[key] = std::move(t)).get();
}

// The fill goes over the border one pixel in from each edge, which leaves a one-pixel frame. A
// panel two pixels wide or high, or less, has no inside and shows the border colour alone.
void Panel(DrawList& out, const Rect& r, Color border, Color fill) {
    uitree::AddScreenQuad(out, r, border);
    if (r.width > 2 && r.height > 2)
        uitree::AddScreenQuad(out, {r.x + 1, r.y + 1, r.width - 2, r.height - 2}, fill);
}

void CentredCaption(DrawList& out, const Rect& r, const std::string& text, int pixelSize,
                    Color color) {
    const Texture* t = Caption(text, pixelSize);
    // A caption wider than its panel (the card on a narrow portrait screen) is drawn smaller,
    // so that it stays inside with a margin either side.
    const float room = r.width - 2 * std::max(4.0f, r.width * 0.05f);
    // Text width does not follow the pixel size exactly, so the result is measured again, up to
    // four times. In a panel 200 wide, room is 180; a caption 600 wide at size 40 is tried next at
    // 40 * 180 / 600 = 12.
    for (int tries = 0; t && room > 0 && t->width() > room && pixelSize > 6 && tries < 4; ++tries) {
        pixelSize = std::max(6, static_cast<int>(std::floor(pixelSize * room / t->width())));
        t = Caption(text, pixelSize);
    }
    if (!t) return;
    float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    uitree::AddScreenQuad(
        out, {std::round(r.x + (r.width - w) / 2), std::round(r.y + (r.height - h) / 2), w, h},
        color, t);
}

constexpr Color kBorder{0.42f, 0.45f, 0.52f, 1};
constexpr Color kFill{0.10f, 0.11f, 0.14f, 0.97f};
constexpr Color kCaption{0.80f, 0.82f, 0.87f, 1};

} // namespace

AdSize AdSize::AnchoredAdaptiveLandscape(int width) {
    // Like the real SDK's landscape anchored banners: about 7% of the width, between the
    // smallest (32) and the largest (90) banner height it serves.
    if (width <= 0) return {0, 0};
    // A width of 1000 gives 70; 400 gives 28, raised to 32; 1920 gives 134, lowered to 90.
    int height = static_cast<int>(std::lround(width * 0.07));
    return {width, std::clamp(height, 32, 90), true};
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // The callback runs before Initialize returns, so whatever it uses must be set up beforehand.
    if (onComplete) onComplete(SimulatedStatus());
}

InitializationStatus& MobileAds::SimulatedStatus() {
    static InitializationStatus status = [] {
        InitializationStatus s;
        s.adapters["PlaceholderBanner"] = {AdapterState::Ready, "Placeholder banners"};
        s.adapters["PlaceholderInterstitial"] = {AdapterState::Ready, "Placeholder interstitials"};
        return s;
    }();
    return status;
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : unit_(std::move(adUnitId)), size_(size), position_(position) {
    ++Stats().bannersAlive;
    S().banners.push_back(this);
}

BannerView::~BannerView() {
    Destroy();
}

AdSize BannerView::size() const {
    // Worked out at every call rather than stored, so a resized window needs no new load.
    return size_.adaptive ? AdSize::AnchoredAdaptiveLandscape(Screen::width) : size_;
}

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_) {
        Log::Write("Banner " + unit_ + ": load after Destroy ignored");
        return;
    }
    ++Stats().bannersRequested;
    loaded_ = true;
    // Numbers start at 1 and are shared by all banners, so loading a banner again brings it back
    // on top.
    loadOrder_ = ++S().loads;
}

void BannerView::Hide() {
    visible_ = false;
}
void BannerView::Show() {
    visible_ = true;
}

// The destructor calls this too, so a second call must not lower bannersAlive again. The shared
// list holds plain pointers; a banner left in it after its end would be read by Draw and
// BottomStripHeight.
void BannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    --Stats().bannersAlive;
    auto& all = S().banners;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

InterstitialAd::InterstitialAd(std::string adUnitId) : unit_(std::move(adUnitId)) {}
InterstitialAd::~InterstitialAd() = default;

void InterstitialAd::LoadAd(const AdRequest&) {
    ++Stats().interstitialsRequested;
    // Loading is only a point in game time: asked for at 10 s, the advert is ready from 11 s.
    // Another call before then starts the wait again.
    loadedAt_ = Time::time + kInterstitialLoadSeconds;
}

bool InterstitialAd::IsLoaded() const {
    // The small tolerance keeps rounding in the summed time from delaying readiness by a frame.
    // The sign test comes first because -1 would otherwise count as long past.
    return loadedAt_ >= 0 && Time::time + 1e-6 >= loadedAt_;
}

void InterstitialAd::Show() {
    if (!IsLoaded()) {
        Log::Write("Interstitial " + unit_ + ": not loaded, nothing shown");
        return;
    }
    ++Stats().interstitialsShown;
    loadedAt_ = -1; // an advert is shown once; the next one needs a new load
    State& s = S();
    s.cardShowing = true;
    // A press counts only if it comes after this, so releasing the tap that raised the card does
    // not close it.
    s.cardPressed = false;
    s.shownFrame = Time::frameCount;
}

Counters& Stats() {
    static Counters c;
    return c;
}

bool InterstitialShowing() {
    return S().cardShowing;
}

bool InputCaptured() {
    return S().cardShowing || S().closedFrame == Time::frameCount;
}

void HandleTap() {
    State& s = S();
    if (!s.cardShowing) return;
    if (Input::GetMouseButtonDown(0)) s.cardPressed = true;
    if (s.cardPressed && Input::GetMouseButtonUp(0)) {
        s.cardShowing = false;
        s.cardPressed = false;
        s.closedFrame = Time::frameCount;
    }
}

int BottomStripHeight() {
    int h = 0;
    // Hidden banners and ones not yet loaded count as well, so Hide and Show do not change the
    // reserved height. At a screen width of 1000, a fixed banner 50 high still reserves 70.
    for (const BannerView* b : S().banners)
        if (b->position_ == AdPosition::Bottom)
            h = std::max(
                {h, b->size().height, AdSize::AnchoredAdaptiveLandscape(Screen::width).height});
    return std::clamp(h, 0, std::max(Screen::height, 0));
}

void Draw(std::vector<DrawItem>& out) {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // They all share the bottom of the screen: the latest load is the one on top.
    const BannerView* shown = nullptr;
    for (const BannerView* b : S().banners)
        if (b->IsVisible() && b->IsLoaded() && (!shown || b->loadOrder_ > shown->loadOrder_))
            shown = b;
    const int shownHeight = shown ? shown->size().height : 0;
    if (shownHeight > 0) {
        float bh = std::min(static_cast<float>(shownHeight), h);
        Rect strip{0, shown->position_ == AdPosition::Top ? 0 : h - bh, w, bh};
        Panel(out, strip, kBorder, kFill);
        // A strip 40 high gets size 16; one 90 high would get 36 and is held at 22.
        int px = std::clamp(static_cast<int>(std::lround(bh * 0.4f)), 10, 22);
        CentredCaption(out, strip, "Advertisement", px, kCaption);
    }
    if (S().cardShowing) {
        // Drawn after the banner, so the dark sheet covers it along with the rest of the screen.
        uitree::AddScreenQuad(out, {0, 0, w, h}, {0.02f, 0.02f, 0.03f, 0.94f});
        // On a 1280 by 720 screen the card is 720 by 420, both at their upper limits, with its
        // corner at 280, 150.
        float cw = std::min(w * 0.7f, 720.0f), ch = std::min(h * 0.6f, 420.0f);
        Rect card{std::round((w - cw) / 2), std::round((h - ch) / 2), std::round(cw),
                  std::round(ch)};
        Panel(out, card, kBorder, kFill);
        int px = std::clamp(static_cast<int>(std::lround(h * 0.05f)), 14, 40);
        CentredCaption(out, card, "Advertisement — tap to close", px, kCaption);
    }
}

} // namespace tess::ads
