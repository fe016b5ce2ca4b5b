// JSON form of the save record.
#include "state/dang.h"

#include <limits>

#include "platform/log.h"
#include "state/save_bounds.h"

namespace fz {

namespace {
ojson to_json(const juese_data& j) {
    ojson o;
    o["level"] = j.level;
    o["ditu_in"] = j.ditu_in;
    o["jy"] = j.jy;
    o["hp"] = j.hp;
    o["jy_dan"] = j.jy_dan;
    o["zhandou_cs"] = j.zhandou_cs;
    o["ditu_act"] = j.ditu_act;
    o["libao"] = j.libao;
    o["tequan"] = j.tequan;
    o["teshenma"] = j.teshenma;
    return o;
}

ojson to_json(const shijian& s) {
    ojson o;
    o["regtime"] = s.regtime;
    o["day"] = s.day;
    o["qiandao_day"] = s.qiandao_day;
    o["gtime"] = s.gtime;
    o["ntime"] = s.ntime;
    return o;
}

ojson to_json(const class_zb& z) {
    ojson o;
    o["zid"] = z.zid;
    o["level"] = z.level;
    o["name"] = z.name;
    o["jy"] = z.jy;
    return o;
}

// Field readers: a missing key leaves the default and is logged; a present key must have
// the right type.
class RecordReader {
  public:
    RecordReader(const ojson& o, std::string where) : o_(o), where_(std::move(where)) {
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
    const ojson& obj() const { return o_; }
    const std::string& where() const { return where_; }

  private:
    const ojson& o_;
    std::string where_;
};
}  // namespace

ojson to_json(const dang& d) {
    ojson o;
    o["gg_Cs"] = d.gg_Cs;
    o["mijing_Cs"] = d.mijing_Cs;
    o["juse"] = d.juse ? to_json(*d.juse) : ojson(nullptr);
    o["xf_pz_str"] = d.xf_pz_str;
    ojson zb = ojson::array();
    for (auto& z : d.zhuangbei_sz) zb.push_back(to_json(z));
    o["zhuangbei_sz"] = zb;
    o["wp_sz"] = d.wp_sz;
    o["add_sx"] = d.add_sx;
    ojson dl = ojson::array();
    for (auto& x : d.diaoluo) dl.push_back(ojson{{"ls_sz", x.ls_sz}});
    o["diaoluo"] = dl;
    o["xf_pz"] = d.xf_pz;
    o["shijian"] = d.shijian_ ? to_json(*d.shijian_) : ojson(nullptr);
    o["tt"] = d.tt;
    o["jieduan"] = d.jieduan;
    if (d.lixian) o["lixian"] = to_json(*d.lixian);
    return o;
}

dang from_json(const ojson& j) {
    dang d;
    RecordReader r(j, "");
    r.text("gg_Cs", d.gg_Cs);
    r.text("mijing_Cs", d.mijing_Cs);
    if (auto* v = r.find("juse"); v && !v->is_null()) {
        RecordReader jr(*v, "juse.");
        juese_data js;
        js.level = "1";
        js.ditu_in = "0";
        jr.text("level", js.level);
        jr.text("ditu_in", js.ditu_in);
        jr.text("jy", js.jy);
        jr.text("hp", js.hp);
        jr.text("jy_dan", js.jy_dan);
        jr.text("zhandou_cs", js.zhandou_cs);
        jr.text("ditu_act", js.ditu_act);
        jr.text("libao", js.libao);
        jr.text("tequan", js.tequan);
        jr.text("teshenma", js.teshenma);
        d.juse = js;
    }
    r.texts("xf_pz_str", d.xf_pz_str);
    if (auto* v = r.find("zhuangbei_sz"); v && !v->is_null()) {
        if (!v->is_array()) throw RecordError("zhuangbei_sz is not a list");
        for (auto& e : *v) {
            RecordReader zr(e, "zhuangbei_sz[].");
            class_zb z;
            zr.text("zid", z.zid);
            zr.text("level", z.level);
            zr.text("name", z.name);
            zr.text("jy", z.jy);
            d.zhuangbei_sz.push_back(z);
        }
    }
    r.texts("wp_sz", d.wp_sz);
    r.texts("add_sx", d.add_sx);
    if (auto* v = r.find("diaoluo"); v && !v->is_null()) {
        if (!v->is_array()) throw RecordError("diaoluo is not a list");
        for (auto& e : *v) {
            RecordReader dr(e, "diaoluo[].");
            diao_luo x;
            dr.texts("ls_sz", x.ls_sz);
            d.diaoluo.push_back(x);
        }
    }
    r.texts("xf_pz", d.xf_pz);
    if (auto* v = r.find("shijian"); v && !v->is_null()) {
        RecordReader sr(*v, "shijian.");
        shijian s;
        sr.integer("regtime", s.regtime);
        sr.integer("day", s.day);
        sr.integer("qiandao_day", s.qiandao_day);
        sr.integer("gtime", s.gtime);
        sr.integer("ntime", s.ntime);
        d.shijian_ = s;
    }
    r.integer("tt", d.tt);
    r.text("jieduan", d.jieduan);
    // Records of earlier games have no such key: they simply give no time away.
    if (auto it = j.find("lixian"); it != j.end()) d.lixian = lixian_from_json(*it);
    return d;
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
