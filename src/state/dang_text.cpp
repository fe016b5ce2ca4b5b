// The save file's text, written straight from the record: every victory saves, and building
// a JSON tree first cost several times what the cipher and the disk write do. The bytes are
// exactly those of the JSON library's pretty dump (two spaces, keys in record order).
#include <cstdio>
#include <stdexcept>

#include "platform/cipher.h"
#include "state/dang.h"

namespace fz {

namespace {
class PrettyWriter {
  public:
    PrettyWriter() { out_.reserve(8192); }
    std::string take() { return std::move(out_); }

    // Objects: open, then key()/value pairs, then close.
    void open_object() {
        out_ += '{';
        ++depth_;
        first_ = true;
    }
    void close_object() { close('}'); }
    void open_array() {
        out_ += '[';
        ++depth_;
        first_ = true;
    }
    void close_array() { close(']'); }
    void key(const char* k) {
        next_line();
        out_ += '"';
        out_ += k;  // our own keys need no escaping
        out_ += "\": ";
    }
    // An array element starts on its own line.
    void element() { next_line(); }

    void text(const std::string& s) {
        out_ += '"';
        bool ascii = true;
        for (char c : s) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        // The library refuses to write a string that is not UTF-8; so does the save.
        if (!ascii && !platform::valid_utf8(s))
            throw std::runtime_error("save record holds a text that is not UTF-8");
        for (char c : s) escaped(c);
        out_ += '"';
    }
    void integer(int64_t v) { out_ += std::to_string(v); }
    void null() { out_ += "null"; }

    void field(const char* k, const std::string& s) {
        key(k);
        text(s);
    }
    void number(const char* k, int64_t v) {
        key(k);
        integer(v);
    }
    void list(const char* k, const std::vector<std::string>& v) {
        key(k);
        texts(v);
    }

    void texts(const std::vector<std::string>& v) {
        open_array();
        for (auto& s : v) {
            element();
            text(s);
        }
        close_array();
    }

  private:
    void next_line() {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += '\n';
        out_.append(static_cast<size_t>(2 * depth_), ' ');
    }
    void close(char bracket) {
        --depth_;
        if (!first_) {  // not empty: the bracket goes on a line of its own
            out_ += '\n';
            out_.append(static_cast<size_t>(2 * depth_), ' ');
        }
        out_ += bracket;
        first_ = false;
    }
    void escaped(char c) {
        switch (c) {
            case '"':
                out_ += "\\\"";
                return;
            case '\\':
                out_ += "\\\\";
                return;
            case '\b':
                out_ += "\\b";
                return;
            case '\f':
                out_ += "\\f";
                return;
            case '\n':
                out_ += "\\n";
                return;
            case '\r':
                out_ += "\\r";
                return;
            case '\t':
                out_ += "\\t";
                return;
            default:
                break;
        }
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x1F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out_ += buf;
        } else {
            out_ += c;
        }
    }

    std::string out_;
    int depth_ = 0;
    bool first_ = true;
};

void write(PrettyWriter& w, const juese_data& j) {
    w.open_object();
    w.field("level", j.level);
    w.field("ditu_in", j.ditu_in);
    w.field("jy", j.jy);
    w.field("hp", j.hp);
    w.field("jy_dan", j.jy_dan);
    w.field("zhandou_cs", j.zhandou_cs);
    w.field("ditu_act", j.ditu_act);
    w.field("libao", j.libao);
    w.field("tequan", j.tequan);
    w.field("teshenma", j.teshenma);
    w.close_object();
}

void write(PrettyWriter& w, const shijian& s) {
    w.open_object();
    w.number("regtime", s.regtime);
    w.number("day", s.day);
    w.number("qiandao_day", s.qiandao_day);
    w.number("gtime", s.gtime);
    w.number("ntime", s.ntime);
    w.close_object();
}

void write(PrettyWriter& w, const class_zb& z) {
    w.open_object();
    w.field("zid", z.zid);
    w.field("level", z.level);
    w.field("name", z.name);
    w.field("jy", z.jy);
    w.close_object();
}
}  // namespace

std::string to_text(const dang& d) {
    PrettyWriter w;
    w.open_object();
    w.field("gg_Cs", d.gg_Cs);
    w.field("mijing_Cs", d.mijing_Cs);
    w.key("juse");
    if (d.juse)
        write(w, *d.juse);
    else
        w.null();
    w.list("xf_pz_str", d.xf_pz_str);
    w.key("zhuangbei_sz");
    w.open_array();
    for (auto& z : d.zhuangbei_sz) {
        w.element();
        write(w, z);
    }
    w.close_array();
    w.list("wp_sz", d.wp_sz);
    w.list("add_sx", d.add_sx);
    w.key("diaoluo");
    w.open_array();
    for (auto& x : d.diaoluo) {
        w.element();
        w.open_object();
        w.list("ls_sz", x.ls_sz);
        w.close_object();
    }
    w.close_array();
    w.list("xf_pz", d.xf_pz);
    w.key("shijian");
    if (d.shijian_)
        write(w, *d.shijian_);
    else
        w.null();
    w.number("tt", d.tt);
    w.field("jieduan", d.jieduan);
    if (d.lixian) {
        w.key("lixian");
        w.open_object();
        const LixianData& x = *d.lixian;
        w.number("saved_at", x.saved_at);
        if (x.paid_to > 0) w.number("paid_to", x.paid_to);
        w.number("kills", x.kills);
        w.number("defeats", x.defeats);
        w.number("gold", x.gold);
        w.number("exp", x.exp);
        w.number("away_seconds", x.away_seconds);
        w.close_object();
    }
    w.close_object();
    return w.take();
}

}  // namespace fz
