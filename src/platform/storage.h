// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The private data folder: whole-file text reads and durable, atomic whole-file writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace fz::platform {

// What identifies one version of a file: a file replaced by rename gets a new inode, one
// changed in place a new time or size.
struct FileStamp {
    // Of the file a symbolic link points to; `link` says the name itself is a link.
    bool regular = false;
    bool link = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t mtime_ns = 0;
    bool operator==(const FileStamp&) const = default;
};

class DataFolder {
  public:
    explicit DataFolder(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    // Off only for benchmarks on a memory-backed folder: write() and replace() stay atomic
    // (temporary file, rename) but skip their fsyncs. On by default; the game never turns it
    // off.
    void set_durable(bool on) { durable_ = on; }
    // Folder path + "/" + name: the game's own way of naming its files.
    std::string file(const std::string& name) const;

    bool exists(const std::string& name) const;
    // Throws std::runtime_error when the file cannot be read, or (without reading it) when
    // it holds more than `limit` bytes.
    std::string read(const std::string& name, size_t limit = SIZE_MAX) const;
    // Replaces the whole file: unique temporary file in the folder, fsync, rename over the
    // target, fsync of the folder. A crash leaves the old file or the new one, never a torn
    // one. Throws std::runtime_error on failure; the old file then stays as it was. A name
    // that is a symbolic link stays one: the file it points to is replaced, in its own
    // folder.
    void write(const std::string& name, const std::string& content) const;
    // As write, and the file being replaced (if any) becomes `backup`: a hard link to it,
    // so keeping it costs no copy and no extra fsync. Where links are not supported the
    // bytes are copied. A crash leaves `backup` as the older or the newer previous file.
    void replace(const std::string& name, const std::string& content,
                 const std::string& backup) const;
    // Keeps the current file as `backup` (a hard copy, durable) before it is replaced.
    void copy(const std::string& name, const std::string& backup) const;
    // Another name for the same file (a copy where links are not supported); `to` must not
    // exist yet. Of a symbolic link, the file it points to is kept.
    void keep_as(const std::string& name, const std::string& to) const;
    // None when the name does not exist (a dangling link exists).
    std::optional<FileStamp> stamp(const std::string& name) const;
    // Removes the temporary files that a process killed in the middle of a write left
    // behind (only ours, and only those of processes that no longer run).
    int remove_stale_temporaries() const;
    // Moves a file aside under another name in the same folder.
    void rename(const std::string& name, const std::string& to) const;
    void remove(const std::string& name) const;

  private:
    void ensure_folder() const;
    void sync_folder_if_durable() const;
    std::string path_;
    bool durable_ = true;
};

// The platform's per-user application folder for this game (~/.local/share/fangzhi).
std::string default_data_folder();

}  // namespace fz::platform
