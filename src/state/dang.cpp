// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// JSON form of the save record.
#include "state/dang.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "state/dang_fields.h"
#include "state/save_bounds.h"

namespace fz {

namespace {
// The JSON tree, field by field.
class JsonWriter {
  public:
    ojson o;

    void text(const char* key, const std::string& v) { o[key] = v; }
    void integer(const char* key, int64_t v) { o[key] = v; }
    void texts(const char* key, const std::vector<std::string>& v) { o[key] = v; }
    template <class T>
    void object(const char* key, const std::optional<T>& v) {
        o[key] = v ? tree(*v) : ojson(nullptr);
    }
    template <class T>
    void objects(const char* key, const std::vector<T>& v) {
        ojson a = ojson::array();
        for (const T& e : v) a.push_back(tree(e));
        o[key] = std::move(a);
    }
    template <class T>
    void tail(const char* key, const std::optional<T>& v) {
        if (v) o[key] = to_json(*v);
    }

    template <class T>
    static ojson tree(const T& v) {
        JsonWriter w;
        w.o = ojson::object();
        record_fields::visit(w, v);
        return std::move(w.o);
    }
};

// What a read starts from: the record's defaults, but for a character read from a record,
// which starts on the first level and map as start-up would put it.
template <class T>
T blank() {
    return T{};
}
template <>
juese_data blank<juese_data>() {
    juese_data j;
    j.level = "1";
    j.ditu_in = "0";
    return j;
}

// Field readers: a missing key leaves the default and is logged; a present key must have
// the right type.
class RecordReader {
  public:
    RecordReader(const ojson& o, std::string where, std::vector<std::string>* set_right)
        : o_(o), where_(std::move(where)), set_right_(set_right) {
        if (!o.is_object()) throw RecordError(where_ + " is not an object");
    }
    const ojson* find(const char* key) const {
        auto it = o_.find(key);
        if (it == o_.end()) {
            platform::log_warning("save record: missing key {}{}, default kept", where_, key);
            return nullptr;
        }
        return &*it;
    }
    void text(const char* key, std::string& out) const {
        if (auto* v = find(key)) {
            if (v->is_null()) return;  // an empty reference reads as the default
            if (!v->is_string()) throw RecordError(where_ + key + " is not a string");
            out = v->get<std::string>();
        }
    }
    template <class I>
    void integer(const char* key, I& out) const {
        if (auto* v = find(key)) {
            if (!v->is_number_integer()) throw RecordError(where_ + key + " is not an integer");
            // Above the signed range the value would wrap on reading.
            if (v->is_number_unsigned() &&
                v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                throw RecordError(where_ + key + " is out of range");
            auto n = v->get<int64_t>();
            if (n < std::numeric_limits<I>::min() || n > std::numeric_limits<I>::max())
                throw RecordError(where_ + key + " is out of range");
            out = static_cast<I>(n);
        }
    }
    void texts(const char* key, std::vector<std::string>& out) const {
        if (auto* v = find(key)) {
            if (v->is_null()) return;
            if (!v->is_array()) throw RecordError(where_ + key + " is not a list");
            out.clear();
            for (auto& e : *v) {
                if (!e.is_string()) throw RecordError(where_ + key + " holds a non-string");
                out.push_back(e.get<std::string>());
            }
        }
    }
    template <class T>
    void object(const char* key, std::optional<T>& out) const {
        if (auto* v = find(key); v && !v->is_null())
            out = read<T>(*v, where_ + key + ".", set_right_);
    }
    template <class T>
    void objects(const char* key, std::vector<T>& out) const {
        if (auto* v = find(key); v && !v->is_null()) {
            if (!v->is_array()) throw RecordError(where_ + key + " is not a list");
            for (auto& e : *v) out.push_back(read<T>(e, where_ + key + "[].", set_right_));
        }
    }
    // Records of earlier games have no such key: they simply give no time away.
    void tail(const char* key, std::optional<TimeAndTotals>& out) const {
        if (auto it = o_.find(key); it != o_.end()) out = lixian_from_json(*it, set_right_);
    }

    template <class T>
    static T read(const ojson& o, std::string where, std::vector<std::string>* set_right) {
        RecordReader r(o, std::move(where), set_right);
        T v = blank<T>();
        record_fields::visit(r, v);
        return v;
    }

  private:
    const ojson& o_;
    std::string where_;
    std::vector<std::string>* set_right_;
};
}  // namespace

ojson to_json(const dang& d) {
    return JsonWriter::tree(d);
}

dang from_json(const ojson& j, std::vector<std::string>* set_right) {
    return RecordReader::read<dang>(j, "", set_right);
}

dang from_text(const std::string& text) {
    check_bounds(text);
    ojson j;
    try {
        j = ojson::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw RecordError(std::string("not JSON: ") + e.what());
    }
    return from_json(j);
}

}  // namespace fz
