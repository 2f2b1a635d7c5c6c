#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace tess {

class Texture;
class Material;

// Every component lists its fields through this visitor: the scene dump writes them and the
// clone remaps the references among them. Keep the names exactly as the fields are named.
class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void Field(const char* name, int32_t& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vec2& v) = 0;
    virtual void Field(const char* name, Vec3& v) = 0;
    virtual void Field(const char* name, Rect& v) = 0;
    virtual void Field(const char* name, RefBase& r) = 0;
    // A picture or texture: written by name.
    virtual void Field(const char* name, Texture*& t) = 0;
    virtual void Field(const char* name, Material*& m) = 0;
    virtual void Field(const char* name, std::vector<int32_t>& v) = 0;
    virtual void Field(const char* name, std::vector<bool>& v) = 0;
    virtual void Field(const char* name, std::vector<Texture*>& v) = 0;
    // A list of handles, reached one entry at a time.
    virtual void RefList(const char* name, size_t count,
                         const std::function<RefBase&(size_t)>& at) = 0;
    // A plain record: present or null, with its own fields.
    virtual void Record(const char* name, bool present,
                        const std::function<void(FieldVisitor&)>& fields) = 0;

    template <class T> void Field(const char* name, std::vector<T>& refs) {
        RefList(name, refs.size(), [&refs](size_t i) -> RefBase& { return refs[i]; });
    }
    template <class R> void Field(const char* name, std::shared_ptr<R>& rec) {
        Record(name, rec != nullptr, [&rec](FieldVisitor& v) { rec->Fields(v); });
    }
};

} // namespace tess
