// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The save file's text, written straight from the record: every victory saves, and building
// a JSON tree first cost several times what the cipher and the disk write do. The bytes are
// exactly those of the JSON library's pretty dump (two spaces, keys in record order).
#include <cstdio>
#include <stdexcept>

#include "platform/cipher.h"
#include "state/dang.h"
#include "state/dang_fields.h"

namespace fz {

namespace {
class PrettyWriter {
  public:
    PrettyWriter() { out_.reserve(8192); }
    std::string take() { return std::move(out_); }

    // The record's fields, as record_fields::visit names them.
    void text(const char* k, const std::string& s) {
        key(k);
        quoted(s);
    }
    void integer(const char* k, int64_t v) {
        key(k);
        out_ += std::to_string(v);
    }
    void texts(const char* k, const std::vector<std::string>& v) {
        key(k);
        open_array();
        for (auto& s : v) {
            element();
            quoted(s);
        }
        close_array();
    }
    void integers(const char* k, const std::vector<int64_t>& v) {
        key(k);
        open_array();
        for (int64_t n : v) {
            element();
            out_ += std::to_string(n);
        }
        close_array();
    }
    template <class T>
    void object(const char* k, const std::optional<T>& v) {
        key(k);
        if (v)
            fields(*v);
        else
            out_ += "null";
    }
    template <class T>
    void objects(const char* k, const std::vector<T>& v) {
        key(k);
        open_array();
        for (const T& e : v) {
            element();
            fields(e);
        }
        close_array();
    }
    template <class T>
    void tail(const char* k, const std::optional<T>& v) {
        if (v) object(k, v);
    }

    template <class T>
    void fields(const T& v) {
        open_object();
        record_fields::visit(*this, v);
        close_object();
    }

  private:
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

    void quoted(const std::string& s) {
        out_ += '"';
        bool ascii = true;
        for (char c : s) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        // The library refuses to write a string that is not UTF-8; so does the save.
        if (!ascii && !platform::valid_utf8(s))
            throw std::runtime_error("save record holds a text that is not UTF-8");
        for (char c : s) escaped(c);
        out_ += '"';
    }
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

}  // namespace

std::string to_text(const dang& d) {
    PrettyWriter w;
    w.fields(d);
    return w.take();
}

}  // namespace fz
