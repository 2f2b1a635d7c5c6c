#include "save/Settings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Sound.h"
#include "platform/Storage.h"

namespace tess {
namespace {

using nlohmann::json;

struct State {
    Settings current;
    bool loaded = false;
    std::string stored; // the bytes last read or written
};

State& TheState() {
    static State state;
    return state;
}

// The largest count across any kind offers.
constexpr int64_t kMaxCount = 50;

bool WholeIn(const json& v, int64_t lo, int64_t hi) {
    return v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(hi)) &&
           v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

// A key that is a whole number written out ("5"), as JSON keys are text.
bool KeyNumber(const std::string& key, int64_t lo, int64_t hi, int32_t& out) {
    if (key.empty() || key.size() > 10) return false;
    int64_t n = 0;
    size_t i = key[0] == '-' ? 1 : 0;
    if (i == key.size()) return false;
    for (; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return false;
        n = n * 10 + (key[i] - '0');
    }
    if (key[0] == '-') n = -n;
    if (n < lo || n > hi) return false;
    out = int32_t(n);
    return true;
}

} // namespace

Settings::Outcome Settings::Submit(const std::string& picture, int32_t pieceCount, double seconds,
                                   int32_t moves) {
    Outcome o;
    auto& byCount = records[picture];
    auto it = byCount.find(pieceCount);
    if (it == byCount.end()) {
        o.best = byCount[pieceCount] = Record{seconds, moves};
        o.newTime = o.newMoves = true;
        return o;
    }
    Record& r = it->second;
    if (seconds < r.seconds) {
        r.seconds = seconds;
        o.newTime = true;
    }
    if (moves < r.moves) {
        r.moves = moves;
        o.newMoves = true;
    }
    o.best = r;
    return o;
}

std::optional<Settings::Record> Settings::RecordFor(const std::string& picture,
                                                    int32_t pieceCount) const {
    auto p = records.find(picture);
    if (p == records.end()) return std::nullopt;
    auto r = p->second.find(pieceCount);
    if (r == p->second.end()) return std::nullopt;
    return r->second;
}

std::string Settings::ToJson() const {
    json kinds = json::object();
    for (const auto& [kind, count] : pieces)
        kinds[std::to_string(kind)] = count;
    json best = json::object();
    for (const auto& [picture, byCount] : records)
        for (const auto& [count, r] : byCount)
            best[picture][std::to_string(count)] = {{"seconds", r.seconds}, {"moves", r.moves}};
    const json out = {{"magic", kMagic},
                      {"version", kVersion},
                      {"pieces", kinds},
                      {"muted", muted},
                      {"records", best}};
    // A picture named from the disk may not be UTF-8; its bad bytes are written as U+FFFD.
    return out.dump(1, ' ', false, json::error_handler_t::replace);
}

std::optional<Settings> Settings::Parse(const std::string& bytes, std::string& error) {
    const json doc = json::parse(bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = bytes.empty() ? "the file is empty" : "the file is not whole JSON";
        return std::nullopt;
    }
    auto fail = [&](const std::string& why) {
        error = why;
        return std::nullopt;
    };
    const auto magic = doc.find("magic");
    if (magic == doc.end() || !magic->is_string() || magic->get<std::string>() != kMagic)
        return fail("the file does not hold settings");
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() ||
        version->get<int64_t>() != kVersion)
        return fail("unknown version " + (version == doc.end() ? "(none)" : version->dump()));
    Settings s;
    const auto kinds = doc.find("pieces");
    if (kinds == doc.end() || !kinds->is_object()) return fail("'pieces' must be an object");
    for (const auto& [key, count] : kinds->items()) {
        int32_t kind = 0;
        if (!KeyNumber(key, INT32_MIN, INT32_MAX, kind) || !WholeIn(count, 2, kMaxCount))
            return fail("'pieces' holds '" + key + "': " + count.dump());
        s.pieces[kind] = int32_t(count.get<int64_t>());
    }
    const auto muted = doc.find("muted");
    if (muted == doc.end() || !muted->is_boolean()) return fail("'muted' must be true or false");
    s.muted = muted->get<bool>();
    const auto best = doc.find("records");
    if (best == doc.end() || !best->is_object()) return fail("'records' must be an object");
    for (const auto& [picture, byCount] : best->items()) {
        if (!byCount.is_object()) return fail("the records of '" + picture + "' are not an object");
        for (const auto& [key, r] : byCount.items()) {
            int32_t count = 0;
            if (!KeyNumber(key, 1, kMaxCount * kMaxCount, count) || !r.is_object() ||
                !r.contains("seconds") || !r.contains("moves") || !r["seconds"].is_number() ||
                !WholeIn(r["moves"], 0, INT32_MAX))
                return fail("a record of '" + picture + "' is damaged");
            const double seconds = r["seconds"].get<double>();
            if (!std::isfinite(seconds) || seconds < 0)
                return fail("a record of '" + picture + "' is damaged");
            s.records[picture][count] = Record{seconds, int32_t(r["moves"].get<int64_t>())};
        }
    }
    return s;
}

Settings& Settings::Current() {
    State& st = TheState();
    if (st.loaded) return st.current;
    st.loaded = true;
    Storage* storage = Storage::Get();
    if (!storage) return st.current;
    const std::optional<std::string> bytes = storage->Read(kFile);
    if (!bytes) return st.current;
    std::string why;
    if (std::optional<Settings> s = Parse(*bytes, why)) {
        st.current = std::move(*s);
        st.stored = *bytes;
    } else {
        Log::Write(std::string("Settings: ") + kFile + " is damaged (" + why +
                   "); it is set aside and the defaults hold");
        storage->SetAside(kFile, *bytes);
    }
    return st.current;
}

bool Settings::Store() {
    State& st = TheState();
    Storage* storage = Storage::Get();
    if (!storage || !st.loaded) return false;
    st.current.muted = Sound::Muted();
    std::string bytes = st.current.ToJson();
    if (bytes == st.stored) return true;
    if (!storage->Write(kFile, bytes)) return false;
    st.stored = std::move(bytes);
    return true;
}

void Settings::ResetForTests() {
    TheState() = State{};
}

} // namespace tess
