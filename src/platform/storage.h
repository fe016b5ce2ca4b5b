// The private data folder: whole-file text reads and durable, atomic whole-file writes.
#pragma once

#include <string>

namespace fz::platform {

class DataFolder {
public:
    explicit DataFolder(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    // Folder path + "/" + name: the game's own way of naming its files.
    std::string file(const std::string& name) const;

    bool exists(const std::string& name) const;
    // Throws std::runtime_error when the file cannot be read.
    std::string read(const std::string& name) const;
    // Replaces the whole file: unique temporary file in the folder, fsync, rename over the
    // target, fsync of the folder. A crash leaves the old file or the new one, never a torn
    // one. Throws std::runtime_error on failure; the old file then stays as it was.
    void write(const std::string& name, const std::string& content) const;
    // Keeps the current file as `backup` (a hard copy, durable) before it is replaced.
    void copy(const std::string& name, const std::string& backup) const;
    // Moves a file aside under another name in the same folder.
    void rename(const std::string& name, const std::string& to) const;
    void remove(const std::string& name) const;

private:
    void ensure_folder() const;
    std::string path_;
};

// The platform's per-user application folder for this game (~/.local/share/fangzhi).
std::string default_data_folder();

}  // namespace fz::platform
