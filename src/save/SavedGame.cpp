/*
 * Writes a game in play as JSON text and reads such text back, checking it on the way. Writing
 * appends to one string through a small builder. Reading builds the whole document first, then
 * walks it with helpers that throw a Fault, which Parse catches and hands back as the reason, so a
 * half-read game is not returned. The order of reading matters: the piece counts bound the cuts,
 * the groups and the piece numbers, and the groups must be there before the key of the piece on
 * offer is checked against them.
 */
#include "save/SavedGame.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "flow/PlayStats.h"
#include "save/JsonText.h"

namespace tess {
namespace {

using nlohmann::json;

// Far beyond any board's reach, near enough that a float keeps whole units.
constexpr double kMaxCoordinate = 100000;
constexpr int32_t kMaxJoint = 1024;

// Carries the reason for refusing a save from the reading helpers up to Parse, which turns it into
// the error text. The type is local to this file, so it has to be caught here.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The result refers into the document and holds only while that document lives. The text in where
// goes before the message to name the place, such as "group 3: ", and is empty at the top level.
const json& Member(const json& object, const char* key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) throw Fault(where + "'" + key + "' is missing");
    return *it;
}

// Takes only numbers written as integers: 5 passes, 5.0 is a float to the library and is refused.
// hi must not be negative, as it is compared as unsigned, and must leave room for hi + 1; the
// largest one passed here is 2^53.
int64_t Whole(const json& v, const std::string& what, int64_t lo, int64_t hi) {
    if (!v.is_number_integer())
        throw Fault(what + " must be a whole number from " + std::to_string(lo) + " to " +
                    std::to_string(hi));
    // A value beyond 64 bits reads as unsigned; both cases land outside [lo, hi].
    const bool big = v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(hi);
    // Without the big case a huge value would wrap when read as signed: 18446744073709551615 would
    // become -1, which 'nextGroup' accepts as none. Here it becomes hi + 1 and fails the range
    // test.
    const int64_t n = big ? hi + 1 : v.get<int64_t>();
    if (n < lo || n > hi)
        throw Fault(what + " is " + json_text::Brief(v) + ", not from " + std::to_string(lo) +
                    " to " + std::to_string(hi));
    return n;
}

// Integers are accepted as well as fractions. The finite test is separate because NaN compares
// false with both limits and would slip through them.
double Number(const json& v, const std::string& what, double lo, double hi) {
    if (!v.is_number()) throw Fault(what + " must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) throw Fault(what + " is out of range");
    return d;
}

// The size must match exactly, which is what lets callers index the result without further checks.
const json& List(const json& v, const std::string& what, size_t size) {
    if (!v.is_array() || v.size() != size)
        throw Fault(what + " must be a list of " + std::to_string(size));
    return v;
}

// The range is checked as a double, before the narrowing, so the conversion to float cannot
// overflow.
float Coordinate(const json& v, const std::string& what) {
    return float(Number(v, what, -kMaxCoordinate, kMaxCoordinate));
}

// A cut that comes back has exactly four joints and four flags, in the order of the file; a
// shorter or longer list is refused, not padded or trimmed.
DC_CellDraw ReadCut(const json& v, const std::string& where) {
    if (!v.is_object()) throw Fault(where + "must be an object");
    const json& joints = List(Member(v, "joints", where), where + "'joints'", 4);
    const json& invs = List(Member(v, "invs", where), where + "'invs'", 4);
    DC_CellDraw cut;
    for (size_t i = 0; i < 4; ++i) {
        cut.joints.push_back(int32_t(Whole(joints[i], where + "a joint", 0, kMaxJoint)));
        if (!invs[i].is_boolean()) throw Fault(where + "'invs' must hold true or false");
        cut.invs.push_back(invs[i].get<bool>());
    }
    return cut;
}

// The seen flags are shared by all groups of one save: each call marks its own pieces, so a piece
// listed twice is caught whether the repeat is in this group or an earlier one. Parse looks for
// unmarked pieces afterwards.
SavedGame::Group ReadGroup(const json& v, const std::string& where, int32_t count,
                           std::vector<bool>& seen) {
    if (!v.is_object()) throw Fault(where + "must be an object");
    SavedGame::Group g;
    const json& setted = Member(v, "setted", where);
    if (!setted.is_boolean()) throw Fault(where + "'setted' must be true or false");
    g.setted = setted.get<bool>();
    const json& position = List(Member(v, "position", where), where + "'position'", 3);
    g.position = Vec3(Coordinate(position[0], where + "'position'"),
                      Coordinate(position[1], where + "'position'"),
                      Coordinate(position[2], where + "'position'"));
    const json& pieces = Member(v, "pieces", where);
    if (!pieces.is_array()) throw Fault(where + "'pieces' must be a list");
    for (const json& p : pieces) {
        // The range test has to come before the lookup in seen, which has exactly count entries.
        const int32_t piece = int32_t(Whole(p, where + "a piece", 0, count - 1));
        if (seen[size_t(piece)])
            throw Fault("piece " + std::to_string(piece) + " is in two groups");
        seen[size_t(piece)] = true;
        // The order of the file is kept, because the first piece of a group has a role of its own.
        g.pieces.push_back(piece);
    }
    // Only a group whose pieces joined another is left empty, and that one is finished.
    if (g.pieces.empty() && !g.setted) throw Fault(where + "is empty but not finished");
    return g;
}

} // namespace

// Counts pieces, not groups. A group emptied by joining is finished too but adds nothing: finished
// groups of 3 and 0 pieces beside an unfinished one of 1 give 3.
int32_t SavedGame::PlacedCount() const {
    int32_t placed = 0;
    for (const Group& g : groups)
        if (g.setted) placed += int32_t(g.pieces.size());
    return placed;
}

bool SavedGame::IsPictureName(const std::string& name) {
    // The length is in bytes, so a name in UTF-8 with accents or other scripts reaches the limit
    // with fewer than 200 characters.
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    if (name.find("..") != std::string::npos) return false;
    // The cast matters where char is signed: a byte of 0x80 or more would be negative, hence below
    // 0x20, and names with non-ASCII letters would be refused.
    for (const char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

namespace {

// The text is written straight out, as the library's compact dump would write the same document
// (keys in sorted order, its number forms), without building the document first: a game of
// thousands of pieces is saved after every move, and the document alone took most of that time.
class JsonText {
  public:
    // The expected size only saves regrowing the string; a longer text still fits.
    explicit JsonText(size_t expected) { out_.reserve(expected); }
    JsonText& Raw(std::string_view s) {
        out_.append(s);
        return *this;
    }
    // The key is not escaped, so pass only plain names without quotes, backslashes or control
    // characters.
    JsonText& Key(std::string_view k) {
        out_ += '"';
        out_.append(k);
        return Raw("\":");
    }
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the buffer is large
    // enough and the result needs no error check.
    JsonText& Int(int64_t v) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
        return *this;
    }
    // The finite test must come first: JSON has no form for NaN or infinity, and the library's
    // conversion expects a finite value. A float arrives widened, so 0.1f is written as
    // 0.10000000149011612 and narrows back to the same float when read.
    JsonText& Number(double v) {
        if (!std::isfinite(v)) return Raw("null");
        char buf[64];
        char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, end);
        return *this;
    }
    JsonText& Bool(bool v) { return Raw(v ? "true" : "false"); }
    // A picture named from the disk may not be UTF-8; its bad bytes are written as U+FFFD.
    JsonText& String(const std::string& v) {
        return Raw(json(v).dump(-1, ' ', false, json::error_handler_t::replace));
    }
    // The callback must append exactly one value to this same builder; the commas and brackets are
    // added here. An empty list gives [].
    template <class List, class Each> JsonText& Array(const List& list, Each each) {
        out_ += '[';
        bool first = true;
        for (const auto& item : list) {
            if (!first) out_ += ',';
            first = false;
            each(item);
        }
        out_ += ']';
        return *this;
    }
    // Moves the text out, so this is the last call on a builder.
    std::string Take() { return std::move(out_); }

  private:
    std::string out_;
};

} // namespace

// Commas, braces and key order are all kept by hand here. A new key goes in at its sorted place
// with its own comma, and Parse needs the matching read.
std::string SavedGame::ToJson() const {
    // A rough guess at the length: a board of 4 pieces with cuts reserves 256 + 192 + 256 = 704
    // bytes.
    JsonText t(256 + 48 * cuts.size() + 64 * groups.size());
    t.Raw("{").Key("cuts").Array(cuts, [&](const DC_CellDraw& c) {
        t.Raw("{").Key("invs").Array(c.invs, [&](bool v) { t.Bool(v); });
        t.Raw(",").Key("joints").Array(c.joints, [&](int32_t v) { t.Int(v); }).Raw("}");
    });
    // No key is written for a group, so the list must keep its order and its emptied groups;
    // leaving one out would shift the keys after it.
    t.Raw(",").Key("groups").Array(groups, [&](const Group& g) {
        t.Raw("{").Key("pieces").Array(g.pieces, [&](int32_t v) { t.Int(v); });
        t.Raw(",").Key("position").Raw("[").Number(g.position.x).Raw(",").Number(g.position.y);
        t.Raw(",").Number(g.position.z).Raw("]");
        t.Raw(",").Key("setted").Bool(g.setted).Raw("}");
    });
    t.Raw(",").Key("kind").Int(kind);
    t.Raw(",").Key("magic").String(kMagic);
    t.Raw(",").Key("moves").Int(moves);
    t.Raw(",").Key("nextGroup").Int(nextGroup);
    t.Raw(",").Key("picture").String(picture);
    t.Raw(",").Key("piecesX").Int(piecesX);
    t.Raw(",").Key("piecesY").Int(piecesY);
    t.Raw(",").Key("played").Int(played);
    t.Raw(",").Key("seconds").Number(seconds);
    t.Raw(",").Key("version").Int(kVersion);
    t.Raw(",").Key("view").Raw("{").Key("centre").Raw("[").Number(centre.x).Raw(",");
    t.Number(centre.y).Raw("]").Raw(",").Key("zoom").Number(zoom).Raw("}}");
    return t.Take();
}

std::optional<SavedGame> SavedGame::Parse(const std::string& bytes, std::string& error) {
    const json doc = json_text::Parse(bytes, error);
    if (doc.is_discarded()) return std::nullopt;
    try {
        if (!doc.is_object()) throw Fault("the file does not hold a saved game");
        const json& magic = Member(doc, "magic", "");
        if (!magic.is_string() || magic.get<std::string>() != kMagic)
            throw Fault("the file does not hold a saved game");
        // Tested before the other fields, so a save of another version is refused for its version
        // and not for some field that differs.
        const json& version = Member(doc, "version", "");
        if (!version.is_number_integer() || version.get<int64_t>() != kVersion)
            throw Fault("unknown version " + json_text::Brief(version));

        SavedGame s;
        s.kind =
            int32_t(Whole(Member(doc, "kind", ""), "'kind'", std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max()));
        const json& picture = Member(doc, "picture", "");
        if (!picture.is_string()) throw Fault("'picture' must be a name");
        s.picture = picture.get<std::string>();
        if (!IsPictureName(s.picture))
            throw Fault(json_text::Brief(picture) + " is not a picture name");
        s.piecesX = int32_t(Whole(Member(doc, "piecesX", ""), "'piecesX'", kMinPieces, kMaxPieces));
        s.piecesY = int32_t(Whole(Member(doc, "piecesY", ""), "'piecesY'", kMinPieces, kMaxPieces));
        // Both factors are already within their limits, so the product is at most 50 * 50 = 2500
        // and cannot overflow.
        const int32_t count = s.PieceCount();

        const json& cuts = Member(doc, "cuts", "");
        if (!cuts.is_array() || (!cuts.empty() && cuts.size() != size_t(count)))
            throw Fault("'cuts' must list every piece (" + std::to_string(count) + ") or none");
        for (size_t i = 0; i < cuts.size(); ++i)
            s.cuts.push_back(ReadCut(cuts[i], "cut " + std::to_string(i) + ": "));

        // Joined groups stay in the list as empty ones, so its length equals the piece count: a 3
        // by 2 board has 6 groups however many have been joined.
        const json& groups = Member(doc, "groups", "");
        if (!groups.is_array() || groups.size() != size_t(count))
            throw Fault("'groups' must list " + std::to_string(count) + " groups, one per piece");
        std::vector<bool> seen(size_t(count), false);
        for (size_t k = 0; k < groups.size(); ++k)
            s.groups.push_back(
                ReadGroup(groups[k], "group " + std::to_string(k) + ": ", count, seen));
        // With the test for repeats in ReadGroup, this makes sure each piece is in exactly one
        // group.
        for (int32_t i = 0; i < count; ++i)
            if (!seen[size_t(i)]) throw Fault("piece " + std::to_string(i) + " is in no group");
        bool finished = true;
        for (const Group& g : s.groups)
            finished = finished && g.setted;
        if (finished) throw Fault("the game in it is already finished");

        // The upper limit makes the lookup below valid, and -1 skips it. An unfinished group
        // cannot be empty, as ReadGroup refuses that, so the group on offer holds at least one
        // piece.
        s.nextGroup = int32_t(Whole(Member(doc, "nextGroup", ""), "'nextGroup'", -1, count - 1));
        if (s.nextGroup >= 0 && s.groups[size_t(s.nextGroup)].setted)
            throw Fault("the piece on offer is already placed");
        s.seconds = Number(Member(doc, "seconds", ""), "'seconds'", 0, PlayStats::kMaxSeconds);
        s.moves = int32_t(Whole(Member(doc, "moves", ""), "'moves'", 0, PlayStats::kMaxMoves));
        // A missing count leaves the default 0, but one that is present and out of range refuses
        // the whole save.
        if (const auto it = doc.find("played"); it != doc.end())
            s.played = Whole(*it, "'played'", 0, int64_t(1) << 53);
        // The view may be missing as a whole; once it is there, both its zoom and its centre are
        // required.
        if (const auto view = doc.find("view"); view != doc.end()) {
            if (!view->is_object()) throw Fault("'view' must be an object");
            // Any zoom that is a number: out of range it is brought back in when the game loads.
            s.zoom = float(Number(Member(*view, "zoom", "view: "), "the view's 'zoom'",
                                  -kMaxCoordinate, kMaxCoordinate));
            const json& centre = List(Member(*view, "centre", "view: "), "the view's 'centre'", 2);
            s.centre = Vec2(Coordinate(centre[0], "the view's 'centre'"),
                            Coordinate(centre[1], "the view's 'centre'"));
        }
        return s;
    } catch (const Fault& f) {
        error = f.what();
    } catch (const json::exception& e) {
        // An error thrown by the library ends as a refusal too, instead of leaving Parse as an
        // exception.
        error = e.what();
    }
    return std::nullopt;
}

} // namespace tess
