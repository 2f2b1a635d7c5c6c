// The saved game's file and the settings file: what they keep, and every kind of damage refused
// before it can reach the game.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "flow/PlayStats.h"
#include "save/SavedGame.h"
#include "save/Settings.h"
#include "ui/screens/PlayText.h"

using namespace tess;
using nlohmann::json;

namespace {

// A 2 x 2 jigsaw halfway: pieces 0 and 1 joined, 2 placed, 3 loose; key 3 was emptied by the join.
SavedGame Halfway() {
    // Fields not set here keep their defaults, among them nextGroup, which a test below expects to
    // come back as -1.
    SavedGame s;
    s.kind = 1;
    s.picture = "lake";
    s.piecesX = s.piecesY = 2;
    // The cuts differ so that a mix-up of pieces or sides shows: the second joint runs 1, 2, 3, 1
    // for pieces 0 to 3, and the second side is inverted for piece 2 alone.
    for (int i = 0; i < 4; ++i)
        s.cuts.push_back(DC_CellDraw{{0, i % 3 + 1, 2, 0}, {false, i == 2, true, false}});
    // A group's index is its key, and its last member lists piece numbers. There are as many
    // groups as pieces and each piece sits in exactly one; a group emptied by a join stays in the
    // list, marked setted. Parse refuses a save that breaks any of this, so keep the rules when
    // changing the table. 1e-3f has no exact binary form, which makes it a real check on how
    // positions are printed.
    s.groups = {{true, Vec3(-120, 90, -1), {2}},
                {false, Vec3(300.25f, -17.5f, -2), {0, 1}},
                {false, Vec3(-401.125f, 33, -4), {3}},
                {true, Vec3(1e-3f, 2, -1), {}}};
    s.seconds = 83.25;
    s.moves = 12;
    return s;
}

} // namespace

TEST(SavedGameFile, KeepsEveryFieldThroughTheFile) {
    const SavedGame s = Halfway();
    std::string error;
    // The round trip is in memory: ToJson gives the text and Parse reads it, with no file on the
    // disk.
    const std::optional<SavedGame> back = SavedGame::Parse(s.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->kind, 1);
    EXPECT_EQ(back->picture, "lake");
    EXPECT_EQ(back->piecesX, 2);
    ASSERT_EQ(back->cuts.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(back->cuts[i].joints, s.cuts[i].joints);
        EXPECT_EQ(back->cuts[i].invs, s.cuts[i].invs);
    }
    ASSERT_EQ(back->groups.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(back->groups[k].setted, s.groups[k].setted);
        EXPECT_EQ(back->groups[k].pieces, s.groups[k].pieces);
        // Positions come back bit for bit: the same board, not a nearby one.
        EXPECT_EQ(back->groups[k].position.x, s.groups[k].position.x);
        EXPECT_EQ(back->groups[k].position.y, s.groups[k].position.y);
        EXPECT_EQ(back->groups[k].position.z, s.groups[k].position.z);
    }
    // Halfway leaves nextGroup alone, so this shows that "no offer" survives the trip; -1 must not
    // be taken for an out-of-range key, as 4 is for these four groups.
    EXPECT_EQ(back->nextGroup, -1);
    EXPECT_EQ(back->seconds, 83.25);
    EXPECT_EQ(back->moves, 12);
    // Spelled out rather than taken from kMagic: changing the constant would make Parse turn away
    // files already written, and this line then fails.
    EXPECT_EQ(json::parse(s.ToJson())["magic"], "tessera-save");
}

