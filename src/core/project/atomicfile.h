// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/bytesink.h"

#include <string>
#include <string_view>

namespace vantrel {

/// Replaces the file at `path` with `bytes` so that the old file survives any failure: the bytes
/// go to a temporary file in the same folder, which is flushed to disk, given the old file's
/// permissions and (where allowed) owner, and renamed over the target; then the folder is synced.
/// A symbolic link is followed to the file it names. A file this process may not write is not
/// replaced. A file with other hard links, or in a folder that takes no new files, is written in
/// place instead, which is not atomic. On failure no temporary file remains, the old file is left
/// as it was, and FileError("Cannot create file "<path>". <reason>") is thrown.
void writeFileAtomically(const std::string& path, std::string_view bytes);

/// As above, with the bytes streamed to the temporary file as `produce` makes them, so that
/// the whole file is never held in memory. What `produce` throws leaves no temporary file and
/// the old file as it was, and reaches the caller unchanged.
void writeFileAtomically(const std::string& path, const ByteProducer& produce);

/// Removes from `folder` the temporary files of writes killed before they finished (a crash, a
/// power cut while saving), which no process holds any more; those of writes under way stay.
/// In a folder only this program writes to (`programsOwnFolder`), the names of earlier versions
/// without the ".partial" suffix go too. Returns how many went.
int removeLeftoverTemporaryFiles(const std::string& folder, bool programsOwnFolder = false);
/// Reads a whole regular file; FileError("Cannot open file "<path>". <reason>") when it cannot be
/// read. Files over `maxSize` bytes, pipes and devices are refused without waiting on them.
std::string readWholeFile(const std::string& path, std::size_t maxSize);

} // namespace vantrel
