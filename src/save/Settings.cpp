/*
 * Holds the one set of settings the program works with, loads it from storage on first use and
 * writes it back when it has changed. Current reads the file once and hands out a reference that
 * callers change in place; Store compares that object with a note of what the file holds and
 * writes only on a difference. Store does nothing until Current has been called. Parse forgives a
 * damaged entry but refuses a file whose outer shape is wrong, and such a file is set aside while
 * the defaults stay in force.
 */
#include "save/Settings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "flow/PlayStats.h"
#include "platform/Log.h"
#include "platform/Sound.h"
#include "platform/Storage.h"
#include "save/JsonText.h"

namespace tess {
namespace {

using nlohmann::json;

struct State {
    Settings current;
    bool loaded = false;
    // What the file holds (last read or written): a move changes none of it, and the records may
    // be many, so Store compares these before it writes anything out.
    std::map<int32_t, int32_t> storedPieces;
    bool storedMuted = false;
    // Stands in for a copy of the records. Code that changes records must raise revision, as
    // Submit does, or Store takes them as unchanged.
    uint64_t storedRevision = 0;
    bool storedAny = false; // the file holds these settings (it may be missing or damaged)
};

// Built on the first call, so it does not depend on the order in which other static objects are
// set up.
State& TheState() {
    static State state;
    return state;
}

// The largest count across any kind offers.
constexpr int64_t kMaxCount = 50;

// The unsigned test comes before the signed read, where a value of 2^63 or more would turn
// negative. hi must not be negative for that comparison to work.
bool WholeIn(const json& v, int64_t lo, int64_t hi) {
    return v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(hi)) &&
           v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

// A key that is a whole number written out ("5"), as JSON keys are text.
bool KeyNumber(const std::string& key, int64_t lo, int64_t hi, int32_t& out) {
    // At most ten characters means n stays at or below 9999999999, so the sum below cannot
    // overflow 64 bits.
    if (key.empty() || key.size() > 10) return false;
    int64_t n = 0;
    size_t i = key[0] == '-' ? 1 : 0;
    if (i == key.size()) return false;
    for (; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return false;
        // For "-12" the loop starts after the sign, n goes 1, then 12, and the sign is applied at
        // the end.
        n = n * 10 + (key[i] - '0');
    }
    if (key[0] == '-') n = -n;
    // Tested while n is still 64 bits wide, before it is narrowed. out is written only on success.
    if (n < lo || n > hi) return false;
    out = int32_t(n);
    return true;
}

} // namespace

// Time and moves are separate bests and may come from different games: against a record of 100
// seconds and 50 moves, a game of 90 seconds and 60 moves leaves 90 and 50, with only newTime set.
Settings::Outcome Settings::Submit(const std::string& picture, int32_t pieceCount, double seconds,
                                   int32_t moves) {
    // Kept within what the file may hold, so that the record reads back.
    seconds = std::isfinite(seconds) ? std::clamp(seconds, 0.0, PlayStats::kMaxSeconds) : 0;
    moves = std::clamp(moves, 0, PlayStats::kMaxMoves);
    Outcome o;
    // Raised on every call, whether or not a record falls, so the next Store writes the file.
    ++revision;
    auto& byCount = records[picture];
    auto it = byCount.find(pieceCount);
    if (it == byCount.end()) {
        o.best = byCount[pieceCount] = Record{seconds, moves};
        o.newTime = o.newMoves = true;
        return o;
    }
    Record& r = it->second;
    // Strictly less: equalling the record does not count as a new one.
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

// Looks up with find, so asking about a picture that has no record adds no empty entry for it.
std::optional<Settings::Record> Settings::RecordFor(const std::string& picture,
                                                    int32_t pieceCount) const {
    auto p = records.find(picture);
    if (p == records.end()) return std::nullopt;
    auto r = p->second.find(pieceCount);
    if (r == p->second.end()) return std::nullopt;
    return r->second;
}

std::string Settings::ToJson() const {
    // Started as an object on purpose: a plain json value with nothing added would be written as
    // null, which Parse refuses. The same goes for the records below.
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
    const json doc = json_text::Parse(bytes, error);
    if (doc.is_discarded()) return std::nullopt;
    // Sets the reason and gives the empty result in one step, so each refusal below is a single
    // return.
    auto fail = [&](const std::string& why) {
        error = why;
        return std::nullopt;
    };
    if (!doc.is_object()) return fail("the file does not hold settings");
    const auto magic = doc.find("magic");
    if (magic == doc.end() || !magic->is_string() || magic->get<std::string>() != kMagic)
        return fail("the file does not hold settings");
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() ||
        version->get<int64_t>() != kVersion)
        return fail("unknown version " +
                    (version == doc.end() ? "(none)" : json_text::Brief(*version)));
    Settings s;
    // A damaged entry (a piece count, a record) is left out by itself; the rest holds.
    const auto kinds = doc.find("pieces");
    if (kinds == doc.end() || !kinds->is_object()) return fail("'pieces' must be an object");
    for (const auto& [key, count] : kinds->items()) {
        int32_t kind = 0;
        // Both the key and the count must hold for the entry to be kept; otherwise it is only
        // counted in dropped, which Current reports and uses to have the file rewritten.
        if (KeyNumber(key, INT32_MIN, INT32_MAX, kind) && WholeIn(count, 2, kMaxCount))
            s.pieces[kind] = int32_t(count.get<int64_t>());
        else
            ++s.dropped;
    }
    const auto muted = doc.find("muted");
    if (muted == doc.end() || !muted->is_boolean()) return fail("'muted' must be true or false");
    s.muted = muted->get<bool>();
    const auto best = doc.find("records");
    if (best == doc.end() || !best->is_object()) return fail("'records' must be an object");
    for (const auto& [picture, byCount] : best->items()) {
        // A picture whose value is not an object counts as one dropped entry, however much it
        // held.
        if (!byCount.is_object()) {
            ++s.dropped;
            continue;
        }
        for (const auto& [key, r] : byCount.items()) {
            int32_t count = 0;
            // The order of these tests matters: r must be an object holding both keys before they
            // are read with [], which on a const value requires the key to exist. The key here is
            // a count of all pieces, so it may reach 50 * 50 = 2500.
            const bool whole = KeyNumber(key, 1, kMaxCount * kMaxCount, count) && r.is_object() &&
                               r.contains("seconds") && r.contains("moves") &&
                               r["seconds"].is_number() &&
                               WholeIn(r["moves"], 0, PlayStats::kMaxMoves);
            const double seconds = whole ? r["seconds"].get<double>() : -1;
            if (!whole || !std::isfinite(seconds) || seconds < 0 ||
                seconds > PlayStats::kMaxSeconds) {
                ++s.dropped;
                continue;
            }
            s.records[picture][count] = Record{seconds, int32_t(r["moves"].get<int64_t>())};
        }
    }
    return s;
}

Settings& Settings::Current() {
    State& st = TheState();
    if (st.loaded) return st.current;
    // Set before the read, so a missing storage or file is not tried again on each call; the
    // defaults then serve until the state is reset.
    st.loaded = true;
    Storage* storage = Storage::Get();
    if (!storage) return st.current;
    const std::optional<std::string> bytes = storage->Read(kFile);
    if (!bytes) return st.current;
    std::string why;
    if (std::optional<Settings> s = Parse(*bytes, why)) {
        if (s->dropped > 0)
            Log::Write(std::string("Settings: ") + kFile + " held " + std::to_string(s->dropped) +
                       " damaged entries; they are left out and the rest holds");
        st.current = std::move(*s);
        st.storedPieces = st.current.pieces;
        st.storedMuted = st.current.muted;
        st.storedRevision = st.current.revision;
        // With entries left out, the file differs from what is in memory, so this stays false and
        // the next Store writes even if nothing else changes.
        st.storedAny = st.current.dropped == 0;
    } else {
        Log::Write(std::string("Settings: ") + kFile + " is damaged (" + why +
                   "); it is set aside and the defaults hold");
        // current keeps its defaults and storedAny stays false, so the next Store writes a new
        // file.
        storage->SetAside(kFile, *bytes);
    }
    return st.current;
}

// true means the file holds the current settings, also when nothing had to be written.
bool Settings::Store() {
    State& st = TheState();
    Storage* storage = Storage::Get();
    if (!storage || !st.loaded) return false;
    Settings& s = st.current;
    // The sound system has the last word on muting: whatever s.muted held before is replaced here.
    s.muted = Sound::Muted();
    if (st.storedAny && s.pieces == st.storedPieces && s.muted == st.storedMuted &&
        s.revision == st.storedRevision)
        return true;
    // On failure the stored copies are left as they were, so the next call sees the same
    // difference and tries again.
    if (!storage->Write(kFile, s.ToJson())) return false;
    st.storedPieces = s.pieces;
    st.storedMuted = s.muted;
    st.storedRevision = s.revision;
    st.storedAny = true;
    return true;
}

// Assigns over the same object, so a reference from Current stays valid but shows the defaults.
// The file is not touched, and the next call of Current reads it again.
void Settings::ResetForTests() {
    TheState() = State{};
}

} // namespace tess