// The file's text is written straight out; it must be what the JSON library itself writes for
// the same document, byte for byte, whatever the numbers and names.
TEST(SavedGameFile, TextIsTheLibrarysOwnDumpOfTheDocument) {
    // Builds the same document a second way, through the library. Its objects keep their keys
    // sorted, so the order written below is irrelevant, but ToJson has to write its keys
    // alphabetically: "cuts" first, and "centre" before "zoom" within "view".
    auto reference = [](const SavedGame& s) {
        // Started as arrays so that a game without cuts or groups dumps them as []; a plain json
        // value would dump as null.
        json cuts = json::array(), groups = json::array();
        for (const DC_CellDraw& c : s.cuts)
            cuts.push_back({{"joints", c.joints}, {"invs", c.invs}});
        for (const SavedGame::Group& g : s.groups)
            groups.push_back({{"setted", g.setted},
                              {"position", json::array({g.position.x, g.position.y, g.position.z})},
                              {"pieces", g.pieces}});
        const json doc = {
            {"magic", SavedGame::kMagic},
            {"version", SavedGame::kVersion},
            {"kind", s.kind},
            {"picture", s.picture},
            {"piecesX", s.piecesX},
            {"piecesY", s.piecesY},
            {"cuts", cuts},
            {"groups", groups},
            {"nextGroup", s.nextGroup},
            {"seconds", s.seconds},
            {"moves", s.moves},
            {"played", s.played},
            {"view", {{"zoom", s.zoom}, {"centre", json::array({s.centre.x, s.centre.y})}}}};
        // An indent of -1 puts everything on one line, and false leaves valid UTF-8 unescaped. The
        // replace handler turns bytes that are not UTF-8 into U+FFFD; the default handler would
        // throw on the \xff in the picture name below.
        return doc.dump(-1, ' ', false, json::error_handler_t::replace);
    };
    struct Case {
        const char* what;
        // Applied to a fresh Halfway() for each case, so changes never add up.
        std::function<void(SavedGame&)> change;
    };
    const Case cases[] = {
        {"a game half played", [](SavedGame&) {}},
        {"numbers of every form",
         [](SavedGame& s) {
             // A float is widened to double before printing, so 0.1f is written as
             // 0.10000000149011612, not 0.1. The sign of -0.0 has to be kept as well.
             s.groups[0].position = Vec3(0.1f, -0.0f, 1e-7f);
             s.groups[1].position = Vec3(1e20f, -3.4e38f, 123456789.0f);
             // JSON has no NaN or infinity; the library writes both as null. Only the text is
             // compared here, so nothing has to read such a position back.
             s.groups[2].position = Vec3(std::nanf(""), INFINITY, 0);
             // Large enough for the library to switch to exponent form, 1e+16.
             s.seconds = 1e16;
             s.moves = std::numeric_limits<int32_t>::max();
             s.kind = std::numeric_limits<int32_t>::min();
             s.nextGroup = 3;
             s.zoom = 2.75f;
             // Needs more than 32 bits, and is written as a whole number, without a fraction or
             // exponent.
             s.played = int64_t(1) << 53;
             s.centre = Vec2(-0.3f, 1e-9f);
         }},
        {"a name to escape", [](SavedGame& s) { s.picture = "a \"q\" \\ \t\x01 \xc3\xa9 \xff."; }},
        {"no cuts and no groups",
         [](SavedGame& s) {
             s.cuts.clear();
             s.groups.clear();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedGame s = Halfway();
        c.change(s);
        EXPECT_EQ(s.ToJson(), reference(s));
    }
}

TEST(SavedGameFile, RefusesEveryDamageWithAReason) {
    const std::string good = Halfway().ToJson();
    // Makes one change to a sound save and writes it out again. The result is still well-formed
    // JSON, so a refusal comes from the check on that one value and not from the syntax.
    auto edit = [&](const std::function<void(json&)>& change) {
        json j = json::parse(good);
        change(j);
        return j.dump();
    };
    // The truncated case keeps 9 characters from the start of "moves": the quoted name takes 7,
    // the colon 1, and the last is the 1 of 12. The text thus breaks off inside a number, with the
    // closing brace gone.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated mid-value", good.substr(0, good.find("\"moves\"") + 9)},
        {"not an object", "[1, 2]"},
        {"another file", edit([](json& j) { j["magic"] = "tessera-settings"; })},
        {"unknown version", edit([](json& j) { j["version"] = 2; })},
        {"version as text", edit([](json& j) { j["version"] = "1"; })},
        {"piece count as text", edit([](json& j) { j["piecesX"] = "2"; })},
        {"negative piece count", edit([](json& j) { j["piecesX"] = -2; })},
        {"huge piece count", edit([](json& j) { j["piecesY"] = 4000000000u; })},
        {"piece count beyond 64 bits", edit([](json& j) { j["piecesY"] = 1e30; })},
        {"fewer groups than pieces", edit([](json& j) { j["groups"].erase(3); })},
        {"more groups than pieces", edit([](json& j) { j["groups"].push_back(j["groups"][3]); })},
        {"a piece in two groups", edit([](json& j) {
             // Piece 1 already belongs to group 1, so it is now listed twice, while the number of
             // groups still matches the number of pieces.
             j["groups"][2]["pieces"] = {3, 1};
         })},
        {"a piece in no group", edit([](json& j) { j["groups"][1]["pieces"] = {0}; })},
        {"a piece out of range", edit([](json& j) { j["groups"][2]["pieces"] = {4}; })},
        {"an empty group in play", edit([](json& j) { j["groups"][3]["setted"] = false; })},
        {"a position as text", edit([](json& j) { j["groups"][0]["position"][1] = "90"; })},
        {"a position far away", edit([](json& j) { j["groups"][0]["position"][0] = 1e12; })},
        {"a short position", edit([](json& j) { j["groups"][0]["position"].erase(2); })},
        {"placed flag as number", edit([](json& j) { j["groups"][0]["setted"] = 1; })},
        {"a missing field", edit([](json& j) { j.erase("groups"); })},
        {"cuts for some pieces", edit([](json& j) { j["cuts"].erase(0); })},
        {"a negative joint", edit([](json& j) { j["cuts"][1]["joints"][1] = -1; })},
        {"three sides", edit([](json& j) { j["cuts"][1]["invs"].erase(0); })},
        {"a picture up the tree", edit([](json& j) { j["picture"] = "../../etc/passwd"; })},
        {"a picture in a folder", edit([](json& j) { j["picture"] = "pictures/lake"; })},
        {"a picture by full path", edit([](json& j) { j["picture"] = "/tmp/lake"; })},
        {"no picture name", edit([](json& j) { j["picture"] = ""; })},
        {"a picture as number", edit([](json& j) { j["picture"] = 7; })},
        {"a finished game", edit([](json& j) {
             // With every group placed there is nothing left to play, so such a save is refused
             // even though each field is sound by itself.
             for (auto& g : j["groups"])
                 g["setted"] = true;
         })},
        {"an offer out of range", edit([](json& j) { j["nextGroup"] = 4; })},
        {"a placed piece on offer", edit([](json& j) { j["nextGroup"] = 0; })},
        {"negative seconds", edit([](json& j) { j["seconds"] = -1; })},
        {"negative moves", edit([](json& j) { j["moves"] = -1; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so a reason left by the case before cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(SavedGame::Parse(c.bytes, error));
        EXPECT_FALSE(error.empty());
        // A reason with a line break would spread over several lines of a log.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

TEST(SavedGameFile, PictureNamesStayPlainNames) {
    // Spaces, letters outside ASCII and a dot inside the name are all allowed, since a player's
    // own photo may be called that.
    for (const char* ok : {"lake", "my photo 2", "Ålesund fjord", "a.b"})
        EXPECT_TRUE(SavedGame::IsPictureName(ok)) << ok;
    // Refused are the empty name, either kind of slash, a colon, a leading dot and a control
    // character: whatever could make the name lead to another folder or drive, or break a line.
    for (const char* bad : {"", "..", "../x", "x/..", "a\\b", "c:x", ".hidden", "a\nb"})
        EXPECT_FALSE(SavedGame::IsPictureName(bad)) << bad;
}

TEST(Records, ChangeOnlyForABetterResult) {
    // Each half of the record moves on its own: the best time from one game and the fewest moves
    // from another.
    const struct {
        const char* what;
        double seconds;
        int32_t moves;
        // The record expected after this game, not the game's own result. For example, 90 seconds
        // with 35 moves against a record of 100 and 30 leaves 90 and 30; then 95 with 25 leaves 90
        // and 25.
        double bestSeconds;
        int32_t bestMoves;
        bool newTime, newMoves;
    } games[] = {
        {"the first game sets both", 100, 30, 100, 30, true, true},
        {"slower and more moves", 120, 40, 100, 30, false, false},
        {"as fast, as few: no new record", 100, 30, 100, 30, false, false},
        {"faster only", 90, 35, 90, 30, true, false},
        {"fewer moves only", 95, 25, 90, 25, false, true},
        {"better at both", 80.5, 20, 80.5, 20, true, true},
    };
    // One Settings for the whole table: each row builds on the record left by the rows above, so
    // their order matters.
    Settings s;
    for (const auto& g : games) {
        SCOPED_TRACE(g.what);
        // A record belongs to a picture together with a piece count; a tie with the best counts as
        // no new record.
        const Settings::Outcome o = s.Submit("lake", 5, g.seconds, g.moves);
        EXPECT_EQ(o.best.seconds, g.bestSeconds);
        EXPECT_EQ(o.best.moves, g.bestMoves);
        EXPECT_EQ(o.newTime, g.newTime);
        EXPECT_EQ(o.newMoves, g.newMoves);
    }
    // Another count and another picture keep records of their own.
    EXPECT_TRUE(s.Submit("lake", 6, 500, 500).newTime);
    EXPECT_TRUE(s.Submit("dunes", 5, 500, 500).newMoves);
    // The 500-second game with 6 pieces has not touched the record for 5.
    EXPECT_EQ(s.RecordFor("lake", 5)->seconds, 80.5);
    EXPECT_FALSE(s.RecordFor("lake", 7));
}

TEST(SettingsFile, KeepsCountsSoundAndRecordsAndRefusesDamage) {
    Settings s;
    // Kind of game to the piece count last chosen for it; in the file the kinds become text keys
    // such as "1".
    s.pieces = {{1, 50}, {2, 5}, {3, 18}};
    s.muted = true;
    s.Submit("my photo", 5, 61.5, 22);
    // The same picture with a second count, so both records must come back under one name.
    s.Submit("my photo", 50, 3600.5, 2600);
    std::string error;
    const std::optional<Settings> back = Settings::Parse(s.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->pieces, s.pieces);
    EXPECT_TRUE(back->muted);
    EXPECT_EQ(back->RecordFor("my photo", 5)->moves, 22);
    EXPECT_EQ(back->RecordFor("my photo", 50)->moves, 2600);

    const std::string good = s.ToJson();
    auto edit = [&](const std::function<void(json&)>& change) {
        json j = json::parse(good);
        change(j);
        return j.dump();
    };
    // Damage to the file as a whole or to a top-level field, which refuses all of it. Damage
    // inside one count or one record is milder and is covered by the next test.
    const std::string damaged[] = {
        "",
        good.substr(0, good.size() / 2),
        "{\"magic\": 1}",
        edit([](json& j) { j["version"] = 9; }),
        edit([](json& j) { j["muted"] = "no"; }),
        edit([](json& j) {
            j["records"] = {1, 2};
        }),
    };
    for (const std::string& bad : damaged) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Settings::Parse(bad, error));
    }
}

// One damaged entry goes by itself: the other records and counts hold.
TEST(SettingsFile, ADamagedEntryDropsOnlyItself) {
    Settings s;
    s.pieces = {{1, 5}, {3, 18}};
    s.Submit("my photo", 5, 61.5, 22);
    s.Submit("other", 4, 10, 9);
    const std::string good = s.ToJson();
    const struct {
        const char* what;
        std::function<void(json&)> change;
        // The sound file holds 2 counts and 2 records. A count of 60 is dropped, leaving 1 and 2;
        // the kind "one" is an extra entry, so dropping it leaves 2 and 2.
        size_t pieces, records; // what is left
    } cases[] = {
        {"a piece count past the largest", [](json& j) { j["pieces"]["1"] = 60; }, 1, 2},
        {"a kind that is not a number", [](json& j) { j["pieces"]["one"] = 4; }, 2, 2},
        {"moves as text", [](json& j) { j["records"]["my photo"]["5"]["moves"] = "22"; }, 2, 1},
        {"negative seconds", [](json& j) { j["records"]["my photo"]["5"]["seconds"] = -3; }, 2, 1},
        {"moves at the limit of 32 bits",
         [](json& j) { j["records"]["my photo"]["5"]["moves"] = 2147483647; }, 2, 1},
        {"seconds beyond any game",
         [](json& j) { j["records"]["my photo"]["5"]["seconds"] = 999999999.5; }, 2, 1},
        {"a picture's records not an object", [](json& j) { j["records"]["other"] = 7; }, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json j = json::parse(good);
        c.change(j);
        std::string error;
        const std::optional<Settings> back = Settings::Parse(j.dump(), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->pieces.size(), c.pieces);
        // Records are nested by picture and then by piece count, so the inner maps are added up;
        // the size of the outer one would count pictures.
        size_t records = 0;
        for (const auto& [picture, byCount] : back->records)
            records += byCount.size();
        EXPECT_EQ(records, c.records);
        // The loss is reported too: exactly one entry, even when it is a picture's whole set of
        // records.
        EXPECT_EQ(back->dropped, 1);
    }
}

// Counters read back are ones the game could have reached, and counting on from the highest of
// them never overflows: the record it makes reads back too.
TEST(SettingsFile, CountersAtTheirLimitsStayReadable) {
    // Each counter is tried far beyond its limit and just past it. As 2147483647 moves are
    // refused, kMaxMoves lies below the largest int32_t, which leaves room to count without
    // overflow.
    for (const auto& [field, value] :
         std::vector<std::pair<const char*, json>>{{"moves", 2147483647},
                                                   {"moves", PlayStats::kMaxMoves + 1},
                                                   {"seconds", 999999999.5},
                                                   {"seconds", PlayStats::kMaxSeconds + 1}}) {
        SCOPED_TRACE(std::string(field) + " " + value.dump());
        json j = json::parse(Halfway().ToJson());
        j[field] = value;
        std::string error;
        EXPECT_FALSE(SavedGame::Parse(j.dump(), error));
    }
    // These counters are static, shared by everything in the program. Both start at their ceiling,
    // where another move and another second must leave them.
    PlayStats::moves = PlayStats::kMaxMoves;
    PlayStats::seconds = PlayStats::kMaxSeconds;
    PlayStats::CountMove();
    PlayStats::Tick(1);
    EXPECT_EQ(PlayStats::moves, PlayStats::kMaxMoves);
    EXPECT_EQ(PlayStats::seconds, PlayStats::kMaxSeconds);
    // The ceiling itself is still a valid value, so a game that has reached it can be saved and
    // resumed.
    SavedGame g = Halfway();
    g.moves = PlayStats::moves;
    g.seconds = PlayStats::seconds;
    std::string error;
    EXPECT_TRUE(SavedGame::Parse(g.ToJson(), error)) << error;
    Settings s;
    // Both results are above what a record may hold. Submit brings them down to the limits, and
    // therefore Parse finds nothing to drop.
    s.Submit("p", 3, PlayStats::seconds + 5, INT32_MAX);
    const std::optional<Settings> back = Settings::Parse(s.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->dropped, 0);
    EXPECT_EQ(back->RecordFor("p", 3)->moves, PlayStats::kMaxMoves);
    // Puts the shared counters back, or later tests in the same process would start at the
    // ceiling.
    PlayStats::Reset();
}

// A file nested without end, or holding a huge value, costs no more than its size: a short reason,
// never a walk down every level, never the whole value in a log line.
TEST(SettingsFile, DeepNestingAndHugeValuesGiveAShortReason) {
    // Correctly closed JSON, 60000 arrays deep, so it is the depth and not the syntax that is
    // being tried.
    const std::string deep = std::string(60000, '[') + std::string(60000, ']');
    // One mebibyte of text, far above the 200 characters a reason may take.
    const std::string huge(1 << 20, 'x');
    const struct {
        const char* what;
        std::string settings, save;
    } cases[] = {
        {"nested version", "{\"magic\":\"tessera-settings\",\"version\":" + deep + "}",
         "{\"magic\":\"tessera-save\",\"version\":" + deep + "}"},
        {"nested deeper than any file of ours", std::string(33, '[') + std::string(33, ']'),
         std::string(33, '{')},
        {"a huge string as the version",
         "{\"magic\":\"tessera-settings\",\"version\":\"" + huge + "\"}",
         "{\"magic\":\"tessera-save\",\"version\":\"" + huge + "\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(Settings::Parse(c.settings, error));
        // The failure message is cut to 200 characters as well, so a failing run doesn't print the
        // megabyte itself.
        EXPECT_LT(error.size(), 200u) << error.substr(0, 200);
        // Cleared so that the next length is that of the save's own reason.
        error.clear();
        EXPECT_FALSE(SavedGame::Parse(c.save, error));
        EXPECT_LT(error.size(), 200u) << error.substr(0, 200);
    }
    // A huge picture name in a save is not quoted whole either.
    json j = json::parse(Halfway().ToJson());
    // The leading "../" makes the name one that is refused, so the reason concerns the name
    // itself, where quoting it in full would be tempting.
    j["picture"] = "../" + huge;
    std::string error;
    EXPECT_FALSE(SavedGame::Parse(j.dump(), error));
    EXPECT_LT(error.size(), 200u);
}

TEST(SettingsFile, APictureNameThatIsNotUtf8IsWrittenAnyway) {
    // Own pictures are named after files on the disk, whose names are bytes.
    Settings s;
    // The bytes FF and FE never occur in UTF-8, and the library's strict dump would throw on them.
    s.Submit("photo \xff\xfe", 5, 30, 9);
    std::string error;
    const std::optional<Settings> back = Settings::Parse(s.ToJson(), error);
    ASSERT_TRUE(back) << error;
    // Only the number of records is checked: the bad bytes are replaced on writing, so the name
    // does not come back the same.
    EXPECT_EQ(back->records.size(), 1u);
    SavedGame g = Halfway();
    g.picture = "photo \xff";
    // The replaced character still makes a plain picture name, so the save is accepted.
    EXPECT_TRUE(SavedGame::Parse(g.ToJson(), error)) << error;
}

TEST(Records, TheGameOverLineSaysWhatIsNew) {
    // 65.5 seconds is shown as 1:05: one minute and five whole seconds, with the half dropped.
    const Settings::Record best{65.5, 12};
    EXPECT_EQ(PlayText::Record({best, true, true}), "New record!");
    // When one half is new, the line names it and gives the figure of the other half, which still
    // stands from before.
    EXPECT_EQ(PlayText::Record({best, true, false}), "New best time!  Fewest: 12");
    EXPECT_EQ(PlayText::Record({best, false, true}), "Fewest moves!  Best: 1:05");
    // C2 B7 is the middle dot in UTF-8, written as bytes so that it doesn't depend on the encoding
    // of the source.
    EXPECT_EQ(PlayText::Record({best, false, false}), "Best 1:05 \xC2\xB7 12 moves");
}
