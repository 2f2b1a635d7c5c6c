/*
 * Turns the running game's state into one JSON document and writes it to a file. WriteSceneDump
 * calls BuildSceneDump, which starts from the roots of the loaded scenes; ObjectToJson recurses
 * through the children, and components and statics writers hand their fields to a JsonVisitor that
 * stores them by name. References are written as paths or names and not followed, so objects that
 * point at each other cannot send the walk in circles. nlohmann::json sorts its keys by default,
 * so the order of the assignments does not show in the output.
 */
#include "SceneDump.h"

#include <fstream>

#include "platform/AdSdk.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Render.h"
#include "platform/Screen.h"
#include "platform/Statics.h"
#include "platform/Texture.h"
#include "platform/Time.h"
#include "platform/Ui.h"

namespace tess {
namespace {

using nlohmann::json;

json RefToJson(const RefBase& r) {
    Object* o = r.TargetObject();
    if (!o) return nullptr;
    return o->Path();
}

class JsonVisitor : public FieldVisitor {
  public:
    explicit JsonVisitor(json& out) : out_(out) {}
    void Field(const char* n, int32_t& v) override { out_[n] = v; }
    // JSON has no NaN or infinity: the library writes such a float as null.
    void Field(const char* n, float& v) override { out_[n] = v; }
    void Field(const char* n, bool& v) override { out_[n] = v; }
    void Field(const char* n, std::string& v) override { out_[n] = v; }
    void Field(const char* n, Vec2& v) override { out_[n] = {v.x, v.y}; }
    void Field(const char* n, Vec3& v) override { out_[n] = {v.x, v.y, v.z}; }
    void Field(const char* n, Rect& v) override { out_[n] = {v.x, v.y, v.width, v.height}; }
    void Field(const char* n, RefBase& r) override { out_[n] = RefToJson(r); }
    void Field(const char* n, Texture*& t) override { out_[n] = t ? json(t->name) : json(nullptr); }
    void Field(const char* n, Material*& m) override {
        out_[n] = m ? json(m->name) : json(nullptr);
    }
    void Field(const char* n, std::vector<int32_t>& v) override { out_[n] = v; }
    void Field(const char* n, std::vector<bool>& v) override {
        json a = json::array();
        for (bool b : v)
            a.push_back(b);
        out_[n] = a;
    }
    void Field(const char* n, std::vector<Texture*>& v) override {
        // The explicit array keeps an empty list as [] where a fresh json would stay null. An
        // unset texture holds its slot as null, so indexes still match the vector's.
        json a = json::array();
        for (Texture* t : v)
            a.push_back(t ? json(t->name) : json(nullptr));
        out_[n] = a;
    }
    void RefList(const char* n, size_t count, const std::function<RefBase&(size_t)>& at) override {
        json a = json::array();
        for (size_t i = 0; i < count; ++i)
            a.push_back(RefToJson(at(i)));
        out_[n] = a;
    }
    // f fills an object of its own, so a record's field names cannot collide with those around it,
    // and records can nest. An absent record is null; a present one without fields is {}.
    void Record(const char* n, bool present, const std::function<void(FieldVisitor&)>& f) override {
        if (!present) {
            out_[n] = nullptr;
            return;
        }
        json rec = json::object();
        JsonVisitor inner(rec);
        f(inner);
        out_[n] = rec;
    }

  private:
    // Not owned: the json must outlive the visitor.
    json& out_;
};

json ObjectToJson(Object* o) {
    json j;
    j["name"] = o->name;
    j["path"] = o->Path();
    j["active"] = o->activeSelf();
    j["activeInHierarchy"] = o->activeInHierarchy();
    j["layer"] = o->layer;
    j["position"] = {o->localPosition.x, o->localPosition.y, o->localPosition.z};
    j["scale"] = {o->localScale.x, o->localScale.y, o->localScale.z};
    // An object with a RectNode gets screenRect, any other gets screenPoint, and without a main
    // camera the latter has neither key.
    if (auto* rect = o->GetComponent<RectNode>()) {
        Rect r = rect->ScreenRect();
        j["screenRect"] = {r.x, r.y, r.width, r.height};
    } else if (Camera* cam = Camera::main()) {
        Vec3 s = cam->WorldToScreen(o->WorldPosition());
        // Flips y to count from the top: at a screen height of 720, a y of 200 becomes 520.
        j["screenPoint"] = {s.x, static_cast<float>(Screen::height) - s.y};
    }
    json comps = json::array();
    for (auto& c : o->Components()) {
        json cj;
        cj["type"] = c->TypeName();
        // The fields land beside "type" in the same object, so a field of that name would replace
        // it.
        JsonVisitor v(cj);
        c->Fields(v);
        comps.push_back(cj);
    }
    j["components"] = comps;
    json kids = json::array();
    for (size_t i = 0; i < o->ChildCount(); ++i)
        kids.push_back(ObjectToJson(o->Child(i)));
    j["children"] = kids;
    return j;
}

} // namespace

json BuildSceneDump() {
    json d;
    d["frame"] = Time::frameCount;
    d["time"] = Time::time;
    // A braced list made up of pairs that start with a string becomes an object; the bare numbers
    // of a position become an array.
    d["screen"] = {{"width", Screen::width}, {"height", Screen::height}, {"dpi", Screen::dpi}};
    json statics = json::object();
    for (auto& [owner, writer] : Statics::All()) {
        json s = json::object();
        JsonVisitor v(s);
        writer(v);
        statics[owner] = s;
    }
    d["statics"] = statics;
    const ads::Counters& c = ads::Stats();
    d["ads"] = {{"bannersRequested", c.bannersRequested},
                {"bannersAlive", c.bannersAlive},
                {"interstitialsRequested", c.interstitialsRequested},
                {"interstitialsShown", c.interstitialsShown}};
    d["log"] = Log::Lines();
    json scenes = json::array();
    for (Scene* sc : Engine::Scenes()) {
        json objs = json::array();
        for (size_t i = 0; i < sc->RootCount(); ++i)
            objs.push_back(ObjectToJson(sc->Root(i)));
        scenes.push_back({{"name", sc->name}, {"objects", objs}});
    }
    d["scenes"] = scenes;
    return d;
}

// On failure returns false and sets error; on success error is left untouched. Opening an existing
// file empties it, so its earlier content is lost even if the write then fails.
bool WriteSceneDump(const std::string& path, std::string& error) {
    // Names and log lines can hold any bytes (a file name from the disk, a scenario's argument):
    // what is not UTF-8 is written as the replacement character.
    const std::string text =
        BuildSceneDump().dump(1, ' ', false, json::error_handler_t::replace) + "\n";
    std::ofstream f(path, std::ios::binary);
    if (f) f.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A full disk may show itself only when the last bytes leave the buffer.
    if (f) f.close();
    // The stream's failure state persists, so this one test covers the open, the write and the
    // close.
    if (!f) {
        error = "cannot write the dump to '" + path + "'";
        return false;
    }
    return true;
}

} // namespace tess
