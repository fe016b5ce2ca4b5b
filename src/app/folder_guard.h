// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One game per data folder, as the front-ends and the save tools see it.
#pragma once

#include <string>

#include "app/settings.h"
#include "platform/folder_lock.h"

namespace fz::app {

// The exit code of a start or a tool refused because another game holds the folder, or
// because something that is no lock file stands in the lock file's place.
inline constexpr int kFolderBusy = 3;

// The data folder the settings name (the platform's default when none is given).
std::string data_folder(const Settings& settings);
// The line for standard error (after "fangzhi: ") about a folder another game holds.
std::string busy_line(const platform::FolderLock& lock, const std::string& consequence);
// The line about a lock file that is refused (a link, a folder, another user's file).
std::string refused_line(const platform::FolderLock& lock, const std::string& consequence);

}  // namespace fz::app
