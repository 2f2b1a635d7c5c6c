// Engine figures: one bus delivery to 100 handlers, one clone of a 30-object template.
#include <benchmark/benchmark.h>

#include "events/EventDispatcher.h"
#include "platform/Engine.h"
#include "platform/Render.h"

using namespace tess;

namespace {

// Serves both benchmarks: calls counts deliveries, peer gives the template references between its
// objects. Fields reports peer alone.
class Listener : public ComponentOf<Listener> {
  public:
    static constexpr const char* kTypeName = "Listener";
    int calls = 0;
    Ref<Object> peer;
    void Fields(FieldVisitor& v) override { v.Field("peer", peer); }
};

void BM_DeliveryTo100Handlers(benchmark::State& state) {
    Engine::Reset();
    EventDispatcher::ResetForTests();
    Listener* owner = Object::Create("Owner")->AddComponent<Listener>();
    // Two handlers a round, one without arguments and one taking Args: 50 rounds make 100, so one
    // delivery raises calls by 100.
    for (int i = 0; i < 50; ++i) {
        EventDispatcher::Add(EventName::GameOver, owner, [owner] { ++owner->calls; });
        EventDispatcher::Add(EventName::GameOver, owner, [owner](const Args&) { ++owner->calls; });
    }
    const Args args{int32_t{1}};
    for (auto _ : state)
        EventDispatcher::SendEvent(EventName::GameOver, args);
    benchmark::DoNotOptimize(owner->calls);
    // The handlers hold a bare pointer to owner, so they go before the engine reset takes the
    // object away.
    EventDispatcher::ResetForTests();
    Engine::Reset();
}
BENCHMARK(BM_DeliveryTo100Handlers)->Unit(benchmark::kMicrosecond);

void BM_Clone30ObjectTemplate(benchmark::State& state) {
    Engine::Reset();
    Object* tmpl = Object::Create("Template");
    tmpl->SetActive(false);
    std::vector<Object*> all{tmpl};
    for (int i = 1; i < 30; ++i) {
        // Parent (i - 1) / 3 gives each object up to three children: parts 1 to 3 sit under the
        // template, part 29 under part 9.
        Object* o = Object::Create("Part" + std::to_string(i), all[size_t(i - 1) / 3]);
        o->AddComponent<QuadRenderer>();
        o->AddComponent<BoxCollider>();
        // Index i / 2 is below i, so the peer already exists and lies inside the template: part 1
        // points at the root, part 29 at part 14.
        o->AddComponent<Listener>()->peer = all[size_t(i) / 2];
        all.push_back(o);
    }
    for (auto _ : state) {
        Object* copy = Engine::Clone(tmpl);
        // The copy is destroyed off the clock, and in each iteration, so copies do not pile up in
        // the scene.
        state.PauseTiming();
        Engine::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    Engine::Reset();
}
BENCHMARK(BM_Clone30ObjectTemplate)->Unit(benchmark::kMicrosecond);

} // namespace
